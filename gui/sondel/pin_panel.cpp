#include "gui/sondel/pin_panel.h"

#include <optional>

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "bench/host/bench.h"
#include "gui/text_conv.h"

namespace tavrik::gui {

namespace {

using backend::SimAdapter;

const char* adapter_name(SimAdapter a)
{
    switch (a) {
    case SimAdapter::AvrDirect: return "AVR adapter";
    case SimAdapter::An589: return "AN589 based PIC adapter";
    case SimAdapter::P16Pro: return "P16PRO (non-inverted buffers)";
    case SimAdapter::P16ProInverted: return "P16PRO (inverted buffers)";
    case SimAdapter::Kavix1: return "Kavix1";
    case SimAdapter::Kavix2: return "Kavix2";
    case SimAdapter::None: return "Nothing";
    }
    return "?";
}

bool is_pic(SimAdapter a)
{
    return a == SimAdapter::An589 || a == SimAdapter::P16Pro || a == SimAdapter::P16ProInverted;
}

constexpr const char* kPositions[3] = {"open", "high", "low"};

} // namespace

std::string describe_place(const SimAdapterPlace& place)
{
    const std::string port = place.com ? "COM" + std::to_string(place.com)
                                       : std::string("PP 0") + (place.base == 0x278   ? "278"
                                                                : place.base == 0x3BC ? "3BC"
                                                                                      : "378");
    return std::string(adapter_name(place.adapter)) + " on " + port;
}

PinPanel::PinPanel(sim::Bench& bench, SimAdapterPlace place, QWidget* parent)
    : QWidget(parent, Qt::Window), bench_(bench), place_(place)
{
    setWindowTitle(QStringLiteral("Adapter pins (simulated)"));
    setObjectName(QStringLiteral("pin-panel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(to_qstring(describe_place(place_)), this));

    const uint16_t base = place_.base;
    const int com = place_.com;
    if (place_.adapter == SimAdapter::AvrDirect) {
        auto avr = [this, base] { return bench_.programming_adapter(base)->lines(); };
        add_output("RESET (pin 5)", [avr] { return avr().reset; });
        add_output("SCK (pin 3)", [avr] { return avr().sck; });
        add_output("MOSI (pin 2)", [avr] { return avr().mosi; });
    } else if (is_pic(place_.adapter)) {
        auto pic = [this, base] { return *bench_.pic_lines(base); };
        // The AN589 adapter gives D3 and D4 fixed roles; on a P16PRO they are
        // the Vpp pair whose switching bit its jumper chooses, so the panel
        // names only the bits there.
        const bool an589 = place_.adapter == SimAdapter::An589;
        add_output(an589 ? "MCLR to 13 V (D3)" : "Vpp pair D3", [pic] { return pic().vpp_13v; });
        add_output(an589 ? "MCLR to ground (D4)" : "Vpp pair D4", [pic] { return pic().mclr_low; });
        add_output("CLK", [pic] { return pic().clock; });
        add_output("DATA", [pic] { return pic().data; });
    } else if (place_.adapter != SimAdapter::None) {
        auto kavix = [this, com] { return bench_.kavix_adapter(com)->lines(); };
        add_output("RESET (TXD break)", [kavix] { return kavix().reset; });
        add_output("SCK (RTS)", [kavix] { return kavix().sck; });
        add_output("MOSI (DTR)", [kavix] { return kavix().mosi; });
    }

    if (place_.adapter != SimAdapter::None) {
        auto* outputs = new QGroupBox(QStringLiteral("Lines to the chip"), this);
        auto* form = new QFormLayout(outputs);
        for (auto& row : outputs_) {
            row.shown = new QLabel(outputs);
            row.shown->setObjectName(to_qstring("pin-" + row.name));
            row.shown->setMinimumWidth(48);
            row.shown->setAlignment(Qt::AlignCenter);
            form->addRow(to_qstring(row.name), row.shown);
        }
        layout->addWidget(outputs);

        const bool pic = is_pic(place_.adapter);
        auto* input = new QGroupBox(
            pic ? QStringLiteral("DATA driven by the PIC (Read Data-in)") : QStringLiteral("MISO (Read MISO)"), this);
        auto* row = new QHBoxLayout(input);
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < 3; ++i) {
            input_[i] = new QRadioButton(QString::fromLatin1(kPositions[i]), input);
            input_[i]->setObjectName(QStringLiteral("input-%1").arg(QString::fromLatin1(kPositions[i])));
            group->addButton(input_[i], i);
            row->addWidget(input_[i]);
        }
        input_[0]->setChecked(true);
        QObject::connect(group, &QButtonGroup::idClicked, this, [this](int position) { drive_input(position); });
        layout->addWidget(input);
    } else {
        layout->addWidget(new QLabel(QStringLiteral("The port answers as an empty port does."), this));
    }
    refresh();
}

void PinPanel::add_output(const std::string& name, std::function<bool()> level)
{
    outputs_.push_back({name, std::move(level), nullptr});
}

void PinPanel::drive_input(int position)
{
    const std::optional<bool> level =
        position == 1 ? std::optional<bool>(true) : position == 2 ? std::optional<bool>(false) : std::nullopt;
    if (is_pic(place_.adapter)) {
        if (auto* pic = bench_.pic_adapter(place_.base))
            pic->drive_pic_data(level);
    } else if (place_.adapter == SimAdapter::AvrDirect) {
        if (auto* avr = bench_.programming_adapter(place_.base))
            avr->socket.driven_miso = level;
    } else if (auto* kavix = bench_.kavix_adapter(place_.com)) {
        kavix->socket.driven_miso = level;
    }
    refresh();
}

void PinPanel::refresh()
{
    for (auto& row : outputs_) {
        const bool high = row.level();
        row.shown->setText(high ? QStringLiteral("high") : QStringLiteral("low"));
        row.shown->setStyleSheet(high ? QStringLiteral("background:#e0a020;color:black;")
                                      : QStringLiteral("background:#30343a;color:#c0c4c8;"));
    }
}

std::string PinPanel::shown_level(const std::string& name) const
{
    for (const auto& row : outputs_)
        if (row.name == name && row.shown)
            return to_std(row.shown->text());
    return {};
}

QRadioButton* PinPanel::input_switch(int position) const
{
    return position >= 0 && position < 3 ? input_[position] : nullptr;
}

} // namespace tavrik::gui
