// A readback dump of any content converted into hex.tmp. Oracle: a
// conversion reported done leaves a hex.tmp that passes the HEX pre-check and
// holds only data records of at most 16 bytes at ascending addresses; a
// failed one names its reason and leaves no hex.tmp.
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "support/file_checks.h"
#include "runs/hex_tmp.h"
#include "support/folder_app.h"

using namespace tavrik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The conversion writes hex.tmp into the start folder the platform enters.
    test::FolderApp app;
    const auto& dir = app.dir.path();
    test::write_file(dir / "Readback.txt", fuzz::as_text(data, size));
    ImageState& s = app.state;
    s.CurrentFilePath = (dir / "Readback.txt").string();
    s.CurrentFileName = "Readback.txt";
    fuzz::expect(is_readback_dump(s.CurrentFileName), "dump recognised");

    const int result = convert_dump_to_hex(s);
    const auto hex_tmp = dir / kHexTmpFile;
    if (result != 0) {
        fuzz::expect(result == 1, "conversion result");
        // A misplaced line is named by its heading and the one it should have.
        const bool misplaced_line = s.ErrorText.starts_with("Wrong input file!\nThe FLASH line headed ") &&
                                    s.ErrorText.ends_with(": belongs.\n") && s.ErrorText.size() < 120;
        if (!misplaced_line)
            fuzz::expect_one_of(s.ErrorText,
                                {"Wrong input file!\n", "Wrong input file!\nThe dump ends within its FLASH lines.\n",
                                 "Dump too long: more than 16384 FLASH lines.\n"},
                                "conversion text");
        fuzz::expect(!std::filesystem::exists(hex_tmp), "no hex.tmp after a failed conversion");
        return 0;
    }
    ImageState check;
    check.CurrentFilePath = hex_tmp.string();
    fuzz::expect(check_hex_file(check) == 0, "hex.tmp passes the pre-check", check.ErrorText);

    const std::string text = test::read_file(hex_tmp);
    std::size_t at = 0;
    unsigned address = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        fuzz::expect(end != std::string::npos, "every record ends with CR LF");
        const std::string rec = text.substr(at, end - at);
        fuzz::expect(rec.size() >= 11 && rec.size() <= 43 && rec[0] == ':', "record shape", rec);
        // One record per FLASH line in line order; a line without words makes none.
        const auto record_address = std::stoul(rec.substr(3, 4), nullptr, 16);
        fuzz::expect(record_address >= address && record_address % 16 == 0, "ascending addresses", rec);
        address = static_cast<unsigned>(record_address);
        fuzz::expect(rec.substr(7, 2) == "00", "data records only", rec);
        address += 16;
        at = end + 2;
    }
    return 0;
}
