// A programmer state on the simulated bench: a chip in the socket of the
// parallel programming adapter on port 0x378 (NT family, port driver
// present), the device list in a temporary start directory, the main
// window's model and a headless screen that records the activity line and
// the message boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "avr/connection.h"
#include "avr/device_list.h"
#include "runs/image_state.h"
#include "dialog/dialog_model.h"
#include "support/activity_text.h"
#include "support/headless_ui.h"
#include "bench/host/bench.h"
#include "support/temp_dir.h"
#include "tavrik/app/window_reporter.h"
#include "tavrik/resources/main_window.h"

namespace tavrik::test {

class BenchFixture : public ::testing::Test {
protected:
    BenchFixture() : window(main_window_resource())
    {
        std::filesystem::copy_file(source_dir() / "data" / kDeviceListFile, dir.file(kDeviceListFile));
        platform = bench.platform(ui);
        s.platform = &platform;
        s.reporter = &reporter;
        s.device_choice = &reporter;
        s.StartDirectory = dir.str();
        s.PortName = "0378";
        s.PortBase = 0x378;
        s.PortDriverModule = platform.os->load_port_driver("DLPORTIO.dll");
        s.PortDriverLoaded = s.PortDriverModule != nullptr;
        window.set_checked(id::kAutodetection, true);
        ui.watch(id::kActivityLine);
    }

    // A fresh erased chip of `part` in the socket.
    sim::AvrTarget& insert(const std::string& part)
    {
        sim::AvrTarget& t = bench.insert_target(part);
        bench.connect_parallel(0x378);
        return t;
    }

    // Connects as a command does; the device list sets the memory sizes.
    void connect()
    {
        ASSERT_EQ(connect_target(s), 0) << s.ErrorText;
    }

    // The chip with `part`, connected.
    sim::AvrTarget& connected(const std::string& part)
    {
        sim::AvrTarget& t = insert(part);
        connect();
        return t;
    }

    // Writes `bytes` to `name` in the start directory and makes it the current file.
    void select_file(const std::string& name, const std::string& bytes)
    {
        write_file(dir.file(name), bytes);
        s.CurrentFilePath = dir.file(name).string();
        s.CurrentFileName = name;
        s.FileSelected = true;
        s.EepromFile = name.size() > 4 && name.substr(name.size() - 4) == ".eep";
    }

    // The activity line's texts as shown (see activity_texts).
    std::vector<std::string> activity() const { return activity_texts(ui); }

    bool activity_showed(const std::string& text) const
    {
        for (const auto& t : activity())
            if (t == text)
                return true;
        return false;
    }

    TempDir dir;
    sim::Bench bench;
    HeadlessUi ui;
    Platform platform;
    DialogModel window;
    ImageState s;
    // The core reports to the main window as in the program.
    DialogModel* shown_window = &window;
    WindowReporter reporter{shown_window, s.platform};
};

} // namespace tavrik::test
