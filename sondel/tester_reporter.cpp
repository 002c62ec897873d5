/*
 * Turns the port layer's reports into message boxes, and a request to end the program into the end
 * of the window's model, whose state then answers program_ending; without a window the answer is
 * false.
 */
#include "sondel/tester_reporter.h"

#include "dialog/ui.h"

namespace tavrik::sondel {

bool TesterReporter::ask(const std::string& text, const std::string& caption)
{
    return platform_->ui->message_box(text, caption, MsgButtons::OkCancel, nullptr) == MsgAnswer::Ok;
}

void TesterReporter::end_program()
{
    if (window_)
        window_->end(1);
}

bool TesterReporter::program_ending() const { return window_ && window_->ended(); }

void TesterReporter::show_error(const std::string& text, const std::string& caption)
{
    platform_->ui->message_box(text, caption, MsgButtons::Ok, nullptr);
}

} // namespace tavrik::sondel
