#include "app/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QLabel>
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
#include "editor/ui/table_edit_frame.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "widgets/captions.h"
#include "widgets/file_dialogs.h"

namespace quillon {

namespace fs = std::filesystem;

namespace {

constexpr char kCaption[] = "Zarem  Quillon";

constexpr TCaptionRow kCaptions[] = {
    {"miFile", "Caption", "&Datei"},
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
    {"aFindings", "Caption", "&Befunde"},
    {"aFindings", "Hint", "Liste der Befunde der Projektprüfung zeigen oder verbergen"},
    {"aSettings", "Caption", "&Optionen..."},
    {"aSettings", "Hint", "Programm Einstellungen"},
    {"aInfo", "Caption", "&Info"},
    {"aInfo", "Hint", "Programm Informationen"},
};

constexpr char kOpenTitle[] = "OpenDialog1.Title";
constexpr char kSaveTitle[] = "SaveDialog1.Title";
constexpr char kProjectFilter[] = "ProjectDialog.Filter";
constexpr char kImportTitle[] = "ImportDialog.Title";
constexpr char kImportFilter[] = "ImportDialog.Filter";
// The findings dock: its title without a project, with the counts, and the list's columns.
constexpr char kFindingsTitle[] = "dwFindings.Caption";
constexpr char kFindingsCounts[] = "dwFindings.CaptionCounts";
constexpr char kFindingsColumns[] = "lvFindings.Columns";

// The project file a drag carries: exactly one local file ending in .nip.
std::optional<fs::path> DraggedProject(const QMimeData* mime) {
  if (!mime || !mime->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = mime->urls();
  if (urls.size() != 1 || !urls[0].isLocalFile()) return std::nullopt;
  const QString file = urls[0].toLocalFile();
  if (!file.endsWith(".nip", Qt::CaseInsensitive)) return std::nullopt;
  return fs::path(file.toStdString());
}

QAction* MakeAction(QObject* parent, const char* name, const char* theme, QStyle::StandardPixmap fallback) {
  auto* action = new QAction(parent);
  action->setObjectName(name);
  if (theme) action->setIcon(QIcon::fromTheme(theme, QApplication::style()->standardIcon(fallback)));
  return action;
}

}  // namespace

TMainForm::TMainForm(TProgramPaths paths, QWidget* parent, TLangDispatcher* dispatcher, const fs::path& project)
    : QMainWindow(parent),
      paths_(std::move(paths)),
      dispatcher_(dispatcher ? *dispatcher : TLangDispatcher::Instance()),
      lang_("TMainForm", &dispatcher_),
      session_(paths_, *this) {
  setObjectName("TMainForm");
  setWindowTitle(kCaption);

  pnClient = new QWidget(this);
  pnClient->setObjectName("pnClient");
  auto* clientLayout = new QVBoxLayout(pnClient);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  setCentralWidget(pnClient);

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
  for (const TMessageRow<ProjectMsg>& row : kProjectMessageRows) lang_.Add(row.name, row.text);
  lang_.OnChange = [this] { UpdateStrings(); };
  UpdateStrings();
  SetClientSize(kClientSize);

  SetBusy(true);
  FSettings.ActLangIdx = dispatcher_.ActiveIndex();
  LoadSettings();
  SettingsChanged(FSettings);
  if (!project.empty()) session_.Open(project);
  // A file that is no project leaves the window as the settings would have started it.
  if (!session_.HasEditor() && FSettings.StartWithNew) session_.OpenEditor({});
  ProjectChanged();
  SetBusy(false);
  setAcceptDrops(true);
}

TMainForm::~TMainForm() = default;

void TMainForm::BuildActions() {
  aNew = MakeAction(this, "aNew", "document-new", QStyle::SP_FileIcon);
  aLoad = MakeAction(this, "aLoad", "document-open", QStyle::SP_DialogOpenButton);
  aImport = MakeAction(this, "aImport", "document-import", QStyle::SP_ArrowDown);
  aSave = MakeAction(this, "aSave", "document-save", QStyle::SP_DialogSaveButton);
  aSaveAs = MakeAction(this, "aSaveAs", nullptr, QStyle::SP_CustomBase);
  aExit = MakeAction(this, "aExit", "application-exit", QStyle::SP_DialogCloseButton);
  aFindings = MakeAction(this, "aFindings", nullptr, QStyle::SP_CustomBase);
  aFindings->setCheckable(true);
  aFindings->setChecked(true);
  aSettings = MakeAction(this, "aSettings", "preferences-system", QStyle::SP_FileDialogDetailedView);
  aInfo = MakeAction(this, "aInfo", "help-about", QStyle::SP_MessageBoxInformation);
  aNew->setShortcut(QKeySequence::New);
  aLoad->setShortcut(QKeySequence::Open);
  aSave->setShortcut(QKeySequence::Save);

  connect(aNew, &QAction::triggered, this, &TMainForm::aNewExecute);
  connect(aLoad, &QAction::triggered, this, &TMainForm::aLoadExecute);
  connect(aImport, &QAction::triggered, this, &TMainForm::aImportExecute);
  connect(aSave, &QAction::triggered, this, &TMainForm::aSaveExecute);
  connect(aSaveAs, &QAction::triggered, this, &TMainForm::aSaveAsExecute);
  connect(aExit, &QAction::triggered, this, &QWidget::close);
  connect(aSettings, &QAction::triggered, this, &TMainForm::aSettingsExecute);
  connect(aInfo, &QAction::triggered, this, &TMainForm::aInfoExecute);
}

void TMainForm::BuildMenusAndToolBar() {
  miFile = menuBar()->addMenu(QString());
  miFile->setObjectName("miFile");
  miFile->addActions({aNew, aLoad, aImport, aSave, aSaveAs});
  miFile->addSeparator();
  miFile->addAction(aExit);
  miView = menuBar()->addMenu(QString());
  miView->setObjectName("miView");
  miView->addAction(aFindings);
  miExtras = menuBar()->addMenu(QString());
  miExtras->setObjectName("miExtras");
  miExtras->addAction(aSettings);
  miHelp = menuBar()->addMenu(QString());
  miHelp->setObjectName("miHelp");
  miHelp->addAction(aInfo);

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
  resizeDocks({dwFindings}, {kFindingsHeight}, Qt::Vertical);
  // The menu entry follows the dock, also when its own close button hides it.
  connect(aFindings, &QAction::toggled, dwFindings, &QWidget::setVisible);
  connect(dwFindings, &QDockWidget::visibilityChanged, this,
          [this] { aFindings->setChecked(!dwFindings->isHidden()); });
  connect(lvFindings, &TFindingsList::FindingActivated, this, [this](int index) {
    if (FTableFrame && index >= 0) FTableFrame->ShowFinding(static_cast<size_t>(index));
  });
}

void TMainForm::ShowFindings() {
  if (!FTableFrame) {
    lvFindings->Clear();
    dwFindings->setWindowTitle(Text(kFindingsTitle));
    return;
  }
  const std::vector<TFinding>& findings = FTableFrame->Findings();
  lvFindings->SetFindings(FTableFrame->Editor().Project(), findings);
  const TFindingCounts counts = CountFindings(findings);
  dwFindings->setWindowTitle(
      QString::fromStdString(Format(lang_.Text(kFindingsCounts).c_str(), counts.Errors, counts.Warnings, counts.Notes)));
}

TTableEditFrame* TMainForm::TableFrame() const { return FTableFrame; }

QLabel* TMainForm::StatusPanel(int index) const { return index == 0 ? pnProject : pnStatus; }

void TMainForm::SetClientSize(QSize size) {
  if (isMaximized() || isFullScreen()) return;
  layout()->activate();
  resize(this->size() + (size - pnClient->size()));
}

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

void TMainForm::LoadSettings() { FSettings.StartWithNew = LoadStartWithNew(session_.Paths()); }

void TMainForm::SaveSettings() {
  try {
    SaveStartWithNew(session_.Paths(), FSettings.StartWithNew);
  } catch (const QuillonError& e) {
    Dialogs().Show(DialogKind::ErrorCancel, e.what());
  }
}

void TMainForm::SettingsChanged(const TSettings&) { SaveSettings(); }

void TMainForm::SetStatusText(const QString& msg) { pnStatus->setText(msg); }

// ---------------------------------------------------------------- actions

void TMainForm::aNewExecute() { session_.New(); }

void TMainForm::aLoadExecute() {
  if (session_.Open()) SettingsChanged(FSettings);
}

void TMainForm::aImportExecute() { session_.Import(); }

void TMainForm::OpenDropped(const fs::path& file) {
  if (session_.Open(file)) SettingsChanged(FSettings);
}

void TMainForm::aSaveExecute() { session_.Save(); }

void TMainForm::aSaveAsExecute() { session_.SaveAs(true); }

void TMainForm::aSettingsExecute() {
  TSettingsForm form(&FSettings, [this](const TSettings& orgSet) { SettingsChanged(orgSet); }, this, &dispatcher_);
  if (form.exec() != QDialog::Rejected) SettingsChanged(FSettings);
}

void TMainForm::aInfoExecute() { TZaremSplash_01::ShowInfoBox(paths_, this); }

void TMainForm::TableFrameClose() {
  // Runs after the panel's button handler has returned: closing destroys the panel.
  QTimer::singleShot(0, this, [this] { session_.Close(); });
}

void TMainForm::closeEvent(QCloseEvent* event) {
  SaveSettings();
  if (session_.Close())
    event->accept();
  else
    event->ignore();  // the user wanted the project kept and it was not saved
}

// The moves that follow inherit the answer.
void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (DraggedProject(event->mimeData()))
    event->acceptProposedAction();
  else
    event->ignore();  // the cursor shows that it cannot be dropped
}

void TMainForm::dropEvent(QDropEvent* event) {
  const std::optional<fs::path> file = DraggedProject(event->mimeData());
  if (!file) return event->ignore();
  event->acceptProposedAction();
  // Once the drop is over: the save question must not hold up the program it came from.
  QTimer::singleShot(0, this, [this, path = *file] { OpenDropped(path); });
}

// ---------------------------------------------------------------- IProjectHost

bool TMainForm::CreateEditor() {
  try {
    auto* frame = new TTableEditFrame(session_.Paths());
    frame->setObjectName("TableFrame");
    pnClient->layout()->addWidget(frame);
    SetClientSize(TTableEditFrame::kDesignedClientSize);
    frame->PageControl1()->setCurrentIndex(0);
    frame->CloseProc = [this] { TableFrameClose(); };
    frame->StatusProc = [this](const QString& msg) { SetStatusText(msg); };
    connect(frame, &TTableEditFrame::FindingsChanged, this, &TMainForm::ShowFindings);
    frame->show();
    FTableFrame = frame;
    ShowFindings();
  } catch (const std::exception& e) {
    Dialogs().Show(DialogKind::ErrorCancel, e.what());
    return false;
  }
  return true;
}

void TMainForm::DestroyEditor() {
  delete FTableFrame.data();
  ShowFindings();
}

TNitEditor& TMainForm::Editor() { return FTableFrame->Editor(); }

bool TMainForm::EditorModified() { return FTableFrame && FTableFrame->Modified(); }

void TMainForm::LoadEditorBlock(TStream& stream, int fileVer, int prgVer) {
  FTableFrame->LoadConfiguration(&stream, fileVer, prgVer);
}

void TMainForm::SetEditorProject(TNitProject project) { FTableFrame->SetProject(std::move(project)); }

namespace {

std::optional<fs::path> ToPath(const std::optional<QString>& name) {
  if (!name) return std::nullopt;
  return fs::path(name->toStdString());
}

}  // namespace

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
  TFileDialogOptions options = DialogOptions(kImportTitle, folder, false);
  options.Filter = QtFilterFromPairs(Text(kImportFilter));
  options.DefaultSuffix.clear();
  return ToPath(FileDialogs().OpenFileName(this, options));
}

void TMainForm::ProjectChanged() {
  const TProjectDisplayName name = session_.DisplayName();
  pnProject->setText(QString::fromStdString(name.Text));
  pnProject->setToolTip(QString::fromStdString(name.Hint));
  aSave->setEnabled(session_.HasEditor());
  aSaveAs->setEnabled(session_.HasEditor());
}

void TMainForm::SetBusy(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace quillon
