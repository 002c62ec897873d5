// A multi-line edit box's text in the two forms it has: the program's,
// whose lines end in CR LF and whose character positions count both, and
// the widget's, whose lines end in LF.
#pragma once

#include <cstddef>
#include <string>

#include <QString>

namespace tavrik::gui {

QString widget_text(const std::string& program_text);
std::string program_text(const QString& widget_text);
// A position in the widget's text as the program counts it, and back.
std::size_t program_position(const QString& widget_text, int position);
int widget_position(const std::string& program_text, std::size_t position);

} // namespace tavrik::gui
