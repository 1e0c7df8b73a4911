/*
 * Copies grid rows to tab-separated text, and pastes such text back as new records. RowsAsText
 * writes a header line, then one line per record. PasteRows splits the text into lines and cells,
 * matches each header cell to a grid column by its exact header text, then appends a record per
 * line. It sets that record's cells through TGridTable::SetText and gathers the grid's messages as
 * refusals. A refusal in the header line stops before any record is added. Refusals in cells leave
 * the records added.
 */
#include "editor/grid_clipboard.h"

#include <algorithm>

#include "platform/dialogs.h"
#include "platform/language.h"
#include "platform/text.h"

namespace quillon {

namespace {

const char* Msg(ClipboardMsg id) { return ClipboardMessages().CText(id); }

// Empty text gives one empty part, and adjacent separators give an empty part between them, so
// empty cells keep their positions: "a\t\tb" gives "a", "", "b".
std::vector<std::u16string_view> Split(std::u16string_view text, char16_t at) {
  std::vector<std::u16string_view> parts;
  for (size_t from = 0;;) {
    const size_t to = text.find(at, from);
    parts.push_back(text.substr(from, to == std::u16string_view::npos ? std::u16string_view::npos : to - from));
    if (to == std::u16string_view::npos) return parts;
    from = to + 1;
  }
}

// Lines without their line ends (LF or CR LF, as spreadsheets write them); no empty last line.
std::vector<std::u16string_view> Lines(std::u16string_view text) {
  // "A\tB\r\nx\ty\r\n" gives "A\tB" and "x\ty": each CR is stripped and the empty piece after the
  // last LF is dropped.
  std::vector<std::u16string_view> lines = Split(text, u'\n');
  for (std::u16string_view& l : lines)
    if (!l.empty() && l.back() == u'\r') l.remove_suffix(1);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Collects the grid's messages instead of showing them.
class TCollectedDialogs : public IDialogs {
 public:
  // Every dialog, questions included, is answered Cancel.
  DialogAnswer Show(DialogKind, const std::string& text) override {
    texts.push_back(text);
    return DialogAnswer::Cancel;
  }
  std::vector<std::string> texts;
};

}  // namespace

const TClipboardMessages& ClipboardMessages() { return ModuleMessages<TClipboardMessages>("TGridClipboard"); }

std::u16string RowsAsText(TGridTable& grid, const std::vector<size_t>& records, const std::vector<int>& columns) {
  auto cell = [](std::u16string text) {
    // Keeps a cell's own text from splitting its row into more cells or lines.
    std::replace_if(text.begin(), text.end(), [](char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r'; }, u' ');
    return text;
  };
  std::u16string out;
  for (size_t i = 0; i < columns.size(); ++i) out += (i ? u"\t" : u"") + cell(grid.Header(columns[i]));
  out += u'\n';
  for (size_t record : records) {
    for (size_t i = 0; i < columns.size(); ++i) out += (i ? u"\t" : u"") + cell(grid.Text(record, columns[i]));
    out += u'\n';
  }
  return out;
}

TPasteResult PasteRows(TGridTable& grid, std::u16string_view text, const std::function<size_t()>& addRecord) {
  TPasteResult result;
  const std::vector<std::u16string_view> lines = Lines(text);
  std::vector<int> columns;
  std::u16string headers;
  // The full header list is used only in the NoHeader message.
  for (int c = 0; c < grid.ColumnCount(); ++c) headers += (c ? u", " : u"") + grid.Header(c);
  if (lines.empty()) {
    result.Refusals.push_back(Format(Msg(ClipboardMsg::NoHeader), Utf16ToUtf8(headers).c_str()));
    return result;
  }
  bool anyKnown = false;
  // Each header cell takes the first column with exactly that text. An unknown header keeps -1, so
  // `columns` stays aligned with the cells of every line.
  for (std::u16string_view header : Split(lines[0], u'\t')) {
    int column = -1;
    for (int c = 0; c < grid.ColumnCount() && column < 0; ++c)
      if (grid.Header(c) == header) column = c;
    anyKnown = anyKnown || column >= 0;
    if (column < 0)
      result.Refusals.push_back(Format(Msg(ClipboardMsg::UnknownColumn), Utf16ToUtf8(header).c_str()));
    columns.push_back(column);
  }
  if (!anyKnown) {
    // When no header matched, the line is taken as no header at all, and this single message
    // replaces the per-column refusals.
    result.Refusals = {Format(Msg(ClipboardMsg::NoHeader), Utf16ToUtf8(headers).c_str())};
    return result;
  }
  // An unknown column refuses the whole paste before any record is added.
  if (!result.Ok()) return result;
  if (lines.size() == 1) {
    result.Refusals.push_back(Msg(ClipboardMsg::NoRows));
    return result;
  }

  TCollectedDialogs collected;
  // From here on, what SetText would show is gathered in collected.texts.
  ScopedDialogs scoped(collected);
  for (size_t line = 1; line < lines.size(); ++line) {
    // A record is added for every line, also when all of its cells get refused.
    const size_t record = addRecord();
    result.Records.push_back(record);
    const std::vector<std::u16string_view> cells = Split(lines[line], u'\t');
    // Leading cells first: which other cells the row has follows from them.
    std::vector<size_t> order;
    // Cells beyond the header's columns, and header columns beyond a line's cells, are ignored.
    for (size_t i = 0; i < cells.size() && i < columns.size(); ++i)
      if (grid.Leading(columns[i])) order.push_back(i);
    for (size_t i = 0; i < cells.size() && i < columns.size(); ++i)
      if (!grid.Leading(columns[i])) order.push_back(i);
    for (size_t i : order) {
      const int column = columns[i];
      // The comparison is with the new record's text, so values a new record already has are not
      // set again.
      if (!grid.Editable(record, column) || cells[i] == grid.Text(record, column)) continue;
      auto refuse = [&](const std::string& why) {
        result.Refusals.push_back(
            Format(Msg(ClipboardMsg::Cell), line + 1, Utf16ToUtf8(grid.Header(column)).c_str(), why.c_str()));
      };
      // The check comes before SetText, because the default PickCode returns nullopt for an
      // unoffered text without any message; this way the text gets its own refusal.
      if (grid.CellEditor(record, column) == TCellEditor::PickList) {
        const std::vector<TPickItem> items = grid.CellPickList(record, column);
        if (std::none_of(items.begin(), items.end(), [&](const TPickItem& p) { return p.Text == cells[i]; })) {
          refuse(Format(Msg(ClipboardMsg::NotOffered), Utf16ToUtf8(cells[i]).c_str()));
          continue;
        }
      }
      // Cleared before each cell, so only this cell's messages become its refusals.
      collected.texts.clear();
      grid.SetText(record, column, cells[i]);
      for (const std::string& why : collected.texts) refuse(why);
    }
  }
  return result;
}

}  // namespace quillon
