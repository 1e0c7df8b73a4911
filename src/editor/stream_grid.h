#pragma once
// The transport-stream grids: cable (vtCableDescr) and terrestrial (vtTerrestDescr), one
// row per stream of the editor, shown in the editor's row order (the order the project
// block saves). The columns are those of the delivery systems of the grid's network
// type, from their field tables; where a network mixes systems (DVB-T and DVB-T2) a
// "System" column chooses each stream's, and a column of one system stays empty in the
// rows of another.
#include "editor/grid_table.h"
#include "editor/nit_editor.h"

namespace quillon {

struct TField;

class TStreamGridTable : public TGridTable {
 public:
  // The grid of one network type; it shows no rows while the editor has the other type.
  TStreamGridTable(TNitEditor& editor, TNetworkType type);
  ~TStreamGridTable() override;

  TNetworkType Type() const { return type_; }
  static constexpr int kNetIDColumn = 1;  // carried, never shown
  struct Column;                          // one column's header and the field of each system

  int ColumnCount() const override;
  std::u16string Header(int column) const override;
  TCellEditor Editor(int column) const override;
  std::vector<TPickItem> PickList(int column) const override;
  TCellEditor CellEditor(size_t record, int column) const override;
  // The "System" column.
  bool Leading(int column) const override;
  std::vector<TPickItem> CellPickList(size_t record, int column) const override;
  // The column of a field (its key, "bandwidth", or "system"), or -1.
  int ColumnOf(const char* column) const;
  // The column that shows the field with JSON key `key` ("tsid", "cells") in the record's
  // delivery system, or -1.
  int ColumnOfKey(size_t record, std::string_view key) const;
  // Hidden columns (Net-ID) are in the grid, never shown.
  bool Hidden(int column) const;
  // The nested records of a list column (a T2 stream's cells), edited in a dialog: the
  // field, or nullptr for other columns and for rows of a system without it.
  const TField* ListField(size_t record, int column) const;

  size_t RowCount() const override;
  size_t RecordAt(size_t row) const override;
  // The display row of a record, or -1.
  int RowOfRecord(size_t record) const;

  std::u16string Text(size_t record, int column) override;
  bool Editable(size_t record, int column) const override;
  bool Sortable(int column) const override;

 protected:
  // Accepted edits mark the editor modified. Ids refused show strsInvalidPID; texts
  // that are no numbers, and numbers outside a field's range, their own messages.
  bool StoreText(size_t record, int column, std::u16string_view text) override;
  bool StoreCode(size_t record, int column, int32_t code) override;
  // A sort that moves rows changes the saved row order, so it marks the editor modified.
  void SetOrder(std::vector<int32_t> order) override;
  int Compare(size_t a, size_t b, int column) const override;
  bool IsNone(size_t record, int column) const override;

 private:
  const Column* Col(int column) const;
  TTransportStreamData* Record(size_t record) const;
  // The field of `column` in the record's system, or nullptr.
  const TField* FieldOf(size_t record, int column) const;

  TNitEditor& editor_;
  TNetworkType type_;
  std::vector<Column> columns_;
};

// A field's value as the grids show it: "0x0001", "346,000", "7", "64 QAM"; a list field
// shows how many it holds.
std::u16string FieldText(const TField& field, const void* record);
// The same for a value of a field that holds one number (not a list).
std::u16string FieldValueText(const TField& field, long double value);

}  // namespace quillon
