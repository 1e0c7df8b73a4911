#pragma once
// The NIT editor panel: three pages over one TNitEditor. Every rule lives in the core;
// the widgets only show its state and call its setters.
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "check/project_check.h"
#include "editor/nit_editor.h"
#include "platform/paths.h"

class QTabWidget;
class QTimer;

namespace quillon {

class TStream;
class TNitEditGrids;

class TTableEditFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TTableEditFrame(TProgramPaths paths, QWidget* parent = nullptr);
  ~TTableEditFrame() override;

  TNitEditor& Editor();
  // The core's flag; the entry fields report their edits through the core setters.
  bool Modified() const;
  // Forwards to the core, then refreshes every widget from it.
  bool LoadConfiguration(TStream* stream, int fileVer, int prgVer);
  bool SaveConfiguration(TStream* stream);
  // Builds the NIT; a successful build refreshes the preview, a stopped one leaves the
  // previous preview on show.
  bool CreateNITTable();
  // Replaces the project (an imported one) and shows it on the NIT-Editor page, its first
  // row focused unless it names one; the editor counts as modified.
  void SetProject(TNitProject project);

  // ---- undo and redo (the changes of one user action are one step)
  bool CanUndo() const;
  bool CanRedo() const;
  // Returns the project to its state before the last step (or after it) and shows it,
  // on the page that is open.
  bool Undo();
  bool Redo();

  // ---- findings
  // The project check runs again a moment after the last change (kCheckDelayMs, so typing
  // stays fluid) and at once when a whole project arrives; the grids mark the cells of
  // its findings.
  const std::vector<TFinding>& Findings() const { return findings_; }
  void CheckNow();
  // Whether a check is due after a change.
  bool CheckPending() const;
  // Goes to where the finding is: the row (and column) of its stream or service on the
  // NIT-Editor page, the field of the network on the first page, the channel-list
  // button for a list. Nothing is opened or changed.
  void ShowFinding(size_t index);
  static constexpr int kCheckDelayMs = 300;

  std::function<void()> CloseProc;                 // the close button
  std::function<void(const QString&)> StatusProc;  // export results and other notes

  QTabWidget* PageControl1() const;
  // The grids of the NIT-Editor page, for the window's Bearbeiten menu.
  TNitEditGrids& Grids() const;
  // Re-applies the texts of the active language.
  void UpdateStrings();
  // Shows the core's state in every widget and the preview, e.g. after the core was
  // changed or loaded directly.
  void RefreshFromEditor();

  static constexpr QSize kDesignedClientSize{630, 609};

 signals:
  // The findings of the last check are ready.
  void FindingsChanged();
  // The project changed (an edit, an undo or redo): its modified state may have too.
  void ProjectEdited();

 private:
  struct Ui;

  void BuildCommonPage();
  void BuildEditPage();
  void BuildPreviewPage();
  void Connect();

  void UpdateLayout();
  void UpdateOptionBoxes();
  void UpdateVariantWidgets();
  void UpdateExportWidgets();
  void UpdateEditButtons();
  void FillStreams();
  int32_t FocusedStream() const;
  void ResetFieldFlags();

  void rgNetworkTypeClick(int index);
  void PageControl1Change(int index);
  void btnExportNITClick();
  void btnChListsClick();
  void AddStreamClick();
  void DeleteStreamClick();
  void AddServiceClick();
  void DeleteServiceClick();

  std::unique_ptr<TNitEditor> editor_;
  std::unique_ptr<Ui> ui_;
  QTimer* checkTimer_ = nullptr;
  bool stepQueued_ = false;
  std::vector<TFinding> findings_;
};

}  // namespace quillon
