#include "editor/ui/grid_delegates.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "editor/grid_table.h"
#include "editor/ui/grid_model.h"

namespace quillon {

namespace {
TCellEditor EditorOf(const QModelIndex& index) {
  return static_cast<TCellEditor>(index.data(TGridModel::CellEditorRole).toInt());
}
// A drop-down list whose keys only move its entry (type-ahead, arrows): the choice is
// taken when the edit ends (Return, Tab, another cell), not on the first key.
class TPickCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  bool ByKey() const { return byKey_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    byKey_ = true;
    QComboBox::keyPressEvent(event);
    byKey_ = false;
  }

 private:
  bool byKey_ = false;
};

}  // namespace

void TGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  if (!view || view->currentIndex() != index) return;
  // Strong while the grid has the focus, faint otherwise.
  const bool focused = view->hasFocus();
  QColor color = option.palette.color(QPalette::Active, QPalette::Text);
  if (!focused) color.setAlpha(110);
  painter->save();
  painter->setPen(QPen(color, focused ? 2 : 1));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
  painter->restore();
}

QWidget* TGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  if (EditorOf(index) != TCellEditor::PickList) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName("CellEdit");
    edit->setFrame(false);
    return edit;
  }
  auto* combo = new TPickCombo(parent);
  combo->setObjectName("CellPickList");
  combo->setEditable(false);
  const QStringList texts = index.data(TGridModel::PickTextsRole).toStringList();
  const QVariantList codes = index.data(TGridModel::PickCodesRole).toList();
  for (int i = 0; i < texts.size() && i < codes.size(); ++i) combo->addItem(texts[i], codes[i]);
  // A choice from the open list ends the edit at once, as a drop-down list in a grid does.
  auto* self = const_cast<TGridDelegate*>(this);
  connect(combo, &QComboBox::activated, self, [self, combo] {
    if (combo->ByKey()) return;
    emit self->commitData(combo);
    emit self->closeEditor(combo);
  });
  return combo;
}

void TGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString shown = index.data(Qt::EditRole).toString();
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // The entry showing the cell's text; codes without an entry of their own (FEC inner
    // 11..14) find the entry of the same name.
    combo->setCurrentIndex(combo->findText(shown, Qt::MatchExactly));
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(shown.isEmpty() && EditorOf(index) == TCellEditor::IDText ? QStringLiteral("0x") : shown);
    edit->selectAll();
  }
}

void TGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    if (combo->currentIndex() >= 0) model->setData(index, combo->currentData(), TGridModel::PickCodeRole);
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    model->setData(index, edit->text(), Qt::EditRole);
  }
}

}  // namespace quillon
