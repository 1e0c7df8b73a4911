/*
 * Holds the NIT's two tables. TNIT keeps the actual-network table at index 0 and the other-network
 * table at index 1, and routes received page records to them by table_id. Each TNITTable grows by
 * appended sections when built and turns its held packets back into TNISection objects when
 * parsed.
 */
#include "nit/nit_table.h"

#include "descriptors/descriptor.h"

namespace quillon {

TNITTable::TNITTable(uint8_t tableId) {
  TTableIdent ident = TableIdent();
  ident.TableID = tableId;
  SetTableIdent(ident);
}

int TNITTable::AddSection(uint8_t secType) {
  // The new section follows the last one: with sections 0..2 it is 3, and all four then carry
  // last_section_number 3.
  int index = FLastSec + 1;
  if (index >= kMaxSections) return -1;
  auto section = std::make_unique<TNISection>();
  section->SetTableID(secType);
  section->SetSectionNumber(static_cast<uint8_t>(index));
  SetSection(index, std::move(section));
  for (int i = 0; i <= index; ++i)
    if (FSec[i]) FSec[i]->SetLastSectionNumber(static_cast<uint8_t>(index));
  return index;
}

int TNITTable::ParseSections(TDecodeContext& context) {
  context.CurrentPrivSpec = kNoPrivSpec;
  if (context.ReportUnknownTags) context.UnknownTags.clear();

  if (!TakeFirstPacketHeader(kNitPID)) return -1;

  int result = 0;
  for (int j = 0; j <= FLastSec && j < kMaxSections; ++j) {
    auto section = std::make_unique<TNISection>();
    TNISection* s = section.get();
    // Stored directly: SetSection would move the last section number while we walk it.
    NoteSlot(j);
    FSec[j] = std::move(section);
    Bytes data;
    GetSectionData(j, data, context);
    if (data.empty()) {
      result = -1;
      break;
    }
    TNISection::DecodeResult r = s->Decode(data, context);
    // This returns at once, so a descriptor failure gets no unknown-tag report. An empty or
    // undecodable section instead breaks out of the loop and is still reported.
    if (r == TNISection::DecodeResult::DescriptorFailed) return -1;
    if (r == TNISection::DecodeResult::Undecodable) {
      result = -1;
      break;
    }
    // Each decoded section overwrites the table's extra identifier, so the last section's
    // network_id is what remains.
    FTableIdent.AddID = s->NetworkID();
    if (!s->CRCOK()) ++result;
  }
  AddUnknownTagReport(context);
  return result;
}

TNIT::TNIT() {
  FSIType = TSITableType::sittNIT;
  FTables.push_back(std::make_unique<TNITTable>(kTableIdNitActual));
  FTables.push_back(std::make_unique<TNITTable>(kTableIdNitOther));
  FDescription = {"NIT - Actual Network", "NIT - Other Network"};
}

void TNIT::Delete() { Clear(-1); }

bool TNIT::AddRPages(const TRPageInfoArr& infos, TDecodeContext& context) {
  bool result = true, actualSeen = false, otherSeen = false;
  for (const auto& info : infos) {
    if (!info || info->TableIdent.PID != kNitPID) continue;
    if (info->TableIdent.TableID == kTableIdNitActual) {
      // The call comes before &&, so each matching record is added even after an earlier one
      // failed.
      if (TBasicTable* t = GetTable(0)) result = t->AddRPages(info->RPages, kAnyAddID, context) && result;
      actualSeen = true;
    } else if (info->TableIdent.TableID == kTableIdNitOther) {
      if (TBasicTable* t = GetTable(1)) result = t->AddRPages(info->RPages, kAnyAddID, context) && result;
      otherSeen = true;
    }
    // Records are added until both table_ids have been seen, so a second record of one table_id
    // met before that is added too.
    if (actualSeen && otherSeen) break;
  }
  return result;
}

}  // namespace quillon
