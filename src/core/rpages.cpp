/*
 * Reads fields out of 188-byte transport packets, keeps the page record of one table with its
 * stream form, and builds packets from section bytes. Each reading returns kNone when a page is
 * not a full packet or the field lies outside it. SectionHeaderOffset is the base from which the
 * section number, last section number and section length readings all count. TRPageInfo keeps one
 * flag per section and a cached completeness that SetSectionRead refreshes. The packetiser splits
 * section bytes into 184-byte payloads padded with 0xFF, and gives the packets it emits one
 * continuous run of continuity counters.
 */
#include "core/rpages.h"

#include <algorithm>

#include "core/basic_table.h"
#include "platform/language.h"
#include "platform/stream.h"

namespace quillon {

namespace {

// Callers keep `offset` inside the page. The cast to uint8_t stops bytes above 0x7F from reading
// as negative values.
uint8_t At(const RawString& page, int offset) { return static_cast<uint8_t>(page[static_cast<size_t>(offset)]); }

// Big-endian: bytes 0x41 0x00 give 0x4100.
int WordAt(const RawString& page, int offset) { return (At(page, offset) << 8) | At(page, offset + 1); }

bool IsPacket(const RawString& page) { return page.size() == static_cast<size_t>(RPAGE_LEN); }

// Bits 5..4 of byte 3 follow MPEG-2 transport packets: 1 means payload only, 2 means adaptation
// field only, and 3 means both.
int AdaptationFieldControl(const RawString& page) { return (At(page, 3) >> 4) & 0x03; }

// The low 13 bits of bytes 1..2: 0x41 0x00 gives PID 0x0100, and the 0x40 start flag is dropped.
int PacketPID(const RawString& page) { return WordAt(page, 1) & 0x1FFF; }

}  // namespace

const TTableMessages& TableMessages() { return ModuleMessages<TTableMessages>("TSITable"); }

// ---------------------------------------------------------------- TRPageInfo

void TRPageInfo::SetSectionCount(int value) {
  FAnzSec = value;
  // A negative count leaves no flags, so Complete reports false, but FAnzSec still keeps the
  // negative value.
  FSecRead.assign(static_cast<size_t>(std::max(value, 0)), false);
}

bool TRPageInfo::SetSectionRead(int index, bool value) {
  // A loaded record may carry fewer flags than sections; only existing flags change.
  if (index >= 0 && index < FAnzSec && static_cast<size_t>(index) < FSecRead.size()) FSecRead[index] = value;
  // The cache is refreshed even when `index` was out of range and nothing changed.
  FComplete = Complete();
  return FComplete;
}

bool TRPageInfo::Complete() const {
  // A record without flags never counts as complete, even when it has zero sections.
  return !FSecRead.empty() && std::all_of(FSecRead.begin(), FSecRead.end(), [](bool b) { return b; });
}

// The field order must match LoadFromStream. FAnzSec and the flag count are written separately, so
// they may differ.
void TRPageInfo::SaveToStream(TStream* stream) const {
  if (!stream) return;
  stream->WriteU16(TableIdent.PID);
  stream->WriteU8(TableIdent.TableID);
  stream->WriteU8(TableIdent.Pad);
  stream->WriteU16(TableIdent.AddID);
  stream->WriteBool(FComplete);
  stream->WriteI32(FAnzSec);
  stream->WriteI32(static_cast<int32_t>(FSecRead.size()));
  for (bool b : FSecRead) stream->WriteBool(b);
  stream->WriteI32(static_cast<int32_t>(RPages.size()));
  for (const RawString& page : RPages) stream->WriteString8(page);
}

void TRPageInfo::LoadFromStream(TStream* stream) {
  if (!stream) return;
  // Read into locals so a damaged record leaves this one as it was.
  TTableIdent ident;
  ident.PID = stream->ReadU16();
  ident.TableID = stream->ReadU8();
  ident.Pad = stream->ReadU8();
  ident.AddID = stream->ReadU16();
  bool complete = stream->ReadBool();
  int32_t anzSec = stream->ReadI32();
  // Each flag takes at least one byte, so a count the remaining stream cannot hold throws here,
  // before the vector is sized.
  int32_t flagCount = stream->ReadCount(1, TableMessages().CText(TableMsg::SectionFlag));
  std::vector<bool> flags(static_cast<size_t>(flagCount));
  for (int32_t i = 0; i < flagCount; ++i) flags[i] = stream->ReadBool();
  // Each page needs at least its 4-byte length.
  int32_t pageCount = stream->ReadCount(4, TableMessages().CText(TableMsg::Page));
  TRPages pages;
  for (int32_t i = 0; i < pageCount; ++i) {
    // Not ReadString8: a page whose length is missing means a truncated record.
    int32_t len = stream->ReadCount(1, TableMessages().CText(TableMsg::PageByte));
    RawString page(static_cast<size_t>(len), '\0');
    stream->ReadBuffer(page.data(), page.size());
    // AddRPage drops a zero-length page, so such a page in the stream is lost on loading.
    AddRPage(pages, page);
  }
  // All reads have succeeded by this point, so the record changes as a whole.
  TableIdent = ident;
  FComplete = complete;
  FAnzSec = anzSec;
  FSecRead = std::move(flags);
  RPages = std::move(pages);
}

// ---------------------------------------------------------------- page lists

int AddRPage(TRPages& pages, const RawString& page) {
  // An empty page is not stored and gets -1 instead of an index.
  if (page.empty()) return -1;
  pages.push_back(page);
  return static_cast<int>(pages.size()) - 1;
}

void ClearRPages(TRPages& pages) { pages.clear(); }

// Returns the index of the new record; callers index `infos` with it straight away.
int AddRPageInfo(const TTableIdent& ident, TRPageInfoArr& infos) {
  auto info = std::make_unique<TRPageInfo>();
  info->TableIdent = ident;
  infos.push_back(std::move(info));
  return static_cast<int>(infos.size()) - 1;
}

void RenumberContinuity(TRPages& pages) {
  int m = 0;
  for (RawString& page : pages) {
    // Pages of three bytes or fewer are left unchanged but still advance the counter. The 17th
    // page gets 0 again, since 16 & 0x0F is 0.
    if (page.size() > 3) page[3] = static_cast<char>((At(page, 3) & 0xF0) | (m & 0x0F));
    ++m;
  }
}

// ---------------------------------------------------------------- packet readings

bool IsSectionStart(const RawString& page, uint16_t pid) {
  // The page needs sync byte 0x47 and payload_unit_start_indicator (0x40 in byte 1).
  if (!IsPacket(page) || At(page, 0) != 0x47 || !(At(page, 1) & 0x40)) return false;
  return pid == kAnyPID || PacketPID(page) == pid;
}

int AdaptationSize(const RawString& page) {
  if (!IsPacket(page)) return kNone;
  int afc = AdaptationFieldControl(page);
  // The length byte at offset 4 counts the bytes after itself, so a length of 7 takes 8 bytes.
  // With afc 1 there is no field, and the size is 0.
  return (afc == 2 || afc == 3) ? At(page, 4) + 1 : 0;
}

int PointerField(const RawString& page) {
  if (!IsPacket(page)) return kNone;
  int afc = AdaptationFieldControl(page);
  // A continuation packet, or a packet without payload, reads as pointer 0.
  if ((afc != 1 && afc != 3) || !IsSectionStart(page, kAnyPID)) return 0;
  // Without an adaptation field, the pointer_field is byte 4.
  int offset = kPacketHeader + AdaptationSize(page);
  // An adaptation field that claims the whole packet leaves no pointer_field.
  return offset < RPAGE_LEN ? At(page, offset) : kNone;
}

int SectionHeaderOffset(const RawString& page, uint16_t addId) {
  if (!IsSectionStart(page, kAnyPID)) return kNone;
  int pointer = PointerField(page);
  if (pointer < 0) return kNone;
  // The table_id sits at 5 + p: the 4-byte header, then the pointer byte, then the skipped bytes.
  int p = AdaptationSize(page) + pointer;
  // The first table_id, at 5 + p, must lie inside the packet.
  if (p + 1 > RPAGE_LEN - 5) return kNone;
  // For example, no adaptation field and pointer 0 put table_id at 5, and h = 6 points at the
  // section_length word.
  int h = 6 + p;  // just after it
  // Anything but a PMT, or no program filter, takes the first section in the packet.
  if (addId == kAnyAddID || At(page, h - 1) != 0x02) return h;
  // Several program map sections may share the packet: find the one for program addId.
  // h grows by at least 3 per step and every read lies below h + 4, so this ends
  // inside the packet.
  for (;;) {
    if (h + 4 > RPAGE_LEN || At(page, h - 1) != 0x02) return kNone;
    // The word at h + 2 is the table_id_extension, which for a PMT is the program number.
    if (WordAt(page, h + 2) == addId) return h;
    // The section runs from table_id at h - 1 to h + 1 + length, so the next table_id is at h + 2
    // + length. With length 29 at h = 6, the next h is 38. A following byte other than 0x02, such
    // as 0xFF stuffing, ends the search with kNone.
    h += (WordAt(page, h) & 0x0FFF) + 3;
  }
}

namespace {
// After h come section_length (h, h+1), extension (h+2, h+3) and version (h+4). This puts
// section_number at delta 5 and last_section_number at delta 6.
int HeaderByte(const RawString& page, uint16_t addId, int delta) {
  int h = SectionHeaderOffset(page, addId);
  if (h <= 0 || h + delta >= RPAGE_LEN) return kNone;
  return At(page, h + delta);
}
}  // namespace

int PacketSectionNumber(const RawString& page, uint16_t addId) { return HeaderByte(page, addId, 5); }

int PacketLastSectionNumber(const RawString& page, uint16_t addId) { return HeaderByte(page, addId, 6); }

int PacketSectionLength(const RawString& page, uint16_t addId) {
  int h = SectionHeaderOffset(page, addId);
  if (h <= 0 || h + 2 > RPAGE_LEN) return kNone;
  int len = WordAt(page, h) & 0x0FFF;
  // On PID 0x0012 lengths up to 4093 are accepted, elsewhere up to 1021; a larger value reads as
  // kNone.
  int limit = PacketPID(page) == 0x0012 ? 4093 : 1021;
  return len > limit ? kNone : len;
}

int PacketContinuity(const RawString& page) {
  if (!IsPacket(page)) return kNone;
  return At(page, 3) & 0x0F;
}

// ---------------------------------------------------------------- packetiser

int PacketCount(const Bytes& data) {
  if (data.empty()) return 0;
  // Rounds up: 184 bytes need 1 packet, and 185 bytes need 2.
  return static_cast<int>((data.size() + kPacketPayload - 1) / kPacketPayload);
}

void PackSection(TByteRPages& packets, const Bytes& data, uint16_t pid, int count) {
  size_t pos = 0;
  for (int k = 0; k < count; ++k) {
    TByteRPage packet;
    packet.fill(0xFF);
    // Only the first packet of a section carries the unit-start flag.
    uint16_t header = k == 0 ? ((pid & 0x1FFF) | 0x4000) : (pid & 0x1FFF);
    packet[0] = 0x47;
    packet[1] = static_cast<uint8_t>(header >> 8);
    packet[2] = static_cast<uint8_t>(header);
    packet[3] = 0x10;  // not scrambled, payload only, counter set by the table
    // The last packet takes what remains, and the rest of its payload stays 0xFF.
    size_t n = std::min<size_t>(kPacketPayload, data.size() - pos);
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(pos), n, packet.begin() + kPacketHeader);
    pos += n;
    packets.push_back(packet);
  }
}

TRPages PackSections(const std::vector<Bytes>& sections, uint16_t pid) {
  TByteRPages packets;
  for (const Bytes& s : sections) {
    Bytes data(s.size() + 1, 0x00);  // pointer_field 0: the section starts right after it
    std::copy(s.begin(), s.end(), data.begin() + 1);
    PackSection(packets, data, pid, PacketCount(data));
  }
  TRPages pages;
  pages.reserve(packets.size());
  for (const TByteRPage& p : packets) pages.emplace_back(reinterpret_cast<const char*>(p.data()), p.size());
  // The counters run over all sections, not per section.
  RenumberContinuity(pages);
  return pages;
}

RawString BuildTablePackets(const TBasicTable& table) {
  TByteRPages packets;
  for (int s = 0; s < table.Sections(); ++s) {
    const TBasicSection* section = table.GetSection(s);
    // Absent sections are skipped, with no gap in the counters.
    if (!section) continue;
    Bytes data = section->SectionData();
    PackSection(packets, data, table.TableIdent().PID, PacketCount(data));
  }
  RawString out;
  out.reserve(packets.size() * RPAGE_LEN);
  for (size_t m = 0; m < packets.size(); ++m) {
    TByteRPage& packet = packets[m];
    // One counter run over the whole table: the 17th packet gets 0 again.
    packet[3] = static_cast<uint8_t>((packet[3] & 0xF0) | (m & 0x0F));
    out.append(reinterpret_cast<const char*>(packet.data()), packet.size());
  }
  return out;
}

}  // namespace quillon
