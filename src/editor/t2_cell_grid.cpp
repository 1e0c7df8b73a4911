/*
 * Edits a working copy of the cells of one DVB-T2 stream of the editor as a three-column grid. The
 * constructor takes the stream's cells into both original_ and cells_. AddCell, DeleteCell and
 * StoreText change only cells_, and Apply copies cells_ into the stream and makes it the new
 * original_. Text joins the frequency and sub-cell lists with "; " and StoreText splits typed text
 * with Pieces, so what the grid shows can be typed back. Each refused entry shows an error dialog
 * through Refuse, which returns false so that StoreText can return its result directly.
 */
#include "editor/t2_cell_grid.h"

#include <algorithm>

#include "editor/cell_rules.h"
#include "editor/nit_editor.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "vocabulary/number_text.h"

namespace quillon {

namespace {

// Indexed by the Col enum, so the order must follow kCellID, kFrequencies, kSubcells.
constexpr const char16_t* kHeaders[TT2CellGridTable::kColumnCount] = {u"Zellen-ID", u"Mittenfrequenzen (MHz)",
                                                                        u"Subzellen (ID-Erw.: MHz)"};
// Pieces splits on ';' and trims the blank after it, so a list shown with this separator reads
// back unchanged.
constexpr const char16_t* kListSeparator = u"; ";

// Frequencies show with three decimals, as in "474,000" where the user's separator is a comma.
std::u16string MHz(long double v) { return DecimalText(static_cast<double>(v), 3); }

// Only space and tab count as blanks; other whitespace stays part of a piece.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trimmed(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The pieces of a list between ';', without their blanks; blank ones are left out.
std::vector<std::u16string_view> Pieces(std::u16string_view text) {
  std::vector<std::u16string_view> pieces;
  while (true) {
    // For "474; ;482" the loop yields "474", skips the blank middle piece, then finds no ';' after
    // "482" and returns once it is added.
    const size_t end = text.find(u';');
    // With end at npos, substr takes the rest of the text, so the last piece is handled before the
    // return.
    const std::u16string_view piece = Trimmed(text.substr(0, end));
    if (!piece.empty()) pieces.push_back(piece);
    if (end == std::u16string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

std::u16string FrequenciesText(const std::vector<long double>& frequencies) {
  std::u16string text;
  // The separator goes only between entries; an empty list gives an empty text.
  for (long double f : frequencies) text += (text.empty() ? u"" : kListSeparator) + MHz(f);
  return text;
}

std::u16string SubcellsText(const std::vector<TT2Subcell>& subcells) {
  std::u16string text;
  // to_string prints the extension as decimal digits, so {1, 490} shows as "1: 490,000".
  for (const TT2Subcell& s : subcells)
    text += (text.empty() ? u"" : kListSeparator) + Utf8ToUtf16(std::to_string(s.CellIDExtension)) + u": " +
            MHz(s.TransposerFrequency);
  return text;
}

}  // namespace

TT2CellGridTable::TT2CellGridTable(TNitEditor& editor, size_t record, const TT2CellMessages& messages)
    : editor_(editor), record_(record), messages_(messages), streamFrequency_(0.0L) {
  // A record that is not a T2 stream leaves frequency 0 and no cells; Apply then writes nothing,
  // because its own cast fails as well.
  if (const auto* stream = dynamic_cast<const TT2DescrData*>(editor.Stream(record))) {
    streamFrequency_ = stream->Freq();
    original_ = stream->Cells();
  }
  // cells_ starts equal to original_, so Modified is false until an edit.
  cells_ = original_;
}

size_t TT2CellGridTable::AddCell() {
  uint16_t id = 0;
  // Linear search for the lowest unused id: with cells 0, 1 and 3 it stops at 2. The bound keeps
  // the counter from wrapping past 0xFFFF.
  while (id < 0xFFFF && std::any_of(cells_.begin(), cells_.end(), [id](const TT2Cell& c) { return c.CellID == id; }))
    ++id;
  // A new cell gets one centre frequency, the stream's own, and no sub-cells.
  cells_.push_back({id, {streamFrequency_}, {}});
  return cells_.size() - 1;
}

bool TT2CellGridTable::DeleteCell(int32_t index) {
  // A negative index, as for no current row, or one past the end returns false and changes
  // nothing.
  if (index < 0 || static_cast<size_t>(index) >= cells_.size()) return false;
  cells_.erase(cells_.begin() + index);
  return true;
}

bool TT2CellGridTable::Apply() {
  auto* stream = dynamic_cast<TT2DescrData*>(editor_.Stream(record_));
  // Nothing is written when the record is not a T2 stream or its cells already equal the copy, so
  // an apply without changes does not mark the editor modified.
  if (!stream || stream->Cells() == cells_) return false;
  stream->Cells() = cells_;
  // After writing, the copy counts as unchanged and Modified turns false.
  original_ = cells_;
  editor_.SetModified();
  return true;
}

std::u16string TT2CellGridTable::Header(int column) const {
  // Columns out of range get an empty header instead of reading past kHeaders.
  return column >= 0 && column < kColumnCount ? kHeaders[column] : u"";
}

TCellEditor TT2CellGridTable::Editor(int column) const {
  // Only the id column uses the id text editor; the two list columns take free text that StoreText
  // splits.
  return column == kCellID ? TCellEditor::IDText : TCellEditor::Text;
}

std::u16string TT2CellGridTable::Text(size_t record, int column) {
  // Rows past the end and unknown columns show nothing.
  if (record >= cells_.size()) return {};
  const TT2Cell& cell = cells_[record];
  switch (column) {
    case kCellID: return IDText(cell.CellID);
    case kFrequencies: return FrequenciesText(cell.Frequencies);
    case kSubcells: return SubcellsText(cell.Subcells);
  }
  return {};
}

// Both overloads show the message with its arguments filled in and return false, so a caller can
// write return Refuse(...).
bool TT2CellGridTable::Refuse(T2CellMsg msg, const std::string& argument) const {
  Dialogs().Show(DialogKind::ErrorOk, Format(messages_.CText(msg), argument.c_str()));
  return false;
}

bool TT2CellGridTable::Refuse(T2CellMsg msg, std::u16string_view piece, const std::u16string& example) const {
  Dialogs().Show(DialogKind::ErrorOk,
                 Format(messages_.CText(msg), Utf16ToUtf8(piece).c_str(), Utf16ToUtf8(example).c_str()));
  return false;
}

bool TT2CellGridTable::StoreText(size_t record, int column, std::u16string_view text) {
  if (record >= cells_.size()) return false;
  // Works on a copy of the row, so a piece refused halfway through a list leaves the stored cell
  // untouched.
  TT2Cell cell = cells_[record];
  switch (column) {
    case kCellID: {
      const std::optional<int64_t> id = ReadIDInteger(text);
      // Accepts 0..65535; the uniqueness check skips the row's own index, so retyping the cell's
      // current id passes.
      if (!id || *id < 0 || *id > 0xFFFF) return Refuse(T2CellMsg::strsInvalidCellID, Utf16ToUtf8(text));
      for (size_t other = 0; other < cells_.size(); ++other)
        if (other != record && cells_[other].CellID == *id)
          return Refuse(T2CellMsg::strsCellIDTaken, Utf16ToUtf8(IDText(static_cast<uint16_t>(*id))));
      cell.CellID = static_cast<uint16_t>(*id);
      break;
    }
    case kFrequencies: {
      // A blank text leaves an empty list, since Pieces yields no pieces for it.
      cell.Frequencies.clear();
      for (std::u16string_view piece : Pieces(text)) {
        const std::optional<long double> f = ParseDecimalText(piece, DecimalSeparator());
        // The example is built by FrequenciesText, so it shows the user's decimal separator.
        if (!f) return Refuse(T2CellMsg::strsInvalidFrequency, piece, FrequenciesText({474.0L, 482.0L}));
        cell.Frequencies.push_back(*f);
      }
      break;
    }
    case kSubcells: {
      // Built once before the loop and shown for any refused piece.
      const std::u16string example = SubcellsText({{1, 490.0L}, {2, 498.0L}});
      cell.Subcells.clear();
      for (std::u16string_view piece : Pieces(text)) {
        const size_t colon = piece.find(u':');
        // A piece without ':' gets neither number and is refused whole; in "1: 490" the text
        // before the colon gives the extension and the rest gives the frequency.
        const std::optional<int64_t> id = colon == std::u16string_view::npos ? std::nullopt
                                                                             : ReadInteger(piece.substr(0, colon));
        const std::optional<long double> f = colon == std::u16string_view::npos
                                                 ? std::nullopt
                                                 : ParseDecimalText(piece.substr(colon + 1), DecimalSeparator());
        // Extensions must fit 0..255 because they are cast to uint8_t below.
        if (!id || *id < 0 || *id > 255 || !f) return Refuse(T2CellMsg::strsInvalidSubcell, piece, example);
        const auto ext = static_cast<uint8_t>(*id);
        // A duplicate counts only within this cell; the same extension in another cell is
        // accepted.
        if (std::any_of(cell.Subcells.begin(), cell.Subcells.end(),
                        [ext](const TT2Subcell& s) { return s.CellIDExtension == ext; })) {
          // This message takes the extension as %u, so it is formatted here instead of through
          // Refuse.
          Dialogs().Show(DialogKind::ErrorOk, Format(messages_.CText(T2CellMsg::strsSubcellIDTwice), unsigned{ext}));
          return false;
        }
        cell.Subcells.push_back({ext, *f});
      }
      break;
    }
    default: return false;
  }
  // A parsed value equal to the stored one, as when "474;482" is retyped as "474; 482", returns
  // false and counts as no change.
  if (cell == cells_[record]) return false;
  cells_[record] = std::move(cell);
  return true;
}

}  // namespace quillon
