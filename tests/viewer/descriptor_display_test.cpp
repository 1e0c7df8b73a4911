/*
 * Checks how decoded descriptors are shown as field trees. Each DisplayCase gives hex bytes, the
 * private data specifier in force and the expected text. Decoded parses the bytes as the loop
 * parser does, and Shown prints each node as "name | size | value | meaning" with children
 * indented. The parameterized test runs the network, private or raw, and extension case tables.
 * Single tests cover frequency list units, the classes that share the EACEM layout, fall-backs to
 * raw bytes and a sweep over every tag under each specifier.
 */
#include <gtest/gtest.h>

#include "descriptors/network.h"
#include "platform/dialogs.h"
#include "support/test_util.h"
#include "viewer/descriptor_display.h"
#include "viewer/table_tree.h"
#include "viewer/viewer_test_util.h"

namespace quillon {
namespace {

using test::DescriptorDisplay;
using test::DisplayCase;
using test::Decoded;
using test::Shown;

// Decoded as the loop parser decodes, without a message.
TEST_P(DescriptorDisplay, ShowsEveryField) {
  // A case fails on any difference in the text and also on any diagnostic or dialog raised during
  // decoding, so a case must decode cleanly.
  const DisplayCase& c = GetParam();
  TDecodeDiagnostics diagnostics;
  std::unique_ptr<TBasicDescriptor> d = Decoded(c.hex, c.privSpec, &diagnostics);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(c.shown, Shown(*d));
  EXPECT_EQ(diagnostics, TDecodeDiagnostics{});
  EXPECT_TRUE(dialogs.shown.empty());
}

// The expected values are worked from the bytes. Terrestrial frequencies count 10 Hz, so
// 0x02D34440 = 47,400,000 gives 474,000000 MHz. Satellite and cable frequencies are BCD, so
// 0x01175000 reads as 11,75000 GHz, and 0x034A0000 contains a non-decimal nibble and shows 0,0000
// MHz. For cell coordinates, latitude 49152 taken as signed 16 bits is −16384, and −16384 × 90 /
// 32768 = −45,00°. Longitude 8192 × 180 / 32768 = 45,00°, and a latitude extent of 256 gives 256 ×
// 90 / 32768 ≈ 0,70°.
const DisplayCase kNetworkCases[] = {
    {"NetworkNameOf13Chars", kNoPrivSpec, "40 0D 4B 61 62 65 6C 20 4E 6F 72 64 20 30 31",
     R"(Network Name Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x40 |
  Descriptor Length | 8 Bit | 13 |
  Network Name | 13 Chars | Kabel Nord 01 |
)"},
    {"ServiceListOfTwo", kNoPrivSpec, "41 06 01 01 01 02 0A 19",
     R"(Service List Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x41 |
  Descriptor Length | 8 Bit | 6 |
  Service List Loop |  |  |
    Service List Entry |  |  | 257
      Service ID | 16 Bit | 0x0101 |
      Service Type | 8 Bit | 0x01 | Digital Television Service
    Service List Entry |  |  | 522
      Service ID | 16 Bit | 0x020A |
      Service Type | 8 Bit | 0x19 | Advanced Codec HD Digital Television Service
)"},
    {"EmptyLoop", kNoPrivSpec, "41 00",
     R"(Service List Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x41 |
  Descriptor Length | 8 Bit | 0 |
  Service List Loop |  |  |
)"},
    {"EmptyByteBlock", kNoPrivSpec, "42 00",
     R"(Stuffing Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x42 |
  Descriptor Length | 8 Bit | 0 |
  Stuffing Descriptor | 0 Bytes |  |
)"},
    {"Satellite", kNoPrivSpec, "43 0B 01 17 50 00 01 92 A1 02 75 00 03",
     R"(Satellite Delivery System Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x43 |
  Descriptor Length | 8 Bit | 11 |
  Frequency | 32 Bit | 0x01175000 | 11,75000 GHz
  Orbital Position | 16 Bit | 0x0192 | 19,2°
  West/East Flag | 1 Bit | 1 | East
  Polarisation | 2 Bit | 1 | Linear - Vertical
  Roll-Off | 2 Bit | 0 | a=0,35
  Modulation System | 1 Bit | 0 | DVB-S
  Modulation Type | 2 Bit | 1 | QPSK
  Symbol Rate | 28 Bit | 0x0275000 | 27,5000 MSym/s
  FEC Inner | 4 Bit | 3 | 3/4 Conv. Code Rate
)"},
    // The 346 MHz cable descriptor is shown in the tree test; here a frequency that is no BCD.
    {"CableFrequencyNotBcd", kNoPrivSpec, "44 0B 03 4A 00 00 00 01 05 02 74 50 03",
     R"(Cable Delivery System Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x44 |
  Descriptor Length | 8 Bit | 11 |
  Frequency | 32 Bit | 0x034A0000 | 0,0000 MHz
  Reserved For Future Use | 12 Bit | 0 |
  FEC Outer | 4 Bit | 1 | No Outer FEC Coding
  Modulation | 8 Bit | 5 | 256 QAM
  Symbol Rate | 28 Bit | 0x0274500 | 27,4500 MSym/s
  FEC Inner | 4 Bit | 3 | 3/4 Conv. Code Rate
)"},
    {"MobileHandOverLinkage", kNoPrivSpec, "4A 0E 00 01 00 85 00 10 08 1E 30 01 00 20 AA BB",
     R"(Linkage Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x4A |
  Descriptor Length | 8 Bit | 14 |
  Transport Stream ID | 16 Bit | 0x0001 |
  Original Network ID | 16 Bit | 0x0085 | - / Satellite / BetaTechnik
  Service ID | 16 Bit | 0x0010 |
  Linkage Type | 8 Bit | 0x08 | Mobile Hand-Over
  Hand-Over Type | 4 Bit | 0x01 | DVB Hand-Over To An Identical Service In A Neighbourhood Country
  Reserved For Future Use | 3 Bit | 0x07 |
  Origin Type | 1 Bit | 0x00 | NIT
  Network ID | 16 Bit | 0x3001 |
  Initial Service ID | 16 Bit | 0x0020 |
  Private Data | 2 Bytes | AA BB  |
)"},
    {"PlainLinkage", kNoPrivSpec, "4A 07 00 01 00 01 00 02 01",
     R"(Linkage Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x4A |
  Descriptor Length | 8 Bit | 7 |
  Transport Stream ID | 16 Bit | 0x0001 |
  Original Network ID | 16 Bit | 0x0001 | Astra Satellite Network 19,2°E / Satellite / SES
  Service ID | 16 Bit | 0x0002 |
  Linkage Type | 8 Bit | 0x01 | Information Service
  Private Data | 0 Bytes |  |
)"},
    {"Terrestrial474MHz", kNoPrivSpec, "5A 0B 02 D3 44 40 13 82 12 FF FF FF FF",
     R"(Terrestrial Delivery System Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x5A |
  Descriptor Length | 8 Bit | 11 |
  Centre Frequency | 32 Bit | 0x02D34440 | 474,000000 MHz
  Bandwidth | 3 Bit | 0 | 8 MHz
  Priority | 1 Bit | 1 | HP (High Priority)
  Time Slicing Indicator | 1 Bit | 0 |
  MPE-FEC Indicator | 1 Bit | 0 |
  Reserved For Future Use | 2 Bit | 3 |
  Constellation | 2 Bit | 2 | 64 QAM
  Hierarchy Information | 3 Bit | 0 | Non Hierarchical, Native Interleaver
  Code Rate HP Stream | 3 Bit | 2 | 3/4
  Code Rate LP Stream | 3 Bit | 0 | 1/2
  Guard Interval | 2 Bit | 2 | 1/8
  Transmission Mode | 2 Bit | 1 | 8k Mode
  Other Frequency Flag | 1 Bit | 0 | No Other Frequency In Use
  Reserved For Future Use | 32 Bit | 4294967295 |
)"},
    {"MultilingualNetworkNames", kNoPrivSpec, "5B 10 64 65 75 05 05 54 65 73 74 65 6E 67 03 4E 65 74",
     "Multilingual Network Name Descriptor |  |  |\n"
     "  Descriptor Tag | 8 Bit | 0x5B |\n"
     "  Descriptor Length | 8 Bit | 16 |\n"
     "  Multilingual Network Name Loop |  |  |\n"
     "    Multilingual Network Name Entry |  |  |\n"
     "      ISO 639 Language Code | 24 Bit | 0x646575 | deu\n"
     "      Network Name Length | 8 Bit | 5 |\n"
     "      Network Name | 5 | [0x05]Test | Test (ISO 8859-9 - Latin Alphabet No. 5)\n"
     "    Multilingual Network Name Entry |  |  |\n"
     "      ISO 639 Language Code | 24 Bit | 0x656E67 | eng\n"
     "      Network Name Length | 8 Bit | 3 |\n"
     "      Network Name | 3 | Net |\n"},
    {"PrivateDataSpecifier", kNoPrivSpec, "5F 04 00 00 00 29",
     R"(Private Data Specifier Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x5F |
  Descriptor Length | 8 Bit | 4 |
  Specifier | 32 Bit | 0x00000029 | NorDig
)"},
    {"TerrestrialFrequencyList", kNoPrivSpec, "62 09 FF 02 D3 44 40 02 FA F0 80",
     R"(Frequency List Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x62 |
  Descriptor Length | 8 Bit | 9 |
  Reserved For Future Use | 6 Bit | 63 |
  Coding Type | 2 Bit | 3 | Terrestrial
  Frequency List Loop |  |  |
    Frequency List Entry |  |  |
      Centre Frequency | 32 Bit | 47400000 | 474,000000 MHz
    Frequency List Entry |  |  |
      Centre Frequency | 32 Bit | 50000000 | 500,000000 MHz
)"},
    {"CellCoordinates", kNoPrivSpec, "6C 12 00 01 C0 00 20 00 10 02 00 08 05 40 00 80 00 00 0F FF",
     R"(Cell List Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x6C |
  Descriptor Length | 8 Bit | 18 |
  Cell List Loop |  |  |
    Cell List Entry |  |  |
      Cell ID | 16 Bit | 1 |
      Cell Latitude | 16 Bit | 49152 | -45,00° (South)
      Cell Longitude | 16 Bit | 8192 | 45,00° (East)
      Cell Extend Of Latitude | 12 Bit | 256 | 0,70°
      Cell Extend Of Longitude | 12 Bit | 512 | 2,81°
      Subcell Info Loop Length | 8 Bit | 8 |
      Subcell Info Loop |  |  |
        Subcell Info Entry |  |  |
          Cell ID Extension | 8 Bit | 5 |
          Subcell Latitude | 16 Bit | 16384 | 45,00° (North)
          Subcell Longitude | 16 Bit | 32768 | -180,00° (West)
          Subcell Extend Of Latitude | 12 Bit | 0 | 0,00°
          Subcell Extend Of Longitude | 12 Bit | 4095 | 22,49°
)"},
    // Cell link frequencies are terrestrial ones, in 10 Hz units.
    {"CellFrequencyLink", kNoPrivSpec, "6D 0C 00 02 02 D3 44 40 05 01 02 FA F0 80",
     R"(Cell Frequency Link Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x6D |
  Descriptor Length | 8 Bit | 12 |
  Cell Loop |  |  |
    Cell Entry |  |  |
      Cell ID | 16 Bit | 2 |
      Frequency | 32 Bit | 0x02D34440 | 474,000000 MHz
      Subcell Info Loop Length | 8 Bit | 5 |
      Subcell Info Loop |  |  |
        Subcell Info Entry |  |  |
          Cell ID Extension | 8 Bit | 1 |
          Transposer Frequency | 32 Bit | 0x02FAF080 | 500,000000 MHz
)"},
    {"S2SatelliteWithBothOptions", kNoPrivSpec, "79 05 DF FC 00 05 07",
     R"(S2 Satellite Delivery System Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x79 |
  Descriptor Length | 8 Bit | 5 |
  Scrambling Sequence Selector | 1 Bit | 1 |
  Multiple Input Stream Flag | 1 Bit | 1 |
  Backward Compatibility Indicator | 1 Bit | 0 |
  Reserved For Future Use | 5 Bit | 31 |
  Reserved | 6 Bit | 63 |
  Scrambling Sequence Index | 18 Bit | 0x000005 |
  Input Stream Identifier | 8 Bit | 7 |
)"},
    {"S2SatelliteWithoutOptions", kNoPrivSpec, "79 01 00",
     R"(S2 Satellite Delivery System Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x79 |
  Descriptor Length | 8 Bit | 1 |
  Scrambling Sequence Selector | 1 Bit | 0 |
  Multiple Input Stream Flag | 1 Bit | 0 |
  Backward Compatibility Indicator | 1 Bit | 0 |
  Reserved For Future Use | 5 Bit | 0 |
)"},
};
// test::CaseName supplies the instance names.
INSTANTIATE_TEST_SUITE_P(Network, DescriptorDisplay, ::testing::ValuesIn(kNetworkCases),
                         test::CaseName);

// These cases show that the specifier decides the layout of tag 0x83. In the EACEM case, FC 01
// splits into visible = 1, reserved 5 bits = 31 and a 10-bit channel number of 1. In NorDig V1, C3
// E8 splits into visible 1, reserved 1 and a 14-bit 0x03E8 = 1000. Without a specifier the same
// tag shows as user-defined raw data.
const DisplayCase kPrivateAndRawCases[] = {
    {"EacemVisibleAndNot", kPrivSpecEacem, "83 08 01 01 7C 01 01 02 FC 02",
     R"(EACEM Logical Channel Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x83 |
  Descriptor Length | 8 Bit | 8 |
  Channel Loop |  |  |
    Channel Entry |  |  |
      Service ID | 16 Bit | 0x0101 |
      Visible Service Flag | 1 Bit | 0 | Non-Visible / Selectable
      Reserved | 5 Bit | 31 |
      Logical Channel Number | 10 Bit | 1 |
    Channel Entry |  |  |
      Service ID | 16 Bit | 0x0102 |
      Visible Service Flag | 1 Bit | 1 | Visible / Selectable
      Reserved | 5 Bit | 31 |
      Logical Channel Number | 10 Bit | 2 |
)"},
    {"NorDigV1", kPrivSpecNorDig, "83 04 01 01 C3 E8",
     R"(NorDig Logical Channel Descriptor V1 |  |  |
  Descriptor Tag | 8 Bit | 0x83 |
  Descriptor Length | 8 Bit | 4 |
  Channel Loop |  |  |
    Channel Entry |  |  |
      Service ID | 16 Bit | 0x0101 |
      Visible Service Flag | 1 Bit | 1 | Visible / Selectable
      Reserved | 1 Bit | 1 |
      Logical Channel Number | 14 Bit | 1000 |
)"},
    {"NorDigV2OneListOfThree", kPrivSpecNorDig, "87 16 01 04 41 6C 6C 65 4E 4F 52 0C 01 01 C0 01 01 02 C0 02 01 03 40 03",
     R"(NorDig Logical Channel Descriptor V2 |  |  |
  Descriptor Tag | 8 Bit | 0x87 |
  Descriptor Length | 8 Bit | 22 |
  Channel List Loop |  |  |
    Channel List Entry |  |  |
      Channel List ID | 8 Bit | 1 |
      Channel List Name Length | 8 Bit | 4 |
      Channel List Name | 4 Chars | Alle |
      Country Code | 24 Bit | 0x4E4F52 | NOR
      Channel Loop Length | 8 Bit | 12 |
      Channel Loop |  |  |
        Channel Entry |  |  |
          Service ID | 16 Bit | 0x0101 |
          Visible Service Flag | 1 Bit | 1 | Visible / Selectable
          Reserved | 1 Bit | 1 |
          Logical Channel Number | 14 Bit | 1 |
        Channel Entry |  |  |
          Service ID | 16 Bit | 0x0102 |
          Visible Service Flag | 1 Bit | 1 | Visible / Selectable
          Reserved | 1 Bit | 1 |
          Logical Channel Number | 14 Bit | 2 |
        Channel Entry |  |  |
          Service ID | 16 Bit | 0x0103 |
          Visible Service Flag | 1 Bit | 0 | Non-Visible / Selectable
          Reserved | 1 Bit | 1 |
          Logical Channel Number | 14 Bit | 3 |
)"},
    {"UserDefinedWithoutSpecifier", kNoPrivSpec, "83 02 01 02",
     R"(User Defined |  |  |
  Descriptor Tag | 8 Bit | 0x83 |
  Descriptor Length | 8 Bit | 2 |
  Data | 2 Bytes | 01 02  |
)"},
    {"TagWithoutDisplay", kNoPrivSpec, "67 02 AB CD",
     R"(Transport Stream Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x67 |
  Descriptor Length | 8 Bit | 2 |
  Data | 2 Bytes | AB CD  |
)"},
    {"UnknownTag", kNoPrivSpec, "16 01 00",
     R"(Unknown Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x16 |
  Descriptor Length | 8 Bit | 1 |
  Data | 1 Bytes | 00  |
)"},
    {"ReservedTag", kNoPrivSpec, "7A 00",
     R"(Reserverd For Future Use |  |  |
  Descriptor Tag | 8 Bit | 0x7A |
  Descriptor Length | 8 Bit | 0 |
  Data | 0 Bytes |  |
)"},
    {"ForbiddenTag", kNoPrivSpec, "FF 01 FF",
     R"(Forbidden |  |  |
  Descriptor Tag | 8 Bit | 0xFF |
  Descriptor Length | 8 Bit | 1 |
  Data | 1 Bytes | FF  |
)"},
};
// Tags that have no field display, unknown tags, reserved tags and the forbidden tag 0xFF all list
// their bytes under a "Data" node, each with its own heading.
INSTANTIATE_TEST_SUITE_P(PrivateAndRaw, DescriptorDisplay, ::testing::ValuesIn(kPrivateAndRawCases),
                         test::CaseName);

// Extension descriptors are named by their extension tag.
const DisplayCase kExtensionCases[] = {
    {"T2ShortForm", kNoPrivSpec, "7F 04 04 01 00 6F",
     R"(T2 Delivery System Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x7F |
  Descriptor Length | 8 Bit | 4 |
  Descriptor Tag Extension | 8 Bit | 0x04 | T2 Delivery System Descriptor
  PLP ID | 8 Bit | 1 |
  T2 System ID | 16 Bit | 0x006F | 111
)"},
    {"T2TfsCellsAndSubCells", kNoPrivSpec,
     "7F 23 04 02 80 01 44 05 00 01 0C 02 D3 44 40 02 DF 79 40 02 EB AE 40 05 07 02 F7 E3 40 00 02 04 04 10 A6 40 00",
     R"(T2 Delivery System Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x7F |
  Descriptor Length | 8 Bit | 35 |
  Descriptor Tag Extension | 8 Bit | 0x04 | T2 Delivery System Descriptor
  PLP ID | 8 Bit | 2 |
  T2 System ID | 16 Bit | 0x8001 | 32769
  SISO/MISO | 2 Bit | 1 | MISO
  Bandwidth | 4 Bit | 1 | 7 MHz
  Reserved For Future Use | 2 Bit | 0 |
  Guard Interval | 3 Bit | 0 | 1/32
  Transmission Mode | 3 Bit | 1 | 8k Mode
  Other Frequency Flag | 1 Bit | 0 | No Other Frequency In Use
  TFS Flag | 1 Bit | 1 | TFS Arrangement In Place
  Cell Loop |  |  |
    Cell Entry |  |  |
      Cell ID | 16 Bit | 1 |
      Frequency Loop Length | 8 Bit | 12 |
      Frequency Loop |  |  |
        Centre Frequency | 32 Bit | 0x02D34440 | 474,000000 MHz
        Centre Frequency | 32 Bit | 0x02DF7940 | 482,000000 MHz
        Centre Frequency | 32 Bit | 0x02EBAE40 | 490,000000 MHz
      Subcell Info Loop Length | 8 Bit | 5 |
      Subcell Info Loop |  |  |
        Subcell Info Entry |  |  |
          Cell ID Extension | 8 Bit | 7 |
          Transposer Frequency | 32 Bit | 0x02F7E340 | 498,000000 MHz
    Cell Entry |  |  |
      Cell ID | 16 Bit | 2 |
      Frequency Loop Length | 8 Bit | 4 |
      Frequency Loop |  |  |
        Centre Frequency | 32 Bit | 0x0410A640 | 682,000000 MHz
      Subcell Info Loop Length | 8 Bit | 0 |
      Subcell Info Loop |  |  |
)"},
    {"T2ReservedValues", kNoPrivSpec, "7F 06 04 FF FF FF FF FE",
     R"(T2 Delivery System Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x7F |
  Descriptor Length | 8 Bit | 6 |
  Descriptor Tag Extension | 8 Bit | 0x04 | T2 Delivery System Descriptor
  PLP ID | 8 Bit | 255 |
  T2 System ID | 16 Bit | 0xFFFF | 65535
  SISO/MISO | 2 Bit | 3 | Reserved For Future Use
  Bandwidth | 4 Bit | 15 | Reserved For Future Use
  Reserved For Future Use | 2 Bit | 3 |
  Guard Interval | 3 Bit | 7 | Reserved For Future Use
  Transmission Mode | 3 Bit | 7 | Reserved For Future Use
  Other Frequency Flag | 1 Bit | 1 | One Or More Other Frequency In Use
  TFS Flag | 1 Bit | 0 | No TFS Arrangement
  Cell Loop |  |  |
)"},
    {"TargetRegion", kNoPrivSpec, "7F 04 09 64 65 75",
     R"(Target Region Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x7F |
  Descriptor Length | 8 Bit | 4 |
  Descriptor Tag Extension | 8 Bit | 0x09 | Target Region Descriptor
  Selector Bytes | 3 Bytes | 64 65 75  |
)"},
    {"ReservedExtensionTag", kNoPrivSpec, "7F 02 30 01",
     R"(Reserved For Future Use |  |  |
  Descriptor Tag | 8 Bit | 0x7F |
  Descriptor Length | 8 Bit | 2 |
  Descriptor Tag Extension | 8 Bit | 0x30 | Reserved For Future Use
  Selector Bytes | 1 Bytes | 01  |
)"},
};
// test::CaseName supplies the instance names.
INSTANTIATE_TEST_SUITE_P(Extension, DescriptorDisplay, ::testing::ValuesIn(kExtensionCases), test::CaseName);

// Without its extension tag the descriptor is kept raw under the tag's own name.
TEST(DescriptorDisplayFields, ExtensionWithoutTagShowsItsBytes) {
  TDecodeDiagnostics diagnostics;
  EXPECT_EQ(R"(Extension Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x7F |
  Descriptor Length | 8 Bit | 0 |
  Data | 0 Bytes |  |
)",
            Shown(*Decoded("7F 00", kNoPrivSpec, &diagnostics)));
  // A length of 0 leaves no extension tag, so the descriptor is kept as raw bytes, and exactly one
  // diagnostic reports that.
  EXPECT_EQ(diagnostics.size(), 1u) << "the fall-back to raw bytes is reported";
}

// Satellite and cable lists carry BCD frequencies, as their delivery descriptors do;
// terrestrial and undefined ones count 10 Hz units.
TEST(DescriptorDisplayFields, FrequencyListCodingDecidesTheUnit) {
  // The separator is set to a comma so the expected "11,75000" and "474,000000" texts match.
  test::SeparatorScope comma(u',');
  struct {
    const char* hex;
    const char* entry;
  } cases[] = {
      {"62 05 FD 01 17 50 00", "      Centre Frequency | 32 Bit | 0x01175000 | 11,75000 GHz\n"},
      {"62 05 FE 03 46 00 00", "      Centre Frequency | 32 Bit | 0x03460000 | 346,0000 MHz\n"},
      {"62 05 FF 02 D3 44 40", "      Centre Frequency | 32 Bit | 47400000 | 474,000000 MHz\n"},
      {"62 05 FC 02 D3 44 40", "      Centre Frequency | 32 Bit | 47400000 | 474,000000 MHz\n"},
  };
  for (const auto& c : cases) {
    const std::string shown = Shown(*Decoded(c.hex));
    // Only the last frequency entry is compared, since the fields above it do not depend on the
    // coding.
    EXPECT_TRUE(shown.ends_with(c.entry)) << shown;
  }
}

// The classes with the EACEM layout keep their own names and its 5 + 10 bits.
TEST(DescriptorDisplayFields, EacemLayoutClasses) {
  struct {
    uint32_t privSpec;
    const char* hex;
    const char16_t* name;
  } cases[] = {
      {kPrivSpecEacem, "83 04 01 01 FC 01", u"EACEM Logical Channel Descriptor"},
      {kPrivSpecItc, "83 04 01 01 FC 01", u"ITC Logical Channel Descriptor"},
      {kPrivSpecEacem, "88 04 01 01 FC 01", u"HD Simulcast Logical Channel Descriptor"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TBasicDescriptor> d = Decoded(c.hex, c.privSpec);
    TTableTree tree;
    const TTableNode& node = AddDescriptorNode(tree.AddRoot(u"loop"), *d);
    EXPECT_EQ(node.Data.Name, c.name);
    // Child 2 is the first node after the tag and length nodes, which is the channel loop here.
    EXPECT_EQ(Shown(*node.Child(2)), R"(Channel Loop |  |  |
  Channel Entry |  |  |
    Service ID | 16 Bit | 0x0101 |
    Visible Service Flag | 1 Bit | 1 | Visible / Selectable
    Reserved | 5 Bit | 31 |
    Logical Channel Number | 10 Bit | 1 |
)");
  }
}

// A descriptor the factory failed to decode is shown raw, whatever its tag.
TEST(DescriptorDisplayDispatch, FailedDecodeShowsItsBytes) {
  RecordingDialogs dialogs;
  // The recorder is in scope while the descriptor is decoded; its texts are not checked in this
  // test.
  ScopedDialogs scoped(dialogs);
  std::unique_ptr<TBasicDescriptor> d = Decoded("44 02 03 46");
  // A cable delivery descriptor of length 2 is too short for its fields, so the factory returns
  // TUnknownDescriptor. The heading still follows tag 0x44.
  ASSERT_STREQ(d->ClassName(), "TUnknownDescriptor");
  EXPECT_EQ(R"(Cable Delivery System Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x44 |
  Descriptor Length | 8 Bit | 2 |
  Data | 2 Bytes | 03 46  |
)",
            Shown(*d));
}

// An object of another class than its tag's shows its encoded body.
TEST(DescriptorDisplayDispatch, ClassOtherThanTheTagsShowsItsBody) {
  TNetworkNameDescriptor d;
  // The tag says service list but the object is a network name descriptor, so the tag's heading is
  // shown over the object's encoded body. Length is set by hand to match the three name bytes.
  d.Tag = 0x41;
  d.NetName = u"Net";
  d.Length = 3;
  EXPECT_EQ(R"(Service List Descriptor |  |  |
  Descriptor Tag | 8 Bit | 0x41 |
  Descriptor Length | 8 Bit | 3 |
  Data | 3 Bytes | 4E 65 74  |
)",
            Shown(d));
}

TEST(DescriptorDisplayDispatch, NothingWithoutNodeOrDescriptor) {
  TTableTree tree;
  TTableNode& node = tree.AddRoot(u"d");
  // A node without a descriptor gets no children.
  AddDescriptorNodes(&node, nullptr);
  EXPECT_EQ(node.ChildCount(), 0);
  TNetworkNameDescriptor d;
  AddDescriptorNodes(nullptr, &d);  // must not crash
}

// Every class the factory can create displays as a fresh object; a class of its own
// shows its fields, never the raw "Data" node.
TEST(DescriptorDisplayDispatch, EveryClassShowsAFreshObject) {
  // This runs every tag under all four specifiers, so every class the factory can return is built
  // fresh and displayed.
  for (uint32_t privSpec : {kNoPrivSpec, kPrivSpecEacem, kPrivSpecNorDig, kPrivSpecItc}) {
    for (int tag = 0; tag < 256; ++tag) {
      std::unique_ptr<TBasicDescriptor> d = CreateDescriptorForTag(static_cast<uint8_t>(tag), privSpec);
      // The tag is set explicitly so that each node is labelled with the tag the object was
      // created for.
      d->Tag = static_cast<uint8_t>(tag);
      SCOPED_TRACE(std::string(d->ClassName()) + " tag " + std::to_string(tag));
      TTableTree tree;
      TTableNode* node = nullptr;
      ASSERT_NO_THROW(node = &AddDescriptorNode(tree.AddRoot(u"loop"), *d));
      EXPECT_FALSE(node->Data.Name.empty());
      // Tag and length nodes always come first, followed by at least one more node.
      ASSERT_GE(node->ChildCount(), 3);
      EXPECT_EQ(node->Child(0)->Data.Name, u"Descriptor Tag");
      EXPECT_EQ(node->Child(1)->Data.Name, u"Descriptor Length");
      const bool raw = dynamic_cast<TUserDefinedDescriptor*>(d.get()) != nullptr;
      // Only objects that are TUserDefinedDescriptor show the raw "Data" node; every other class
      // must show named fields.
      EXPECT_EQ(node->Child(2)->Data.Name == u"Data", raw);
    }
  }
}

}  // namespace
}  // namespace quillon
