// The findings of the project check on the grids' cells, and the box after an import.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "check/project_check.h"
#include "editor/finding_marks.h"
#include "editor/project_session.h"
#include "editor/service_grid.h"
#include "editor/stream_grid.h"
#include "editor_fixture.h"

namespace quillon::test {
namespace {

using Col = TServiceGridTable::Col;

// Findings become cell marks through two callbacks: one maps a stream place to a stream-grid
// column, and the other maps a service field to a service-grid column.
class FindingMarksTest : public EditorTest {
 protected:
  // The grids' own mapping of fields to columns, every column shown.
  TFindingMarks MarksOf(const std::vector<TFinding>& findings) {
    TFindingMarks marks;
    // The stream grid is built for the editor's current network type, because a stream's columns
    // depend on its delivery system.
    const TStreamGridTable streams(editor, editor.NetworkType());
    marks.Assign(
        editor.Project(), findings,
        [&](const TFindingPlace& p) { return streams.ColumnOfKey(static_cast<size_t>(p.Stream), p.Field); },
        [](const TFindingPlace& p) { return TServiceGridTable::ColumnOfKey(p.Field); });
    return marks;
  }
};

// What a cell shows: the worst severity there, or none.
std::optional<TSeverity> SeverityOf(const TCellMark* mark) {
  // A null mark means the cell shows nothing. Otherwise Severity is the worst of the cell's
  // findings.
  return mark ? std::optional(mark->Severity) : std::nullopt;
}

// The first two streams both carry LCN 1 on service 0x0101 and share 346 MHz, and the third has no
// services and its own frequency. Expected marks: the LCN collision is an error on both services,
// the shared frequency is a warning on both streams, and the empty stream gets a note on its first
// cell.
TEST_F(FindingMarksTest, ACheckedProjectMarksTheCellsItsFindingsNameInBothRecordsOfACollision) {
  SetOptions(true, true, false);
  AddStream(0x0001, 2);                   // LCN 1, 2
  AddStream(0x0002, 1);                   // LCN 1 again, on the same frequency
  AddStream(0x0003, 0).SetFreq(354.0L);  // no services
  const std::vector<TFinding> findings = CheckProject(editor.Project());
  const TFindingMarks marks = MarksOf(findings);
  // The frequency column is looked up rather than fixed. It must lie past column 0 so that it
  // differs from the whole-record cell.
  const int frequency = TStreamGridTable(editor, TNetworkType::Cable).ColumnOf("frequency");
  ASSERT_GE(frequency, 1);

  struct Case {
    const char* what;
    int32_t stream, service;  // service -1: the stream grid's cell
    int column;
    std::optional<TSeverity> shown;
  };
  const Case cases[] = {
      {"the second service with the number", 1, 0, Col::kLCN, TSeverity::Error},
      {"the first service with the number", 0, 0, Col::kLCN, TSeverity::Error},
      {"its other cells", 0, 0, Col::kName, std::nullopt},
      {"a service with a number of its own", 0, 1, Col::kLCN, std::nullopt},
      {"the second stream on the frequency", 1, -1, frequency, TSeverity::Warning},
      {"the first stream on the frequency", 0, -1, frequency, TSeverity::Warning},
      {"a stream without services, as a whole: its first cell", 2, -1, 0, TSeverity::Note},
      {"its frequency", 2, -1, frequency, std::nullopt},
      {"a service's finding leaves its stream's row alone", 1, -1, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SeverityOf(c.service < 0 ? marks.StreamCell(c.stream, c.column)
                                       : marks.ServiceCell(c.stream, c.service, c.column)),
              c.shown);
  }
  // The finding's own cell says what is wrong; the other record's cell says where it is.
  EXPECT_EQ(marks.ServiceCell(1, 0, Col::kLCN)->ToolTip,
            "Fehler: Die Kanalnummer 1 hat auch Transportstrom 1 (TSID 0x0001), Service 0x0101.");
  // In the other record's cell, the message is prefixed with the place the finding belongs to, so
  // it can be read without the first row.
  EXPECT_EQ(marks.ServiceCell(0, 0, Col::kLCN)->ToolTip,
            "Fehler: Transportstrom 2 (TSID 0x0002), Service 0x0101: Die Kanalnummer 1 hat auch Transportstrom 1 "
            "(TSID 0x0001), Service 0x0101.");
  EXPECT_EQ(CountFindings(findings), (TFindingCounts{1, 2, 1}));  // and the unnamed network
}

// Findings are known by their index in the vector. A cell keeps the indices of every finding that
// touches it, its worst severity, and a tooltip with one line per finding in index order.
TEST_F(FindingMarksTest, ACellShowsItsWorstFindingAndEveryFindingOnceAndWholeRecordsInTheirFirstCell) {
  AddStream(0x0001, 2);
  const auto service = [](int32_t s, std::string field) {
    return TFindingPlace{TFindingScope::Service, 0, s, -1, std::move(field)};
  };
  // Finding 1 names service 0 as its second place, so it marks both services. Finding 2 has no
  // field, so it marks its whole row.
  const std::vector<TFinding> findings = {
      {TSeverity::Note, TFindingKind::HdLcnReplaces, service(0, "hdLcn"), std::nullopt, "eins"},
      {TSeverity::Error, TFindingKind::DuplicateHdLcn, service(1, "hdLcn"), service(0, "hdLcn"), "zwei"},
      {TSeverity::Warning, TFindingKind::LcnZero, service(1, ""), std::nullopt, "drei"},
      // Places the grids have no cell for.
      {TSeverity::Error, TFindingKind::BuildFailed, {}, std::nullopt, "Netzwerk"},
      {TSeverity::Warning, TFindingKind::EmptyChannelList, {TFindingScope::ChannelList, -1, -1, 0, ""}, std::nullopt, "Liste"},
      {TSeverity::Error, TFindingKind::DuplicateLcn, service(7, "lcn"), std::nullopt, "vorbei"},
      {TSeverity::Error, TFindingKind::DuplicateLcn, {TFindingScope::Stream, 4, -1, -1, ""}, std::nullopt, "vorbei"},
  };
  // The HD column is not shown: its findings go to the first cell of their row.
  TFindingMarks marks;
  // Returning -1 for hdLcn means no column, so those findings fall back to the first cell of their
  // row, the name column.
  marks.Assign(editor.Project(), findings, nullptr, [](const TFindingPlace& p) {
    return p.Field == "hdLcn" ? -1 : TServiceGridTable::ColumnOfKey(p.Field);
  });

  const TCellMark* first = marks.ServiceCell(0, 0, Col::kName);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Severity, TSeverity::Error);
  // Service 0 holds finding 0 at its own place and finding 1 as a second place. Findings 3 to 6
  // name places that have no cell (the network, a channel list, a service 7 and a stream 4 that do
  // not exist), so they mark nothing.
  EXPECT_EQ(first->Findings, (std::vector<size_t>{0, 1}));
  // The note comes first although the error sets the severity, because lines follow finding order.
  // Only the line for a second place carries the place prefix.
  EXPECT_EQ(first->ToolTip, "Hinweis: eins\nFehler: Transportstrom 1 (TSID 0x0001), Service 0x0102: zwei");
  const TCellMark* second = marks.ServiceCell(0, 1, Col::kName);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Severity, TSeverity::Error);
  EXPECT_EQ(second->Findings, (std::vector<size_t>{1, 2}));
  EXPECT_EQ(marks.ServiceCell(0, 0, Col::kHDLCN), nullptr);
  // Findings placed on services never reach the stream grid.
  EXPECT_EQ(marks.StreamCell(0, 0), nullptr);

  // A finding whose two places are one cell marks it once.
  marks.Assign(editor.Project(), {{TSeverity::Error, TFindingKind::DuplicateLcn, service(0, "lcn"), service(0, "lcn"), "x"}},
               nullptr, [](const TFindingPlace& p) { return TServiceGridTable::ColumnOfKey(p.Field); });
  // There is no repeated line and no place prefix, since the cell is the finding's own place.
  EXPECT_EQ(marks.ServiceCell(0, 0, Col::kLCN)->ToolTip, "Fehler: x");
}

// Column lookup works per stream. A key maps to a column only when that stream's delivery system
// has the field. It gives -1 for an unknown key, a stream index past the end, or a grid of another
// network type.
TEST_F(FindingMarksTest, FieldsGoToTheColumnsOfEachStreamsDeliverySystem) {
  editor.SetNetworkType(TNetworkType::Terrestrial);
  const size_t t = editor.AddStream(TDeliveryKind::Terrestrial);
  const size_t t2 = editor.AddStream(TDeliveryKind::T2);
  const TStreamGridTable grid(editor, TNetworkType::Terrestrial);
  EXPECT_EQ(grid.ColumnOfKey(t, "tsid"), grid.ColumnOf("tsid"));
  EXPECT_EQ(grid.ColumnOfKey(t2, "frequency"), grid.ColumnOf("frequency"));
  EXPECT_EQ(grid.ColumnOfKey(t2, "cells"), grid.ColumnOf("cells"));
  EXPECT_EQ(grid.ColumnOfKey(t, "cells"), -1);  // a DVB-T stream has none
  EXPECT_EQ(grid.ColumnOfKey(t, "nothing"), -1);
  EXPECT_EQ(grid.ColumnOfKey(9, "tsid"), -1);
  // The cable grid shows no row of a terrestrial network.
  EXPECT_EQ(TStreamGridTable(editor, TNetworkType::Cable).ColumnOfKey(t, "tsid"), -1);

  // Service fields map to fixed columns whatever the stream. An empty key and a stream field give
  // -1.
  const std::pair<const char*, int> services[] = {
      {"name", Col::kName}, {"type", Col::kType}, {"id", Col::kServiceID}, {"visible", Col::kVisible},
      {"lcn", Col::kLCN}, {"hdLcn", Col::kHDLCN}, {"channelList", Col::kChannelList}, {"", -1}, {"tsid", -1}};
  for (const auto& [field, column] : services) EXPECT_EQ(TServiceGridTable::ColumnOfKey(field), column) << field;
}

// The text names the file and the total count, then lists at most the given number of warnings as
// 'place: text'. It ends with a count of the rest only when some were left out.
TEST(ImportWarningsTextTest, ListsTheFirstWarningsAndCountsTheRest) {
  const std::vector<TImportWarning> warnings = {
      {"Netzwerk", "eins"}, {"Transportstrom 1 (TSID 0x0001)", "zwei"}, {"Transportstrom 2 (TSID 0x0002)", "drei"}};
  const std::string head =
      "Die NIT aus „/a/b.ts“ ist als neues Projekt geöffnet, noch nicht gespeichert. Was das Projekt nicht oder "
      "nur anders übernommen hat (3), prüfen Sie vor dem Senden:\n\n";
  EXPECT_EQ(ImportWarningsText("/a/b.ts", warnings, 2),
            head + "Netzwerk: eins\nTransportstrom 1 (TSID 0x0001): zwei\n… und 1 weitere.");
  EXPECT_EQ(ImportWarningsText("/a/b.ts", warnings, 3),
            head + "Netzwerk: eins\nTransportstrom 1 (TSID 0x0001): zwei\nTransportstrom 2 (TSID 0x0002): drei");
}

}  // namespace
}  // namespace quillon::test
