/*
 * Tests for building and decoding network information sections and tables, and for the container
 * that holds the actual-network table (0x40) and the other-network table (0x41). FillWorkedExample
 * and kWorkedExample give one small section and its exact bytes. PacketsOf cuts a built table into
 * the pages that AddRPages takes back in, so most tests build, packetise, decode and compare. Each
 * test shares one decode context across its calls, and the fixture fails any test that puts up a
 * dialog.
 */
#include <gtest/gtest.h>

#include "core/rpages.h"
#include "descriptors/logical_channel.h"
#include "descriptors/network.h"
#include "nit/nit_table.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/stream.h"
#include "support/nit_fixtures.h"
#include "support/test_util.h"

namespace quillon {
namespace {

using test::DiagnosticTexts;
using test::Entry;
using test::FixLengths;
using test::HexToBytes;
using test::NetworkNameDescriptor;
using test::SetGeneratedHeader;

// network_id 1, version 1, name "Net", one entry 1/1 without descriptors.
void FillWorkedExample(TNISection& s) {
  SetGeneratedHeader(s, 0x0001, 1);
  s.SetTableID(0x40);
  s.NWDesc.push_back(NetworkNameDescriptor(u"Net"));
  s.TSEntry.push_back(Entry(1, 1));
  // FixLengths runs before UpdateCRC because the CRC is taken over bytes that include the length
  // fields.
  FixLengths(s);
  s.UpdateCRC();
}

// The leading 00 comes before table id 0x40. F0 18 gives section_length 24, and the descriptor 40
// 03 holds the three name bytes. The single entry ends in F0 00, and the last four bytes are the
// CRC.
const char* kWorkedExample =
    "00 40 F0 18 00 01 C3 00 00 F0 05 40 03 4E 65 74 F0 06 00 01 00 01 F0 00 65 01 AD 8A";

// Pages are cut at RPAGE_LEN steps, and any tail shorter than a full page is dropped.
TRPages PacketsOf(const TBasicTable& table) {
  RawString all = BuildTablePackets(table);
  TRPages pages;
  for (size_t i = 0; i + RPAGE_LEN <= all.size(); i += RPAGE_LEN) pages.push_back(all.substr(i, RPAGE_LEN));
  return pages;
}

// Each test gets a fresh recorder and context, so nothing carries over between tests.
class NitTest : public ::testing::Test {
 protected:
  // Decoding notes its messages in the context and shows nothing itself.
  void TearDown() override { EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{}); }

  RecordingDialogs dialogs;
  // Declared after dialogs, so it is built after the recorder and destroyed before it.
  ScopedDialogs scoped{dialogs};
  // Shared by every decode call within one test, so diagnostics, unknown tags and the private data
  // specifier build up across calls.
  TDecodeContext decode;
};

TEST_F(NitTest, SectionBytes) {
  TNISection s;
  FillWorkedExample(s);
  EXPECT_EQ(s.NetworkDescriptorLength(), 5);
  EXPECT_EQ(s.TransportStreamLoopLength(), 6);
  // 24 = 5 bytes of id, version and section numbers + 2+5 for the network descriptors + 2+6 for
  // the entry + 4 CRC.
  EXPECT_EQ(s.SectionLength(), 24);
  EXPECT_BYTES_EQ(HexToBytes(kWorkedExample), s.SectionData());

  TNISection empty;
  SetGeneratedHeader(empty, 0x1234, 0);
  empty.SetTableID(0x40);
  FixLengths(empty);
  empty.UpdateCRC();
  // An empty section keeps only those fixed parts: 5+2+2+4 = 13. Version 0 makes the byte C1
  // instead of the C3 above.
  EXPECT_BYTES_EQ(HexToBytes("00 40 F0 0D 12 34 C1 00 00 F0 00 F0 00 00 4F 91 1B"), empty.SectionData());
}

TEST_F(NitTest, LengthFieldsAreMaskedAndEntriesTakeSixBytes) {
  TNISection s;
  s.SetReservedFU2(0xFF);
  s.SetNetworkDescriptorLength(0x1005);
  s.SetReservedFU3(15);
  s.TSEntry.push_back(Entry(1, 0x0085));
  s.SetTransportStreamLoopLength(6);
  s.SetSectionLength(13 + 6);
  Bytes b = s.SectionData();
  // The 12-bit length keeps only 0x005 of 0x1005, and the reserved field shows only as the top
  // nibble F.
  EXPECT_EQ(b[9], 0xF0);
  EXPECT_EQ(b[10], 0x05);
  // The entry's six bytes are transport stream id, original network id, then the reserved nibble
  // with a zero descriptor length.
  EXPECT_BYTES_EQ(HexToBytes("00 01 00 85 F0 00"), Bytes(b.begin() + 13, b.begin() + 19));
}

TEST_F(NitTest, ContentBeyondSectionLengthIsRefused) {
  TNISection s;
  FillWorkedExample(s);
  s.SetSectionLength(23);  // one byte short: the entry would run into the CRC
  EXPECT_THROW(s.SectionData(), EncodeError);
  s.SetSectionLength(2);   // not even the header fits
  EXPECT_THROW(s.SectionData(), EncodeError);
  s.SetSectionLength(30);  // longer: zero bytes before the CRC
  Bytes b = s.SectionData();
  // 1 leading byte + 3 table id and length bytes + 30 = 34. The CRC fills bytes 30..33, so 24..29
  // are the padding checked here.
  ASSERT_EQ(b.size(), 34u);
  EXPECT_EQ(b[24], 0);
  EXPECT_EQ(b[29], 0);
}

// Each AddSection renumbers the last section number of every section already present. Numbers stop
// at 255, so the 257th call gives -1 and adds nothing.
TEST_F(NitTest, AddSectionNumbersAndStopsAt256) {
  TNITTable t(0x40);
  EXPECT_EQ(t.AddSection(0x40), 0);
  EXPECT_EQ(t.AddSection(0x40), 1);
  EXPECT_EQ(t.AddSection(0x40), 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t.Section(i)->SectionNumber(), i);
    EXPECT_EQ(t.Section(i)->LastSectionNumber(), 2);
    EXPECT_EQ(t.Section(i)->TableID(), 0x40);
  }
  for (int i = 3; i < 256; ++i) ASSERT_EQ(t.AddSection(0x40), i);
  EXPECT_EQ(t.AddSection(0x40), -1);
  EXPECT_EQ(t.Sections(), 256);
}

TEST_F(NitTest, DecodesItsOwnPackets) {
  TNITTable built(0x40);
  built.SetTableIdent({0x0010, 0x40, 0, 0x0001});
  FillWorkedExample(*built.Section(built.AddSection(0x40)));
  built.Section(0)->UpdateCRC();

  // The table is created without an ident, so PID and AddID must come out of the packets.
  TNITTable t(0x40);
  ASSERT_TRUE(t.AddRPages(PacketsOf(built), kAnyAddID, decode));
  ASSERT_EQ(t.Sections(), 1);
  TNISection* s = t.Section(0);
  EXPECT_TRUE(s->CRCOK());
  // The same four bytes that end kWorkedExample.
  EXPECT_EQ(s->CRC32(), 0x6501AD8Au);
  EXPECT_EQ(s->NetworkID(), 1);
  EXPECT_EQ(t.TableIdent().PID, 0x0010);
  EXPECT_EQ(t.TableIdent().AddID, 0x0001);
  ASSERT_EQ(s->NWDesc.size(), 1u);
  auto* name = dynamic_cast<TNetworkNameDescriptor*>(s->NWDesc[0].get());
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->NetName, u"Net");
  ASSERT_EQ(s->TSEntry.size(), 1u);
  EXPECT_TRUE(s->TSEntry[0]->TSDescriptor.empty());
  // The reserved nibble read from F0 00.
  EXPECT_EQ(s->TSEntry[0]->ReservedFU(), 15);
  EXPECT_BYTES_EQ(HexToBytes(kWorkedExample), s->SectionData());
  EXPECT_TRUE(decode.Diagnostics.empty());
}

// Changing one byte of the network name inside the first packet makes the section's CRC fail.
TEST_F(NitTest, CorruptedByteFailsTheCrcAndEmptiesTheTable) {
  TNITTable built(0x40);
  built.SetTableIdent({0x0010, 0x40, 0, 0x0001});
  FillWorkedExample(*built.Section(built.AddSection(0x40)));
  TRPages pages = PacketsOf(built);
  pages[0][4 + 1 + 12] = 'X';  // "Net" -> "NXt"

  TNITTable t(0x40);
  // A failed CRC makes AddRPages return false and leaves the table with no sections.
  EXPECT_EQ(t.AddRPages(pages, kAnyAddID, decode), false);
  EXPECT_EQ(t.Sections(), 0);
  EXPECT_EQ(t.GetSection(0), nullptr);
}

TEST_F(NitTest, PrivateDataSpecifierHoldsAcrossSectionsAndUnknownTagsAreReportedOnce) {
  TNITTable built(0x40);
  built.SetTableIdent({0x0010, 0x40, 0, 0x0001});
  for (int i = 0; i < 2; ++i) {
    // Only section 0 gets the private data specifier, yet section 1's logical channel descriptor
    // must still decode as that specifier's type.
    TNISection& s = *built.Section(built.AddSection(0x40));
    SetGeneratedHeader(s, 0x0001, 3);
    s.SetTableID(0x40);
    if (i == 0) {
      auto pds = std::make_unique<TPrivDataSpecDescriptor>();
      pds->DataSpec = kPrivSpecNorDig;
      pds->Length = 4;
      s.NWDesc.push_back(std::move(pds));
      auto odd = std::make_unique<TUnknownDescriptor>();
      odd->Tag = 0x67;
      s.NWDesc.push_back(std::move(odd));
    }
    // Tag 0x16 goes into both sections. The report must still name it once, in the order the tags
    // were first met.
    auto e = Entry(static_cast<uint16_t>(i + 1), 1);
    auto lcn = std::make_unique<TNorDigLogicalChannelDescriptorV1>();
    lcn->LogChEntry.push_back({0x0101, 1, 1, 1000});
    lcn->Length = 4;
    e->TSDescriptor.push_back(std::move(lcn));
    auto odd = std::make_unique<TUnknownDescriptor>();
    odd->Tag = 0x16;
    e->TSDescriptor.push_back(std::move(odd));
    s.TSEntry.push_back(std::move(e));
    FixLengths(s);
  }
  for (int i = 0; i < 2; ++i) built.Section(i)->UpdateCRC();

  TNITTable t(0x40);
  ASSERT_TRUE(t.AddRPages(PacketsOf(built), kAnyAddID, decode));
  ASSERT_EQ(t.Sections(), 2);
  auto* lcn = dynamic_cast<TNorDigLogicalChannelDescriptorV1*>(t.Section(1)->TSEntry[0]->TSDescriptor[0].get());
  ASSERT_NE(lcn, nullptr);
  EXPECT_EQ(lcn->LogChEntry.at(0).ChannelNo, 1000);
  // One diagnostic lists every unknown tag of the parse, each followed by a space.
  EXPECT_EQ(DiagnosticTexts(decode), std::vector<std::string>{"Unknown Descriptor(s): 0x67 0x16 "});

  // A new parse starts without a private data specifier, even under the context the
  // last one ended with.
  ASSERT_EQ(decode.CurrentPrivSpec, kPrivSpecNorDig);
  // The specifier is removed from section 0, and the context still holds the one the last parse
  // ended with. Section 1's descriptor must then fall back to a user-defined one.
  TNITTable plain(0x40);
  built.Section(0)->NWDesc.erase(built.Section(0)->NWDesc.begin());
  FixLengths(*built.Section(0));
  built.Section(0)->UpdateCRC();
  ASSERT_TRUE(plain.AddRPages(PacketsOf(built), kAnyAddID, decode));
  EXPECT_STREQ(plain.Section(1)->TSEntry[0]->TSDescriptor[0]->ClassName(), "TUserDefinedDescriptor");
}

TEST_F(NitTest, ContainerLayout) {
  TNIT nit;
  EXPECT_EQ(nit.SIType(), TSITableType::sittNIT);
  // Only indices 0 and 1 are valid. Any other index gives nullptr and an empty description.
  ASSERT_EQ(nit.TableCount(), 2);
  EXPECT_EQ(nit.GetTable(0)->TableIdent().TableID, 0x40);
  EXPECT_EQ(nit.GetTable(1)->TableIdent().TableID, 0x41);
  EXPECT_EQ(nit.GetTable(2), nullptr);
  EXPECT_EQ(nit.GetTable(-1), nullptr);
  EXPECT_EQ(nit.GetDescription(0), "NIT - Actual Network");
  EXPECT_EQ(nit.GetDescription(1), "NIT - Other Network");
  EXPECT_EQ(nit.GetDescription(2), "");
  nit.Actual()->AddSection(0x40);
  // Clear with this argument keeps the added section, whereas Delete below removes it.
  nit.Clear(5);
  EXPECT_EQ(nit.Actual()->Sections(), 1);
  nit.Delete();
  EXPECT_EQ(nit.Actual()->Sections(), 0);
}

TEST_F(NitTest, ContainerStreamOfAGeneratedTable) {
  TNIT nit;
  nit.Actual()->SetTableIdent({0x0010, 0x40, 0, 0x0001});
  for (int i = 0; i < 3; ++i) FillWorkedExample(*nit.Actual()->Section(nit.Actual()->AddSection(0x40)));
  TMemoryStream m;
  nit.SaveToStream(&m);
  // The stream starts with the table count 2 as four little-endian bytes, then one record per
  // table. The second record carries 0x41 with FF FF where the untouched table has no PID or
  // AddID.
  EXPECT_BYTES_EQ(HexToBytes("02 00 00 00"
                             "10 00 40 00 01 00 01 03 00 00 00 03 00 00 00 01 01 01 00 00 00 00"
                             "FF FF 41 00 FF FF 00 00 00 00 00 00 00 00 00 00 00 00 00"),
                  m.Data());

  // No packets in the stream: loading empties both tables.
  m.Seek(0);
  nit.LoadFromStream(&m, decode);
  EXPECT_EQ(nit.Actual()->Sections(), 0);
  EXPECT_EQ(nit.Other()->Sections(), 0);
}

TEST_F(NitTest, AddRPagesRoutesByTableId) {
  TNITTable built(0x41);
  built.SetTableIdent({0x0010, 0x41, 0, 0x0001});
  TNISection& s = *built.Section(built.AddSection(0x41));
  FillWorkedExample(s);
  s.SetTableID(0x41);
  s.UpdateCRC();

  TNIT nit;
  // AddRPages only replaces tables that a matching record exists for.
  nit.Actual()->AddSection(0x40);  // must survive: no record for table 0x40
  TRPageInfoArr infos;
  AddRPageInfo({0x0010, 0x41, 0, 0xFFFF}, infos);
  infos[0]->RPages = PacketsOf(built);
  // Records on a PID other than 0x0010 are ignored, even when their table id is 0x40.
  AddRPageInfo({0x0011, 0x40, 0, 0xFFFF}, infos);  // another PID: skipped
  EXPECT_TRUE(nit.AddRPages(infos, decode));
  EXPECT_EQ(nit.Actual()->Sections(), 1);
  EXPECT_EQ(nit.Other()->Sections(), 1);
  EXPECT_EQ(nit.Other()->Section(0)->TableID(), 0x41);

  // Flipping one bit breaks the CRC. The call returns false, and the other-network table is
  // emptied rather than left as before.
  infos[0]->RPages[0][10] ^= 0x01;  // CRC error
  EXPECT_FALSE(nit.AddRPages(infos, decode));
  EXPECT_EQ(nit.Other()->Sections(), 0);
}

// A table taken from packets must come back from the container's stream form as it was;
// packets that cannot give one leave the table as a fresh one is.
TEST_F(NitTest, OnlyPacketsThatHoldANitOnItsPidAreKept) {
  TNITTable built(0x40);
  built.SetTableIdent({0x0010, 0x40, 0, 0x0001});
  FillWorkedExample(*built.Section(built.AddSection(0x40)));
  const TRPages good = PacketsOf(built);
  ASSERT_EQ(good.size(), 1u);

  TMemoryStream fresh;
  TNIT().SaveToStream(&fresh);

  RawString otherPid = good[0];
  // Byte 2 of the page header holds the low PID bits.
  otherPid[2] = 0x30;  // PID 0x0030, the section intact
  RawString continuation = good[0];
  continuation[1] = 0x00;  // no payload_unit_start: opens no section
  // Each bad page must leave the container byte-for-byte like a fresh TNIT, with the ident still
  // at kAnyPID.
  for (const RawString& page : {otherPid, continuation}) {
    TNIT nit;
    TRPageInfoArr infos;
    AddRPageInfo({0x0010, 0x40, 0, 0xFFFF}, infos);
    infos[0]->RPages = {page};
    EXPECT_FALSE(nit.AddRPages(infos, decode));
    EXPECT_EQ(nit.Actual()->Sections(), 0);
    EXPECT_EQ(nit.Actual()->TableIdent().PID, kAnyPID);
    TMemoryStream m;
    nit.SaveToStream(&m);
    EXPECT_BYTES_EQ(fresh.Data(), m.Data());
  }

  // A valid table must survive save, load and save again with identical bytes, PID included.
  TNIT nit;
  TRPageInfoArr infos;
  AddRPageInfo({0x0010, 0x40, 0, 0xFFFF}, infos);
  infos[0]->RPages = good;
  ASSERT_TRUE(nit.AddRPages(infos, decode));
  TMemoryStream m;
  nit.SaveToStream(&m);
  m.Seek(0);
  TNIT again;
  again.LoadFromStream(&m, decode);
  ASSERT_EQ(again.Actual()->Sections(), 1);
  EXPECT_EQ(again.Actual()->TableIdent().PID, 0x0010);
  TMemoryStream m2;
  again.SaveToStream(&m2);
  EXPECT_BYTES_EQ(m.Data(), m2.Data());
}

// The error FaultyNitRecords produces once for each of its two tables.
const TDecodeDiagnostic kShortRegistration{TDiagnosticKind::Error, test::kShortRegistrationText};

TEST_F(NitTest, DiagnosticsOfBothTablesComeBackInOrderEachEndingWithItsReport) {
  TNIT nit;
  ASSERT_TRUE(nit.AddRPages(test::FaultyNitRecords(), decode));
  EXPECT_EQ(nit.Actual()->Sections(), 1);
  EXPECT_EQ(nit.Other()->Sections(), 1);
  // Each table's own diagnostics come first, then its unknown-tag report, before the next table's.
  const TDecodeDiagnostics expected = {
      kShortRegistration,
      {TDiagnosticKind::Message, "Unknown Descriptor(s): 0x16 0x67 "},
      kShortRegistration,
      {TDiagnosticKind::Message, "Unknown Descriptor(s): 0x68 "},
  };
  EXPECT_EQ(decode.Diagnostics, expected);
}

// A caller that only tries the packets switches the report off: the tags gather over
// every table of the context and no report is added.
TEST_F(NitTest, UnknownTagsGatherWithoutAReportWhenReportingIsOff) {
  decode.ReportUnknownTags = false;
  TNIT nit;
  ASSERT_TRUE(nit.AddRPages(test::FaultyNitRecords(), decode));
  // Only the two errors remain. The tags of both tables gather in UnknownTags in the order met,
  // each once.
  EXPECT_EQ(decode.Diagnostics, (TDecodeDiagnostics{kShortRegistration, kShortRegistration}));
  EXPECT_EQ(decode.UnknownTags, (std::vector<uint8_t>{0x16, 0x67, 0x68}));
}

// A descriptor running past the section makes the table undecodable; the caller still
// gets the message, and no report of the tags met before it.
TEST_F(NitTest, MessagesOfARefusedTableStillReachTheCaller) {
  TNITTable t(kTableIdNitActual);
  // The table is refused and keeps no sections, but its diagnostic is still left in the context.
  EXPECT_FALSE(t.AddRPages({test::SectionPacket(test::kUndecodableHex)}, kAnyAddID, decode));
  EXPECT_EQ(t.Sections(), 0);
  EXPECT_EQ(decode.Diagnostics, (TDecodeDiagnostics{{TDiagnosticKind::Message, test::kUndecodableText}}));
  // The tag met before the failure is still recorded, though no report of it is added.
  EXPECT_EQ(decode.UnknownTags, std::vector<uint8_t>{0x16});
}

}  // namespace
}  // namespace quillon
