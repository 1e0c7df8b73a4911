// Pictures of the editing grids, the channel-list and cells dialogs and the decoded tree of
// a DVB-T2 stream with a small project, for the documentation and for a look at them. They go to $QUILLON_SHOTS_DIR when it is set
// (QUILLON_SHOTS_DIR=docs build/tests/gui_grid_shots_test), else to a temporary folder.
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "editor/service_grid.h"
#include "editor/ui/ch_list_form.h"
#include "editor/ui/grid_view.h"
#include "editor/ui/service_icons.h"
#include "editor/ui/t2_cells_form.h"
#include "editor/ui/table_edit_frame.h"
#include "platform/dialogs.h"
#include "support/grid_fixture.h"
#include "support/test_util.h"
#include "viewer/ui/table_tree_form.h"
#include "vocabulary/number_text.h"
#include "widgets/radio_group.h"

using namespace quillon;
using namespace quillon::test;

// Each slot builds its own panel and writes PNG pictures into folder_. The pictures come from
// grab(), so the frame is shown and the event loop is given a short wait (the qWait(20) calls) to
// lay out and paint before Save runs.
class GridShotsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cableGrids();
  void terrestrialGrids();
  void channelLists();
  void serviceIcons();
  void t2Grids();
  void t2Cells();
  void t2Tree();
  void markedDuplicate();

 private:
  // Grabs the widget as it is drawn now and passes the pixmap on, so grabbed widgets and the
  // painted icon sheet share one write path.
  void Save(QWidget* w, const QString& file) { Save(w->grab(), file); }
  // The name is joined onto folder_, which initTestCase fills before any slot runs. A failed write
  // fails the test and reports the file name.
  void Save(const QPixmap& picture, const QString& file) {
    QVERIFY2(picture.save(QDir(folder_).filePath(file)), qPrintable(file));
  }
  // A panel on the NIT-Editor page with streams and services of every kind of icon.
  std::unique_ptr<TTableEditFrame> Panel(bool terrestrial);
  // The terrestrial panel with TS 2 (row 2 of 3) turned into a DVB-T2 stream with cells.
  std::unique_ptr<TTableEditFrame> T2Panel();

  // scoped is constructed from dialogs, and members are built in declaration order, so dialogs has
  // to stay declared above it.
  RecordingDialogs dialogs;
  ScopedDialogs scoped{dialogs};
  // Its Path() is the program folder given to every frame that Panel builds.
  test::TempDir program;
  // The fallback output folder. QTemporaryDir removes it when the test object is destroyed, so
  // pictures saved there do not outlast the run.
  QTemporaryDir temporary;
  QString folder_;
};

// QTest calls initTestCase once before the first slot, so every Save sees a folder that is already
// set.
void GridShotsTest::initTestCase() {
  folder_ = qEnvironmentVariable("QUILLON_SHOTS_DIR");
  if (folder_.isEmpty()) folder_ = temporary.path();
}

// Streams are added as TS 3, 1, 2, so records 0, 1 and 2 hold TS 3, TS 1 and TS 2. After the
// ascending sort, row 0 is TS 1. Because row 0 is made current, the services grid shows TS 1's
// eight services.
std::unique_ptr<TTableEditFrame> GridShotsTest::Panel(bool terrestrial) {
  auto frame = std::make_unique<TTableEditFrame>(TProgramPaths{program.Path(), "quillon"});
  frame->Editor().StoreLastIPOnClose = false;
  // Clicking the group's second item is what makes the lookup below use vtTerrestDescr instead of
  // vtCableDescr.
  if (terrestrial) Child<TRadioGroup>(frame.get(), "rgNetworkType")->Item(1)->click();
  TNitEditor& e = frame->Editor();
  struct Service {
    const char16_t* name;
    uint8_t type;
    bool visible;
  } const services[] = {{u"Das Erste", 0x01, true},   {u"Arte HD", 0x19, true},      {u"Radio Nord", 0x02, true},
                        {u"Jazz Radio", 0x0A, false}, {u"Teletext", 0x03, true},     {u"Info-Kanal", 0x0C, false},
                        {u"Testbild", 0x01, false},   {u"RCS Map", 0x0E, true}};
  for (uint16_t ts : {3, 1, 2}) {
    size_t i = e.AddStream();
    TTransportStreamData& r = *e.Stream(i);
    r.SetTSID(ts);
    r.SetOrgNetID(0x0085);
    // For example, TS 2 gets 474 + 16 = 490 on the terrestrial panel and 330 + 16 = 346 on the
    // cable panel.
    r.SetFreq(terrestrial ? 474.0L + 8 * ts : 330.0L + 8 * ts);
    // TS 1 gets all eight services. TS 2 and TS 3 get only the first two, Das Erste and Arte HD.
    for (size_t k = 0; k < (ts == 1 ? std::size(services) : 2u); ++k) {
      size_t s = e.AddService(i, services[k].type);
      TServiceData& d = *r.ServiceList()[s];
      d.SetServiceName(services[k].name);
      // For example, TS 1 with k = 2 gives service ID 0x0103.
      d.SetServiceID(static_cast<uint16_t>(ts * 0x100 + k + 1));
      d.SetVisible(services[k].visible);
      // TS 1's numbers run from 10 to 17, TS 2 gets 20 and 21, and TS 3 gets 30 and 31.
      // markedDuplicate relies on row 0 of TS 1 holding 10.
      d.SetLogicalNumber(static_cast<int32_t>(ts * 10 + k));
      // Only entries of type 0x19 get an HD simulcast number, 101; all the others get 0.
      d.SetHDSimulLogicalNumber(services[k].type == 0x19 ? 101 : 0);
    }
  }
  // The streams and services were written straight into the editor, so the grids only show them
  // after this refresh.
  frame->RefreshFromEditor();
  frame->resize(TTableEditFrame::kDesignedClientSize);
  frame->show();
  frame->PageControl1()->setCurrentIndex(1);
  auto* streams = Child<TGridView>(frame.get(), terrestrial ? "vtTerrestDescr" : "vtCableDescr");
  ClickHeader(streams, 0);
  ClickHeader(streams, 0);  // ascending: 1, 2, 3
  // Making row 0 current (TS 1) fills the services grid with TS 1's services.
  streams->setCurrentIndex(streams->model()->index(0, 0));
  return frame;
}

void GridShotsTest::cableGrids() {
  auto frame = Panel(false);
  QTest::qWait(20);
  Save(frame.get(), "grids-cable.png");
}

void GridShotsTest::terrestrialGrids() {
  auto frame = Panel(true);
  QTest::qWait(20);
  Save(frame.get(), "grids-terrestrial.png");
}

void GridShotsTest::channelLists() {
  auto frame = Panel(false);
  TNitEditor& e = frame->Editor();
  Click(frame.get(), "rbUseNorDigV2");
  const char16_t* names[] = {u"Hauptliste", u"Kinder", u"Radio"};
  const uint32_t countries[] = {0x444555, 0x4E4F52, 0x444555};
  for (int i = 0; i < 3; ++i) {
    e.ChannelList().push_back(std::make_unique<TChListData>());
    e.ChannelList().back()->SetListID(i + 1);
    e.ChannelList().back()->SetListName(names[i]);
    e.ChannelList().back()->SetCountryCode(countries[i]);
  }
  TServiceList& services = e.Stream(1)->ServiceList();
  // The eight services of record 1 (TS 1) get list 1 for k = 0 and 1, list 3 for k = 2 and 3, and
  // list 2 for k = 4 to 7.
  for (size_t k = 0; k < services.size(); ++k) services[k]->SetChannelListID(k < 2 ? 1 : k < 4 ? 3 : 2);
  auto* grid = Child<TGridView>(frame.get(), "vtServices");
  QTest::qWait(20);
  // Scrolls fully to the right so the grid's last columns appear in the picture.
  grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
  QTest::qWait(20);
  Save(frame.get(), "grids-nordig-lists.png");

  // The picture is taken in the callback while the dialog is open; btnClose then ends it. A false
  // result fails the test.
  bool shot = RunModal<TChListForm>(
      frame.get(), "btnChLists",
      [&](TChListForm& dialog) {
        dialog.Grid()->setCurrentIndex(dialog.Grid()->model()->index(1, 1));
        QTest::qWait(20);
        Save(&dialog, "ch-lists.png");
      },
      "btnClose");
  QVERIFY(shot);
}

// The six images, eight times their size, on the grid's background.
void GridShotsTest::serviceIcons() {
  const QList<QPixmap>& images = ServiceImages();
  const int scale = 8, cell = kServiceIconSize * scale + 16;
  // Two columns by three rows of cells, one per image. Each image is drawn 8 px inside its cell,
  // so each image has 8 px of white on every side.
  QPixmap sheet(cell * 2, cell * 3);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  // For example, image 3 lands in column 1, row 1, with its corner at (cell + 8, cell + 8).
  for (int i = 0; i < images.size(); ++i)
    p.drawPixmap(QRect((i % 2) * cell + 8, (i / 2) * cell + 8, kServiceIconSize * scale, kServiceIconSize * scale),
                 images[i]);
  // Painting has to end before the pixmap is saved.
  p.end();
  Save(sheet, "service-icons.png");
}

// The static_cast below depends on SetStreamSystem having made record 2 a TT2DescrData.
std::unique_ptr<TTableEditFrame> GridShotsTest::T2Panel() {
  auto frame = Panel(true);
  TNitEditor& e = frame->Editor();
  const size_t ts2 = 2;  // added as 3, 1, 2
  e.SetStreamSystem(ts2, TDeliveryKind::T2);
  auto& t2 = static_cast<TT2DescrData&>(*e.Stream(ts2));
  t2.SetPlpId(1);
  t2.SetT2SystemId(0x8001);
  t2.SetTfs(1);
  // There are three cells, each with an id, a list of frequencies, and pairs of a number and a
  // frequency. Cell 0x0002 has no pairs.
  t2.Cells() = {{0x0001, {490.0L, 506.0L}, {{1, 514.0L}, {2, 522.0L}}},
                {0x0002, {538.0L}, {}},
                {0x0010, {554.0L, 570.0L}, {{5, 578.0L}}}};
  frame->RefreshFromEditor();
  auto* streams = Child<TGridView>(frame.get(), "vtTerrestDescr");
  // After Panel's ascending sort the rows are TS 1, TS 2, TS 3, so row 1 is the DVB-T2 stream.
  streams->setCurrentIndex(streams->model()->index(1, 0));
  return frame;
}

// Wide enough for the shared columns, the system and the DVB-T2 columns side by side.
void GridShotsTest::t2Grids() {
  // Frequencies are then written with a comma, as in the pictures.
  SetDecimalSeparator(u',');
  auto frame = T2Panel();
  // Only the width changes; the designed height stays.
  frame->resize(1000, TTableEditFrame::kDesignedClientSize.height());
  auto* streams = Child<TGridView>(frame.get(), "vtTerrestDescr");
  QTest::qWait(20);
  streams->horizontalScrollBar()->setValue(streams->horizontalScrollBar()->maximum());
  QTest::qWait(20);
  Save(frame.get(), "grids-t2.png");
}

void GridShotsTest::t2Cells() {
  SetDecimalSeparator(u',');
  auto frame = T2Panel();
  auto* streams = Child<TGridView>(frame.get(), "vtTerrestDescr");
  QTest::qWait(20);
  const bool shot = RunModal<TT2CellsForm>(
      [&] { DoubleClickCell(streams, 1, 20); },
      [&](TT2CellsForm& dialog) {
        dialog.Grid()->setCurrentIndex(dialog.Grid()->model()->index(0, 1));
        // Gives the grid focus so its current cell is drawn as focused.
        dialog.Grid()->setFocus();
        QTest::qWait(20);
        Save(&dialog, "t2-cells.png");
      },
      "btnCancel");
  QVERIFY(shot);
}

// The NIT-Vorschau page with the DVB-T2 stream's delivery descriptor opened down to its
// sub-cells.
void GridShotsTest::t2Tree() {
  SetDecimalSeparator(u',');
  auto frame = T2Panel();
  frame->PageControl1()->setCurrentIndex(2);
  QTreeView* view = Child<TPSISITableTreeForm>(frame.get(), "FNITTree")->TableTree();
  QAbstractItemModel* m = view->model();
  // A depth-first search over column 0 that returns the first row whose text matches, or an
  // invalid index. It is held in a std::function so the lambda can call itself.
  std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) -> QModelIndex {
    for (int r = 0; r < m->rowCount(parent); ++r) {
      const QModelIndex i = m->index(r, 0, parent);
      if (i.data().toString() == "T2 Delivery System Descriptor") return i;
      if (QModelIndex found = find(i); found.isValid()) return found;
    }
    return {};
  };
  const QModelIndex descriptor = find({});
  QVERIFY(descriptor.isValid());
  // Opens every ancestor up to the root, so the descriptor is reachable; expandRecursively then
  // opens everything below it.
  for (QModelIndex i = descriptor.parent(); i.isValid(); i = i.parent()) view->expand(i);
  view->expandRecursively(descriptor);
  view->setCurrentIndex(descriptor);
  // Its transport-stream entry heads the page.
  view->scrollTo(descriptor.parent(), QAbstractItemView::PositionAtTop);
  QTest::qWait(20);
  Save(frame.get(), "tree-t2.png");
}

// Channel numbers typed with keys are marked once the check has run after its delay: one
// the variant cannot carry (5000 goes out under EACEM as 904) and one twice.
void GridShotsTest::markedDuplicate() {
  auto frame = Panel(false);
  // Turning on channel numbers switches the editor to EACEM, which the next line checks.
  Child<QCheckBox>(frame.get(), "cbAddLCDs")->click();
  QCOMPARE(frame->Editor().Variant(), TLcnVariant::EACEM);
  // Runs the check at once without the delay. This gives the baseline: rows 1 and 2 hold 11 and
  // 12, which are unique and in range, so neither is marked.
  frame->CheckNow();
  auto* services = Child<TGridView>(frame.get(), "vtServices");
  const int lcn = TServiceGridTable::kLCN;
  // Any background value on the channel-number cell counts as a mark.
  auto marked = [&](int row) { return services->model()->index(row, lcn).data(Qt::BackgroundRole).isValid(); };
  QVERIFY(!marked(1));
  QVERIFY(!marked(2));
  services->setFocus();
  // The first key opens the cell editor, named CellEdit. The remaining characters go into that
  // editor, and Return commits them. Deleting the closed editor afterwards keeps findChild on the
  // next call from returning the old one.
  auto type = [&](int row, const QString& text) {
    services->setCurrentIndex(services->model()->index(row, lcn));
    QTest::keyClick(services, text.at(0).toLatin1());
    auto* edit = services->viewport()->findChild<QLineEdit*>("CellEdit");
    QVERIFY(edit);
    QTest::keyClicks(edit, text.mid(1));
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  // Row 1 goes from 11 to 10, the same as row 0.
  type(1, "10");  // row 0 has 10
  type(2, "5000");
  // Record 1 is TS 1, whose grid rows are in list order, so grid row 1 is service 1.
  QCOMPARE(frame->Editor().Stream(1)->ServiceList()[1]->LogicalNumber(), 10);
  // Typing only schedules the check. Waiting kCheckDelayMs plus a 100 ms margin lets it run.
  QVERIFY(frame->CheckPending());
  QTest::qWait(TTableEditFrame::kCheckDelayMs + 100);
  QVERIFY(!frame->CheckPending());
  // Rows 0 and 1 share 10. Row 2 holds 5000, which the tooltip ties to 904.
  QVERIFY(marked(0));
  QVERIFY(marked(1));
  QVERIFY(marked(2));
  QVERIFY(services->model()->index(1, lcn).data(Qt::ToolTipRole).toString().contains("10"));
  QVERIFY(services->model()->index(2, lcn).data(Qt::ToolTipRole).toString().contains("904"));
  // The marked cells outside the selected row, so that their colour shows.
  services->setCurrentIndex(services->model()->index(4, 0));
  QTest::qWait(20);
  Save(frame.get(), "marked-duplicate.png");
}

QTEST_MAIN(GridShotsTest)
#include "grid_shots_test.moc"
