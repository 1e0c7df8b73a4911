#include "editor/ui/t2_cells_form.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/nit_editor.h"
#include "editor/ui/grid_model.h"
#include "editor/ui/grid_view.h"
#include "widgets/captions.h"

namespace quillon {

namespace {

constexpr TCaptionRow kCaptions[] = {
    {"T2CellsForm", "Caption", "DVB-T2-Zellen"},
    {"btnOK", "Caption", "OK"},
    {"btnCancel", "Caption", "Abbrechen"},
    {"sbAddCell", "Hint", "Zelle hinzufügen"},
    {"sbDelCell", "Hint", "Zelle löschen"},
    {"lblHint", "Caption",
     "Mehrere Frequenzen oder Subzellen durch „;“ trennen. Eine Zelle ohne Frequenz liegt auf der des "
     "Transportstroms."},
    {"lblNoTfs", "Caption", "TFS ist aus: jede Zelle trägt genau eine Frequenz."},
};
// The grid's headers, joined by '|'.
constexpr const char* kColumns = "vtCells.Columns";

QToolButton* CellButton(QWidget* parent, const char* name, const char* theme, const char* sign) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  QIcon icon = QIcon::fromTheme(theme);
  if (icon.isNull()) b->setText(QString::fromUtf8(sign));
  else b->setIcon(icon);
  b->setAutoRaise(true);
  b->setFixedSize(26, 26);
  return b;
}

}  // namespace

TT2CellsForm::TT2CellsForm(QWidget* owner, TNitEditor& editor, size_t record)
    : QDialog(owner), table_(editor, record, messages_) {
  setObjectName("T2CellsForm");
  setWindowFlag(Qt::Tool);
  setModal(true);
  AddCaptions(lang_, kCaptions);
  for (const TMessageRow<T2CellMsg>& row : kT2CellMessageRows) lang_.Add(row.name, row.text);
  const auto* stream = dynamic_cast<const TT2DescrData*>(editor.Stream(record));
  const bool tfs = stream && stream->Tfs() != 0;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* top = new QHBoxLayout;
  vtCells_ = new TGridView(this);
  vtCells_->setObjectName("vtCells");
  model_ = new TGridModel(table_, {}, this);
  lang_.Add(kColumns, model_->GridHeaders().join('|').toStdString());
  vtCells_->setModel(model_);
  vtCells_->SetColumnWidths({90, 200});
  top->addWidget(vtCells_, 1);
  auto* buttons = new QVBoxLayout;
  sbAddCell_ = CellButton(this, "sbAddCell", "list-add", "+");
  sbDelCell_ = CellButton(this, "sbDelCell", "list-remove", "−");
  sbDelCell_->setEnabled(false);
  buttons->addWidget(sbAddCell_);
  buttons->addWidget(sbDelCell_);
  buttons->addStretch();
  top->addLayout(buttons);
  layout->addLayout(top, 1);
  lblHint_ = new QLabel(this);
  lblHint_->setObjectName("lblHint");
  lblHint_->setWordWrap(true);
  layout->addWidget(lblHint_);
  lblNoTfs_ = new QLabel(this);
  lblNoTfs_->setObjectName("lblNoTfs");
  lblNoTfs_->setVisible(!tfs);
  layout->addWidget(lblNoTfs_);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  btnOK_ = new QPushButton(this);
  btnOK_->setObjectName("btnOK");
  btnCancel_ = new QPushButton(this);
  btnCancel_->setObjectName("btnCancel");
  // Return ends a cell edit; it must not also close the dialog.
  for (QPushButton* b : {btnOK_, btnCancel_}) {
    b->setAutoDefault(false);
    bottom->addWidget(b);
  }
  layout->addLayout(bottom);

  connect(sbAddCell_, &QToolButton::clicked, this, &TT2CellsForm::sbAddCellClick);
  connect(sbDelCell_, &QToolButton::clicked, this, &TT2CellsForm::sbDelCellClick);
  connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(vtCells_, &TGridView::CurrentRecordChanged, this, &TT2CellsForm::vtCellsFocusChanged);

  // As in the channel-list dialog: no row is focused at first, so nothing is offered
  // for deletion until the user picks one.
  sbAddCell_->setFocus();
  lang_.OnChange = [this] { UpdateStrings(); };
  UpdateStrings();
  resize(kClientSize);
}

TT2CellsForm::~TT2CellsForm() = default;

void TT2CellsForm::UpdateStrings() {
  ApplyCaptions(this, lang_, kCaptions);
  model_->SetHeaders(QString::fromStdString(lang_.Text(kColumns)).split('|'));
  for (const TMessageRow<T2CellMsg>& row : kT2CellMessageRows) messages_.SetText(row.id, lang_.Text(row.name));
}

void TT2CellsForm::done(int result) {
  if (result == QDialog::Accepted) applied_ = table_.Apply();
  QDialog::done(result);
}

void TT2CellsForm::sbAddCellClick() {
  const size_t index = table_.AddCell();
  model_->Reload();
  vtCells_->SetCurrentRecord(static_cast<int>(index));
  vtCells_->setFocus();
  vtCellsFocusChanged();
}

void TT2CellsForm::sbDelCellClick() {
  if (!table_.DeleteCell(vtCells_->CurrentRecord())) return;
  model_->Reload();
  vtCellsFocusChanged();
}

void TT2CellsForm::vtCellsFocusChanged() { sbDelCell_->setEnabled(vtCells_->CurrentRecord() >= 0); }

}  // namespace quillon
