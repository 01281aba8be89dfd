#include "shell/Main.h"

#include "output/TableFile.h"
#include "shell/Prompts.h"
#include "spec/SpecFiles.h"

#include <QFileInfo>
#include <QLineEdit>

// The bill-of-materials files: "Запис", "Четене" and "Export".

namespace kovanor::shell {

namespace {

const QString kFilter = QStringLiteral("Excel file (*.xls)");
// "Запис" and "Export" also write the newer workbook and CSV; the type
// follows the chosen name's extension.
const QString kSaveFilter = QStringLiteral("Excel file (*.xls);;Excel 2007 file (*.xlsx);;CSV file (*.csv)");
const QString kSuffix = QStringLiteral("xls");

FileDialogRequest request(const char* objectName, const QString& initialFileName)
{
    const bool save = objectName[0] == 'S';
    return { QString::fromLatin1(objectName), save ? kSaveFilter : kFilter, kSuffix, initialFileName };
}

// A name typed without an extension receives ".xls".
QString withExtension(const QString& path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".xls") : path;
}

spec::Confirm overwriteConfirm()
{
    return [](std::string_view question) {
        return askYesNo(QString::fromUtf8(question.data(), static_cast<qsizetype>(question.size())));
    };
}

} // namespace

void TForm1::Save_BitBtnClick()
{
    const QString chosen = prompts().saveFile(request("SaveDialog1", Edit5->text()));
    if (chosen.isEmpty())
        return;
    output::writeTableFile(table_, withExtension(chosen).toStdString(), decimalSeparator(), overwriteConfirm());
}

void TForm1::BitBtn6Click()
{
    const QString chosen = prompts().openFile(request("OpenDialog1", openDialog1File_));
    if (!chosen.isEmpty()) {
        openDialog1File_ = chosen;
        const QString path = QFileInfo(withExtension(chosen)).absoluteFilePath();
        // Throws before anything changes when the file cannot be read.
        spec::readSpecFile(table_, path.toStdString(), decimalSeparator());
        history_.markResultsFresh(); // the sums as the file holds them
        Edit5->setText(path);
    }
    table_.setColumnWidths(spec::readWidths());
}

void TForm1::BitBtn20Click()
{
    // The columns hidden for a moment are no change of the table.
    spec::UndoHistory::Pause pause(history_);
    spec::hideSystemColumnsForExport(table_);
    // The columns come back whatever happens, a failed write included.
    struct Restore {
        spec::SpecTable& t;
        ~Restore() { spec::showSystemColumnsAfterExport(t); }
    } restore { table_ };
    const QString chosen = prompts().saveFile(request("SaveDialog2", saveDialog2File_));
    if (chosen.isEmpty())
        return;
    saveDialog2File_ = chosen;
    output::writeTableFile(table_, withExtension(chosen).toStdString(), decimalSeparator(), overwriteConfirm());
}

} // namespace kovanor::shell
