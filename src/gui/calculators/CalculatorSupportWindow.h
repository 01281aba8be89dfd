/*
 * Converts between QString and UTF-8 std::string for the calculator core.
 */
#pragma once

#include <QString>

#include <string>

namespace kovanor::calculators {

inline std::string text(const QString& s) { return s.toStdString(); }
inline QString qtext(const std::string& s) { return QString::fromStdString(s); }

}  // namespace kovanor::calculators
