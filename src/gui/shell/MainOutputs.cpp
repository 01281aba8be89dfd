#include "shell/Main.h"

#include "shell/Application.h"
#include "shell/Prompts.h"

#include "output/Report.h"
#include "spec/SpecFiles.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <exception>

// The report: a print preview (from which the user prints or changes the
// page setup) and a PDF file, both drawn by the outputs library.

namespace kovanor::shell {

void TForm1::buildOutputMenuItems()
{
    auto add = [this](const char* name, const QString& caption, void (TForm1::*slot)()) {
        QAction* action = PopupMenu1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, guardedSlot(this, slot));
        return action;
    };
    QAction* print = add("N11", QStringLiteral("Печат…"), &TForm1::N11Click);
    add("N12", QStringLiteral("Запис като PDF…"), &TForm1::N12Click);
    // Ctrl+P anywhere in the window, not only while the menu is open.
    print->setShortcut(QKeySequence::Print);
    print->setShortcutContext(Qt::WindowShortcut);
    addAction(print);
}

output::ReportOptions TForm1::reportOptions() const
{
    output::ReportOptions options;
    options.language = headerLanguage();
    // The file the table came from or went to; a name the field merely
    // proposes is no file yet.
    const QFileInfo file(Edit5->text());
    if (file.exists())
        options.fileName = file.fileName().toStdString();
    options.sep = decimalSeparator();
    return options;
}

void TForm1::N11Click()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(output::reportPageLayout(output::PageChoice::A4Landscape));
    const output::ReportOptions options = reportOptions();
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("PrintPreviewDialog"));
    preview.setWindowTitle(QStringLiteral("Печат"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &options](QPrinter* device) {
        // Called from the dialog's own event handling: errors are shown here.
        try {
            output::paintReport(table_, options, *device);
        } catch (const std::exception& e) {
            showErrorBox(QString::fromUtf8(e.what()));
        }
    });
    preview.exec();
}

void TForm1::N12Click()
{
    const QString proposed = QFileInfo(Edit5->text()).completeBaseName() + QStringLiteral(".pdf");
    const QString chosen = prompts().saveFile(
        { QStringLiteral("SaveDialog3"), QStringLiteral("PDF file (*.pdf)"), QStringLiteral("pdf"), proposed });
    if (chosen.isEmpty())
        return;
    const QString path = QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".pdf") : chosen;
    if (QFileInfo::exists(path) && !askYesNo(QString::fromStdString(spec::overwriteQuestion(path.toStdString()))))
        return;
    output::writeReportPdf(table_, reportOptions(), output::PageChoice::A4Landscape, path.toStdString());
}

} // namespace kovanor::shell
