/*
 * Tests the extension descriptors: the T2 delivery-system descriptor and the raw extension
 * descriptor kept for other extension tags. A golden table feeds the shared GoldenVectors suite
 * and is decoded again through AddDescriptor to compare every field, including loop lengths, via
 * the Fields string. Cuts of a real nine-cell descriptor, truncated inputs, objects that do not
 * fit their Length, and a descriptor loop parsed by extension tag cover the failure and dispatch
 * paths.
 */
#include "descriptors/extension.h"

#include <gtest/gtest.h>

#include "descriptor_test_util.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace quillon {
namespace {

using test::Build;
using test::GoldenVectors;
using test::HexToBytes;
using test::TruncatedInput;

void Modes(TT2DelivSysDescriptor& d, uint8_t sisoMiso, uint8_t bandwidth, uint8_t reserved, uint8_t guard,
           uint8_t mode, uint8_t otherFreq, uint8_t tfs) {
  d.SisoMiso = sisoMiso;
  d.Bandwidth = bandwidth;
  d.ReservedFU = reserved;
  d.GuardInterval = guard;
  d.TransMode = mode;
  d.OtherFreqFlag = otherFreq;
  d.TfsFlag = tfs;
}

// SubCellLen is derived at 5 bytes per sub-cell, so two sub-cells give 10. FreqLoopLen is passed
// explicitly and stays 0 unless given, as in the TFS cases where 12 covers three frequencies.
TT2CellEntry Cell(uint16_t id, TDynDWordArray freqs, std::vector<TT2SubCellEntry> subCells = {},
                  uint8_t freqLoopLen = 0) {
  TT2CellEntry c;
  c.CellID = id;
  c.FreqLoopLen = freqLoopLen;
  c.CentreFreqs = std::move(freqs);
  c.SubCellLen = static_cast<uint8_t>(5 * subCells.size());
  c.SubCells = std::move(subCells);
  return c;
}

// 474, 482, 490, 498 and 682 MHz in 10 Hz units.
constexpr uint32_t k474 = 0x02D34440, k482 = 0x02DF7940, k490 = 0x02EBAE40, k498 = 0x02F7E340, k682 = 0x0410A640;

// The TFS vector is named because the reuse check decodes it into an object before each other
// case.
const char* const kT2TfsHex =
    "7F 23 04 02 80 01 44 05 00 01 0C 02 D3 44 40 02 DF 79 40 02 EB AE 40 05 07 02 F7 E3 40 00 02 04 04 10 A6 40 00";

// Each builder's Length matches the second byte of its hex.
const test::GoldenCase kExtensionGolden[] = {
    {"T2Short", Build<TT2DelivSysDescriptor>(4,
                                             [](auto& d) {
                                               d.PlpID = 1;
                                               d.T2SystemID = 0x006F;
                                             }),
     "7F 04 04 01 00 6F"},
    // As the Czech capture carries it: the modes, no cell.
    {"T2WithoutCells", Build<TT2DelivSysDescriptor>(6,
                                                    [](auto& d) {
                                                      d.T2SystemID = 0x0001;
                                                      Modes(d, 0, 0, 3, 2, 5, 1, 0);
                                                    }),
     "7F 06 04 00 00 01 03 56"},
    {"T2CellsAndSubCells",
     Build<TT2DelivSysDescriptor>(30,
                                  [](auto& d) {
                                    d.T2SystemID = 0x006F;
                                    Modes(d, 0, 0, 3, 5, 4, 1, 0);
                                    d.Cells = {Cell(0x3113, {k682}),
                                               Cell(0x3118, {k474}, {{0x01, k474}, {0x02, k482}})};
                                  }),
     "7F 1E 04 00 00 6F 03 B2 31 13 04 10 A6 40 00 31 18 02 D3 44 40 0A 01 02 D3 44 40 02 02 DF 79 40"},
    {"T2Tfs", Build<TT2DelivSysDescriptor>(35,
                                           [](auto& d) {
                                             d.PlpID = 2;
                                             d.T2SystemID = 0x8001;
                                             Modes(d, 1, 1, 0, 0, 1, 0, 1);
                                             d.Cells = {Cell(0x0001, {k474, k482, k490}, {{0x07, k498}}, 12),
                                                        Cell(0x0002, {k682}, {}, 4)};
                                           }),
     kT2TfsHex},
    // A frequency loop length of 6: the frequency that starts inside it is read whole.
    {"T2FrequencyLoopNoMultipleOfFour", Build<TT2DelivSysDescriptor>(18,
                                                                     [](auto& d) {
                                                                       d.T2SystemID = 0x0001;
                                                                       Modes(d, 0, 0, 0, 0, 0, 0, 1);
                                                                       d.Cells = {Cell(9, {k474, k482}, {}, 6)};
                                                                     }),
     "7F 12 04 00 00 01 00 01 00 09 06 02 D3 44 40 02 DF 79 40 00"},
    {"T2ReservedValues", Build<TT2DelivSysDescriptor>(6,
                                                      [](auto& d) {
                                                        d.PlpID = 0xFF;
                                                        d.T2SystemID = 0xFFFF;
                                                        Modes(d, 3, 15, 3, 7, 7, 1, 0);
                                                      }),
     "7F 06 04 FF FF FF FF FE"},
    {"TargetRegionKeptRaw", Build<TRawExtensionDescriptor>(4,
                                                           [](auto& d) {
                                                             d.ExtTag = 0x09;
                                                             d.Selector = {0x64, 0x65, 0x75};
                                                           }),
     "7F 04 09 64 65 75"},
    {"UserDefinedExtensionTagOnly", Build<TRawExtensionDescriptor>(1, [](auto& d) { d.ExtTag = 0x80; }), "7F 01 80"},
};

// The case names become the test names.
INSTANTIATE_TEST_SUITE_P(Extension, GoldenVectors, testing::ValuesIn(kExtensionGolden),
                         [](const auto& info) { return test::CaseName(info); });

// Every field, loop length and entry in one line, to compare decoded with built objects.
std::string Fields(const TT2DelivSysDescriptor& d) {
  // Loop lengths are printed next to the entries, so a decode that gets the entries right but the
  // length fields wrong still shows a difference.
  std::string s = Format("ext %02X plp %u system %04X siso %u bw %u rfu %u gi %u mode %u other %u tfs %u", d.ExtTag,
                         d.PlpID, d.T2SystemID, d.SisoMiso, d.Bandwidth, d.ReservedFU, d.GuardInterval,
                         d.TransMode, d.OtherFreqFlag, d.TfsFlag);
  for (const TT2CellEntry& c : d.Cells) {
    s += Format(" | cell %04X loop %u:", c.CellID, c.FreqLoopLen);
    for (uint32_t f : c.CentreFreqs) s += Format(" %08X", f);
    s += Format(" sub %u:", c.SubCellLen);
    for (const TT2SubCellEntry& sub : c.SubCells) s += Format(" %02X/%08X", sub.CellIDExt, sub.TransFreq);
  }
  return s;
}

// Through the factory as the loop parser meets them, and again into an object that held
// the TFS case before: the built fields come back, nothing of an earlier decode stays.
TEST(T2DelivSys, DecodesToTheBuiltFields) {
  RecordingDialogs dialogs;
  ScopedDialogs scope(dialogs);
  const Bytes tfsBytes = HexToBytes(kT2TfsHex);
  for (const test::GoldenCase& c : kExtensionGolden) {
    std::unique_ptr<TBasicDescriptor> built = c.build();
    auto* expected = dynamic_cast<TT2DelivSysDescriptor*>(built.get());
    // The raw extension cases have no T2 fields to compare and are skipped.
    if (!expected) continue;
    SCOPED_TRACE(c.name);
    const Bytes bytes = HexToBytes(c.hex);
    std::unique_ptr<TBasicDescriptor> slot;
    TDecodeContext context;
    // Going through AddDescriptor decodes the bytes the way the loop parser does, factory choice
    // included.
    ASSERT_EQ(bytes[1] + 2, AddDescriptor(slot, bytes, context));
    auto* decoded = dynamic_cast<TT2DelivSysDescriptor*>(slot.get());
    ASSERT_NE(decoded, nullptr) << slot->ClassName();
    EXPECT_EQ(Fields(*expected), Fields(*decoded));

    TT2DelivSysDescriptor reused;
    // Length is set before each decode because the decoder reads the body length from the object;
    // the matching Fields then show that no cell from the TFS decode is left.
    reused.Length = tfsBytes[1];
    reused.SetDescriptorData(tfsBytes);
    reused.Length = bytes[1];
    reused.SetDescriptorData(bytes);
    EXPECT_EQ(Fields(*expected), Fields(reused));
  }
  // Across all cases, decoding raised no dialog.
  EXPECT_TRUE(dialogs.shown.empty());
}

// The German capture's descriptor (nine cells without TFS) with every smaller length and
// its own bytes still behind: a length that ends between fields fails, one that ends
// after the system id, the modes or a whole cell decodes and encodes to exactly the
// bytes it covers. The bytes after Length are never read.
TEST(T2DelivSys, EveryCutOfARealDescriptorDecodesWholeOrFails) {
  const Bytes real = HexToBytes(
      "7F 45 04 00 00 6F 03 B2 31 13 04 10 A6 40 00 31 18 02 D3 44 40 00 31 16 03 BB 33 40 00 31 12 03 41 21 40 00 "
      "31 14 03 DF D2 40 00 31 1B 03 41 21 40 00 31 17 02 DF 79 40 00 31 11 03 34 EC 40 00 31 19 04 04 71 40 00");
  for (int length = 0; length <= real[1]; ++length) {
    SCOPED_TRACE(length);
    Bytes data = real;
    data[1] = static_cast<uint8_t>(length);
    std::unique_ptr<TBasicDescriptor> d = CreateDescriptorForTag(data[0], kNoPrivSpec, data);
    d->Tag = data[0];
    d->Length = data[1];
    // A cut is whole at 4 bytes (extension tag, PLP, system id), at 6 (plus the modes), or at 6
    // plus a multiple of 7 for complete cells. The full 0x45 = 69 bytes give (69 - 6) / 7 = 9
    // cells.
    const bool whole = length == 4 || (length >= 6 && (length - 6) % 7 == 0);
    if (!whole) {
      EXPECT_THROW(d->SetDescriptorData(data), DecodeError);
      continue;
    }
    ASSERT_NO_THROW(d->SetDescriptorData(data));
    auto& t2 = dynamic_cast<TT2DelivSysDescriptor&>(*d);
    EXPECT_EQ(t2.Cells.size(), length >= 6 ? (length - 6) / 7u : 0u);
    // The encoding must cover exactly the tag, the length byte and the cut body, so the bytes
    // still behind the cut were not taken in.
    EXPECT_BYTES_EQ(Bytes(data.begin(), data.begin() + length + 2), d->DescriptorData());
  }
}

// A descriptor too short for its layout, with the next descriptor's bytes behind it.
const test::TruncatedCase kExtensionTruncated[] = {
    {"ExtensionWithoutTag", kNoPrivSpec, "7F 00 41 00", "TRawExtensionDescriptor"},
    {"T2SystemIdCut", kNoPrivSpec, "7F 03 04 00 00 41 00", "TT2DelivSysDescriptor"},
    {"T2ModesCut", kNoPrivSpec, "7F 05 04 00 00 6F 03 B2", "TT2DelivSysDescriptor"},
    {"T2FrequencyPastLength", kNoPrivSpec, "7F 08 04 00 00 6F 03 B2 31 13 04 10 A6 40 00", "TT2DelivSysDescriptor"},
    {"T2SubCellPastLength", kNoPrivSpec, "7F 0E 04 00 00 6F 03 B2 31 13 04 10 A6 40 05 01 02 D3 44 40",
     "TT2DelivSysDescriptor"},
    {"T2TfsFrequencyPastLength", kNoPrivSpec, "7F 0B 04 00 00 01 00 01 00 09 08 02 D3 44 40 02 DF 79 40 00",
     "TT2DelivSysDescriptor"},
};

// The truncated cases run through the shared TruncatedInput suite under their own names.
INSTANTIATE_TEST_SUITE_P(Extension, TruncatedInput, testing::ValuesIn(kExtensionTruncated),
                         [](const auto& info) { return test::CaseName(info); });

TEST(ExtensionEncode, FieldsThatDoNotFitTheLengthFail) {
  // A length of 4 leaves no room for a cell, and a length of 12 leaves 6 bytes after the head
  // where a cell needs 7. A selector shorter than the length minus the extension tag byte cannot
  // fill the body.
  const test::EncodeFailureCase cases[] = {
      {"short form with a cell",
       Build<TT2DelivSysDescriptor>(4, [](auto& d) { d.Cells = {Cell(1, {k474})}; })},
      {"cell beyond the length",
       Build<TT2DelivSysDescriptor>(12, [](auto& d) { d.Cells = {Cell(1, {k474})}; })},
      {"fewer selector bytes than the length holds",
       Build<TRawExtensionDescriptor>(4, [](auto& d) { d.Selector = {0x01}; })},
  };
  test::CheckEncodeFailures(cases);
}

// The extension tag picks the class; none of them counts as an unknown tag.
TEST(ExtensionFactory, ExtensionTagPicksTheClass) {
  TDecodeContext context;
  RecordingDialogs dialogs;
  ScopedDialogs scope(dialogs);
  // Three extension descriptors back to back: a short T2 form, extension tag 0x09 with two bytes,
  // and extension tag 0x80 with none.
  const Bytes bytes = HexToBytes("7F 04 04 00 00 6F 7F 03 09 AA BB 7F 01 80");
  ByteView rest(bytes);
  TBasicDescriptorArray loop;
  ASSERT_TRUE(ParseDescriptorLoop(rest, bytes.size(), loop, context));
  ASSERT_EQ(loop.size(), 3u);
  EXPECT_STREQ(loop[0]->ClassName(), "TT2DelivSysDescriptor");
  EXPECT_EQ(static_cast<TT2DelivSysDescriptor&>(*loop[0]).T2SystemID, 0x006F);
  const auto& region = dynamic_cast<TRawExtensionDescriptor&>(*loop[1]);
  EXPECT_EQ(region.ExtTag, 0x09);
  EXPECT_BYTES_EQ(HexToBytes("AA BB"), region.Selector);
  const auto& user = dynamic_cast<TRawExtensionDescriptor&>(*loop[2]);
  EXPECT_EQ(user.ExtTag, 0x80);
  EXPECT_TRUE(user.Selector.empty());
  // Extension descriptors are not recorded as unknown tags, not even those with the user-defined
  // extension tag.
  EXPECT_TRUE(context.UnknownTags.empty());
  EXPECT_TRUE(context.Diagnostics.empty());
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace quillon
