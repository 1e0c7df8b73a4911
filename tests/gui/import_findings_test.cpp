// Datei → NIT importieren, and the findings of the project check while the project is
// edited: the marked cells of both grids, sorted or not, and the list of findings that
// leads to them.
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "app/main_form.h"
#include "editor/nit_editor.h"
#include "editor/service_grid.h"
#include "editor/stream_grid.h"
#include "editor/ui/finding_style.h"
#include "editor/ui/findings_list.h"
#include "editor/ui/grid_model.h"
#include "editor/ui/grid_view.h"
#include "editor/ui/table_edit_frame.h"
#include "platform/language.h"
#include "platform/text.h"
#include "store/project_file.h"
#include "support/app_fixture.h"
#include "support/grid_fixture.h"

using namespace quillon;
using namespace quillon::test;
namespace fs = std::filesystem;

namespace {

// Questions matches on this exact text to count the save questions.
constexpr const char* kAskForSaving = "Wollen Sie das aktuelle NIT-Projekt speichern?";
constexpr int kLCN = TServiceGridTable::kLCN;

QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

// Reads the colour of the cell's background brush, so it can be compared with Shown.
QColor Background(TGridView* view, int row, int column) {
  return view->model()->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
}
QString ToolTip(TGridView* view, int row, int column) {
  return view->model()->index(row, column).data(Qt::ToolTipRole).toString();
}
// The colour that a cell marked with a finding of this severity is expected to have.
QColor Shown(TSeverity severity) { return FindingBackground(severity).color(); }

// The list's rows as "severity | place | text".
QStringList Rows(const TFindingsList* list) {
  QStringList rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list->topLevelItem(i);
    rows << item->text(TFindingsList::kSeverity) + " | " + item->text(TFindingsList::kPlace) + " | " +
                item->text(TFindingsList::kText);
  }
  return rows;
}

// Scrolls the item into view, clicks its centre and then double-clicks it. The double click is
// what leads to the finding's cell.
void Activate(TFindingsList* list, int row) {
  QTreeWidgetItem* item = list->topLevelItem(row);
  list->scrollToItem(item);
  const QPoint at = list->visualItemRect(item).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

// init and cleanup give each test function a new TAppFixture, so recorded dialogs and file answers
// never carry over between tests.
class ImportFindingsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { app_ = std::make_unique<TAppFixture>(); }
  void cleanup() { app_.reset(); }

  void importOpensTheCaptureAsANewProject();
  void aRefusedImportLeavesTheProjectAsItWas_data();
  void aRefusedImportLeavesTheProjectAsItWas();
  void findingsFollowTheEditsAndLeadToTheirCells();
  void sortedGridsMarkTheRecordsOfTheFindings();
  void findingsFollowTheLanguage();

 private:
  std::unique_ptr<TMainForm> Start();
  TGridView* Grid(TMainForm& form, const char* name) { return Child<TGridView>(form.TableFrame(), name); }
  int Questions() const;

  std::unique_ptr<TAppFixture> app_;
};

std::unique_ptr<TMainForm> ImportFindingsTest::Start() {
  // Makes the form open a new project, so TableFrame() is set right after construction.
  app_->WriteSettings("[SETTINGS]\nOpenNewOnStart=1\n");
  auto form = std::make_unique<TMainForm>(app_->paths);
  form->show();
  form->activateWindow();
  // Going to a finding moves the focus, which needs an active window.
  if (!QTest::qWaitForWindowActive(form.get())) qFatal("the main window does not become active");
  return form;
}

// Each recorded Yes/No/Cancel box whose text is kAskForSaving adds 1 through the bool; every other
// box adds 0.
int ImportFindingsTest::Questions() const {
  int n = 0;
  for (const auto& box : app_->dialogs.shown)
    n += box.kind == DialogKind::QuestionYesNoCancel && box.text == kAskForSaving;
  return n;
}

// ---------------------------------------------------------------- import

void ImportFindingsTest::importOpensTheCaptureAsANewProject() {
  auto form = Start();
  // Changing the name makes the project modified, so the save question comes before the file
  // dialog. The No answer below declines saving.
  form->TableFrame()->Editor().SetNetworkName(u"Vorher");  // unsaved: the usual question comes first
  const fs::path capture = SamplesDir() / "tsduck-test-184-fr-dvbt-nit.ts";
  app_->dialogs.answers = {DialogAnswer::No};
  app_->files.answers = {Q(capture)};
  form->aImport->trigger();

  // Exactly one file dialog is opened, and its options are checked next.
  QCOMPARE(app_->files.asked.size(), size_t(1));
  const TFileDialogOptions& asked = app_->files.asked[0];
  QCOMPARE(asked.Title, QString("NIT importieren"));
  QCOMPARE(asked.Filter, QString("NIT-Aufnahmen (*.ts *.bin *.nit);;Alle Dateien (*.*)"));
  QCOMPARE(asked.Folder, Q(app_->paths.DataFolder()));
  // The question, then one box with what the import did not take over, one line each.
  QCOMPARE(app_->dialogs.shown.size(), size_t(2));
  QCOMPARE(app_->dialogs.shown[0].text, std::string(kAskForSaving));
  QCOMPARE(app_->dialogs.shown[1].kind, DialogKind::Warning);
  const QStringList lines = QString::fromStdString(app_->dialogs.shown[1].text).split('\n');
  QVERIFY2(lines[0].startsWith("Die NIT aus „" + Q(capture) + "“ ist als neues Projekt geöffnet"), qPrintable(lines[0]));
  // The first line, one more line, and eight lines of what was not taken over. The first of the
  // eight is at index 2.
  QCOMPARE(lines.size(), 2 + 8);
  // The field's 5 lies outside 0..4, so the project stores 4.
  QCOMPARE(lines[2], QString("Transportstrom 1 (TSID 0x0001): Das Feld codeRateHP trägt 5, einen Wert außerhalb von "
                             "0..4, den Quillon nicht anbietet; das Projekt nimmt 4."));
  QVERIFY(lines.last().startsWith("Netzwerk: Die Service-Namen stehen nicht in der NIT"));

  // A new project: unnamed, modified, in the grids.
  TTableEditFrame* frame = form->TableFrame();
  QVERIFY(frame);
  QVERIFY(form->Session().Unnamed());
  QVERIFY(frame->Modified());
  QCOMPARE(form->StatusPanel(0)->text(), Q(fs::path("..") / "Unbenannt.nip"));
  QVERIFY(frame->Editor().NetworkType() == TNetworkType::Terrestrial);
  TGridView* streams = Grid(*form, "vtTerrestDescr");
  QVERIFY(streams->isVisible());
  QCOMPARE(streams->model()->rowCount(), 7);
  QCOMPARE(CellText(streams, 0, 0), QString("0x0001"));
  QCOMPARE(streams->CurrentRecord(), 0);  // its services on show
  // The services grid shows record 0's services, the current stream.
  QCOMPARE(Grid(*form, "vtServices")->model()->rowCount(), int(frame->Editor().Stream(0)->ServiceList().size()));
  QVERIFY(Grid(*form, "vtServices")->model()->rowCount() > 0);

  // Its findings are there at once, the duplicate channel numbers among them.
  const QStringList rows = Rows(form->lvFindings);
  QVERIFY(rows.contains("Fehler | Transportstrom 1 (TSID 0x0001), Service 0x0115 | Die Kanalnummer 3 hat auch "
                        "Transportstrom 1 (TSID 0x0001), Service 0x0113."));
  // Every row is either an error or a warning, which the size check below confirms. That is why
  // the title's note count is 0.
  const qsizetype errors = rows.filter(QRegularExpression("^Fehler \\|")).size();
  const qsizetype warnings = rows.filter(QRegularExpression("^Warnung \\|")).size();
  QVERIFY(errors > 0);
  QCOMPARE(rows.size(), errors + warnings);
  QCOMPARE(form->dwFindings->windowTitle(),
           QString("Befunde (%1 Fehler, %2 Warnung(en), 0 Hinweis(e))").arg(errors).arg(warnings));

  // Closing asks to save it.
  app_->dialogs.Clear();
  app_->dialogs.answers = {DialogAnswer::No};
  QVERIFY(form->close());
  QCOMPARE(Questions(), 1);
}

void ImportFindingsTest::aRefusedImportLeavesTheProjectAsItWas_data() {
  // Samples that exist are read from the samples folder. Other names resolve to the Data folder,
  // where the text files are written and where fehlt.ts is never created.
  QTest::addColumn<QString>("file");    // in the samples, else written into "Data"
  QTest::addColumn<QString>("reason");  // the error box holds it and the file's name

  QTest::newRow("satellite network") << "tsduck-test-006-astra-dvbs-nit-3sec.ts"
                                     << "Das Netzwerk ist ein Satellitennetz";
  QTest::newRow("missing") << "fehlt.ts" << "kann nicht geöffnet werden: No such file or directory";
  QTest::newRow("no NIT in it") << "text.ts" << "Keine vollständige NIT gefunden";
  QTest::newRow("no capture") << "text.txt" << "ist keine NIT-Aufnahme";
}

void ImportFindingsTest::aRefusedImportLeavesTheProjectAsItWas() {
  QFETCH(QString, file);
  QFETCH(QString, reason);
  auto form = Start();
  // A named project with unsaved changes.
  fs::create_directories(app_->paths.DataFolder());
  // Saves a project file with one stream. Loading it below gives a named project, and the name is
  // then changed to leave it unsaved.
  const fs::path saved = app_->paths.DataFolder() / "alt.nip";
  {
    TNitEditor editor(app_->paths);
    editor.SetNetworkName(u"Alt");
    editor.AddStream();
    SaveProjectFile(editor, saved);
  }
  app_->files.answers = {Q(saved)};
  form->aLoad->trigger();
  TTableEditFrame* frame = form->TableFrame();
  frame->Editor().SetNetworkName(u"Geändert");
  // The findings before the import; the refused import must leave them unchanged.
  const QStringList findings = Rows(form->lvFindings);

  fs::path capture = SamplesDir() / file.toStdString();
  if (!fs::exists(capture)) capture = app_->paths.DataFolder() / file.toStdString();
  if (file.startsWith("text")) WriteTextFile(capture, "keine Pakete\n");
  // The No answers the save question. The import's error box is the second recorded dialog.
  app_->dialogs.Clear();
  app_->dialogs.answers = {DialogAnswer::No};
  app_->files.answers = {Q(capture)};
  form->aImport->trigger();

  QCOMPARE(Questions(), 1);
  QCOMPARE(app_->dialogs.shown.size(), size_t(2));
  QCOMPARE(app_->dialogs.shown[1].kind, DialogKind::ErrorCancel);
  const QString box = QString::fromStdString(app_->dialogs.shown[1].text);
  QVERIFY2(box.contains(Q(capture)) && box.contains(reason), qPrintable(box));
  // The same panel with the same project, its changes unsaved.
  QCOMPARE(form->TableFrame(), frame);
  QCOMPARE(form->Session().CurrentProject(), saved);
  QVERIFY(frame->Editor().NetworkName() == u"Geändert");
  QCOMPARE(frame->Editor().StreamCount(), size_t(1));
  QVERIFY(frame->Modified());
  QCOMPARE(Rows(form->lvFindings), findings);
}

// ---------------------------------------------------------------- findings

void ImportFindingsTest::findingsFollowTheEditsAndLeadToTheirCells() {
  auto form = Start();
  TTableEditFrame* frame = form->TableFrame();
  TNitEditor& editor = frame->Editor();
  editor.SetNetworkName(u"Netz");
  editor.SetNetworkID(0x0001);
  editor.SetAddLCDs(true);
  TTransportStreamData& stream = *editor.Stream(editor.AddStream());
  stream.SetTSID(0x0001);
  stream.SetOrgNetID(0x0085);
  stream.SetFreq(346.0L);
  // Two services numbered 1 and 2, so the project starts with no findings.
  for (int32_t i = 0; i < 2; ++i) {
    TServiceData& s = *stream.ServiceList()[editor.AddService(0, 0x01)];
    s.SetServiceID(static_cast<uint16_t>(0x0101 + i));
    s.SetLogicalNumber(i + 1);
  }
  // Selects stream 0 so the services grid shows these two services.
  editor.SetSelectedRow(0);
  frame->RefreshFromEditor();
  QCOMPARE(Rows(form->lvFindings), QStringList());
  QCOMPARE(form->dwFindings->windowTitle(), QString("Befunde (0 Fehler, 0 Warnung(en), 0 Hinweis(e))"));

  frame->PageControl1()->setCurrentWidget(Child<QWidget>(frame, "tsNITEdit"));
  TGridView* services = Grid(*form, "vtServices");
  QCOMPARE(services->model()->rowCount(), 2);
  // Changes row 1 from 2 to 1, the same number as row 0.
  QVERIFY(TypeIntoCell(services, 1, kLCN, "1"));
  // The check waits for the typing to stop.
  QVERIFY(frame->CheckPending());
  // Right after typing, the list is unchanged; QTRY then waits for the delayed check.
  QCOMPARE(Rows(form->lvFindings), QStringList());
  QTRY_COMPARE(Rows(form->lvFindings),
               QStringList{"Fehler | Transportstrom 1 (TSID 0x0001), Service 0x0102 | Die Kanalnummer 1 hat auch "
                           "Transportstrom 1 (TSID 0x0001), Service 0x0101."});
  QCOMPARE(form->dwFindings->windowTitle(), QString("Befunde (1 Fehler, 0 Warnung(en), 0 Hinweis(e))"));
  // Both numbers are marked, nothing else.
  for (int row = 0; row < 2; ++row) {
    QCOMPARE(Background(services, row, kLCN), Shown(TSeverity::Error));
    QVERIFY(!services->model()->index(row, TServiceGridTable::kName).data(Qt::BackgroundRole).isValid());
  }
  // Row 1's tooltip holds its own finding. Row 0's tooltip holds the same finding with the other
  // service as its place.
  QCOMPARE(ToolTip(services, 1, kLCN),
           QString("Fehler: Die Kanalnummer 1 hat auch Transportstrom 1 (TSID 0x0001), Service 0x0101."));
  QCOMPARE(ToolTip(services, 0, kLCN), QString("Fehler: Transportstrom 1 (TSID 0x0001), Service 0x0102: Die "
                                               "Kanalnummer 1 hat auch Transportstrom 1 (TSID 0x0001), Service 0x0101."));

  // A double click on the finding leads to its cell, from wherever the user is.
  ClickRow(services, 0);
  frame->PageControl1()->setCurrentIndex(0);
  Activate(form->lvFindings, 0);
  QCOMPARE(frame->PageControl1()->currentWidget()->objectName(), QString("tsNITEdit"));
  QCOMPARE(services->currentIndex().row(), 1);
  QCOMPARE(services->currentIndex().column(), kLCN);
  QCOMPARE(QApplication::focusWidget(), services);

  // Return on a network finding goes to its field on the first page.
  TypeInto(Child<QLineEdit>(frame, "edtNetworkName"), "");
  QTRY_COMPARE(form->lvFindings->topLevelItemCount(), 2);
  QVERIFY(Rows(form->lvFindings)[0].startsWith("Warnung | Netzwerk | Das Netzwerk hat keinen Namen"));
  frame->PageControl1()->setCurrentWidget(Child<QWidget>(frame, "tsNITEdit"));
  form->lvFindings->setFocus();
  form->lvFindings->setCurrentItem(form->lvFindings->topLevelItem(0));
  // Return on the current item leads to the finding's place, just as the double click does.
  QTest::keyClick(form->lvFindings, Qt::Key_Return);
  QCOMPARE(frame->PageControl1()->currentIndex(), 0);
  QCOMPARE(QApplication::focusWidget(), Child<QWidget>(frame, "edtNetworkName"));

  // Mended, the marks go.
  frame->PageControl1()->setCurrentWidget(Child<QWidget>(frame, "tsNITEdit"));
  // Both causes are removed: the number 3 is unique and the name is set again.
  QVERIFY(TypeIntoCell(services, 1, kLCN, "3"));
  TypeInto(Child<QLineEdit>(frame, "edtNetworkName"), "Netz");
  QTRY_COMPARE(form->lvFindings->topLevelItemCount(), 0);
  QVERIFY(!services->model()->index(0, kLCN).data(Qt::BackgroundRole).isValid());

  // The list can be hidden and shown again from the menu, and follows its own close button.
  QVERIFY(form->aFindings->isChecked());
  // Each trigger toggles the dock. Closing the dock directly unchecks the action.
  form->aFindings->trigger();
  QVERIFY(form->dwFindings->isHidden());
  form->aFindings->trigger();
  QVERIFY(!form->dwFindings->isHidden());
  form->dwFindings->close();
  QVERIFY(!form->aFindings->isChecked());
}

void ImportFindingsTest::sortedGridsMarkTheRecordsOfTheFindings() {
  auto form = Start();
  TTableEditFrame* frame = form->TableFrame();
  TNitEditor& editor = frame->Editor();
  editor.SetNetworkName(u"Netz");
  editor.SetNetworkID(0x0001);
  editor.SetAddLCDs(true);
  // Records in NIT order: 0 and 2 share a frequency, 1 has original network id 0.
  const long double frequencies[] = {346.0L, 354.0L, 346.0L};
  // TSIDs 1 to 3 go to records 0 to 2. Records 0 and 2 get warnings on frequency and record 1 on
  // onid.
  for (uint16_t i = 0; i < 3; ++i) {
    TTransportStreamData& s = *editor.Stream(editor.AddStream());
    s.SetTSID(static_cast<uint16_t>(i + 1));
    s.SetOrgNetID(i == 1 ? 0 : 0x0085);
    s.SetFreq(frequencies[i]);
  }
  // Services of record 0: "Beta" takes the number of "Alpha".
  const std::pair<const char16_t*, int32_t> services[] = {{u"Alpha", 5}, {u"Beta", 5}, {u"Gamma", 6}};
  for (const auto& [name, lcn] : services) {
    // k runs 0, 1, 2, giving IDs 0x0101 to 0x0103. Beta is 0x0102.
    const size_t k = editor.AddService(0, 0x01);
    TServiceData& s = *editor.Stream(0)->ServiceList()[k];
    s.SetServiceName(name);
    s.SetServiceID(static_cast<uint16_t>(0x0101 + k));
    s.SetLogicalNumber(lcn);
  }
  // Records 1 and 2 get one service each, 0x0201 with number 7 and 0x0301 with number 8, so they
  // clash with nothing.
  for (size_t i = 1; i < 3; ++i) {
    TServiceData& s = *editor.Stream(i)->ServiceList()[editor.AddService(i, 0x01)];
    s.SetServiceID(static_cast<uint16_t>(0x0101 + 0x100 * i));
    s.SetLogicalNumber(static_cast<int32_t>(6 + i));
  }
  // The grid shows them as 2, 0, 1, then sorted by TS-ID descending: 3, 2, 1.
  editor.SetRowOrder({2, 0, 1});
  frame->RefreshFromEditor();
  frame->PageControl1()->setCurrentWidget(Child<QWidget>(frame, "tsNITEdit"));
  TGridView* streams = Grid(*form, "vtCableDescr");
  // Used only to look up column indices by field name, so none are hard-coded.
  TStreamGridTable table(editor, TNetworkType::Cable);
  const int tsid = table.ColumnOf("tsid"), onid = table.ColumnOf("onid"), frequency = table.ColumnOf("frequency");

  // Maps each row to its record, so the same expectations hold whatever the row order is.
  const auto expectStreamMarks = [&] {
    for (int row = 0; row < 3; ++row) {
      const int record = streams->GridModel()->RecordAt(row);
      QCOMPARE(Background(streams, row, frequency) == Shown(TSeverity::Warning), record != 1);
      QCOMPARE(Background(streams, row, onid) == Shown(TSeverity::Warning), record == 1);
      QVERIFY(!streams->model()->index(row, tsid).data(Qt::BackgroundRole).isValid());
    }
  };
  QCOMPARE(ColumnTexts(streams, tsid), (QStringList{"0x0003", "0x0001", "0x0002"}));
  expectStreamMarks();
  ClickHeader(streams, tsid);
  QCOMPARE(ColumnTexts(streams, tsid), (QStringList{"0x0003", "0x0002", "0x0001"}));
  expectStreamMarks();

  // The finding of record 1 leads to its row, now the second, in its field's column.
  const QStringList rows = Rows(form->lvFindings);
  // Transportstrom 2 is record 1 (TSID 2). After the descending sort it sits in row 1.
  const int onidFinding = rows.indexOf(QRegularExpression("Warnung \\| Transportstrom 2 .*Org ID 0x0000.*"));
  QVERIFY2(onidFinding >= 0, qPrintable(rows.join('\n')));
  Activate(form->lvFindings, onidFinding);
  QCOMPARE(streams->currentIndex().row(), 1);
  QCOMPARE(streams->currentIndex().column(), onid);
  QCOMPARE(streams->CurrentRecord(), 1);

  // The services grid sorted by name descending: Gamma, Beta, Alpha; Beta and Alpha marked.
  const int first = rows.indexOf(QRegularExpression("Fehler \\| Transportstrom 1 .*Service 0x0102 \\|.*"));
  QVERIFY2(first >= 0, qPrintable(rows.join('\n')));
  // This leads to record 0 in the streams grid, which fills the services grid with Alpha, Beta and
  // Gamma.
  Activate(form->lvFindings, first);
  QCOMPARE(streams->CurrentRecord(), 0);
  TGridView* serviceGrid = Grid(*form, "vtServices");
  ClickHeader(serviceGrid, TServiceGridTable::kName);
  QCOMPARE(ColumnTexts(serviceGrid, TServiceGridTable::kName), (QStringList{"Gamma", "Beta", "Alpha"}));
  // Gamma's number 6 is unique, so only rows 1 and 2 (Beta and Alpha, both 5) are marked.
  QVERIFY(!serviceGrid->model()->index(0, kLCN).data(Qt::BackgroundRole).isValid());
  QCOMPARE(Background(serviceGrid, 1, kLCN), Shown(TSeverity::Error));
  QCOMPARE(Background(serviceGrid, 2, kLCN), Shown(TSeverity::Error));
  // The finding now leads to Beta's new position, row 1, after the sort.
  Activate(form->lvFindings, first);
  QCOMPARE(serviceGrid->currentIndex().row(), 1);
  QCOMPARE(serviceGrid->CurrentRecord(), 1);
}

void ImportFindingsTest::findingsFollowTheLanguage() {
  auto form = Start();
  TTableEditFrame* frame = form->TableFrame();
  frame->Editor().SetNetworkID(0x0001);
  frame->Editor().SetNetworkName(u"");
  frame->RefreshFromEditor();
  QCOMPARE(Rows(form->lvFindings),
           QStringList{"Warnung | Netzwerk | Das Netzwerk hat keinen Namen; Empfänger zeigen dann keinen an. Geben "
                       "Sie einen Netzwerk-Namen ein."});
  // Loads the shipped languages so that index 2 exists. The expected texts show that it is
  // English.
  app_->UseShippedLanguages();
  TLangDispatcher::Instance().SetActiveIndex(2);
  QTRY_COMPARE(Rows(form->lvFindings),
               QStringList{"Warning | Network | The network has no name, so receivers show none. Enter a network "
                           "name."});
  QCOMPARE(form->dwFindings->windowTitle(), QString("Findings (0 error(s), 1 warning(s), 0 note(s))"));
  QCOMPARE(form->lvFindings->headerItem()->text(TFindingsList::kPlace), QString("Place"));
}

QTEST_MAIN(ImportFindingsTest)
#include "import_findings_test.moc"
