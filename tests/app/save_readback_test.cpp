// File > "Save read-back as..." and Options > "Program fuses from ELF file"
// as the user meets them in the window on the simulated bench.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "imagefile/image_file.h"
#include "support/bench_app.h"
#include "tavrik/resources/main_window.h"

using namespace tavrik;

namespace {

// The image's data bytes over `size` bytes, gaps 0xFF.
std::vector<uint8_t> bytes_of(const HexImage& image, std::size_t size)
{
    // Starting from 0xFF makes the result comparable with a whole memory: an address that the file
    // leaves out passes only if the chip holds 0xFF there.
    std::vector<uint8_t> memory(size, 0xFF);
    // Only type 0 records are copied. Each must end within `size`, because the copy does not check
    // the length.
    for (const HexRecord& r : image.records)
        if (r.type == 0)
            std::copy(r.data.begin(), r.data.end(), memory.begin() + r.address);
    return memory;
}

} // namespace

TEST(SaveReadbackAs, TheLastReadIsSavedInTheFormatTheNameSaysWithTheEepromBeside)
{
    test::BenchApp app("AT90S2313");
    // The values run 1, 6, 11 up to 196, so the 40 bytes all differ and none equals the 0xFF that
    // fills gaps.
    for (std::size_t i = 0; i < 40; ++i)
        app.chip().flash()[i] = static_cast<uint8_t>(i * 5 + 1);
    app.chip().eeprom()[3] = 0x42;
    ASSERT_TRUE(app.start());

    // Nothing read yet: said, nothing written.
    app.ui.choose_file(app.dir.file("copy.hex").string());
    app.press(id::kSaveReadbackAs);
    ASSERT_TRUE(app.last_box());
    EXPECT_EQ(app.last_box()->caption, "Error");
    EXPECT_FALSE(std::filesystem::exists(app.dir.file("copy.hex")));
    // The file request is recorded even though the command ended in an error, and it asked for a
    // name to save under, not one to open.
    ASSERT_FALSE(app.ui.file_requests.empty());
    EXPECT_TRUE(app.ui.file_requests.back().save);

    app.press(id::kRead);
    const std::vector<uint8_t> flash(app.chip().flash().begin(), app.chip().flash().end());
    const std::vector<uint8_t> eeprom(app.chip().eeprom().begin(), app.chip().eeprom().end());
    for (const char* name : {"copy.hex", "copy.s19", "copy.bin"}) {
        SCOPED_TRACE(name);
        // The error box from the first press is still in the list, so a silent success is measured
        // as an unchanged count.
        const std::size_t boxes = app.boxes().size();
        app.ui.choose_file(app.dir.file(name).string());
        app.press(id::kSaveReadbackAs);
        EXPECT_EQ(app.boxes().size(), boxes);
        const bool binary = std::string(name).ends_with(".bin");
        // The EEPROM file's name follows the kind of the flash file: copy.hex gives copy.eep,
        // copy.s19 gives copy.eep.srec and copy.bin gives copy.eep.bin.
        const std::string eep = binary ? "copy.eep.bin" : std::string(name).ends_with(".hex") ? "copy.eep" : "copy.eep.srec";
        EXPECT_EQ(bytes_of(read_image_file(app.dir.file(name).string(), Memory::Flash, binary), flash.size()), flash);
        EXPECT_EQ(bytes_of(read_image_file(app.dir.file(eep).string(), Memory::Eeprom, binary), eeprom.size()), eeprom);
    }

    // A name of no known kind is refused.
    app.ui.choose_file(app.dir.file("copy.txt").string());
    // The same command has just saved three files, so only the name can be the cause of the
    // refusal.
    app.press(id::kSaveReadbackAs);
    EXPECT_NE(app.last_box()->text.find("must end in .hex"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(app.dir.file("copy.txt")));
}

TEST(ProgramFusesFromFile, TheMenuItemIsOffAtFirstAndTogglesWithItsCheckMark)
{
    test::BenchApp app;
    ASSERT_TRUE(app.start());
    EXPECT_FALSE(app.state.ProgramFusesFromFile);
    EXPECT_FALSE(app.window().menu_checked(id::kProgramFusesFromFile));
    app.press(id::kProgramFusesFromFile);
    EXPECT_TRUE(app.state.ProgramFusesFromFile);
    EXPECT_TRUE(app.window().menu_checked(id::kProgramFusesFromFile));
    app.press(id::kProgramFusesFromFile);
    EXPECT_FALSE(app.state.ProgramFusesFromFile);
}
