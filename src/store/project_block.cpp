#include "store/project_block.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/si_table.h"
#include "delivery/delivery_system.h"
#include "platform/errors.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "project/record_stream.h"

namespace quillon {

namespace {

constexpr char16_t kStartMarker[] = u"[TABLE_EDIT_START]";
constexpr char16_t kEndMarker[] = u"[TABLE_EDIT_END]";

// The row order is stored in the grid component's own stream layout, so it stays
// readable by every program that shares the format.
constexpr uint8_t kRowSignature[12] = {0x45, 0x20, 0x56, 0x00, 0x54, 0x00, 0x02, 0x00, 0x20, 0x00, 0x46, 0x20};
constexpr size_t kRowVersionAt = 6;  // the third UTF-16 unit carries the block version
constexpr uint16_t kRowBlockVersion = 2;
constexpr size_t kChunkHeader = 8;  // type, size

enum : int32_t { kRowChunk = 1, kRowLayoutChunk = 2, kRowDataChunk = 4 };
constexpr int32_t kRowLayoutSize = 17;
constexpr int32_t kRowDataSize = 4;
constexpr int32_t kRowChunkSize = 2 * kChunkHeader + kRowLayoutSize + kRowDataSize;
constexpr int32_t kRowHeight = 18;
constexpr uint16_t kRowInitialisedVisible = 0x0081;
constexpr uint16_t kRowSelectedFlag = 0x0100;
constexpr size_t kRowStatesAt = 8;  // in the layout chunk, after child count and height
constexpr uint8_t kRowAlignment = 50;

constexpr int32_t kMaxNetworkId = 0xFFFF;
constexpr int32_t kMaxVersion = 31;

void SaveRowOrder(TStream& stream, const std::vector<int32_t>& rows, int32_t selected) {
  stream.Write(kRowSignature, sizeof kRowSignature);
  stream.WriteI32(static_cast<int32_t>(rows.size()));
  for (int32_t record : rows) {
    stream.WriteI32(kRowChunk);
    stream.WriteI32(kRowChunkSize);
    stream.WriteI32(kRowLayoutChunk);
    stream.WriteI32(kRowLayoutSize);
    stream.WriteI32(0);  // child rows
    stream.WriteI32(kRowHeight);
    stream.WriteU16(record == selected ? kRowInitialisedVisible | kRowSelectedFlag : kRowInitialisedVisible);
    stream.WriteU8(kRowAlignment);
    stream.WriteU8(0);  // check state
    stream.WriteU8(0);  // check type
    stream.WriteU32(0);
    stream.WriteI32(kRowDataChunk);
    stream.WriteI32(kRowDataSize);
    stream.WriteI32(record);
  }
}

struct TChunk {
  int32_t type;
  Bytes body;
};

// One chunk; its body must fit the rest of the stream (a row's body is a stream of its own).
TChunk ReadChunk(TStream& stream) {
  const uint64_t at = stream.Position();
  if (stream.Remaining() < kChunkHeader)
    throw StreamError(Format(RecordText(RecordMsg::ChunkTooShort),
                             static_cast<unsigned long long>(stream.Remaining()), static_cast<unsigned long long>(at)));
  TChunk chunk;
  chunk.type = stream.ReadI32();
  const int32_t size = stream.ReadI32();
  if (size < 0 || static_cast<uint64_t>(size) > stream.Remaining())
    throw StreamError(Format(RecordText(RecordMsg::ChunkSize), size,
                             static_cast<unsigned long long>(at), static_cast<unsigned long long>(stream.Remaining())));
  chunk.body.resize(static_cast<size_t>(size));
  stream.ReadBuffer(chunk.body.data(), chunk.body.size());
  return chunk;
}

struct TRowOrder {
  std::vector<int32_t> rows;  // record indexes in display order
  int32_t selected = -1;
};

// The grid's rows, each naming a record of the `count` just read. Chunks of unknown
// types (nested child rows included: the grid is flat) are skipped.
TRowOrder LoadRowOrder(TStream& stream, size_t count) {
  if (stream.Remaining() < sizeof kRowSignature) throw StreamError(RecordText(RecordMsg::RowOrderTooShort));
  uint8_t signature[sizeof kRowSignature];
  stream.ReadBuffer(signature, sizeof signature);
  if (std::memcmp(signature, kRowSignature, kRowVersionAt) != 0 ||
      std::memcmp(signature + kRowVersionAt + 2, kRowSignature + kRowVersionAt + 2,
                  sizeof signature - kRowVersionAt - 2) != 0)
    throw StreamError(RecordText(RecordMsg::RowOrderFormat));
  // Older blocks carry no row count, so their end inside a project block is unknown.
  const uint16_t version = static_cast<uint16_t>(signature[kRowVersionAt] | (signature[kRowVersionAt + 1] << 8));
  if (version != kRowBlockVersion) throw StreamError(RecordText(RecordMsg::RowOrderVersion));

  TRowOrder order;
  std::vector<bool> named(count, false);
  const int32_t rowCount = stream.ReadCount(kChunkHeader, RecordText(RecordMsg::Row));
  for (int32_t row = 0; row < rowCount; ++row) {
    TChunk chunk = ReadChunk(stream);
    if (chunk.type != kRowChunk) continue;
    TMemoryStream body(std::move(chunk.body));
    std::optional<int32_t> record;
    bool selected = false;
    while (body.Remaining() > 0) {
      TChunk part = ReadChunk(body);
      TMemoryStream fields(std::move(part.body));
      if (part.type == kRowLayoutChunk && fields.Size() >= kRowStatesAt + 2) {
        fields.Seek(kRowStatesAt);
        selected = (fields.ReadU16() & kRowSelectedFlag) != 0;
      } else if (part.type == kRowDataChunk) {
        if (fields.Size() < sizeof(int32_t))
          throw StreamError(Format(RecordText(RecordMsg::RowData), row + 1,
                                   static_cast<unsigned long long>(fields.Size())));
        record = fields.ReadI32();
      }
    }
    if (!record) continue;
    const int32_t r = *record;
    if (r < 0 || static_cast<size_t>(r) >= count)
      throw StreamError(Format(RecordText(RecordMsg::RowStream), row + 1, r, count));
    if (named[r])
      throw StreamError(Format(RecordText(RecordMsg::RowTwice), row + 1, r));
    named[r] = true;
    order.rows.push_back(r);
    if (selected && order.selected < 0) order.selected = r;
  }
  // Records the block does not name still need a row; they follow in list order.
  order.rows = CompleteRowOrder(order.rows, count);
  return order;
}

int32_t ReadRanged(TStream& stream, int32_t low, int32_t high, RecordMsg what) {
  const uint64_t at = stream.Position();
  const int32_t v = stream.ReadI32();
  if (v < low || v > high)
    throw StreamError(Format(RecordText(RecordMsg::OutOfRange), RecordText(what), v,
                             static_cast<unsigned long long>(at), low, high));
  return v;
}

// The variant bytes act as radio buttons: a set byte selects its variant, a clear byte
// deselects it only when it is the selected one. A block of file version 1 has no ITC byte.
TLcnVariant ReadVariant(TStream& stream, TLcnVariant current, bool withITC) {
  std::optional<TLcnVariant> checked = current;
  auto apply = [&](TLcnVariant v) {
    if (stream.ReadBool())
      checked = v;
    else if (checked == v)
      checked.reset();
  };
  apply(TLcnVariant::EACEM);
  if (withITC) apply(TLcnVariant::ITC);
  apply(TLcnVariant::NorDigV1);
  apply(TLcnVariant::NorDigV2);
  // With no button checked the build falls through to NorDig V2; say so in the options.
  return checked.value_or(TLcnVariant::NorDigV2);
}

constexpr int kMixedStreamsVersion = 3;

// Streams of file versions 1 and 2: records of the network's one delivery system.
// Version 3: each record after its kind, which must belong to the network.
void SaveStreams(TStream& stream, const TNitProject& p, int fileVer) {
  if (fileVer < kMixedStreamsVersion) {
    SaveRecords(stream, p.Streams);
    return;
  }
  stream.WriteI32(static_cast<int32_t>(p.Streams.size()));
  for (const auto& s : p.Streams) {
    stream.WriteI32(static_cast<int32_t>(s->Kind()));
    s->SaveToStream(stream);
  }
}

void LoadStreams(TStream& stream, TNitProject& p, int fileVer) {
  const std::vector<const TDeliverySystem*> systems = DeliverySystemsOf(p.NetworkType);
  const TDeliverySystem& only = *systems.front();
  const char* what = RecordText(p.NetworkType == TNetworkType::Terrestrial ? RecordMsg::TerrestrialStream
                                                                            : RecordMsg::CableStream);
  size_t smallest = only.MinStoredSize();
  for (const TDeliverySystem* s : systems) smallest = std::min(smallest, s->MinStoredSize());
  const bool mixed = fileVer >= kMixedStreamsVersion;
  const int32_t count = stream.ReadCount(mixed ? 4 + smallest : only.MinStoredSize(), what);
  TStreamList loaded;
  loaded.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    try {
      const TDeliverySystem* system = &only;
      if (mixed) {
        const uint64_t at = stream.Position();
        const int32_t kind = stream.ReadI32();
        const auto it = std::find_if(systems.begin(), systems.end(),
                                     [kind](const TDeliverySystem* s) { return static_cast<int32_t>(s->Kind()) == kind; });
        if (it == systems.end())
          throw StreamError(Format(RecordText(RecordMsg::StreamKind), kind, static_cast<unsigned long long>(at)));
        system = *it;
      }
      std::unique_ptr<TTransportStreamData> record = system->NewStream();
      record->LoadFromStream(stream);
      loaded.push_back(std::move(record));
    } catch (const StreamError& e) {
      ThrowInRecord(e, what, static_cast<size_t>(i), static_cast<size_t>(count));
    }
  }
  p.Streams = std::move(loaded);
}

}  // namespace

int ProjectFileVersionFor(const TNitProject& project) {
  // Version 2 knows one delivery system a network type: the first of each.
  const TDeliverySystem& single = *DeliverySystemsOf(project.NetworkType).front();
  for (const auto& s : project.Streams)
    if (&DeliverySystemOf(*s) != &single) return kMixedStreamsVersion;
  return 2;
}

TStoredProject ReadProjectBlock(TStream& stream, int fileVer, int prgVer, TLcnVariant current) {
  TStoredProject stored;
  TNitProject& p = stored.Project;
  ReadRecordString16(stream, RecordText(RecordMsg::StartMarker));
  p.NetworkType = static_cast<TNetworkType>(ReadRanged(stream, 0, 1, RecordMsg::NetworkType));
  p.NetworkName = ReadRecordString16(stream, RecordText(RecordMsg::NetworkName));
  p.NetworkID = static_cast<uint16_t>(ReadRanged(stream, 0, kMaxNetworkId, RecordMsg::NetworkId));
  p.VersionNumber = static_cast<uint8_t>(ReadRanged(stream, 0, kMaxVersion, RecordMsg::VersionNumber));
  p.AddSLDs = stream.ReadBool();
  p.AddLCDs = stream.ReadBool();
  // Off while logical channel descriptors are off, as the check box is then.
  p.AddHDSimulLCN = stream.ReadBool() && p.AddLCDs;
  LoadStreams(stream, p, fileVer);
  TRowOrder rows = LoadRowOrder(stream, p.Streams.size());
  p.RowOrder = std::move(rows.rows);
  p.SelectedRow = rows.selected;
  LoadRecords(stream, p.ChannelLists, RecordText(RecordMsg::ChannelList));
  p.Variant = ReadVariant(stream, current, !(fileVer == 1 && prgVer >= 2));
  stored.NitPages = ReadStreamRPages(stream);
  ReadRecordString16(stream, RecordText(RecordMsg::EndMarker));
  return stored;
}

void WriteProjectBlock(TStream& s, const TNitProject& p, const TNIT& nit) {
  s.WriteString16(kStartMarker);
  s.WriteI32(static_cast<int32_t>(p.NetworkType));
  s.WriteString16(p.NetworkName);
  s.WriteI32(p.NetworkID);
  s.WriteI32(p.VersionNumber);
  s.WriteBool(p.AddSLDs);
  s.WriteBool(p.AddLCDs);
  s.WriteBool(p.AddHDSimulLCN);
  SaveStreams(s, p, ProjectFileVersionFor(p));
  SaveRowOrder(s, CompleteRowOrder(p.RowOrder, p.Streams.size()), p.SelectedRow);
  SaveRecords(s, p.ChannelLists);
  for (TLcnVariant v : {TLcnVariant::EACEM, TLcnVariant::ITC, TLcnVariant::NorDigV1, TLcnVariant::NorDigV2})
    s.WriteBool(p.Variant == v);
  nit.SaveToStream(&s);
  s.WriteString16(kEndMarker);
}

}  // namespace quillon
