#pragma once
// The cells of one DVB-T2 stream as the cells dialog (TT2CellsForm) edits them: one row
// per cell with its id, its centre frequencies and its sub-cells. The grid works on a
// copy; Apply writes the copy back into the stream, so a dialog that is cancelled leaves
// the project as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "delivery/t2.h"
#include "editor/grid_table.h"
#include "platform/message_table.h"

namespace quillon {

class TNitEditor;

enum class T2CellMsg { strsInvalidCellID, strsCellIDTaken, strsInvalidFrequency, strsInvalidSubcell, strsSubcellIDTwice };

// The typed text or the example goes in as %s, with the user's decimal separator.
inline constexpr TMessageRow<T2CellMsg> kT2CellMessageRows[] = {
    {T2CellMsg::strsInvalidCellID, "strsInvalidCellID",
     "Die Zellen-ID „%s“ ist ungültig. Erlaubt sind 0 bis 65535, dezimal oder als 0x und hexadezimale Ziffern."},
    {T2CellMsg::strsCellIDTaken, "strsCellIDTaken",
     "Die Zellen-ID %s hat schon eine andere Zelle; jede Zelle braucht ihre eigene ID."},
    {T2CellMsg::strsInvalidFrequency, "strsInvalidFrequency",
     "„%s“ ist keine Frequenz. Geben Sie die Mittenfrequenzen in MHz ein, mehrere getrennt durch „;“, zum "
     "Beispiel %s."},
    {T2CellMsg::strsInvalidSubcell, "strsInvalidSubcell",
     "„%s“ ist keine Subzelle. Geben Sie je Subzelle ihre ID-Erweiterung (0 bis 255), einen Doppelpunkt und die "
     "Transposer-Frequenz in MHz ein, mehrere getrennt durch „;“, zum Beispiel %s."},
    {T2CellMsg::strsSubcellIDTwice, "strsSubcellIDTwice",
     "Die ID-Erweiterung %u steht mehr als einmal in der Zelle; jede Subzelle braucht ihre eigene."},
};
using TT2CellMessages = TMessageTable<T2CellMsg, kT2CellMessageRows>;

class TT2CellGridTable : public TGridTable {
 public:
  enum Col : int { kCellID = 0, kFrequencies, kSubcells, kColumnCount };

  // A copy of the cells of the editor's stream `record`, a DVB-T2 stream.
  TT2CellGridTable(TNitEditor& editor, size_t record, const TT2CellMessages& messages);

  const std::vector<TT2Cell>& Cells() const { return cells_; }
  // The copy differs from the stream's cells.
  bool Modified() const { return cells_ != original_; }

  // Appends a cell with the lowest id no cell has, on the stream's frequency; returns
  // its index.
  size_t AddCell();
  // Removes a cell; false for an index that names none.
  bool DeleteCell(int32_t index);
  // Writes the copy into the stream and marks the editor modified, when it differs.
  // True when the stream changed.
  bool Apply();

  int ColumnCount() const override { return kColumnCount; }
  std::u16string Header(int column) const override;
  TCellEditor Editor(int column) const override;
  bool RightAligned(int column) const override { return column == kCellID; }

  size_t RowCount() const override { return cells_.size(); }
  size_t RecordAt(size_t row) const override { return row; }

  // "0x0001", "474,000; 482,000" and "1: 490,000; 2: 498,000".
  std::u16string Text(size_t record, int column) override;

 protected:
  // Id: as the id cells of the stream grid, but 0..65535 and unique among the cells.
  // Frequencies: decimal numbers with the user's separator, split by ';'; none leaves the
  // cell on the stream's frequency. Sub-cells: "<id extension 0..255>: <frequency>",
  // split by ';', each extension once. Blank pieces are skipped; a refused text names
  // the piece that is wrong and shows what is allowed.
  bool StoreText(size_t record, int column, std::u16string_view text) override;
  bool StoreCode(size_t, int, int32_t) override { return false; }

 private:
  bool Refuse(T2CellMsg msg, const std::string& argument) const;
  bool Refuse(T2CellMsg msg, std::u16string_view piece, const std::u16string& example) const;

  TNitEditor& editor_;
  size_t record_;
  const TT2CellMessages& messages_;
  long double streamFrequency_;
  std::vector<TT2Cell> original_;
  std::vector<TT2Cell> cells_;
};

}  // namespace quillon
