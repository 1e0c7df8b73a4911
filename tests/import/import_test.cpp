// Importing a NIT: the project a table describes, what the import reports, and the round
// trips — the program's own NIT imports to the project it came from, and a capture's
// NIT builds back to the capture's sections wherever a project can hold it.
#include "import/nit_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/decode_context.h"
#include "descriptors/network.h"
#include "delivery/cable.h"
#include "delivery/delivery_system.h"
#include "delivery/stream_fields.h"
#include "delivery/t2.h"
#include "delivery/terrestrial.h"
#include "editor/stream_grid.h"
#include "nit/capture_reader.h"
#include "output/nit_build.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/project_block.h"
#include "store/project_file.h"
#include "support/test_util.h"

namespace quillon {
namespace {

// ---------------------------------------------------------------- projects to start from

TNitProject StoredExample(const std::string& name) {
  TNitProject project;
  LoadProjectBytes(
      [&project](TStream& stream, int fileVer, int prgVer) {
        project = ReadProjectBlock(stream, fileVer, prgVer, TLcnVariant::EACEM).Project;
      },
      ReadFileBytes((test::SamplesDir() / "../../../examples").lexically_normal() / (name + ".nip"), 1 << 20), name);
  return project;
}

std::unique_ptr<TServiceData> Service(uint16_t id, uint8_t type, int lcn, bool visible, int hd, int list) {
  auto s = std::make_unique<TServiceData>();
  s->SetServiceID(id);
  s->SetServiceType(type);
  s->SetLogicalNumber(lcn);
  s->SetVisible(visible);
  s->SetHDSimulLogicalNumber(hd);
  s->SetChannelListID(list);
  const std::u16string name = u"Programm " + Utf8ToUtf16(std::to_string(id));
  s->SetServiceName(name);
  s->SetOrgServiceNameUni(name);
  s->SetOrgServiceName(WideToCp1252(name));
  return s;
}

// `streams` streams of `services` services each, of the network's systems in turn, every
// option on, with two NorDig V2 lists.
TNitProject Generated(TNetworkType type, TLcnVariant variant, int streams, int services) {
  TNitProject p;
  p.NetworkType = type;
  p.NetworkName = u"Erzeugt";
  p.NetworkID = 0x2345;
  p.VersionNumber = 9;
  p.AddSLDs = p.AddLCDs = p.AddHDSimulLCN = true;
  p.Variant = variant;
  for (int l : {1, 2}) {
    auto list = std::make_unique<TChListData>();
    list->SetListID(l);
    list->SetListName(l == 1 ? u"Norge" : u"Sverige");
    list->SetCountryCode(l == 1 ? 0x4E4F52 : 0x535745);
    p.ChannelLists.push_back(std::move(list));
  }
  const std::vector<const TDeliverySystem*> systems = DeliverySystemsOf(type);
  for (int i = 0; i < streams; ++i) {
    std::unique_ptr<TTransportStreamData> s = systems[static_cast<size_t>(i) % systems.size()]->NewStream();
    s->SetTSID(static_cast<uint16_t>(i + 1));
    s->SetOrgNetID(0x2242);
    s->SetFreq(474.0L + 8 * i);
    if (auto* t2 = dynamic_cast<TT2DescrData*>(s.get())) {
      t2->SetPlpId(static_cast<uint8_t>(i));
      t2->SetT2SystemId(static_cast<uint16_t>(0x100 + i));
      t2->Cells() = {{static_cast<uint16_t>(i), {474.0L + 8 * i}, {{1, 490.0L}}}, {0x77, {506.0L}, {}}};
    }
    for (int k = 0; k < services; ++k) {
      const uint16_t id = static_cast<uint16_t>((i + 1) * 0x100 + k);
      s->ServiceList().push_back(Service(id, k % 3 == 2 ? 0x02 : 0x01, 10 * i + k + 1, k % 4 != 3,
                                         k % 5 == 0 ? 100 + k : 0, 1 + k % 2));
    }
    p.Streams.push_back(std::move(s));
  }
  p.RowOrder = CompleteRowOrder({}, p.Streams.size());
  return p;
}

// ---------------------------------------------------------------- the round trip

// What a NIT carries of a project: the rest is set as the import sets it.
TNitProject Carried(TNitProject p) {
  bool anyServices = false, anyHd = false;
  std::set<int32_t> listsUsed;
  for (auto& stream : p.Streams) {
    stream->SetIdent(u"");
    stream->SetAuto(0);
    stream->SetNetID(0);
    if (auto* t2 = dynamic_cast<TT2DescrData*>(stream.get())) {
      for (TT2Cell& c : t2->Cells())
        if (c.Frequencies.empty()) c.Frequencies = {t2->Freq()};
      // Its own frequency is no part of the NIT: the import takes its first cell's.
      t2->SetFreq(t2->Cells().empty() || t2->Cells()[0].Frequencies.empty() ? 0.0L : t2->Cells()[0].Frequencies[0]);
    }
    TServiceList carried;
    for (auto& s : stream->ServiceList()) {
      // A service is in the NIT through the service list or its logical channel entry.
      const bool listed = p.AddLCDs && (p.Variant != TLcnVariant::NorDigV2 || s->ChannelListID() >= 0);
      if (!p.AddSLDs && !listed) continue;
      anyServices = true;
      auto fresh = std::make_unique<TServiceData>();
      fresh->SetServiceID(s->ServiceID());
      // Name and type as an SDT gives them.
      fresh->SetServiceType(s->ServiceType());
      fresh->SetServiceName(s->ServiceName());
      fresh->SetOrgServiceNameUni(s->ServiceName());
      fresh->SetOrgServiceName(WideToCp1252(s->ServiceName()));
      if (listed) {
        fresh->SetLogicalNumber(s->LogicalNumber());
        fresh->SetVisible(s->Visible());
      }
      if (listed && p.Variant == TLcnVariant::NorDigV2) fresh->SetChannelListID(s->ChannelListID());
      if (p.AddLCDs && p.AddHDSimulLCN) fresh->SetHDSimulLogicalNumber(s->HDSimulLogicalNumber());
      anyHd = anyHd || fresh->HDSimulLogicalNumber() > 0;
      if (fresh->ChannelListID() >= 0) listsUsed.insert(fresh->ChannelListID());
      carried.push_back(std::move(fresh));
    }
    stream->ServiceList() = std::move(carried);
  }
  p.AddSLDs = p.AddSLDs && anyServices;
  p.AddLCDs = p.AddLCDs && anyServices;
  p.AddHDSimulLCN = p.AddLCDs && anyHd;
  if (!p.AddLCDs) p.Variant = TLcnVariant::EACEM;
  std::erase_if(p.ChannelLists, [&](const auto& l) { return !listsUsed.count(l->ListID()); });
  p.RowOrder = CompleteRowOrder({}, p.Streams.size());
  p.SelectedRow = -1;
  return p;
}

// The names the original project gives, as an SDT would.
TServiceLookup NamesOf(const TNitProject& p) {
  return [&p](uint16_t onid, uint16_t tsid, uint16_t id) -> std::optional<TServiceInfo> {
    for (const auto& s : p.Streams)
      if (s->OrgNetID() == onid && s->TSID() == tsid)
        for (const auto& v : s->ServiceList())
          if (v->ServiceID() == id) return TServiceInfo{v->ServiceName(), v->ServiceType()};
    return std::nullopt;
  };
}

TImportResult BuiltAndImported(const TNitProject& p, const TServiceLookup& names) {
  TNIT nit;
  TBuildOptions options;
  options.Ask = [](const std::string&) { return true; };
  const TBuildResult built = BuildNit(p, nit, options);
  EXPECT_TRUE(built.Ok) << built.Message;
  return ImportNit(*nit.Actual(), names);
}

// The project as text, so that a difference shows where it is.
std::string Described(const TNitProject& p) {
  std::string out = Format("network %d \"%s\" 0x%04X v%d sld %d lcd %d hd %d variant %d\n", int(p.NetworkType),
                           Utf16ToUtf8(p.NetworkName).c_str(), p.NetworkID, p.VersionNumber, p.AddSLDs, p.AddLCDs,
                           p.AddHDSimulLCN, int(p.Variant));
  for (const auto& l : p.ChannelLists)
    out += Format("list %d \"%s\" %06X\n", l->ListID(), Utf16ToUtf8(l->ListName()).c_str(), l->CountryCode());
  for (const auto& s : p.Streams) {
    out += std::string("stream ") + DeliverySystemOf(*s).Name();
    for (const TField& f : DeliverySystemOf(*s).Fields())
      if (f.Get) out += std::string(" ") + f.Key + "=" + Utf16ToUtf8(FieldText(f, s.get()));
    out += Format(" ident \"%s\" auto %d\n", Utf16ToUtf8(s->Ident()).c_str(), s->Auto());
    if (auto* t2 = dynamic_cast<const TT2DescrData*>(s.get()))
      for (const TT2Cell& c : t2->Cells()) {
        out += Format("  cell %u:", unsigned{c.CellID});
        for (long double f : c.Frequencies) out += Format(" %.6Lf", f);
        for (const TT2Subcell& x : c.Subcells) out += Format(" sub %u %.6Lf", unsigned{x.CellIDExtension}, x.TransposerFrequency);
        out += "\n";
      }
    for (const auto& v : s->ServiceList())
      out += Format("  service 0x%04X type %d \"%s\" lcn %d vis %d hd %d list %d ident \"%s\" org %d \"%s\"\n",
                    v->ServiceID(), v->ServiceType(), Utf16ToUtf8(v->ServiceName()).c_str(), v->LogicalNumber(),
                    v->Visible(), v->HDSimulLogicalNumber(), v->ChannelListID(), Utf16ToUtf8(v->Ident()).c_str(),
                    v->OrgServiceID(), v->OrgServiceName().c_str());
  }
  for (int32_t r : p.RowOrder) out += Format("row %d ", r);
  return out + Format("selected %d\n", p.SelectedRow);
}

std::string Warnings(const TImportResult& r) {
  std::string out;
  for (const TImportWarning& w : r.Warnings) out += w.Where + ": " + w.Text + "\n";
  return out;
}

TEST(ImportRoundTripTest, OurOwnNitImportsToTheProjectItCameFrom) {
  std::vector<std::pair<std::string, TNitProject>> cases;
  for (const char* name : {"cable", "terrestrial", "terrestrial-t2"}) cases.emplace_back(name, StoredExample(name));
  for (TNetworkType type : {TNetworkType::Cable, TNetworkType::Terrestrial})
    for (TLcnVariant v : {TLcnVariant::EACEM, TLcnVariant::ITC, TLcnVariant::NorDigV1, TLcnVariant::NorDigV2})
      cases.emplace_back("generated " + std::to_string(int(type)) + "/" + std::to_string(int(v)),
                         Generated(type, v, 4, 6));
  // Many streams: several sections.
  cases.emplace_back("several sections", Generated(TNetworkType::Terrestrial, TLcnVariant::NorDigV2, 40, 12));
  TNitProject noOptions = Generated(TNetworkType::Cable, TLcnVariant::ITC, 3, 3);
  noOptions.AddSLDs = noOptions.AddLCDs = noOptions.AddHDSimulLCN = false;
  cases.emplace_back("no service lists or numbers", std::move(noOptions));
  TNitProject lcdsOnly = Generated(TNetworkType::Cable, TLcnVariant::EACEM, 2, 4);
  lcdsOnly.AddSLDs = false;
  cases.emplace_back("numbers without service lists", std::move(lcdsOnly));

  for (const auto& [name, project] : cases) {
    SCOPED_TRACE(name);
    const TImportResult imported = BuiltAndImported(project, NamesOf(project));
    const TNitProject expected = Carried(project);
    EXPECT_EQ(Described(imported.Project), Described(expected)) << Warnings(imported);
    EXPECT_EQ(imported.Project, expected);
    // Nothing is lost but what the options leave out.
    if (project.AddSLDs) {
      EXPECT_EQ(Warnings(imported), "");
    }
  }
}

// ---------------------------------------------------------------- captures

// The NIT of a sample capture, decoded.
struct TSample {
  std::vector<Bytes> Sections;
  TNIT Nit;
};
std::unique_ptr<TSample> ReadSample(const std::string& file) {
  auto sample = std::make_unique<TSample>();
  TCaptureResult read = ReadNitCapture(ReadFileBytes(test::SamplesDir() / file, 64 << 20));
  EXPECT_TRUE(read.Ok()) << file;
  if (!read.Ok()) return nullptr;
  sample->Sections = read.Run->Sections;
  TDecodeContext context;
  EXPECT_TRUE(LoadCaptureRun(sample->Nit, std::move(*read.Run), context)) << file;
  return sample;
}

std::vector<Bytes> SectionsOf(const TNITTable& table) {
  std::vector<Bytes> out;
  for (int i = 0; i < table.Sections(); ++i) {
    Bytes data = table.Section(i)->SectionData();
    data.erase(data.begin());  // the pointer byte
    out.push_back(std::move(data));
  }
  return out;
}

std::vector<Bytes> Rebuilt(const TNitProject& p) {
  TNIT built;
  TBuildOptions options;
  options.Ask = [](const std::string&) { return true; };
  const TBuildResult b = BuildNit(p, built, options);
  EXPECT_TRUE(b.Ok) << b.Message;
  return SectionsOf(*built.Actual());
}

// Sets a field of every stream back to what the capture carries, where the import took
// another value and said so.
void SetEveryStream(TNitProject& p, const char* key, long double value) {
  for (auto& s : p.Streams)
    for (const TField& f : DeliverySystemOf(*s).Fields())
      if (std::string(f.Key) == key) f.Set(s.get(), value);
}

// Every sample capture: what the import says, and whether the imported project builds the
// capture's sections back byte for byte. Where it does not, the import has said why,
// except for the order of descriptors, which a project does not keep: for those the
// capture's entries put in our order give our bytes (with the values the import named
// set back).
TEST(ImportCaptureTest, EverySampleImportsOrIsRefusedWithItsReason) {
  enum class Outcome { Identical, InOurOrder, Differs, Refused };
  struct Case {
    const char* file;
    Outcome outcome;
    std::vector<std::string> warnings;  // each a part of one warning, in order; names aside
    void (*restore)(TNitProject&) = nullptr;
  } const cases[] = {
      {"petrj-cz-dvbt2-mux21-nit.ts", Outcome::Identical, {}},
      // A reserved code rate: the grid offers none, so a project cannot keep it.
      {"tsduck-test-184-fr-dvbt-nit.ts", Outcome::InOurOrder,
       {"(TSID 0x0001): Das Feld codeRateHP trägt 5, einen Wert außerhalb von 0..4", "(TSID 0x0002): Das Feld codeRateHP",
        "(TSID 0x0003): Das Feld codeRateHP", "(TSID 0x0004): Das Feld codeRateHP", "(TSID 0x0006): Das Feld codeRateHP",
        "(TSID 0x0008): Das Feld codeRateHP", "(TSID 0x000A): Das Feld codeRateHP"},
       [](TNitProject& p) { SetEveryStream(p, "codeRateHP", 5); }},
      {"petrj-de-dvbt2-626mhz-nit.ts", Outcome::Differs, {"Netzwerk: TCellListDescriptor wird nicht übernommen"}},
      {"petrj-cn-cts-nit.ts", Outcome::Differs, {"(TSID 0x0022): TFreqListDescriptor wird nicht übernommen"}},
      {"petrj-dvbttelevizor-cz-mux1-nit.ts", Outcome::Differs,
       {"Netzwerk: TLinkageDescriptor wird nicht", "(TSID 0x0111): TFreqListDescriptor wird nicht"}},
      {"petrj-gr-crete-dvbt-nit.ts", Outcome::Differs,
       {"(TSID 0x0002): TUserDefinedDescriptor: Kanalnummern ohne passenden Private Data Specifier",
        "(TSID 0x0001): TUserDefinedDescriptor: Kanalnummern ohne"}},
      {"tsduck-test-108-it-dvbt-nit.ts", Outcome::Differs, {"(TSID 0x4800): TUserDefinedDescriptor: Kanalnummern"}},
      {"tsduck-test-134-au-dvbt-nit.ts", Outcome::Differs, {"(TSID 0x0430): TUserDefinedDescriptor: Kanalnummern"}},
      {"tsduck-test-165-jp-cable-nit.ts", Outcome::Differs,
       {"Netzwerk: TUserDefinedDescriptor wird nicht", "Netzwerk: TUserDefinedDescriptor wird nicht",
        "Netzwerk: TUserDefinedDescriptor wird nicht", "Netzwerk: TUserDefinedDescriptor wird nicht"}},
      {"tsduck-test-006-astra-dvbs-nit-3sec.ts", Outcome::Refused, {"ein Satellitennetz (Transportstrom mit TSID 0x000A)"}},
      {"synthetic-tsduck-test-053-nordig-lcn.ts", Outcome::Refused, {"Kein Transportstrom der NIT trägt einen Delivery"}},
      {"synthetic-tsduck-test-067-dtg-lcn-hdsimulcast.ts", Outcome::Refused, {"Kein Transportstrom der NIT trägt"}},
  };
  const std::string namesWarning = "Netzwerk: Die Service-Namen stehen nicht in der NIT";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::unique_ptr<TSample> sample = ReadSample(c.file);
    ASSERT_TRUE(sample);
    const TNITTable& table = *sample->Nit.Actual();
    if (c.outcome == Outcome::Refused) {
      try {
        ImportNit(table);
        ADD_FAILURE() << "imported";
      } catch (const ImportError& e) {
        EXPECT_NE(std::string(e.what()).find(c.warnings.at(0)), std::string::npos) << e.what();
      }
      continue;
    }
    const TImportResult r = ImportNit(table);
    std::vector<std::string> warnings;
    for (const TImportWarning& w : r.Warnings)
      if ((w.Where + ": " + w.Text).rfind(namesWarning, 0) != 0) warnings.push_back(w.Where + ": " + w.Text);
    ASSERT_EQ(warnings.size(), c.warnings.size()) << Warnings(r);
    for (size_t i = 0; i < warnings.size(); ++i) EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];

    std::vector<Bytes> ours = Rebuilt(r.Project);
    if (c.outcome == Outcome::Identical) {
      EXPECT_EQ(ours, sample->Sections);
    }
    if (c.outcome == Outcome::InOurOrder) {
      EXPECT_NE(ours, sample->Sections);
      if (c.restore) {
        TNitProject restored = r.Project;
        c.restore(restored);
        ours = Rebuilt(restored);
      }
      // Service list, delivery, private data specifier, logical channels: the build's order.
      auto rank = [](const std::unique_ptr<TBasicDescriptor>& d) {
        const uint8_t order[] = {0x41, 0x44, 0x5A, 0x7F, 0x5F, 0x83, 0x87, 0x88};
        return std::find(std::begin(order), std::end(order), d->Tag) - std::begin(order);
      };
      TNITTable& reordered = *sample->Nit.Actual();
      for (int i = 0; i < reordered.Sections(); ++i) {
        for (auto& e : reordered.Section(i)->TSEntry)
          std::stable_sort(e->TSDescriptor.begin(), e->TSDescriptor.end(),
                           [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
        reordered.Section(i)->UpdateCRC();
      }
      EXPECT_EQ(ours, SectionsOf(reordered));
    }
    // Whatever the differences, what we build imports to the same project again.
    TNIT again;
    TBuildOptions yes;
    yes.Ask = [](const std::string&) { return true; };
    ASSERT_TRUE(BuildNit(r.Project, again, yes).Ok);
    EXPECT_EQ(ImportNit(*again.Actual(), NamesOf(r.Project)).Project, r.Project);
  }
}

}  // namespace
}  // namespace quillon
