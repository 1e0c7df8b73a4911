// libdvbpsi as an independent peer for the SDT: we decode the sections its generator
// makes, alone and from a capture that carries its NIT beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "descriptors/service.h"
#include "import/capture_import.h"
#include "output/nit_build.h"
#include "store/project_block.h"
#include "store/project_file.h"
#include "nit/capture_reader.h"
#include "nit/nit_table.h"
#include "peer/dvbpsi_peer.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sdt/sdt_table.h"
#include "sdt/service_info.h"
#include "support/sdt_fixtures.h"
#include "support/test_util.h"

namespace quillon {
namespace {

struct Service {
  uint16_t id = 0;
  bool eitSchedule = false, eitPresent = false;
  uint8_t runningStatus = 0;
  bool freeCA = false;
  uint8_t type = 0;
  RawString provider, name;  // as sent
  bool operator==(const Service&) const = default;
};

struct Sdt {
  uint8_t tableId = 0;
  uint16_t tsid = 0, onid = 0;
  uint8_t version = 0;
  std::vector<Service> services;
};

struct Name {
  const char* sent;
  const char16_t* decoded;
};

// Plain text and the character tables a name may select.
const Name kNames[] = {
    {"Das Erste HD", u"Das Erste HD"},
    {"\x05HR-S\xFC" "d", u"HR-S\u00FCd"},                                   // ISO 8859-9
    {"\x01\xBF\xD5\xE0\xD2\xEB\xD9 \xDA\xD0\xDD\xD0\xDB", u"\u041F\u0435\u0440\u0432\u044B\u0439 \u043A\u0430\u043D\u0430\u043B"},  // ISO 8859-5
    {"\x0B" "Euro\xA4News", u"Euro\u20ACNews"},                             // ISO 8859-15
    {"", u""},
};

// `count` services whose fields walk through their values, names taking turns.
//
// Every service takes 36 bytes (the provider name fills up what the name leaves). The
// peer's generator opens a new section only when a service's five head bytes no longer
// fit, but writes the descriptor against a smaller limit: a service whose head fits and
// whose descriptor does not stays in the section without its descriptor ("unable to carry
// all the descriptors"). With 36 bytes a service, the 28th of a section ends 1019 bytes in
// and the 29th head no longer fits, so no descriptor is lost; the check of the
// generator's messages says so should the layout ever change.
Sdt MakeSdt(uint8_t tableId, uint16_t tsid, uint16_t onid, uint8_t version, int count, uint16_t firstId) {
  static const RawString kProvider = "Anbieter der Programme und Dienste";
  Sdt sdt{tableId, tsid, onid, version, {}};
  for (int i = 0; i < count; ++i) {
    const RawString name = kNames[i % std::size(kNames)].sent;
    sdt.services.push_back({static_cast<uint16_t>(firstId + i), (i & 1) != 0, (i & 2) != 0,
                            static_cast<uint8_t>(i % 8), (i & 4) != 0, static_cast<uint8_t>(1 + i % 0x1F),
                            kProvider.substr(0, 26 - name.size()), name});
  }
  return sdt;
}

std::u16string Decoded(const RawString& sent) {
  for (const Name& n : kNames)
    if (sent == n.sent) return n.decoded;
  ADD_FAILURE() << "no such name";
  return {};
}

// The peer's sections of `sdt`, table_id to CRC_32. Its generator writes table_id 0x42
// whatever the table says; an other-stream table gets its table_id and CRC afresh.
std::vector<Bytes> PeerSections(const Sdt& model) {
  peer::Handle handle;
  peer::SdtPtr sdt(dvbpsi_sdt_new(model.tableId, model.tsid, model.version, true, model.onid));
  for (const Service& s : model.services) {
    dvbpsi_sdt_service_t* service =
        dvbpsi_sdt_service_add(sdt.get(), s.id, s.eitSchedule, s.eitPresent, s.runningStatus, s.freeCA);
    dvbpsi_service_dr_t dr{};
    dr.i_service_type = s.type;
    dr.i_service_provider_name_length = static_cast<uint8_t>(s.provider.size());
    std::memcpy(dr.i_service_provider_name, s.provider.data(), s.provider.size());
    dr.i_service_name_length = static_cast<uint8_t>(s.name.size());
    std::memcpy(dr.i_service_name, s.name.data(), s.name.size());
    peer::DescriptorPtr d(dvbpsi_GenServiceDr(&dr, false));
    if (!d) {
      ADD_FAILURE() << "no service descriptor from the peer";
      return {};
    }
    dvbpsi_sdt_service_descriptor_add(service, d->i_tag, d->i_length, d->p_data);
  }
  peer::SectionsPtr generated(dvbpsi_sdt_sections_generate(handle.get(), sdt.get()));
  std::vector<Bytes> out;
  for (dvbpsi_psi_section_t* s = generated.get(); s; s = s->p_next) {
    if (s->i_table_id != model.tableId) {
      s->i_table_id = model.tableId;
      dvbpsi_BuildPSISection(handle.get(), s);
    }
    out.push_back(peer::SectionBytes(*s));
  }
  EXPECT_EQ(handle.messages, std::vector<std::string>{});
  return out;
}

// What our table says, with every section's header checked on the way.
std::vector<Service> FromOurs(const TSDTTable& t, const Sdt& model) {
  std::vector<Service> out;
  for (int i = 0; i < t.Sections(); ++i) {
    SCOPED_TRACE("section " + std::to_string(i));
    const TSDSection* s = t.Section(i);
    if (!s) {
      ADD_FAILURE() << "no section";
      continue;
    }
    EXPECT_TRUE(s->CRCOK());
    EXPECT_EQ(s->TableID(), model.tableId);
    EXPECT_EQ(s->TransportStreamID(), model.tsid);
    EXPECT_EQ(s->OriginalNetworkID(), model.onid);
    EXPECT_EQ(s->VersionNumber(), model.version);
    EXPECT_EQ(s->CurrentNextIndicator(), 1);
    EXPECT_EQ(s->SectionNumber(), i);
    EXPECT_EQ(s->LastSectionNumber(), t.Sections() - 1);
    for (const auto& e : s->Services) {
      Service v{e->ServiceID(),   e->EITScheduleFlag() != 0, e->EITPresentFollowingFlag() != 0,
                e->RunningStatus(), e->FreeCAMode() != 0,    0,
                {},               {}};
      if (e->Descriptors.size() != 1) ADD_FAILURE() << "service " << v.id << ": " << e->Descriptors.size() << " descriptors";
      for (const auto& d : e->Descriptors) {
        const auto* sd = dynamic_cast<const TServiceDescriptor*>(d.get());
        if (!sd) {
          ADD_FAILURE() << "service " << v.id << ": " << d->ClassName();
          continue;
        }
        v.type = sd->ServiceType;
        v.provider = sd->ServiceProviderName;
        v.name = sd->ServiceName;
        EXPECT_EQ(sd->ServiceNameUni, Decoded(sd->ServiceName)) << "service " << v.id;
      }
      out.push_back(v);
    }
  }
  return out;
}

// The names and types a model gives.
void AddExpected(const Sdt& sdt, TServiceInfos& out) {
  for (const Service& s : sdt.services)
    out.try_emplace({sdt.onid, sdt.tsid, s.id}, TServiceInfo{Decoded(s.name), s.type});
}

class DvbpsiSdtPeerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(test::DiagnosticTexts(decode), std::vector<std::string>{});
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
  }

  RecordingDialogs dialogs;
  ScopedDialogs scoped{dialogs};
  TDecodeContext decode;
};

TEST_F(DvbpsiSdtPeerTest, WeDecodePeerSectionsOfActualAndOtherTables) {
  const struct {
    Sdt model;
    size_t minSections;
  } cases[] = {{MakeSdt(kTableIdSdtActual, 0x0401, 0x2114, 7, 100, 0x1000), 4},
               {MakeSdt(kTableIdSdtOther, 0x0402, 0x2114, 31, 3, 0x2000), 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Format("table_id 0x%2.2X", c.model.tableId));
    const std::vector<Bytes> sections = PeerSections(c.model);
    ASSERT_GE(sections.size(), c.minSections);
    TSDTTable ours(c.model.tableId);
    ASSERT_TRUE(ours.AddRPages(PackSections(sections, kSdtPID), kAnyAddID, decode));
    ASSERT_EQ(static_cast<size_t>(ours.Sections()), sections.size());
    EXPECT_EQ(ours.TableIdent().AddID, c.model.tsid);
    EXPECT_EQ(FromOurs(ours, c.model), c.model.services);
    // Everything was kept, reserved bits included: each section encodes back to the peer's bytes.
    for (size_t i = 0; i < sections.size(); ++i) {
      Bytes expected = {0x00};
      expected.insert(expected.end(), sections[i].begin(), sections[i].end());
      EXPECT_BYTES_EQ(expected, ours.Section(static_cast<int>(i))->SectionData()) << "section " << i;
    }
  }
}

// The peer's NIT of the two streams and their SDTs, on their PIDs and mixed as a
// multiplexer sends them, three times round; the capture begins inside the first round.
TEST_F(DvbpsiSdtPeerTest, ACaptureGivesTheNitAndTheServiceNamesInOnePass) {
  const Sdt actual = MakeSdt(kTableIdSdtActual, 0x0401, 0x2114, 7, 100, 0x1000);
  const Sdt other = MakeSdt(kTableIdSdtOther, 0x0402, 0x2114, 2, 9, 0x2000);
  peer::Handle handle;
  peer::NitPtr nit(dvbpsi_nit_new(kTableIdNitActual, 0x3031, 0x3031, 5, true));
  dvbpsi_nit_ts_add(nit.get(), actual.tsid, actual.onid);
  dvbpsi_nit_ts_add(nit.get(), other.tsid, other.onid);
  peer::SectionsPtr nitSections(dvbpsi_nit_sections_generate(handle.get(), nit.get(), kTableIdNitActual));
  ASSERT_TRUE(nitSections);
  const Bytes nitSection = peer::SectionBytes(*nitSections);

  std::vector<Bytes> sdtRound = PeerSections(actual);
  const std::vector<Bytes> otherSections = PeerSections(other);
  sdtRound.insert(sdtRound.begin() + 1, otherSections.begin(), otherSections.end());
  std::vector<Bytes> sdt, nits;
  for (int round = 0; round < 3; ++round) {
    sdt.insert(sdt.end(), sdtRound.begin(), sdtRound.end());
    nits.push_back(nitSection);
  }
  int sdtCc = 3, nitCc = 9;
  TRPages sdtPackets = test::PackTight(kSdtPID, sdt, sdtCc);
  sdtPackets.erase(sdtPackets.begin(), sdtPackets.begin() + 2);
  const Bytes capture = test::JoinPackets(test::Interleave({sdtPackets, test::PackTight(kNitPID, nits, nitCc)}));

  TServiceInfos expected;
  AddExpected(actual, expected);
  AddExpected(other, expected);

  TCaptureOptions options;
  options.WithSdt = true;
  const TCaptureResult whole = ReadNitCapture(capture, options);
  ASSERT_TRUE(whole.Ok()) << whole.Error;
  EXPECT_EQ(whole.Run->NetworkID, 0x3031);
  EXPECT_EQ(whole.Run->Sections, std::vector<Bytes>{nitSection});
  ASSERT_EQ(whole.Sdt.size(), 2u);
  EXPECT_EQ(ServiceInfos(whole.Sdt, decode), expected);

  // Piece by piece, until the reader is settled: the same services, and not all of the
  // capture was needed.
  TCaptureReader reader(TCaptureFormat::Packets, options);
  size_t read = 0;
  while (read < capture.size() && !reader.Settled()) {
    const size_t n = std::min<size_t>(1000, capture.size() - read);
    reader.Feed(ByteView(capture).subspan(read, n));
    read += n;
  }
  EXPECT_LT(read, capture.size() * 2 / 3);
  const TCaptureResult early = reader.Finish();
  ASSERT_TRUE(early.Ok());
  EXPECT_TRUE(early.Run == whole.Run);
  EXPECT_EQ(ServiceInfos(early.Sdt, decode), expected);
}

// Our NIT of the cable example with the peer's SDT of its streams, as a file: the import
// names and types the services as the SDT does; a service the SDT leaves out is named
// after its id, and the import says so.
TEST_F(DvbpsiSdtPeerTest, AnImportedCaptureTakesItsServiceNamesFromTheSdt) {
  TNitProject project;
  LoadProjectBytes(
      [&project](TStream& stream, int fileVer, int prgVer) {
        project = ReadProjectBlock(stream, fileVer, prgVer, TLcnVariant::EACEM).Project;
      },
      ReadFileBytes((test::SamplesDir() / "../../../examples/cable.nip").lexically_normal(), 1 << 20), "cable.nip");
  ASSERT_GE(project.Streams.size(), 2u);
  TNIT built;
  TBuildOptions yes;
  yes.Ask = [](const std::string&) { return true; };
  ASSERT_TRUE(BuildNit(project, built, yes).Ok);
  std::vector<Bytes> nitSections;
  for (int i = 0; i < built.Actual()->Sections(); ++i) {
    Bytes data = built.Actual()->Section(i)->SectionData();
    data.erase(data.begin());  // the pointer byte
    nitSections.push_back(std::move(data));
  }

  std::vector<Bytes> sdtSections;
  TServiceInfos expected;
  const TServiceData* unnamed = nullptr;
  for (size_t i = 0; i < project.Streams.size(); ++i) {
    const TTransportStreamData& stream = *project.Streams[i];
    Sdt sdt{i == 0 ? kTableIdSdtActual : kTableIdSdtOther, stream.TSID(), stream.OrgNetID(), 3, {}};
    const auto& services = stream.ServiceList();
    for (size_t k = 0; k < services.size(); ++k) {
      if (i + 1 == project.Streams.size() && k + 1 == services.size()) {
        unnamed = services[k].get();
        break;
      }
      const Name& name = kNames[(i + k) % (std::size(kNames) - 1)];
      sdt.services.push_back({services[k]->ServiceID(), false, true, 4, false, static_cast<uint8_t>(0x10 + k), "", name.sent});
    }
    AddExpected(sdt, expected);
    for (Bytes& section : PeerSections(sdt)) sdtSections.push_back(std::move(section));
  }
  ASSERT_TRUE(unnamed);
  int sdtCc = 0, nitCc = 0;
  test::TempDir dir;
  const std::filesystem::path file = dir.Path() / "air.ts";
  WriteFileBytes(file, test::JoinPackets(test::Interleave(
                           {test::PackTight(kSdtPID, sdtSections, sdtCc), test::PackTight(kNitPID, nitSections, nitCc)})));

  const TImportResult imported = ImportCaptureFile(file, TCaptureFile::Packets, std::nullopt, decode);
  EXPECT_TRUE(imported.NamesFromIds);
  ASSERT_EQ(imported.Project.Streams.size(), project.Streams.size());
  for (const auto& stream : imported.Project.Streams)
    for (const auto& service : stream->ServiceList()) {
      SCOPED_TRACE(service->ServiceID());
      const TServiceInfo* info = FindService(expected, stream->OrgNetID(), stream->TSID(), service->ServiceID());
      if (service->ServiceID() == unnamed->ServiceID() && stream == imported.Project.Streams.back()) {
        EXPECT_FALSE(info);
        EXPECT_EQ(service->ServiceName(), Utf8ToUtf16(Format("Service 0x%04X", unsigned{service->ServiceID()})));
        EXPECT_EQ(service->ServiceType(), unnamed->ServiceType());  // the service list's
        continue;
      }
      ASSERT_TRUE(info);
      EXPECT_EQ(service->ServiceName(), info->Name);
      // The NIT's service list gives the type; the SDT's counts only where it has none.
      EXPECT_NE(service->ServiceType(), 0);
    }
  ASSERT_FALSE(imported.Warnings.empty());
  EXPECT_NE(imported.Warnings.back().Text.find("jeder Service heißt nach seiner ID"), std::string::npos);
}

}  // namespace
}  // namespace quillon
