#pragma once
// The main window: actions, menus, tool bar and the two-panel status bar around at most
// one editor panel. The project lifecycle itself is TProjectSession's; this window
// supplies the panel and the file dialogs to it.
#include <QDialog>
#include <QMainWindow>
#include <QPointer>

#include "app/settings.h"
#include "editor/project_session.h"
#include "platform/language.h"

class QDockWidget;
class QLabel;
class QMenu;
class QToolBar;

namespace quillon {

// The first window's size, with no geometry stored: the designed size as far as the
// screen's available area (device-independent pixels, so 2× scaling halves it) allows.
QSize FirstWindowSize(QSize available, QSize designed);
// A stored window geometry moved and shrunk into the available area, so that a window
// closed on a larger or a detached screen comes back whole on this one.
QRect FittedGeometry(QRect stored, QRect available);

class TFindingsList;
class TNitEditGrids;
class TTableEditFrame;
struct TFileDialogOptions;

class TMainForm : public QMainWindow, private IProjectHost {
  Q_OBJECT

 public:
  // `paths`: where the settings file and the "Data" folder are. `project`: the file to
  // open at start instead of what the settings ask for; when it cannot be opened the
  // window starts as after a failed Datei → Öffnen.
  explicit TMainForm(TProgramPaths paths, QWidget* parent = nullptr, TLangDispatcher* dispatcher = nullptr,
                     const std::filesystem::path& project = {});
  ~TMainForm() override;

  QAction* aNew;
  QAction* aLoad;
  QAction* aImport;
  QAction* aSave;
  QAction* aSaveAs;
  QAction* aExit;
  // Bearbeiten: undo and redo of the project, and the rows of the NIT-Editor page.
  QAction* aUndo;
  QAction* aRedo;
  QAction* aCut;
  QAction* aCopy;
  QAction* aPaste;
  QAction* aDelete;
  QAction* aFindings;  // shows or hides the findings
  QAction* aSettings;
  QAction* aManual;  // the manual of the active language
  QAction* aInfo;
  // Datei: the last projects opened or saved, newest first ("&1 name"); hidden when unused.
  QAction* aRecent[kRecentFileCount];
  QAction* aRecentSeparator;
  QMenu* miFile;
  QMenu* miEdit;
  QMenu* miView;
  QMenu* miExtras;
  QMenu* miHelp;
  QToolBar* ToolBar1;
  QStatusBar* MainStatusBar;
  // Below the editor: the findings of the open project's check, its counts in the title.
  QDockWidget* dwFindings;
  TFindingsList* lvFindings;

  TTableEditFrame* TableFrame() const;
  TProjectSession& Session() { return session_; }
  const TSettings& Settings() const { return FSettings; }
  // Status panel 0 (project name, hint as tool tip) and 1 (the editor's last status text).
  QLabel* StatusPanel(int index) const;
  // The area the editor panel fills.
  QWidget* ClientArea() const { return pnClient; }

  // Stores the options; `orgSet` holds them as they were before the change.
  void SettingsChanged(const TSettings& orgSet);
  // Re-reads the texts that depend on the language: the unnamed default name among them.
  void UpdateStrings();
  void SetStatusText(const QString& msg);
  // The projects of the Datei menu, newest first.
  const std::vector<std::filesystem::path>& RecentFiles() const { return recent_; }
  // The manual's window while it shows, else nullptr.
  QDialog* ManualWindow() const { return manual_; }

  static constexpr QSize kClientSize{630, 609};
  static constexpr int kNamePanelWidth = 200;
  static constexpr int kNamePanelIndent = 8;
  static constexpr int kFindingsHeight = 130;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // A single .nip file dropped onto the window opens, after the save question; anything
  // else is not taken.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildActions();
  void BuildMenusAndToolBar();
  void BuildStatusBar();
  void BuildFindingsDock();
  // The open project's findings in the list and the counts in the dock's title.
  void ShowFindings();
  void SetClientSize(QSize size);
  // The stored geometry, else the designed size fitted to the screen.
  void PlaceWindow();
  void SaveWindowPlace();
  // The title: the project's name with the changed mark, then the program.
  void UpdateTitle();
  // Which of Bearbeiten's commands have something to work on.
  void UpdateEditActions();
  // The grid work of Bearbeiten, on the grid that last had the focus while the
  // NIT-Editor page is shown.
  void GridCommand(void (TNitEditGrids::*command)());
  void UpdateRecentMenu();
  void LoadSettings();
  void SaveSettings();
  QString Text(const char* key) const;
  TFileDialogOptions DialogOptions(const char* titleKey, const std::filesystem::path& folder, bool save) const;

  void aNewExecute();
  void aLoadExecute();
  void aImportExecute();
  void OpenDropped(const std::filesystem::path& file);
  void aSaveExecute();
  void aSaveAsExecute();
  void aSettingsExecute();
  void aInfoExecute();
  void aManualExecute();
  void OpenRecent(size_t index);
  void TableFrameClose();

  // IProjectHost
  bool CreateEditor() override;
  void DestroyEditor() override;
  TNitEditor& Editor() override;
  bool EditorModified() override;
  void LoadEditorBlock(TStream& stream, int fileVer, int prgVer) override;
  void SetEditorProject(TNitProject project) override;
  std::optional<std::filesystem::path> AskOpenFileName(const std::filesystem::path& folder) override;
  std::optional<std::filesystem::path> AskSaveFileName(const std::filesystem::path& folder) override;
  std::optional<std::filesystem::path> AskImportFileName(const std::filesystem::path& folder) override;
  void ProjectChanged() override;
  void SetBusy(bool busy) override;
  void SetStatus(const std::string& text) override;
  void ProjectFileUsed(const std::filesystem::path& file, bool ok) override;

  TProgramPaths paths_;
  TLangDispatcher& dispatcher_;
  TLanguageTable lang_;
  TSettings FSettings;
  TProjectSession session_;
  QPointer<TTableEditFrame> FTableFrame;
  QWidget* pnClient;
  QLabel* pnProject;
  QLabel* pnStatus;
  std::vector<std::filesystem::path> recent_;
  QPointer<QDialog> manual_;
  bool fitFrameOnShow_ = false;  // the first window, placed without a stored geometry
};

}  // namespace quillon
