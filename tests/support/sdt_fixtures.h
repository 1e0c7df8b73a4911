#pragma once
// SDT and NIT sections written byte by byte (not through our encoders), and transport
// packets that carry them as a multiplexer sends them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/crc32.h"
#include "core/rpages.h"
#include "platform/bytes.h"
#include "support/core_fixtures.h"

namespace quillon::test {

inline void PutU16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}

// Sets section_length from the size (a CRC_32 still to come) and appends the CRC_32.
inline Bytes Sealed(Bytes s) {
  const size_t length = s.size() - 3 + 4;
  s[1] = static_cast<uint8_t>((s[1] & 0xF0) | ((length >> 8) & 0x0F));
  s[2] = static_cast<uint8_t>(length);
  const uint32_t crc = CalcCRC32(s.data(), s.size(), kCrcInit);
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<uint8_t>(crc >> shift));
  return s;
}

// The CRC_32 computed again after a change.
inline void Reseal(Bytes& s) {
  const uint32_t crc = CalcCRC32(s.data(), s.size() - 4, kCrcInit);
  for (size_t i = 0; i < 4; ++i) s[s.size() - 4 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

struct SdtService {
  SdtService(uint16_t id, uint8_t type, RawString name, RawString provider = "Quillon", uint8_t runningStatus = 4,
             bool freeCA = false, Bytes more = {}, bool described = true)
      : id(id), type(type), name(std::move(name)), provider(std::move(provider)), runningStatus(runningStatus),
        freeCA(freeCA), more(std::move(more)), described(described) {}

  uint16_t id;
  uint8_t type;
  RawString name;  // as sent, character table selector included
  RawString provider;
  uint8_t runningStatus;
  bool freeCA;
  Bytes more;      // further descriptors after the service descriptor, tag first
  bool described;  // carries a service descriptor
};

// The long header as a head-end fills it: reserved bits set, current.
inline Bytes LongHeader(uint8_t tableId, uint16_t extension, uint8_t version, uint8_t secNr, uint8_t lastNr) {
  Bytes s = {tableId, 0xF0, 0x00};
  PutU16(s, extension);
  s.push_back(static_cast<uint8_t>(0xC1 | (version & 0x1F) << 1));
  s.push_back(secNr);
  s.push_back(lastNr);
  return s;
}

// One SDT section, table_id to CRC_32.
inline Bytes SdtSection(uint8_t tableId, uint16_t tsid, uint16_t onid, uint8_t version, uint8_t secNr,
                        uint8_t lastNr, const std::vector<SdtService>& services) {
  Bytes s = LongHeader(tableId, tsid, version, secNr, lastNr);
  PutU16(s, onid);
  s.push_back(0xFF);
  for (const SdtService& v : services) {
    Bytes loop;
    if (v.described) {
      loop = {0x48, static_cast<uint8_t>(3 + v.provider.size() + v.name.size()), v.type,
              static_cast<uint8_t>(v.provider.size())};
      loop.insert(loop.end(), v.provider.begin(), v.provider.end());
      loop.push_back(static_cast<uint8_t>(v.name.size()));
      loop.insert(loop.end(), v.name.begin(), v.name.end());
    }
    loop.insert(loop.end(), v.more.begin(), v.more.end());
    PutU16(s, v.id);
    s.push_back(0xFD);  // reserved bits set, EIT present/following flag
    s.push_back(static_cast<uint8_t>(v.runningStatus << 5 | (v.freeCA ? 0x10 : 0) | (loop.size() >> 8)));
    s.push_back(static_cast<uint8_t>(loop.size()));
    s.insert(s.end(), loop.begin(), loop.end());
  }
  return Sealed(std::move(s));
}

// One NIT section listing the transport streams (transport_stream_id, original_network_id)
// without descriptors.
inline Bytes NitSection(uint8_t tableId, uint16_t networkId, uint8_t version, uint8_t secNr, uint8_t lastNr,
                        const std::vector<std::pair<uint16_t, uint16_t>>& streams) {
  Bytes s = LongHeader(tableId, networkId, version, secNr, lastNr);
  s.insert(s.end(), {0xF0, 0x00});
  const size_t loop = 6 * streams.size();
  s.push_back(static_cast<uint8_t>(0xF0 | loop >> 8));
  s.push_back(static_cast<uint8_t>(loop));
  for (const auto& [tsid, onid] : streams) {
    PutU16(s, tsid);
    PutU16(s, onid);
    s.insert(s.end(), {0xF0, 0x00});
  }
  return Sealed(std::move(s));
}

// Sections back to back on `pid` as a multiplexer sends them: a packet in which a section
// starts carries the pointer to it, sections share packets, headers run across packet
// ends. Continuity counters go on from `cc`.
inline TRPages PackTight(uint16_t pid, const std::vector<Bytes>& sections, int& cc) {
  Bytes stream;
  std::vector<size_t> starts;
  for (const Bytes& s : sections) {
    starts.push_back(stream.size());
    stream.insert(stream.end(), s.begin(), s.end());
  }
  const size_t room = static_cast<size_t>(kPacketPayload);
  auto startIn = [&](size_t from, size_t to) {
    for (size_t s : starts)
      if (s >= from && s < to) return static_cast<int>(s - from);
    return -1;
  };
  TRPages pages;
  for (size_t pos = 0; pos < stream.size();) {
    const int pointer = startIn(pos, pos + room - 1);
    // A section starting in the last byte would need a pointer: the byte stays stuffing.
    const size_t fits = pointer >= 0 || startIn(pos, pos + room) >= 0 ? room - 1 : room;
    const size_t take = std::min(fits, stream.size() - pos);
    Bytes payload(take + (pointer >= 0 ? 1 : 0));
    if (pointer >= 0) payload[0] = static_cast<uint8_t>(pointer);
    std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(pos), take, payload.end() - static_cast<std::ptrdiff_t>(take));
    pos += take;
    pages.push_back(MakePacket(pid, pointer >= 0, cc++, payload));
  }
  return pages;
}

// Packets of several PIDs taken in turn, one of each while they last.
inline TRPages Interleave(const std::vector<TRPages>& streams) {
  TRPages out;
  for (size_t i = 0;; ++i) {
    bool any = false;
    for (const TRPages& s : streams) {
      if (i >= s.size()) continue;
      out.push_back(s[i]);
      any = true;
    }
    if (!any) return out;
  }
}

inline Bytes JoinPackets(const TRPages& pages) {
  Bytes out;
  for (const RawString& p : pages) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline Bytes JoinSections(const std::vector<Bytes>& sections) {
  Bytes out;
  for (const Bytes& s : sections) out.insert(out.end(), s.begin(), s.end());
  return out;
}

}  // namespace quillon::test
