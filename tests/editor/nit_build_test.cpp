// The NIT build from the editor's project. Every successful build is also decoded from
// its packets by the fixture (editor_fixture.h).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "descriptors/logical_channel.h"
#include "descriptors/network.h"
#include "editor_fixture.h"
#include "output/nit_build.h"
#include "support/stream_access.h"

namespace quillon {
namespace {

using test::HexToBytes;
using test::Layout;

// Every build error box ends with this text, and the tests compare box endings against it, so its
// characters, line break included, must match the build's.
const char* const kFail = "\r\nNIT kann nicht erstellt werden!";
// The whole box text for a service list descriptor over its limit; ExpectErrorBox compares it
// character for character, so the "\n\r" and "\r\n" breaks must stay as they are.
const char* const kSrvListTooBig =
    "Die Länge des ServiceList-Descriptors ist zu groß.\n\r"
    "Verringern Sie die Anzahl von Programmen im Transportstrom\r\n"
    "NIT kann nicht erstellt werden!";
// Same shape as kSrvListTooBig, shown when the logical channel descriptors of one stream pass
// their limit.
const char* const kNorDigTooBig =
    "Die Länge des NorDig/EACEM-Descriptors ist zu groß.\n\r"
    "Verringern Sie die Anzahl von Programmen im Transportstrom\r\n"
    "NIT kann nicht erstellt werden!";

// Packs three characters into a 24-bit code with the first character highest: 'D', 'E', 'U' give
// 0x44 << 16 | 0x45 << 8 | 0x55 = 0x444555.
constexpr uint32_t Country(char a, char b, char c) {
  return (static_cast<uint32_t>(a) << 16) | (static_cast<uint32_t>(b) << 8) | static_cast<uint32_t>(c);
}

// Downcasts a descriptor to T; on a mismatch it throws with the actual class name, so gtest
// reports which descriptor stood at that place instead of dereferencing null.
template <class T>
const T& As(const std::unique_ptr<TBasicDescriptor>& d) {
  auto* p = dynamic_cast<const T*>(d.get());
  if (!p) throw std::runtime_error(std::string("descriptor is a ") + d->ClassName());
  return *p;
}

class NitBuild : public test::EditorTest {
 protected:
  // One ErrorCancel box with exactly this text.
  void ExpectErrorBox(const std::string& text) {
    // ASSERT stops the test before shown[0] is read when no box, or more than one, appeared.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, DialogKind::ErrorCancel);
    EXPECT_EQ(dialogs.shown[0].text, text);
  }
};

// The second build must give the same single section; if state from the first build carried over,
// the section count and lengths checked below would grow.
TEST_F(NitBuild, EmptyProjectIsOneSectionWithTheNetworkName) {
  editor.SetNetworkID(0x1234);
  editor.SetVersionNumber(5);
  ASSERT_TRUE(Build());
  ASSERT_TRUE(Build());  // every build starts from scratch
  ASSERT_EQ(Built().Sections(), 1);
  const TNISection& s = BuiltSection(0);
  // 15 is the 2-byte descriptor header plus 13 bytes of the fixture's network name.
  EXPECT_EQ(s.NetworkDescriptorLength(), 15);
  EXPECT_EQ(s.TransportStreamLoopLength(), 0);
  // section_length counts the bytes after its own field: 5 header bytes, 2 + 15 for the network
  // descriptors, 2 for the empty loop's length and 4 for the CRC, which is 28.
  EXPECT_EQ(s.SectionLength(), 28);
  Bytes data = s.SectionData();
  // 32 = pointer field 1 + table_id 1 + 2 length bytes + the 28 counted by section_length; only
  // the first 28 bytes are compared below, which leaves out the CRC.
  ASSERT_EQ(data.size(), 32u);
  // pointer, table_id, all flags and reserved bits set, network_id, version 5 current,
  // sections 0 of 0, the name descriptor, an empty loop.
  EXPECT_BYTES_EQ(HexToBytes("00 40 F0 1C 12 34 CB 00 00 F0 0F 40 0D 5A 61 72 65 6D 20 4E 65 74 77 6F 72 6B F0 00"),
                  Bytes(data.begin(), data.begin() + 28));
  // PID 0x0010 and table_id 0x40 are the standard NIT values, and AddID carries the network ID set
  // at the start of the test.
  const TTableIdent& ident = Built().TableIdent();
  EXPECT_EQ(ident.PID, 0x0010);
  EXPECT_EQ(ident.TableID, 0x40);
  EXPECT_EQ(ident.Pad, 0);
  EXPECT_EQ(ident.AddID, 0x1234);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(NitBuild, DescriptorsOfAStreamFollowTheOptions) {
  struct Case {
    const char* name;
    bool sld, lcd, hd;
    TLcnVariant variant;
    size_t services;
    int hdNumbers;
    std::vector<std::string> layout;
    // Sum of 2-byte headers plus payloads over the stream's loop, e.g. for the second case 8 + 13
    // + 6 + 10 + 6 = 43.
    int transportDescriptorLength;
  };
  // "HD numbers with HD off" shows that stored HD numbers are ignored unless the HD option is on,
  // and "no services" shows that without services only the delivery descriptor is written,
  // whatever the options.
  const Case cases[] = {
      {"all options off", false, false, false, TLcnVariant::EACEM, 2, 0, {"44/11 TCableDelivSysDescriptor"}, 13},
      {"SLD, EACEM and one HD number",
       true, true, true, TLcnVariant::EACEM, 2, 1,
       {"41/6 TServiceListDescriptor", "44/11 TCableDelivSysDescriptor", "5F/4 TPrivDataSpecDescriptor",
        "83/8 TEacemLogicalChannelDescriptor", "88/4 THDSimulcastLogicalChannelDescriptor"},
       43},
      {"ITC without SLD",
       false, true, false, TLcnVariant::ITC, 2, 0,
       {"44/11 TCableDelivSysDescriptor", "5F/4 TPrivDataSpecDescriptor", "83/8 TItcLogicalChannelDescriptor"},
       29},
      {"NorDig V1, HD on but no HD numbers",
       false, true, true, TLcnVariant::NorDigV1, 2, 0,
       {"44/11 TCableDelivSysDescriptor", "5F/4 TPrivDataSpecDescriptor",
        "83/8 TNorDigLogicalChannelDescriptorV1"},
       29},
      {"HD numbers with HD off", false, true, false, TLcnVariant::EACEM, 2, 2,
       {"44/11 TCableDelivSysDescriptor", "5F/4 TPrivDataSpecDescriptor", "83/8 TEacemLogicalChannelDescriptor"},
       29},
      {"no services, everything on", true, true, true, TLcnVariant::EACEM, 0, 0,
       {"44/11 TCableDelivSysDescriptor"}, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Deleting stream 0 and adding one back keeps exactly one stream per case, so DecodedEntry(0,
    // 0) is always the case's stream.
    editor.DeleteStream(0);
    SetOptions(c.sld, c.lcd, c.hd, c.variant);
    TTransportStreamData& r = AddStream(0x0A01, c.services);
    // Only the first hdNumbers services get an HD simulcast number (500, 501); the others keep
    // none.
    for (int i = 0; i < c.hdNumbers; ++i) r.ServiceList()[i]->SetHDSimulLogicalNumber(500 + i);
    ASSERT_TRUE(Build());
    const TTransportStreamEntry& e = DecodedEntry(0, 0);
    EXPECT_EQ(Layout(e.TSDescriptor), c.layout);
    EXPECT_EQ(e.TransportDescriptorLength(), c.transportDescriptorLength);
    EXPECT_EQ(e.TSID(), 0x0A01);
    EXPECT_EQ(e.OrgNetID(), 0x0085);
    // ReservedFU 15 means the four reserved bits before the descriptor loop length are all set.
    EXPECT_EQ(e.ReservedFU(), 15);
  }
}

TEST_F(NitBuild, ServiceListCarriesIdAndTypeInServiceOrder) {
  SetOptions(true, false, false);
  TTransportStreamData& r = AddStream(1, 2);
  r.ServiceList()[0]->SetServiceType(0x19);
  r.ServiceList()[1]->SetServiceID(0x0042);
  r.ServiceList()[1]->SetServiceType(0x02);
  ASSERT_TRUE(Build());
  // Each service gives 3 bytes, service_id then type, in list order; service 0 keeps its fixture
  // ID and gets type 0x19, and the payload length 6 covers both services.
  EXPECT_BYTES_EQ(HexToBytes("41 06 01 01 19 00 42 02"), DecodedEntry(0, 0).TSDescriptor[0]->DescriptorData());
}

TEST_F(NitBuild, VariantChoosesSpecifierAndEntryLayout) {
  struct Case {
    TLcnVariant variant;
    uint32_t dataSpec;
    const char* lcdClass;
    uint8_t reserved;
  };
  const Case cases[] = {
      {TLcnVariant::EACEM, 0x28, "TEacemLogicalChannelDescriptor", 31},
      {TLcnVariant::ITC, 0x233A, "TItcLogicalChannelDescriptor", 31},
      {TLcnVariant::NorDigV1, 0x29, "TNorDigLogicalChannelDescriptorV1", 1},
      {TLcnVariant::NorDigV2, 0x29, "TNorDigLogicalChannelDescriptorV2", 1},
  };
  // List 3 exists so the services below can reference it, which the V2 variant needs before it
  // writes entries.
  AddChannelList(3, u"L", Country('D', 'E', 'U'));
  TTransportStreamData& r = AddStream(1, 2);
  // The hidden service must still get an entry, with Visible 0.
  r.ServiceList()[1]->SetVisible(false);
  for (auto& s : r.ServiceList()) s->SetChannelListID(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lcdClass);
    SetOptions(false, true, false, c.variant);
    ASSERT_TRUE(Build());
    const TBasicDescriptorArray& loop = DecodedEntry(0, 0).TSDescriptor;
    ASSERT_EQ(loop.size(), 3u);
    EXPECT_EQ(As<TPrivDataSpecDescriptor>(loop[1]).DataSpec, c.dataSpec);
    EXPECT_STREQ(loop[2]->ClassName(), c.lcdClass);
    // Both entries, visible or not, with the variant's reserved bits.
    std::vector<TNorDigLogChEntry> entries;
    if (c.variant == TLcnVariant::NorDigV2) {
      const auto& v2 = As<TNorDigLogicalChannelDescriptorV2>(loop[2]);
      ASSERT_EQ(v2.ChListEntry.size(), 1u);
      entries = v2.ChListEntry[0].LogChEntry;
    } else if (c.variant == TLcnVariant::NorDigV1) {
      entries = As<TNorDigLogicalChannelDescriptorV1>(loop[2]).LogChEntry;
    } else {
      // EACEM-family entries are converted field by field in ServiceID, Visible, Reserved,
      // ChannelNo order.
      for (const auto& e : As<TEacemLogicalChannelDescriptor>(loop[2]).LogChEntry)
        entries.push_back({e.ServiceID, e.Visible, e.Reserved, e.ChannelNo});
    }
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].ServiceID, 0x101);
    EXPECT_EQ(entries[0].Visible, 1);
    EXPECT_EQ(entries[1].ServiceID, 0x102);
    EXPECT_EQ(entries[1].Visible, 0);
    EXPECT_EQ(entries[1].ChannelNo, 2);
    for (const auto& e : entries) EXPECT_EQ(e.Reserved, c.reserved);
  }
}

TEST_F(NitBuild, StoredChannelNumbersAreMaskedByNetworkType) {
  // The stored number keeps 10 bits in a cable and 14 in a terrestrial network (NorDig
  // and HD simulcast always 14); the EACEM family transmits 10 bits, NorDig 14.
  struct Case {
    TNetworkType type;
    TLcnVariant variant;
    // stored is what the built descriptor holds before encoding; transmitted is what survives
    // encoding and decoding.
    uint16_t stored, transmitted;
  };
  // Worked numbers: 1500 is 0x5DC, and keeping 10 bits gives 1500 & 0x3FF = 476, while 14 bits
  // keep 1500; so a terrestrial EACEM network stores 1500 but sends 476.
  const Case cases[] = {
      {TNetworkType::Cable, TLcnVariant::EACEM, 476, 476},
      {TNetworkType::Terrestrial, TLcnVariant::EACEM, 1500, 476},
      {TNetworkType::Cable, TLcnVariant::ITC, 476, 476},
      {TNetworkType::Cable, TLcnVariant::NorDigV1, 1500, 1500},
      {TNetworkType::Terrestrial, TLcnVariant::NorDigV1, 1500, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " variant "
                                    << static_cast<int>(c.variant));
    editor.SetNetworkType(c.type);
    // Each case deletes and re-adds stream 0, so the network type set first applies to a fresh
    // stream.
    editor.DeleteStream(0);
    SetOptions(false, true, true, c.variant);
    TTransportStreamData& r = AddStream(1, 1);
    r.ServiceList()[0]->SetLogicalNumber(1500);
    // 1500 + 0x4000 = 17884; kept to 14 bits it is 1500 again, the value the built HD descriptor
    // is checked for below.
    r.ServiceList()[0]->SetHDSimulLogicalNumber(1500 + 0x4000);
    ASSERT_TRUE(Build());

    // Reads the channel number of the first entry of the descriptor at position 2, as NorDig V1
    // when it is one and as an EACEM-family descriptor otherwise; at() throws instead of reading
    // past a short loop.
    auto channelNo = [](const TBasicDescriptorArray& loop) -> uint16_t {
      if (auto* v1 = dynamic_cast<const TNorDigLogicalChannelDescriptorV1*>(loop.at(2).get()))
        return v1->LogChEntry.at(0).ChannelNo;
      return As<TEacemLogicalChannelDescriptor>(loop.at(2)).LogChEntry.at(0).ChannelNo;
    };
    // The built section holds the numbers as the editor stored them, before the packet encoding
    // trims them to the transmitted width.
    const TBasicDescriptorArray& built = BuiltSection(0).TSEntry[0]->TSDescriptor;
    const TBasicDescriptorArray& decoded = DecodedEntry(0, 0).TSDescriptor;
    EXPECT_EQ(channelNo(built), c.stored);
    EXPECT_EQ(channelNo(decoded), c.transmitted);
    EXPECT_EQ(As<THDSimulcastLogicalChannelDescriptor>(built.at(3)).LogChEntry.at(0).ChannelNo, 1500);
    // service 0x0101, visible, reserved 31, channel 476
    EXPECT_BYTES_EQ(HexToBytes("88 04 01 01 FD DC"), decoded.at(3)->DescriptorData());
  }
}

TEST_F(NitBuild, DescriptorSizeLimits) {
  struct Case {
    const char* name;
    size_t services;
    bool sld, lcd, hd;
    int hdNumbers;
    const char* stop;  // the box text, or nullptr when the build succeeds
    std::vector<std::string> shape;
  };
  // The service list takes 3 bytes per service, so 85 × 3 = 255 fits a descriptor and 86 × 3 = 258
  // doesn't; EACEM entries take 4, so 63 × 4 = 252 fits and 64 × 4 = 256 doesn't. With 60 entries,
  // 3 HD numbers add 12 for 252, but 4 add 16 for 256 and stop the build although each descriptor
  // alone would fit; without the HD option those 4 numbers are not written.
  const Case cases[] = {
      {"85 services fill the service list", 85, true, false, false, 0, nullptr, {"41/255", "44/11"}},
      {"86 services", 86, true, false, false, 0, kSrvListTooBig, {}},
      {"63 EACEM entries", 63, false, true, false, 0, nullptr, {"44/11", "5F/4", "83/252"}},
      {"64 EACEM entries", 64, false, true, false, 0, kNorDigTooBig, {}},
      {"60 entries and 3 HD numbers", 60, false, true, true, 3, nullptr, {"44/11", "5F/4", "83/240", "88/12"}},
      {"60 entries and 4 HD numbers", 60, false, true, true, 4, kNorDigTooBig, {}},
      {"4 HD numbers not asked for", 60, false, true, false, 4, nullptr, {"44/11", "5F/4", "83/240"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (editor.StreamCount() > 0) editor.DeleteStream(0);
    SetOptions(c.sld, c.lcd, c.hd);
    AddStream(1, 2);
    // The small stream alone must build, so a later stop comes from the second stream only.
    ASSERT_TRUE(Build());
    TTransportStreamData& r = AddStream(2, c.services);
    for (int i = 0; i < c.hdNumbers; ++i) r.ServiceList()[i]->SetHDSimulLogicalNumber(900 + i);
    // Cleared after the first build so shown holds only the boxes of the build under test.
    dialogs.Clear();
    const bool ok = Build();
    EXPECT_EQ(ok, c.stop == nullptr);
    if (c.stop) {
      ExpectErrorBox(c.stop);
    } else {
      EXPECT_TRUE(dialogs.shown.empty());
      // Entry 1 of section 0 is the second, sized stream.
      EXPECT_EQ(test::Shape(DecodedEntry(0, 1).TSDescriptor), c.shape);
    }
  }
}

TEST_F(NitBuild, CableFrequencyAndSymbolRateAsBcd) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  struct Case {
    long double freq, symb;
    // bcdFreq has eight digits, four before and four after the MHz point (346.0 gives 0x03460000);
    // bcdSymb has seven, three before and four after (6.9 gives 0x0069000).
    uint32_t bcdFreq, bcdSymb;
    const char* stop;  // part of the message, or nullptr
  };
  // 0.03125 MHz is 312.5 in units of the last digit and rounds to even 312; 0.09375 is 937.5 and
  // rounds to 938. 8000 MHz would need a fifth integer digit and 1000 a fourth, so they stop the
  // build, as do negative values and NaN.
  const Case cases[] = {
      {346.0L, 6.9L, 0x03460000, 0x0069000, nullptr},
      {7999.9999L, 999.9999L, 0x79999999, 0x9999999, nullptr},
      {0.03125L, 0.09375L, 0x312, 0x938, nullptr},  // 312.5 and 937.5: halves go to even
      {0.0L, 0.0L, 0, 0, nullptr},
      {8000.0L, 6.9L, 0, 0, "Transportstrom 1 (TSID 7): Die Frequenz 8000 MHz"},
      {-0.0001L, 6.9L, 0, 0, "Die Frequenz -0.0001 MHz"},
      {nan, 6.9L, 0, 0, "Die Frequenz nan MHz"},
      {346.0L, 1000.0L, 0, 0, "Transportstrom 1 (TSID 7): Die Symbolrate 1000 MSymbol/s"},
  };
  // No network type is set and the cable descriptor is checked below, so the stream is read as
  // cable data; it is kept for all cases, which only change its frequency and symbol rate.
  TCableDescrData& r = static_cast<TCableDescrData&>(AddStream(7, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<double>(c.freq) << " MHz, " << static_cast<double>(c.symb));
    r.SetFreq(c.freq);
    r.SetSymbRate(c.symb);
    dialogs.Clear();
    if (c.stop) {
      EXPECT_FALSE(Build());
      ASSERT_EQ(dialogs.shown.size(), 1u);
      EXPECT_EQ(dialogs.shown[0].kind, DialogKind::ErrorCancel);
      // Only part of the message is checked: it names the stream as number and TSID and shows the
      // value as it was given.
      EXPECT_NE(dialogs.shown[0].text.find(c.stop), std::string::npos) << dialogs.shown[0].text;
      EXPECT_TRUE(dialogs.shown[0].text.ends_with(kFail));
      continue;
    }
    ASSERT_TRUE(Build());
    const auto& d = As<TCableDelivSysDescriptor>(DecodedEntry(0, 0).TSDescriptor[0]);
    EXPECT_EQ(d.Freq, c.bcdFreq);
    EXPECT_EQ(d.Symb, c.bcdSymb);
  }
}

TEST_F(NitBuild, CableDeliveryDescriptorBytes) {
  AddStream(1, 0);  // 346 MHz, FEC outer 2, modulation 5, 6.9 Msymbol/s, FEC inner 0
  ASSERT_TRUE(Build());
  EXPECT_BYTES_EQ(HexToBytes("44 0B 03 46 00 00 FF F2 05 00 69 00 00"),
                  DecodedEntry(0, 0).TSDescriptor[0]->DescriptorData());
}

TEST_F(NitBuild, TerrestrialCentreFrequencyInTenHertz) {
  struct Case {
    long double freq;
    uint32_t centre;
    bool ok;
  };
  // The centre frequency counts 10 Hz units: 474 MHz is 47,400,000 units = 0x02D34440. 0.015625
  // MHz is 1562.5 units, rounded to even 1562; 0.046875 is 4687.5, rounded to 4688. 42949.67295
  // MHz gives 4294967295, the largest 32-bit value; one unit more, or a negative value, stops the
  // build.
  const Case cases[] = {
      {474.0L, 0x02D34440, true},
      {0.015625L, 1562, true},  // 1562.5: the half goes to even
      {0.046875L, 4688, true},  // 4687.5
      {42949.67295L, 0xFFFFFFFF, true},
      {42949.67296L, 0, false},
      {-0.00001L, 0, false},
  };
  editor.SetNetworkType(TNetworkType::Terrestrial);
  TTransportStreamData& r = AddStream(9, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.freq));
    r.SetFreq(c.freq);
    dialogs.Clear();
    if (!c.ok) {
      EXPECT_FALSE(Build());
      ASSERT_EQ(dialogs.shown.size(), 1u);
      EXPECT_EQ(dialogs.shown[0].kind, DialogKind::ErrorCancel);
      EXPECT_NE(dialogs.shown[0].text.find("Transportstrom 1 (TSID 9): Die Mittenfrequenz"), std::string::npos);
      continue;
    }
    ASSERT_TRUE(Build());
    EXPECT_EQ(As<TTerrestDelivSysDescriptor>(DecodedEntry(0, 0).TSDescriptor[0]).CentreFreq, c.centre);
  }
}

TEST_F(NitBuild, TerrestrialDeliveryDescriptorBytes) {
  editor.SetNetworkType(TNetworkType::Terrestrial);
  // The stream is read as terrestrial data, matching the network type set just above.
  auto& r = static_cast<TTerrestrialDescrData&>(AddStream(1, 0));
  r.SetFreq(474.0L);
  r.SetBandWidth(2);
  r.SetPriority(1);
  r.SetTimeSliceIndicator(0);
  r.SetMpeFecIndictor(1);
  r.SetConstellation(2);
  r.SetHierarchy(3);
  r.SetHPCodeRate(4);
  r.SetLPCodeRate(1);
  r.SetGuardInterval(3);
  r.SetMode(2);
  r.SetOtherFreqFlag(1);
  ASSERT_TRUE(Build());
  // 010 1 0 1 11 | 10 011 100 | 001 11 10 1, reserved bits all set
  EXPECT_BYTES_EQ(HexToBytes("5A 0B 02 D3 44 40 57 9C 3D FF FF FF FF"),
                  DecodedEntry(0, 0).TSDescriptor[0]->DescriptorData());
}

TEST_F(NitBuild, EntriesBeyondTheLoopBudgetStartASection) {
  // Seven entries of 6 + 13 + 2 + 120 = 141 bytes: 987. With a name of n characters
  // the first section holds n + 2 + 987 bytes of loops.
  struct Case {
    size_t nameLength;
    int sections;
  };
  // Seven entries take 987 bytes; a 19-character name gives 21 + 987 = 1008, which the test
  // requires to equal kSectionLoopBudget exactly, and 20 characters give 1009, one too many, so
  // the seventh entry moves to a second section.
  const Case cases[] = {{19, 1}, {20, 2}};
  SetOptions(true, false, false);
  // 40 services × 3 bytes give the 120-byte service list payload of each entry.
  for (uint16_t tsid = 1; tsid <= 7; ++tsid) AddStream(tsid, 40);
  editor.SetNetworkID(0x0BAD);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nameLength);
    editor.SetNetworkName(std::u16string(c.nameLength, u'N'));
    ASSERT_TRUE(Build());
    ASSERT_EQ(Decoded().Sections(), c.sections);
    const TNISection& first = *Decoded().Section(0);
    EXPECT_EQ(first.NetworkDescriptorLength(), c.nameLength + 2);
    if (c.sections == 1) {
      EXPECT_EQ(first.TSEntry.size(), 7u);
      EXPECT_EQ(first.NetworkDescriptorLength() + first.TransportStreamLoopLength(), kSectionLoopBudget);
      continue;
    }
    const TNISection& second = *Decoded().Section(1);
    EXPECT_EQ(first.TSEntry.size(), 6u);
    EXPECT_EQ(second.TSEntry.size(), 1u);
    EXPECT_EQ(second.TSEntry[0]->TSID(), 7);
    // Only the first section carries the network name; later sections have an empty network
    // descriptor loop.
    EXPECT_EQ(second.NetworkDescriptorLength(), 0);
    EXPECT_TRUE(second.NWDesc.empty());
    EXPECT_EQ(second.TransportStreamLoopLength(), 141);
    // 154 = 5 header bytes + 2 + 0 network descriptor bytes + 2 + 141 loop bytes + 4 CRC bytes.
    EXPECT_EQ(second.SectionLength(), 154);
    EXPECT_EQ(second.SectionNumber(), 1);
    // All sections of one build share last_section_number, network ID and version.
    for (const TNISection* s : {&first, &second}) {
      EXPECT_EQ(s->LastSectionNumber(), 1);
      EXPECT_EQ(s->NetworkID(), 0x0BAD);
      EXPECT_EQ(s->VersionNumber(), 1);
    }
  }
}

TEST_F(NitBuild, NorDigV2HoldsOnlyTheListsAStreamUses) {
  SetOptions(false, true, false, TLcnVariant::NorDigV2);
  AddChannelList(1, u"Liste A", Country('D', 'E', 'U'));
  AddChannelList(2, u"Liste B", Country('N', 'O', 'R'));
  AddChannelList(-1, u"Ohne", Country('S', 'W', 'E'));  // id never set: collects nothing
  TTransportStreamData& r = AddStream(1, 3);
  r.ServiceList()[0]->SetChannelListID(2);
  r.ServiceList()[0]->SetLogicalNumber(10);
  r.ServiceList()[2]->SetChannelListID(2);
  r.ServiceList()[2]->SetLogicalNumber(20000);  // 14 bits kept: 3616
  r.ServiceList()[2]->SetVisible(false);
  ASSERT_TRUE(Build());
  EXPECT_TRUE(dialogs.shown.empty());
  const TBasicDescriptorArray& loop = DecodedEntry(0, 0).TSDescriptor;
  // 21 = 1 list id + 1 name length + 7 name bytes + 3 country bytes + 1 entries length + 8 entry
  // bytes. Only list 2 appears, and service 1, which has no list, gets no entry.
  ASSERT_EQ(test::Shape(loop), (std::vector<std::string>{"44/11", "5F/4", "87/21"}));
  // list 2, 7 name bytes, NOR, 8 entry bytes: 0x0101 visible 10, 0x0103 hidden 3616
  EXPECT_BYTES_EQ(HexToBytes("87 15 02 07 4C 69 73 74 65 20 42 4E 4F 52 08 01 01 C0 0A 01 03 4E 20"),
                  loop[2]->DescriptorData());
  const auto& v2 = As<TNorDigLogicalChannelDescriptorV2>(loop[2]);
  ASSERT_EQ(v2.ChListEntry.size(), 1u);
  EXPECT_EQ(v2.ChListEntry[0].ChListName, u"Liste B");
}

TEST_F(NitBuild, NorDigV2WithoutListsAsksOncePerBuildNamingStreamsAndServices) {
  struct Case {
    const char* name;
    std::vector<size_t> services;  // per stream
    DialogAnswer answer;
    bool ok;
    const char* detail;  // the line between the message and its question; "" when not asked
  };
  // Services are counted over all named streams, so {2, 1} gives 3. A stream with any service in a
  // list is left out with all its services, so {3, 1} gives 1, not 4. When every stream is in a
  // list no question is asked and the build goes on even with Cancel queued.
  const Case cases[] = {
      {"Yes", {2}, DialogAnswer::Yes, true, "2 Services bekommen keine logische Kanalnummer: Transportstrom 1 (TSID 1)."},
      {"Cancel", {2}, DialogAnswer::Cancel, false,
       "2 Services bekommen keine logische Kanalnummer: Transportstrom 1 (TSID 1)."},
      {"one question for both streams", {2, 1}, DialogAnswer::Yes, true,
       "3 Services bekommen keine logische Kanalnummer: Transportstrom 1 (TSID 1), Transportstrom 2 (TSID 2)."},
      {"Cancel stops before any stream", {2, 1}, DialogAnswer::Cancel, false,
       "3 Services bekommen keine logische Kanalnummer: Transportstrom 1 (TSID 1), Transportstrom 2 (TSID 2)."},
      {"a stream without services is not named", {0, 1}, DialogAnswer::Yes, true,
       "1 Services bekommen keine logische Kanalnummer: Transportstrom 2 (TSID 2)."},
      {"a stream in a list is not named", {3, 1}, DialogAnswer::Yes, true,
       "1 Services bekommen keine logische Kanalnummer: Transportstrom 2 (TSID 2)."},
      {"all in lists: no question", {3}, DialogAnswer::Cancel, true, ""},
  };
  SetOptions(false, true, true, TLcnVariant::NorDigV2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (editor.StreamCount() > 0) editor.DeleteStream(0);
    // Lists are cleared so a list made by an earlier case can't count for the next.
    editor.ChannelList().clear();
    uint16_t tsid = 1;
    for (size_t n : c.services) {
      TTransportStreamData& r = AddStream(tsid++, n);
      if (n > 0) r.ServiceList()[0]->SetHDSimulLogicalNumber(700);
      // Streams of three services are in list 5.
      if (n == 3) {
        // One list is made the first time a three-service stream needs it, and only service 0
        // joins it.
        if (editor.ChannelList().empty()) editor.ChannelList().push_back(std::make_unique<TChListData>());
        editor.ChannelList()[0]->SetListID(5);
        r.ServiceList()[0]->SetChannelListID(5);
      }
    }
    dialogs.Clear();
    dialogs.answers = {c.answer};
    EXPECT_EQ(Build(), c.ok);
    if (!*c.detail) {
      EXPECT_TRUE(dialogs.shown.empty());
      continue;
    }
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, DialogKind::QuestionYesCancel);
    EXPECT_EQ(dialogs.shown[0].text, "Keine NorDigV2 Kanallisten vorhanden!\r\n" + std::string(c.detail) +
                                         "\r\nTrotzdem fortsetzen?");
    if (c.ok) {
      // No V2 descriptor, but the specifier and the HD simulcast numbers stay.
      const size_t last = c.services.size() - 1;
      // The last stream's entry is still in section 0, since these few small streams fit one
      // section.
      EXPECT_EQ(test::Shape(DecodedEntry(0, last).TSDescriptor),
                (std::vector<std::string>{"44/11", "5F/4", "88/4"}));
    }
  }
}

TEST_F(NitBuild, UnrepresentableValuesStopTheBuild) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* message;  // how the first line starts
    // What the build says of where it stopped.
    TBuildStop stop;
    // A zero-based stream index: 'Transportstrom 2' is stream 1 and 'Transportstrom 513' is 512;
    // -1, an empty quantity and list id -1 mean the stop isn't tied to one.
    int32_t stream = -1;
    std::optional<TQuantity> quantity = {};
    int32_t listId = -1;
  };
  const Case cases[] = {
      {"network name of 256 characters", [&] { editor.SetNetworkName(std::u16string(256, u'x')); },
       "Der Netzwerk-Name hat 256 Zeichen", TBuildStop::NetworkName},
      {"network name beyond Latin-1", [&] { editor.SetNetworkName(u"Zarem \u03A9"); },
       "Der Netzwerk-Name enthält das Zeichen U+03A9", TBuildStop::NetworkName},
      {"network name with a character outside the BMP", [&] { editor.SetNetworkName(u"TV \U0001F4FA"); },
       "Der Netzwerk-Name enthält das Zeichen U+1F4FA", TBuildStop::NetworkName},
      {"channel list name beyond Latin-1",
       [&] {
         SetOptions(false, true, false, TLcnVariant::NorDigV2);
         AddChannelList(2, u"Liste \u20AC", 0);
         editor.Stream(0)->ServiceList()[0]->SetChannelListID(2);
       },
       "Der Name der Kanalliste 2 enthält das Zeichen U+20AC", TBuildStop::ChannelListName, 0, {}, 2},
      {"cable frequency", [&] { editor.Stream(1)->SetFreq(9000.0L); },
       "Transportstrom 2 (TSID 2): Die Frequenz 9000 MHz", TBuildStop::Value, 1, TQuantity::Frequency},
      {"257th section",
       [&] {
         // 470-byte entries, two to a section.
         SetOptions(true, true, false);
         while (editor.StreamCount() > 0) editor.DeleteStream(0);
         // Each entry takes 470 bytes: 6 entry bytes + 13 cable + 2 + 189 service list (63 × 3) +
         // 6 data specifier + 2 + 252 EACEM, so two fill a section and 2 × kMaxSections + 1
         // streams need one section past the maximum.
         for (int i = 0; i < 2 * kMaxSections + 1; ++i) AddStream(static_cast<uint16_t>(i + 1), 63);
       },
       "Transportstrom 513 (TSID 513) passt nicht mehr in die NIT", TBuildStop::Sections, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a name, options, lists and two one-service streams that build, so only
    // spoil can cause the stop.
    editor.SetNetworkName(u"Zarem Network");
    SetOptions(false, false, false);
    editor.ChannelList().clear();
    while (editor.StreamCount() > 0) editor.DeleteStream(0);
    AddStream(1, 1);
    AddStream(2, 1);
    ASSERT_TRUE(Build());
    c.spoil();
    dialogs.Clear();
    EXPECT_FALSE(Build());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, DialogKind::ErrorCancel);
    EXPECT_TRUE(dialogs.shown[0].text.starts_with(c.message)) << dialogs.shown[0].text;
    EXPECT_TRUE(dialogs.shown[0].text.ends_with(kFail));
    // A direct BuildNit call gives the structured result; its Message must equal the box text the
    // editor's build showed.
    TNIT nit;
    const TBuildResult result = BuildNit(editor.Project(), nit);
    EXPECT_EQ(result.Message, dialogs.shown[0].text);
    EXPECT_EQ(result.Stop, c.stop);
    EXPECT_EQ(result.Stream, c.stream);
    EXPECT_EQ(result.Quantity, c.quantity);
    EXPECT_EQ(result.ChannelListID, c.listId);
  }
}

}  // namespace
}  // namespace quillon
