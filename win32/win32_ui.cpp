#include "win32/win32_ui.h"

#include "platform/file_url.h"

#include <shellapi.h>

#include <commdlg.h>

namespace tavrik::win32 {

HWND Win32Ui::window_of(const DialogModel* model) const
{
    auto it = windows_.find(model);
    return it == windows_.end() ? nullptr : it->second->hwnd();
}

MsgAnswer Win32Ui::message_box(const std::string& text, const std::string& caption,
                               MsgButtons buttons, const DialogModel* owner)
{
    const UINT type = cancel_is_default(buttons) ? MB_OKCANCEL | MB_DEFBUTTON2
                      : has_cancel(buttons)        ? MB_OKCANCEL
                                                   : MB_OK;
    const int answer = MessageBoxA(owner ? window_of(owner) : nullptr, text.c_str(), caption.c_str(), type);
    if (buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    return answer == IDOK ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

void Win32Ui::beep() { MessageBeep(MB_OK); }

std::optional<std::string> Win32Ui::open_file(const OpenFileRequest& request)
{
    // One filter entry: the label, then the patterns, each ended by a zero,
    // and a second zero at the end of the list.
    std::string filter = request.filter_label;
    filter += '\0';
    filter += request.filter_pattern;
    filter += '\0';
    filter += '\0';
    char name[260] = {};
    OPENFILENAMEA ofn{};
    // The record as Windows 95/98 and NT 4 know it: their dialog refuses
    // the larger one of Windows 2000, and later systems take both.
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = nullptr;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = name;
    ofn.nMaxFile = sizeof name;
    ofn.lpstrInitialDir = request.initial_dir.empty() ? nullptr : request.initial_dir.c_str();
    ofn.lpstrTitle = request.title.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_SHOWHELP | (request.save ? OFN_OVERWRITEPROMPT : 0);
    if (!(request.save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn)) || name[0] == '\0')
        return std::nullopt;
    return std::string(name);
}

namespace {

bool shell_execute_open(const std::string& target)
{
    // ShellExecute answers values above 32 for success.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

} // namespace

bool Win32Ui::shell_open(const std::string& target)
{
    if (shell_execute_open(target))
        return true;
    // "open" of a file: URL with a section fails where the system takes
    // only plain files for a document: the page is then opened at its top.
    const auto file = file_of_url(target, true);
    return file && shell_execute_open(*file);
}

void Win32Ui::repaint(const DialogModel& dialog)
{
    auto it = windows_.find(&dialog);
    if (it != windows_.end())
        it->second->repaint();
}

int Win32Ui::run_dialog(DialogModel& dialog, const DialogProcedure& procedure,
                        const DialogModel* owner)
{
    DialogWindow window(dialog, {.on_open = procedure.on_open, .on_command = procedure.on_command, .on_end = {}});
    attach(window);
    window.run(owner ? window_of(owner) : nullptr);
    detach(window);
    return dialog.end_result();
}

int run_main_window(const char* program, DialogWindow& window, Win32Ui& ui)
{
    ui.attach(window);
    window.run(nullptr);
    ui.detach(window);
    if (window.failed())
        return window_failure_exit(program, window);
    return 0;
}

} // namespace tavrik::win32
