#pragma once
// NIT sections built by hand, as a generator fills them.
#include <cstdint>
#include <memory>

#include <string>

#include "core/crc32.h"
#include "descriptors/network.h"
#include "nit/ni_section.h"
#include "nit/nit_table.h"
#include "support/core_fixtures.h"
#include "support/test_util.h"

namespace quillon::test {

// Syntax 1, every reserved bit set.
inline void SetGeneratedHeader(TNISection& s, uint16_t networkId, uint8_t version, uint8_t currentNext = 1) {
  s.SetSectionSyntaxIndicator(1);
  s.SetReservedFU1(1);
  s.SetReserved1(3);
  s.SetReserved2(3);
  s.SetReservedFU2(15);
  s.SetReservedFU3(15);
  s.SetNetworkID(networkId);
  s.SetVersionNumber(version);
  s.SetCurrentNextIndicator(currentNext);
}

// Sets every length from the content, as a builder does.
inline void FixLengths(TNISection& s) {
  s.SetNetworkDescriptorLength(static_cast<uint16_t>(DescriptorLoopLength(s.NWDesc)));
  uint32_t loop = 0;
  for (auto& e : s.TSEntry) {
    e->SetTransportDescriptorLength(static_cast<uint16_t>(DescriptorLoopLength(e->TSDescriptor)));
    loop += 6 + e->TransportDescriptorLength();
  }
  s.SetTransportStreamLoopLength(static_cast<uint16_t>(loop));
  s.SetSectionLength(static_cast<uint16_t>(13 + s.NetworkDescriptorLength() + loop));
}

inline std::unique_ptr<TTransportStreamEntry> Entry(uint16_t tsid, uint16_t onid) {
  auto e = std::make_unique<TTransportStreamEntry>();
  e->SetTSID(tsid);
  e->SetOrgNetID(onid);
  e->SetReservedFU(15);
  return e;
}

inline std::unique_ptr<TNetworkNameDescriptor> NetworkNameDescriptor(const std::u16string& name) {
  auto d = std::make_unique<TNetworkNameDescriptor>();
  d->NetName = name;
  d->Length = static_cast<uint8_t>(name.size());
  return d;
}

// The section `hex` (table_id up to the CRC_32) followed by its CRC.
inline Bytes SectionWithCrc(const std::string& hex) {
  Bytes section = HexToBytes(hex);
  const uint32_t crc = CalcCRC32(section.data(), section.size(), kCrcInit);
  for (int shift = 24; shift >= 0; shift -= 8) section.push_back(static_cast<uint8_t>(crc >> shift));
  return section;
}

// That section alone in one packet on the NIT PID.
inline RawString SectionPacket(const std::string& hex) {
  Bytes payload{0x00};
  const Bytes section = SectionWithCrc(hex);
  payload.insert(payload.end(), section.begin(), section.end());
  return MakePacket(kNitPID, true, 0, payload);
}

// Sections whose descriptors give decode messages without keeping the table from
// loading. Actual network: unknown tags 0x16 and 0x67 around a registration_descriptor
// whose length leaves no room for its format identifier; other network: unknown tag 0x68
// and the same short descriptor.
inline const char* const kFaultyActualHex = "40 F0 15 00 01 C1 00 00 F0 08 16 00 05 02 00 00 67 00 F0 00";
inline const char* const kFaultyOtherHex = "41 F0 13 00 02 C1 00 00 F0 06 68 00 05 02 00 00 F0 00";
inline const char* const kShortRegistrationText =
    "DVB_Descriptors.AddDescriptor:\r\nDescriptor TRegistrationDescriptor (Tag: 0x05 (5)) with wrong data - "
    "using TUnknownDescriptor instead";

// Both as the page records of a project's NIT.
inline TRPageInfoArr FaultyNitRecords() {
  TRPageInfoArr infos;
  AddRPageInfo({kNitPID, kTableIdNitActual, 0, kAnyAddID}, infos);
  infos[0]->RPages = {SectionPacket(kFaultyActualHex)};
  AddRPageInfo({kNitPID, kTableIdNitOther, 0, kAnyAddID}, infos);
  infos[1]->RPages = {SectionPacket(kFaultyOtherHex)};
  return infos;
}

// A section whose name descriptor runs 23 bytes past its end: no table can be made of it.
inline const char* const kUndecodableHex = "40 F0 12 00 01 C1 00 00 F0 05 16 00 40 20 41 F0 00";
inline const char* const kUndecodableText = "Error #2: Length = 9 < DescLen = 32 (+2)";

}  // namespace quillon::test
