#include "gui/edit_box_text.h"

#include "gui/text_conv.h"

namespace tavrik::gui {

QString widget_text(const std::string& program_text)
{
    QString text = to_qstring(program_text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::string program_text(const QString& widget_text)
{
    std::string out;
    for (char c : to_std(widget_text)) {
        if (c == '\n')
            out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

std::size_t program_position(const QString& widget_text, int position)
{
    return program_text(widget_text.left(position)).size();
}

int widget_position(const std::string& program_text, std::size_t position)
{
    return static_cast<int>(widget_text(program_text.substr(0, position)).size());
}

} // namespace tavrik::gui
