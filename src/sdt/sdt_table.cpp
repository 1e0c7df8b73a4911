/*
 * Decodes SDT sections into TSDSection objects and gathers the actual and other sub-tables into a
 * TSDT container. TSDT::AddRPages clears the container, then builds one TSDTTable for each
 * matching SDT record and keeps each one that accepts its pages. ParseSections decodes slot by
 * slot and stops at the first section that is missing or belongs to another sub-table. Unknown-tag
 * reporting is switched off while the tables load and is done once at the end.
 */
#include "sdt/sdt_table.h"

#include "descriptors/descriptor.h"

namespace quillon {

TSDTTable::TSDTTable(uint8_t tableId) {
  TTableIdent ident = TableIdent();
  ident.TableID = tableId;
  SetTableIdent(ident);
}

int TSDTTable::ParseSections(TDecodeContext& context) {
  context.CurrentPrivSpec = kNoPrivSpec;
  if (context.ReportUnknownTags) context.UnknownTags.clear();

  if (!TakeFirstPacketHeader(kSdtPID)) return -1;

  int result = 0;
  // Stops at FLastSec or kMaxSections, whichever comes first; for example, FLastSec 2 decodes
  // slots 0, 1 and 2.
  for (int j = 0; j <= FLastSec && j < kMaxSections; ++j) {
    auto section = std::make_unique<TSDSection>();
    TSDSection* s = section.get();
    NoteSlot(j);
    // The section goes into its slot before decoding, so a later break leaves it in place; s stays
    // valid because only ownership moves.
    FSec[j] = std::move(section);
    Bytes data;
    GetSectionData(j, data, context);
    // An empty slot means the section was never received, so the whole table counts as
    // undecodable.
    if (data.empty()) {
      result = -1;
      break;
    }
    TSDSection::DecodeResult r = s->Decode(data, context);
    // Returns before AddUnknownTagReport, so this case gives no report.
    if (r == TSDSection::DecodeResult::DescriptorFailed) return -1;
    // Sections of several sub-tables in one table would give their services the wrong
    // transport stream.
    if (r == TSDSection::DecodeResult::Undecodable || s->TableID() != FTableIdent.TableID ||
        (j > 0 && (s->TransportStreamID() != Section(0)->TransportStreamID() ||
                   s->OriginalNetworkID() != Section(0)->OriginalNetworkID()))) {
      result = -1;
      break;
    }
    // Ends as the last decoded section's stream, which the check above keeps equal to section 0's.
    FTableIdent.AddID = s->TransportStreamID();
    // A bad CRC counts one error, but the section is still kept.
    if (!s->CRCOK()) ++result;
  }
  AddUnknownTagReport(context);
  return result;
}

TSDT::TSDT() { FSIType = TSITableType::sittSDT; }

void TSDT::Delete() {
  FTables.clear();
  FDescription.clear();
}

bool TSDT::AddRPages(const TRPageInfoArr& infos, TDecodeContext& context) {
  Delete();
  const bool report = context.ReportUnknownTags;
  // Off so that no single table reports on its own; it is restored below and reported once for all
  // tables.
  context.ReportUnknownTags = false;
  if (report) context.UnknownTags.clear();
  bool result = true;
  for (const auto& info : infos) {
    if (!info || info->TableIdent.PID != kSdtPID) continue;
    const uint8_t tableId = info->TableIdent.TableID;
    if (tableId != kTableIdSdtActual && tableId != kTableIdSdtOther) continue;
    auto table = std::make_unique<TSDTTable>(tableId);
    if (!table->AddRPages(info->RPages, kAnyAddID, context)) {
      result = false;
      // A refused record is dropped, but the records after it are still tried.
      continue;
    }
    FTables.push_back(std::move(table));
    FDescription.push_back(tableId == kTableIdSdtActual ? "SDT - Actual Transport Stream"
                                                        : "SDT - Other Transport Stream");
  }
  context.ReportUnknownTags = report;
  AddUnknownTagReport(context);
  return result;
}

}  // namespace quillon
