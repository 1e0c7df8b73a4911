// The channel-list dialog as the user works it, alone and opened from the panel: ids,
// names, the country list, adding, deleting, closing, and the services that belong to a
// list that is deleted.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "editor/ui/ch_list_form.h"
#include "editor/ui/grid_model.h"
#include "editor/ui/grid_view.h"
#include "editor/ui/table_edit_frame.h"
#include "platform/dialogs.h"
#include "support/grid_fixture.h"
#include "support/language_fixture.h"
#include "support/test_util.h"
#include "vocabulary/countries.h"

using namespace quillon;
using namespace quillon::test;

namespace {

// Rows in messages count from 1, so an id typed into grid row 1 is reported as Zeile 2.
QString InvalidID(int row, const QString& text) {
  return QString("Zeile %1: Die Listen-ID „%2“ ist ungültig. Erlaubt sind 0 bis 255; ein leeres Feld lässt die Liste "
                 "ohne ID.")
      .arg(row)
      .arg(text);
}
// other is the row, counted from 1, of the list that already holds the id.
QString IDTaken(int row, int id, int other) {
  return QString("Zeile %1: Die Listen-ID %2 hat schon die Liste in Zeile %3; jede Liste braucht ihre eigene ID.")
      .arg(row)
      .arg(id)
      .arg(other);
}
// lines holds one line per incomplete row, separated by newlines.
QString Incomplete(const QString& lines) {
  return "Die Kanallisten sind noch nicht vollständig:\n" + lines +
         "\nTragen Sie ein, was fehlt, oder löschen Sie die Zeile.";
}
// The country codes the lists store for the countries the tests pick; picking DEU in the combo
// must store kDEU.
constexpr uint32_t kDEU = 0x444555;
constexpr uint32_t kNOR = 0x4E4F52;

}  // namespace

// Qt Test runs init before and cleanup after every slot, and each _data slot supplies the rows for
// the slot of the same name.
class ChListFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void opening();
  void idCell_data();
  void idCell();
  void twoListsCannotShareAnId();
  void namesAreCut();
  void countryList();
  void addAndDelete();
  void closing_data();
  void closing();
  void closingNamesEveryWrongRow();
  void englishMessages();
  void openedFromThePanel();

 private:
  // Returns the new list so a test can watch the very object the form edits.
  TChListData& AddList(int32_t id, const std::u16string& name, uint32_t country) {
    lists.push_back(std::make_unique<TChListData>());
    lists.back()->SetListID(id);
    lists.back()->SetListName(name);
    lists.back()->SetCountryCode(country);
    return *lists.back();
  }
  // The form works on lists itself, so changes show in lists at once; a window that fails to
  // appear only prints a warning.
  TChListForm& Open() {
    form = std::make_unique<TChListForm>(nullptr, lists);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) qWarning("dialog not exposed");
    return *form;
  }
  TGridView* Grid() { return form->Grid(); }
  // Takes the recorded boxes and clears them, so each call sees only boxes shown since the last
  // one.
  QStringList Boxes() {
    QStringList texts;
    for (const auto& e : dialogs.shown) texts << QString::fromStdString(e.text);
    dialogs.Clear();
    return texts;
  }

  RecordingDialogs dialogs;
  // Held by pointer so init can install a fresh scope per test and cleanup can remove it after the
  // form is gone.
  std::unique_ptr<ScopedDialogs> scopedDialogs;
  TChListDataList lists;
  std::unique_ptr<TChListForm> form;
};

// A fresh recorder and no lists, so nothing carries over between tests.
void ChListFormTest::init() {
  dialogs = RecordingDialogs();
  scopedDialogs = std::make_unique<ScopedDialogs>(dialogs);
  lists.clear();
}

// The form goes first, while the dialog scope is still in place.
void ChListFormTest::cleanup() {
  form.reset();
  scopedDialogs.reset();
}

void ChListFormTest::opening() {
  AddList(3, u"Kids", kNOR);
  AddList(-1, u"", 0);
  Open();
  QCOMPARE(form->windowTitle(), QString("Kanal Listen"));
  QVERIFY(form->windowFlags().testFlag(Qt::Tool));
  QVERIFY(form->isModal());
  QCOMPARE(form->size(), TChListForm::kClientSize);
  QCOMPARE(Child<QPushButton>(form.get(), "btnClose")->text(), QString("Schliessen"));
  QVERIFY(Child<QToolButton>(form.get(), "sbAddChListEntry")->isEnabled());
  // No row is current when the dialog opens, so Delete starts disabled while Add is enabled.
  QVERIFY(!Child<QToolButton>(form.get(), "sbDelChListEntry")->isEnabled());
  QAbstractItemModel* m = Grid()->model();
  QStringList headers;
  for (int c = 0; c < m->columnCount(); ++c) headers << m->headerData(c, Qt::Horizontal).toString();
  QCOMPARE(headers, (QStringList{"ID", "Name", "Länder-Code"}));
  // The ID column is right-aligned in the header and in the cells.
  QCOMPARE(m->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
  QCOMPARE(m->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
  // A list with id -1 and country 0 shows empty cells rather than a number or a country.
  QCOMPARE(ColumnTexts(Grid(), 0), (QStringList{"3", ""}));
  QCOMPARE(ColumnTexts(Grid(), 1), (QStringList{"Kids", ""}));
  QCOMPARE(ColumnTexts(Grid(), 2), (QStringList{"NOR - Norway", ""}));
  QVERIFY(!Grid()->horizontalHeader()->sectionsClickable());
  QVERIFY(!form->Modified());
}

// Each row types into the ID cell of grid row 1, list B with id 1, while list A in row 0 holds id
// 5.
void ChListFormTest::idCell_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("stored");  // 1 before, in row 2; the list in row 1 has 5
  QTest::addColumn<QString>("box");
  QTest::newRow("7") << "7" << 7 << "";
  QTest::newRow("0") << "0" << 0 << "";
  QTest::newRow("255") << "255" << 255 << "";
  // -1 is accepted and means no id, the same as clearing the cell.
  QTest::newRow("-1 is accepted") << "-1" << -1 << "";
  QTest::newRow("cleared: no id") << "" << -1 << "";
  // 5 is taken by row 1 (Zeile 1), so list B keeps 1 and the box names both rows.
  QTest::newRow("5 is taken") << "5" << 1 << IDTaken(2, 5, 1);
  QTest::newRow("256") << "256" << 1 << InvalidID(2, "256");
  QTest::newRow("-2") << "-2" << 1 << InvalidID(2, "-2");
  QTest::newRow("letters") << "Sport" << 1 << InvalidID(2, "Sport");
}

// A refused id is named with its row and leaves the cell as it was.
void ChListFormTest::idCell() {
  QFETCH(QString, text);
  QFETCH(int, stored);
  QFETCH(QString, box);
  AddList(5, u"A", kNOR);
  TChListData& list = AddList(1, u"B", kNOR);
  Open();
  QVERIFY(TypeIntoCell(Grid(), 1, 0, text));
  QCOMPARE(list.ListID(), stored);
  QCOMPARE(Boxes(), box.isEmpty() ? QStringList() : QStringList{box});
  QVERIFY(!Grid()->IsEditing());
  QCOMPARE(CellText(Grid(), 1, 0), stored == -1 ? QString() : QString::number(stored));
  // The form counts as modified only when the stored id moved away from 1; a refused text leaves
  // it unmodified.
  QCOMPARE(form->Modified(), stored != 1);
}

// Two new lists: the second cannot take the id of the first, and says so.
void ChListFormTest::twoListsCannotShareAnId() {
  // Two lists are added, both without an id.
  Open();
  Click(form.get(), "sbAddChListEntry");
  Click(form.get(), "sbAddChListEntry");
  QVERIFY(TypeIntoCell(Grid(), 0, 0, "5"));
  QVERIFY(TypeIntoCell(Grid(), 1, 0, "5"));
  QCOMPARE(lists[0]->ListID(), 5);
  // The refused 5 leaves the second list with no id (-1), and its cell stays empty.
  QCOMPARE(lists[1]->ListID(), -1);
  QCOMPARE(Boxes(), QStringList{IDTaken(2, 5, 1)});
  QCOMPARE(ColumnTexts(Grid(), 0), (QStringList{"5", ""}));
  QVERIFY(TypeIntoCell(Grid(), 1, 0, "6"));
  QCOMPARE(lists[1]->ListID(), 6);
  QVERIFY(Boxes().isEmpty());
}

// A 300-character name is cut to its first 255 characters in both the list and the cell.
void ChListFormTest::namesAreCut() {
  AddList(1, u"", kNOR);
  Open();
  QVERIFY(TypeIntoCell(Grid(), 0, 1, QString(300, 'n')));
  QVERIFY(lists[0]->ListName() == std::u16string(255, u'n'));
  QCOMPARE(CellText(Grid(), 0, 1), QString(255, 'n'));
}

// The country combo is not editable and holds one entry per ISO_3166_1 entry, in table order, as
// the three-letter code, a dash and the name.
void ChListFormTest::countryList() {
  AddList(1, u"Main", 0);
  Open();
  auto* combo = OpenCellEditor<QComboBox>(Grid(), 0, 2);
  QVERIFY(combo);
  QVERIFY(!combo->isEditable());
  QCOMPARE(combo->count(), 244);
  for (int i = 0; i < combo->count(); ++i) {
    const TISO3166_1Entry& e = ISO_3166_1[static_cast<size_t>(i)];
    QCOMPARE(combo->itemText(i), QString::fromStdU16String(std::u16string(e.CountryCode3) + u" - " + std::u16string(e.Name)));
  }
  // Escape closes the combo without a pick, so nothing is stored and no box appears.
  QTest::keyClick(combo, Qt::Key_Escape);
  const int germany = CountryIndex(u"DEU");

  QVERIFY(PickInCell(Grid(), 0, 2, germany));
  QCOMPARE(lists[0]->CountryCode(), kDEU);
  QCOMPARE(CellText(Grid(), 0, 2), QString("DEU - Germany"));
  QVERIFY(form->Modified());
  // The list opens on the country shown.
  combo = OpenCellEditor<QComboBox>(Grid(), 0, 2);
  QCOMPARE(combo->currentText(), QString("DEU - Germany"));
  QTest::keyClick(combo, Qt::Key_Escape);
  QVERIFY(Boxes().isEmpty());
}

// An added list starts with id -1, an empty name and country 0, and becomes the current row, which
// enables Delete.
void ChListFormTest::addAndDelete() {
  AddList(1, u"A", kNOR);
  AddList(2, u"B", kNOR);
  Open();
  auto* del = Child<QToolButton>(form.get(), "sbDelChListEntry");

  Click(form.get(), "sbAddChListEntry");
  QCOMPARE(lists.size(), size_t{3});
  QCOMPARE(lists[2]->ListID(), -1);
  QVERIFY(lists[2]->ListName().empty());
  QCOMPARE(lists[2]->CountryCode(), 0u);
  QCOMPARE(Grid()->model()->rowCount(), 3);
  QCOMPARE(Grid()->CurrentRecord(), 2);
  QVERIFY(del->isEnabled());
  QVERIFY(form->Modified());

  // Deleting row 0 removes A and moves B up; afterwards no row is current, so Delete stays
  // disabled until a row is chosen.
  Grid()->setCurrentIndex(Grid()->model()->index(0, 0));
  Click(form.get(), "sbDelChListEntry");
  QCOMPARE(lists.size(), size_t{2});
  QCOMPARE(lists[0]->ListID(), 2);
  QCOMPARE(ColumnTexts(Grid(), 1), (QStringList{"B", ""}));
  QVERIFY2(!del->isEnabled(), "no row keeps the focus");
  Grid()->setCurrentIndex(Grid()->model()->index(1, 0));
  QVERIFY(del->isEnabled());
  QVERIFY(Boxes().isEmpty());
}

// Each way of closing is tried with row 2 complete and with one thing wrong.
void ChListFormTest::closing_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("country");
  QTest::addColumn<QString>("box");  // what is said about row 2; empty: the dialog closes
  for (const char* how : {"button", "escape", "window"}) {
    QTest::addRow("%s, complete", how) << how << 1 << "Main" << true << "";
    QTest::addRow("%s, no id", how) << how << -1 << "Main" << true << "Zeile 2: keine Listen-ID.";
    QTest::addRow("%s, no name", how) << how << 1 << "" << true << "Zeile 2: kein Name.";
    QTest::addRow("%s, no country", how) << how << 1 << "Main" << false << "Zeile 2: kein Länder-Code.";
    QTest::addRow("%s, id of row 1", how) << how << 2 << "Main" << true << "Zeile 2: die Listen-ID 2 hat auch Zeile 1.";
  }
}

// An incomplete row keeps the dialog open and the box names what row 2 lacks; a complete dialog
// closes, accepted by the button and rejected by Escape or the window's close.
void ChListFormTest::closing() {
  QFETCH(QString, how);
  QFETCH(int, id);
  QFETCH(QString, name);
  QFETCH(bool, country);
  QFETCH(QString, box);
  AddList(2, u"Kids", kDEU);
  AddList(id, name.toStdU16String(), country ? kNOR : 0);
  Open();
  if (how == "button") Click(form.get(), "btnClose");
  else if (how == "escape") QTest::keyClick(Grid(), Qt::Key_Escape);
  else form->close();
  const bool closes = box.isEmpty();
  QCOMPARE(form->isVisible(), !closes);
  QCOMPARE(Boxes(), closes ? QStringList() : QStringList{Incomplete(box)});
  if (closes) QCOMPARE(form->result(), how == "button" ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

// Two lists added and half filled in: Close names both rows with all that each lacks;
// once they are filled in, the dialog closes.
void ChListFormTest::closingNamesEveryWrongRow() {
  // Row 1 lacks only its country and row 2 lacks everything; each row gets one line, with what it
  // lacks separated by commas.
  Open();
  Click(form.get(), "sbAddChListEntry");
  Click(form.get(), "sbAddChListEntry");
  QVERIFY(TypeIntoCell(Grid(), 0, 0, "4"));
  QVERIFY(TypeIntoCell(Grid(), 0, 1, "Main"));
  Click(form.get(), "btnClose");
  QVERIFY(form->isVisible());
  QCOMPARE(Boxes(), QStringList{Incomplete("Zeile 1: kein Länder-Code.\n"
                                           "Zeile 2: keine Listen-ID, kein Name, kein Länder-Code.")});

  QVERIFY(PickInCell(Grid(), 0, 2, CountryIndex(u"NOR")));
  QVERIFY(TypeIntoCell(Grid(), 1, 0, "5"));
  QVERIFY(TypeIntoCell(Grid(), 1, 1, "Kids"));
  QVERIFY(PickInCell(Grid(), 1, 2, CountryIndex(u"DEU")));
  Click(form.get(), "btnClose");
  QVERIFY(!form->isVisible());
  QCOMPARE(form->result(), int(QDialog::Accepted));
  QVERIFY(Boxes().isEmpty());
}

// The row messages in English, with what the user typed and the rows filled in.
void ChListFormTest::englishMessages() {
  // While english exists, the title and messages come in English.
  TEnglishTexts english;
  AddList(5, u"A", kNOR);
  AddList(1, u"", kNOR);
  Open();
  QCOMPARE(form->windowTitle(), QString("Channel lists"));
  // Both texts are refused, so row 2 keeps id 1; at Close only the missing name is reported,
  // because the id is complete and unique.
  QVERIFY(TypeIntoCell(Grid(), 1, 0, "5"));
  QVERIFY(TypeIntoCell(Grid(), 1, 0, "x7"));
  Click(form.get(), "btnClose");
  QCOMPARE(Boxes(), (QStringList{
                        "Row 2: list ID 5 belongs to the list in row 1 already; every list needs an ID of its own.",
                        "Row 2: list ID \"x7\" is not valid. Allowed are 0 to 255; an empty cell leaves the list "
                        "without an ID.",
                        "The channel lists are not complete yet:\nRow 2: no name.\nFill in what is missing or "
                        "delete the row.",
                    }));
}

// From the panel: the button opens the dialog modally on the editor's lists; additions
// and deletions mark the project modified; services of a deleted list drop out as soon
// as their cell is drawn.
void ChListFormTest::openedFromThePanel() {
  // A panel on a temporary program folder; NorDig V2 is chosen and a stream with one service is
  // added before the dialog is used.
  test::TempDir program;
  TTableEditFrame frame(TProgramPaths{program.Path(), "quillon"});
  frame.Editor().StoreLastIPOnClose = false;
  frame.show();
  frame.PageControl1()->setCurrentIndex(1);
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  TNitEditor& e = frame.Editor();
  Click(&frame, "rbUseNorDigV2");
  Click(&frame, "sbAddCDDEntry");
  auto* streams = Child<TGridView>(&frame, "vtCableDescr");
  streams->setCurrentIndex(streams->model()->index(0, 0));
  Click(&frame, "sbAddCableServiceEntry");
  auto* services = Child<TGridView>(&frame, "vtServices");
  // With NorDig V2 chosen, column 5 of the services grid is shown; it holds the channel-list cell.
  QVERIFY(!services->isColumnHidden(5));

  // Opens the dialog with btnChLists, runs work inside it and closes it with btnClose; the result
  // is checked with QVERIFY.
  auto inDialog = [&](const std::function<void(TChListForm&)>& work) {
    return RunModal<TChListForm>(&frame, "btnChLists", work, "btnClose");
  };

  e.ResetModified();
  QVERIFY(inDialog([&](TChListForm& d) {
    Click(&d, "sbAddChListEntry");
    QVERIFY(TypeIntoCell(d.Grid(), 0, 0, "12"));
    QVERIFY(TypeIntoCell(d.Grid(), 0, 1, "Sport"));
    QVERIFY(PickInCell(d.Grid(), 0, 2, CountryIndex(u"NOR")));
  }));
  QCOMPARE(e.ChannelList().size(), size_t{1});
  QCOMPARE(e.ChannelList()[0]->CountryCode(), kNOR);
  QVERIFY(e.Modified());

  // The services grid offers the list (and, last, no list) and stores its id.
  QCOMPARE(services->model()->index(0, 5).data(TGridModel::PickTextsRole).toStringList(),
           (QStringList{"12 - Sport", "keine Liste"}));
  QVERIFY(PickInCell(services, 0, 5, 0));
  TServiceData& s = *e.Stream(0)->ServiceList()[0];
  QCOMPARE(s.ChannelListID(), 12);
  QCOMPARE(CellText(services, 0, 5), QString("12 - Sport"));

  // Renaming alone marks the project modified as well.
  e.ResetModified();
  QVERIFY(inDialog([&](TChListForm& d) { QVERIFY(TypeIntoCell(d.Grid(), 0, 1, "Sport 1")); }));
  QVERIFY(e.Modified());
  QCOMPARE(CellText(services, 0, 5), QString("12 - Sport 1"));

  // Deleting the only list empties the editor's channel lists and marks the project modified.
  e.ResetModified();
  QVERIFY(inDialog([&](TChListForm& d) {
    d.Grid()->setCurrentIndex(d.Grid()->model()->index(0, 0));
    Click(&d, "sbDelChListEntry");
  }));
  QVERIFY(e.ChannelList().empty());
  QVERIFY(e.Modified());
  // grab draws the grid, and drawing the cell resets the service's list id to -1 and empties its
  // text.
  services->grab();  // drawing the cell tidies the service (the panel may have drawn it already)
  QCOMPARE(s.ChannelListID(), -1);
  QCOMPARE(CellText(services, 0, 5), QString());
  QVERIFY(Boxes().isEmpty());
}

QTEST_MAIN(ChListFormTest)
#include "ch_list_form_test.moc"
