#pragma once
// The findings of the project check as the grids show them: the cell each finding marks
// (and the cell of the other record of a collision), the worst severity there and the
// lines of its tool tip. Places are record indexes, as the grids number their records;
// each grid maps them to its rows itself, so a sorted grid marks the same records.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "check/project_check.h"

namespace quillon {

struct TCellMark {
  TSeverity Severity = TSeverity::Note;  // the worst of its findings
  std::vector<size_t> Findings;          // indexes into the findings, in their order
  // One line a finding: "Fehler: <text>"; where the cell is the other record of a
  // collision, the finding's own place comes before its text.
  std::string ToolTip;
};

struct TFindingCounts {
  size_t Errors = 0, Warnings = 0, Notes = 0;
  bool operator==(const TFindingCounts&) const = default;
};
TFindingCounts CountFindings(const std::vector<TFinding>& findings);

class TFindingMarks {
 public:
  // The grid column a stream's or a service's place shows in: its field's column, or -1
  // for the record as a whole (no field, or a field whose column is not shown).
  using TColumnOf = std::function<int(const TFindingPlace&)>;

  // Marks of stream and service places; network and channel-list places mark no cell. A
  // mark of a whole record shows in column 0.
  void Assign(const TNitProject& project, const std::vector<TFinding>& findings, const TColumnOf& streamColumn,
              const TColumnOf& serviceColumn);
  void Clear() { marks_.clear(); }
  bool Empty() const { return marks_.empty(); }

  // The mark of a cell of the stream grid (`stream` a record index) or of the services
  // grid (`service` an index in that stream's services), or nullptr.
  const TCellMark* StreamCell(int32_t stream, int column) const;
  const TCellMark* ServiceCell(int32_t stream, int32_t service, int column) const;

 private:
  using TKey = std::tuple<int32_t, int32_t, int>;  // stream, service (-1: the stream's row), column
  void Mark(const TNitProject& project, const TFinding& finding, size_t index, const TFindingPlace& place, bool other,
            const TColumnOf& streamColumn, const TColumnOf& serviceColumn);

  std::map<TKey, TCellMark> marks_;
};

}  // namespace quillon
