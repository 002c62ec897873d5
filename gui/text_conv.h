// The programs keep their texts as bytes in the system's encoding; the
// widgets want QStrings.
#pragma once

#include <string>

#include <QString>

namespace tavrik::gui {

inline QString to_qstring(const std::string& s)
{
    return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string to_std(const QString& s)
{
    const QByteArray bytes = s.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace tavrik::gui
