/*
 * Reads and writes the channel-list and service records and the shared head of a transport-stream
 * record, each field in a fixed order. The record loaders read into a fresh record and move it
 * into *this only after every read succeeded, so a StreamError leaves the target untouched. Each
 * Save must write exactly the fields its Load reads, in the same order, or saved projects stop
 * loading. Heads compare field by field, the frequency by its stored bytes.
 */
#include "project/nit_data.h"

#include <cstring>
#include <utility>

#include "platform/stream.h"

namespace quillon {

void TChListData::LoadFromStream(TStream& stream) {
  TChListData loaded;
  loaded.FID = stream.ReadI32();
  loaded.FName = ReadRecordString16(stream, RecordText(RecordMsg::ChannelListName));
  loaded.FCountryCode = stream.ReadU32();
  *this = std::move(loaded);
}

void TChListData::SaveToStream(TStream& stream) const {
  stream.WriteI32(FID);
  stream.WriteString16(FName);
  stream.WriteU32(FCountryCode);
}

// The two names and the two service ids are interleaved on disk, unlike the fields.
void TServiceData::LoadFromStream(TStream& stream) {
  TServiceData loaded;
  loaded.FModName = ReadRecordString8(stream, RecordText(RecordMsg::ModuleName));
  loaded.FModNr = stream.ReadI32();
  loaded.FChannel = stream.ReadI32();
  loaded.FIdent = ReadRecordString16(stream, RecordText(RecordMsg::ServiceIdent));
  loaded.FAuto = stream.ReadI32();
  loaded.FServiceName = ReadRecordString16(stream, RecordText(RecordMsg::ServiceName));
  loaded.FOrgServiceNameUni = ReadRecordString16(stream, RecordText(RecordMsg::OrgServiceNameUni));
  loaded.FServiceID = stream.ReadU16();
  loaded.FOrgServiceName = ReadRecordString8(stream, RecordText(RecordMsg::OrgServiceName));
  loaded.FOrgServiceID = stream.ReadU16();
  loaded.FServiceType = stream.ReadU8();
  loaded.FVisible = stream.ReadBool();
  loaded.FLCNNr = stream.ReadI32();
  loaded.FHDSimulNr = stream.ReadI32();
  loaded.FListID = stream.ReadI32();
  *this = std::move(loaded);
}

// The 50-byte minimum: five empty strings with 4-byte counts (20), six int32 (24), two ids (4),
// type and visibility (2).
void TServiceData::SaveToStream(TStream& stream) const {
  stream.WriteString8(FModName);
  stream.WriteI32(FModNr);
  stream.WriteI32(FChannel);
  stream.WriteString16(FIdent);
  stream.WriteI32(FAuto);
  stream.WriteString16(FServiceName);
  stream.WriteString16(FOrgServiceNameUni);
  stream.WriteU16(FServiceID);
  stream.WriteString8(FOrgServiceName);
  stream.WriteU16(FOrgServiceID);
  stream.WriteU8(FServiceType);
  stream.WriteBool(FVisible);
  stream.WriteI32(FLCNNr);
  stream.WriteI32(FHDSimulNr);
  stream.WriteI32(FListID);
}

bool SameExtended(long double a, long double b) {
  // Comparing all sizeof(long double) bytes would include padding, which two equal values need not
  // share.
  constexpr size_t kExtendedBytes = 10;  // the rest of a long double is padding
  return std::memcmp(&a, &b, kExtendedBytes) == 0;
}

bool TTransportStreamData::HeadEquals(const TTransportStreamData& o) const {
  // The services compare in order through TRecordList; the delivery fields and kind are left to
  // each derived Equals.
  return FIdent == o.FIdent && FAuto == o.FAuto && FTSID == o.FTSID && FNetID == o.FNetID &&
         FOrgNetID == o.FOrgNetID && SameExtended(FFreq, o.FFreq) && FServiceList == o.FServiceList;
}

// Unlike the record loaders, this writes straight into the fields, so keeping a record unchanged
// on error needs the derived loader to read into a fresh record.
void TTransportStreamData::LoadHead(TStream& stream) {
  FIdent = ReadRecordString16(stream, RecordText(RecordMsg::StreamIdent));
  FAuto = stream.ReadI32();
  FTSID = stream.ReadU16();
  FNetID = stream.ReadU16();
  FOrgNetID = stream.ReadU16();
  // The extended value takes 10 bytes, which with a 4-byte string count, Auto and three 2-byte ids
  // makes the head's 24.
  FFreq = stream.ReadExtended();
}

void TTransportStreamData::SaveHead(TStream& stream) const {
  stream.WriteString16(FIdent);
  stream.WriteI32(FAuto);
  stream.WriteU16(FTSID);
  stream.WriteU16(FNetID);
  stream.WriteU16(FOrgNetID);
  stream.WriteExtended(FFreq);
}

}  // namespace quillon
