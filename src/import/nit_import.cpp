/*
 * Turns a decoded NIT table into a TNitProject, with a warning for everything the project cannot
 * keep. TImporter::Run reads the first section's network loop, then every transport stream entry
 * of every section through ReadEntry, which sorts an entry's descriptors into a delivery record, a
 * service list, logical channel descriptors and an HD simulcast descriptor. Run then settles the
 * network type, adds the services and numbers through AddServices, names them through NameServices
 * and sets the project's descriptor flags. The LCN variant and the private data specifier are
 * shared across all streams, and the first value met is kept. Tables a project cannot describe
 * throw ImportError.
 */
#include "import/nit_import.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "delivery/delivery_system.h"
#include "delivery/stream_fields.h"
#include "descriptors/logical_channel.h"
#include "descriptors/network.h"
#include "nit/nit_table.h"
#include "platform/codepage.h"
#include "platform/language.h"
#include "platform/text.h"

namespace quillon {

const TImportMessages& ImportMessages() { return ModuleMessages<TImportMessages>("TNitImport"); }

namespace {

const char* Msg(ImportMsg id) { return ImportMessages().CText(id); }

// Used only inside warning texts; the empty string covers a value outside the enum.
const char* VariantName(TLcnVariant v) {
  switch (v) {
    case TLcnVariant::EACEM: return "EACEM";
    case TLcnVariant::ITC: return "ITC";
    case TLcnVariant::NorDigV1: return "NorDig V1";
    case TLcnVariant::NorDigV2: return "NorDig V2";
  }
  return "";
}

// Compares class names rather than types.
bool Is(const TBasicDescriptor& d, const char* cls) { return std::strcmp(d.ClassName(), cls) == 0; }

// The reserved bits the build writes into a logical channel entry.
constexpr uint8_t kEacemReserved = 31;
constexpr uint8_t kNorDigReserved = 1;

class TImporter {
 public:
  TImporter(const TNITTable& table, const TServiceLookup& names) : table_(table), names_(names) {}

  TImportResult Run();

 private:
  // What ReadEntry gathers from one stream entry; Record stays null without a delivery descriptor,
  // and the pointers point into the table's descriptors.
  struct TStreamParts {
    std::unique_ptr<TTransportStreamData> Record;
    const TServiceListDescriptor* ServiceList = nullptr;
    std::vector<const TBasicDescriptor*> Channels;  // logical channel descriptors, in order
    const THDSimulcastLogicalChannelDescriptor* Hd = nullptr;
  };

  void Warn(const std::string& where, const std::string& text) { result_.Warnings.push_back({where, text}); }
  std::string Network() const { return Msg(ImportMsg::NetworkWhere); }
  std::string StreamName(size_t position, uint16_t tsid) const {
    return Format(Msg(ImportMsg::StreamWhere), position, unsigned{tsid});
  }
  std::string ServiceName(const std::string& stream, uint16_t id) const {
    return Format(Msg(ImportMsg::ServiceWhere), stream.c_str(), unsigned{id});
  }

  void ReadNetworkLoops();
  TStreamParts ReadEntry(const TTransportStreamEntry& e, const std::string& where);
  void TakeOfferedValues(const TDeliverySystem& system, TTransportStreamData& record, const std::string& where);
  void TakeVariant(TLcnVariant v, const std::string& where);
  void AddServices(TStreamParts& parts, const std::string& where);
  void NameServices(TTransportStreamData& stream);
  TChListData* ChannelList(const TNorDigChListEntry& list, const std::string& where);

  const TNITTable& table_;
  const TServiceLookup& names_;
  TImportResult result_;
  // The first LCN variant met in any stream; descriptors of another variant are dropped.
  std::optional<TLcnVariant> variant_;
  std::optional<uint32_t> privSpec_;
  // Set when any service had no SDT name and was named from its ID.
  bool namedFromIds_ = false;
};

void TImporter::ReadNetworkLoops() {
  TNitProject& p = result_.Project;
  // Run has already checked that section 0 exists.
  const TNISection& first = *table_.Section(0);
  p.NetworkID = first.NetworkID();
  p.VersionNumber = first.VersionNumber();
  bool named = false;
  for (const auto& d : first.NWDesc) {
    // Only the first name descriptor is taken; a second one and every other descriptor is warned
    // as not kept.
    if (auto* name = dynamic_cast<const TNetworkNameDescriptor*>(d.get()); name && !named) {
      p.NetworkName = name->NetName;
      named = true;
    } else {
      Warn(Network(), Format(Msg(ImportMsg::NetworkDescriptor), d->ClassName()));
    }
  }
  if (!named) p.NetworkName.clear();
  // The build writes the network loop into the first section only; a later section that
  // carries one the first does not is reported.
  std::vector<Bytes> firstLoop;
  // Compares raw descriptor bytes: a later section with a descriptor matching none of the first
  // loop's warns once and ends the check, while a later loop with fewer descriptors passes.
  for (const auto& d : first.NWDesc) firstLoop.push_back(d->DescriptorData());
  for (int s = 1; s < table_.Sections(); ++s) {
    bool differs = false;
    for (const auto& d : table_.Section(s)->NWDesc)
      differs = differs || std::find(firstLoop.begin(), firstLoop.end(), d->DescriptorData()) == firstLoop.end();
    if (differs) {
      Warn(Network(), Msg(ImportMsg::SectionsDiffer));
      break;
    }
  }
}

void TImporter::TakeVariant(TLcnVariant v, const std::string& where) {
  // The first variant sets it; a later, different one only warns, and ReadEntry then drops that
  // descriptor.
  if (!variant_) {
    variant_ = v;
    return;
  }
  if (*variant_ != v)
    Warn(where, Format(Msg(ImportMsg::SecondVariant), VariantName(*variant_), VariantName(v), VariantName(*variant_)));
}

// A value the grid does not offer (a reserved code rate, say) would make a project that
// neither the grid nor the JSON form accepts: it becomes the value of a new row.
void TImporter::TakeOfferedValues(const TDeliverySystem& system, TTransportStreamData& record,
                                  const std::string& where) {
  // A new row's values replace any that are out of range, e.g. with Min 0 and Max 5 a carried 7
  // becomes the fresh row's value.
  const std::unique_ptr<TTransportStreamData> fresh = system.NewStream();
  for (const TField& f : system.Fields()) {
    // Only byte and code fields that have both a getter and a setter are checked.
    if ((f.Kind != TFieldKind::Byte && f.Kind != TFieldKind::Code) || !f.Get || !f.Set) continue;
    const long double carried = f.Get(&record);
    if (carried >= f.Min && carried <= f.Max) continue;
    const long double taken = f.Get(fresh.get());
    Warn(where, Format(Msg(ImportMsg::NotOffered), f.Key, static_cast<long long>(carried), static_cast<long long>(f.Min),
                       static_cast<long long>(f.Max), static_cast<long long>(taken)));
    f.Set(&record, taken);
  }
}

TImporter::TStreamParts TImporter::ReadEntry(const TTransportStreamEntry& e, const std::string& where) {
  TStreamParts parts;
  for (const auto& owned : e.TSDescriptor) {
    const TBasicDescriptor& d = *owned;
    // Satellite delivery ends the whole import, not just this stream.
    if (dynamic_cast<const TSatDelivSysDescriptor*>(&d) || dynamic_cast<const TS2SatDelivSysDescriptor*>(&d))
      throw ImportError(Format(Msg(ImportMsg::Satellite), unsigned{e.TSID()}));
    const TDeliverySystem* system = nullptr;
    // No break, so if several systems describe the descriptor, the last in DeliverySystems() order
    // is used.
    for (const TDeliverySystem* s : DeliverySystems())
      if (s->Describes(d)) system = s;
    if (system) {
      // Only the first delivery descriptor becomes the record; later ones are warned and skipped.
      if (parts.Record) {
        Warn(where, Format(Msg(ImportMsg::SecondDelivery), d.ClassName()));
        continue;
      }
      std::vector<TDifferingBits> differing;
      // FromDescriptor lists the bits the build would write differently, each warned.
      parts.Record = system->FromDescriptor(d, differing);
      for (const TDifferingBits& b : differing)
        Warn(where, Format(Msg(ImportMsg::DifferingBits), b.Field, b.Carried, b.Written));
      TakeOfferedValues(*system, *parts.Record, where);
    } else if (auto* list = dynamic_cast<const TServiceListDescriptor*>(&d); list && !parts.ServiceList) {
      parts.ServiceList = list;
    } else if (auto* spec = dynamic_cast<const TPrivDataSpecDescriptor*>(&d)) {
      // A later, different specifier is warned; the first one stays.
      if (privSpec_ && *privSpec_ != spec->DataSpec) Warn(where, Format(Msg(ImportMsg::SecondPrivSpec), spec->DataSpec));
      if (!privSpec_) privSpec_ = spec->DataSpec;
    } else if (Is(d, "THDSimulcastLogicalChannelDescriptor") && !parts.Hd) {
      parts.Hd = static_cast<const THDSimulcastLogicalChannelDescriptor*>(&d);
    } else if (Is(d, "TEacemLogicalChannelDescriptor")) {
      TakeVariant(TLcnVariant::EACEM, where);
      // The descriptor is kept only when its variant is the one the import settled on.
      if (*variant_ == TLcnVariant::EACEM) parts.Channels.push_back(&d);
    } else if (Is(d, "TItcLogicalChannelDescriptor")) {
      TakeVariant(TLcnVariant::ITC, where);
      if (*variant_ == TLcnVariant::ITC) parts.Channels.push_back(&d);
    } else if (Is(d, "TNorDigLogicalChannelDescriptorV1")) {
      TakeVariant(TLcnVariant::NorDigV1, where);
      if (*variant_ == TLcnVariant::NorDigV1) parts.Channels.push_back(&d);
    } else if (Is(d, "TNorDigLogicalChannelDescriptorV2")) {
      TakeVariant(TLcnVariant::NorDigV2, where);
      if (*variant_ == TLcnVariant::NorDigV2) parts.Channels.push_back(&d);
    } else if (d.Tag == 0x83 || d.Tag == 0x87 || d.Tag == 0x88) {
      Warn(where, Format(Msg(ImportMsg::UnknownVariantLcn), d.ClassName()));
    } else {
      Warn(where, Format(Msg(ImportMsg::StreamDescriptor), d.ClassName()));
    }
  }
  return parts;
}

TChListData* TImporter::ChannelList(const TNorDigChListEntry& list, const std::string& where) {
  for (auto& l : result_.Project.ChannelLists) {
    // Lists are matched by ID; when the name or country code differs the first list's values stay
    // and a warning is given.
    if (l->ListID() != list.ChListID) continue;
    if (l->ListName() != list.ChListName || l->CountryCode() != list.CountryCode)
      Warn(where, Format(Msg(ImportMsg::ListNameDiffers), int{list.ChListID}));
    return l.get();
  }
  // New lists are appended in the order they first appear.
  auto l = std::make_unique<TChListData>();
  l->SetListID(list.ChListID);
  l->SetListName(list.ChListName);
  l->SetCountryCode(list.CountryCode);
  result_.Project.ChannelLists.push_back(std::move(l));
  return result_.Project.ChannelLists.back().get();
}

void TImporter::AddServices(TStreamParts& parts, const std::string& where) {
  // Run gives every stream a record before calling this.
  TServiceList& services = parts.Record->ServiceList();
  auto add = [&services](uint16_t id, uint8_t type) -> TServiceData& {
    auto s = std::make_unique<TServiceData>();
    s->SetServiceID(id);
    s->SetServiceType(type);
    services.push_back(std::move(s));
    return *services.back();
  };
  auto find = [&services](uint16_t id) -> TServiceData* {
    for (auto& s : services)
      if (s->ServiceID() == id) return s.get();
    return nullptr;
  };
  if (parts.ServiceList) {
    for (const TServiceListEntry& s : parts.ServiceList->Service) add(s.ServiceID, s.ServiceType);
  }

  // Without a service list the numbers name the services.
  const bool fromNumbers = !parts.ServiceList;
  auto serviceFor = [&](uint16_t id, int number) -> TServiceData* {
    if (TServiceData* s = find(id)) return s;
    if (fromNumbers) return &add(id, 0);
    Warn(ServiceName(where, id), Format(Msg(ImportMsg::LcnWithoutService), number));
    return nullptr;
  };
  for (const TBasicDescriptor* d : parts.Channels) {
    if (auto* v2 = dynamic_cast<const TNorDigLogicalChannelDescriptorV2*>(d)) {
      for (const TNorDigChListEntry& list : v2->ChListEntry) {
        TChListData* l = ChannelList(list, where);
        for (const TNorDigLogChEntry& c : list.LogChEntry) {
          TServiceData* s = serviceFor(c.ServiceID, c.ChannelNo);
          if (!s) continue;
          // A non-negative list ID means an earlier list already took this service, and that list
          // keeps it.
          if (s->ChannelListID() >= 0) {
            Warn(ServiceName(where, c.ServiceID), Format(Msg(ImportMsg::SecondList), s->ChannelListID(), l->ListID()));
            continue;
          }
          s->SetChannelListID(l->ListID());
          s->SetLogicalNumber(c.ChannelNo);
          s->SetVisible(c.Visible != 0);
          if (c.Reserved != kNorDigReserved)
            Warn(ServiceName(where, c.ServiceID), Format(Msg(ImportMsg::LcnReserved), unsigned{c.Reserved},
                                                         unsigned{kNorDigReserved}));
        }
      }
    } else if (auto* v1 = dynamic_cast<const TNorDigLogicalChannelDescriptorV1*>(d)) {
      for (const TNorDigLogChEntry& c : v1->LogChEntry) {
        TServiceData* s = serviceFor(c.ServiceID, c.ChannelNo);
        if (!s) continue;
        // A later entry for the same service overwrites its number and visibility.
        s->SetLogicalNumber(c.ChannelNo);
        s->SetVisible(c.Visible != 0);
        if (c.Reserved != kNorDigReserved)
          Warn(ServiceName(where, c.ServiceID),
               Format(Msg(ImportMsg::LcnReserved), unsigned{c.Reserved}, unsigned{kNorDigReserved}));
      }
    } else if (auto* flat = dynamic_cast<const TEacemLogicalChannelDescriptor*>(d)) {
      for (const TEacemLogChEntry& c : flat->LogChEntry) {
        TServiceData* s = serviceFor(c.ServiceID, c.ChannelNo);
        if (!s) continue;
        s->SetLogicalNumber(c.ChannelNo);
        s->SetVisible(c.Visible != 0);
        if (c.Reserved != kEacemReserved)
          Warn(ServiceName(where, c.ServiceID),
               Format(Msg(ImportMsg::LcnReserved), unsigned{c.Reserved}, unsigned{kEacemReserved}));
      }
    }
  }
  // HD numbers attach only to services already present; they never create one.
  if (parts.Hd) {
    for (const TEacemLogChEntry& c : parts.Hd->LogChEntry) {
      TServiceData* s = find(c.ServiceID);
      if (!s) {
        Warn(ServiceName(where, c.ServiceID), Format(Msg(ImportMsg::HdWithoutService), int{c.ChannelNo}));
        continue;
      }
      s->SetHDSimulLogicalNumber(c.ChannelNo);
      if (c.Reserved != kEacemReserved)
        Warn(ServiceName(where, c.ServiceID),
             Format(Msg(ImportMsg::LcnReserved), unsigned{c.Reserved}, unsigned{kEacemReserved}));
    }
  }
  // One warning per stream, and only when services were created from numbers.
  if (fromNumbers && !services.empty()) Warn(where, Msg(ImportMsg::ServiceListMissing));
}

void TImporter::NameServices(TTransportStreamData& stream) {
  for (auto& s : stream.ServiceList()) {
    std::optional<TServiceInfo> info;
    // With an empty lookup every service is named from its ID.
    if (names_) info = names_(stream.OrgNetID(), stream.TSID(), s->ServiceID());
    std::u16string name;
    if (info) {
      name = info->Name;
      // A type of 0, as given to services created from numbers, takes the SDT's type.
      if (s->ServiceType() == 0) s->SetServiceType(info->Type);
    } else {
      name = Utf8ToUtf16(Format(Msg(ImportMsg::ServiceName), unsigned{s->ServiceID()}));
      namedFromIds_ = true;
    }
    // As a name typed into the grid: both original names follow it.
    s->SetServiceName(name);
    s->SetOrgServiceNameUni(name);
    s->SetOrgServiceName(WideToCp1252(name));
    // Each service gets the stream's Ident.
    s->SetIdent(stream.Ident());
  }
}

TImportResult TImporter::Run() {
  // An empty table, or one whose first section is missing, cannot give a network.
  if (table_.Sections() == 0 || !table_.Section(0)) throw ImportError(Msg(ImportMsg::EmptyTable));
  ReadNetworkLoops();
  TNitProject& p = result_.Project;

  struct TRead {
    TStreamParts Parts;
    const TTransportStreamEntry* Entry;
    std::string Where;
  };
  std::vector<TRead> read;
  // Counts streams across all sections from 1, so the first entry of a second section after three
  // entries is stream 4.
  size_t position = 0;
  for (int sec = 0; sec < table_.Sections(); ++sec) {
    const TNISection* section = table_.Section(sec);
    if (!section) continue;
    for (const auto& e : section->TSEntry) {
      const std::string where = StreamName(++position, e->TSID());
      read.push_back({ReadEntry(*e, where), e.get(), where});
    }
  }

  // The network type follows the delivery descriptors.
  std::optional<TNetworkType> type;
  // All delivery records must share one network type; e.g. one cable and one terrestrial record
  // throw Mixed, while entries without a record are ignored here.
  for (const TRead& r : read) {
    if (!r.Parts.Record) continue;
    const TNetworkType t = DeliverySystemOf(*r.Parts.Record).Network();
    if (type && *type != t) throw ImportError(Msg(ImportMsg::Mixed));
    type = t;
  }
  if (!type) throw ImportError(Msg(ImportMsg::NoDelivery));
  p.NetworkType = *type;

  for (TRead& r : read) {
    if (!r.Parts.Record) {
      Warn(r.Where, Msg(ImportMsg::StreamWithoutDelivery));
      // A stream without a delivery descriptor gets a new row of the type's first delivery system;
      // its TSID and network ID are set just after.
      r.Parts.Record = DeliverySystemsOf(p.NetworkType).front()->NewStream();
    }
    TTransportStreamData& s = *r.Parts.Record;
    s.SetTSID(r.Entry->TSID());
    s.SetOrgNetID(r.Entry->OrgNetID());
    AddServices(r.Parts, r.Where);
    NameServices(s);
    // Each flag is set when any stream carried that descriptor.
    p.AddSLDs = p.AddSLDs || r.Parts.ServiceList;
    p.AddLCDs = p.AddLCDs || !r.Parts.Channels.empty();
    p.AddHDSimulLCN = p.AddHDSimulLCN || r.Parts.Hd;
    p.Streams.push_back(std::move(r.Parts.Record));
  }
  // HD simulcast numbers are kept only when logical channel descriptors are too.
  p.AddHDSimulLCN = p.AddHDSimulLCN && p.AddLCDs;
  // EACEM when no logical channel descriptor was met.
  p.Variant = variant_.value_or(TLcnVariant::EACEM);
  p.RowOrder = CompleteRowOrder({}, p.Streams.size());
  // A single network-level warning, not one per service.
  if (namedFromIds_) Warn(Network(), Msg(ImportMsg::NamesFromIds));
  result_.NamesFromIds = namedFromIds_;
  return std::move(result_);
}

}  // namespace

TImportResult ImportNit(const TNITTable& table, const TServiceLookup& names) {
  TImporter importer(table, names);
  return importer.Run();
}

}  // namespace quillon
