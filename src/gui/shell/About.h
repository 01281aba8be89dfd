#pragma once

#include <QDialog>

namespace kovanor::shell {

// The About box: modal, white, fixed size, centred, no caption buttons.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

public slots:
    void BitBtn2Click(); // "Close"

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace kovanor::shell
