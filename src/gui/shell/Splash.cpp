/*
 * Shows a frameless, always-on-top splash window centred on the primary screen and closes it after
 * kShowMs through a timer owned by the window. It paints white with the splash picture centred.
 * WA_QuitOnClose is off, so closing it does not count toward quitting the application.
 */
#include "shell/Splash.h"

#include "shell/Artwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace kovanor::shell {

Splash::Splash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Splash"));
    setFixedSize(550, 400);
    setAttribute(Qt::WA_QuitOnClose, false);
}

void Splash::showAndClose()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    show();
    QTimer::singleShot(kShowMs, this, &QWidget::close);
}

void Splash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QPixmap picture = splashPicture();
    p.drawPixmap((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
}

} // namespace kovanor::shell
