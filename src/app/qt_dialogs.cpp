/*
 * Shows modal message boxes for each DialogKind through QMessageBox, taking icon, title, buttons,
 * escape and default button from the kKinds table and button captions from kButtons. Titles and
 * captions are read from lang_ each time a box opens, so they follow the active language, and the
 * button pressed is mapped back to a DialogAnswer through kButtons.
 */
#include "app/qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace quillon {

namespace {

struct TButtonText {
  QMessageBox::StandardButton button;
  DialogAnswer answer;
  const char* key;
  const char* german;
};

// Links each Qt button to its DialogAnswer and language key; the German texts carry & mnemonics
// for Yes and No.
constexpr TButtonText kButtons[] = {
    {QMessageBox::Ok, DialogAnswer::Ok, "OK", "OK"},
    {QMessageBox::Cancel, DialogAnswer::Cancel, "Cancel", "Abbrechen"},
    {QMessageBox::Yes, DialogAnswer::Yes, "Yes", "&Ja"},
    {QMessageBox::No, DialogAnswer::No, "No", "&Nein"},
};

struct TKindLayout {
  DialogKind kind;
  QMessageBox::Icon icon;
  const char* titleKey;  // empty: the application's name
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton escape;  // also the answer when the box is closed otherwise
  QMessageBox::StandardButton preset;  // the default button
};

// One row per DialogKind; QuestionNoYes differs from QuestionYesNo only by presetting No, so Enter
// declines.
const TKindLayout kKinds[] = {
    {DialogKind::Message, QMessageBox::NoIcon, "", QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok},
    {DialogKind::ErrorCancel, QMessageBox::Critical, "Error", QMessageBox::Cancel, QMessageBox::Cancel,
     QMessageBox::Cancel},
    {DialogKind::ErrorOk, QMessageBox::Critical, "Error", QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok},
    {DialogKind::Information, QMessageBox::Information, "Information", QMessageBox::Ok, QMessageBox::Ok,
     QMessageBox::Ok},
    {DialogKind::Warning, QMessageBox::Warning, "Warning", QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok},
    {DialogKind::QuestionYesCancel, QMessageBox::Question, "Confirmation", QMessageBox::Yes | QMessageBox::Cancel,
     QMessageBox::Cancel, QMessageBox::Yes},
    {DialogKind::QuestionYesNo, QMessageBox::Question, "Confirmation", QMessageBox::Yes | QMessageBox::No,
     QMessageBox::No, QMessageBox::Yes},
    {DialogKind::QuestionNoYes, QMessageBox::Question, "Confirmation", QMessageBox::Yes | QMessageBox::No,
     QMessageBox::No, QMessageBox::No},
    {DialogKind::QuestionYesNoCancel, QMessageBox::Question, "Confirmation",
     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel, QMessageBox::Yes},
};

}  // namespace

TQtDialogs::TQtDialogs(TLangDispatcher* dispatcher) : lang_("TMessageDialogs", dispatcher) {
  // Read each time a box opens, so they follow the active language.
  lang_.Add("Error", "Fehler");
  lang_.Add("Information", "Informationen");
  lang_.Add("Warning", "Warnung");
  lang_.Add("Confirmation", "Bestätigen");
  for (const TButtonText& b : kButtons) lang_.Add(b.key, b.german);
}

QString TQtDialogs::Text(const char* key) const { return QString::fromStdString(lang_.Text(key)); }

DialogAnswer TQtDialogs::Show(DialogKind kind, const std::string& text) {
  // A kind missing from the table gets the plain Message layout of the first row.
  const TKindLayout* layout = &kKinds[0];
  for (const TKindLayout& k : kKinds)
    if (k.kind == kind) layout = &k;

  // The active window becomes the parent, so the box sits over it; with no active window it has
  // none.
  QMessageBox box(QApplication::activeWindow());
  box.setIcon(layout->icon);
  box.setWindowTitle(*layout->titleKey ? Text(layout->titleKey) : QApplication::applicationName());
  box.setText(QString::fromStdString(text).replace("\r\n", "\n"));
  box.setStandardButtons(layout->buttons);
  // box.button is null for buttons this kind does not show, so only the shown ones are relabelled.
  for (const TButtonText& b : kButtons)
    if (QAbstractButton* button = box.button(b.button)) button->setText(Text(b.key));
  box.setEscapeButton(layout->escape);
  box.setDefaultButton(layout->preset);
  box.exec();

  QAbstractButton* clicked = box.clickedButton();
  // Maps the pressed button back to its answer; a null clickedButton never matches.
  for (const TButtonText& b : kButtons)
    if (clicked && clicked == box.button(b.button)) return b.answer;
  // With no matching button the answer is that of the escape button, e.g. No for QuestionYesNo.
  for (const TButtonText& b : kButtons)
    if (b.button == layout->escape) return b.answer;
  return DialogAnswer::Cancel;
}

}  // namespace quillon
