#include "diff/project_diff.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string_view>
#include <utility>

#include "delivery/delivery_system.h"
#include "delivery/stream_fields.h"
#include "output/nit_build.h"

namespace quillon {
namespace {

using TS = TTransportStreamData;

TDiffValue NumberValue(long double v) {
  TDiffValue value;
  value.Number = v;
  return value;
}

TDiffValue TextValue(const std::u16string& text) {
  TDiffValue value;
  value.Text = text;
  return value;
}

bool SameNumbers(const std::vector<long double>& a, const std::vector<long double>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameExtended);
}

bool SameValue(const TDiffValue& a, const TDiffValue& b) {
  // The fields of two delivery systems under one key number their codes each in their
  // own way: the same choice is the same text.
  if (a.Field && b.Field && a.Field != b.Field) {
    if (a.Field->Kind != b.Field->Kind) return false;
    if (a.Field->Kind == TFieldKind::Code)
      return a.Field->CodeText(static_cast<uint8_t>(a.Number)) == b.Field->CodeText(static_cast<uint8_t>(b.Number));
  }
  return SameExtended(a.Number, b.Number) && SameNumbers(a.Numbers, b.Numbers) && a.Text == b.Text;
}

// The compared fields of one record, in order.
using TFieldValues = std::vector<std::pair<TDiffField, TDiffValue>>;

void Add(TFieldValues& out, std::string key, TDiffType type, TDiffValue value) {
  TDiffField field;
  field.Key = std::move(key);
  field.Type = type;
  out.emplace_back(std::move(field), std::move(value));
}

// A delivery system's fields of `record`, nested records flattened into "key[i].field".
void AddFields(TFieldValues& out, const TFieldList& fields, const void* record, const std::string& prefix) {
  for (const TField& f : fields) {
    // Carried, never shown, and not in the NIT (Net-ID).
    if (f.Hidden) continue;
    TDiffValue value;
    value.Field = &f;
    switch (f.Kind) {
      case TFieldKind::Numbers: value.Numbers = f.GetNumbers(record); break;
      case TFieldKind::Records: value.Number = static_cast<long double>(f.Count(record)); break;
      default: value.Number = f.Get(record); break;
    }
    const std::string key = prefix + f.Key;
    Add(out, key, TDiffType::Field, std::move(value));
    if (f.Kind == TFieldKind::Records)
      for (size_t i = 0; i < f.Count(record); ++i)
        AddFields(out, *f.Nested, f.At(record, i), key + "[" + std::to_string(i) + "].");
  }
}

TFieldValues StreamValues(const TS& r) {
  TFieldValues out;
  Add(out, "system", TDiffType::System, NumberValue(static_cast<long double>(r.Kind())));
  AddFields(out, DeliverySystemOf(r).Fields(), &r, "");
  return out;
}

TFieldValues ServiceValues(const TServiceData& s, const TDiffOptions& options) {
  TFieldValues out;
  if (options.CompareServiceNames) Add(out, "name", TDiffType::Text, TextValue(s.ServiceName()));
  Add(out, "type", TDiffType::ServiceType, NumberValue(s.ServiceType()));
  Add(out, "visible", TDiffType::Flag, NumberValue(s.Visible()));
  Add(out, "lcn", TDiffType::Integer, NumberValue(s.LogicalNumber()));
  Add(out, "hdLcn", TDiffType::Integer, NumberValue(s.HDSimulLogicalNumber()));
  Add(out, "channelList", TDiffType::Integer, NumberValue(s.ChannelListID()));
  return out;
}

TFieldValues ListValues(const TChListData& l) {
  TFieldValues out;
  Add(out, "name", TDiffType::Text, TextValue(l.ListName()));
  Add(out, "country", TDiffType::Country, NumberValue(l.CountryCode()));
  return out;
}

TFieldValues NetworkValues(const TNitProject& p) {
  TFieldValues out;
  Add(out, "type", TDiffType::NetworkType, NumberValue(static_cast<long double>(p.NetworkType)));
  Add(out, "name", TDiffType::Text, TextValue(p.NetworkName));
  Add(out, "id", TDiffType::ID, NumberValue(p.NetworkID));
  Add(out, "version", TDiffType::Integer, NumberValue(p.VersionNumber));
  return out;
}

TFieldValues OptionValues(const TNitProject& p) {
  TFieldValues out;
  Add(out, "serviceLists", TDiffType::Flag, NumberValue(p.AddSLDs));
  Add(out, "logicalChannels", TDiffType::Flag, NumberValue(p.AddLCDs));
  Add(out, "hdSimulcast", TDiffType::Flag, NumberValue(p.AddHDSimulLCN));
  Add(out, "variant", TDiffType::Variant, NumberValue(static_cast<long double>(p.Variant)));
  return out;
}

// Every field of a record on one side: an added or removed one.
std::vector<TDiffField> OneSide(const TFieldValues& values, bool added) {
  std::vector<TDiffField> fields;
  for (const auto& [field, value] : values) {
    fields.push_back(field);
    (added ? fields.back().New : fields.back().Old) = value;
  }
  return fields;
}

// The fields that differ: A's in A's order, then those only B has.
std::vector<TDiffField> Differing(const TFieldValues& a, const TFieldValues& b) {
  std::map<std::string_view, const TDiffValue*> inB;
  for (const auto& [field, value] : b) inB.emplace(field.Key, &value);
  std::vector<TDiffField> fields;
  for (const auto& [field, value] : a) {
    const auto other = inB.find(field.Key);
    if (other != inB.end() && SameValue(value, *other->second)) {
      inB.erase(other);
      continue;
    }
    TDiffField& changed = fields.emplace_back(field);
    changed.Old = value;
    if (other != inB.end()) {
      changed.New = *other->second;
      inB.erase(other);
    }
  }
  for (const auto& [field, value] : b)
    if (inB.count(field.Key)) fields.emplace_back(field).New = value;
  return fields;
}

// How the records of A's list pair with B's.
struct TMatching {
  std::vector<std::optional<size_t>> OfA;  // B's index of each of A's records
  std::vector<bool> MatchedB;
  std::vector<bool> MovedA;  // a matched record of A whose place among the others changed
};

// Records are matched by key, the n-th of a key in A with the n-th in B. Of the matched
// records the longest run that keeps its order stays; the others have moved.
template <class Key, class ListA, class ListB, class KeyOf>
TMatching Match(const ListA& a, const ListB& b, KeyOf keyOf) {
  TMatching m;
  m.OfA.resize(a.size());
  m.MatchedB.assign(b.size(), false);
  m.MovedA.assign(a.size(), false);
  std::map<Key, std::vector<size_t>> inB;
  for (size_t j = b.size(); j-- > 0;) inB[keyOf(*b[j])].push_back(j);  // the first on top
  for (size_t i = 0; i < a.size(); ++i) {
    auto it = inB.find(keyOf(*a[i]));
    if (it == inB.end() || it->second.empty()) continue;
    m.OfA[i] = it->second.back();
    m.MatchedB[it->second.back()] = true;
    it->second.pop_back();
  }
  // Longest increasing run of B's indexes in A's order (patience sorting).
  std::vector<size_t> matched;  // indexes into A
  for (size_t i = 0; i < a.size(); ++i)
    if (m.OfA[i]) matched.push_back(i);
  std::vector<size_t> tails, previous(matched.size(), SIZE_MAX);  // positions in `matched`
  for (size_t k = 0; k < matched.size(); ++k) {
    const size_t value = *m.OfA[matched[k]];
    const auto at = std::lower_bound(tails.begin(), tails.end(), value,
                                     [&](size_t t, size_t v) { return *m.OfA[matched[t]] < v; });
    if (at != tails.begin()) previous[k] = *(at - 1);
    if (at == tails.end()) tails.push_back(k);
    else *at = k;
  }
  std::vector<bool> stays(matched.size(), false);
  for (size_t k = tails.empty() ? SIZE_MAX : tails.back(); k != SIZE_MAX; k = previous[k]) stays[k] = true;
  for (size_t k = 0; k < matched.size(); ++k) m.MovedA[matched[k]] = !stays[k];
  return m;
}

void AddPosition(std::vector<TDiffField>& fields, size_t from, size_t to) {
  TDiffField& f = *fields.insert(fields.begin(), TDiffField{"position", TDiffType::Position, {}, {}});
  f.Old = NumberValue(static_cast<long double>(from + 1));
  f.New = NumberValue(static_cast<long double>(to + 1));
}

using TStreamKey = std::pair<uint16_t, uint16_t>;  // original network id, transport stream id
TStreamKey StreamKey(const TS& r) { return {r.OrgNetID(), r.TSID()}; }

class TDiffer {
 public:
  TDiffer(const TDiffOptions& options, TProjectDiff& out) : options_(options), out_(out) {}

  void Record(TDiffScope scope, const TFieldValues& a, const TFieldValues& b, TDiffChange which,
              std::optional<std::pair<size_t, size_t>> moved = std::nullopt) {
    which.Scope = scope;
    which.Kind = TDiffKind::Changed;
    which.Fields = Differing(a, b);
    if (moved) AddPosition(which.Fields, moved->first, moved->second);
    if (!which.Fields.empty()) out_.Changes.push_back(std::move(which));
  }

  void OneSided(TDiffScope scope, const TFieldValues& values, TDiffChange which, bool added) {
    which.Scope = scope;
    which.Kind = added ? TDiffKind::Added : TDiffKind::Removed;
    which.Fields = OneSide(values, added);
    out_.Changes.push_back(std::move(which));
  }

  void ChannelLists(const TChListDataList& a, const TChListDataList& b) {
    const TMatching m = Match<int32_t>(a, b, [](const TChListData& l) { return l.ListID(); });
    const auto which = [](const TChListData& l) {
      TDiffChange c;
      c.ListID = l.ListID();
      return c;
    };
    for (size_t i = 0; i < a.size(); ++i) {
      if (!m.OfA[i]) {
        OneSided(TDiffScope::ChannelList, ListValues(*a[i]), which(*a[i]), false);
        continue;
      }
      const size_t j = *m.OfA[i];
      Record(TDiffScope::ChannelList, ListValues(*a[i]), ListValues(*b[j]), which(*a[i]),
             m.MovedA[i] ? std::optional(std::pair(i, j)) : std::nullopt);
    }
    for (size_t j = 0; j < b.size(); ++j)
      if (!m.MatchedB[j]) OneSided(TDiffScope::ChannelList, ListValues(*b[j]), which(*b[j]), true);
  }

  void Streams(const TStreamList& a, const TStreamList& b) {
    const TMatching m = Match<TStreamKey>(a, b, StreamKey);
    for (size_t i = 0; i < a.size(); ++i) {
      if (!m.OfA[i]) {
        OneSidedStream(*a[i], false);
        continue;
      }
      const size_t j = *m.OfA[i];
      Record(TDiffScope::Stream, StreamValues(*a[i]), StreamValues(*b[j]), Which(*a[i]),
             m.MovedA[i] ? std::optional(std::pair(i, j)) : std::nullopt);
      Services(*a[i], *b[j]);
    }
    for (size_t j = 0; j < b.size(); ++j)
      if (!m.MatchedB[j]) OneSidedStream(*b[j], true);
  }

 private:
  static TDiffChange Which(const TS& r) {
    TDiffChange c;
    c.OrgNetID = r.OrgNetID();
    c.TSID = r.TSID();
    return c;
  }
  static TDiffChange Which(const TS& r, const TServiceData& s) {
    TDiffChange c = Which(r);
    c.ServiceID = s.ServiceID();
    return c;
  }

  // A stream that only one side has, and every service of it.
  void OneSidedStream(const TS& r, bool added) {
    OneSided(TDiffScope::Stream, StreamValues(r), Which(r), added);
    for (const auto& s : r.ServiceList()) OneSided(TDiffScope::Service, ServiceValues(*s, options_), Which(r, *s), added);
  }

  void Services(const TS& ra, const TS& rb) {
    const TServiceList &a = ra.ServiceList(), &b = rb.ServiceList();
    const TMatching m = Match<uint16_t>(a, b, [](const TServiceData& s) { return s.ServiceID(); });
    for (size_t i = 0; i < a.size(); ++i) {
      if (!m.OfA[i]) {
        OneSided(TDiffScope::Service, ServiceValues(*a[i], options_), Which(ra, *a[i]), false);
        continue;
      }
      const size_t j = *m.OfA[i];
      Record(TDiffScope::Service, ServiceValues(*a[i], options_), ServiceValues(*b[j], options_), Which(ra, *a[i]),
             m.MovedA[i] ? std::optional(std::pair(i, j)) : std::nullopt);
    }
    for (size_t j = 0; j < b.size(); ++j)
      if (!m.MatchedB[j]) OneSided(TDiffScope::Service, ServiceValues(*b[j], options_), Which(rb, *b[j]), true);
  }

  const TDiffOptions& options_;
  TProjectDiff& out_;
};

// The sections of the project's NIT, each with its version number and CRC masked, or
// nothing when the build stops (a limit, a value the NIT cannot carry). The build's
// question is answered as the tool's --yes would: the comparison only needs the table.
std::optional<std::vector<Bytes>> MaskedSections(const TNitProject& project) {
  TNIT nit;
  TBuildOptions options;
  options.Ask = [](const std::string&) { return true; };
  if (!BuildNit(project, nit, options).Ok) return std::nullopt;
  constexpr size_t kVersionByte = 6;  // after the pointer field, table_id, length and network_id
  constexpr size_t kCrcSize = 4;
  std::vector<Bytes> sections;
  const TNITTable& table = *nit.Actual();
  for (int i = 0; i < table.Sections(); ++i) {
    Bytes data = table.Section(i)->SectionData();
    if (data.size() <= kVersionByte + kCrcSize) return std::nullopt;
    data[kVersionByte] &= 0xC1;  // reserved bits and current_next_indicator stay
    data.resize(data.size() - kCrcSize);
    sections.push_back(std::move(data));
  }
  return sections;
}

// Whether what goes into the NIT differs. Decided by the bytes: both NITs are built and
// their sections compared with the version number (and the CRC over it) masked, so that
// exactly what a receiver would see counts, whatever the options leave out of the table
// (channel numbers without LCDs, names, which the NIT never carries). Where either
// cannot be built, the fields decide: any change but a service's name.
bool NitDiffers(const TNitProject& a, const TNitProject& b, const TProjectDiff& diff) {
  const auto sectionsA = MaskedSections(a), sectionsB = MaskedSections(b);
  if (sectionsA && sectionsB) return *sectionsA != *sectionsB;
  return std::any_of(diff.Changes.begin(), diff.Changes.end(), [](const TDiffChange& c) {
    return c.Scope != TDiffScope::Service || c.Kind != TDiffKind::Changed ||
           std::any_of(c.Fields.begin(), c.Fields.end(), [](const TDiffField& f) { return f.Key != "name"; });
  });
}

}  // namespace

TProjectDiff DiffProjects(const TNitProject& a, const TNitProject& b, const TDiffOptions& options) {
  TProjectDiff diff;
  TDiffer differ(options, diff);
  differ.Record(TDiffScope::Network, NetworkValues(a), NetworkValues(b), {});
  differ.Record(TDiffScope::Options, OptionValues(a), OptionValues(b), {});
  differ.ChannelLists(a.ChannelLists, b.ChannelLists);
  differ.Streams(a.Streams, b.Streams);
  diff.VersionUnchanged = a.VersionNumber == b.VersionNumber && NitDiffers(a, b, diff);
  return diff;
}

}  // namespace quillon
