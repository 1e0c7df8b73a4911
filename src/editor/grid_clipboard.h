#pragma once
// Rows of a grid for the clipboard, and rows from it: tab-separated text, a header line of
// the column headers first, then a line a row with each cell as the grid shows it — what
// a spreadsheet takes and gives back.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/grid_table.h"
#include "platform/message_table.h"

namespace quillon {

enum class ClipboardMsg {
  NoHeader,       // the headers expected
  UnknownColumn,  // header
  NoRows,
  NotOffered,     // text
  Cell,           // line, header, what is wrong
};

inline constexpr TMessageRow<ClipboardMsg> kClipboardMessageRows[] = {
    {ClipboardMsg::NoHeader, "NoHeader",
     "Der eingefügte Text beginnt nicht mit einer Kopfzeile dieser Tabelle (%s). Kopieren Sie die Zeilen "
     "mitsamt ihrer Kopfzeile."},
    {ClipboardMsg::UnknownColumn, "UnknownColumn", "Die Spalte „%s“ gibt es in dieser Tabelle nicht."},
    {ClipboardMsg::NoRows, "NoRows", "Der eingefügte Text enthält nach der Kopfzeile keine Zeilen."},
    {ClipboardMsg::NotOffered, "NotOffered", "„%s“ steht in dieser Spalte nicht zur Auswahl."},
    {ClipboardMsg::Cell, "Cell", "Zeile %zu, Spalte „%s“: %s"},
};
using TClipboardMessages = TMessageTable<ClipboardMsg, kClipboardMessageRows>;

// In the active language (window "TGridClipboard").
const TClipboardMessages& ClipboardMessages();

// The header line and the rows of `records` in the order given, of the grid's `columns`
// (those shown). A tab or line break inside a cell becomes a space.
std::u16string RowsAsText(TGridTable& grid, const std::vector<size_t>& records, const std::vector<int>& columns);

struct TPasteResult {
  std::vector<size_t> Records;        // the records added, in the order of their lines
  std::vector<std::string> Refusals;  // "Zeile 2, Spalte „Kanal Nummer“: …", or why nothing was read
  bool Ok() const { return Refusals.empty(); }
};

// Each line after the header line becomes a record appended through `addRecord` (which
// returns its record index), its cells set as if typed into the columns the header names
// (in any order and any subset; a column the grid does not have refuses the text). A cell
// equal to the new row's is left alone; a cell the grid does not let edit is skipped.
// The grid's messages are collected, not shown. With a refusal the records stay added:
// the caller returns to the project it had, so that nothing is half pasted.
TPasteResult PasteRows(TGridTable& grid, std::u16string_view text, const std::function<size_t()>& addRecord);

}  // namespace quillon
