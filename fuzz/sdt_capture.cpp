// A capture from anywhere, read for its NIT and its SDT in one pass. Asking for the SDT
// must not change the NIT's part of the result; every sub-table kept must hold checked
// sections of one sub-table, no two the same, within the reader's limits; its packets must
// decode to a table whose sections refuse to encode (EncodeError) or encode to their
// received size and header, and to a form that decodes and encodes to itself; the service
// names come from that table alone. The capture fed in pieces must give the same result, and once the reader
// says it is settled, every transport stream of the chosen NIT has a sub-table.
//
// Input: one flag byte, then the capture.
//   bit 0      raw sections instead of packets
//   bit 1      only the network whose id the next two bytes hold
//   bits 2..7  where the pattern of piece sizes starts
#include <algorithm>
#include <cstdint>
#include <set>
#include <tuple>

#include "core/crc32.h"
#include "fuzz_support.h"
#include "nit/capture_reader.h"
#include "nit/nit_table.h"
#include "platform/errors.h"
#include "sdt/sdt_table.h"
#include "sdt/service_info.h"

using namespace quillon;

namespace {

constexpr size_t kPieceSizes[] = {1, 187, 188, 189, 2, 376, 4097, 3, 190, 1000, 4098, 186, 17, 4096, 377, 375};

TCaptureResult ReadInPieces(TCaptureFormat format, ByteView capture, const TCaptureOptions& options, size_t start,
                            bool& settled) {
  TCaptureReader reader(format, options);
  settled = false;
  for (size_t at = 0, i = start; at < capture.size(); ++i) {
    const size_t n = std::min(kPieceSizes[i % std::size(kPieceSizes)], capture.size() - at);
    reader.Feed(capture.subspan(at, n));
    at += n;
    FUZZ_CHECK(!settled || reader.Settled());
    settled = reader.Settled();
  }
  return reader.Finish();
}

uint16_t U16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] << 8 | b[at + 1]); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::BeginInput();
  fuzz::TInput in(data, size);
  const uint8_t flags = in.U8();
  TCaptureOptions options;
  if (flags & 2) options.NetworkID = in.U16();
  const ByteView capture = in.Rest();
  const TCaptureFormat format = (flags & 1) ? TCaptureFormat::Sections : TCaptureFormat::Packets;
  const TCaptureResult nitOnly = (flags & 1) ? ReadNitSections(capture, options) : ReadNitCapture(capture, options);
  options.WithSdt = true;
  const TCaptureResult r = (flags & 1) ? ReadNitSections(capture, options) : ReadNitCapture(capture, options);
  FUZZ_CHECK(r.Run == nitOnly.Run && r.Networks == nitOnly.Networks && r.Error == nitOnly.Error);
  FUZZ_CHECK(nitOnly.Sdt.empty());
  bool settled = false;
  FUZZ_CHECK(ReadInPieces(format, capture, options, flags >> 2, settled) == r);

  FUZZ_CHECK(r.Sdt.size() <= kMaxSdtSubTables);
  std::set<std::tuple<uint8_t, uint16_t, uint16_t>> seen;
  size_t bytes = 0;
  for (const TSdtSubTable& t : r.Sdt) {
    FUZZ_CHECK(t.TableID == kTableIdSdtActual || t.TableID == kTableIdSdtOther);
    FUZZ_CHECK(seen.emplace(t.TableID, t.TransportStreamID, t.OriginalNetworkID).second);
    FUZZ_CHECK(!t.Sections.empty() && t.Sections.size() <= 256);
    for (size_t i = 0; i < t.Sections.size(); ++i) {
      const Bytes& s = t.Sections[i];
      bytes += s.size();
      FUZZ_CHECK(s.size() >= 15 && s.size() <= 1024);
      FUZZ_CHECK(s[0] == t.TableID && (s[1] & 0x80) && (s[5] & 0x01));
      FUZZ_CHECK(((s[1] & 0x0F) << 8 | s[2]) + 3 == static_cast<int>(s.size()));
      FUZZ_CHECK(U16(s, 3) == t.TransportStreamID && U16(s, 8) == t.OriginalNetworkID);
      FUZZ_CHECK(((s[5] >> 1) & 0x1F) == t.Version && s[6] == i && s[7] == t.Sections.size() - 1);
      FUZZ_CHECK(CalcCRC32(s.data(), s.size(), kCrcInit) == 0);
    }
  }
  FUZZ_CHECK(bytes <= kMaxSdtBytes);
  if (settled) {
    // Every stream of the chosen NIT has its SDT.
    FUZZ_CHECK(r.Ok() && r.Run->TableID == kTableIdNitActual);
    TNIT nit;
    TDecodeContext scratch;
    if (LoadCaptureRun(nit, *r.Run, scratch))
      for (int i = 0; i < nit.Actual()->Sections(); ++i)
        for (const auto& e : nit.Actual()->Section(i)->TSEntry)
          FUZZ_CHECK(seen.contains({kTableIdSdtActual, e->TSID(), e->OrgNetID()}) ||
                     seen.contains({kTableIdSdtOther, e->TSID(), e->OrgNetID()}));
  }

  // Each sub-table decodes to sections that encode back to what was received, the same
  // way twice: a decode leaves nothing behind.
  TSDT sdt;
  TDecodeContext decode;
  LoadSdtSubTables(sdt, r.Sdt, decode);
  FUZZ_CHECK(sdt.TableCount() <= static_cast<int>(r.Sdt.size()));
  for (int i = 0; i < sdt.TableCount(); ++i) {
    const TSDTTable& table = *sdt.Table(i);
    const auto same = std::find_if(r.Sdt.begin(), r.Sdt.end(), [&](const TSdtSubTable& t) {
      return t.TableID == table.TableIdent().TableID && t.TransportStreamID == table.TableIdent().AddID &&
             t.OriginalNetworkID == table.Section(0)->OriginalNetworkID();
    });
    FUZZ_CHECK(same != r.Sdt.end() && table.Sections() == static_cast<int>(same->Sections.size()));
    for (int j = 0; j < table.Sections(); ++j) {
      const Bytes& received = same->Sections[static_cast<size_t>(j)];
      Bytes encoded;
      try {
        encoded = table.Section(j)->SectionData();
      } catch (const EncodeError&) {
        continue;
      }
      FUZZ_CHECK(encoded.size() == received.size() + 1);
      FUZZ_CHECK(std::equal(received.begin(), received.begin() + 11, encoded.begin() + 1));
      FUZZ_CHECK(std::equal(received.end() - 4, received.end(), encoded.end() - 4));
      TSDSection again;
      TDecodeContext scratch;
      FUZZ_CHECK(again.Decode(ByteView(encoded).subspan(1), scratch) == TSDSection::DecodeResult::Ok);
      FUZZ_CHECK(again.SectionData() == encoded);
    }
  }
  TDecodeContext again;
  const TServiceInfos services = ServiceInfos(r.Sdt, again);
  FUZZ_CHECK(again.Diagnostics == decode.Diagnostics);
  FUZZ_CHECK(services == ServiceInfos(sdt));
  for (const auto& [key, info] : services)
    FUZZ_CHECK(seen.contains({kTableIdSdtActual, key.TransportStreamID, key.OriginalNetworkID}) ||
               seen.contains({kTableIdSdtOther, key.TransportStreamID, key.OriginalNetworkID}));
  FUZZ_CHECK(fuzz::Recorded().shown.empty());
  return 0;
}
