// Not a check but the README's pictures: with QUILLON_SCREENSHOTS set to a folder, saves
// each window of the desktop program there as PNG (scripts/screenshots runs it).
#include <QAbstractItemView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTimer>

#include "app/main_form.h"
#include "app/program_icon.h"
#include "app/settings_form.h"
#include "app/splash_form.h"
#include "editor/ui/findings_list.h"
#include "editor/ui/table_edit_frame.h"
#include "support/app_fixture.h"
#include "support/gui_fixture.h"

using namespace quillon;

class ScreenshotsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void mainWindowPages();
  void importAndFindings();
  void optionsDialog();
  void splashAndAbout();
  void titleWithChangedMark();
  void editMenu();

 private:
  void Save(QWidget* w, const char* name);
  QString folder_;
};

namespace {

// The cable sample of examples/ in a shown window, opened from "Data" as a user opens it.
void OpenCableSample(test::TAppFixture& app, TMainForm& form) {
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  const auto sample = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "examples" / "cable.nip";
  std::filesystem::create_directories(app.paths.DataFolder());
  std::filesystem::copy_file(sample, app.paths.DataFolder() / "cable.nip");
  app.files.answers = {QString::fromStdString((app.paths.DataFolder() / "cable.nip").string())};
  form.aLoad->trigger();
}

}  // namespace

void ScreenshotsTest::initTestCase() {
  folder_ = qEnvironmentVariable("QUILLON_SCREENSHOTS");
  if (folder_.isEmpty()) QSKIP("QUILLON_SCREENSHOTS names no folder");
}

void ScreenshotsTest::Save(QWidget* w, const char* name) {
  QTest::qWait(50);
  const QString file = folder_ + "/" + name + ".png";
  QVERIFY2(w->grab().save(file), qPrintable(file));
}

void ScreenshotsTest::mainWindowPages() {
  test::TAppFixture app;
  TMainForm form(app.paths);
  OpenCableSample(app, form);
  QVERIFY(form.TableFrame());
  const char* const pages[] = {"main-general", "main-editor", "main-preview"};
  for (int i = 0; i < 3; ++i) {
    form.TableFrame()->PageControl1()->setCurrentIndex(i);
    if (auto* tree = form.TableFrame()->findChild<QTreeView*>()) tree->expandToDepth(2);
    Save(&form, pages[i]);
  }
  app.UseShippedLanguages();
  TLangDispatcher::Instance().SetActiveIndex(2);
  form.TableFrame()->PageControl1()->setCurrentIndex(0);
  Save(&form, "main-general-english");
  form.TableFrame()->PageControl1()->setCurrentIndex(1);
  if (auto* streams = form.TableFrame()->findChild<QAbstractItemView*>("vtCableDescr")) {
    streams->setFocus();
    streams->setCurrentIndex(streams->model()->index(0, 0));
  }
  Save(&form, "main-editor-english");
  // The application icon as the desktop shows it.
  QVERIFY(ProgramIcon().pixmap(256).save(folder_ + "/icon.png"));
}

void ScreenshotsTest::importAndFindings() {
  test::TAppFixture app;
  TMainForm form(app.paths);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // Datei → NIT importieren with the French DVB-T capture (its warnings box is answered).
  app.files.answers = {QString::fromStdString((test::SamplesDir() / "tsduck-test-184-fr-dvbt-nit.ts").string())};
  form.aImport->trigger();
  QVERIFY(form.TableFrame());
  form.resize(form.width() + 270, form.height());  // room for more of the columns
  // A double click on the first finding: its service's row, its duplicate number marked.
  form.lvFindings->setCurrentItem(form.lvFindings->topLevelItem(0));
  emit form.lvFindings->itemActivated(form.lvFindings->topLevelItem(0), 0);
  Save(&form, "import-findings");
}

void ScreenshotsTest::optionsDialog() {
  test::TAppFixture app;
  app.UseShippedLanguages();
  TSettings settings;
  TSettingsForm form(&settings, nullptr);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  Save(&form, "options");
}

void ScreenshotsTest::splashAndAbout() {
  test::TAppFixture app;
  TZaremSplash_01 splash(app.paths, false);
  splash.show();
  QVERIFY(QTest::qWaitForWindowExposed(&splash));
  Save(&splash, "splash");
  splash.close();
  TZaremSplash_01* about = TZaremSplash_01::ShowInfoBox(app.paths, nullptr);
  QVERIFY(about);
  QTRY_VERIFY_WITH_TIMEOUT(about->InfoMode(), 3000);
  QTest::qWait(5000);  // let the text scroll into the middle of the frame
  Save(about, "about");
  about->close();
}

// The offscreen platform draws no window frame: the title goes above the window as a bar,
// its text the one the window manager gets, with the changed mark where "[*]" stands.
void ScreenshotsTest::titleWithChangedMark() {
  test::TAppFixture app;
  TMainForm form(app.paths);
  OpenCableSample(app, form);
  QVERIFY(form.TableFrame());
  test::TypeInto(test::Child<QLineEdit>(form.TableFrame(), "edtNetworkName"), "Zarem Netz Nord");
  QVERIFY(form.isWindowModified());
  QTest::qWait(50);

  const QPixmap window = form.grab();
  const int bar = 30;
  QPixmap shot(window.width(), window.height() + bar);
  QPainter painter(&shot);
  painter.fillRect(0, 0, shot.width(), bar, form.palette().color(QPalette::Highlight));
  QFont font = form.font();
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(form.palette().color(QPalette::HighlightedText));
  painter.drawText(QRect(0, 0, shot.width(), bar), Qt::AlignCenter,
                   form.windowTitle().replace("[*]", form.isWindowModified() ? "*" : ""));
  painter.drawPixmap(0, bar, window);
  painter.end();
  const QString file = folder_ + "/title-modified.png";
  QVERIFY2(shot.save(file), qPrintable(file));
}

// The Bearbeiten menu open over the NIT-Editor page of the cable sample, after an edit.
void ScreenshotsTest::editMenu() {
  test::TAppFixture app;
  TMainForm form(app.paths);
  OpenCableSample(app, form);
  QVERIFY(form.TableFrame());
  form.TableFrame()->PageControl1()->setCurrentIndex(1);
  test::Click(form.TableFrame(), "sbAddCDDEntry");
  QCoreApplication::processEvents();

  auto* menu = form.findChild<QMenu*>("miEdit");
  QAction* entry = form.menuBar()->actions().at(1);
  const QPoint at = form.menuBar()->mapTo(&form, form.menuBar()->actionGeometry(entry).bottomLeft());
  menu->popup(form.mapToGlobal(at));
  QTest::qWait(100);
  // The menu is a window of its own: drawn onto the main window where it opened.
  QPixmap shot = form.grab();
  QPainter painter(&shot);
  painter.drawPixmap(at, menu->grab());
  painter.end();
  menu->close();
  const QString file = folder_ + "/edit-menu.png";
  QVERIFY2(shot.save(file), qPrintable(file));
}

QTEST_MAIN(ScreenshotsTest)
#include "screenshots_test.moc"
