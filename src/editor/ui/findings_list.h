#pragma once
// The list of the project check's findings: severity (icon and colour), place and text,
// one row a finding in the check's order. A double click or Return on a row reports it,
// so the editor can go to where it is.
#include <QStringList>
#include <QTreeWidget>
#include <vector>

#include "check/project_check.h"

namespace quillon {

class TFindingsList : public QTreeWidget {
  Q_OBJECT

 public:
  enum Column : int { kSeverity = 0, kPlace, kText, kColumnCount };

  explicit TFindingsList(QWidget* parent = nullptr);

  // The findings of `project`; the current row stays where it was while there is one.
  void SetFindings(const TNitProject& project, const std::vector<TFinding>& findings);
  void Clear();
  void SetHeaders(const QStringList& headers);

 signals:
  // The index of the finding the user chose.
  void FindingActivated(int index);
};

}  // namespace quillon
