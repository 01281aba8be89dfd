/*
 * Builds the About dialog. It is a modal, white box of fixed size 248 by 492 that stacks a drawn
 * logo, a drawn picture, the name and the version above a close button, which accepts the dialog.
 * showEvent centres the dialog on the available area of its screen every time it is shown.
 */
#include "shell/About.h"

#include "shell/Artwork.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kovanor::shell {

// Uses frameGeometry so that the window frame is included when centring. If the widget has no
// screen, the dialog stays where it is.
void TAboutForm::showEvent(QShowEvent* event)
{
    // Centred on the screen, not over the main window as a dialog would be.
    if (QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    QDialog::showEvent(event);
}

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("За програмата...."));
    setModal(true);
    setFixedSize(248, 492);
    // Auto-fill has to be on for the white Window colour in the palette to be painted behind the
    // labels.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    logo->setPixmap(aboutLogo());
    logo->setAlignment(Qt::AlignCenter);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image2"));
    picture->setPixmap(aboutPicture());
    picture->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(QStringLiteral("Kovanor"), this);
    name->setObjectName(QStringLiteral("ProductName"));
    QFont big = name->font();
    big.setPointSize(14);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QStringLiteral("v.2.0"), this);
    version->setObjectName(QStringLiteral("Version"));
    version->setAlignment(Qt::AlignCenter);
    auto* close = new QPushButton(glyphIcon(Glyph::Close), QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn2"));
    connect(close, &QPushButton::clicked, this, &TAboutForm::BitBtn2Click);

    layout->addWidget(logo);
    layout->addWidget(picture);
    layout->addWidget(name);
    layout->addWidget(version);
    // The stretch pushes the close button to the bottom edge, below the picture and text.
    layout->addStretch();
    layout->addWidget(close, 0, Qt::AlignHCenter);
}

void TAboutForm::BitBtn2Click()
{
    accept();
}

} // namespace kovanor::shell
