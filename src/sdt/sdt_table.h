#pragma once
// The SDT as a table of up to 256 sections (one sub-table: table_id, transport stream and
// original network), and as the container of every sub-table received, actual and other.
#include <cstdint>

#include "core/basic_table.h"
#include "core/si_table.h"
#include "sdt/sd_section.h"

namespace quillon {

class TSDTTable : public TBasicTable {
 public:
  explicit TSDTTable(uint8_t tableId);

  // Decodes the held packets; the number of CRC errors, or -1 when undecodable (also
  // when the sections disagree on table_id, transport stream or original network).
  // Unless a descriptor could not be taken, ends with the report of the unknown tags (see
  // AddUnknownTagReport).
  int ParseSections(TDecodeContext& context) override;

  TSDSection* Section(int index) const { return static_cast<TSDSection*>(GetSection(index)); }
};

class TSDT : public TSITable {
 public:
  TSDT();

  // Removes every sub-table.
  void Delete() override;
  // One table for each record of PID 0x0011 with table_id 0x42 or 0x46, in record order;
  // a record a table refuses is left out, and the result is then false. The unknown
  // tags of all of them are reported once, at the end.
  bool AddRPages(const TRPageInfoArr& infos, TDecodeContext& context) override;

  TSDTTable* Table(int idx) const { return static_cast<TSDTTable*>(GetTable(idx)); }
};

}  // namespace quillon
