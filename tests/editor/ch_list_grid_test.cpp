// The channel-list dialog's rules: unique ids, names, countries, adding, deleting and
// when the dialog may close.
#include "editor/ch_list_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/text.h"

namespace quillon {
namespace {

// UTF-8 form of a test text, so failing inputs can be named in gtest messages.
std::string U8(std::u16string_view s) { return Utf16ToUtf8(s); }

// Each test gets a fresh list vector and a grid over it. The messages the grid shows are read back
// from dialogs instead of being shown.
class ChListTest : public ::testing::Test {
 protected:
  // Appends a list with its fields set directly, past the grid's checks. This lets tests build
  // states the grid would refuse, such as two lists with one id.
  TChListData& Add(int32_t id, const std::u16string& name = u"", uint32_t country = 0) {
    lists.push_back(std::make_unique<TChListData>());
    lists.back()->SetListID(id);
    lists.back()->SetListName(name);
    lists.back()->SetCountryCode(country);
    return *lists.back();
  }
  std::vector<std::string> Messages() const { return dialogs.Texts(); }

  RecordingDialogs dialogs;
  // Declared after dialogs, so it is constructed after the recorder it is given and destroyed
  // before it.
  ScopedDialogs scoped{dialogs};
  TChListDataList lists;
  TChListMessages messages;
  // Must stay declared after lists and messages: members are constructed in declaration order, and
  // the grid takes both at construction.
  TChListGridTable grid{lists, messages};
};

// The code the country column shows as 'DEU - Germany'.
constexpr uint32_t kDEU = 0x444555;
// A second code of the table; typing 'NOR - Norway' stores it.
constexpr uint32_t kNOR = 0x4E4F52;

// The error text for an id that is out of 0..255 or not a number. Rows are counted from 1, as in
// the grid's messages.
std::string InvalidID(unsigned row, const char* text) {
  return "Zeile " + std::to_string(row) + ": Die Listen-ID „" + text +
         "“ ist ungültig. Erlaubt sind 0 bis 255; ein leeres Feld lässt die Liste ohne ID.";
}
// The error text for an id already held by the list in row other. Both rows are counted from 1.
std::string IDTaken(unsigned row, int id, unsigned other) {
  return "Zeile " + std::to_string(row) + ": Die Listen-ID " + std::to_string(id) + " hat schon die Liste in Zeile " +
         std::to_string(other) + "; jede Liste braucht ihre eigene ID.";
}

// Each case resets the list at index 1 to id 1 and then types a text. SetText returns true exactly
// when the stored id changed, hence the expected return stored != 1.
TEST_F(ChListTest, IdRule) {
  struct Case {
    const char16_t* text;
    int32_t stored;  // the list in row 2 had id 1; the list in row 1 has 5
    std::string message;
  } const cases[] = {
      {u"7", 7, ""},
      {u"0", 0, ""},
      {u"255", 255, ""},
      {u"-1", -1, ""},
      {u"", -1, ""},  // a cleared cell: no id
      {u"  ", -1, ""},
      {u"5", 1, IDTaken(2, 5, 1)},
      {u"256", 1, InvalidID(2, "256")},
      {u"-2", 1, InvalidID(2, "-2")},
      {u"Sport", 1, InvalidID(2, "Sport")},
      {u"99999999999", 1, InvalidID(2, "99999999999")},
  };
  Add(5);
  TChListData& list = Add(1);
  for (const Case& c : cases) {
    list.SetListID(1);
    dialogs.Clear();
    EXPECT_EQ(grid.SetText(1, TChListGridTable::kID, c.text), c.stored != 1) << U8(c.text);
    EXPECT_EQ(list.ListID(), c.stored) << U8(c.text);
    EXPECT_EQ(Messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << U8(c.text);
    // Only a refused text opens a box, and it must be of the ErrorOk kind.
    if (!c.message.empty()) {
      EXPECT_EQ(dialogs.shown.at(0).kind, DialogKind::ErrorOk);
    }
  }
  // No id is no id twice: any number of lists may lack one.
  lists[0]->SetListID(-1);
  // Both lists now lack an id. Clearing the cell again must not treat -1 as an id that is taken.
  list.SetListID(1);
  dialogs.Clear();
  EXPECT_TRUE(grid.SetText(1, TChListGridTable::kID, u""));
  EXPECT_EQ(list.ListID(), -1);
  EXPECT_TRUE(dialogs.shown.empty());
}

// The typed text is trimmed before the check, so ' 5' collides as well. Both refused rows keep -1,
// and each message names row 2 as the holder.
TEST_F(ChListTest, TwoListsCannotShareAnId) {
  Add(-1);
  Add(-1);
  Add(-1);
  EXPECT_TRUE(grid.SetText(1, TChListGridTable::kID, u"5"));
  EXPECT_FALSE(grid.SetText(2, TChListGridTable::kID, u"5"));
  EXPECT_FALSE(grid.SetText(0, TChListGridTable::kID, u" 5"));
  EXPECT_EQ(lists[2]->ListID(), -1);
  EXPECT_EQ(lists[0]->ListID(), -1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{IDTaken(3, 5, 2), IDTaken(1, 5, 2)}));
  // The list keeps its own id when it is typed again.
  dialogs.Clear();
  // Typing the row's own id again is neither a collision nor a change, so SetText returns false
  // and shows nothing.
  EXPECT_FALSE(grid.SetText(1, TChListGridTable::kID, u" 5"));
  EXPECT_EQ(lists[1]->ListID(), 5);
  EXPECT_TRUE(dialogs.shown.empty());
}

// A missing id and country 0 both show as empty cells. A code of the table shows as 'code - name',
// whatever letter case it was stored in, and any other code shows only its code text.
TEST_F(ChListTest, CellTexts) {
  Add(-1);
  Add(12, u"Sport", kDEU);
  Add(3, u"Kids", 0x414243);  // "ABC": no country of the table
  Add(4, u"x", 0x646575);     // "deu": found in any letter case
  const std::vector<std::vector<std::string>> expected{
      {"", "", ""}, {"12", "Sport", "DEU - Germany"}, {"3", "Kids", "ABC"}, {"4", "x", "DEU - Germany"}};
  for (size_t r = 0; r < lists.size(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < grid.ColumnCount(); ++c) row.push_back(U8(grid.Text(r, c)));
    EXPECT_EQ(row, expected[r]) << r;
  }
  EXPECT_EQ(U8(grid.Header(0)) + "|" + U8(grid.Header(1)) + "|" + U8(grid.Header(2)), "ID|Name|Länder-Code");
  EXPECT_TRUE(grid.RightAligned(TChListGridTable::kID));
  EXPECT_FALSE(grid.RightAligned(TChListGridTable::kName));
}

// Names are cut to 255 UTF-16 units. If the cut would split a surrogate pair, the whole pair is
// dropped, so 254 'a', an emoji and 'b' keep only the 254 'a'.
TEST_F(ChListTest, NamesAreCutAt255Characters) {
  TChListData& list = Add(1);
  const std::u16string long300(300, u'n');
  EXPECT_TRUE(grid.SetText(0, TChListGridTable::kName, long300));
  EXPECT_EQ(list.ListName(), std::u16string(255, u'n'));
  // A character outside the BMP is not cut in half.
  std::u16string pair = std::u16string(254, u'a') + u"\U0001F4FA" + u"b";
  EXPECT_TRUE(grid.SetText(0, TChListGridTable::kName, pair));
  EXPECT_EQ(list.ListName(), std::u16string(254, u'a'));
  EXPECT_TRUE(grid.SetText(0, TChListGridTable::kName, u"Sport"));
  EXPECT_EQ(list.ListName(), u"Sport");
}

// The pick list holds the 244 countries of the table, from ABW first to ZWE last. Only the country
// column edits through it.
TEST_F(ChListTest, CountryPickList) {
  std::vector<TPickItem> items = grid.PickList(TChListGridTable::kCountry);
  ASSERT_EQ(items.size(), 244u);
  EXPECT_EQ(U8(items.front().Text), "ABW - Aruba");
  EXPECT_EQ(U8(items.back().Text), "ZWE - Zimbabwe");
  EXPECT_EQ(grid.Editor(TChListGridTable::kCountry), TCellEditor::PickList);
  EXPECT_EQ(grid.Editor(TChListGridTable::kID), TCellEditor::Text);

  TChListData& list = Add(1);
  EXPECT_TRUE(grid.SetText(0, TChListGridTable::kCountry, u"DEU - Germany"));
  EXPECT_EQ(list.CountryCode(), kDEU);
  EXPECT_EQ(U8(grid.Text(0, TChListGridTable::kCountry)), "DEU - Germany");
  // SetCode stores a code directly but accepts only codes of the table. A code outside it is
  // refused without any box.
  EXPECT_TRUE(grid.SetCode(0, TChListGridTable::kCountry, static_cast<int32_t>(kNOR)));
  EXPECT_EQ(list.CountryCode(), kNOR);
  EXPECT_FALSE(grid.SetCode(0, TChListGridTable::kCountry, 0x414243)) << "not an entry of the table";
  EXPECT_TRUE(dialogs.shown.empty());

  // A typed country must match a pick-list entry. Otherwise the stored code stays unchanged and
  // the row's error box appears.
  EXPECT_FALSE(grid.SetText(0, TChListGridTable::kCountry, u"XYZ - Nowhere"));
  EXPECT_EQ(list.CountryCode(), kNOR);
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Zeile 1: „XYZ - Nowhere“ ist kein Länder-Code der Liste. Wählen Sie ein Land aus der Liste."});
}

// Modified starts false for each new grid object and turns true only on a real change: adding a
// list, renaming to a different name, or deleting.
TEST_F(ChListTest, AddingDeletingAndEditingMarkModified) {
  EXPECT_FALSE(grid.Modified());
  EXPECT_EQ(grid.AddList(), 0u);
  EXPECT_TRUE(grid.Modified());
  EXPECT_EQ(lists[0]->ListID(), -1);
  EXPECT_EQ(lists[0]->ListName(), u"");
  EXPECT_EQ(lists[0]->CountryCode(), 0u);

  TChListGridTable renamed(lists, messages);
  EXPECT_FALSE(renamed.SetText(0, TChListGridTable::kName, u""));
  EXPECT_FALSE(renamed.Modified()) << "no change";
  EXPECT_TRUE(renamed.SetText(0, TChListGridTable::kName, u"Sport"));
  EXPECT_TRUE(renamed.Modified());

  TChListGridTable deleting(lists, messages);
  // Index -1 (nothing marked) and an index past the end are each refused with an ErrorCancel box,
  // two boxes in all.
  EXPECT_FALSE(deleting.DeleteList(-1));
  EXPECT_FALSE(deleting.DeleteList(1));
  EXPECT_FALSE(deleting.Modified());
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[0].kind, DialogKind::ErrorCancel);
  EXPECT_EQ(dialogs.shown[0].text, "Kein Eintrag zum Löschen markiert!");
  EXPECT_TRUE(deleting.DeleteList(0));
  EXPECT_TRUE(lists.empty());
  EXPECT_TRUE(deleting.Modified());
}

// The box CanClose shows: the per-row lines between a fixed head and tail.
std::string Incomplete(const std::string& lines) {
  return "Die Kanallisten sind noch nicht vollständig:\n" + lines +
         "\nTragen Sie ein, was fehlt, oder löschen Sie die Zeile.";
}

// Row 1 is a complete list with id 2, and row 2 varies. Each row gets one line naming everything
// missing, in the order id, name, country. Duplicate ids are checked here although the grid
// refuses to take one by typing.
TEST_F(ChListTest, ClosingNeedsCompleteLists) {
  EXPECT_TRUE(grid.CanClose()) << "no lists";
  struct Case {
    int32_t id;
    const char16_t* name;
    uint32_t country;
    const char* box;  // what is said about row 2; nullptr: the dialog closes
  } const cases[] = {
      {1, u"Sport", kNOR, nullptr},
      {0, u"S", 0x414243, nullptr},  // any non-zero code counts here
      {-1, u"Sport", kNOR, "Zeile 2: keine Listen-ID."},
      {1, u"", kNOR, "Zeile 2: kein Name."},
      {1, u"Sport", 0, "Zeile 2: kein Länder-Code."},
      {2, u"Sport", kNOR, "Zeile 2: die Listen-ID 2 hat auch Zeile 1."},  // as a file may bring it
      {-1, u"", 0, "Zeile 2: keine Listen-ID, kein Name, kein Länder-Code."},
      {2, u"", 0, "Zeile 2: die Listen-ID 2 hat auch Zeile 1, kein Name, kein Länder-Code."},
  };
  for (const Case& c : cases) {
    lists.clear();
    Add(2, u"Kids", kDEU);
    Add(c.id, c.name, c.country);
    dialogs.Clear();
    EXPECT_EQ(grid.CanClose(), c.box == nullptr) << c.id << " " << U8(c.name);
    EXPECT_EQ(Messages(), c.box ? std::vector<std::string>{Incomplete(c.box)} : std::vector<std::string>{});
  }
}

// All faulty rows share one ErrorOk box, one line each, in row order. Complete rows are left out,
// and of two rows sharing an id only the later one is named.
TEST_F(ChListTest, OneBoxNamesEveryWrongRow) {
  Add(3, u"Main", kDEU);
  Add(-1, u"Kids", kDEU);
  Add(7, u"News", kNOR);
  Add(3, u"", kNOR);
  Add(4, u"Film", 0);
  EXPECT_FALSE(grid.CanClose());
  EXPECT_EQ(Messages(), std::vector<std::string>{Incomplete(
                            "Zeile 2: keine Listen-ID.\n"
                            "Zeile 4: die Listen-ID 3 hat auch Zeile 1, kein Name.\n"
                            "Zeile 5: kein Länder-Code.")});
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, DialogKind::ErrorOk);
}

// A new list starts with no id, no name and country 0, so the dialog cannot close until all three
// are set through the grid.
TEST_F(ChListTest, ANewListMustBeFilledInBeforeClosing) {
  grid.AddList();
  EXPECT_FALSE(grid.CanClose());
  grid.SetText(0, TChListGridTable::kID, u"1");
  grid.SetText(0, TChListGridTable::kName, u"Main");
  EXPECT_FALSE(grid.CanClose());
  grid.SetText(0, TChListGridTable::kCountry, u"NOR - Norway");
  EXPECT_TRUE(grid.CanClose());
  EXPECT_EQ(lists[0]->CountryCode(), kNOR);
}

}  // namespace
}  // namespace quillon
