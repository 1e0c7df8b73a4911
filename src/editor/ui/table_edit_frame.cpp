/*
 * Builds the NIT editor's frame of three tabs. They hold the general network fields and the
 * export, the stream and service grids of TNitEditGrids, and a preview tree of the built table.
 * Construction builds the pages, then Connect wires each widget to a setter of the one TNitEditor.
 * RefreshFromEditor copies the editor's state back into every widget after a load, undo, redo,
 * type switch or new project. The editor's ChangeProc restarts a single-shot check timer and
 * queues one CommitStep per event-loop pass, so one user action becomes one undo step. CheckNow
 * runs the project check and hands the findings to the grids.
 */
#include "editor/ui/table_edit_frame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QIcon>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>
#include <vector>

#include "editor/edit_page.h"
#include "editor/ui/ch_list_form.h"
#include "editor/ui/grid_model.h"
#include "editor/ui/grid_view.h"
#include "editor/ui/nit_edit_grids.h"
#include "platform/language.h"
#include "viewer/ui/table_tree_form.h"
#include "widgets/busy_cursor.h"
#include "widgets/captions.h"
#include "widgets/entry_fields.h"
#include "widgets/file_dialogs.h"
#include "widgets/radio_group.h"

namespace quillon {

namespace {

// Each row is an object name, a property and the German default text. The names must match the
// object names set with Named below, because UpdateStrings applies these rows to this frame
// through ApplyCaptions.
constexpr TCaptionRow kCaptions[] = {
    {"tsCommon", "Caption", "Allgemein"},
    {"tsNITEdit", "Caption", "NIT-Editor"},
    {"tsNIT", "Caption", "NIT-Vorschau"},
    {"sbClose", "Hint", "Schließen"},
    // Allgemein
    {"GroupBox1", "Caption", "Network Information Table"},
    {"rgNetworkType", "Caption", "Netzwerk Typ"},
    {"rgNetworkType", "Items", "Kabel|Terrestrisch"},
    {"lblNITVerNr", "Caption", "Versionsnummer:"},
    {"lblNetworkName", "Caption", "Netzwerk-Name:"},
    {"lblNetID", "Caption", "Netzwerk-ID:"},
    {"cbAddSLDs", "Caption", "Service List Deskriptoren hinzufügen"},
    {"cbAddLCDs", "Caption", "Logical Channel Deskriptoren hinzufügen"},
    {"cbAddHDSimulLCN", "Caption", "HD Simulcast LC Deskriptoren hinzufügen"},
    {"GroupBox7", "Caption", "PSI/SI-Tabellen zur Vorschau erzeugen"},
    {"btnMakeTables", "Caption", "Tabellen erzeugen"},
    {"gbExport", "Caption", "Export NIT"},
    {"rbBrava", "Caption", "Brava Compact Headend"},
    {"rbMerlo_A", "Caption", "Merlo - Kanal A"},
    {"rbMerlo_B", "Caption", "Merlo - Kanal B"},
    {"lblIPHostMerlo", "Caption", "IP-Adresse:"},
    // NIT-Editor
    {"gbCDD", "Caption", "Cable Delivery Descriptors"},
    {"gbTDD", "Caption", "Terrestrial Delivery Descriptors"},
    {"sbAddCDDEntry", "Hint", "Transportstrom hinzufügen"},
    {"sbDelCDDEntry", "Hint", "Transportstrom löschen"},
    {"sbAddTDDEntry", "Hint", "Transportstrom hinzufügen"},
    {"sbDelTDDEntry", "Hint", "Transportstrom löschen"},
    {"GroupBox4", "Caption", "Erweiterte Service Sortierung"},
    {"rbUseEACEM", "Caption", "EACEM / IEC 62216-1"},
    {"rbUseITC", "Caption", "ITC"},
    {"rbUseNorDigV1", "Caption", "NorDig LCN Version 1"},
    {"rbUseNorDigV2", "Caption", "NorDig LCN Version 2"},
    {"btnChLists", "Caption", "Listen"},
    {"sbAddCableServiceEntry", "Hint", "Service hinzufügen"},
    {"sbDelCableServiceEntry", "Hint", "Service löschen"},
    {"sbAddTerrestServiceEntry", "Hint", "Service hinzufügen"},
    {"sbDelTerrestServiceEntry", "Hint", "Service löschen"},
    {"rbServiceTV", "Caption", "TV"},
    {"rbServiceRadio", "Caption", "Radio"},
    {"rbServiceData", "Caption", "Daten"},
    {"rbServiceOther", "Caption", "Andere:"},
};

// Texts that are no component's caption.
constexpr const char* kExportCaption = "btnExportNIT.Caption";
// The export button's text while the export target is a modulator (see UpdateExportWidgets);
// kExportCaption is its text otherwise.
constexpr const char* kTransmitCaption = "btnExportNIT.CaptionTransmit";
constexpr const char* kSaveTitle = "siSaveDialog1.Title";
// Description and pattern alternate, separated by '|'; QtFilterFromPairs turns them into a Qt
// filter string for the save dialog.
constexpr const char* kSaveFilter = "siSaveDialog1.Filter";
// Column headers of the three grids, joined by '|'.
constexpr const char* kCableColumns = "vtCableDescr.Columns";
constexpr const char* kTerrestColumns = "vtTerrestDescr.Columns";
constexpr const char* kServiceColumns = "vtServices.Columns";

// Core strings go to Qt: std::string through fromStdString, which reads UTF-8, and std::u16string
// through fromStdU16String.
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

// Sets the object name and returns the same pointer with its own type, so a widget can be made,
// named and stored in one expression.
template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// Uses the icon when the theme or style supplies one, else the text sign. Every small button is
// auto-raised and fixed at 26 by 26 pixels.
QToolButton* SmallButton(QWidget* parent, const char* name, const QIcon& icon, const char* sign) {
  auto* b = Named(new QToolButton(parent), name);
  if (icon.isNull()) b->setText(sign);
  else b->setIcon(icon);
  b->setAutoRaise(true);
  b->setFixedSize(26, 26);
  return b;
}

// A radio button to make: its name and the member that holds it.
struct TRadioSlot {
  const char* name;
  QRadioButton*& button;
};

// The radio buttons of `made` in the exclusive `group`, with ids 0, 1, ... in that order.
void Radios(QWidget* parent, QButtonGroup* group, std::initializer_list<TRadioSlot> made) {
  // Ids count from 0 in list order, so a button's id is its position in the call.
  int id = 0;
  for (const TRadioSlot& slot : made) {
    slot.button = Named(new QRadioButton(parent), slot.name);
    group->addButton(slot.button, id++);
  }
}

QToolButton* AddButton(QWidget* parent, const char* name) {
  return SmallButton(parent, name, QIcon::fromTheme("list-add"), "+");
}

QToolButton* DeleteButton(QWidget* parent, const char* name) {
  return SmallButton(parent, name, QIcon::fromTheme("list-remove"), "−");
}

}  // namespace

// Holds raw pointers to every widget of the frame, under the names that the caption table uses,
// and the language table of this frame. Qt parents own the widgets, not Ui.
struct TTableEditFrame::Ui {
  TLanguageTable lang{"TTableEditFrame"};

  QTabWidget* PageControl1 = nullptr;
  QWidget* tsCommon = nullptr;
  QWidget* tsNITEdit = nullptr;
  QWidget* tsNIT = nullptr;
  TPSISITableTreeForm* FNITTree = nullptr;
  QToolButton* sbClose = nullptr;

  // Allgemein
  TRadioGroup* rgNetworkType = nullptr;
  TNumberEdit* neNITVerNr = nullptr;
  QLineEdit* edtNetworkName = nullptr;
  TBinHexEdit* bheNetID = nullptr;
  QCheckBox* cbAddSLDs = nullptr;
  QCheckBox* cbAddLCDs = nullptr;
  QCheckBox* cbAddHDSimulLCN = nullptr;
  QGroupBox* GroupBox7 = nullptr;
  QPushButton* btnMakeTables = nullptr;
  QGroupBox* gbExport = nullptr;
  QRadioButton* rbBrava = nullptr;
  QRadioButton* rbMerlo_A = nullptr;
  QRadioButton* rbMerlo_B = nullptr;
  QLabel* lblIPHostMerlo = nullptr;
  TIPv4Edit* IPHostMerlo = nullptr;
  QPushButton* btnExportNIT = nullptr;

  // NIT-Editor
  TNitEditGrids* grids = nullptr;
  QGroupBox* gbCDD = nullptr;
  TGridView* vtCableDescr = nullptr;
  QToolButton* sbAddCDDEntry = nullptr;
  QToolButton* sbDelCDDEntry = nullptr;
  QGroupBox* gbTDD = nullptr;
  TGridView* vtTerrestDescr = nullptr;
  QToolButton* sbAddTDDEntry = nullptr;
  QToolButton* sbDelTDDEntry = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QButtonGroup* variants = nullptr;
  QRadioButton* rbUseEACEM = nullptr;
  QRadioButton* rbUseITC = nullptr;
  QRadioButton* rbUseNorDigV1 = nullptr;
  QRadioButton* rbUseNorDigV2 = nullptr;
  QPushButton* btnChLists = nullptr;
  TGridView* vtServices = nullptr;
  QToolButton* sbAddCableServiceEntry = nullptr;
  QToolButton* sbDelCableServiceEntry = nullptr;
  QToolButton* sbAddTerrestServiceEntry = nullptr;
  QToolButton* sbDelTerrestServiceEntry = nullptr;
  QButtonGroup* presets = nullptr;
  QRadioButton* rbServiceTV = nullptr;
  QRadioButton* rbServiceRadio = nullptr;
  QRadioButton* rbServiceData = nullptr;
  QRadioButton* rbServiceOther = nullptr;
  QComboBox* cbServiceOther = nullptr;

  // Only the Terrestrial type counts here; every other type gets the cable layout.
  bool Terrestrial(const TNitEditor& e) const { return e.NetworkType() == TNetworkType::Terrestrial; }

  // The first checked preset in this order wins. None only comes back when no preset button is
  // checked, and BuildEditPage checks TV at start.
  TServicePreset Preset() const {
    if (rbServiceTV->isChecked()) return TServicePreset::TV;
    if (rbServiceRadio->isChecked()) return TServicePreset::Radio;
    if (rbServiceData->isChecked()) return TServicePreset::Data;
    if (rbServiceOther->isChecked()) return TServicePreset::Other;
    return TServicePreset::None;
  }
};

// ---------------------------------------------------------------- construction

TTableEditFrame::TTableEditFrame(TProgramPaths paths, QWidget* parent)
    : QWidget(parent), editor_(std::make_unique<TNitEditor>(std::move(paths))), ui_(std::make_unique<Ui>()) {
  setObjectName("TableEditFrame");
  // All texts are registered before any widget exists; the UpdateStrings call near the end applies
  // them once every page is built.
  AddCaptions(ui_->lang, kCaptions);
  ui_->lang.Add(kExportCaption, "Export");
  ui_->lang.Add(kTransmitCaption, "Transmit");
  ui_->lang.Add(kSaveTitle, "NIT exportieren ...");
  ui_->lang.Add(kSaveFilter, "NIT-Datei (*.nit)|*.nit|Alle Dateien (*.*)|*.*");

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  ui_->PageControl1 = Named(new QTabWidget(this), "PageControl1");
  layout->addWidget(ui_->PageControl1);
  // The close button sits in the tab bar's top-right corner, with a standard title-bar icon or
  // "×".
  ui_->sbClose = SmallButton(this, "sbClose", style()->standardIcon(QStyle::SP_TitleBarCloseButton), "×");
  ui_->PageControl1->setCornerWidget(ui_->sbClose, Qt::TopRightCorner);

  // The pages must exist before Connect, which wires widgets of all three pages.
  BuildCommonPage();
  BuildEditPage();
  BuildPreviewPage();
  Connect();

  // Status messages of the core reach the owner only while the owner's StatusProc is set;
  // otherwise they are dropped.
  editor_->StatusProc = [this](const std::string& msg) {
    if (StatusProc) StatusProc(Q(msg));
  };
  // Every change restarts this timer, so a run of quick edits leads to one check, kCheckDelayMs
  // after the last of them.
  checkTimer_ = new QTimer(this);
  checkTimer_->setSingleShot(true);
  checkTimer_->setInterval(kCheckDelayMs);
  connect(checkTimer_, &QTimer::timeout, this, &TTableEditFrame::CheckNow);
  editor_->ChangeProc = [this] {
    checkTimer_->start();
    // Everything one user action changes (a key, a paste, a menu command) is one step.
    if (!stepQueued_) {
      stepQueued_ = true;
      QTimer::singleShot(0, this, [this] {
        stepQueued_ = false;
        editor_->CommitStep();
      });
    }
    // Emitted for each change, not once per step.
    emit ProjectEdited();
  };
  // Text still being typed in the network ID and the modulator address is committed to the editor
  // when the editor asks for pending edits.
  editor_->PendingEditsProc = [this] {
    ui_->bheNetID->CommitPending();
    ui_->IPHostMerlo->CommitPending();
  };
  ui_->lang.OnChange = [this] {
    UpdateStrings();
    // The findings' texts are the core's, whose tables may hear of the language after
    // this panel: the check runs again once every table has.
    QTimer::singleShot(0, this, &TTableEditFrame::CheckNow);
  };
  UpdateStrings();
  // The project starts out unmodified, whatever the setup above touched.
  editor_->ResetModified();
  RefreshFromEditor();
  // Sets the frame to its designed client size.
  resize(kDesignedClientSize);
}

TTableEditFrame::~TTableEditFrame() {
  // Cleared first so that edits the dying widgets still report cannot restart the timer or queue a
  // step on a frame that is being destroyed.
  editor_->ChangeProc = nullptr;
  editor_->PendingEditsProc = nullptr;
  // The widgets go first: their last signals must still find the editor.
  qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void TTableEditFrame::BuildCommonPage() {
  Ui& u = *ui_;
  // The page is created without a parent; addTab gives it to the tab widget.
  u.tsCommon = Named(new QWidget, "tsCommon");
  u.PageControl1->addTab(u.tsCommon, QString());
  auto* page = new QVBoxLayout(u.tsCommon);

  auto* nit = Named(new QGroupBox(u.tsCommon), "GroupBox1");
  auto* nitLayout = new QVBoxLayout(nit);
  auto* top = new QHBoxLayout;
  u.rgNetworkType = Named(new TRadioGroup(nit), "rgNetworkType");
  // Two empty items: index 0 is cable and index 1 terrestrial, as rgNetworkTypeClick maps them.
  // Their texts come from the "Items" caption.
  u.rgNetworkType->SetItems({QString(), QString()});
  top->addWidget(u.rgNetworkType);
  auto* form = new QFormLayout;
  u.neNITVerNr = Named(new TNumberEdit(nit), "neNITVerNr");
  // With values held to 0..31, the uint8_t cast in Connect never truncates.
  u.neNITVerNr->setRange(0, 31);
  u.neNITVerNr->setFixedWidth(70);
  u.edtNetworkName = Named(new QLineEdit(nit), "edtNetworkName");
  u.edtNetworkName->setMinimumWidth(260);
  u.bheNetID = Named(new TBinHexEdit(nit), "bheNetID");
  u.bheNetID->SetFormat(kNetworkIdEntry);
  u.bheNetID->setFixedWidth(70);
  form->addRow(Named(new QLabel(nit), "lblNITVerNr"), u.neNITVerNr);
  form->addRow(Named(new QLabel(nit), "lblNetworkName"), u.edtNetworkName);
  form->addRow(Named(new QLabel(nit), "lblNetID"), u.bheNetID);
  top->addSpacing(12);
  top->addLayout(form, 1);
  nitLayout->addLayout(top);
  u.cbAddSLDs = Named(new QCheckBox(nit), "cbAddSLDs");
  u.cbAddLCDs = Named(new QCheckBox(nit), "cbAddLCDs");
  u.cbAddHDSimulLCN = Named(new QCheckBox(nit), "cbAddHDSimulLCN");
  for (QCheckBox* c : {u.cbAddSLDs, u.cbAddLCDs, u.cbAddHDSimulLCN}) nitLayout->addWidget(c);
  page->addWidget(nit);

  // Kept for building the tables by hand; hidden like in the released layout.
  u.GroupBox7 = Named(new QGroupBox(u.tsCommon), "GroupBox7");
  auto* makeLayout = new QHBoxLayout(u.GroupBox7);
  u.btnMakeTables = Named(new QPushButton(u.GroupBox7), "btnMakeTables");
  makeLayout->addWidget(u.btnMakeTables);
  makeLayout->addStretch();
  u.GroupBox7->hide();
  page->addWidget(u.GroupBox7);

  u.gbExport = Named(new QGroupBox(u.tsCommon), "gbExport");
  auto* exportLayout = new QGridLayout(u.gbExport);
  // The ids go unused, since each export radio has its own clicked handler in Connect.
  Radios(u.gbExport, new QButtonGroup(u.gbExport),
         {{"rbBrava", u.rbBrava}, {"rbMerlo_A", u.rbMerlo_A}, {"rbMerlo_B", u.rbMerlo_B}});
  int row = 0;
  // The three targets fill rows 0 to 2 of column 0, with the address label and field in column 1
  // beside the Merlo rows. Column 2 stretches, so the export button in column 3 sits at the right.
  for (QRadioButton* r : {u.rbBrava, u.rbMerlo_A, u.rbMerlo_B}) exportLayout->addWidget(r, row++, 0);
  u.lblIPHostMerlo = Named(new QLabel(u.gbExport), "lblIPHostMerlo");
  u.IPHostMerlo = Named(new TIPv4Edit(u.gbExport), "IPHostMerlo");
  u.IPHostMerlo->setFixedWidth(130);
  exportLayout->addWidget(u.lblIPHostMerlo, 1, 1);
  exportLayout->addWidget(u.IPHostMerlo, 2, 1);
  exportLayout->setColumnMinimumWidth(1, 130);
  exportLayout->setColumnStretch(2, 1);
  exportLayout->setHorizontalSpacing(16);
  u.btnExportNIT = Named(new QPushButton(u.gbExport), "btnExportNIT");
  u.btnExportNIT->setMinimumWidth(100);
  exportLayout->addWidget(u.btnExportNIT, 2, 3);
  page->addWidget(u.gbExport);
  page->addStretch();
}

void TTableEditFrame::BuildEditPage() {
  Ui& u = *ui_;
  u.tsNITEdit = Named(new QWidget, "tsNITEdit");
  u.PageControl1->addTab(u.tsNITEdit, QString());
  auto* page = new QVBoxLayout(u.tsNITEdit);

  // TNitEditGrids creates the three grid views and their models; this page only places them.
  u.grids = new TNitEditGrids(*editor_, u.tsNITEdit);
  u.vtCableDescr = u.grids->vtCableDescr();
  u.vtTerrestDescr = u.grids->vtTerrestDescr();
  u.vtServices = u.grids->vtServices();
  // Each grid's own headers, joined by '|', become the default text of its Columns key;
  // UpdateStrings splits the text of the active language back at '|'.
  for (auto [key, grid] : {std::pair{kCableColumns, u.vtCableDescr}, std::pair{kTerrestColumns, u.vtTerrestDescr},
                           std::pair{kServiceColumns, u.vtServices}})
    u.lang.Add(key, grid->GridModel()->GridHeaders().join('|').toStdString());

  // One group per network type at the same place; only the current type's is shown.
  auto streamGroup = [&](const char* box, TGridView* grid, const char* add, const char* del, QGroupBox*& g,
                         QToolButton*& a, QToolButton*& d) {
    // Builds one group with its grid on the left and the add and delete buttons stacked on the
    // right, handing the new widgets back through the reference parameters. Both groups get
    // stretch 2.
    g = Named(new QGroupBox(u.tsNITEdit), box);
    auto* h = new QHBoxLayout(g);
    h->addWidget(grid, 1);
    auto* buttons = new QVBoxLayout;
    a = AddButton(g, add);
    d = DeleteButton(g, del);
    buttons->addWidget(a);
    buttons->addWidget(d);
    buttons->addStretch();
    h->addLayout(buttons);
    page->addWidget(g, 2);
  };
  streamGroup("gbCDD", u.vtCableDescr, "sbAddCDDEntry", "sbDelCDDEntry", u.gbCDD, u.sbAddCDDEntry, u.sbDelCDDEntry);
  streamGroup("gbTDD", u.vtTerrestDescr, "sbAddTDDEntry", "sbDelTDDEntry", u.gbTDD, u.sbAddTDDEntry, u.sbDelTDDEntry);

  u.GroupBox4 = Named(new QGroupBox(u.tsNITEdit), "GroupBox4");
  auto* services = new QVBoxLayout(u.GroupBox4);
  auto* variantGrid = new QGridLayout;
  // Because Radios numbers the buttons in list order, this list's order has to follow the
  // TLcnVariant values, which Connect casts the ids to.
  u.variants = new QButtonGroup(u.GroupBox4);
  // Ids are the TLcnVariant values; EACEM and ITC in the first column.
  Radios(u.GroupBox4, u.variants,
         {{"rbUseEACEM", u.rbUseEACEM}, {"rbUseITC", u.rbUseITC}, {"rbUseNorDigV1", u.rbUseNorDigV1},
          {"rbUseNorDigV2", u.rbUseNorDigV2}});
  int cell = 0;
  for (QRadioButton* r : {u.rbUseEACEM, u.rbUseITC, u.rbUseNorDigV1, u.rbUseNorDigV2}) {
    // Row cell%2 and column cell/2 put EACEM at (0,0), ITC at (1,0), NorDig V1 at (0,1) and NorDig
    // V2 at (1,1). Column 2 stretches, and the lists button in row 1, column 3 sits on the NorDig
    // V2 row.
    variantGrid->addWidget(r, cell % 2, cell / 2);
    ++cell;
  }
  variantGrid->setColumnStretch(2, 1);
  u.btnChLists = Named(new QPushButton(u.GroupBox4), "btnChLists");
  variantGrid->addWidget(u.btnChLists, 1, 3);
  services->addLayout(variantGrid);

  auto* grid = new QHBoxLayout;
  grid->addWidget(u.vtServices, 1);
  auto* buttons = new QVBoxLayout;
  // All four service buttons are placed; UpdateLayout shows only the pair of the current network
  // type.
  u.sbAddCableServiceEntry = AddButton(u.GroupBox4, "sbAddCableServiceEntry");
  u.sbDelCableServiceEntry = DeleteButton(u.GroupBox4, "sbDelCableServiceEntry");
  u.sbAddTerrestServiceEntry = AddButton(u.GroupBox4, "sbAddTerrestServiceEntry");
  u.sbDelTerrestServiceEntry = DeleteButton(u.GroupBox4, "sbDelTerrestServiceEntry");
  for (QToolButton* b :
       {u.sbAddCableServiceEntry, u.sbDelCableServiceEntry, u.sbAddTerrestServiceEntry, u.sbDelTerrestServiceEntry})
    buttons->addWidget(b);
  buttons->addStretch();
  grid->addLayout(buttons);
  services->addLayout(grid, 1);

  auto* presetRow = new QHBoxLayout;
  u.presets = new QButtonGroup(u.GroupBox4);
  Radios(u.GroupBox4, u.presets,
         {{"rbServiceTV", u.rbServiceTV}, {"rbServiceRadio", u.rbServiceRadio}, {"rbServiceData", u.rbServiceData},
          {"rbServiceOther", u.rbServiceOther}});
  for (QRadioButton* r : {u.rbServiceTV, u.rbServiceRadio, u.rbServiceData, u.rbServiceOther}) presetRow->addWidget(r);
  u.cbServiceOther = Named(new QComboBox(u.GroupBox4), "cbServiceOther");
  // Each item's data is its type byte, which NewServiceType reads back with
  // currentData().toUInt().
  for (uint8_t type : OtherServiceTypes()) u.cbServiceOther->addItem(Q(OtherServiceTypeText(type)), type);
  u.cbServiceOther->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  u.cbServiceOther->setMinimumContentsLength(24);
  presetRow->addWidget(u.cbServiceOther, 1);
  services->addLayout(presetRow);
  // TV starts checked, so Preset never yields None before the user acts. The type list stays
  // disabled until Other is picked.
  u.rbServiceTV->setChecked(true);
  u.cbServiceOther->setEnabled(false);
  // A network has a few streams but many services: the services grid gets more room.
  page->addWidget(u.GroupBox4, 3);
}

void TTableEditFrame::BuildPreviewPage() {
  Ui& u = *ui_;
  u.tsNIT = Named(new QWidget, "tsNIT");
  u.PageControl1->addTab(u.tsNIT, QString());
  auto* page = new QVBoxLayout(u.tsNIT);
  page->setContentsMargins(0, 0, 0, 0);
  u.FNITTree = Named(new TPSISITableTreeForm(u.tsNIT), "FNITTree");
  // The tree shows the editor's own NIT object, so each CreateTree shows what that object holds at
  // that moment.
  u.FNITTree->SetSIObject(&editor_->NIT());
  page->addWidget(u.FNITTree);
}

void TTableEditFrame::Connect() {
  Ui& u = *ui_;
  TNitEditor& e = *editor_;
  connect(u.sbClose, &QToolButton::clicked, this, [this] {
    if (CloseProc) CloseProc();
  });
  connect(u.PageControl1, &QTabWidget::currentChanged, this, &TTableEditFrame::PageControl1Change);

  connect(u.rgNetworkType, &TRadioGroup::itemClicked, this, &TTableEditFrame::rgNetworkTypeClick);
  // The setters capture the editor by reference; it lives in editor_ as long as this frame does.
  connect(u.neNITVerNr, &TNumberEdit::valueEdited, this, [&e](int v) { e.SetVersionNumber(static_cast<uint8_t>(v)); });
  connect(u.edtNetworkName, &QLineEdit::textEdited, this,
          [&e](const QString& name) { e.SetNetworkName(name.toStdU16String()); });
  connect(u.bheNetID, &TBinHexEdit::valueEdited, this, [&e](uint32_t v) { e.SetNetworkID(static_cast<uint16_t>(v)); });
  connect(u.cbAddSLDs, &QCheckBox::clicked, this, [&e](bool on) { e.SetAddSLDs(on); });
  // Either option may change the other flags or whether the HD option can be chosen, so
  // UpdateOptionBoxes reads all three boxes back from the editor.
  connect(u.cbAddLCDs, &QCheckBox::clicked, this, [this](bool on) {
    editor_->SetAddLCDs(on);
    UpdateOptionBoxes();
  });
  connect(u.cbAddHDSimulLCN, &QCheckBox::clicked, this, [this](bool on) {
    editor_->SetAddHDSimulLCN(on);
    UpdateOptionBoxes();
  });
  connect(u.btnMakeTables, &QPushButton::clicked, this, [this] { CreateNITTable(); });

  // Makes one handler per export target, capturing the target by value.
  auto target = [this](TExportTarget t) {
    return [this, t] {
      editor_->SetExportTarget(t);
      UpdateExportWidgets();
    };
  };
  connect(u.rbBrava, &QRadioButton::clicked, this, target(TExportTarget::Brava));
  connect(u.rbMerlo_A, &QRadioButton::clicked, this, target(TExportTarget::MerloA));
  connect(u.rbMerlo_B, &QRadioButton::clicked, this, target(TExportTarget::MerloB));
  connect(u.IPHostMerlo, &TIPv4Edit::addressEdited, this,
          [&e](const QString& address) { e.SetModulatorAddress(address.toStdString()); });
  connect(u.btnExportNIT, &QPushButton::clicked, this, &TTableEditFrame::btnExportNITClick);

  // The grids refill the services for the focused stream themselves; buttons follow.
  connect(u.grids, &TNitEditGrids::FocusChanged, this, &TTableEditFrame::UpdateEditButtons);
  // Both pairs of buttons go to the same handlers; only the pair of the current network type is
  // visible.
  for (QToolButton* b : {u.sbAddCDDEntry, u.sbAddTDDEntry})
    connect(b, &QToolButton::clicked, this, &TTableEditFrame::AddStreamClick);
  for (QToolButton* b : {u.sbDelCDDEntry, u.sbDelTDDEntry})
    connect(b, &QToolButton::clicked, this, &TTableEditFrame::DeleteStreamClick);
  for (QToolButton* b : {u.sbAddCableServiceEntry, u.sbAddTerrestServiceEntry})
    connect(b, &QToolButton::clicked, this, &TTableEditFrame::AddServiceClick);
  for (QToolButton* b : {u.sbDelCableServiceEntry, u.sbDelTerrestServiceEntry})
    connect(b, &QToolButton::clicked, this, &TTableEditFrame::DeleteServiceClick);

  // The button id is cast straight to TLcnVariant, which relies on the order given to Radios in
  // BuildEditPage.
  connect(u.variants, &QButtonGroup::idClicked, this, [this](int id) {
    editor_->SetVariant(static_cast<TLcnVariant>(id));
    UpdateVariantWidgets();
  });
  connect(u.btnChLists, &QPushButton::clicked, this, &TTableEditFrame::btnChListsClick);
  // A preset is the type of new services and, clicked with services selected, theirs.
  u.grids->NewServiceType = [this] {
    return SelectedServiceType(ui_->Preset(), static_cast<uint8_t>(ui_->cbServiceOther->currentData().toUInt()));
  };
  // Clicking a preset also retypes the services the user selected; SetTypeOfSelectedServices
  // changes nothing when the user selected none.
  connect(u.presets, &QButtonGroup::buttonClicked, this, [this] {
    ui_->cbServiceOther->setEnabled(ui_->rbServiceOther->isChecked());
    ui_->grids->SetTypeOfSelectedServices(ui_->grids->NewServiceType());
  });
  // activated is only emitted on the user's choice, so a change made by code retypes nothing. A
  // new choice also counts only while Other is checked.
  connect(u.cbServiceOther, &QComboBox::activated, this, [this] {
    if (ui_->rbServiceOther->isChecked()) ui_->grids->SetTypeOfSelectedServices(ui_->grids->NewServiceType());
  });
}

// ---------------------------------------------------------------- public operations

TNitEditor& TTableEditFrame::Editor() { return *editor_; }
bool TTableEditFrame::Modified() const {
  // Asked before saving and closing: what is still being typed counts.
  editor_->FlushPendingEdits();
  return editor_->Modified();
}
QTabWidget* TTableEditFrame::PageControl1() const { return ui_->PageControl1; }
TNitEditGrids& TTableEditFrame::Grids() const { return *ui_->grids; }

// When loading throws, the widgets are shown the project again before the exception goes on to the
// caller.
bool TTableEditFrame::LoadConfiguration(TStream* stream, int fileVer, int prgVer) {
  bool ok = false;
  try {
    ok = editor_->LoadConfiguration(stream, fileVer, prgVer);
  } catch (...) {
    // The core keeps its project; the widgets show it again before the owner hears of it.
    RefreshFromEditor();
    throw;
  }
  RefreshFromEditor();
  // The fields' user-modified flags are cleared only after a successful load; a failed one leaves
  // them as they were.
  if (ok) ResetFieldFlags();
  return ok;
}

// As with loading, only a successful save clears the fields' modified flags.
bool TTableEditFrame::SaveConfiguration(TStream* stream) {
  bool ok = editor_->SaveConfiguration(stream);
  if (ok) ResetFieldFlags();
  return ok;
}

bool TTableEditFrame::CreateNITTable() {
  bool ok = editor_->CreateNITTable();
  // Only a built table refreshes the preview tree; a failure puts the failure text on the status
  // line instead.
  if (ok) ui_->FNITTree->CreateTree();
  // Whatever the status line said of an earlier table is not about this one.
  else if (StatusProc) StatusProc(Q(editor_->Messages().Text(EditorMsg::strsMldgNITFail)));
  return ok;
}

void TTableEditFrame::SetProject(TNitProject project) {
  editor_->SetProject(std::move(project));
  // The first stream's services are on show at once.
  if (editor_->SelectedRow() < 0 && !editor_->RowOrder().empty()) editor_->SetSelectedRow(editor_->RowOrder().front());
  RefreshFromEditor();
  ResetFieldFlags();
  // After a new project the grid page comes to the front.
  ui_->PageControl1->setCurrentWidget(ui_->tsNITEdit);
}

// ---------------------------------------------------------------- undo and redo

bool TTableEditFrame::CanUndo() const { return editor_->CanUndo(); }
bool TTableEditFrame::CanRedo() const { return editor_->CanRedo(); }

bool TTableEditFrame::Undo() {
  // With nothing to undo the widgets are left alone. Otherwise they show the restored state, and
  // the fields forget their user edits.
  if (!editor_->Undo()) return false;
  RefreshFromEditor();
  ResetFieldFlags();
  return true;
}

bool TTableEditFrame::Redo() {
  // Mirrors Undo for the step undone last.
  if (!editor_->Redo()) return false;
  RefreshFromEditor();
  ResetFieldFlags();
  return true;
}

// ---------------------------------------------------------------- findings

void TTableEditFrame::CheckNow() {
  // A check still waiting on the timer is covered by this one, so it is stopped.
  checkTimer_->stop();
  findings_ = CheckProject(editor_->Project());
  ui_->grids->ShowFindings(findings_);
  emit FindingsChanged();
}

// True while a check is still waiting after an edit; findings_ may not yet reflect that edit.
bool TTableEditFrame::CheckPending() const { return checkTimer_->isActive(); }

void TTableEditFrame::ShowFinding(size_t index) {
  // An index beyond the current findings does nothing.
  if (index >= findings_.size()) return;
  Ui& u = *ui_;
  const TFinding& f = findings_[index];
  const TFindingPlace& place = f.Where;
  switch (place.Scope) {
    case TFindingScope::Stream:
    case TFindingScope::Service:
      u.PageControl1->setCurrentWidget(u.tsNITEdit);
      u.grids->GoTo(place);
      return;
    case TFindingScope::ChannelList:
      // The lists are edited in their dialog; the button leads there.
      u.PageControl1->setCurrentWidget(u.tsNITEdit);
      u.btnChLists->setFocus();
      return;
    // Network findings leave the switch and go on to the general page below.
    case TFindingScope::Network: break;
  }
  u.PageControl1->setCurrentWidget(u.tsCommon);
  QWidget* field = nullptr;
  // The field name decides first, then the finding's kind. When neither names a widget, only the
  // page changes.
  if (place.Field == "name") field = u.edtNetworkName;
  else if (place.Field == "id") field = u.bheNetID;
  else if (f.Kind == TFindingKind::LcnDescriptorsOff) field = u.cbAddLCDs;
  else if (f.Kind == TFindingKind::HdDescriptorsOff) field = u.cbAddHDSimulLCN;
  if (field) field->setFocus();
}

void TTableEditFrame::UpdateStrings() {
  Ui& u = *ui_;
  ApplyCaptions(this, u.lang, kCaptions);
  // The Columns texts are split at '|' into one header per column, the same joining that
  // BuildEditPage used for the defaults.
  auto columns = [&u](const char* key) { return Q(u.lang.Text(key)).split('|'); };
  u.grids->SetHeaders(columns(kCableColumns), columns(kTerrestColumns), columns(kServiceColumns));
  // "Ja" and "Nein" of the services grid are messages of the editor, which follow the
  // language by themselves.
  u.grids->ServiceModel()->Refresh();
  // The export button's text depends on the target as well as the language, so UpdateExportWidgets
  // sets it again.
  UpdateExportWidgets();
}

void TTableEditFrame::RefreshFromEditor() {
  Ui& u = *ui_;
  const TNitEditor& e = *editor_;
  u.rgNetworkType->SetItemIndex(static_cast<int>(e.NetworkType()));
  u.neNITVerNr->SetValue(e.VersionNumber());
  // setText does not emit textEdited, and setChecked does not emit clicked or idClicked.
  // Refreshing therefore writes nothing back into the editor.
  u.edtNetworkName->setText(Q(e.NetworkName()));
  u.bheNetID->SetValue(e.NetworkID());
  UpdateOptionBoxes();
  // The button is looked up by the variant's value, which matches the ids given by Radios.
  u.variants->button(static_cast<int>(e.Variant()))->setChecked(true);
  UpdateVariantWidgets();
  switch (e.ExportTarget()) {
    case TExportTarget::Brava: u.rbBrava->setChecked(true); break;
    case TExportTarget::MerloA: u.rbMerlo_A->setChecked(true); break;
    case TExportTarget::MerloB: u.rbMerlo_B->setChecked(true); break;
  }
  u.IPHostMerlo->SetAddress(Q(e.ModulatorAddress()));
  UpdateExportWidgets();
  // UpdateLayout runs before FillStreams, so the grid of the current network type is visible when
  // the streams are filled.
  UpdateLayout();
  FillStreams();
  // What the container holds now: nothing after a type switch, and nothing after a load
  // either, as a stored table keeps no packets; the next build fills it.
  u.FNITTree->CreateTree();
  // Checks at once rather than after the timer, so the marks match the project just shown.
  CheckNow();
}

// ---------------------------------------------------------------- state shown

void TTableEditFrame::UpdateLayout() {
  Ui& u = *ui_;
  bool terrestrial = u.Terrestrial(*editor_);
  // The cable group and the cable service buttons show exactly when the terrestrial ones are
  // hidden.
  u.gbCDD->setVisible(!terrestrial);
  u.sbAddCableServiceEntry->setVisible(!terrestrial);
  u.sbDelCableServiceEntry->setVisible(!terrestrial);
  u.gbTDD->setVisible(terrestrial);
  u.sbAddTerrestServiceEntry->setVisible(terrestrial);
  u.sbDelTerrestServiceEntry->setVisible(terrestrial);
}

void TTableEditFrame::UpdateOptionBoxes() {
  Ui& u = *ui_;
  const TNitEditor& e = *editor_;
  u.cbAddSLDs->setChecked(e.AddSLDs());
  u.cbAddLCDs->setChecked(e.AddLCDs());
  u.cbAddHDSimulLCN->setChecked(e.AddHDSimulLCN());
  // The HD option can only be ticked while the editor allows it.
  u.cbAddHDSimulLCN->setEnabled(e.AddHDSimulLCNEnabled());
  u.grids->FollowHDOption(e.AddHDSimulLCN());
}

void TTableEditFrame::UpdateVariantWidgets() {
  // The channel lists only apply to NorDig V2, so the lists button is disabled for every other
  // variant.
  ui_->btnChLists->setEnabled(editor_->Variant() == TLcnVariant::NorDigV2);
  ui_->grids->FollowVariant(editor_->Variant());
}

void TTableEditFrame::UpdateExportWidgets() {
  Ui& u = *ui_;
  // For a modulator target the address field shows and the button reads "Transmit"; otherwise it
  // reads "Export".
  bool modulator = IsModulatorTarget(editor_->ExportTarget());
  u.lblIPHostMerlo->setVisible(modulator);
  u.IPHostMerlo->setVisible(modulator);
  u.btnExportNIT->setText(Q(u.lang.Text(modulator ? kTransmitCaption : kExportCaption)));
}

void TTableEditFrame::UpdateEditButtons() {
  Ui& u = *ui_;
  // EditButtons derives all four enable states from the editor and the focused stream. Both pairs
  // are set, the hidden ones too, so a type switch needs no extra update.
  TEditButtons b = EditButtons(*editor_, FocusedStream());
  for (QToolButton* add : {u.sbAddCDDEntry, u.sbAddTDDEntry}) add->setEnabled(b.AddStream);
  for (QToolButton* del : {u.sbDelCDDEntry, u.sbDelTDDEntry}) del->setEnabled(b.DeleteStream);
  for (QToolButton* add : {u.sbAddCableServiceEntry, u.sbAddTerrestServiceEntry}) add->setEnabled(b.AddService);
  for (QToolButton* del : {u.sbDelCableServiceEntry, u.sbDelTerrestServiceEntry}) del->setEnabled(b.DeleteService);
}

// The stream rows in the editor's row order; its selected row keeps the focus, and the
// services grid shows that row's services.
void TTableEditFrame::FillStreams() { ui_->grids->ShowStreams(); }

int32_t TTableEditFrame::FocusedStream() const { return ui_->grids->FocusedStream(); }

void TTableEditFrame::ResetFieldFlags() {
  // After a load, save, undo or redo, the values the fields hold count as no longer edited by the
  // user.
  ui_->neNITVerNr->ResetUserModified();
  ui_->bheNetID->ResetUserModified();
  ui_->edtNetworkName->setModified(false);
}

// ---------------------------------------------------------------- handlers

void TTableEditFrame::rgNetworkTypeClick(int index) {
  // Item 1 means terrestrial; any other index means cable.
  TNetworkType type = index == 1 ? TNetworkType::Terrestrial : TNetworkType::Cable;
  if (type == editor_->NetworkType()) return;
  // When the editor refuses the switch, the radio group shows the project's type again and nothing
  // else changes.
  if (!editor_->ChangeNetworkType(type)) {
    // Kept: the buttons show the type the project still has.
    ui_->rgNetworkType->SetItemIndex(static_cast<int>(editor_->NetworkType()));
    return;
  }
  RefreshFromEditor();
}

void TTableEditFrame::PageControl1Change(int index) {
  // The table is built each time the preview tab is shown, so the preview follows the latest
  // edits.
  if (ui_->PageControl1->widget(index) == ui_->tsNIT) CreateNITTable();
}

void TTableEditFrame::btnExportNITClick() {
  Ui& u = *ui_;
  // The busy cursor covers the export; TNormalCursor brings the normal one back while the save
  // dialog is open.
  TBusyCursor busy;
  TFileDialogOptions options{Q(u.lang.Text(kSaveTitle)), QtFilterFromPairs(Q(u.lang.Text(kSaveFilter))), "nit",
                             QString::fromStdString(editor_->Paths().DataFolder().string()), true};
  editor_->ExportNIT([this, &options]() -> std::optional<std::filesystem::path> {
    TNormalCursor normal;
    std::optional<QString> name = FileDialogs().SaveFileName(this, options);
    // Cancelling the dialog hands the editor no path.
    if (!name) return std::nullopt;
    return std::filesystem::path(name->toStdString());
  });
}

void TTableEditFrame::btnChListsClick() {
  // The dialog is modal, over the editor's channel list, owned by the top-level window.
  TChListForm form(window(), editor_->ChannelList());
  form.exec();
  // The lists change inside the dialog, so the project is only marked modified when the dialog
  // reports changes.
  if (form.Modified()) editor_->SetModified();
  // Renamed lists show their new names; services of deleted lists drop out as they are drawn.
  ui_->grids->ServiceModel()->Refresh();
}

// The four button handlers hand their work to the grids, which report back through FocusChanged
// and Edited.
void TTableEditFrame::AddStreamClick() { ui_->grids->AddStream(); }

void TTableEditFrame::DeleteStreamClick() { ui_->grids->DeleteSelectedStreams(); }

void TTableEditFrame::AddServiceClick() { ui_->grids->AddService(); }

void TTableEditFrame::DeleteServiceClick() { ui_->grids->DeleteSelectedServices(); }

}  // namespace quillon
