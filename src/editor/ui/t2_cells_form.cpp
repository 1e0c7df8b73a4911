/*
 * Builds the cells dialog of one DVB-T2 stream on top of the shared grid dialog. The constructor
 * hands a cell table over the editor's stream to BuildFrame, together with two hint labels, and
 * done() writes that table back only when the dialog is accepted.
 */
#include "editor/ui/t2_cells_form.h"

#include <QLabel>

#include "editor/nit_editor.h"

namespace quillon {

namespace {

constexpr TCaptionRow kCaptions[] = {
    {"T2CellsForm", "Caption", "DVB-T2-Zellen"},
    {"btnOK", "Caption", "OK"},
    {"btnCancel", "Caption", "Abbrechen"},
    {"sbAddCell", "Hint", "Zelle hinzufügen"},
    {"sbDelCell", "Hint", "Zelle löschen"},
    {"lblHint", "Caption",
     "Mehrere Frequenzen oder Subzellen durch „;“ trennen. Eine Zelle ohne Frequenz liegt auf der des "
     "Transportstroms."},
    {"lblNoTfs", "Caption", "TFS ist aus: jede Zelle trägt genau eine Frequenz."},
};

}  // namespace

// messages_ is declared before table_, so it is already built when the table is given it.
TT2CellsForm::TT2CellsForm(QWidget* owner, TNitEditor& editor, size_t record)
    : TGridDialog(owner, "TT2CellsForm"), table_(editor, record, messages_) {
  UseMessages(messages_);
  const auto* stream = dynamic_cast<const TT2DescrData*>(editor.Stream(record));
  // tfs is false both when the record is no DVB-T2 stream and when its Tfs is zero; in either case
  // lblNoTfs shows.
  const bool tfs = stream && stream->Tfs() != 0;
  auto* lblHint = new QLabel(this);
  lblHint->setObjectName("lblHint");
  lblHint->setWordWrap(true);
  auto* lblNoTfs = new QLabel(this);
  lblNoTfs->setObjectName("lblNoTfs");
  lblNoTfs->setVisible(!tfs);
  BuildFrame(table_,
             {"T2CellsForm", "vtCells", "sbAddCell", "sbDelCell", kCaptions, {90, 200},
              {{"btnOK", QDialog::Accepted}, {"btnCancel", QDialog::Rejected}}, kClientSize},
             {lblHint, lblNoTfs});
}

TT2CellsForm::~TT2CellsForm() = default;

void TT2CellsForm::done(int result) {
  // applied_ takes what Apply returns; on any other result it keeps its last value, false unless
  // OK applied before.
  if (result == QDialog::Accepted) applied_ = table_.Apply();
  QDialog::done(result);
}

}  // namespace quillon
