// What a new project changes against an old one: every kind of change, compared field by
// field through the delivery systems' tables, in a stable order, and the warning about a
// version number that stays while the NIT changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "delivery/cable.h"
#include "delivery/delivery_system.h"
#include "delivery/t2.h"
#include "delivery/terrestrial.h"
#include "diff/project_diff.h"
#include "platform/text.h"

namespace quillon {
namespace {

using TS = TTransportStreamData;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::unique_ptr<TServiceData> Service(uint16_t id, const std::u16string& name, int32_t lcn, int32_t list = -1) {
  auto s = std::make_unique<TServiceData>();
  s->SetServiceID(id);
  s->SetServiceName(name);
  s->SetServiceType(1);
  s->SetLogicalNumber(lcn);
  s->SetChannelListID(list);
  return s;
}

TS& AddStream(TNitProject& p, const TDeliverySystem& system, uint16_t onid, uint16_t tsid, long double mhz) {
  p.Streams.push_back(system.NewStream());
  TS& r = *p.Streams.back();
  r.SetOrgNetID(onid);
  r.SetTSID(tsid);
  r.SetFreq(mhz);
  return r;
}

// A field by its key in the stream's field table, as the JSON form sets it.
void Set(TS& r, const std::string& key, long double value) {
  for (const TField& f : DeliverySystemOf(r).Fields())
    if (key == f.Key) return f.Set(&r, value);
  FAIL() << key;
}

std::unique_ptr<TChListData> List(int32_t id, const std::u16string& name, uint32_t country) {
  auto l = std::make_unique<TChListData>();
  l->SetListID(id);
  l->SetListName(name);
  l->SetCountryCode(country);
  return l;
}

constexpr uint32_t kNor = ('N' << 16) | ('O' << 8) | 'R';
constexpr uint32_t kSwe = ('S' << 16) | ('W' << 8) | 'E';

// Two cable streams, of three services and of one, a channel list, service lists and
// channel numbers on (EACEM: the list is not in the NIT).
TNitProject Cable() {
  TNitProject p;
  p.NetworkName = u"Netz";
  p.NetworkID = 0x1234;
  p.AddSLDs = p.AddLCDs = true;
  p.ChannelLists.push_back(List(3, u"Main", kNor));
  TS& one = AddStream(p, CableSystem(), 0x85, 1, 346.0L);
  one.ServiceList().push_back(Service(0x101, u"Eins", 1, 3));
  one.ServiceList().push_back(Service(0x102, u"Zwei", 2, 3));
  one.ServiceList().push_back(Service(0x103, u"Drei", 3, 3));
  AddStream(p, CableSystem(), 0x85, 2, 354.0L).ServiceList().push_back(Service(0x201, u"Vier", 4));
  return p;
}

// A DVB-T stream and a DVB-T2 stream with two cells, one of them with a transposer.
TNitProject Terrestrial() {
  TNitProject p;
  p.NetworkType = TNetworkType::Terrestrial;
  p.AddSLDs = true;
  AddStream(p, TerrestrialSystem(), 0x2242, 1, 474.0L).ServiceList().push_back(Service(0x11, u"Eins", 1));
  auto& t2 = static_cast<TT2DescrData&>(AddStream(p, T2System(), 0x2242, 2, 626.0L));
  t2.Cells() = {{0x10, {682.0L}, {}}, {0x11, {474.0L}, {{1, 490.0L}}}};
  t2.ServiceList().push_back(Service(0x21, u"Zwei", 2));
  return p;
}

TServiceData& ServiceOf(TNitProject& p, size_t stream, size_t service) {
  return *p.Streams[stream]->ServiceList()[service];
}

// A change as the cases write it: where, then "added", "removed", or per field its key,
// old and new value ("-": the field is not there).
std::string ValueText(const TDiffField& f, const std::optional<TDiffValue>& v) {
  if (!v) return "-";
  if (f.Type == TDiffType::Text) return Utf16ToUtf8(v->Text);
  if (f.Type == TDiffType::Field && v->Field->Kind == TFieldKind::Numbers) {
    std::string text;
    for (long double n : v->Numbers) text += (text.empty() ? "" : ";") + Format("%.10Lg", n);
    return "[" + text + "]";
  }
  return Format("%.10Lg", v->Number);
}

std::vector<std::string> Lines(const TProjectDiff& diff) {
  std::vector<std::string> lines;
  for (const TDiffChange& c : diff.Changes) {
    std::string where;
    switch (c.Scope) {
      case TDiffScope::Network: where = "network"; break;
      case TDiffScope::Options: where = "options"; break;
      case TDiffScope::ChannelList: where = Format("list %d", c.ListID); break;
      case TDiffScope::Stream: where = Format("ts %04X/%04X", unsigned{c.OrgNetID}, unsigned{c.TSID}); break;
      case TDiffScope::Service:
        where = Format("service %04X/%04X/%04X", unsigned{c.OrgNetID}, unsigned{c.TSID}, unsigned{c.ServiceID});
        break;
    }
    if (c.Kind != TDiffKind::Changed) {
      lines.push_back(where + (c.Kind == TDiffKind::Added ? " added" : " removed"));
      continue;
    }
    for (const TDiffField& f : c.Fields)
      lines.push_back(where + " " + f.Key + " " + ValueText(f, f.Old) + " > " + ValueText(f, f.New));
  }
  return lines;
}

struct Case {
  const char* name;
  std::function<void(TNitProject& a, TNitProject& b)> change;
  std::vector<std::string> lines;
  bool warns;  // B keeps A's version while its NIT differs
  TNitProject (*base)() = Cable;
};

const Case kCases[] = {
    {"identical", [](TNitProject&, TNitProject&) {}, {}, false},
    // What only the editor keeps.
    {"editor only",
     [](TNitProject&, TNitProject& b) {
       b.RowOrder = {1, 0};
       b.SelectedRow = 1;
       b.Streams[0]->SetIdent(u"X");
       b.Streams[0]->SetAuto(1);
       b.Streams[0]->SetNetID(0x99);
       ServiceOf(b, 0, 0).SetIdent(u"X");
       ServiceOf(b, 0, 0).SetOrgServiceName("Alt");
       ServiceOf(b, 0, 0).SetOrgServiceID(7);
       auto withModule = std::make_unique<TServiceData>("Modul", 4, 2);
       const TServiceData& was = ServiceOf(b, 0, 1);
       withModule->SetServiceID(was.ServiceID());
       withModule->SetServiceName(was.ServiceName());
       withModule->SetServiceType(was.ServiceType());
       withModule->SetLogicalNumber(was.LogicalNumber());
       withModule->SetChannelListID(was.ChannelListID());
       b.Streams[0]->ServiceList()[1] = std::move(withModule);
     },
     {}, false},
    {"network fields",
     [](TNitProject&, TNitProject& b) {
       b.NetworkName = u"Neu";
       b.NetworkID = 0x1235;
     },
     {"network name Netz > Neu", "network id 4660 > 4661"}, true},
    {"a new version", [](TNitProject&, TNitProject& b) {
       b.NetworkName = u"Neu";
       b.VersionNumber = 2;
     },
     {"network name Netz > Neu", "network version 1 > 2"}, false},
    {"only the version", [](TNitProject&, TNitProject& b) { b.VersionNumber = 2; }, {"network version 1 > 2"}, false},
    {"option", [](TNitProject&, TNitProject& b) { b.AddSLDs = false; }, {"options serviceLists 1 > 0"}, true},
    // NorDig V2 puts the list into the NIT.
    {"variant", [](TNitProject&, TNitProject& b) { b.Variant = TLcnVariant::NorDigV2; }, {"options variant 0 > 3"}, true},
    // Under EACEM the lists are not in the NIT.
    {"channel list added", [](TNitProject&, TNitProject& b) { b.ChannelLists.push_back(List(5, u"Extra", kSwe)); },
     {"list 5 added"}, false},
    {"channel list removed", [](TNitProject&, TNitProject& b) { b.ChannelLists.clear(); }, {"list 3 removed"}, false},
    {"channel list changed",
     [](TNitProject& a, TNitProject& b) {
       a.Variant = b.Variant = TLcnVariant::NorDigV2;
       b.ChannelLists[0]->SetListName(u"Haupt");
       b.ChannelLists[0]->SetCountryCode(kSwe);
     },
     {"list 3 name Main > Haupt", Format("list 3 country %u > %u", kNor, kSwe)}, true},
    {"stream added",
     [](TNitProject&, TNitProject& b) {
       AddStream(b, CableSystem(), 0x85, 3, 362.0L).ServiceList().push_back(Service(0x301, u"Fünf", 5));
     },
     {"ts 0085/0003 added", "service 0085/0003/0301 added"}, true},
    {"stream removed", [](TNitProject&, TNitProject& b) { b.Streams.pop_back(); },
     {"ts 0085/0002 removed", "service 0085/0002/0201 removed"}, true},
    // 100 Hz: below what the grid shows, but in the NIT.
    {"stream fields",
     [](TNitProject&, TNitProject& b) {
       Set(*b.Streams[0], "frequency", 346.0001L);
       Set(*b.Streams[0], "modulation", 3);
     },
     {"ts 0085/0001 frequency 346 > 346.0001", "ts 0085/0001 modulation 5 > 3"}, true},
    // The same ids under another original network: another stream.
    {"stream of another network",
     [](TNitProject&, TNitProject& b) { b.Streams[1]->SetOrgNetID(0x86); },
     {"ts 0085/0002 removed", "service 0085/0002/0201 removed", "ts 0086/0002 added", "service 0086/0002/0201 added"},
     true},
    {"service added", [](TNitProject&, TNitProject& b) { b.Streams[1]->ServiceList().push_back(Service(0x202, u"Neu", 6)); },
     {"service 0085/0002/0202 added"}, true},
    {"service removed", [](TNitProject&, TNitProject& b) { b.Streams[0]->ServiceList().erase(b.Streams[0]->ServiceList().begin() + 1); },
     {"service 0085/0001/0102 removed"}, true},
    {"service fields",
     [](TNitProject&, TNitProject& b) {
       ServiceOf(b, 0, 2).SetLogicalNumber(30);
       ServiceOf(b, 0, 2).SetVisible(false);
       ServiceOf(b, 0, 2).SetServiceType(2);
     },
     {"service 0085/0001/0103 type 1 > 2", "service 0085/0001/0103 visible 1 > 0", "service 0085/0001/0103 lcn 3 > 30"},
     true},
    // The NIT carries no names.
    {"service name", [](TNitProject&, TNitProject& b) { ServiceOf(b, 0, 0).SetServiceName(u"One"); },
     {"service 0085/0001/0101 name Eins > One"}, false},
    // Only the record that left the order the others keep has moved; the NIT's loops follow.
    {"moved",
     [](TNitProject&, TNitProject& b) {
       std::swap(b.Streams[0], b.Streams[1]);
       std::swap(b.Streams[1]->ServiceList()[0], b.Streams[1]->ServiceList()[1]);
     },
     {"ts 0085/0001 position 1 > 2", "service 0085/0001/0101 position 1 > 2"}, true},
    // Network, options, lists, then each of A's streams with its services, then B's new ones.
    {"every group in its order",
     [](TNitProject&, TNitProject& b) {
       AddStream(b, CableSystem(), 0x85, 0, 330.0L).ServiceList().push_back(Service(0x001, u"Null", 9));
       std::rotate(b.Streams.begin(), b.Streams.end() - 1, b.Streams.end());  // first in B
       b.Streams[1]->ServiceList().push_back(Service(0x100, u"Neu", 8));
       ServiceOf(b, 1, 0).SetLogicalNumber(10);
       Set(*b.Streams[1], "symbolRate", 6.875L);
       b.Streams.pop_back();
       b.ChannelLists.insert(b.ChannelLists.begin(), List(1, u"Erste", kNor));
       b.AddHDSimulLCN = true;
       b.NetworkName = u"Neu";
     },
     {"network name Netz > Neu", "options hdSimulcast 0 > 1", "list 1 added", "ts 0085/0001 symbolRate 6.9 > 6.875",
      "service 0085/0001/0101 lcn 1 > 10", "service 0085/0001/0100 added", "ts 0085/0002 removed",
      "service 0085/0002/0201 removed", "ts 0085/0000 added", "service 0085/0000/0001 added"},
     true},
    // A's fields that B's system lacks, a field of both whose codes mean the same (bandwidth
    // 0 is 8 MHz in both) or not (guard interval 0 is 1/32, 4 is 1/128), B's own fields.
    {"delivery system",
     [](TNitProject&, TNitProject& b) { b.Streams[0] = T2System().Converted(*b.Streams[0]); },
     {"ts 2242/0001 system 1 > 2", "ts 2242/0001 priority 1 > -", "ts 2242/0001 timeSlicing 1 > -",
      "ts 2242/0001 mpeFec 1 > -", "ts 2242/0001 constellation 2 > -", "ts 2242/0001 hierarchy 0 > -",
      "ts 2242/0001 codeRateHP 4 > -", "ts 2242/0001 codeRateLP 4 > -", "ts 2242/0001 guardInterval 0 > 4",
      "ts 2242/0001 mode 1 > -", "ts 2242/0001 plpId - > 0", "ts 2242/0001 t2SystemId - > 0",
      "ts 2242/0001 sisoMiso - > 0", "ts 2242/0001 transmissionMode - > 5", "ts 2242/0001 tfs - > 0",
      "ts 2242/0001 shortForm - > 0", "ts 2242/0001 cells - > 0"},
     true, Terrestrial},
    // Nested records by their place in the list.
    {"cells",
     [](TNitProject&, TNitProject& b) {
       auto& cells = static_cast<TT2DescrData&>(*b.Streams[1]).Cells();
       cells[1].Subcells[0].TransposerFrequency = 491.0L;
       cells.push_back({0x12, {498.0L, 506.0L}, {}});
     },
     {"ts 2242/0002 cells 2 > 3", "ts 2242/0002 cells[1].subcells[0].frequency 490 > 491",
      "ts 2242/0002 cells[2].id - > 18", "ts 2242/0002 cells[2].frequencies - > [498;506]",
      "ts 2242/0002 cells[2].subcells - > 0"},
     true, Terrestrial},
    // Where a NIT cannot be built (a network name over 255 characters), the fields decide.
    {"unbuildable, a channel number",
     [](TNitProject& a, TNitProject& b) {
       a.NetworkName = b.NetworkName = std::u16string(300, u'x');
       ServiceOf(b, 0, 0).SetLogicalNumber(11);
     },
     {"service 0085/0001/0101 lcn 1 > 11"}, true},
    {"unbuildable, a service name",
     [](TNitProject& a, TNitProject& b) {
       a.NetworkName = b.NetworkName = std::u16string(300, u'x');
       ServiceOf(b, 0, 0).SetServiceName(u"One");
     },
     {"service 0085/0001/0101 name Eins > One"}, false},
};

TEST(ProjectDiffTest, EveryKindOfChange) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TNitProject a = c.base(), b = a;
    c.change(a, b);
    const TProjectDiff diff = DiffProjects(a, b);
    EXPECT_THAT(Lines(diff), ElementsAreArray(c.lines));
    EXPECT_EQ(diff.Same(), c.lines.empty());
    EXPECT_EQ(diff.VersionUnchanged, c.warns);
  }
}

// An added or removed record brings every compared field on its side; a stream's are its
// system and its system's table, hidden fields (Net-ID) left out.
TEST(ProjectDiffTest, AddedAndRemovedRecordsCarryTheirFields) {
  TNitProject a = Terrestrial(), b = a;
  b.Streams.erase(b.Streams.begin());
  const TProjectDiff diff = DiffProjects(a, b);
  ASSERT_EQ(diff.Changes.size(), 2u);
  const TDiffChange& stream = diff.Changes[0];
  EXPECT_EQ(stream.Kind, TDiffKind::Removed);
  std::vector<std::string> keys;
  for (const TDiffField& f : stream.Fields) {
    keys.push_back(f.Key);
    EXPECT_TRUE(f.Old && !f.New) << f.Key;
  }
  std::vector<std::string> expected = {"system"};
  for (const TField& f : TerrestrialSystem().Fields())
    if (!f.Hidden) expected.push_back(f.Key);
  EXPECT_THAT(keys, ElementsAreArray(expected));
  EXPECT_EQ(stream.Fields[0].Old->Number, static_cast<long double>(TDeliveryKind::Terrestrial));

  const TDiffChange& service = diff.Changes[1];
  keys.clear();
  for (const TDiffField& f : service.Fields) keys.push_back(f.Key);
  EXPECT_THAT(keys, ElementsAre("name", "type", "visible", "lcn", "hdLcn", "channelList"));
  EXPECT_EQ(service.Fields[0].Old->Text, u"Eins");
}

// Names made up by an import are neither compared nor carried.
TEST(ProjectDiffTest, ServiceNamesCanBeLeftOut) {
  TNitProject a = Cable(), b = a;
  ServiceOf(b, 0, 0).SetServiceName(u"Service 1");
  b.Streams[1]->ServiceList().push_back(Service(0x202, u"Service 2", 6));
  TDiffOptions options;
  options.CompareServiceNames = false;
  const TProjectDiff diff = DiffProjects(a, b, options);
  EXPECT_THAT(Lines(diff), ElementsAre("service 0085/0002/0202 added"));
  for (const TDiffField& f : diff.Changes[0].Fields) EXPECT_NE(f.Key, "name");
}

// Ids that occur more than once pair up in their order; none is lost or paired twice.
TEST(ProjectDiffTest, RepeatedIdsPairInTheirOrder) {
  TNitProject a = Cable();
  a.Streams[1]->ServiceList().push_back(Service(0x201, u"Doppelt", 7));
  TNitProject b = a;
  ServiceOf(b, 1, 1).SetLogicalNumber(8);
  b.Streams[1]->ServiceList().push_back(Service(0x201, u"Dritte", 9));
  EXPECT_THAT(Lines(DiffProjects(a, b)),
              ElementsAre("service 0085/0002/0201 lcn 7 > 8", "service 0085/0002/0201 added"));
}

}  // namespace
}  // namespace quillon
