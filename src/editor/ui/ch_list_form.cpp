#include "editor/ui/ch_list_form.h"

namespace quillon {

namespace {

constexpr TCaptionRow kCaptions[] = {
    {"ChListForm", "Caption", "Kanal Listen"},
    {"btnClose", "Caption", "Schliessen"},
    {"sbAddChListEntry", "Hint", "Liste hinzufügen"},
    {"sbDelChListEntry", "Hint", "Liste löschen"},
};

}  // namespace

TChListForm::TChListForm(QWidget* owner, TChListDataList& chList)
    : TGridDialog(owner, "TChListForm"), table_(chList, messages_) {
  UseMessages(messages_);
  // Closing by the button is an OK; the lists are the editor's own either way.
  BuildFrame(table_, {"ChListForm", "vtChLists", "sbAddChListEntry", "sbDelChListEntry", kCaptions, {48, 170},
                      {{"btnClose", QDialog::Accepted}}, kClientSize});
}

TChListForm::~TChListForm() = default;

void TChListForm::done(int result) {
  if (!table_.CanClose()) return;
  QDialog::done(result);
}

}  // namespace quillon
