// Programming files of any kind, told by their content: S-records, raw
// binaries, ELF files and the refusal of other kinds, on any bytes. Oracle: a file is
// refused with one of the program's texts or gives an image whose records
// hold what the file's records do (S1/S2/S3 data of at most 252 bytes, in
// line order); a raw binary's records are its bytes, in order.
#include <string>

#include "fuzz/fuzz_support.h"
#include "imagefile/elf/elf_sections.h"
#include "imagefile/file_format.h"
#include "imagefile/image_file.h"

using namespace tavrik;

namespace {

void check_srec(const HexImage& image, const std::string& text)
{
    if (!image.refusal.empty()) {
        fuzz::expect(image.refusal.starts_with("The S-record file cannot be used: ") && image.refusal.ends_with("\n"),
                     "S-record refusal", image.refusal);
        return;
    }
    int line = 0;
    for (const HexRecord& r : image.records) {
        fuzz::expect(r.count > 0 && r.count <= 252 && r.data.size() == static_cast<std::size_t>(r.count),
                     "S-record data bytes");
        fuzz::expect(r.line > line, "records in line order");
        line = r.line;
        fuzz::expect(r.offset == (r.address & 0xFFFF), "record offset");
    }
    fuzz::expect(!image.records.empty(), "an accepted S-record file holds data");
    fuzz::expect(text.find('S') != std::string::npos, "records come from S-records");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const auto& dir = fuzz::fresh_folder();
    const std::string bytes = fuzz::as_text(data, size);
    test::write_file(dir / "in.srec", bytes);
    const std::string path = (dir / "in.srec").string();

    const FileText text = read_file_text(path);
    const FileFormat format = recognise_format(text, false);
    const HexImage image = read_image_file(path, Memory::Flash, false);
    fuzz::expect(image.opened, "the file is opened");
    fuzz::expect(image.format == format, "the image is of the recognised kind");
    switch (format) {
    case FileFormat::SRecord: check_srec(image, text.text); break;
    case FileFormat::IntelHex: fuzz::expect(image.refusal.empty(), "HEX is judged by its own checks"); break;
    case FileFormat::Elf:
        // Read with libelf where the build has it: refused, or FLASH records of 16 bytes at most.
        fuzz::expect(image.refusal.starts_with("The ELF file ") || image.refusal.starts_with("The file is an ELF file") ||
                         (image.refusal.empty() && !image.records.empty()),
                     "ELF refusal", image.refusal);
        for (const HexRecord& r : image.records)
            fuzz::expect(r.count > 0 && r.count <= 16 && r.address < kElfEepromBase, "ELF FLASH records");
        break;
    default: fuzz::expect(image.refusal.starts_with("The file is "), "refusal of another kind", image.refusal);
    }

    const HexImage binary = read_image_file(path, Memory::Flash, true);
    std::string back;
    uint32_t next = 0;
    for (const HexRecord& r : binary.records) {
        fuzz::expect(r.address == next && r.data.size() <= 16, "binary records follow each other");
        next += static_cast<uint32_t>(r.data.size());
        back.append(r.data.begin(), r.data.end());
    }
    fuzz::expect(back == bytes, "a binary image holds the file's bytes");
    fuzz::expect(binary.refusal.empty() == !bytes.empty(), "only an empty binary is refused");
    return 0;
}
