#pragma once
// The channel-list dialog (TChListForm, "Kanal Listen"): the editor's NorDig V2 channel
// lists in a grid of id, name and country. It edits the editor's own list objects, so
// there is nothing to apply when it closes; it refuses to close while a list lacks an
// id, a name or a country or shares its id, and names each such row.
#include <QSize>

#include "editor/ch_list_grid.h"
#include "editor/ui/grid_dialog.h"

namespace quillon {

class TChListForm : public TGridDialog {
  Q_OBJECT

 public:
  TChListForm(QWidget* owner, TChListDataList& chList);
  ~TChListForm() override;

  // A list was added, deleted or edited.
  bool Modified() const { return table_.Modified(); }

  // Every way of closing comes here; an incomplete list keeps the dialog open.
  void done(int result) override;

  static constexpr QSize kClientSize{443, 249};

 protected:
  size_t AddRecord() override { return table_.AddList(); }
  bool DeleteRecord(int record) override { return table_.DeleteList(record); }

 private:
  TChListMessages messages_;
  TChListGridTable table_;
};

}  // namespace quillon
