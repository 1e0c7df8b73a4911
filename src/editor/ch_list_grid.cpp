/*
 * Backs the channel-list dialog's grid with the editor's own list vector, held by reference, so
 * each add, delete and accepted edit changes the project at once and sets modified_. Id and name
 * cells go through StoreText. The country column is a pick list: PickCode turns the text into a
 * packed country code and StoreCode stores it. Each refusal shows an error box through Refuse and
 * returns false, and CanClose gathers RowProblems for every row into one box.
 */
#include "editor/ch_list_grid.h"

#include <vector>

#include "editor/cell_rules.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "vocabulary/countries.h"

namespace quillon {

namespace {

// Indexed by Col, so the order must follow kID, kName, kCountry.
constexpr const char16_t* kHeaders[TChListGridTable::kColumnCount] = {u"ID", u"Name", u"Länder-Code"};

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Also true for an empty text, which StoreText takes as "no id".
bool IsBlank(std::u16string_view text) { return text.find_first_not_of(u" \t") == std::u16string_view::npos; }

// The grid never sorts, so a list's row is its place in the list, counted from 1.
unsigned RowOf(size_t record) { return static_cast<unsigned>(record + 1); }

// Always returns false, so a caller can report a refusal and return in one statement.
bool Refuse(const std::string& text) {
  Dialogs().Show(DialogKind::ErrorOk, text);
  return false;
}

}  // namespace

// Keeps surrogate pairs whole: with max 3 and a pair at units 2 and 3, the high surrogate at unit
// 2 is dropped and two units remain.
std::u16string CutName(std::u16string_view name, size_t max) {
  if (name.size() <= max) return std::u16string(name);
  size_t n = max;
  if (n > 0 && IsHighSurrogate(name[n - 1])) --n;
  return std::u16string(name.substr(0, n));
}

TChListGridTable::TChListGridTable(TChListDataList& lists, const TChListMessages& messages)
    : lists_(lists), messages_(messages) {}

// Returns nullptr for a record past the end; Text, StoreText and StoreCode then show or store
// nothing.
TChListData* TChListGridTable::List(size_t record) const { return record < lists_.size() ? lists_[record].get() : nullptr; }

size_t TChListGridTable::AddList() {
  lists_.push_back(std::make_unique<TChListData>());
  modified_ = true;
  return lists_.size() - 1;
}

bool TChListGridTable::DeleteList(int32_t index) {
  // The index is the grid's focused row, -1 when there is none.
  if (index < 0 || static_cast<size_t>(index) >= lists_.size()) {
    Dialogs().Show(DialogKind::ErrorCancel, messages_.Text(ChListMsg::strsNoDelEntrySelected));
    return false;
  }
  lists_.erase(lists_.begin() + index);
  modified_ = true;
  return true;
}

std::string TChListGridTable::RowProblems(size_t record) const {
  const TChListData& list = *lists_[record];
  std::vector<std::string> problems;
  // A list without an id is reported once, and the duplicate scan below is skipped for it, because
  // any number of lists may lack an id.
  if (list.ListID() == -1) problems.push_back(messages_.Text(ChListMsg::strsNoID));
  // Only rows above are scanned. With id 5 in rows 2 and 4, only row 4 reports the clash, naming
  // row 2; the break keeps it to the first earlier row.
  for (size_t above = 0; above < record && list.ListID() != -1; ++above)
    if (lists_[above]->ListID() == list.ListID()) {
      problems.push_back(Format(messages_.CText(ChListMsg::strsIDTwice), list.ListID(), RowOf(above)));
      break;
    }
  if (list.ListName().empty()) problems.push_back(messages_.Text(ChListMsg::strsNoName));
  if (list.CountryCode() == 0) problems.push_back(messages_.Text(ChListMsg::strsNoCountry));
  if (problems.empty()) return {};
  std::string joined;
  for (const std::string& p : problems) joined += (joined.empty() ? "" : ", ") + p;
  return Format(messages_.CText(ChListMsg::strsRowProblems), RowOf(record), joined.c_str());
}

bool TChListGridTable::CanClose() const {
  std::string lines;
  for (size_t record = 0; record < lists_.size(); ++record)
    if (std::string line = RowProblems(record); !line.empty()) lines += (lines.empty() ? "" : "\n") + line;
  if (lines.empty()) return true;
  return Refuse(Format(messages_.CText(ChListMsg::strsListsIncomplete), lines.c_str()));
}

std::u16string TChListGridTable::Header(int column) const {
  return column >= 0 && column < kColumnCount ? kHeaders[column] : u"";
}

TCellEditor TChListGridTable::Editor(int column) const {
  return column == kCountry ? TCellEditor::PickList : TCellEditor::Text;
}

std::vector<TPickItem> TChListGridTable::PickList(int column) const {
  if (column != kCountry) return {};
  std::vector<TPickItem> items;
  items.reserve(ISO_3166_1.size());
  for (const TISO3166_1Entry& entry : ISO_3166_1)
    items.push_back({CountryEntryText(entry), static_cast<int32_t>(PackCountryCode(entry.CountryCode3))});
  return items;
}

std::u16string TChListGridTable::Text(size_t record, int column) {
  const TChListData* list = List(record);
  if (!list) return {};
  switch (column) {
    // An id of -1 shows as an empty cell, the blank text that StoreText turns back into -1.
    case kID: return list->ListID() == -1 ? std::u16string() : Utf8ToUtf16(std::to_string(list->ListID()));
    case kName: return list->ListName();
    case kCountry: return CountryCodeDisplayText(list->CountryCode());
  }
  return {};
}

bool TChListGridTable::StoreText(size_t record, int column, std::u16string_view text) {
  TChListData* list = List(record);
  if (!list) return false;
  if (column == kID) {
    int64_t id = -1;
    if (!IsBlank(text)) {
      const std::optional<int64_t> v = ReadInteger(text);
      // A typed -1 counts as "none", like a blank text; 256 or "$100" is refused.
      if (!v || *v < -1 || *v > 255)
        return Refuse(Format(messages_.CText(ChListMsg::strsRowInvalidID), RowOf(record), Utf16ToUtf8(text).c_str()));
      id = *v;
    }
    // An unchanged id returns before the uniqueness check, so entering a list's own id again is
    // neither refused nor counted as a modification.
    if (id == list->ListID()) return false;
    // Ids stay unique; "none" (-1) may be had by any number of lists.
    for (size_t other = 0; other < lists_.size() && id != -1; ++other)
      if (other != record && lists_[other]->ListID() == id)
        return Refuse(Format(messages_.CText(ChListMsg::strsRowIDTaken), RowOf(record), static_cast<int>(id),
                             RowOf(other)));
    // id lies in -1..255 here, so it fits int32_t.
    list->SetListID(static_cast<int32_t>(id));
  } else if (column == kName) {
    // A name longer than kMaxChListName is cut, not refused.
    std::u16string name = CutName(text, kMaxChListName);
    if (name == list->ListName()) return false;
    list->SetListName(name);
  } else {
    // The country column is stored only through PickCode and StoreCode.
    return false;
  }
  modified_ = true;
  return true;
}

std::optional<int32_t> TChListGridTable::PickCode(size_t record, int column, std::u16string_view text) const {
  if (column != kCountry) return TGridTable::PickCode(record, column, text);
  // Only the first three characters are looked up, so a picked "DEU - Germany" and a typed "DEU"
  // reach the same entry; the entry's own code is returned.
  if (const TISO3166_1Entry* entry = FindCountryEntry(PackCountryCode(text.substr(0, 3))))
    return static_cast<int32_t>(PackCountryCode(entry->CountryCode3));
  // A text that matches no entry gets an error box and nullopt, so nothing is stored.
  Refuse(Format(messages_.CText(ChListMsg::strsRowInvalidCountry), RowOf(record), Utf16ToUtf8(text).c_str()));
  return std::nullopt;
}

bool TChListGridTable::StoreCode(size_t record, int column, int32_t code) {
  TChListData* list = List(record);
  // A code equal to the stored one counts as no edit and leaves modified_ unchanged.
  if (!list || column != kCountry || static_cast<uint32_t>(code) == list->CountryCode()) return false;
  list->SetCountryCode(static_cast<uint32_t>(code));
  modified_ = true;
  return true;
}

}  // namespace quillon
