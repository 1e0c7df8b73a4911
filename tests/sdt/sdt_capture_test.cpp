// The SDT as the capture reader collects it beside the NIT, in the same pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <tuple>

#include "nit/capture_reader.h"
#include "nit/nit_table.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sdt/service_info.h"
#include "support/sdt_fixtures.h"
#include "support/test_util.h"

namespace quillon {
namespace {

using test::SdtService;
using SubTableId = std::tuple<int, int, int, int>;  // table_id, transport stream, original network, version

std::vector<SubTableId> Ids(const std::vector<TSdtSubTable>& tables) {
  std::vector<SubTableId> out;
  for (const TSdtSubTable& t : tables) out.emplace_back(t.TableID, t.TransportStreamID, t.OriginalNetworkID, t.Version);
  return out;
}

// The NIT's part of two results is the same.
void ExpectSameNit(const TCaptureResult& a, const TCaptureResult& b) {
  EXPECT_TRUE(a.Run == b.Run);
  EXPECT_EQ(a.Networks, b.Networks);
  EXPECT_EQ(a.Error, b.Error);
}

TCaptureResult Read(TCaptureFormat format, ByteView bytes, TCaptureOptions options) {
  TCaptureReader reader(format, options);
  reader.Feed(bytes);
  return reader.Finish();
}

// Fed in pieces that end at every multiple of `step`.
TCaptureResult ReadInSteps(TCaptureFormat format, ByteView bytes, TCaptureOptions options, size_t step) {
  TCaptureReader reader(format, options);
  for (size_t at = 0; at < bytes.size(); at += step) reader.Feed(bytes.subspan(at, std::min(step, bytes.size() - at)));
  return reader.Finish();
}

const TCaptureOptions kWithSdt{std::nullopt, true};

// A network of two transport streams on original network 0x0085, seen from the first:
// its NIT, its SDT actual in two sections and the SDT other of the second stream.
struct Multiplex {
  std::vector<Bytes> nit = {test::NitSection(0x40, 0x3031, 3, 0, 0, {{0x0001, 0x0085}, {0x0002, 0x0085}})};
  std::vector<SdtService> first = {{0x0101, 0x19, "Das Erste HD", "ARD"}, {0x0102, 0x01, "\x05HR-S\xFC" "d", "ARD"}};
  std::vector<SdtService> second = {{0x0103, 0x02, "Bayern 1", "BR"}, {0x0104, 0x0C, "", ""}};
  std::vector<SdtService> third = {{0x0201, 0x16, "\x0B" "Euro \xA4", "BR"}};
  std::vector<Bytes> actual = {test::SdtSection(0x42, 0x0001, 0x0085, 9, 0, 1, first),
                               test::SdtSection(0x42, 0x0001, 0x0085, 9, 1, 1, second)};
  std::vector<Bytes> other = {test::SdtSection(0x46, 0x0002, 0x0085, 4, 0, 0, third)};

  // The capture begins after the SDT actual's first section, so the other table is
  // complete first.
  Bytes Packets() const {
    int nitCc = 0, sdtCc = 5;
    const TRPages sdt = test::PackTight(kSdtPID, {actual[1], other[0], actual[0], actual[1]}, sdtCc);
    const TRPages nitPackets = test::PackTight(kNitPID, {nit[0], nit[0]}, nitCc);
    return test::JoinPackets(test::Interleave({sdt, nitPackets}));
  }

  Bytes Sections() const { return test::JoinSections({actual[1], other[0], nit[0], actual[0], actual[1]}); }
};

class SdtCaptureTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{}); }

  RecordingDialogs dialogs;
  ScopedDialogs scoped{dialogs};
  TDecodeContext decode;
};

TEST_F(SdtCaptureTest, NitAndSdtComeFromOnePassWholeOrInPieces) {
  const Multiplex m;
  const struct {
    TCaptureFormat format;
    Bytes bytes;
  } captures[] = {{TCaptureFormat::Packets, m.Packets()}, {TCaptureFormat::Sections, m.Sections()}};
  for (const auto& c : captures) {
    SCOPED_TRACE(c.format == TCaptureFormat::Packets ? "packets" : "sections");
    const TCaptureResult whole = Read(c.format, c.bytes, kWithSdt);
    const TCaptureResult nitOnly = Read(c.format, c.bytes, {});
    ASSERT_TRUE(whole.Ok()) << whole.Error;
    ExpectSameNit(whole, nitOnly);
    EXPECT_TRUE(nitOnly.Sdt.empty());
    const std::vector<SubTableId> expected = {{0x46, 0x0002, 0x0085, 4}, {0x42, 0x0001, 0x0085, 9}};
    ASSERT_EQ(Ids(whole.Sdt), expected);
    EXPECT_EQ(whole.Sdt[0].Sections, m.other);
    EXPECT_EQ(whole.Sdt[1].Sections, m.actual);

    std::mt19937 rng(17);
    for (size_t step : {size_t{1}, size_t{187}, size_t{188}, size_t{189}, size_t{4096}, size_t{1} + rng() % 400}) {
      SCOPED_TRACE(Format("pieces of %zu bytes", step));
      EXPECT_TRUE(ReadInSteps(c.format, c.bytes, kWithSdt, step) == whole);
    }

    const TServiceInfos services = ServiceInfos(whole.Sdt, decode);
    const TServiceInfos names = {
        {{0x0085, 0x0001, 0x0101}, {u"Das Erste HD", 0x19}}, {{0x0085, 0x0001, 0x0102}, {u"HR-S\u00FCd", 0x01}},
        {{0x0085, 0x0001, 0x0103}, {u"Bayern 1", 0x02}},     {{0x0085, 0x0001, 0x0104}, {u"", 0x0C}},
        {{0x0085, 0x0002, 0x0201}, {u"Euro \u20AC", 0x16}},
    };
    EXPECT_EQ(services, names);
    EXPECT_EQ(test::DiagnosticTexts(decode), std::vector<std::string>{});
  }
}

TEST_F(SdtCaptureTest, SdtSectionsAreTakenFromTheirOwnPidOnly) {
  const Multiplex m;
  int cc = 0;
  // The SDT on the NIT's PID and the NIT on the SDT's.
  const Bytes swapped = test::JoinPackets(
      test::Interleave({test::PackTight(kNitPID, m.other, cc), test::PackTight(kSdtPID, m.nit, cc)}));
  const TCaptureResult r = Read(TCaptureFormat::Packets, swapped, kWithSdt);
  EXPECT_FALSE(r.Ok());
  EXPECT_TRUE(r.Networks.empty());
  EXPECT_TRUE(r.Sdt.empty());
}

struct DamageCase {
  const char* name;
  std::function<void(TRPages&)> damage;  // to the packets of a table of two sections, the first in three
};

TEST_F(SdtCaptureTest, DamagedSdtSectionsAreDroppedAsTheNitsAre) {
  std::vector<SdtService> many;
  for (uint16_t id = 1; id <= 16; ++id) many.push_back({id, 0x01, "Programm " + std::to_string(id)});
  const std::vector<Bytes> table = {test::SdtSection(0x46, 0x0007, 0x0085, 2, 0, 1, many),
                                    test::SdtSection(0x46, 0x0007, 0x0085, 2, 1, 1, {{0x30, 0x02, "Radio"}})};
  ASSERT_EQ(PackSections({table[0]}, kSdtPID).size(), 3u);
  auto counter = [](RawString& p, int cc) { p[3] = static_cast<char>((p[3] & 0xF0) | (cc & 0x0F)); };
  const DamageCase cases[] = {
      {"a CRC_32 that does not match", [](TRPages& p) { p[1][100] ^= 0x01; }},
      {"a lost packet", [](TRPages& p) { p.erase(p.begin() + 1); }},
      {"continuation packets swapped", [](TRPages& p) { std::swap(p[1], p[2]); }},
      {"a transport error", [](TRPages& p) { p[2][1] = static_cast<char>(p[2][1] | 0x80); }},
      {"a scrambled packet", [](TRPages& p) { p[1][3] = static_cast<char>(p[1][3] | 0x40); }},
      {"a counter that jumps", [&](TRPages& p) { counter(p[2], PacketContinuity(p[2]) + 3); }},
  };
  const Bytes clean = test::JoinPackets(PackSections(table, kSdtPID));
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    TRPages damaged = PackSections(table, kSdtPID);
    c.damage(damaged);
    const Bytes alone = test::JoinPackets(damaged);
    EXPECT_TRUE(Read(TCaptureFormat::Packets, alone, kWithSdt).Sdt.empty());
    // A clean copy after the damage completes the table.
    Bytes again = alone;
    again.insert(again.end(), clean.begin(), clean.end());
    const TCaptureResult r = Read(TCaptureFormat::Packets, again, kWithSdt);
    ASSERT_EQ(r.Sdt.size(), 1u);
    EXPECT_EQ(r.Sdt[0].Sections, table);
  }
}

struct RunCase {
  const char* name;
  std::vector<Bytes> sections;  // in capture order
  std::vector<SubTableId> kept;
};

TEST_F(SdtCaptureTest, EverySubTableKeepsItsFirstCompleteRun) {
  auto s = [](uint8_t tid, uint16_t tsid, uint16_t onid, uint8_t v, uint8_t sec, uint8_t last) {
    return test::SdtSection(tid, tsid, onid, v, sec, last, {{0x0100, 0x01, "Eins"}});
  };
  auto changed = [](Bytes b, std::function<void(Bytes&)> f) {
    f(b);
    test::Reseal(b);
    return b;
  };
  const Bytes one = s(0x42, 1, 7, 1, 0, 0);
  Bytes crc = one;
  crc[12] ^= 0x01;
  const RunCase cases[] = {
      {"actual and other of a stream, and the same stream in another network",
       {s(0x42, 1, 7, 1, 0, 0), s(0x46, 1, 7, 1, 0, 0), s(0x46, 1, 8, 1, 0, 0)},
       {{0x42, 1, 7, 1}, {0x46, 1, 7, 1}, {0x46, 1, 8, 1}}},
      {"a later version does not replace a complete one",
       {s(0x46, 2, 7, 1, 0, 1), s(0x46, 2, 7, 1, 1, 1), s(0x46, 2, 7, 2, 0, 0)},
       {{0x46, 2, 7, 1}}},
      {"another version starts the run afresh", {s(0x46, 2, 7, 1, 0, 1), s(0x46, 2, 7, 2, 1, 1), s(0x46, 2, 7, 2, 0, 1)},
       {{0x46, 2, 7, 2}}},
      {"so sections of two versions never mix", {s(0x46, 2, 7, 1, 0, 1), s(0x46, 2, 7, 2, 1, 1), s(0x46, 2, 7, 1, 1, 1)},
       {}},
      {"nor of two section counts", {s(0x46, 2, 7, 1, 0, 1), s(0x46, 2, 7, 1, 1, 2)}, {}},
      {"sections that fail a check",
       {crc, changed(one, [](Bytes& b) { b[1] &= 0x7F; }), changed(one, [](Bytes& b) { b[5] &= 0xFE; }),
        changed(one, [](Bytes& b) { b[6] = 1; }), changed(one, [](Bytes& b) { b[0] = 0x4A; }),
        test::Sealed(Bytes(one.begin(), one.begin() + 10))},
       {}},
      {"the shortest section", {test::Sealed(Bytes(one.begin(), one.begin() + 11))}, {{0x42, 1, 7, 1}}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ids(Read(TCaptureFormat::Sections, test::JoinSections(c.sections), kWithSdt).Sdt), c.kept);
    int cc = 0;
    EXPECT_EQ(Ids(Read(TCaptureFormat::Packets, test::JoinPackets(test::PackTight(kSdtPID, c.sections, cc)), kWithSdt)
                      .Sdt),
              c.kept);
  }
}

struct SettleCase {
  const char* name;
  std::vector<Bytes> pieces;  // raw sections, fed one a piece
  std::vector<bool> settled;  // after each piece
};

TEST_F(SdtCaptureTest, SettledOnceEveryStreamOfTheNitHasItsSdt) {
  const std::pair<uint16_t, uint16_t> a{1, 0x85}, b{2, 0x85};
  const Bytes nit = test::NitSection(0x40, 0x3031, 1, 0, 0, {a, b});
  // Its one entry's descriptor loop runs past the transport stream loop: where the streams
  // are is anyone's guess.
  Bytes broken = test::NitSection(0x40, 0x3031, 1, 0, 0, {a});
  broken[17] = 0x02;
  test::Reseal(broken);
  auto sdt = [](uint8_t tid, uint16_t tsid, uint16_t onid, uint8_t sec = 0, uint8_t last = 0) {
    return test::SdtSection(tid, tsid, onid, 1, sec, last, {{0x0100, 0x01, "Eins"}});
  };
  const SettleCase cases[] = {
      {"the NIT first", {nit, sdt(0x42, 1, 0x85), sdt(0x46, 2, 0x85)}, {false, false, true}},
      {"the NIT last", {sdt(0x42, 1, 0x85), sdt(0x46, 2, 0x85), nit}, {false, false, true}},
      {"a stream's other table will do", {nit, sdt(0x46, 1, 0x85), sdt(0x46, 2, 0x85)}, {false, false, true}},
      {"not by the same transport stream of another network", {nit, sdt(0x42, 1, 0x85), sdt(0x46, 2, 0x86)},
       {false, false, false}},
      {"not while a table met is incomplete",
       {nit, sdt(0x42, 1, 0x85), sdt(0x46, 9, 0x85, 0, 1), sdt(0x46, 2, 0x85), sdt(0x46, 9, 0x85, 1, 1)},
       {false, false, false, false, true}},
      {"and for good", {nit, sdt(0x42, 1, 0x85), sdt(0x46, 2, 0x85), sdt(0x46, 9, 0x85, 0, 1)}, {false, false, true, true}},
      {"at once for a NIT without streams", {test::NitSection(0x40, 0x3031, 1, 0, 0, {})}, {true}},
      {"never for a NIT whose loops do not add up", {broken, sdt(0x42, 1, 0x85)}, {false, false}},
      {"never without a NIT actual",
       {test::NitSection(0x41, 0x3031, 1, 0, 0, {}), sdt(0x42, 1, 0x85), sdt(0x46, 2, 0x85)},
       {false, false, false}},
  };
  for (const SettleCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (TCaptureFormat format : {TCaptureFormat::Sections, TCaptureFormat::Packets}) {
      TCaptureReader reader(format, kWithSdt);
      // Packets: one of another PID first, so that sync is held and each packet of ours
      // counts in the piece that brings it.
      if (format == TCaptureFormat::Packets) reader.Feed(AsBytes(test::MakePacket(0x1FFF, false, 0, {})));
      int nitCc = 0, sdtCc = 0;
      for (size_t i = 0; i < c.pieces.size(); ++i) {
        const Bytes& piece = c.pieces[i];
        const bool isNit = piece[0] == 0x40 || piece[0] == 0x41;
        reader.Feed(format == TCaptureFormat::Sections
                        ? piece
                        : test::JoinPackets(test::PackTight(isNit ? kNitPID : kSdtPID, {piece}, isNit ? nitCc : sdtCc)));
        EXPECT_EQ(reader.Settled(), c.settled[i]) << "after piece " << i;
      }
    }
  }
  // Without the SDT, the NIT alone settles it, as ever.
  TCaptureReader reader(TCaptureFormat::Sections);
  reader.Feed(nit);
  EXPECT_TRUE(reader.Settled());
}

// A section that passes every check the reader makes, `size` bytes long, its body filler.
Bytes Filler(uint16_t tsid, uint8_t secNr, uint8_t lastNr, size_t size) {
  Bytes s = test::LongHeader(0x46, tsid, 0, secNr, lastNr);
  s.resize(size - 4, 0xFF);
  return test::Sealed(std::move(s));
}

TEST_F(SdtCaptureTest, WhatIsKeptStaysWithinItsLimits) {
  // More sub-tables than are kept: the first ones stay, and the reader never claims to
  // have seen all.
  {
    Bytes capture = test::NitSection(0x40, 0x3031, 1, 0, 0, {});
    for (size_t n = 0; n <= kMaxSdtSubTables; ++n) {
      const Bytes s = Filler(static_cast<uint16_t>(n), 0, 0, 16);
      capture.insert(capture.end(), s.begin(), s.end());
    }
    TCaptureReader reader(TCaptureFormat::Sections, kWithSdt);
    reader.Feed(capture);
    EXPECT_FALSE(reader.Settled());
    const TCaptureResult r = reader.Finish();
    ASSERT_EQ(r.Sdt.size(), kMaxSdtSubTables);
    EXPECT_EQ(static_cast<size_t>(r.Sdt.back().TransportStreamID), kMaxSdtSubTables - 1);
  }
  // Runs in progress beyond the budget give way, the oldest first, so a table that comes
  // late is still kept; one given up does not complete with its last section.
  {
    const size_t runs = kMaxSdtBytes / (255 * 1024) + 2;
    Bytes capture;
    for (size_t n = 0; n < runs; ++n)
      for (int sec = 0; sec < 255; ++sec) {
        const Bytes s = Filler(static_cast<uint16_t>(n), static_cast<uint8_t>(sec), 255, 1024);
        capture.insert(capture.end(), s.begin(), s.end());
      }
    for (const Bytes& s : {Filler(0xFFFF, 0, 0, 1024), Filler(0, 255, 255, 1024)}) capture.insert(capture.end(), s.begin(), s.end());
    const TCaptureResult r = Read(TCaptureFormat::Sections, capture, kWithSdt);
    ASSERT_EQ(r.Sdt.size(), 1u);
    EXPECT_EQ(r.Sdt[0].TransportStreamID, 0xFFFF);
  }
}

TEST_F(SdtCaptureTest, TheSharedCapturesCarryNoSdtAndKeepTheirNit) {
  // Each was cut to the packets of PID 0x0010 (or to NIT sections) when it was taken in.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(test::SamplesDir())) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(".ts") && !name.ends_with(".bin")) continue;
    SCOPED_TRACE(name);
    ++files;
    const Bytes bytes = ReadFileBytes(entry.path());
    const TCaptureFormat format = name.ends_with(".bin") ? TCaptureFormat::Sections : TCaptureFormat::Packets;
    TCaptureReader plain(format), withSdt(format, kWithSdt);
    plain.Feed(bytes);
    withSdt.Feed(bytes);
    // Only a NIT that lists no stream has no SDT to wait for.
    EXPECT_EQ(withSdt.Settled(), plain.Settled() && name.starts_with("synthetic-"));
    const TCaptureResult r = withSdt.Finish();
    ExpectSameNit(r, plain.Finish());
    EXPECT_TRUE(r.Sdt.empty());
  }
  EXPECT_EQ(files, 16u);
}

}  // namespace
}  // namespace quillon
