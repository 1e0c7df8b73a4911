#include "editor/grid_clipboard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/service_grid.h"
#include "editor/stream_grid.h"
#include "platform/text.h"
#include "editor_fixture.h"

namespace quillon {
namespace {

using ::testing::ElementsAre;
using Col = TServiceGridTable::Col;

std::string U8(std::u16string_view s) { return Utf16ToUtf8(s); }

class GridClipboardTest : public test::EditorTest {
 protected:
  GridClipboardTest() {
    AddStream(1, 3);
    AddStream(2, 0);
    grid.SetStream(0);
  }
  std::vector<int> All() const {
    std::vector<int> columns;
    for (int c = 0; c < Col::kColumnCount; ++c) columns.push_back(c);
    return columns;
  }
  TPasteResult PasteInto(size_t stream, std::u16string_view text) {
    grid.SetStream(static_cast<int32_t>(stream));
    return PasteRows(grid, text, [&] {
      const size_t k = editor.AddService(stream, 1);
      grid.ServiceAppended();
      return k;
    });
  }
  TServiceGridTable grid{editor};
};

// What a spreadsheet gets, and the same rows pasted into another stream give the same
// services there.
TEST_F(GridClipboardTest, CopiedRowsPasteAsTheSameServices) {
  editor.Stream(0)->ServiceList()[2]->SetServiceName(u"Radio Süd");
  editor.Stream(0)->ServiceList()[2]->SetServiceType(0x02);
  const std::u16string text = RowsAsText(grid, {2, 0}, All());
  EXPECT_EQ(Utf16ToUtf8(text),
            "Service Name\tService ID\tSichtbar\tKanal Nummer\tHD Kanal Nummer\tKanal Liste\tTyp\n"
            "Radio Süd\t0x0103\tJa\t3\t0\t\t0x02 Digital Radio Sound Service\n"
            "\t0x0101\tJa\t1\t0\t\t0x01 Digital Television Service\n");
  const TPasteResult r = PasteInto(1, text);
  ASSERT_TRUE(r.Ok()) << r.Refusals.front();
  EXPECT_THAT(r.Records, ElementsAre(0, 1));
  const auto& pasted = editor.Stream(1)->ServiceList();
  EXPECT_EQ(pasted[0]->ServiceName(), u"Radio Süd");
  EXPECT_EQ(pasted[0]->ServiceID(), 0x0103);
  EXPECT_EQ(pasted[0]->LogicalNumber(), 3);
  EXPECT_EQ(pasted[0]->ServiceType(), 0x02);  // the type travels with the row
  EXPECT_EQ(pasted[1]->ServiceID(), 0x0101);
  EXPECT_TRUE(editor.Modified());
}

// Each refused cell is named with its line, column and the grid's own reason; the
// columns come in any order, CR LF line ends as spreadsheets write them.
TEST_F(GridClipboardTest, RefusedCellsAreNamed) {
  const TPasteResult r =
      PasteInto(1, u"Kanal Nummer\tService ID\tSichtbar\r\n7\t0x0201\tJa\r\n70000\t0xZZ\tVielleicht\r\n");
  EXPECT_THAT(r.Refusals, ElementsAre(::testing::StartsWith("Zeile 3, Spalte „Kanal Nummer“: "),
                                      ::testing::StartsWith("Zeile 3, Spalte „Service ID“: "),
                                      "Zeile 3, Spalte „Sichtbar“: „Vielleicht“ steht in dieser Spalte nicht zur Auswahl."));
  EXPECT_EQ(r.Records.size(), 2u);  // the caller goes back to the project it had
  EXPECT_EQ(editor.Stream(1)->ServiceList()[0]->LogicalNumber(), 7);
}

// A DVB-T2 row pastes as DVB-T2 with its own fields: "System" is set before the cells
// that only a DVB-T row has (empty in the copied row) would be refused.
TEST_F(GridClipboardTest, DvbT2RowsPasteAsDvbT2) {
  editor.SetNetworkType(TNetworkType::Terrestrial);
  TStreamGridTable streams(editor, TNetworkType::Terrestrial);
  const size_t t2 = editor.AddStream(TDeliveryKind::T2);
  ASSERT_TRUE(streams.SetText(t2, 0, u"0x0042"));
  ASSERT_TRUE(streams.SetText(t2, 16, u"0x0007"));  // T2-System-ID
  std::vector<int> columns;
  for (int c = 0; c < streams.ColumnCount(); ++c)
    if (!streams.Hidden(c)) columns.push_back(c);
  const std::u16string text = RowsAsText(streams, {t2}, columns);
  const TPasteResult r = PasteRows(streams, text, [&] { return editor.AddStream(); });
  ASSERT_TRUE(r.Ok()) << r.Refusals.front();
  ASSERT_EQ(r.Records.size(), 1u);
  const size_t pasted = r.Records[0];
  EXPECT_EQ(editor.Stream(pasted)->Kind(), TDeliveryKind::T2);
  for (int c : columns) EXPECT_EQ(U8(streams.Text(pasted, c)), U8(streams.Text(t2, c))) << U8(streams.Header(c));
}

TEST_F(GridClipboardTest, TextWithoutTheGridsHeaderIsRefusedWhole) {
  struct Case {
    std::u16string text;
    std::string refusal;
  } const cases[] = {
      {u"", "Der eingefügte Text beginnt nicht mit einer Kopfzeile dieser Tabelle (Service Name, Service ID,"},
      {u"7\t0x0201\n", "Der eingefügte Text beginnt nicht mit einer Kopfzeile"},
      {u"Service ID\tFarbe\n0x0201\trot\n", "Die Spalte „Farbe“ gibt es in dieser Tabelle nicht."},
      {u"Service ID\n", "Der eingefügte Text enthält nach der Kopfzeile keine Zeilen."},
  };
  for (const Case& c : cases) {
    const TPasteResult r = PasteInto(1, c.text);
    ASSERT_EQ(r.Refusals.size(), 1u) << c.refusal;
    EXPECT_THAT(r.Refusals[0], ::testing::StartsWith(c.refusal));
    EXPECT_TRUE(r.Records.empty());
  }
  EXPECT_TRUE(editor.Stream(1)->ServiceList().empty());
}

}  // namespace
}  // namespace quillon
