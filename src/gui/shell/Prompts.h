#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kovanor::shell {

// The program's questions, error box and file dialogs in one place, so that
// tests can answer them without a real modal dialog.
struct FileDialogRequest {
    QString objectName; // "SaveDialog1", "OpenDialog1", "SaveDialog2"
    QString filter; // "Excel file (*.xls)"
    QString defaultSuffix; // "xls"
    QString initialFileName; // the name shown when the dialog opens
};

struct PromptHooks {
    // Yes/No question; true only for Yes.
    std::function<bool(const QString& question)> confirm;
    // The error box with the caption "Kovanor", an error icon and OK.
    std::function<void(const QString& message)> showError;
    // A file dialog; empty string when cancelled.
    std::function<QString(const FileDialogRequest&)> openFile;
    std::function<QString(const FileDialogRequest&)> saveFile;
};

// The hooks in force; by default real modal dialogs.
const PromptHooks& prompts();
// Replaces the hooks whose members are set; returns the previous ones.
PromptHooks setPrompts(PromptHooks hooks);
// Restores the real dialogs.
void resetPrompts();

bool askYesNo(const QString& question);
void showErrorBox(const QString& message);

} // namespace kovanor::shell
