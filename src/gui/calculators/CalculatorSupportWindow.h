#pragma once

#include <QString>

#include <string>

class QLineEdit;

namespace kovanor::spec {
class SpecHost;
}

namespace kovanor::calculators {

// The main window as a calculator sees it.
spec::SpecHost& mainWindow();

inline std::string text(const QString& s) { return s.toStdString(); }
inline QString qtext(const std::string& s) { return QString::fromStdString(s); }

}  // namespace kovanor::calculators
