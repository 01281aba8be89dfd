/*
 * Builds the form of one calculator window and tracks whether its results still match its inputs.
 * addRow puts label, field and unit into the next row of a three-column grid; addInput tints and
 * watches the field, and addOutput records it so that setResultsStale can grey it. Editing an
 * input or clicking a check box marks the results stale, and a compute click that adds no failed
 * command clears that once a queued check runs. Enter reaches the compute button only after
 * addButtons has set compute_ and installed the event filter on the window.
 */
#include "shell/CalculatorForm.h"

#include "shell/Application.h"
#include "shell/CalculatorWindow.h"
#include "shell/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kovanor::shell {

CalculatorForm::CalculatorForm(QWidget* window)
    : QObject(window)
    , window_(window)
    , rows_(new QGridLayout)
    , pictures_(new QVBoxLayout)
    , main_(new QVBoxLayout(window))
{
    // The rows sit above a stretch on the left, so they stay at the top; the pictures take the
    // remaining width with stretch 1, and main_ stacks this block above the description and
    // buttons added later.
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(rows_);
    left->addStretch(1);
    top->addLayout(left);
    top->addSpacing(12);
    top->addLayout(pictures_, 1);
    main_->addLayout(top, 1);
    // Column 1 holds the fields, each fixed at 90 pixels in addRow, so it keeps that width even
    // before any field is added.
    rows_->setColumnMinimumWidth(1, 90);
}

QLineEdit* CalculatorForm::addRow(const QString& objectName, const QString& label, const QString& unit)
{
    // Each call appends below the rows already in the grid, so rows appear in call order, check
    // boxes included.
    const int row = rows_->rowCount();
    auto* edit = new QLineEdit(window_);
    edit->setObjectName(objectName);
    edit->setAlignment(Qt::AlignCenter);
    edit->setFixedWidth(90);
    if (!label.isEmpty())
        rows_->addWidget(new QLabel(label, window_), row, 0, Qt::AlignRight);
    // The label is stored even when empty; CalculatorWindow::pointAt then falls back to the object
    // name.
    edit->setProperty(kFieldLabelProperty, label);
    rows_->addWidget(edit, row, 1);
    if (!unit.isEmpty())
        rows_->addWidget(new QLabel(unit, window_), row, 2);
    return edit;
}

QLineEdit* CalculatorForm::addInput(
    const QString& objectName, const QString& label, const QString& unit, const QString& text)
{
    QLineEdit* edit = addRow(objectName, label, unit);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColor::fromRgb(kMoneyGreen));
    edit->setPalette(palette);
    edit->setText(text);
    watchInput(edit);
    return edit;
}

void CalculatorForm::watchInput(QLineEdit* edit)
{
    // textEdited fires only for user edits, so the setText in addInput and any text set by code
    // leave the results as they are.
    connect(edit, &QLineEdit::textEdited, this, [this] { setResultsStale(true); });
}

// Greys the results (and says why) or shows them as computed.
void CalculatorForm::setResultsStale(bool stale)
{
    // Skips repainting every output on each keystroke once the results are already grey.
    if (stale == stale_)
        return;
    stale_ = stale;
    for (QLineEdit* out : outputs_) {
        QPalette palette = out->palette();
        // Fresh results take the window's own text colour, undoing the grey.
        palette.setColor(QPalette::Text, stale ? QColor(Qt::gray) : window_->palette().color(QPalette::Text));
        out->setPalette(palette);
        out->setToolTip(stale ? QStringLiteral("Натиснете Изчисли") : QString());
    }
}

QLineEdit* CalculatorForm::addOutput(const QString& objectName, const QString& label, const QString& unit)
{
    QLineEdit* edit = addRow(objectName, label, unit);
    outputs_.append(edit);
    return edit;
}

QCheckBox* CalculatorForm::addCheckBox(const QString& objectName, const QString& caption, QWidget* disables)
{
    auto* box = new QCheckBox(caption, window_);
    box->setObjectName(objectName);
    // The box spans all three columns.
    rows_->addWidget(box, rows_->rowCount(), 0, 1, 3, Qt::AlignLeft); // only its caption is clickable
    connect(box, &QCheckBox::clicked, this, [this] { setResultsStale(true); });
    if (disables)
        connect(box, &QCheckBox::toggled, disables, [disables](bool ticked) { disables->setEnabled(!ticked); });
    return box;
}

QLineEdit* CalculatorForm::addDescription(const QString& objectName)
{
    auto* edit = new QLineEdit(window_);
    edit->setObjectName(objectName);
    edit->setAlignment(Qt::AlignCenter);
    main_->addWidget(edit);
    outputs_.append(edit);
    return edit;
}

void CalculatorForm::addPicture(QWidget* picture, const QString& caption)
{
    pictures_->addWidget(picture, 1);
    if (!caption.isEmpty()) {
        auto* label = new QLabel(caption, window_);
        label->setAlignment(Qt::AlignCenter);
        pictures_->addWidget(label);
    }
}

bool CalculatorForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Before addButtons sets compute_, Enter keeps the default handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && compute_) {
            pressOnEnter(window_, compute_);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

CalculatorForm::Buttons CalculatorForm::addButtons(
    const QString& computeName, const QString& addName, const QString& exitName)
{
    const auto make = [this](const QString& name, const QString& caption) {
        auto* button = new QPushButton(caption, window_);
        button->setObjectName(name);
        return button;
    };
    Buttons b { make(computeName, QStringLiteral("Изчисли")), make(addName, QStringLiteral("Добави в таблицата")),
        make(exitName, QStringLiteral("Изход")) };
    b.compute->setDefault(true); // drawn as the default button
    auto* row = new QHBoxLayout;
    row->addWidget(b.compute);
    row->addWidget(b.add);
    row->addStretch(1);
    row->addWidget(b.exit);
    main_->addLayout(row);

    // The compute button is the default one: Enter presses it, unless
    // another button has the focus, which Enter then presses. A plain window
    // has no default button of its own; Enter that no control took reaches
    // the window, where this filter handles it.
    compute_ = b.compute;
    window_->installEventFilter(this);
    connect(b.exit, &QPushButton::clicked, window_, &QWidget::close);

    // A computation that went through shows its results as current. The
    // window's own handler runs after this one; whether it failed is known
    // once the event is done.
    connect(b.compute, &QPushButton::clicked, this, [this] {
        // Example: 3 failures before the click; if the window's handler fails, the count becomes 4
        // and the results stay grey.
        const int failedBefore = failedCommands();
        // Queued so the check runs after the window's own clicked handler has finished.
        QMetaObject::invokeMethod(
            this,
            [this, failedBefore] {
                if (failedCommands() == failedBefore)
                    setResultsStale(false);
            },
            Qt::QueuedConnection);
    });
    return b;
}

} // namespace kovanor::shell
