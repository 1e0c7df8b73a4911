// Streams go into sections in list order; a stream whose entry does not fit the section
// any more opens the next one. What an entry holds: the service list, the delivery
// descriptor of the stream's system, then the private data specifier and the logical
// channel descriptors of the variant.
#include "output/nit_build.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "delivery/delivery_system.h"
#include "descriptors/logical_channel.h"
#include "descriptors/network.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "project/editor_messages.h"

namespace quillon {

namespace {

constexpr uint16_t kNorDigLcnMask = 0x3FFF;
constexpr size_t kEntryHeaderSize = 6;   // transport_stream_id, original_network_id, length
constexpr size_t kSectionOverhead = 13;  // header after section_length, two loop lengths, CRC

constexpr uint8_t kEacemReserved = 31;
constexpr uint8_t kNorDigReserved = 1;

// A build that cannot go on, and why. The text (empty when the build stopped at a
// question) has not been shown yet.
class BuildStopped : public QuillonError {
 public:
  BuildStopped(const std::string& text, TBuildStop why) : QuillonError(text), Why(why) {}
  TBuildStop Why;
  std::optional<TQuantity> Quantity;
  int32_t ChannelListID = -1;
};

const TEditorMessages& Messages() { return EditorMessages(); }
std::string Text(EditorMsg id) { return Messages().Text(id); }
const char* CText(EditorMsg id) { return Messages().CText(id); }

std::string LimitText(EditorMsg first) {
  return Format("%s\n\r%s\r\n%s", Text(first).c_str(), Text(EditorMsg::strsMldgDecServices).c_str(),
                Text(EditorMsg::strsMldgNITFail).c_str());
}

BuildStopped Unrepresentable(const std::string& what, TBuildStop why) {
  return BuildStopped(what + "\r\n" + Text(EditorMsg::strsMldgNITFail), why);
}

std::string Number(long double x) { return Format("%.10Lg", x); }

// The first character above U+00FF, as a code point (a surrogate pair combined).
std::optional<char32_t> FirstWideCharacter(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c <= 0xFF) continue;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
    return c;
  }
  return std::nullopt;
}

// A descriptor with its Length taken from its fields: the one place Length is set.
template <class D>
std::unique_ptr<D> Sized(std::unique_ptr<D> d) {
  SetLengthFromBody(*d);
  return d;
}
size_t Encoded(const TBasicDescriptor& d) { return d.Length + 2u; }

struct TQuantityTexts {
  EditorMsg Name;
  const char* Unit;
  EditorMsg Range;
};
TQuantityTexts TextsOf(TQuantity q) {
  switch (q) {
    case TQuantity::Frequency: return {EditorMsg::strsFrequency, "MHz", EditorMsg::strsFrequencyRange};
    case TQuantity::SymbolRate: return {EditorMsg::strsSymbolRate, "MSymbol/s", EditorMsg::strsSymbolRateRange};
    case TQuantity::CentreFrequency: break;
  }
  return {EditorMsg::strsCentreFrequency, "MHz", EditorMsg::strsCentreFrequencyRange};
}

// The values of one stream as its delivery descriptor carries them; one that does not
// fit stops the build, naming the stream (its position from 1 and its TSID).
class TStreamValues : public TDescriptorValues {
 public:
  TStreamValues(const TTransportStreamData& stream, size_t position) : stream_(stream), position_(position) {}
  std::string StreamName() const override {
    return Format(CText(EditorMsg::strsStreamName), position_, unsigned{stream_.TSID()});
  }
  uint32_t Scaled(long double value, const TScale& scale) const override {
    std::optional<uint32_t> v = ScaledValue(value, scale);
    if (!v) {
      const TQuantityTexts t = TextsOf(scale.Quantity);
      BuildStopped stop = Unrepresentable(Format(CText(EditorMsg::strsOutsideRange), StreamName().c_str(),
                                                 CText(t.Name), Number(value).c_str(), t.Unit, CText(t.Range)),
                                          TBuildStop::Value);
      stop.Quantity = scale.Quantity;
      throw stop;
    }
    return *v;
  }

 private:
  const TTransportStreamData& stream_;
  size_t position_;
};

template <class Entry>
Entry LogChEntry(const TServiceData& service, uint8_t reserved, uint16_t channelNo) {
  Entry e;
  e.ServiceID = service.ServiceID();
  e.Visible = service.Visible() ? 1 : 0;
  e.Reserved = reserved;
  e.ChannelNo = channelNo;
  return e;
}

// The flat channel descriptors (EACEM, ITC, NorDig V1, HD simulcast): one entry per
// service, or per service with an HD simulcast number.
template <class Descriptor>
std::unique_ptr<TBasicDescriptor> FlatChannelDescriptor(const TServiceList& services, uint8_t reserved,
                                                        uint16_t mask, bool hdSimulcast) {
  using Entry = typename decltype(Descriptor::LogChEntry)::value_type;
  auto d = std::make_unique<Descriptor>();
  d->LogChEntry.reserve(services.size());
  for (const auto& s : services) {
    const int32_t nr = hdSimulcast ? s->HDSimulLogicalNumber() : s->LogicalNumber();
    if (hdSimulcast && nr <= 0) continue;
    d->LogChEntry.push_back(LogChEntry<Entry>(*s, reserved, static_cast<uint16_t>(nr & mask)));
  }
  return d;
}

class TNitBuilder {
 public:
  TNitBuilder(const TNitProject& project, TNIT& nit, const TBuildOptions& options)
      : p_(project), nit_(nit), options_(options) {}

  // An empty table with its identity and the first section holding the network name.
  void Start();
  // NorDig V2 streams of which no service is in a channel list lose all their numbers:
  // one question for all of them, naming them, when the first of them is added.
  bool GoOnWithoutLists() const;
  void AddStream(const TTransportStreamData& r, size_t position);
  // Numbers the sections and gives each its CRC.
  void Finish();

 private:
  TNISection* AddNITSection();
  bool UsesChannelList(const TTransportStreamData& r, int32_t id) const;
  bool InSomeChannelList(const TTransportStreamData& r) const;
  bool Ask(const std::string& question) const { return options_.Ask && options_.Ask(question); }

  std::unique_ptr<TBasicDescriptor> ServiceListDescriptor(const TServiceList& services) const;
  std::unique_ptr<TBasicDescriptor> PrivDataSpecDescriptor() const;
  std::unique_ptr<TBasicDescriptor> ChannelDescriptor(const TTransportStreamData& r) const;
  // Nothing when none of the stream's services is in a channel list.
  std::unique_ptr<TBasicDescriptor> NorDigV2Descriptor(const TTransportStreamData& r) const;

  const TNitProject& p_;
  TNIT& nit_;
  const TBuildOptions& options_;
  TNITTable* table_ = nullptr;
  TNISection* section_ = nullptr;
  size_t netLen_ = 0;
  size_t tsLoop_ = 0;
  mutable std::optional<bool> listAnswer_;  // the answer to GoOnWithoutLists' question
};

TNISection* TNitBuilder::AddNITSection() {
  const int index = table_->AddSection(kTableIdNitActual);
  if (index < 0) return nullptr;
  TNISection* s = table_->Section(index);
  s->SetSectionSyntaxIndicator(1);
  s->SetReservedFU1(1);
  s->SetReserved1(3);
  s->SetNetworkID(p_.NetworkID);
  s->SetReserved2(3);
  s->SetVersionNumber(p_.VersionNumber & 0x1F);
  s->SetCurrentNextIndicator(1);
  s->SetReservedFU2(15);
  s->SetNetworkDescriptorLength(0);
  s->SetReservedFU3(15);
  return s;
}

void TNitBuilder::Start() {
  nit_.Delete();
  table_ = nit_.Actual();
  TTableIdent ident;
  ident.PID = kNitPID;
  ident.TableID = kTableIdNitActual;
  ident.Pad = 0;
  ident.AddID = p_.NetworkID;
  table_->SetTableIdent(ident);

  const std::u16string& name = p_.NetworkName;
  if (name.size() > kMaxDescriptorBody)
    throw Unrepresentable(Format(CText(EditorMsg::strsNameTooLong), name.size(), kMaxDescriptorBody),
                          TBuildStop::NetworkName);
  if (std::optional<char32_t> c = FirstWideCharacter(name))
    throw Unrepresentable(Format(CText(EditorMsg::strsNameWideChar), static_cast<unsigned>(*c)),
                          TBuildStop::NetworkName);

  section_ = AddNITSection();
  auto nameDescriptor = std::make_unique<TNetworkNameDescriptor>();
  nameDescriptor->NetName = name;
  SetLengthFromBody(*nameDescriptor);
  netLen_ = Encoded(*nameDescriptor);
  section_->NWDesc.push_back(std::move(nameDescriptor));
  section_->SetNetworkDescriptorLength(static_cast<uint16_t>(netLen_));
  tsLoop_ = 0;
  section_->SetSectionLength(static_cast<uint16_t>(netLen_ + kSectionOverhead));
}

void TNitBuilder::AddStream(const TTransportStreamData& r, size_t position) {
  const TServiceList& services = r.ServiceList();
  const TDeliverySystem& system = DeliverySystemOf(r);
  const TStreamValues values(r, position);
  const bool withSLD = p_.AddSLDs && !services.empty();
  const bool withLCDs = p_.AddLCDs && !services.empty();

  // Checked in this order: the service list's size, the question, the channel
  // descriptors' size, then the values of the delivery descriptor.
  std::unique_ptr<TBasicDescriptor> sld, lcd, hd;
  if (withSLD) {
    sld = ServiceListDescriptor(services);
    if (sld->BodySize() > kMaxDescriptorBody)
      throw BuildStopped(LimitText(EditorMsg::strsSrvListTooBig), TBuildStop::ServiceList);
  }
  if (withLCDs) {
    if (p_.Variant != TLcnVariant::NorDigV2) {
      lcd = ChannelDescriptor(r);
    } else if (!(lcd = NorDigV2Descriptor(r)) && !GoOnWithoutLists()) {
      throw BuildStopped("", TBuildStop::Question);
    }
    if (p_.AddHDSimulLCN) {
      hd = FlatChannelDescriptor<THDSimulcastLogicalChannelDescriptor>(services, kEacemReserved, kNorDigLcnMask, true);
      if (hd->BodySize() == 0) hd.reset();
    }
    // Both descriptors together within one descriptor's body: the receivers these
    // variants serve read them as one list.
    if ((lcd ? lcd->BodySize() : 0) + (hd ? hd->BodySize() : 0) > kMaxDescriptorBody)
      throw BuildStopped(LimitText(EditorMsg::strsNorDigTooBig), TBuildStop::ChannelNumbers);
  }

  TBasicDescriptorArray loop;
  if (sld) loop.push_back(Sized(std::move(sld)));
  loop.push_back(Sized(system.DeliveryDescriptor(r, values)));
  if (withLCDs) {
    loop.push_back(Sized(PrivDataSpecDescriptor()));
    if (lcd) loop.push_back(Sized(std::move(lcd)));
    if (hd) loop.push_back(Sized(std::move(hd)));
  }

  size_t d = 0;
  for (const auto& descriptor : loop) d += Encoded(*descriptor);
  if (netLen_ + tsLoop_ + kEntryHeaderSize + d > static_cast<size_t>(kSectionLoopBudget)) {
    section_ = AddNITSection();
    if (!section_)
      throw Unrepresentable(Format(CText(EditorMsg::strsNoMoreSections), values.StreamName().c_str(), kMaxSections),
                            TBuildStop::Sections);
    netLen_ = 0;
    tsLoop_ = 0;
  }

  auto entry = std::make_unique<TTransportStreamEntry>();
  entry->SetTSID(r.TSID());
  entry->SetOrgNetID(r.OrgNetID());
  entry->SetReservedFU(15);
  entry->SetTransportDescriptorLength(static_cast<uint16_t>(d));
  entry->TSDescriptor = std::move(loop);
  section_->TSEntry.push_back(std::move(entry));

  tsLoop_ += kEntryHeaderSize + d;
  section_->SetTransportStreamLoopLength(static_cast<uint16_t>(tsLoop_));
  section_->SetSectionLength(static_cast<uint16_t>(netLen_ + tsLoop_ + kSectionOverhead));
}

void TNitBuilder::Finish() {
  const int count = table_->Sections();
  for (int i = 0; i < count; ++i) {
    TNISection* s = table_->Section(i);
    s->SetLastSectionNumber(static_cast<uint8_t>(count - 1));
    s->UpdateCRC();
  }
}

bool TNitBuilder::GoOnWithoutLists() const {
  if (listAnswer_) return *listAnswer_;
  std::string names;
  size_t streams = 0, services = 0;
  constexpr size_t kNamed = 6;  // a question box, not a report
  for (size_t i = 0; i < p_.Streams.size(); ++i) {
    const TTransportStreamData& r = *p_.Streams[i];
    if (r.ServiceList().empty() || InSomeChannelList(r)) continue;
    services += r.ServiceList().size();
    if (streams++ < kNamed) {
      if (!names.empty()) names += ", ";
      names += Format(CText(EditorMsg::strsStreamName), i + 1, unsigned{r.TSID()});
    } else if (streams == kNamed + 1) {
      names += ", …";
    }
  }
  // The detail goes between the message and its question.
  std::string question = Text(EditorMsg::strsNoChList);
  const std::string detail = Format(CText(EditorMsg::strsNoChListStreams), services, names.c_str());
  const size_t split = question.find('\n');
  if (split == std::string::npos) question += "\r\n" + detail;
  else question.insert(split + 1, detail + (split > 0 && question[split - 1] == '\r' ? "\r\n" : "\n"));
  listAnswer_ = Ask(question);
  return *listAnswer_;
}

bool TNitBuilder::InSomeChannelList(const TTransportStreamData& r) const {
  for (const auto& list : p_.ChannelLists)
    if (UsesChannelList(r, list->ListID())) return true;
  return false;
}

bool TNitBuilder::UsesChannelList(const TTransportStreamData& r, int32_t id) const {
  // -1 means "no list": a list whose id was never set does not collect those services.
  if (id < 0) return false;
  for (const auto& s : r.ServiceList())
    if (s->ChannelListID() == id) return true;
  return false;
}

std::unique_ptr<TBasicDescriptor> TNitBuilder::ServiceListDescriptor(const TServiceList& services) const {
  auto d = std::make_unique<TServiceListDescriptor>();
  d->Service.reserve(services.size());
  // The records lie wherever they were allocated; in a large project most are not in the
  // cache, so each is asked for well before it is read (this is their first read of the
  // build; the channel descriptors that follow find them in the cache).
  constexpr size_t kAhead = 16;
  for (size_t i = 0; i < std::min(kAhead, services.size()); ++i) __builtin_prefetch(services[i].get());
  for (size_t i = 0; i < services.size(); ++i) {
    if (i + kAhead < services.size()) __builtin_prefetch(services[i + kAhead].get());
    const TServiceData& s = *services[i];
    d->Service.push_back({s.ServiceID(), s.ServiceType()});
  }
  return d;
}

std::unique_ptr<TBasicDescriptor> TNitBuilder::PrivDataSpecDescriptor() const {
  auto d = std::make_unique<TPrivDataSpecDescriptor>();
  switch (p_.Variant) {
    case TLcnVariant::EACEM: d->DataSpec = kPrivSpecEacem; break;
    case TLcnVariant::ITC: d->DataSpec = kPrivSpecItc; break;
    case TLcnVariant::NorDigV1:
    case TLcnVariant::NorDigV2: d->DataSpec = kPrivSpecNorDig; break;
  }
  return d;
}

std::unique_ptr<TBasicDescriptor> TNitBuilder::ChannelDescriptor(const TTransportStreamData& r) const {
  const TServiceList& services = r.ServiceList();
  const uint16_t mask = options_.LcnMask.value_or(DeliverySystemOf(r).LcnMask());
  switch (p_.Variant) {
    case TLcnVariant::ITC:
      return FlatChannelDescriptor<TItcLogicalChannelDescriptor>(services, kEacemReserved, mask, false);
    case TLcnVariant::NorDigV1:
      return FlatChannelDescriptor<TNorDigLogicalChannelDescriptorV1>(services, kNorDigReserved, kNorDigLcnMask,
                                                                     false);
    default:
      return FlatChannelDescriptor<TEacemLogicalChannelDescriptor>(services, kEacemReserved, mask, false);
  }
}

std::unique_ptr<TBasicDescriptor> TNitBuilder::NorDigV2Descriptor(const TTransportStreamData& r) const {
  auto d = std::make_unique<TNorDigLogicalChannelDescriptorV2>();
  for (const auto& list : p_.ChannelLists) {
    if (!UsesChannelList(r, list->ListID())) continue;
    const std::u16string& name = list->ListName();
    // Its length byte could not say it, and the descriptor could not hold it.
    if (name.size() > kMaxDescriptorBody)
      throw BuildStopped(LimitText(EditorMsg::strsNorDigTooBig), TBuildStop::ChannelNumbers);
    TNorDigChListEntry& e = d->ChListEntry.emplace_back();
    e.ChListID = static_cast<uint8_t>(list->ListID());
    e.ChListNameLen = static_cast<uint8_t>(name.size());
    e.ChListName = name;
    e.CountryCode = list->CountryCode();
    for (const auto& s : r.ServiceList()) {
      if (s->ChannelListID() != list->ListID()) continue;
      e.LogChEntry.push_back(LogChEntry<TNorDigLogChEntry>(
          *s, kNorDigReserved, static_cast<uint16_t>(s->LogicalNumber() & kNorDigLcnMask)));
    }
    // A list's entries beyond its length byte: the descriptor is too big anyway.
    if (4 * e.LogChEntry.size() > kMaxDescriptorBody)
      throw BuildStopped(LimitText(EditorMsg::strsNorDigTooBig), TBuildStop::ChannelNumbers);
    e.LogChLen = static_cast<uint8_t>(4 * e.LogChEntry.size());
  }
  if (d->ChListEntry.empty()) return nullptr;
  for (const TNorDigChListEntry& e : d->ChListEntry)
    if (std::optional<char32_t> c = FirstWideCharacter(e.ChListName)) {
      BuildStopped stop = Unrepresentable(
          Format(CText(EditorMsg::strsListNameWideChar), int{e.ChListID}, static_cast<unsigned>(*c)),
          TBuildStop::ChannelListName);
      stop.ChannelListID = e.ChListID;
      throw stop;
    }
  return d;
}

}  // namespace

TBuildResult BuildNit(const TNitProject& project, TNIT& nit, const TBuildOptions& options) {
  TBuildResult result;
  int32_t stream = -1;  // the one being added
  try {
    TNitBuilder builder(project, nit, options);
    builder.Start();
    for (size_t i = 0; i < project.Streams.size(); ++i) {
      stream = static_cast<int32_t>(i);
      builder.AddStream(*project.Streams[i], i + 1);
    }
    stream = -1;
    builder.Finish();
    result.Ok = true;
    return result;
  } catch (const BuildStopped& stop) {
    result.Message = stop.what();
    result.Stop = stop.Why;
    result.Quantity = stop.Quantity;
    result.ChannelListID = stop.ChannelListID;
  } catch (const QuillonError& e) {
    result.Message = std::string(e.what()) + "\r\n" + Text(EditorMsg::strsMldgNITFail);
    // Within a stream's entry only its delivery descriptor throws anything else.
    result.Stop = stream >= 0 ? TBuildStop::Delivery : TBuildStop::Other;
  }
  result.Stream = stream;
  nit.Delete();
  return result;
}

}  // namespace quillon
