/*
 * Tests how the descriptor factory picks a class for each tag, and how that choice depends on the
 * private data specifier in force. It also covers how unknown tags are recorded and reported, how
 * short or malformed input fails or falls back, and that a parsed loop encodes back to the same
 * bytes. The fixture's Parse runs a hex string through the shared `decode` context, so state such
 * as CurrentPrivSpec carries from one Parse call to the next until a test resets it. Teardown
 * checks that no dialog was shown.
 */
#include <gtest/gtest.h>

#include "descriptors/descriptor.h"
#include "descriptors/logical_channel.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "support/test_util.h"

namespace quillon {
namespace {

using test::HexToBytes;

class Factory : public testing::Test {
 protected:
  // The decoder collects its messages and shows none of them.
  void TearDown() override { EXPECT_EQ(std::vector<std::string>{}, dialogs.Texts()); }

  // Parses the whole of `hex` as one loop under `decode`.
  TBasicDescriptorArray Parse(const std::string& hex) {
    const Bytes bytes = HexToBytes(hex);
    ByteView rest(bytes);
    TBasicDescriptorArray loop;
    // The loop length given is the whole input, so the next check holds only if every byte was
    // taken as a descriptor.
    EXPECT_TRUE(ParseDescriptorLoop(rest, bytes.size(), loop, decode));
    EXPECT_TRUE(rest.empty());
    return loop;
  }

  // Shared by every Parse call in a test; tests assign `{}` to start a case with no specifier,
  // unknown tags or diagnostics.
  TDecodeContext decode;
  RecordingDialogs dialogs;
  // Declared after `dialogs`, so it is destroyed before the recorder it holds, and the recorder
  // stays installed until TearDown has read it.
  ScopedDialogs scope{dialogs};
};

TEST_F(Factory, PrivateDataSpecifierStaysInForceAcrossLoops) {
  // The body 00 00 00 29 is the specifier that the case table below maps to the NorDig classes. 40
  // 00 is an empty network name.
  TBasicDescriptorArray networkLoop = Parse("5F 04 00 00 00 29 40 00");
  // This loop carries no specifier of its own; tag 0x83 still decodes as NorDig because the
  // specifier stays in `decode` from the previous loop.
  TBasicDescriptorArray laterEntryLoop = Parse("83 04 01 01 C3 E8");
  ASSERT_EQ(1u, laterEntryLoop.size());
  EXPECT_STREQ("TNorDigLogicalChannelDescriptorV1", laterEntryLoop[0]->ClassName());
  EXPECT_EQ(kPrivSpecNorDig, decode.CurrentPrivSpec);

  // With the context cleared, the same bytes fall back to a user-defined descriptor that keeps its
  // 4-byte body raw and adds no diagnostic.
  decode = {};
  TBasicDescriptorArray alone = Parse("83 04 01 01 C3 E8");
  ASSERT_EQ(1u, alone.size());
  EXPECT_STREQ("TUserDefinedDescriptor", alone[0]->ClassName());
  EXPECT_BYTES_EQ(HexToBytes("01 01 C3 E8"), static_cast<TUserDefinedDescriptor&>(*alone[0]).Data);
  EXPECT_TRUE(decode.Diagnostics.empty());
}

// Nothing of one decode reaches another: neither the specifier a loop ended under, nor
// its unknown tags, nor its messages.
TEST_F(Factory, SeparateDecodesShareNothing) {
  // Uses its own context rather than the fixture's `decode`, so both contexts can be checked
  // afterwards.
  TDecodeContext first;
  const Bytes loop = HexToBytes("16 00 05 02 00 00 5F 04 00 00 00 29");
  ByteView rest(loop);
  TBasicDescriptorArray taken;
  ASSERT_TRUE(ParseDescriptorLoop(rest, loop.size(), taken, first));
  ASSERT_EQ(kPrivSpecNorDig, first.CurrentPrivSpec);
  ASSERT_EQ(std::vector<uint8_t>{0x16}, first.UnknownTags);
  ASSERT_EQ(1u, first.Diagnostics.size());

  TDecodeContext second;
  const Bytes lcn = HexToBytes("83 04 01 01 C3 E8");
  std::unique_ptr<TBasicDescriptor> slot;
  // The return value is the number of bytes taken: 2 header bytes plus the 4-byte body gives 6.
  ASSERT_EQ(6, AddDescriptor(slot, lcn, second));
  EXPECT_STREQ("TUserDefinedDescriptor", slot->ClassName());
  EXPECT_EQ(kNoPrivSpec, second.CurrentPrivSpec);
  EXPECT_TRUE(second.UnknownTags.empty());
  EXPECT_TRUE(second.Diagnostics.empty());
  EXPECT_EQ(1u, first.Diagnostics.size());
}

TEST_F(Factory, LaterSpecifierReplacesTheEarlierOne) {
  // 0x83 after the first specifier decodes as EACEM and after the second as NorDig V1; loop[2] is
  // the second specifier.
  TBasicDescriptorArray loop = Parse("5F 04 00 00 00 28 83 04 01 01 FC 05 5F 04 00 00 00 29 83 04 01 01 C3 E8");
  ASSERT_EQ(4u, loop.size());
  EXPECT_STREQ("TPrivDataSpecDescriptor", loop[0]->ClassName());
  EXPECT_STREQ("TEacemLogicalChannelDescriptor", loop[1]->ClassName());
  EXPECT_STREQ("TNorDigLogicalChannelDescriptorV1", loop[3]->ClassName());
}

TEST_F(Factory, PrivateTagsFollowTheSpecifier) {
  struct Case {
    const char* pds;
    const char* tag;
    const char* className;
  };
  // A tag the specifier in force does not claim, or a specifier with no classes of its own, yields
  // TUserDefinedDescriptor.
  const Case cases[] = {
      {"00 00 00 28", "83", "TEacemLogicalChannelDescriptor"},
      {"00 00 00 28", "87", "TUserDefinedDescriptor"},
      {"00 00 00 28", "88", "THDSimulcastLogicalChannelDescriptor"},
      {"00 00 00 29", "83", "TNorDigLogicalChannelDescriptorV1"},
      {"00 00 00 29", "87", "TNorDigLogicalChannelDescriptorV2"},
      {"00 00 00 29", "88", "TUserDefinedDescriptor"},
      {"00 00 23 3A", "83", "TItcLogicalChannelDescriptor"},
      {"00 00 23 3A", "88", "TUserDefinedDescriptor"},
      {"00 00 00 28", "90", "TUserDefinedDescriptor"},
      {"00 00 28 00", "83", "TUserDefinedDescriptor"},
      {"FF FF FF FF", "83", "TUserDefinedDescriptor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pds) + " / " + c.tag);
    decode = {};
    // A body every candidate class can decode: 2 flat entries, or one NorDig V2 list
    // with one entry.
    TBasicDescriptorArray loop = Parse(std::string("5F 04 ") + c.pds + " " + c.tag + " 0A 00 00 00 00 00 04 00 00 00 00");
    ASSERT_EQ(2u, loop.size());
    EXPECT_STREQ(c.className, loop[1]->ClassName());
    // Private tags that fall back to user-defined are not counted as unknown.
    EXPECT_TRUE(decode.UnknownTags.empty());
    EXPECT_TRUE(decode.Diagnostics.empty());
  }
}

TEST_F(Factory, TagsWithoutAClass) {
  struct Case {
    uint8_t tag;
    const char* className;
    bool reported;
  };
  // Only cases marked reported enter UnknownTags. 0x73, 0x78 and 0x7A decode as unknown without
  // being recorded, and 0xFF, unlike 0x80 and 0xFE, is unknown rather than user-defined.
  const Case cases[] = {
      {0x00, "TUnknownDescriptor", true},      {0x01, "TUnknownDescriptor", true},
      {0x15, "TUnknownDescriptor", true},      {0x3F, "TUnknownDescriptor", true},
      {0x67, "TUnknownDescriptor", true},      {0x68, "TUnknownDescriptor", true},
      {0xFF, "TUnknownDescriptor", true},      {0x73, "TUnknownDescriptor", false},
      {0x78, "TUnknownDescriptor", false},     {0x7A, "TUnknownDescriptor", false},
      {0x7F, "TRawExtensionDescriptor", false}, {0x80, "TUserDefinedDescriptor", false},
      {0xFE, "TUserDefinedDescriptor", false}, {0x06, "TDataStreamAlignmentDescriptor", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Format("tag 0x%02X", c.tag));
    decode = {};
    // Each descriptor has a one-byte body, AB. Tag must come through unchanged whatever class is
    // chosen.
    TBasicDescriptorArray loop = Parse(Format("%02X 01 AB", c.tag));
    ASSERT_EQ(1u, loop.size());
    EXPECT_STREQ(c.className, loop[0]->ClassName());
    EXPECT_EQ(c.tag, loop[0]->Tag);
    EXPECT_EQ(c.reported ? std::vector<uint8_t>{c.tag} : std::vector<uint8_t>{}, decode.UnknownTags);
  }
}

TEST_F(Factory, UnknownTagReportListsEachTagOnceInOrder) {
  // Five descriptors: 16 00, 67 01 00, 16 00, 73 00, 16 00. 0x16 is recorded once despite three
  // uses, and 0x73 not at all, leaving {0x16, 0x67} in first-seen order.
  TBasicDescriptorArray loop = Parse("16 00 67 01 00 16 00 73 00 16 00");
  EXPECT_EQ(5u, loop.size());
  EXPECT_EQ((std::vector<uint8_t>{0x16, 0x67}), decode.UnknownTags);
  // Each tag is followed by a space, so the text ends with one.
  EXPECT_EQ("Unknown Descriptor(s): 0x16 0x67 ", UnknownTagReportText(decode));
  EXPECT_TRUE(decode.Diagnostics.empty());

  // Parsing adds no diagnostic itself; only this call appends the report, as a Message.
  AddUnknownTagReport(decode);
  EXPECT_EQ((TDecodeDiagnostics{{TDiagnosticKind::Message, "Unknown Descriptor(s): 0x16 0x67 "}}), decode.Diagnostics);
}

TEST_F(Factory, NoReportWithoutUnknownTagsOrWhenSwitchedOff) {
  // Tags 0x40 and 0x73 record nothing, so the report is empty and nothing is added. The later 0xFF
  // is recorded, but switching reporting off suppresses it.
  Parse("40 00 73 00");
  EXPECT_EQ("", UnknownTagReportText(decode));
  AddUnknownTagReport(decode);
  Parse("FF 00");
  decode.ReportUnknownTags = false;
  AddUnknownTagReport(decode);
  EXPECT_TRUE(decode.Diagnostics.empty());
}

TEST_F(Factory, ReportUsesUpperCaseHex) {
  // Tags appear in the order first seen, 0xFF before 0x3A, written in upper case.
  Parse("FF 00 3A 00");
  EXPECT_EQ("Unknown Descriptor(s): 0xFF 0x3A ", UnknownTagReportText(decode));
}

TEST_F(Factory, UserDefinedKeepsItsBodyRaw) {
  TUserDefinedDescriptor d;
  d.Tag = 0x90;
  d.Length = 3;
  d.Data = {0x01, 0x02, 0x03};
  // Encoding writes Tag, then Length, then Data as stored.
  EXPECT_BYTES_EQ(HexToBytes("90 03 01 02 03"), d.DescriptorData());
  d.Length = 4;
  // A Length that disagrees with the 3 bytes of Data throws rather than encoding.
  EXPECT_THROW(d.DescriptorData(), EncodeError);
}

TEST_F(Factory, ZeroLengthDescriptorTakesTwoBytes) {
  const Bytes bytes = HexToBytes("20 00 40 00");
  std::unique_ptr<TBasicDescriptor> slot;
  // Only the first descriptor is taken: 2 header bytes, empty body; the trailing 40 00 is left
  // alone.
  EXPECT_EQ(2, AddDescriptor(slot, bytes, decode));
  ASSERT_NE(nullptr, slot);
  EXPECT_STREQ("TUnknownDescriptor", slot->ClassName());
  EXPECT_TRUE(static_cast<TUnknownDescriptor&>(*slot).Data.empty());
  EXPECT_BYTES_EQ(HexToBytes("20 00"), slot->DescriptorData());
}

TEST_F(Factory, InputTooShortForAnyDescriptor) {
  struct Case {
    const char* hex;
    const char* message;  // nullptr: any message
  };
  // The last case holds 12 bytes but declares 11, which with its 2 header bytes needs 13.
  const Case cases[] = {
      {"", "Error #1: Length = 0 < 1"},
      {"40", nullptr},
      {"40 05 41 42", "Error #2: Length = 4 < DescLen = 5 (+2)"},
      {"44 0B 03 46 00 00 FF F2 03 00 69 00", "Error #2: Length = 12 < DescLen = 11 (+2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    decode = {};
    const Bytes bytes = HexToBytes(c.hex);
    std::unique_ptr<TBasicDescriptor> slot;
    // Failure returns -1, leaves the slot empty and records exactly one Message.
    EXPECT_EQ(-1, AddDescriptor(slot, bytes, decode));
    EXPECT_EQ(nullptr, slot);
    ASSERT_EQ(1u, decode.Diagnostics.size());
    EXPECT_EQ(TDiagnosticKind::Message, decode.Diagnostics[0].Kind);
    if (c.message) {
      EXPECT_EQ(c.message, decode.Diagnostics[0].Text);
    }
  }
}

TEST_F(Factory, WrongDataBecomesUnknownAndTheLoopGoesOn) {
  // 5F carries only 2 body bytes, too few for a specifier. It becomes TUnknownDescriptor keeping
  // those bytes, the specifier stays unset, one Error is recorded, and the loop still succeeds.
  const Bytes bytes = HexToBytes("40 01 41 5F 02 00 00");
  ByteView rest(bytes);
  TBasicDescriptorArray loop;
  ASSERT_TRUE(ParseDescriptorLoop(rest, bytes.size(), loop, decode));
  ASSERT_EQ(2u, loop.size());
  EXPECT_STREQ("TNetworkNameDescriptor", loop[0]->ClassName());
  EXPECT_STREQ("TUnknownDescriptor", loop[1]->ClassName());
  EXPECT_BYTES_EQ(HexToBytes("00 00"), static_cast<TUnknownDescriptor&>(*loop[1]).Data);
  EXPECT_EQ(kNoPrivSpec, decode.CurrentPrivSpec);
  ASSERT_EQ(1u, decode.Diagnostics.size());
  EXPECT_EQ(TDiagnosticKind::Error, decode.Diagnostics[0].Kind);
  EXPECT_EQ(
      "DVB_Descriptors.AddDescriptor:\r\nDescriptor TPrivDataSpecDescriptor (Tag: 0x5F (95)) with wrong data - "
      "using TUnknownDescriptor instead",
      decode.Diagnostics[0].Text);
}

TEST_F(Factory, LoopCountsALastDescriptorThatRunsPastItsLengthWhole) {
  const Bytes bytes = HexToBytes("40 02 41 42 41 03 00 01 01");
  ByteView rest(bytes);
  TBasicDescriptorArray loop;
  // Length 3 ends inside the 4-byte 40 02 41 42; that descriptor is taken whole, then the loop
  // stops, leaving the rest to start at 41 03.
  ASSERT_TRUE(ParseDescriptorLoop(rest, 3, loop, decode));
  ASSERT_EQ(1u, loop.size());
  EXPECT_BYTES_EQ(HexToBytes("41 03 00 01 01"), Bytes(rest.begin(), rest.end()));
}

TEST_F(Factory, LoopStopsWhenNoDescriptorCanBeTaken) {
  const Bytes bytes = HexToBytes("40 02 41 42 40 05 41");
  ByteView rest(bytes);
  TBasicDescriptorArray loop;
  // 40 05 41 needs 7 bytes but only 3 remain, so the loop fails while keeping the descriptor
  // already taken.
  EXPECT_FALSE(ParseDescriptorLoop(rest, bytes.size(), loop, decode));
  EXPECT_EQ(1u, loop.size());
}

TEST_F(Factory, LoopEncodesBackToItsBytes) {
  // 6+6+6+2+3 = 23 bytes: a specifier, EACEM 0x83, 0x88, an empty network name and an unknown 0x16
  // with one byte.
  const char* hex = "5F 04 00 00 00 28 83 04 01 01 FC 05 88 04 01 01 FC 65 40 00 16 01 AA";
  TBasicDescriptorArray loop = Parse(hex);
  ASSERT_EQ(5u, loop.size());
  EXPECT_BYTES_EQ(HexToBytes(hex), EncodeDescriptorLoop(loop));
  EXPECT_EQ(HexToBytes(hex).size(), DescriptorLoopLength(loop));
}

}  // namespace
}  // namespace quillon
