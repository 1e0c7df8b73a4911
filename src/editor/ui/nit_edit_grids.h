#pragma once
// The three grids of the "NIT-Editor" page over one editor: vtCableDescr, vtTerrestDescr
// and vtServices. The focused transport-stream row decides which services the services
// grid shows; the editor remembers that row as its selected one. A double click or Return
// on the cells column of a DVB-T2 row opens the cells dialog.
//
// Rows by keyboard and clipboard, in the grid that has (or last had) the focus: Insert
// adds a row, Delete deletes the selected rows, Ctrl+C copies them as tab-separated text
// with a header line, Ctrl+X cuts, Ctrl+V pastes such text as new rows. Everything of
// one action happens at once, so that it is one step to undo. A new row is selected and
// its first cell is current.
#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

#include "check/project_check.h"
#include "editor/finding_marks.h"
#include "editor/nit_editor.h"
#include "editor/service_grid.h"
#include "editor/stream_grid.h"

class QEvent;
class QModelIndex;
class QWidget;

namespace quillon {

class TGridModel;
class TGridView;

class TNitEditGrids : public QObject {
  Q_OBJECT

 public:
  TNitEditGrids(TNitEditor& editor, QWidget* parent);
  ~TNitEditGrids() override;

  TGridView* vtCableDescr() const { return cableView_; }
  TGridView* vtTerrestDescr() const { return terrestView_; }
  TGridView* vtServices() const { return serviceView_; }
  // The grid of the editor's network type.
  TGridView* StreamGrid() const;
  TGridModel* StreamModel() const;
  TGridModel* ServiceModel() const { return serviceModel_; }

  // Record indexes of the focused rows, or -1.
  int32_t FocusedStream() const;
  int32_t FocusedService() const;

  // Rebuilds the stream grids from the editor (its row order, its selected row) and
  // refills the services grid.
  void ShowStreams();
  // Refills the services grid with the services of the focused stream, in list order.
  void ShowServices();
  // Keep the services grid in step after a service of the focused stream was added (its
  // row goes last and gets the focus) or removed.
  void ServiceAdded();
  void ServiceRemoved(int32_t record);

  // Column "HD Kanal Nummer" is shown at start and afterwards follows every change of the
  // HD simulcast option; "Kanal Liste" is shown exactly while NorDig V2 is the variant.
  void FollowHDOption(bool checked);
  void FollowVariant(TLcnVariant variant);

  // Header texts in the active language (empty lists: the German ones).
  void SetHeaders(const QStringList& cable, const QStringList& terrestrial, const QStringList& services);

  // Marks the cells the findings name (in the editor's project) and draws the grids again.
  void ShowFindings(const std::vector<TFinding>& findings);
  const TFindingMarks& Marks() const { return marks_; }
  // Makes the row of a stream's or a service's place current (the stream's first, so the
  // services grid shows its services), in the column of its field, and gives that grid
  // the focus. False when the place names no row.
  bool GoTo(const TFindingPlace& place);

  // ---- rows (the Bearbeiten menu and the keys act on the active grid)
  // The grid that has or last had the focus (the stream grid at start).
  TGridView* ActiveGrid() const;
  bool CanCopy() const;
  void Copy();
  // Copies, then deletes; streams with services are asked about first, and a No leaves
  // the clipboard as it was.
  void Cut();
  // Rows from the clipboard; a refused cell pastes nothing and is named in one error box.
  void Paste();
  void DeleteSelected();
  void InsertRow();

  // The buttons of each grid.
  void AddStream();
  void AddService();
  // Without a selected row these show strsNoDelEntrySelected.
  void DeleteSelectedStreams();
  void DeleteSelectedServices();
  // The type a new service gets (the presets below the grid); TV without one.
  std::function<uint8_t()> NewServiceType;
  // Gives the services the user selected in the services grid `type`; false when none
  // is selected or none changed. A row selected for the user (a new or pasted row, a
  // refill) does not count until the user selects rows himself: whoever adds a service
  // and then picks the preset for the next one keeps the first one's type.
  bool SetTypeOfSelectedServices(uint8_t type);

  // The dialog of a list cell (a DVB-T2 stream's cells) at `index` of the terrestrial
  // grid; nothing for other cells. True when a dialog was shown.
  bool OpenListCell(const QModelIndex& index);

 signals:
  // The focused row of a grid moved to another record; buttons follow.
  void FocusChanged();
  // A cell edit was taken, or rows were added, deleted or pasted.
  void Edited();
  // What Copy, Cut, Paste, DeleteSelected and InsertRow can do may have changed (another
  // grid has the focus, the selection moved).
  void EditActionsChanged();

 protected:
  // Return on the terrestrial grid opens a list cell's dialog; the row keys of every grid.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StreamFocusChanged(int record);
  bool IsStreamGrid(const TGridView* view) const { return view == cableView_ || view == terrestView_; }
  TGridTable& TableOf(const TGridView* view);
  void CopyFrom(TGridView* view);
  // Deletes the selected rows of `view`; `ask`: streams with services are asked about.
  bool DeleteRowsOf(TGridView* view, bool ask);
  void PasteInto(TGridView* view);
  // After rows were deleted: the row now at `row` (or the last) becomes current.
  void FocusRowAfterDelete(TGridView* view, int row);
  const TStreamGridTable& StreamTable() const;
  // The shown column of a place's field, or -1.
  int StreamColumn(const TFindingPlace& place) const;
  int ServiceColumn(const TFindingPlace& place) const;

  TNitEditor& editor_;
  TStreamGridTable cableTable_;
  TStreamGridTable terrestTable_;
  TServiceGridTable serviceTable_;
  TGridModel* cableModel_ = nullptr;
  TGridModel* terrestModel_ = nullptr;
  TGridModel* serviceModel_ = nullptr;
  TGridView* cableView_ = nullptr;
  TGridView* terrestView_ = nullptr;
  TGridView* serviceView_ = nullptr;
  TGridView* active_ = nullptr;
  bool servicesPicked_ = false;  // the services selection is the user's
  bool hdChecked_ = false;
  TFindingMarks marks_;
};

}  // namespace quillon
