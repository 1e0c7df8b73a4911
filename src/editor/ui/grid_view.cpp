/*
 * Implements the grid widget. The constructor sets up whole-row extended selection, the edit
 * triggers and a fixed row height. Header clicks, and middle clicks caught by an event filter on
 * the header viewport, go to the model's HeaderClick, and the sort marker is then read back from
 * the table. Changes of Qt's current row become CurrentRecordChanged signals keyed by record.
 * lastRecord_ holds the record reported last, so moves within one record, resets that keep the
 * record, and SetCurrentRecord's silent moves are not reported. Column widths are only ever raised
 * to fit the header texts, each time the model's headers change.
 */
#include "editor/ui/grid_view.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

#include "editor/ui/grid_delegates.h"
#include "editor/ui/grid_model.h"

namespace quillon {

namespace {
// Minimum row height in pixels. A taller font gets its height plus 4 instead.
constexpr int kRowHeight = 18;
}

TGridView::TGridView(QWidget* parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
  // The delegate is a child of the view and lives as long as it.
  setItemDelegate(new TGridDelegate(this));
  setWordWrap(false);
  setAlternatingRowColors(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // For example, a font height of 16 gives 20 and a font height of 12 gives 18.
  verticalHeader()->setDefaultSectionSize(qMax(kRowHeight, fontMetrics().height() + 4));
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setStretchLastSection(true);
  // Lets eventFilter see middle-button releases on the header.
  horizontalHeader()->viewport()->installEventFilter(this);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TGridView::HeaderClicked);
  SetSortable(false);
}

void TGridView::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  // A record of the old model means nothing in the new one. Resetting it makes the next current
  // row always get reported.
  lastRecord_ = -1;
  // QTableView::setModel replaces the selection model, so the connection is made again for each
  // model.
  if (selectionModel())
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TGridView::CurrentRowChanged);
  if (model) {
    // A reset can change which record a row shows without any currentRowChanged. It therefore also
    // goes through CurrentRowChanged's comparison.
    connect(model, &QAbstractItemModel::modelReset, this, &TGridView::CurrentRowChanged);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &TGridView::FitHeaderTexts);
  }
  ShowSortMarker();
  FitHeaderTexts();
}

TGridModel* TGridView::GridModel() const { return qobject_cast<TGridModel*>(model()); }

void TGridView::SetSortable(bool on) {
  sortable_ = on;
  horizontalHeader()->setSectionsClickable(on);
  horizontalHeader()->setSortIndicatorShown(on);
  ShowSortMarker();
}

void TGridView::SetColumnWidths(std::initializer_list<int> widths) {
  int column = 0;
  // Columns after the list keep their width, and FitHeaderTexts then widens any given width that
  // is too narrow for its header.
  for (int w : widths) setColumnWidth(column++, w);
  FitHeaderTexts();
}

void TGridView::FitHeaderTexts() {
  QAbstractItemModel* m = model();
  if (!m) return;
  QHeaderView* header = horizontalHeader();
  const QFontMetrics metrics(header->font());
  // Room for the margins and the sort marker beside the text.
  const int extra = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                    style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + 8;
  for (int column = 0; column < m->columnCount(); ++column) {
    const int needed = metrics.horizontalAdvance(m->headerData(column, Qt::Horizontal).toString()) + extra;
    // Widths only grow. A column set to 54 whose header needs 70 becomes 70, while one at 120
    // stays at 120.
    if (columnWidth(column) < needed) setColumnWidth(column, needed);
  }
}

std::vector<int> TGridView::ShownColumns() const {
  std::vector<int> columns;
  const QHeaderView* header = horizontalHeader();
  // Walks by visual position so that moved columns come in the order seen, with hidden ones
  // dropped.
  for (int visual = 0; visual < header->count(); ++visual) {
    const int column = header->logicalIndex(visual);
    if (!isColumnHidden(column)) columns.push_back(column);
  }
  return columns;
}

std::vector<int> TGridView::SelectedRecords() const {
  TGridModel* m = GridModel();
  if (!m || !selectionModel()) return {};
  std::vector<int> rows;
  for (const QModelIndex& i : selectionModel()->selectedRows()) rows.push_back(i.row());
  // With no whole row selected, the current row stands in, so row actions work on the row the user
  // is on.
  if (rows.empty() && currentIndex().isValid()) rows.push_back(currentIndex().row());
  // Sorted by row so the records come top down rather than in the order they were selected.
  std::sort(rows.begin(), rows.end());
  std::vector<int> records;
  for (int row : rows)
    if (const int record = m->RecordAt(row); record >= 0) records.push_back(record);
  return records;
}

void TGridView::SelectRecords(const std::vector<int>& records) {
  TGridModel* m = GridModel();
  if (!m) return;
  QItemSelection selection;
  int first = -1;
  for (int record : records) {
    const int row = m->RowOfRecord(record);
    // Records that no longer have a row are skipped.
    if (row < 0) continue;
    if (first < 0) first = row;
    selection.select(m->index(row, 0), m->index(row, m->columnCount() - 1));
  }
  // If no record was found, the selection and the current cell stay as they were.
  if (first < 0) return;
  const std::vector<int> shown = ShownColumns();
  const QModelIndex cell = m->index(first, shown.empty() ? 0 : shown.front());
  // NoUpdate moves the current cell without touching the selection, which the next line replaces.
  // The move still emits currentRowChanged, so a new record gets reported.
  selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  scrollTo(cell);
}

int TGridView::CurrentRecord() const {
  TGridModel* m = GridModel();
  QModelIndex current = currentIndex();
  return m && current.isValid() ? m->RecordAt(current.row()) : -1;
}

void TGridView::SetCurrentRecord(int record) {
  TGridModel* m = GridModel();
  int row = m ? m->RowOfRecord(record) : -1;
  {
    // Only this view's own signals are blocked. The selection model still reaches
    // CurrentRowChanged, but its CurrentRecordChanged goes nowhere.
    QSignalBlocker block(this);
    if (row < 0) {
      // A record without a row, including -1, clears the selection.
      selectionModel()->clear();
    } else {
      // Stays in the column the user was in, or uses column 0 when there is no current cell.
      QModelIndex index = model()->index(row, currentIndex().isValid() ? currentIndex().column() : 0);
      selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      scrollTo(index);
    }
  }
  // Stored after the silent move, so the next real move is compared against the new record.
  lastRecord_ = CurrentRecord();
}

void TGridView::ShowSortMarker() {
  TGridModel* m = GridModel();
  // Non-sortable views and views without a TGridModel show no marker.
  if (!sortable_ || !m) return;
  const TGridSort& sort = m->Table().Sort();
  horizontalHeader()->setSortIndicator(sort.Column, sort.Ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TGridView::HeaderClicked(int section) {
  TGridModel* m = GridModel();
  // logicalIndexAt returns -1 away from any section, such as a middle click to the right of the
  // last column.
  if (!sortable_ || !m || section < 0) return;
  m->HeaderClick(section);
  ShowSortMarker();
}

// The header reports left clicks only; a click with the middle button sorts as well.
bool TGridView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::MiddleButton) {
      HeaderClicked(horizontalHeader()->logicalIndexAt(mouse->position().toPoint()));
      // Swallows the release so the header does nothing further with it.
      return true;
    }
  }
  return QTableView::eventFilter(watched, event);
}

void TGridView::CurrentRowChanged() {
  int record = CurrentRecord();
  // The same record as last time reports nothing, for example a move between columns of one row.
  if (record == lastRecord_) return;
  lastRecord_ = record;
  emit CurrentRecordChanged(record);
}

}  // namespace quillon
