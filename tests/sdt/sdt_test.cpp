/*
 * Checks the SDT decode end to end on sections that the fixtures write byte by byte.
 * TSDTTable::AddRPages takes the packets of one sub-table together with a TDecodeContext, which
 * gathers diagnostics and unknown tags, and SectionData encodes a decoded section back to bytes.
 * TSDT takes a whole set of page records, keeps the SDT sub-tables that decode and reports
 * failures in the context. ServiceInfos merges its services into one list keyed by original
 * network, transport stream and service. Every fixture test records dialogs, and TearDown fails
 * the test if any dialog text appeared.
 */
#include <gtest/gtest.h>

#include <functional>

#include "descriptors/logical_channel.h"
#include "descriptors/service.h"
#include "platform/dialogs.h"
#include "sdt/sdt_table.h"
#include "sdt/service_info.h"
#include "support/sdt_fixtures.h"
#include "support/test_util.h"

namespace quillon {
namespace {

using test::SdtService;

// The record of one sub-table, as a capture reader's sections become one.
TRPageInfoArr Records(const std::vector<std::vector<Bytes>>& tables) {
  TRPageInfoArr infos;
  for (const std::vector<Bytes>& sections : tables) {
    // The table_id is byte 0 of the first section, so each sub-table must have at least one
    // non-empty section. The index that AddRPageInfo returns picks the record whose pages are
    // filled next.
    TRPageInfo& info = *infos[static_cast<size_t>(AddRPageInfo({kSdtPID, sections[0][0], 0, 0}, infos))];
    info.RPages = PackSections(sections, kSdtPID);
  }
  return infos;
}

// A section as SectionData gives it: pointer byte 0 first.
Bytes WithPointer(const Bytes& section) {
  Bytes out = {0x00};
  out.insert(out.end(), section.begin(), section.end());
  return out;
}

// Each test runs with its dialogs recorded instead of shown. A decode that pops up any dialog
// fails in TearDown even when its own checks pass.
class SdtTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{}); }

  RecordingDialogs dialogs;
  // Members are built in declaration order, so dialogs exists before scoped takes a reference to
  // it.
  ScopedDialogs scoped{dialogs};
  TDecodeContext decode;
};

// The service name literal is split after \xFC because "\xFCd" would be read as a single hex
// escape. The leading 0x05 is the character table selector, which the decoded name at the name
// check no longer contains.
TEST_F(SdtTest, EveryFieldDecodesAndEncodesBackToTheSameBytes) {
  // An EACEM logical channel number behind its private data specifier in the first
  // service's loop; the same private tag in the second service's loop has none in force.
  const Bytes eacem = {0x5F, 0x04, 0x00, 0x00, 0x00, 0x28, 0x83, 0x04, 0x00, 0x11, 0xFC, 0x05};
  const Bytes bare = {0x83, 0x04, 0x00, 0x12, 0xFC, 0x06};
  std::vector<SdtService> services = {
      {0x0011, 0x19, "\x05HR-S\xFC" "d", "ARD", 4, true, eacem},
      {0x0012, 0x02, "Radio", "", 1, false, bare},
      {0x0013, 0x0C, "", "", 0, false, {}, false},
  };
  Bytes s0 = test::SdtSection(0x42, 0x3301, 0x2114, 17, 0, 1, services);
  Bytes s1 = test::SdtSection(0x42, 0x3301, 0x2114, 17, 1, 1, {});
  s0[13] = 0x02;  // first service: reserved bits clear, EIT schedule set, present/following not
  // Changing byte 13 after sealing leaves a stale CRC_32, and CRCOK would fail without this.
  test::Reseal(s0);

  TSDTTable table(kTableIdSdtActual);
  ASSERT_TRUE(table.AddRPages(PackSections({s0, s1}, kSdtPID), kAnyAddID, decode));
  EXPECT_EQ(test::DiagnosticTexts(decode), std::vector<std::string>{});
  EXPECT_EQ(table.TableIdent().PID, kSdtPID);
  // AddID comes from the section's extension field, which for an SDT is the transport_stream_id.
  EXPECT_EQ(table.TableIdent().AddID, 0x3301);
  ASSERT_EQ(table.Sections(), 2);
  const TSDSection& s = *table.Section(0);
  EXPECT_TRUE(s.CRCOK());
  EXPECT_EQ(s.TableID(), 0x42);
  EXPECT_EQ(s.TransportStreamID(), 0x3301);
  EXPECT_EQ(s.OriginalNetworkID(), 0x2114);
  EXPECT_EQ(s.VersionNumber(), 17);
  // 0xFF is the reserved byte that SdtSection writes after original_network_id.
  EXPECT_EQ(s.ReservedFU2(), 0xFF);
  ASSERT_EQ(s.Services.size(), 3u);
  const TSdtService& first = *s.Services[0];
  EXPECT_EQ(first.ServiceID(), 0x0011);
  EXPECT_EQ(first.ReservedFU(), 0);
  EXPECT_EQ(first.EITScheduleFlag(), 1);
  EXPECT_EQ(first.EITPresentFollowingFlag(), 0);
  EXPECT_EQ(first.RunningStatus(), 4);
  EXPECT_EQ(first.FreeCAMode(), 1);
  ASSERT_EQ(first.Descriptors.size(), 3u);
  const auto& service = dynamic_cast<const TServiceDescriptor&>(*first.Descriptors[0]);
  EXPECT_EQ(service.ServiceType, 0x19);
  EXPECT_EQ(service.ServiceProviderNameUni, u"ARD");
  EXPECT_EQ(service.ServiceNameUni, u"HR-S\u00FCd");
  // The logical channel descriptor decodes as the EACEM class because the 0x5F specifier comes
  // before it in the same loop. It sits at index 2, after the service and specifier descriptors.
  EXPECT_EQ(std::string(first.Descriptors[2]->ClassName()), "TEacemLogicalChannelDescriptor");
  const TSdtService& second = *s.Services[1];
  EXPECT_EQ(second.RunningStatus(), 1);
  EXPECT_EQ(second.FreeCAMode(), 0);
  // The second service keeps the 0xFD that SdtSection writes, so its top six bits give 0x3F and
  // bit 0 gives the present/following flag of 1.
  EXPECT_EQ(second.ReservedFU(), 0x3F);
  EXPECT_EQ(second.EITPresentFollowingFlag(), 1);
  ASSERT_EQ(second.Descriptors.size(), 2u);
  // The same tag 0x83 with no specifier in force in this loop falls back to the user-defined
  // class.
  EXPECT_EQ(std::string(second.Descriptors[1]->ClassName()), "TUserDefinedDescriptor");
  // The third service has described = false and no extra bytes, so its descriptor loop is empty.
  EXPECT_TRUE(s.Services[2]->Descriptors.empty());
  EXPECT_TRUE(table.Section(1)->Services.empty());

  // SectionData includes the pointer byte, and every field, reserved bits included, must encode
  // back to the input bytes exactly.
  EXPECT_BYTES_EQ(WithPointer(s0), s.SectionData());
  EXPECT_BYTES_EQ(WithPointer(s1), table.Section(1)->SectionData());
}

// diagnostic is null when the failed decode is expected to report nothing.
struct BrokenCase {
  const char* name;
  std::function<std::vector<Bytes>()> sections;
  const char* diagnostic;  // what the decode says, if anything
};

TEST_F(SdtTest, ATableWhoseSectionsCannotBeTakenIsRefused) {
  const SdtService one{0x0101, 0x01, "Eins"};
  auto section = [&](uint16_t tsid, uint16_t onid, uint8_t secNr) {
    return test::SdtSection(0x42, tsid, onid, 1, secNr, 1, {one});
  };
  // Sealed rewrites section_length and appends a fresh CRC_32, so the section reaches the table
  // with a valid CRC and only its content is short. Keeping 14 bytes leaves the 11 header bytes
  // and 3 of the 5 service head bytes.
  auto cut = [](Bytes s, size_t keep) {
    // The section shortened to `keep` bytes before its CRC_32, its length following.
    s.resize(keep);
    return test::Sealed(std::move(s));
  };
  const BrokenCase cases[] = {
      {"the sections name two transport streams", [&] { return std::vector{section(1, 7, 0), section(2, 7, 1)}; },
       nullptr},
      {"the sections name two original networks", [&] { return std::vector{section(1, 7, 0), section(1, 8, 1)}; },
       nullptr},
      {"a service head cut by the CRC_32", [&] { return std::vector{cut(section(1, 7, 0), 14), section(1, 7, 1)}; },
       nullptr},
      {"a descriptor loop longer than the section",
       [&] {
         Bytes s = section(1, 7, 0);
         // Byte 15 is the low byte of the first service's descriptors_loop_length, after the
         // service id at 11–12 and the flag bytes at 13–14.
         s[15] = 0x40;  // the loop of the one service claims 64 bytes
         test::Reseal(s);
         return std::vector{s, section(1, 7, 1)};
       },
       "Error #1: Length = 0 < 1"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    TDecodeContext context;
    TSDTTable table(kTableIdSdtActual);
    // The table is refused as a whole, so even the intact second section is not kept.
    EXPECT_FALSE(table.AddRPages(PackSections(c.sections(), kSdtPID), kAnyAddID, context));
    EXPECT_EQ(table.Sections(), 0);
    std::vector<std::string> said;
    if (c.diagnostic) said.push_back(c.diagnostic);
    EXPECT_EQ(test::DiagnosticTexts(context), said);
  }
}

TEST_F(SdtTest, TheContainerTakesEverySubTableAndReportsUnknownTagsOnce) {
  // Tag 0x67 with length 0 serves as an unknown descriptor in both good sub-tables.
  const Bytes unknown = {0x67, 0x00};
  const std::vector<Bytes> actual = {test::SdtSection(0x42, 0x0001, 0x0085, 3, 0, 0, {{0x10, 1, "A", "", 4, false, unknown}})};
  const std::vector<Bytes> other = {test::SdtSection(0x46, 0x0002, 0x0085, 5, 0, 0, {{0x20, 2, "B", "", 4, false, unknown}})};
  Bytes broken = test::SdtSection(0x46, 0x0003, 0x0085, 5, 0, 0, {{0x30, 2, "C"}});
  broken[15] = 0x40;
  test::Reseal(broken);
  // The broken sub-table sits between the two good ones, so the container has to go on past a
  // failure.
  TRPageInfoArr infos = Records({actual, {broken}, other});
  infos.push_back(std::make_unique<TRPageInfo>());  // a NIT record is none of its business
  infos.back()->TableIdent = {0x0010, 0x40, 0, 0};
  infos.back()->RPages = PackSections(actual, 0x0010);

  TSDT sdt;
  // AddRPages reports false because one sub-table failed, yet the two good ones are still taken.
  EXPECT_FALSE(sdt.AddRPages(infos, decode));
  ASSERT_EQ(sdt.TableCount(), 2);
  EXPECT_EQ(sdt.Table(0)->TableIdent().TableID, 0x42);
  EXPECT_EQ(sdt.Table(0)->TableIdent().AddID, 0x0001);
  EXPECT_EQ(sdt.GetDescription(0), "SDT - Actual Transport Stream");
  EXPECT_EQ(sdt.Table(1)->TableIdent().TableID, 0x46);
  EXPECT_EQ(sdt.Table(1)->TableIdent().AddID, 0x0002);
  EXPECT_EQ(sdt.GetDescription(1), "SDT - Other Transport Stream");
  // Tag 0x67 appears in two tables but is listed once, after the broken table's error.
  EXPECT_EQ(test::DiagnosticTexts(decode),
            (std::vector<std::string>{"Error #1: Length = 0 < 1", "Unknown Descriptor(s): 0x67 "}));

  // The stream form carries the tables through.
  TRPageInfoArr again = sdt.GetRPages();
  TSDT copy;
  TDecodeContext quiet;
  // With reporting off, unknown tags are only collected in UnknownTags and add no diagnostic.
  quiet.ReportUnknownTags = false;
  ASSERT_TRUE(copy.AddRPages(again, quiet));
  EXPECT_EQ(quiet.UnknownTags, std::vector<uint8_t>{0x67});
  EXPECT_TRUE(quiet.Diagnostics.empty());
  EXPECT_EQ(ServiceInfos(copy), ServiceInfos(sdt));
  sdt.Delete();
  EXPECT_EQ(sdt.TableCount(), 0);
}

TEST_F(SdtTest, ServiceInfosPreferTheActualTableAndTheFirstServiceDescriptor) {
  const Bytes secondName = {0x48, 0x06, 0x02, 0x00, 0x03, 'Z', 'w', 'o'};
  const std::vector<Bytes> other = {
      test::SdtSection(0x46, 0x0001, 0x0085, 1, 0, 1, {{0x10, 0x01, "Other name"}, {0x11, 0x02, "Only other"}}),
      test::SdtSection(0x46, 0x0001, 0x0085, 1, 1, 1, {{0x12, 0x0A, "\x01\xBF\xD5\xE0\xD2\xEB\xD9"}})};
  const std::vector<Bytes> actual = {test::SdtSection(
      0x42, 0x0001, 0x0085, 1, 0, 0,
      {{0x10, 0x16, "Actual name", "", 4, false, secondName}, {0x13, 0x00, "", "", 4, false, {}, false}})};
  const std::vector<Bytes> elsewhere = {
      test::SdtSection(0x46, 0x0001, 0x0001, 1, 0, 0, {{0x10, 0x19, "Same ids, other network"}})};

  TSDT sdt;
  // The actual table is added last, so its names must win by table type and not by the order of
  // the records.
  ASSERT_TRUE(sdt.AddRPages(Records({other, elsewhere, actual}), decode));
  const TServiceInfos infos = ServiceInfos(sdt);
  // Service 0x10 takes the actual table's first service descriptor, not "Zwo" from its second one
  // and not the other table's name. The same stream and service under network 0x0001 gives its own
  // entry.
  const TServiceInfos expected = {
      {{0x0085, 0x0001, 0x10}, {u"Actual name", 0x16}},
      {{0x0085, 0x0001, 0x11}, {u"Only other", 0x02}},
      {{0x0085, 0x0001, 0x12}, {u"\u041F\u0435\u0440\u0432\u044B\u0439", 0x0A}},
      {{0x0001, 0x0001, 0x10}, {u"Same ids, other network", 0x19}},
  };
  EXPECT_EQ(infos, expected);
  const TServiceInfo* found = FindService(infos, 0x0085, 0x0001, 0x11);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Name, u"Only other");
  // A listed service without a service descriptor gives no entry.
  EXPECT_EQ(FindService(infos, 0x0085, 0x0001, 0x13), nullptr);  // listed without a service descriptor
  EXPECT_EQ(FindService(infos, 0x0085, 0x0002, 0x10), nullptr);
}

}  // namespace
}  // namespace quillon
