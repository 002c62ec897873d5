#include "tavrik/app/window_reporter.h"

#include "dialog/ui.h"
#include "tavrik/resources/ids.h"

namespace tavrik {

void WindowReporter::activity(const std::string& text)
{
    if (!window_)
        return;
    window_->set_text(id::kActivityLine, text);
    platform_->ui->repaint(*window_);
}

void WindowReporter::pass_begins(int32_t end)
{
    pass_end_ = end;
    pass_started_ = platform_->clock ? platform_->clock->shown_tick_count() : 0;
}

// In the activity line, until the pass's first progress replaces it.
void WindowReporter::job_estimate(const std::string& text) { activity(text); }

void WindowReporter::progress(const std::string& text, int32_t address)
{
    if (window_ && pass_end_ > 0) {
        const uint32_t now = platform_->clock ? platform_->clock->shown_tick_count() : 0;
        platform_->ui->show_progress(*window_, run_progress(address, pass_end_, now - pass_started_));
    }
    activity(text);
}

bool WindowReporter::stop_asked() { return window_ && platform_->ui->stop_asked(*window_); }

void WindowReporter::device_id(const std::string& text)
{
    if (window_ && window_->has_control(id::kDevId))
        window_->set_text(id::kDevId, text);
}

bool WindowReporter::autodetection() const { return !window_ || window_->checked(id::kAutodetection); }

void WindowReporter::list(std::vector<std::string> names)
{
    if (window_)
        window_->combo_add_all(id::kDeviceBox, std::move(names));
}

void WindowReporter::choose_first()
{
    if (window_)
        window_->combo_set_cur_sel(id::kDeviceBox, 0);
}

// An entry equal to the name is preferred; only without one does the box's
// prefix search decide, so that a detected ATmega8 is not shown as an
// ATmega8515 listed after it.
std::optional<int> WindowReporter::show_detected(const std::string& name)
{
    if (!window_)
        return std::nullopt;
    const auto& items = window_->control(id::kDeviceBox).items;
    int index = -1;
    for (std::size_t i = 0; i < items.size() && index < 0; ++i)
        if (items[i] == name)
            index = static_cast<int>(i);
    if (index < 0)
        index = window_->combo_find_string(id::kDeviceBox, 0, name);
    window_->combo_set_cur_sel(id::kDeviceBox, index);
    return index;
}

int WindowReporter::chosen_index() const { return window_->combo_cur_sel(id::kDeviceBox); }

std::string WindowReporter::chosen_name() const
{
    return window_->combo_text(id::kDeviceBox, chosen_index()).value_or(std::string());
}

} // namespace tavrik
