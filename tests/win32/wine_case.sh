#!/usr/bin/env bash
# One case of the Windows programs' tests under Wine, run by ctest in the
# cross build (tests/win32/CMakeLists.txt sets the environment):
#   prefix  makes the Wine prefix once per build folder (wineboot is slow)
#   end     stops this prefix's wineserver
#   NAME    one test case below, in a fresh folder under $CASES_DIR
# The cases play the user with drive.exe and check what the user and the
# simulated chip (the chip folder of the simulated DLPORTIO.dll) show.
set -euo pipefail

name=$1
wine=${WINE:-wine}
wineserver=${WINESERVER:-wineserver}
com1_link="$(dirname "$WINEPREFIX")/wine-com1"

fail() {
  echo "FAIL ($name): $*" >&2
  exit 1
}

run_wine() { "$wine" "$@" < /dev/null; }

# registry KEY NAME VALUE; an empty NAME is the key's default value.
registry() {
  if [ -z "$2" ]; then
    run_wine reg add "$1" /ve /d "$3" /f > /dev/null
  else
    run_wine reg add "$1" /v "$2" /d "$3" /f > /dev/null
  fi
}

make_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    WINEARCH=win32 run_wine wineboot -i
  fi
  # Wine draws the window frames itself (no window manager under Xvfb), so
  # that the screenshots show the caption.
  registry 'HKCU\Software\Wine\X11 Driver' Decorated N
  registry 'HKCU\Software\Wine\X11 Driver' Managed N
  # COM1 is the pseudo terminal a case puts behind $com1_link. COM2..COM8
  # are taken by empty entries, so that Wine gives none of them to a serial
  # port of this machine and no test ever touches one: Wine opens such a
  # port, but cannot read its settings.
  registry 'HKLM\Software\Wine\Ports' COM1 "$com1_link"
  for n in 2 3 4 5 6 7 8; do
    registry 'HKLM\Software\Wine\Ports' "COM$n" ""
  done
  # The help page and web pages open in drive.exe --record, which notes
  # what it was asked to open.
  local recorder
  recorder="\"$(windows_path "$DRIVE_EXE")\" --record \"%1\""
  registry 'HKCR\.htm' '' tavrik.test.htmfile
  registry 'HKCR\tavrik.test.htmfile\shell\open\command' '' "$recorder"
  registry 'HKCR\https' 'URL Protocol' ''
  registry 'HKCR\https\shell\open\command' '' "$recorder"
  # The port mapping is made when Wine starts.
  "$wineserver" -k 2> /dev/null || true
  "$wineserver" -w
}

# A fresh folder with both programs, the device list and the driver program.
new_case() {
  dir="$CASES_DIR/$name"
  rm -rf "$dir"
  mkdir -p "$dir"
  cd "$dir"
  cp "$TAVRIK_EXE" "$SONDEL_EXE" "$DRIVE_EXE" "$SOURCE_DIR/data/tavrik.ini" .
}

# The simulated DLPORTIO.dll beside the programs, its chip in the folder
# "chip"; with an argument, that adapter of the tester's in place of the
# programming adapter.
with_sim_dll() {
  cp "$DLPORTIO_DLL" DLPORTIO.dll
  printf 'chip=chip\npart=ATmega8\nadapter=%s\n' "${1:-avr}" > dlportio-sim.ini
}

# Windows 98 as the system of PROGRAM for this case.
as_windows_98() {
  local key="HKCU\\Software\\Wine\\AppDefaults\\$1"
  registry "$key" Version win98
  trap "run_wine reg delete '$key' /f > /dev/null 2>&1 || true" EXIT
}

# COM1 becomes a pseudo terminal with nothing on its lines; socat says when
# both of its ends are there.
com1_with_nothing_behind() {
  coproc SOCAT { exec socat -d -d PTY,link="$dir/com1",raw,echo=0 PTY,link="$dir/com1-other",raw,echo=0 2>&1; }
  socat_pid=$SOCAT_PID
  trap 'kill $socat_pid 2> /dev/null || true' EXIT
  while read -r line <&"${SOCAT[0]}"; do
    [[ $line == *"starting data transfer loop"* ]] && break
  done
  [ -e "$dir/com1" ] || fail "socat made no pseudo terminal"
  ln -sfn "$dir/com1" "$com1_link"
}

keep_shot() {
  mkdir -p "$CASES_DIR/../screenshots"
  cp "$1" "$CASES_DIR/../screenshots/windows-$1"
}

expect_port_instructions_only() {
  expect_log "driver calls: 0"
  grep -q "^port instructions: [1-9]" dlportio-sim.log || fail "no port instruction reached the bench"
}

expect_driver_calls_only() {
  expect_log "port instructions: 0"
  grep -q "^driver calls: [1-9]" dlportio-sim.log || fail "the program never called the driver"
}

expect_settings_start() {
  [ "$(head -c "${#2}" "$1")" = "$2" ] || fail "$1 holds $(head -c 8 "$1"), not $2..."
}

sondel_caption="Sondel  by Velmora Elektronik"

# tavrik.cfg with the port, the speed digit and, when given, the last file
# (marked selected), at the offsets the program uses.
settings() {
  local port=$1 speed=$2 file=${3:-}
  printf '%s\0\0%s\0' "$port" "$speed" > tavrik.cfg
  if [ -n "$file" ]; then
    printf '\0%.0s' $(seq 19) >> tavrik.cfg
    printf '\r\n1\r\n%s\0%20s' "$file" "" >> tavrik.cfg
  fi
}

windows_path() { local p=$1; echo "Z:${p//\//\\}"; }

# A text as drive.exe reads it in double quotes: each backslash doubled.
drive_text() { sed 's/\\/\\\\/g' <<< "$1"; }

# Where the programs send a user without the port driver: the download page
# the build names, else DLPORTIO.txt in the program's folder (the case's).
driver_guide() {
  echo "${DRIVER_DOWNLOAD:-"see $(windows_path "$PWD/DLPORTIO.txt") (where the driver comes from, how to install it)"}"
}

# The box of a parallel port chosen without the port driver, as drive.exe
# reads it.
missing_driver_box() {
  echo "\"ERROR!\" \"Driver 'DlPortIO' must be installed!\\n\\nDownload:\\n$(drive_text "$(driver_guide)")\""
}

# blink.hex in the case's folder, the last file of tavrik.cfg (PP 0378,
# speed 3): the program offers to open it at start.
blink_as_last_file() {
  cp "$SOURCE_DIR/examples/blink/blink.hex" .
  settings 0378 3 "$(windows_path "$PWD/blink.hex")"
}

# Plays the script on standard input with drive.exe; a name keeps the script
# apart from that of another driver running at the same time.
drive() {
  local script=${1:-script}.drive
  cat > "$script"
  run_wine drive.exe "$script" || fail "drive.exe: see above"
}

# The firmware image as the chip's FLASH must hold it: blink.bin (made by
# avr-objcopy) followed by erased bytes up to the ATmega8's 8 KB; with
# "erased", a FLASH never written.
expected_flash() {
  local size=0
  [ "${1:-}" = erased ] || size=$(stat -c %s "$SOURCE_DIR/examples/blink/blink.bin")
  [ "$size" = 0 ] || cat "$SOURCE_DIR/examples/blink/blink.bin"
  head -c $((8192 - size)) /dev/zero | tr '\0' '\377'
}

erased_eeprom() { head -c 512 /dev/zero | tr '\0' '\377'; }

expect_chip_holds_blink() {
  [ -f chip/flash.bin ] || fail "no chip/flash.bin: the simulated chip was never saved"
  cmp <(expected_flash) chip/flash.bin || fail "the chip's FLASH is not the firmware image"
  cmp <(erased_eeprom) chip/eeprom.bin || fail "the chip's EEPROM is not erased"
}

expect_log() {
  grep -qx "$1" dlportio-sim.log || { cat dlportio-sim.log >&2; fail "dlportio-sim.log lacks '$1'"; }
}

# Readback.txt as the program must write it for the chip: FLASH words high
# byte first, 8 a line, then the EEPROM bytes, lines separated by CR LF
# (the argument as for expected_flash).
expected_readback() {
  printf 'FLASH-Memory:\r\n'
  expected_flash "${1:-}" | od -An -v -tx1 -w16 |
    awk '{ printf "\r\n%04X:", NR * 8 - 8; for (i = 1; i < 16; i += 2) printf " %s%s", toupper($(i + 1)), toupper($i) }'
  printf '\r\n\r\n\r\nEEPROM-Memory:\r\n'
  erased_eeprom | od -An -v -tx1 -w8 |
    awk '{ printf "\r\n%04X:", NR * 8 - 8; for (i = 1; i <= 8; i++) printf " %s", toupper($i) }'
}

# tavrik-cli.exe ARGS... in the case's folder: its exit status in $status,
# what it printed in cli.out and cli.err.
run_cli() {
  status=0
  run_wine tavrik-cli.exe "$@" > cli.out 2> cli.err || status=$?
}

# run_cli ARGS... must end with STATUS (the first argument).
expect_cli() {
  local want=$1
  shift
  run_cli "$@"
  [ "$status" = "$want" ] || {
    cat cli.out cli.err >&2
    fail "tavrik-cli.exe $* ended with $status, not $want"
  }
}

# blink.hex with the first data byte inverted; with "fixed" the record's
# checksum is made anew, else the old one stays (a damaged record).
blink_with_first_byte_changed() {
  local first bytes sum=0 i check
  first=$(head -1 blink.hex | tr -d '\r')
  bytes=${first:1:${#first}-3}
  bytes=${bytes:0:8}$(printf '%02X' $((0x${bytes:8:2} ^ 0xFF)))${bytes:10}
  check=${first: -2}
  if [ "${1:-}" = fixed ]; then
    for ((i = 0; i < ${#bytes}; i += 2)); do sum=$((sum + 0x${bytes:i:2})); done
    check=$(printf '%02X' $(((256 - sum % 256) % 256)))
  fi
  printf ':%s%s\r\n' "$bytes" "$check"
  tail -n +2 blink.hex
}

write_blink_from_command_line() {
  cp "$SOURCE_DIR/examples/blink/blink.hex" .
  drive <<'SCRIPT'
start tavrik.exe blink.hex
window AVR-Programmer
exit 0
SCRIPT
}

case "$name" in
prefix)
  make_prefix
  ;;
end)
  "$wineserver" -k 2> /dev/null || true
  ;;
cli_write_verify)
  # tavrik-cli.exe writes and verifies through the simulated DLPORTIO.dll
  # with the exit statuses of Linux: 0 done, 1 failed (a damaged file, an
  # unknown option), 2 a verify stopped at a mismatch.
  new_case
  with_sim_dll
  cp "$TAVRIK_CLI_EXE" "$SOURCE_DIR/examples/blink/blink.hex" .
  expect_cli 0 --port 0378 write blink.hex
  grep -q "^wrote [0-9]* bytes FLASH from blink.hex in " cli.out || fail "no summary of the write: $(cat cli.out)"
  expect_chip_holds_blink
  expect_driver_calls_only
  expect_cli 0 --port 0378 verify blink.hex
  # The first byte changed (a valid file the chip does not hold), then the
  # same with the old checksum (a damaged file): refused without
  # --accept-damaged, also with --yes.
  blink_with_first_byte_changed fixed > other.hex
  expect_cli 2 --port 0378 verify other.hex
  grep -q "Adr: 0000" cli.err || fail "the mismatch was not said: $(cat cli.err)"
  blink_with_first_byte_changed > broken.hex
  expect_cli 1 --port 0378 --yes write broken.hex
  grep -q "Checksum wrong, continue!" cli.err || fail "no checksum question: $(cat cli.err)"
  expect_chip_holds_blink
  expect_cli 1 --no-such-option
  expect_cli 0 --help
  grep -q -- "--accept-damaged" cli.out || fail "--help does not list the options"
  ;;
command_line_write)
  # tavrik.exe blink.hex writes the file through the simulated DLPORTIO.dll
  # (the NT family's path) and ends.
  new_case
  with_sim_dll
  settings 0378 3
  write_blink_from_command_line
  expect_chip_holds_blink
  expect_driver_calls_only
  ;;
long_write)
  # Write in the window: while it works the window answers messages, and
  # what the user does meanwhile is dropped, neither run then nor after the
  # Write: a click on Read, closing the window from the task bar.
  new_case
  blink_as_last_file
  with_sim_dll
  drive <<'SCRIPT'
start tavrik.exe
window AVR-Programmer
box "Tavrik" "Open 'blink.hex' ?" okcancel ok unowned
text 1017 "blink.hex"
press 1027
answers
click 1026
close
answers
text 1018 "OK"
press 1048
exit 0
SCRIPT
  expect_chip_holds_blink
  [ ! -e Readback.txt ] || fail "the click on Read during the Write ran a Read"
  ;;
unpacked_zip)
  # The zip unpacked as a user does, the simulated driver copied beside the
  # programs as DLPORTIO.txt says: the program reads the device list and the
  # driver its settings with their CR LF line ends.
  dir="$CASES_DIR/$name"
  rm -rf "$dir"
  mkdir -p "$dir"
  cd "$dir"
  cmake -E tar xf "$ZIP"
  cp simulated/DLPORTIO.dll simulated/dlportio-sim.ini "$DRIVE_EXE" .
  settings 0378 3
  write_blink_from_command_line
  mv tavrik-sim chip
  expect_chip_holds_blink
  ;;
two_in_one_folder)
  # A second tavrik.exe started in the folder while the first one works there
  # (it waits in the open-file dialog of File > Open) says so and ends.
  new_case
  with_sim_dll
  folder=$(windows_path "$PWD" | sed 's/\\/\\\\/g')  # as drive.exe reads a text
  drive first <<'SCRIPT' > first.log 2>&1 &
start tavrik.exe
window AVR-Programmer
menu 65535
window "Open a File"
signal first-busy
until second-done
press 2
window AVR-Programmer
text 1153 "AT90S1200"
press 1048
exit 0
SCRIPT
  first=$!
  drive <<SCRIPT
until first-busy
start tavrik.exe
window AVR-Programmer
box "Tavrik:" "Another Tavrik is working in this folder:\n${folder//\/\\}\n\nTry again when it has finished." ok ok unowned
exit 0
SCRIPT
  : > second-done
  wait "$first" || { cat first.log >&2; fail "the first program did not end as it should"; }
  [ ! -e tavrik.lck ] || fail "the folder's lock file was left behind"
  ;;
two_on_one_port | win9x_two_on_one_port)
  # Two folders, one PP 0378: while tavrik.exe in the first folder holds the
  # port (from its Check until it ends), tavrik.exe and tavrik-cli.exe in the
  # other folder are refused with the message and leave their chip alone;
  # once the first has ended, the port is theirs. With Windows 98 as
  # tavrik.exe's system, both windows use the port instructions and
  # tavrik-cli.exe the driver.
  new_case
  with_sim_dll
  settings 0378 3
  [ "$name" = two_on_one_port ] || as_windows_98 tavrik.exe
  mkdir other
  cp tavrik.exe drive.exe tavrik.ini DLPORTIO.dll dlportio-sim.ini tavrik.cfg "$TAVRIK_CLI_EXE" other/
  drive first <<'SCRIPT' > first.log 2>&1 &
start tavrik.exe
window AVR-Programmer
press 1117
text 1153 "ATmega8/8A"
signal first-holds
until second-done
press 1048
exit 0
SCRIPT
  first=$!
  in_use="Error during driver access!\n\nThe parallel port 0378 is held by another program, usually another Tavrik or Sondel: stop the program that uses the port."
  cd other
  drive <<SCRIPT
until ../first-holds
start tavrik.exe
window AVR-Programmer
press 1117
box "Error" "$in_use" ok ok unowned
exit 0
SCRIPT
  expect_cli 1 --port 0378 check
  [[ $(tr -d '\r' < cli.err) == *"${in_use//\\n/$'\n'}"* ]] || fail "tavrik-cli.exe did not say the port is held: $(cat cli.err)"
  # The DLL sets up its bench and keeps its log only from a first call on.
  [ ! -e dlportio-sim.log ] || { cat dlportio-sim.log >&2; fail "a refused program reached the port"; }
  [ ! -e chip ] || fail "the refused programs saved their chip"
  : > ../second-done
  wait "$first" || { cat ../first.log >&2; fail "the first program did not end as it should"; }
  expect_cli 0 --port 0378 check
  grep -q "ATmega8" cli.out || fail "tavrik-cli.exe did not find the chip once the port was free: $(cat cli.out cli.err)"
  expect_driver_calls_only
  cd ..
  if [ "$name" = two_on_one_port ]; then expect_driver_calls_only; else expect_port_instructions_only; fi
  ;;
box_behind_window)
  # The question at start left behind the main window: a click on Check
  # there sounds the system's beep (Wine's relay trace shows the program's
  # one call of MessageBeep) and brings the question back to the front.
  new_case
  with_sim_dll
  blink_as_last_file
  registry 'HKCU\Software\Wine\Debug' RelayInclude user32.MessageBeep
  trap "run_wine reg delete 'HKCU\\Software\\Wine\\Debug' /v RelayInclude /f > /dev/null 2>&1 || true" EXIT
  played=0
  (WINEDEBUG=+relay drive <<'SCRIPT') 2> relay.log || played=$?
start tavrik.exe
window AVR-Programmer
activate
press 1117
front "Tavrik"
box "Tavrik" "Open 'blink.hex' ?" okcancel cancel unowned
idle
press 1048
exit 0
SCRIPT
  if [ "$played" != 0 ]; then
    grep -v -e ':trace:' -e ':Call ' -e ':Ret ' relay.log >&2
    fail "drive.exe: see above"
  fi
  # Calls from the program's own code (its image at 0x00400000), not from
  # the system's DLLs.
  beeps=$(grep -c ':Call user32\.MessageBeep(00000000) ret=004' relay.log || true)
  [ "$beeps" = 1 ] || fail "the click on the window sounded $beeps beeps, not one"
  ;;
no_window)
  # Without a display the windows cannot be created: the programs say so
  # and end with 1. A Wine server of their own: the first program of a
  # server makes the desktop, which the programs after it use.
  new_case
  "$wineserver" -k 2> /dev/null || true
  "$wineserver" -w
  trap '"$wineserver" -k 2> /dev/null || true; "$wineserver" -w' EXIT
  for program in tavrik sondel; do
    status=0
    DISPLAY='' run_wine "$program.exe" 2> stderr.txt || status=$?
    [ "$status" = 1 ] || fail "$program.exe ended with $status"
    grep -qx "${program^}: the window cannot be created (system error [0-9]*)\." <(tr -d '\r' < stderr.txt) ||
      fail "$program.exe did not say that its window cannot be created: $(cat stderr.txt)"
  done
  ;;
started_elsewhere)
  # tavrik.exe started in a folder of files (as a file association starts
  # it) finds no device list there, and says in which folder it looked.
  new_case
  mkdir program
  mv tavrik.exe tavrik.ini program/
  cp "$SOURCE_DIR/examples/blink/blink.hex" .
  folder=$(windows_path "$PWD" | sed 's/\\/\\\\/g')  # as drive.exe reads a text
  drive <<SCRIPT
start $(windows_path "$PWD/program/tavrik.exe") blink.hex
window AVR-Programmer
box "Tavrik" "Tavrik looks for its device list tavrik.ini in the folder it is started in:\n$folder\n\nThere is none there. Start tavrik.exe in its own folder, where tavrik.ini is." ok ok unowned
box "Error!" "Open Error 'tavrik.ini !'" ok ok unowned
exit 0
SCRIPT
  ;;
verify_and_read)
  # The last file is offered at start; Verify and Read on the chip written before.
  new_case
  with_sim_dll
  settings 0378 3 "$(windows_path "$PWD/blink.hex")"
  write_blink_from_command_line
  drive <<'SCRIPT'
start tavrik.exe
window AVR-Programmer
box "Tavrik" "Open 'blink.hex' ?" okcancel ok unowned
text 1017 "blink.hex"
mark 1018
press 1028
repainted 1018
text 1018 "OK"
enabled 1018 no
press 1026
text 1018 "Readback.txt saved"
press 1048
exit 0
SCRIPT
  cmp <(expected_readback) Readback.txt || fail "Readback.txt does not list the chip"
  expect_chip_holds_blink
  ;;
main_window)
  # The main window after start-up, kept as a screenshot.
  new_case
  with_sim_dll
  drive <<'SCRIPT'
start tavrik.exe
window AVR-Programmer
enabled 1018 no
enabled 1153 no
text 1153 "AT90S1200"
layout "MS Shell Dlg" 8
shot main-window.png
press 2
exit 0
SCRIPT
  keep_shot main-window.png
  expect_settings_start tavrik.cfg 0378
  ;;
nt_without_driver)
  # No DLPORTIO.dll on the NT family: the program starts on COM2 and
  # refuses the parallel ports.
  new_case
  drive <<SCRIPT
start tavrik.exe
window AVR-Programmer
press 1033
box $(missing_driver_box) ok ok unowned
press 1032
box $(missing_driver_box) ok ok unowned
idle
press 1048
exit 0
SCRIPT
  expect_settings_start tavrik.cfg COM2
  # tavrik-cli.exe says the same and ends with 1.
  cp "$TAVRIK_CLI_EXE" .
  expect_cli 1 --port 0378 check
  grep -qzF "Driver 'DlPortIO' must be installed!"$'\n\n'"Download:"$'\n'"$(driver_guide)" <(tr -d '\r' < cli.err) ||
    fail "tavrik-cli.exe did not name the driver's guide: $(cat cli.err)"
  ;;
win9x_direct_ports)
  # With Windows 98 as the system, tavrik.exe uses the port instructions,
  # which the simulated DLPORTIO.dll carries out as that system's ports would.
  new_case
  with_sim_dll
  settings 0378 3
  as_windows_98 tavrik.exe
  write_blink_from_command_line
  expect_chip_holds_blink
  expect_port_instructions_only
  ;;
win9x_files)
  # With Windows 98 as the system the C++ library's file functions reach
  # the ANSI system functions (win32/win9x_imports.cpp): the last file is
  # found and opened, and Read of a new chip replaces an older
  # Readback.txt, which that system cannot do in one step.
  new_case
  with_sim_dll
  settings 0378 3 "$(windows_path "$PWD/blink.hex")"
  as_windows_98 tavrik.exe
  cp "$SOURCE_DIR/examples/blink/blink.hex" .
  printf 'an older readback\r\n' > Readback.txt
  drive <<'SCRIPT'
start tavrik.exe
window AVR-Programmer
box "Tavrik" "Open 'blink.hex' ?" okcancel ok unowned
text 1017 "blink.hex"
press 1026
text 1018 "Readback.txt saved"
press 1048
exit 0
SCRIPT
  cmp <(expected_readback erased) Readback.txt || fail "Readback.txt does not list the chip"
  [ ! -e Readback.txt.new ] || fail "the new Readback.txt was left under its temporary name"
  expect_port_instructions_only
  ;;
com_ports)
  # COM1 is a port with nothing on its lines (a pseudo terminal); COM3 is
  # a port whose settings cannot be read.
  new_case
  with_sim_dll
  com1_with_nothing_behind
  drive <<'SCRIPT'
start tavrik.exe
window AVR-Programmer
press 1041
box "Error" "No Adaptor found at COM1\n" ok ok owned
press 1135
box "Error" "Kann COM-Port Einstellung nicht lesen." ok ok owned
idle
press 1048
exit 0
SCRIPT
  expect_settings_start tavrik.cfg COM3
  ;;
open_file)
  # File > Open: the system's open-file dialog with the program's title and
  # filter; the file chosen there becomes the current file.
  new_case
  with_sim_dll
  cp "$SOURCE_DIR/examples/blink/blink.hex" .
  drive <<'SCRIPT'
start tavrik.exe
window AVR-Programmer
menu 65535
window "Open a File"
text 1136 "All programmable files"
shot open-file.png
type 1148 "blink.hex"
press 1
window AVR-Programmer
text 1017 "blink.hex"
press 1048
exit 0
SCRIPT
  ;;
help_pages)
  # Help > Help Topics opens the help page and Help > Look for new version,
  # with no ProjectPage line in tavrik.ini, the help page at its section on
  # new versions (the system's "open" takes no section for a file: the page
  # opens at its top), both with the system's "open"; with the line, the
  # page it names.
  new_case
  cp "$SOURCE_DIR/data/tavrik-hlp.htm" .
  drive <<'SCRIPT'
start tavrik.exe
window AVR-Programmer
menu 1104
idle
menu 1045
idle
press 1048
exit 0
SCRIPT
  { printf 'ProjectPage=https://project.test/tavrik\r\n'; cat tavrik.ini; } > named.ini
  mv named.ini tavrik.ini
  drive <<'SCRIPT'
start tavrik.exe
window AVR-Programmer
text 1153 "AT90S1200"
menu 1045
idle
press 1048
exit 0
SCRIPT
  # The viewers run in processes of their own: Wine's server ends when they have.
  "$wineserver" -w
  [ -f shell-open.txt ] || fail "nothing was opened"
  opened=$(tr -d '\r' < shell-open.txt)
  [ "$(wc -l <<< "$opened")" = 3 ] || fail "not three pages opened: $opened"
  grep -qix 'open .*\\tavrik-hlp\.htm' <<< "$(sed -n 1p <<< "$opened")" || fail "the help page was not opened: $opened"
  if [ -n "$MAKER_PAGE" ]; then
    [ "$(sed -n 2p <<< "$opened")" = "open $MAKER_PAGE" ] || fail "the build's page was not opened: $opened"
  else
    grep -qix 'open .*\\tavrik-hlp\.htm' <<< "$(sed -n 2p <<< "$opened")" ||
      fail "the help page was not opened for new versions: $opened"
  fi
  [ "$(sed -n 3p <<< "$opened")" = "open https://project.test/tavrik" ] ||
    fail "the page named in tavrik.ini was not opened: $opened"
  ;;
fuse_bits)
  # FuseBits: the dialog over the main window sends the four bytes typed
  # into its boxes; Read Signature Byte 0 answers the ATmega8's 1E.
  new_case
  with_sim_dll
  drive <<'SCRIPT'
start tavrik.exe
window AVR-Programmer
press 1106
dialog "Serial Programming Instructions"
text 1107 "58"
type 1107 "30"
type 1108 "00"
type 1113 "00"
type 1114 "00"
press 1
text 1124 "OK"
text 1113 "00"
text 1114 "1E"
shot fuse-bits.png
press 2
window AVR-Programmer
idle
press 1048
exit 0
SCRIPT
  keep_shot fuse-bits.png
  ;;
fuses)
  # Memory > Fuses... shows the ATmega8's bytes; EESAVE and RSTDISBL ticked
  # follow in the hex box, Write asks about RSTDISBL with Cancel the default
  # (Enter writes nothing), and OK writes the high fuse alone.
  new_case
  with_sim_dll
  drive <<'SCRIPT'
start tavrik.exe
window AVR-Programmer
press 1170
dialog "Fuses"
layout "MS Sans Serif" 8
text 1440 "E1"
text 1441 "D9"
checked 1413 yes
press 1490
text 1492 "OK"
press 1411
text 1441 "D1"
press 1415
text 1441 "51"
checked 1415 yes
shot fuses.png
press 1491
box "Warning!" "hfuse=0x51 programs RSTDISBL: the chip will then need a high-voltage programmer.\n\nWrite it all the same?" okcancel enter dialog
text 1492 "nothing written"
press 1491
box "Warning!" "hfuse=0x51 programs RSTDISBL: the chip will then need a high-voltage programmer.\n\nWrite it all the same?" okcancel ok dialog
text 1492 "OK"
press 2
window AVR-Programmer
idle
press 1048
exit 0
SCRIPT
  keep_shot fuses.png
  grep -qx 'fuse_high=0x51' chip/chip.ini || fail "the chip's high fuse is not 0x51: $(grep fuse_ chip/chip.ini)"
  grep -qx 'fuse_low=0xE1' chip/chip.ini || fail "the chip's low fuse changed: $(grep fuse_ chip/chip.ini)"
  ;;
data_window)
  # Memory > Data Window lists the erased EEPROM, one byte a line; the user
  # types 5A over the byte of line 5 and writes it. Then a byte typed in
  # line 1 and line 3 deleted: Write Data refuses before it writes anything.
  new_case
  with_sim_dll
  drive <<'SCRIPT'
start tavrik.exe
window AVR-Programmer
press 1086
dialog "EEPROM (max. 2048 bytes)"
text 1098 ""
ink 1084
replace 1084 61 2 "5A"
press 1097
text 1098 ""
replace 1084 17 2 "12"
replace 1084 33 11 ""
press 1097
box "" "Line 0004 stands where 0003 belongs: nothing was written." ok ok unowned
dialog "EEPROM (max. 2048 bytes)"
text 1098 ""
press 1
window AVR-Programmer
idle
press 1048
exit 0
SCRIPT
  { head -c 5 /dev/zero | tr '\0' '\377'; printf '\132'; head -c 506 /dev/zero | tr '\0' '\377'; } |
    cmp - chip/eeprom.bin || fail "the chip's EEPROM does not hold 5A at address 5 alone"
  ;;
sondel_window)
  # Sondel's window on the tester's AN589 adapter at PP 0378, its texts
  # whole and its buttons clear of the frames: the interface dialog opens
  # over it with the choice and confirms the adapter.
  new_case
  with_sim_dll an589
  printf '03780003' > sondel.cfg
  drive <<SCRIPT
start sondel.exe
window "$sondel_caption"
checked 1094 yes
enabled 1018 no
layout "MS Shell Dlg" 8
shot sondel-window.png
press 1033
dialog "Parallelport Interface"
layout "MS Sans Serif" 8
checked 1101 no
press 1101
checked 1101 yes
enabled 1099 no
shot sondel-interface.png
press 1
window "$sondel_caption"
text 1018 "AN589 based"
enabled 1018 no
press 1103
exit 0
SCRIPT
  keep_shot sondel-window.png
  keep_shot sondel-interface.png
  [ "$(cat sondel.cfg)" = 03780013 ] || fail "sondel.cfg holds $(cat sondel.cfg), not 03780013"
  expect_driver_calls_only
  ;;
sondel_options)
  # Options > About shows the tester's credits; New Versions opens the
  # project's page named in tavrik.ini beside the tester with the system's
  # open. Without the line, and with the tester started from another folder,
  # it opens the help page in the program's folder.
  new_case
  { printf 'ProjectPage=https://project.test/sondel\r\n'; cat tavrik.ini; } > named.ini
  mv named.ini tavrik.ini
  drive <<SCRIPT
start sondel.exe
window "$sondel_caption"
menu 1038
box "Velmora." "$SONDEL_ABOUT" ok ok unowned
menu 1045
idle
press 1103
exit 0
SCRIPT
  mkdir program
  mv sondel.exe program/
  cp "$SOURCE_DIR/data/tavrik-hlp.htm" program/
  cp "$SOURCE_DIR/data/tavrik.ini" .
  drive <<SCRIPT
start $(windows_path "$PWD/program/sondel.exe")
window "$sondel_caption"
menu 1045
idle
press 1103
exit 0
SCRIPT
  "$wineserver" -w
  opened=$(tr -d '\r' < shell-open.txt)
  [ "$(sed -n 1p <<< "$opened")" = "open https://project.test/sondel" ] || fail "the project's page was not opened: $opened"
  if [ -n "$MAKER_PAGE" ]; then
    [ "$(sed -n 2p <<< "$opened")" = "open $MAKER_PAGE" ] || fail "the build's page was not opened: $opened"
  else
    [ "$(sed -n 2p <<< "$opened")" = "open $(windows_path "$PWD/program/tavrik-hlp.htm")" ] ||
      fail "the help page beside the program was not opened: $opened"
  fi
  [ "$(wc -l <<< "$opened")" = 2 ] || fail "not two pages opened: $opened"
  ;;
sondel_nt_without_driver)
  # No DLPORTIO.dll on the NT family: Sondel starts on COM2 and refuses the
  # parallel ports.
  new_case
  printf '03780003' > sondel.cfg
  drive <<SCRIPT
start sondel.exe
window "$sondel_caption"
press 1033
box $(missing_driver_box) ok ok unowned
idle
press 1103
exit 0
SCRIPT
  [ "$(cat sondel.cfg)" = COM20003 ] || fail "sondel.cfg holds $(cat sondel.cfg), not COM20003"
  ;;
sondel_win9x_direct_ports)
  # With Windows 98 as the system, Sondel probes the stored P16PRO with the
  # port instructions.
  new_case
  with_sim_dll p16pro
  printf '03780023' > sondel.cfg
  as_windows_98 sondel.exe
  drive <<SCRIPT
start sondel.exe
window "$sondel_caption"
text 1018 "P16PRO/non-inverted b."
press 1103
exit 0
SCRIPT
  expect_port_instructions_only
  ;;
sondel_com_ports)
  # COM1 with nothing on its lines: the first line command finds no adapter.
  new_case
  com1_with_nothing_behind
  printf 'COM10003' > sondel.cfg
  drive <<SCRIPT
start sondel.exe
window "$sondel_caption"
press 1080
box "Error" "No Adapter found at COM1\n" ok ok owned
idle
press 1103
exit 0
SCRIPT
  expect_settings_start sondel.cfg COM1
  ;;
*)
  fail "no such case"
  ;;
esac
echo "PASS ($name)"
