/*
 * Base of the calculator windows. They are fixed-size tool windows that do not end the program
 * when closed, and they centre on the primary screen the first time they are shown. A calculator
 * can point the user at the field whose text a conversion error names. All calculators share one
 * host pointer.
 */
#include "shell/CalculatorWindow.h"

#include "common/Errors.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

namespace kovanor::shell {

namespace {
spec::SpecHost* g_host = nullptr;
}

CalculatorWindow::CalculatorWindow(const QString& className, const QString& caption, QSize size, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(className);
    setWindowTitle(caption);
    setFixedSize(size);
    // Closing a calculator only hides it; it does not count toward quitting.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void CalculatorWindow::showModeless()
{
    if (!centred_) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
        centred_ = true;
    }
    show();
    raise();
    activateWindow();
}

QString CalculatorWindow::pointAt(const common::ConversionError& error)
{
    const QString bad = QString::fromStdString(error.text());
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        // Line edits inside combo boxes are skipped. The first other field whose text equals the
        // error's text gets the focus, a hidden window is shown first, and the message uses the
        // field's label, or its object name when it has none.
        if (field->text() != bad || qobject_cast<QComboBox*>(field->parentWidget()))
            continue;
        if (isHidden())
            showModeless();
        activateWindow();
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        const QString label = field->property(kFieldLabelProperty).toString();
        return QStringLiteral("Празно поле: %1").arg(label.isEmpty() ? field->objectName() : label);
    }
    return {};
}

spec::SpecHost* CalculatorWindow::host()
{
    return g_host;
}

void CalculatorWindow::setHost(spec::SpecHost* host)
{
    g_host = host;
}

}  // namespace kovanor::shell
