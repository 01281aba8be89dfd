#pragma once

#include <QString>

#include <string>

namespace kovanor::calculators {

// A field's text as the core takes it (UTF-8), and a text of the core as a
// field shows it.
inline std::string text(const QString& s)
{
    return s.toStdString();
}
inline QString qtext(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace kovanor::calculators
