#pragma once
// The frame of a dialog that edits a list in a grid (the channel lists, the cells of a
// DVB-T2 stream): the grid with an add and a delete button beside it, lines under it,
// the buttons at the bottom, and its texts in the active language. When and how the
// dialog may close stays the dialog's own business.
#include <QDialog>
#include <QSize>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/language.h"
#include "platform/message_table.h"
#include "widgets/captions.h"

class QToolButton;

namespace quillon {

class TGridModel;
class TGridTable;
class TGridView;

class TGridDialog : public QDialog {
  Q_OBJECT

 public:
  ~TGridDialog() override;

  TGridView* Grid() const { return grid_; }
  // Captions, grid headers and messages in the active language.
  void UpdateStrings();

 protected:
  // A button of the bottom row and the result it closes the dialog with.
  struct TBottomButton {
    const char* Name;
    QDialog::DialogCode Result;
  };
  // Object names and captions of one dialog's frame.
  struct TFrame {
    const char* Dialog;
    const char* Grid;  // its headers are the text "<Grid>.Columns", joined by '|'
    const char* AddButton;
    const char* DeleteButton;
    std::span<const TCaptionRow> Captions;
    std::vector<int> ColumnWidths;
    std::vector<TBottomButton> BottomButtons;
    QSize ClientSize;
  };

  // `window`: the dialog's section in the language file.
  TGridDialog(QWidget* owner, const char* window);

  // Builds the frame around `table` with `belowGrid` (children of the dialog) between the
  // grid and the bottom row, and puts the texts on it. Call once, at the end of the
  // constructor, after UseMessages.
  void BuildFrame(TGridTable& table, const TFrame& frame, std::initializer_list<QWidget*> belowGrid = {});

  // Registers the German texts of a message table; UpdateStrings keeps it in the active
  // language.
  template <class Messages>
  void UseMessages(Messages& messages) {
    for (const auto& row : Messages::Rows()) lang_.Add(row.name, row.text);
    applyMessages_ = [this, &messages] {
      for (const auto& row : Messages::Rows()) messages.SetText(row.id, lang_.Text(row.name));
    };
  }

  // The add button: adds a record and returns it; the grid makes it current.
  virtual size_t AddRecord() = 0;
  // The delete button on the current record (-1: none); false when nothing was deleted.
  virtual bool DeleteRecord(int record) = 0;

  TGridModel* Model() const { return model_; }

 private:
  void AddClicked();
  void DeleteClicked();
  void CurrentRecordChanged();

  TLanguageTable lang_;
  std::span<const TCaptionRow> captions_;
  std::string columnsKey_;
  std::function<void()> applyMessages_;
  TGridModel* model_ = nullptr;
  TGridView* grid_ = nullptr;
  QToolButton* add_ = nullptr;
  QToolButton* delete_ = nullptr;
};

}  // namespace quillon
