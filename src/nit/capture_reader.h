#pragma once
// Reads a NIT from a capture: 188-byte transport packets, or raw sections laid end to
// end. A capture repeats every section many times, may begin in the middle of one and
// may have lost packets, while a table expects the packets of one run of one table.
// The reader therefore reassembles and checks every section itself, keeps the first
// complete run of one table and packs it again the way the export does. Asked to, it
// collects the SDT sub-tables of the same capture in the same pass.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/rpages.h"
#include "platform/bytes.h"
#include "platform/message_table.h"

namespace quillon {

// Why a capture gave no NIT, with the German defaults.
enum class CaptureMsg { NoNitOfNetwork, NoNit };

inline constexpr TMessageRow<CaptureMsg> kCaptureMessageRows[] = {
    {CaptureMsg::NoNitOfNetwork, "NoNitOfNetwork", "Keine vollständige NIT des Netzwerks 0x%4.4X gefunden"},
    {CaptureMsg::NoNit, "NoNit", "Keine vollständige NIT gefunden"},
};
using TCaptureMessages = TMessageTable<CaptureMsg, kCaptureMessageRows>;

// In the active language (window "TCaptureReader" of the language file).
const TCaptureMessages& CaptureMessages();

class TNIT;
struct TDecodeContext;

struct TCaptureOptions {
  std::optional<uint16_t> NetworkID;  // none: any network
  // Also collect the SDT: the sub-tables on PID 0x0011 (table_id 0x42 and 0x46 among raw
  // sections). Off, the reader does not look at them at all.
  bool WithSdt = false;
};

// A network met in the capture, for telling the user what there is.
struct TSeenNetwork {
  uint16_t NetworkID = 0;
  uint8_t TableID = 0;    // 0x40 actual, 0x41 other
  bool Complete = false;  // all sections of one version were found
  bool operator==(const TSeenNetwork&) const = default;
};

// One complete table: sections 0..last_section_number of one table_id, network and version.
struct TCaptureRun {
  uint8_t TableID = 0;
  uint16_t NetworkID = 0;
  uint8_t Version = 0;
  std::vector<Bytes> Sections;  // in section order, table_id to CRC_32
  // The sections packed afresh on PID 0x0010: each starts a packet with pointer 0,
  // continuity counters run over the whole table.
  TRPages RPages;
  bool operator==(const TCaptureRun&) const = default;
};

// One complete SDT sub-table: sections 0..last_section_number of one table_id, transport
// stream, original network and version.
struct TSdtSubTable {
  uint8_t TableID = 0;  // 0x42 actual, 0x46 other transport stream
  uint16_t TransportStreamID = 0;
  uint16_t OriginalNetworkID = 0;
  uint8_t Version = 0;
  std::vector<Bytes> Sections;  // in section order, table_id to CRC_32
  bool operator==(const TSdtSubTable&) const = default;
};

// At most this many SDT sub-tables are kept, holding at most kMaxSdtBytes together (an SDT
// of a whole satellite position takes well under a tenth of it); sub-tables beyond are not
// collected.
inline constexpr size_t kMaxSdtSubTables = 1024;
inline constexpr size_t kMaxSdtBytes = size_t{8} << 20;

struct TCaptureResult {
  std::optional<TCaptureRun> Run;
  std::vector<TSeenNetwork> Networks;  // in order of first appearance
  std::string Error;                   // set when there is no run
  // With TCaptureOptions::WithSdt: the first complete run of every SDT sub-table (table_id,
  // transport_stream_id, original_network_id), in the order they were completed. The NIT's
  // part of the result is the same with or without it.
  std::vector<TSdtSubTable> Sdt;
  bool Ok() const { return Run.has_value(); }
  bool operator==(const TCaptureResult&) const = default;
};

// Which run is taken: among the complete runs of the requested network (or of any
// network), an NIT actual before an NIT other, then the one completed first.
// Only sections that pass every check count: table_id 0x40 or 0x41, syntax indicator
// set, current (not next), section_length 13..1021, section_number within
// last_section_number, CRC_32 right. SDT sections pass the same checks with table_id 0x42
// or 0x46 and section_length 12..1021; a section of another version or section count
// starts its sub-table's run afresh (the table changed on air), and once a sub-table is
// complete nothing later replaces it.

enum class TCaptureFormat { Packets, Sections };

// Reads a capture piece by piece, as it comes from a file or a pipe, with the results the
// whole capture in memory would give. It keeps only what is still undecided: less than a
// packet and a byte of the last piece (less than a section for raw sections), the section
// in progress and the runs.
class TCaptureReader {
 public:
  explicit TCaptureReader(TCaptureFormat format, TCaptureOptions options = {});
  ~TCaptureReader();
  TCaptureReader(TCaptureReader&&) noexcept;
  TCaptureReader& operator=(TCaptureReader&&) noexcept;

  // The next bytes of the capture, in pieces of any size; read in place.
  void Feed(ByteView bytes);
  // A complete NIT actual (of the network asked for, if any) is there: nothing later
  // could take its place, so the caller may stop feeding. Only the list of networks
  // would still grow.
  // With the SDT asked for, also every SDT sub-table met so far is complete and every
  // transport stream that NIT lists has a complete SDT sub-table (actual or other) of its
  // transport_stream_id and original_network_id. Later bytes could then only add
  // sub-tables no stream of that NIT waits for, or a second one (actual beside other) of a
  // stream that has one. A capture that never gets there (a stream whose SDT is not on
  // air, a sub-table never completed, more sub-tables than are kept, a NIT whose loops do
  // not fill its sections as their lengths say) is read to its end.
  // Once true, it stays true until Finish.
  bool Settled() const;
  // The end of the capture: the result the whole capture gives. The reader starts
  // afresh after it.
  TCaptureResult Finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Transport packets: only PID 0x0010; packets without sync byte are skipped until the
// next one, a trailing partial packet is ignored. A lost, errored or scrambled packet
// costs the section in progress; a repeated packet (same counter) is ignored.
TCaptureResult ReadNitCapture(ByteView packets, const TCaptureOptions& options = {});
// Sections end to end without packets; 0xFF bytes between them are stuffing.
TCaptureResult ReadNitSections(ByteView sections, const TCaptureOptions& options = {});

// Empties the container and hands the run to its table (0 for 0x40, 1 for 0x41) as a
// received page record, decoded under `context`. False when the table refuses it (a
// descriptor it cannot take). A run passed as an rvalue gives its packets over instead
// of having them copied.
bool LoadCaptureRun(TNIT& nit, TCaptureRun run, TDecodeContext& context);

}  // namespace quillon
