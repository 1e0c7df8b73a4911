// The editor panel in daily work: undo and redo, what is still being typed when the
// project is read, and what the status line and the boxes say of builds and uploads.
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
#include "platform/udp_socket.h"
#include "support/grid_fixture.h"
#include "support/gui_fixture.h"
#include "support/test_util.h"
#include "widgets/radio_group.h"

using namespace quillon;
using quillon::test::Child;
using quillon::test::Click;

// Each slot runs against a fresh panel that init() builds in a temporary program folder, with
// message boxes recorded instead of shown and every status line collected.
class DailyWorkTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void everyKindOfChangeIsUndoneAndRedone();
  void typingIntoOneFieldIsOneStep();
  void theNetworkTypeSwitchIsUndone();
  void textStillBeingTypedIsSavedAndBuilt();
  void aStoppedBuildReplacesTheStatusLine();
  void aFailedUploadSaysWhyInABoxAndTheStatusLine();
  void norDigListsAreAskedAboutOncePerBuild();

 private:
  // Looks a grid up by its object name under the panel; Rows gives the row count its model shows,
  // not the editor's record count.
  TGridView* Grid(const char* name) { return Child<TGridView>(frame.get(), name); }
  int Rows(const char* name) { return Grid(name)->model()->rowCount(); }
  // What the panel does between two user actions.
  static void EndOfAction() { QCoreApplication::processEvents(); }

  // These fields are rebuilt by init() before every slot and released by cleanup(); status
  // receives each text the panel passes to StatusProc, in order.
  std::unique_ptr<test::TempDir> program;
  RecordingDialogs dialogs;
  std::unique_ptr<ScopedDialogs> scopedDialogs;
  std::unique_ptr<TTableEditFrame> frame;
  QStringList status;
};

void DailyWorkTest::init() {
  program = std::make_unique<test::TempDir>();
  // Resetting the recorder drops the boxes and scripted answers left by the previous slot before
  // the redirection is set up again.
  dialogs = RecordingDialogs();
  scopedDialogs = std::make_unique<ScopedDialogs>(dialogs);
  status.clear();
  frame = std::make_unique<TTableEditFrame>(TProgramPaths{program->Path(), "quillon"});
  // Collects every status line so that a slot can check the last one the panel wrote.
  frame->StatusProc = [this](const QString& s) { status << s; };
  frame->show();
  // Starts on page 1, where the grids are; slots that need the fields switch to page 0, and
  // switching to page 2 builds the NIT.
  frame->PageControl1()->setCurrentIndex(1);
}

void DailyWorkTest::cleanup() {
  // Torn down in reverse order of creation, so the panel goes while the dialog redirection and the
  // program folder it was built with still exist.
  frame.reset();
  scopedDialogs.reset();
  program.reset();
}

void DailyWorkTest::everyKindOfChangeIsUndoneAndRedone() {
  TNitEditor& e = frame->Editor();
  // A fresh panel has nothing to undo; each of the four actions below adds one step.
  QVERIFY(!frame->CanUndo());
  Click(frame.get(), "sbAddCDDEntry");
  EndOfAction();
  // The service button adds to the focused stream, so the new cable row is made current first.
  Grid("vtCableDescr")->setCurrentIndex(Grid("vtCableDescr")->model()->index(0, 0));
  Click(frame.get(), "sbAddCableServiceEntry");
  EndOfAction();
  QVERIFY(test::TypeIntoCell(Grid("vtServices"), 0, 1, "4711"));  // the service id
  EndOfAction();
  // Read back from the editor: the typed decimal 4711 is stored as the service id, and the grid
  // later shows it as 0x1267.
  const uint16_t sid = e.Stream(0)->ServiceList()[0]->ServiceID();
  QCOMPARE(sid, uint16_t{4711});
  Click(frame.get(), "cbAddSLDs");
  EndOfAction();
  QVERIFY(e.Modified());

  // Back step by step, each shown at once.
  QVERIFY(frame->Undo());
  // Undo returns true, and the checkbox follows the model at once without an extra refresh.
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
  // At the bottom of the history, Undo reports false and CanUndo agrees.
  QVERIFY(!frame->CanUndo());
  QVERIFY(!frame->Undo());

  // And forward again.
  for (int i = 0; i < 4; ++i) QVERIFY(frame->Redo());
  // Four redos replay all four steps, after which nothing is left to redo.
  QVERIFY(!frame->CanRedo());
  QCOMPARE(Rows("vtCableDescr"), 1);
  QCOMPARE(test::CellText(Grid("vtServices"), 0, 1), QString("0x1267"));
  QVERIFY(Child<QCheckBox>(frame.get(), "cbAddSLDs")->isChecked());
  QVERIFY(e.Modified());

  // Saved, then undone and redone back to the saved state: unmodified again.
  const std::filesystem::path file = program->Path() / "p.nip";
  // Saving marks the current history point as the clean one; stepping away from it makes the
  // project modified, and stepping back makes it unmodified again.
  QVERIFY(SaveProjectFile(e, file));
  QVERIFY(!e.Modified());
  QVERIFY(frame->Undo());
  QVERIFY(e.Modified());
  QVERIFY(frame->Redo());
  QVERIFY(!e.Modified());
}

void DailyWorkTest::typingIntoOneFieldIsOneStep() {
  TNitEditor& e = frame->Editor();
  frame->PageControl1()->setCurrentIndex(0);
  auto* name = Child<QLineEdit>(frame.get(), "edtNetworkName");
  name->setFocus();
  name->selectAll();
  for (QChar c : QString("Nord")) {
    // Four key presses, each followed by the event loop, still merge into one undo step because
    // they all go into the same field.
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
  // A new panel starts with version 1 and the name Zarem Network, and one undo per field brings
  // both the editor and the widgets back to these values.
  QCOMPARE(e.VersionNumber(), uint8_t{1});
  QCOMPARE(version->value(), 1);
  QVERIFY(frame->Undo());  // the name, typed in four
  QCOMPARE(QString::fromStdU16String(e.NetworkName()), QString("Zarem Network"));
  QCOMPARE(name->text(), QString("Zarem Network"));
  QVERIFY(!frame->CanUndo());
}

void DailyWorkTest::theNetworkTypeSwitchIsUndone() {
  TNitEditor& e = frame->Editor();
  Click(frame.get(), "sbAddCDDEntry");
  EndOfAction();
  // Switching to terrestrial asks first; the scripted Yes lets it drop the cable stream, so the
  // stream count falls to 0.
  dialogs.answers = {DialogAnswer::Yes};
  Child<TRadioGroup>(frame.get(), "rgNetworkType")->Item(1)->click();
  EndOfAction();
  QCOMPARE(e.NetworkType(), TNetworkType::Terrestrial);
  QCOMPARE(e.StreamCount(), size_t{0});

  // One undo brings back both the type and the dropped stream, and the cable grid is shown again
  // with its row.
  QVERIFY(frame->Undo());
  QCOMPARE(e.NetworkType(), TNetworkType::Cable);
  QCOMPARE(e.StreamCount(), size_t{1});
  QVERIFY(Child<TRadioGroup>(frame.get(), "rgNetworkType")->Item(0)->isChecked());
  QVERIFY(Grid("vtCableDescr")->isVisible());
  QCOMPARE(Rows("vtCableDescr"), 1);
}

// The network id takes its text when editing ends; a save or a build must not wait for
// Return or the focus to leave.
void DailyWorkTest::textStillBeingTypedIsSavedAndBuilt() {
  TNitEditor& e = frame->Editor();
  frame->PageControl1()->setCurrentIndex(0);
  auto* id = Child<QLineEdit>(frame.get(), "bheNetID");
  id->setFocus();
  id->selectAll();
  // Without Return the field keeps its edit open, yet Modified and NetworkID already carry the
  // typed value.
  QTest::keyClicks(id, "0x0ABC");  // no Return, and the field keeps the focus
  QVERIFY(frame->Modified());  // what closing and the save question ask
  QCOMPARE(e.NetworkID(), uint16_t{0x0ABC});

  // Typed again, then saved straight away.
  id->selectAll();
  QTest::keyClicks(id, "0x0ABD");
  const std::filesystem::path file = program->Path() / "typed.nip";
  // The save picks up the second value still in the field; reading the file into a separate editor
  // shows it was written.
  QVERIFY(SaveProjectFile(e, file));
  TNitEditor reread(TProgramPaths{program->Path(), "quillon"});
  LoadProjectFile(reread, file);
  QCOMPARE(reread.NetworkID(), uint16_t{0x0ABD});

  // And built: the preview shows the id being typed.
  id->setFocus();
  id->selectAll();
  QTest::keyClicks(id, "0x0ABE");
  // Switching to page 2 builds the NIT; its first table carries the id being typed as its AddID,
  // and no box is shown.
  frame->PageControl1()->setCurrentIndex(2);
  QCOMPARE(e.NIT().GetTable(0)->TableIdent().AddID, uint16_t{0x0ABE});
  QVERIFY(dialogs.shown.empty());
}

void DailyWorkTest::aStoppedBuildReplacesTheStatusLine() {
  TNitEditor& e = frame->Editor();
  // A success line from an earlier export stands last before the build.
  frame->StatusProc(QString("Exportieren der NIT beendet: „alt.nit“"));
  // 300 characters do not fit one descriptor, so the build stops, and its error line must replace
  // the export line as the last status entry.
  e.SetNetworkName(std::u16string(300, u'x'));  // longer than a descriptor holds
  frame->PageControl1()->setCurrentIndex(2);
  QCOMPARE(status.last(), QString("NIT kann nicht erstellt werden!"));
}

// A modulator on 127.0.0.1 that never answers: the transfer times out.
void DailyWorkTest::aFailedUploadSaysWhyInABoxAndTheStatusLine() {
  TNitEditor& e = frame->Editor();
  Click(frame.get(), "sbAddCDDEntry");
  frame->PageControl1()->setCurrentIndex(0);
  Click(frame.get(), "rbMerlo_A");
  test::TypeInto(Child<QLineEdit>(frame.get(), "IPHostMerlo"), "127.0.0.1");
  // A local UDP socket that never replies serves as the modulator's port; the 500 ms timeout keeps
  // the wait short.
  TUdpSocket silent("127.0.0.1");
  e.TftpPort = silent.LocalPort();
  e.TftpTimeoutMs = 500;
  Click(frame.get(), "btnExportNIT");

  // The same timeout reason, with the socket's port, must begin both the debug status line and the
  // text of the single error box.
  const QString reason = QString("Zeitüberschreitung: 127.0.0.1:%1 hat die Schreibanfrage").arg(silent.LocalPort());
  QVERIFY(!status.isEmpty());
  QVERIFY2(status.last().startsWith(" -DEBUG: Ausnahme aufgetreten: " + reason), qPrintable(status.last()));
  QCOMPARE(dialogs.shown.size(), size_t{1});
  QCOMPARE(dialogs.shown[0].kind, DialogKind::ErrorOk);
  const QString box = QString::fromStdString(dialogs.shown[0].text);
  QVERIFY2(box.startsWith("Die NIT wurde nicht an Modulator 127.0.0.1, Kanal A gesendet:\r\n" + reason), qPrintable(box));
}

void DailyWorkTest::norDigListsAreAskedAboutOncePerBuild() {
  TNitEditor& e = frame->Editor();
  e.SetAddLCDs(true);
  e.SetVariant(TLcnVariant::NorDigV2);
  // Two streams of two services each give the 4 services named in the question, which lists both
  // streams in one text.
  for (uint16_t tsid : {uint16_t{7}, uint16_t{8}}) {
    const size_t s = e.AddStream();
    e.Stream(s)->SetTSID(tsid);
    e.AddService(s, 1);
    e.AddService(s, 2);
  }
  // One Yes answers the single question for the whole build, after which the table is still built
  // with sections.
  dialogs.answers = {DialogAnswer::Yes};
  frame->PageControl1()->setCurrentIndex(2);
  QCOMPARE(dialogs.Texts(), std::vector<std::string>{
                                "Keine NorDigV2 Kanallisten vorhanden!\r\n4 Services bekommen keine logische "
                                "Kanalnummer: Transportstrom 1 (TSID 7), Transportstrom 2 (TSID 8).\r\nTrotzdem "
                                "fortsetzen?"});
  QVERIFY(e.NIT().GetTable(0)->Sections() > 0);
}

QTEST_MAIN(DailyWorkTest)
#include "daily_work_test.moc"
