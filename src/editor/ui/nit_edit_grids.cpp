#include "editor/ui/nit_edit_grids.h"

#include <QHeaderView>
#include <algorithm>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "editor/ui/grid_model.h"
#include "editor/ui/grid_view.h"
#include "editor/ui/service_icons.h"
#include "editor/ui/t2_cells_form.h"

namespace quillon {

namespace {

TGridView* MakeView(QWidget* parent, const char* name, TGridModel* model, bool sortable) {
  auto* view = new TGridView(parent);
  view->setObjectName(name);
  view->setModel(model);
  view->SetSortable(sortable);
  return view;
}

}  // namespace

TNitEditGrids::TNitEditGrids(TNitEditor& editor, QWidget* parent)
    : QObject(parent),
      editor_(editor),
      cableTable_(editor, TNetworkType::Cable),
      terrestTable_(editor, TNetworkType::Terrestrial),
      serviceTable_(editor) {
  cableModel_ = new TGridModel(cableTable_, {}, this);
  terrestModel_ = new TGridModel(terrestTable_, {}, this);
  serviceModel_ = new TGridModel(serviceTable_, ServiceImages(), this);
  cableView_ = MakeView(parent, "vtCableDescr", cableModel_, true);
  terrestView_ = MakeView(parent, "vtTerrestDescr", terrestModel_, true);
  serviceView_ = MakeView(parent, "vtServices", serviceModel_, true);
  cableView_->SetColumnWidths({54, 54, 54, 64, 92, 72, 76});
  // The DVB-T columns, then System, PLP-ID, T2-System-ID, SISO/MISO, Weitere Freq., TFS;
  // the cells column takes the rest.
  terrestView_->SetColumnWidths({54, 54, 54, 64, 70, 116, 38, 38, 88, 214, 86, 86, 66, 100, 64, 52, 90, 76, 86, 40});
  // The channel-list column, when shown, keeps its width and the grid scrolls to it.
  serviceView_->horizontalHeader()->setStretchLastSection(false);
  serviceView_->SetColumnWidths({168, 70, 60, 96, 124, 160});
  for (TGridView* v : {cableView_, terrestView_}) v->setColumnHidden(TStreamGridTable::kNetIDColumn, true);
  serviceView_->setColumnHidden(TServiceGridTable::kChannelList, true);

  for (TGridView* v : {cableView_, terrestView_})
    connect(v, &TGridView::CurrentRecordChanged, this, &TNitEditGrids::StreamFocusChanged);
  connect(serviceView_, &TGridView::CurrentRecordChanged, this, &TNitEditGrids::FocusChanged);
  for (TGridModel* m : {cableModel_, terrestModel_, serviceModel_})
    connect(m, &TGridModel::CellEdited, this, &TNitEditGrids::Edited);
  // Both stream grids and the services grid look the marks up by record.
  for (TGridModel* m : {cableModel_, terrestModel_})
    m->SetMarks([this](int record, int column) { return marks_.StreamCell(record, column); });
  serviceModel_->SetMarks([this](int record, int column) {
    return marks_.ServiceCell(serviceTable_.StreamRecord(), record, column);
  });
  // A list cell cannot be edited in place; a double click or Return opens its dialog.
  connect(terrestView_, &QAbstractItemView::doubleClicked, this, &TNitEditGrids::OpenListCell);
  terrestView_->installEventFilter(this);
}

TNitEditGrids::~TNitEditGrids() = default;

TGridView* TNitEditGrids::StreamGrid() const {
  return editor_.NetworkType() == TNetworkType::Terrestrial ? terrestView_ : cableView_;
}

TGridModel* TNitEditGrids::StreamModel() const {
  return editor_.NetworkType() == TNetworkType::Terrestrial ? terrestModel_ : cableModel_;
}

int32_t TNitEditGrids::FocusedStream() const { return StreamGrid()->CurrentRecord(); }
int32_t TNitEditGrids::FocusedService() const { return serviceView_->CurrentRecord(); }

void TNitEditGrids::ShowStreams() {
  for (TGridView* v : {cableView_, terrestView_}) {
    QSignalBlocker block(v);
    v->GridModel()->Reload();
  }
  StreamGrid()->SetCurrentRecord(editor_.SelectedRow());
  ShowServices();
}

void TNitEditGrids::ShowServices() {
  {
    QSignalBlocker block(serviceView_);
    serviceTable_.SetStream(FocusedStream());
    serviceModel_->Reload();
  }
  emit FocusChanged();
}

void TNitEditGrids::ServiceAdded() {
  {
    QSignalBlocker block(serviceView_);
    serviceTable_.ServiceAppended();
    serviceModel_->Reload();
    const int32_t added = static_cast<int32_t>(serviceTable_.RowCount()) - 1;
    serviceView_->SetCurrentRecord(added >= 0 ? static_cast<int32_t>(serviceTable_.RecordAt(static_cast<size_t>(added))) : -1);
  }
  emit FocusChanged();
}

void TNitEditGrids::ServiceRemoved(int32_t record) {
  {
    QSignalBlocker block(serviceView_);
    if (record >= 0) serviceTable_.ServiceRemoved(static_cast<size_t>(record));
    serviceModel_->Reload();
  }
  emit FocusChanged();
}

void TNitEditGrids::StreamFocusChanged(int record) {
  editor_.SetSelectedRow(record);
  ShowServices();
}

const TStreamGridTable& TNitEditGrids::StreamTable() const {
  return editor_.NetworkType() == TNetworkType::Terrestrial ? terrestTable_ : cableTable_;
}

int TNitEditGrids::StreamColumn(const TFindingPlace& place) const {
  if (place.Stream < 0 || place.Field.empty()) return -1;
  const int column = StreamTable().ColumnOfKey(static_cast<size_t>(place.Stream), place.Field);
  return column >= 0 && !StreamGrid()->isColumnHidden(column) ? column : -1;
}

int TNitEditGrids::ServiceColumn(const TFindingPlace& place) const {
  const int column = TServiceGridTable::ColumnOfKey(place.Field);
  return column >= 0 && !serviceView_->isColumnHidden(column) ? column : -1;
}

void TNitEditGrids::ShowFindings(const std::vector<TFinding>& findings) {
  marks_.Assign(
      editor_.Project(), findings, [this](const TFindingPlace& p) { return StreamColumn(p); },
      [this](const TFindingPlace& p) { return ServiceColumn(p); });
  for (TGridModel* m : {cableModel_, terrestModel_, serviceModel_}) m->Refresh();
}

bool TNitEditGrids::GoTo(const TFindingPlace& place) {
  if (place.Scope != TFindingScope::Stream && place.Scope != TFindingScope::Service) return false;
  TGridView* streams = StreamGrid();
  const int streamRow = StreamModel()->RowOfRecord(place.Stream);
  if (streamRow < 0) return false;
  const bool onStream = place.Scope == TFindingScope::Stream;
  const int streamColumn = onStream ? std::max(StreamColumn(place), 0) : std::max(streams->currentIndex().column(), 0);
  // Through the selection, as a click: the services grid follows the stream.
  const QModelIndex streamCell = StreamModel()->index(streamRow, streamColumn);
  streams->selectionModel()->setCurrentIndex(streamCell,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  streams->scrollTo(streamCell);
  if (onStream) {
    streams->setFocus();
    return true;
  }
  const int serviceRow = serviceModel_->RowOfRecord(place.Service);
  if (serviceRow < 0) return false;
  const QModelIndex serviceCell = serviceModel_->index(serviceRow, std::max(ServiceColumn(place), 0));
  serviceView_->selectionModel()->setCurrentIndex(serviceCell,
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  serviceView_->scrollTo(serviceCell);
  serviceView_->setFocus();
  return true;
}

void TNitEditGrids::FollowHDOption(bool checked) {
  if (checked == hdChecked_) return;
  hdChecked_ = checked;
  serviceView_->setColumnHidden(TServiceGridTable::kHDLCN, !checked);
}

void TNitEditGrids::FollowVariant(TLcnVariant variant) {
  serviceView_->setColumnHidden(TServiceGridTable::kChannelList, variant != TLcnVariant::NorDigV2);
}

bool TNitEditGrids::OpenListCell(const QModelIndex& index) {
  const int record = terrestModel_->RecordAt(index.row());
  if (record < 0 || !terrestTable_.ListField(static_cast<size_t>(record), index.column())) return false;
  if (editor_.Stream(static_cast<size_t>(record))->Kind() != TDeliveryKind::T2) return false;
  TT2CellsForm form(terrestView_->window(), editor_, static_cast<size_t>(record));
  form.exec();
  if (form.Applied()) {
    terrestModel_->Refresh();
    emit Edited();
  }
  return true;
}

bool TNitEditGrids::eventFilter(QObject* watched, QEvent* event) {
  // Return also reaches the grid from a cell editor it ends; only the grid's own counts.
  if (watched == terrestView_ && event->type() == QEvent::KeyPress && !terrestView_->IsEditing()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && OpenListCell(terrestView_->currentIndex())) return true;
  }
  return QObject::eventFilter(watched, event);
}

void TNitEditGrids::SetHeaders(const QStringList& cable, const QStringList& terrestrial, const QStringList& services) {
  cableModel_->SetHeaders(cable);
  terrestModel_->SetHeaders(terrestrial);
  serviceModel_->SetHeaders(services);
}

}  // namespace quillon
