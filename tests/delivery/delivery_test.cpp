// The project as a value, and the definitions of the delivery systems: what each stream
// kind stores, describes and builds, and the DVB-T2 streams that share a terrestrial
// network with DVB-T ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <limits>
#include <set>

#include "core/decode_context.h"
#include "core/rpages.h"
#include "delivery/cable.h"
#include "delivery/delivery_system.h"
#include "delivery/t2.h"
#include "delivery/terrestrial.h"
#include "descriptors/extension.h"
#include "output/nit_build.h"
#include "platform/errors.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "store/project_block.h"
#include "store/project_file.h"
#include "support/test_util.h"

namespace quillon {
namespace {

// Wraps the aggregate initialiser of TT2Cell so that a cell can be written inline in a call. The
// frequencies are in MHz, and the sub-cells default to none.
TT2Cell Cell(uint16_t id, std::vector<long double> frequencies, std::vector<TT2Subcell> subcells = {}) {
  return {id, std::move(frequencies), std::move(subcells)};
}

// Builds a DVB-T2 stream that differs from the others only by TSID, cells and TFS flag. Its single
// service gets the id tsid * 16 + 1, so TSID 2 gives service 33. The stream's own frequency of 626
// MHz is what the build puts into a cell that lists no frequency.
std::unique_ptr<TTransportStreamData> T2Stream(uint16_t tsid, std::vector<TT2Cell> cells, uint8_t tfs = 0) {
  auto s = std::make_unique<TT2DescrData>();
  s->SetTSID(tsid);
  s->SetOrgNetID(0x2242);
  s->SetFreq(626.0L);
  s->SetPlpId(3);
  s->SetT2SystemId(0x006F);
  s->SetSisoMiso(1);
  s->SetBandwidth(5);
  s->SetGuardInterval(6);
  s->SetTransmissionMode(3);
  s->SetOtherFrequency(1);
  s->SetTfs(tfs);
  // Cells() gives a reference, so the cells are moved into the stream in place.
  s->Cells() = std::move(cells);
  auto service = std::make_unique<TServiceData>();
  // tsid * 16 is computed as int, and the cast narrows it back to the 16-bit service id.
  service->SetServiceID(static_cast<uint16_t>(tsid * 16 + 1));
  service->SetServiceType(0x1F);
  service->SetLogicalNumber(20);
  s->ServiceList().push_back(std::move(service));
  return s;
}

// A terrestrial network of a DVB-T stream and two DVB-T2 streams (one under TFS with
// sub-cells), every option on.
TNitProject MixedProject() {
  TNitProject p;
  p.NetworkType = TNetworkType::Terrestrial;
  p.NetworkID = 0x3002;
  // The chained assignment turns on all three options, so each of them is part of what copies and
  // files must keep.
  p.AddSLDs = p.AddLCDs = p.AddHDSimulLCN = true;
  // TerrestrialSystem builds a DVB-T stream, which puts a stream of another kind in the same
  // network as the two T2 ones.
  auto t = TerrestrialSystem().NewStream();
  t->SetTSID(1);
  t->SetFreq(474.0L);
  p.Streams.push_back(std::move(t));
  // The second cell carries two sub-cells (extensions 1 and 2) with their own transposer
  // frequencies, which is the deepest nesting a copy has to duplicate.
  p.Streams.push_back(T2Stream(2, {Cell(0x3113, {682.0L}), Cell(0x3118, {474.0L}, {{1, 490.0L}, {2, 498.5L}})}));
  // Three centre frequencies in one cell are only accepted with TFS on;
  // CellsTheDescriptorCannotCarryStopTheBuild shows that two frequencies without TFS stop the
  // build.
  p.Streams.push_back(T2Stream(3, {Cell(7, {538.0L, 546.0L, 554.0L})}, 1));
  // RowOrder and SelectedRow belong to the compared value, and the changes below show that
  // reordering rows alone makes projects unequal.
  p.RowOrder = {2, 0, 1};
  p.SelectedRow = 1;
  return p;
}

// ---------------------------------------------------------------- the project value

TEST(NitProjectTest, CopiesAreDeepAndCompareByWhatAFileStores) {
  const TNitProject original = MixedProject();
  TNitProject copy = original;
  EXPECT_EQ(copy, original);
  // Equal values held in different objects show that the copy duplicated the streams rather than
  // sharing their pointers.
  EXPECT_NE(copy.Streams[1].get(), original.Streams[1].get());

  // A change anywhere in a copy leaves the original alone and shows in ==.
  const auto changes = std::vector<std::function<void(TNitProject&)>>{
      [](TNitProject& p) { p.NetworkName = u"Anders"; },
      [](TNitProject& p) { p.Streams[1]->ServiceList()[0]->SetLogicalNumber(21); },
      [](TNitProject& p) { static_cast<TT2DescrData&>(*p.Streams[1]).Cells()[1].Subcells[0].TransposerFrequency = 491; },
      [](TNitProject& p) { static_cast<TT2DescrData&>(*p.Streams[2]).SetTfs(0); },
      [](TNitProject& p) { p.Streams[0]->SetFreq(474.0000001L); },
      [](TNitProject& p) { p.RowOrder = {0, 1, 2}; },
      [](TNitProject& p) { p.ChannelLists.push_back(std::make_unique<TChListData>()); },
  };
  // Each change is applied to its own fresh copy, so one change cannot hide another.
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    TNitProject changed = original;
    changes[i](changed);
    EXPECT_NE(changed, original);
    // Comparing with a newly built project, and not with itself, is what proves the change did not
    // reach the original through shared state.
    EXPECT_EQ(original, MixedProject());
  }
  // A stream of another system with the same head and services is another stream.
  TNitProject converted = original;
  // Converted keeps the head and the services but yields a DVB-T stream, so the two projects
  // differ only by stream kind.
  converted.Streams[1] = TerrestrialSystem().Converted(*original.Streams[1]);
  EXPECT_NE(converted, original);
  EXPECT_EQ(converted.Streams[1]->ServiceList(), original.Streams[1]->ServiceList());
}

TEST(NitProjectTest, ValuesCompareAsTheyAreStored) {
  // SameExtended follows the stored bits rather than ==, so a NaN equals itself while 0.0 and -0.0
  // differ.
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_TRUE(SameExtended(nan, nan));
  EXPECT_FALSE(SameExtended(0.0L, -0.0L));
  EXPECT_TRUE(SameExtended(6.9L, 6.9L));
}

// ---------------------------------------------------------------- the definitions

TEST(DeliverySystemTest, EachSystemStoresWhatItHolds) {
  for (const TDeliverySystem* system : DeliverySystems()) {
    SCOPED_TRACE(system->Name());
    std::unique_ptr<TTransportStreamData> fresh = system->NewStream();
    EXPECT_EQ(fresh->Kind(), system->Kind());
    // The address comparison checks that the stream maps back to the very same system object that
    // made it.
    EXPECT_EQ(&DeliverySystemOf(*fresh), system);
    TMemoryStream saved;
    fresh->SaveToStream(saved);
    // A fresh stream with no services stores exactly the minimum size the system declares.
    EXPECT_EQ(saved.Size(), system->MinStoredSize());

    // Every scalar field at both ends of its range, stored and read back.
    std::unique_ptr<TTransportStreamData> r = system->NewStream();
    std::set<std::string> keys;
    for (const TField& f : system->Fields()) {
      // insert().second is false for a key already seen, which flags duplicate field keys.
      EXPECT_TRUE(keys.insert(f.Key).second) << "two fields named " << f.Key;
      // Fields without a getter are not scalars and are left out of this round trip.
      if (!f.Get) continue;
      // Decimal fields get a value with a fraction; the others get their Max.
      const long double value = f.Kind == TFieldKind::Decimal ? 123.456L : static_cast<long double>(f.Max);
      f.Set(static_cast<TTransportStreamData*>(r.get()), value);
      EXPECT_EQ(f.Get(static_cast<const TTransportStreamData*>(r.get())), value) << f.Key;
    }
    // One empty service is added so that the service list also goes through saving and loading.
    r->ServiceList().push_back(std::make_unique<TServiceData>());
    TMemoryStream stream;
    r->SaveToStream(stream);
    // The stream is rewound, because loading reads from the current position.
    stream.Seek(0);
    std::unique_ptr<TTransportStreamData> loaded = system->NewStream();
    loaded->LoadFromStream(stream);
    EXPECT_TRUE(loaded->Equals(*r));
    // Nothing left over shows that loading consumes exactly the bytes that saving wrote.
    EXPECT_EQ(stream.Remaining(), 0u);
  }
}

TEST(DeliverySystemTest, NetworksAndTheirSystems) {
  // Names are collected in the order DeliverySystemsOf returns them, so the expectations below
  // also fix that order.
  auto names = [](TNetworkType type) {
    std::vector<std::string> out;
    for (const TDeliverySystem* s : DeliverySystemsOf(type)) out.push_back(s->Name());
    return out;
  };
  EXPECT_EQ(names(TNetworkType::Cable), (std::vector<std::string>{"DVB-C"}));
  EXPECT_EQ(names(TNetworkType::Terrestrial), (std::vector<std::string>{"DVB-T", "DVB-T2"}));
}

// ---------------------------------------------------------------- stored form

Bytes FileOf(const TNitProject& p) {
  // The project file is written through a scratch TNIT.
  TNIT nit;
  return ProjectFileBytes(p, nit);
}

TStoredProject ReadBack(const Bytes& file) {
  TStoredProject stored;
  // LoadProjectBytes hands the callback the stream and the file and program versions. The block is
  // read with the EACEM LCN variant.
  LoadProjectBytes(
      [&stored](TStream& stream, int fileVer, int prgVer) {
        stored = ReadProjectBlock(stream, fileVer, prgVer, TLcnVariant::EACEM);
      },
      file, "t2.nip");
  return stored;
}

TEST(T2StoredFormTest, OnlyProjectsWithDvbT2StreamsNeedVersionThree) {
  TNitProject cable;
  cable.Streams.push_back(CableSystem().NewStream());
  TNitProject terrestrial;
  terrestrial.NetworkType = TNetworkType::Terrestrial;
  terrestrial.Streams.push_back(TerrestrialSystem().NewStream());
  EXPECT_EQ(ProjectFileVersionFor(cable), 2);
  EXPECT_EQ(ProjectFileVersionFor(terrestrial), 2);
  EXPECT_EQ(ProjectFileVersionFor(MixedProject()), 3);
  // The version byte after the magic: earlier programs refuse 3 by it.
  EXPECT_EQ(FileOf(terrestrial).at(12), 2);
  EXPECT_EQ(FileOf(MixedProject()).at(12), 3);
}

TEST(T2StoredFormTest, AMixedProjectReadsBackWhole) {
  const TNitProject p = MixedProject();
  const Bytes file = FileOf(p);
  EXPECT_EQ(ReadBack(file).Project, p);
  EXPECT_EQ(FileOf(ReadBack(file).Project), file);
}

TEST(T2StoredFormTest, AStreamKindOfAnotherNetworkIsRefused) {
  TNitProject p;
  p.NetworkType = TNetworkType::Terrestrial;
  // A T2 stream without cells keeps the record short and unique enough to find in the file.
  p.Streams.push_back(T2Stream(1, {}));
  Bytes file = FileOf(p);
  // The kind stands right before the stream's record.
  TMemoryStream record;
  p.Streams[0]->SaveToStream(record);
  // The stream's record, saved on its own, is located inside the whole file to find where the kind
  // sits.
  const auto at = std::search(file.begin(), file.end(), record.Data().begin(), record.Data().end());
  ASSERT_NE(at, file.end());
  // The kind takes the four bytes before the record, and the first of them holds the value 2 for
  // T2.
  const size_t kindAt = static_cast<size_t>(at - file.begin()) - 4;
  ASSERT_EQ(file.at(kindAt), 2) << "the T2 kind";
  for (int32_t kind : {0, 7}) {
    SCOPED_TRACE(kind);
    // Only the first kind byte is overwritten. Both 0 and 7 must be refused in a terrestrial
    // project, with the kind and its offset named in the message.
    file[kindAt] = static_cast<uint8_t>(kind);
    try {
      ReadBack(file);
      ADD_FAILURE() << "read";
    } catch (const ProjectFileError& e) {
      EXPECT_NE(std::string(e.what()).find("der Art " + std::to_string(kind) + " bei Offset"), std::string::npos)
          << e.what();
    }
  }
}

// ---------------------------------------------------------------- building

const TT2DelivSysDescriptor& T2Of(const TNITTable& table, size_t entry) {
  // Entry numbers run across sections: each section's entry count is subtracted until the number
  // falls inside a section. With sections of 2 and 3 entries, entry 3 becomes entry 1 of the
  // second section. The first T2 descriptor of that entry is returned.
  for (int s = 0; s < table.Sections(); ++s) {
    const auto& entries = table.Section(s)->TSEntry;
    if (entry >= entries.size()) {
      entry -= entries.size();
      continue;
    }
    for (const auto& d : entries[entry]->TSDescriptor)
      if (auto* t2 = dynamic_cast<const TT2DelivSysDescriptor*>(d.get())) return *t2;
  }
  throw std::runtime_error("no T2 descriptor");
}

// Converts MHz to the descriptor's 10 Hz units, rounding to the nearest unit; for example 474 MHz
// gives 47,400,000.
uint32_t TenHertz(long double mhz) { return static_cast<uint32_t>(std::llrint(mhz * 100000.0L)); }

// What we build decodes again, through the packets, to every field of every T2 stream.
TEST(T2BuildTest, EveryFieldReachesTheDecodedTable) {
  const TNitProject p = MixedProject();
  TNIT built;
  ASSERT_TRUE(BuildNit(p, built).Ok);
  TNIT decoded;
  TDecodeContext context;
  TRPageInfoArr pages;
  auto info = std::make_unique<TRPageInfo>();
  info->TableIdent = built.Actual()->TableIdent();
  const RawString packets = BuildTablePackets(*built.Actual());
  // The built packets are cut into RPAGE_LEN-sized pages, the way the decoder receives them.
  for (size_t i = 0; i < packets.size(); i += RPAGE_LEN) info->RPages.push_back(packets.substr(i, RPAGE_LEN));
  pages.push_back(std::move(info));
  ASSERT_TRUE(decoded.AddRPages(pages, context));
  EXPECT_TRUE(context.Diagnostics.empty());

  // Streams 1 and 2 are the T2 ones. The test reads entry i for stream i.
  for (size_t i : {size_t{1}, size_t{2}}) {
    SCOPED_TRACE(i);
    const auto& r = static_cast<const TT2DescrData&>(*p.Streams[i]);
    const TT2DelivSysDescriptor& d = T2Of(*decoded.Actual(), i);
    EXPECT_EQ(d.PlpID, r.PlpId());
    EXPECT_EQ(d.T2SystemID, r.T2SystemId());
    EXPECT_EQ(d.SisoMiso, r.SisoMiso());
    EXPECT_EQ(d.Bandwidth, r.Bandwidth());
    EXPECT_EQ(d.GuardInterval, r.GuardInterval());
    EXPECT_EQ(d.TransMode, r.TransmissionMode());
    EXPECT_EQ(d.OtherFreqFlag, r.OtherFrequency());
    EXPECT_EQ(d.TfsFlag, r.Tfs());
    // The reserved bits are not held by the stream, so the build always sets both of them.
    EXPECT_EQ(d.ReservedFU, 3);
    ASSERT_EQ(d.Cells.size(), r.Cells().size());
    for (size_t c = 0; c < d.Cells.size(); ++c) {
      EXPECT_EQ(d.Cells[c].CellID, r.Cells()[c].CellID);
      std::vector<uint32_t> frequencies;
      for (long double f : r.Cells()[c].Frequencies) frequencies.push_back(TenHertz(f));
      EXPECT_EQ(d.Cells[c].CentreFreqs, frequencies);
      ASSERT_EQ(d.Cells[c].SubCells.size(), r.Cells()[c].Subcells.size());
      for (size_t k = 0; k < d.Cells[c].SubCells.size(); ++k) {
        EXPECT_EQ(d.Cells[c].SubCells[k].CellIDExt, r.Cells()[c].Subcells[k].CellIDExtension);
        EXPECT_EQ(d.Cells[c].SubCells[k].TransFreq, TenHertz(r.Cells()[c].Subcells[k].TransposerFrequency));
      }
    }
  }
}

TEST(T2BuildTest, ACellWithoutFrequencyIsOnTheStreams) {
  TNitProject p;
  p.NetworkType = TNetworkType::Terrestrial;
  // Cell 6 has no frequency and must get the stream's own 626 MHz; cell 7 keeps its own frequency.
  p.Streams.push_back(T2Stream(9, {Cell(6, {}), Cell(7, {474.0L})}));
  TNIT nit;
  ASSERT_TRUE(BuildNit(p, nit).Ok);
  const TT2DelivSysDescriptor& d = T2Of(*nit.Actual(), 0);
  ASSERT_EQ(d.Cells.size(), 2u);
  EXPECT_EQ(d.Cells[0].CentreFreqs, std::vector<uint32_t>{TenHertz(626.0L)});
  EXPECT_EQ(d.Cells[1].CentreFreqs, std::vector<uint32_t>{TenHertz(474.0L)});
}

TEST(T2BuildTest, TheShortFormCarriesPlpAndSystemOnly) {
  TNitProject p = MixedProject();
  static_cast<TT2DescrData&>(*p.Streams[1]).SetShortForm(1);
  TNIT nit;
  ASSERT_TRUE(BuildNit(p, nit).Ok);
  // The short form holds only the extension tag, PLP 3 and system 0x006F, so the descriptor body
  // is 4 bytes.
  EXPECT_BYTES_EQ(test::HexToBytes("7F 04 04 03 00 6F"), T2Of(*nit.Actual(), 1).DescriptorData());
}

TEST(T2BuildTest, CellsTheDescriptorCannotCarryStopTheBuild) {
  struct Case {
    const char* name;
    std::vector<TT2Cell> cells;
    uint8_t tfs;
    const char* message;
  } const cases[] = {
      {"two frequencies without TFS", {Cell(5, {474.0L, 482.0L})}, 0, "Zelle 5 hat 2 Mittenfrequenzen"},
      {"a frequency beyond 42949,67295 MHz", {Cell(1, {50000.0L})}, 0, "Die Mittenfrequenz 50000 MHz"},
      {"a transposer frequency below 0", {Cell(1, {474.0L}, {{1, -1.0L}})}, 0, "Die Mittenfrequenz -1 MHz"},
      {"more than a descriptor holds", std::vector<TT2Cell>(40, Cell(1, {474.0L})), 0, "brauchen 286 Byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TNitProject p;
    p.NetworkType = TNetworkType::Terrestrial;
    p.Streams.push_back(T2Stream(9, c.cells, c.tfs));
    TNIT nit;
    const TBuildResult result = BuildNit(p, nit);
    EXPECT_FALSE(result.Ok);
    // The message names the stream by its one-based position and its TSID.
    EXPECT_NE(result.Message.find("Transportstrom 1 (TSID 9)"), std::string::npos) << result.Message;
    EXPECT_NE(result.Message.find(c.message), std::string::npos) << result.Message;
    // A failed build leaves the actual NIT without any section.
    EXPECT_EQ(nit.Actual()->Sections(), 0);
  }
}

}  // namespace
}  // namespace quillon
