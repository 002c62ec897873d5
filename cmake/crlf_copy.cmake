# cmake -DFROM=file -DTO=file -P crlf_copy.cmake: copies a text file with
# its line ends as CR LF, so that Windows' Notepad shows its lines (a file
# that already has CR LF stays as it is).
file(READ "${FROM}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${TO}" "${text}")
