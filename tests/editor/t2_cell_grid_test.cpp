// The cells dialog's grid of a DVB-T2 stream: typed ids, frequency and sub-cell lists and
// why a text is refused, adding and deleting cells, and that only Apply reaches the
// project.
#include "editor/t2_cell_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "descriptors/extension.h"
#include "editor_fixture.h"
#include "vocabulary/number_text.h"

namespace quillon::test {
namespace {

// Grid texts are UTF-16; this turns them into UTF-8 so they compare with the narrow literals below
// and print readably in failure messages.
std::string U8(std::u16string_view s) { return Utf16ToUtf8(s); }

// A terrestrial network with one T2 stream, TSID 1 on 474 MHz, holding cell 1 on 474 MHz with no
// sub-cells and cell 2 on 482 MHz with sub-cell extension 1 at 490 MHz. ResetModified comes last
// so every test starts with the editor unmodified.
class T2CellGridTest : public EditorTest {
 protected:
  T2CellGridTest() {
    // The decimal separator is shared state that both parsing and printing read; the destructor
    // puts the comma back so a test that switches to a point does not change the next test.
    SetDecimalSeparator(u',');
    editor.SetNetworkType(TNetworkType::Terrestrial);
    record = editor.AddStream(TDeliveryKind::T2);
    Stream().SetTSID(1);
    Stream().SetFreq(474.0L);
    Stream().Cells() = {{1, {474.0L}, {}}, {2, {482.0L}, {{1, 490.0L}}}};
    editor.ResetModified();
  }
  ~T2CellGridTest() override { SetDecimalSeparator(u','); }

  // The record was added as a T2 stream, so its data is cast to the T2 type to reach the cell
  // list.
  TT2DescrData& Stream() { return static_cast<TT2DescrData&>(*editor.Stream(record)); }
  // All column texts of one row, left to right, for comparing a whole row at once.
  static std::vector<std::string> Row(TT2CellGridTable& grid, size_t row) {
    std::vector<std::string> texts;
    for (int c = 0; c < grid.ColumnCount(); ++c) texts.push_back(U8(grid.Text(row, c)));
    return texts;
  }

  size_t record = 0;
  // The message texts handed to every grid the tests build.
  TT2CellMessages messages;
};

// Ids print as 0x and four upper-case hex digits, frequencies with three decimals in the current
// separator, sub-cells as extension, colon and frequency.
TEST_F(T2CellGridTest, ColumnsAndTexts) {
  TT2CellGridTable grid(editor, record, messages);
  EXPECT_EQ(U8(grid.Header(0)) + "|" + U8(grid.Header(1)) + "|" + U8(grid.Header(2)),
            "Zellen-ID|Mittenfrequenzen (MHz)|Subzellen (ID-Erw.: MHz)");
  EXPECT_EQ(grid.Editor(TT2CellGridTable::kCellID), TCellEditor::IDText);
  EXPECT_EQ(grid.Editor(TT2CellGridTable::kFrequencies), TCellEditor::Text);
  EXPECT_EQ(grid.Editor(TT2CellGridTable::kSubcells), TCellEditor::Text);
  ASSERT_EQ(grid.RowCount(), 2u);
  EXPECT_EQ(Row(grid, 0), (std::vector<std::string>{"0x0001", "474,000", ""}));
  EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"0x0002", "482,000", "1: 490,000"}));
  // Text reads the separator each time it is called, so the same grid prints with a point right
  // after the switch.
  SetDecimalSeparator(u'.');
  EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"0x0002", "482.000", "1: 490.000"}));
}

// Row 0 (cell 1 on 474 MHz, no sub-cells) takes a text; cell 2 exists beside it.
TEST_F(T2CellGridTest, TypedTexts) {
  // The %s receives the text exactly as typed, spaces and all.
  constexpr const char* kBadId = "Die Zellen-ID „%s“ ist ungültig. Erlaubt sind 0 bis 65535, dezimal oder als 0x und "
                                 "hexadezimale Ziffern.";
  const auto badId = [&](const char* t) { return Format(kBadId, t); };
  const auto badFrequency = [](const char* piece, const char* example) {
    return Format("„%s“ ist keine Frequenz. Geben Sie die Mittenfrequenzen in MHz ein, mehrere getrennt durch „;“, "
                  "zum Beispiel %s.",
                  piece, example);
  };
  const auto badSubcell = [](const char* piece) {
    return Format("„%s“ ist keine Subzelle. Geben Sie je Subzelle ihre ID-Erweiterung (0 bis 255), einen Doppelpunkt "
                  "und die Transposer-Frequenz in MHz ein, mehrere getrennt durch „;“, zum Beispiel 1: 490,000; 2: "
                  "498,000.",
                  piece);
  };
  // One typed text per case; an empty message means the text is accepted, otherwise that single
  // box is expected and the cell keeps its old text.
  struct Case {
    char16_t separator;
    int column;
    const char16_t* text;
    const char* shown;  // the cell's text afterwards
    std::string message;
  } const cases[] = {
      {u',', 0, u"5", "0x0005", ""},
      {u',', 0, u"0", "0x0000", ""},  // unlike stream ids, 0 is a cell id
      {u',', 0, u"0xffff", "0xFFFF", ""},
      {u',', 0, u" 65535 ", "0xFFFF", ""},
      {u',', 0, u"65536", "0x0001", badId("65536")},
      {u',', 0, u"-1", "0x0001", badId("-1")},
      {u',', 0, u"0x", "0x0001", badId("0x")},
      {u',', 0, u"Zelle", "0x0001", badId("Zelle")},
      {u',', 0, u"0x0002", "0x0001", "Die Zellen-ID 0x0002 hat schon eine andere Zelle; jede Zelle braucht ihre "
                                      "eigene ID."},
      {u',', 1, u"474,000; 482,000", "474,000; 482,000", ""},
      {u',', 1, u"474;482,5;490", "474,000; 482,500; 490,000", ""},
      {u',', 1, u" 482 ; ; ", "482,000", ""},
      {u',', 1, u"", "", ""},  // the cell stays on the stream's frequency
      {u',', 1, u"474.5", "474,000", badFrequency("474.5", "474,000; 482,000")},
      {u',', 1, u"474; 48x ;490", "474,000", badFrequency("48x", "474,000; 482,000")},
      {u'.', 1, u"474.5; 482", "474.500; 482.000", ""},
      {u'.', 1, u"474,5", "474.000", badFrequency("474,5", "474.000; 482.000")},
      {u',', 2, u"1: 490; 2:498,25", "1: 490,000; 2: 498,250", ""},
      {u',', 2, u"0:1;255 : 2;", "0: 1,000; 255: 2,000", ""},
      {u',', 2, u"$10: 490", "16: 490,000", ""},
      {u',', 2, u"256: 490", "", badSubcell("256: 490")},
      {u',', 2, u"1 490", "", badSubcell("1 490")},
      {u',', 2, u"1: 490; 2:", "", badSubcell("2:")},
      {u',', 2, u": 490", "", badSubcell(": 490")},
      {u',', 2, u"1: 490; 1: 498", "",
       "Die ID-Erweiterung 1 steht mehr als einmal in der Zelle; jede Subzelle braucht ihre eigene."},
  };
  // Each case builds a new grid from the project, which no grid changes without Apply, so every
  // case starts from row 0 as cell 1 on 474 MHz. Example: 65536 is one past the largest id, so
  // SetText returns false, the cell still shows 0x0001 and one error box names the text.
  for (const Case& c : cases) {
    SetDecimalSeparator(c.separator);
    TT2CellGridTable grid(editor, record, messages);
    dialogs.Clear();
    // Every accepted text in the table differs from row 0's value, so true here means accepted; an
    // equal value returns false, as NumbersAreStoredAsTyped shows.
    EXPECT_EQ(grid.SetText(0, c.column, c.text), c.message.empty()) << U8(c.text);
    EXPECT_EQ(U8(grid.Text(0, c.column)), c.shown) << U8(c.text);
    EXPECT_EQ(dialogs.Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << U8(c.text);
    // A refused text shows an error box with only OK and leaves the grid unmodified.
    if (!c.message.empty()) {
      EXPECT_EQ(dialogs.shown[0].kind, DialogKind::ErrorOk);
      EXPECT_FALSE(grid.Modified()) << U8(c.text);
    }
    // Row 1 is cell 2, whose id the duplicate case tries to take.
    EXPECT_EQ(Row(grid, 1)[0], "0x0002") << "the other cell stays as it was";
  }
}

// Values are kept as parsed, not rounded to the three decimals shown: 482,0000001 stays
// 482.0000001 even though the cell prints 482,000.
TEST_F(T2CellGridTest, NumbersAreStoredAsTyped) {
  TT2CellGridTable grid(editor, record, messages);
  ASSERT_TRUE(grid.SetText(1, TT2CellGridTable::kFrequencies, u"474,25;482,0000001"));
  ASSERT_TRUE(grid.SetText(1, TT2CellGridTable::kSubcells, u"7: 490,125"));
  const TT2Cell& cell = grid.Cells()[1];
  EXPECT_EQ(cell.Frequencies, (std::vector<long double>{474.25L, 482.0000001L}));
  ASSERT_EQ(cell.Subcells.size(), 1u);
  EXPECT_EQ(cell.Subcells[0].CellIDExtension, 7);
  EXPECT_EQ(cell.Subcells[0].TransposerFrequency, 490.125L);
  // The same values typed again change nothing.
  EXPECT_FALSE(grid.SetText(1, TT2CellGridTable::kSubcells, u"7:490,125"));
  // Row 0 already lies on 474 MHz, so 474 is the same value and is no change.
  EXPECT_FALSE(grid.SetText(0, TT2CellGridTable::kFrequencies, u"474"));
  EXPECT_FALSE(grid.SetText(0, TT2CellGridTable::kCellID, u"1"));
  EXPECT_TRUE(dialogs.shown.empty());
}

// A new cell takes the lowest unused id: with cells 1 and 2 the first add gets 0, the next 3;
// after deleting cell 1 the rows hold 2, 0 and 3, so the next add gets 1. With four rows, -1 and 4
// are out of range and deleting them fails.
TEST_F(T2CellGridTest, AddingAndDeletingCells) {
  TT2CellGridTable grid(editor, record, messages);
  // The lowest free id, on the stream's frequency.
  EXPECT_EQ(grid.AddCell(), 2u);
  EXPECT_EQ(Row(grid, 2), (std::vector<std::string>{"0x0000", "474,000", ""}));
  EXPECT_EQ(grid.AddCell(), 3u);
  EXPECT_EQ(Row(grid, 3)[0], "0x0003");
  EXPECT_TRUE(grid.Modified());

  EXPECT_FALSE(grid.DeleteCell(-1));
  EXPECT_FALSE(grid.DeleteCell(4));
  EXPECT_TRUE(grid.DeleteCell(0));
  ASSERT_EQ(grid.RowCount(), 3u);
  EXPECT_EQ(Row(grid, 0)[0], "0x0002");
  EXPECT_EQ(grid.AddCell(), 3u);
  EXPECT_EQ(Row(grid, 3)[0], "0x0001") << "the id of the deleted cell is free again";
  while (grid.RowCount() > 0) EXPECT_TRUE(grid.DeleteCell(0));
  EXPECT_TRUE(dialogs.shown.empty());
}

// Edits stay in the grid's copy; Apply writes them into the stream and marks the editor
// modified, a grid dropped without Apply (Cancel) leaves the project alone.
TEST_F(T2CellGridTest, OnlyApplyChangesTheProject) {
  // The stream's cells before any grid exists, to show the project never changed.
  const std::vector<TT2Cell> before = Stream().Cells();
  {
    // Scoped so the grid is dropped at the block's end without Apply, as Cancel does.
    TT2CellGridTable cancelled(editor, record, messages);
    ASSERT_TRUE(cancelled.SetText(0, TT2CellGridTable::kFrequencies, u"474; 482"));
    cancelled.AddCell();
    ASSERT_TRUE(cancelled.DeleteCell(1));
    EXPECT_EQ(Stream().Cells(), before);
    EXPECT_FALSE(editor.Modified());
  }
  EXPECT_EQ(Stream().Cells(), before);
  EXPECT_FALSE(editor.Modified());

  // Changing the id to 9 and back to 1 leaves the grid unmodified, so Modified reflects the end
  // result, not the number of edits, and Apply writes nothing.
  TT2CellGridTable unchanged(editor, record, messages);
  unchanged.SetText(0, TT2CellGridTable::kCellID, u"9");
  unchanged.SetText(0, TT2CellGridTable::kCellID, u"1");
  EXPECT_FALSE(unchanged.Modified());
  EXPECT_FALSE(unchanged.Apply());
  EXPECT_FALSE(editor.Modified()) << "nothing changed in the end";

  // After new frequencies for cell 1 and deleting cell 2, Apply leaves only cell 1; a second Apply
  // finds nothing new and returns false.
  TT2CellGridTable grid(editor, record, messages);
  ASSERT_TRUE(grid.SetText(0, TT2CellGridTable::kFrequencies, u"474; 482"));
  ASSERT_TRUE(grid.DeleteCell(1));
  EXPECT_TRUE(grid.Apply());
  EXPECT_TRUE(editor.Modified());
  EXPECT_EQ(Stream().Cells(), (std::vector<TT2Cell>{{1, {474.0L, 482.0L}, {}}}));
  EXPECT_FALSE(grid.Apply()) << "already written";

  // All cells deleted: the stream goes back to its implicit cell 0.
  TT2CellGridTable emptied(editor, record, messages);
  // Deleting the one remaining cell and applying leaves the stream with an empty cell list.
  ASSERT_TRUE(emptied.DeleteCell(0));
  EXPECT_TRUE(emptied.Apply());
  EXPECT_TRUE(Stream().Cells().empty());
}

// A DVB-T stream shows no rows, and even after AddCell, Apply returns false and the editor stays
// unmodified.
TEST_F(T2CellGridTest, ADvbTStreamHasNoCells) {
  const size_t t = editor.AddStream(TDeliveryKind::Terrestrial);
  editor.ResetModified();
  TT2CellGridTable grid(editor, t, messages);
  EXPECT_EQ(grid.RowCount(), 0u);
  grid.AddCell();
  EXPECT_FALSE(grid.Apply());
  EXPECT_FALSE(editor.Modified());
}

// What the grid takes is what the T2 delivery system descriptor carries.
TEST_F(T2CellGridTest, TypedCellsReachTheDescriptor) {
  Stream().SetTfs(1);
  TT2CellGridTable grid(editor, record, messages);
  ASSERT_TRUE(grid.SetText(0, TT2CellGridTable::kCellID, u"0x0102"));
  ASSERT_TRUE(grid.SetText(0, TT2CellGridTable::kFrequencies, u"474; 482,5"));
  ASSERT_TRUE(grid.SetText(1, TT2CellGridTable::kSubcells, u"3: 490,25; 4: 498"));
  ASSERT_TRUE(grid.Apply());
  // Build and DecodedEntry come from EditorTest; the loop looks through the first entry's
  // transport stream descriptors and keeps the last T2 delivery system descriptor found.
  ASSERT_TRUE(Build());
  const TBasicDescriptorArray& loop = DecodedEntry(0, 0).TSDescriptor;
  const TT2DelivSysDescriptor* t2 = nullptr;
  for (const auto& d : loop)
    if (auto* found = dynamic_cast<const TT2DelivSysDescriptor*>(d.get())) t2 = found;
  ASSERT_NE(t2, nullptr);
  ASSERT_EQ(t2->Cells.size(), 2u);
  EXPECT_EQ(t2->Cells[0].CellID, 0x0102);
  // Frequencies arrive in units of 10 Hz: 474 MHz is 474000000 Hz, giving 47400000, and 482,5 MHz
  // gives 48250000.
  EXPECT_EQ(t2->Cells[0].CentreFreqs, (std::vector<uint32_t>{47400000, 48250000}));
  // The second cell keeps its id 2 from the fixture and carries the two sub-cells typed into row
  // 1.
  EXPECT_EQ(t2->Cells[1].CellID, 2);
  ASSERT_EQ(t2->Cells[1].SubCells.size(), 2u);
  EXPECT_EQ(t2->Cells[1].SubCells[0].CellIDExt, 3);
  // 490,25 MHz is 490250000 Hz, giving 49025000; 498 MHz gives 49800000.
  EXPECT_EQ(t2->Cells[1].SubCells[0].TransFreq, 49025000u);
  EXPECT_EQ(t2->Cells[1].SubCells[1].CellIDExt, 4);
  EXPECT_EQ(t2->Cells[1].SubCells[1].TransFreq, 49800000u);
}

}  // namespace
}  // namespace quillon::test
