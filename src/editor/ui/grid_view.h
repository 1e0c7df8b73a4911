#pragma once
// The widget of an editing grid: rows selected whole, several at a time (Shift, Ctrl);
// a printable key starts editing the current cell with that key; header clicks with the
// left or middle button sort through the grid's model; the current row is reported by
// the record it shows. Columns are never narrower than their header text.
#include <QTableView>
#include <initializer_list>
#include <vector>

namespace quillon {

class TGridModel;

class TGridView : public QTableView {
  Q_OBJECT

 public:
  explicit TGridView(QWidget* parent = nullptr);

  // Takes a TGridModel (any other model shows, but does not sort).
  void setModel(QAbstractItemModel* model) override;
  TGridModel* GridModel() const;

  // On: header clicks sort and the header shows the sort marker (column 0 ascending at
  // start). Off: the header does not react to clicks.
  void SetSortable(bool on);
  void SetColumnWidths(std::initializer_list<int> widths);

  // The record of the current row, or -1.
  int CurrentRecord() const;
  // Makes the row of `record` current (none for -1) without reporting it.
  void SetCurrentRecord(int record);
  // The records of the selected rows from the top down; the current row's alone when
  // none is selected.
  std::vector<int> SelectedRecords() const;
  // Selects the rows of `records` and makes the first one's first shown cell current
  // (reported as any move of the current row).
  void SelectRecords(const std::vector<int>& records);
  // The shown columns from left to right.
  std::vector<int> ShownColumns() const;
  // Widens each column to its header text (after the texts changed).
  void FitHeaderTexts();
  // Shows the model's sort state in the header.
  void ShowSortMarker();
  // A cell editor is open.
  bool IsEditing() const { return state() == EditingState; }

 signals:
  // The current row moved to another record, or to none (-1).
  void CurrentRecordChanged(int record);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HeaderClicked(int section);
  void CurrentRowChanged();

  bool sortable_ = false;
  int lastRecord_ = -1;
};

}  // namespace quillon
