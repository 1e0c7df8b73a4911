/*
 * Encodes and decodes one SDT section: base-class header, original_network_id, a reserved byte,
 * the service loop, CRC_32. SectionData sizes its buffer from the stored section_length and writes
 * the stored CRC, not a computed one. Decode appends to Services without clearing it, then records
 * the received CRC and whether it matched.
 */
#include "sdt/sd_section.h"

#include "core/crc32.h"
#include "platform/errors.h"

namespace quillon {

namespace {
// Header to last_section_number, original_network_id, the reserved byte.
constexpr size_t kFixedBytes = 11;
constexpr size_t kCrcBytes = 4;
constexpr size_t kServiceHeadBytes = 5;
}  // namespace

Bytes TSDSection::SectionData() const {
  // The pointer byte, table_id and the two bytes holding section_length come on top of
  // section_length.
  const size_t n = static_cast<size_t>(FSectionLength) + 4;
  ByteWriter w(n);
  WriteHeader(w);
  w.PutU16(FOrgNetID);
  w.PutU8(FReservedFU2);
  for (const auto& e : Services) {
    w.PutU16(e->ServiceID());
    w.PutBits(e->ReservedFU(), 6);
    w.PutBits(e->EITScheduleFlag(), 1);
    w.PutBits(e->EITPresentFollowingFlag(), 1);
    w.PutBits(e->RunningStatus(), 3);
    w.PutBits(e->FreeCAMode(), 1);
    w.PutBits(e->DescriptorsLoopLength(), 12);
    for (const auto& d : e->Descriptors) w.PutBytes(d->DescriptorData());
  }
  // Content running into the CRC bytes would be overwritten by them: refuse it.
  if (w.BytePosition() + kCrcBytes > n)
    throw EncodeError("The SDT section content is longer than its section_length allows.");
  // The CRC always lands in the last four bytes, whether or not the loop filled everything before
  // them.
  w.SeekByte(n - kCrcBytes);
  w.PutU32(FCRC32);
  return w.Take();
}

TSDSection::DecodeResult TSDSection::Decode(ByteView bytes, TDecodeContext& context) {
  if (bytes.size() < kFixedBytes + kCrcBytes) return DecodeResult::Undecodable;
  try {
    ByteReader r(bytes);
    ReadHeader(r);
    FOrgNetID = r.U16();
    FReservedFU2 = r.U8();
    // The loop ends at the CRC by byte count, not by section_length, so a wrong section_length
    // does not move where parsing stops.
    ByteView rest = bytes.subspan(kFixedBytes, bytes.size() - kFixedBytes - kCrcBytes);
    while (!rest.empty()) {
      auto e = std::make_unique<TSdtService>();
      ByteReader er(rest);
      e->SetServiceID(er.U16());
      e->SetReservedFU(static_cast<uint8_t>(er.Bits(6)));
      e->SetEITScheduleFlag(static_cast<uint8_t>(er.Bits(1)));
      e->SetEITPresentFollowingFlag(static_cast<uint8_t>(er.Bits(1)));
      e->SetRunningStatus(static_cast<uint8_t>(er.Bits(3)));
      e->SetFreeCAMode(static_cast<uint8_t>(er.Bits(1)));
      e->SetDescriptorsLoopLength(static_cast<uint16_t>(er.Bits(12)));
      rest = rest.subspan(kServiceHeadBytes);
      // Without this reset, a specifier from one service's loop would govern how the next
      // service's descriptors are taken.
      context.CurrentPrivSpec = kNoPrivSpec;
      const bool ok = ParseDescriptorLoop(rest, e->DescriptorsLoopLength(), e->Descriptors, context);
      // Kept even on failure, so Services holds the partial service; no CRC is recorded then.
      Services.push_back(std::move(e));
      if (!ok) return DecodeResult::DescriptorFailed;
    }
  } catch (const DecodeError&) {
    return DecodeResult::Undecodable;
  }

  const size_t n = bytes.size();
  const uint32_t stored = (static_cast<uint32_t>(bytes[n - 4]) << 24) | (static_cast<uint32_t>(bytes[n - 3]) << 16) |
                          (static_cast<uint32_t>(bytes[n - 2]) << 8) | bytes[n - 1];
  // The CRC covers table_id up to the CRC field; a mismatching value is still stored.
  SetReceivedCRC(stored, CalcCRC32(bytes.data(), n - 4, kCrcInit) == stored);
  return DecodeResult::Ok;
}

}  // namespace quillon
