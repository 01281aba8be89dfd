/*
 * Shows the bill-of-materials summary in three read-only tables, grouped by material, by kind and
 * by element, each ending in a bold total row. refresh() runs spec::summarise over the shared
 * table again, retitles everything in the language the callback reports at that moment, and
 * rebuilds each table through fill(). scheduleRefresh() merges repeated requests into one queued
 * refresh while the form is visible, and showEvent refreshes on every show so a hidden form
 * catches up. text() reads the tables back as tab-separated lines, which copy() puts on the
 * clipboard.
 */
#include "SummaryForm.h"

#include "spec/SpecTable.h"
#include "spec/Summary.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kovanor::summary {

namespace {

QString qtext(const std::string& s)
{
    // The size is passed explicitly, so a std::string with embedded null bytes is converted whole.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

struct Captions {
    const char* window;
    const char* byMaterial;
    const char* byKind;
    const char* byElement;
    const char* material;
    const char* kind;
    const char* element;
    const char* weight;
    const char* paint;
    const char* rows;
    const char* total;
    const char* none;
    const char* copy;
};

// Both caption sets are function statics that live as long as the program, so their const char*
// fields stay valid wherever they are passed.
const Captions& captions(bool english)
{
    static const Captions bg { "Обобщение", "По материал", "По вид", "По елемент", "Материал", "Вид", "Елем.",
        "Тегло [kg]", "Боя [m2]", "Редове", "Общо", "(няма)", "Копирай" };
    static const Captions en { "Summary", "By material", "By type", "By element", "Material", "Type", "Elem.",
        "Weight [kg]", "Paint [m2]", "Rows", "Total", "(none)", "Copy" };
    return english ? en : bg;
}

} // namespace

SummaryForm::SummaryForm(const spec::SpecTable& table, std::function<spec::Language()> language,
    common::DecimalSeparator sep, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , table_(table)
    , language_(std::move(language))
    , sep_(sep)
{
    setObjectName(QStringLiteral("SummaryForm"));
    // Closing this window, even as the last one shown, never counts towards quitting the
    // application.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(560, 620);
    auto* layout = new QVBoxLayout(this);
    const char* names[] = { "MaterialGrid", "KindGrid", "ElementGrid" };
    for (int i = 0; i < 3; ++i) {
        titles_[i] = new QLabel(this);
        QFont bold = titles_[i]->font();
        bold.setBold(true);
        titles_[i]->setFont(bold);
        // Four columns: the group key, weight, paint and rows. The row count is set by fill() on
        // each refresh.
        tables_[i] = new QTableWidget(0, 4, this);
        tables_[i]->setObjectName(QString::fromLatin1(names[i]));
        tables_[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tables_[i]->verticalHeader()->hide();
        tables_[i]->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        layout->addWidget(titles_[i]);
        layout->addWidget(tables_[i], 1);
    }
    auto* buttons = new QHBoxLayout;
    auto* copyButton = new QPushButton(this);
    copyButton->setObjectName(QStringLiteral("CopyButton"));
    buttons->addStretch(1);
    buttons->addWidget(copyButton);
    layout->addLayout(buttons);
    connect(copyButton, &QPushButton::clicked, this, &SummaryForm::copy);
    auto* copyKey = new QShortcut(QKeySequence::Copy, this);
    // Scoped to this window, so Ctrl+C pressed in another window does not copy these tables.
    copyKey->setContext(Qt::WindowShortcut);
    connect(copyKey, &QShortcut::activated, this, &SummaryForm::copy);
}

void SummaryForm::showEvent(QShowEvent* event)
{
    // Refreshes before the base handler so the first paint already shows current values.
    // scheduleRefresh() ignores hidden forms, so this is what brings them up to date.
    refresh();
    QWidget::showEvent(event);
}

void SummaryForm::scheduleRefresh()
{
    // Skipped while hidden, since showEvent recomputes anyway, and while a refresh is already
    // queued, so a burst of calls costs one summarise.
    if (refreshQueued_ || !isVisible())
        return;
    refreshQueued_ = true;
    // Queued, so refresh runs from the event loop after the caller returns. refresh() clears the
    // flag first, so later calls can queue again.
    QMetaObject::invokeMethod(this, &SummaryForm::refresh, Qt::QueuedConnection);
}

void SummaryForm::refresh()
{
    refreshQueued_ = false;
    const bool english = language_() == spec::Language::EN;
    const Captions& c = captions(english);
    setWindowTitle(QString::fromUtf8(c.window));
    // The copy button is looked up by its object name, since no member holds it.
    findChild<QPushButton*>(QStringLiteral("CopyButton"))->setText(QString::fromUtf8(c.copy));
    // Summarised again from the table on every refresh; nothing is kept between calls.
    const spec::Summary s = spec::summarise(table_, sep_);
    const char* titles[] = { c.byMaterial, c.byKind, c.byElement };
    const char* keys[] = { c.material, c.kind, c.element };
    const std::vector<spec::Group>* groups[] = { &s.byMaterial, &s.byKind, &s.byElement };
    for (int i = 0; i < 3; ++i) {
        titles_[i]->setText(QString::fromUtf8(titles[i]));
        fill(tables_[i], QString::fromUtf8(keys[i]), *groups[i], s.total, english);
    }
}

void SummaryForm::fill(QTableWidget* view, const QString& keyHeader, const std::vector<spec::Group>& groups,
    const spec::Amounts& total, bool english)
{
    const Captions& c = captions(english);
    view->setHorizontalHeaderLabels(
        { keyHeader, QString::fromUtf8(c.weight), QString::fromUtf8(c.paint), QString::fromUtf8(c.rows) });
    // One row per group plus the total. For example, 3 materials give 4 rows, the last one being
    // the bold total.
    view->setRowCount(static_cast<int>(groups.size()) + 1);
    auto setRow = [&](int row, const QString& key, const spec::Amounts& a, bool bold) {
        const QString texts[] = { key, qtext(common::formatNumber(a.weight, sep_)),
            qtext(common::formatNumber(a.paint, sep_)), QString::number(a.rows) };
        for (int col = 0; col < 4; ++col) {
            // The table takes ownership of each new item.
            auto* item = new QTableWidgetItem(texts[col]);
            item->setTextAlignment(col == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            if (bold) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            view->setItem(row, col, item);
        }
    };
    int row = 0;
    for (const spec::Group& g : groups)
        setRow(row++, g.key.empty() ? QString::fromUtf8(c.none) : qtext(g.key), g.amounts, false);
    setRow(row, QString::fromUtf8(c.total), total, true);
}

QString SummaryForm::text() const
{
    QString out;
    // Each table contributes a header line and then one line per row, and tables are separated by
    // an empty line. A cell without an item becomes an empty field, so the tab columns stay
    // aligned.
    for (int i = 0; i < 3; ++i) {
        const QTableWidget* view = tables_[i];
        if (i > 0)
            out += QLatin1Char('\n');
        QStringList header;
        for (int col = 0; col < view->columnCount(); ++col)
            header << view->horizontalHeaderItem(col)->text();
        out += header.join(QLatin1Char('\t')) + QLatin1Char('\n');
        for (int row = 0; row < view->rowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < view->columnCount(); ++col)
                cells << (view->item(row, col) ? view->item(row, col)->text() : QString());
            out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
        }
    }
    return out;
}

void SummaryForm::copy() const
{
    // The clipboard gets the same text that text() returns.
    QApplication::clipboard()->setText(text());
}

} // namespace kovanor::summary
