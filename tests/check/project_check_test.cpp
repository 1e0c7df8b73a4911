// The findings of a project: each kind on a small project that shows it and nothing
// else, where it points (record, field, the other record), their order, and their texts
// in German and English.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "check/project_check.h"
#include "delivery/cable.h"
#include "delivery/delivery_system.h"
#include "delivery/t2.h"
#include "delivery/terrestrial.h"
#include "platform/text.h"
#include "support/language_fixture.h"

namespace quillon {

// Lets gtest print places in failure messages. The scope is printed as its integer value.
void PrintTo(const TFindingPlace& p, std::ostream* os) {
  *os << "{scope " << static_cast<int>(p.Scope) << ", stream " << p.Stream << ", service " << p.Service << ", list "
      << p.ChannelList << ", \"" << p.Field << "\"}";
}

namespace {

using ::testing::HasSubstr;

// ---------------------------------------------------------------- projects

std::unique_ptr<TServiceData> Service(uint16_t id, int32_t lcn, uint8_t type = 0x01, int32_t list = -1) {
  // Defaults to type 0x01 and channel list -1. The cases treat -1 as being in no list.
  auto s = std::make_unique<TServiceData>();
  s->SetServiceID(id);
  s->SetServiceType(type);
  s->SetLogicalNumber(lcn);
  s->SetChannelListID(list);
  return s;
}

// Every cable stream gets ONID 0x0085 and symbol rate 6.9, so streams differ only in TSID and
// frequency. The cast assumes CableSystem creates TCableDescrData streams.
std::unique_ptr<TTransportStreamData> CableStream(uint16_t tsid, long double mhz) {
  auto r = CableSystem().NewStream();
  r->SetTSID(tsid);
  r->SetOrgNetID(0x0085);
  r->SetFreq(mhz);
  static_cast<TCableDescrData&>(*r).SetSymbRate(6.9L);
  return r;
}

// A cable network that is in order: two streams, three services numbered 1, 2 and 3.
TNitProject Cable() {
  TNitProject p;
  p.NetworkName = u"Netz";
  p.NetworkID = 0x1234;
  // With all three descriptor kinds switched on, numbers and HD numbers get compared. The base
  // projects themselves must produce no finding, as the first two cases require.
  p.AddSLDs = p.AddLCDs = p.AddHDSimulLCN = true;
  p.Streams.push_back(CableStream(1, 346.0L));
  p.Streams[0]->ServiceList().push_back(Service(0x101, 1));
  p.Streams[0]->ServiceList().push_back(Service(0x102, 2));
  p.Streams.push_back(CableStream(2, 354.0L));
  p.Streams[1]->ServiceList().push_back(Service(0x201, 3));
  return p;
}

// Valid only for streams created by T2System. In Terrestrial() those are indices 1 and 2.
TT2DescrData& T2(TNitProject& p, size_t i) { return static_cast<TT2DescrData&>(*p.Streams[i]); }

// A terrestrial NorDig V2 network that is in order: a DVB-T stream whose two services
// share number 1 in two lists, and two DVB-T2 streams in two pipes of one T2 system on
// the same cells (the second cell on the stream's frequency).
TNitProject Terrestrial() {
  TNitProject p;
  p.NetworkType = TNetworkType::Terrestrial;
  p.NetworkName = u"Antenne";
  p.NetworkID = 0x3001;
  p.AddSLDs = p.AddLCDs = true;
  p.Variant = TLcnVariant::NorDigV2;
  for (int32_t id : {1, 2}) {
    auto list = std::make_unique<TChListData>();
    list->SetListID(id);
    list->SetListName(id == 1 ? u"Norge" : u"Sverige");
    p.ChannelLists.push_back(std::move(list));
  }
  // The DVB-T stream sits at 474 MHz. Its service 0x412 is the only member of list 2, so moving it
  // to list 1 leaves list 2 empty.
  auto t = TerrestrialSystem().NewStream();
  t->SetTSID(0x401);
  t->SetOrgNetID(0x2242);
  t->SetFreq(474.0L);
  t->ServiceList().push_back(Service(0x411, 1, 0x01, 1));
  t->ServiceList().push_back(Service(0x412, 1, 0x01, 2));
  p.Streams.push_back(std::move(t));
  // Pipes 0 and 1 give TSIDs 0x402 and 0x403. Their services are 0x421 and 0x422, typed 0x19,
  // numbered 10 and 11, and both in list 1.
  for (uint8_t plp : {0, 1}) {
    auto r = T2System().NewStream();
    r->SetTSID(static_cast<uint16_t>(0x402 + plp));
    r->SetOrgNetID(0x2242);
    r->SetFreq(498.0L);
    auto& t2 = static_cast<TT2DescrData&>(*r);
    t2.SetPlpId(plp);
    t2.SetT2SystemId(0x006F);
    // Cell 1 names 490 MHz and cell 2 names none. A case below reports cell 2 at 0 MHz after the
    // stream's own frequency is set to 0.
    t2.Cells() = {{1, {490.0L}, {}}, {2, {}, {}}};
    r->ServiceList().push_back(Service(static_cast<uint16_t>(0x421 + plp), 10 + plp, 0x19, 1));
    p.Streams.push_back(std::move(r));
  }
  return p;
}

// ---------------------------------------------------------------- places

TFindingPlace Net(const char* field = "") { return {TFindingScope::Network, -1, -1, -1, field}; }
// Places index streams, services and lists by their position in the project, not by TSID or id; -1
// marks an index that does not apply. List(1) in Terrestrial() is therefore the list with id 2.
TFindingPlace List(int32_t list, const char* field = "") { return {TFindingScope::ChannelList, -1, -1, list, field}; }
TFindingPlace Ts(int32_t stream, const char* field = "") { return {TFindingScope::Stream, stream, -1, -1, field}; }
TFindingPlace Svc(int32_t stream, int32_t service, const char* field = "") {
  return {TFindingScope::Service, stream, service, -1, field};
}

// also defaults to no second place. An empty text matches any finding text under HasSubstr.
struct Expected {
  TSeverity severity;
  TFindingKind kind;
  TFindingPlace where;
  std::optional<TFindingPlace> also = {};
  const char* text = "";  // a part of its German text
};

// expected must list the findings in exactly the order CheckProject reports them, since the
// comparison is on the whole vector.
struct Case {
  const char* name;
  TNitProject (*base)();
  std::function<void(TNitProject&)> change;
  std::vector<Expected> expected;
};

using S = TSeverity;
using K = TFindingKind;

// 90 more services, numbered 100 to 189, bring stream 0 to 92 services. That is enough for both
// its service list and its channel descriptor to overflow.
TNitProject ManyServices() {
  TNitProject p = Cable();
  for (uint16_t i = 0; i < 90; ++i) p.Streams[0]->ServiceList().push_back(Service(0x300 + i, 100 + i));
  return p;
}

// Where two records clash, the finding sits on the later one and Also points back to the earlier
// one. In the 1025 case, 1025 masked to 10 bits is 1, which clashes with service 0x101, and
// DuplicateLcn is reported before LcnOutOfRange.
const Case kCases[] = {
    {"a cable network in order", Cable, [](TNitProject&) {}, {}},
    {"a terrestrial network in order: pipes of one T2 system share their frequencies", Terrestrial,
     [](TNitProject&) {}, {}},

    // channel numbers
    {"one number on two visible services of the network", Cable,
     [](TNitProject& p) { p.Streams[1]->ServiceList()[0]->SetLogicalNumber(1); },
     {{S::Error, K::DuplicateLcn, Svc(1, 0, "lcn"), Svc(0, 0, "lcn"),
       "Die Kanalnummer 1 hat auch Transportstrom 1 (TSID 0x0001), Service 0x0101."}}},
    {"a hidden service's number collides with nothing", Cable,
     [](TNitProject& p) {
       p.Streams[1]->ServiceList()[0]->SetLogicalNumber(1);
       // A hidden service takes part in no number comparison, so sharing number 1 yields nothing.
       p.Streams[1]->ServiceList()[0]->SetVisible(false);
     },
     {}},
    {"under NorDig V2 each channel list is a scope of its own", Terrestrial,
     [](TNitProject& p) { p.Streams[0]->ServiceList()[1]->SetChannelListID(1); },
     {{S::Warning, K::EmptyChannelList, List(1)},
      {S::Error, K::DuplicateLcn, Svc(0, 1, "lcn"), Svc(0, 0, "lcn"), "Die Kanalnummer 1 hat in Kanalliste 1 auch"}}},
    {"EACEM in a cable network keeps 10 bits: 1025 goes out as 1", Cable,
     [](TNitProject& p) { p.Streams[1]->ServiceList()[0]->SetLogicalNumber(1025); },
     {{S::Error, K::DuplicateLcn, Svc(1, 0, "lcn"), Svc(0, 0, "lcn")},
      {S::Error, K::LcnOutOfRange, Svc(1, 0, "lcn"), {},
       "Die Kanalnummer 1025 passt nicht in die 10 Bit, die EACEM hier trägt; gesendet wird 1. Erlaubt ist 0..1023."}}},
    {"EACEM in a terrestrial network keeps 14 bits", Terrestrial,
     [](TNitProject& p) {
       p.Variant = TLcnVariant::EACEM;
       // No channel lists here; the NorDigV1 case below shows lists mean nothing outside NorDig
       // V2.
       p.ChannelLists.clear();
       // 5000 is outside 10 bits (0..1023) but inside 14 bits (0..16383). The empty expectation
       // shows a terrestrial network gets the wider range.
       p.Streams[0]->ServiceList()[1]->SetLogicalNumber(5000);
     },
     {}},
    {"NorDig keeps 14 bits in a cable network", Cable,
     [](TNitProject& p) {
       p.Variant = TLcnVariant::NorDigV1;
       // 5000 fits in 14 bits and gives no finding.
       p.Streams[0]->ServiceList()[1]->SetLogicalNumber(5000);
       // 16384 is 2^14, so only zero bits survive the mask, hence "gesendet wird 0".
       p.Streams[1]->ServiceList()[0]->SetLogicalNumber(16384);
     },
     {{S::Error, K::LcnOutOfRange, Svc(1, 0, "lcn"), {}, "in die 14 Bit, die NorDig V1 hier trägt; gesendet wird 0"}}},
    {"a visible service with number 0 (a hidden one is left alone)", Cable,
     [](TNitProject& p) {
       p.Streams[0]->ServiceList()[1]->SetLogicalNumber(0);
       p.Streams[1]->ServiceList()[0]->SetLogicalNumber(0);
       // Only the visible service 0x102 is reported for number 0.
       p.Streams[1]->ServiceList()[0]->SetVisible(false);
     },
     {{S::Warning, K::LcnZero, Svc(0, 1, "lcn")}}},
    {"numbers without the channel descriptors are not compared, but noted", Cable,
     [](TNitProject& p) {
       p.AddLCDs = p.AddHDSimulLCN = false;
       // The clash with number 1 goes unreported; only the network-level note counting the 3
       // numbered services appears.
       p.Streams[1]->ServiceList()[0]->SetLogicalNumber(1);
     },
     {{S::Note, K::LcnDescriptorsOff, Net(), {}, "3 Service(s) haben eine Kanalnummer"}}},

    // HD simulcast numbers
    {"an SD service's HD number on a number an HD service keeps", Cable,
     [](TNitProject& p) {
       // SD service 0x101 would move to 3 on HD receivers while HD service 0x201 keeps 3, which
       // gives a warning at hdLcn pointing to the other service's lcn.
       p.Streams[0]->ServiceList()[0]->SetHDSimulLogicalNumber(3);
       p.Streams[1]->ServiceList()[0]->SetServiceType(0x19);
     },
     {{S::Warning, K::HdLcnCollision, Svc(0, 0, "hdLcn"), Svc(1, 0, "lcn"),
       "Auf HD-Empfängern läge der Service auf Nummer 3, die auch Transportstrom 2 (TSID 0x0002), Service 0x0201 "
       "behält."}}},
    {"an HD service taking an SD service's number", Cable,
     [](TNitProject& p) {
       p.Streams[1]->ServiceList()[0]->SetServiceType(0x19);
       // An HD service taking an SD service's number is intended, so it is only a note.
       p.Streams[1]->ServiceList()[0]->SetHDSimulLogicalNumber(1);
     },
     {{S::Note, K::HdLcnReplaces, Svc(1, 0, "hdLcn"), Svc(0, 0, "lcn")}}},
    {"two services swapping their numbers on HD receivers", Cable,
     [](TNitProject& p) {
       p.Streams[0]->ServiceList()[0]->SetHDSimulLogicalNumber(3);
       // Each HD number lands on a number the other service leaves, so nothing clashes.
       p.Streams[1]->ServiceList()[0]->SetHDSimulLogicalNumber(1);
     },
     {}},
    {"two services claiming one HD number", Cable,
     [](TNitProject& p) {
       p.Streams[0]->ServiceList()[0]->SetHDSimulLogicalNumber(10);
       // Both services claim 10, so the error sits on the later service, 0x201.
       p.Streams[1]->ServiceList()[0]->SetHDSimulLogicalNumber(10);
     },
     {{S::Error, K::DuplicateHdLcn, Svc(1, 0, "hdLcn"), Svc(0, 0, "hdLcn")}}},
    {"an HD number beyond 14 bits", Cable,
     [](TNitProject& p) { p.Streams[0]->ServiceList()[1]->SetHDSimulLogicalNumber(16384 + 7); },
     {{S::Error, K::HdLcnOutOfRange, Svc(0, 1, "hdLcn"), {}, "gesendet wird 7"}}},
    {"HD numbers without the HD descriptors", Cable,
     [](TNitProject& p) {
       p.AddHDSimulLCN = false;
       // The HD number is counted into a network-level note instead of being checked.
       p.Streams[0]->ServiceList()[0]->SetHDSimulLogicalNumber(3);
     },
     {{S::Note, K::HdDescriptorsOff, Net(), {}, "1 Service(s) haben eine HD-Kanalnummer"}}},

    // ids and services
    {"one service id twice in a stream (in another stream it is fine)", Cable,
     [](TNitProject& p) {
       // Service ids are compared only within a stream, so 0x101 clashes here with stream 0's
       // first service.
       p.Streams[0]->ServiceList()[1]->SetServiceID(0x101);
       // The same id in stream 1 yields no finding.
       p.Streams[1]->ServiceList()[0]->SetServiceID(0x101);
     },
     {{S::Error, K::DuplicateServiceId, Svc(0, 1, "id"), Svc(0, 0, "id"),
       "Die Service-ID 0x0101 hat in diesem Transportstrom auch Service Nr. 1"}}},
    {"service id 0 and service type 0", Cable,
     [](TNitProject& p) {
       p.Streams[1]->ServiceList()[0]->SetServiceID(0);
       // Both findings sit on one service, and the id finding comes before the type finding.
       p.Streams[1]->ServiceList()[0]->SetServiceType(0);
     },
     {{S::Warning, K::ServiceIdZero, Svc(1, 0, "id")}, {S::Warning, K::ServiceTypeZero, Svc(1, 0, "type")}}},
    {"service type 0 without service lists is not sent", Cable,
     [](TNitProject& p) {
       // Without service list descriptors the type is never sent, so type 0 is not reported.
       p.AddSLDs = false;
       p.Streams[1]->ServiceList()[0]->SetServiceType(0);
     },
     {}},
    {"one original network id and TSID twice", Cable, [](TNitProject& p) { p.Streams[1]->SetTSID(1); },
     {{S::Error, K::DuplicateStreamId, Ts(1, "tsid"), Ts(0, "tsid"),
       "Org ID 0x0085 und TSID 0x0001 hat auch Transportstrom 1 (TSID 0x0001)"}}},
    {"a network without name and id, a stream of Org ID 0 without services", Cable,
     [](TNitProject& p) {
       p.NetworkName.clear();
       p.NetworkID = 0;
       p.Streams[1]->SetOrgNetID(0);
       // The network's two findings come first, followed by stream 1's ONID finding and its
       // no-services note.
       p.Streams[1]->ClearServices();
     },
     {{S::Warning, K::EmptyNetworkName, Net("name")},
      {S::Warning, K::NetworkIdZero, Net("id")},
      {S::Warning, K::OnidZero, Ts(1, "onid")},
      {S::Note, K::StreamWithoutServices, Ts(1)}}},

    // frequencies
    {"two cable streams on one frequency", Cable, [](TNitProject& p) { p.Streams[1]->SetFreq(346.0L); },
     {{S::Warning, K::SameFrequency, Ts(1, "frequency"), Ts(0, "frequency"),
       "Auf 346 MHz liegt auch Transportstrom 1 (TSID 0x0001)"}}},
    {"frequencies that differ by less than the descriptor carries are one", Cable,
     [](TNitProject& p) { p.Streams[1]->SetFreq(346.00001L); },
     {{S::Warning, K::SameFrequency, Ts(1, "frequency"), Ts(0, "frequency")}}},
    {"a DVB-T2 cell on a DVB-T stream's frequency", Terrestrial,
     [](TNitProject& p) { T2(p, 1).Cells()[0].Frequencies = {474.0L}; },
     {{S::Warning, K::SameFrequency, Ts(1, "cells"), Ts(0, "frequency"), "Auf 474 MHz"}}},
    {"another T2 system on the same frequencies", Terrestrial, [](TNitProject& p) { T2(p, 2).SetT2SystemId(0x70); },
     {{S::Warning, K::SameFrequency, Ts(2, "cells"), Ts(1, "cells")}}},
    {"frequencies of all ones (not given) are shared by none", Terrestrial,
     [](TNitProject& p) {
       // The DVB-T stream and a T2 cell both hold this value, yet no SameFrequency is expected.
       p.Streams[0]->SetFreq(42949.67295L);
       T2(p, 1).Cells()[0].Frequencies = {42949.67295L};
     },
     {}},
    {"one pipe of a T2 system twice", Terrestrial, [](TNitProject& p) { T2(p, 2).SetPlpId(0); },
     {{S::Warning, K::SameFrequency, Ts(2, "cells"), Ts(1, "cells")}}},
    {"frequency and symbol rate 0", Cable,
     [](TNitProject& p) {
       p.Streams[1]->SetFreq(0.0L);
       // The frequency error comes before the symbol rate error on the same stream.
       static_cast<TCableDescrData&>(*p.Streams[1]).SetSymbRate(0.0L);
     },
     {{S::Error, K::FrequencyZero, Ts(1, "frequency")}, {S::Error, K::SymbolRateZero, Ts(1, "symbolRate")}}},
    {"a DVB-T2 cell without a frequency on a stream of 0 MHz", Terrestrial,
     [](TNitProject& p) { p.Streams[2]->SetFreq(0.0L); },
     {{S::Error, K::FrequencyZero, Ts(2, "cells"), {}, "Zelle 2 liegt auf 0 MHz"}}},
    {"a DVB-T2 stream without cells (the short form names none anyway)", Terrestrial,
     [](TNitProject& p) {
       // Stream 1 without cells gives a warning.
       T2(p, 1).Cells().clear();
       T2(p, 2).Cells().clear();
       // Stream 2 also has no cells, but with the short form set it is not reported.
       T2(p, 2).SetShortForm(1);
     },
     {{S::Warning, K::T2WithoutCells, Ts(1, "cells")}}},

    // channel lists
    {"a service in a channel list there is not", Terrestrial,
     [](TNitProject& p) { p.Streams[0]->ServiceList()[1]->SetChannelListID(7); },
     {{S::Warning, K::EmptyChannelList, List(1)},
      {S::Error, K::UnknownChannelList, Svc(0, 1, "channelList"), {}, "Eine Kanalliste 7 gibt es nicht"}}},
    {"two channel lists of one id", Terrestrial,
     [](TNitProject& p) {
       auto list = std::make_unique<TChListData>();
       list->SetListID(1);
       // The list is appended at index 2 with the id of index 0. The text names the earlier list
       // one-based as "Kanalliste 1 (ID 1)".
       p.ChannelLists.push_back(std::move(list));
     },
     {{S::Error, K::DuplicateChannelListId, List(2, "id"), List(0, "id"), "Dieselbe ID hat Kanalliste 1 (ID 1)"}}},
    {"a service in no list beside services in lists", Terrestrial,
     [](TNitProject& p) { p.Streams[0]->ServiceList()[1]->SetChannelListID(-1); },
     {{S::Warning, K::EmptyChannelList, List(1)}, {S::Warning, K::NoChannelList, Svc(0, 1, "channelList")}}},
    {"no service of a stream in a list: the build's question", Terrestrial,
     [](TNitProject& p) { p.Streams[2]->ServiceList()[0]->SetChannelListID(-1); },
     {{S::Warning, K::NoChannelListInStream, Ts(2)}}},
    {"channel lists mean nothing without NorDig V2", Terrestrial,
     [](TNitProject& p) {
       p.Variant = TLcnVariant::NorDigV1;
       p.Streams[0]->ServiceList()[1]->SetLogicalNumber(2);
       // Under NorDigV1 neither the new number nor the unknown list 7 produces a finding.
       p.Streams[0]->ServiceList()[1]->SetChannelListID(7);
     },
     {}},

    // what the build refuses
    {"a network name the NIT cannot carry", Cable, [](TNitProject& p) { p.NetworkName = u"Netz \u03A9"; },
     {{S::Error, K::NetworkNameRefused, Net("name"), {},
       "Der Netzwerk-Name enthält das Zeichen U+03A9, das sich nicht als ein Byte übertragen lässt."}}},
    {"a service list and channel descriptors too long for one stream: both", ManyServices, [](TNitProject&) {},
     {{S::Error, K::ServiceListTooLong, Ts(0), {},
       "Die Länge des ServiceList-Descriptors ist zu groß. Verringern Sie die Anzahl von Programmen im Transportstrom"},
      {S::Error, K::ChannelDescriptorTooLong, Ts(0), {}, "Die Länge des NorDig/EACEM-Descriptors ist zu groß."}}},
    {"values the delivery descriptor cannot carry, in every stream", Cable,
     [](TNitProject& p) {
       // Each stream reports its own out-of-range value. The German text writes the limit with a
       // decimal comma, as 7999,9999.
       static_cast<TCableDescrData&>(*p.Streams[0]).SetSymbRate(1000.0L);
       p.Streams[1]->SetFreq(9000.0L);
     },
     {{S::Error, K::ValueOutOfRange, Ts(0, "symbolRate"), {}, "Die Symbolrate 1000 MSymbol/s liegt außerhalb"},
      {S::Error, K::ValueOutOfRange, Ts(1, "frequency"), {},
       "Die Frequenz 9000 MHz liegt außerhalb von 0 bis 7999,9999 MHz."}}},
    {"a DVB-T2 cell of two frequencies without TFS", Terrestrial,
     [](TNitProject& p) { T2(p, 1).Cells()[0].Frequencies = {490.0L, 506.0L}; },
     {{S::Error, K::DeliveryRefused, Ts(1, "cells"), {}, "Zelle 1 hat 2 Mittenfrequenzen"}}},
    {"a channel list name the NIT cannot carry, named once for all its streams", Terrestrial,
     [](TNitProject& p) { p.ChannelLists[0]->SetListName(u"Norge \u03A9"); },
     {{S::Error, K::ChannelListNameRefused, List(0, "name"), {}, "Der Name der Kanalliste 1 enthält das Zeichen U+03A9"}}},
};

// Texts are dropped so that whole finding lists compare in one assertion; texts are checked
// separately.
std::vector<std::tuple<TSeverity, TFindingKind, TFindingPlace, std::optional<TFindingPlace>>> Places(
    const std::vector<TFinding>& findings) {
  std::vector<std::tuple<TSeverity, TFindingKind, TFindingPlace, std::optional<TFindingPlace>>> out;
  for (const TFinding& f : findings) out.emplace_back(f.Severity, f.Kind, f.Where, f.Also);
  return out;
}

TEST(ProjectCheckTest, EachFindingOnAProjectThatShowsIt) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TNitProject p = c.base();
    c.change(p);
    const std::vector<TFinding> findings = CheckProject(p);
    std::vector<std::tuple<TSeverity, TFindingKind, TFindingPlace, std::optional<TFindingPlace>>> expected;
    for (const Expected& e : c.expected) expected.emplace_back(e.severity, e.kind, e.where, e.also);
    // ASSERT stops a case on a length or order mismatch, before the loop below indexes c.expected
    // with i.
    ASSERT_EQ(Places(findings), expected);
    for (size_t i = 0; i < findings.size(); ++i) {
      EXPECT_THAT(findings[i].Text, HasSubstr(c.expected[i].text));
      // One line, without the build's closing "cannot be built".
      EXPECT_EQ(findings[i].Text.find_first_of("\r\n"), std::string::npos) << findings[i].Text;
      EXPECT_THAT(findings[i].Text, ::testing::Not(HasSubstr("NIT kann nicht erstellt werden")));
    }
    // HasErrors must be true exactly when some expected finding is an Error, so notes and warnings
    // alone leave it false.
    EXPECT_EQ(HasErrors(findings), std::any_of(c.expected.begin(), c.expected.end(),
                                               [](const Expected& e) { return e.severity == TSeverity::Error; }));
  }
}

// Streams of one service each, on frequencies of their own: enough of them to need more
// sections than a table has.
TNitProject ManyStreams(size_t count) {
  TNitProject p = Cable();
  // Each stream carries service id 1. Ids are compared per stream, so these never clash; numbers
  // run 1..count and frequencies run 100 MHz plus i/100, so every stream gets a frequency of its
  // own.
  p.Variant = TLcnVariant::NorDigV1;
  p.Streams.clear();
  for (size_t i = 0; i < count; ++i) {
    p.Streams.push_back(CableStream(static_cast<uint16_t>(i + 1), 100.0L + static_cast<long double>(i) / 100));
    p.Streams.back()->ServiceList().push_back(Service(1, static_cast<int32_t>(i + 1)));
  }
  return p;
}

TEST(ProjectCheckTest, TooManySectionsPointAtTheStreamThatNoLongerFits) {
  struct Sub {
    const char* name;
    std::function<void(TNitProject&)> change;
    std::vector<TFindingKind> before;  // what comes before the sections' finding
  } const subs[] = {
      {"only the sections", [](TNitProject&) {}, {}},
      // The stream the build refuses no longer hides the table's size.
      {"and a stream the build refuses", [](TNitProject& p) { p.Streams[0]->SetFreq(9000.0L); }, {}},
  };
  for (const Sub& sub : subs) {
    SCOPED_TRACE(sub.name);
    // 8000 streams need TSIDs 1..8000, which fit in 16 bits.
    TNitProject p = ManyStreams(8000);
    sub.change(p);
    const std::vector<TFinding> findings = CheckProject(p);
    ASSERT_FALSE(findings.empty());
    const TFinding& f = findings[0];
    // Even when stream 0 is refused in the second sub-case, the sections finding comes first.
    EXPECT_EQ(f.Kind, TFindingKind::TooManySections);
    EXPECT_EQ(f.Severity, TSeverity::Error);
    EXPECT_EQ(f.Where, Net());
    ASSERT_TRUE(f.Also);
    EXPECT_EQ(f.Also->Scope, TFindingScope::Stream);
    // The stream that no longer fits lies beyond index 6000. The text numbers it one-based, and
    // its TSID equals that number because TSID is index + 1.
    EXPECT_GT(f.Also->Stream, 6000);
    EXPECT_THAT(f.Text, HasSubstr(Format("Transportstrom %d (TSID %d) passt nicht mehr in die NIT", f.Also->Stream + 1,
                                         f.Also->Stream + 1)));
  }
  // 1000 such streams fit and give no finding at all.
  EXPECT_TRUE(CheckProject(ManyStreams(1000)).empty());
}

TEST(ProjectCheckTest, FindingsComeNetworkFirstThenEachStreamBeforeItsServices) {
  // The edits are made out of order on purpose. Findings come back with the network first, then
  // channel lists, then stream 0's services, then each later stream followed by its own services.
  TNitProject p = Terrestrial();
  p.NetworkName.clear();                                        // network
  p.Streams[2]->ServiceList()[0]->SetLogicalNumber(0);          // stream 2, service 0
  p.Streams[2]->SetOrgNetID(0);                                 // stream 2
  // Moving service 0x412 into list 1 makes it share number 1 with service 0x411 there, and leaves
  // list 2 empty.
  p.Streams[0]->ServiceList()[1]->SetChannelListID(1);          // stream 0, service 1; list 1 empty
  p.Streams[0]->ServiceList()[0]->SetServiceType(0);            // stream 0, service 0
  p.Streams[1]->SetOrgNetID(0);                                 // stream 1
  const std::vector<TFinding> findings = CheckProject(p);
  std::vector<std::pair<TFindingKind, TFindingPlace>> order;
  for (const TFinding& f : findings) order.emplace_back(f.Kind, f.Where);
  EXPECT_EQ(order, (std::vector<std::pair<TFindingKind, TFindingPlace>>{
                       {TFindingKind::EmptyNetworkName, Net("name")},
                       {TFindingKind::EmptyChannelList, List(1)},
                       {TFindingKind::ServiceTypeZero, Svc(0, 0, "type")},
                       {TFindingKind::DuplicateLcn, Svc(0, 1, "lcn")},
                       {TFindingKind::OnidZero, Ts(1, "onid")},
                       {TFindingKind::OnidZero, Ts(2, "onid")},
                       {TFindingKind::LcnZero, Svc(2, 0, "lcn")},
                   }));
  // The same project gives the same findings.
  EXPECT_EQ(Places(CheckProject(p)), Places(findings));
}

TEST(ProjectCheckTest, KindsHaveStableIdsAndPlacesNameTheirRecords) {
  // Ids are lower-case words joined by hyphens.
  EXPECT_STREQ(FindingKindId(TFindingKind::DuplicateLcn), "duplicate-lcn");
  EXPECT_STREQ(FindingKindId(TFindingKind::ServiceTypeZero), "service-type-zero");
  EXPECT_STREQ(SeverityId(TSeverity::Warning), "warning");
  const TNitProject p = Terrestrial();
  EXPECT_EQ(PlaceText(p, Net()), "Netzwerk");
  EXPECT_EQ(PlaceText(p, List(1, "name")), "Kanalliste 2 (ID 2)");
  // Positions are one-based and TSIDs are four-digit hex, so stream index 2 reads "Transportstrom
  // 3 (TSID 0x0403)".
  EXPECT_EQ(PlaceText(p, Ts(2)), "Transportstrom 3 (TSID 0x0403)");
  EXPECT_EQ(PlaceText(p, Svc(0, 1, "lcn")), "Transportstrom 1 (TSID 0x0401), Service 0x0412");
}

TEST(ProjectCheckTest, TextsInEnglish) {
  TNitProject p = Cable();
  p.Streams[1]->ServiceList()[0]->SetLogicalNumber(1);
  p.Streams[0]->SetFreq(9000.0L);
  // The lambda reruns CheckProject on each call, so the texts follow whichever language is active
  // when it is called.
  const auto texts = [&p] {
    std::vector<std::string> out;
    for (const TFinding& f : CheckProject(p))
      out.push_back(SeverityText(f.Severity) + ": " + PlaceText(p, f.Where) + ": " + f.Text);
    return out;
  };
  // German is the default. Stream 0's frequency error comes before stream 1's duplicate number,
  // following stream order.
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "Fehler: Transportstrom 1 (TSID 0x0001): Die Frequenz 9000 MHz liegt außerhalb von 0 bis "
                         "7999,9999 MHz.",
                         "Fehler: Transportstrom 2 (TSID 0x0002), Service 0x0201: Die Kanalnummer 1 hat auch "
                         "Transportstrom 1 (TSID 0x0001), Service 0x0101.",
                     }));
  // While english exists, texts come out in English, with a decimal point in 7999.9999.
  const test::TEnglishTexts english;
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         "Error: Transport stream 1 (TSID 0x0001): The frequency 9000 MHz is outside 0 to 7999.9999 "
                         "MHz.",
                         "Error: Transport stream 2 (TSID 0x0002), service 0x0201: Channel number 1 is also held by "
                         "Transport stream 1 (TSID 0x0001), service 0x0101.",
                     }));
  EXPECT_EQ(SeverityText(TSeverity::Note), "Note");
}

}  // namespace
}  // namespace quillon
