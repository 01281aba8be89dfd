#pragma once

#include <QObject>
#include <QString>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kovanor::shell {

// The form of a calculator window: labelled rows of fields (label, field,
// unit) on the left, pictures on the right, a wide description field and the
// three buttons below. Input fields are tinted clMoneyGreen, outputs plain;
// every field is centred. Enter presses the button that has the focus, and
// anywhere else in the window the compute button; "Изход" closes (hides) the
// window.
class CalculatorForm : public QObject {
    Q_OBJECT
public:
    static constexpr unsigned kMoneyGreen = 0xC0DCC0;

    explicit CalculatorForm(QWidget* window);

    QLineEdit* addInput(const QString& objectName, const QString& label, const QString& unit, const QString& text);
    QLineEdit* addOutput(const QString& objectName, const QString& label, const QString& unit);
    // A check box on a row of its own; while ticked, `disables` is disabled.
    QCheckBox* addCheckBox(const QString& objectName, const QString& caption, QWidget* disables = nullptr);
    // A wide output field below the rows and the pictures.
    QLineEdit* addDescription(const QString& objectName);
    // A picture beside the fields, with an optional caption under it.
    void addPicture(QWidget* picture, const QString& caption = {});

    struct Buttons {
        QPushButton* compute;
        QPushButton* add;
        QPushButton* exit;
    };
    // "Изчисли", "Добави в таблицата", "Изход" with the given object names.
    Buttons addButtons(const QString& computeName, const QString& addName, const QString& exitName);

    // Whether the results are greyed: an input changed since the last
    // computation that went through.
    bool resultsStale() const { return stale_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addRow(const QString& objectName, const QString& label, const QString& unit);
    void setResultsStale(bool stale);
    void watchInput(QLineEdit* edit);

    QList<QLineEdit*> outputs_;
    bool stale_ = false;

    QWidget* window_;
    QGridLayout* rows_;
    QVBoxLayout* pictures_;
    QVBoxLayout* main_;
    QPushButton* compute_ = nullptr;
};

} // namespace kovanor::shell
