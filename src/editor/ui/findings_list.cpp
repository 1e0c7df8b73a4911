/*
 * A read-only, single-selection list with one top-level item per finding and no child rows.
 * SetFindings rebuilds every item from the findings each time and keeps the current row by its
 * index. itemActivated maps the chosen item back to its index in the findings vector, which is
 * what FindingActivated reports.
 */
#include "editor/ui/findings_list.h"

#include <QHeaderView>

#include "editor/ui/finding_style.h"

namespace quillon {

TFindingsList::TFindingsList(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(kColumnCount);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAlternatingRowColors(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  header()->setStretchLastSection(true);
  header()->setSectionsMovable(false);
  setColumnWidth(kSeverity, 84);
  // Room for the place of a service, the longest there is.
  setColumnWidth(kPlace, fontMetrics().horizontalAdvance("Transportstrom 10 (TSID 0x0000), Service 0x0000") + 12);
  // Double click and Return: the style decides whether a single click also activates.
  connect(this, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { emit FindingActivated(indexOfTopLevelItem(item)); });
}

void TFindingsList::SetFindings(const TNitProject& project, const std::vector<TFinding>& findings) {
  // The current row is remembered by position, not by finding: after a new check the same row
  // number is chosen again if the list is still that long.
  const int current = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
  // Updates are off while the list is cleared and refilled, so it repaints once.
  setUpdatesEnabled(false);
  clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(findings.size()));
  for (const TFinding& f : findings) {
    auto* item = new QTreeWidgetItem;
    item->setText(kSeverity, QString::fromStdString(SeverityText(f.Severity)));
    item->setIcon(kSeverity, FindingIcon(f.Severity));
    item->setBackground(kSeverity, FindingBackground(f.Severity));
    item->setForeground(kSeverity, FindingForeground());
    const QString place = QString::fromStdString(PlaceText(project, f.Where));
    item->setText(kPlace, place);
    item->setToolTip(kPlace, place);
    const QString text = QString::fromStdString(f.Text);
    item->setText(kText, text);
    item->setToolTip(kText, text);
    items << item;
  }
  // Adding all items at once, in the findings' order, keeps each item's index equal to its
  // finding's index.
  addTopLevelItems(items);
  if (current >= 0 && current < topLevelItemCount())
    setCurrentItem(topLevelItem(current));
  setUpdatesEnabled(true);
}

void TFindingsList::Clear() { clear(); }

void TFindingsList::SetHeaders(const QStringList& headers) { setHeaderLabels(headers); }

}  // namespace quillon
