#pragma once
// The NorDig V2 channel lists as the dialog TChListForm edits them: its grid vtChLists
// (id, name, country), adding and deleting lists, and when the dialog may close. The
// dialog works on the editor's own list objects, never on a copy.
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/grid_table.h"
#include "platform/message_table.h"
#include "project/nit_data.h"

namespace quillon {

enum class ChListMsg {
  strsNoDelEntrySelected,
  strsRowInvalidID,
  strsRowIDTaken,
  strsRowInvalidCountry,
  strsListsIncomplete,
  strsRowProblems,
  strsNoID,
  strsNoName,
  strsNoCountry,
  strsIDTwice,
};

// Rows are counted from 1, as the user sees them.
inline constexpr TMessageRow<ChListMsg> kChListMessageRows[] = {
    {ChListMsg::strsNoDelEntrySelected, "strsNoDelEntrySelected", "Kein Eintrag zum Löschen markiert!"},
    {ChListMsg::strsRowInvalidID, "strsRowInvalidID",
     "Zeile %u: Die Listen-ID „%s“ ist ungültig. Erlaubt sind 0 bis 255; ein leeres Feld lässt die Liste ohne ID."},
    {ChListMsg::strsRowIDTaken, "strsRowIDTaken",
     "Zeile %u: Die Listen-ID %d hat schon die Liste in Zeile %u; jede Liste braucht ihre eigene ID."},
    {ChListMsg::strsRowInvalidCountry, "strsRowInvalidCountry",
     "Zeile %u: „%s“ ist kein Länder-Code der Liste. Wählen Sie ein Land aus der Liste."},
    // The lines of strsRowProblems go in as %s.
    {ChListMsg::strsListsIncomplete, "strsListsIncomplete",
     "Die Kanallisten sind noch nicht vollständig:\n%s\nTragen Sie ein, was fehlt, oder löschen Sie die Zeile."},
    // The row and what is wrong with it: the texts below, joined by ", ".
    {ChListMsg::strsRowProblems, "strsRowProblems", "Zeile %u: %s."},
    {ChListMsg::strsNoID, "strsNoID", "keine Listen-ID"},
    {ChListMsg::strsNoName, "strsNoName", "kein Name"},
    {ChListMsg::strsNoCountry, "strsNoCountry", "kein Länder-Code"},
    {ChListMsg::strsIDTwice, "strsIDTwice", "die Listen-ID %d hat auch Zeile %u"},
};
using TChListMessages = TMessageTable<ChListMsg, kChListMessageRows>;

inline constexpr size_t kMaxChListName = 255;

class TChListGridTable : public TGridTable {
 public:
  enum Col : int { kID = 0, kName, kCountry, kColumnCount };

  TChListGridTable(TChListDataList& lists, const TChListMessages& messages);

  // A list was added, deleted or edited since the dialog opened.
  bool Modified() const { return modified_; }

  // Appends a list with id -1, no name and no country; returns its index.
  size_t AddList();
  // Removes a list; -1 or an index past the end shows strsNoDelEntrySelected (an error
  // box) and returns false. Services keep the id; their grid drops it when it draws them.
  bool DeleteList(int32_t index);
  // Closing is refused while a list has no id, no name or no country, or the id of a
  // list above it; one box names every such row and what is wrong with it.
  bool CanClose() const;

  int ColumnCount() const override { return kColumnCount; }
  std::u16string Header(int column) const override;
  TCellEditor Editor(int column) const override;
  // The 244 countries as "DEU - Germany", in table order, each storing its packed code.
  std::vector<TPickItem> PickList(int column) const override;
  bool RightAligned(int column) const override { return column == kID; }

  size_t RowCount() const override { return lists_.size(); }
  size_t RecordAt(size_t row) const override { return row; }

  std::u16string Text(size_t record, int column) override;

 protected:
  // Id: an integer 0..255, or a blank text or -1 for none; any other text is refused
  // (strsRowInvalidID), and so is an id another list has (strsRowIDTaken). A refused id
  // leaves the list's id as it was. Name: its first 255 characters. Accepted edits count
  // as modifications.
  bool StoreText(size_t record, int column, std::u16string_view text) override;
  bool StoreCode(size_t record, int column, int32_t code) override;
  // A country text counts by its first three characters, which must name a table entry
  // (in any letter case), else strsRowInvalidCountry.
  std::optional<int32_t> PickCode(size_t record, int column, std::u16string_view text) const override;

 private:
  TChListData* List(size_t record) const;
  // The problems of the list `record` as strsRowProblems, or "" when it may stay.
  std::string RowProblems(size_t record) const;

  TChListDataList& lists_;
  const TChListMessages& messages_;
  bool modified_ = false;
};

// The first `max` UTF-16 units of a name, one less when the cut would split a pair.
std::u16string CutName(std::u16string_view name, size_t max);

}  // namespace quillon
