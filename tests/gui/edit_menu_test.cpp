// The Bearbeiten menu of the main window: undo and redo by their keys, back to the saved
// state without the changed mark, and the row commands on the grid last used.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>

#include "app/main_form.h"
#include "editor/nit_editor.h"
#include "editor/ui/grid_view.h"
#include "editor/ui/nit_edit_grids.h"
#include "editor/ui/table_edit_frame.h"
#include "support/app_fixture.h"
#include "support/gui_fixture.h"

using namespace quillon;
using quillon::test::Child;
using quillon::test::Click;

class EditMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void theMenuAndItsKeys();
  void undoAndRedoByKeysUpToTheSavedState();
  void rowCommandsWorkOnTheGridLastUsed();
};

namespace {

// A window with a new project on the NIT-Editor page, active so that its keys work.
struct TWindow {
  test::TAppFixture app;
  TMainForm form{app.paths};

  TWindow() {
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.aNew->trigger();
    Frame().PageControl1()->setCurrentIndex(1);
  }
  TTableEditFrame& Frame() { return *form.TableFrame(); }
  TNitEditor& Editor() { return Frame().Editor(); }
  // A menu command, and the event loop's turn after it as a user's click has.
  void Do(const char* action) {
    form.findChild<QAction*>(action)->trigger();
    QCoreApplication::processEvents();
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::keyClick(&form, static_cast<Qt::Key>(key), modifiers);
    QCoreApplication::processEvents();
  }
};

}  // namespace

void EditMenuTest::theMenuAndItsKeys() {
  TWindow w;
  auto* menu = w.form.findChild<QMenu*>("miEdit");
  QVERIFY(menu);
  QCOMPARE(w.form.menuBar()->actions().at(1)->menu(), menu);  // right after Datei
  QStringList texts, keys;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    texts << a->text();
    keys << a->shortcut().toString();
  }
  QCOMPARE(menu->title(), QString("&Bearbeiten"));
  QCOMPARE(texts, (QStringList{"&Rückgängig", "&Wiederherstellen", "&Ausschneiden", "&Kopieren", "&Einfügen",
                               "&Löschen"}));
  QCOMPARE(keys, (QStringList{"Ctrl+Z", "Ctrl+Y", "Ctrl+X", "Ctrl+C", "Ctrl+V", "Del"}));
  QVERIFY(w.form.findChild<QAction*>("aRedo")->shortcuts().contains(QKeySequence("Ctrl+Shift+Z")));
}

void EditMenuTest::undoAndRedoByKeysUpToTheSavedState() {
  TWindow w;
  auto* undo = w.form.findChild<QAction*>("aUndo");
  QVERIFY(!undo->isEnabled());
  QVERIFY(!w.form.isWindowModified());
  for (int i = 0; i < 2; ++i) {
    Click(&w.Frame(), "sbAddCDDEntry");
    QCoreApplication::processEvents();  // two clicks, two steps
  }
  QCOMPARE(w.Editor().StreamCount(), size_t{2});
  QVERIFY(undo->isEnabled());
  QVERIFY(w.form.isWindowModified());

  w.Key(Qt::Key_Z);
  QCOMPARE(w.Editor().StreamCount(), size_t{1});
  w.Key(Qt::Key_Z);
  QCOMPARE(w.Editor().StreamCount(), size_t{0});
  // Where the project started: no changed mark, nothing more to undo.
  QVERIFY(!w.form.isWindowModified());
  QVERIFY(!undo->isEnabled());

  w.Key(Qt::Key_Y);
  QCOMPARE(w.Editor().StreamCount(), size_t{1});
  w.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  QCOMPARE(w.Editor().StreamCount(), size_t{2});
  QCOMPARE(Child<TGridView>(&w.Frame(), "vtCableDescr")->model()->rowCount(), 2);
  QVERIFY(w.form.isWindowModified());
  QVERIFY(!w.form.findChild<QAction*>("aRedo")->isEnabled());
}

void EditMenuTest::rowCommandsWorkOnTheGridLastUsed() {
  TWindow w;
  Click(&w.Frame(), "sbAddCDDEntry");
  QCoreApplication::processEvents();
  Click(&w.Frame(), "sbAddCableServiceEntry");
  QCoreApplication::processEvents();
  TGridView* services = Child<TGridView>(&w.Frame(), "vtServices");
  QCOMPARE(services->model()->rowCount(), 1);
  services->setFocus();
  services->selectRow(0);

  w.Do("aCopy");
  QVERIFY(QApplication::clipboard()->text().startsWith("Service Name\t"));
  w.Do("aPaste");
  QCOMPARE(services->model()->rowCount(), 2);
  QCOMPARE(w.Editor().Stream(0)->ServiceList().size(), size_t{2});

  // On another page the rows are out of sight: Delete there leaves them.
  w.Frame().PageControl1()->setCurrentIndex(0);
  w.Do("aDelete");
  QCOMPARE(w.Editor().Stream(0)->ServiceList().size(), size_t{2});
  w.Frame().PageControl1()->setCurrentIndex(1);
  services->setFocus();
  services->selectRow(1);
  w.Do("aDelete");
  QCOMPARE(w.Editor().Stream(0)->ServiceList().size(), size_t{1});

  // One undo brings back the deleted row, the next takes away the pasted one.
  w.Do("aUndo");
  QCOMPARE(w.Editor().Stream(0)->ServiceList().size(), size_t{2});
  w.Do("aUndo");
  QCOMPARE(w.Editor().Stream(0)->ServiceList().size(), size_t{1});
}

QTEST_MAIN(EditMenuTest)
#include "edit_menu_test.moc"
