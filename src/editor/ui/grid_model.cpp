/*
 * Adapts one TGridTable to Qt's item-model interface. Every count, text, image index, editor kind,
 * pick list and editable flag is read from the table on each call, and edits go back through its
 * SetText and SetCode. Rows map to records through the table's RecordAt, so once the table is
 * sorted a row number and a record number differ. Header texts come from the language list given
 * to SetHeaders and fall back to the table's own. Reload, Refresh and HeaderClick are how callers
 * tell the views that the table changed under the model.
 */
#include "editor/ui/grid_model.h"

#include <algorithm>

#include "editor/ui/finding_style.h"

namespace quillon {

namespace {
QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }
}  // namespace

TGridModel::TGridModel(TGridTable& table, QList<QPixmap> images, QObject* parent)
    : QAbstractTableModel(parent), table_(table), images_(std::move(images)) {}

int TGridModel::rowCount(const QModelIndex& parent) const {
  // A flat table has children only under the invisible root, so any valid parent gets 0.
  return parent.isValid() ? 0 : static_cast<int>(table_.RowCount());
}

int TGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.ColumnCount(); }

int TGridModel::RecordAt(int row) const {
  // An out-of-range row, including -1 from an invalid index, gives -1, so callers test a single
  // value for no record.
  return row >= 0 && row < rowCount() ? static_cast<int>(table_.RecordAt(static_cast<size_t>(row))) : -1;
}

int TGridModel::RowOfRecord(int record) const {
  // A linear search costing one RecordAt per row. SelectRecords calls it once per record.
  for (int row = 0; row < rowCount(); ++row)
    if (RecordAt(row) == record) return row;
  return -1;
}

QVariant TGridModel::data(const QModelIndex& index, int role) const {
  const int record = RecordAt(index.row());
  if (record < 0 || !index.isValid()) return {};
  const size_t r = static_cast<size_t>(record);
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return Q(table_.Text(r, column));
    case Qt::DecorationRole: {
      int image = table_.ImageIndex(r, column);
      // An image index outside the list shows no icon. For example, index 3 with an empty list
      // gives an empty QVariant.
      if (image >= 0 && image < images_.size()) return images_[image];
      return {};
    }
    case Qt::TextAlignmentRole:
      return table_.RightAligned(column) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // Passed as an int so the delegate can read it back from the QVariant.
    case CellEditorRole: return static_cast<int>(table_.CellEditor(r, column));
    case PickTextsRole: {
      QStringList texts;
      // Texts and codes come from the same CellPickList in the same order, so entry i of
      // PickTextsRole belongs to entry i of PickCodesRole.
      for (const TPickItem& item : table_.CellPickList(r, column)) texts << Q(item.Text);
      return texts;
    }
    case PickCodesRole: {
      QVariantList codes;
      for (const TPickItem& item : table_.CellPickList(r, column)) codes << item.Code;
      return codes;
    }
    case RecordRole: return record;
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::ToolTipRole: {
      // Until SetMarks has given a lookup, no cell is colored and none has a tool tip.
      const TCellMark* mark = marks_ ? marks_(record, column) : nullptr;
      if (!mark) return {};
      if (role == Qt::BackgroundRole) return FindingBackground(mark->Severity);
      if (role == Qt::ForegroundRole) return FindingForeground();
      // Only ToolTipRole is left at this point.
      return QString::fromStdString(mark->ToolTip);
    }
  }
  return {};
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  // headers_ may be shorter than the column count. With 3 language headers and 5 columns, columns
  // 3 and 4 show the table's own text.
  if (role == Qt::DisplayRole) return section < headers_.size() ? headers_[section] : Q(table_.Header(section));
  if (role == Qt::TextAlignmentRole && table_.RightAligned(section))
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& index) const {
  const int record = RecordAt(index.row());
  if (record < 0) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Editability is decided per cell, not per column, so one column can be editable in some records
  // only.
  if (table_.Editable(static_cast<size_t>(record), index.column())) f |= Qt::ItemIsEditable;
  return f;
}

bool TGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const int record = RecordAt(index.row());
  if (record < 0) return false;
  const size_t r = static_cast<size_t>(record);
  // A refusal shows a modal box; the editor losing its focus to that box commits the
  // same text again, which must not bring up a second box.
  if (storing_) return false;
  storing_ = true;
  bool changed = false;
  // Any other role leaves changed false, and the call returns false.
  if (role == Qt::EditRole) changed = table_.SetText(r, index.column(), value.toString().toStdU16String());
  else if (role == PickCodeRole) changed = table_.SetCode(r, index.column(), value.toInt());
  storing_ = false;
  if (!changed) return false;
  // Other cells of the row may follow the edit (the icon follows "Sichtbar").
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
  // Emitted only after the table has taken the value and the views were told.
  emit CellEdited(index);
  return true;
}

void TGridModel::SetHeaders(const QStringList& headers) {
  headers_ = headers;
  // With no columns there is no range to report.
  if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QStringList TGridModel::GridHeaders() const {
  QStringList headers;
  for (int c = 0; c < columnCount(); ++c) headers << Q(table_.Header(c));
  return headers;
}

void TGridModel::Reload() {
  // Nothing happens between begin and end because the table already holds its new rows. The reset
  // makes the views drop their rows, selection and persistent indexes and ask again.
  beginResetModel();
  endResetModel();
}

void TGridModel::Refresh() {
  if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TGridModel::HeaderClick(int column) {
  // The layout signals frame the call even when the table does not sort, so views always get a
  // matched pair.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // The order before sorting maps each persistent index's old row to the record it showed.
  const std::vector<int32_t> before = table_.Order();
  if (table_.HeaderClick(column)) {
    const std::vector<int32_t> after = table_.Order();
    const QModelIndexList old = persistentIndexList();
    QModelIndexList moved;
    for (const QModelIndex& i : old) {
      // Each persistent index moves to the new row of its record, keeping its column. For example,
      // record 7 at row 0 before the sort and at row 4 after moves to row 4.
      const int32_t record = before.at(static_cast<size_t>(i.row()));
      const auto at = std::find(after.begin(), after.end(), record);
      moved << index(static_cast<int>(at - after.begin()), i.column());
    }
    // This keeps the selection and the current cell on the same records after the sort.
    changePersistentIndexList(old, moved);
  }
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace quillon
