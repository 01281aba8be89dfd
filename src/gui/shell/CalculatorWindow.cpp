#include "shell/CalculatorWindow.h"

#include "common/Errors.h"
#include "spec/SpecHost.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

namespace kovanor::shell {

namespace {

int g_placedWindows = 0; // windows placed so far, for the cascade

// Where a window of `size` (with its frame) goes: to the right of `main`,
// its top a step lower for each window placed before; where the screen has
// no room there, against the area's right edge. Always inside `area`.
QPoint besideMainWindow(const QRect& main, const QSize& size, const QRect& area, int step)
{
    const int cascade = 24 * (step % 8);
    int x = main.right() + 1;
    if (x + size.width() > area.right() + 1)
        x = area.right() + 1 - size.width();
    int y = main.top() + cascade;
    y = std::min(y, area.bottom() + 1 - size.height());
    return { std::max(x, area.left()), std::max(y, area.top()) };
}

} // namespace

void CalculatorWindow::placeBesideMainWindow()
{
    auto* main = dynamic_cast<QWidget*>(&host_);
    QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame is not known before the window is first shown.
    const QSize framed = size() + QSize(16, 39);
    if (main && main->isVisible())
        move(besideMainWindow(main->frameGeometry(), framed, area, g_placedWindows++));
    else
        move(area.center() - QPoint(framed.width() / 2, framed.height() / 2));
}

CalculatorWindow::CalculatorWindow(
    spec::SpecHost& host, const QString& className, const QString& caption, QSize size, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , host_(host)
{
    setObjectName(className);
    setWindowTitle(caption);
    setFixedSize(size);
    setAttribute(Qt::WA_QuitOnClose, false);
}

void CalculatorWindow::showModeless()
{
    if (!placed_) {
        placeBesideMainWindow();
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

QString CalculatorWindow::pointAt(const common::ConversionError& error)
{
    const QString bad = QString::fromStdString(error.text());
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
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

} // namespace kovanor::shell
