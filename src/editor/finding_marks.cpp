/*
 * Turns the project check's findings into marks on the cells of the stream and service grids, and
 * counts findings by severity. Assign clears the map, then calls Mark for each finding's own place
 * and, when it differs, for its other place. Mark turns a place into a key of stream, service (-1
 * for the stream's own row) and column, then folds the finding into that cell's severity, index
 * list and tool tip. StreamCell and ServiceCell only look keys up, so they see what the last
 * Assign built.
 */
#include "editor/finding_marks.h"

#include <algorithm>

#include "platform/text.h"

namespace quillon {

TFindingCounts CountFindings(const std::vector<TFinding>& findings) {
  TFindingCounts counts;
  for (const TFinding& f : findings) {
    switch (f.Severity) {
      case TSeverity::Error: ++counts.Errors; break;
      case TSeverity::Warning: ++counts.Warnings; break;
      case TSeverity::Note: ++counts.Notes; break;
    }
  }
  return counts;
}

void TFindingMarks::Assign(const TNitProject& project, const std::vector<TFinding>& findings,
                           const TColumnOf& streamColumn, const TColumnOf& serviceColumn) {
  marks_.clear();
  // The loop index is the finding's position in `findings`; it is what a mark stores and what Mark
  // checks for duplicates.
  for (size_t i = 0; i < findings.size(); ++i) {
    const TFinding& f = findings[i];
    Mark(project, f, i, f.Where, false, streamColumn, serviceColumn);
    // The other record is marked with `other` set, so its tool-tip line also names the finding's
    // own place.
    if (f.Also && !(*f.Also == f.Where)) Mark(project, f, i, *f.Also, true, streamColumn, serviceColumn);
  }
}

void TFindingMarks::Mark(const TNitProject& project, const TFinding& finding, size_t index,
                         const TFindingPlace& place, bool other, const TColumnOf& streamColumn,
                         const TColumnOf& serviceColumn) {
  // A place whose stream index is outside the project's streams marks nothing.
  if (place.Stream < 0 || static_cast<size_t>(place.Stream) >= project.Streams.size()) return;
  int column = -1;
  int32_t service = -1;
  if (place.Scope == TFindingScope::Stream) {
    // Without a column function the mark is for the whole record (-1).
    column = streamColumn ? streamColumn(place) : -1;
  } else if (place.Scope == TFindingScope::Service) {
    const size_t services = project.Streams[static_cast<size_t>(place.Stream)]->ServiceList().size();
    if (place.Service < 0 || static_cast<size_t>(place.Service) >= services) return;
    service = place.Service;
    column = serviceColumn ? serviceColumn(place) : -1;
  } else {
    // Network, channel-list and any other scope mark no cell.
    return;
  }
  // Column -1 is stored as 0, so a whole-record mark shares a cell with findings on column 0's
  // field: on stream 2, places with column -1 and 0 both use key {2, -1, 0}.
  TCellMark& mark = marks_[{place.Stream, service, std::max(column, 0)}];
  // One finding marks a cell once, also when both of its records are there.
  if (std::find(mark.Findings.begin(), mark.Findings.end(), index) != mark.Findings.end()) return;
  // The first finding always sets the severity, whatever the Note default. After that, the smaller
  // severity value replaces it, which the header calls the worst.
  if (mark.Findings.empty() || finding.Severity < mark.Severity) mark.Severity = finding.Severity;
  mark.Findings.push_back(index);
  if (!mark.ToolTip.empty()) mark.ToolTip += '\n';
  // On the other record's cell, the line reads "<severity>: <own place>: <text>"; otherwise it
  // reads "<severity>: <text>".
  mark.ToolTip += other ? Format("%s: %s: %s", SeverityText(finding.Severity).c_str(),
                                 PlaceText(project, finding.Where).c_str(), finding.Text.c_str())
                        : Format("%s: %s", SeverityText(finding.Severity).c_str(), finding.Text.c_str());
}

const TCellMark* TFindingMarks::StreamCell(int32_t stream, int column) const {
  const auto it = marks_.find({stream, -1, column});
  return it == marks_.end() ? nullptr : &it->second;
}

const TCellMark* TFindingMarks::ServiceCell(int32_t stream, int32_t service, int column) const {
  // A negative service is refused here because key -1 belongs to the stream rows.
  if (service < 0) return nullptr;
  const auto it = marks_.find({stream, service, column});
  return it == marks_.end() ? nullptr : &it->second;
}

}  // namespace quillon
