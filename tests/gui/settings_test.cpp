// The settings file and its parsing rules, the read-only program folder, the language
// module's start and end, and the options dialog's Apply / OK / Cancel.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <memory>

#include "app/language_module.h"
#include "app/main_form.h"
#include "app/settings.h"
#include "app/settings_form.h"
#include "platform/language.h"
#include "support/app_fixture.h"

using namespace quillon;
namespace fs = std::filesystem;

// Qt Test runs each private slot below as a test in declaration order. Each `_data` slot fills a
// table, and its partner slot runs once per row.
class SettingsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before every test function and before every data row, so each row gets a
  // fresh fixture.
  void init() { app_ = std::make_unique<test::TAppFixture>(); }
  // Destroys the fixture after every row, so the next row's init builds a new one rather than
  // inheriting this row's settings.
  void cleanup() { app_.reset(); }

  void parseSettingInteger_data();
  void parseSettingInteger();
  void windowGeometry_data();
  void windowGeometry();
  void recentFiles();
  void splashSettings_data();
  void splashSettings();
  void languageModule_data();
  void languageModule();
  void readOnlyProgramFolder();
  void readOnlyFileSystemIsSeen();
  void optionsDialog_data();
  void optionsDialog();
  void optionsDialogListsTheLanguages();
  void optionsThroughTheMainWindow_data();
  void optionsThroughTheMainWindow();

 private:
  // Owned fixture: created in init, empty between cleanup and the next init. The tests use its
  // paths, settings file helpers, file dialog answers and shown dialogs.
  std::unique_ptr<test::TAppFixture> app_;
};

// ---------------------------------------------------------------- settings file

void SettingsTest::parseSettingInteger_data() {
  QTest::addColumn<QString>("text");
  // Every row that expects -7 is text the parser must reject; the fallback passed in is returned
  // unchanged.
  QTest::addColumn<int>("value");  // the default is -7

  QTest::newRow("decimal") << "3000" << 3000;
  QTest::newRow("zero") << "0" << 0;
  QTest::newRow("negative") << "-3" << -3;
  // Leading and trailing blanks, a tab among them, are skipped before the number is read.
  QTest::newRow("blanks around") << " 12\t" << 12;
  QTest::newRow("hexadecimal") << "0x1F" << 31;
  // The prefix matches in either case, and so do the hexadecimal digits: 0xBB8 is 11·256 + 11·16 +
  // 8 = 3000.
  QTest::newRow("hexadecimal, capital X") << "0XbB8" << 3000;
  QTest::newRow("empty") << "" << -7;
  QTest::newRow("blanks only") << "  " << -7;
  QTest::newRow("word") << "true" << -7;
  // Characters left after the digits reject the whole text; no partial value such as 12 is kept.
  QTest::newRow("trailing characters") << "12ms" << -7;
  QTest::newRow("prefix only") << "0x" << -7;
  QTest::newRow("sign after prefix") << "0x-1" << -7;
  QTest::newRow("decimal point") << "1.5" << -7;
  // 2147483648 is one above the largest int and must fall back, while the next row's 2147483647 is
  // kept exactly.
  QTest::newRow("too large") << "2147483648" << -7;
  QTest::newRow("largest") << "2147483647" << 2147483647;
  // 0x100000000 is 2^32, so hexadecimal text is range-checked as well and does not wrap to zero.
  QTest::newRow("hexadecimal too large") << "0x100000000" << -7;
}

void SettingsTest::parseSettingInteger() {
  QFETCH(QString, text);
  QFETCH(int, value);
  // Passes -7 as the fallback that the rejecting rows expect.
  QCOMPARE(ParseSettingInteger(text.toStdString(), -7), value);
}

void SettingsTest::windowGeometry_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("valid");
  // Only compared when the row is valid; invalid rows leave it as an empty QRect.
  QTest::addColumn<QRect>("rect");
  QTest::addColumn<bool>("maximized");

  // The format is X,Y,Width,Height,Maximized: exactly five integers, and the last one is a 0/1
  // flag.
  QTest::newRow("normal") << "10,20,640,480,0" << true << QRect(10, 20, 640, 480) << false;
  QTest::newRow("maximized") << "0,0,630,800,1" << true << QRect(0, 0, 630, 800) << true;
  // The position may be negative and each field may carry blanks on either side.
  QTest::newRow("negative place, blanks") << " -8, -30 ,700,500,0" << true << QRect(-8, -30, 700, 500) << false;
  QTest::newRow("empty") << "" << false << QRect() << false;
  QTest::newRow("four numbers") << "10,20,640,480" << false << QRect() << false;
  QTest::newRow("six numbers") << "10,20,640,480,0,1" << false << QRect() << false;
  // Width and height must be positive; zero or negative sizes reject the whole entry.
  QTest::newRow("zero width") << "10,20,0,480,0" << false << QRect() << false;
  QTest::newRow("negative height") << "10,20,640,-480,0" << false << QRect() << false;
  // The maximized flag accepts only 0 or 1, so 2 makes the entry invalid rather than true.
  QTest::newRow("maximized 2") << "10,20,640,480,2" << false << QRect() << false;
  QTest::newRow("word") << "10,20,wide,480,0" << false << QRect() << false;
  // A height of 4800000 is rejected even though it is positive, so some upper bound applies to the
  // size.
  QTest::newRow("far off") << "10,20,640,4800000,0" << false << QRect() << false;
}

void SettingsTest::windowGeometry() {
  QFETCH(QString, text);
  QFETCH(bool, valid);
  QFETCH(QRect, rect);
  QFETCH(bool, maximized);
  // The settings file holds nothing but this one key, so any value loaded must come from the row's
  // text.
  app_->WriteSettings("[SETTINGS]\nWindowGeometry=" + text.toStdString() + "\n");
  const std::optional<TWindowGeometry> g = LoadWindowGeometry(app_->paths);
  QCOMPARE(g.has_value(), valid);
  // An invalid row only proves that no value was returned.
  if (!valid) return;
  QCOMPARE(QRect(g->X, g->Y, g->Width, g->Height), rect);
  QCOMPARE(g->Maximized, maximized);
  // Written back the same, then read again.
  SaveWindowGeometry(app_->paths, *g);
  // The std::optional comparison needs TWindowGeometry to compare equal, field by field, after the
  // save and load.
  QCOMPARE(LoadWindowGeometry(app_->paths), g);
}

void SettingsTest::recentFiles() {
  using Files = std::vector<fs::path>;
  // With no settings file yet, loading gives an empty list rather than failing.
  QCOMPARE(LoadRecentFiles(app_->paths), Files());
  Files files;
  // WithRecentFile puts each name first, moves a repeated name to the front, and keeps at most
  // four. Trace: a; b a; c b a; b c a; d b c a; then e d b c, and a drops out.
  for (const char* name : {"/p/a.nip", "/p/b.nip", "/p/c.nip", "/p/b.nip", "/p/d.nip", "/p/e nip ä.nip"})
    files = WithRecentFile(std::move(files), name);
  // The last name has a blank and a non-ASCII letter, so saving and loading must keep such paths
  // whole.
  const Files expected{"/p/e nip ä.nip", "/p/d.nip", "/p/b.nip", "/p/c.nip"};
  QCOMPARE(files, expected);
  SaveRecentFiles(app_->paths, files);
  QCOMPARE(LoadRecentFiles(app_->paths), expected);
  // Fewer files clear the keys of the rest; a gap or a double in the file is skipped.
  SaveRecentFiles(app_->paths, {"/p/x.nip"});
  QCOMPARE(LoadRecentFiles(app_->paths), Files{"/p/x.nip"});
  // There is no RecentFile1 here, yet reading goes on from key 2. The repeated b is kept once,
  // giving b, a.
  app_->WriteSettings("[SETTINGS]\nRecentFile2=/p/b.nip\nRecentFile3=/p/b.nip\nRecentFile4=/p/a.nip\n");
  QCOMPARE(LoadRecentFiles(app_->paths), (Files{"/p/b.nip", "/p/a.nip"}));
}

void SettingsTest::splashSettings_data() {
  // For an empty row nothing is written, so loading must cope with a missing file.
  QTest::addColumn<QString>("file");  // empty: no settings file
  QTest::addColumn<QString>("name1");
  QTest::addColumn<QString>("name2");
  QTest::addColumn<int>("showTime");
  QTest::addColumn<bool>("showSplash");

  QTest::newRow("no file: defaults") << "" << "Zarem" << "Software" << 3000 << true;
  // A file without a [SPLASH] section gives the same defaults as no file at all.
  QTest::newRow("other sections only") << "[SETTINGS]\nOpenNewOnStart=1\n" << "Zarem" << "Software" << 3000 << true;
  QTest::newRow("every key") << "[SPLASH]\nPrgName1=Nord\nPrgName2=Kabel\nShowTime=500\nShowSplash=0\n"
                             << "Nord" << "Kabel" << 500 << false;
  // Section and key names match regardless of case. 0x64 is read as 100, and any nonzero number
  // such as 5 counts as true.
  QTest::newRow("hexadecimal time, any number is true") << "[splash]\nshowtime=0x64\nshowsplash=5\n"
                                                        << "Zarem" << "Software" << 100 << true;
  // Values the integer parser rejects fall back one by one to the defaults 3000 and true.
  QTest::newRow("unparsable values: defaults") << "[SPLASH]\nShowTime=fast\nShowSplash=no\n"
                                               << "Zarem" << "Software" << 3000 << true;
}

void SettingsTest::splashSettings() {
  QFETCH(QString, file);
  QFETCH(QString, name1);
  QFETCH(QString, name2);
  QFETCH(int, showTime);
  QFETCH(bool, showSplash);
  if (!file.isEmpty()) app_->WriteSettings(file.toStdString());
  const TSplashSettings s = LoadSplashSettings(app_->paths);
  QCOMPARE(QString::fromStdString(s.PrgName1), name1);
  QCOMPARE(QString::fromStdString(s.PrgName2), name2);
  QCOMPARE(s.ShowTime, showTime);
  QCOMPARE(s.ShowSplash, showSplash);
  // Read only: the splash never writes the file.
  QCOMPARE(QString::fromStdString(app_->SettingsText()), file);
}

// ---------------------------------------------------------------- language module

void SettingsTest::languageModule_data() {
  // "beside" copies the file into the program's bin folder, "installed" copies it into
  // prefix/share/quillon, and empty copies nothing.
  QTest::addColumn<QString>("languageFile");  // "beside", "installed" (share/quillon) or empty
  QTest::addColumn<QString>("activeIdx");     // in the settings file; empty: none
  QTest::addColumn<QString>("locale");        // LC_ALL
  // Language indices start at 1: 1 is German and 2 is English, as the options dialog's captions
  // show.
  QTest::addColumn<int>("active");
  // Without a language file only one language exists; the shipped file makes it two.
  QTest::addColumn<int>("count");

  // A stored index of 2 is clamped to 1 when only one language is available.
  QTest::newRow("no language file") << "" << "2" << "de_DE.UTF-8" << 1 << 1;
  QTest::newRow("no file, English locale") << "" << "" << "en_GB.UTF-8" << 1 << 1;
  // With no stored index the locale decides: German and the C locale give 1, and an English locale
  // gives 2.
  QTest::newRow("no index, German locale") << "beside" << "" << "de_AT.UTF-8" << 1 << 2;
  QTest::newRow("no index, C locale") << "beside" << "" << "C" << 1 << 2;
  QTest::newRow("no index, English locale") << "beside" << "" << "en_US.UTF-8" << 2 << 2;
  QTest::newRow("stored index beats the locale") << "beside" << "1" << "fr_FR.UTF-8" << 1 << 2;
  QTest::newRow("installed") << "installed" << "" << "en_US.UTF-8" << 2 << 2;
  QTest::newRow("second") << "beside" << "2" << "de_DE.UTF-8" << 2 << 2;
  // Stored indices are clamped into range: zero or negative gives the first, 9 gives the last (2
  // here).
  QTest::newRow("zero: the first") << "beside" << "0" << "de_DE.UTF-8" << 1 << 2;
  QTest::newRow("negative: the first") << "beside" << "-4" << "de_DE.UTF-8" << 1 << 2;
  QTest::newRow("too large: the last") << "beside" << "9" << "de_DE.UTF-8" << 2 << 2;
  // ActiveIdx goes through the same integer rules as other settings, so 0x2 selects 2 and "two"
  // falls back to the first.
  QTest::newRow("hexadecimal") << "beside" << "0x2" << "de_DE.UTF-8" << 2 << 2;
  QTest::newRow("unparsable: the first") << "beside" << "two" << "de_DE.UTF-8" << 1 << 2;
}

void SettingsTest::languageModule() {
  QFETCH(QString, languageFile);
  QFETCH(QString, activeIdx);
  QFETCH(QString, locale);
  QFETCH(int, active);
  QFETCH(int, count);
  const bool hadLocale = qEnvironmentVariableIsSet("LC_ALL");
  const QByteArray oldLocale = qgetenv("LC_ALL");
  // The guard restores LC_ALL, or unsets it if it was unset, even when a failing QCOMPARE returns
  // early from this function.
  const auto restoreLocale = qScopeGuard([&] { hadLocale ? qputenv("LC_ALL", oldLocale) : qunsetenv("LC_ALL"); });
  qputenv("LC_ALL", locale.toUtf8());
  // The language file lies beside the program, or in share/quillon of its installation;
  // the settings file may be elsewhere.
  test::TempDir prefix;
  const fs::path bin = prefix / "bin";
  fs::create_directories(bin);
  // Only the program folder is redirected into the temporary prefix. The settings still come from
  // the fixture's own paths.
  TProgramPaths programPaths{bin, "quillon"};
  if (languageFile == "beside") fs::copy_file(test::TAppFixture::ShippedLanguageFile(), bin / "quillon.sil");
  if (languageFile == "installed") {
    fs::create_directories(prefix / "share" / "quillon");
    fs::copy_file(test::TAppFixture::ShippedLanguageFile(), prefix / "share" / "quillon" / "quillon.sil");
  }
  if (!activeIdx.isEmpty()) app_->WriteSettings("[LANGUAGE]\nActiveIdx=" + activeIdx.toStdString() + "\n");

  // The dispatcher is a process-wide singleton, so its language count and active index are read
  // from it, not from the module.
  TLangDispatcher& languages = TLangDispatcher::Instance();
  {
    // The module lives only inside this block. Its constructor loads the languages and picks the
    // active one, and leaving the block must store the index.
    TLanguageModule module(programPaths, app_->paths);
    QCOMPARE(languages.LanguageCount(), count);
    QCOMPARE(languages.ActiveIndex(), active);
    // The module reports a language file path exactly when one was copied, in either place.
    QCOMPARE(module.LanguageFile().empty(), languageFile.isEmpty());
    // Selecting the last index before the module ends makes the stored value predictable: 1 or 2
    // depending on the row.
    languages.SetActiveIndex(count);
  }
  // At the end the active index is stored beside the other settings.
  QCOMPARE(app_->Setting("LANGUAGE", "ActiveIdx"), std::to_string(count));
  // Nothing is written into the program's bin folder; the index went to the fixture's settings
  // file.
  QVERIFY(!fs::exists(bin / "quillon.dat"));
  // A missing language file is handled quietly, without any message box.
  QCOMPARE(app_->dialogs.shown.size(), size_t(0));
}

// ---------------------------------------------------------------- read-only program folder

void SettingsTest::readOnlyProgramFolder() {
  test::TempDir home;
  const fs::path appData = home / "share" / "Quillon";
  const TProgramPaths program = app_->paths;
  // Only the fixture's own program folder counts as read-only; every other folder is treated as
  // writable.
  auto readOnly = [&](const fs::path& folder) { return folder == program.ProgramFolder; };

  // When no folder is read-only, the paths come back unchanged.
  const TProgramPaths writable = ResolveProgramPaths(program, appData, [](const fs::path&) { return false; });
  QCOMPARE(writable.ProgramFolder, program.ProgramFolder);

  const TProgramPaths paths = ResolveProgramPaths(program, appData, readOnly);
  // A read-only program folder is replaced by the application-data folder, which is created on the
  // way, and the program name stays.
  QCOMPARE(paths.ProgramFolder, appData);
  QCOMPARE(paths.ProgramName, program.ProgramName);
  QVERIFY(fs::is_directory(appData));
  QCOMPARE(paths.SettingsFile(), appData / "quillon.dat");
  QCOMPARE(paths.DataFolder(), appData / "Data");

  // An installed program keeps nothing in its "bin" folder, even where it may write there.
  test::TempDir prefix;
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "quillon");
  const TProgramPaths installed{prefix / "bin", "quillon"};
  // A bin folder next to a share/quillon folder marks an installation, which is redirected even
  // though the check reports it writable.
  QCOMPARE(ResolveProgramPaths(installed, appData, [](const fs::path&) { return false; }).ProgramFolder, appData);

  // The whole program uses them: options and projects land in the application-data folder.
  app_->files.answers = {""};
  {
    // The main form lives only inside this block, so everything it writes is on disk by the checks
    // below.
    TMainForm form(paths);
    form.Session().New();
    form.aSave->trigger();
  }
  QCOMPARE(app_->files.asked.size(), size_t(1));
  // The save dialog opens in the Data folder under the application-data folder, not under the
  // program folder.
  QCOMPARE(app_->files.asked[0].Folder, QString::fromStdString((appData / "Data").string()));
  QVERIFY(fs::exists(appData / "quillon.dat"));
  // Neither the settings file nor the Data folder appears under the original program folder.
  QVERIFY(!fs::exists(program.SettingsFile()));
  QVERIFY(!fs::exists(program.DataFolder()));
}

void SettingsTest::readOnlyFileSystemIsSeen() {
  // The fixture's temporary folder must be reported as writable before any read-only mount is
  // checked.
  QVERIFY(!IsReadOnlyFolder(app_->dir.Path()));
  // Each line of the Linux mount table holds device, mount point, type and options. The remaining
  // two fields are read away by getline.
  std::ifstream mounts("/proc/self/mounts");
  std::string device, point, type, options;
  while (mounts >> device >> point >> type >> options) {
    std::string rest;
    std::getline(mounts, rest);
    // Options start with ro or rw, so "ro" alone or a leading "ro," marks a read-only mount. Mount
    // points with blanks are escaped in this file and fail the directory check.
    if ((options == "ro" || options.rfind("ro,", 0) == 0) && fs::is_directory(point)) {
      QVERIFY2(IsReadOnlyFolder(point), point.c_str());
      // Checking the first read-only mount point that is a directory is enough.
      return;
    }
  }
  // Reached when no read-only mount was found, or when the mount table could not be opened.
  QSKIP("no read-only file system mounted here");
}

// ---------------------------------------------------------------- options dialog

void SettingsTest::optionsDialog_data() {
  // Space-separated words: tick, english, apply, ok and cancel, carried out in order.
  QTest::addColumn<QString>("steps");
  QTest::addColumn<bool>("startWithNew");    // the options afterwards
  QTest::addColumn<int>("language");         // the active language afterwards
  // One number per call of the change callback. "0 1" means two calls: first with the old value 0,
  // then with 1 once Apply had stored it.
  QTest::addColumn<QString>("changedWith");  // StartWithNew of each orgSet passed to SettingsChanged
  QTest::addColumn<bool>("accepted");

  // OK runs the callback even when nothing changed, whereas Cancel alone never does.
  QTest::newRow("OK without a change still applies") << "ok" << false << 1 << "0" << true;
  QTest::newRow("tick, OK") << "tick ok" << true << 1 << "0" << true;
  QTest::newRow("tick twice, OK") << "tick tick ok" << false << 1 << "0" << true;
  QTest::newRow("tick, Cancel") << "tick cancel" << false << 1 << "" << false;
  // Apply commits at once, so a later Cancel does not take the change back.
  QTest::newRow("tick, Apply, Cancel keeps it") << "tick apply cancel" << true << 1 << "0" << false;
  QTest::newRow("tick, Apply, OK applies again") << "tick apply ok" << true << 1 << "0 1" << true;
  // Apply stays disabled without a change, so clicking it does nothing and no callback runs.
  QTest::newRow("Apply without a change is disabled") << "apply cancel" << false << 1 << "" << false;
  // A language applied with Apply stays active after Cancel; without Apply it returns to German.
  QTest::newRow("English, Apply") << "english apply cancel" << false << 2 << "0" << false;
  QTest::newRow("English, Cancel") << "english cancel" << false << 1 << "" << false;
  QTest::newRow("English and tick, OK") << "english tick ok" << true << 2 << "0" << true;
}

void SettingsTest::optionsDialog() {
  QFETCH(QString, steps);
  QFETCH(bool, startWithNew);
  QFETCH(int, language);
  QFETCH(QString, changedWith);
  QFETCH(bool, accepted);
  // Loads the shipped language file so that index 2, English, exists.
  app_->UseShippedLanguages();

  TSettings settings;
  QStringList changes;
  // The callback gets the settings as they were before this commit and records their StartWithNew.
  TSettingsForm form(&settings, [&](const TSettings& org) { changes << QString::number(org.StartWithNew); });
  form.show();
  QVERIFY(!form.btnApply->isEnabled());
  for (const QString& step : steps.split(' ')) {
    if (step == "tick") form.cbNewOnStart->click();
    // Combo rows start at 0, so row 1 is language 2, English.
    if (step == "english") form.siLangCombo1->setCurrentIndex(1);
    if (step == "tick" || step == "english") QVERIFY(form.btnApply->isEnabled());
    if (step == "apply") {
      QTest::mouseClick(form.btnApply, Qt::LeftButton);
      // After Apply the button is disabled again until the next change.
      QVERIFY(!form.btnApply->isEnabled());
    }
    if (step == "ok") form.btnOK->click();
    if (step == "cancel") form.btnCancel->click();
  }
  QCOMPARE(settings.StartWithNew, startWithNew);
  QCOMPARE(TLangDispatcher::Instance().ActiveIndex(), language);
  // ActLangIdx keeps its starting 1 unless a commit ran; after a commit it matches the active
  // language.
  QCOMPARE(settings.ActLangIdx, changedWith.isEmpty() ? 1 : language);
  QCOMPARE(changes.join(' '), changedWith);
  QCOMPARE(form.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
  // The dialog's own captions follow the active language while it is open.
  QCOMPARE(form.windowTitle(), QString(language == 2 ? "Settings" : "Einstellungen"));
  QCOMPARE(form.btnApply->text(), QString(language == 2 ? "&Apply" : "Ü&bernehmen"));
}

void SettingsTest::optionsDialogListsTheLanguages() {
  auto items = [](QComboBox* box) {
    QStringList names;
    for (int i = 0; i < box->count(); ++i) names << box->itemText(i);
    return names;
  };
  TSettings settings;
  {
    // Before the shipped file is loaded, only German is listed and the captions are German.
    TSettingsForm form(&settings, nullptr);
    QCOMPARE(items(form.siLangCombo1), QStringList{"German"});
    QCOMPARE(form.PageControl1->tabText(0), QString("Allgemein"));
  }
  app_->UseShippedLanguages();
  TLangDispatcher::Instance().SetActiveIndex(2);
  TSettingsForm form(&settings, nullptr);
  QCOMPARE(items(form.siLangCombo1), (QStringList{"German", "English"}));
  // The combo shows the active language: index 2 is combo row 1.
  QCOMPARE(form.siLangCombo1->currentIndex(), 1);
  QCOMPARE(form.PageControl1->tabText(0), QString("General"));
  // Opening shows the options as they are, on the first page.
  settings.StartWithNew = true;
  form.show();
  QVERIFY(form.cbNewOnStart->isChecked());
  QCOMPARE(form.PageControl1->currentIndex(), 0);
}

void SettingsTest::optionsThroughTheMainWindow_data() {
  QTest::addColumn<bool>("ok");
  QTest::newRow("OK") << true;
  QTest::newRow("Cancel") << false;
}

void SettingsTest::optionsThroughTheMainWindow() {
  QFETCH(bool, ok);
  {
    TMainForm form(app_->paths);
    // Building the main form already stores the option, as 0, before the dialog is used.
    QCOMPARE(app_->Setting("SETTINGS", "OpenNewOnStart"), std::string("0"));
    // The trigger below blocks in the modal dialog's event loop. This zero timer runs inside that
    // loop, clicks the box and closes the dialog.
    QTimer::singleShot(0, [ok] {
      auto* dialog = qobject_cast<TSettingsForm*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      dialog->cbNewOnStart->click();
      (ok ? dialog->btnOK : dialog->btnCancel)->click();
    });
    form.aSettings->trigger();
    // The tick is kept only through OK; Cancel leaves StartWithNew false.
    QCOMPARE(form.Settings().StartWithNew, ok);
    // Written at once, not only when the window closes.
    QCOMPARE(app_->Setting("SETTINGS", "OpenNewOnStart"), std::string(ok ? "1" : "0"));
  }
  TMainForm next(app_->paths);
  // A new main form opens a table at start only when the stored option is 1.
  QCOMPARE(next.TableFrame() != nullptr, ok);
}

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
