#pragma once
// The cells dialog of a DVB-T2 stream (TT2CellsForm, "DVB-T2-Zellen"): its cells in a grid
// of id, centre frequencies and sub-cells. It edits a copy; OK writes the copy into the
// stream and marks the project modified, Cancel drops it.
#include <QSize>
#include <cstddef>

#include "editor/t2_cell_grid.h"
#include "editor/ui/grid_dialog.h"

namespace quillon {

class TNitEditor;

class TT2CellsForm : public TGridDialog {
  Q_OBJECT

 public:
  // `record`: the editor's stream whose cells are edited, a DVB-T2 stream.
  TT2CellsForm(QWidget* owner, TNitEditor& editor, size_t record);
  ~TT2CellsForm() override;

  const TT2CellGridTable& Table() const { return table_; }
  // OK wrote changed cells into the stream.
  bool Applied() const { return applied_; }

  // OK (Accepted) writes the cells back; every other way out leaves them.
  void done(int result) override;

  static constexpr QSize kClientSize{560, 280};

 protected:
  size_t AddRecord() override { return table_.AddCell(); }
  bool DeleteRecord(int record) override { return table_.DeleteCell(record); }

 private:
  TT2CellMessages messages_;
  TT2CellGridTable table_;
  bool applied_ = false;
};

}  // namespace quillon
