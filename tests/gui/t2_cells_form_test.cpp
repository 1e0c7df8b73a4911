// The cells dialog of a DVB-T2 stream as the user works it from the terrestrial grid:
// opened by a double click or Return on the cells column of a DVB-T2 row (never of a DVB-T
// row), cells added, typed and deleted, OK writing them into the stream, and every other
// way out leaving the stream alone.
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "delivery/t2.h"
#include "editor/ui/grid_model.h"
#include "editor/ui/grid_view.h"
#include "editor/ui/t2_cells_form.h"
#include "editor/ui/table_edit_frame.h"
#include "platform/dialogs.h"
#include "support/grid_fixture.h"
#include "support/test_util.h"
#include "vocabulary/number_text.h"
#include "widgets/radio_group.h"

using namespace quillon;
using namespace quillon::test;

// Each test starts from the panel that init builds, with one DVB-T stream row on 474 MHz. Most
// tests switch that row to DVB-T2 by picking entry 1 of the System column. They then run the cells
// dialog through RunModal, so the modal loop can be worked and closed from a zero-delay timer.
class T2CellsFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void switchedRowOpensItsCellsByDoubleClick();
  void leavingWithoutOK_data();
  void leavingWithoutOK();
  void returnOpensTheCells();
  void onlyTheCellsOfADvbT2Row();
  void workingTheGrid();

 private:
  // A terrestrial panel on the NIT-Editor page with one DVB-T stream on 474 MHz whose row
  // the user switches to DVB-T2 in the System column.
  void OpenPanel();
  // dynamic_cast yields nullptr for a stream of another type. A non-null result therefore shows
  // that picking DVB-T2 in the System column put a DVB-T2 stream in place of the DVB-T one.
  TT2DescrData* T2(size_t record) { return dynamic_cast<TT2DescrData*>(frame->Editor().Stream(record)); }
  // Opens the dialog by a double click on the cells column of `row`. True only when a TT2CellsForm
  // became the active modal widget and was hidden after `work` and the click on `closer`. False
  // also when nothing opened at all.
  bool InCells(int row, const std::function<void(TT2CellsForm&)>& work, const char* closer) {
    return RunModal<TT2CellsForm>([&] { DoubleClickCell(grid, row, cells); }, work, closer);
  }
  // Returns the message-box texts recorded since the last call, in order. It then clears the
  // record, so each check sees only the boxes of its own step.
  QStringList Boxes() {
    QStringList texts;
    for (const auto& e : dialogs.shown) texts << QString::fromStdString(e.text);
    dialogs.Clear();
    return texts;
  }

  // Records message boxes rather than showing them. init hands it to scopedDialogs, and Boxes
  // reads it back.
  RecordingDialogs dialogs;
  std::unique_ptr<ScopedDialogs> scopedDialogs;
  std::unique_ptr<test::TempDir> program;
  std::unique_ptr<TTableEditFrame> frame;
  TGridView* grid = nullptr;
  // The System drop-down column. OpenPanel checks that its header reads "System", so a moved
  // column fails there once rather than in each test.
  static constexpr int kSystem = 14;
  // Stays -1 until OpenPanel finds the header "Zellen". The loop keeps the last match, and the
  // check against 20 then pins the column.
  int cells = -1;
};

void T2CellsFormTest::init() {
  // The expected texts such as "474,000" and the typed "474,000; 482,000" use a comma, so the
  // separator is set before the panel formats any number.
  SetDecimalSeparator(u',');
  // A fresh recorder for each test function, so boxes from an earlier test are never counted.
  dialogs = RecordingDialogs();
  scopedDialogs = std::make_unique<ScopedDialogs>(dialogs);
  OpenPanel();
}

void T2CellsFormTest::cleanup() {
  // The frame goes first, so it never outlives the temporary folder it was built on or the dialog
  // scope set up in init.
  frame.reset();
  program.reset();
  scopedDialogs.reset();
}

void T2CellsFormTest::OpenPanel() {
  program = std::make_unique<test::TempDir>();
  frame = std::make_unique<TTableEditFrame>(TProgramPaths{program->Path(), "quillon"});
  frame->Editor().StoreLastIPOnClose = false;
  frame->show();
  // The clicks and double clicks below need a mapped window with real viewport geometry.
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
  // Item 1 of the network-type group is the terrestrial type, which brings up the vtTerrestDescr
  // grid.
  Child<TRadioGroup>(frame.get(), "rgNetworkType")->Item(1)->click();
  frame->PageControl1()->setCurrentIndex(1);
  grid = Child<TGridView>(frame.get(), "vtTerrestDescr");
  QAbstractItemModel* m = grid->model();
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString() == "Zellen") cells = c;
  QCOMPARE(cells, 20);
  QCOMPARE(m->headerData(kSystem, Qt::Horizontal).toString(), QString("System"));
  // Adds the single stream row 0. Its frequency column (3) then gets 474.
  Click(frame.get(), "sbAddTDDEntry");
  QVERIFY(TypeIntoCell(grid, 0, 3, "474"));
}

void T2CellsFormTest::switchedRowOpensItsCellsByDoubleClick() {
  TNitEditor& e = frame->Editor();
  // Entry 1 of the System list is DVB-T2, as the next check reads back.
  QVERIFY(PickInCell(grid, 0, kSystem, 1));
  QCOMPARE(CellText(grid, 0, kSystem), QString("DVB-T2"));
  QVERIFY(T2(0));
  QCOMPARE(CellText(grid, 0, cells), QString("0"));
  // With the cell not editable in place, a double click on it can only open the dialog.
  QVERIFY2(!(grid->model()->flags(grid->model()->index(0, cells)) & Qt::ItemIsEditable), "no editing in place");

  // Cleared here, so the Modified checks below see only what the dialog did.
  e.ResetModified();
  QVERIFY(InCells(
      0,
      [&](TT2CellsForm& d) {
        QCOMPARE(d.windowTitle(), QString("DVB-T2-Zellen"));
        QVERIFY(d.isModal());
        QCOMPARE(d.Grid()->model()->rowCount(), 0);
        // The new stream has TFS off, and the dialog says what that means.
        QVERIFY(Child<QLabel>(&d, "lblNoTfs")->isVisibleTo(&d));
        // A new cell gets ID 0x0000 and, as its one centre frequency, the stream's 474 MHz, shown
        // with three decimals.
        Click(&d, "sbAddCell");
        QCOMPARE(CellText(d.Grid(), 0, 0), QString("0x0000"));
        QCOMPARE(CellText(d.Grid(), 0, 1), QString("474,000"));
        QVERIFY(TypeIntoCell(d.Grid(), 0, 1, "474,000; 482,000"));
        QCOMPARE(CellText(d.Grid(), 0, 1), QString("474,000; 482,000"));
        // A subcell is written as "ID extension: MHz", here extension 1 on 490 MHz.
        QVERIFY(TypeIntoCell(d.Grid(), 0, 2, "1: 490"));
        QVERIFY(d.isVisible());
        QVERIFY2(T2(0)->Cells().empty(), "nothing reaches the stream before OK");
        QVERIFY(!e.Modified());
      },
      "btnOK"));
  // Cell ID 0, centre frequencies 474 and 482, and one subcell {1, 490}: exactly what was typed,
  // applied only at OK.
  QCOMPARE(T2(0)->Cells(), (std::vector<TT2Cell>{{0, {474.0L, 482.0L}, {{1, 490.0L}}}}));
  QVERIFY(e.Modified());
  QCOMPARE(CellText(grid, 0, cells), QString("1"));

  // OK without a change leaves the project unmodified.
  e.ResetModified();
  QVERIFY(InCells(0, [](TT2CellsForm&) {}, "btnOK"));
  QVERIFY(!e.Modified());
  QVERIFY(Boxes().isEmpty());
}

// The three rows differ only in how the dialog is left without OK.
void T2CellsFormTest::leavingWithoutOK_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("Abbrechen") << "cancel";
  QTest::newRow("Escape") << "escape";
  QTest::newRow("window closed") << "close";
}

void T2CellsFormTest::leavingWithoutOK() {
  QFETCH(QString, how);
  TNitEditor& e = frame->Editor();
  QVERIFY(PickInCell(grid, 0, kSystem, 1));
  // Set directly on the stream, bypassing the dialog. The cells column still reads "1" at the end,
  // because nothing that followed reached the stream.
  T2(0)->Cells() = {{7, {474.0L}, {}}};
  const std::vector<TT2Cell> before = T2(0)->Cells();
  e.ResetModified();
  QVERIFY(RunModal<TT2CellsForm>(
      [&] { DoubleClickCell(grid, 0, cells); },
      [&](TT2CellsForm& d) {
        Click(&d, "sbAddCell");
        // Row 0 is the existing cell and row 1 the added one, so both an edit of an existing cell
        // and a new cell must be dropped.
        QVERIFY(TypeIntoCell(d.Grid(), 0, 1, "474; 482"));
        QVERIFY(TypeIntoCell(d.Grid(), 1, 0, "9"));
        if (how == "cancel") Click(&d, "btnCancel");
        else if (how == "escape") QTest::keyClick(d.Grid(), Qt::Key_Escape);
        else d.close();
      },
      nullptr));
  QCOMPARE(T2(0)->Cells(), before);
  QVERIFY(!e.Modified());
  QCOMPARE(CellText(grid, 0, cells), QString("1"));
}

void T2CellsFormTest::returnOpensTheCells() {
  QVERIFY(PickInCell(grid, 0, kSystem, 1));
  // Focus and a current cells cell are both needed, so that the Return key reaches the grid with
  // that column current.
  const auto pressReturn = [&] {
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, cells));
    QTest::keyClick(grid, Qt::Key_Return);
  };
  QVERIFY(RunModal<TT2CellsForm>(pressReturn, [](TT2CellsForm& d) { Click(&d, "sbAddCell"); }, "btnOK"));
  QCOMPARE(T2(0)->Cells().size(), size_t{1});
  QCOMPARE(CellText(grid, 0, cells), QString("1"));
  // Return that ends an edit of another cell of the row opens nothing.
  QVERIFY(!RunModal<TT2CellsForm>([&] { QVERIFY(TypeIntoCell(grid, 0, 15, "3")); }, [](TT2CellsForm&) {},
                                  "btnCancel"));
  // Column 15 is the PLP-ID column, and the typed 3 did reach the stream.
  QCOMPARE(T2(0)->PlpId(), 3);
}

// A DVB-T row has no cells: its cell is empty and neither a double click nor Return
// opens anything; other cells of a DVB-T2 row open their editors as before.
void T2CellsFormTest::onlyTheCellsOfADvbT2Row() {
  QCOMPARE(CellText(grid, 0, cells), QString());
  // A double click on the empty cell of the DVB-T row opens no dialog.
  QVERIFY(!InCells(0, [](TT2CellsForm&) {}, "btnOK"));
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(0, cells));
  QVERIFY(!RunModal<TT2CellsForm>([&] { QTest::keyClick(grid, Qt::Key_Return); }, [](TT2CellsForm&) {}, "btnOK"));
  // Nothing modal is left open for the next steps.
  QVERIFY(QApplication::activeModalWidget() == nullptr);

  QVERIFY(PickInCell(grid, 0, kSystem, 1));
  // On a DVB-T2 row, the other columns still open their in-place editors.
  QVERIFY(!RunModal<TT2CellsForm>([&] { DoubleClickCell(grid, 0, 15); }, [](TT2CellsForm&) {}, "btnOK"));
  QVERIFY2(grid->IsEditing(), "the PLP-ID cell opened its editor");
  QVERIFY(Boxes().isEmpty());
}

void T2CellsFormTest::workingTheGrid() {
  QVERIFY(PickInCell(grid, 0, kSystem, 1));
  // TFS on, so the label about TFS being off must stay hidden.
  T2(0)->SetTfs(1);
  T2(0)->Cells() = {{1, {474.0L}, {}}, {2, {482.0L}, {}}};
  QVERIFY(InCells(
      0,
      [&](TT2CellsForm& d) {
        QVERIFY(!Child<QLabel>(&d, "lblNoTfs")->isVisibleTo(&d));
        QAbstractItemModel* m = d.Grid()->model();
        QStringList headers;
        for (int c = 0; c < m->columnCount(); ++c) headers << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"Zellen-ID", "Mittenfrequenzen (MHz)", "Subzellen (ID-Erw.: MHz)"}));
        auto* del = Child<QToolButton>(&d, "sbDelCell");
        // The delete button waits for a focused row.
        QVERIFY2(!del->isEnabled(), "no row is focused yet");

        // A refused text says why and leaves the cell.
        QVERIFY(TypeIntoCell(d.Grid(), 0, 0, "65536"));
        QCOMPARE(Boxes(), QStringList{"Die Zellen-ID „65536“ ist ungültig. Erlaubt sind 0 bis 65535, dezimal oder als "
                                      "0x und hexadezimale Ziffern."});
        QCOMPARE(CellText(d.Grid(), 0, 0), QString("0x0001"));
        // Extension 1 appears twice. This is refused and the cell stays empty.
        QVERIFY(TypeIntoCell(d.Grid(), 1, 2, "1: 490; 1: 498"));
        QCOMPARE(Boxes(), QStringList{"Die ID-Erweiterung 1 steht mehr als einmal in der Zelle; jede Subzelle braucht "
                                      "ihre eigene."});
        QCOMPARE(CellText(d.Grid(), 1, 2), QString());

        // TypeIntoCell made cells current, and that enabled the delete button.
        QVERIFY(del->isEnabled());
        d.Grid()->setCurrentIndex(m->index(0, 0));
        // Deletes the current row 0, cell 1, which leaves cell 2 alone.
        Click(&d, "sbDelCell");
        QCOMPARE(ColumnTexts(d.Grid(), 0), QStringList{"0x0002"});
        // The new cell goes to the end and becomes the current record.
        Click(&d, "sbAddCell");
        QCOMPARE(ColumnTexts(d.Grid(), 0), (QStringList{"0x0002", "0x0000"}));
        QCOMPARE(d.Grid()->CurrentRecord(), 1);
        QVERIFY(TypeIntoCell(d.Grid(), 1, 0, "0x0003"));
      },
      "btnOK"));
  // Cell 2 is kept. The new cell took ID 3 from the hex text and 474 from the stream's frequency.
  QCOMPARE(T2(0)->Cells(), (std::vector<TT2Cell>{{2, {482.0L}, {}}, {3, {474.0L}, {}}}));
  QCOMPARE(CellText(grid, 0, cells), QString("2"));
}

QTEST_MAIN(T2CellsFormTest)
#include "t2_cells_form_test.moc"
