/*
 * Tests how a single table reassembles its sections from 188-byte transport packets. `AddPage`
 * places one packet into a per-section set of slots chosen by its continuity counter and reports a
 * section number, -1 for a stored continuation or -2 for a refusal; `AddRPages` does this for a
 * whole list and then parses, so it succeeds only when every section is complete, consistent and
 * passes its CRC. `GetSectionData`, `StoredCRC` and `ComputedCRC` read back what the slots hold.
 * The fixture installs a recording dialog sink and requires that no test shows anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/basic_table.h"
#include "platform/dialogs.h"
#include "support/core_fixtures.h"
#include "support/test_util.h"

namespace quillon {
namespace {

using test::DiagnosticTexts;
using test::MakePacket;
using test::MakeSection;
using test::SectionProper;
using test::TCheckTable;
using test::TRawSection;

// The diagnostic `GetSectionData` records when a slot it needs holds no full packet.
constexpr char kShortSlotMessage[] = "TBasicTable.GetSectionData: Length(Page) <> RPAGE_LEN";

std::vector<std::unique_ptr<TRawSection>> Sections(const std::vector<size_t>& sizes) {
  return test::MakeSections(sizes);
}

// Expected section bytes must be taken before the sections are moved into `TablePackets`.
std::vector<Bytes> ProperBytes(const std::vector<std::unique_ptr<TRawSection>>& sections) {
  std::vector<Bytes> out;
  for (const auto& s : sections) out.push_back(SectionProper(*s));
  return out;
}

// `dialogs` is declared before `scoped` so it is constructed first and outlives the scope that
// points at it.
class BasicTableTest : public ::testing::Test {
 protected:
  // The table notes what went wrong and shows nothing itself.
  void TearDown() override { EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{}); }

  RecordingDialogs dialogs;
  ScopedDialogs scoped{dialogs};
  TDecodeContext decode;
  TCheckTable table;
};

// Until packets are loaded, PID and AddID hold 0xFFFF and MaxSecRP holds 6; loading takes the PID
// from the packets (0x0010 by default) and the AddID from the argument, and `Reset` restores both
// while the table id stays.
TEST_F(BasicTableTest, CreateAndReset) {
  EXPECT_EQ(table.TableIdent().TableID, 0x40);
  EXPECT_EQ(table.TableIdent().PID, 0xFFFF);
  EXPECT_EQ(table.TableIdent().AddID, 0xFFFF);
  EXPECT_EQ(table.MaxSecRP(), 6);
  EXPECT_EQ(table.Sections(), 0);
  ASSERT_TRUE(table.AddRPages(test::TablePackets(Sections({300})), 0x1234, decode));
  EXPECT_EQ(table.TableIdent().PID, 0x0010);
  EXPECT_EQ(table.TableIdent().AddID, 0x1234);
  table.Reset();
  EXPECT_EQ(table.TableIdent().PID, 0xFFFF);
  EXPECT_EQ(table.TableIdent().AddID, 0xFFFF);
  EXPECT_EQ(table.TableIdent().TableID, 0x40);
  EXPECT_EQ(table.Sections(), 0);
  EXPECT_TRUE(table.GetRPage(0, 0).empty());
  Bytes data;
  table.GetSectionData(0, data, decode);
  EXPECT_TRUE(data.empty());
}

// Only `ParseSections` has to be overridden to make the base table concrete; the base constructor
// leaves TableID at 0, while the check table sets 0x40.
TEST(BasicTableTableIdTest, BaseConstructorSetsTableIdZero) {
  struct Bare : TBasicTable {
    int ParseSections(TDecodeContext&) override { return 0; }
  } bare;
  EXPECT_EQ(bare.TableIdent().TableID, 0);
}

struct RoundTripCase {
  const char* name;
  // sizes holds one entry per section, in section order.
  std::vector<size_t> sizes;  // SectionData lengths
  uint16_t pid;
  int maxSecRP;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class RoundTripTest : public BasicTableTest, public ::testing::WithParamInterface<RoundTripCase> {};

// Each case loads the packets of its sections and expects the same bytes back, with the CRC that
// the last four bytes carry both as stored and as computed.
TEST_P(RoundTripTest, PacketsRebuildTheSameSections) {
  const RoundTripCase& c = GetParam();
  auto sections = Sections(c.sizes);
  std::vector<Bytes> expected = ProperBytes(sections);
  table.SetMaxSecRP(c.maxSecRP);
  ASSERT_TRUE(table.AddRPages(test::TablePackets(std::move(sections), c.pid), kAnyAddID, decode));
  ASSERT_EQ(table.Sections(), static_cast<int>(c.sizes.size()));
  ASSERT_EQ(table.parsed.size(), expected.size());
  for (size_t j = 0; j < expected.size(); ++j) {
    EXPECT_BYTES_EQ(expected[j], table.parsed[j]) << "section " << j;
    // The CRC is read big-endian from the last four bytes of the section, e.g. bytes 12 34 56 78
    // give 0x12345678.
    uint32_t crc = static_cast<uint32_t>(expected[j][expected[j].size() - 4]) << 24 |
                   static_cast<uint32_t>(expected[j][expected[j].size() - 3]) << 16 |
                   static_cast<uint32_t>(expected[j][expected[j].size() - 2]) << 8 | expected[j].back();
    EXPECT_EQ(table.StoredCRC(static_cast<int>(j)), crc);
    EXPECT_EQ(table.ComputedCRC(static_cast<int>(j)), crc);
  }
  EXPECT_TRUE(decode.Diagnostics.empty());
}

// 1104 bytes still fit six packets while 1105 need a seventh; 4097 bytes need more than 16
// packets, so the 4-bit counter wraps and slots beyond 15 are used, which is why that case raises
// MaxSecRP to 24.
INSTANTIATE_TEST_SUITE_P(
    Tables, RoundTripTest,
    ::testing::ValuesIn(std::vector<RoundTripCase>{
        {"Smallest", {13}, 0x0010, 6},
        {"OneFullPacket", {184}, 0x0010, 6},
        {"OneByteMore", {185}, 0x0010, 6},
        {"LongestOnNitPid", {1025}, 0x0010, 6},
        {"ThreeSections", {300, 28, 1000}, 0x0010, 6},
        {"SixFullSlots", {1104}, 0x0012, 6},
        {"SecondCounterRun", {4097}, 0x0012, 24},
        {"ManySections", std::vector<size_t>(40, 200), 0x0010, 6},
    }),
    [](const auto& info) { return std::string(info.param.name); });

// A refused packet fails the whole `AddRPages` call and no section is kept; one more slot accepts
// the same packets.
TEST_F(BasicTableTest, SectionBeyondTheSlotsIsRefused) {
  // 1105 bytes need a seventh packet.
  TRPages pages = test::TablePackets(Sections({1105}), 0x0012);
  ASSERT_EQ(pages.size(), 7u);
  EXPECT_FALSE(table.AddRPages(pages, kAnyAddID, decode));
  EXPECT_EQ(table.Sections(), 0);
  table.SetMaxSecRP(7);
  EXPECT_TRUE(table.AddRPages(pages, kAnyAddID, decode));
}

// The slot comes from the continuity counter, not from the arrival order, so continuations
// reversed after the first packet still rebuild the section.
TEST_F(BasicTableTest, ContinuationsInReverseOrderAreSortedBack) {
  auto sections = Sections({700});
  Bytes expected = SectionProper(*sections[0]);
  TRPages pages = test::TablePackets(std::move(sections));
  ASSERT_EQ(pages.size(), 4u);
  std::reverse(pages.begin() + 1, pages.end());
  ASSERT_TRUE(table.AddRPages(pages, kAnyAddID, decode));
  EXPECT_BYTES_EQ(expected, table.parsed[0]);
  // Stored copies carry their slot's counter.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PacketContinuity(table.GetRPage(0, i)), i);
}

TEST_F(BasicTableTest, CountersNeedNotStartAtZero) {
  auto sections = Sections({400, 28});
  std::vector<Bytes> expected = ProperBytes(sections);
  TRPages pages = test::TablePackets(std::move(sections));
  // Counters start at 14 and wrap: packets get 14, 15, 0, 1, …; 0x10 keeps the payload-only bits,
  // so slots count from the first packet's counter.
  for (size_t m = 0; m < pages.size(); ++m) pages[m][3] = static_cast<char>(0x10 | ((m + 14) & 0x0F));
  ASSERT_TRUE(table.AddRPages(pages, kAnyAddID, decode));
  EXPECT_BYTES_EQ(expected[0], table.parsed[0]);
  EXPECT_BYTES_EQ(expected[1], table.parsed[1]);
}

TEST_F(BasicTableTest, ContinuationBeforeItsFirstPacket) {
  // A lone section: its continuation lands in section 0, which it belongs to.
  auto one = Sections({300});
  Bytes expected = SectionProper(*one[0]);
  TRPages pages = test::TablePackets(std::move(one));
  std::swap(pages[0], pages[1]);
  ASSERT_TRUE(table.AddRPages(pages, kAnyAddID, decode));
  EXPECT_BYTES_EQ(expected, table.parsed[0]);

  // Section 1's continuation arriving while section 0 is being filled lands there.
  table.Reset();
  TRPages two = test::TablePackets(Sections({28, 300}));
  ASSERT_EQ(two.size(), 3u);
  // The start of section 0 returns 0; section 1's continuation arrives before its own start, is
  // stored as a continuation of section 0 (slot 2) and returns -1; section 1's start then returns
  // 1.
  EXPECT_EQ(table.AddPage(two[0]), 0);
  EXPECT_EQ(table.AddPage(two[2]), -1);
  EXPECT_EQ(table.AddPage(two[1]), 1);
  EXPECT_EQ(PacketContinuity(table.GetRPage(0, 2)), 2);
  EXPECT_FALSE(table.GetRPage(1, 0).empty());
  EXPECT_TRUE(table.GetRPage(1, 1).empty());
}

TEST_F(BasicTableTest, SectionLengthLimit) {
  // Builds a section start: pointer field 0, table id 0x40, a 12-bit section_length split over the
  // next two bytes, then table id extension, version byte and section numbers.
  auto start = [](uint16_t pid, int length) {
    return MakePacket(pid, true, 0,
                      {0x00, 0x40, static_cast<uint8_t>(0xB0 | (length >> 8)), static_cast<uint8_t>(length), 0x00,
                       0x01, 0xC1, 0x00, 0x00});
  };
  // On PID 0x0010 a section_length of 1021 is the largest accepted and 1022 is refused, while PID
  // 0x0012 accepts 4093.
  EXPECT_EQ(table.AddPage(start(0x0010, 1022)), -2);
  EXPECT_FALSE(table.AddRPages({start(0x0010, 1022)}, kAnyAddID, decode));
  EXPECT_EQ(table.AddPage(start(0x0010, 1021)), 0);
  table.Reset();
  EXPECT_EQ(table.AddPage(start(0x0012, 4093)), 0);
  // A section start whose last_section_number is cut off by the packet end is refused.
  table.Reset();
  EXPECT_EQ(table.AddPage(MakePacket(0x0010, true, 0, {176})), -2);
}

TEST_F(BasicTableTest, RefusedPages) {
  // A packet of 187 bytes and an empty string are both refused, as is an empty packet list.
  EXPECT_EQ(table.AddPage(RawString(187, '\x47')), -2);
  EXPECT_EQ(table.AddPage(""), -2);
  EXPECT_FALSE(table.AddRPages({}, kAnyAddID, decode));
  // More than one run of 16 counters beyond the slots.
  TRPages pages = test::TablePackets(Sections({300}));
  EXPECT_EQ(table.AddPage(pages[0]), 0);
  EXPECT_EQ(table.AddPage(pages[1]), -1);
  // Counter 1 may go to slot 1 or to slot 17; with slot 1 taken and only 6 slots the repeat has
  // nowhere to go.
  EXPECT_EQ(table.AddPage(pages[1]), -2);  // slot 1 taken, slot 17 beyond 6
  table.SetMaxSecRP(24);
  EXPECT_EQ(table.AddPage(pages[0]), 0);
  EXPECT_EQ(table.AddPage(pages[1]), -1);
  EXPECT_EQ(table.AddPage(pages[1]), -1);  // slot 17
  EXPECT_EQ(table.AddPage(pages[1]), -2);  // never overwrites slot 17
}

// Continuation packets alone, even ones that fill section 0's first slot, are no table:
// the parse must not get to take the table's PID from them.
TEST_F(BasicTableTest, PacketsThatOpenNoSectionAreNoTable) {
  TRPages pages = test::TablePackets(Sections({700}));
  pages.erase(pages.begin());
  ASSERT_FALSE(pages.empty());
  EXPECT_FALSE(table.AddRPages(pages, kAnyAddID, decode));
  EXPECT_EQ(table.Sections(), 0);
  // The PID stays at its unset value, so a failed load does not leave an identity taken from stray
  // packets.
  EXPECT_EQ(table.TableIdent().PID, kAnyPID);
  EXPECT_TRUE(table.GetRPage(0, 0).empty());

  RawString stray(RPAGE_LEN, '\xE0');  // no sync byte, "PID" 0x00E0
  EXPECT_FALSE(table.AddRPages({stray}, kAnyAddID, decode));
  EXPECT_EQ(table.TableIdent().PID, kAnyPID);
  EXPECT_TRUE(table.GetRPage(0, 0).empty());
}

// Sections must agree on the last section number and none may lie beyond it. Otherwise
// the table kept the sections up to whichever packet came last, while its saved packets
// (section by section) read back as another, incomplete table: loaded once, lost on the
// next load.
TEST_F(BasicTableTest, SectionsDisagreeingOnTheLastAreNoTable) {
  using Numbers = std::vector<std::pair<uint8_t, uint8_t>>;  // section, last section
  // The three refused sets: section 2 lies beyond last 1; the sections claim last 5 and last 1;
  // they claim last 2 and last 1.
  for (const Numbers& numbers : {Numbers{{0, 1}, {1, 1}, {2, 1}}, Numbers{{1, 5}, {0, 1}}, Numbers{{0, 2}, {1, 1}}}) {
    std::vector<std::unique_ptr<TRawSection>> sections;
    for (auto [nr, last] : numbers) sections.push_back(test::MakeSection(300, nr, last));
    EXPECT_FALSE(table.AddRPages(test::TablePackets(std::move(sections)), kAnyAddID, decode)) << numbers.size();
    EXPECT_EQ(table.Sections(), 0);
    EXPECT_TRUE(table.GetRPage(0, 0).empty());
  }
  // Agreeing sections are accepted in any arrival order, here section 1 before section 0.
  std::vector<std::unique_ptr<TRawSection>> agreeing;
  agreeing.push_back(test::MakeSection(300, 1, 1));
  agreeing.push_back(test::MakeSection(300, 0, 1));
  EXPECT_TRUE(table.AddRPages(test::TablePackets(std::move(agreeing)), kAnyAddID, decode));
  EXPECT_EQ(table.Sections(), 2);
}

TEST_F(BasicTableTest, SetMaxSecRP) {
  // Values from 6 to 24 are kept; any other value falls back to 6 rather than to the nearer bound,
  // so 25 gives 6, not 24.
  const std::pair<int, int> cases[] = {{5, 6}, {25, 6}, {24, 24}, {6, 6}, {0, 6}, {-3, 6}, {12, 12}};
  for (auto [n, expected] : cases) {
    table.SetMaxSecRP(n);
    EXPECT_EQ(table.MaxSecRP(), expected) << n;
  }
}

TEST_F(BasicTableTest, MissingPacketGivesTheMessage) {
  TRPages pages = test::TablePackets(Sections({300}));
  // Only the first of two packets is stored, so slot 1 of section 0 is empty.
  ASSERT_EQ(table.AddPage(pages[0]), 0);
  Bytes data;
  table.GetSectionData(0, data, decode);
  EXPECT_TRUE(data.empty());
  // The missing slot is recorded as one diagnostic of kind `Message`, not shown in a dialog, and
  // both CRCs read as 0.
  EXPECT_EQ(DiagnosticTexts(decode), std::vector<std::string>{kShortSlotMessage});
  EXPECT_EQ(decode.Diagnostics[0].Kind, TDiagnosticKind::Message);
  EXPECT_EQ(table.StoredCRC(0), 0u);
  EXPECT_EQ(table.ComputedCRC(0), 0u);
  decode = {};
  // `AddRPages` with the incomplete section fails and records the same single diagnostic.
  EXPECT_FALSE(table.AddRPages({pages[0]}, kAnyAddID, decode));
  EXPECT_EQ(decode.Diagnostics.size(), 1u);
}

TEST_F(BasicTableTest, AllSlotsUsedStopsWithoutData) {
  // A first packet that claims 4093 bytes while six full slots hold far fewer.
  table.SetMaxSecRP(6);
  TRPages pages = test::TablePackets(Sections({1104}), 0x0012);
  // Bytes 6 and 7 hold the section_length after the 4-byte header, pointer field and table id;
  // 0xBF with 0xFD gives 0xFFD, 4093.
  pages[0][6] = static_cast<char>(0xBF);  // section_length 0xFFD
  pages[0][7] = static_cast<char>(0xFD);
  // Every packet is still accepted (a section number or -1), but once all six slots are used the
  // data run out: no data and no diagnostic, unlike a missing slot.
  for (const RawString& p : pages) ASSERT_GE(table.AddPage(p), -1);
  Bytes data;
  table.GetSectionData(0, data, decode);
  EXPECT_TRUE(data.empty());
  EXPECT_TRUE(decode.Diagnostics.empty());
}

// Section 0 of 200 bytes and section 1 of 50: the first packet has an adaptation field,
// the second finishes section 0 after its pointer_field and then starts section 1.
struct SharedPacket {
  Bytes a, b;
  RawString p0, p1;
};

SharedPacket MakeSharedPacket() {
  SharedPacket s;
  s.a = SectionProper(*MakeSection(201, 0, 1));
  s.b = SectionProper(*MakeSection(51, 1, 1));
  // 188 minus the 4-byte header, the 10-byte adaptation field and the pointer field leaves 173
  // bytes of section 0 in the first packet.
  const size_t first = 188 - 4 - 10 - 1;  // after a 10-byte adaptation field and the pointer
  Bytes payload0 = {0x00};
  payload0.insert(payload0.end(), s.a.begin(), s.a.begin() + first);
  s.p0 = MakePacket(0x0010, true, 0, payload0, 9);
  // The pointer field counts the bytes of section 0 still to come, so section 1 starts right after
  // them in the same packet.
  Bytes payload1 = {static_cast<uint8_t>(s.a.size() - first)};
  payload1.insert(payload1.end(), s.a.begin() + first, s.a.end());
  payload1.insert(payload1.end(), s.b.begin(), s.b.end());
  s.p1 = MakePacket(0x0010, true, 1, payload1);
  return s;
}

// The second packet is stored as section 1's start, so section 0 has no slot 1 and must reach into
// that packet for its tail.
TEST_F(BasicTableTest, PacketEndingOneSectionAndStartingTheNext) {
  SharedPacket s = MakeSharedPacket();
  ASSERT_TRUE(table.AddRPages({s.p0, s.p1}, kAnyAddID, decode));
  ASSERT_EQ(table.parsed.size(), 2u);
  EXPECT_BYTES_EQ(s.a, table.parsed[0]);
  EXPECT_BYTES_EQ(s.b, table.parsed[1]);
  // Section 0 runs out of slots and takes its tail from section 1's first packet.
  EXPECT_EQ(DiagnosticTexts(decode), std::vector<std::string>{kShortSlotMessage});
}

TEST_F(BasicTableTest, SharedPacketStoredAsContinuation) {
  // Section 1 already has its first packet, so the repeated one continues section 0.
  SharedPacket s = MakeSharedPacket();
  // The first copy of the shared packet opens section 1; the repeat finds section 1 already
  // started and fills slot 1 of section 0, so nothing is missing.
  ASSERT_TRUE(table.AddRPages({s.p1, s.p0, s.p1}, kAnyAddID, decode));
  EXPECT_BYTES_EQ(s.a, table.parsed[0]);
  EXPECT_BYTES_EQ(s.b, table.parsed[1]);
  EXPECT_TRUE(decode.Diagnostics.empty());
}

TEST_F(BasicTableTest, ContinuationWithAdaptationField) {
  Bytes a = SectionProper(*MakeSection(401, 0, 0));
  Bytes payload0 = {0x00};
  payload0.insert(payload0.end(), a.begin(), a.begin() + 183);
  Bytes payload1(a.begin() + 183, a.begin() + 183 + 163);  // after a 21-byte adaptation field
  Bytes payload2(a.begin() + 183 + 163, a.end());
  // Counters 5, 6, 8 and 7: packet 6 carries only 163 bytes after a 21-byte adaptation field, and
  // packet 7 comes last.
  TRPages pages = {MakePacket(0x0010, true, 5, payload0), MakePacket(0x0010, false, 6, payload1, 20),
                   MakePacket(0x0010, false, 8, payload2), MakePacket(0x0010, false, 7, {}, 183)};
  // 0x27 sets adaptation_field_control to adaptation-only with counter 7, so this packet adds no
  // section bytes.
  pages[3][3] = static_cast<char>(0x27);  // adaptation field only: no payload at all
  ASSERT_TRUE(table.AddRPages(pages, kAnyAddID, decode));
  EXPECT_BYTES_EQ(a, table.parsed[0]);
}

TEST_F(BasicTableTest, CrcErrorEmptiesTheTable) {
  TRPages pages = test::TablePackets(Sections({300}));
  // Flipping one bit in section data leaves the stored CRC unchanged, so the computed one differs.
  pages[1][10] = static_cast<char>(pages[1][10] ^ 0x01);
  for (const RawString& p : pages) table.AddPage(p);
  EXPECT_NE(table.StoredCRC(0), table.ComputedCRC(0));
  // A CRC mismatch makes `AddRPages` fail and empties the table.
  EXPECT_FALSE(table.AddRPages(pages, kAnyAddID, decode));
  EXPECT_EQ(table.Sections(), 0);
  EXPECT_TRUE(table.GetRPage(0, 0).empty());
}

TEST_F(BasicTableTest, AccessorsOutsideTheirRange) {
  TRPages pages = test::TablePackets(Sections({300}));
  ASSERT_TRUE(table.AddRPages(pages, kAnyAddID, decode));
  EXPECT_FALSE(table.GetRPage(0, 1).empty());
  // Valid sections run 0..255 and pages 0..MaxSecRP-1; anything outside gives an empty page.
  const std::pair<int, int> outside[] = {{-1, 0}, {256, 0}, {0, -1}, {0, 6}, {0, 1000}};
  for (auto [sec, page] : outside)
    EXPECT_TRUE(table.GetRPage(sec, page).empty()) << sec << "/" << page;
  for (int idx : {-1, 256, 1, 255}) EXPECT_EQ(table.GetSection(idx), nullptr) << idx;
  for (int sec : {-1, 256, 5}) {
    // The buffer starts non-empty to show that out-of-range reads clear it rather than leave it
    // untouched.
    Bytes data{1};
    table.GetSectionData(sec, data, decode);
    EXPECT_TRUE(data.empty()) << sec;
    EXPECT_EQ(table.StoredCRC(sec), 0u) << sec;
    EXPECT_EQ(table.ComputedCRC(sec), 0u) << sec;
  }
  // Out-of-range indices are ignored; setting index 255 makes `Sections()` 256, so the count is
  // one past the highest index set.
  table.SetSection(256, MakeSection(28, 0, 0));
  table.SetSection(-1, MakeSection(28, 0, 0));
  EXPECT_EQ(table.Sections(), 1);
  auto s = MakeSection(28, 0, 0);
  TBasicSection* raw = s.get();
  table.SetSection(255, std::move(s));
  EXPECT_EQ(table.Sections(), 256);
  EXPECT_EQ(table.GetSection(255), raw);
}

// Whatever arrives, nothing reads outside a packet and every call returns.
TEST_F(BasicTableTest, GarbagePacketsNeverCrash) {
  // A fixed seed makes every run see the same packets.
  std::mt19937 rng(77);
  TRPages good = test::TablePackets(Sections({700, 300, 28}));
  for (int round = 0; round < 3000; ++round) {
    TRPages pages;
    size_t n = 1 + rng() % 12;
    for (size_t k = 0; k < n; ++k) {
      RawString p = good[rng() % good.size()];
      int flips = static_cast<int>(rng() % 6);
      // About one packet in four is replaced by random bytes, keeping only the sync byte; then up
      // to five random bytes are overwritten.
      if (rng() % 4 == 0) {
        for (char& c : p) c = static_cast<char>(rng());
        p[0] = 0x47;
      }
      for (int f = 0; f < flips; ++f) p[rng() % p.size()] = static_cast<char>(rng());
      pages.push_back(p);
    }
    decode = {};
    table.SetMaxSecRP(rng() % 2 ? 6 : 24);
    table.AddRPages(pages, rng() % 2 ? kAnyAddID : static_cast<uint16_t>(rng() % 3), decode);
    // And the store as the packets leave it, reassembled section by section.
    table.Reset();
    for (const RawString& p : pages) table.AddPage(p);
    for (int s = 0; s < 256; ++s) {
      Bytes data;
      table.GetSectionData(s, data, decode);
      table.StoredCRC(s);
    }
  }
  SUCCEED();
}

}  // namespace
}  // namespace quillon
