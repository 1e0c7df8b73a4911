#pragma once
// The cells dialog of a DVB-T2 stream (TT2CellsForm, "DVB-T2-Zellen"): its cells in a grid
// of id, centre frequencies and sub-cells. It edits a copy; OK writes the copy into the
// stream and marks the project modified, Cancel drops it.
#include <QDialog>
#include <QSize>
#include <cstddef>

#include "editor/t2_cell_grid.h"
#include "platform/language.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace quillon {

class TGridModel;
class TGridView;
class TNitEditor;

class TT2CellsForm : public QDialog {
  Q_OBJECT

 public:
  // `record`: the editor's stream whose cells are edited, a DVB-T2 stream.
  TT2CellsForm(QWidget* owner, TNitEditor& editor, size_t record);
  ~TT2CellsForm() override;

  TGridView* Grid() const { return vtCells_; }
  const TT2CellGridTable& Table() const { return table_; }
  // OK wrote changed cells into the stream.
  bool Applied() const { return applied_; }
  void UpdateStrings();

  // OK (Accepted) writes the cells back; every other way out leaves them.
  void done(int result) override;

  static constexpr QSize kClientSize{560, 280};

 private:
  void sbAddCellClick();
  void sbDelCellClick();
  void vtCellsFocusChanged();

  TLanguageTable lang_{"TT2CellsForm"};
  TT2CellMessages messages_;
  TT2CellGridTable table_;
  bool applied_ = false;
  TGridModel* model_ = nullptr;
  TGridView* vtCells_ = nullptr;
  QToolButton* sbAddCell_ = nullptr;
  QToolButton* sbDelCell_ = nullptr;
  QLabel* lblHint_ = nullptr;
  QLabel* lblNoTfs_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};

}  // namespace quillon
