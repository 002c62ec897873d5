#include "gui/program_start.h"

#include <iostream>

#include <QMessageBox>

#include "build_settings.h"
#include "gui/text_conv.h"

namespace tavrik::gui {

std::vector<std::string> command_arguments(int argc, char** argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return args;
}

bool toolkit_option_possible(const std::vector<std::string>& args)
{
    for (const auto& a : args)
        if (a.size() > 2 && a[0] == '-' && a[1] != '-')
            return true;
    return false;
}

void tell_user(const std::string& program, const std::string& message)
{
    std::cerr << program << ": " << message << "\n";
    QMessageBox box(QMessageBox::Warning, to_qstring(program), to_qstring(message), QMessageBox::Ok);
    box.exec();
}

void tell_port_settings_problems(const std::string& program, const backend::ProgramBackend& backend)
{
    std::string problems;
    for (const auto& problem : backend.port_settings_problems())
        problems += problem + "\n";
    if (!problems.empty())
        tell_user(program, "tavrik-ports.cfg:\n" + problems);
}

std::optional<int> status_at_once(const std::string& program, const std::string& usage,
                                  const WindowOptions& options, const std::string& error)
{
    if (!error.empty()) {
        std::cerr << program << ": " << error << "\n\n" << usage;
        return kExitFailure;
    }
    if (options.help) {
        std::cout << usage;
        return 0;
    }
    if (options.version) {
        std::cout << program << " " TAVRIK_VERSION "\n";
        return 0;
    }
    return std::nullopt;
}

std::unique_ptr<QApplication> start_toolkit(const std::string& program, QIcon (*icon)(), int& argc, char** argv)
{
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(to_qstring(program));
    QApplication::setApplicationVersion(QStringLiteral(TAVRIK_VERSION));
    QGuiApplication::setDesktopFileName(to_qstring(program));
    QApplication::setWindowIcon(icon());
    return app;
}

} // namespace tavrik::gui
