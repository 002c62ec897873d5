// The live panel of the simulated adapter's pins beside the tester's window
// (--sim only): each output line's level as the adapter's connector gives
// it to the chip, after any inverting buffer, and a switch for the input
// line that "Read Data-in" and "Read MISO" sample. A view of the bench, not
// part of the tester: a user without hardware cannot hold a meter to a
// simulated adapter.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "gui/sondel/tester_backend.h"

class QLabel;
class QRadioButton;

namespace tavrik::gui {

class PinPanel : public QWidget {
public:
    PinPanel(sim::Bench& bench, SimAdapterPlace place, QWidget* parent = nullptr);

    // Shows the lines as the bench has them now.
    void refresh();
    // The level shown for output `name` ("high" or "low"), empty when there is none.
    std::string shown_level(const std::string& name) const;
    // The input switch: 0 open, 1 high, 2 low.
    QRadioButton* input_switch(int position) const;

private:
    struct OutputRow {
        std::string name;
        std::function<bool()> level;
        QLabel* shown = nullptr;
    };
    void add_output(const std::string& name, std::function<bool()> level);
    void drive_input(int position);

    sim::Bench& bench_;
    SimAdapterPlace place_;
    std::vector<OutputRow> outputs_;
    QRadioButton* input_[3] = {};
};

// "AVR adapter on PP 0378", "Kavix2 on COM2", ...
std::string describe_place(const SimAdapterPlace& place);

} // namespace tavrik::gui
