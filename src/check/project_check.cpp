/*
 * Checks a NIT project and returns findings with a fixed severity, a place in the project and a
 * text in the active language. A checker runs the network, channel-list, stream, per-stream
 * service and channel-number checks over the project's data, then builds the NIT several times
 * through BuildNit to find every place where the build stops. Findings are gathered in one vector
 * and stable-sorted by place group, stream, service, list and kind, so the order in which the
 * checks run does not decide the output order. A single kind table gives each kind its script id
 * and severity. PlaceText turns a place back into readable text and is also used inside finding
 * texts to name the other record.
 */
#include "check/project_check.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "delivery/cable.h"
#include "delivery/delivery_system.h"
#include "delivery/t2.h"
#include "descriptors/descriptor.h"
#include "nit/nit_table.h"
#include "output/nit_build.h"
#include "platform/hex.h"
#include "platform/language.h"
#include "platform/text.h"
#include "project/editor_messages.h"

namespace quillon {

// The texts are looked up under the module name "TProjectCheck", the same table for every call.
const TCheckMessages& CheckMessages() { return ModuleMessages<TCheckMessages>("TProjectCheck"); }

namespace {

// The low 14 bits: the channel-number width under both NorDig variants and for every HD simulcast
// number. For example, 16385 & 0x3FFF is 1.
constexpr uint16_t kNorDigLcnMask = 0x3FFF;

const char* Msg(CheckMsg id) { return CheckMessages().CText(id); }

// One row of kKinds: a kind, its stable script id and its severity, which no caller can override.
struct TKindInfo {
  TFindingKind Kind;
  const char* Id;
  TSeverity Severity;
};

// The severity of each kind is part of what it is.
constexpr TKindInfo kKinds[] = {
    {TFindingKind::NetworkNameRefused, "network-name-refused", TSeverity::Error},
    {TFindingKind::EmptyNetworkName, "empty-network-name", TSeverity::Warning},
    {TFindingKind::NetworkIdZero, "network-id-zero", TSeverity::Warning},
    {TFindingKind::TooManySections, "too-many-sections", TSeverity::Error},
    {TFindingKind::LcnDescriptorsOff, "lcn-descriptors-off", TSeverity::Note},
    {TFindingKind::HdDescriptorsOff, "hd-descriptors-off", TSeverity::Note},
    {TFindingKind::BuildFailed, "build-failed", TSeverity::Error},
    {TFindingKind::DuplicateChannelListId, "duplicate-channel-list-id", TSeverity::Error},
    {TFindingKind::ChannelListNameRefused, "channel-list-name-refused", TSeverity::Error},
    {TFindingKind::EmptyChannelList, "empty-channel-list", TSeverity::Warning},
    {TFindingKind::DuplicateStreamId, "duplicate-stream-id", TSeverity::Error},
    {TFindingKind::SameFrequency, "same-frequency", TSeverity::Warning},
    {TFindingKind::FrequencyZero, "frequency-zero", TSeverity::Error},
    {TFindingKind::SymbolRateZero, "symbol-rate-zero", TSeverity::Error},
    {TFindingKind::ValueOutOfRange, "value-out-of-range", TSeverity::Error},
    {TFindingKind::DeliveryRefused, "delivery-refused", TSeverity::Error},
    {TFindingKind::ServiceListTooLong, "service-list-too-long", TSeverity::Error},
    {TFindingKind::ChannelDescriptorTooLong, "channel-descriptor-too-long", TSeverity::Error},
    {TFindingKind::NoChannelListInStream, "no-channel-list-in-stream", TSeverity::Warning},
    {TFindingKind::T2WithoutCells, "t2-without-cells", TSeverity::Warning},
    {TFindingKind::OnidZero, "onid-zero", TSeverity::Warning},
    {TFindingKind::StreamWithoutServices, "stream-without-services", TSeverity::Note},
    {TFindingKind::DuplicateServiceId, "duplicate-service-id", TSeverity::Error},
    {TFindingKind::DuplicateLcn, "duplicate-lcn", TSeverity::Error},
    {TFindingKind::LcnOutOfRange, "lcn-out-of-range", TSeverity::Error},
    {TFindingKind::UnknownChannelList, "unknown-channel-list", TSeverity::Error},
    {TFindingKind::DuplicateHdLcn, "duplicate-hd-lcn", TSeverity::Error},
    {TFindingKind::HdLcnOutOfRange, "hd-lcn-out-of-range", TSeverity::Error},
    {TFindingKind::HdLcnCollision, "hd-lcn-collision", TSeverity::Warning},
    {TFindingKind::HdLcnReplaces, "hd-lcn-replaces", TSeverity::Note},
    {TFindingKind::LcnZero, "lcn-zero", TSeverity::Warning},
    {TFindingKind::NoChannelList, "no-channel-list", TSeverity::Warning},
    {TFindingKind::ServiceIdZero, "service-id-zero", TSeverity::Warning},
    {TFindingKind::ServiceTypeZero, "service-type-zero", TSeverity::Warning},
};

// Linear search over kKinds; the returned reference points into the constexpr table, so callers
// may keep it.
const TKindInfo& InfoOf(TFindingKind kind) {
  for (const TKindInfo& info : kKinds)
    if (info.Kind == kind) return info;
  return kKinds[0];  // unreachable: every kind has its row
}

// -1 marks an index that does not apply to the scope; the field names the grid cell to mark.
TFindingPlace NetworkPlace(std::string field = {}) { return {TFindingScope::Network, -1, -1, -1, std::move(field)}; }
TFindingPlace ListPlace(size_t list, std::string field = {}) {
  return {TFindingScope::ChannelList, -1, -1, static_cast<int32_t>(list), std::move(field)};
}
TFindingPlace StreamPlace(size_t stream, std::string field = {}) {
  return {TFindingScope::Stream, static_cast<int32_t>(stream), -1, -1, std::move(field)};
}
TFindingPlace ServicePlace(size_t stream, size_t service, std::string field = {}) {
  return {TFindingScope::Service, static_cast<int32_t>(stream), static_cast<int32_t>(service), -1, std::move(field)};
}

// The build's text as a finding's: one line, without the closing "cannot be built" (the
// severity says it) and without the stream's name where the finding's place says it.
std::string BuildText(const std::string& message, const std::string& streamName = {}) {
  std::string text = message;
  // The closing line the build appends, in the active language, so it matches the message whatever
  // the language.
  const std::string fail = EditorMessages().Text(EditorMsg::strsMldgNITFail);
  // "\r\n" is tried before "\n" so that a CRLF ending is removed whole instead of leaving a stray
  // "\r" behind.
  for (const char* br : {"\r\n", "\n\r", "\n"})
    if (text.size() >= fail.size() + 1 && text.ends_with(br + fail)) text.erase(text.size() - fail.size() - std::strlen(br));
  if (!streamName.empty() && text.starts_with(streamName + ": ")) text.erase(0, streamName.size() + 2);
  std::string line;
  // Each run of line breaks becomes one space: "A\r\nB" gives "A " at '\r', the '\n' adds nothing,
  // then "A B".
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += c;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// One build of `project`; its question is answered yes and remembered.
struct TProbe {
  // The build's result, and whether its Ask callback was called at any point during that build.
  TBuildResult Result;
  bool Asked = false;
};
// The built table is local and dropped; only the result and whether a question came up matter to
// the checks.
TProbe Probe(const TNitProject& project) {
  TProbe probe;
  TBuildOptions options;
  options.Ask = [&probe](const std::string&) {
    probe.Asked = true;
    return true;
  };
  TNIT nit;
  probe.Result = BuildNit(project, nit, options);
  return probe;
}

// The network, options and channel lists of `p`, without streams.
TNitProject Shell(const TNitProject& p) {
  // Streams are left empty so that the network alone, or a chosen set of streams, can be built
  // with the original settings.
  TNitProject q;
  q.NetworkType = p.NetworkType;
  q.NetworkName = p.NetworkName;
  q.NetworkID = p.NetworkID;
  q.VersionNumber = p.VersionNumber;
  q.AddSLDs = p.AddSLDs;
  q.AddLCDs = p.AddLCDs;
  q.AddHDSimulLCN = p.AddHDSimulLCN;
  q.Variant = p.Variant;
  q.ChannelLists = p.ChannelLists;
  return q;
}

// A frequency as the delivery descriptors carry it, in 10 Hz.
std::optional<uint64_t> Carried(long double mhz, TNetworkType network) {
  if (network == TNetworkType::Cable) {
    const std::optional<uint32_t> v = ScaledValue(mhz, kCableFrequencyScale);
    return v ? std::optional<uint64_t>(uint64_t{*v} * 10) : std::nullopt;
  }
  const std::optional<uint32_t> v = ScaledValue(mhz, kCentreFrequencyScale);
  return v ? std::optional<uint64_t>(*v) : std::nullopt;
}

struct TCarriedFrequency {
  uint64_t Key;      // 10 Hz
  long double MHz;   // as entered
  uint16_t CellID;   // DVB-T2: the cell it belongs to
};

// The frequencies receivers are told for a stream: its own, or those of a DVB-T2 stream's
// cells (a cell without one of its own is on the stream's). Values the descriptor cannot
// carry are left to the build.
std::vector<TCarriedFrequency> CarriedFrequencies(const TTransportStreamData& r, TNetworkType network) {
  std::vector<TCarriedFrequency> out;
  const auto add = [&](long double mhz, uint16_t cell) {
    if (std::optional<uint64_t> key = Carried(mhz, network)) out.push_back({*key, mhz, cell});
  };
  // A stream other than DVB-T2 has one frequency, tagged with cell 0.
  if (r.Kind() != TDeliveryKind::T2) {
    add(r.Freq(), 0);
    return out;
  }
  const auto& t2 = static_cast<const TT2DescrData&>(r);
  // A short-form T2 descriptor carries no cells, so no frequencies are checked for it.
  if (t2.ShortForm() != 0) return out;
  for (const TT2Cell& cell : t2.Cells()) {
    if (cell.Frequencies.empty()) add(r.Freq(), cell.CellID);
    for (long double f : cell.Frequencies) add(f, cell.CellID);
  }
  return out;
}

// Two DVB-T2 streams of one T2 system in different physical layer pipes share their
// frequencies by design.
bool OtherPipeOfOneSystem(const TTransportStreamData& a, const TTransportStreamData& b) {
  // Pipes with the same PLP id in one system are not excused, so they are still reported as
  // sharing a frequency.
  if (a.Kind() != TDeliveryKind::T2 || b.Kind() != TDeliveryKind::T2) return false;
  const auto& x = static_cast<const TT2DescrData&>(a);
  const auto& y = static_cast<const TT2DescrData&>(b);
  return x.T2SystemId() == y.T2SystemId() && x.PlpId() != y.PlpId();
}

// HD (and higher) television: MPEG-2 HD, the advanced codec's HD types, HEVC.
bool IsHdType(uint8_t type) { return type == 0x11 || (type >= 0x19 && type <= 0x20); }

// Any value that matches none of the first three cases, NorDig V2 included, is named "NorDig V2".
const char* VariantName(TLcnVariant v) {
  switch (v) {
    case TLcnVariant::EACEM: return "EACEM";
    case TLcnVariant::ITC: return "ITC";
    case TLcnVariant::NorDigV1: return "NorDig V1";
    case TLcnVariant::NorDigV2: break;
  }
  return "NorDig V2";
}

// Holds a reference to the project, so it must not outlive it; Run moves the findings out and is
// meant to be called once.
class TChecker {
 public:
  explicit TChecker(const TNitProject& p) : p_(p) {
    // Only non-negative ids count as lists; a negative ChannelListID on a service means it is in
    // no list.
    for (const auto& list : p_.ChannelLists)
      if (list->ListID() >= 0) listIds_.insert(list->ListID());
  }

  // Build comes last and probes the build several times; the stable sort keeps the order of
  // insertion among findings with the same place and kind.
  std::vector<TFinding> Run() {
    Network();
    ChannelLists();
    Streams();
    ChannelNumbers();
    Build();
    std::stable_sort(out_.begin(), out_.end(), [](const TFinding& a, const TFinding& b) { return Order(a) < Order(b); });
    return std::move(out_);
  }

 private:
  void Add(TFindingKind kind, TFindingPlace where, std::string text, std::optional<TFindingPlace> also = {}) {
    out_.push_back({InfoOf(kind).Severity, kind, std::move(where), std::move(also), std::move(text)});
  }
  std::string Place(const TFindingPlace& place) const { return PlaceText(p_, place); }

  // Stream and service findings share group 2, and a stream's own findings carry Service -1, so
  // they sort before its services. For example, (2, 2, -1, -1, k) comes before (2, 2, 0, -1, k).
  // The field is not a sort key.
  static std::tuple<int, int32_t, int32_t, int32_t, int> Order(const TFinding& f) {
    const TFindingPlace& w = f.Where;
    const int group = w.Scope == TFindingScope::Network ? 0 : w.Scope == TFindingScope::ChannelList ? 1 : 2;
    return {group, w.Stream, w.Service, w.ChannelList, static_cast<int>(f.Kind)};
  }

  bool V2Lists() const { return p_.AddLCDs && p_.Variant == TLcnVariant::NorDigV2; }
  // Whether a service's channel number goes out: under NorDig V2 only in a list there is.
  bool NumberSent(const TServiceData& s) const {
    // A negative or unknown list id is not in listIds_, so under NorDig V2 such a service sends no
    // number.
    return p_.AddLCDs && (p_.Variant != TLcnVariant::NorDigV2 || listIds_.count(s.ChannelListID()));
  }
  // The numbers that must differ: the network's, or under NorDig V2 each list's.
  int32_t ScopeOf(const TServiceData& s) const { return p_.Variant == TLcnVariant::NorDigV2 ? s.ChannelListID() : 0; }
  uint16_t LcnMask(const TTransportStreamData& r) const {
    const bool flat = p_.Variant == TLcnVariant::EACEM || p_.Variant == TLcnVariant::ITC;
    // EACEM and ITC take the width from the stream's delivery system; both NorDig variants use 14
    // bits.
    return flat ? DeliverySystemOf(r).LcnMask() : kNorDigLcnMask;
  }

  void Network();
  void ChannelLists();
  void Streams();
  void Services(size_t index);
  void ChannelNumbers();
  void Build();
  // Whether the build refused the stream.
  bool BuildStream(size_t index, std::set<int32_t>& namedLists);
  void AddStop(const TBuildResult& result, size_t index, std::set<int32_t>& namedLists);

  const TNitProject& p_;
  std::set<int32_t> listIds_;
  std::vector<TFinding> out_;
};

void TChecker::Network() {
  if (p_.NetworkName.empty()) Add(TFindingKind::EmptyNetworkName, NetworkPlace("name"), Msg(CheckMsg::EmptyNetworkName));
  if (p_.NetworkID == 0) Add(TFindingKind::NetworkIdZero, NetworkPlace("id"), Msg(CheckMsg::NetworkIdZero));
  size_t numbered = 0, hdNumbered = 0;
  for (const auto& r : p_.Streams)
    for (const auto& s : r->ServiceList()) {
      // Any non-zero number counts here, negative ones included; an HD number counts only when it
      // is positive.
      numbered += s->LogicalNumber() != 0;
      hdNumbered += s->HDSimulLogicalNumber() > 0;
    }
  // When LCDs are off, HD numbers are not sent either, so only the first note is given.
  if (!p_.AddLCDs && numbered > 0)
    Add(TFindingKind::LcnDescriptorsOff, NetworkPlace(), Format(Msg(CheckMsg::LcnDescriptorsOff), numbered));
  else if (p_.AddLCDs && !p_.AddHDSimulLCN && hdNumbered > 0)
    Add(TFindingKind::HdDescriptorsOff, NetworkPlace(), Format(Msg(CheckMsg::HdDescriptorsOff), hdNumbered));
}

// Runs only when channel lists are actually sent, that is, with LCDs on under NorDig V2.
void TChecker::ChannelLists() {
  if (!V2Lists()) return;
  std::set<int32_t> used;
  for (const auto& r : p_.Streams)
    for (const auto& s : r->ServiceList()) used.insert(s->ChannelListID());
  std::map<int32_t, size_t> first;
  for (size_t i = 0; i < p_.ChannelLists.size(); ++i) {
    const int32_t id = p_.ChannelLists[i]->ListID();
    if (id >= 0) {
      // The first list with an id owns it. Later lists with the same id are reported and point
      // back to it; with ids 5, 5 and 7, only the second list is reported.
      const auto [it, isFirst] = first.emplace(id, i);
      if (!isFirst)
        Add(TFindingKind::DuplicateChannelListId, ListPlace(i, "id"),
            Format(Msg(CheckMsg::DuplicateChannelListId), Place(ListPlace(it->second)).c_str()), ListPlace(it->second, "id"));
    }
    // A list with a negative id can hold no service, so it is always reported as empty.
    if (id < 0 || !used.count(id)) Add(TFindingKind::EmptyChannelList, ListPlace(i), Msg(CheckMsg::EmptyChannelList));
  }
}

void TChecker::Streams() {
  std::map<std::pair<uint16_t, uint16_t>, size_t> ids;
  std::map<uint64_t, std::vector<size_t>> frequencies;  // the streams on each, in order
  for (size_t i = 0; i < p_.Streams.size(); ++i) {
    const TTransportStreamData& r = *p_.Streams[i];
    const bool t2 = r.Kind() == TDeliveryKind::T2;
    const char* frequencyField = t2 ? "cells" : "frequency";

    // Streams are told apart by the pair of ONID and TSID; a later stream that repeats the pair
    // points back to the first one.
    const auto [id, isFirst] = ids.emplace(std::pair(r.OrgNetID(), r.TSID()), i);
    if (!isFirst)
      Add(TFindingKind::DuplicateStreamId, StreamPlace(i, "tsid"),
          Format(Msg(CheckMsg::DuplicateStreamId), Hex0x(r.OrgNetID(), 4).c_str(), Hex0x(r.TSID(), 4).c_str(),
                 Place(StreamPlace(id->second)).c_str()),
          StreamPlace(id->second, "tsid"));

    const std::vector<TCarriedFrequency> carried = CarriedFrequencies(r, p_.NetworkType);
    // Seen is kept per stream, so a stream's cells on one frequency are counted once and never
    // compared with each other.
    std::set<uint64_t> seen;
    bool sameReported = false, zeroReported = false;
    for (const TCarriedFrequency& f : carried) {
      // Only the first zero frequency of a stream is reported, naming its cell under DVB-T2.
      if (f.Key == 0 && !zeroReported) {
        zeroReported = true;
        Add(TFindingKind::FrequencyZero, StreamPlace(i, frequencyField),
            t2 ? Format(Msg(CheckMsg::CellFrequencyZero), unsigned{f.CellID}) : Msg(CheckMsg::FrequencyZero));
      }
      if (!seen.insert(f.Key).second) continue;  // the stream's own cells share it (a single-frequency network)
      std::vector<size_t>& on = frequencies[f.Key];
      // All ones is how networks whose receivers find the frequency themselves (single
      // frequency networks, in France for one) say "not given": no one frequency.
      if (!sameReported && f.Key != 0 && f.Key != 0xFFFFFFFFu) {
        // The first earlier stream that is not another pipe of the same T2 system is reported, and
        // only once per stream.
        for (size_t other : on) {
          if (OtherPipeOfOneSystem(r, *p_.Streams[other])) continue;
          sameReported = true;
          Add(TFindingKind::SameFrequency, StreamPlace(i, frequencyField),
              Format(Msg(CheckMsg::SameFrequency), Format("%.10Lg", f.MHz).c_str(), Place(StreamPlace(other)).c_str()),
              StreamPlace(other, p_.Streams[other]->Kind() == TDeliveryKind::T2 ? "cells" : "frequency"));
          break;
        }
      }
      // Zero and all-ones keys are still recorded, even though they are never compared.
      on.push_back(i);
    }

    if (r.Kind() == TDeliveryKind::Cable) {
      // A rate that cannot be scaled is left to the build, which reports it as a value out of
      // range.
      const std::optional<uint32_t> rate = ScaledValue(static_cast<const TCableDescrData&>(r).SymbRate(), kSymbolRateScale);
      if (rate && *rate == 0) Add(TFindingKind::SymbolRateZero, StreamPlace(i, "symbolRate"), Msg(CheckMsg::SymbolRateZero));
    }
    if (t2) {
      const auto& t = static_cast<const TT2DescrData&>(r);
      // A short-form descriptor needs no cells, so only the long form is expected to list them.
      if (t.ShortForm() == 0 && t.Cells().empty())
        Add(TFindingKind::T2WithoutCells, StreamPlace(i, "cells"), Msg(CheckMsg::T2WithoutCells));
    }
    if (r.OrgNetID() == 0) Add(TFindingKind::OnidZero, StreamPlace(i, "onid"), Msg(CheckMsg::OnidZero));
    if (r.ServiceList().empty())
      Add(TFindingKind::StreamWithoutServices, StreamPlace(i), Msg(CheckMsg::StreamWithoutServices));
    Services(i);
  }
}

// Service ids must be unique only within their own stream; the duplicate text gives the first
// holder's position counted from 1.
void TChecker::Services(size_t index) {
  const TTransportStreamData& r = *p_.Streams[index];
  const TServiceList& services = r.ServiceList();
  bool anyInList = false;
  // Worked out before the loop: a service with no list is reported only when a sibling is in an
  // existing list, since a stream with none is reported from the build.
  for (const auto& s : services) anyInList = anyInList || listIds_.count(s->ChannelListID());
  std::map<uint16_t, size_t> ids;
  for (size_t j = 0; j < services.size(); ++j) {
    const TServiceData& s = *services[j];
    const auto [id, isFirst] = ids.emplace(s.ServiceID(), j);
    if (!isFirst)
      Add(TFindingKind::DuplicateServiceId, ServicePlace(index, j, "id"),
          Format(Msg(CheckMsg::DuplicateServiceId), Hex0x(s.ServiceID(), 4).c_str(), id->second + 1),
          ServicePlace(index, id->second, "id"));
    if (s.ServiceID() == 0) Add(TFindingKind::ServiceIdZero, ServicePlace(index, j, "id"), Msg(CheckMsg::ServiceIdZero));
    if (p_.AddSLDs && s.ServiceType() == 0)
      Add(TFindingKind::ServiceTypeZero, ServicePlace(index, j, "type"), Msg(CheckMsg::ServiceTypeZero));
    if (V2Lists()) {
      if (s.ChannelListID() >= 0 && !listIds_.count(s.ChannelListID()))
        Add(TFindingKind::UnknownChannelList, ServicePlace(index, j, "channelList"),
            Format(Msg(CheckMsg::UnknownChannelList), s.ChannelListID()));
      // A stream none of whose services is in a list is the build's question.
      else if (s.ChannelListID() < 0 && s.Visible() && anyInList)
        Add(TFindingKind::NoChannelList, ServicePlace(index, j, "channelList"), Msg(CheckMsg::NoChannelList));
    }
    // Range and zero checks apply only to numbers that are actually sent.
    if (!NumberSent(s)) continue;
    const uint16_t mask = LcnMask(r);
    const int32_t lcn = s.LogicalNumber();
    // Under NorDig, 20000 is out of range: the text gives 14 bits and the sent value 20000 &
    // 0x3FFF = 3616.
    if (lcn < 0 || lcn > mask)
      Add(TFindingKind::LcnOutOfRange, ServicePlace(index, j, "lcn"),
          Format(Msg(CheckMsg::LcnOutOfRange), lcn, std::popcount(mask), VariantName(p_.Variant), lcn & mask, int{mask}));
    else if (lcn == 0 && s.Visible())
      Add(TFindingKind::LcnZero, ServicePlace(index, j, "lcn"), Msg(CheckMsg::LcnZero));
    const int32_t hd = s.HDSimulLogicalNumber();
    // An HD number of 0 or below means none, so only numbers above the 14-bit limit are reported,
    // and only when HD descriptors are on.
    if (p_.AddHDSimulLCN && hd > kNorDigLcnMask)
      Add(TFindingKind::HdLcnOutOfRange, ServicePlace(index, j, "hdLcn"),
          Format(Msg(CheckMsg::HdLcnOutOfRange), hd, hd & kNorDigLcnMask, int{kNorDigLcnMask}));
  }
}

// Numbers of visible services that receivers would see twice, as the descriptors carry
// them (a number cut to the variant's bits collides as what is sent).
void TChecker::ChannelNumbers() {
  if (!p_.AddLCDs) return;
  const bool hdOn = p_.AddHDSimulLCN;
  using Key = std::pair<int32_t, int32_t>;  // scope, number
  std::map<Key, TFindingPlace> numbers, hdNumbers, keptOnHd;
  for (size_t i = 0; i < p_.Streams.size(); ++i) {
    const TTransportStreamData& r = *p_.Streams[i];
    const uint16_t mask = LcnMask(r);
    const TServiceList& services = r.ServiceList();
    for (size_t j = 0; j < services.size(); ++j) {
      const TServiceData& s = *services[j];
      if (!s.Visible() || !NumberSent(s)) continue;
      const int32_t scope = ScopeOf(s);
      const int32_t lcn = s.LogicalNumber() & mask;
      // Numbers are compared after masking, so under NorDig 1 and 16385 collide. Zero may repeat
      // without a finding.
      const auto [first, isFirst] = numbers.emplace(Key(scope, lcn), ServicePlace(i, j, "lcn"));
      if (!isFirst && lcn != 0) {
        const std::string other = Place(first->second);
        Add(TFindingKind::DuplicateLcn, ServicePlace(i, j, "lcn"),
            p_.Variant == TLcnVariant::NorDigV2 ? Format(Msg(CheckMsg::DuplicateLcnInList), lcn, scope, other.c_str())
                                                : Format(Msg(CheckMsg::DuplicateLcn), lcn, other.c_str()),
            first->second);
      }
      // A visible, sent service with no HD number keeps its SD number on HD receivers; the first
      // such service at a number is remembered.
      if (hdOn && s.HDSimulLogicalNumber() <= 0) keptOnHd.emplace(Key(scope, lcn), ServicePlace(i, j, "lcn"));
    }
  }
  // The HD pass needs HD descriptors on; it ranks services by their masked HD number in the same
  // scope as the SD pass.
  if (!hdOn) return;
  for (size_t i = 0; i < p_.Streams.size(); ++i) {
    const TServiceList& services = p_.Streams[i]->ServiceList();
    for (size_t j = 0; j < services.size(); ++j) {
      const TServiceData& s = *services[j];
      if (!s.Visible() || s.HDSimulLogicalNumber() <= 0) continue;
      const int32_t scope = ScopeOf(s);
      const int32_t hd = s.HDSimulLogicalNumber() & kNorDigLcnMask;
      const auto [first, isFirst] = hdNumbers.emplace(Key(scope, hd), ServicePlace(i, j, "hdLcn"));
      // A later duplicate HD number is reported against the first holder and is not checked
      // against the numbers kept on HD receivers.
      if (!isFirst) {
        Add(TFindingKind::DuplicateHdLcn, ServicePlace(i, j, "hdLcn"),
            Format(Msg(CheckMsg::DuplicateHdLcn), hd, Place(first->second).c_str()), first->second);
        continue;
      }
      // A service without an HD number keeps its own one on HD receivers too. An HD
      // service taking an SD service's number there is what the number is for.
      const auto kept = keptOnHd.find(Key(scope, hd));
      if (kept == keptOnHd.end() || (kept->second.Stream == static_cast<int32_t>(i) &&
                                     kept->second.Service == static_cast<int32_t>(j)))
        continue;
      // The kept service is found again through its place to compare service types.
      const TServiceData& other = *p_.Streams[static_cast<size_t>(kept->second.Stream)]
                                       ->ServiceList()[static_cast<size_t>(kept->second.Service)];
      // An HD service taking a non-HD service's number is the intended use and only a note; any
      // other pairing is a warning.
      const bool replaces = IsHdType(s.ServiceType()) && !IsHdType(other.ServiceType());
      Add(replaces ? TFindingKind::HdLcnReplaces : TFindingKind::HdLcnCollision, ServicePlace(i, j, "hdLcn"),
          Format(Msg(replaces ? CheckMsg::HdLcnReplaces : CheckMsg::HdLcnCollision), hd, Place(kept->second).c_str()),
          kept->second);
    }
  }
}

// The build stops at the first thing it cannot do. A build of the whole project that
// goes through without a question needs no more; otherwise the network, each stream on
// its own (again without what stopped it, to find what comes after) and the whole
// project again show every place the build stops at.
void TChecker::Build() {
  const TProbe whole = Probe(p_);
  // A clean build with no question leaves nothing more to find.
  if (whole.Result.Ok && !whole.Asked) return;

  const TProbe network = Probe(Shell(p_));
  // The shell has the real name and no streams, so a name stop here is the network's own.
  const bool nameRefused = network.Result.Stop == TBuildStop::NetworkName;
  if (nameRefused)
    Add(TFindingKind::NetworkNameRefused, NetworkPlace("name"), BuildText(network.Result.Message));
  else if (!network.Result.Ok)
    Add(TFindingKind::BuildFailed, NetworkPlace(), BuildText(network.Result.Message));

  std::set<int32_t> namedLists;
  std::vector<bool> refused(p_.Streams.size(), false);
  // Each stream is built alone; the lists it names are shared so that a refused list name is
  // reported once.
  for (size_t i = 0; i < p_.Streams.size(); ++i) refused[i] = BuildStream(i, namedLists);
  const bool streamRefused = std::any_of(refused.begin(), refused.end(), [](bool b) { return b; });

  // Whether the streams fit the table's sections: from the first build when only that
  // stopped it; else with a stand-in, of no services, for each stream that was refused.
  TBuildResult sections = whole.Result;
  // A name of 'x' characters of the same length, capped at kMaxDescriptorBody, keeps its size in
  // the section count without being refused. Each refused stream is replaced by an empty one of
  // the same delivery system with its TSID and ONID.
  if (nameRefused || streamRefused) {
    TNitProject all = Shell(p_);
    if (nameRefused) all.NetworkName = std::u16string(std::min(p_.NetworkName.size(), kMaxDescriptorBody), u'x');
    for (size_t i = 0; i < p_.Streams.size(); ++i) {
      const TTransportStreamData& r = *p_.Streams[i];
      if (!refused[i]) {
        all.Streams.push_back(r.Clone());
        continue;
      }
      std::unique_ptr<TTransportStreamData> standIn = DeliverySystemOf(r).NewStream();
      standIn->SetTSID(r.TSID());
      standIn->SetOrgNetID(r.OrgNetID());
      all.Streams.push_back(std::move(standIn));
    }
    sections = Probe(all).Result;
  }
  // Also points at the stream the build names as no longer fitting, if it names one.
  if (sections.Stop == TBuildStop::Sections)
    Add(TFindingKind::TooManySections, NetworkPlace(), BuildText(sections.Message),
        sections.Stream >= 0 ? std::optional(StreamPlace(static_cast<size_t>(sections.Stream))) : std::nullopt);
}

bool TChecker::BuildStream(size_t index, std::set<int32_t>& namedLists) {
  const TTransportStreamData& r = *p_.Streams[index];
  TNitProject one = Shell(p_);
  // Without the name, a refused name would otherwise stop every stream's build.
  one.NetworkName.clear();  // the network's own check says what of it is refused
  one.Streams.push_back(r.Clone());
  bool asked = false, refused = false;
  // After each stop, the descriptors that caused it are turned off and the stream is built again
  // to find later stops. The question finding is added once, and any stop marks the stream
  // refused.
  for (;;) {
    const TProbe probe = Probe(one);
    if (probe.Asked && !asked) {
      asked = true;
      Add(TFindingKind::NoChannelListInStream, StreamPlace(index), Msg(CheckMsg::NoChannelListInStream));
    }
    if (probe.Result.Ok) return refused;
    refused = true;
    AddStop(probe.Result, index, namedLists);
    // Without what stopped it, the build goes on to what comes after.
    switch (probe.Result.Stop) {
      case TBuildStop::ServiceList: one.AddSLDs = false; break;
      case TBuildStop::ChannelNumbers:
      case TBuildStop::ChannelListName:
        one.AddLCDs = false;
        one.AddHDSimulLCN = false;
        break;
      // Value, delivery and other stops cannot be turned off, so the search ends there.
      default: return true;
    }
  }
}

void TChecker::AddStop(const TBuildResult& result, size_t index, std::set<int32_t>& namedLists) {
  const TTransportStreamData& r = *p_.Streams[index];
  const bool t2 = r.Kind() == TDeliveryKind::T2;
  // Built on its own, the stream is the table's first.
  const std::string text =
      BuildText(result.Message, Format(EditorMessages().CText(EditorMsg::strsStreamName), size_t{1}, unsigned{r.TSID()}));
  switch (result.Stop) {
    case TBuildStop::ServiceList: Add(TFindingKind::ServiceListTooLong, StreamPlace(index), text); return;
    case TBuildStop::ChannelNumbers: Add(TFindingKind::ChannelDescriptorTooLong, StreamPlace(index), text); return;
    case TBuildStop::ChannelListName: {
      // Reported once for each list id over all streams, at the first list with that id; if no
      // list has that id, nothing is added.
      if (!namedLists.insert(result.ChannelListID).second) return;
      for (size_t k = 0; k < p_.ChannelLists.size(); ++k)
        if (p_.ChannelLists[k]->ListID() == result.ChannelListID) {
          Add(TFindingKind::ChannelListNameRefused, ListPlace(k, "name"), text);
          return;
        }
      return;
    }
    case TBuildStop::Value: {
      std::string field = "frequency";
      // Symbol-rate stops mark the symbol rate; any other stop marks the cells under DVB-T2 and
      // the frequency otherwise.
      if (result.Quantity == TQuantity::SymbolRate) field = "symbolRate";
      else if (t2) field = "cells";
      Add(TFindingKind::ValueOutOfRange, StreamPlace(index, field), text);
      return;
    }
    // Under DVB-T2 the cells are marked; for other streams the empty field marks the whole record.
    case TBuildStop::Delivery: Add(TFindingKind::DeliveryRefused, StreamPlace(index, t2 ? "cells" : ""), text); return;
    default: Add(TFindingKind::BuildFailed, StreamPlace(index), text); return;
  }
}

}  // namespace

// A temporary checker per call, so no state carries over between projects.
std::vector<TFinding> CheckProject(const TNitProject& project) { return TChecker(project).Run(); }

const char* FindingKindId(TFindingKind kind) { return InfoOf(kind).Id; }

const char* SeverityId(TSeverity severity) {
  // Each value that is neither Error nor Warning gives "note".
  switch (severity) {
    case TSeverity::Error: return "error";
    case TSeverity::Warning: return "warning";
    case TSeverity::Note: break;
  }
  return "note";
}

std::string SeverityText(TSeverity severity) {
  switch (severity) {
    case TSeverity::Error: return Msg(CheckMsg::Error);
    case TSeverity::Warning: return Msg(CheckMsg::Warning);
    case TSeverity::Note: break;
  }
  return Msg(CheckMsg::Note);
}

// Positions are shown counted from 1 and TSIDs in hex, e.g. stream index 1 with TSID 2 gives
// "Transportstrom 2 (TSID 0x0002)". A list or service place whose indexes are out of range falls
// back to the network's text.
std::string PlaceText(const TNitProject& project, const TFindingPlace& place) {
  const auto stream = [&]() -> std::string {
    if (place.Stream < 0 || static_cast<size_t>(place.Stream) >= project.Streams.size()) return {};
    return Format(Msg(CheckMsg::PlaceStream), static_cast<size_t>(place.Stream) + 1,
                  Hex0x(project.Streams[static_cast<size_t>(place.Stream)]->TSID(), 4).c_str());
  };
  switch (place.Scope) {
    case TFindingScope::Network: break;
    case TFindingScope::ChannelList:
      if (place.ChannelList < 0 || static_cast<size_t>(place.ChannelList) >= project.ChannelLists.size()) break;
      return Format(Msg(CheckMsg::PlaceChannelList), static_cast<size_t>(place.ChannelList) + 1,
                    project.ChannelLists[static_cast<size_t>(place.ChannelList)]->ListID());
    case TFindingScope::Stream: return stream();
    case TFindingScope::Service: {
      if (place.Stream < 0 || static_cast<size_t>(place.Stream) >= project.Streams.size()) break;
      const TServiceList& services = project.Streams[static_cast<size_t>(place.Stream)]->ServiceList();
      if (place.Service < 0 || static_cast<size_t>(place.Service) >= services.size()) break;
      // A service's text embeds its stream's text, then its service id as four hex digits.
      return Format(Msg(CheckMsg::PlaceService), stream().c_str(),
                    Hex0x(services[static_cast<size_t>(place.Service)]->ServiceID(), 4).c_str());
    }
  }
  return Msg(CheckMsg::PlaceNetwork);
}

bool HasErrors(const std::vector<TFinding>& findings) {
  // True when any finding is an error; an empty list gives false.
  return std::any_of(findings.begin(), findings.end(), [](const TFinding& f) { return f.Severity == TSeverity::Error; });
}

}  // namespace quillon
