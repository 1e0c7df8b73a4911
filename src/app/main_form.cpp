/*
 * Builds the main window around a TProjectSession. The constructor creates the actions, menus,
 * tool bar, status bar and findings dock, registers German default texts in lang_, then reads the
 * settings, opens the start project and places the window. Most commands go straight to session_,
 * which calls back through the IProjectHost methods at the end of the file to create or destroy
 * the one TTableEditFrame, ask for file names, set the busy cursor and record used files.
 * FTableFrame is a QPointer that most methods test first, because the session can close the editor
 * between any two calls. A language switch re-runs UpdateStrings, which re-applies every
 * language-dependent text.
 */
#include "app/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QLabel>
#include <QScreen>
#include <QTextBrowser>
#include <QLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/settings_form.h"
#include "app/splash_form.h"
#include "editor/finding_marks.h"
#include "editor/ui/findings_list.h"
#include "editor/ui/grid_view.h"
#include "editor/ui/nit_edit_grids.h"
#include "editor/ui/table_edit_frame.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "widgets/captions.h"
#include "widgets/file_dialogs.h"

// The manual's pages are in the program's resources (outside a namespace, as Qt wants).
static void InitManualResources() { Q_INIT_RESOURCE(quillon); }

namespace quillon {

namespace fs = std::filesystem;

namespace {

// The title without a project, and the suffix after the project's name in UpdateTitle.
constexpr char kCaption[] = "Zarem  Quillon";

// Each row gives an object name, a property and its German default; the names are the object names
// set in BuildActions and BuildMenusAndToolBar, and ApplyCaptions is run with this window and
// these rows in UpdateStrings. An ampersand marks the mnemonic letter.
constexpr TCaptionRow kCaptions[] = {
    {"miFile", "Caption", "&Datei"},
    {"miEdit", "Caption", "&Bearbeiten"},
    {"miView", "Caption", "&Ansicht"},
    {"miExtras", "Caption", "&Extras"},
    {"miHelp", "Caption", "&Hilfe"},
    {"aNew", "Caption", "&Neu"},
    {"aNew", "Hint", "Neues NIT-Projekt erstellen"},
    {"aLoad", "Caption", "&Öffnen"},
    {"aLoad", "Hint", "NIT-Projekt laden"},
    {"aImport", "Caption", "NIT &importieren..."},
    {"aImport", "Hint", "Neues NIT-Projekt aus einer Aufnahme der NIT erstellen"},
    {"aSave", "Caption", "&Speichern"},
    {"aSave", "Hint", "NIT-Projekt speichern"},
    {"aSaveAs", "Caption", "Speichern &unter..."},
    {"aSaveAs", "Hint", "NIT-Projekt speichern unter..."},
    {"aExit", "Caption", "&Beenden"},
    {"aExit", "Hint", "Programm beenden"},
    {"aUndo", "Caption", "&Rückgängig"},
    {"aUndo", "Hint", "Die letzte Änderung des Projekts zurücknehmen"},
    {"aRedo", "Caption", "&Wiederherstellen"},
    {"aRedo", "Hint", "Die zurückgenommene Änderung wiederherstellen"},
    {"aCut", "Caption", "&Ausschneiden"},
    {"aCut", "Hint", "Die markierten Zeilen in die Zwischenablage verschieben"},
    {"aCopy", "Caption", "&Kopieren"},
    {"aCopy", "Hint", "Die markierten Zeilen in die Zwischenablage kopieren"},
    {"aPaste", "Caption", "&Einfügen"},
    {"aPaste", "Hint", "Zeilen aus der Zwischenablage als neue Zeilen einfügen"},
    {"aDelete", "Caption", "&Löschen"},
    {"aDelete", "Hint", "Die markierten Zeilen löschen"},
    {"aFindings", "Caption", "&Befunde"},
    {"aFindings", "Hint", "Liste der Befunde der Projektprüfung zeigen oder verbergen"},
    {"aSettings", "Caption", "&Optionen..."},
    {"aSettings", "Hint", "Programm Einstellungen"},
    {"aInfo", "Caption", "&Info"},
    {"aInfo", "Hint", "Programm Informationen"},
    {"aManual", "Caption", "&Handbuch"},
    {"aManual", "Hint", "Das Handbuch des Programms zeigen"},
};

// Keys into lang_; the constructor registers their German defaults and Text() returns the active
// language's version.
constexpr char kOpenTitle[] = "OpenDialog1.Title";
constexpr char kSaveTitle[] = "SaveDialog1.Title";
// Written as "description|pattern" pairs; DialogOptions turns them into a Qt filter with
// QtFilterFromPairs.
constexpr char kProjectFilter[] = "ProjectDialog.Filter";
constexpr char kImportTitle[] = "ImportDialog.Title";
constexpr char kImportFilter[] = "ImportDialog.Filter";
// The findings dock: its title without a project, with the counts, and the list's columns.
constexpr char kFindingsTitle[] = "dwFindings.Caption";
// Three %zu fields, filled by Format in ShowFindings with errors, warnings and notes in that
// order, so a translation must keep all three in the same order.
constexpr char kFindingsCounts[] = "dwFindings.CaptionCounts";
// Column headers separated by '|', split in UpdateStrings.
constexpr char kFindingsColumns[] = "lvFindings.Columns";
// The manual: its window's title and the page of the active language in the resources.
constexpr char kManualTitle[] = "ManualForm.Caption";
// A resource path; aManualExecute puts "qrc" in front, so ":/manual/manual.de.html" becomes the
// URL "qrc:/manual/manual.de.html".
constexpr char kManualPage[] = "ManualForm.Page";
// Text of the manual window's close button, set each time the manual is shown.
constexpr char kManualClose[] = "ManualForm.Close";

// The project file a drag carries: exactly one local file ending in .nip.
std::optional<fs::path> DraggedProject(const QMimeData* mime) {
  // No data or no URLs, such as dragged plain text, is refused.
  if (!mime || !mime->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = mime->urls();
  // Several files or a non-local URL are refused as a whole, not opened one by one.
  if (urls.size() != 1 || !urls[0].isLocalFile()) return std::nullopt;
  const QString file = urls[0].toLocalFile();
  // Case-insensitive, so "Sender.NIP" is accepted as well.
  if (!file.endsWith(".nip", Qt::CaseInsensitive)) return std::nullopt;
  return fs::path(file.toStdString());
}

// Creates an action owned by `parent` under `name`, which links it to its kCaptions rows. With a
// theme name the icon comes from the desktop theme and falls back to the style's standard pixmap;
// with nullptr the action gets no icon and `fallback` is not used.
QAction* MakeAction(QObject* parent, const char* name, const char* theme, QStyle::StandardPixmap fallback) {
  auto* action = new QAction(parent);
  action->setObjectName(name);
  if (theme) action->setIcon(QIcon::fromTheme(theme, QApplication::style()->standardIcon(fallback)));
  return action;
}

}  // namespace

// Without a screen area the designed size is kept; otherwise each side is capped on its own, e.g.
// designed 800×900 on an available 1280×720 gives 800×720.
QSize FirstWindowSize(QSize available, QSize designed) {
  return available.isEmpty() ? designed : designed.boundedTo(available);
}

// Shrinks first, then moves. For example, stored (1500,100, 800×600) on available (0,0, 1280×1024)
// has right edge 2299, so moveRight(1279) sets x to 480. Because the size already fits, the left
// and top checks that follow cannot push the window back out.
QRect FittedGeometry(QRect stored, QRect available) {
  // No known screen area: the stored geometry is used unchanged.
  if (available.isEmpty()) return stored;
  QRect fitted(stored.topLeft(), stored.size().boundedTo(available.size()));
  if (fitted.right() > available.right()) fitted.moveRight(available.right());
  if (fitted.bottom() > available.bottom()) fitted.moveBottom(available.bottom());
  if (fitted.left() < available.left()) fitted.moveLeft(available.left());
  if (fitted.top() < available.top()) fitted.moveTop(available.top());
  return fitted;
}

// The member initialisers depend on the header's declaration order: paths_ comes before session_,
// which is built from it, and dispatcher_ comes before lang_, which registers with it. A null
// dispatcher means the process-wide TLangDispatcher::Instance().
TMainForm::TMainForm(TProgramPaths paths, QWidget* parent, TLangDispatcher* dispatcher, const fs::path& project)
    : QMainWindow(parent),
      paths_(std::move(paths)),
      dispatcher_(dispatcher ? *dispatcher : TLangDispatcher::Instance()),
      lang_("TMainForm", &dispatcher_),
      session_(paths_, *this) {
  setObjectName("TMainForm");
  setWindowTitle(kCaption);

  // The central widget; its zero-margin vertical layout receives the editor panel in CreateEditor,
  // and SetClientSize measures it.
  pnClient = new QWidget(this);
  pnClient->setObjectName("pnClient");
  auto* clientLayout = new QVBoxLayout(pnClient);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  setCentralWidget(pnClient);

  // Actions come first because the menus, the tool bar and the findings dock's toggle connect to
  // them.
  BuildActions();
  BuildMenusAndToolBar();
  BuildStatusBar();
  BuildFindingsDock();
  AddCaptions(lang_, kCaptions);
  lang_.Add(kOpenTitle, "NIT-Projekt öffnen");
  lang_.Add(kSaveTitle, "NIT-Projekt speichern");
  lang_.Add(kProjectFilter, "NIT-Projekt (*.nip)|*.nip|Alle Dateien (*.*)|*.*");
  lang_.Add(kImportTitle, "NIT importieren");
  lang_.Add(kImportFilter, "NIT-Aufnahmen (*.ts;*.bin;*.nit)|*.ts;*.bin;*.nit|Alle Dateien (*.*)|*.*");
  lang_.Add(kFindingsTitle, "Befunde");
  lang_.Add(kFindingsCounts, "Befunde (%zu Fehler, %zu Warnung(en), %zu Hinweis(e))");
  lang_.Add(kFindingsColumns, "Stufe|Ort|Befund");
  lang_.Add(kManualTitle, "Quillon – Handbuch");
  lang_.Add(kManualPage, ":/manual/manual.de.html");
  lang_.Add(kManualClose, "&Schließen");
  // The session's message texts are registered by row name so that UpdateStrings can hand their
  // active-language versions to session_.Messages().
  for (const TMessageRow<ProjectMsg>& row : kProjectMessageRows) lang_.Add(row.name, row.text);
  // OnChange re-applies the texts whenever the language switches; the direct call applies the
  // current language now.
  lang_.OnChange = [this] { UpdateStrings(); };
  UpdateStrings();

  // The wait cursor covers settings, opening and placing; the SetBusy(false) below must pair with
  // it because override cursors stack.
  SetBusy(true);
  // Lets the settings know which language is active before anything reads them.
  FSettings.ActLangIdx = dispatcher_.ActiveIndex();
  LoadSettings();
  // Only writes the freshly read settings back through SaveSettings.
  SettingsChanged(FSettings);
  // An empty path means no project was given on the command line; failures inside Open are handled
  // by the session.
  if (!project.empty()) session_.Open(project);
  // A file that is no project leaves the window as the settings would have started it.
  if (!session_.HasEditor() && FSettings.StartWithNew) session_.OpenEditor({});
  // Placed after the project is open so that PlaceWindow measures the real editor when there is
  // one; ProjectChanged then sets the status bar, title and Save actions for whatever ended up
  // open.
  PlaceWindow();
  ProjectChanged();
  SetBusy(false);
  // Drops are taken only once the window is fully set up.
  setAcceptDrops(true);
}

TMainForm::~TMainForm() = default;

// Creates every action and connects it. aSaveAs, aFindings and the recent entries get no icon
// because no theme name is passed.
void TMainForm::BuildActions() {
  aNew = MakeAction(this, "aNew", "document-new", QStyle::SP_FileIcon);
  aLoad = MakeAction(this, "aLoad", "document-open", QStyle::SP_DialogOpenButton);
  aImport = MakeAction(this, "aImport", "document-import", QStyle::SP_ArrowDown);
  aSave = MakeAction(this, "aSave", "document-save", QStyle::SP_DialogSaveButton);
  aSaveAs = MakeAction(this, "aSaveAs", nullptr, QStyle::SP_CustomBase);
  aExit = MakeAction(this, "aExit", "application-exit", QStyle::SP_DialogCloseButton);
  aUndo = MakeAction(this, "aUndo", "edit-undo", QStyle::SP_ArrowBack);
  aRedo = MakeAction(this, "aRedo", "edit-redo", QStyle::SP_ArrowForward);
  aCut = MakeAction(this, "aCut", "edit-cut", QStyle::SP_CustomBase);
  aCopy = MakeAction(this, "aCopy", "edit-copy", QStyle::SP_CustomBase);
  aPaste = MakeAction(this, "aPaste", "edit-paste", QStyle::SP_CustomBase);
  aDelete = MakeAction(this, "aDelete", "edit-delete", QStyle::SP_CustomBase);
  aUndo->setShortcut(QKeySequence::Undo);
  // Redo answers to both Ctrl+Y and Ctrl+Shift+Z.
  aRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  aCut->setShortcut(QKeySequence::Cut);
  aCopy->setShortcut(QKeySequence::Copy);
  aPaste->setShortcut(QKeySequence::Paste);
  // The Delete key reaches GridCommand, which ignores it while the grids are not visible.
  aDelete->setShortcut(QKeySequence::Delete);
  aFindings = MakeAction(this, "aFindings", nullptr, QStyle::SP_CustomBase);
  aFindings->setCheckable(true);
  // Checked by default; LoadSettings and PlaceWindow may uncheck it.
  aFindings->setChecked(true);
  aSettings = MakeAction(this, "aSettings", "preferences-system", QStyle::SP_FileDialogDetailedView);
  aInfo = MakeAction(this, "aInfo", "help-about", QStyle::SP_MessageBoxInformation);
  aManual = MakeAction(this, "aManual", "help-contents", QStyle::SP_DialogHelpButton);
  aNew->setShortcut(QKeySequence::New);
  aLoad->setShortcut(QKeySequence::Open);
  aSave->setShortcut(QKeySequence::Save);
  aExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  aManual->setShortcut(QKeySequence::HelpContents);
  // Object names aRecent1…aRecentN; hidden until UpdateRecentMenu fills them. Each lambda captures
  // its own `i`, so each entry opens its own slot of recent_.
  for (int i = 0; i < kRecentFileCount; ++i) {
    aRecent[i] = MakeAction(this, ("aRecent" + std::to_string(i + 1)).c_str(), nullptr, QStyle::SP_CustomBase);
    aRecent[i]->setVisible(false);
    connect(aRecent[i], &QAction::triggered, this, [this, i] { OpenRecent(static_cast<size_t>(i)); });
  }

  connect(aNew, &QAction::triggered, this, &TMainForm::aNewExecute);
  connect(aLoad, &QAction::triggered, this, &TMainForm::aLoadExecute);
  connect(aImport, &QAction::triggered, this, &TMainForm::aImportExecute);
  connect(aSave, &QAction::triggered, this, &TMainForm::aSaveExecute);
  connect(aSaveAs, &QAction::triggered, this, &TMainForm::aSaveAsExecute);
  // Exit goes through close(), so closeEvent's save question and settings saving also apply here.
  connect(aExit, &QAction::triggered, this, &QWidget::close);
  connect(aSettings, &QAction::triggered, this, &TMainForm::aSettingsExecute);
  connect(aInfo, &QAction::triggered, this, &TMainForm::aInfoExecute);
  connect(aManual, &QAction::triggered, this, &TMainForm::aManualExecute);
  // After undo or redo the undo stack has changed, so the enabled state is computed again.
  connect(aUndo, &QAction::triggered, this, [this] {
    if (FTableFrame) FTableFrame->Undo();
    UpdateEditActions();
  });
  connect(aRedo, &QAction::triggered, this, [this] {
    if (FTableFrame) FTableFrame->Redo();
    UpdateEditActions();
  });
  connect(aCut, &QAction::triggered, this, [this] { GridCommand(&TNitEditGrids::Cut); });
  connect(aCopy, &QAction::triggered, this, [this] { GridCommand(&TNitEditGrids::Copy); });
  connect(aPaste, &QAction::triggered, this, [this] { GridCommand(&TNitEditGrids::Paste); });
  connect(aDelete, &QAction::triggered, this, [this] { GridCommand(&TNitEditGrids::DeleteSelected); });
}

// Calls the given TNitEditGrids member on the frame's grids, e.g. &TNitEditGrids::Paste becomes
// Grids().Paste().
void TMainForm::GridCommand(void (TNitEditGrids::*command)()) {
  // Only on the rows the user sees: a Delete on the first page must not remove rows.
  if (!FTableFrame || !FTableFrame->Grids().ActiveGrid()->isVisible()) return;
  (FTableFrame->Grids().*command)();
  UpdateEditActions();
}

// A QPointer becomes null once the frame is deleted, so `editor` is false after DestroyEditor as
// well.
void TMainForm::UpdateEditActions() {
  const bool editor = !FTableFrame.isNull();
  aUndo->setEnabled(editor && FTableFrame->CanUndo());
  aRedo->setEnabled(editor && FTableFrame->CanRedo());
  // The row commands stay on while there is a project: what they work on is decided
  // when they run, and a shortcut of a disabled command would do nothing at all.
  for (QAction* a : {aCut, aCopy, aPaste, aDelete}) a->setEnabled(editor);
}

// Menus and the tool bar start with empty titles; ApplyCaptions fills them through their object
// names.
void TMainForm::BuildMenusAndToolBar() {
  miFile = menuBar()->addMenu(QString());
  miFile->setObjectName("miFile");
  miFile->addActions({aNew, aLoad, aImport, aSave, aSaveAs});
  // Kept so UpdateRecentMenu can hide it while the recent list is empty.
  aRecentSeparator = miFile->addSeparator();
  for (QAction* recent : aRecent) miFile->addAction(recent);
  miFile->addSeparator();
  miFile->addAction(aExit);
  miEdit = menuBar()->addMenu(QString());
  miEdit->setObjectName("miEdit");
  miEdit->addActions({aUndo, aRedo});
  miEdit->addSeparator();
  miEdit->addActions({aCut, aCopy, aPaste, aDelete});
  // While the menu is open, Cut, Copy and Delete are narrowed to the case where the visible grid
  // has something to copy; Paste keeps the general state. Closing the menu restores the broad
  // state so the shortcuts keep working.
  connect(miEdit, &QMenu::aboutToShow, this, [this] {
    UpdateEditActions();
    if (FTableFrame) {
      const bool rows = FTableFrame->Grids().ActiveGrid()->isVisible() && FTableFrame->Grids().CanCopy();
      for (QAction* a : {aCut, aCopy, aDelete}) a->setEnabled(rows);
    }
  });
  connect(miEdit, &QMenu::aboutToHide, this, [this] { UpdateEditActions(); });
  miView = menuBar()->addMenu(QString());
  miView->setObjectName("miView");
  miView->addAction(aFindings);
  miExtras = menuBar()->addMenu(QString());
  miExtras->setObjectName("miExtras");
  miExtras->addAction(aSettings);
  miHelp = menuBar()->addMenu(QString());
  miHelp->setObjectName("miHelp");
  miHelp->addActions({aManual, aInfo});

  // Fixed in place, and its toggle entry is hidden so the context menu cannot switch it off.
  ToolBar1 = addToolBar(QString());
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  ToolBar1->toggleViewAction()->setVisible(false);
  ToolBar1->addAction(aExit);
  ToolBar1->addSeparator();
  ToolBar1->addActions({aNew, aLoad, aSave});
  ToolBar1->addSeparator();
  ToolBar1->addAction(aSettings);
  ToolBar1->addSeparator();
  ToolBar1->addAction(aInfo);
}

// Two labels: the project name at a fixed width with an indent, and the status text, whose stretch
// factor 1 gives it the rest of the bar.
void TMainForm::BuildStatusBar() {
  MainStatusBar = statusBar();
  MainStatusBar->setObjectName("MainStatusBar");
  pnProject = new QLabel(MainStatusBar);
  pnProject->setObjectName("pnProject");
  pnProject->setFixedWidth(kNamePanelWidth);
  pnProject->setIndent(kNamePanelIndent);
  pnStatus = new QLabel(MainStatusBar);
  pnStatus->setObjectName("pnStatus");
  MainStatusBar->addWidget(pnProject);
  MainStatusBar->addWidget(pnStatus, 1);
}

void TMainForm::BuildFindingsDock() {
  dwFindings = new QDockWidget(this);
  dwFindings->setObjectName("dwFindings");
  // It stays below the editor, so the grids keep their width; only its close button.
  dwFindings->setFeatures(QDockWidget::DockWidgetClosable);
  dwFindings->setAllowedAreas(Qt::BottomDockWidgetArea);
  lvFindings = new TFindingsList(dwFindings);
  lvFindings->setObjectName("lvFindings");
  dwFindings->setWidget(lvFindings);
  addDockWidget(Qt::BottomDockWidgetArea, dwFindings);
  // Gives the dock its starting height of kFindingsHeight pixels.
  resizeDocks({dwFindings}, {kFindingsHeight}, Qt::Vertical);
  // The menu entry follows the dock, also when its own close button hides it.
  connect(aFindings, &QAction::toggled, dwFindings, &QWidget::setVisible);
  // Reads isHidden() rather than the signal's flag, so the check mark follows whether the dock was
  // hidden, not only whether it is seen at the moment.
  connect(dwFindings, &QDockWidget::visibilityChanged, this,
          [this] { aFindings->setChecked(!dwFindings->isHidden()); });
  // A negative index is ignored, and nothing happens while no editor is open.
  connect(lvFindings, &TFindingsList::FindingActivated, this, [this](int index) {
    if (FTableFrame && index >= 0) FTableFrame->ShowFinding(static_cast<size_t>(index));
  });
}

// Without an editor the list is emptied and the title has no counts.
void TMainForm::ShowFindings() {
  if (!FTableFrame) {
    lvFindings->Clear();
    dwFindings->setWindowTitle(Text(kFindingsTitle));
    return;
  }
  const std::vector<TFinding>& findings = FTableFrame->Findings();
  lvFindings->SetFindings(FTableFrame->Editor().Project(), findings);
  // For example, 2 errors, 1 warning and 0 notes give "Befunde (2 Fehler, 1 Warnung(en), 0
  // Hinweis(e))".
  const TFindingCounts counts = CountFindings(findings);
  dwFindings->setWindowTitle(
      QString::fromStdString(Format(lang_.Text(kFindingsCounts).c_str(), counts.Errors, counts.Warnings, counts.Notes)));
}

TTableEditFrame* TMainForm::TableFrame() const { return FTableFrame; }

QLabel* TMainForm::StatusPanel(int index) const { return index == 0 ? pnProject : pnStatus; }

// Grows or shrinks the window by the difference between the wanted and the current client area:
// client 600×500 in a 620×580 window, asked for 630×609, gives 650×689. Activating the layout
// first makes pnClient's size current. A maximized or full-screen window is left alone.
void TMainForm::SetClientSize(QSize size) {
  if (isMaximized() || isFullScreen()) return;
  layout()->activate();
  resize(this->size() + (size - pnClient->size()));
}

void TMainForm::PlaceWindow() {
  // Without a screen the rectangle is empty, and every fitting step below is skipped.
  const QRect available = screen() ? screen()->availableGeometry() : QRect();
  if (const std::optional<TWindowGeometry> stored = LoadWindowGeometry(session_.Paths())) {
    const QRect place = FittedGeometry(QRect(stored->X, stored->Y, stored->Width, stored->Height), available);
    move(place.topLeft());
    resize(place.size());
    // The normal geometry is set before maximizing, so un-maximizing returns there.
    if (stored->Maximized) setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  // The editor's designed size with the findings below it, as far as the screen allows.
  // Where even the smallest window with the findings would not fit (a small or a 2×
  // scaled screen), they start hidden unless the settings say otherwise.
  fitFrameOnShow_ = true;
  // Hiding the findings is decided only when the user has no stored choice for them.
  if (!available.isEmpty() && !HasSetting(session_.Paths(), kSettingsSection, kShowFindingsKey)) {
    // The window's smallest height with an editor, also while none is open yet.
    layout()->activate();
    int least = minimumSizeHint().height();
    // A temporary frame is built only to measure its minimum height, and is destroyed at the end
    // of the statement.
    if (!FTableFrame) least += TTableEditFrame(session_.Paths()).minimumSizeHint().height();
    if (least > available.height()) aFindings->setChecked(false);
  }
  SetClientSize(kClientSize);
  // SetClientSize grows the window to the designed client size; this then caps it to the screen.
  resize(FirstWindowSize(available.size(), size()));
  // Centred horizontally at the top of the screen: 1280 available and a 660-wide window give x =
  // 310.
  if (!available.isEmpty()) move(available.topLeft() + QPoint((available.width() - width()) / 2, 0));
}

// On the first show without a stored geometry, the window including the window manager's frame is
// pulled onto the screen.
void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!fitFrameOnShow_) return;
  fitFrameOnShow_ = false;
  // The window manager's frame is known only now: the whole window goes on the screen.
  const QRect available = screen() ? screen()->availableGeometry() : QRect();
  const QRect frame = frameGeometry();
  // Already inside the available area, or no screen known: nothing to change.
  if (available.isEmpty() || available.contains(frame)) return;
  const QRect fitted = FittedGeometry(frame, available);
  // The client size shrinks by as much as the frame had to: a 700×1100 frame on an available
  // height of 1040 shrinks by 60 pixels in height.
  resize(size() - (frame.size() - fitted.size()));
  move(fitted.topLeft());
}

// Called only while closing, so write errors are shown in a dialog instead of being thrown.
void TMainForm::SaveWindowPlace() {
  // A maximized window keeps the place it returns to.
  const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : QRect(pos(), size());
  try {
    SaveWindowGeometry(session_.Paths(),
                       {normal.x(), normal.y(), normal.width(), normal.height(), isMaximized()});
    SaveShowFindings(session_.Paths(), !dwFindings->isHidden());
  } catch (const QuillonError& e) {
    Dialogs().Show(DialogKind::ErrorCancel, e.what());
  }
}

// Without a project the plain caption is shown and there is no modified mark.
void TMainForm::UpdateTitle() {
  if (!session_.HasEditor()) {
    setWindowTitle(kCaption);
    setWindowModified(false);
    return;
  }
  const QString name = QString::fromStdString(session_.CurrentProject().filename().string());
  // "[*]" is where Qt shows the changed mark while the window is modified.
  setWindowTitle(QString(name).replace("[*]", "[*][*]") + "[*] – " + kCaption);
  setWindowModified(EditorModified());
}

// Shows one entry per path in recent_ and hides the rest. Ampersands in a file name are doubled so
// they do not become mnemonics: "R&D.nip" in slot 0 becomes "&1 R&&D.nip". The full path goes into
// the tool and status tips.
void TMainForm::UpdateRecentMenu() {
  for (size_t i = 0; i < std::size(aRecent); ++i) {
    QAction* action = aRecent[i];
    action->setVisible(i < recent_.size());
    if (i >= recent_.size()) continue;
    const QString file = QString::fromStdString(recent_[i].string());
    QString name = QString::fromStdString(recent_[i].filename().string());
    action->setText(QString("&%1 %2").arg(i + 1).arg(name.replace('&', "&&")));
    action->setToolTip(file);
    action->setStatusTip(file);
  }
  aRecentSeparator->setVisible(!recent_.empty());
}

// Run in the constructor and on each language change; it also passes the new texts to the
// session's messages.
void TMainForm::UpdateStrings() {
  ApplyCaptions(this, lang_, kCaptions);
  lvFindings->SetHeaders(Text(kFindingsColumns).split('|'));
  ShowFindings();
  for (const TMessageRow<ProjectMsg>& row : kProjectMessageRows)
    session_.Messages().SetText(row.id, lang_.Text(row.name));
  // The unnamed default name is now the new language's; the status bar shows it.
  ProjectChanged();
}

QString TMainForm::Text(const char* key) const { return QString::fromStdString(lang_.Text(key)); }

// Loaded before the start project opens, so StartWithNew and the recent list are in place for the
// constructor.
void TMainForm::LoadSettings() {
  FSettings.StartWithNew = LoadStartWithNew(session_.Paths());
  aFindings->setChecked(LoadShowFindings(session_.Paths()));
  recent_ = LoadRecentFiles(session_.Paths());
  UpdateRecentMenu();
}

// A failed write is reported in a dialog, and the caller carries on.
void TMainForm::SaveSettings() {
  try {
    SaveStartWithNew(session_.Paths(), FSettings.StartWithNew);
  } catch (const QuillonError& e) {
    Dialogs().Show(DialogKind::ErrorCancel, e.what());
  }
}

// Ignores `orgSet` and only writes the current settings.
void TMainForm::SettingsChanged(const TSettings&) { SaveSettings(); }

void TMainForm::SetStatusText(const QString& msg) { pnStatus->setText(msg); }

// ---------------------------------------------------------------- actions

void TMainForm::aNewExecute() { session_.New(); }

// The settings are written only after an open that succeeded.
void TMainForm::aLoadExecute() {
  if (session_.Open()) SettingsChanged(FSettings);
}

void TMainForm::aImportExecute() { session_.Import(); }

// Same as Datei → Öffnen, but with the dropped file instead of a dialog.
void TMainForm::OpenDropped(const fs::path& file) {
  if (session_.Open(file)) SettingsChanged(FSettings);
}

void TMainForm::aSaveExecute() { session_.Save(); }

void TMainForm::aSaveAsExecute() { session_.SaveAs(true); }

// The form edits FSettings directly; its callback may store changes while it is open, and any
// close other than Rejected stores them once more.
void TMainForm::aSettingsExecute() {
  TSettingsForm form(&FSettings, [this](const TSettings& orgSet) { SettingsChanged(orgSet); }, this, &dispatcher_);
  if (form.exec() != QDialog::Rejected) SettingsChanged(FSettings);
}

void TMainForm::aInfoExecute() { TZaremSplash_01::ShowInfoBox(paths_, this); }

// The window deletes itself on close, and the QPointer manual_ then becomes null, so the next call
// builds a new one.
void TMainForm::aManualExecute() {
  InitManualResources();
  if (!manual_) {
    auto* window = new QDialog(this);
    window->setObjectName("ManualForm");
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(window);
    auto* browser = new QTextBrowser(window);
    browser->setObjectName("tbManual");
    browser->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(window);
    QPushButton* close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    close->setObjectName("btnClose");
    connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    // 560×480, capped to the screen's available area when a screen is known.
    window->resize(QSize(560, 480).boundedTo(screen() ? screen()->availableGeometry().size() : QSize(560, 480)));
    manual_ = window;
  }
  // Each time in the language active now.
  manual_->setWindowTitle(Text(kManualTitle));
  // The widgets are found by the object names set above; the names must match.
  manual_->findChild<QPushButton*>("btnClose")->setText(Text(kManualClose));
  auto* browser = manual_->findChild<QTextBrowser*>("tbManual");
  browser->setSource(QUrl("qrc" + Text(kManualPage)));
  manual_->show();
  manual_->raise();
  manual_->activateWindow();
}

// An index past the end of the list does nothing.
void TMainForm::OpenRecent(size_t index) {
  if (index >= recent_.size()) return;
  // A copy: opening changes the list.
  const fs::path file = recent_[index];
  if (session_.Open(file)) SettingsChanged(FSettings);
}

// Deferring to the event loop lets the panel's handler that called CloseProc return before
// session_.Close() deletes the panel.
void TMainForm::TableFrameClose() {
  // Runs after the panel's button handler has returned: closing destroys the panel.
  QTimer::singleShot(0, this, [this] { session_.Close(); });
}

// Settings are saved even when closing is refused; the window place is stored only when the window
// really closes.
void TMainForm::closeEvent(QCloseEvent* event) {
  SaveSettings();
  if (!session_.Close()) {
    event->ignore();  // cancelled, or the user wanted the project kept and it was not saved
    return;
  }
  SaveWindowPlace();
  event->accept();
}

// The moves that follow inherit the answer.
void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  // A drag is accepted only when DraggedProject finds exactly one local .nip file.
  if (DraggedProject(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();  // the cursor shows that it cannot be dropped
}

// The drop is accepted before anything opens, so the source program gets its answer at once.
void TMainForm::dropEvent(QDropEvent* event) {
  const std::optional<fs::path> file = DraggedProject(event->mimeData());
  if (!file) return event->ignore();
  event->acceptProposedAction();
  // Once the drop is over: the save question must not hold up the program it came from.
  QTimer::singleShot(0, this, [this, path = *file] { OpenDropped(path); });
}

// ---------------------------------------------------------------- IProjectHost

bool TMainForm::CreateEditor() {
  // Any exception while building the frame is shown and reported as false, so the session knows no
  // editor exists.
  try {
    auto* frame = new TTableEditFrame(session_.Paths());
    frame->setObjectName("TableFrame");
    // The window keeps its size: the user's, or the first window's.
    pnClient->layout()->addWidget(frame);
    // The editor starts on its first page.
    frame->PageControl1()->setCurrentIndex(0);
    frame->CloseProc = [this] { TableFrameClose(); };
    frame->StatusProc = [this](const QString& msg) { SetStatusText(msg); };
    // Edits and new findings keep the findings list, the title's modified mark and the edit
    // actions current.
    connect(frame, &TTableEditFrame::FindingsChanged, this, &TMainForm::ShowFindings);
    connect(frame, &TTableEditFrame::ProjectEdited, this, &TMainForm::UpdateTitle);
    connect(frame, &TTableEditFrame::ProjectEdited, this, &TMainForm::UpdateEditActions);
    frame->show();
    // Set before ShowFindings, which reads FTableFrame.
    FTableFrame = frame;
    ShowFindings();
  } catch (const std::exception& e) {
    Dialogs().Show(DialogKind::ErrorCancel, e.what());
    return false;
  }
  return true;
}

// Deleting the frame nulls the QPointer, so ShowFindings then clears the list; with no frame the
// delete does nothing.
void TMainForm::DestroyEditor() {
  delete FTableFrame.data();
  ShowFindings();
}

// Requires an open editor: FTableFrame is used without a check.
TNitEditor& TMainForm::Editor() { return FTableFrame->Editor(); }

// False while no editor is open.
bool TMainForm::EditorModified() { return FTableFrame && FTableFrame->Modified(); }

// Like Editor(), this needs an open editor.
void TMainForm::LoadEditorBlock(TStream& stream, int fileVer, int prgVer) {
  FTableFrame->LoadConfiguration(&stream, fileVer, prgVer);
}

void TMainForm::SetEditorProject(TNitProject project) { FTableFrame->SetProject(std::move(project)); }

namespace {

// A cancelled dialog arrives as nullopt and stays nullopt.
std::optional<fs::path> ToPath(const std::optional<QString>& name) {
  if (!name) return std::nullopt;
  return fs::path(name->toStdString());
}

}  // namespace

// Shared options for the project dialogs; `save` turns on the overwrite confirmation.
TFileDialogOptions TMainForm::DialogOptions(const char* titleKey, const fs::path& folder, bool save) const {
  TFileDialogOptions options;
  options.Title = Text(titleKey);
  options.Filter = QtFilterFromPairs(Text(kProjectFilter));
  options.DefaultSuffix = "nip";
  options.Folder = QString::fromStdString(folder.string());
  options.ConfirmOverwrite = save;
  return options;
}

std::optional<fs::path> TMainForm::AskOpenFileName(const fs::path& folder) {
  return ToPath(FileDialogs().OpenFileName(this, DialogOptions(kOpenTitle, folder, false)));
}

std::optional<fs::path> TMainForm::AskSaveFileName(const fs::path& folder) {
  return ToPath(FileDialogs().SaveFileName(this, DialogOptions(kSaveTitle, folder, true)));
}

std::optional<fs::path> TMainForm::AskImportFileName(const fs::path& folder) {
  // Imports reuse the options with the recordings' filter and no default suffix, since recordings
  // come with several extensions.
  TFileDialogOptions options = DialogOptions(kImportTitle, folder, false);
  options.Filter = QtFilterFromPairs(Text(kImportFilter));
  options.DefaultSuffix.clear();
  return ToPath(FileDialogs().OpenFileName(this, options));
}

// Refreshes the status bar's project name and hint, the Save actions, the title and the edit
// actions from the session's current state.
void TMainForm::ProjectChanged() {
  const TProjectDisplayName name = session_.DisplayName();
  pnProject->setText(QString::fromStdString(name.Text));
  pnProject->setToolTip(QString::fromStdString(name.Hint));
  aSave->setEnabled(session_.HasEditor());
  aSaveAs->setEnabled(session_.HasEditor());
  UpdateTitle();
  UpdateEditActions();
}

void TMainForm::SetStatus(const std::string& text) { SetStatusText(QString::fromStdString(text)); }

// A successful use puts the file into the list through WithRecentFile; a failed one removes every
// equal path. If a failed file was not listed, nothing is saved.
void TMainForm::ProjectFileUsed(const fs::path& file, bool ok) {
  if (ok) {
    recent_ = WithRecentFile(std::move(recent_), file);
  } else {
    // A file that cannot be read is no longer offered.
    const auto gone = std::remove(recent_.begin(), recent_.end(), file);
    if (gone == recent_.end()) return;
    recent_.erase(gone, recent_.end());
  }
  UpdateRecentMenu();
  try {
    SaveRecentFiles(session_.Paths(), recent_);
  } catch (const QuillonError& e) {
    Dialogs().Show(DialogKind::ErrorCancel, e.what());
  }
}

// Override cursors stack, so every SetBusy(true) needs its own SetBusy(false).
void TMainForm::SetBusy(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace quillon
