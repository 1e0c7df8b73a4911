/*
 * Owns the network editor's three grids: cable streams, terrestrial streams, and the services of
 * the focused stream. Each is a TGridModel over its own table, kept in step with the TNitEditor.
 * Only one stream grid counts at a time, chosen by the editor's network type. Moving its current
 * record sets the editor's selected row and refills the services grid. Insert, delete, copy, cut
 * and paste act on the grid that last had focus. The event filter catches their keys ahead of
 * window shortcuts. Changes go out through Edited, FocusChanged and EditActionsChanged, and
 * servicesPicked_ tells whether the current services selection came from the user rather than from
 * the code.
 */
#include "editor/ui/nit_edit_grids.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "editor/edit_page.h"
#include "editor/grid_clipboard.h"
#include "platform/dialogs.h"
#include "platform/text.h"

#include "editor/ui/grid_model.h"
#include "editor/ui/grid_view.h"
#include "editor/ui/service_icons.h"
#include "editor/ui/t2_cells_form.h"

namespace quillon {

namespace {

TGridView* MakeView(QWidget* parent, const char* name, TGridModel* model, bool sortable) {
  auto* view = new TGridView(parent);
  view->setObjectName(name);
  // The model is set before SetSortable so that the sort marker can read the table's sort state.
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
  // The models are children of this object, while the views belong to `parent`.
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
  serviceView_->SetColumnWidths({168, 70, 60, 96, 124, 160, 240});
  // The Net ID column is hidden in both stream grids.
  for (TGridView* v : {cableView_, terrestView_}) v->setColumnHidden(TStreamGridTable::kNetIDColumn, true);
  // Starts hidden; FollowVariant shows it for NorDigV2 only.
  serviceView_->setColumnHidden(TServiceGridTable::kChannelList, true);

  for (TGridView* v : {cableView_, terrestView_})
    connect(v, &TGridView::CurrentRecordChanged, this, &TNitEditGrids::StreamFocusChanged);
  // The record argument is dropped. Any move in the services grid is passed on as FocusChanged.
  connect(serviceView_, &TGridView::CurrentRecordChanged, this, &TNitEditGrids::FocusChanged);
  for (TGridModel* m : {cableModel_, terrestModel_, serviceModel_})
    connect(m, &TGridModel::CellEdited, this, &TNitEditGrids::Edited);
  // Both stream grids and the services grid look the marks up by record.
  for (TGridModel* m : {cableModel_, terrestModel_})
    m->SetMarks([this](int record, int column) { return marks_.StreamCell(record, column); });
  serviceModel_->SetMarks([this](int record, int column) {
    // Service marks are looked up under the stream the services table shows at that moment.
    return marks_.ServiceCell(serviceTable_.StreamRecord(), record, column);
  });
  // A list cell cannot be edited in place; a double click or Return opens its dialog.
  connect(terrestView_, &QAbstractItemView::doubleClicked, this, &TNitEditGrids::OpenListCell);
  for (TGridView* v : {cableView_, terrestView_, serviceView_}) {
    v->installEventFilter(this);
    // The selection model exists here because MakeView set the model first. Holders re-check
    // CanCopy and the other actions on each change.
    connect(v->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TNitEditGrids::EditActionsChanged);
  }
  // Every selection of ours ends by clearing the flag again (ShowServices, AddService, ...).
  connect(serviceView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { servicesPicked_ = true; });
  serviceView_->viewport()->installEventFilter(this);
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
    // Blocked so the reset's change of current record is not reported. The editor's selected row
    // is restored right after.
    QSignalBlocker block(v);
    v->GridModel()->Reload();
  }
  // SetCurrentRecord reports nothing, so the services grid is refilled explicitly.
  StreamGrid()->SetCurrentRecord(editor_.SelectedRow());
  ShowServices();
}

void TNitEditGrids::ShowServices() {
  {
    QSignalBlocker block(serviceView_);
    // The table learns the stream before the reset so the new rows belong to it. With no focused
    // stream, -1 is passed.
    serviceTable_.SetStream(FocusedStream());
    serviceModel_->Reload();
  }
  // Right after a refill, nothing on the grid was chosen by the user.
  servicesPicked_ = false;
  emit FocusChanged();
}

void TNitEditGrids::ServiceAdded() {
  {
    QSignalBlocker block(serviceView_);
    serviceTable_.ServiceAppended();
    serviceModel_->Reload();
    // The appended service shows in the last row. An empty table gives -1 here and leaves no row
    // current.
    const int32_t added = static_cast<int32_t>(serviceTable_.RowCount()) - 1;
    serviceView_->SetCurrentRecord(added >= 0 ? static_cast<int32_t>(serviceTable_.RecordAt(static_cast<size_t>(added))) : -1);
  }
  emit FocusChanged();
}

void TNitEditGrids::ServiceRemoved(int32_t record) {
  {
    QSignalBlocker block(serviceView_);
    // A negative record only reloads the grid.
    if (record >= 0) serviceTable_.ServiceRemoved(static_cast<size_t>(record));
    serviceModel_->Reload();
  }
  emit FocusChanged();
}

void TNitEditGrids::StreamFocusChanged(int record) {
  // Keeps the editor's selected row equal to the shown stream grid's current record, -1 when there
  // is none.
  editor_.SetSelectedRow(record);
  ShowServices();
}

const TStreamGridTable& TNitEditGrids::StreamTable() const {
  return editor_.NetworkType() == TNetworkType::Terrestrial ? terrestTable_ : cableTable_;
}

int TNitEditGrids::StreamColumn(const TFindingPlace& place) const {
  // A finding without a stream or a field has no column.
  if (place.Stream < 0 || place.Field.empty()) return -1;
  const int column = StreamTable().ColumnOfKey(static_cast<size_t>(place.Stream), place.Field);
  // A hidden column counts as none, so no hidden cell is marked or jumped to.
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
  // The marks live outside the tables, so every model is redrawn to show them.
  for (TGridModel* m : {cableModel_, terrestModel_, serviceModel_}) m->Refresh();
}

bool TNitEditGrids::GoTo(const TFindingPlace& place) {
  // Findings of any other scope have no place on these grids.
  if (place.Scope != TFindingScope::Stream && place.Scope != TFindingScope::Service) return false;
  TGridView* streams = StreamGrid();
  const int streamRow = StreamModel()->RowOfRecord(place.Stream);
  if (streamRow < 0) return false;
  const bool onStream = place.Scope == TFindingScope::Stream;
  // A stream finding without a shown column goes to column 0. A service finding keeps the stream
  // grid's current column.
  const int streamColumn = onStream ? std::max(StreamColumn(place), 0) : std::max(streams->currentIndex().column(), 0);
  // Through the selection, as a click: the services grid follows the stream.
  const QModelIndex streamCell = StreamModel()->index(streamRow, streamColumn);
  // Setting the current index emits currentRowChanged, which reaches StreamFocusChanged. The
  // services grid is refilled for this stream before the service row is looked up below.
  streams->selectionModel()->setCurrentIndex(streamCell,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  streams->scrollTo(streamCell);
  if (onStream) {
    streams->setFocus();
    return true;
  }
  // Looked up after the refill, so the row belongs to the stream just made current.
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
  // A repeated state does nothing.
  if (checked == hdChecked_) return;
  hdChecked_ = checked;
  serviceView_->setColumnHidden(TServiceGridTable::kHDLCN, !checked);
}

void TNitEditGrids::FollowVariant(TLcnVariant variant) {
  serviceView_->setColumnHidden(TServiceGridTable::kChannelList, variant != TLcnVariant::NorDigV2);
}

bool TNitEditGrids::OpenListCell(const QModelIndex& index) {
  const int record = terrestModel_->RecordAt(index.row());
  // A cell without a list dialog returns false, so Return keeps its usual effect on the grid.
  if (record < 0 || !terrestTable_.ListField(static_cast<size_t>(record), index.column())) return false;
  // Only T2 streams have the cells dialog.
  if (editor_.Stream(static_cast<size_t>(record))->Kind() != TDeliveryKind::T2) return false;
  // Modal on the grid's window. The form works on the editor's stream directly.
  TT2CellsForm form(terrestView_->window(), editor_, static_cast<size_t>(record));
  form.exec();
  // A form closed without applying redraws and reports nothing.
  if (form.Applied()) {
    terrestModel_->Refresh();
    emit Edited();
  }
  return true;
}

namespace {

enum class TRowKey { None, Insert, Delete, Copy, Cut, Paste };

TRowKey RowKey(QKeyEvent* key) {
  if (key->matches(QKeySequence::Copy)) return TRowKey::Copy;
  if (key->matches(QKeySequence::Cut)) return TRowKey::Cut;
  if (key->matches(QKeySequence::Paste)) return TRowKey::Paste;
  // The keypad modifier is ignored so that Insert and Delete on the number block count too.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  // With any other modifier held, such as Shift+Delete, the key is not a row key.
  if (mods != Qt::NoModifier) return TRowKey::None;
  if (key->key() == Qt::Key_Insert) return TRowKey::Insert;
  if (key->key() == Qt::Key_Delete) return TRowKey::Delete;
  return TRowKey::None;
}

}  // namespace

bool TNitEditGrids::eventFilter(QObject* watched, QEvent* event) {
  // A click or a key in the services grid: what is selected then is the user's choice.
  // Keys a cell editor passes on (its Return) do not count.
  if ((watched == serviceView_->viewport() && event->type() == QEvent::MouseButtonPress) ||
      (watched == serviceView_ && event->type() == QEvent::KeyPress && !serviceView_->IsEditing()))
    servicesPicked_ = true;
  auto* view = qobject_cast<TGridView*>(watched);
  // Events of other watched objects, such as the services viewport, stop here after the picked
  // check.
  if (!view || (view != cableView_ && view != terrestView_ && view != serviceView_))
    return QObject::eventFilter(watched, event);
  // active_ remembers the grid that last took focus, and ActiveGrid reads it.
  if (event->type() == QEvent::FocusIn && active_ != view) {
    active_ = view;
    emit EditActionsChanged();
  }
  // Keys reach the grid itself only while no cell editor is open.
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
  if (!key || view->IsEditing()) return QObject::eventFilter(watched, event);
  auto* press = static_cast<QKeyEvent*>(event);
  const TRowKey rowKey = RowKey(press);
  if (rowKey != TRowKey::None) {
    // The grid's keys come before any shortcut of the window that uses the same key.
    if (event->type() == QEvent::ShortcutOverride) {
      // Accepting the override makes Qt deliver the key to the grid as a KeyPress instead of
      // firing the window's shortcut. That KeyPress then runs the action below.
      event->accept();
      return true;
    }
    active_ = view;
    switch (rowKey) {
      case TRowKey::Insert: InsertRow(); break;
      case TRowKey::Delete: DeleteSelected(); break;
      case TRowKey::Copy: Copy(); break;
      case TRowKey::Cut: Cut(); break;
      case TRowKey::Paste: Paste(); break;
      case TRowKey::None: break;
    }
    // Consumed so the view does not also handle the key itself.
    return true;
  }
  // Return also reaches the grid from a cell editor it ends; only the grid's own counts.
  if (view == terrestView_ && event->type() == QEvent::KeyPress) {
    const int k = press->key();
    // When OpenListCell declines, the key goes on to the view.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && OpenListCell(terrestView_->currentIndex())) return true;
  }
  return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- rows

TGridView* TNitEditGrids::ActiveGrid() const {
  // active_ may be the stream grid of the other network type, which is not shown. The shown stream
  // grid is used then.
  if (active_ == serviceView_ || active_ == StreamGrid()) return active_;
  return StreamGrid();
}

TGridTable& TNitEditGrids::TableOf(const TGridView* view) {
  if (view == serviceView_) return serviceTable_;
  // Any view other than the services and terrestrial grids maps to the cable table.
  return view == terrestView_ ? static_cast<TGridTable&>(terrestTable_) : cableTable_;
}

// True whenever there is a current row, since SelectedRecords falls back to it.
bool TNitEditGrids::CanCopy() const { return !ActiveGrid()->SelectedRecords().empty(); }

void TNitEditGrids::Copy() { CopyFrom(ActiveGrid()); }

void TNitEditGrids::CopyFrom(TGridView* view) {
  const std::vector<int> selected = view->SelectedRecords();
  if (selected.empty()) return;
  const std::vector<size_t> records(selected.begin(), selected.end());
  // Only the shown columns are copied, left to right as displayed.
  QApplication::clipboard()->setText(QString::fromStdU16String(RowsAsText(TableOf(view), records, view->ShownColumns())));
  emit EditActionsChanged();
}

void TNitEditGrids::Cut() {
  TGridView* view = ActiveGrid();
  const std::vector<int> selected = view->SelectedRecords();
  if (selected.empty()) return;
  // The confirmation comes before copying, so a refusal leaves the clipboard untouched too.
  // DeleteRowsOf is then told not to ask again.
  if (IsStreamGrid(view) && !ConfirmDeleteStreams(editor_, std::vector<size_t>(selected.begin(), selected.end())))
    return;
  CopyFrom(view);
  DeleteRowsOf(view, false);
}

void TNitEditGrids::DeleteSelected() {
  TGridView* view = ActiveGrid();
  // A key on a grid without a row says nothing; the buttons explain.
  if (view->SelectedRecords().empty()) return;
  if (view == serviceView_) DeleteSelectedServices();
  else DeleteSelectedStreams();
}

void TNitEditGrids::InsertRow() {
  if (ActiveGrid() == serviceView_) AddService();
  else AddStream();
}

void TNitEditGrids::Paste() { PasteInto(ActiveGrid()); }

void TNitEditGrids::AddStream() {
  // The new stream becomes the editor's selected row before the reload, so ShowStreams makes it
  // current.
  const int32_t record = static_cast<int32_t>(editor_.AddStream());
  editor_.SetSelectedRow(record);
  ShowStreams();
  StreamGrid()->SelectRecords({record});
  emit Edited();
}

void TNitEditGrids::AddService() {
  // Without a NewServiceType callback the type 0x01 is used.
  const uint8_t type = NewServiceType ? NewServiceType() : uint8_t{0x01};
  if (!AddServiceToFocused(editor_, FocusedStream(), type)) return;
  ServiceAdded();
  // Selects the row ServiceAdded made current, so it is current and selected at once.
  serviceView_->SelectRecords({serviceView_->CurrentRecord()});
  // This selection came from the code, not from the user.
  servicesPicked_ = false;
  emit Edited();
}

void TNitEditGrids::DeleteSelectedStreams() {
  if (StreamGrid()->SelectedRecords().empty()) {
    DeleteFocusedStream(editor_, -1);  // says that no row is marked
    return;
  }
  DeleteRowsOf(StreamGrid(), true);
}

void TNitEditGrids::DeleteSelectedServices() {
  // Without a focused stream there is no service list to delete from.
  if (FocusedStream() < 0) return;
  if (serviceView_->SelectedRecords().empty()) {
    DeleteFocusedService(editor_, FocusedStream(), -1);  // says that no row is marked
    return;
  }
  DeleteRowsOf(serviceView_, false);
}

bool TNitEditGrids::DeleteRowsOf(TGridView* view, bool ask) {
  const std::vector<int> selected = view->SelectedRecords();
  if (selected.empty()) return false;
  const std::vector<size_t> records(selected.begin(), selected.end());
  // SelectedRecords runs top down, so this is the topmost selected row. The focus lands there
  // after the deletion.
  const int firstRow = view->GridModel()->RowOfRecord(selected.front());
  if (IsStreamGrid(view)) {
    if (ask && !ConfirmDeleteStreams(editor_, records)) return false;
    std::vector<size_t> gone = records;
    std::sort(gone.begin(), gone.end(), std::greater<>());  // later records keep their indexes
    // Deleting in descending order matters. With records 2 and 5, deleting 5 first leaves 2 in
    // place. The grid is rebuilt by FocusRowAfterDelete through ShowStreams.
    for (size_t r : gone) editor_.DeleteStream(r);
    FocusRowAfterDelete(view, firstRow);
    emit Edited();
    return true;
  }
  const int32_t stream = FocusedStream();
  // If DeleteServices refuses, the grid is left as it was and false is returned.
  if (stream < 0 || !DeleteServices(editor_, static_cast<size_t>(stream), records)) return false;
  {
    QSignalBlocker block(serviceView_);
    std::vector<size_t> gone = records;
    std::sort(gone.begin(), gone.end(), std::greater<>());
    // The services table is told of each removal, highest first, to match the editor's deletions.
    for (size_t r : gone) serviceTable_.ServiceRemoved(r);
    serviceModel_->Reload();
  }
  FocusRowAfterDelete(serviceView_, firstRow);
  servicesPicked_ = false;
  emit FocusChanged();
  emit Edited();
  return true;
}

void TNitEditGrids::FocusRowAfterDelete(TGridView* view, int row) {
  TGridModel* m = view->GridModel();
  if (IsStreamGrid(view)) {
    // Reloaded with the row now in that place as the selected stream.
    const int rows = static_cast<int>(editor_.RowOrder().size());
    // Clamped to the new last row. Deleting the last two of five rows with firstRow 3 leaves 3
    // rows, so at is 2.
    const int at = std::min(row, rows - 1);
    // RowOrder lists records in display order, so the record now shown at that row becomes the
    // selected stream.
    editor_.SetSelectedRow(at >= 0 ? editor_.RowOrder()[static_cast<size_t>(at)] : -1);
    ShowStreams();
    if (at >= 0) view->SelectRecords({editor_.SelectedRow()});
    return;
  }
  // The same clamp for services. An empty grid leaves nothing selected.
  const int at = std::min(row, m->rowCount() - 1);
  if (at >= 0) view->SelectRecords({m->RecordAt(at)});
}

void TNitEditGrids::PasteInto(TGridView* view) {
  const std::u16string text = QApplication::clipboard()->text().toStdU16String();
  // Remembered so that a refused paste can put the editor back to unmodified.
  const bool wasModified = editor_.Modified();
  const bool streams = IsStreamGrid(view);
  const int32_t stream = FocusedStream();
  // A paste into the services grid needs a focused stream.
  if (!streams && stream < 0) return;
  const uint8_t type = NewServiceType ? NewServiceType() : uint8_t{0x01};
  TPasteResult result;
  {
    QSignalBlocker block(view);
    // PasteRows calls the lambda for each new row and writes into the record it returns. For
    // services, the table learns of each appended service at once so that its records line up with
    // the editor's.
    result = PasteRows(TableOf(view), text, [&]() -> size_t {
      if (streams) return editor_.AddStream();
      const size_t added = editor_.AddService(static_cast<size_t>(stream), type);
      serviceTable_.ServiceAppended();
      return added;
    });
  }
  if (!result.Ok()) {
    // Back to what was there: the added rows go again, newest first.
    for (auto r = result.Records.rbegin(); r != result.Records.rend(); ++r) {
      if (streams) {
        editor_.DeleteStream(*r);
      } else {
        editor_.DeleteService(static_cast<size_t>(stream), *r);
        serviceTable_.ServiceRemoved(*r);
      }
    }
    // An editor that was unmodified before the paste is unmodified again after the rollback.
    if (!wasModified) editor_.ResetModified();
    std::string lines;
    // The refusals are joined one per line for the message.
    for (const std::string& refusal : result.Refusals) lines += (lines.empty() ? "" : "\n") + refusal;
    {
      QSignalBlocker block(view);
      view->GridModel()->Reload();
    }
    // Refills the grids so that they show the state after the rollback.
    if (streams) ShowStreams();
    else ShowServices();
    Dialogs().Show(DialogKind::ErrorOk, Format(EditPageMessages().CText(EditPageMsg::PasteRefused), lines.c_str()));
    return;
  }
  const std::vector<int> pasted(result.Records.begin(), result.Records.end());
  if (streams) {
    // The first pasted record becomes the selected stream before the reload.
    editor_.SetSelectedRow(pasted.front());
    ShowStreams();
  } else {
    QSignalBlocker block(serviceView_);
    serviceModel_->Reload();
  }
  // Not blocked, so for streams the move of the current row refills the services grid.
  view->SelectRecords(pasted);
  servicesPicked_ = false;
  view->setFocus();
  emit FocusChanged();
  emit Edited();
}

bool TNitEditGrids::SetTypeOfSelectedServices(uint8_t type) {
  // Acts only on a selection the user made. After any selection made by the code it returns false.
  if (!servicesPicked_ || !serviceView_->selectionModel()->hasSelection()) return false;
  bool changed = false;
  for (int record : serviceView_->SelectedRecords())
    changed = serviceTable_.SetCode(static_cast<size_t>(record), TServiceGridTable::kType, type) || changed;
  if (changed) {
    serviceModel_->Refresh();
    emit Edited();
  }
  return changed;
}

void TNitEditGrids::SetHeaders(const QStringList& cable, const QStringList& terrestrial, const QStringList& services) {
  // Each grid gets its own list. An empty list restores that grid's own headers.
  cableModel_->SetHeaders(cable);
  terrestModel_->SetHeaders(terrestrial);
  serviceModel_->SetHeaders(services);
}

}  // namespace quillon
