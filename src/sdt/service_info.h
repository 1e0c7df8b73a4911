#pragma once
// What an import takes from the SDT: the name and type of each service, by where it is on
// air. The usual way there:
//
//   TCaptureReader reader(TCaptureFormat::Packets, {.NetworkID = id, .WithSdt = true});
//   ... Feed pieces until reader.Settled() or the end of the capture ...
//   TCaptureResult capture = reader.Finish();
//   TDecodeContext decode;
//   const TServiceInfos services = ServiceInfos(capture.Sdt, decode);
//   if (const TServiceInfo* s = FindService(services, onid, tsid, sid)) ... s->Name, s->Type
#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/decode_context.h"
#include "nit/capture_reader.h"
#include "sdt/sdt_table.h"

namespace quillon {

struct TServiceKey {
  uint16_t OriginalNetworkID = 0;
  uint16_t TransportStreamID = 0;
  uint16_t ServiceID = 0;
  auto operator<=>(const TServiceKey&) const = default;
};

struct TServiceInfo {
  std::u16string Name;  // service_name through the DVB character tables (ServiceNameUni)
  uint8_t Type = 0;     // service_type
  bool operator==(const TServiceInfo&) const = default;
};

using TServiceInfos = std::map<TServiceKey, TServiceInfo>;

// The services the tables describe with a service descriptor (0x48); a service without
// one is not listed. A service described in an actual and in an other table takes the
// actual one's description; within a service's loop the first service descriptor counts.
TServiceInfos ServiceInfos(const TSDT& sdt);

// The same for the sub-tables a capture reader collected, decoded under `context`: its
// diagnostics tell what could not be decoded, and a sub-table that cannot be decoded
// adds no service.
TServiceInfos ServiceInfos(const std::vector<TSdtSubTable>& subTables, TDecodeContext& context);

// The service's name and type, or null when the SDT does not describe it.
const TServiceInfo* FindService(const TServiceInfos& services, uint16_t originalNetworkId, uint16_t transportStreamId,
                                uint16_t serviceId);

// Empties the container and hands it each sub-table as a received page record on PID
// 0x0011, packed as the export packs a table, decoded under `context`. False when a
// table refused one (see TSDT::AddRPages); the others are kept.
bool LoadSdtSubTables(TSDT& sdt, const std::vector<TSdtSubTable>& subTables, TDecodeContext& context);

}  // namespace quillon
