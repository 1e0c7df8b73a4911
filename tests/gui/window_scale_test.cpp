// The first main window on a 1280×1024 screen at 2× scaling: 640×512 device-independent
// pixels. The program must start whole on it, with no geometry stored yet.
#include <QApplication>
#include <QDockWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/main_form.h"
#include "editor/ui/table_edit_frame.h"
#include "support/app_fixture.h"

using namespace quillon;

class WindowScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { app_ = std::make_unique<test::TAppFixture>(); }
  void cleanup() { app_.reset(); }

  void theScreen();
  void firstWindowFits_data();
  void firstWindowFits();

 private:
  std::unique_ptr<test::TAppFixture> app_;
};

void WindowScaleTest::theScreen() {
  QScreen* screen = QGuiApplication::primaryScreen();
  QCOMPARE(screen->devicePixelRatio(), 2.0);
  QCOMPARE(screen->availableGeometry().size(), QSize(640, 512));
}

void WindowScaleTest::firstWindowFits_data() {
  QTest::addColumn<QString>("settings");
  QTest::addColumn<bool>("findings");  // the findings show below the editor

  // The smallest window with the findings is taller than 512: they start hidden.
  QTest::newRow("new project") << "[SETTINGS]\nOpenNewOnStart=1\n" << false;
  QTest::newRow("no project") << "[SETTINGS]\nOpenNewOnStart=0\n" << false;
  // The user's choice stands.
  QTest::newRow("findings asked for") << "[SETTINGS]\nOpenNewOnStart=1\nShowFindings=1\n" << true;
}

void WindowScaleTest::firstWindowFits() {
  QFETCH(QString, settings);
  QFETCH(bool, findings);
  app_->WriteSettings(settings.toStdString());
  TMainForm form(app_->paths);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QCOMPARE(!form.dwFindings->isHidden(), findings);
  QCOMPARE(form.aFindings->isChecked(), findings);
  if (findings) return;
  const QRect available = form.screen()->availableGeometry();
  const QRect frame = form.frameGeometry();
  QVERIFY2(available.contains(frame), qPrintable(QString("%1x%2 at %3,%4 on %5x%6")
                                                     .arg(frame.width())
                                                     .arg(frame.height())
                                                     .arg(frame.x())
                                                     .arg(frame.y())
                                                     .arg(available.width())
                                                     .arg(available.height())));
  // The editor's designed width fits; only the height gives way.
  QCOMPARE(form.ClientArea()->width(), TTableEditFrame::kDesignedClientSize.width());
}

int main(int argc, char* argv[]) {
  // One screen of 1280×1024 physical pixels, scaled by 2 (before the application exists).
  QTemporaryDir dir;
  const QString config = dir.filePath("screens.json");
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return 1;
  file.write(R"({"screens": [{"name": "S", "x": 0, "y": 0, "width": 1280, "height": 1024,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  file.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication app(argc, argv);
  WindowScaleTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "window_scale_test.moc"
