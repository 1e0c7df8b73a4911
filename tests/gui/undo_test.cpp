// Undo and redo in the editor panel, what is still being typed when the project is read,
// and the status line after a build that stopped.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <memory>

#include "editor/nit_editor.h"
#include "editor/ui/grid_view.h"
#include "editor/ui/table_edit_frame.h"
#include "platform/dialogs.h"
#include "support/grid_fixture.h"
#include "support/gui_fixture.h"
#include "support/test_util.h"
#include "widgets/radio_group.h"

using namespace quillon;
using quillon::test::Child;
using quillon::test::Click;

class UndoTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void everyKindOfChangeIsUndoneAndRedone();
  void typingIntoOneFieldIsOneStep();
  void theNetworkTypeSwitchIsUndone();
  void textStillBeingTypedIsSavedAndBuilt();
  void aStoppedBuildReplacesTheStatusLine();

 private:
  TGridView* Grid(const char* name) { return Child<TGridView>(frame.get(), name); }
  int Rows(const char* name) { return Grid(name)->model()->rowCount(); }
  // What the panel does between two user actions.
  static void EndOfAction() { QCoreApplication::processEvents(); }

  std::unique_ptr<test::TempDir> program;
  RecordingDialogs dialogs;
  std::unique_ptr<ScopedDialogs> scopedDialogs;
  std::unique_ptr<TTableEditFrame> frame;
  QStringList status;
};

void UndoTest::init() {
  program = std::make_unique<test::TempDir>();
  dialogs = RecordingDialogs();
  scopedDialogs = std::make_unique<ScopedDialogs>(dialogs);
  status.clear();
  frame = std::make_unique<TTableEditFrame>(TProgramPaths{program->Path(), "quillon"});
  frame->StatusProc = [this](const QString& s) { status << s; };
  frame->show();
  frame->PageControl1()->setCurrentIndex(1);
}

void UndoTest::cleanup() {
  frame.reset();
  scopedDialogs.reset();
  program.reset();
}

void UndoTest::everyKindOfChangeIsUndoneAndRedone() {
  TNitEditor& e = frame->Editor();
  QVERIFY(!frame->CanUndo());
  Click(frame.get(), "sbAddCDDEntry");
  EndOfAction();
  Grid("vtCableDescr")->setCurrentIndex(Grid("vtCableDescr")->model()->index(0, 0));
  Click(frame.get(), "sbAddCableServiceEntry");
  EndOfAction();
  QVERIFY(test::TypeIntoCell(Grid("vtServices"), 0, 1, "4711"));  // the service id
  EndOfAction();
  const uint16_t sid = e.Stream(0)->ServiceList()[0]->ServiceID();
  QCOMPARE(sid, uint16_t{4711});
  Click(frame.get(), "cbAddSLDs");
  EndOfAction();
  QVERIFY(e.Modified());

  // Back step by step, each shown at once.
  QVERIFY(frame->Undo());
  QVERIFY(!e.AddSLDs());
  QVERIFY(!Child<QCheckBox>(frame.get(), "cbAddSLDs")->isChecked());
  QVERIFY(frame->Undo());
  QVERIFY(e.Stream(0)->ServiceList()[0]->ServiceID() != 4711);
  QVERIFY(frame->Undo());
  QCOMPARE(Rows("vtServices"), 0);
  QVERIFY(frame->Undo());
  QCOMPARE(Rows("vtCableDescr"), 0);
  // Back at the state the editor started from: nothing to save.
  QVERIFY(!e.Modified());
  QVERIFY(!frame->CanUndo());
  QVERIFY(!frame->Undo());

  // And forward again.
  for (int i = 0; i < 4; ++i) QVERIFY(frame->Redo());
  QVERIFY(!frame->CanRedo());
  QCOMPARE(Rows("vtCableDescr"), 1);
  QCOMPARE(test::CellText(Grid("vtServices"), 0, 1), QString("0x1267"));
  QVERIFY(Child<QCheckBox>(frame.get(), "cbAddSLDs")->isChecked());
  QVERIFY(e.Modified());

  // Saved, then undone and redone back to the saved state: unmodified again.
  const std::filesystem::path file = program->Path() / "p.nip";
  QVERIFY(SaveProjectFile(e, file));
  QVERIFY(!e.Modified());
  QVERIFY(frame->Undo());
  QVERIFY(e.Modified());
  QVERIFY(frame->Redo());
  QVERIFY(!e.Modified());
}

void UndoTest::typingIntoOneFieldIsOneStep() {
  TNitEditor& e = frame->Editor();
  frame->PageControl1()->setCurrentIndex(0);
  auto* name = Child<QLineEdit>(frame.get(), "edtNetworkName");
  name->setFocus();
  name->selectAll();
  for (QChar c : QString("Nord")) {
    QTest::keyClick(name, c.toLatin1());
    EndOfAction();
  }
  QCOMPARE(QString::fromStdU16String(e.NetworkName()), QString("Nord"));
  auto* version = Child<QSpinBox>(frame.get(), "neNITVerNr");
  version->setFocus();
  version->selectAll();
  QTest::keyClicks(version, "12");
  EndOfAction();
  QCOMPARE(e.VersionNumber(), uint8_t{12});

  QVERIFY(frame->Undo());  // the version, typed in two keys
  QCOMPARE(e.VersionNumber(), uint8_t{1});
  QCOMPARE(version->value(), 1);
  QVERIFY(frame->Undo());  // the name, typed in four
  QCOMPARE(QString::fromStdU16String(e.NetworkName()), QString("Zarem Network"));
  QCOMPARE(name->text(), QString("Zarem Network"));
  QVERIFY(!frame->CanUndo());
}

void UndoTest::theNetworkTypeSwitchIsUndone() {
  TNitEditor& e = frame->Editor();
  Click(frame.get(), "sbAddCDDEntry");
  EndOfAction();
  dialogs.answers = {DialogAnswer::Yes};
  Child<TRadioGroup>(frame.get(), "rgNetworkType")->Item(1)->click();
  EndOfAction();
  QCOMPARE(e.NetworkType(), TNetworkType::Terrestrial);
  QCOMPARE(e.StreamCount(), size_t{0});

  QVERIFY(frame->Undo());
  QCOMPARE(e.NetworkType(), TNetworkType::Cable);
  QCOMPARE(e.StreamCount(), size_t{1});
  QVERIFY(Child<TRadioGroup>(frame.get(), "rgNetworkType")->Item(0)->isChecked());
  QVERIFY(Grid("vtCableDescr")->isVisible());
  QCOMPARE(Rows("vtCableDescr"), 1);
}

// The network id takes its text when editing ends; a save or a build must not wait for
// Return or the focus to leave.
void UndoTest::textStillBeingTypedIsSavedAndBuilt() {
  TNitEditor& e = frame->Editor();
  frame->PageControl1()->setCurrentIndex(0);
  auto* id = Child<QLineEdit>(frame.get(), "bheNetID");
  id->setFocus();
  id->selectAll();
  QTest::keyClicks(id, "0x0ABC");  // no Return, and the field keeps the focus
  QVERIFY(frame->Modified());  // what closing and the save question ask
  QCOMPARE(e.NetworkID(), uint16_t{0x0ABC});

  // Typed again, then saved straight away.
  id->selectAll();
  QTest::keyClicks(id, "0x0ABD");
  const std::filesystem::path file = program->Path() / "typed.nip";
  QVERIFY(SaveProjectFile(e, file));
  TNitEditor reread(TProgramPaths{program->Path(), "quillon"});
  LoadProjectFile(reread, file);
  QCOMPARE(reread.NetworkID(), uint16_t{0x0ABD});

  // And built: the preview shows the id being typed.
  id->setFocus();
  id->selectAll();
  QTest::keyClicks(id, "0x0ABE");
  frame->PageControl1()->setCurrentIndex(2);
  QCOMPARE(e.NIT().GetTable(0)->TableIdent().AddID, uint16_t{0x0ABE});
  QVERIFY(dialogs.shown.empty());
}

void UndoTest::aStoppedBuildReplacesTheStatusLine() {
  TNitEditor& e = frame->Editor();
  frame->StatusProc(QString("Exportieren der NIT beendet: „alt.nit“"));
  e.SetNetworkName(std::u16string(300, u'x'));  // longer than a descriptor holds
  frame->PageControl1()->setCurrentIndex(2);
  QCOMPARE(status.last(), QString("NIT kann nicht erstellt werden!"));
}

QTEST_MAIN(UndoTest)
#include "undo_test.moc"
