/*
 * Checks the byte block a TNitEditor saves for a project and how LoadConfiguration reads it back.
 * Tests get blocks from SavedBlock. They edit them by splicing hex at fixed offsets or by swapping
 * the row-order block, then load them into fresh or already filled editors through LoadError. A
 * successful load must restore the network type, name, streams, row order, selection, variant and
 * NIT. A refused load must throw a QuillonError whose message names the fault, and must leave the
 * editor as it was, both its saved bytes and its modified flag.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/project_fixtures.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "support/language_fixture.h"
#include "support/stream_access.h"
#include "support/nit_fixtures.h"

namespace quillon {
namespace {

using test::HexToBytes;
using test::kEndMarkerHex;
using test::kRowSignatureHex;
using test::kStartMarkerHex;
using test::ProjectTest;
using test::SavedBlock;

// Offsets in the block of an empty cable project.
constexpr size_t kNetworkTypeAt = 40;
// The name is a 4-byte count of UTF-16 units followed by the units. In the empty project the count
// is 13, so 4 + 26 bytes follow and the network id starts at 44 + 30 = 74.
constexpr size_t kNameAt = 44;
constexpr size_t kNetworkIdAt = 74;
constexpr size_t kVersionAt = 78;
// Three option bytes start here, which is why the stream count begins at 85 rather than 86.
constexpr size_t kOptionsAt = 82;
constexpr size_t kStreamCountAt = 85;
// The 12-byte row signature sits at 89, right after the 4-byte stream count, so the row count
// follows at 101. From there each field takes 4 bytes: list count, variant bytes, then the NIT.
constexpr size_t kRowCountAt = 101;
constexpr size_t kListCountAt = 105;
constexpr size_t kVariantsAt = 109;
constexpr size_t kNitAt = 113;

// The NIT part of an empty project: a 4-byte page record count, here 2, followed by that many
// records.
const char* const kEmptyNitHex =
    "02000000"
    "FFFF 40 00 FFFF 00 00000000 00000000 00000000"
    "FFFF 41 00 FFFF 00 00000000 00000000 00000000";

// Writes `v` as four little-endian bytes in hex, the order the block uses for its 32-bit counts; 1
// gives "01000000" and -1 gives "FFFFFFFF".
std::string LeHex(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  return Format("%02X%02X%02X%02X", u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF, u >> 24);
}

// A row chunk as the grid writes it; `states` 8100 plain, 8101 selected.
std::string RowChunkHex(int32_t record, const char* states = "8100") {
  // The outer size 0x25 = 37 counts the bytes after the chunk's 8-byte header, so each row chunk
  // is 45 bytes long, the length WithRowBlock removes per row. `record` fills the last four bytes.
  return Format("01000000 25000000 02000000 11000000 00000000 12000000 %s 32 00 00 00000000 04000000 04000000 %s",
                states, LeHex(record).c_str());
}

// Returns a copy with the `removed` bytes at `at` replaced by `inserted`. Nothing checks the
// bounds, so callers must keep `at + removed` within `bytes`.
Bytes Splice(const Bytes& bytes, size_t at, size_t removed, const Bytes& inserted) {
  Bytes out(bytes.begin(), bytes.begin() + static_cast<long>(at));
  out.insert(out.end(), inserted.begin(), inserted.end());
  out.insert(out.end(), bytes.begin() + static_cast<long>(at + removed), bytes.end());
  return out;
}

// Finds the first occurrence of the row signature. A block without one records a test failure and
// returns the block's size.
size_t RowBlockAt(const Bytes& block) {
  Bytes sig = HexToBytes(kRowSignatureHex);
  auto it = std::search(block.begin(), block.end(), sig.begin(), sig.end());
  EXPECT_NE(it, block.end());
  return static_cast<size_t>(it - block.begin());
}

// `block` with its row-order block (of `rows` rows) replaced by `rowBlockHex`.
Bytes WithRowBlock(const Bytes& block, size_t rows, const std::string& rowBlockHex) {
  // The old row-order block is the 12-byte signature, the 4-byte row count and 45 bytes per row.
  // That length holds only when every saved row has the form RowChunkHex writes.
  return Splice(block, RowBlockAt(block), 16 + 45 * rows, HexToBytes(rowBlockHex));
}

// Loads `bytes`; the message of the error, or "" when it loaded.
std::string LoadError(TNitEditor& editor, const Bytes& bytes, int fileVer = 2) {
  // A load that returns false without throwing is reported as a failure here and still yields "",
  // so callers only ever see the messages of thrown errors.
  TMemoryStream stream(bytes);
  try {
    EXPECT_TRUE(editor.LoadConfiguration(&stream, fileVer, 2));
  } catch (const QuillonError& e) {
    return e.what();
  }
  return "";
}

TEST_F(ProjectTest, BlockOfANewCableProject) {
  auto editor = MakeEditor();
  // The flag is set beforehand so that the check below shows saving clears it.
  editor->SetModified();
  // The zeros fill the id, options, stream count, row count and list count. Only the version and
  // the first variant byte, EACEM, are 1.
  EXPECT_BYTES_EQ(HexToBytes(std::string(kStartMarkerHex) + "00000000" +
                             "0D000000 5A00 6100 7200 6500 6D00 2000 4E00 6500 7400 7700 6F00 7200 6B00" +
                             "00000000 01000000 00 00 00 00000000" + kRowSignatureHex + "00000000" +
                             "00000000 01 00 00 00" + kEmptyNitHex + kEndMarkerHex),
                  SavedBlock(*editor));
  EXPECT_FALSE(editor->Modified());

  // Null streams are refused by a false return, not by an exception.
  EXPECT_FALSE(editor->SaveConfiguration(nullptr));
  EXPECT_FALSE(editor->LoadConfiguration(nullptr, 2, 2));
}

TEST_F(ProjectTest, BlockRowOrderShowsTheSecondRecordFirst) {
  auto editor = MakeEditor();
  editor->AddStream();
  editor->AddStream();
  editor->Stream(0)->SetIdent(u"first");
  editor->Stream(1)->SetIdent(u"second");
  editor->SetRowOrder({1, 0});
  editor->SetSelectedRow(0);
  Bytes block = SavedBlock(*editor);
  size_t at = RowBlockAt(block);
  // 16 + 90 covers the signature, the count and two 45-byte chunks. The selected state 8101 sits
  // on the chunk of record 0, which is the second row, so SetSelectedRow and SelectedRow refer to
  // records, not to display positions.
  EXPECT_BYTES_EQ(HexToBytes(std::string(kRowSignatureHex) + "02000000" + RowChunkHex(1) + RowChunkHex(0, "8101")),
                  Bytes(block.begin() + static_cast<long>(at), block.begin() + static_cast<long>(at + 16 + 90)));

  auto loaded = MakeEditor();
  EXPECT_EQ(LoadError(*loaded, block), "");
  EXPECT_EQ(loaded->RowOrder(), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(loaded->SelectedRow(), 0);
  // The records keep the list order.
  EXPECT_EQ(loaded->Stream(0)->Ident(), u"first");
  EXPECT_EQ(loaded->Stream(1)->Ident(), u"second");
}

TEST_F(ProjectTest, BlockRoundTripsBothNetworkTypes) {
  // Both network types go through a save, a load into an editor holding other unsaved changes, and
  // a second save, which must give the same bytes.
  for (bool terrestrial : {false, true}) {
    SCOPED_TRACE(terrestrial ? "terrestrial" : "cable");
    auto editor = MakeEditor();
    if (terrestrial)
      FillTerrestrialSample(*editor);
    else
      FillCableSample(*editor);
    Bytes block = SavedBlock(*editor);

    auto loaded = MakeEditor();
    // The pending change makes sure the load actually clears the modified flag rather than finding
    // it clear.
    loaded->SetNetworkName(u"typed");
    ASSERT_TRUE(loaded->Modified());
    ASSERT_EQ(LoadError(*loaded, block), "");
    EXPECT_FALSE(loaded->Modified());
    EXPECT_EQ(loaded->NetworkType(), editor->NetworkType());
    EXPECT_EQ(loaded->NetworkName(), editor->NetworkName());
    EXPECT_EQ(loaded->StreamCount(), editor->StreamCount());
    EXPECT_EQ(loaded->RowOrder(), editor->RowOrder());
    EXPECT_EQ(loaded->SelectedRow(), editor->SelectedRow());
    EXPECT_EQ(loaded->Variant(), editor->Variant());
    // With the sample fills, a cable NIT has one section and a terrestrial NIT has none.
    EXPECT_EQ(loaded->NIT().Actual()->Sections(), terrestrial ? 0 : 1);
    EXPECT_BYTES_EQ(block, SavedBlock(*loaded));
  }
}

// The NIT of a project is decoded on loading; what the decode met is shown then, each
// table's boxes first and its report of unknown tags after them.
TEST_F(ProjectTest, BlockWithAFaultyNitShowsTheDecodeMessagesInOrder) {
  auto editor = MakeEditor();
  TDecodeContext decode;
  // The faulty records go straight into the source editor's NIT. Saving them shows no dialog; only
  // the decode during loading does.
  ASSERT_TRUE(editor->NIT().AddRPages(test::FaultyNitRecords(), decode));
  const Bytes block = SavedBlock(*editor);
  EXPECT_TRUE(dialogs_.shown.empty());

  // For each table, its error box comes first and its list of unknown tags follows.
  const std::pair<DialogKind, std::string> expected[] = {
      {DialogKind::ErrorOk, test::kShortRegistrationText},
      {DialogKind::Message, "Unknown Descriptor(s): 0x16 0x67 "},
      {DialogKind::ErrorOk, test::kShortRegistrationText},
      {DialogKind::Message, "Unknown Descriptor(s): 0x68 "},
  };
  // Loaded twice: the second load shows the same, nothing kept from the first.
  auto loaded = MakeEditor();
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    // Dialogs are cleared on each pass, so the second pass must show all four again, without
    // repeating or losing any from the first.
    dialogs_.Clear();
    ASSERT_EQ(LoadError(*loaded, block), "");
    EXPECT_EQ(loaded->NIT().Actual()->Sections(), 1);
    EXPECT_EQ(loaded->NIT().Other()->Sections(), 1);
    ASSERT_EQ(dialogs_.shown.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
      EXPECT_EQ(dialogs_.shown[i].kind, expected[i].first) << i;
      EXPECT_EQ(dialogs_.shown[i].text, expected[i].second) << i;
    }
  }
}

TEST_F(ProjectTest, BlockTerrestrialIntoACableEditor) {
  auto terrestrial = MakeEditor();
  FillTerrestrialSample(*terrestrial);
  auto editor = MakeEditor();
  FillCableSample(*editor);

  // The load replaces the filled cable project wholesale. Its cable streams, its channel list and
  // its NIT section must leave no trace.
  ASSERT_EQ(LoadError(*editor, SavedBlock(*terrestrial)), "");
  EXPECT_EQ(editor->NetworkType(), TNetworkType::Terrestrial);
  EXPECT_EQ(test::StreamsOf(*editor, TDeliveryKind::Cable), 0u);
  EXPECT_EQ(test::StreamsOf(*editor, TDeliveryKind::Terrestrial), 2u);
  EXPECT_TRUE(editor->ChannelList().empty());
  EXPECT_EQ(editor->RowOrder(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(editor->SelectedRow(), -1);
  // The NIT holds what the block held, nothing of the project before.
  EXPECT_EQ(editor->NIT().Actual()->Sections(), 0);
}

TEST_F(ProjectTest, BlockOptionAndVariantBytes) {
  // In file version 2 the four variant bytes stand for EACEM, ITC, NorDig V1 and NorDig V2.
  // Version 1 has three, without ITC. Each case starts from `before`, so it shows which variant
  // the load deselects and which it keeps.
  struct Case {
    const char* name;
    int fileVer;
    TLcnVariant before;
    const char* variantHex;
    TLcnVariant expected;
  } cases[] = {
      {"EACEM", 2, TLcnVariant::ITC, "01 00 00 00", TLcnVariant::EACEM},
      {"ITC", 2, TLcnVariant::EACEM, "00 01 00 00", TLcnVariant::ITC},
      {"NorDig V1", 2, TLcnVariant::EACEM, "00 00 01 00", TLcnVariant::NorDigV1},
      {"NorDig V2", 2, TLcnVariant::EACEM, "00 00 00 01", TLcnVariant::NorDigV2},
      {"the last set byte wins", 2, TLcnVariant::EACEM, "01 00 01 00", TLcnVariant::NorDigV1},
      // Every byte clear deselects the current one; the build then uses NorDig V2.
      {"none set", 2, TLcnVariant::ITC, "00 00 00 00", TLcnVariant::NorDigV2},
      {"version 1: the byte after EACEM is NorDig V1", 1, TLcnVariant::EACEM, "00 01 00", TLcnVariant::NorDigV1},
      {"version 1: ITC has no byte and stays", 1, TLcnVariant::ITC, "00 00 00", TLcnVariant::ITC},
      {"version 1: a set byte deselects ITC", 1, TLcnVariant::ITC, "00 00 01", TLcnVariant::NorDigV2},
  };
  // One empty project block is reused for every case. For version 1, Splice puts 3 bytes where 4
  // were, so the block shrinks by one byte, as a version 1 block does.
  Bytes block = SavedBlock(*MakeEditor());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto editor = MakeEditor();
    editor->SetVariant(c.before);
    ASSERT_EQ(LoadError(*editor, Splice(block, kVariantsAt, 4, HexToBytes(c.variantHex)), c.fileVer), "");
    EXPECT_EQ(editor->Variant(), c.expected);
  }

  // The three option bytes, in order, set AddSLDs, AddLCDs and AddHDSimulLCN.
  struct Options {
    const char* hex;
    bool sld, lcd, hd;
  } options[] = {
      {"01 00 00", true, false, false},
      {"00 01 01", false, true, true},
      {"01 00 01", true, false, false},  // no HD simulcast without logical channels
  };
  for (const Options& o : options) {
    SCOPED_TRACE(o.hex);
    auto editor = MakeEditor();
    ASSERT_EQ(LoadError(*editor, Splice(block, kOptionsAt, 3, HexToBytes(o.hex))), "");
    EXPECT_EQ(editor->AddSLDs(), o.sld);
    EXPECT_EQ(editor->AddLCDs(), o.lcd);
    EXPECT_EQ(editor->AddHDSimulLCN(), o.hd);
  }
}

// The editor must come out of a refused load exactly as it went in.
void ExpectRefusedAndUnchanged(TNitEditor& editor, const Bytes& bytes, const Bytes& before,
                               const std::string& expected = "") {
  // Marking the editor modified lets a load that cleared the flag before failing be caught.
  // Modified is checked before SavedBlock because saving clears the flag.
  editor.SetModified();
  std::string error = LoadError(editor, bytes);
  EXPECT_NE(error, "");
  if (!expected.empty()) {
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
  EXPECT_TRUE(editor.Modified());
  EXPECT_BYTES_EQ(before, SavedBlock(editor));
}

TEST_F(ProjectTest, BlockEveryTruncationIsRefused) {
  auto source = MakeEditor();
  FillCableSample(*source);
  // Cut lengths run from 0 to one byte short of the whole block, so cuts at every field boundary
  // and inside every field are tried.
  const Bytes block = SavedBlock(*source);

  auto editor = MakeEditor();
  // The target holds a different project with a filled NIT, so any field a failed load had already
  // written shows in the comparison.
  FillTerrestrialSample(*editor);
  FillSampleNIT(*editor);
  const Bytes before = SavedBlock(*editor);
  for (size_t n = 0; n < block.size(); ++n) {
    SCOPED_TRACE(Format("first %zu of %zu bytes", n, block.size()));
    ExpectRefusedAndUnchanged(*editor, Bytes(block.begin(), block.begin() + static_cast<long>(n)), before);
    // Stops at the first failing length, so one fault does not produce a report for every longer
    // cut.
    if (HasFailure()) break;
  }
}

TEST_F(ProjectTest, BlockHostileValuesAreRefused) {
  const test::TEnglishTexts english;
  struct Case {
    size_t at;
    const char* hex;
    const char* message;
  } cases[] = {
      {0, "00000040", "start marker length"},
      {kNetworkTypeAt, "02000000", "network type 2"},
      {kNameAt, "FFFFFFFF", "negative network name length"},
      {kNameAt, "FFFFFF7F", "network name length count 2147483647"},
      {kNetworkIdAt, "00000100", "network id 65536"},
      {kNetworkIdAt, "FFFFFFFF", "network id -1"},
      {kVersionAt, "20000000", "version number 32"},
      {kStreamCountAt, "FFFFFFFF", "negative cable transport stream count"},
      {kStreamCountAt, "E8030000", "cable transport stream count 1000"},
      {kRowCountAt, "FFFFFFFF", "negative row count"},
      {kRowCountAt, "00010000", "row count 256"},
      {kListCountAt, "FFFFFF80", "negative channel list count"},
      {kListCountAt, "10000000", "channel list count 16"},
      {kNitAt, "FFFFFF7F", "page record count"},
  };
  // Values go into the empty project's block at the offsets the constants give, and each case
  // overwrites exactly 4 bytes. Read little-endian, E8030000 is 1000, 00010000 is 256, 00000100 is
  // 65536 and FFFFFF7F is 2147483647. Each message fragment must appear in the thrown error.
  Bytes block = SavedBlock(*MakeEditor());
  auto editor = MakeEditor();
  FillCableSample(*editor);
  const Bytes before = SavedBlock(*editor);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ExpectRefusedAndUnchanged(*editor, Splice(block, c.at, 4, HexToBytes(c.hex)), before, c.message);
  }
}

// A block of two cable streams whose row-order block is `rowBlockHex`.
class RowOrderTest : public ProjectTest {
 protected:
  // Two added streams are saved with a two-row block, so WithRowBlock is told to cut out two rows.
  Bytes TwoStreams(const std::string& rowBlockHex) {
    auto editor = MakeEditor();
    editor->AddStream();
    editor->AddStream();
    return WithRowBlock(SavedBlock(*editor), 2, rowBlockHex);
  }
  // Builds a row-order block: the signature, the little-endian row count, then `chunks` as given.
  // The count need not match the chunks, which the damaged cases rely on.
  std::string RowBlock(int32_t count, const std::string& chunks) {
    return std::string(kRowSignatureHex) + LeHex(count) + chunks;
  }
};

TEST_F(RowOrderTest, DamagedBlocksAreRefused) {
  // A 10-byte row holding a chunk tagged 4, like the index chunk in RowChunkHex, but with only 2
  // data bytes instead of a 4-byte record index.
  const std::string dataChunk2 = "01000000 0A000000 04000000 02000000 0000";
  // The first four cases replace the whole row-order block with an altered signature: its version
  // unit set to 3 or 1, or its first or last unit changed. The chunk cases declare sizes that run
  // past the block (0x00FFFFFF), are negative, exceed their enclosing row (8 bytes where only 4
  // remain), or leave fewer than 8 bytes for a header.
  struct Case {
    const char* name;
    std::string rowBlock;
    const char* message;
  } cases[] = {
      {"version 3", "45 20 56 00 54 00 03 00 20 00 46 20 00000000",
       "Tree Struktur kann nicht geladen werden, da Version unbekannt."},
      {"version 1", "45 20 56 00 54 00 01 00 20 00 46 20 00000000",
       "Tree Struktur kann nicht geladen werden, da Version unbekannt."},
      {"first unit", "46 20 56 00 54 00 02 00 20 00 46 20 00000000",
       "Tree Struktur kann nicht geladen werden, da falsches Format."},
      {"last unit", "45 20 56 00 54 00 02 00 20 00 45 20 00000000",
       "Tree Struktur kann nicht geladen werden, da falsches Format."},
      {"index past the list", RowBlock(2, RowChunkHex(0) + RowChunkHex(2)), "Zeile 2 nennt Transportstrom 2"},
      {"negative index", RowBlock(1, RowChunkHex(-1)), "Zeile 1 nennt Transportstrom -1"},
      {"index twice", RowBlock(2, RowChunkHex(1) + RowChunkHex(1)), "nennt Transportstrom 1 ein zweites Mal"},
      {"row chunk past the end", RowBlock(1, "01000000 FFFFFF00"), "Chunk mit 16777215 Byte"},
      {"negative chunk size", RowBlock(1, "09000000 FFFFFFFF"), "Chunk mit -1 Byte"},
      {"data chunk past its row", RowBlock(1, "01000000 0C000000 04000000 08000000 01000000 00000000"),
       "Chunk mit 8 Byte"},
      {"chunk header cut by its row", RowBlock(1, "01000000 04000000 04000000"), "reichen für keinen Chunk"},
      {"data chunk without an index", RowBlock(1, dataChunk2), "Zeile 1 hat 2 Datenbytes"},
  };
  auto editor = MakeEditor();
  FillCableSample(*editor);
  const Bytes before = SavedBlock(*editor);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefusedAndUnchanged(*editor, TwoStreams(c.rowBlock), before, c.message);
  }

  // Fewer than 12 bytes where the block starts.
  Bytes block = TwoStreams(RowBlock(0, ""));
  // 11 bytes stop the block one byte short of its 12-byte signature, so the data runs out before
  // the version is even read.
  size_t at = RowBlockAt(block);
  ExpectRefusedAndUnchanged(*editor, Bytes(block.begin(), block.begin() + static_cast<long>(at + 11)), before,
                            "Tree Struktur kann nicht geladen werden, da nicht genügend daten verfügbar sind.");
}

TEST_F(RowOrderTest, UnknownChunksAreSkippedAndMissingRowsAppended) {
  // An unknown chunk tagged 9 with 3 data bytes, placed at the top level where rows are expected.
  const std::string unknownTop = "09000000 03000000 AABBCC";
  // Layout and data chunks around an unknown one and a nested child row.
  const std::string rowWithExtras = "01000000 3D000000 07000000 00000000 02000000 04000000 00000000"
                                    "01000000 0C000000 04000000 04000000 00000000"
                                    "04000000 04000000 01000000 05000000 01000000 FF";
  // Rows the block does not name are appended in list order: no rows gives {0, 1}, and naming only
  // record 1 gives {1, 0}. The row count covers unknown top-level chunks too, so the case with one
  // unknown chunk and two real rows counts three.
  struct Case {
    const char* name;
    std::string rowBlock;
    std::vector<int32_t> rows;
    int32_t selected;
  } cases[] = {
      {"no rows", RowBlock(0, ""), {0, 1}, -1},
      {"one row", RowBlock(1, RowChunkHex(1)), {1, 0}, -1},
      {"selected row", RowBlock(2, RowChunkHex(1) + RowChunkHex(0, "8101")), {1, 0}, 0},
      {"unknown chunk counts as a row", RowBlock(3, unknownTop + RowChunkHex(1) + RowChunkHex(0)), {1, 0}, -1},
      {"unknown and child chunks inside a row", RowBlock(1, rowWithExtras), {1, 0}, -1},
      {"row without data", RowBlock(2, "01000000 00000000" + RowChunkHex(1)), {1, 0}, -1},
  };
  // In rowWithExtras the outer size 0x3D = 61 is the sum 8 + 12 + 20 + 12 + 9 of its inner chunks.
  // The row takes record 1 from its own top-level index chunk.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto editor = MakeEditor();
    ASSERT_EQ(LoadError(*editor, TwoStreams(c.rowBlock)), "");
    EXPECT_EQ(editor->RowOrder(), c.rows);
    EXPECT_EQ(editor->SelectedRow(), c.selected);
  }
}

}  // namespace
}  // namespace quillon
