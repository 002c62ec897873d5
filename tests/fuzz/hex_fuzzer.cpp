// Intel HEX input: the pre-check and the records a run reads, on any
// bytes. Oracle: every outcome is one of the program's own, the image only
// holds what a record can hold, and its reading always comes to an end.
#include "fuzz/fuzz_support.h"
#include "support/file_checks.h"
#include "imagefile/hex_image.h"

using namespace tavrik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const auto& dir = fuzz::fresh_folder();
    test::write_file(dir / "in.hex", fuzz::as_text(data, size));
    ImageState s;
    s.CurrentFilePath = (dir / "in.hex").string();

    const int checked = check_hex_file(s);
    fuzz::expect(checked == 0 || checked == 1, "pre-check result");
    if (checked == 1)
        fuzz::expect_one_of(s.ErrorText, {"Wrong File-Format!", "Checksum wrong!"}, "pre-check text");

    s.ErrorText.clear();
    const int first_64k = check_first_64k(s, s.CurrentFilePath);
    fuzz::expect(first_64k == 0 || first_64k == 1, "64 KB check result");
    fuzz::expect((first_64k == 1) == !s.ErrorText.empty(), "64 KB check text", s.ErrorText);

    if (first_64k == 0) {
        const int readable = check_records_readable(s, s.CurrentFilePath);
        fuzz::expect(readable == 0 || readable == 1, "read-through check result");
        if (readable == 1)
            fuzz::expect(s.ErrorText == kFormatErrorText ||
                             s.ErrorText.starts_with("The file goes on after its end record:\nrecord ") ||
                             s.ErrorText.starts_with("The file goes on after a ^Z or 0xFF byte, which ends its "
                                                     "reading:\nrecord "),
                         "read-through check text", s.ErrorText);
        else
            fuzz::expect(s.ErrorText.empty(), "read-through check keeps the text", s.ErrorText);
    }

    const HexImage image = read_hex_file(s.CurrentFilePath, Memory::Flash);
    std::size_t steps = 0;
    for (const HexRecord& h : image.records) {
        fuzz::expect(h.count > 0 && h.count <= 255, "record count");
        fuzz::expect(h.offset <= 0xFFFF, "record address");
        fuzz::expect(h.data.size() <= static_cast<std::size_t>(h.count), "record data");
        // Every record consumes characters of the file: it cannot go on forever.
        fuzz::expect(++steps <= size, "record stream ends");
    }
    return 0;
}
