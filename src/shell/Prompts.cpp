/*
 * Routes yes/no questions, error boxes and open/save file dialogs through one process-wide
 * PromptHooks, whose four callbacks start as Qt dialogs. setPrompts replaces only the callbacks it
 * is given and returns the full earlier set, and resetPrompts puts the Qt dialogs back. askYesNo
 * and showErrorBox call through the current hooks, so a replaced callback takes effect on the next
 * call.
 */
#include "shell/Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace kovanor::shell {

namespace {

QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

QString runFileDialog(const FileDialogRequest& r, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(dialogParent());
    dialog.setObjectName(r.objectName);
    dialog.setAcceptMode(mode);
    // Saving accepts any name, while opening accepts only a file that exists.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(r.filter);
    dialog.setDefaultSuffix(r.defaultSuffix);
    // The program asks its own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!r.initialFileName.isEmpty())
        dialog.selectFile(r.initialFileName);
    // Cancelling, or accepting with nothing selected, returns an empty string, which is how
    // callers learn that no file was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

PromptHooks realPrompts()
{
    PromptHooks h;
    h.confirm = [](const QString& question) {
        return QMessageBox::question(dialogParent(), QApplication::applicationName(), question,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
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
    // Built on the first call and shared by every later call.
    static PromptHooks hooks = realPrompts();
    return hooks;
}

}  // namespace

const PromptHooks& prompts()
{
    return current();
}

PromptHooks setPrompts(PromptHooks hooks)
{
    // A full copy taken before any change, so passing it back to setPrompts restores all four
    // callbacks.
    PromptHooks previous = current();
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
    current() = realPrompts();
}

bool askYesNo(const QString& question)
{
    return current().confirm(question);
}

void showErrorBox(const QString& message)
{
    current().showError(message);
}

}  // namespace kovanor::shell
