#pragma once
// One SDT section (table_id 0x42 actual / 0x46 other transport stream) with its service loop.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/basic_section.h"
#include "descriptors/descriptor.h"

namespace quillon {

// One service of the loop.
class TSdtService {
 public:
  uint16_t ServiceID() const { return FServiceID; }
  void SetServiceID(uint16_t v) { FServiceID = v; }
  uint8_t ReservedFU() const { return FReservedFU; }  // 6 bits
  void SetReservedFU(uint8_t v) { FReservedFU = v; }
  uint8_t EITScheduleFlag() const { return FEITSchedule; }
  void SetEITScheduleFlag(uint8_t v) { FEITSchedule = v; }
  uint8_t EITPresentFollowingFlag() const { return FEITPresentFollowing; }
  void SetEITPresentFollowingFlag(uint8_t v) { FEITPresentFollowing = v; }
  uint8_t RunningStatus() const { return FRunningStatus; }  // 3 bits
  void SetRunningStatus(uint8_t v) { FRunningStatus = v; }
  uint8_t FreeCAMode() const { return FFreeCAMode; }
  void SetFreeCAMode(uint8_t v) { FFreeCAMode = v; }
  uint16_t DescriptorsLoopLength() const { return FDescLoopLen; }
  void SetDescriptorsLoopLength(uint16_t v) { FDescLoopLen = v; }

  TBasicDescriptorArray Descriptors;

 private:
  uint16_t FServiceID = 0;
  uint8_t FReservedFU = 0;
  uint8_t FEITSchedule = 0;
  uint8_t FEITPresentFollowing = 0;
  uint8_t FRunningStatus = 0;
  uint8_t FFreeCAMode = 0;
  uint16_t FDescLoopLen = 0;
};

using TSdtServiceArr = std::vector<std::unique_ptr<TSdtService>>;

class TSDSection : public TBasicSection {
 public:
  uint16_t TransportStreamID() const { return FResNetIDPrgNrTSID; }
  void SetTransportStreamID(uint16_t v) { FResNetIDPrgNrTSID = v; }
  uint16_t OriginalNetworkID() const { return FOrgNetID; }
  void SetOriginalNetworkID(uint16_t v) { FOrgNetID = v; }
  uint8_t ReservedFU2() const { return FReservedFU2; }  // the byte after original_network_id
  void SetReservedFU2(uint8_t v) { FReservedFU2 = v; }

  TSdtServiceArr Services;

  // Pointer byte, header, the service loop as stored, CRC_32 in the last four bytes.
  // Throws EncodeError when the content does not fit SectionLength.
  Bytes SectionData() const override;

  enum class DecodeResult { Ok, Undecodable, DescriptorFailed };
  // Fills the section from received bytes (table_id .. CRC_32, no pointer byte) and
  // checks the CRC; the descriptors are taken under `context`. The service loop runs to
  // the CRC_32, and a private data specifier holds within the service's loop it is in.
  // DescriptorFailed: a descriptor could not be taken from the bytes.
  DecodeResult Decode(ByteView bytes, TDecodeContext& context);

 private:
  uint16_t FOrgNetID = 0;
  uint8_t FReservedFU2 = 0;
};

}  // namespace quillon
