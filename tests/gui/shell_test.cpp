// Around the main window: the program's command line, the start splash, the About box,
// the message boxes with their captions, and the shipped English language file against
// every window's texts.
#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/command_line.h"
#include "app/main_form.h"
#include "app/program_icon.h"
#include "app/qt_dialogs.h"
#include "app/settings_form.h"
#include "app/splash_form.h"
#include "app/version_info.h"
#include "editor/core_messages.h"
#include "editor/ui/ch_list_form.h"
#include "editor/ui/t2_cells_form.h"
#include "editor/ui/table_edit_frame.h"
#include "platform/ini_file.h"
#include "platform/language.h"
#include "support/app_fixture.h"
#include "support/gui_fixture.h"
#include "widgets/entry_fields.h"

using namespace quillon;
namespace fs = std::filesystem;

// Needed so QTest::addColumn and QFETCH can carry these enum values in the data table.
Q_DECLARE_METATYPE(DialogKind)
Q_DECLARE_METATYPE(DialogAnswer)

class ShellTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before every test in this class, so each window and message box sees this
  // application name.
  void initTestCase() { QApplication::setApplicationName("Quillon"); }
  void init() { app_ = std::make_unique<test::TAppFixture>(); }
  // A splash or About box may still be open after a row, for example when a check failed early.
  // Deleting it before the fixture goes keeps it out of the next row.
  void cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TZaremSplash_01*>(w)) delete w;
    app_.reset();
  }

  void commandLine_data();
  void commandLine();
  void releaseText_data();
  void releaseText();
  void startSplash_data();
  void startSplash();
  void aboutBox();
  void aboutBoxInEnglish();
  void aboutBoxClicks_data();
  void aboutBoxClicks();
  void messageBoxes_data();
  void messageBoxes();
  void languageFileCoversEveryText();
  void programIcon();

 private:
  // Owned fixture: created in init and destroyed in cleanup after any leftover splash windows.
  std::unique_ptr<test::TAppFixture> app_;
};

void ShellTest::commandLine_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<int>("code");
  // Empty means standard output must be empty; otherwise it only has to begin with this text.
  QTest::addColumn<QString>("out");  // standard output starts with it
  // Checked with contains, so an empty text accepts any standard error.
  QTest::addColumn<QString>("err");  // standard error contains it

  // The version the About box shows.
  const QString version = QString::fromStdString("quillon " + ProgramVersionInfo().FileVersion + "\n");
  QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
  // --version is answered at once, even with a project file after it.
  QTest::newRow("--version before a file") << QStringList{"--version", "p.nip"} << 0 << version << "";
  QTest::newRow("--help") << QStringList{"--help"} << 0 << "Aufruf: quillon [PROJEKT.nip]\n" << "";
  QTest::newRow("-h") << QStringList{"-h"} << 0 << "Aufruf: quillon [PROJEKT.nip]\n" << "";
  QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "" << "Unbekannte Option „--bogus“.";
  // Only one project file is accepted; two make the program exit with code 2.
  QTest::newRow("two files") << QStringList{"a.nip", "b.nip"} << 2 << "" << "angegeben waren 2 Dateien";
  // An English locale gets English from the language file beside the program.
  QTest::newRow("--help, English locale")
      << QStringList{"--help", "LC_ALL=en_GB.UTF-8"} << 0 << "Usage: quillon [PROJECT.nip]\n" << "";
  QTest::newRow("unknown option, English locale")
      << QStringList{"--bogus", "LC_ALL=en_GB.UTF-8"} << 2 << "" << "Unknown option \"--bogus\".";
}

// The program itself, as a shell starts it; none of these opens a window.
void ShellTest::commandLine() {
  QFETCH(QStringList, args);
  QFETCH(int, code);
  QFETCH(QString, out);
  QFETCH(QString, err);
  // The program is looked for relative to the test binary's folder.
  const QString program = QCoreApplication::applicationDirPath() + "/../src/quillon";
  if (!QFileInfo::exists(program)) QSKIP("quillon is not built");
  // "NAME=value" arguments are the environment's: German (C) unless a row says otherwise.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // German is expected by default, so the C locale is set unless a row's own LC_ALL replaces it.
  environment.insert("LC_ALL", "C");
  // Loops over a copy because removeAll changes args while it is being walked.
  for (const QString& a : QStringList(args))
    if (a.contains('=')) {
      // section('=', 1) keeps everything after the first "=", so a value that itself contains "="
      // stays whole.
      environment.insert(a.section('=', 0, 0), a.section('=', 1));
      args.removeAll(a);
    }
  QProcess quillon;
  quillon.setProcessEnvironment(environment);
  quillon.setWorkingDirectory(QString::fromStdString(app_->dir.Path().string()));
  quillon.start(program, args);
  // A finished run within 30 seconds; a window left open would hang here and fail.
  QVERIFY(quillon.waitForFinished(30000));
  QCOMPARE(quillon.exitStatus(), QProcess::NormalExit);
  QCOMPARE(quillon.exitCode(), code);
  const QString stdOut = QString::fromUtf8(quillon.readAllStandardOutput());
  const QString stdErr = QString::fromUtf8(quillon.readAllStandardError());
  QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
  QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
  // For --version alone the whole output must be that one line.
  if (args == QStringList{"--version"}) QCOMPARE(stdOut, out);
}

void ShellTest::releaseText_data() {
  QTest::addColumn<QString>("version");
  QTest::addColumn<QString>("flags");
  QTest::addColumn<QString>("text");
  QTest::newRow("this release") << "1.2.3.66" << "" << "Release 1.2";
  QTest::newRow("pre-release") << "1.2.3.66" << "Pre" << "Pre-Release 1.2";
  // The pre-release mark is found inside a comma-separated list of flags as well, and is written
  // "Pre-Release" either way.
  QTest::newRow("pre-release among other flags") << "3.10.0.1" << "Private, Pre-release" << "Pre-Release 3.10";
  // Other flags leave the plain "Release" text.
  QTest::newRow("other flags") << "2.0.0.0" << "Private" << "Release 2.0";
}

void ShellTest::releaseText() {
  QFETCH(QString, version);
  QFETCH(QString, flags);
  QFETCH(QString, text);
  TVersionInfo info = ProgramVersionInfo();
  info.FileVersion = version.toStdString();
  info.BuildFlags = flags.toStdString();
  QCOMPARE(QString::fromStdString(ReleaseText(info)), text);
}

void ShellTest::startSplash_data() {
  QTest::addColumn<QString>("settings");
  QTest::addColumn<bool>("shown");
  QTest::addColumn<QString>("name1");
  QTest::addColumn<QString>("name2");

  QTest::newRow("defaults") << "" << true << "Zarem" << "Software";
  QTest::newRow("own names") << "[SPLASH]\nPrgName1=Nord\nPrgName2=Netz\n" << true << "Nord" << "Netz";
  QTest::newRow("switched off") << "[SPLASH]\nShowSplash=0\n" << false << "" << "";
}

void ShellTest::startSplash() {
  QFETCH(QString, settings);
  QFETCH(bool, shown);
  QFETCH(QString, name1);
  QFETCH(QString, name2);
  // ShowTime=150 makes the splash close well within the 2000 ms wait below. For "own names" the
  // file holds two [SPLASH] sections, and both the names and the time must be read.
  app_->WriteSettings(settings.toStdString() + "[SPLASH]\nShowTime=150\n");

  // Returns null when the splash is switched off. The QPointer becomes null once the splash
  // deletes itself, which the wait below relies on.
  QPointer<TZaremSplash_01> splash = TZaremSplash_01::ShowStartSplash(app_->paths);
  QCOMPARE(splash != nullptr, shown);
  if (!shown) return;
  QVERIFY(splash->isVisible());
  QVERIFY(TZaremSplash_01::IsShowing());
  QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
  QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
  QCOMPARE(test::Child<QLabel>(splash, "lbPrgName1")->text(), name1);
  QCOMPARE(test::Child<QLabel>(splash, "lbPrgName2")->text(), name2);
  // Uses the program's real version info, so this text follows the built version.
  QCOMPARE(test::Child<QLabel>(splash, "lbRelease")->text(), QString("Release 1.2"));
  // While it shows, the About box does not open.
  QVERIFY(!TZaremSplash_01::ShowInfoBox(app_->paths, nullptr));
  // Closes itself after ShowTime and is gone.
  QTRY_VERIFY_WITH_TIMEOUT(!splash, 2000);
  QVERIFY(!TZaremSplash_01::IsShowing());
}

void ShellTest::aboutBox() {
  TMainForm form(app_->paths);
  form.show();
  // Opens the About box, and ShownWindow finds it among the visible windows.
  form.aInfo->trigger();
  TZaremSplash_01* about = test::ShownWindow<TZaremSplash_01>();
  QVERIFY(about);
  // It starts in the same look as the splash, with the names visible, and switches to the info
  // text later.
  QVERIFY(!about->InfoMode());
  QVERIFY(test::Child<QLabel>(about, "lbPrgName1")->isVisible());
  // The second trigger would open another box; the count below shows it did not.
  form.aInfo->trigger();  // a second one does not open

  // The switch to the info text happens within kInfoDelayMs; twice that is allowed.
  QTRY_VERIFY_WITH_TIMEOUT(about->InfoMode(), 2 * TZaremSplash_01::kInfoDelayMs);
  for (const char* hidden : {"lbPrgName1", "lbPrgName2", "lbRelease", "lbSmallPrint"})
    QVERIFY2(!test::Child<QLabel>(about, hidden)->isVisible(), hidden);
  QVERIFY(test::Child<QLabel>(about, "lbWebAddress")->isVisible());
  auto* scroll = test::Child<TScrollText>(about, "pnScroll");
  auto* frame = test::Child<QFrame>(about, "pnFrame");
  QVERIFY(scroll->isVisible());
  // The scrolling text sits 8 from the left and 12 from the top, 217 wide, and 20 shorter than the
  // frame: a frame 200 high gives 180.
  QCOMPARE(scroll->geometry(), QRect(8, 12, 217, frame->height() - 20));
  const QStringList lines(scroll->Lines().begin(), scroll->Lines().end());
  for (const QString& expected : {QString("Dateiversion:"), QString(QUILLON_VERSION), QString("Quillon NIT-Editor"),
                                  QString("Interner Name:"), QString(kMakerName), QString(kMakerWebAddress)})
    QVERIFY2(lines.contains(expected), qPrintable(expected));
  // The text moves.
  const int offset = scroll->Offset();
  // QTRY_VERIFY polls with its default timeout until the scroll offset has grown.
  QTRY_VERIFY(scroll->Offset() > offset);

  int abouts = 0;
  // Counts every top-level About box or splash; exactly one means the second trigger opened
  // nothing.
  for (QWidget* w : QApplication::topLevelWidgets()) abouts += qobject_cast<TZaremSplash_01*>(w) != nullptr;
  QCOMPARE(abouts, 1);

  // The box may delete itself when it closes, so it is watched through a QPointer.
  QPointer<TZaremSplash_01> watch = about;
  QTest::keyClick(about, Qt::Key_Escape);
  QVERIFY(watch && watch->isVisible());  // not at once
  // Within four close delays it is either hidden or deleted.
  QTRY_VERIFY_WITH_TIMEOUT(!watch || !watch->isVisible(), 4 * TZaremSplash_01::kCloseDelayMs);
}

// Every line of the About box follows the language, the program's description too.
void ShellTest::aboutBoxInEnglish() {
  app_->UseShippedLanguages();
  TLangDispatcher::Instance().SetActiveIndex(2);
  // Built directly rather than through ShowInfoBox, so its lines can be read at any time.
  TZaremSplash_01 about(app_->paths, false);
  // InfoLines is built on each call from the active language, so the switch back below changes its
  // text.
  const std::vector<QString> english = about.InfoLines();
  const QStringList lines(english.begin(), english.end());
  for (const QString& expected : {QString("File version:"), QString("Quillon NIT editor"),
                                  QString("Editor for the DVB Network Information Table"), QString("Contact:")})
    QVERIFY2(lines.contains(expected), qPrintable(lines.join(" | ")));
  // No German word is left over in the English lines.
  QVERIFY2(!lines.join(' ').contains("für"), qPrintable(lines.join(" | ")));
  // And back.
  TLangDispatcher::Instance().SetActiveIndex(1);
  const std::vector<QString> german = about.InfoLines();
  // After switching back, the German description appears exactly once.
  QVERIFY(std::count(german.begin(), german.end(), QString("Editor für die DVB Network Information Table")) == 1);
}

void ShellTest::aboutBoxClicks_data() {
  QTest::addColumn<QString>("target");
  QTest::addColumn<int>("button");
  QTest::addColumn<bool>("closes");
  QTest::addColumn<bool>("opensSite");

  QTest::newRow("left click") << "box" << int(Qt::LeftButton) << true << false;
  QTest::newRow("middle click") << "box" << int(Qt::MiddleButton) << true << false;
  QTest::newRow("right click") << "box" << int(Qt::RightButton) << false << false;
  QTest::newRow("web address") << "lbWebAddress" << int(Qt::LeftButton) << false << true;
}

void ShellTest::aboutBoxClicks() {
  QFETCH(QString, target);
  QFETCH(int, button);
  QFETCH(bool, closes);
  QFETCH(bool, opensSite);
  QPointer<TZaremSplash_01> about = TZaremSplash_01::ShowInfoBox(app_->paths, nullptr);
  QVERIFY(about);
  QList<QUrl> opened;
  // Replaces the opener, so a click on the address is recorded instead of starting a browser.
  about->OpenUrl = [&](const QUrl& url) { opened << url; };
  // The web address label shows only in info mode, so the clicks wait for it.
  QTRY_VERIFY(about->InfoMode());

  QWidget* w = target == "box" ? about.data() : test::Child<QWidget>(about, target);
  // Clicks 4 pixels in from the target's top-left corner.
  QTest::mouseClick(w, Qt::MouseButton(button), {}, QPoint(4, 4));
  // A fixed wait rather than QTRY, because rows that must not close need the full time to pass.
  QTest::qWait(4 * TZaremSplash_01::kCloseDelayMs);
  // Closed counts as either deleted or hidden.
  QCOMPARE(!about || !about->isVisible(), closes);
  // Only the web address opens a site, exactly the maker's address, and that click does not close
  // the box.
  QCOMPARE(opened, opensSite ? QList<QUrl>{QUrl(kMakerWebAddress)} : QList<QUrl>{});
}

// ---------------------------------------------------------------- message boxes

void ShellTest::messageBoxes_data() {
  QTest::addColumn<DialogKind>("kind");
  QTest::addColumn<bool>("english");
  QTest::addColumn<QString>("title");
  QTest::addColumn<int>("icon");
  QTest::addColumn<QStringList>("buttons");
  // "Escape" and "Return" send that key to the box; any other text clicks the button with that
  // caption.
  QTest::addColumn<QString>("press");  // a button's caption, "Escape" or "Return"
  QTest::addColumn<DialogAnswer>("answer");

  const int error = QMessageBox::Critical, question = QMessageBox::Question;
  QTest::newRow("error with Cancel") << DialogKind::ErrorCancel << false << "Fehler" << error
                                     << QStringList{"Abbrechen"} << "Abbrechen" << DialogAnswer::Cancel;
  QTest::newRow("error with OK") << DialogKind::ErrorOk << false << "Fehler" << error << QStringList{"OK"} << "OK"
                                 << DialogAnswer::Ok;
  QTest::newRow("information") << DialogKind::Information << false << "Informationen"
                               << int(QMessageBox::Information) << QStringList{"OK"} << "OK" << DialogAnswer::Ok;
  // A plain message has no icon, and its only button, OK, also answers Escape.
  QTest::newRow("message") << DialogKind::Message << false << "Quillon" << int(QMessageBox::NoIcon)
                           << QStringList{"OK"} << "Escape" << DialogAnswer::Ok;
  QTest::newRow("Yes/No, Yes") << DialogKind::QuestionYesNo << false << "Bestätigen" << question
                               << QStringList{"&Ja", "&Nein"} << "&Ja" << DialogAnswer::Yes;
  QTest::newRow("Yes/No, No") << DialogKind::QuestionYesNo << false << "Bestätigen" << question
                              << QStringList{"&Ja", "&Nein"} << "&Nein" << DialogAnswer::No;
  // With Yes and No, Escape answers No.
  QTest::newRow("Yes/No, Escape") << DialogKind::QuestionYesNo << false << "Bestätigen" << question
                                  << QStringList{"&Ja", "&Nein"} << "Escape" << DialogAnswer::No;
  QTest::newRow("Yes/Cancel, Cancel") << DialogKind::QuestionYesCancel << false << "Bestätigen" << question
                                      << QStringList{"&Ja", "Abbrechen"} << "Abbrechen" << DialogAnswer::Cancel;
  QTest::newRow("Yes/No/Cancel, No") << DialogKind::QuestionYesNoCancel << false << "Bestätigen" << question
                                     << QStringList{"&Ja", "&Nein", "Abbrechen"} << "&Nein" << DialogAnswer::No;
  QTest::newRow("Yes/No/Cancel, Escape") << DialogKind::QuestionYesNoCancel << false << "Bestätigen" << question
                                         << QStringList{"&Ja", "&Nein", "Abbrechen"} << "Escape"
                                         << DialogAnswer::Cancel;
  // Return presses the default button, which is Yes.
  QTest::newRow("Yes/No/Cancel, Return") << DialogKind::QuestionYesNoCancel << false << "Bestätigen" << question
                                         << QStringList{"&Ja", "&Nein", "Abbrechen"} << "Return" << DialogAnswer::Yes;
  // QuestionNoYes shows the same two buttons but makes No the default, so Return answers No.
  QTest::newRow("No/Yes, Return keeps") << DialogKind::QuestionNoYes << false << "Bestätigen" << question
                                        << QStringList{"&Ja", "&Nein"} << "Return" << DialogAnswer::No;
  QTest::newRow("English Yes/No") << DialogKind::QuestionYesNo << true << "Confirm" << question
                                  << QStringList{"&Yes", "&No"} << "&Yes" << DialogAnswer::Yes;
  QTest::newRow("English error") << DialogKind::ErrorCancel << true << "Error" << error << QStringList{"Cancel"}
                                 << "Escape" << DialogAnswer::Cancel;
}

void ShellTest::messageBoxes() {
  QFETCH(DialogKind, kind);
  QFETCH(bool, english);
  QFETCH(QString, title);
  QFETCH(int, icon);
  QFETCH(QStringList, buttons);
  QFETCH(QString, press);
  QFETCH(DialogAnswer, answer);
  app_->UseShippedLanguages();
  // The dialogs object is built before the switch to English, so the captions are looked up when
  // Show runs.
  TQtDialogs dialogs;
  if (english) TLangDispatcher::Instance().SetActiveIndex(2);

  QString shownTitle, shownText;
  int shownIcon = -1;
  QStringList shownButtons;
  // Show blocks in the box's event loop, and this zero timer runs inside it, records what the box
  // shows and answers it.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    shownTitle = box->windowTitle();
    shownText = box->text();
    shownIcon = box->icon();
    // Captions keep their "&" shortcut marks, as the expected lists do.
    for (QAbstractButton* b : box->buttons()) shownButtons << b->text();
    if (press == "Escape" || press == "Return") {
      QTest::keyClick(box, press == "Escape" ? Qt::Key_Escape : Qt::Key_Return);
      return;
    }
    for (QAbstractButton* b : box->buttons())
      if (b->text() == press) b->click();
  });
  // The text passes "\r\n" line ends; the box must show them as "\n".
  QCOMPARE(dialogs.Show(kind, "Erste Zeile\r\nzweite Zeile"), answer);
  QCOMPARE(shownTitle, title);
  QCOMPARE(shownText, QString("Erste Zeile\nzweite Zeile"));
  QCOMPARE(shownIcon, icon);
  // Both lists are sorted because the order of buttons in a message box depends on the platform.
  shownButtons.sort();
  buttons.sort();
  QCOMPARE(shownButtons, buttons);
}

// ---------------------------------------------------------------- language file

void ShellTest::languageFileCoversEveryText() {
  app_->UseShippedLanguages();
  TLangDispatcher& languages = TLangDispatcher::Instance();
  // The shipped file holds exactly these two languages, in this order, which gives German index 1
  // and English index 2.
  QCOMPARE(languages.LanguageNames(), (std::vector<std::string>{"German", "English"}));

  // Every window of the program, so that every table is attached.
  app_->WriteSettings("[SETTINGS]\nOpenNewOnStart=1\n");
  TMainForm form(app_->paths);
  TSettings settings;
  TSettingsForm options(&settings, nullptr);
  TZaremSplash_01 splash(app_->paths, false);
  TQtDialogs dialogs;
  TChListDataList lists;
  TChListForm chLists(nullptr, lists);
  QVERIFY(form.TableFrame());
  TT2CellsForm t2Cells(nullptr, form.TableFrame()->Editor(), 0);
  // These calls attach the tables of texts that belong to no window: the entry fields, the core
  // messages and the start texts.
  EntryFieldTexts();
  AttachCoreMessages();
  StartText(StartMsg::Usage);

  QStringList missing, known;
  // Every key of every attached table needs English text (index 2). Names are kept as
  // "Window.key", lowercased for the comparison with the file.
  for (const TLanguageTable* table : languages.Tables())
    for (const std::string& key : table->Keys()) {
      const QString name = QString::fromStdString(table->Window() + "." + key);
      known << name.toLower();
      if (languages.Lookup(table->Window(), key, 2).empty()) missing << name;
    }
  QVERIFY2(missing.isEmpty(), qPrintable("no English text: " + missing.join(", ")));

  // The command-line tool's own texts, as it lists them (its test checks their English).
  QProcess cli;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QUILLON_LIST_TEXT_KEYS", "1");
  cli.setProcessEnvironment(environment);
  cli.start(QCoreApplication::applicationDirPath() + "/../src/cli/quillon-cli", {});
  QVERIFY2(cli.waitForFinished(10000) && cli.exitCode() == 0, "quillon-cli could not list its texts");
  for (const QString& key : QString::fromUtf8(cli.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    known << key.toLower();

  // And nothing in the file that no window asks for (a misspelt key would hide a text).
  QStringList unknown;
  // Every key in the file's English section must be asked for by some table or by the tool,
  // compared without regard to case.
  for (const std::string& key : IniFile(test::TAppFixture::ShippedLanguageFile()).ReadSectionKeys("English"))
    if (!known.contains(QString::fromStdString(key).toLower())) unknown << QString::fromStdString(key);
  QVERIFY2(unknown.isEmpty(), qPrintable("not used: " + unknown.join(", ")));
}

// The icon of the windows comes built in when no icon theme has it.
void ShellTest::programIcon() {
  const QIcon icon = ProgramIcon();
  // Each of the four sizes gives a pixmap of exactly that size.
  for (int size : {16, 32, 48, 256}) QCOMPARE(icon.pixmap(size).size(), QSize(size, size));
}

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
