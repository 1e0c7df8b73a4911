/*
 * Presents the transport streams of a TNitEditor as a grid whose columns come from the field
 * tables of the delivery systems of one network type. ColumnsOf merges fields that share a column
 * id across systems into one Column with an entry per system, adds a system column when there are
 * several systems, and orders the columns by GridOrder. FieldOf then picks the field of a row's
 * own delivery kind, so one column can read different fields on different rows. Values pass as
 * long double through each field's Get and Set on an untyped record pointer. Row order is kept by
 * the editor, and the table shows no rows while the editor's network type differs from the one it
 * was built for.
 */
#include "editor/stream_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "delivery/delivery_system.h"
#include "editor/cell_rules.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "vocabulary/number_text.h"
#include "vocabulary/si_values.h"

namespace quillon {

// Fields pairs each delivery kind with the field this column shows for it; a row whose kind is
// absent has no field in this column.
struct TStreamGridTable::Column {
  const char* Id;
  const char16_t* Header;
  int GridOrder;
  bool Sortable;
  bool Hidden;
  bool System;  // the delivery system column
  std::vector<std::pair<TDeliveryKind, const TField*>> Fields;  // of each system that has it
};

namespace {

constexpr const char* kSystemColumn = "system";
constexpr int kSystemGridOrder = 14;  // after the columns of the first system, before the others'

// The field accessors take the record as an untyped pointer; these overloads do that conversion in
// one place.
const void* Erased(const TTransportStreamData& r) { return &r; }
void* Erased(TTransportStreamData& r) { return &r; }

// Shows why a text was refused; false, for the edit that stored nothing.
bool Refuse(DialogKind kind, const TNitEditor& editor, EditorMsg msg) {
  Dialogs().Show(kind, editor.Messages().Text(msg));
  return false;
}

// Example: if two systems both have a field with column id X, they share one column whose Fields
// hold two entries; a field only one system has gets a column with one entry. Header, order and
// flags come from the first system's field with that id, and stable_sort keeps first-seen order
// among equal GridOrder values.
std::vector<TStreamGridTable::Column> ColumnsOf(TNetworkType type) {
  std::vector<TStreamGridTable::Column> columns;
  const std::vector<const TDeliverySystem*> systems = DeliverySystemsOf(type);
  // The system column exists only when there are several systems to choose from.
  if (systems.size() > 1) columns.push_back({kSystemColumn, u"System", kSystemGridOrder, false, false, true, {}});
  for (const TDeliverySystem* system : systems)
    for (const TField& f : system->Fields()) {
      // Fields without a column id do not appear in the grid.
      if (!f.Column) continue;
      auto same = std::find_if(columns.begin(), columns.end(),
                               [&f](const TStreamGridTable::Column& c) { return std::strcmp(c.Id, f.Column) == 0; });
      if (same == columns.end())
        same = columns.insert(columns.end(), {f.Column, f.Header, f.GridOrder, f.Sortable, f.Hidden, false, {}});
      same->Fields.emplace_back(system->Kind(), &f);
    }
  std::stable_sort(columns.begin(), columns.end(),
                   [](const auto& a, const auto& b) { return a.GridOrder < b.GridOrder; });
  return columns;
}

}  // namespace

// List fields show how many elements they hold, e.g. "3" for three numbers; other kinds show their
// value through FieldValueText.
std::u16string FieldText(const TField& f, const void* record) {
  switch (f.Kind) {
    case TFieldKind::Numbers: return Utf8ToUtf16(std::to_string(f.GetNumbers(record).size()));
    case TFieldKind::Records: return Utf8ToUtf16(std::to_string(f.Count(record)));
    default: return FieldValueText(f, f.Get(record));
  }
}

// The long double is narrowed per kind: IDs to uint16_t, codes to uint8_t, bytes to whole numbers;
// decimals go through DecimalText. List kinds have no single value and give an empty text.
std::u16string FieldValueText(const TField& f, long double value) {
  switch (f.Kind) {
    case TFieldKind::ID: return IDText(static_cast<uint16_t>(value));
    case TFieldKind::Decimal: return DecimalText(static_cast<double>(value), 3);
    case TFieldKind::Byte: return Utf8ToUtf16(std::to_string(static_cast<int64_t>(value)));
    case TFieldKind::Code: return f.CodeText(static_cast<uint8_t>(value));
    case TFieldKind::Numbers:
    case TFieldKind::Records: break;
  }
  return {};
}

TStreamGridTable::TStreamGridTable(TNitEditor& editor, TNetworkType type)
    : editor_(editor), type_(type), columns_(ColumnsOf(type)) {}

TStreamGridTable::~TStreamGridTable() = default;

const TStreamGridTable::Column* TStreamGridTable::Col(int column) const {
  return column >= 0 && static_cast<size_t>(column) < columns_.size() ? &columns_[static_cast<size_t>(column)]
                                                                       : nullptr;
}

TTransportStreamData* TStreamGridTable::Record(size_t record) const {
  // Null whenever the editor has switched to another network type, so a table built for the old
  // type reads no records.
  return editor_.NetworkType() == type_ ? editor_.Stream(record) : nullptr;
}

// Example: in a column shared by two systems, a row of the second system gets the second system's
// field; a row of a system that lacks the column gets null and an empty cell.
const TField* TStreamGridTable::FieldOf(size_t record, int column) const {
  const TTransportStreamData* r = Record(record);
  const Column* c = Col(column);
  if (!r || !c) return nullptr;
  for (const auto& [kind, field] : c->Fields)
    if (kind == r->Kind()) return field;
  return nullptr;
}

int TStreamGridTable::ColumnCount() const { return static_cast<int>(columns_.size()); }

int TStreamGridTable::ColumnOf(const char* id) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (std::strcmp(columns_[i].Id, id) == 0) return static_cast<int>(i);
  return -1;
}

// Only fields of the row's own system match, so a key that this system has no field for gives -1
// even when another system's column carries it.
int TStreamGridTable::ColumnOfKey(size_t record, std::string_view key) const {
  const TTransportStreamData* r = Record(record);
  if (!r) return -1;
  for (size_t i = 0; i < columns_.size(); ++i)
    for (const auto& [kind, field] : columns_[i].Fields)
      if (kind == r->Kind() && key == field->Key) return static_cast<int>(i);
  return -1;
}

bool TStreamGridTable::Hidden(int column) const {
  const Column* c = Col(column);
  return c && c->Hidden;
}

std::u16string TStreamGridTable::Header(int column) const {
  const Column* c = Col(column);
  return c ? c->Header : u"";
}

namespace {

TCellEditor EditorOf(const TField& f) {
  if (f.Kind == TFieldKind::Code) return TCellEditor::PickList;
  if (f.Kind == TFieldKind::ID) return TCellEditor::IDText;
  return TCellEditor::Text;
}

std::vector<TPickItem> PickListOf(const TField& f) {
  std::vector<TPickItem> items;
  if (f.Kind != TFieldKind::Code) return items;
  // f.Max bounds the codes offered; each text is mapped back to its code with CodeValue.
  for (const std::u16string& text : PickListTexts(f.CodeText, static_cast<uint8_t>(f.Max)))
    items.push_back({text, f.CodeValue(text)});
  return items;
}

}  // namespace

TCellEditor TStreamGridTable::Editor(int column) const {
  const Column* c = Col(column);
  if (!c) return TCellEditor::Text;
  if (c->System) return TCellEditor::PickList;
  // The column-wide editor and pick list follow the first system's field; CellEditor and
  // CellPickList refine them for a given row.
  return c->Fields.empty() ? TCellEditor::Text : EditorOf(*c->Fields.front().second);
}

std::vector<TPickItem> TStreamGridTable::PickList(int column) const {
  const Column* c = Col(column);
  if (!c) return {};
  if (c->System) {
    std::vector<TPickItem> items;
    for (const TDeliverySystem* s : DeliverySystemsOf(type_))
      items.push_back({Utf8ToUtf16(s->Name()), static_cast<int32_t>(s->Kind())});
    return items;
  }
  return c->Fields.empty() ? std::vector<TPickItem>{} : PickListOf(*c->Fields.front().second);
}

TCellEditor TStreamGridTable::CellEditor(size_t record, int column) const {
  const TField* f = FieldOf(record, column);
  // Falls back to the column-wide choice when the row's system lacks this field.
  return f ? EditorOf(*f) : Editor(column);
}

std::vector<TPickItem> TStreamGridTable::CellPickList(size_t record, int column) const {
  const TField* f = FieldOf(record, column);
  return f ? PickListOf(*f) : PickList(column);
}

const TField* TStreamGridTable::ListField(size_t record, int column) const {
  const TField* f = FieldOf(record, column);
  // Only list kinds are returned, since those are edited in their own dialog; any other field
  // gives null.
  return f && (f->Kind == TFieldKind::Records || f->Kind == TFieldKind::Numbers) ? f : nullptr;
}

// The row order belongs to the editor, so sorting here changes the project itself.
size_t TStreamGridTable::RowCount() const { return editor_.NetworkType() == type_ ? editor_.RowOrder().size() : 0; }

size_t TStreamGridTable::RecordAt(size_t row) const { return static_cast<size_t>(editor_.RowOrder().at(row)); }

int TStreamGridTable::RowOfRecord(size_t record) const {
  // Linear search through the row order; -1 when the record is not shown.
  for (size_t row = 0; row < RowCount(); ++row)
    if (RecordAt(row) == record) return static_cast<int>(row);
  return -1;
}

std::u16string TStreamGridTable::Text(size_t record, int column) {
  const TTransportStreamData* r = Record(record);
  const Column* c = Col(column);
  if (!r || !c) return {};
  if (c->System) return Utf8ToUtf16(DeliverySystemOf(*r).Name());
  const TField* f = FieldOf(record, column);
  return f ? FieldText(*f, Erased(*r)) : std::u16string();
}

bool TStreamGridTable::Leading(int column) const {
  const Column* c = Col(column);
  return c && c->System;
}

bool TStreamGridTable::Editable(size_t record, int column) const {
  const Column* c = Col(column);
  if (!c || !Record(record)) return false;
  // The system cell is editable on every existing row.
  if (c->System) return true;
  const TField* f = FieldOf(record, column);
  // A list field is edited in its own dialog, not in the cell.
  return f && f->Kind != TFieldKind::Records && f->Kind != TFieldKind::Numbers;
}

// Each kind parses its own syntax into one long double; decimals use the locale's decimal
// separator.
bool TStreamGridTable::StoreText(size_t record, int column, std::u16string_view text) {
  TTransportStreamData* r = Record(record);
  const TField* f = FieldOf(record, column);
  if (!r || !f) return false;
  long double v = 0;
  switch (f->Kind) {
    case TFieldKind::ID: {
      std::optional<uint16_t> id = ParseIDText(text);
      if (!id) return Refuse(DialogKind::Message, editor_, EditorMsg::strsInvalidPID);
      v = *id;
      break;
    }
    case TFieldKind::Decimal: {
      std::optional<long double> d = ParseDecimalText(text, DecimalSeparator());
      if (!d) return Refuse(DialogKind::ErrorOk, editor_, EditorMsg::strsInvalidNumber);
      v = *d;
      break;
    }
    case TFieldKind::Byte: {
      TByteResult b = ParseByteText(text);
      if (b.Status == TByteParse::NotANumber) return Refuse(DialogKind::ErrorOk, editor_, EditorMsg::strsInvalidNumber);
      // A byte outside the field's Min to Max is refused. For the full 0 to 255 range the shorter
      // strsInvalidByte text is shown, else a text with the bounds, e.g. Min 1, Max 8 and input 9
      // show the range 1 to 8.
      if (b.Status == TByteParse::OutOfRange || b.Value < f->Min || b.Value > f->Max) {
        if (f->Min == 0 && f->Max == 255) return Refuse(DialogKind::ErrorOk, editor_, EditorMsg::strsInvalidByte);
        Dialogs().Show(DialogKind::ErrorOk, Format(editor_.Messages().CText(EditorMsg::strsInvalidInRange),
                                                   static_cast<long long>(f->Min), static_cast<long long>(f->Max)));
        return false;
      }
      v = b.Value;
      break;
    }
    default: return false;
  }
  // Compared after parsing, so another spelling of the same value is no change and leaves the
  // editor unmodified.
  if (v == f->Get(Erased(*r))) return false;
  f->Set(Erased(*r), v);
  editor_.SetModified();
  return true;
}

bool TStreamGridTable::StoreCode(size_t record, int column, int32_t code) {
  TTransportStreamData* r = Record(record);
  const Column* c = Col(column);
  if (!r || !c) return false;
  // A system change is handed to the editor, and its result is returned as is; SetModified is not
  // called here.
  if (c->System) return editor_.SetStreamSystem(record, static_cast<TDeliveryKind>(code));
  const TField* f = FieldOf(record, column);
  // Code columns store the pick code itself as the value; an equal value stores nothing.
  if (!f || static_cast<long double>(code) == f->Get(Erased(*r))) return false;
  f->Set(Erased(*r), code);
  editor_.SetModified();
  return true;
}

bool TStreamGridTable::Sortable(int column) const {
  const Column* c = Col(column);
  return c && c->Sortable;
}

// Ignored after a network-type change; otherwise the new order goes to the editor and counts as a
// modification.
void TStreamGridTable::SetOrder(std::vector<int32_t> order) {
  if (editor_.NetworkType() != type_) return;
  editor_.SetRowOrder(std::move(order));
  editor_.SetModified();
}

// A cell counts as none when its row's system lacks the field or the field has no getter; the
// system column never does.
bool TStreamGridTable::IsNone(size_t record, int column) const {
  const Column* c = Col(column);
  if (!c || c->System) return false;
  const TField* f = FieldOf(record, column);
  return !f || !f->Get;
}

// In the system column streams compare by delivery kind; in a shared column each side reads its
// own system's field. Missing records, fields or getters compare equal.
int TStreamGridTable::Compare(size_t a, size_t b, int column) const {
  const TTransportStreamData* x = Record(a);
  const TTransportStreamData* y = Record(b);
  const Column* c = Col(column);
  if (!x || !y || !c) return 0;
  if (c->System) return KeySign(static_cast<int>(x->Kind()), static_cast<int>(y->Kind()));
  const TField* fx = FieldOf(a, column);
  const TField* fy = FieldOf(b, column);
  if (!fx || !fy || !fx->Get || !fy->Get) return 0;
  const long double vx = fx->Get(Erased(*x)), vy = fy->Get(Erased(*y));
  // Frequencies and symbol rates compare by their difference rounded to a whole number
  // (ties to even), so values less than half a unit apart are equal.
  if (fx->Kind == TFieldKind::Decimal) return KeySign(std::nearbyint(vx - vy), 0.0L);
  return KeySign(vx, vy);
}

}  // namespace quillon
