// The main window: start with or without a project or with a file given, its actions,
// menus, tool bar and status bar, the project lifecycle with the save question, the
// project file errors, files dropped onto it and the language switch.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QDockWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <memory>

#include "app/main_form.h"
#include "app/qt_dialogs.h"
#include "editor/nit_editor.h"
#include "store/project_file.h"
#include "editor/ui/table_edit_frame.h"
#include "platform/language.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "support/app_fixture.h"
#include "support/gui_fixture.h"

using namespace quillon;
namespace fs = std::filesystem;

// Registers DialogAnswer with Qt's meta-type system, so its values can be held in a QVariant as Qt
// Test data and queued signals need.
Q_DECLARE_METATYPE(DialogAnswer)

namespace {

// The save question's text exactly as the dialog script records it; Questions() counts only boxes
// whose text equals it, so a changed wording makes every save-question check see zero questions.
constexpr const char* kAskForSaving = "Wollen Sie das aktuelle NIT-Projekt speichern?";
// Part of the error box shown for a chosen file that is no project; rows match it as a substring,
// and NoProjectBox builds the full text from it.
constexpr const char* kNoProject = "Die gewählte Datei ist kein NIT-Projekt!";

// Converts through the path's native narrow string, so the result matches file names as the
// program writes them into boxes, settings and tool tips.
QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

// A status-bar name as the program shows it: "..", the platform's separator, the rest.
QString Shown(const fs::path& rel) { return Q(fs::path("..") / rel); }

// The error box of a file that is no project: named like every file that cannot be read.
QString NoProjectBox(const fs::path& file) { return QString("\"%1\": %2").arg(Q(file), kNoProject); }

// The title as the window manager shows it: Qt puts the changed mark in place of "[*]".
QString ShownTitle(const QWidget* window) {
  QString title = window->windowTitle();
  // Without a changed mark the placeholder is simply removed, so "a.nip[*] – X" compares as "a.nip
  // – X", and with the mark as "a.nip* – X".
  return title.replace("[*]", window->isWindowModified() ? "*" : "");
}

}  // namespace

// Each private slot is one Qt Test function, and a slot ending in _data fills the rows its
// namesake reads with QFETCH. Qt Test calls init before and cleanup after each test function and
// each data row. So every row gets a fresh TAppFixture with its own settings, files and scripted
// dialog answers, and nothing carries over into the next row.
class MainFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Building the fixture per row means a row that leaves a project modified or a dialog answer
  // unused cannot affect the next row.
  void init() { app_ = std::make_unique<test::TAppFixture>(); }
  void cleanup() { app_.reset(); }

  void startWithOrWithoutProject_data();
  void startWithOrWithoutProject();
  void startWithAFile_data();
  void startWithAFile();
  void actions_data();
  void actions();
  void menusToolBarAndStatusBar();
  void displayNames();
  void saveAndSaveAs();
  void saveQuestion_data();
  void saveQuestion();
  void saveQuestionInTheRealBox_data();
  void saveQuestionInTheRealBox();
  void statusBarTellsWhatWasDone();
  void titleShowsTheChangedMark();
  void openErrors_data();
  void openErrors();
  void dragAcceptsOneProjectFile_data();
  void dragAcceptsOneProjectFile();
  void dropOpensTheProject_data();
  void dropOpensTheProject();
  void dropOfAnythingElseChangesNothing();
  void recentProjects();
  void recentProjectThatIsGone();
  void exitByKey();
  void firstWindowSize_data();
  void firstWindowSize();
  void fittedGeometry_data();
  void fittedGeometry();
  void geometryIsKept();
  void newAndOpenKeepTheWindowSize();
  void manualFollowsTheLanguage();
  void languageSwitch_data();
  void languageSwitch();
  void languageSwitchKeepsTheProjectUnnamed();
  void projectsShareTheCommandLineProgram();

 private:
  // Shows a window that opens with an unnamed project because of the setting written first. It is
  // held on the heap, so a test can end it inside an inner scope and then start a second window on
  // the same settings.
  std::unique_ptr<TMainForm> StartWithProject();
  // The tests' files live in the fixture's data folder, which is also the folder the save and open
  // dialogs are given.
  fs::path Data(const char* name) const { return app_->paths.DataFolder() / name; }
  // A project file written by the core, with `networkName`.
  fs::path WriteProject(const char* name, const char16_t* networkName);
  // Reads a project file into a separate editor, so checking what a file holds never touches the
  // window's own editor.
  std::u16string NetworkNameIn(const fs::path& file);
  // Counts save questions among all boxes shown since the dialog record was last cleared.
  int Questions() const;
  // Writes `damage` into a copy of a project: "text", "truncated", "missing" or "" (none).
  fs::path DamagedProject(const QString& damage);

  // Created by init and destroyed by cleanup; every helper below reaches paths, settings and the
  // dialog scripts through it.
  std::unique_ptr<test::TAppFixture> app_;
};

std::unique_ptr<TMainForm> MainFormTest::StartWithProject() {
  // OpenNewOnStart=1 makes the constructor open an unnamed project. WriteSettings replaces the
  // whole settings file, so earlier keys such as recent files or a stored geometry are gone
  // afterwards.
  app_->WriteSettings("[SETTINGS]\nOpenNewOnStart=1\n");
  auto form = std::make_unique<TMainForm>(app_->paths);
  form->show();
  return form;
}

fs::path MainFormTest::WriteProject(const char* name, const char16_t* networkName) {
  // A fresh fixture has no data folder. saveAndSaveAs relies on it staying absent until a save, so
  // this helper creates it only when a project file is written.
  fs::create_directories(app_->paths.DataFolder());
  TNitEditor editor(app_->paths);
  editor.SetNetworkName(networkName);
  // One stream lets a loaded file be told apart from an empty new project, whose StreamCount is 0.
  editor.AddStream();
  SaveProjectFile(editor, Data(name));
  return Data(name);
}

std::u16string MainFormTest::NetworkNameIn(const fs::path& file) {
  TNitEditor editor(app_->paths);
  LoadProjectFile(editor, file);
  return editor.NetworkName();
}

int MainFormTest::Questions() const {
  int n = 0;
  // Boxes of any other kind, and questions with any other text, are not counted.
  for (const auto& box : app_->dialogs.shown)
    if (box.kind == DialogKind::QuestionYesNoCancel && box.text == kAskForSaving) ++n;
  return n;
}

fs::path MainFormTest::DamagedProject(const QString& damage) {
  // A valid project is always written first, so the "" case leaves a loadable given.nip with the
  // network name Given.
  const fs::path file = WriteProject("given.nip", u"Given");
  Bytes bytes = ReadFileBytes(file);
  // Five bytes of text replace the whole file, which the program reports as no NIT project.
  if (damage == "text") bytes = {'N', 'I', 'T', 'P', '\n'};
  // Dropping the last 30 bytes keeps the start of the file but cuts a block short; this relies on
  // the saved project being longer than 30 bytes.
  if (damage == "truncated") bytes.resize(bytes.size() - 30);
  // A removed file is not written again, and the undamaged case leaves the file as saved.
  if (damage == "missing")
    fs::remove(file);
  else if (!damage.isEmpty())
    WriteFileBytes(file, bytes);
  return file;
}

// ---------------------------------------------------------------- start-up

void MainFormTest::startWithOrWithoutProject_data() {
  QTest::addColumn<QString>("settings");  // the settings file; empty: none
  QTest::addColumn<bool>("project");
  QTest::addColumn<QString>("written");  // "OpenNewOnStart" after the start

  // With no key before the start, the start writes "0", so after every start the setting holds "0"
  // or "1".
  QTest::newRow("no settings file") << "" << false << "0";
  QTest::newRow("key absent") << "[SETTINGS]\nLastIP=10.0.0.1\n" << false << "0";
  QTest::newRow("0") << "[SETTINGS]\nOpenNewOnStart=0\n" << false << "0";
  QTest::newRow("1") << "[SETTINGS]\nOpenNewOnStart=1\n" << true << "1";
  // Any nonzero integer opens a project and is written back as "1".
  QTest::newRow("any other number") << "[SETTINGS]\nOpenNewOnStart=2\n" << true << "1";
  // Section and key names match regardless of case, and the 0x prefix is read as hexadecimal.
  QTest::newRow("hexadecimal") << "[settings]\nopennewonstart=0x1\n" << true << "1";
  // A value that is not wholly a number counts as 0, including one that begins with a digit, as
  // "1x" does.
  QTest::newRow("not a number") << "[SETTINGS]\nOpenNewOnStart=yes\n" << false << "0";
  QTest::newRow("trailing characters") << "[SETTINGS]\nOpenNewOnStart=1x\n" << false << "0";
}

void MainFormTest::startWithOrWithoutProject() {
  QFETCH(QString, settings);
  QFETCH(bool, project);
  QFETCH(QString, written);
  // An empty row writes no settings file at all, which is a different case from a file without the
  // key.
  if (!settings.isEmpty()) app_->WriteSettings(settings.toStdString());

  TMainForm form(app_->paths);
  form.show();
  // Waiting for exposure lets the window reach its final place on the screen before the geometry
  // checks below.
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // The editor frame exists exactly when a project is open, and both save actions follow it.
  QCOMPARE(form.TableFrame() != nullptr, project);
  QCOMPARE(form.aSave->isEnabled(), project);
  QCOMPARE(form.aSaveAs->isEnabled(), project);
  // Panel 0 shows the project name as a relative path, and it is empty without a project.
  QCOMPARE(form.StatusPanel(0)->text(), project ? Shown("Unbenannt.nip") : QString());
  QCOMPARE(QString::fromStdString(app_->Setting("SETTINGS", "OpenNewOnStart")), written);
  if (project) {
    // A new project starts on the first editor page.
    QCOMPARE(form.TableFrame()->PageControl1()->currentIndex(), 0);
  }
  // The designed size as far as the screen's available area allows; the whole window on it.
  const QRect available = form.screen()->availableGeometry();
  // On failure the message gives the frame geometry as width x height + x + y, for example
  // "630x512+0+0".
  QVERIFY2(available.contains(form.frameGeometry()), qPrintable(QString("%1x%2+%3+%4").arg(form.frameGeometry().width())
                                                                   .arg(form.frameGeometry().height())
                                                                   .arg(form.frameGeometry().x())
                                                                   .arg(form.frameGeometry().y())));
  // The client area keeps the designed width even when the window height has been cut to fit the
  // screen.
  QCOMPARE(form.ClientArea()->width(), TTableEditFrame::kDesignedClientSize.width());

  // Nothing to save: closing asks nothing.
  QVERIFY(form.close());
  // TakeBoxes returns and clears the texts of the boxes shown, so an empty list means no box
  // appeared.
  QCOMPARE(app_->TakeBoxes(), QStringList());
  // Closing the window also removes its editor frame.
  QVERIFY(!form.TableFrame());
}

void MainFormTest::startWithAFile_data() {
  QTest::addColumn<bool>("openNew");   // OpenNewOnStart in the settings
  QTest::addColumn<QString>("damage");  // of the file given
  QTest::addColumn<QString>("box");     // the error box contains it; "" none
  QTest::addColumn<QString>("project"); // then open: "given", "unnamed" or "" none

  // A valid file given at start opens whatever OpenNewOnStart says.
  QTest::newRow("project") << false << "" << "" << "given";
  QTest::newRow("project wins over OpenNewOnStart") << true << "" << "" << "given";
  // A file that is no project or is missing is one more file that cannot be read.
  QTest::newRow("no project") << false << "text" << kNoProject << "unnamed";
  QTest::newRow("no project, OpenNewOnStart") << true << "text" << kNoProject << "unnamed";
  QTest::newRow("missing") << false << "missing" << "given.nip“ kann nicht geöffnet werden" << "unnamed";
  QTest::newRow("missing, OpenNewOnStart") << true << "missing" << "given.nip“ kann nicht geöffnet werden"
                                           << "unnamed";
  // A truncated file gives one box naming the file, and the window falls back to an unnamed
  // project.
  QTest::newRow("damaged") << false << "truncated" << "given.nip" << "unnamed";
}

void MainFormTest::startWithAFile() {
  QFETCH(bool, openNew);
  QFETCH(QString, damage);
  QFETCH(QString, box);
  QFETCH(QString, project);
  // The setting is written in both cases, so the final check can see that it stayed as it was.
  app_->WriteSettings(openNew ? "[SETTINGS]\nOpenNewOnStart=1\n" : "[SETTINGS]\nOpenNewOnStart=0\n");
  const fs::path file = DamagedProject(damage);

  // The fourth constructor argument is the file given at start, and the two in between are passed
  // as null.
  TMainForm form(app_->paths, nullptr, nullptr, file);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // Boxes are taken after the window is exposed, so an error raised while opening the given file
  // has already been recorded.
  const QStringList boxes = app_->TakeBoxes();
  if (box.isEmpty()) {
    QCOMPARE(boxes, QStringList());
  } else {
    QCOMPARE(boxes.size(), 1);  // the box Datei → Öffnen shows for the same file
    QVERIFY2(boxes[0].contains(box), qPrintable(boxes[0]));
    // The box names the full path of the file given, not only its name.
    QVERIFY2(boxes[0].contains(Q(file)), qPrintable(boxes[0]));
  }
  QCOMPARE(form.TableFrame() != nullptr, !project.isEmpty());
  QCOMPARE(form.aSave->isEnabled(), !project.isEmpty());
  if (project == "given") {
    // The given file becomes the current project, and panel 0 shows it as "..", Data and the file
    // name.
    QCOMPARE(form.Session().CurrentProject(), file);
    QVERIFY(form.TableFrame()->Editor().NetworkName() == u"Given");
    QCOMPARE(form.StatusPanel(0)->text(), Shown(fs::path("Data") / "given.nip"));
    // A freshly loaded project is unmodified, so closing it would ask nothing.
    QVERIFY(!form.TableFrame()->Modified());
  }
  if (project == "unnamed") {
    QVERIFY(form.Session().Unnamed());
    // The fallback project is empty: unlike the file written, it has no stream.
    QVERIFY(form.TableFrame()->Editor().StreamCount() == 0);
  }
  // The setting stays as it was; the program goes on as usual.
  QCOMPARE(QString::fromStdString(app_->Setting("SETTINGS", "OpenNewOnStart")), QString(openNew ? "1" : "0"));
  // The fake file dialog hands out its answers in order; this one answers the Open dialog below.
  app_->files.answers = {Q(Data("other.nip"))};
  WriteProject("other.nip", u"Other");
  form.aLoad->trigger();
  QVERIFY(form.TableFrame() && form.TableFrame()->Editor().NetworkName() == u"Other");
}

// ---------------------------------------------------------------- window

void MainFormTest::actions_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("menu");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("hint");
  QTest::addColumn<bool>("icon");

  QTest::newRow("aNew") << "aNew" << "&Datei" << "&Neu" << "Neues NIT-Projekt erstellen" << true;
  QTest::newRow("aLoad") << "aLoad" << "&Datei" << "&Öffnen" << "NIT-Projekt laden" << true;
  QTest::newRow("aImport") << "aImport" << "&Datei" << "NIT &importieren..."
                           << "Neues NIT-Projekt aus einer Aufnahme der NIT erstellen" << true;
  QTest::newRow("aSave") << "aSave" << "&Datei" << "&Speichern" << "NIT-Projekt speichern" << true;
  QTest::newRow("aSaveAs") << "aSaveAs" << "&Datei" << "Speichern &unter..." << "NIT-Projekt speichern unter..."
                           << false;
  QTest::newRow("aExit") << "aExit" << "&Datei" << "&Beenden" << "Programm beenden" << true;
  QTest::newRow("aFindings") << "aFindings" << "&Ansicht" << "&Befunde"
                             << "Liste der Befunde der Projektprüfung zeigen oder verbergen" << false;
  QTest::newRow("aSettings") << "aSettings" << "&Extras" << "&Optionen..." << "Programm Einstellungen" << true;
  QTest::newRow("aInfo") << "aInfo" << "&Hilfe" << "&Info" << "Programm Informationen" << true;
  QTest::newRow("aManual") << "aManual" << "&Hilfe" << "&Handbuch" << "Das Handbuch des Programms zeigen" << true;
}

void MainFormTest::actions() {
  QFETCH(QString, action);
  QFETCH(QString, menu);
  QFETCH(QString, caption);
  QFETCH(QString, hint);
  QFETCH(bool, icon);
  TMainForm form(app_->paths);
  // Actions are found by object name, so renaming one breaks this lookup and the menu and tool bar
  // lists as well.
  auto* a = form.findChild<QAction*>(action);
  QVERIFY(a);
  QCOMPARE(a->text(), caption);
  QCOMPARE(a->toolTip(), hint);
  QCOMPARE(a->statusTip(), hint);
  // Only whether an action has an icon is checked, not which icon it has.
  QCOMPARE(!a->icon().isNull(), icon);
  QStringList menus;
  // Every menu below the menu bar is searched, so the action must be in exactly one of them.
  for (QMenu* m : form.menuBar()->findChildren<QMenu*>())
    if (m->actions().contains(a)) menus << m->title();
  QCOMPARE(menus, QStringList{menu});
}

namespace {

// The object names of a bar's actions, "|" for a separator.
QStringList Names(const QList<QAction*>& actions) {
  QStringList names;
  // A submenu's entry is an action whose menu() is set. It is listed under the menu's object name,
  // which is how "miFile" and the others appear in the menu bar's list.
  for (QAction* a : actions) names << (a->isSeparator() ? "|" : a->menu() ? a->menu()->objectName() : a->objectName());
  return names;
}

}  // namespace

void MainFormTest::menusToolBarAndStatusBar() {
  auto form = StartWithProject();
  // The title starts with the project's file name; ShownTitle has already turned the changed-mark
  // placeholder into nothing.
  QCOMPARE(ShownTitle(form.get()), QString("Unbenannt.nip – Zarem  Quillon"));
  QCOMPARE(Names(form->menuBar()->actions()), (QStringList{"miFile", "miEdit", "miView", "miExtras", "miHelp"}));
  QCOMPARE(form->miFile->title(), QString("&Datei"));
  QCOMPARE(form->miView->title(), QString("&Ansicht"));
  QCOMPARE(form->miExtras->title(), QString("&Extras"));
  QCOMPARE(form->miHelp->title(), QString("&Hilfe"));
  // Datei holds four recent-project slots between two separators; which of them show is tested in
  // recentProjects.
  QCOMPARE(Names(form->miFile->actions()), (QStringList{"aNew", "aLoad", "aImport", "aSave", "aSaveAs", "|", "aRecent1",
                                                       "aRecent2", "aRecent3", "aRecent4", "|", "aExit"}));
  QCOMPARE(Names(form->miHelp->actions()), (QStringList{"aManual", "aInfo"}));
  QCOMPARE(form->aExit->shortcut(), QKeySequence("Ctrl+Q"));
  // The manual uses the platform's standard help key rather than a fixed key.
  QCOMPARE(form->aManual->shortcut(), QKeySequence(QKeySequence::HelpContents));
  QCOMPARE(Names(form->miView->actions()), QStringList{"aFindings"});
  QCOMPARE(Names(form->ToolBar1->actions()),
           (QStringList{"aExit", "|", "aNew", "aLoad", "aSave", "|", "aSettings", "|", "aInfo"}));
  // The tool bar shows icons only; each of its actions has an icon in actions_data.
  QCOMPARE(form->ToolBar1->toolButtonStyle(), Qt::ToolButtonIconOnly);

  QLabel* name = form->StatusPanel(0);
  // The name panel takes its width and indent from TMainForm's constants, not from the length of
  // its text.
  QCOMPARE(name->width(), TMainForm::kNamePanelWidth);
  QCOMPARE(name->indent(), TMainForm::kNamePanelIndent);
  QVERIFY(form->StatusPanel(1)->text().isEmpty());
  // StatusProc is how the editor frame reports a finished operation, and its text lands in panel
  // 1.
  form->TableFrame()->StatusProc("Exportieren der NIT beendet");
  QCOMPARE(form->StatusPanel(1)->text(), QString("Exportieren der NIT beendet"));
}

// ---------------------------------------------------------------- lifecycle

void MainFormTest::displayNames() {
  auto form = StartWithProject();
  QLabel* name = form->StatusPanel(0);
  // The unnamed project shows as "..", separator and Unbenannt.nip, while its tool tip holds the
  // bare name.
  QCOMPARE(name->text(), Shown("Unbenannt.nip"));
  QCOMPARE(name->toolTip(), QString("Unbenannt.nip"));

  app_->files.answers = {Q(Data("p.nip"))};
  form->aSaveAs->trigger();
  // After Save As, the panel shows "..", Data and the name, while the tool tip holds the full
  // path.
  QCOMPARE(name->text(), Shown(fs::path("Data") / "p.nip"));
  QCOMPARE(name->toolTip(), Q(Data("p.nip")));

  // Closing through the frame's own close button may finish after the click returns, so QTRY waits
  // until the frame is gone.
  test::Click(form->TableFrame(), "sbClose");
  QTRY_VERIFY(!form->TableFrame());
  // With no project, the panel and its tool tip are empty and both save actions are disabled.
  QCOMPARE(name->text(), QString());
  QCOMPARE(name->toolTip(), QString());
  QVERIFY(!form->aSave->isEnabled());
  QVERIFY(!form->aSaveAs->isEnabled());

  app_->files.answers = {Q(Data("p.nip"))};
  // Reopening the file just saved brings the name and the Save action back.
  form->aLoad->trigger();
  QCOMPARE(name->text(), Shown(fs::path("Data") / "p.nip"));
  QVERIFY(form->aSave->isEnabled());
}

void MainFormTest::saveAndSaveAs() {
  auto form = StartWithProject();
  // This reference stays valid through all the saves below, because no project is closed or opened
  // in between.
  TNitEditor& editor = form->TableFrame()->Editor();
  editor.SetNetworkName(u"Nord");
  // AddStream's return value selects the new stream, and AddService then adds a service to stream
  // 0.
  editor.Stream(editor.AddStream())->SetTSID(0x0102);
  editor.AddService(0, 0x01);

  // Save on an unnamed project asks for the file; a name without extension gets ".nip".
  QVERIFY(!fs::exists(app_->paths.DataFolder()));
  // The answer has no extension, and the file that appears is p.nip.
  app_->files.answers = {Q(Data("p"))};
  form->aSave->trigger();
  QCOMPARE(app_->files.asked.size(), size_t(1));
  // asked records the options each file dialog was opened with, in order.
  const TFileDialogOptions& asked = app_->files.asked[0];
  QCOMPARE(asked.Title, QString("NIT-Projekt speichern"));
  QCOMPARE(asked.Filter, QString("NIT-Projekt (*.nip);;Alle Dateien (*.*)"));
  QCOMPARE(asked.DefaultSuffix, QString("nip"));
  QCOMPARE(asked.Folder, Q(app_->paths.DataFolder()));
  // The save dialog is told to confirm before it overwrites an existing file.
  QVERIFY(asked.ConfirmOverwrite);
  QVERIFY(fs::is_directory(app_->paths.DataFolder()));
  QVERIFY(fs::exists(Data("p.nip")));
  QVERIFY(!editor.Modified());
  // The saved file becomes the current project, so the next Save needs no dialog.
  QCOMPARE(form->Session().CurrentProject(), Data("p.nip"));

  // Save on a named project writes without a dialog.
  editor.SetNetworkName(u"Süd");
  form->aSave->trigger();
  // The count is still one, because a named project is written without a dialog.
  QCOMPARE(app_->files.asked.size(), size_t(1));
  QVERIFY(NetworkNameIn(Data("p.nip")) == u"Süd");

  // Save As always asks; cancelling it keeps the name and writes nothing.
  editor.SetNetworkName(u"West");
  // An empty answer is how the fake file dialog cancels.
  app_->files.answers = {""};
  form->aSaveAs->trigger();
  QCOMPARE(app_->files.asked.size(), size_t(2));
  QCOMPARE(form->Session().CurrentProject(), Data("p.nip"));
  QVERIFY(NetworkNameIn(Data("p.nip")) == u"Süd");
  // After the cancel the change is still unsaved, so the editor stays modified.
  QVERIFY(editor.Modified());

  // What was saved opens with the same content.
  form->aSave->trigger();
  TMemoryStream saved;
  editor.SaveConfiguration(&saved);
  // A second window on the same paths loads the file into its own editor, so the comparison covers
  // a full save and load.
  TMainForm other(app_->paths);
  app_->files.answers = {Q(Data("p.nip"))};
  other.aLoad->trigger();
  const TFileDialogOptions& opened = app_->files.asked.back();
  QCOMPARE(opened.Title, QString("NIT-Projekt öffnen"));
  QCOMPARE(opened.Filter, QString("NIT-Projekt (*.nip);;Alle Dateien (*.*)"));
  QCOMPARE(opened.Folder, Q(app_->paths.DataFolder()));
  QVERIFY(other.TableFrame());
  TMemoryStream loaded;
  other.TableFrame()->Editor().SaveConfiguration(&loaded);
  // Equal bytes show that the load restored everything the save wrote, not only the network name.
  QVERIFY(loaded.Data() == saved.Data());
  QCOMPARE(app_->TakeBoxes(), QStringList());
}

void MainFormTest::saveQuestion_data() {
  QTest::addColumn<QString>("operation");  // new, open, close, exit
  QTest::addColumn<bool>("named");         // saved as Data/a.nip before the change
  QTest::addColumn<bool>("modified");
  QTest::addColumn<QString>("answer");      // to the save question: yes, no, cancel, or "" (none asked)
  QTest::addColumn<QString>("saveDialog");  // the save dialog's answer, relative; "" cancels
  QTest::addColumn<QString>("savedTo");     // the file that then holds the change; "" none
  QTest::addColumn<bool>("proceeds");

  // An unchanged project asks no question, whatever the operation.
  QTest::newRow("new, unchanged: not asked") << "new" << false << false << "" << "" << "" << true;
  QTest::newRow("new, No: changes dropped") << "new" << false << true << "no" << "" << "" << true;
  // Yes on an unnamed project opens Save As. The change then lands in the chosen file, and the
  // operation goes on.
  QTest::newRow("new, Yes, unnamed: saved as") << "new" << false << true << "yes" << "Data/s.nip" << "Data/s.nip"
                                               << true;
  // Cancelling the save dialog after Yes stops the operation, as Abbrechen does.
  QTest::newRow("new, Yes, save dialog cancelled") << "new" << false << true << "yes" << "" << "" << false;
  QTest::newRow("new, Yes, named: saved without dialog")
      << "new" << true << true << "yes" << "" << "Data/a.nip" << true;
  // No folder named missing exists under the fixture folder, so the save fails. A second box names
  // the file, and the operation stops.
  QTest::newRow("new, Yes, save fails") << "new" << false << true << "yes" << "missing/s.nip" << "" << false;
  QTest::newRow("open, Yes, save dialog cancelled") << "open" << false << true << "yes" << "" << "" << false;
  QTest::newRow("open, Yes, saved") << "open" << false << true << "yes" << "Data/s.nip" << "Data/s.nip" << true;
  QTest::newRow("open, No") << "open" << true << true << "no" << "" << "" << true;
  QTest::newRow("close, Yes, save dialog cancelled") << "close" << false << true << "yes" << "" << "" << false;
  QTest::newRow("close, Yes, named") << "close" << true << true << "yes" << "" << "Data/a.nip" << true;
  QTest::newRow("close, No") << "close" << false << true << "no" << "" << "" << true;
  QTest::newRow("exit, unchanged: not asked") << "exit" << true << false << "" << "" << "" << true;
  QTest::newRow("exit, Yes, save dialog cancelled") << "exit" << false << true << "yes" << "" << "" << false;
  QTest::newRow("exit, Yes, save fails") << "exit" << false << true << "yes" << "missing/s.nip" << "" << false;
  QTest::newRow("exit, Yes, saved") << "exit" << false << true << "yes" << "Data/s.nip" << "Data/s.nip" << true;
  QTest::newRow("exit, No") << "exit" << false << true << "no" << "" << "" << true;
  // Abbrechen (Escape and closing the box answer the same) keeps everything as it was.
  QTest::newRow("new, Abbrechen") << "new" << true << true << "cancel" << "" << "" << false;
  QTest::newRow("open, Abbrechen") << "open" << false << true << "cancel" << "" << "" << false;
  QTest::newRow("import, Abbrechen") << "import" << true << true << "cancel" << "" << "" << false;
  QTest::newRow("close, Abbrechen") << "close" << true << true << "cancel" << "" << "" << false;
  QTest::newRow("exit, Abbrechen") << "exit" << false << true << "cancel" << "" << "" << false;
}

void MainFormTest::saveQuestion() {
  QFETCH(QString, operation);
  QFETCH(bool, named);
  QFETCH(bool, modified);
  QFETCH(QString, answer);
  QFETCH(QString, saveDialog);
  QFETCH(QString, savedTo);
  QFETCH(bool, proceeds);

  // Written before the window starts, so the open rows have a valid project to open.
  const fs::path other = WriteProject("other.nip", u"Other");
  auto form = StartWithProject();
  // Named rows first save the project as Data/a.nip; that save leaves it unmodified until the
  // change below.
  if (named) {
    app_->files.answers = {Q(Data("a.nip"))};
    form->aSaveAs->trigger();
    QVERIFY(fs::exists(Data("a.nip")));
  }
  // Kept to show that an operation that stops leaves the current project's name unchanged.
  const fs::path before = form->Session().CurrentProject();
  // QPointer turns null when the frame is deleted, which tells whether the old project was closed.
  QPointer<TTableEditFrame> frame = form->TableFrame();
  if (modified) frame->Editor().SetNetworkName(u"Changed");

  // Clearing the scripts and records drops what the Save As above used or left, so the counts
  // below see only the operation.
  app_->files.answers.clear();
  app_->files.asked.clear();
  app_->dialogs.Clear();
  if (answer == "yes") app_->dialogs.answers = {DialogAnswer::Yes};
  if (answer == "no") app_->dialogs.answers = {DialogAnswer::No};
  if (answer == "cancel") app_->dialogs.answers = {DialogAnswer::Cancel};
  // Only Yes on an unnamed project opens the save dialog, because a named project is written
  // without one.
  const bool savesAs = answer == "yes" && !named;
  // The save dialog's answer comes first, because it is asked before the open dialog; "" cancels
  // it.
  if (savesAs) app_->files.answers.push_back(saveDialog.isEmpty() ? "" : Q(app_->dir / saveDialog.toStdString()));
  // The open dialog is asked only if the operation goes on, so this answer stays unused in rows
  // that stop.
  if (operation == "open") app_->files.answers.push_back(Q(other));

  if (operation == "new") form->aNew->trigger();
  if (operation == "open") form->aLoad->trigger();
  // Import is only tested with Abbrechen, which stops before anything of the import is asked.
  if (operation == "import") form->aImport->trigger();
  if (operation == "close") {
    test::Click(frame, "sbClose");
    // The close through the frame's button may finish after the click returns, and the short wait
    // lets it complete before the checks.
    QTest::qWait(20);
  }
  if (operation == "exit") form->aExit->trigger();

  QCOMPARE(Questions(), answer.isEmpty() ? 0 : 1);
  // The expected dialogs are the Save As, plus the Open if the open went on. For example, "open,
  // Yes, saved" expects 1 + 1 = 2, and "open, Yes, save dialog cancelled" expects 1 + 0 = 1.
  QCOMPARE(app_->files.asked.size(), size_t(savesAs) + size_t(operation == "open" && proceeds));
  // The changed network name is read back from the file on disk.
  if (!savedTo.isEmpty()) QVERIFY(NetworkNameIn(app_->dir / savedTo.toStdString()) == u"Changed");
  // The two boxes come in order: the question, then the write failure.
  if (saveDialog.startsWith("missing")) {
    const QStringList boxes = app_->TakeBoxes();
    QCOMPARE(boxes.size(), 2);  // the question, then the failure naming the file
    QVERIFY2(boxes[1].contains(Q(app_->dir / "missing" / "s.nip")), qPrintable(boxes[1]));
  }

  if (!proceeds) {
    // The change is still there, in the same editor, under the same name.
    QVERIFY(frame);
    // It must be the same frame object, not only an equal one: the old editor was neither replaced
    // nor reloaded.
    QCOMPARE(form->TableFrame(), frame.data());
    QVERIFY(frame->Modified());
    QVERIFY(frame->Editor().NetworkName() == u"Changed");
    QCOMPARE(form->Session().CurrentProject(), before);
    QVERIFY(form->isVisible());
    return;
  }
  // Every operation that goes on discards the old frame, exit included.
  QVERIFY(!frame);
  if (operation == "new") {
    QVERIFY(form->TableFrame());
    QVERIFY(form->Session().Unnamed());
    QVERIFY(!form->TableFrame()->Modified());
  }
  if (operation == "open") {
    QCOMPARE(form->Session().CurrentProject(), other);
    QVERIFY(form->TableFrame()->Editor().NetworkName() == u"Other");
  }
  if (operation == "close") QVERIFY(!form->TableFrame());
  // Exit closes the window, which is then no longer visible.
  if (operation == "exit") QVERIFY(!form->isVisible());
}

// The box as the user sees it: Escape or the box's close button answer Abbrechen.
void MainFormTest::saveQuestionInTheRealBox_data() {
  QTest::addColumn<QString>("operation");  // new, exit
  QTest::addColumn<QString>("press");      // "Escape", "close" (the box's close button) or a caption
  QTest::addColumn<bool>("proceeds");

  QTest::newRow("new, Escape") << "new" << "Escape" << false;
  QTest::newRow("new, box closed") << "new" << "close" << false;
  QTest::newRow("new, Abbrechen") << "new" << "Abbrechen" << false;
  // Captions are compared with the button texts as they stand, shortcut ampersand included.
  QTest::newRow("new, Nein") << "new" << "&Nein" << true;
  QTest::newRow("exit, Escape") << "exit" << "Escape" << false;
  QTest::newRow("exit, box closed") << "exit" << "close" << false;
  QTest::newRow("exit, Nein") << "exit" << "&Nein" << true;
}

void MainFormTest::saveQuestionInTheRealBox() {
  QFETCH(QString, operation);
  QFETCH(QString, press);
  QFETCH(bool, proceeds);
  auto form = StartWithProject();
  QPointer<TTableEditFrame> frame = form->TableFrame();
  // Typing into the network-name field goes through the frame's own change handling, unlike
  // setting the name on the editor directly.
  test::TypeInto(test::Child<QLineEdit>(frame, "edtNetworkName"), "Geändert");
  QVERIFY(frame->Modified());

  // For the lifetime of useReal the real Qt dialogs replace the scripted ones, so a genuine
  // QMessageBox appears.
  TQtDialogs real;
  ScopedDialogs useReal(real);
  QString asked;
  // The action below opens the modal box and blocks. This zero timer fires inside the box's own
  // event loop, which is how the test reaches the box.
  QTimer::singleShot(0, [&] {
    // The box is found as the active modal widget.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    asked = box->text();
    // keyClick returns void, so returning its call simply ends the lambda after the key.
    if (press == "Escape") return QTest::keyClick(box, Qt::Key_Escape);
    if (press == "close") return void(box->close());
    // Otherwise the button whose caption equals press is clicked.
    for (QAbstractButton* b : box->buttons())
      if (b->text() == press) b->click();
  });
  if (operation == "new") form->aNew->trigger();
  // close returns false when the window stays, and that must match proceeds.
  if (operation == "exit") QCOMPARE(form->close(), proceeds);
  // asked stays empty if the box never appeared, so this also checks that the question was shown.
  QCOMPARE(asked, QString(kAskForSaving));

  if (proceeds) {
    QVERIFY(!frame);
    // After Nein a new project replaces the frame and the window stays; after exit the window is
    // gone.
    QCOMPARE(form->isVisible(), operation != "exit");
    return;
  }
  QVERIFY(form->isVisible());
  QCOMPARE(form->TableFrame(), frame.data());
  QVERIFY(frame->Modified());
  QVERIFY(frame->Editor().NetworkName() == u"Geändert");
}

void MainFormTest::statusBarTellsWhatWasDone() {
  const fs::path other = WriteProject("other.nip", u"Other");
  auto form = StartWithProject();
  QLabel* status = form->StatusPanel(1);
  // The project is unnamed, so the first Save below asks for a file.
  form->TableFrame()->Editor().SetNetworkName(u"Nord");

  app_->files.answers = {Q(Data("nord.nip"))};
  form->aSave->trigger();
  // Panel 1 reports the save, with the file name in German quotation marks.
  QCOMPARE(status->text(), QString("„nord.nip“ gespeichert"));
  form->aSave->trigger();  // named: no dialog, the same word
  QCOMPARE(status->text(), QString("„nord.nip“ gespeichert"));

  // What the bar said was about the project before.
  app_->files.answers = {Q(other)};
  form->aLoad->trigger();
  QCOMPARE(form->Session().CurrentProject(), other);
  // Open, new and close each clear panel 1. StatusProc fills it again before the next step, so
  // each clearing is actually seen.
  QCOMPARE(status->text(), QString());
  form->TableFrame()->StatusProc("Exportieren der NIT beendet");
  form->aNew->trigger();
  QCOMPARE(status->text(), QString());
  form->TableFrame()->StatusProc("Exportieren der NIT beendet");
  test::Click(form->TableFrame(), "sbClose");
  QTRY_VERIFY(!form->TableFrame());
  QCOMPARE(status->text(), QString());

  // A failed save says nothing of having saved.
  form->aNew->trigger();
  // The folder missing does not exist, so the write fails.
  app_->files.answers = {Q(app_->dir / "missing" / "x.nip")};
  form->aSaveAs->trigger();
  QCOMPARE(status->text(), QString());
  // The failure shows exactly one box.
  QCOMPARE(app_->TakeBoxes().size(), 1);
}

void MainFormTest::titleShowsTheChangedMark() {
  const fs::path other = WriteProject("other.nip", u"Other");
  TMainForm form(app_->paths);
  form.show();
  // With no project, the title is the program name alone.
  QCOMPARE(ShownTitle(&form), QString("Zarem  Quillon"));  // no project

  form.aNew->trigger();
  QCOMPARE(ShownTitle(&form), QString("Unbenannt.nip – Zarem  Quillon"));
  QLineEdit* name = test::Child<QLineEdit>(form.TableFrame(), "edtNetworkName");
  test::TypeInto(name, "Nord");
  // The changed mark follows the file name, before the dash.
  QCOMPARE(ShownTitle(&form), QString("Unbenannt.nip* – Zarem  Quillon"));

  app_->files.answers = {Q(Data("nord.nip"))};
  form.aSave->trigger();
  // A save names the title after the file and removes the mark.
  QCOMPARE(ShownTitle(&form), QString("nord.nip – Zarem  Quillon"));
  test::TypeInto(name, "Süd");
  QCOMPARE(ShownTitle(&form), QString("nord.nip* – Zarem  Quillon"));
  // Back at the saved state (as an undo brings it): the mark goes with the next change signal.
  form.TableFrame()->Editor().ResetModified();
  emit form.TableFrame()->ProjectEdited();
  QCOMPARE(ShownTitle(&form), QString("nord.nip – Zarem  Quillon"));

  test::TypeInto(name, "West");
  // The typed change makes the open ask the save question. No drops the change, and the title then
  // follows the opened file without a mark.
  app_->dialogs.answers = {DialogAnswer::No};
  app_->files.answers = {Q(other)};
  form.aLoad->trigger();
  QCOMPARE(ShownTitle(&form), QString("other.nip – Zarem  Quillon"));
  test::Click(form.TableFrame(), "sbClose");
  QTRY_VERIFY(!form.TableFrame());
  QCOMPARE(ShownTitle(&form), QString("Zarem  Quillon"));
  // With no project the window's modified flag is clear, so a later title starts without a mark.
  QVERIFY(!form.isWindowModified());
}

void MainFormTest::openErrors_data() {
  QTest::addColumn<QString>("damage");    // what is wrong with the chosen file
  QTest::addColumn<QString>("box");       // the error box contains it
  QTest::addColumn<bool>("keepsOpen");    // the open project stays; else an empty new one
  QTest::addColumn<bool>("namesFile");

  QTest::newRow("no project") << "text" << kNoProject << false << true;
  QTest::newRow("missing") << "missing" << "kann nicht geöffnet werden" << false << true;
  // The box gives the version found and the version required, after the format message and a CRLF.
  QTest::newRow("version 4") << "version4" << "Falsches Dateiformat!\r\nVersion: 4  Benötigt: 3" << false << true;
  QTest::newRow("version 0") << "version0" << "Version: 0  Benötigt: 3" << false << true;
  // A truncated block has no fixed wording; the empty string matches any box, so only the file
  // name is checked.
  QTest::newRow("truncated block") << "truncated" << "" << false << true;
}

void MainFormTest::openErrors() {
  QFETCH(QString, damage);
  QFETCH(QString, box);
  QFETCH(bool, keepsOpen);
  QFETCH(bool, namesFile);

  const fs::path file = WriteProject("bad.nip", u"Bad");
  Bytes bytes = ReadFileBytes(file);
  if (damage == "text") bytes = {'N', 'I', 'T', 'P', '\n'};
  // The rows expect the program to read byte 12 of the written file as the format version.
  if (damage == "version4") bytes[12] = 4;
  if (damage == "version0") bytes[12] = 0;
  if (damage == "truncated") bytes.resize(bytes.size() - 30);
  if (damage == "missing")
    fs::remove(file);
  else
    WriteFileBytes(file, bytes);

  auto form = StartWithProject();
  QPointer<TTableEditFrame> frame = form->TableFrame();
  // The change makes the open ask the save question, and No drops the change before the file is
  // read.
  frame->Editor().SetNetworkName(u"Changed");
  app_->dialogs.answers = {DialogAnswer::No};
  app_->files.answers = {Q(file)};
  form->aLoad->trigger();

  // Exactly two dialogs: the save question, then the error, which is of the ErrorCancel kind.
  QCOMPARE(app_->dialogs.shown.size(), size_t(2));
  QCOMPARE(app_->dialogs.shown[1].kind, DialogKind::ErrorCancel);  // as for every file that cannot be read
  QStringList boxes = app_->TakeBoxes();
  QCOMPARE(boxes.size(), 2);
  QCOMPARE(boxes[0], QString(kAskForSaving));
  QVERIFY2(boxes[1].contains(box), qPrintable(boxes[1]));
  QCOMPARE(boxes[1].contains(Q(file)), namesFile);
  // For a file that is no project the whole box is fixed: the quoted path, a colon and the
  // message.
  if (damage == "text") QCOMPARE(boxes[1], NoProjectBox(file));

  // A row with keepsOpen expects the old frame and its change to remain.
  if (keepsOpen) {
    QCOMPARE(form->TableFrame(), frame.data());
    QVERIFY(frame->Editor().NetworkName() == u"Changed");
    return;
  }
  // Never left without an editor and without a word: an empty, unnamed project.
  QVERIFY(!frame);
  QVERIFY(form->TableFrame());
  QVERIFY(form->Session().Unnamed());
  // Nothing of the failed file reaches the new project, neither its name nor its stream.
  QVERIFY(form->TableFrame()->Editor().NetworkName() != u"Bad");
  QVERIFY(form->TableFrame()->Editor().StreamCount() == 0);
  // The panel is back at the unnamed project's name.
  QCOMPARE(form->StatusPanel(0)->text(), Shown("Unbenannt.nip"));
}

// ---------------------------------------------------------------- drag and drop

namespace {

// Returned as a unique_ptr, because the events below only take the mime data by pointer.
std::unique_ptr<QMimeData> Urls(const QList<QUrl>& urls) {
  auto mime = std::make_unique<QMimeData>();
  mime->setUrls(urls);
  return mime;
}

// Local paths become file URLs, the form in which dropped files arrive.
std::unique_ptr<QMimeData> Files(const QStringList& files) {
  QList<QUrl> urls;
  for (const QString& f : files) urls << QUrl::fromLocalFile(f);
  return Urls(urls);
}

// Whether the window takes the drag as it enters, which sets the cursor.
bool EnterAccepted(QWidget* window, const QMimeData* mime) {
  // sendEvent delivers the event at once, so the accept flag can be read right after. The point
  // lies inside the window, and both copy and move are offered.
  QDragEnterEvent enter(QPoint(20, 80), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  return enter.isAccepted();
}

bool DropAccepted(QWidget* window, const QMimeData* mime) {
  // Sent with the same point and actions as the enter event, and its acceptance is read the same
  // way.
  QDropEvent drop(QPointF(20, 80), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  return drop.isAccepted();
}

}  // namespace

void MainFormTest::dragAcceptsOneProjectFile_data() {
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<bool>("accepted");

  // The extension check ignores case.
  QTest::newRow(".nip") << QStringList{"p.nip"} << true;
  QTest::newRow(".NIP") << QStringList{"P.NIP"} << true;
  QTest::newRow(".txt") << QStringList{"notes.txt"} << false;
  QTest::newRow(".json") << QStringList{"p.json"} << false;
  // A file named nip without a dot has no extension and is refused.
  QTest::newRow("no extension") << QStringList{"nip"} << false;
  // Only a single file is taken, so two projects are refused even though each alone would be
  // accepted.
  QTest::newRow("two projects") << QStringList{"a.nip", "b.nip"} << false;
  QTest::newRow("a project and a text") << QStringList{"a.nip", "notes.txt"} << false;
}

void MainFormTest::dragAcceptsOneProjectFile() {
  QFETCH(QStringList, files);
  QFETCH(bool, accepted);
  TMainForm form(app_->paths);
  form.show();
  QVERIFY(form.acceptDrops());
  QStringList paths;
  // The files need not exist: acceptance is judged from the names alone.
  for (const QString& f : files) paths << Q(Data(f.toUtf8().constData()));
  QCOMPARE(EnterAccepted(&form, Files(paths).get()), accepted);
}

void MainFormTest::dropOpensTheProject_data() {
  QTest::addColumn<bool>("modified");
  QTest::addColumn<QString>("answer");  // to the save question: yes, no, or "" (none asked)
  QTest::addColumn<bool>("saved");      // the change is in a.nip afterwards

  QTest::newRow("unchanged: not asked") << false << "" << false;
  QTest::newRow("Ja: saved, then opened") << true << "yes" << true;
  QTest::newRow("Nein: dropped, then opened") << true << "no" << false;
}

void MainFormTest::dropOpensTheProject() {
  QFETCH(bool, modified);
  QFETCH(QString, answer);
  QFETCH(bool, saved);
  const fs::path other = WriteProject("other.nip", u"Other");
  auto form = StartWithProject();
  // Saving as a.nip first gives the project a name, so Yes later writes a.nip without a dialog.
  app_->files.answers = {Q(Data("a.nip"))};
  form->aSaveAs->trigger();
  // The name on disk before the change, so the test can check that No leaves the file as it was.
  const std::u16string before = NetworkNameIn(Data("a.nip"));
  if (modified) form->TableFrame()->Editor().SetNetworkName(u"Changed");
  app_->dialogs.Clear();
  if (answer == "yes") app_->dialogs.answers = {DialogAnswer::Yes};
  if (answer == "no") app_->dialogs.answers = {DialogAnswer::No};

  const auto mime = Files({Q(other)});
  // The enter is sent first, as in a real drag, and then the drop.
  QVERIFY(EnterAccepted(form.get(), mime.get()));
  QVERIFY(DropAccepted(form.get(), mime.get()));
  // The drop may open the project after the event returns, so the check is retried until the
  // current project changes.
  QTRY_COMPARE(form->Session().CurrentProject(), other);
  QVERIFY(form->TableFrame()->Editor().NetworkName() == u"Other");
  QCOMPARE(Questions(), answer.isEmpty() ? 0 : 1);
  QCOMPARE(app_->files.asked.size(), size_t(1));  // only the Save As above: no open dialog
  // Yes writes the change into a.nip before the other project opens, while No leaves a.nip with
  // its earlier name.
  QVERIFY(NetworkNameIn(Data("a.nip")) == (saved ? u"Changed" : before));
  QCOMPARE(form->StatusPanel(0)->text(), Shown(fs::path("Data") / "other.nip"));
}

void MainFormTest::dropOfAnythingElseChangesNothing() {
  fs::create_directories(app_->paths.DataFolder());
  // The text file exists, so a refusal cannot be caused by a missing file.
  test::WriteTextFile(Data("notes.txt"), "text\n");
  auto form = StartWithProject();
  QPointer<TTableEditFrame> frame = form->TableFrame();
  frame->Editor().SetNetworkName(u"Changed");
  app_->dialogs.Clear();
  const auto text = Files({Q(Data("notes.txt"))});
  // Two valid projects at once are refused as well.
  const auto two = Files({Q(WriteProject("a.nip", u"A")), Q(WriteProject("b.nip", u"B"))});
  // A URL that is no local file is refused too.
  const auto remote = Urls({QUrl("https://quillon.example.org/p.nip")});
  for (const QMimeData* mime : {text.get(), two.get(), remote.get()}) {
    QVERIFY(!EnterAccepted(form.get(), mime));
    QVERIFY(!DropAccepted(form.get(), mime));
  }
  // Anything the events deferred gets time to happen before the test checks that nothing changed.
  QTest::qWait(20);
  QCOMPARE(app_->TakeBoxes(), QStringList());
  QCOMPARE(form->TableFrame(), frame.data());
  QVERIFY(frame->Editor().NetworkName() == u"Changed");
  // Still unnamed, because nothing was opened or saved.
  QVERIFY(form->Session().Unnamed());
}

// ---------------------------------------------------------------- recent projects

namespace {

// The texts of the Datei menu's recent projects that show.
QStringList RecentEntries(TMainForm& form) {
  QStringList texts;
  // aRecent holds the slot actions, and hidden slots are the unused ones.
  for (QAction* a : form.aRecent)
    if (a->isVisible()) texts << a->text();
  return texts;
}

}  // namespace

void MainFormTest::recentProjects() {
  // Five projects for four slots, so one entry has to fall off the list.
  for (const char* n : {"a.nip", "b.nip", "c.nip", "d.nip", "e.nip"}) WriteProject(n, u"R");
  {
    auto form = StartWithProject();
    // With no recent project yet, the separator before the slots is hidden too.
    QVERIFY(!form->aRecentSeparator->isVisible());
    QCOMPARE(RecentEntries(*form), QStringList());
    for (const char* n : {"a.nip", "b.nip", "c.nip"}) {
      app_->files.answers = {Q(Data(n))};
      form->aLoad->trigger();
    }
    app_->files.answers = {Q(Data("saved.nip"))};
    form->aSaveAs->trigger();  // saved counts as well
    app_->files.answers = {Q(Data("d.nip"))};
    form->aLoad->trigger();
    app_->files.answers = {Q(Data("b.nip"))};
    form->aLoad->trigger();  // again: moves to the top, no second entry
    // Newest first: a, b and c give c b a; saved gives saved c b a; d gives d saved c b, dropping
    // a; b again gives b d saved c. Each entry shows a numbered shortcut and the file name only.
    QCOMPARE(RecentEntries(*form), (QStringList{"&1 b.nip", "&2 d.nip", "&3 saved.nip", "&4 c.nip"}));
    QVERIFY(form->aRecentSeparator->isVisible());
    // The tool tips hold the full path.
    QCOMPARE(form->aRecent[1]->toolTip(), Q(Data("d.nip")));
    // The list is stored at once as RecentFile1 to RecentFile4 in the settings, newest first.
    QCOMPARE(QString::fromStdString(app_->Setting("SETTINGS", "RecentFile1")), Q(Data("b.nip")));
    QCOMPARE(QString::fromStdString(app_->Setting("SETTINGS", "RecentFile4")), Q(Data("c.nip")));
  }
  // The next start offers them; a click opens one, after the save question.
  auto form = std::make_unique<TMainForm>(app_->paths);
  form->show();
  QCOMPARE(RecentEntries(*form), (QStringList{"&1 b.nip", "&2 d.nip", "&3 saved.nip", "&4 c.nip"}));
  form->TableFrame()->Editor().SetNetworkName(u"Changed");
  app_->dialogs.Clear();
  app_->files.asked.clear();
  app_->dialogs.answers = {DialogAnswer::Cancel};
  // aRecent[1] is d.nip. Cancel to the save question opens nothing and leaves the list as it was.
  form->aRecent[1]->trigger();
  QVERIFY(form->Session().Unnamed());  // Abbrechen: nothing opened, the list as it was
  QCOMPARE(RecentEntries(*form).size(), 4);
  app_->dialogs.answers = {DialogAnswer::No};
  form->aRecent[1]->trigger();
  // The recent entry opens without an open dialog.
  QCOMPARE(form->Session().CurrentProject(), Data("d.nip"));
  // Both triggers asked the save question, because the change was still there after the Cancel.
  QCOMPARE(Questions(), 2);
  // The opened entry moves to the top: d b saved c.
  QCOMPARE(RecentEntries(*form), (QStringList{"&1 d.nip", "&2 b.nip", "&3 saved.nip", "&4 c.nip"}));
  QCOMPARE(app_->files.asked.size(), size_t(0));  // no open dialog
}

void MainFormTest::recentProjectThatIsGone() {
  WriteProject("a.nip", u"A");
  WriteProject("b.nip", u"B");
  // Two recent files are written straight into the settings, with full paths as the program stores
  // them.
  app_->WriteSettings("[SETTINGS]\nOpenNewOnStart=1\nRecentFile1=" + Data("a.nip").string() +
                      "\nRecentFile2=" + Data("b.nip").string() + "\n");
  TMainForm form(app_->paths);
  form.show();
  QCOMPARE(RecentEntries(form), (QStringList{"&1 a.nip", "&2 b.nip"}));
  fs::remove(Data("a.nip"));
  // The first entry's file was removed after the start, so the list still shows it until it is
  // clicked.
  form.aRecent[0]->trigger();
  const QStringList boxes = app_->TakeBoxes();
  QCOMPARE(boxes.size(), 1);  // the usual error, naming the file
  QVERIFY2(boxes[0].contains(Q(Data("a.nip"))) && boxes[0].contains("kann nicht geöffnet werden"),
           qPrintable(boxes[0]));
  // The failed entry leaves the list and the rest move up. The settings follow, with RecentFile2
  // emptied.
  QCOMPARE(RecentEntries(form), QStringList{"&1 b.nip"});
  QCOMPARE(QString::fromStdString(app_->Setting("SETTINGS", "RecentFile1")), Q(Data("b.nip")));
  QCOMPARE(QString::fromStdString(app_->Setting("SETTINGS", "RecentFile2")), QString());
  // The failed open leaves the unnamed project as it was.
  QVERIFY(form.Session().Unnamed());
}

void MainFormTest::exitByKey() {
  auto form = StartWithProject();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  // The shortcut only reaches the window when it is active.
  form->activateWindow();
  QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
  // The close started by the key may finish after keyClick returns.
  QTRY_VERIFY(!form->isVisible());
}

// ---------------------------------------------------------------- window size and place

void MainFormTest::firstWindowSize_data() {
  QTest::addColumn<QSize>("available");
  QTest::addColumn<QSize>("designed");
  QTest::addColumn<QSize>("size");

  // Each side is the smaller of the designed and the available one. With 640x512 available,
  // 630x830 becomes 630 (as 630 < 640) by 512.
  QTest::newRow("room enough") << QSize(1920, 1050) << QSize(630, 830) << QSize(630, 830);
  QTest::newRow("1280x1024 at 2x") << QSize(640, 512) << QSize(630, 830) << QSize(630, 512);
  QTest::newRow("narrow and low") << QSize(600, 400) << QSize(630, 830) << QSize(600, 400);
  // An invalid available size, as when no screen is known, leaves the designed size unchanged.
  QTest::newRow("no screen known") << QSize() << QSize(630, 830) << QSize(630, 830);
}

void MainFormTest::firstWindowSize() {
  QFETCH(QSize, available);
  QFETCH(QSize, designed);
  QFETCH(QSize, size);
  QCOMPARE(FirstWindowSize(available, designed), size);
}

void MainFormTest::fittedGeometry_data() {
  QTest::addColumn<QRect>("stored");
  QTest::addColumn<QRect>("available");
  QTest::addColumn<QRect>("fitted");

  // A 1280 by 1000 available area at the origin, used by the first five rows.
  const QRect screen(0, 0, 1280, 1000);
  QTest::newRow("on the screen") << QRect(100, 50, 700, 800) << screen << QRect(100, 50, 700, 800);
  // The window is pushed back inside with its size kept: x = 1280 - 700 = 580 and y = 1000 - 800 =
  // 200.
  QTest::newRow("off the right and bottom") << QRect(900, 600, 700, 800) << screen << QRect(580, 200, 700, 800);
  // Negative coordinates are clamped to the area's left and top.
  QTest::newRow("off the left and top") << QRect(-300, -20, 700, 800) << screen << QRect(0, 0, 700, 800);
  // A size larger than the area is cut to the area, and the window then covers the whole of it.
  QTest::newRow("larger than the screen") << QRect(10, 10, 2000, 1500) << screen << screen;
  // A place on a screen that is gone is moved only as far as needed: x becomes 580 and y stays
  // 100.
  QTest::newRow("second screen gone") << QRect(3000, 100, 700, 800) << screen << QRect(580, 100, 700, 800);
  // With an offset area the width 700 is cut to 640 and placed at x 1280, y 0 moves down to the
  // area's top at 24, and the height 400 fits within 488.
  QTest::newRow("screen with an offset") << QRect(0, 0, 700, 400) << QRect(1280, 24, 640, 488)
                                         << QRect(1280, 24, 640, 400);
}

void MainFormTest::fittedGeometry() {
  QFETCH(QRect, stored);
  QFETCH(QRect, available);
  QFETCH(QRect, fitted);
  QCOMPARE(FittedGeometry(stored, available), fitted);
}

void MainFormTest::geometryIsKept() {
  QRect place;
  {
    auto form = StartWithProject();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(app_->Setting("SETTINGS", "WindowGeometry"), std::string("<none>"));
    form->move(40, 30);
    form->resize(600, 500);
    // Triggering the checkable action hides the findings dock, and this has to be remembered too.
    form->aFindings->trigger();  // hides the findings
    // Read back rather than taken from move and resize, because the window manager may adjust the
    // place.
    place = QRect(form->pos(), form->size());
    // The close succeeds without a question because the project is unchanged, and it stores the
    // geometry and the findings state.
    QVERIFY(form->close());
  }
  QCOMPARE(QString::fromStdString(app_->Setting("SETTINGS", "WindowGeometry")),
           QString("%1,%2,%3,%4,0").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height()));
  QCOMPARE(app_->Setting("SETTINGS", "ShowFindings"), std::string("0"));

  auto form = std::make_unique<TMainForm>(app_->paths);  // the settings as the first window left them
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  QCOMPARE(form->pos(), place.topLeft());
  QCOMPARE(form->size(), place.size());
  // The restored window keeps the findings dock hidden and its action unchecked.
  QVERIFY(form->dwFindings->isHidden());
  QVERIFY(!form->aFindings->isChecked());

  // A close the user cancels stores nothing.
  app_->WriteSettings("[SETTINGS]\nOpenNewOnStart=1\n");
  form->TableFrame()->Editor().SetNetworkName(u"Changed");
  app_->dialogs.answers = {DialogAnswer::Cancel};
  // Cancel to the save question makes the close fail.
  QVERIFY(!form->close());
  QCOMPARE(app_->Setting("SETTINGS", "WindowGeometry"), std::string("<none>"));
}

void MainFormTest::newAndOpenKeepTheWindowSize() {
  const fs::path other = WriteProject("other.nip", u"Other");
  TMainForm form(app_->paths);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // The window is resized after exposure, and the size read back is the one new and open must
  // keep.
  form.resize(700, 560);
  const QSize size = form.size();
  form.aNew->trigger();
  QVERIFY(form.TableFrame());
  QCOMPARE(form.size(), size);
  app_->files.answers = {Q(other)};
  form.aLoad->trigger();
  QCOMPARE(form.Session().CurrentProject(), other);
  QCOMPARE(form.size(), size);
}

// ---------------------------------------------------------------- manual

void MainFormTest::manualFollowsTheLanguage() {
  // The shipped language files are needed for the captions and the manual in both languages.
  app_->UseShippedLanguages();
  auto form = StartWithProject();
  // The manual window is created only on first use.
  QVERIFY(!form->ManualWindow());
  form->aManual->trigger();
  QDialog* manual = form->ManualWindow();
  QVERIFY(manual && manual->isVisible());
  auto* text = test::Child<QTextBrowser>(manual, "tbManual");
  QCOMPARE(manual->windowTitle(), QString("Quillon – Handbuch"));
  // On failure the message shows the start of the text.
  QVERIFY2(text->toPlainText().contains("Abbrechen"), qPrintable(text->toPlainText().left(200)));
  // The manual's key names follow the language: Strg in German, Ctrl in English.
  QVERIFY(text->toPlainText().contains("Strg+Q"));
  QCOMPARE(test::Child<QPushButton>(manual, "btnClose")->text(), QString("&Schließen"));

  // In these tests SwitchLanguage(2) gives English and SwitchLanguage(1) German.
  TLangDispatcher::Instance().SwitchLanguage(2);
  form->aManual->trigger();
  // Triggering again reuses the open window and translates it in place.
  QCOMPARE(form->ManualWindow(), manual);  // one window, now in English
  QCOMPARE(manual->windowTitle(), QString("Quillon – Manual"));
  QVERIFY(text->toPlainText().contains("Ctrl+Q"));
  QVERIFY(!text->toPlainText().contains("Strg"));
  QCOMPARE(test::Child<QPushButton>(manual, "btnClose")->text(), QString("&Close"));
  test::Click(manual, "btnClose");
  // Closing the manual removes the window, so the next trigger would build a new one.
  QTRY_VERIFY(!form->ManualWindow());
  // The language dispatcher is one instance for the whole process, so German is restored for the
  // tests that follow.
  TLangDispatcher::Instance().SwitchLanguage(1);
}

// ---------------------------------------------------------------- language

void MainFormTest::languageSwitch_data() {
  QTest::addColumn<QString>("what");
  QTest::addColumn<QString>("german");
  QTest::addColumn<QString>("english");

  QTest::newRow("menu") << "miFile" << "&Datei" << "&File";
  QTest::newRow("action caption") << "aNew" << "&Neu" << "&New";
  QTest::newRow("action hint") << "aLoad.hint" << "NIT-Projekt laden" << "Open a NIT project";
  QTest::newRow("unnamed project") << "status" << Shown("Unbenannt.nip") << Shown("Untitled.nip");
  QTest::newRow("unnamed project hint") << "status.hint" << "Unbenannt.nip" << "Untitled.nip";
  QTest::newRow("editor page") << "page" << "Allgemein" << "General";
  QTest::newRow("save question") << "question" << kAskForSaving << "Do you want to save the current NIT project?";
  QTest::newRow("save dialog") << "saveDialog" << "NIT-Projekt speichern" << "Save NIT project";
  QTest::newRow("caption") << "caption" << "Unbenannt.nip – Zarem  Quillon" << "Untitled.nip – Zarem  Quillon";
}

void MainFormTest::languageSwitch() {
  QFETCH(QString, what);
  QFETCH(QString, german);
  QFETCH(QString, english);
  app_->UseShippedLanguages();
  auto form = StartWithProject();
  // Reads the row's text anew on each call, so one lambda gives it before and after each switch.
  auto text = [&]() -> QString {
    if (what == "status") return form->StatusPanel(0)->text();
    if (what == "status.hint") return form->StatusPanel(0)->toolTip();
    if (what == "aLoad.hint") return form->aLoad->toolTip();
    if (what == "page") return form->TableFrame()->PageControl1()->tabText(0);
    if (what == "caption") return ShownTitle(form.get());
    // Each call asks a new save question: the project is marked modified, and aNew with No starts
    // a fresh unnamed project.
    if (what == "question") {
      form->TableFrame()->Editor().SetModified();
      app_->dialogs.Clear();
      app_->dialogs.answers = {DialogAnswer::No};
      form->aNew->trigger();
      return app_->dialogs.shown.empty() ? QString() : QString::fromStdString(app_->dialogs.shown[0].text);
    }
    if (what == "saveDialog") {
      // Cancelling the save dialog keeps the project unnamed and unsaved; only the title the
      // dialog was given matters.
      app_->files.answers = {""};
      form->aSave->trigger();
      return app_->files.asked.back().Title;
    }
    // Any other row names a menu or, failing that, an action by object name.
    if (auto* menu = form->findChild<QMenu*>(what)) return menu->title();
    return form->findChild<QAction*>(what)->text();
  };
  TLangDispatcher& languages = TLangDispatcher::Instance();
  QCOMPARE(text(), german);
  // SwitchLanguage returns 0 when it has switched.
  QCOMPARE(languages.SwitchLanguage(2), 0);
  QCOMPARE(text(), english);
  QCOMPARE(languages.SwitchLanguage(1), 0);
  // Switching back gives the German text again, so nothing is kept in the earlier language.
  QCOMPARE(text(), german);
}

void MainFormTest::languageSwitchKeepsTheProjectUnnamed() {
  app_->UseShippedLanguages();
  auto form = StartWithProject();
  TLangDispatcher::Instance().SwitchLanguage(2);
  QVERIFY(form->Session().Unnamed());
  // The unnamed project's name follows the language, yet the project stays unnamed.
  QCOMPARE(form->Session().CurrentProject(), fs::path("Untitled.nip"));
  // Still asks for a file name rather than writing "Unbenannt.nip" somewhere.
  app_->files.answers = {Q(Data("e.nip"))};
  form->aSave->trigger();
  // The save still opens the dialog, now in English.
  QCOMPARE(app_->files.asked.size(), size_t(1));
  QCOMPARE(app_->files.asked[0].Filter, QString("NIT project (*.nip);;All files (*.*)"));
  QVERIFY(fs::exists(Data("e.nip")));
  // Nothing was written under the German default name in the working folder.
  QVERIFY(!fs::exists(fs::current_path() / "Unbenannt.nip"));
}

// ---------------------------------------------------------------- the command-line program

namespace {

// quillon-cli of the same build: build/src/cli beside build/tests.
QString CliProgram() { return QCoreApplication::applicationDirPath() + "/../src/cli/quillon-cli"; }

// Returns an empty string on success. Otherwise it returns a text for the failure message: a
// timeout, or an abnormal exit or nonzero exit code together with the program's error output.
QString RunCli(const QStringList& args) {
  QProcess cli;
  cli.start(CliProgram(), args);
  // After 30 seconds the run counts as failed.
  if (!cli.waitForFinished(30000)) return "did not finish";
  if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0)
    return QString("exit %1: %2").arg(cli.exitCode()).arg(QString::fromUtf8(cli.readAllStandardError()));
  return QString();
}

}  // namespace

void MainFormTest::projectsShareTheCommandLineProgram() {
  // Where the command-line program was not built, the test is skipped rather than failed.
  if (!QFileInfo::exists(CliProgram())) QSKIP("quillon-cli is not built");
  const fs::path dir = app_->dir.Path();
  // Converts a project to JSON and returns the JSON text, or the failure text, so a failed
  // conversion shows in the comparison message.
  auto toJson = [&](const fs::path& nip, const char* json) {
    const QString failure = RunCli({"convert", Q(nip), Q(dir / json)});
    return failure.isEmpty() ? QString::fromStdString(test::ReadTextFile(dir / json)) : failure;
  };

  // Saved by the desktop program, read by quillon-cli.
  auto form = StartWithProject();
  TNitEditor& editor = form->TableFrame()->Editor();
  editor.SetNetworkName(u"Desk Netz");
  editor.SetNetworkID(0x4321);
  editor.Stream(editor.AddStream())->SetTSID(0x0102);
  editor.AddService(0, 0x01);
  // RefreshFromEditor makes the frame show what was set directly on the editor before the save.
  form->TableFrame()->RefreshFromEditor();
  app_->files.answers = {Q(Data("desk.nip"))};
  form->aSaveAs->trigger();
  const QString desk = toJson(Data("desk.nip"), "desk.json");
  // The JSON must carry the name, and the network and stream IDs in hexadecimal.
  QVERIFY2(desk.contains("\"Desk Netz\"") && desk.contains("0x4321") && desk.contains("0x0102"), qPrintable(desk));

  // Converted by quillon-cli, opened by the desktop program: saved again, the same project.
  QCOMPARE(RunCli({"convert", Q(dir / "desk.json"), Q(dir / "back.nip")}), QString());
  // Two answers in order: the Open dialog takes back.nip, and the Save As below takes again.nip.
  app_->files.answers = {Q(dir / "back.nip"), Q(Data("again.nip"))};
  form->aLoad->trigger();
  QVERIFY(form->TableFrame()->Editor().NetworkName() == u"Desk Netz");
  form->aSaveAs->trigger();
  // Equal JSON from the file saved again shows that a load and save by the desktop program keeps
  // what the conversion produced.
  QCOMPARE(toJson(Data("again.nip"), "again.json"), desk);

  // A sample converted by quillon-cli.
  const fs::path sample = fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples" / "cable.json";
  QCOMPARE(RunCli({"convert", Q(sample), Q(dir / "cable.nip")}), QString());
  const QString cable = toJson(dir / "cable.nip", "cable.json");
  app_->files.answers = {Q(dir / "cable.nip"), Q(Data("cable-again.nip"))};
  form->aLoad->trigger();
  QVERIFY(form->TableFrame()->Editor().NetworkName() == u"Zarem Network");
  // The sample holds at least two streams.
  QVERIFY(form->TableFrame()->Editor().StreamCount() >= 2);
  form->aSaveAs->trigger();
  QCOMPARE(toJson(Data("cable-again.nip"), "cable-again.json"), cable);
  // No box appeared during the whole round trip.
  QCOMPARE(app_->TakeBoxes(), QStringList());
}

// QTEST_MAIN creates the application object and runs every test slot, and the moc include supplies
// the meta-object code for the class defined here.
QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
