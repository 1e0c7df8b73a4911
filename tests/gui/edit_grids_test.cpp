// The three grids of the NIT-Editor page worked through the panel as a user works them:
// typing into cells, choosing from drop-down lists, the icons, header clicks, the focused
// stream deciding the services shown, and which columns are shown.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMessageBox>
#include <QTimer>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/qt_dialogs.h"
#include "editor/cell_rules.h"
#include "editor/service_grid.h"
#include "editor/ui/nit_edit_grids.h"
#include "editor/ui/grid_model.h"
#include "editor/ui/grid_view.h"
#include "editor/ui/service_icons.h"
#include "editor/ui/table_edit_frame.h"
#include "platform/dialogs.h"
#include "platform/language.h"
#include "platform/text.h"
#include "support/grid_fixture.h"
#include "support/stream_access.h"
#include "support/test_util.h"
#include "vocabulary/number_text.h"
#include "widgets/radio_group.h"

using namespace quillon;
using namespace quillon::test;

namespace {

// These are the refusal texts the panel shows in its boxes; the slots compare the recorded dialog
// texts with them verbatim.
constexpr const char* kInvalidPID = "Eingegebene PID ist ungültig!";
constexpr const char* kInvalidSID = "Eingegebene Service-ID ist ungültig!";
constexpr const char* kInvalidNr = "Eingegebene Kanal-Nummer ist ungültig (0..16383)!";
constexpr const char* kNoNumber = "Eingegebener Wert ist keine gültige Zahl!";
constexpr const char* kNoByte = "Eingegebener Wert ist ungültig (0..255)!";

}  // namespace

// Each slot gets a fresh panel on the grids page with boxes recorded; data-driven slots run once
// per row of their _data function.
class EditGridsTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void idCells_data();
  void idCells();
  void channelNumberCells_data();
  void channelNumberCells();
  void timeSlicingAndMpeFecCells_data();
  void timeSlicingAndMpeFecCells();
  void decimalCells_data();
  void decimalCells();
  void pickLists_data();
  void pickLists();
  void serviceNames();
  void automaticServicesKeepNameAndId();
  void icons_data();
  void icons();
  void sixDistinctImages();
  void headerClicks_data();
  void headerClicks();
  void sortingKeepsTheFocusedStream();
  void focusRefillsTheServices();
  void columnVisibility();
  void cellEditsMarkTheProjectModified();
  void aRefusalShowsOneMessageBox();
  void languageSwitch();

  // ---- rows by keyboard and clipboard
  void insertAndDeleteKeys_data();
  void insertAndDeleteKeys();
  void copyAndPasteServicesIntoAnotherStream();
  void cutMovesServices();
  void copyAndPasteStreams_data();
  void copyAndPasteStreams();
  void aRefusedPastePastesNothing();
  void deletingStreamsWithServicesAsks_data();
  void deletingStreamsWithServicesAsks();
  void typeColumnAndPresets();
  void keysEditTheCurrentCell();
  void pickListsTakeKeysWithoutCommitting();
  void noListTakesAServiceOutOfItsList();
  void headersAreNotCutOff();

 private:
  TNitEditor& E() { return frame->Editor(); }
  TGridView* Grid(const QString& name) { return Child<TGridView>(frame.get(), name); }
  // Clicks the terrestrial button only when asked; the panel starts as cable, so false needs no
  // click.
  void SetTerrestrial(bool on) {
    if (on) Child<TRadioGroup>(frame.get(), "rgNetworkType")->Item(1)->click();
  }
  // A stream added with the button, focused; `services` TV services added with theirs.
  TTransportStreamData& AddStream(int services = 0) {
    // Picks the button and grid by the current network type, so the same helper serves cable and
    // terrestrial slots. The returned record is the one behind the grid's current row, which can
    // differ from the row number once the grid is sorted.
    const bool terrestrial = E().NetworkType() == TNetworkType::Terrestrial;
    Click(frame.get(), terrestrial ? "sbAddTDDEntry" : "sbAddCDDEntry");
    TGridView* grid = Grid(terrestrial ? "vtTerrestDescr" : "vtCableDescr");
    const int row = grid->model()->rowCount() - 1;
    grid->setCurrentIndex(grid->model()->index(row, 0));
    for (int i = 0; i < services; ++i) Click(frame.get(), terrestrial ? "sbAddTerrestServiceEntry" : "sbAddCableServiceEntry");
    return *E().Stream(static_cast<size_t>(grid->CurrentRecord()));
  }
  // Selects rows `from`..`to` of a grid with the keyboard, as Shift+Down does.
  void SelectRows(TGridView* view, int from, int to) {
    view->setFocus();
    view->setCurrentIndex(view->model()->index(from, 0));
    // Each Shift+Down extends the selection by one row, so from..to selects to-from+1 rows; when
    // from equals to, only that row is selected.
    for (int row = from; row < to; ++row) QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
  }
  static QString Clipboard() { return QApplication::clipboard()->text(); }
  // Returns the texts of the recorded boxes and clears the recorder, so a later call in the same
  // slot sees only boxes shown after this one.
  QStringList Boxes() {
    QStringList texts;
    for (const auto& e : dialogs.shown) texts << QString::fromStdString(e.text);
    dialogs.Clear();
    return texts;
  }

  std::unique_ptr<test::TempDir> program;
  RecordingDialogs dialogs;
  std::unique_ptr<ScopedDialogs> scopedDialogs;
  std::unique_ptr<TTableEditFrame> frame;
};

void EditGridsTest::init() {
  program = std::make_unique<test::TempDir>();
  dialogs = RecordingDialogs();
  scopedDialogs = std::make_unique<ScopedDialogs>(dialogs);
  // Comma is the decimal separator for every slot; cleanup sets it back because decimalCells
  // changes it.
  SetDecimalSeparator(u',');
  frame = std::make_unique<TTableEditFrame>(TProgramPaths{program->Path(), "quillon"});
  // Turned off so that closing the panel in cleanup does not store the last IP.
  frame->Editor().StoreLastIPOnClose = false;
  frame->show();
  frame->PageControl1()->setCurrentIndex(1);
  // Waits until the window is exposed, so that clicks and key presses reach visible widgets.
  QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
}

void EditGridsTest::cleanup() {
  frame.reset();
  scopedDialogs.reset();
  // Restores the comma in case decimalCells left a point.
  SetDecimalSeparator(u',');
}

// ---------------------------------------------------------------- typing into cells

void EditGridsTest::idCells_data() {
  QTest::addColumn<QString>("grid");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("stored");  // 7 before the edit
  QTest::addColumn<QString>("message");
  struct Cell {
    const char* grid;
    int column;
    const char* refusal;
  } const cells[] = {{"vtCableDescr", 0, kInvalidPID},   {"vtCableDescr", 2, kInvalidPID},
                     {"vtTerrestDescr", 0, kInvalidPID}, {"vtTerrestDescr", 2, kInvalidPID},
                     {"vtServices", 1, kInvalidSID}};
  struct Text {
    const char* text;
    int stored;
  } const texts[] = {{"0x0001", 1}, {"1", 1}, {"0", 7}, {"0x0000", 7}, {"65536", 7}, {"Sport", 7}, {"0xFFFF", 0xFFFF}};
  // Crosses every id cell with every text: 5 cells by 7 texts give 35 rows. A text whose stored
  // value is 7 was refused and expects its cell's refusal; for example, "0" in a TS-ID cell leaves
  // 7 and shows kInvalidPID, while "0x0001" and "1" both store 1 and show nothing.
  for (const Cell& c : cells)
    for (const Text& t : texts)
      QTest::addRow("%s %d %s", c.grid, c.column, t.text)
          << c.grid << c.column << t.text << t.stored << (t.stored == 7 ? QString::fromUtf8(c.refusal) : QString());
}

void EditGridsTest::idCells() {
  QFETCH(QString, grid);
  QFETCH(int, column);
  QFETCH(QString, text);
  QFETCH(int, stored);
  QFETCH(QString, message);
  SetTerrestrial(grid == "vtTerrestDescr");
  // A service is added only when the service id cell is tested; TS-ID, Org ID and service id all
  // start at 7, so a refusal shows as an unchanged 7.
  TTransportStreamData& stream = AddStream(grid == "vtServices" ? 1 : 0);
  stream.SetTSID(7);
  stream.SetOrgNetID(7);
  if (grid == "vtServices") stream.ServiceList()[0]->SetServiceID(7);
  QVERIFY(TypeIntoCell(Grid(grid), 0, column, text));
  // Column 0 of a stream grid is the TS-ID and column 2 the Org ID; column 1 of the service grid
  // is the service id.
  const int value = grid == "vtServices" ? stream.ServiceList()[0]->ServiceID()
                    : column == 0        ? stream.TSID()
                                         : stream.OrgNetID();
  QCOMPARE(value, stored);
  QCOMPARE(Boxes(), message.isEmpty() ? QStringList() : QStringList{message});
  if (message.isEmpty()) QCOMPARE(dialogs.shown.size(), size_t{0});
  // Accepted or not, the cell shows the stored value as four hex digits, for example 7 as 0x0007
  // and 65535 as 0xFFFF.
  QCOMPARE(CellText(Grid(grid), 0, column), QString::asprintf("0x%04X", stored));
}

void EditGridsTest::channelNumberCells_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("stored");  // 5 before the edit
  QTest::addColumn<bool>("refused");
  // Columns 3 and 4 are the channel number and the HD channel number. Only 0..16383 is taken, so
  // 16384, -1, letters and an empty cell keep 5 and show kInvalidNr.
  for (int column : {3, 4}) {
    QTest::addRow("%d letters refused", column) << column << "Sport" << 5 << true;
    QTest::addRow("%d empty refused", column) << column << "" << 5 << true;
    QTest::addRow("%d 16383", column) << column << "16383" << 16383 << false;
    QTest::addRow("%d 12", column) << column << "12" << 12 << false;
    QTest::addRow("%d 16384", column) << column << "16384" << 5 << true;
    QTest::addRow("%d -1", column) << column << "-1" << 5 << true;
  }
}

void EditGridsTest::channelNumberCells() {
  QFETCH(int, column);
  QFETCH(QString, text);
  QFETCH(int, stored);
  QFETCH(bool, refused);
  TServiceData& s = *AddStream(1).ServiceList()[0];
  s.SetLogicalNumber(5);
  s.SetHDSimulLogicalNumber(5);
  QVERIFY(TypeIntoCell(Grid("vtServices"), 0, column, text));
  QCOMPARE(column == 3 ? s.LogicalNumber() : s.HDSimulLogicalNumber(), stored);
  QCOMPARE(Boxes(), refused ? QStringList{kInvalidNr} : QStringList());
  // The cell always shows the stored number in decimal, so a refused edit shows 5 again.
  QCOMPARE(CellText(Grid("vtServices"), 0, column), QString::number(stored));
}

void EditGridsTest::timeSlicingAndMpeFecCells_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("stored");  // 1 before the edit
  QTest::addColumn<QString>("message");
  // Columns 6 and 7 of the terrestrial grid take a byte: 256 and -1 get the range refusal, letters
  // get the not-a-number refusal, and all of these leave the earlier 1.
  for (int column : {6, 7}) {
    QTest::addRow("%d 0", column) << column << "0" << 0 << "";
    QTest::addRow("%d 255", column) << column << "255" << 255 << "";
    QTest::addRow("%d 256", column) << column << "256" << 1 << kNoByte;
    QTest::addRow("%d -1", column) << column << "-1" << 1 << kNoByte;
    QTest::addRow("%d letters", column) << column << "viel" << 1 << kNoNumber;
  }
}

void EditGridsTest::timeSlicingAndMpeFecCells() {
  QFETCH(int, column);
  QFETCH(QString, text);
  QFETCH(int, stored);
  QFETCH(QString, message);
  SetTerrestrial(true);
  auto& r = static_cast<TTerrestrialDescrData&>(AddStream());
  QVERIFY(TypeIntoCell(Grid("vtTerrestDescr"), 0, column, text));
  // Column 6 is read back through TimeSliceIndicator and column 7 through MpeFecIndictor.
  QCOMPARE(column == 6 ? r.TimeSliceIndicator() : r.MpeFecIndictor(), stored);
  QCOMPARE(Boxes(), message.isEmpty() ? QStringList() : QStringList{message});
  // Only refused edits check the cell, which must still show the earlier 1.
  if (!message.isEmpty()) QCOMPARE(CellText(Grid("vtTerrestDescr"), 0, column), QString("1"));
}

void EditGridsTest::decimalCells_data() {
  QTest::addColumn<QString>("separator");
  QTest::addColumn<QString>("grid");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QString>("shown");
  // Each row gives the separator for the run, the cell, the typed text, whether it is taken, and
  // what the cell shows afterwards with three decimals. A point under comma settings is refused,
  // so a frequency stays at 0,000 and a symbol rate at 6,900 or 6.900. No range is checked, so
  // 99999 is taken.
  QTest::newRow("comma, frequency") << "," << "vtCableDescr" << 3 << "346,5" << true << "346,500";
  QTest::newRow("point, frequency") << "." << "vtCableDescr" << 3 << "346.5" << true << "346.500";
  QTest::newRow("comma refuses a point") << "," << "vtCableDescr" << 3 << "346.5" << false << "0,000";
  QTest::newRow("point refuses a comma") << "." << "vtCableDescr" << 6 << "6,875" << false << "6.900";
  QTest::newRow("comma, symbol rate") << "," << "vtCableDescr" << 6 << "6,875" << true << "6,875";
  QTest::newRow("letters") << "," << "vtCableDescr" << 6 << "schnell" << false << "6,900";
  QTest::newRow("terrestrial centre frequency") << "," << "vtTerrestDescr" << 3 << "474,166" << true << "474,166";
  QTest::newRow("no range is checked here") << "," << "vtCableDescr" << 3 << "99999" << true << "99999,000";
}

void EditGridsTest::decimalCells() {
  QFETCH(QString, separator);
  QFETCH(QString, grid);
  QFETCH(int, column);
  QFETCH(QString, text);
  QFETCH(bool, accepted);
  QFETCH(QString, shown);
  // The separator is set before the stream is added, so the grid formats with it from the start.
  SetDecimalSeparator(separator.at(0).unicode());
  SetTerrestrial(grid == "vtTerrestDescr");
  TTransportStreamData& r = AddStream();
  QVERIFY(TypeIntoCell(Grid(grid), 0, column, text));
  QCOMPARE(CellText(Grid(grid), 0, column), shown);
  QCOMPARE(Boxes(), accepted ? QStringList() : QStringList{kNoNumber});
  if (accepted) {
    const long double value = column == 3 ? r.Freq() : static_cast<TCableDescrData&>(r).SymbRate();
    // An accepted value must equal exactly what ParseDecimalText gives for the same text and
    // separator, even where the cell rounds its display to three decimals.
    QVERIFY(value == ParseDecimalText(text.toStdU16String(), separator.at(0).unicode()).value());
  }
}

// ---------------------------------------------------------------- drop-down lists

void EditGridsTest::pickLists_data() {
  QTest::addColumn<QString>("grid");
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("shownBefore");
  QTest::addColumn<int>("entry");
  QTest::addColumn<int>("code");
  // count is the list length, shownBefore the entry a new record opens on, entry the list position
  // picked, and code the value stored. Position and code differ only for the fourth reserved FEC
  // inner entry, where position 13 stores 10, so the grid maps positions to codes.
  QTest::newRow("FEC outer") << "vtCableDescr" << 4 << 3 << "RS(204/188)" << 1 << 1;
  QTest::newRow("modulation") << "vtCableDescr" << 5 << 6 << "256 QAM" << 3 << 3;
  QTest::newRow("FEC inner, 9/10") << "vtCableDescr" << 7 << 16 << "Not Defined" << 9 << 9;
  QTest::newRow("FEC inner, fourth reserved entry") << "vtCableDescr" << 7 << 16 << "Not Defined" << 13 << 10;
  QTest::newRow("FEC inner, no coding") << "vtCableDescr" << 7 << 16 << "Not Defined" << 15 << 15;
  QTest::newRow("bandwidth") << "vtTerrestDescr" << 4 << 4 << "8 MHz" << 2 << 2;
  QTest::newRow("priority") << "vtTerrestDescr" << 5 << 2 << "HP (High Priority)" << 0 << 0;
  QTest::newRow("constellation") << "vtTerrestDescr" << 8 << 3 << "64 QAM" << 1 << 1;
  QTest::newRow("hierarchy") << "vtTerrestDescr" << 9 << 4 << "Non Hierarchical, Native Interleaver" << 3 << 3;
  QTest::newRow("HP code rate") << "vtTerrestDescr" << 10 << 5 << "7/8" << 0 << 0;
  QTest::newRow("LP code rate") << "vtTerrestDescr" << 11 << 5 << "7/8" << 2 << 2;
  QTest::newRow("guard interval") << "vtTerrestDescr" << 12 << 4 << "1/32" << 3 << 3;
  QTest::newRow("transmission mode") << "vtTerrestDescr" << 13 << 3 << "8k Mode" << 2 << 2;
  QTest::newRow("visible") << "vtServices" << 2 << 2 << "Ja" << 0 << 0;
}

void EditGridsTest::pickLists() {
  QFETCH(QString, grid);
  QFETCH(int, column);
  QFETCH(int, count);
  QFETCH(QString, shownBefore);
  QFETCH(int, entry);
  QFETCH(int, code);
  SetTerrestrial(grid == "vtTerrestDescr");
  TTransportStreamData& r = AddStream(grid == "vtServices" ? 1 : 0);
  TGridView* view = Grid(grid);
  // The list offers exactly the grid's entries, opens on the cell's entry, takes no text.
  auto* combo = OpenCellEditor<QComboBox>(view, 0, column);
  QVERIFY(combo);
  QVERIFY(!combo->isEditable());
  QCOMPARE(combo->count(), count);
  QCOMPARE(combo->currentText(), shownBefore);
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  QCOMPARE(items, view->model()->index(0, column).data(TGridModel::PickTextsRole).toStringList());
  // Escape closes the list without storing anything, so after ResetModified only the pick below
  // can set Modified.
  QTest::keyClick(combo, Qt::Key_Escape);
  QVERIFY(!view->IsEditing());

  E().ResetModified();
  QVERIFY(PickInCell(view, 0, column, entry));
  int stored = -1;
  if (grid == "vtServices") {
    stored = r.ServiceList()[0]->Visible() ? 1 : 0;
  } else if (grid == "vtCableDescr") {
    auto& c = static_cast<TCableDescrData&>(r);
    stored = column == 4 ? c.FECOut() : column == 5 ? c.Modu() : c.FECIn();
  } else {
    auto& t = static_cast<TTerrestrialDescrData&>(r);
    // Indexed by column - 4. Columns 6 and 7 are the byte cells tested elsewhere and hold 0 here;
    // column 8, constellation, reads codes[4].
    const uint8_t codes[] = {t.BandWidth(), t.Priority(), 0, 0, t.Constellation(), t.Hierarchy(),
                             t.HPCodeRate(), t.LPCodeRate(), t.GuardInterval(), t.Mode()};
    stored = codes[column - 4];
  }
  QCOMPARE(stored, code);
  QVERIFY(E().Modified());
  // The cell shows the text of the picked entry, not the stored code.
  QCOMPARE(CellText(view, 0, column), items[entry]);
  QCOMPARE(dialogs.shown.size(), size_t{0});
}

// ---------------------------------------------------------------- services

void EditGridsTest::serviceNames() {
  TServiceData& s = *AddStream(1).ServiceList()[0];
  // The bracketed id prefix is not shown, so "[0x0012] Sport" appears as " Sport" with its leading
  // space kept.
  s.SetServiceName(u"[0x0012] Sport");
  TGridView* view = Grid("vtServices");
  // Refresh is needed because the name was set on the record directly, not through the grid.
  view->GridModel()->Refresh();
  QCOMPARE(CellText(view, 0, 0), QString(" Sport"));

  // Typing sets the Unicode name and its original copy; the raw byte form keeps é as one byte and
  // replaces Ж with a question mark.
  QVERIFY(TypeIntoCell(view, 0, 0, QString::fromUtf8("Café Ж")));
  QVERIFY(s.ServiceName() == u"Café Ж");
  QVERIFY(s.OrgServiceNameUni() == u"Café Ж");
  QVERIFY(s.OrgServiceName() == RawString("Caf\xE9 ?"));
  QCOMPARE(CellText(view, 0, 0), QString::fromUtf8("Café Ж"));
}

void EditGridsTest::automaticServicesKeepNameAndId() {
  TServiceData& s = *AddStream(1).ServiceList()[0];
  // An automatic service keeps its name and id: columns 0 and 1 are read-only and open no editor,
  // while columns 2..5 stay editable.
  s.SetAuto(1);
  s.SetServiceName(u"Automatisch");
  TGridView* view = Grid("vtServices");
  for (int column = 0; column < 6; ++column)
    QCOMPARE(view->model()->flags(view->model()->index(0, column)).testFlag(Qt::ItemIsEditable), column >= 2);
  QVERIFY(!OpenCellEditor<QLineEdit>(view, 0, 0));
  QVERIFY(!OpenCellEditor<QLineEdit>(view, 0, 1));
  QVERIFY(TypeIntoCell(view, 0, 3, "4"));
  QCOMPARE(s.LogicalNumber(), 4);
  QVERIFY(s.ServiceName() == u"Automatisch");
}

void EditGridsTest::icons_data() {
  // Each row gives the service type, the visibility picked, and the expected index into
  // ServiceImages, or -1 for no icon. A hidden service gets the index after the normal one, for
  // example television 0 and hidden 1. Type 0x19 shares the television image, 0x0A the radio pair
  // and 0x10 the data pair, while 0x0E gets none.
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("visible");
  QTest::addColumn<int>("image");
  QTest::newRow("television") << 0x01 << true << 0;
  QTest::newRow("television, hidden") << 0x01 << false << 1;
  QTest::newRow("HD television") << 0x19 << true << 0;
  QTest::newRow("radio") << 0x02 << true << 2;
  QTest::newRow("advanced radio, hidden") << 0x0A << false << 3;
  QTest::newRow("data") << 0x0C << true << 4;
  QTest::newRow("MHP, hidden") << 0x10 << false << 5;
  QTest::newRow("RCS map: none") << 0x0E << true << -1;
  QTest::newRow("RCS map, hidden: none") << 0x0E << false << -1;
}

void EditGridsTest::icons() {
  QFETCH(int, type);
  QFETCH(bool, visible);
  QFETCH(int, image);
  TServiceData& s = *AddStream(1).ServiceList()[0];
  s.SetServiceType(static_cast<uint8_t>(type));
  TGridView* view = Grid("vtServices");
  // Visibility is chosen in the grid, and the icon follows it.
  QVERIFY(PickInCell(view, 0, 2, visible ? 1 : 0));
  QCOMPARE(s.Visible(), visible);
  const QVariant icon = view->model()->index(0, 0).data(Qt::DecorationRole);
  if (image < 0) {
    QVERIFY(!icon.isValid());
  } else {
    // The icons are compared as QImage, pixel by pixel.
    QCOMPARE(icon.value<QPixmap>().toImage(), ServiceImages()[image].toImage());
  }
  // Only the name column carries an icon.
  for (int column = 1; column < 6; ++column) QVERIFY(!view->model()->index(0, column).data(Qt::DecorationRole).isValid());
}

void EditGridsTest::sixDistinctImages() {
  const QList<QPixmap>& images = ServiceImages();
  // There are six images in three pairs, normal at 2*kind and dimmed at 2*kind+1; each is
  // kServiceIconSize square and all differ from one another.
  QCOMPARE(images.size(), 6);
  for (int i = 0; i < 6; ++i) {
    QCOMPARE(images[i].size(), QSize(kServiceIconSize, kServiceIconSize));
    for (int j = i + 1; j < 6; ++j) QVERIFY2(images[i].toImage() != images[j].toImage(), qPrintable(QString("%1 %2").arg(i).arg(j)));
  }
  // Normal images have colour; dimmed ones are grey and lighter.
  for (int kind = 0; kind < 3; ++kind) {
    const QImage normal = images[2 * kind].toImage(), dimmed = images[2 * kind + 1].toImage();
    int coloured = 0, grey = 0, drawn = 0;
    long lightNormal = 0, lightDimmed = 0;
    for (int y = 0; y < kServiceIconSize; ++y)
      for (int x = 0; x < kServiceIconSize; ++x) {
        const QColor n = normal.pixelColor(x, y), d = dimmed.pixelColor(x, y);
        // Pixels that are transparent in the normal image are skipped, and the dimmed image is
        // judged only at the remaining positions.
        if (n.alpha() == 0) continue;
        ++drawn;
        // At least a quarter of the drawn pixels must have an HSV saturation above 80, and every
        // dimmed pixel must be grey, with its channels within 1 of each other. In addition, the
        // dimmed image's summed brightness must exceed the normal one's.
        if (n.hsvSaturation() > 80) ++coloured;
        if (qAbs(d.red() - d.green()) <= 1 && qAbs(d.green() - d.blue()) <= 1) ++grey;
        lightNormal += n.value();
        lightDimmed += d.value();
      }
    // Requiring more than 60 drawn pixels keeps an almost empty image from passing the colour
    // checks.
    QVERIFY2(drawn > 60, qPrintable(QString::number(kind)));
    QVERIFY(coloured > drawn / 4);
    QCOMPARE(grey, drawn);
    QVERIFY(lightDimmed > lightNormal);
  }
}

// ---------------------------------------------------------------- sorting

void EditGridsTest::headerClicks_data() {
  QTest::addColumn<QString>("grid");
  QTest::addColumn<QString>("clicks");  // L, M or R and a column, e.g. "L0 M3"
  QTest::addColumn<int>("keyColumn");
  QTest::addColumn<QString>("shown");  // the key column's texts from the top, "|"-joined
  QTest::addColumn<int>("marker");     // the sort column shown, -1 none
  QTest::addColumn<bool>("ascending");
  QTest::addColumn<bool>("modified");  // rows of a stream grid moved: the saved row order changed
  // Cable rows in list order: TS-ID 2, 3, 1; Org ID 5, 5, 1; frequency 354, 346, 362;
  // modulation 3, 5, 1; symbol rate 6.9, 6.875, 5.0.
  const QString c = "vtCableDescr";
  // At the start the rows stand in list order, TS-ID 2, 3, 1. A first click on TS-ID sorts
  // descending, while a first click on Frequenz sorts ascending, giving 346, 354, 362, that is
  // TS-ID 3, 2, 1. FEC Outer and FEC Inner do not sort and clear the marker: after FEC Outer alone
  // the list order stands, and after FEC Inner the earlier sort remains.
  QTest::newRow("at start nothing is sorted") << c << "" << 0 << "0x0002|0x0003|0x0001" << 0 << true << false;
  QTest::newRow("first click on TS-ID: descending") << c << "L0" << 0 << "0x0003|0x0002|0x0001" << 0 << false << true;
  QTest::newRow("second click on TS-ID: ascending") << c << "L0 L0" << 0 << "0x0001|0x0002|0x0003" << 0 << true << true;
  QTest::newRow("first click on Frequenz: ascending") << c << "L3" << 0 << "0x0003|0x0002|0x0001" << 3 << true << true;
  QTest::newRow("FEC Outer clears the marker") << c << "L4" << 0 << "0x0002|0x0003|0x0001" << -1 << true << false;
  QTest::newRow("FEC Inner leaves sorted rows") << c << "L0 L7" << 0 << "0x0003|0x0002|0x0001" << -1 << false << true;
  QTest::newRow("after clearing, TS-ID ascends") << c << "L4 L0" << 0 << "0x0001|0x0002|0x0003" << 0 << true << true;
  QTest::newRow("middle button sorts") << c << "M0" << 0 << "0x0003|0x0002|0x0001" << 0 << false << true;
  QTest::newRow("right button does nothing") << c << "R0 R3" << 0 << "0x0002|0x0003|0x0001" << 0 << true << false;
  // Org ID ascending is 1, 5, 5; the two 5s keep their order, TS-ID 2 before 3, so equal keys
  // never swap.
  QTest::newRow("Org ID, equal keys keep their rows") << c << "L2" << 0 << "0x0001|0x0002|0x0003" << 2 << true << true;
  // The second click on a column sorts it descending: modulation 5, 3, 1 gives TS-ID 3, 2, 1.
  // Symbol rates 6.9 and 6.875 count as equal, so TS-ID 2 stays before 3, with 5.0 last.
  QTest::newRow("Modulation") << c << "L5 L5" << 0 << "0x0003|0x0002|0x0001" << 5 << false << true;
  QTest::newRow("Symbolrate: 6.9 and 6.875 are equal") << c << "L6 L6" << 0 << "0x0002|0x0003|0x0001" << 6 << false << true;
  // Terrestrial rows: TS-ID 2, 3, 1.
  const QString t = "vtTerrestDescr";
  // Terrestrial TS-ID sorts like cable, and Bandbreite clears the marker but keeps the order. The
  // TSI and TransMode columns do not sort and leave the project unmodified.
  QTest::newRow("terrestrial TS-ID") << t << "L0" << 0 << "0x0003|0x0002|0x0001" << 0 << false << true;
  QTest::newRow("terrestrial Bandbreite clears") << t << "L0 L4" << 0 << "0x0003|0x0002|0x0001" << -1 << false << true;
  QTest::newRow("terrestrial TSI and TransMode do not sort") << t << "L6 L13" << 0 << "0x0002|0x0003|0x0001" << -1
                                                         << true << false;
  // Services: names "\x86zdf", "ARD", "arte"; channel numbers 2, -1, 1; visible yes, no, yes.
  const QString s = "vtServices";
  // The expected names appear without the first name's leading control character. Channel number
  // -1 goes last in both directions, and visible services come first in their list order. Sorting
  // the service grid never marks the project modified.
  QTest::newRow("services by name, descending first") << s << "L0" << 0 << "zdf|arte|ARD" << 0 << false << false;
  QTest::newRow("services by name, ascending") << s << "L0 L0" << 0 << "ARD|arte|zdf" << 0 << true << false;
  QTest::newRow("services by channel number, -1 last") << s << "L3" << 3 << "1|2|-1" << 3 << true << false;
  QTest::newRow("services by channel number, -1 last descending") << s << "L3 L3" << 3 << "2|1|-1" << 3 << false << false;
  QTest::newRow("services visible first") << s << "L2" << 0 << "zdf|arte|ARD" << 2 << true << false;
}

void EditGridsTest::headerClicks() {
  QFETCH(QString, grid);
  QFETCH(QString, clicks);
  QFETCH(int, keyColumn);
  QFETCH(QString, shown);
  QFETCH(int, marker);
  QFETCH(bool, ascending);
  QFETCH(bool, modified);
  SetTerrestrial(grid == "vtTerrestDescr");
  // Three streams are set up, and only the first gets services, the three that the service rows
  // use.
  const uint16_t tsids[] = {2, 3, 1};
  const uint16_t onids[] = {5, 5, 1};
  const long double freqs[] = {354, 346, 362};
  const uint8_t modus[] = {3, 5, 1};
  const long double rates[] = {6.9L, 6.875L, 5.0L};
  for (int i = 0; i < 3; ++i) {
    TTransportStreamData& r = AddStream(i == 0 ? 3 : 0);
    r.SetTSID(tsids[i]);
    r.SetOrgNetID(onids[i]);
    r.SetFreq(freqs[i]);
    // Modulation and symbol rate exist only on cable records, so terrestrial runs skip them.
    if (auto* cable = dynamic_cast<TCableDescrData*>(&r)) {
      cable->SetModu(modus[i]);
      cable->SetSymbRate(rates[i]);
    }
  }
  TGridView* streams = Grid(grid == "vtTerrestDescr" ? "vtTerrestDescr" : "vtCableDescr");
  // The first stream is focused so that the service grid shows its three services.
  streams->setCurrentIndex(streams->model()->index(0, 0));
  TServiceList& services = E().Stream(0)->ServiceList();
  const char16_t* names[] = {u"\u0086zdf", u"ARD", u"arte"};
  for (int i = 0; i < 3; ++i) {
    services[i]->SetServiceName(names[i]);
    services[i]->SetLogicalNumber(i == 0 ? 2 : i == 1 ? -1 : 1);
    services[i]->SetVisible(i != 1);
  }
  TGridView* view = Grid(grid);
  // The grid is reloaded after the records were set directly, then ResetModified ensures that only
  // the clicks can set Modified.
  view->GridModel()->Reload();
  E().ResetModified();

  for (const QString& click : clicks.split(' ', Qt::SkipEmptyParts)) {
    // Each token is a button letter and a column, for example M3 for a middle click on column 3;
    // any letter other than L or M means the right button.
    const Qt::MouseButton button = click[0] == 'L' ? Qt::LeftButton : click[0] == 'M' ? Qt::MiddleButton : Qt::RightButton;
    ClickHeader(view, click.mid(1).toInt(), button);
  }
  QCOMPARE(ColumnTexts(view, keyColumn).join('|'), shown);
  QHeaderView* header = view->horizontalHeader();
  QCOMPARE(header->sortIndicatorSection(), marker);
  if (marker >= 0) QCOMPARE(header->sortIndicatorOrder(), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);

  // The records keep their order, which the NIT follows; a stream grid's row order is
  // the project's and counts as a change.
  if (grid != "vtServices") {
    // Sorting moves grid rows only: the editor's streams keep TS-ID 2, 3, 1, and RowOrder lists
    // the record at each grid row. For TS-ID descending that is records 1, 0, 2.
    for (size_t i = 0; i < 3; ++i) QCOMPARE(E().Stream(i)->TSID(), tsids[i]);
    std::vector<int32_t> rows;
    for (int row = 0; row < 3; ++row) rows.push_back(streams->GridModel()->RecordAt(row));
    QCOMPARE(rows, E().RowOrder());
  } else {
    // The service records are not reordered either.
    QVERIFY(services[0]->ServiceName() == u"\u0086zdf");
  }
  QCOMPARE(E().Modified(), modified);
}

void EditGridsTest::sortingKeepsTheFocusedStream() {
  // Stream i gets as many services as its TS-ID: 2, 3 and 1.
  for (uint16_t ts : {2, 3, 1}) AddStream(ts).SetTSID(ts);
  TGridView* streams = Grid("vtCableDescr");
  TGridView* services = Grid("vtServices");
  streams->setCurrentIndex(streams->model()->index(1, 0));  // TS-ID 3, three services
  for (int i = 0; i < 3; ++i) E().Stream(1)->ServiceList()[static_cast<size_t>(i)]->SetServiceID(static_cast<uint16_t>(0x10 + i));
  services->GridModel()->Refresh();
  ClickHeader(services, 1);
  ClickHeader(services, 1);  // services by id, descending
  QCOMPARE(ColumnTexts(services, 1), (QStringList{"0x0012", "0x0011", "0x0010"}));

  // After sorting, record 1 (TS-ID 3) sits at row 0, but it stays current and stays the editor's
  // selected row.
  ClickHeader(streams, 0);  // descending: 3, 2, 1
  QCOMPARE(streams->CurrentRecord(), 1);
  QCOMPARE(streams->currentIndex().row(), 0);
  QCOMPARE(E().SelectedRow(), 1);
  // The same stream keeps the focus, so the services grid is not refilled.
  QCOMPARE(ColumnTexts(services, 1), (QStringList{"0x0012", "0x0011", "0x0010"}));
}

void EditGridsTest::focusRefillsTheServices() {
  TTransportStreamData& a = AddStream(2);
  TTransportStreamData& b = AddStream(3);
  for (size_t i = 0; i < 2; ++i) a.ServiceList()[i]->SetServiceID(static_cast<uint16_t>(0xA0 + i));
  for (size_t i = 0; i < 3; ++i) b.ServiceList()[i]->SetServiceID(static_cast<uint16_t>(0xB0 + i));
  TGridView* streams = Grid("vtCableDescr");
  TGridView* services = Grid("vtServices");
  // The service grid still shows the last added stream, b, since AddStream focuses each new row.
  ClickHeader(services, 1);
  ClickHeader(services, 1);  // descending
  QCOMPARE(ColumnTexts(services, 1), (QStringList{"0x00B2", "0x00B1", "0x00B0"}));

  // Focusing another stream refills the grid in list order, which drops the descending sort.
  ClickRow(streams, 0);
  QCOMPARE(ColumnTexts(services, 1), (QStringList{"0x00A0", "0x00A1"}));  // list order after a refill
  QVERIFY(Child<QWidget>(frame.get(), "sbDelCableServiceEntry")->isEnabled());
  // Moving the current row by keyboard refills the service grid the same way a click does.
  QTest::keyClick(streams, Qt::Key_Down);
  QCOMPARE(streams->CurrentRecord(), 1);
  QCOMPARE(ColumnTexts(services, 1), (QStringList{"0x00B0", "0x00B1", "0x00B2"}));
  QCOMPARE(E().SelectedRow(), 1);

  // A stream without services: an empty grid and no service delete button.
  AddStream(0);
  QCOMPARE(services->model()->rowCount(), 0);
  QVERIFY(!Child<QWidget>(frame.get(), "sbDelCableServiceEntry")->isEnabled());
  QVERIFY(Child<QWidget>(frame.get(), "sbAddCableServiceEntry")->isEnabled());
}

// ---------------------------------------------------------------- columns shown

void EditGridsTest::columnVisibility() {
  // Column 1 of both stream grids is hidden.
  for (const char* grid : {"vtCableDescr", "vtTerrestDescr"}) QVERIFY(Grid(grid)->isColumnHidden(1));
  TGridView* services = Grid("vtServices");
  auto hd = [&] { return !services->isColumnHidden(4); };
  auto lists = [&] { return !services->isColumnHidden(5); };
  auto* lcds = Child<QCheckBox>(frame.get(), "cbAddLCDs");
  auto* hdBox = Child<QCheckBox>(frame.get(), "cbAddHDSimulLCN");
  // Shown at start although the option is off; afterwards it follows the option.
  QVERIFY(hd());
  QVERIFY(!lists());
  // Turning channel numbers on leaves the HD column shown; the HD box then toggles it.
  lcds->click();
  QVERIFY(hd());
  hdBox->click();
  QVERIFY(hd());
  hdBox->click();
  QVERIFY(!hd());
  hdBox->click();
  QVERIFY(hd());
  lcds->click();  // takes the HD option with it
  QVERIFY(!hdBox->isChecked());
  QVERIFY(!hd());

  // The lists column is shown only while NorDigV2 is chosen, and each other variant hides it
  // again.
  for (auto [button, shown] : {std::pair{"rbUseNorDigV2", true}, std::pair{"rbUseITC", false},
                               std::pair{"rbUseNorDigV2", true}, std::pair{"rbUseNorDigV1", false},
                               std::pair{"rbUseNorDigV2", true}, std::pair{"rbUseEACEM", false}}) {
    Click(frame.get(), button);
    QCOMPARE(lists(), shown);
  }
}

void EditGridsTest::cellEditsMarkTheProjectModified() {
  AddStream(1);
  struct Edit {
    const char* grid;
    int column;
    const char* text;
    bool modifies;
  } const edits[] = {
      {"vtCableDescr", 0, "0x0000", false},  // unchanged
      {"vtCableDescr", 0, "0", false},       // refused
      {"vtCableDescr", 0, "0x0101", true},   {"vtCableDescr", 3, "330", true},
      {"vtServices", 0, "Eins", true},        {"vtServices", 0, "Eins", false},
      {"vtServices", 3, "16384", false},      {"vtServices", 3, "1", true},
  };
  // Each edit starts from an unmodified project, and only an edit that stores a new value sets
  // Modified. Typing 0x0000 into a TS-ID that is already 0, a refused 0, the same name a second
  // time, and a refused 16384 all leave it unset.
  for (const Edit& e : edits) {
    E().ResetModified();
    QVERIFY(TypeIntoCell(Grid(e.grid), 0, e.column, e.text));
    QVERIFY2(frame->Modified() == e.modifies, e.text);
  }
}

// With real message boxes: the editor losing its focus to the box must not commit the
// refused text a second time.
void EditGridsTest::aRefusalShowsOneMessageBox() {
  AddStream();
  // Real Qt message boxes replace the recorder for this slot only. Every 10 ms the timer closes
  // any modal box it finds and records its text.
  TQtDialogs boxes;
  ScopedDialogs real(boxes);
  QStringList shown;
  QTimer closer;
  connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown << box->text();
      box->done(QMessageBox::Ok);
    }
  });
  closer.start(10);
  QVERIFY(TypeIntoCell(Grid("vtCableDescr"), 0, 0, "0"));
  // The 100 ms wait gives a second box time to appear and be recorded, so the comparison below
  // would see it.
  QTest::qWait(100);
  QCOMPARE(shown, QStringList{kInvalidPID});
  // The refused 0 leaves the TS-ID at its starting value of 0.
  QCOMPARE(E().Stream(0)->TSID(), 0);
}

void EditGridsTest::languageSwitch() {
  const std::filesystem::path file = program->Path() / "quillon.sil";
  // The language file has German as 1 and English as 2. It translates only the service columns,
  // the visibility texts and the channel number refusal, so the cable grid keeps its German
  // header.
  test::WriteTextFile(file,
                      "[Languages]\n1=German\n2=English\n[English]\n"
                      "TTableEditFrame.vtServices.Columns=Name|SID|Visible|LCN|HD LCN|List\n"
                      "TTableEditFrame.strsVisible=Yes\nTTableEditFrame.strsNotVisible=No\n"
                      "TTableEditFrame.strsInvalidNr=Bad number\n");
  AddStream(1);
  TGridView* services = Grid("vtServices");
  TLangDispatcher& lang = TLangDispatcher::Instance();
  lang.LoadFile(file);
  lang.SetActiveIndex(2);
  QAbstractItemModel* m = services->model();
  QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QString("LCN"));
  QCOMPARE(Grid("vtCableDescr")->model()->headerData(3, Qt::Horizontal).toString(), QString("Frequenz"));
  QCOMPARE(CellText(services, 0, 2), QString("Yes"));
  // The visibility list follows the translated texts in the order No, Yes, so entry 0 hides the
  // service.
  QCOMPARE(m->index(0, 2).data(TGridModel::PickTextsRole).toStringList(), (QStringList{"No", "Yes"}));
  QVERIFY(PickInCell(services, 0, 2, 0));
  QVERIFY(!E().Stream(0)->ServiceList()[0]->Visible());
  QVERIFY(TypeIntoCell(services, 0, 3, "-1"));
  QCOMPARE(Boxes(), QStringList{"Bad number"});

  // Switching back to 1 restores the German texts in the same models without a refresh.
  lang.SetActiveIndex(1);
  QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QString("Kanal Nummer"));
  QCOMPARE(CellText(services, 0, 2), QString("Nein"));
  lang.LoadFile(program->Path() / "none.sil");
}

// ---------------------------------------------------------------- rows by keyboard and clipboard

void EditGridsTest::insertAndDeleteKeys_data() {
  QTest::addColumn<QString>("grid");
  QTest::newRow("cable streams") << "vtCableDescr";
  QTest::newRow("terrestrial streams") << "vtTerrestDescr";
  QTest::newRow("services") << "vtServices";
}

// Insert adds a row that is selected with its first cell current; Delete deletes every
// selected row at once.
void EditGridsTest::insertAndDeleteKeys() {
  QFETCH(QString, grid);
  SetTerrestrial(grid == "vtTerrestDescr");
  const bool services = grid == "vtServices";
  if (services) AddStream();
  TGridView* view = Grid(grid);
  auto rows = [&] { return services ? E().Stream(0)->ServiceList().size() : E().StreamCount(); };
  view->setFocus();
  // Each Insert adds a row at the end and makes it the only selected row, with column 0 current.
  // In the services run a stream is added first, so the key has a stream to add to.
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(view, Qt::Key_Insert);
    QCOMPARE(rows(), size_t(i + (services ? 1 : 1)));
    QCOMPARE(view->currentIndex(), view->model()->index(i, 0));
    QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(view->selectionModel()->selectedRows().front().row(), i);
  }
  if (services) {
    for (int i = 0; i < 4; ++i) E().Stream(0)->ServiceList()[i]->SetServiceID(static_cast<uint16_t>(0x10 + i));
  } else {
    for (int i = 0; i < 4; ++i) E().Stream(i)->SetTSID(static_cast<uint16_t>(0x10 + i));
  }
  // The ids 0x10..0x13 set on the records need a refresh to reach the grid.
  view->GridModel()->Refresh();
  // Rows 1 and 2 (0x11 and 0x12) go with one Delete, leaving 0x10 and 0x13.
  SelectRows(view, 1, 2);
  QTest::keyClick(view, Qt::Key_Delete);
  QCOMPARE(rows(), size_t{2});
  QCOMPARE(ColumnTexts(view, services ? 1 : 0), (QStringList{"0x0010", "0x0013"}));
  // The row now in their place is current, so that Delete goes on with the next.
  QCOMPARE(view->currentIndex().row(), 1);
  QCOMPARE(dialogs.shown.size(), size_t{0});  // rows without services go without asking
}

void EditGridsTest::copyAndPasteServicesIntoAnotherStream() {
  TTransportStreamData& first = AddStream(3);
  for (int i = 0; i < 3; ++i) {
    first.ServiceList()[i]->SetServiceID(static_cast<uint16_t>(0x101 + i));
    first.ServiceList()[i]->SetLogicalNumber(i + 1);
  }
  first.ServiceList()[1]->SetServiceName(u"Radio Süd");
  first.ServiceList()[1]->SetServiceType(0x02);
  first.ServiceList()[2]->SetVisible(false);
  TGridView* services = Grid("vtServices");
  services->GridModel()->Refresh();
  SelectRows(services, 1, 2);
  // Ctrl+C writes a header line and one tab-separated line per selected row, with the visible flag
  // as Ja and the type as its code plus name.
  QTest::keyClick(services, Qt::Key_C, Qt::ControlModifier);
  const QStringList lines = Clipboard().split('\n', Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), 3);
  QCOMPARE(lines[0], QString("Service Name\tService ID\tSichtbar\tKanal Nummer\tHD Kanal Nummer\tTyp"));
  QCOMPARE(lines[1], QString::fromUtf8("Radio Süd\t0x0102\tJa\t2\t0\t0x02 Digital Radio Sound Service"));
  QVERIFY(frame->findChild<TNitEditGrids*>()->CanCopy());

  TTransportStreamData& second = AddStream();
  QCOMPARE(services->model()->rowCount(), 0);
  services->setFocus();
  // Ctrl+V appends the copied services to the focused, empty second stream, while the first stream
  // keeps its three.
  QTest::keyClick(services, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(second.ServiceList().size(), size_t{2});
  const TServiceData& radio = *second.ServiceList()[0];
  QCOMPARE(radio.ServiceName(), std::u16string(u"Radio Süd"));
  QCOMPARE(radio.ServiceID(), uint16_t{0x0102});
  // The pasted radio keeps its id, type and channel number, and the hidden third service stays
  // hidden.
  QCOMPARE(radio.ServiceType(), uint8_t{0x02});
  QCOMPARE(radio.LogicalNumber(), 2);
  QVERIFY(!second.ServiceList()[1]->Visible());
  QCOMPARE(first.ServiceList().size(), size_t{3});
  // The pasted rows are selected, the first one's first cell current.
  QCOMPARE(services->selectionModel()->selectedRows().size(), 2);
  QCOMPARE(services->currentIndex(), services->model()->index(0, 0));
  QCOMPARE(dialogs.shown.size(), size_t{0});
}

// Ctrl+X in one stream, another stream chosen, Ctrl+V: the services moved.
void EditGridsTest::cutMovesServices() {
  TTransportStreamData& first = AddStream(2);
  first.ServiceList()[0]->SetServiceID(0x0101);
  first.ServiceList()[1]->SetServiceID(0x0102);
  TTransportStreamData& second = AddStream();
  TGridView* streams = Grid("vtCableDescr");
  TGridView* services = Grid("vtServices");
  ClickRow(streams, 0);
  QCOMPARE(services->model()->rowCount(), 2);
  SelectRows(services, 0, 1);
  // Ctrl+X removes both services from the first stream at once, without a question.
  QTest::keyClick(services, Qt::Key_X, Qt::ControlModifier);
  QCOMPARE(first.ServiceList().size(), size_t{0});
  ClickRow(streams, 1);
  services->setFocus();
  // Paste goes to the stream focused now, and the moved services keep their order, with 0x0102
  // second.
  frame->findChild<TNitEditGrids*>()->Paste();  // as the Bearbeiten menu does
  QCOMPARE(second.ServiceList().size(), size_t{2});
  QCOMPARE(second.ServiceList()[1]->ServiceID(), uint16_t{0x0102});
  QCOMPARE(dialogs.shown.size(), size_t{0});
}

void EditGridsTest::copyAndPasteStreams_data() {
  QTest::addColumn<bool>("terrestrial");
  QTest::newRow("cable") << false;
  QTest::newRow("terrestrial") << true;
}

void EditGridsTest::copyAndPasteStreams() {
  QFETCH(bool, terrestrial);
  SetTerrestrial(terrestrial);
  TTransportStreamData& s = AddStream(2);
  s.SetTSID(0x0042);
  s.SetFreq(474.0L);
  TGridView* streams = Grid(terrestrial ? "vtTerrestDescr" : "vtCableDescr");
  streams->GridModel()->Refresh();
  // Only the stream row is copied. Pasting it adds a second stream with the same cells but none of
  // the services, and makes the new stream current.
  SelectRows(streams, 0, 0);
  QTest::keyClick(streams, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(streams, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(E().StreamCount(), size_t{2});
  QCOMPARE(E().Stream(1)->TSID(), uint16_t{0x0042});
  QCOMPARE(static_cast<double>(E().Stream(1)->Freq()), 474.0);
  QCOMPARE(E().Stream(1)->ServiceList().size(), size_t{0});  // a stream row is its own cells
  QCOMPARE(streams->CurrentRecord(), 1);
  QCOMPARE(dialogs.shown.size(), size_t{0});
}

// One refused cell: nothing pasted, one error box naming the cell, the modified flag as it was.
void EditGridsTest::aRefusedPastePastesNothing() {
  AddStream(1);
  E().ResetModified();
  TGridView* services = Grid("vtServices");
  // Counting the header line, row 3 holds Sport in the channel number column. That one refused
  // cell stops the whole paste, including the valid Eins row.
  QApplication::clipboard()->setText("Service Name\tKanal Nummer\nEins\t7\nZwei\tSport\n");
  services->setFocus();
  QTest::keyClick(services, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(E().Stream(0)->ServiceList().size(), size_t{1});
  QCOMPARE(services->model()->rowCount(), 1);
  QVERIFY(!E().Modified());
  QCOMPARE(dialogs.shown.size(), size_t{1});
  QCOMPARE(dialogs.shown[0].kind, DialogKind::ErrorOk);
  const QString text = QString::fromStdString(dialogs.shown[0].text);
  QVERIFY2(text.startsWith(QString::fromUtf8("Es wurde nichts eingefügt.")), qPrintable(text));
  QVERIFY2(text.contains(QString::fromUtf8("Zeile 3, Spalte „Kanal Nummer“: ") + kInvalidNr), qPrintable(text));
}

void EditGridsTest::deletingStreamsWithServicesAsks_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("answer");
  for (const char* how : {"button", "Delete", "Ctrl+X"}) {
    QTest::addRow("%s, Nein", how) << how << static_cast<int>(DialogAnswer::No);
    QTest::addRow("%s, Ja", how) << how << static_cast<int>(DialogAnswer::Yes);
  }
}

void EditGridsTest::deletingStreamsWithServicesAsks() {
  QFETCH(QString, how);
  QFETCH(int, answer);
  // Three streams with 2, 1 and 0 services are all selected, so the question counts 3 services and
  // names each TSID.
  AddStream(2).SetTSID(0x0011);
  AddStream(1).SetTSID(0x0012);
  AddStream(0).SetTSID(0x0013);
  TGridView* streams = Grid("vtCableDescr");
  streams->GridModel()->Refresh();
  // A marker text shows whether the clipboard was touched: only Ctrl+X answered with Yes replaces
  // it. Answering No leaves the streams, Modified and the clipboard as they were.
  QApplication::clipboard()->setText("vorher");
  E().ResetModified();
  SelectRows(streams, 0, 2);
  dialogs.answers.push_back(static_cast<DialogAnswer>(answer));
  if (how == "button") Click(frame.get(), "sbDelCDDEntry");
  else if (how == "Delete") QTest::keyClick(streams, Qt::Key_Delete);
  else QTest::keyClick(streams, Qt::Key_X, Qt::ControlModifier);
  // Each of the three ways of deleting asks the same single No/Yes question before anything is
  // removed.
  QCOMPARE(dialogs.shown.size(), size_t{1});
  QCOMPARE(dialogs.shown[0].kind, DialogKind::QuestionNoYes);
  QCOMPARE(QString::fromStdString(dialogs.shown[0].text),
           QString::fromUtf8("Die Transportströme mit den TSIDs 0x0011, 0x0012, 0x0013 haben zusammen 3 Service(s). "
                             "Transportströme mitsamt ihren Services löschen?"));
  if (static_cast<DialogAnswer>(answer) == DialogAnswer::No) {
    QCOMPARE(E().StreamCount(), size_t{3});
    QVERIFY(!E().Modified());
    QCOMPARE(Clipboard(), QString("vorher"));
  } else {
    QCOMPARE(E().StreamCount(), size_t{0});
    QCOMPARE(Clipboard() == "vorher", how != "Ctrl+X");
  }
}

// "Typ" shows and takes the type; a preset clicked with services selected gives them its
// type and stays the type of new services.
void EditGridsTest::typeColumnAndPresets() {
  TTransportStreamData& s = AddStream(2);
  TGridView* services = Grid("vtServices");
  // kType is the Typ column, which shows a type's code and name.
  const int typ = TServiceGridTable::kType;
  QVERIFY(!services->isColumnHidden(typ));
  QCOMPARE(CellText(services, 0, typ), QString("0x01 Digital Television Service"));
  auto* combo = OpenCellEditor<QComboBox>(services, 0, typ);
  QVERIFY(combo);
  const int radio = combo->findText("0x02 Digital Radio Sound Service");
  QVERIFY(radio >= 0);
  QTest::keyClick(combo, Qt::Key_Escape);
  // The list position found by its text is picked, which stores 0x02.
  QVERIFY(PickInCell(services, 0, typ, radio));
  QCOMPARE(s.ServiceList()[0]->ServiceType(), uint8_t{0x02});

  // A new row is selected for the user: the preset picked for the next one leaves it.
  Click(frame.get(), "sbAddCableServiceEntry");
  // The radio preset clicked while the new third row is selected leaves that row at 0x01.
  Click(frame.get(), "rbServiceRadio");
  QCOMPARE(s.ServiceList()[2]->ServiceType(), uint8_t{0x01});
  // The extra service is removed in the editor and the panel is refreshed, so that rows 0 and 1
  // are the only ones before the next selection.
  E().DeleteService(0, 2);
  frame->RefreshFromEditor();

  SelectRows(services, 0, 1);
  // With rows 0 and 1 selected, the data preset gives both 0x0C, and a service added afterwards
  // gets 0x0C too.
  Click(frame.get(), "rbServiceData");
  QCOMPARE(s.ServiceList()[0]->ServiceType(), uint8_t{0x0C});
  QCOMPARE(s.ServiceList()[1]->ServiceType(), uint8_t{0x0C});
  Click(frame.get(), "sbAddCableServiceEntry");
  QCOMPARE(s.ServiceList()[2]->ServiceType(), uint8_t{0x0C});
  // "Andere:" with its list: the chosen type, for the row clicked (it was selected already).
  ClickRow(services, 2);
  Click(frame.get(), "rbServiceOther");
  QCOMPARE(s.ServiceList()[2]->ServiceType(), uint8_t{0x01});  // the list's first entry
  auto* other = Child<QComboBox>(frame.get(), "cbServiceOther");
  const int teletext = other->findData(0x03);
  other->setCurrentIndex(teletext);
  // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as a user's
  // choice would emit it; only the selected row 2 takes 0x03.
  emit other->activated(teletext);
  QCOMPARE(s.ServiceList()[2]->ServiceType(), uint8_t{0x03});
  QCOMPARE(s.ServiceList()[0]->ServiceType(), uint8_t{0x0C});
}

// A printable key starts editing the current cell with that key; a word in a number
// cell is refused with the range and the old value stays.
void EditGridsTest::keysEditTheCurrentCell() {
  TServiceData& service = *AddStream(1).ServiceList()[0];
  service.SetLogicalNumber(5);
  TGridView* services = Grid("vtServices");
  services->setFocus();
  // The channel number cell is current, so the first printable key opens its editor.
  services->setCurrentIndex(services->model()->index(0, TServiceGridTable::kLCN));
  // The first key opens the editor with it; the others go on in the editor.
  auto type = [&](const QString& text) {
    QTest::keyClick(services, text.at(0).toLatin1());
    QVERIFY(services->IsEditing());
    // The open editor is found by its object name under the viewport.
    auto* edit = services->viewport()->findChild<QLineEdit*>("CellEdit");
    QVERIFY(edit);
    QTest::keyClicks(edit, text.mid(1));
    QCOMPARE(edit->text(), text);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits after the key press
    // Deleting the closed editor now keeps the next call from finding it instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  type("42");
  QCOMPARE(service.LogicalNumber(), 42);
  // Sport is refused with the range text, and the cell still shows 42.
  type("Sport");
  QCOMPARE(service.LogicalNumber(), 42);
  QCOMPARE(Boxes(), QStringList{kInvalidNr});
  QCOMPARE(CellText(services, 0, TServiceGridTable::kLCN), QString("42"));
}

// Keys in a drop-down list move its entry; the choice is taken when the edit ends.
void EditGridsTest::pickListsTakeKeysWithoutCommitting() {
  TServiceData& service = *AddStream(1).ServiceList()[0];
  TGridView* services = Grid("vtServices");
  services->setFocus();
  services->setCurrentIndex(services->model()->index(0, TServiceGridTable::kVisible));
  // The N key opens the list on the entry starting with N, but nothing is stored until the edit
  // ends.
  QTest::keyClick(services, Qt::Key_N);  // type-ahead: "Nein"
  QVERIFY(services->IsEditing());
  auto* combo = services->viewport()->findChild<QComboBox*>("CellPickList");
  QVERIFY(combo);
  QCOMPARE(combo->currentText(), QString("Nein"));
  QVERIFY(service.Visible());  // not taken yet
  // Arrow keys move within the list without ending the edit.
  QTest::keyClick(combo, Qt::Key_Down);
  QTest::keyClick(combo, Qt::Key_Up);
  QVERIFY(services->IsEditing());
  QVERIFY(service.Visible());
  // Return ends the edit, and the event loop lets the commit reach the record, which is now
  // hidden.
  QTest::keyClick(combo, Qt::Key_Return);
  QCoreApplication::processEvents();
  QVERIFY(!services->IsEditing());
  QVERIFY(!service.Visible());
}

void EditGridsTest::noListTakesAServiceOutOfItsList() {
  TServiceData& service = *AddStream(1).ServiceList()[0];
  // The lists column needs NorDigV2. List 4, named Haupt, is added straight to the editor and
  // shows as "4 - Haupt".
  Click(frame.get(), "rbUseNorDigV2");
  E().ChannelList().push_back(std::make_unique<TChListData>());
  E().ChannelList().back()->SetListID(4);
  E().ChannelList().back()->SetListName(u"Haupt");
  service.SetChannelListID(4);
  TGridView* services = Grid("vtServices");
  services->GridModel()->Refresh();
  QCOMPARE(CellText(services, 0, TServiceGridTable::kChannelList), QString("4 - Haupt"));
  auto* combo = OpenCellEditor<QComboBox>(services, 0, TServiceGridTable::kChannelList);
  QVERIFY(combo);
  const int none = combo->findText("keine Liste");
  // "keine Liste" is the last entry; picking it stores -1 and leaves the cell empty.
  QCOMPARE(none, combo->count() - 1);
  QTest::keyClick(combo, Qt::Key_Escape);
  QVERIFY(PickInCell(services, 0, TServiceGridTable::kChannelList, none));
  QCOMPARE(service.ChannelListID(), -1);
  QCOMPARE(CellText(services, 0, TServiceGridTable::kChannelList), QString());
}

// Every shown column is at least as wide as its header text, and the last fills the grid.
void EditGridsTest::headersAreNotCutOff() {
  // At the designed client size, every shown column of the cable and service grids must be wider
  // than its header text in the header font.
  frame->resize(TTableEditFrame::kDesignedClientSize);
  for (const char* name : {"vtCableDescr", "vtServices"}) {
    TGridView* view = Grid(name);
    QHeaderView* header = view->horizontalHeader();
    const QFontMetrics metrics(header->font());
    for (int column : view->ShownColumns()) {
      const QString text = view->model()->headerData(column, Qt::Horizontal).toString();
      QVERIFY2(view->columnWidth(column) > metrics.horizontalAdvance(text), qPrintable(text));
    }
    QVERIFY(header->stretchLastSection());
  }
}

QTEST_MAIN(EditGridsTest)
#include "edit_grids_test.moc"
