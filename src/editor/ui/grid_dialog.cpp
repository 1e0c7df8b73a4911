/*
 * Builds the shared frame of the grid dialogs: a grid over a TGridModel of the caller's table, add
 * and delete buttons beside it, optional widgets below, and a row of buttons that each close the
 * dialog with their own result. Subclasses supply AddRecord and DeleteRecord; the side buttons
 * call them and then reload the model. Captions and column headers come from lang_, so
 * UpdateStrings, run once at build and again on each language change, relabels everything.
 */
#include "editor/ui/grid_dialog.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/grid_table.h"
#include "editor/ui/grid_model.h"
#include "editor/ui/grid_view.h"

namespace quillon {

namespace {

QToolButton* SideButton(QWidget* parent, const char* name, const char* theme, const char* sign) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  QIcon icon = QIcon::fromTheme(theme);
  // Without a theme icon the button shows the plain sign instead.
  if (icon.isNull()) b->setText(QString::fromUtf8(sign));
  else b->setIcon(icon);
  b->setAutoRaise(true);
  b->setFixedSize(26, 26);
  return b;
}

}  // namespace

TGridDialog::TGridDialog(QWidget* owner, const char* window) : QDialog(owner), lang_(window) {
  setWindowFlag(Qt::Tool);
  setModal(true);
}

TGridDialog::~TGridDialog() = default;

void TGridDialog::BuildFrame(TGridTable& table, const TFrame& frame, std::initializer_list<QWidget*> belowGrid) {
  setObjectName(frame.Dialog);
  captions_ = frame.Captions;
  AddCaptions(lang_, captions_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* top = new QHBoxLayout;
  grid_ = new TGridView(this);
  grid_->setObjectName(frame.Grid);
  model_ = new TGridModel(table, {}, this);
  columnsKey_ = std::string(frame.Grid) + ".Columns";
  // The headers are stored as one text joined by '|' and split again in UpdateStrings, so a header
  // must not contain '|'.
  lang_.Add(columnsKey_, model_->GridHeaders().join('|').toStdString());
  grid_->setModel(model_);
  for (size_t column = 0; column < frame.ColumnWidths.size(); ++column)
    grid_->setColumnWidth(static_cast<int>(column), frame.ColumnWidths[column]);
  top->addWidget(grid_, 1);
  auto* side = new QVBoxLayout;
  add_ = SideButton(this, frame.AddButton, "list-add", "+");
  delete_ = SideButton(this, frame.DeleteButton, "list-remove", "−");
  // Disabled until a row is current; CurrentRecordChanged keeps it in step.
  delete_->setEnabled(false);
  side->addWidget(add_);
  side->addWidget(delete_);
  side->addStretch();
  top->addLayout(side);
  layout->addLayout(top, 1);
  for (QWidget* w : belowGrid) layout->addWidget(w);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  for (const TBottomButton& spec : frame.BottomButtons) {
    auto* b = new QPushButton(this);
    b->setObjectName(spec.Name);
    // Return ends a cell edit; it must not also press a button that closes the dialog.
    b->setAutoDefault(false);
    bottom->addWidget(b);
    const QDialog::DialogCode result = spec.Result;
    // Each button ends the dialog through done with its own result, so a subclass that overrides
    // done sees every close.
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
  }
  layout->addLayout(bottom);

  connect(add_, &QToolButton::clicked, this, &TGridDialog::AddClicked);
  connect(delete_, &QToolButton::clicked, this, &TGridDialog::DeleteClicked);
  connect(grid_, &TGridView::CurrentRecordChanged, this, &TGridDialog::CurrentRecordChanged);

  // The grid gets no focus of its own at first: no row is current, so nothing is offered
  // for deletion until the user picks one.
  add_->setFocus();
  lang_.OnChange = [this] { UpdateStrings(); };
  UpdateStrings();
  resize(frame.ClientSize);
}

void TGridDialog::UpdateStrings() {
  ApplyCaptions(this, lang_, captions_);
  model_->SetHeaders(QString::fromStdString(lang_.Text(columnsKey_)).split('|'));
  if (applyMessages_) applyMessages_();
}

void TGridDialog::AddClicked() {
  const size_t record = AddRecord();
  model_->Reload();
  // The new record becomes current and the grid takes focus, so the user can go straight on to
  // edit it.
  grid_->SetCurrentRecord(static_cast<int>(record));
  grid_->setFocus();
  CurrentRecordChanged();
}

void TGridDialog::DeleteClicked() {
  // The model is reloaded only when the subclass reports a deletion.
  if (!DeleteRecord(grid_->CurrentRecord())) return;
  model_->Reload();
  CurrentRecordChanged();
}

void TGridDialog::CurrentRecordChanged() { delete_->setEnabled(grid_->CurrentRecord() >= 0); }

}  // namespace quillon
