/*
 * Picks which file-dialog implementation callers get, and supplies two of them: one runs a modal
 * QFileDialog, the other hands back queued answers. FileDialogs() returns whatever SetFileDialogs
 * or a ScopedFileDialogs installed, and falls back to the Qt instance held in this file when
 * nothing is installed. ScopedFileDialogs saves the previously installed pointer and restores it
 * on destruction, so nested scopes unwind in reverse order.
 */
#include "widgets/file_dialogs.h"

#include <QFileDialog>

namespace quillon {

namespace {
QtFileDialogs g_qt;
// Null means nothing is installed. The pointer is not owned, so the installed object must outlive
// every call made through it.
IFileDialogs* g_current = nullptr;

std::optional<QString> Run(QWidget* parent, const TFileDialogOptions& o, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, o.Title, o.Folder, o.Filter);
  dialog.setAcceptMode(mode);
  // Saving accepts a name that does not exist yet, while opening requires an existing file.
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(o.DefaultSuffix);
  // This flag is the inverse of ConfirmOverwrite, so ConfirmOverwrite true keeps Qt's overwrite
  // prompt.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !o.ConfirmOverwrite);
  dialog.setSizeGripEnabled(true);
  // A cancel and an accept with nothing selected both yield no value.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}
}  // namespace

QString QtFilterFromPairs(const QString& pairs) {
  // Qt reads the patterns from the text's parentheses, separated by spaces; a text
  // without them gets them, and patterns there separated by ';' are separated again.
  QStringList parts = pairs.split('|');
  QStringList texts;
  // Parts alternate between a text and its patterns. For example, "Bilder|*.png;*.jpg" becomes
  // "Bilder (*.png *.jpg)". A trailing text with no partner and no parentheses is kept unchanged.
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    QString text = parts[i];
    const qsizetype open = text.lastIndexOf('(');
    if (open < 0 && i + 1 < parts.size())
      text += " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    else if (open >= 0)
      text = text.left(open) + text.mid(open).replace(';', ' ');
    texts << text;
  }
  return texts.join(";;");
}

IFileDialogs& FileDialogs() { return g_current ? *g_current : g_qt; }
void SetFileDialogs(IFileDialogs* dialogs) { g_current = dialogs; }

ScopedFileDialogs::ScopedFileDialogs(IFileDialogs& dialogs) : previous_(g_current) { g_current = &dialogs; }
ScopedFileDialogs::~ScopedFileDialogs() { g_current = previous_; }

std::optional<QString> QtFileDialogs::SaveFileName(QWidget* parent, const TFileDialogOptions& options) {
  return Run(parent, options, QFileDialog::AcceptSave);
}

std::optional<QString> QtFileDialogs::OpenFileName(QWidget* parent, const TFileDialogOptions& options) {
  return Run(parent, options, QFileDialog::AcceptOpen);
}

std::optional<QString> ScriptedFileDialogs::Next(const TFileDialogOptions& options) {
  asked.push_back(options);
  // After the queue runs out, every call answers as a cancel, but the options are still recorded
  // in asked.
  if (answers.empty()) return std::nullopt;
  QString a = answers.front();
  answers.pop_front();
  // A queued empty string stands for a cancelled dialog.
  if (a.isEmpty()) return std::nullopt;
  return a;
}

std::optional<QString> ScriptedFileDialogs::SaveFileName(QWidget*, const TFileDialogOptions& options) {
  return Next(options);
}

std::optional<QString> ScriptedFileDialogs::OpenFileName(QWidget*, const TFileDialogOptions& options) {
  return Next(options);
}

}  // namespace quillon
