#pragma once

#include <QWidget>

namespace kovanor::shell {

// The splash window: 550x400, white, one picture, above other windows;
// closes itself after one second, whatever the main window does.
class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(QWidget* parent = nullptr);
    static constexpr int kShowMs = 1000;
    void showAndClose();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kovanor::shell
