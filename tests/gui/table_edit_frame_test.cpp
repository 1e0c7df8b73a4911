// The editor panel over its core: defaults, what each widget changes in the core, the
// button rules of the NIT-Editor page, the export button, the network-type switch, the
// preview page, and a save and load through the panel.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <memory>

#include "core/basic_table.h"
#include "editor/ui/grid_view.h"
#include "editor/ui/table_edit_frame.h"
#include "platform/dialogs.h"
#include "platform/language.h"
#include "platform/stream.h"
#include "support/gui_fixture.h"
#include "support/stream_access.h"
#include "support/test_util.h"
#include "viewer/ui/table_tree_form.h"
#include "viewer/ui/table_tree_model.h"
#include "widgets/file_dialogs.h"
#include "widgets/radio_group.h"

using namespace quillon;
using quillon::test::Child;
using quillon::test::Click;
using quillon::test::TypeInto;

namespace {

// The error text expected when a delete button is pressed while no row of its grid is focused.
constexpr const char* kNoDelEntrySelected = "Kein Eintrag zum Löschen markiert!";

// The number of sections in the editor's first table. The tests read 0 as "not built yet" or "last
// build stopped".
int SectionsOfTable0(TNitEditor& e) { return e.NIT().GetTable(0)->Sections(); }

// Object names of one network type's stream grid and its four buttons. streamAndServiceButtons
// runs the same steps for cable and terrestrial from them.
struct TypeNames {
  const char* streams;
  const char* addStream;
  const char* delStream;
  const char* addService;
  const char* delService;
};

const TypeNames kCable{"vtCableDescr", "sbAddCDDEntry", "sbDelCDDEntry", "sbAddCableServiceEntry",
                       "sbDelCableServiceEntry"};
const TypeNames kTerrestrial{"vtTerrestDescr", "sbAddTDDEntry", "sbDelTDDEntry", "sbAddTerrestServiceEntry",
                             "sbDelTerrestServiceEntry"};

}  // namespace

// Each test gets a fresh temporary program folder, recorders for message boxes and file dialogs,
// and a shown frame. The frame's StatusProc and CloseProc feed status and closeCalls.
class TableEditFrameTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void defaults_data();
  void defaults();
  void exportTargetSetsCaptionAndAddressField_data();
  void exportTargetSetsCaptionAndAddressField();
  void entryFieldsWriteTheCore();
  void optionBoxes();
  void variantButtons_data();
  void variantButtons();
  void streamAndServiceButtons_data();
  void streamAndServiceButtons();
  void deleteWithoutFocusedRow();
  void servicePresets_data();
  void servicePresets();
  void networkTypeSwitchClearsTheProject();
  void openingThePreviewBuildsTheNit();
  void stoppedBuildKeepsThePreview();
  void exportToFile();
  void exportCancelledAndModulatorWithoutAddress();
  void closeButtonCallsCloseProc();
  void saveAndLoadKeepWidgetValues();
  void loadingATerrestrialBlockSwitchesTheLayout();
  void languageSwitchReappliesTexts();

 private:
  // Replaces any earlier frame and hooks its status and close callbacks into this test's fields.
  // saveAndLoadKeepWidgetValues calls it again to load into a fresh panel.
  TTableEditFrame& NewFrame();
  QWidget* W(const char* name) { return Child(frame.get(), name); }
  TGridView* Grid(const char* name) { return Child<TGridView>(frame.get(), name); }
  int Rows(const char* name) { return Grid(name)->model()->rowCount(); }
  // Focuses a row of a grid as a click does; -1 leaves no row focused.
  void Focus(const char* name, int row) {
    TGridView* g = Grid(name);
    // Clearing the selection model also clears its current index, so the grid has no focused row.
    if (row < 0) g->selectionModel()->clear();
    else g->setCurrentIndex(g->model()->index(row, 0));
  }
  bool Enabled(const char* name) { return W(name)->isEnabled(); }
  TTableTreeModel* Tree() { return Child<TPSISITableTreeForm>(frame.get(), "FNITTree")->Model(); }
  // Item 0 is the cable type and item 1 the terrestrial type, as the tests read back from
  // NetworkType.
  QRadioButton* TypeItem(int i) { return Child<TRadioGroup>(frame.get(), "rgNetworkType")->Item(i); }

  std::unique_ptr<test::TempDir> program;
  RecordingDialogs dialogs;
  std::unique_ptr<ScopedDialogs> scopedDialogs;
  // Hands out the queued answers in order and records each dialog's options in asked. With no
  // answer queued, the export acts as cancelled.
  ScriptedFileDialogs files;
  std::unique_ptr<ScopedFileDialogs> scopedFiles;
  std::unique_ptr<TTableEditFrame> frame;
  // Every text passed to StatusProc, in order, including empty ones.
  QStringList status;
  int closeCalls = 0;
};

TTableEditFrame& TableEditFrameTest::NewFrame() {
  frame = std::make_unique<TTableEditFrame>(TProgramPaths{program->Path(), "quillon"});
  frame->StatusProc = [this](const QString& s) { status << s; };
  frame->CloseProc = [this] { ++closeCalls; };
  frame->show();
  return *frame;
}

void TableEditFrameTest::init() {
  // The folder must exist before NewFrame, which builds the frame on its path.
  program = std::make_unique<test::TempDir>();
  // Both recorders are replaced, so answers and records never carry over from an earlier test.
  dialogs = RecordingDialogs();
  scopedDialogs = std::make_unique<ScopedDialogs>(dialogs);
  files = ScriptedFileDialogs();
  scopedFiles = std::make_unique<ScopedFileDialogs>(files);
  status.clear();
  closeCalls = 0;
  NewFrame();
}

void TableEditFrameTest::cleanup() {
  // Torn down in the reverse order of init, so the frame never outlives the scopes or the folder
  // it uses.
  frame.reset();
  scopedFiles.reset();
  scopedDialogs.reset();
  program.reset();
}

// ---------------------------------------------------------------- defaults

void TableEditFrameTest::defaults_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("property");
  QTest::addColumn<QVariant>("value");
  // The row tag is "name.property", so a failing row names its widget and property.
  auto row = [](const char* name, const char* property, QVariant value) {
    QTest::addRow("%s.%s", name, property) << name << property << value;
  };
  row("rgNetworkType", "title", "Netzwerk Typ");
  row("GroupBox1", "title", "Network Information Table");
  row("neNITVerNr", "value", 1);
  row("neNITVerNr", "maximum", 31);
  row("edtNetworkName", "text", "Zarem Network");
  row("bheNetID", "text", "0x0000");
  row("cbAddSLDs", "checked", false);
  row("cbAddLCDs", "text", "Logical Channel Deskriptoren hinzufügen");
  row("cbAddHDSimulLCN", "enabled", false);
  // "visible" rows are checked through isHidden in defaults, that is, the widget's own flag
  // regardless of which page is shown.
  row("GroupBox7", "visible", false);
  row("btnMakeTables", "text", "Tabellen erzeugen");
  row("gbExport", "title", "Export NIT");
  row("rbBrava", "checked", true);
  row("rbMerlo_A", "text", "Merlo - Kanal A");
  row("IPHostMerlo", "visible", false);
  row("btnExportNIT", "text", "Export");
  row("gbCDD", "title", "Cable Delivery Descriptors");
  row("gbTDD", "title", "Terrestrial Delivery Descriptors");
  row("GroupBox4", "title", "Erweiterte Service Sortierung");
  row("rbUseEACEM", "checked", true);
  row("rbUseNorDigV2", "text", "NorDig LCN Version 2");
  row("btnChLists", "text", "Listen");
  row("btnChLists", "enabled", false);
  row("rbServiceTV", "checked", true);
  row("rbServiceOther", "text", "Andere:");
  row("cbServiceOther", "enabled", false);
  row("cbServiceOther", "currentText", "0x01 Digital Television Service");
  // Twenty entries, indexes 0 to 19. servicePresets uses the last one.
  row("cbServiceOther", "count", 20);
  row("sbClose", "enabled", true);
}

void TableEditFrameTest::defaults() {
  QFETCH(QString, name);
  QFETCH(QString, property);
  QFETCH(QVariant, value);
  // isVisible would also depend on the widget's parents and the current page, so the widget's own
  // hidden flag is compared.
  if (property == "visible") {
    QCOMPARE(!W(qPrintable(name))->isHidden(), value.toBool());
    return;
  }
  QVariant actual = W(qPrintable(name))->property(qPrintable(property));
  // Qt returns an invalid QVariant for an unknown property name. A typing error in a row fails
  // here rather than comparing empty texts.
  QVERIFY2(actual.isValid(), "no such property");
  // Compared as text, so numbers, booleans and strings share one value column.
  QCOMPARE(actual.toString(), value.toString());
}

// ---------------------------------------------------------------- export target

void TableEditFrameTest::exportTargetSetsCaptionAndAddressField_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("target");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<bool>("addressShown");
  QTest::newRow("Merlo A") << "rbMerlo_A" << int(TExportTarget::MerloA) << "Transmit" << true;
  QTest::newRow("Merlo B") << "rbMerlo_B" << int(TExportTarget::MerloB) << "Transmit" << true;
  QTest::newRow("Brava") << "rbBrava" << int(TExportTarget::Brava) << "Export" << false;
}

void TableEditFrameTest::exportTargetSetsCaptionAndAddressField() {
  QFETCH(QString, button);
  QFETCH(int, target);
  QFETCH(QString, caption);
  QFETCH(bool, addressShown);
  // From the other kind of target, so both directions of the switch are seen.
  Click(frame.get(), addressShown ? "rbBrava" : "rbMerlo_B");
  Click(frame.get(), qPrintable(button));
  QCOMPARE(int(frame->Editor().ExportTarget()), target);
  QCOMPARE(Child<QPushButton>(frame.get(), "btnExportNIT")->text(), caption);
  QCOMPARE(W("IPHostMerlo")->isVisible(), addressShown);
  // The export target is not part of the project.
  QVERIFY(!frame->Modified());
}

// ---------------------------------------------------------------- first page

void TableEditFrameTest::entryFieldsWriteTheCore() {
  TNitEditor& e = frame->Editor();
  // Hex input is accepted, and 0x1F2 reaches the core.
  TypeInto(Child<QLineEdit>(frame.get(), "bheNetID"), "0x1F2");
  QCOMPARE(e.NetworkID(), uint16_t{0x1F2});
  QVERIFY(e.Modified());
  e.ResetModified();

  // 0x12345 does not fit in 16 bits. The box appears, while the ID and the Modified flag stay as
  // they were.
  TypeInto(Child<QLineEdit>(frame.get(), "bheNetID"), "0x12345");
  QCOMPARE(e.NetworkID(), uint16_t{0x1F2});
  QVERIFY(!e.Modified());
  QCOMPARE(dialogs.Texts(), std::vector<std::string>{"Wert außerhalb des Bereichs!"});

  // 17 is within the spin box's maximum of 31.
  TypeInto(Child<QSpinBox>(frame.get(), "neNITVerNr"), "17");
  QCOMPARE(e.VersionNumber(), uint8_t{17});
  QVERIFY(e.Modified());
  e.ResetModified();

  TypeInto(Child<QLineEdit>(frame.get(), "edtNetworkName"), "Netz Süd");
  QCOMPARE(QString::fromStdU16String(e.NetworkName()), QString("Netz Süd"));
  QVERIFY(e.Modified());
  e.ResetModified();

  // The modulator address is a setting, not part of the project.
  Click(frame.get(), "rbMerlo_A");
  // The address field is only shown for the Merlo targets, hence the click first.
  TypeInto(Child<QLineEdit>(frame.get(), "IPHostMerlo"), "127.0.0.1");
  QCOMPARE(e.ModulatorAddress(), std::string("127.0.0.1"));
  QVERIFY(!e.Modified());
}

void TableEditFrameTest::optionBoxes() {
  TNitEditor& e = frame->Editor();
  auto* lcd = Child<QCheckBox>(frame.get(), "cbAddLCDs");
  auto* hd = Child<QCheckBox>(frame.get(), "cbAddHDSimulLCN");
  Click(frame.get(), "cbAddSLDs");
  QVERIFY(e.AddSLDs());
  QVERIFY(e.Modified());

  Click(frame.get(), "cbAddLCDs");
  QVERIFY(e.AddLCDs());
  // The HD option is disabled by default and is enabled only while logical channel descriptors are
  // on.
  QVERIFY(hd->isEnabled());
  Click(frame.get(), "cbAddHDSimulLCN");
  QVERIFY(e.AddHDSimulLCN());

  // Turning the logical channel descriptors off takes the HD option with it.
  Click(frame.get(), "cbAddLCDs");
  QVERIFY(!lcd->isChecked());
  QVERIFY(!hd->isEnabled());
  QVERIFY(!hd->isChecked());
  QVERIFY(!e.AddHDSimulLCN());
}

void TableEditFrameTest::variantButtons_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("variant");
  QTest::addColumn<bool>("listsEnabled");
  // Only NorDig V2 enables the channel-list button.
  QTest::newRow("NorDig V2") << "rbUseNorDigV2" << int(TLcnVariant::NorDigV2) << true;
  QTest::newRow("NorDig V1") << "rbUseNorDigV1" << int(TLcnVariant::NorDigV1) << false;
  QTest::newRow("ITC") << "rbUseITC" << int(TLcnVariant::ITC) << false;
  QTest::newRow("EACEM") << "rbUseEACEM" << int(TLcnVariant::EACEM) << false;
}

void TableEditFrameTest::variantButtons() {
  QFETCH(QString, button);
  QFETCH(int, variant);
  QFETCH(bool, listsEnabled);
  // Starts from the opposite enable state, so each row sees the button actually change. The reset
  // that follows leaves Modified to the click alone.
  Click(frame.get(), listsEnabled ? "rbUseEACEM" : "rbUseNorDigV2");
  frame->Editor().ResetModified();
  Click(frame.get(), qPrintable(button));
  QCOMPARE(int(frame->Editor().Variant()), variant);
  QCOMPARE(Enabled("btnChLists"), listsEnabled);
  QVERIFY(frame->Modified());
}

// ---------------------------------------------------------------- NIT-Editor page

void TableEditFrameTest::streamAndServiceButtons_data() {
  QTest::addColumn<bool>("terrestrial");
  QTest::newRow("cable") << false;
  QTest::newRow("terrestrial") << true;
}

void TableEditFrameTest::streamAndServiceButtons() {
  QFETCH(bool, terrestrial);
  const TypeNames& n = terrestrial ? kTerrestrial : kCable;
  TNitEditor& e = frame->Editor();
  // Cable is the default type, so only the terrestrial row needs a switch.
  if (terrestrial) TypeItem(1)->click();
  QCOMPARE(e.NetworkType(), terrestrial ? TNetworkType::Terrestrial : TNetworkType::Cable);
  // Page 1 holds the stream and service grids and their buttons.
  frame->PageControl1()->setCurrentIndex(1);
  e.ResetModified();

  auto buttons = [&] {
    return QList<bool>{Enabled(n.addStream), Enabled(n.delStream), Enabled(n.addService), Enabled(n.delService)};
  };
  // Add stream, delete stream, add service, delete service. With no stream, only adding a stream
  // is possible.
  QCOMPARE(buttons(), (QList<bool>{true, false, false, false}));

  // A new row goes to the end and takes the focus, its first cell current.
  Click(frame.get(), n.addStream);
  Click(frame.get(), n.addStream);
  QCOMPARE(e.StreamCount(), size_t{2});
  QCOMPARE(Rows(n.streams), 2);
  QVERIFY(e.Modified());
  QCOMPARE(Grid(n.streams)->currentIndex(), Grid(n.streams)->model()->index(1, 0));
  // A stream is focused but has no services yet, so only deleting a service stays off.
  QCOMPARE(buttons(), (QList<bool>{true, true, true, false}));

  Focus(n.streams, 1);
  QCOMPARE(buttons(), (QList<bool>{true, true, true, false}));

  e.ResetModified();
  Click(frame.get(), n.addService);
  Click(frame.get(), n.addService);
  // Services go to the focused stream, row 1, and stream 0 keeps none.
  QCOMPARE(e.Stream(1)->ServiceList().size(), size_t{2});
  QCOMPARE(e.Stream(0)->ServiceList().size(), size_t{0});
  QCOMPARE(Rows("vtServices"), 2);
  QVERIFY(e.Modified());
  QCOMPARE(buttons(), (QList<bool>{true, true, true, true}));

  // The services shown follow the focused stream.
  Focus(n.streams, 0);
  QCOMPARE(Rows("vtServices"), 0);
  QCOMPARE(buttons(), (QList<bool>{true, true, true, false}));
  Focus(n.streams, 1);
  QCOMPARE(Rows("vtServices"), 2);

  Focus("vtServices", 0);
  Click(frame.get(), n.delService);
  // A service row is focused again before the second delete.
  Focus("vtServices", 0);
  Click(frame.get(), n.delService);
  QCOMPARE(e.Stream(1)->ServiceList().size(), size_t{0});
  QCOMPARE(buttons(), (QList<bool>{true, true, true, false}));

  // Deleting the focused stream focuses the row that takes its place (here the one before).
  Click(frame.get(), n.delStream);
  QCOMPARE(e.StreamCount(), size_t{1});
  QCOMPARE(Rows(n.streams), 1);
  QCOMPARE(Grid(n.streams)->CurrentRecord(), 0);
  QCOMPARE(buttons(), (QList<bool>{true, true, true, false}));
  // None of these steps showed a box.
  QVERIFY(dialogs.shown.empty());
}

void TableEditFrameTest::deleteWithoutFocusedRow() {
  TNitEditor& e = frame->Editor();
  frame->PageControl1()->setCurrentIndex(1);
  Click(frame.get(), "sbAddCDDEntry");
  Focus("vtCableDescr", 0);
  Click(frame.get(), "sbAddCableServiceEntry");
  QVERIFY(Enabled("sbDelCableServiceEntry"));
  // The stream has services but none of them is focused.
  Focus("vtServices", -1);
  Click(frame.get(), "sbDelCableServiceEntry");
  QCOMPARE(e.Stream(0)->ServiceList().size(), size_t{1});
  QCOMPARE(dialogs.shown.size(), size_t{1});
  // An error box with a cancel button, carrying the fixed text.
  QCOMPARE(dialogs.shown[0].kind, DialogKind::ErrorCancel);
  QCOMPARE(dialogs.shown[0].text, std::string(kNoDelEntrySelected));
}

void TableEditFrameTest::servicePresets_data() {
  QTest::addColumn<QString>("preset");
  QTest::addColumn<int>("otherIndex");
  QTest::addColumn<int>("serviceType");
  QTest::addColumn<bool>("otherEnabled");
  // The combo index is set for every row. For the three fixed presets it must not matter, so TV
  // still gives 0x01 with entry 3.
  QTest::newRow("TV") << "rbServiceTV" << 3 << 0x01 << false;
  QTest::newRow("Radio") << "rbServiceRadio" << 3 << 0x02 << false;
  QTest::newRow("Daten") << "rbServiceData" << 3 << 0x0C << false;
  QTest::newRow("Andere, first entry") << "rbServiceOther" << 0 << 0x01 << true;
  // Examples of combo entry to service type: entry 2 gives 0x03, entry 13 gives 0x11, and entry 19
  // gives 0x1B.
  QTest::newRow("Andere, Teletext") << "rbServiceOther" << 2 << 0x03 << true;
  QTest::newRow("Andere, MPEG-2 HD") << "rbServiceOther" << 13 << 0x11 << true;
  QTest::newRow("Andere, last entry") << "rbServiceOther" << 19 << 0x1B << true;
}

void TableEditFrameTest::servicePresets() {
  QFETCH(QString, preset);
  QFETCH(int, otherIndex);
  QFETCH(int, serviceType);
  QFETCH(bool, otherEnabled);
  TNitEditor& e = frame->Editor();
  frame->PageControl1()->setCurrentIndex(1);
  Click(frame.get(), "sbAddCDDEntry");
  Focus("vtCableDescr", 0);
  // Set before the preset is clicked, so the fixed presets are shown to ignore it.
  Child<QComboBox>(frame.get(), "cbServiceOther")->setCurrentIndex(otherIndex);
  e.ResetModified();
  Click(frame.get(), qPrintable(preset));
  QCOMPARE(Enabled("cbServiceOther"), otherEnabled);
  // A preset is not part of the project and marks nothing modified.
  QVERIFY(!e.Modified());
  Click(frame.get(), "sbAddCableServiceEntry");
  // The preset is applied to the next service added.
  QCOMPARE(int(e.Stream(0)->ServiceList().at(0)->ServiceType()), serviceType);
}

void TableEditFrameTest::networkTypeSwitchClearsTheProject() {
  TNitEditor& e = frame->Editor();
  auto item = [this](int i) { return TypeItem(i); };
  frame->PageControl1()->setCurrentIndex(1);
  Click(frame.get(), "sbAddCDDEntry");
  Focus("vtCableDescr", 0);
  Click(frame.get(), "sbAddCableServiceEntry");
  // Opening page 2, the preview, builds the NIT, so the table has sections before the switch.
  frame->PageControl1()->setCurrentIndex(2);
  QVERIFY(SectionsOfTable0(e) > 0);
  frame->PageControl1()->setCurrentIndex(1);
  e.ResetModified();

  // With something to lose it asks first; No, the default, keeps everything.
  const std::string question =
      "Ein anderer Netzwerk-Typ löscht alle Transportströme (1), ihre Services (1) und die Kanallisten (0). "
      "Trotzdem wechseln?";
  // One queued answer for the one expected question.
  dialogs.answers = {DialogAnswer::No};
  item(1)->click();
  QCOMPARE(e.NetworkType(), TNetworkType::Cable);
  QCOMPARE(e.StreamCount(), size_t{1});
  QCOMPARE(Rows("vtServices"), 1);
  // After No, the radio item goes back to cable.
  QVERIFY(item(0)->isChecked());
  QVERIFY(!e.Modified());
  QCOMPARE(dialogs.shown.size(), size_t{1});
  QCOMPARE(dialogs.shown[0].kind, DialogKind::QuestionNoYes);
  QCOMPARE(dialogs.shown[0].text, question);

  dialogs.Clear();
  dialogs.answers = {DialogAnswer::Yes};
  item(1)->click();
  QCOMPARE(e.NetworkType(), TNetworkType::Terrestrial);
  QCOMPARE(test::StreamsOf(e, TDeliveryKind::Cable), size_t{0});
  QCOMPARE(e.StreamCount(), size_t{0});
  // The switch also empties the built table.
  QCOMPARE(SectionsOfTable0(e), 0);
  QCOMPARE(Rows("vtCableDescr"), 0);
  QCOMPARE(Rows("vtServices"), 0);
  QVERIFY(e.Modified());
  QCOMPARE(dialogs.Texts(), std::vector<std::string>{question});
  for (const char* shown : {"gbTDD", "sbAddTerrestServiceEntry", "sbDelTerrestServiceEntry"})
    QVERIFY2(W(shown)->isVisible(), shown);
  for (const char* hidden : {"gbCDD", "sbAddCableServiceEntry", "sbDelCableServiceEntry"})
    QVERIFY2(!W(hidden)->isVisible(), hidden);
  // With no terrestrial stream yet, only adding a stream is possible.
  QVERIFY(!Enabled("sbDelTDDEntry"));
  QVERIFY(!Enabled("sbAddTerrestServiceEntry"));

  // Picking the type already shown changes nothing.
  Click(frame.get(), "sbAddTDDEntry");
  e.ResetModified();
  item(1)->click();
  QCOMPARE(e.StreamCount(), size_t{1});
  QVERIFY(!e.Modified());

  // One terrestrial stream now exists, so the switch back asks again. Yes is queued for it.
  dialogs.answers = {DialogAnswer::Yes};
  item(0)->click();
  QCOMPARE(e.NetworkType(), TNetworkType::Cable);
  QCOMPARE(test::StreamsOf(e, TDeliveryKind::Terrestrial), size_t{0});
  QVERIFY(W("gbCDD")->isVisible());
  QVERIFY(!W("gbTDD")->isVisible());
}

// ---------------------------------------------------------------- preview and export

void TableEditFrameTest::openingThePreviewBuildsTheNit() {
  TNitEditor& e = frame->Editor();
  QCOMPARE(Tree()->rowCount(), 0);
  frame->PageControl1()->setCurrentIndex(1);
  Click(frame.get(), "sbAddCDDEntry");
  Click(frame.get(), "sbAddCDDEntry");
  // Adding streams does not build the table.
  QCOMPARE(SectionsOfTable0(e), 0);
  frame->PageControl1()->setCurrentIndex(2);
  // The build runs on opening the preview page and gives one section.
  QCOMPARE(SectionsOfTable0(e), 1);
  QCOMPARE(Tree()->rowCount(), 1);
  // The section is the first child of the tree's first top-level row.
  QModelIndex section = Tree()->index(0, 0, Tree()->index(0, 0));
  QCOMPARE(section.data().toString(), QString("Network Information Section No. 0"));
  // The tree is placed on the tsNIT page of the frame.
  QCOMPARE(Child<TPSISITableTreeForm>(frame.get(), "FNITTree")->parentWidget(), W("tsNIT"));
  QVERIFY(W("FNITTree")->isVisible());
}

void TableEditFrameTest::stoppedBuildKeepsThePreview() {
  TNitEditor& e = frame->Editor();
  frame->PageControl1()->setCurrentIndex(2);
  // Even an empty project shows one row in the preview.
  QCOMPARE(Tree()->rowCount(), 1);
  // 86 services make a service list descriptor longer than 255 bytes.
  size_t stream = e.AddStream();
  // Each entry of a service list descriptor takes three bytes, the service id and the type. So 86
  // services need 258 bytes, past the 255 its length byte allows, while 85 would still fit.
  for (int i = 0; i < 86; ++i) e.AddService(stream, 0x01);
  e.SetAddSLDs(true);
  frame->PageControl1()->setCurrentIndex(0);
  // Away and back, so that the build on opening the preview runs again.
  frame->PageControl1()->setCurrentIndex(2);
  QCOMPARE(SectionsOfTable0(e), 0);
  QCOMPARE(dialogs.shown.size(), size_t{1});
  // The stopped build leaves no sections and one box, but the earlier tree row stays.
  QCOMPARE(Tree()->rowCount(), 1);

  // A type switch empties it.
  frame->PageControl1()->setCurrentIndex(0);
  // Yes answers the question the switch asks about the stream and its services.
  dialogs.answers = {DialogAnswer::Yes};
  TypeItem(1)->click();
  QCOMPARE(Tree()->rowCount(), 0);
}

void TableEditFrameTest::exportToFile() {
  TNitEditor& e = frame->Editor();
  const std::filesystem::path target = program->Path() / "out" / "netz.nit";
  std::filesystem::create_directories(target.parent_path());
  // The file dialog returns this path.
  files.answers.push_back(QString::fromStdString(target.string()));
  Click(frame.get(), "btnExportNIT");

  QCOMPARE(files.asked.size(), size_t{1});
  const TFileDialogOptions& o = files.asked[0];
  QCOMPARE(o.Title, QString("NIT exportieren ..."));
  QCOMPARE(o.Filter, QString("NIT-Datei (*.nit);;Alle Dateien (*.*)"));
  QCOMPARE(o.DefaultSuffix, QString("nit"));
  QVERIFY(o.ConfirmOverwrite);
  // The dialog opens in the data folder, which must exist afterwards.
  QCOMPARE(o.Folder, QString::fromStdString(e.Paths().DataFolder().string()));
  QVERIFY(std::filesystem::is_directory(e.Paths().DataFolder()));

  // It says where the file went.
  QCOMPARE(status, QStringList{QString("Exportieren der NIT beendet: „%1“").arg(QString::fromStdString(target.string()))});
  // 188 bytes is one transport stream packet, the whole output for this one-section NIT.
  QCOMPARE(std::filesystem::file_size(target), uintmax_t{188});
  QVERIFY(SectionsOfTable0(e) > 0);
  // The busy cursor set for the export must be gone again.
  QVERIFY(!QGuiApplication::overrideCursor());
}

void TableEditFrameTest::exportCancelledAndModulatorWithoutAddress() {
  Click(frame.get(), "btnExportNIT");  // the dialog is cancelled
  // A cancelled export still reports, with an empty status text.
  QCOMPARE(status, QStringList{""});

  Click(frame.get(), "rbMerlo_B");
  // With a Merlo target and this address, the export fails. The file dialog is not asked again,
  // and asked stays at one.
  TypeInto(Child<QLineEdit>(frame.get(), "IPHostMerlo"), "0.0.0.0");
  Click(frame.get(), "btnExportNIT");
  QCOMPARE(status, (QStringList{"", "Fehler beim Exportieren der NIT"}));
  QCOMPARE(files.asked.size(), size_t{1});
  QVERIFY(!QGuiApplication::overrideCursor());
}

void TableEditFrameTest::closeButtonCallsCloseProc() {
  Click(frame.get(), "sbClose");
  QCOMPARE(closeCalls, 1);
}

// ---------------------------------------------------------------- project block

void TableEditFrameTest::saveAndLoadKeepWidgetValues() {
  TNitEditor& e = frame->Editor();
  // Terrestrial, so the saved block carries TDD streams.
  TypeItem(1)->click();
  TypeInto(Child<QLineEdit>(frame.get(), "edtNetworkName"), "Netz West");
  TypeInto(Child<QLineEdit>(frame.get(), "bheNetID"), "0xBEEF");
  TypeInto(Child<QSpinBox>(frame.get(), "neNITVerNr"), "9");
  Click(frame.get(), "cbAddLCDs");
  Click(frame.get(), "cbAddHDSimulLCN");
  Click(frame.get(), "rbUseNorDigV2");
  frame->PageControl1()->setCurrentIndex(1);
  Click(frame.get(), "sbAddTDDEntry");
  Click(frame.get(), "sbAddTDDEntry");
  // Set directly in the core. After loading it must show in the grid as 0x0022.
  e.Stream(1)->SetTSID(0x22);
  QVERIFY(frame->Modified());

  TMemoryStream stream;
  // Saving clears the Modified flag.
  QVERIFY(frame->SaveConfiguration(&stream));
  QVERIFY(!frame->Modified());

  // A fresh panel on the same program folder. Only the stream content can carry the values over.
  NewFrame();
  // Rewound, since saving left the position at the end.
  stream.Seek(0);
  QVERIFY(frame->LoadConfiguration(&stream, 2, 2));
  QVERIFY(!frame->Modified());
  QVERIFY(TypeItem(1)->isChecked());
  QCOMPARE(Child<QLineEdit>(frame.get(), "edtNetworkName")->text(), QString("Netz West"));
  QCOMPARE(Child<QLineEdit>(frame.get(), "bheNetID")->text(), QString("0xBEEF"));
  QCOMPARE(Child<QSpinBox>(frame.get(), "neNITVerNr")->value(), 9);
  QVERIFY(Child<QCheckBox>(frame.get(), "cbAddLCDs")->isChecked());
  QVERIFY(Child<QCheckBox>(frame.get(), "cbAddHDSimulLCN")->isChecked());
  // The HD option is also enabled again, because logical channel descriptors were restored before
  // it.
  QVERIFY(Child<QCheckBox>(frame.get(), "cbAddHDSimulLCN")->isEnabled());
  QVERIFY(!Child<QCheckBox>(frame.get(), "cbAddSLDs")->isChecked());
  QVERIFY(Child<QRadioButton>(frame.get(), "rbUseNorDigV2")->isChecked());
  // Enabled because the restored variant is NorDig V2.
  QVERIFY(Enabled("btnChLists"));
  QCOMPARE(Rows("vtTerrestDescr"), 2);
  QCOMPARE(Grid("vtTerrestDescr")->model()->index(1, 0).data().toString(), QString("0x0022"));
  QCOMPARE(frame->Editor().NetworkID(), uint16_t{0xBEEF});
}

void TableEditFrameTest::loadingATerrestrialBlockSwitchesTheLayout() {
  TMemoryStream stream;
  {
    // A bare editor without a panel, destroyed before the load. Only the stream links the two.
    TNitEditor source(TProgramPaths{program->Path(), "quillon"});
    source.SetNetworkType(TNetworkType::Terrestrial);
    source.AddStream();
    source.SaveConfiguration(&stream);
  }
  frame->PageControl1()->setCurrentIndex(2);
  QCOMPARE(Tree()->rowCount(), 1);
  frame->PageControl1()->setCurrentIndex(1);
  // A cable row exists so the load is seen to replace it.
  Click(frame.get(), "sbAddCDDEntry");
  stream.Seek(0);
  QVERIFY(frame->LoadConfiguration(&stream, 2, 2));
  // The stored table has no packets: the preview is empty until the next build.
  QCOMPARE(Tree()->rowCount(), 0);
  QVERIFY(W("gbTDD")->isVisible());
  QVERIFY(!W("gbCDD")->isVisible());
  QCOMPARE(Rows("vtTerrestDescr"), 1);
  QCOMPARE(Rows("vtCableDescr"), 0);
  // Loading does not count as a change.
  QVERIFY(!frame->Modified());
}

void TableEditFrameTest::languageSwitchReappliesTexts() {
  const std::filesystem::path file = program->Path() / "quillon.sil";
  // Two languages, with only four entries in the English table.
  test::WriteTextFile(file,
                      "[Languages]\n1=German\n2=English\n"
                      "[English]\n"
                      "TTableEditFrame.tsCommon.Caption=General\n"
                      "TTableEditFrame.cbAddSLDs.Caption=Add service list descriptors\n"
                      "TTableEditFrame.btnExportNIT.CaptionTransmit=Send\n"
                      "TTableEditFrame.strsExportError=Export failed\n");
  TLangDispatcher& lang = TLangDispatcher::Instance();
  lang.LoadFile(file);
  // Index 2 is English, as listed under [Languages].
  lang.SetActiveIndex(2);
  QCOMPARE(frame->PageControl1()->tabText(0), QString("General"));
  QCOMPARE(Child<QCheckBox>(frame.get(), "cbAddSLDs")->text(), QString("Add service list descriptors"));
  // Texts the English table lacks stay German.
  QCOMPARE(frame->PageControl1()->tabText(1), QString("NIT-Editor"));
  // Message texts come from the same table, under the frame's name.
  QCOMPARE(frame->Editor().Messages().Text(EditorMsg::strsExportError), std::string("Export failed"));
  Click(frame.get(), "rbMerlo_A");
  // The Merlo caption uses the CaptionTransmit key.
  QCOMPARE(Child<QPushButton>(frame.get(), "btnExportNIT")->text(), QString("Send"));

  // Back to index 1. Every text returns to its German value, including the Merlo caption
  // "Transmit".
  lang.SetActiveIndex(1);
  QCOMPARE(frame->PageControl1()->tabText(0), QString("Allgemein"));
  QCOMPARE(Child<QPushButton>(frame.get(), "btnExportNIT")->text(), QString("Transmit"));
  QCOMPARE(frame->Editor().Messages().Text(EditorMsg::strsExportError), std::string("Fehler beim Exportieren der NIT"));
}

QTEST_MAIN(TableEditFrameTest)
#include "table_edit_frame_test.moc"
