/*
 * Spot-checks the lookups that turn SI/PSI field values into display text. Each test feeds codes,
 * mostly at the edges of a range, to a Text function and compares the result. The reverse Value
 * functions are checked against their Text counterparts over all 256 inputs. The shared value
 * tables are checked for order and edge lookups, and decimal formatting is checked under both
 * separators. TEXT_CASE stores the call's own source text beside its result, so a failing
 * comparison names the call. Tests that change the process-wide decimal separator restore it
 * through SeparatorGuard.
 */
#include "vocabulary/si_values.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "vocabulary/number_text.h"

namespace quillon {
namespace {

// One spot check: the call as written, what it returned, what it must return.
struct TextCase {
  // The stringised call, used only to label a failure.
  const char* call;
  // Computed when the TextCase is built, so every call in a list has already run before
  // ExpectTexts compares anything.
  std::u16string actual;
  std::u16string expected;
};
// #call turns the argument's tokens into a literal such as "TableIDText(0x00)", and the same
// tokens are also evaluated as the call. Commas inside the call's parentheses, as in
// DescriptorTagText(0x83, 0x28), do not split the macro arguments.
#define TEXT_CASE(call, expected) \
  TextCase { #call, call, expected }

// EXPECT_EQ rather than ASSERT, so every mismatch in a list is reported in one run instead of
// stopping at the first.
void ExpectTexts(std::initializer_list<TextCase> cases) {
  for (const TextCase& c : cases) EXPECT_EQ(c.expected, c.actual) << c.call;
}

// kRfu converts to std::u16string when it is placed in a TextCase or compared, so the comparison
// is by text, not by pointer.
constexpr const char16_t* kRfu = u"Reserved For Future Use";

// Restores the decimal separator a test changes.
class SeparatorGuard {
 public:
  // Saves the separator in force when the guard is built; the test may then change it freely.
  SeparatorGuard() : saved_(DecimalSeparator()) {}
  // Runs on scope exit, including when an ASSERT returns early, so later tests start with the
  // separator this test found.
  ~SeparatorGuard() { SetDecimalSeparator(saved_); }

 private:
  char16_t saved_;
};

// Each range is pinned by both its ends and by the code just outside it. For example, 0x50 and
// 0x5F share one text while 0x60 starts the next. The user range 0x80–0xFE stops one short of
// 0xFF, which reads as reserved.
TEST(SiValues, TableIdRangesAndFallbacks) {
  ExpectTexts({
      TEXT_CASE(TableIDText(0x00), u"Program Association Section"),
      TEXT_CASE(TableIDText(0x03), u"Transport Stream Description Section"),
      TEXT_CASE(TableIDText(0x04), u"Reserved"),
      TEXT_CASE(TableIDText(0x3F), u"Reserved"),
      TEXT_CASE(TableIDText(0x40), u"Network Information Section - Actual Network"),
      TEXT_CASE(TableIDText(0x41), u"Network Information Section - Other Network"),
      TEXT_CASE(TableIDText(0x43), kRfu),
      TEXT_CASE(TableIDText(0x45), kRfu),
      TEXT_CASE(TableIDText(0x46), u"Service Description Section - Other Transport Stream"),
      TEXT_CASE(TableIDText(0x4D), kRfu),
      TEXT_CASE(TableIDText(0x4F), u"Event Information Section - Other Transport Stream Present/Following"),
      TEXT_CASE(TableIDText(0x50), u"Event Information Section - Actual Transport Stream Schedule"),
      TEXT_CASE(TableIDText(0x5F), u"Event Information Section - Actual Transport Stream Schedule"),
      TEXT_CASE(TableIDText(0x60), u"Event Information Section - Other Transport Stream Schedule"),
      TEXT_CASE(TableIDText(0x6F), u"Event Information Section - Other Transport Stream Schedule"),
      TEXT_CASE(TableIDText(0x73), u"Time Offset Section"),
      TEXT_CASE(TableIDText(0x78), kRfu),
      TEXT_CASE(TableIDText(0x79), u"Resolution Provider Notification Section"),
      TEXT_CASE(TableIDText(0x7D), kRfu),
      TEXT_CASE(TableIDText(0x7F), u"Selection Information Section"),
      TEXT_CASE(TableIDText(0x80), u"User Defined"),
      TEXT_CASE(TableIDText(0xFE), u"User Defined"),
      TEXT_CASE(TableIDText(0xFF), u"Reserved"),
  });
}

// The second argument is the private data specifier in force. Tags 0x80–0xFE read as user defined
// unless a known specifier renames them. Tag 0x83 gets a different name under 0x28, 0x29 and
// 0x233A, and falls back under 0 and 0xFFFFFFFF. Tags 0x87 and 0x88 are each renamed under only
// one specifier. Codes 0x00, 0x01 and 0x15–0x3F are unknown, and 0xFF is forbidden whatever the
// specifier.
TEST(SiValues, DescriptorTagsAndPrivateTags) {
  ExpectTexts({
      TEXT_CASE(DescriptorTagText(0x00, 0), u"Unknown Descriptor"),
      TEXT_CASE(DescriptorTagText(0x01, 0), u"Unknown Descriptor"),
      TEXT_CASE(DescriptorTagText(0x02, 0), u"Video Stream Descriptor"),
      TEXT_CASE(DescriptorTagText(0x0A, 0), u"ISO-639 Language Code Descriptor"),
      TEXT_CASE(DescriptorTagText(0x11, 0), u"System Target Decoder (STD) Descriptor"),
      TEXT_CASE(DescriptorTagText(0x14, 0), u"Association Tag Descriptor"),
      TEXT_CASE(DescriptorTagText(0x15, 0), u"Unknown Descriptor"),
      TEXT_CASE(DescriptorTagText(0x3F, 0), u"Unknown Descriptor"),
      TEXT_CASE(DescriptorTagText(0x40, 0), u"Network Name Descriptor"),
      TEXT_CASE(DescriptorTagText(0x49, 0), u"Country Availibility Descriptor"),
      TEXT_CASE(DescriptorTagText(0x5A, 0), u"Terrestrial Delivery System Descriptor"),
      TEXT_CASE(DescriptorTagText(0x5F, 0), u"Private Data Specifier Descriptor"),
      TEXT_CASE(DescriptorTagText(0x61, 0), u"Short Smoothing BufferDescriptor"),
      TEXT_CASE(DescriptorTagText(0x6A, 0), u"AC-3 Descriptor"),
      TEXT_CASE(DescriptorTagText(0x72, 0), u"Service Availability Descriptor"),
      TEXT_CASE(DescriptorTagText(0x73, 0), u"Reserverd For Future Use"),
      TEXT_CASE(DescriptorTagText(0x78, 0), u"Reserverd For Future Use"),
      TEXT_CASE(DescriptorTagText(0x79, 0), u"S2 Satellite Delivery System Descriptor"),
      TEXT_CASE(DescriptorTagText(0x7A, 0), u"Reserverd For Future Use"),
      TEXT_CASE(DescriptorTagText(0x7E, 0), u"Reserverd For Future Use"),
      TEXT_CASE(DescriptorTagText(0x7F, 0), u"Extension Descriptor"),
      TEXT_CASE(DescriptorTagText(0x80, 0x28), u"User Defined"),
      TEXT_CASE(DescriptorTagText(0xFE, 0x28), u"User Defined"),
      TEXT_CASE(DescriptorTagText(0xFF, 0x28), u"Forbidden"),
      // The same user-defined tag under each specifier.
      TEXT_CASE(DescriptorTagText(0x83, 0x28), u"EACEM Logical Channel Descriptor"),
      TEXT_CASE(DescriptorTagText(0x83, 0x29), u"NorDig Logical Channel Descriptor V1"),
      TEXT_CASE(DescriptorTagText(0x83, 0x233A), u"ITC Logical Channel Descriptor"),
      TEXT_CASE(DescriptorTagText(0x83, 0xFFFFFFFF), u"User Defined"),
      TEXT_CASE(DescriptorTagText(0x83, 0), u"User Defined"),
      TEXT_CASE(DescriptorTagText(0x84, 0x28), u"EACEM Preferred Name List Descriptor"),
      TEXT_CASE(DescriptorTagText(0x85, 0x28), u"EACEM Preferred Name Identifier Descriptor"),
      TEXT_CASE(DescriptorTagText(0x86, 0x28), u"EACEM Stream Identifier Descriptor"),
      TEXT_CASE(DescriptorTagText(0x88, 0x28), u"HD Simulcast Logical Channel Descriptor"),
      TEXT_CASE(DescriptorTagText(0x88, 0x29), u"User Defined"),
      TEXT_CASE(DescriptorTagText(0x87, 0x29), u"NorDig Logical Channel Descriptor V2"),
      TEXT_CASE(DescriptorTagText(0x87, 0x28), u"User Defined"),
      TEXT_CASE(DescriptorTagText(0x87, 0x233A), u"User Defined"),
      // A specifier only renames user-defined tags.
      TEXT_CASE(DescriptorTagText(0x44, 0x29), u"Cable Delivery System Descriptor"),
  });
}

// Network texts join three parts with " / " and bouquet texts join two. Unassigned codes such as
// 0x0003, 0x00A6 and 0xFFFF give an empty string, not a placeholder. Pairs like 0x0040/0x0050,
// 0x1000/0x101F and 0x4A10/0x4A1F show that a whole range shares one text. The value just past a
// range (0x1020, 0x1A00, 0x2700, 0x4A20) shows where the range ends.
TEST(SiValues, NetworkBouquetAndCaIds) {
  ExpectTexts({
      TEXT_CASE(OriginalNetworkIDText(0x0000), u"Reserved / Reserved / Reserved"),
      TEXT_CASE(OriginalNetworkIDText(0x0001), u"Astra Satellite Network 19,2°E / Satellite / SES"),
      TEXT_CASE(OriginalNetworkIDText(0x0003), u""),
      TEXT_CASE(OriginalNetworkIDText(0x0040), u"- / - / HPT - Croatian Post And Telecommunications"),
      TEXT_CASE(OriginalNetworkIDText(0x0050), u"- / - / HPT - Croatian Post And Telecommunications"),
      TEXT_CASE(OriginalNetworkIDText(0x0058), u"Thiacom 1 & 2 colocated 78.5°E / Satellite / Shinawatra Satellite"),
      TEXT_CASE(OriginalNetworkIDText(0x00A0), u"National Cable Network / Cable / News Datacom"),
      TEXT_CASE(OriginalNetworkIDText(0x00A1), u"News Satellite Network / Satellite / News Datacom"),
      TEXT_CASE(OriginalNetworkIDText(0x00A5), u"News Satellite Network / Satellite / News Datacom"),
      TEXT_CASE(OriginalNetworkIDText(0x00A6), u""),
      TEXT_CASE(OriginalNetworkIDText(0x013E),
                u"Eutelsat Satellite System 13°E / Satellite / European Telecommunications Satellite Organisation"),
      TEXT_CASE(OriginalNetworkIDText(0xFFFF), u""),

      TEXT_CASE(BouquetIDText(0x0000), u"Reserved / Reserved"),
      TEXT_CASE(BouquetIDText(0x0FFF), u""),
      TEXT_CASE(BouquetIDText(0x1000), u"BSkyB n° / British Sky Broadcasting"),
      TEXT_CASE(BouquetIDText(0x101F), u"BSkyB n° / British Sky Broadcasting"),
      TEXT_CASE(BouquetIDText(0x1020), u""),
      TEXT_CASE(BouquetIDText(0x4000), u"HPT / HPT"),
      TEXT_CASE(BouquetIDText(0x4010), u"HRT / HRT"),
      TEXT_CASE(BouquetIDText(0x501F), u"Betatechnik n° / Betatechnik"),
      TEXT_CASE(BouquetIDText(0x60BF), u"NDC n° / News Datacom"),
      TEXT_CASE(BouquetIDText(0x60C0), u""),

      TEXT_CASE(CASystemIDText(0x0000), u"Reserved"),
      TEXT_CASE(CASystemIDText(0x0001), u"Standardized Systems"),
      TEXT_CASE(CASystemIDText(0x00FF), u"Standardized Systems"),
      TEXT_CASE(CASystemIDText(0x0100), u"Canal Plus"),
      TEXT_CASE(CASystemIDText(0x01FF), u"Canal Plus"),
      TEXT_CASE(CASystemIDText(0x0B00), u"Norwegian Telecom"),
      TEXT_CASE(CASystemIDText(0x19FF), u"Titan Information Systems"),
      TEXT_CASE(CASystemIDText(0x1A00), u""),
      TEXT_CASE(CASystemIDText(0x1FFF), u""),
      TEXT_CASE(CASystemIDText(0x2000), u"Telefonica Servicios Audiovisuales"),
      TEXT_CASE(CASystemIDText(0x26FF), u"European Broadcasting Union"),
      TEXT_CASE(CASystemIDText(0x2700), u""),
      TEXT_CASE(CASystemIDText(0x46FF), u""),
      TEXT_CASE(CASystemIDText(0x4700), u"General Instrument"),
      TEXT_CASE(CASystemIDText(0x49FF), u"Digital TV Industry Alliance of China"),
      TEXT_CASE(CASystemIDText(0x4A00), u"Tsinghua TongFang"),
      TEXT_CASE(CASystemIDText(0x4A0F), u"Tsinghua TongFang"),
      TEXT_CASE(CASystemIDText(0x4A10), u"Easycas"),
      TEXT_CASE(CASystemIDText(0x4A1F), u"Easycas"),
      TEXT_CASE(CASystemIDText(0x4A20), u""),
      TEXT_CASE(CASystemIDText(0xFFFF), u""),
  });
}

// Unknown specifiers give "?", unlike the empty string the network and CA lookups return. Some
// probes sit one past a range checked below (0x3210, 0x6007, 0x46545621), so they fail if that
// range grows by one.
TEST(SiValues, PrivateDataSpecifiers) {
  ExpectTexts({
      TEXT_CASE(PrivateDataSpecifierText(0x00000000), u"Reserved"),
      TEXT_CASE(PrivateDataSpecifierText(0x00000028), u"EACEM"),
      TEXT_CASE(PrivateDataSpecifierText(0x00000029), u"NorDig"),
      TEXT_CASE(PrivateDataSpecifierText(0x0000233A), u"Independent Television Commission"),
      TEXT_CASE(PrivateDataSpecifierText(0x0000002C), u"?"),
      TEXT_CASE(PrivateDataSpecifierText(0x0000003C), u"?"),
      TEXT_CASE(PrivateDataSpecifierText(0x00000042), u"?"),
      TEXT_CASE(PrivateDataSpecifierText(0x00003210), u"?"),
      TEXT_CASE(PrivateDataSpecifierText(0x00006007), u"?"),
      TEXT_CASE(PrivateDataSpecifierText(0x46545621), u"?"),
      TEXT_CASE(PrivateDataSpecifierText(0xFFFFFFFF), u"?"),
  });
  // Ranges read the same at both ends, and an owner of several keys has one text.
  const std::pair<uint32_t, uint32_t> same[] = {
      {0x02, 0x04},         {0x09, 0x0D},           {0x20, 0x23},         {0x3200, 0x320F},
      {0x6000, 0x6006},     {0x4F545600, 0x4F5456FF}, {0x50484900, 0x504849FF}, {0x46545600, 0x46545620},
      {0x13F, 0x55F},       {0x32, 0x41555300},     {0x10, 0x1000},       {0x100, 0x4F545600},
      {0x532D41, 0x53415053},
  };
  // A structured binding copies each pair into a and b, both uint32_t, which match the %X in the
  // trace label.
  for (auto [a, b] : same) {
    SCOPED_TRACE(Format("0x%X and 0x%X", a, b));
    // Only a is checked against "?"; the equality on the next line then rules out "?" for b as
    // well.
    EXPECT_NE(u"?", PrivateDataSpecifierText(a));
    EXPECT_EQ(PrivateDataSpecifierText(a), PrivateDataSpecifierText(b));
  }
}

// Flags and small fields give "?" past their range (current/next 2, origin 2, west/east 2,
// polarization 4). Linkage and hand-over types instead give the reserved text for unnamed codes,
// and linkage 0xFF is reserved while 0x80–0xFE is user defined. The satellite modulation, type and
// roll-off probes pass values wider than their field and still get named results.
TEST(SiValues, SectionLinkageAndSatelliteFields) {
  ExpectTexts({
      TEXT_CASE(CurrentNextText(0), u"Sub-Table is not yet applicable"),
      TEXT_CASE(CurrentNextText(1), u"Sub-Table is currently applicable"),
      TEXT_CASE(CurrentNextText(2), u"?"),
      TEXT_CASE(LinkageTypeText(0x00), kRfu),
      TEXT_CASE(LinkageTypeText(0x04), u"TS Containing Complete Network/Bouquet SI"),
      TEXT_CASE(LinkageTypeText(0x0C), u"TS Containing INT BAT or NIT"),
      TEXT_CASE(LinkageTypeText(0x0D), kRfu),
      TEXT_CASE(LinkageTypeText(0x80), u"User Defined"),
      TEXT_CASE(LinkageTypeText(0xFE), u"User Defined"),
      TEXT_CASE(LinkageTypeText(0xFF), kRfu),
      TEXT_CASE(HandOverTypeText(0), kRfu),
      TEXT_CASE(HandOverTypeText(1), u"DVB Hand-Over To An Identical Service In A Neighbourhood Country"),
      TEXT_CASE(HandOverTypeText(3), u"DVB Hand-Over To An Associated Service"),
      TEXT_CASE(HandOverTypeText(4), kRfu),
      TEXT_CASE(OriginTypeText(0), u"NIT"),
      TEXT_CASE(OriginTypeText(1), u"SDT"),
      TEXT_CASE(OriginTypeText(2), u"?"),
      TEXT_CASE(WestEastText(1), u"East"),
      TEXT_CASE(WestEastText(2), u"?"),
      TEXT_CASE(PolarizationText(3), u"Circular - Right"),
      TEXT_CASE(PolarizationText(4), u"?"),
      // Masked fields: only the field's own bits count.
      TEXT_CASE(SatModulationSystemText(0xFE), u"DVB-S"),
      TEXT_CASE(SatModulationSystemText(0x03), u"DVB-S2"),
      TEXT_CASE(SatModulationTypeText(0x00), u"Auto"),
      TEXT_CASE(SatModulationTypeText(0xFF), u"16-QAM"),
      TEXT_CASE(SatModulationTypeText(0x06), u"8PSK"),
      TEXT_CASE(RollOffText(0), u"a=0,35"),
      TEXT_CASE(RollOffText(0x05), u"a=0,25"),
      TEXT_CASE(RollOffText(0x07), u"Reserved"),
  });
}

// Each field shows three outcomes. Named codes give their text. Codes the field's width allows but
// that carry no name give the reserved text. Codes past the width give "?": from 16 for inner and
// outer FEC, from 8 for bandwidth, hierarchy and code rate, and from 4 for constellation, guard
// interval and transmission mode. Cable modulation has no "?" even at 255. Hierarchy 4 reads like
// 0, and priority 0xFE and 0xFF read like 0 and 1.
TEST(SiValues, CableAndTerrestrialTexts) {
  ExpectTexts({
      TEXT_CASE(CableModulationText(0), u"Not Defined"),
      TEXT_CASE(CableModulationText(5), u"256 QAM"),
      TEXT_CASE(CableModulationText(6), kRfu),
      TEXT_CASE(CableModulationText(255), kRfu),
      TEXT_CASE(InnerFecText(9), u"9/10 Conv. Code Rate"),
      TEXT_CASE(InnerFecText(10), kRfu),
      TEXT_CASE(InnerFecText(12), kRfu),
      TEXT_CASE(InnerFecText(14), kRfu),
      TEXT_CASE(InnerFecText(15), u"No Conv. Coding"),
      TEXT_CASE(InnerFecText(16), u"?"),
      TEXT_CASE(OuterFecText(2), u"RS(204/188)"),
      TEXT_CASE(OuterFecText(3), kRfu),
      TEXT_CASE(OuterFecText(15), kRfu),
      TEXT_CASE(OuterFecText(16), u"?"),
      TEXT_CASE(BandwidthText(3), u"5 MHz"),
      TEXT_CASE(BandwidthText(4), kRfu),
      TEXT_CASE(BandwidthText(7), kRfu),
      TEXT_CASE(BandwidthText(8), u"?"),
      TEXT_CASE(ConstellationText(2), u"64 QAM"),
      TEXT_CASE(ConstellationText(3), kRfu),
      TEXT_CASE(ConstellationText(4), u"?"),
      TEXT_CASE(HierarchyInfoText(0), u"Non Hierarchical, Native Interleaver"),
      TEXT_CASE(HierarchyInfoText(4), u"Non Hierarchical, Native Interleaver"),
      TEXT_CASE(HierarchyInfoText(5), u"Alpha = 1, In-Depth Interleaver"),
      TEXT_CASE(HierarchyInfoText(7), u"Alpha = 4, In-Depth Interleaver"),
      TEXT_CASE(HierarchyInfoText(8), u"?"),
      TEXT_CASE(CodeRateText(4), u"7/8"),
      TEXT_CASE(CodeRateText(5), kRfu),
      TEXT_CASE(CodeRateText(7), kRfu),
      TEXT_CASE(CodeRateText(8), u"?"),
      TEXT_CASE(GuardIntervalText(3), u"1/4"),
      TEXT_CASE(GuardIntervalText(4), u"?"),
      TEXT_CASE(TransmissionModeText(2), u"4k Mode"),
      TEXT_CASE(TransmissionModeText(3), kRfu),
      TEXT_CASE(TransmissionModeText(4), u"?"),
      TEXT_CASE(PriorityText(0), u"LP (Low Priority)"),
      TEXT_CASE(PriorityText(0xFF), u"HP (High Priority)"),
      TEXT_CASE(PriorityText(0xFE), u"LP (Low Priority)"),
  });
}

// T2 widens the DVB-T codes: the values DVB-T leaves reserved have names here.
TEST(SiValues, T2DeliveryFields) {
  // T2 agrees with DVB-T on shared codes (3 is "5 MHz" and "1/4" in both). It names codes that
  // DVB-T reserves or rejects: bandwidth 4 and 5, guard interval 4–6, and transmission mode 3–5.
  // Values past the field still give "?": from 16 for bandwidth, from 8 for guard interval and
  // mode, and from 4 for SISO/MISO.
  ExpectTexts({
      TEXT_CASE(T2SisoMisoText(0), u"SISO"),
      TEXT_CASE(T2SisoMisoText(1), u"MISO"),
      TEXT_CASE(T2SisoMisoText(3), kRfu),
      TEXT_CASE(T2SisoMisoText(4), u"?"),
      TEXT_CASE(T2BandwidthText(0), u"8 MHz"),
      TEXT_CASE(T2BandwidthText(3), u"5 MHz"),
      TEXT_CASE(T2BandwidthText(4), u"10 MHz"),
      TEXT_CASE(T2BandwidthText(5), u"1,712 MHz"),
      TEXT_CASE(T2BandwidthText(6), kRfu),
      TEXT_CASE(T2BandwidthText(15), kRfu),
      TEXT_CASE(T2BandwidthText(16), u"?"),
      TEXT_CASE(T2GuardIntervalText(3), u"1/4"),
      TEXT_CASE(T2GuardIntervalText(4), u"1/128"),
      TEXT_CASE(T2GuardIntervalText(5), u"19/128"),
      TEXT_CASE(T2GuardIntervalText(6), u"19/256"),
      TEXT_CASE(T2GuardIntervalText(7), kRfu),
      TEXT_CASE(T2GuardIntervalText(8), u"?"),
      TEXT_CASE(T2TransmissionModeText(2), u"4k Mode"),
      TEXT_CASE(T2TransmissionModeText(3), u"1k Mode"),
      TEXT_CASE(T2TransmissionModeText(4), u"16k Mode"),
      TEXT_CASE(T2TransmissionModeText(5), u"32k Mode"),
      TEXT_CASE(T2TransmissionModeText(6), kRfu),
      TEXT_CASE(T2TransmissionModeText(7), kRfu),
      TEXT_CASE(T2TransmissionModeText(8), u"?"),
  });
}

// Named extension codes have reserved gaps at 0x12 and 0x1A–0x1F, and are reserved from 0x25
// through 0x7F. Unlike the main tag table, 0xFF here is user defined like the rest of 0x80–0xFF.
TEST(SiValues, DescriptorTagExtensions) {
  ExpectTexts({
      TEXT_CASE(DescriptorTagExtensionText(0x00), u"Image Icon Descriptor"),
      TEXT_CASE(DescriptorTagExtensionText(0x04), u"T2 Delivery System Descriptor"),
      TEXT_CASE(DescriptorTagExtensionText(0x09), u"Target Region Descriptor"),
      TEXT_CASE(DescriptorTagExtensionText(0x0D), u"C2 Delivery System Descriptor"),
      TEXT_CASE(DescriptorTagExtensionText(0x11), u"T2MI Descriptor"),
      TEXT_CASE(DescriptorTagExtensionText(0x12), kRfu),
      TEXT_CASE(DescriptorTagExtensionText(0x13), u"URI Linkage Descriptor"),
      TEXT_CASE(DescriptorTagExtensionText(0x19), u"Audio Preselection Descriptor"),
      TEXT_CASE(DescriptorTagExtensionText(0x1A), kRfu),
      TEXT_CASE(DescriptorTagExtensionText(0x1F), kRfu),
      TEXT_CASE(DescriptorTagExtensionText(0x20), u"TTML Subtitling Descriptor"),
      TEXT_CASE(DescriptorTagExtensionText(0x24), u"S2Xv2 Satellite Delivery System Descriptor"),
      TEXT_CASE(DescriptorTagExtensionText(0x25), kRfu),
      TEXT_CASE(DescriptorTagExtensionText(0x7F), kRfu),
      TEXT_CASE(DescriptorTagExtensionText(0x80), u"User Defined"),
      TEXT_CASE(DescriptorTagExtensionText(0xFF), u"User Defined"),
  });
}

// Value functions invert their own Text function by exact match, so case, spacing, hyphens and
// trailing blanks must agree. Anything unmatched, including the empty string and "?", gives 255. A
// text shared by several codes maps to the first of them: the reserved text gives 6 for cable
// modulation and 10 for inner FEC. A text from another field, such as the inner-FEC "1/2 Conv.
// Code Rate" given to CodeRateValue, does not match. Hierarchy has no reserved text, so kRfu gives
// 255 there.
TEST(SiValues, ReverseFunctions) {
  struct Case {
    // A plain function pointer, so each listed Value function must take a std::u16string_view and
    // return uint8_t.
    uint8_t (*value)(std::u16string_view);
    const char* name;
    const char16_t* text;
    int expected;
  };
  const Case cases[] = {
      {CableModulationValue, "cable modulation", u"Not Defined", 0},
      {CableModulationValue, "cable modulation", u"64 QAM", 3},
      {CableModulationValue, "cable modulation", u"256 QAM", 5},
      {CableModulationValue, "cable modulation", kRfu, 6},
      {CableModulationValue, "cable modulation", u"64-QAM", 255},
      {CableModulationValue, "cable modulation", u"64 qam", 255},
      {CableModulationValue, "cable modulation", u"64 QAM ", 255},
      {CableModulationValue, "cable modulation", u"", 255},
      {InnerFecValue, "inner FEC", u"9/10 Conv. Code Rate", 9},
      {InnerFecValue, "inner FEC", kRfu, 10},
      {InnerFecValue, "inner FEC", u"No Conv. Coding", 15},
      {InnerFecValue, "inner FEC", u"?", 255},
      {OuterFecValue, "outer FEC", u"RS(204/188)", 2},
      {OuterFecValue, "outer FEC", kRfu, 3},
      {OuterFecValue, "outer FEC", u"?", 255},
      {BandwidthValue, "bandwidth", u"8 MHz", 0},
      {BandwidthValue, "bandwidth", u"5 MHz", 3},
      {BandwidthValue, "bandwidth", kRfu, 4},
      {BandwidthValue, "bandwidth", u"8MHz", 255},
      {ConstellationValue, "constellation", u"QPSK", 0},
      {ConstellationValue, "constellation", kRfu, 3},
      {ConstellationValue, "constellation", u"256 QAM", 255},
      {HierarchyInfoValue, "hierarchy", u"Non Hierarchical, Native Interleaver", 0},
      {HierarchyInfoValue, "hierarchy", u"Alpha = 4, Native Interleaver", 3},
      {HierarchyInfoValue, "hierarchy", u"Alpha = 1, In-Depth Interleaver", 5},
      {HierarchyInfoValue, "hierarchy", u"Alpha = 4, In-Depth Interleaver", 7},
      {HierarchyInfoValue, "hierarchy", kRfu, 255},
      {CodeRateValue, "code rate", u"7/8", 4},
      {CodeRateValue, "code rate", kRfu, 5},
      {CodeRateValue, "code rate", u"1/2 Conv. Code Rate", 255},
      {GuardIntervalValue, "guard interval", u"1/32", 0},
      {GuardIntervalValue, "guard interval", u"1/4", 3},
      {GuardIntervalValue, "guard interval", kRfu, 255},
      {TransmissionModeValue, "transmission mode", u"4k Mode", 2},
      {TransmissionModeValue, "transmission mode", kRfu, 3},
      {TransmissionModeValue, "transmission mode", u"2k", 255},
      {PriorityValue, "priority", u"LP (Low Priority)", 0},
      {PriorityValue, "priority", u"HP (High Priority)", 1},
      {PriorityValue, "priority", u"HP", 255},
      {T2SisoMisoValue, "SISO/MISO", u"MISO", 1},
      {T2SisoMisoValue, "SISO/MISO", kRfu, 2},
      {T2BandwidthValue, "T2 bandwidth", u"1,712 MHz", 5},
      {T2BandwidthValue, "T2 bandwidth", kRfu, 6},
      {T2GuardIntervalValue, "T2 guard interval", u"19/256", 6},
      {T2GuardIntervalValue, "T2 guard interval", kRfu, 7},
      {T2TransmissionModeValue, "T2 transmission mode", u"32k Mode", 5},
      {T2TransmissionModeValue, "T2 transmission mode", u"32k", 255},
  };
  // The text is converted to UTF-8 so it can be streamed into the failure message beside the field
  // name.
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.value(c.text)) << c.name << ": " << Utf16ToUtf8(c.text);
}

// For every byte v of each pair there are two outcomes. If the text is "?", the Value function
// must return 255. Otherwise it must return a code back no larger than v whose text is the same.
// For hierarchy, v = 4 gives the native-interleaver text, which maps back to 0; 0 gives that same
// text and 0 <= 4, so it passes.
TEST(SiValues, EveryPickTextMapsBackToTheFirstValueWithThatText) {
  struct Pair {
    const char* name;
    std::u16string (*text)(uint8_t);
    uint8_t (*value)(std::u16string_view);
  };
  const Pair pairs[] = {
      {"cable modulation", CableModulationText, CableModulationValue},
      {"inner FEC", InnerFecText, InnerFecValue},
      {"outer FEC", OuterFecText, OuterFecValue},
      {"bandwidth", BandwidthText, BandwidthValue},
      {"constellation", ConstellationText, ConstellationValue},
      {"hierarchy", HierarchyInfoText, HierarchyInfoValue},
      {"code rate", CodeRateText, CodeRateValue},
      {"guard interval", GuardIntervalText, GuardIntervalValue},
      {"transmission mode", TransmissionModeText, TransmissionModeValue},
      {"priority", PriorityText, PriorityValue},
      {"SISO/MISO", T2SisoMisoText, T2SisoMisoValue},
      {"T2 bandwidth", T2BandwidthText, T2BandwidthValue},
      {"T2 guard interval", T2GuardIntervalText, T2GuardIntervalValue},
      {"T2 transmission mode", T2TransmissionModeText, T2TransmissionModeValue},
  };
  for (const Pair& p : pairs) {
    // The counter is unsigned int, not uint8_t, so it can pass 255 and end the loop; a uint8_t
    // counter would wrap to 0 and loop forever.
    for (unsigned v = 0; v <= 255; ++v) {
      SCOPED_TRACE(Format("%s %u", p.name, v));
      std::u16string text = p.text(static_cast<uint8_t>(v));
      uint8_t back = p.value(text);
      // "?" means v lies outside the field, and its reverse must be the no-match result.
      if (text == u"?") {
        EXPECT_EQ(255, back);
      } else {
        // 255 doubles as the no-match result, so a text first produced by code 255 could never
        // pass here. The ASSERT ends the test before p.text(255) is compared.
        ASSERT_NE(255, back);
        // The reverse must be the first code with this text. For example, inner FEC 12 gives the
        // reserved text, which maps back to 10.
        EXPECT_LE(back, v);
        EXPECT_EQ(text, p.text(back));
      }
    }
  }
}

// PickListTexts(f, n) must return f(0) through f(n) in order, which is n + 1 entries, with
// duplicates kept. Inner FEC up to 15 lists the reserved text five times, for codes 10–14.
// TableIDText up to 255 gives 256 entries, so the top code is included and the count does not
// wrap.
TEST(SiValues, PickListsOfTheGrids) {
  using List = std::vector<std::u16string>;
  EXPECT_EQ((List{u"Not Defined", u"No Outer FEC Coding", u"RS(204/188)"}), PickListTexts(OuterFecText, 2));
  EXPECT_EQ((List{u"Not Defined", u"16 QAM", u"32 QAM", u"64 QAM", u"128 QAM", u"256 QAM"}),
            PickListTexts(CableModulationText, 5));
  EXPECT_EQ((List{u"Not Defined", u"1/2 Conv. Code Rate", u"2/3 Conv. Code Rate", u"3/4 Conv. Code Rate",
                  u"5/6 Conv. Code Rate", u"7/8 Conv. Code Rate", u"8/9 Conv. Code Rate", u"3/5 Conv. Code Rate",
                  u"4/5 Conv. Code Rate", u"9/10 Conv. Code Rate", kRfu, kRfu, kRfu, kRfu, kRfu,
                  u"No Conv. Coding"}),
            PickListTexts(InnerFecText, 15));
  EXPECT_EQ((List{u"Non Hierarchical, Native Interleaver", u"Alpha = 1, Native Interleaver",
                  u"Alpha = 2, Native Interleaver", u"Alpha = 4, Native Interleaver"}),
            PickListTexts(HierarchyInfoText, 3));
  EXPECT_EQ((List{u"LP (Low Priority)", u"HP (High Priority)"}), PickListTexts(PriorityText, 1));
  EXPECT_EQ(256u, PickListTexts(TableIDText, 255).size());
}

// As with table ids and linkage types, 0x80–0xFE is user defined while 0x00 and 0xFF are reserved,
// and 0x0D has its own name. Running status is reserved for 5–7 and gives "?" from 8. The one-bit
// flags give "?" for 2.
TEST(SiValues, ServiceFields) {
  ExpectTexts({
      TEXT_CASE(ServiceTypeText(0x00), kRfu),
      TEXT_CASE(ServiceTypeText(0x01), u"Digital Television Service"),
      TEXT_CASE(ServiceTypeText(0x06), u"Mosaic Service"),
      TEXT_CASE(ServiceTypeText(0x07), kRfu),
      TEXT_CASE(ServiceTypeText(0x09), kRfu),
      TEXT_CASE(ServiceTypeText(0x0A), u"Advanced Codec Digital Radio Sound Service"),
      TEXT_CASE(ServiceTypeText(0x0D), u"Reserved For Common Interface Usage"),
      TEXT_CASE(ServiceTypeText(0x11), u"MPEG-2 HD Digital Television Service"),
      TEXT_CASE(ServiceTypeText(0x12), kRfu),
      TEXT_CASE(ServiceTypeText(0x15), kRfu),
      TEXT_CASE(ServiceTypeText(0x16), u"Advanced Codec SD Digital Television Service"),
      TEXT_CASE(ServiceTypeText(0x1B), u"Advanced Codec HD NVOD Reference Service"),
      TEXT_CASE(ServiceTypeText(0x1C), kRfu),
      TEXT_CASE(ServiceTypeText(0x80), u"User Defined"),
      TEXT_CASE(ServiceTypeText(0xFE), u"User Defined"),
      TEXT_CASE(ServiceTypeText(0xFF), kRfu),
      TEXT_CASE(RunningStatusText(2), u"Starts in a few Seconds"),
      TEXT_CASE(RunningStatusText(4), u"Running"),
      TEXT_CASE(RunningStatusText(5), kRfu),
      TEXT_CASE(RunningStatusText(7), kRfu),
      TEXT_CASE(RunningStatusText(8), u"?"),
      TEXT_CASE(EITScheduleFlagText(0), u"EIT schedule information not present"),
      TEXT_CASE(EITScheduleFlagText(1), u"EIT schedule information present"),
      TEXT_CASE(EITScheduleFlagText(2), u"?"),
      TEXT_CASE(EITPresentFollowingFlagText(0), u"EIT Present/Following information not present"),
      TEXT_CASE(EITPresentFollowingFlagText(1), u"EIT Present/Following information present"),
      TEXT_CASE(EITPresentFollowingFlagText(2), u"?"),
      TEXT_CASE(FreeCAModeText(0), u"Not scrambled"),
      TEXT_CASE(FreeCAModeText(1), u"Controlled by CA System"),
      TEXT_CASE(FreeCAModeText(2), u"?"),
  });
}

// Stream content gives "?" from 0x10. ComponentTypeText reads the type under the content given
// first. Contents 4 and 7 have their own reserved text for the lower half of types. User defined
// 0xB0–0xFE appears under contents 1, 3 and 5 but not 4 or 11. Contents 0, 8 and 11 give the
// reserved text for every type probed. Contents 0x0C–0x0F are user defined whatever the type. From
// 0x10 the pair reads "Not Defined", not "?".
TEST(SiValues, StreamContentAndComponentType) {
  ExpectTexts({
      TEXT_CASE(StreamContentText(0), kRfu),
      TEXT_CASE(StreamContentText(1), u"Video"),
      TEXT_CASE(StreamContentText(3), u"EBU"),
      TEXT_CASE(StreamContentText(4), kRfu),
      TEXT_CASE(StreamContentText(0x0B), kRfu),
      TEXT_CASE(StreamContentText(0x0C), u"User Defined"),
      TEXT_CASE(StreamContentText(0x0F), u"User Defined"),
      TEXT_CASE(StreamContentText(0x10), u"?"),
      TEXT_CASE(StreamContentText(0xFF), u"?"),

      TEXT_CASE(ComponentTypeText(1, 0x00), kRfu),
      TEXT_CASE(ComponentTypeText(1, 0x01), u"MPEG-2 Video, 4:3 Aspect Ratio, 25 Hz"),
      TEXT_CASE(ComponentTypeText(1, 0x03), u"MPEG-2 Video, 16:9 Aspect Ratio without Pan Vectors"),
      TEXT_CASE(ComponentTypeText(1, 0x10), u"MPEG-2 High Definition Video, > 16:9 Aspect Ratio, 30 Hz"),
      TEXT_CASE(ComponentTypeText(1, 0x11), kRfu),
      TEXT_CASE(ComponentTypeText(1, 0xAF), kRfu),
      TEXT_CASE(ComponentTypeText(1, 0xB0), u"User Defined"),
      TEXT_CASE(ComponentTypeText(1, 0xFE), u"User Defined"),
      TEXT_CASE(ComponentTypeText(1, 0xFF), kRfu),
      TEXT_CASE(ComponentTypeText(2, 0x05), u"MPEG-1 Layer 2 Audio, Surround Sound"),
      TEXT_CASE(ComponentTypeText(2, 0x06), kRfu),
      TEXT_CASE(ComponentTypeText(2, 0x42), u"Receiver-Mixed Supplementary Audio"),
      TEXT_CASE(ComponentTypeText(3, 0x03), u"VBI Data"),
      TEXT_CASE(ComponentTypeText(3, 0x14), kRfu),
      TEXT_CASE(ComponentTypeText(3, 0x23),
                u"DVB subtitles (for the hard of hearing) for display on 2.21:1 aspect ratio monitor"),
      TEXT_CASE(ComponentTypeText(3, 0xB0), u"User Defined"),
      TEXT_CASE(ComponentTypeText(4, 0x00), u"Reserved for AC-3 Audio Modes"),
      TEXT_CASE(ComponentTypeText(4, 0x7F), u"Reserved for AC-3 Audio Modes"),
      TEXT_CASE(ComponentTypeText(4, 0x80), kRfu),
      TEXT_CASE(ComponentTypeText(4, 0xB0), kRfu),
      TEXT_CASE(ComponentTypeText(5, 0x01), u"H.264/AVC Standard Definition Video, 4:3 aspect ratio, 25 Hz"),
      TEXT_CASE(ComponentTypeText(5, 0x02), kRfu),
      TEXT_CASE(ComponentTypeText(5, 0x10), u"H.264/AVC High Definition Video, > 16:9 aspect ratio, 30 Hz"),
      TEXT_CASE(ComponentTypeText(5, 0xFE), u"User Defined"),
      TEXT_CASE(ComponentTypeText(6, 0x02), kRfu),
      TEXT_CASE(ComponentTypeText(6, 0x46), u"HE-AAC v2 Receiver-Mixed Supplementary Audio"),
      TEXT_CASE(ComponentTypeText(7, 0x00), u"Reserved For DTS Audio Modes"),
      TEXT_CASE(ComponentTypeText(7, 0x80), kRfu),
      TEXT_CASE(ComponentTypeText(0, 0x01), kRfu),
      TEXT_CASE(ComponentTypeText(8, 0x01), kRfu),
      TEXT_CASE(ComponentTypeText(11, 0xB0), kRfu),
      TEXT_CASE(ComponentTypeText(0x0C, 0x01), u"User Defined"),
      TEXT_CASE(ComponentTypeText(0x0F, 0x01), u"User Defined"),
      TEXT_CASE(ComponentTypeText(0x10, 0x01), u"Not Defined"),
      TEXT_CASE(ComponentTypeText(0xFF, 0xFF), u"Not Defined"),
  });
}

// The meaning of nibble 2 depends on nibble 1. Content 0 ignores nibble 2 entirely, even at 200.
// Under contents 1 and 11, 15 is user defined and unnamed values below it are reserved. A nibble 2
// of 16 gives an empty string under contents 1 and 15. Contents 12–14 are reserved throughout, and
// a nibble 1 of 16 gives "?" whatever the second.
TEST(SiValues, ContentNibbles) {
  ExpectTexts({
      TEXT_CASE(ContentNibble1Text(0), u"Undefined Content"),
      TEXT_CASE(ContentNibble1Text(5), u"Children's / Youth Programmes"),
      TEXT_CASE(ContentNibble1Text(11), u"Special Characteristics"),
      TEXT_CASE(ContentNibble1Text(12), kRfu),
      TEXT_CASE(ContentNibble1Text(14), kRfu),
      TEXT_CASE(ContentNibble1Text(15), u"User Defined"),
      TEXT_CASE(ContentNibble1Text(16), u"?"),

      TEXT_CASE(ContentNibble2Text(0, 0), u"Undefined Content"),
      TEXT_CASE(ContentNibble2Text(0, 15), u"Undefined Content"),
      TEXT_CASE(ContentNibble2Text(0, 200), u"Undefined Content"),
      TEXT_CASE(ContentNibble2Text(1, 0), u"Movie/Drama (General)"),
      TEXT_CASE(ContentNibble2Text(1, 8), u"Adult Movie/Drama"),
      TEXT_CASE(ContentNibble2Text(1, 9), kRfu),
      TEXT_CASE(ContentNibble2Text(1, 14), kRfu),
      TEXT_CASE(ContentNibble2Text(1, 15), u"User Defined"),
      TEXT_CASE(ContentNibble2Text(1, 16), u""),
      TEXT_CASE(ContentNibble2Text(2, 0), u"News/Current Affairs (General)"),
      TEXT_CASE(ContentNibble2Text(2, 5), kRfu),
      TEXT_CASE(ContentNibble2Text(3, 3), u"Talk Show"),
      TEXT_CASE(ContentNibble2Text(3, 4), kRfu),
      TEXT_CASE(ContentNibble2Text(4, 0), u"Sports (General)"),
      TEXT_CASE(ContentNibble2Text(4, 1), u"Special Events (Olympic Games, World Cup, etc.)"),
      TEXT_CASE(ContentNibble2Text(4, 11), u"Martial Sports"),
      TEXT_CASE(ContentNibble2Text(4, 12), kRfu),
      TEXT_CASE(ContentNibble2Text(5, 2), u"Entertainment Programmes for 6 to 14"),
      TEXT_CASE(ContentNibble2Text(5, 3), u"Entertainment Programmes for 10 to 16"),
      TEXT_CASE(ContentNibble2Text(5, 6), kRfu),
      TEXT_CASE(ContentNibble2Text(6, 6), u"Ballet"),
      TEXT_CASE(ContentNibble2Text(6, 7), kRfu),
      TEXT_CASE(ContentNibble2Text(7, 0), u"Arts/Culture (Without Music, General)"),
      TEXT_CASE(ContentNibble2Text(7, 11), u"Fashion"),
      TEXT_CASE(ContentNibble2Text(7, 12), kRfu),
      TEXT_CASE(ContentNibble2Text(8, 0), u"Social/Political Issues/Economics(General)"),
      TEXT_CASE(ContentNibble2Text(8, 3), u"remarkable People"),
      TEXT_CASE(ContentNibble2Text(8, 4), kRfu),
      TEXT_CASE(ContentNibble2Text(9, 7), u"Languages"),
      TEXT_CASE(ContentNibble2Text(9, 8), kRfu),
      TEXT_CASE(ContentNibble2Text(10, 0), u"Leisure Hobbies (General)"),
      TEXT_CASE(ContentNibble2Text(10, 7), u"Gardening"),
      TEXT_CASE(ContentNibble2Text(10, 8), kRfu),
      TEXT_CASE(ContentNibble2Text(11, 0), u"Original Language"),
      TEXT_CASE(ContentNibble2Text(11, 1), u"Black and White"),
      TEXT_CASE(ContentNibble2Text(11, 2), u"Unpublished"),
      TEXT_CASE(ContentNibble2Text(11, 3), u"Live Broadcast"),
      TEXT_CASE(ContentNibble2Text(11, 4), kRfu),
      TEXT_CASE(ContentNibble2Text(11, 15), u"User Defined"),
      TEXT_CASE(ContentNibble2Text(12, 0), kRfu),
      TEXT_CASE(ContentNibble2Text(14, 15), kRfu),
      TEXT_CASE(ContentNibble2Text(15, 0), u"User Defined"),
      TEXT_CASE(ContentNibble2Text(15, 16), u""),
      TEXT_CASE(ContentNibble2Text(16, 0), u"?"),
      TEXT_CASE(ContentNibble2Text(16, 16), u"?"),
  });
}

// Ratings 0x01–0x0F share one text stating the age rule rather than a computed age, and 0x10–0xFF
// are broadcaster defined. Cell presentation and linkage give the reserved text up to 7 and an
// empty string from 8, not the "?" that mosaic cell count gives.
TEST(SiValues, RatingAudioVbiTeletextAndMosaic) {
  ExpectTexts({
      TEXT_CASE(ParentalRatingText(0x00), u"Undefined"),
      TEXT_CASE(ParentalRatingText(0x01), u"Minimum Age = Rating + 3 Years"),
      TEXT_CASE(ParentalRatingText(0x0F), u"Minimum Age = Rating + 3 Years"),
      TEXT_CASE(ParentalRatingText(0x10), u"Defined By The Broadcaster"),
      TEXT_CASE(ParentalRatingText(0xFF), u"Defined By The Broadcaster"),
      TEXT_CASE(AudioTypeText(3), u"Visual Impaired Commentary"),
      TEXT_CASE(AudioTypeText(4), u"Reserved"),
      TEXT_CASE(VBIDataServiceIDText(0), kRfu),
      TEXT_CASE(VBIDataServiceIDText(1), u"EBU Teletext"),
      TEXT_CASE(VBIDataServiceIDText(3), u"Reserved"),
      TEXT_CASE(VBIDataServiceIDText(7), u"Monochrome 4:2:2 Samples"),
      TEXT_CASE(VBIDataServiceIDText(8), kRfu),
      TEXT_CASE(TeletextTypeText(0), kRfu),
      TEXT_CASE(TeletextTypeText(5), u"Teletext Subtitle Page for Hearing Impaired People"),
      TEXT_CASE(TeletextTypeText(6), kRfu),
      TEXT_CASE(MosaicCellCountText(0), u"One Cell"),
      TEXT_CASE(MosaicCellCountText(2), u"Three Cell"),
      TEXT_CASE(MosaicCellCountText(7), u"Eight Cells"),
      TEXT_CASE(MosaicCellCountText(8), u"?"),
      TEXT_CASE(CellPresentationInfoText(0), u"undefined"),
      TEXT_CASE(CellPresentationInfoText(3), u"Graphics/Text"),
      TEXT_CASE(CellPresentationInfoText(4), kRfu),
      TEXT_CASE(CellPresentationInfoText(7), kRfu),
      TEXT_CASE(CellPresentationInfoText(8), u""),
      TEXT_CASE(CellLinkageInfoText(4), u"Event Related"),
      TEXT_CASE(CellLinkageInfoText(5), kRfu),
      TEXT_CASE(CellLinkageInfoText(7), kRfu),
      TEXT_CASE(CellLinkageInfoText(8), u""),
  });
}

// These are bit sets. The text lists the name of each set bit from the lowest up, joined by " / ",
// and zero gives an empty string. Any number of reserved bits add the reserved text once, at the
// end: 0x8081 gives bits 0 and 7 then the reserved text for bit 15, and adaptation 0xFE gives it
// once for seven bits. Ancillary 0x50 gives bits 4 and 6. The adaptation-field reserved text ends
// in a blank, so the exact string matters.
TEST(SiValues, AnnouncementAncillaryAndAdaptationFieldFlags) {
  ExpectTexts({
      TEXT_CASE(AnnouncementSupportText(0x0000), u""),
      TEXT_CASE(AnnouncementSupportText(0x0003), u"Emergency Alarm / Road Traffic Flash"),
      TEXT_CASE(AnnouncementSupportText(0x0100), kRfu),
      TEXT_CASE(AnnouncementSupportText(0x8081), u"Emergency Alarm / Personal Call / Reserved For Future Use"),
      TEXT_CASE(AnnouncementSupportText(0x00FF),
                u"Emergency Alarm / Road Traffic Flash / Public Transport Flash / Warning Message / News Flash / "
                u"Weather Flash / Event Announcement / Personal Call"),
      TEXT_CASE(AnnouncementTypeText(0), u"Emergency Alarm"),
      TEXT_CASE(AnnouncementTypeText(7), u"Personal Call"),
      TEXT_CASE(AnnouncementTypeText(8), kRfu),
      TEXT_CASE(AnnouncementReferenceTypeText(0), u"Announcement is broadcast in the usual audio stream of the service."),
      TEXT_CASE(AnnouncementReferenceTypeText(1),
                u"Announcement is broadcast in a seperate audio stream that is a part of the service."),
      TEXT_CASE(AnnouncementReferenceTypeText(3),
                u"Announcement is broadcast is by means of a different service within a different transport stream"),
      TEXT_CASE(AnnouncementReferenceTypeText(4), kRfu),
      TEXT_CASE(AncillaryDataIDText(0x00), u""),
      TEXT_CASE(AncillaryDataIDText(0x01), u"DVD-Video Ancillary Data"),
      TEXT_CASE(AncillaryDataIDText(0x50), u"Scale Factor Error Check (ScF-CRC) / RDS via UECP"),
      TEXT_CASE(AncillaryDataIDText(0x80), kRfu),
      TEXT_CASE(AncillaryDataIDText(0xFF),
                u"DVD-Video Ancillary Data / Extended Ancillary Data / Announcement Switching Data / DAB Ancillary "
                u"Data / Scale Factor Error Check (ScF-CRC) / MPEG-4 Ancillary Data / RDS via UECP / Reserved For "
                u"Future Use"),
      TEXT_CASE(AdaptationFieldDataIDText(0), u""),
      TEXT_CASE(AdaptationFieldDataIDText(1), u"Announcement Switching Data Filed"),
      TEXT_CASE(AdaptationFieldDataIDText(2), u"Reserved For Future Use "),
      TEXT_CASE(AdaptationFieldDataIDText(3), u"Announcement Switching Data Filed / Reserved For Future Use "),
      TEXT_CASE(AdaptationFieldDataIDText(0xFE), u"Reserved For Future Use "),
  });
}

// Stream types 0x1C–0x7E share the reserved text, 0x7F is named, and 0x80–0xFF is user private.
// Hierarchy type gives "?" from 16. The aspect ratio, frame rate and chroma probes 0x11, 0x18,
// 0xF0 and 0x05 are wider than their fields yet still named. AlignmentTypeText's second argument
// picks video (1), audio (2), both joined by " | " (0), or "?" (3).
TEST(SiValues, MpegStreamAndVideoFields) {
  ExpectTexts({
      TEXT_CASE(StreamTypeText(0x00), u"ISO Reserved"),
      TEXT_CASE(StreamTypeText(0x0F), u"ISO/IEC 13818-7 Audio with ADTS transport sytax"),
      TEXT_CASE(StreamTypeText(0x19),
                u"Metadata carried in ISO/IEC 13818-6 Synchronized Download Protocol using the Metadata Access Unit "
                u"Wrapper"),
      TEXT_CASE(StreamTypeText(0x1A), u"IPMP stream"),
      TEXT_CASE(StreamTypeText(0x1B), u"AVC video stream | ISO/IEC 14496-10 Video"),
      TEXT_CASE(StreamTypeText(0x1C), u"ITU-T Rec. H.222.0 | ISO/IEC 13818-1 reserved"),
      TEXT_CASE(StreamTypeText(0x7E), u"ITU-T Rec. H.222.0 | ISO/IEC 13818-1 reserved"),
      TEXT_CASE(StreamTypeText(0x7F), u"IPMP stream"),
      TEXT_CASE(StreamTypeText(0x80), u"User Private"),
      TEXT_CASE(StreamTypeText(0xFF), u"User Private"),
      TEXT_CASE(StreamTypeClassText(0x00), u"Data"),
      TEXT_CASE(StreamTypeClassText(0x02), u"Video"),
      TEXT_CASE(StreamTypeClassText(0x04), u"Audio"),
      TEXT_CASE(StreamTypeClassText(0x06), u"Data"),
      TEXT_CASE(StreamTypeClassText(0x10), u"Video"),
      TEXT_CASE(StreamTypeClassText(0x11), u"Audio"),
      TEXT_CASE(StreamTypeClassText(0x1B), u"Video"),
      TEXT_CASE(StreamTypeClassText(0x0F), u"Data"),
      TEXT_CASE(HierarchyTypeText(0), u"Reserved"),
      TEXT_CASE(HierarchyTypeText(1), u"ITU-T Rec. H.262|ISO/IEC 13818-2 Spatial Scalability"),
      TEXT_CASE(HierarchyTypeText(6), u"ITU-T Rec. H.220.0|ISO/IEC 13818-1 Private Stream"),
      TEXT_CASE(HierarchyTypeText(7), u"Reserved"),
      TEXT_CASE(HierarchyTypeText(14), u"Reserved"),
      TEXT_CASE(HierarchyTypeText(15), u"Base Layer"),
      TEXT_CASE(HierarchyTypeText(16), u"?"),
      TEXT_CASE(AspectRatioInfoText(0), u"Forbidden"),
      TEXT_CASE(AspectRatioInfoText(0x11), u"SAR 1.0 (Square Sample)"),
      TEXT_CASE(AspectRatioInfoText(4), u"DAR 1:2.21"),
      TEXT_CASE(AspectRatioInfoText(5), u"DAR Reserved"),
      TEXT_CASE(AspectRatioInfoText(0x0F), u"DAR Reserved"),
      TEXT_CASE(FrameRateCodeText(1), u"23,967"),
      TEXT_CASE(FrameRateCodeText(0x18), u"60,0"),
      TEXT_CASE(FrameRateCodeText(9), u"Reserved"),
      TEXT_CASE(FrameRateCodeText(0xF0), u"Forbidden"),
      TEXT_CASE(ChromaFormatText(0), u"Reserved"),
      TEXT_CASE(ChromaFormatText(0x05), u"4:2:0"),
      TEXT_CASE(ChromaFormatText(3), u"4:4:4"),
      TEXT_CASE(VideoAlignmentTypeText(0), u"Reserved"),
      TEXT_CASE(VideoAlignmentTypeText(4), u"SEQ"),
      TEXT_CASE(VideoAlignmentTypeText(5), u"Reserved"),
      TEXT_CASE(AudioAlignmentTypeText(1), u"SyncWord"),
      TEXT_CASE(AudioAlignmentTypeText(2), u"Reserved"),
      TEXT_CASE(AlignmentTypeText(1, 0), u"Slice, or Video Access Unit | SyncWord"),
      TEXT_CASE(AlignmentTypeText(3, 0), u"GOP, or SEQ | Reserved"),
      TEXT_CASE(AlignmentTypeText(1, 1), u"Slice, or Video Access Unit"),
      TEXT_CASE(AlignmentTypeText(1, 2), u"SyncWord"),
      TEXT_CASE(AlignmentTypeText(1, 3), u"?"),
  });
}

// Buffer size gives "?" from 4, and coding type from 4. Scrambling mode is DVB defined for
// 0x01–0x7F and user defined for 0x80–0xFE, with both ends reserved. Application types from 0x8000
// give "?". Association tag use has one named code at 0x0000, "?" for 0x0001–0x00FF, DVB reserved
// for 0x0100–0x1FFF and user private from 0x2000.
TEST(SiValues, BufferFrequencyListScramblingApplicationAndCarousel) {
  ExpectTexts({
      TEXT_CASE(SmoothingBufferSizeText(0), u"DVB_Reserved"),
      TEXT_CASE(SmoothingBufferSizeText(1), u"1536"),
      TEXT_CASE(SmoothingBufferSizeText(3), u"DVB_Reserved"),
      TEXT_CASE(SmoothingBufferSizeText(4), u"?"),
      TEXT_CASE(FreqListCodingTypeText(3), u"Terrestrial"),
      TEXT_CASE(FreqListCodingTypeText(4), u"?"),
      TEXT_CASE(ScramblingModeText(0x00), kRfu),
      TEXT_CASE(ScramblingModeText(0x01), u"DVB Defined"),
      TEXT_CASE(ScramblingModeText(0x7F), u"DVB Defined"),
      TEXT_CASE(ScramblingModeText(0x80), u"User Defined"),
      TEXT_CASE(ScramblingModeText(0xFE), u"User Defined"),
      TEXT_CASE(ScramblingModeText(0xFF), kRfu),
      TEXT_CASE(ApplicationTypeText(0x0000), kRfu),
      TEXT_CASE(ApplicationTypeText(0x0002), u"DVB-HTML Application"),
      TEXT_CASE(ApplicationTypeText(0x0003), u"Subject To Registration With DVB"),
      TEXT_CASE(ApplicationTypeText(0x7FFF), u"Subject To Registration With DVB"),
      TEXT_CASE(ApplicationTypeText(0x8000), u"?"),
      TEXT_CASE(ApplicationTypeText(0xFFFF), u"?"),
      TEXT_CASE(CarouselFormatIDText(0x00), u"No Format Specifier Present"),
      TEXT_CASE(CarouselFormatIDText(0x02), kRfu),
      TEXT_CASE(CarouselFormatIDText(0x7F), kRfu),
      TEXT_CASE(CarouselFormatIDText(0x80), u"Reserved For Private Use"),
      TEXT_CASE(CarouselFormatIDText(0xFF), u"Reserved For Private Use"),
      TEXT_CASE(AssociationTagUseText(0x0000), u"DSI With IOP Of SGW"),
      TEXT_CASE(AssociationTagUseText(0x0001), u"?"),
      TEXT_CASE(AssociationTagUseText(0x00FF), u"?"),
      TEXT_CASE(AssociationTagUseText(0x0100), u"DVB Reserved"),
      TEXT_CASE(AssociationTagUseText(0x1FFF), u"DVB Reserved"),
      TEXT_CASE(AssociationTagUseText(0x2000), u"User Private"),
      TEXT_CASE(AssociationTagUseText(0xFFFF), u"User Private"),
  });
}

TEST(SiValues, SmoothingBufferLeakRates) {
  // Declared before the first SetDecimalSeparator, so it saves the separator the test started
  // with, not the comma set here.
  SeparatorGuard guard;
  SetDecimalSeparator(u',');
  // The format changes by range: 29 shows four decimals, 30–32 show one, and from 33 the values
  // are whole except 38. Codes 0 and 61–63 are reserved but still carry the unit. From 64 the
  // result is "?" with no unit.
  ExpectTexts({
      TEXT_CASE(SmoothingBufferLeakRateText(0), u"DVB_Reserved Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(1), u"0,0009 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(29), u"6,7500 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(30), u"7,0 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(31), u"7,5 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(32), u"8,0 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(33), u"9 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(37), u"13 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(38), u"13,5 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(39), u"14 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(43), u"18 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(44), u"20 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(45), u"22 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(47), u"26 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(48), u"27 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(49), u"28 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(55), u"40 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(56), u"44 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(60), u"108 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(61), u"DVB_Reserved Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(63), u"DVB_Reserved Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(64), u"?"),
      TEXT_CASE(SmoothingBufferLeakRateText(255), u"?"),
  });

  // Only the computed rates follow the separator; the written-out ones keep their comma.
  SetDecimalSeparator(u'.');
  ExpectTexts({
      TEXT_CASE(SmoothingBufferLeakRateText(31), u"7.5 Mbit/s"),
      TEXT_CASE(SmoothingBufferLeakRateText(38), u"13,5 Mbit/s"),
  });
}

// The lookups every function relies on: rows ascending and disjoint, each row read back at both ends.
TEST(SiValues, EveryTableRowReadsBackAtBothEnds) {
  // Without this, an empty registry would let the loop pass having checked nothing.
  ASSERT_FALSE(AllValueTables().empty());
  for (const NamedValueTable& named : AllValueTables()) {
    SCOPED_TRACE(std::string(named.name));
    const ValueTable& table = *named.table;
    ASSERT_FALSE(table.rows.empty());
    for (size_t i = 0; i < table.rows.size(); ++i) {
      const ValueName& row = table.rows[i];
      SCOPED_TRACE(Format("row 0x%X..0x%X", row.first, row.last));
      // A row may hold a single value (first == last) but never run backwards.
      EXPECT_LE(row.first, row.last);
      if (i > 0) {
        // Only the previous row is compared. Combined with first <= last, this makes every row
        // ascend and no two rows share a value, while neighbours may touch (last + 1 == first).
        EXPECT_LT(table.rows[i - 1].last, row.first);
      }
      EXPECT_FALSE(row.text.empty());
      // Both ends must give the row's text, so a lookup that stops one short or runs one past at
      // either end fails.
      EXPECT_EQ(row.text, table.Name(row.first));
      EXPECT_EQ(row.text, table.Name(row.last));
      // When the value just below a row belongs to no row, because the row is the first or there
      // is a gap, Name must give table.others there. For rows 0x10..0x1F then 0x30..0x3F,
      // Name(0x2F) must be others. The guard row.first > 0 keeps row.first - 1 from wrapping.
      if (row.first > 0 && (i == 0 || table.rows[i - 1].last + 1 < row.first)) {
        EXPECT_EQ(table.others, table.Name(row.first - 1));
      }
    }
  }
}

TEST(DecimalText, FollowsTheSeparatorAndRoundsLikePrintf) {
  SeparatorGuard guard;
  EXPECT_EQ(u',', DecimalSeparator());  // the German default until the program sets the user's
  struct Case {
    double value;
    int decimals;
    const char16_t* comma;
    const char16_t* point;
  };
  // Half-way cases round to even, so -0.25 gives -0,2. 0.0005 rounds up and 1.005 rounds down
  // because, as doubles, they lie just above and just below the written value. Zero decimals give
  // no separator at all.
  const Case cases[] = {
      {346.0, 3, u"346,000", u"346.000"},   {474.0, 3, u"474,000", u"474.000"},
      {7.5, 1, u"7,5", u"7.5"},             {346.0, 0, u"346", u"346"},
      {0.0005, 3, u"0,001", u"0.001"},      {0.125, 2, u"0,12", u"0.12"},  // exact tie: to even, as printf
      {1.005, 2, u"1,00", u"1.00"},         {-0.25, 1, u"-0,2", u"-0.2"},
      {12345.6789, 4, u"12345,6789", u"12345.6789"},
  };
  // Each case is formatted under both separators; the digits and rounding must match, and only the
  // separator character may differ.
  for (const Case& c : cases) {
    // %.17g prints enough digits in the trace to show the exact double behind a value like 1.005.
    SCOPED_TRACE(Format("%.17g with %d decimals", c.value, c.decimals));
    SetDecimalSeparator(u',');
    EXPECT_EQ(c.comma, DecimalText(c.value, c.decimals));
    SetDecimalSeparator(u'.');
    EXPECT_EQ(c.point, DecimalText(c.value, c.decimals));
  }
}

}  // namespace
}  // namespace quillon
