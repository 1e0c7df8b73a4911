// The transport-stream and services grids over an editor: cell texts, editors, the rules
// that accept a new text, sorting, and what sorting leaves alone.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "descriptors/logical_channel.h"
#include "delivery/t2.h"
#include "editor/cell_rules.h"
#include "editor/edit_page.h"
#include "editor/service_grid.h"
#include "editor/stream_grid.h"
#include "editor_fixture.h"
#include "platform/stream.h"
#include "vocabulary/number_text.h"
#include "support/stream_access.h"

namespace quillon::test {
namespace {

// Converts grid texts to UTF-8 so that EXPECT_EQ compares plain std::string values, and a failure
// prints them as readable text.
std::string U8(std::u16string_view s) { return Utf16ToUtf8(s); }

// Collects a pick list's display texts in order, so one comparison checks the entries, their order
// and any repeated entries together.
std::vector<std::string> Texts(const std::vector<TPickItem>& items) {
  std::vector<std::string> out;
  for (const TPickItem& i : items) out.push_back(U8(i.Text));
  return out;
}

// Works alongside Texts but collects the stored codes. Comparing both shows where several texts
// share one code, as the five reserved cable entries do with code 10.
std::vector<int32_t> Codes(const std::vector<TPickItem>& items) {
  std::vector<int32_t> out;
  for (const TPickItem& i : items) out.push_back(i.Code);
  return out;
}

// One row of the message boxes shown, as "<kind>: <text>".
std::vector<std::string> Boxes(const RecordingDialogs& d) {
  // Keeps the boxes in the order they were shown, so a comparison also checks how many were shown;
  // an empty vector means no box came up.
  std::vector<std::string> out;
  for (const auto& e : d.shown) out.push_back(std::string(DialogKindName(e.kind)) + ": " + e.text);
  return out;
}

// Builds an expected entry in the same "<kind>: <text>" form that Boxes produces, so the two sides
// compare directly.
std::string Box(DialogKind kind, const char* text) { return std::string(DialogKindName(kind)) + ": " + text; }

// Base fixture for every grid test here: an editor with recording dialogs and a comma as the
// decimal separator.
class GridTest : public EditorTest {
 protected:
  // Sets the separator in both the constructor and the destructor. A test that switches it to '.'
  // then still leaves ',' for the tests after it, and every expected number text here is written
  // with a comma.
  GridTest() { SetDecimalSeparator(u','); }
  ~GridTest() override { SetDecimalSeparator(u','); }

  // A column's cell text in display order.
  static std::vector<std::string> Column(TGridTable& grid, int column) {
    // Walks display rows and maps each one through RecordAt to its record. The result follows the
    // sort order, while the records themselves keep their list order.
    std::vector<std::string> out;
    for (size_t row = 0; row < grid.RowCount(); ++row) out.push_back(U8(grid.Text(grid.RecordAt(row), column)));
    return out;
  }

  // Uses at(), so a service index past the end of the list throws instead of dereferencing a
  // pointer that is not there.
  TServiceData& Service(size_t stream, size_t index) { return *editor.Stream(stream)->ServiceList().at(index); }
};

// ---------------------------------------------------------------- columns

struct ColumnCase {
  // Column position, expected header, expected editor kind, and the expected pick-list texts
  // (empty for text columns).
  int column;
  const char* header;
  TCellEditor kind;
  std::vector<std::string> pick;
};

// Five identical entries that the cable "FEC Inner" list carries between its named rates and "No
// Conv. Coding".
const std::vector<std::string> kReserved(5, "Reserved For Future Use");

// Header, editor kind and pick-list entries of each column.
void ExpectColumns(const TGridTable& grid, std::span<const ColumnCase> cases) {
  // Asserted first so that a column added or dropped stops the test here, before any case indexes
  // a column that does not match.
  ASSERT_EQ(grid.ColumnCount(), static_cast<int>(cases.size()));
  for (const ColumnCase& c : cases) {
    EXPECT_EQ(U8(grid.Header(c.column)), c.header);
    EXPECT_EQ(grid.Editor(c.column), c.kind) << c.header;
    EXPECT_EQ(Texts(grid.PickList(c.column)), c.pick) << c.header;
  }
}

// The cable stream grid: eight columns whose headers, editors and pick lists must match the table
// below.
TEST_F(GridTest, CableColumns) {
  // The ten named rates, then the five reserved entries, then "No Conv. Coding" make 16 entries,
  // one for each of the 16 codes checked below.
  std::vector<std::string> inner{"Not Defined",         "1/2 Conv. Code Rate", "2/3 Conv. Code Rate",
                                 "3/4 Conv. Code Rate", "5/6 Conv. Code Rate", "7/8 Conv. Code Rate",
                                 "8/9 Conv. Code Rate", "3/5 Conv. Code Rate", "4/5 Conv. Code Rate",
                                 "9/10 Conv. Code Rate"};
  inner.insert(inner.end(), kReserved.begin(), kReserved.end());
  inner.push_back("No Conv. Coding");
  const ColumnCase cases[] = {
      {0, "TS-ID", TCellEditor::IDText, {}},
      {1, "Net-ID", TCellEditor::IDText, {}},
      {2, "Org ID", TCellEditor::IDText, {}},
      {3, "Frequenz", TCellEditor::Text, {}},
      {4, "FEC Outer", TCellEditor::PickList, {"Not Defined", "No Outer FEC Coding", "RS(204/188)"}},
      {5, "Modulation", TCellEditor::PickList, {"Not Defined", "16 QAM", "32 QAM", "64 QAM", "128 QAM", "256 QAM"}},
      {6, "Symbolrate", TCellEditor::Text, {}},
      {7, "FEC Inner", TCellEditor::PickList, inner},
  };
  // Builds the grid with no streams in the project; columns and pick lists do not depend on rows.
  TStreamGridTable grid(editor, TNetworkType::Cable);
  ExpectColumns(grid, cases);
  // The five reserved entries all store code 10.
  EXPECT_EQ(Codes(grid.PickList(7)), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10, 10, 15}));
}

// The terrestrial grid: the DVB-T columns, then "System", then the columns used only by DVB-T2
// rows.
TEST_F(GridTest, TerrestrialColumns) {
  const ColumnCase cases[] = {
      {0, "TS-ID", TCellEditor::IDText, {}},
      {1, "Net-ID", TCellEditor::IDText, {}},
      {2, "Org ID", TCellEditor::IDText, {}},
      {3, "Frequenz", TCellEditor::Text, {}},
      {4, "Bandbreite", TCellEditor::PickList, {"8 MHz", "7 MHz", "6 MHz", "5 MHz"}},
      {5, "Priorität", TCellEditor::PickList, {"LP (Low Priority)", "HP (High Priority)"}},
      {6, "TSI", TCellEditor::Text, {}},
      {7, "MFI", TCellEditor::Text, {}},
      {8, "Konstellation", TCellEditor::PickList, {"QPSK", "16 QAM", "64 QAM"}},
      {9, "Hierarchie", TCellEditor::PickList,
       {"Non Hierarchical, Native Interleaver", "Alpha = 1, Native Interleaver", "Alpha = 2, Native Interleaver",
        "Alpha = 4, Native Interleaver"}},
      {10, "HP Code Rate", TCellEditor::PickList, {"1/2", "2/3", "3/4", "5/6", "7/8"}},
      {11, "LP Code Rate", TCellEditor::PickList, {"1/2", "2/3", "3/4", "5/6", "7/8"}},
      {12, "Guard Int.", TCellEditor::PickList, {"1/32", "1/16", "1/8", "1/4"}},
      {13, "TransMode", TCellEditor::PickList, {"2k Mode", "8k Mode", "4k Mode"}},
      // The delivery system of each row, then the columns of DVB-T2 streams alone.
      {14, "System", TCellEditor::PickList, {"DVB-T", "DVB-T2"}},
      {15, "PLP-ID", TCellEditor::Text, {}},
      {16, "T2-System-ID", TCellEditor::IDText, {}},
      {17, "SISO/MISO", TCellEditor::PickList, {"SISO", "MISO"}},
      {18, "Weitere Freq.", TCellEditor::Text, {}},
      {19, "TFS", TCellEditor::Text, {}},
      {20, "Zellen", TCellEditor::Text, {}},
  };
  TStreamGridTable grid(editor, TNetworkType::Terrestrial);
  ExpectColumns(grid, cases);
  // Unlike every other pick list, "System" stores 1 and 2 rather than its positions, so the loop
  // below skips it.
  EXPECT_EQ(Codes(grid.PickList(14)), (std::vector<int32_t>{1, 2})) << "the kinds stored in a project";
  // Every other column's codes must equal the entries' positions 0, 1, 2 and so on; a text column
  // has an empty pick list and therefore an empty code list.
  for (const ColumnCase& c : cases) {
    if (c.column == 14) continue;
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < static_cast<int32_t>(c.pick.size()); ++i) codes.push_back(i);
    EXPECT_EQ(Codes(grid.PickList(c.column)), codes) << c.header;
  }
}

// Default cell texts of a fresh stream in the cable grid and in the terrestrial grid, for both a
// DVB-T and a DVB-T2 row.
TEST_F(GridTest, NewRowsShowTheirDefaults) {
  TStreamGridTable cable(editor, TNetworkType::Cable);
  // The stream is added after the grid exists, and the grid reads it with no notification call.
  editor.AddStream();
  std::vector<std::string> row;
  for (int c = 0; c < cable.ColumnCount(); ++c) row.push_back(U8(cable.Text(0, c)));
  // Frequency and symbol rate appear with three decimals and the comma separator set by the
  // fixture.
  EXPECT_EQ(row, (std::vector<std::string>{"0x0000", "0x0000", "0x0000", "0,000", "RS(204/188)", "256 QAM", "6,900",
                                           "Not Defined"}));

  // After the network type changes, the cable grid built earlier reports no rows.
  editor.SetNetworkType(TNetworkType::Terrestrial);
  TStreamGridTable terrestrial(editor, TNetworkType::Terrestrial);
  EXPECT_EQ(cable.RowCount(), 0u) << "the cable grid shows nothing in a terrestrial project";
  // This stream is read as record 0, and the DVB-T2 stream added next is read as record 1.
  editor.AddStream();
  row.clear();
  for (int c = 0; c < terrestrial.ColumnCount(); ++c) row.push_back(U8(terrestrial.Text(0, c)));
  EXPECT_EQ(row, (std::vector<std::string>{"0x0000", "0x0000", "0x0000", "0,000", "8 MHz", "HP (High Priority)", "1",
                                           "1", "64 QAM", "Non Hierarchical, Native Interleaver", "7/8", "7/8",
                                           "1/32", "8k Mode", "DVB-T", "", "", "", "", "", ""}));

  // A DVB-T2 row leaves the DVB-T columns empty and shows its own; the shared columns
  // show its own codes.
  editor.AddStream(TDeliveryKind::T2);
  row.clear();
  // The DVB-T2 row leaves the DVB-T columns 5 to 11 empty and shows DVB-T2 codes in the shared
  // guard-interval and mode columns.
  for (int c = 0; c < terrestrial.ColumnCount(); ++c) row.push_back(U8(terrestrial.Text(1, c)));
  EXPECT_EQ(row, (std::vector<std::string>{"0x0000", "0x0000", "0x0000", "0,000", "8 MHz", "", "", "", "", "", "", "",
                                           "1/128", "32k Mode", "DVB-T2", "0", "0x0000", "SISO", "0", "0", "0"}));
}

// ---------------------------------------------------------------- accepting texts

TEST_F(GridTest, IdColumnsTakeTheIdRule) {
  // Each ID column starts at 7, so a stored 7 after a case shows that the text was refused and the
  // value kept.
  struct Case {
    const char16_t* text;
    uint16_t stored;  // the value afterwards; 7 is the value before
    bool refused;
  } const cases[] = {
      {u"0x0001", 1, false}, {u"1", 1, false},      {u"0", 7, true},       {u"0x0000", 7, true},
      {u"65536", 7, true},   {u"Sport", 7, true},   {u"0xFFFF", 0xFFFF, false},
  };
  // The same cases run against TS-ID, Net-ID and Org ID; all three follow one rule, and 0 and
  // anything above 0xFFFF are refused.
  TStreamGridTable grid(editor, TNetworkType::Cable);
  editor.AddStream();
  TTransportStreamData& r = *editor.Stream(0);
  for (int column : {0, 1, 2}) {
    for (const Case& c : cases) {
      // All three IDs and the dialog record are reset before each case, so every case is judged on
      // its own.
      r.SetTSID(7);
      r.SetNetID(7);
      r.SetOrgNetID(7);
      dialogs.Clear();
      // SetText returns true only when the text was accepted.
      EXPECT_EQ(grid.SetText(0, column, c.text), !c.refused) << U8(c.text);
      uint16_t v = column == 0 ? r.TSID() : column == 1 ? r.NetID() : r.OrgNetID();
      EXPECT_EQ(v, c.stored) << column << " " << U8(c.text);
      // Each refusal shows exactly one Message box, and all three ID columns show the same text.
      EXPECT_EQ(Boxes(dialogs), c.refused ? std::vector<std::string>{Box(DialogKind::Message,
                                                                         "Eingegebene PID ist ungültig!")}
                                          : std::vector<std::string>{})
          << U8(c.text);
    }
  }
}

// Number columns parse with whatever decimal separator is current when SetText runs, and they
// display with it too.
TEST_F(GridTest, FrequencyAndSymbolRateUseTheUsersSeparator) {
  TStreamGridTable grid(editor, TNetworkType::Cable);
  editor.AddStream();
  auto& r = static_cast<TCableDescrData&>(*editor.Stream(0));

  // With '.', "346.25" is accepted and shown as "346.250", while "346,5" is refused with a single
  // ErrorOk box and the old frequency stays.
  SetDecimalSeparator(u'.');
  EXPECT_TRUE(grid.SetText(0, 3, u"346.25"));
  EXPECT_EQ(r.Freq(), 346.25L);
  EXPECT_EQ(U8(grid.Text(0, 3)), "346.250");
  EXPECT_FALSE(grid.SetText(0, 3, u"346,5"));
  EXPECT_EQ(r.Freq(), 346.25L);
  EXPECT_EQ(Boxes(dialogs), std::vector<std::string>{Box(DialogKind::ErrorOk, "Eingegebener Wert ist keine gültige Zahl!")});

  // Switching back to ',' takes effect on the very next edit, in the symbol rate column.
  SetDecimalSeparator(u',');
  dialogs.Clear();
  EXPECT_TRUE(grid.SetText(0, 6, u"6,875"));
  EXPECT_EQ(r.SymbRate(), 6.875L);
  EXPECT_EQ(U8(grid.Text(0, 6)), "6,875");
  EXPECT_FALSE(grid.SetText(0, 6, u"schnell"));
  EXPECT_EQ(r.SymbRate(), 6.875L);
  // The refused "schnell" adds exactly one box.
  EXPECT_EQ(dialogs.shown.size(), 1u);
  // No range is checked here; the build refuses what the descriptor cannot carry.
  EXPECT_TRUE(grid.SetText(0, 3, u"123456789"));
  EXPECT_EQ(r.Freq(), 123456789.0L);
}

// Columns 6 and 7 of the terrestrial grid take a byte, 0 to 255.
TEST_F(GridTest, TimeSlicingAndMpeFecTakeBytes) {
  editor.SetNetworkType(TNetworkType::Terrestrial);
  TStreamGridTable grid(editor, TNetworkType::Terrestrial);
  editor.AddStream();
  auto& r = static_cast<TTerrestrialDescrData&>(*editor.Stream(0));
  // Both fields are set to 1 before each case, so a stored 1 after a case marks a refusal.
  // Out-of-range text and non-numeric text each get their own message.
  struct Case {
    const char16_t* text;
    int stored;
    const char* message;
  } const cases[] = {
      {u"0", 0, nullptr},
      {u"255", 255, nullptr},
      {u"256", 1, "Eingegebener Wert ist ungültig (0..255)!"},
      {u"-1", 1, "Eingegebener Wert ist ungültig (0..255)!"},
      {u"viel", 1, "Eingegebener Wert ist keine gültige Zahl!"},
  };
  for (int column : {6, 7}) {
    for (const Case& c : cases) {
      r.SetTimeSliceIndicator(1);
      r.SetMpeFecIndictor(1);
      dialogs.Clear();
      // The return value goes unchecked here; the stored value and the box decide each case.
      grid.SetText(0, column, c.text);
      EXPECT_EQ(column == 6 ? r.TimeSliceIndicator() : r.MpeFecIndictor(), c.stored) << U8(c.text);
      EXPECT_EQ(Boxes(dialogs), c.message ? std::vector<std::string>{Box(DialogKind::ErrorOk, c.message)}
                                          : std::vector<std::string>{})
          << U8(c.text);
    }
  }
}

// A terrestrial network mixes DVB-T and DVB-T2 rows: "System" switches a row, the shared
// columns offer each row's own codes, and a column of the other system takes nothing.
TEST_F(GridTest, DvbT2RowsInTheTerrestrialGrid) {
  // One DVB-T stream with a TS-ID and a service, so the test can show that both survive a change
  // of system.
  editor.SetNetworkType(TNetworkType::Terrestrial);
  TStreamGridTable grid(editor, TNetworkType::Terrestrial);
  editor.AddStream();
  editor.Stream(0)->SetTSID(0x0401);
  editor.AddService(0, 0x01);
  // Cleared here so that Modified below reflects only the system change.
  editor.ResetModified();
  // Columns are looked up by key, not by position.
  const int system = grid.ColumnOf("system"), bandwidth = grid.ColumnOf("bandwidth"),
            priority = grid.ColumnOf("priority"), plp = grid.ColumnOf("plpId"), tfs = grid.ColumnOf("tfs"),
            cells = grid.ColumnOf("cells");

  // On a DVB-T row the PLP cell is not editable, and a text for it is refused.
  EXPECT_FALSE(grid.Editable(0, plp)) << "a DVB-T row has no PLP";
  EXPECT_FALSE(grid.SetText(0, plp, u"1"));
  // Choosing "DVB-T2" changes the record's kind in place, keeping its TS-ID and service list.
  EXPECT_TRUE(grid.SetText(0, system, u"DVB-T2"));
  EXPECT_TRUE(editor.Modified());
  ASSERT_EQ(editor.Stream(0)->Kind(), TDeliveryKind::T2);
  EXPECT_EQ(editor.Stream(0)->TSID(), 0x0401) << "the head stays";
  EXPECT_EQ(editor.Stream(0)->ServiceList().size(), 1u) << "the services stay";

  // CellPickList is per row: a DVB-T2 row offers two more bandwidths than the four of the column
  // list. "1,712 MHz" is stored as 5, its position in this list.
  EXPECT_EQ(Texts(grid.CellPickList(0, bandwidth)),
            (std::vector<std::string>{"8 MHz", "7 MHz", "6 MHz", "5 MHz", "10 MHz", "1,712 MHz"}));
  EXPECT_TRUE(grid.SetText(0, bandwidth, u"1,712 MHz"));
  EXPECT_EQ(static_cast<TT2DescrData&>(*editor.Stream(0)).Bandwidth(), 5);
  // Priority has no DVB-T2 meaning, so the cell is both empty and locked.
  EXPECT_FALSE(grid.Editable(0, priority));
  EXPECT_EQ(U8(grid.Text(0, priority)), "");
  // Cells are not edited inline, but ListField still hands out the list behind the cell.
  EXPECT_FALSE(grid.Editable(0, cells)) << "cells are edited in their dialog";
  EXPECT_NE(grid.ListField(0, cells), nullptr);

  // PLP-ID takes 0 to 255 and TFS takes 0 to 1. A refused case keeps the value from the accepted
  // case before it, so PLP ends at 255 and TFS at 1.
  struct Case {
    int column;
    const char16_t* text;
    const char* message;
  } const cases[] = {
      {plp, u"255", nullptr},
      {plp, u"256", "Eingegebener Wert ist ungültig (0..255)!"},
      {tfs, u"1", nullptr},
      {tfs, u"2", "Eingegebener Wert ist ungültig (0..1)!"},
  };
  for (const Case& c : cases) {
    dialogs.Clear();
    grid.SetText(0, c.column, c.text);
    EXPECT_EQ(Boxes(dialogs), c.message ? std::vector<std::string>{Box(DialogKind::ErrorOk, c.message)}
                                        : std::vector<std::string>{})
        << U8(c.text);
  }
  const auto& t2 = static_cast<TT2DescrData&>(*editor.Stream(0));
  EXPECT_EQ(t2.PlpId(), 255);
  EXPECT_EQ(t2.Tfs(), 1);

  // And back: DVB-T with its defaults.
  EXPECT_TRUE(grid.SetText(0, system, u"DVB-T"));
  // Going back to DVB-T shows DVB-T defaults again, and the DVB-T2 columns turn empty.
  EXPECT_EQ(U8(grid.Text(0, bandwidth)), "8 MHz");
  EXPECT_EQ(U8(grid.Text(0, plp)), "");
}

// Pick-list cells take either an entry text or a code, and both end up storing the entry's code.
TEST_F(GridTest, PickListsStoreTheCodeOfTheChosenEntry) {
  TStreamGridTable grid(editor, TNetworkType::Cable);
  editor.AddStream();
  auto& r = static_cast<TCableDescrData&>(*editor.Stream(0));
  // Code 10 is offered (by the reserved entries), so it is accepted.
  EXPECT_TRUE(grid.SetCode(0, 7, 10));
  EXPECT_EQ(r.FECIn(), 10);
  EXPECT_TRUE(grid.SetText(0, 7, u"No Conv. Coding"));
  EXPECT_EQ(r.FECIn(), 15);
  // This text matches all five reserved entries, and each of them stores 10.
  EXPECT_TRUE(grid.SetText(0, 7, u"Reserved For Future Use"));
  EXPECT_EQ(r.FECIn(), 10);
  // No free text, and no code the list does not offer.
  EXPECT_FALSE(grid.SetText(0, 5, u"1024 QAM"));
  EXPECT_FALSE(grid.SetCode(0, 5, 6));
  EXPECT_FALSE(grid.SetCode(0, 7, 12));
  EXPECT_FALSE(grid.SetCode(0, 3, 1)) << "a text column takes no code";
  // The refusals changed nothing: modulation still holds its default 5 ("256 QAM"), and no box was
  // shown.
  EXPECT_EQ(r.Modu(), 5);
  EXPECT_EQ(r.FECIn(), 10);
  EXPECT_TRUE(dialogs.shown.empty());
  // A stored code outside the list still shows its name.
  r.SetFECIn(12);
  EXPECT_EQ(U8(grid.Text(0, 7)), "Reserved For Future Use");
}

// Only an accepted edit that changes the stored value sets the project's Modified flag.
TEST_F(GridTest, AcceptedEditsMarkTheProjectModified) {
  TStreamGridTable grid(editor, TNetworkType::Cable);
  editor.AddStream();
  // "0x000C" after 12, and "346,000" after 346, parse to the values already stored, so they count
  // as no change.
  struct Case {
    int column;
    const char16_t* text;
    bool modifies;
  } const cases[] = {
      {0, u"0x0000", false},  // unchanged: not even the refusal of 0 comes up
      {0, u"0", false},       // refused
      {0, u"12", true},
      {0, u"0x000C", false},  // the same value in another form
      {3, u"346", true},
      {3, u"346,000", false},
      {5, u"64 QAM", true},
      {5, u"64 QAM", false},
  };
  // The flag is reset before each case, so each expectation covers that single edit.
  for (const Case& c : cases) {
    editor.ResetModified();
    grid.SetText(0, c.column, c.text);
    EXPECT_EQ(editor.Modified(), c.modifies) << c.column << " " << U8(c.text);
  }
  editor.ResetModified();
  // Code 3 is "64 QAM", already stored by the last case, so SetCode returns false and leaves
  // Modified clear.
  EXPECT_FALSE(grid.SetCode(0, 5, 3));
  EXPECT_FALSE(editor.Modified());
  // Code 1 differs from the default outer FEC code 2, so this one counts as an edit.
  EXPECT_TRUE(grid.SetCode(0, 4, 1));
  EXPECT_TRUE(editor.Modified());
  // Across all these cases only the refused "0" showed a box; the unchanged "0x0000" before it did
  // not.
  EXPECT_EQ(Boxes(dialogs), std::vector<std::string>{Box(DialogKind::Message, "Eingegebene PID ist ungültig!")});
}

// ---------------------------------------------------------------- sorting the stream grids

class StreamSortTest : public GridTest {
 protected:
  // Cable streams (TS-ID, frequency) in list order.
  void Add(std::initializer_list<std::pair<uint16_t, long double>> rows) {
    // AddStream returns the new record's index, which is used to set that stream's TS-ID and
    // frequency.
    for (auto [tsid, freq] : rows) {
      size_t i = editor.AddStream();
      editor.Stream(i)->SetTSID(tsid);
      editor.Stream(i)->SetFreq(freq);
    }
  }
  // TS-IDs in display order; each sort test reads its result from this column.
  std::vector<std::string> Shown() { return Column(grid, 0); }

  // A cable grid over the fixture's editor, built before any stream is added.
  TStreamGridTable grid{editor, TNetworkType::Cable};
};

// The grid starts with TS-ID ascending as its sort state, but rows keep list order until a click.
// Clicking the current sort column flips the direction.
TEST_F(StreamSortTest, FirstClickOnTsIdSortsDescending) {
  Add({{2, 346}, {3, 354}, {1, 362}});
  EXPECT_EQ(grid.Sort().Column, 0);
  EXPECT_TRUE(grid.Sort().Ascending);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0x0002", "0x0003", "0x0001"})) << "not sorted at start";

  editor.ResetModified();
  EXPECT_TRUE(grid.HeaderClick(0));
  EXPECT_FALSE(grid.Sort().Ascending);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0x0003", "0x0002", "0x0001"}));
  EXPECT_TRUE(editor.Modified()) << "the row order is part of the project";
  // RowOrder lists records in display order: TS-ID 3 is record 1, TS-ID 2 is record 0 and TS-ID 1
  // is record 2.
  EXPECT_EQ(editor.RowOrder(), (std::vector<int32_t>{1, 0, 2}));

  grid.HeaderClick(0);
  EXPECT_TRUE(grid.Sort().Ascending);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0x0001", "0x0002", "0x0003"}));
  // The records keep their list order, which is the NIT's.
  EXPECT_EQ(editor.Stream(0)->TSID(), 2);
  EXPECT_EQ(editor.Stream(2)->TSID(), 1);
}

// Columns 1, 4 and 7 do not sort: a click on one returns false, clears the sort column to -1, and
// leaves both the rows and Modified untouched.
TEST_F(StreamSortTest, ColumnsThatDoNotSortClearTheMarker) {
  Add({{2, 346}, {3, 354}, {1, 362}});
  for (int column : {1, 4, 7}) {
    grid.HeaderClick(0);  // some sort column
    const auto before = Shown();
    editor.ResetModified();
    EXPECT_FALSE(grid.HeaderClick(column));
    EXPECT_EQ(grid.Sort().Column, -1) << column;
    EXPECT_EQ(Shown(), before) << column;
    EXPECT_FALSE(editor.Modified());
  }
  // Without a sort column any click starts ascending.
  grid.HeaderClick(0);
  EXPECT_TRUE(grid.Sort().Ascending);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0x0001", "0x0002", "0x0003"}));
}

TEST_F(StreamSortTest, FirstClickOnAnotherColumnSortsAscending) {
  // Frequencies 362, 346 and 354 sort ascending to TS-IDs 2, 3, 1, and the second click reverses
  // that to 1, 3, 2.
  Add({{1, 362}, {2, 346}, {3, 354}});
  grid.HeaderClick(3);
  EXPECT_EQ(grid.Sort().Column, 3);
  EXPECT_TRUE(grid.Sort().Ascending);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0x0002", "0x0003", "0x0001"}));
  grid.HeaderClick(3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0x0001", "0x0003", "0x0002"}));
}

// Every case clicks a column other than the previous one, so each first click sorts ascending.
// Rows with equal keys keep the order of the previous display.
TEST_F(StreamSortTest, SortableColumnsAndTheirKeys) {
  Add({{1, 346.0L}, {2, 346.2L}, {3, 345.9L}, {4, 330.0L}});
  auto cable = [&](size_t i) -> TCableDescrData& { return static_cast<TCableDescrData&>(*editor.Stream(i)); };
  // Org IDs 3, 1, 2, 1 sort to TS-IDs 2, 4, 3, 1, because TS-ID 2 was shown before TS-ID 4.
  // Modulation codes 1, 5, 5, 3 then put 1 and 4 first, followed by 2 before 3 as in the frequency
  // order.
  const uint16_t onid[] = {3, 1, 2, 1};
  const uint8_t modu[] = {1, 5, 5, 3};
  const long double rate[] = {6.9L, 5.0L, 4.0L, 8.0L};
  for (size_t i = 0; i < 4; ++i) {
    cable(i).SetOrgNetID(onid[i]);
    cable(i).SetModu(modu[i]);
    cable(i).SetSymbRate(rate[i]);
  }
  struct Case {
    int column;
    std::vector<std::string> ascending;  // TS-IDs after the first click
  } const cases[] = {
      {2, {"0x0002", "0x0004", "0x0003", "0x0001"}},
      // 346.0, 346.2 and 345.9 lie less than half a MHz apart: equal keys keep their rows.
      {3, {"0x0004", "0x0002", "0x0003", "0x0001"}},
      {5, {"0x0001", "0x0004", "0x0002", "0x0003"}},
      {6, {"0x0003", "0x0002", "0x0001", "0x0004"}},
      {0, {"0x0001", "0x0002", "0x0003", "0x0004"}},
  };
  for (const Case& c : cases) {
    grid.HeaderClick(c.column);
    EXPECT_EQ(Shown(), c.ascending) << c.column;
  }
}

TEST_F(StreamSortTest, FrequencyKeysRoundTiesToEven) {
  // 346.5 - 346.0 and 344.5 - 345.0 round to 0: equal keys keep their rows. Rounding
  // halves away from zero would put 0x0002 before 0x0001 and 0x0004 before 0x0003.
  Add({{1, 346.5L}, {2, 346.0L}, {3, 344.5L}, {4, 345.0L}});
  // Ascending puts the 344.5/345 tie before the 346.5/346 tie. Descending swaps the groups, but
  // each tie keeps the order of the display before it.
  grid.HeaderClick(3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0x0003", "0x0004", "0x0001", "0x0002"}));
  grid.HeaderClick(3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"0x0001", "0x0002", "0x0003", "0x0004"}));
}

// Terrestrial sorts only columns 0, 2 and 3. Cable additionally sorts columns 5 and 6 (modulation
// and symbol rate).
TEST_F(StreamSortTest, TerrestrialGridSortsTsIdOrgIdAndFrequencyOnly) {
  editor.SetNetworkType(TNetworkType::Terrestrial);
  TStreamGridTable terrestrial(editor, TNetworkType::Terrestrial);
  for (int c = 0; c < terrestrial.ColumnCount(); ++c)
    EXPECT_EQ(terrestrial.Sortable(c), c == 0 || c == 2 || c == 3) << c;
  for (int c = 0; c < grid.ColumnCount(); ++c)
    EXPECT_EQ(grid.Sortable(c), c == 0 || c == 2 || c == 3 || c == 5 || c == 6) << c;
}

// Clicking twice on TS-ID gives ascending rows, while the NIT is still built in record order 2, 3,
// 1.
TEST_F(StreamSortTest, SortedRowsDoNotChangeTheNitAndAreSavedWithTheProject) {
  Add({{2, 346}, {3, 354}, {1, 362}});
  grid.HeaderClick(0);
  grid.HeaderClick(0);  // ascending: records 2, 0, 1
  ASSERT_TRUE(Build());
  std::vector<uint16_t> nit;
  for (const auto& e : BuiltSection(0).TSEntry) nit.push_back(e->TSID());
  EXPECT_EQ(nit, (std::vector<uint16_t>{2, 3, 1}));

  // Saves to memory and loads into a second editor. The loaded grid shows the sorted rows, while
  // its record 0 is still TS-ID 2, so the row order is saved alongside the records.
  TMemoryStream stream;
  ASSERT_TRUE(editor.SaveConfiguration(&stream));
  TNitEditor loaded(editor.Paths());
  loaded.SetModulatorAddress("0.0.0.0");
  loaded.StoreLastIPOnClose = false;
  // Rewinds the stream, since saving left the position at its end.
  stream.Seek(0);
  ASSERT_TRUE(loaded.LoadConfiguration(&stream, 2, 2));
  TStreamGridTable shown(loaded, TNetworkType::Cable);
  EXPECT_EQ(Column(shown, 0), (std::vector<std::string>{"0x0001", "0x0002", "0x0003"}));
  EXPECT_EQ(loaded.Stream(0)->TSID(), 2);
}

// ---------------------------------------------------------------- services

class ServiceGridTest : public GridTest {
 protected:
  // Every service test works on one stream, and the grid shows that stream.
  ServiceGridTest() {
    editor.AddStream();
    grid.SetStream(0);
  }
  // ServiceAppended tells the grid that a record was added, so it gets a row; the reference is
  // looked up by the index AddService returns.
  TServiceData& Add(uint8_t type = 0x01) {
    size_t i = editor.AddService(0, type);
    grid.ServiceAppended();
    return Service(0, i);
  }

  TServiceGridTable grid{editor};
};

TEST_F(ServiceGridTest, Columns) {
  // The types of the presets' list, each as "0x01 Digital Television Service".
  std::vector<std::string> kServiceTypes;
  // The "Typ" list is built from the presets' types, each shown as code and name.
  for (uint8_t type : OtherServiceTypes()) kServiceTypes.push_back(U8(OtherServiceTypeText(type)));
  ASSERT_EQ(kServiceTypes.front(), "0x01 Digital Television Service");
  const ColumnCase cases[] = {
      {0, "Service Name", TCellEditor::Text, {}},       {1, "Service ID", TCellEditor::IDText, {}},
      {2, "Sichtbar", TCellEditor::PickList, {"Nein", "Ja"}}, {3, "Kanal Nummer", TCellEditor::Text, {}},
      {4, "HD Kanal Nummer", TCellEditor::Text, {}},    {5, "Kanal Liste", TCellEditor::PickList, {"keine Liste"}},
      {6, "Typ", TCellEditor::PickList, kServiceTypes},
  };
  ExpectColumns(grid, cases);
  // Channel lists show as "id - name" in the order they were added, followed by "keine Liste" with
  // code -1. The list with id -1 therefore shares its code with "keine Liste".
  AddChannelList(12, u"Sport", 0);
  AddChannelList(-1, u"", 0);
  AddChannelList(3, u"Kids 1", 0);
  EXPECT_EQ(Texts(grid.PickList(5)), (std::vector<std::string>{"12 - Sport", "-1 - ", "3 - Kids 1", "keine Liste"}));
  EXPECT_EQ(Codes(grid.PickList(5)), (std::vector<int32_t>{12, -1, 3, -1}));
}

TEST_F(ServiceGridTest, CellTexts) {
  TServiceData& s = Add();
  // The stored name begins with control character 0x86 and a bracketed part; neither appears in
  // the cell, which shows " Sport".
  s.SetServiceName(u"\u0086[0x0012] Sport");
  s.SetServiceID(0x00FF);
  s.SetLogicalNumber(7);
  s.SetHDSimulLogicalNumber(107);
  std::vector<std::string> row;
  for (int c = 0; c < grid.ColumnCount(); ++c) row.push_back(U8(grid.Text(0, c)));
  EXPECT_EQ(row, (std::vector<std::string>{" Sport", "0x00FF", "Ja", "7", "107", "", "0x01 Digital Television Service"}));
  // "Sichtbar" shows "Ja" or "Nein" from the service's visible flag.
  s.SetVisible(false);
  EXPECT_EQ(U8(grid.Text(0, 2)), "Nein");
}

// Service ID takes 1 to 0xFFFF. Both channel number columns take 0 to 16383, and a word is refused
// rather than read as 0.
TEST_F(ServiceGridTest, ServiceIdAndChannelNumberRules) {
  TServiceData& s = Add();
  struct Case {
    int column;
    const char16_t* text;
    int32_t stored;  // 5 before each edit
    const char* message;
  } const cases[] = {
      {1, u"0x0001", 1, nullptr},
      {1, u"0xFFFF", 0xFFFF, nullptr},
      {1, u"0", 5, "Eingegebene Service-ID ist ungültig!"},
      {1, u"65536", 5, "Eingegebene Service-ID ist ungültig!"},
      {1, u"ARD", 5, "Eingegebene Service-ID ist ungültig!"},
      {3, u"ARD", 5, "Eingegebene Kanal-Nummer ist ungültig (0..16383)!"},  // a word is no channel 0
      {3, u"16383", 16383, nullptr},
      {3, u"16384", 5, "Eingegebene Kanal-Nummer ist ungültig (0..16383)!"},
      {3, u"-1", 5, "Eingegebene Kanal-Nummer ist ungültig (0..16383)!"},
      {4, u"ARD", 5, "Eingegebene Kanal-Nummer ist ungültig (0..16383)!"},
      {4, u"16384", 5, "Eingegebene Kanal-Nummer ist ungültig (0..16383)!"},
      {4, u"-1", 5, "Eingegebene Kanal-Nummer ist ungültig (0..16383)!"},
  };
  for (const Case& c : cases) {
    // All three fields are reset to 5 before each case, so a stored 5 marks a refusal.
    s.SetServiceID(5);
    s.SetLogicalNumber(5);
    s.SetHDSimulLogicalNumber(5);
    dialogs.Clear();
    grid.SetText(0, c.column, c.text);
    int32_t v = c.column == 1 ? s.ServiceID() : c.column == 3 ? s.LogicalNumber() : s.HDSimulLogicalNumber();
    EXPECT_EQ(v, c.stored) << c.column << " " << U8(c.text);
    EXPECT_EQ(Boxes(dialogs), c.message ? std::vector<std::string>{Box(DialogKind::Message, c.message)}
                                        : std::vector<std::string>{})
        << c.column << " " << U8(c.text);
  }
}

// A typed name goes to the display name, the Unicode original and the single-byte original. In the
// single-byte form, the character with no single-byte code becomes '?', as the expected RawString
// shows.
TEST_F(ServiceGridTest, NameIsStoredAsTypedInAllThreeForms) {
  TServiceData& s = Add();
  editor.ResetModified();
  EXPECT_TRUE(grid.SetText(0, 0, u"Caf\u00E9 \u20AC \u0416"));
  EXPECT_EQ(s.ServiceName(), u"Caf\u00E9 \u20AC \u0416");
  EXPECT_EQ(s.OrgServiceNameUni(), u"Caf\u00E9 \u20AC \u0416");
  EXPECT_EQ(s.OrgServiceName(), RawString("Caf\xE9 \x80 ?"));
  EXPECT_TRUE(editor.Modified());
}

// An automatic service locks its name and ID columns (0 and 1), while the rest stay editable.
TEST_F(ServiceGridTest, AutomaticServicesKeepNameAndId) {
  TServiceData& s = Add();
  s.SetAuto(1);
  s.SetServiceName(u"Auto");
  for (int c = 0; c < grid.ColumnCount(); ++c) EXPECT_EQ(grid.Editable(0, c), c >= 2) << c;
  // These edits are refused without any box, and name and ID keep what they held.
  EXPECT_FALSE(grid.SetText(0, 0, u"Neu"));
  EXPECT_FALSE(grid.SetText(0, 1, u"0x0010"));
  EXPECT_TRUE(grid.SetText(0, 3, u"9"));
  EXPECT_EQ(s.ServiceName(), u"Auto");
  EXPECT_EQ(s.ServiceID(), 0xFFFF);
  EXPECT_TRUE(dialogs.shown.empty());
  // Once Auto is cleared, the name column accepts text again.
  s.SetAuto(0);
  EXPECT_TRUE(grid.SetText(0, 0, u"Neu"));
}

// Both pick-list columns accept text or code. "Vielleicht" and code 4 are refused: the first is
// not an entry, and no channel list has id 4.
TEST_F(ServiceGridTest, VisibleAndChannelListPickLists) {
  TServiceData& s = Add();
  AddChannelList(3, u"Kids", 0);
  AddChannelList(12, u"Sport", 0);
  EXPECT_TRUE(grid.SetText(0, 2, u"Nein"));
  EXPECT_FALSE(s.Visible());
  EXPECT_TRUE(grid.SetCode(0, 2, 1));
  EXPECT_TRUE(s.Visible());
  EXPECT_FALSE(grid.SetText(0, 2, u"Vielleicht"));
  EXPECT_TRUE(s.Visible());

  EXPECT_TRUE(grid.SetText(0, 5, u"12 - Sport"));
  EXPECT_EQ(s.ChannelListID(), 12);
  EXPECT_EQ(U8(grid.Text(0, 5)), "12 - Sport");
  EXPECT_TRUE(grid.SetCode(0, 5, 3));
  EXPECT_EQ(s.ChannelListID(), 3);
  EXPECT_FALSE(grid.SetCode(0, 5, 4)) << "no such list";
  EXPECT_EQ(s.ChannelListID(), 3);
}

// Drawing a channel-list cell whose list no longer exists shows it empty and writes -1 back into
// the service. Reading Text therefore changes the record.
TEST_F(ServiceGridTest, ChannelListCellOfADeletedListIsEmptiedWhenDrawn) {
  TServiceData& s = Add();
  AddChannelList(12, u"Sport", 0);
  s.SetChannelListID(12);
  editor.ChannelList().clear();
  EXPECT_EQ(s.ChannelListID(), 12) << "deleting the list leaves the service alone";
  EXPECT_EQ(U8(grid.Text(0, 5)), "");
  EXPECT_EQ(s.ChannelListID(), -1);
}

TEST_F(ServiceGridTest, Icons) {
  struct Case {
    uint8_t type;
    bool visible;
    int image;
  } const cases[] = {
      {0x01, true, kImageTV},     {0x01, false, kImageTVHidden}, {0x19, true, kImageTV},
      {0x0A, false, kImageRadioHidden}, {0x0C, true, kImageData}, {0x10, false, kImageDataHidden},
      {0x0E, false, kImageNone},  {0x0E, true, kImageNone},     {0x00, false, kImageNone},
  };
  for (const Case& c : cases) {
    // The grid is detached with -1 while ClearServices empties the list, then refilled from stream
    // 0, so each case starts with exactly one row.
    grid.SetStream(-1);
    editor.Stream(0)->ClearServices();
    grid.SetStream(0);
    Add(c.type).SetVisible(c.visible);
    // Only column 0 carries an icon, chosen from the service type and the visible flag; some types
    // get none at all.
    EXPECT_EQ(grid.ImageIndex(0, 0), c.image) << int{c.type} << " " << c.visible;
    for (int column = 1; column < grid.ColumnCount(); ++column) EXPECT_EQ(grid.ImageIndex(0, column), kImageNone);
  }
}

// Every service column sorts. Each column is clicked twice and compared by Service ID, and ties
// keep the previous display order.
TEST_F(ServiceGridTest, SortingEveryColumn) {
  struct Row {
    const char16_t* name;
    uint16_t id;
    bool visible;
    int32_t lcn, hd, list;
  } const rows[] = {
      {u"\u0086zdf", 0x30, true, 2, -1, 5},
      {u"ARD", 0x10, false, -1, 7, -1},
      {u"arte", 0x20, true, 1, 3, 2},
      {u"Bibel TV", 0x40, false, 3, 1, 9},
  };
  for (const Row& r : rows) {
    TServiceData& s = Add();
    s.SetServiceName(r.name);
    s.SetServiceID(r.id);
    s.SetVisible(r.visible);
    s.SetLogicalNumber(r.lcn);
    s.SetHDSimulLogicalNumber(r.hd);
    s.SetChannelListID(r.list);
  }
  // Reads IDs in display order, cut to their last two digits.
  auto ids = [&] {
    std::vector<std::string> out = Column(grid, 1);
    for (std::string& s : out) s = s.substr(4);  // "0x0030" -> "30"
    return out;
  };
  using V = std::vector<std::string>;
  struct Case {
    int column;
    V first, second;  // ids after the first and the second click
  } const cases[] = {
      // Names without control characters and ASCII case: ARD, arte, Bibel TV, zdf.
      {0, {"30", "40", "20", "10"}, {"10", "20", "40", "30"}},  // column 0 starts as the sort column
      {1, {"10", "20", "30", "40"}, {"40", "30", "20", "10"}},
      {2, {"30", "20", "40", "10"}, {"40", "10", "30", "20"}},
      // -1 stays last in both directions.
      {3, {"20", "30", "40", "10"}, {"40", "30", "20", "10"}},
      {4, {"40", "20", "10", "30"}, {"10", "20", "40", "30"}},
      {5, {"20", "30", "40", "10"}, {"40", "30", "20", "10"}},
  };
  // Column 0 starts as the sort column, so its first click sorts descending. Every later column
  // begins ascending on its first click and flips on its second.
  for (const Case& c : cases) {
    grid.HeaderClick(c.column);
    EXPECT_EQ(ids(), c.first) << c.column;
    grid.HeaderClick(c.column);
    EXPECT_EQ(ids(), c.second) << c.column;
  }
  // Services keep their list order after every sort.
  EXPECT_EQ(Service(0, 0).ServiceID(), 0x30) << "the services keep their list order";
}

// With the EACEM numbering variant, the built stream loop carries EACEM logical channel
// descriptors.
TEST_F(ServiceGridTest, SortingLeavesTheNitInTheOrderServicesWereAdded) {
  SetOptions(false, true, false, TLcnVariant::EACEM);
  for (int32_t lcn : {30, 10, 20}) {
    TServiceData& s = Add();
    s.SetServiceID(static_cast<uint16_t>(lcn));
    s.SetLogicalNumber(lcn);
  }
  // The grid shows the numbers ascending, but the descriptor lists them in the order the services
  // were added.
  grid.HeaderClick(3);
  EXPECT_EQ(Column(grid, 3), (std::vector<std::string>{"10", "20", "30"}));
  ASSERT_TRUE(Build());
  const auto& loop = BuiltSection(0).TSEntry.at(0)->TSDescriptor;
  std::vector<uint16_t> numbers;
  // dynamic_cast keeps only EACEM logical channel descriptors from the stream's descriptor loop.
  for (const auto& d : loop)
    if (auto* lcd = dynamic_cast<const TEacemLogicalChannelDescriptor*>(d.get()))
      for (const auto& e : lcd->LogChEntry) numbers.push_back(e.ChannelNo);
  EXPECT_EQ(numbers, (std::vector<uint16_t>{30, 10, 20}));
}

TEST_F(ServiceGridTest, RowsFollowAddedAndRemovedServices) {
  for (uint16_t id : {3, 1, 2}) Add().SetServiceID(id);
  // Three clicks on column 1 leave it ascending: IDs 1, 2, 3 sit in records 1, 2, 0.
  grid.HeaderClick(1);  // rows show records 1, 2, 0
  grid.HeaderClick(1);
  grid.HeaderClick(1);
  EXPECT_EQ(grid.Order(), (std::vector<int32_t>{1, 2, 0}));
  // The service goes from the list first, then ServiceRemoved drops its row and renumbers higher
  // records: {1, 2, 0} becomes {2, 0}, then {1, 0}.
  editor.DeleteService(0, 1);
  grid.ServiceRemoved(1);
  EXPECT_EQ(grid.Order(), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"0x0002", "0x0003"}));
  // ServiceAppended places the new row last instead of sorting it in.
  Add().SetServiceID(9);
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"0x0002", "0x0003", "0x0009"})) << "a new row goes last";
  // A refill shows list order again, and the sort state stays.
  grid.SetStream(0);
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"0x0003", "0x0002", "0x0009"}));
  EXPECT_EQ(grid.Sort().Column, 1);
}

}  // namespace
}  // namespace quillon::test
