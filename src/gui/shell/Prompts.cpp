/*
 * Routes every yes/no question, error box and file dialog through one process-wide PromptHooks
 * set. It starts as real modal dialogs, and tests can swap in their own. askYesNo, showErrorBox
 * and prompts() read the set. setPrompts replaces only the members that are set and hands back a
 * full copy of the old set, and resetPrompts rebuilds the real ones. Real file dialogs run inside
 * a guard that snapshots Qt's shared file-dialog settings group and writes it back afterwards.
 */
#include "shell/Prompts.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

namespace kovanor::shell {

namespace {

QWidget* dialogParent()
{
    // When no window of the program is active, the result is null and the dialog opens without a
    // parent.
    return QApplication::activeWindow();
}

// Qt's file dialog writes its history and last folder into the settings
// that all Qt programs share ("QtProject", group "FileDialog") when it is
// destroyed. The program keeps nothing between runs: the group is put back
// as it was, and a settings file that was not there before is removed.
class FileDialogSettingsKeeper {
public:
    FileDialogSettingsKeeper()
    {
        QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
        // existed_ is true when the settings live outside a file, or when the file is already
        // there. Only a file created during this dialog's life can therefore be deleted later.
        existed_ = !isFile(settings) || QFileInfo::exists(settings.fileName());
        settings.beginGroup(kGroup);
        // allKeys() inside the group returns keys relative to it, so the destructor can write them
        // back under the same group.
        for (const QString& key : settings.allKeys())
            before_.insert(key, settings.value(key));
    }
    ~FileDialogSettingsKeeper()
    {
        QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
        settings.beginGroup(kGroup);
        // An empty key removes every key of the current group, which clears whatever the dialog
        // added before the snapshot is replayed.
        settings.remove(QString());
        for (auto it = before_.cbegin(); it != before_.cend(); ++it)
            settings.setValue(it.key(), it.value());
        settings.endGroup();
        // The sync is written before the emptiness check, so the file on disk matches what is
        // tested.
        settings.sync();
        // The check runs after endGroup, so it tests the whole file: a file that gained other
        // groups meanwhile stays.
        if (!existed_ && isFile(settings) && settings.allKeys().isEmpty())
            QFile::remove(settings.fileName());
    }
    FileDialogSettingsKeeper(const FileDialogSettingsKeeper&) = delete;
    FileDialogSettingsKeeper& operator=(const FileDialogSettingsKeeper&) = delete;

private:
    static constexpr QLatin1StringView kGroup { "FileDialog" };
    // On Windows the native settings are the registry, not a file.
    static bool isFile(const QSettings& settings) { return QFileInfo(settings.fileName()).isAbsolute(); }

    QVariantMap before_;
    bool existed_ = false;
};

QString runFileDialog(const FileDialogRequest& r, QFileDialog::AcceptMode mode)
{
    // Locals are destroyed in reverse order, so the dialog writes its history first and this
    // keeper restores the group afterwards.
    const FileDialogSettingsKeeper keeper; // outlives the dialog
    QFileDialog dialog(dialogParent());
    dialog.setObjectName(r.objectName);
    dialog.setAcceptMode(mode);
    // Save accepts a name that does not exist yet, while open accepts only an existing file.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(r.filter);
    dialog.setDefaultSuffix(r.defaultSuffix);
    // The program asks its own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!r.initialFileName.isEmpty())
        dialog.selectFile(r.initialFileName);
    // A cancel or an empty selection returns an empty string, which is the hooks' signal for
    // "cancelled".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

PromptHooks realPrompts()
{
    PromptHooks h;
    h.confirm = [](const QString& question) {
        return QMessageBox::question(
                   dialogParent(), QApplication::applicationName(), question, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    };
    h.showError = [](const QString& message) {
        QMessageBox::critical(dialogParent(), QStringLiteral("Kovanor"), message, QMessageBox::Ok);
    };
    h.openFile = [](const FileDialogRequest& r) { return runFileDialog(r, QFileDialog::AcceptOpen); };
    h.saveFile = [](const FileDialogRequest& r) { return runFileDialog(r, QFileDialog::AcceptSave); };
    return h;
}

PromptHooks& current()
{
    // The set is built on first use, and only this file can change it.
    static PromptHooks hooks = realPrompts();
    return hooks;
}

} // namespace

const PromptHooks& prompts()
{
    return current();
}

PromptHooks setPrompts(PromptHooks hooks)
{
    // previous is a complete copy taken before any change, so passing it back to setPrompts
    // restores every member.
    PromptHooks previous = current();
    // Empty members leave the current hook in place; for example, a test can replace confirm
    // alone.
    if (hooks.confirm)
        current().confirm = std::move(hooks.confirm);
    if (hooks.showError)
        current().showError = std::move(hooks.showError);
    if (hooks.openFile)
        current().openFile = std::move(hooks.openFile);
    if (hooks.saveFile)
        current().saveFile = std::move(hooks.saveFile);
    return previous;
}

void resetPrompts()
{
    // All four hooks go back to the real dialogs, including ones that were never replaced.
    current() = realPrompts();
}

bool askYesNo(const QString& question)
{
    // Members are never empty: realPrompts sets all four, and setPrompts moves in only the ones
    // that are set.
    return current().confirm(question);
}

void showErrorBox(const QString& message)
{
    current().showError(message);
}

} // namespace kovanor::shell
