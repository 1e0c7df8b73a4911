/*
 * Maps each SDT service, keyed by original network, transport stream and service id, to its name
 * and type. LoadSdtSubTables packs each captured sub-table into a page record for TSDT::AddRPages.
 * ServiceInfos then reads the actual tables before the other tables, so try_emplace keeps the
 * actual description. FindService looks a key up in that map.
 */
#include "sdt/service_info.h"

#include "descriptors/service.h"

namespace quillon {

namespace {

void AddServices(const TSDTTable& table, TServiceInfos& out) {
  for (int i = 0; i < table.Sections(); ++i) {
    const TSDSection* section = table.Section(i);
    // Skips a slot that holds no section.
    if (!section) continue;
    for (const auto& service : section->Services) {
      for (const auto& d : service->Descriptors) {
        const auto* sd = dynamic_cast<const TServiceDescriptor*>(d.get());
        if (!sd) continue;
        // The first table to describe a service keeps it: actual tables are read first.
        out.try_emplace({section->OriginalNetworkID(), section->TransportStreamID(), service->ServiceID()},
                        TServiceInfo{sd->ServiceNameUni, sd->ServiceType});
        // Only the first service descriptor in a service's loop counts.
        break;
      }
    }
  }
}

}  // namespace

TServiceInfos ServiceInfos(const TSDT& sdt) {
  TServiceInfos out;
  // Two passes over the tables, actual first, so an other table cannot replace a key an actual
  // table already filled.
  for (uint8_t tableId : {kTableIdSdtActual, kTableIdSdtOther})
    for (int i = 0; i < sdt.TableCount(); ++i)
      if (const TSDTTable* t = sdt.Table(i); t->TableIdent().TableID == tableId) AddServices(*t, out);
  return out;
}

TServiceInfos ServiceInfos(const std::vector<TSdtSubTable>& subTables, TDecodeContext& context) {
  TSDT sdt;
  LoadSdtSubTables(sdt, subTables, context);
  // The load result is not checked; a refused sub-table simply adds no services.
  return ServiceInfos(sdt);
}

const TServiceInfo* FindService(const TServiceInfos& services, uint16_t originalNetworkId, uint16_t transportStreamId,
                                uint16_t serviceId) {
  const auto found = services.find({originalNetworkId, transportStreamId, serviceId});
  return found == services.end() ? nullptr : &found->second;
}

bool LoadSdtSubTables(TSDT& sdt, const std::vector<TSdtSubTable>& subTables, TDecodeContext& context) {
  TRPageInfoArr infos;
  for (const TSdtSubTable& t : subTables) {
    // AddRPageInfo returns an index into infos for the record keyed by PID, table_id and transport
    // stream.
    TRPageInfo& info = *infos[static_cast<size_t>(AddRPageInfo({kSdtPID, t.TableID, 0, t.TransportStreamID}, infos))];
    info.RPages = PackSections(t.Sections, kSdtPID);
    info.SetSectionCount(static_cast<int>(t.Sections.size()));
    // Every packed section is marked as read.
    for (size_t i = 0; i < t.Sections.size(); ++i) info.SetSectionRead(static_cast<int>(i), true);
  }
  return sdt.AddRPages(infos, context);
}

}  // namespace quillon
