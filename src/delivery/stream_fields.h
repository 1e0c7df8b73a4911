#pragma once
// The fields of a delivery system's stream records, described once for everything that
// shows, reads or writes them: the grid's columns with their editors and value ranges,
// the JSON form's keys with the same ranges, and the project summary. A scalar field is
// read and written as a number; a list field holds numbers, or nested records that have
// fields of their own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillon {

enum class TFieldKind {
  ID,       // 0x0000..0xFFFF, shown as hex
  Decimal,  // a real number (MHz, Msymbol/s), shown with three decimals
  Byte,     // a whole number in Min..Max, shown in decimal
  Code,     // a code in Min..Max, chosen from a pick list of texts
  Numbers,  // a list of real numbers (MHz)
  Records,  // a list of nested records, edited in a dialog of their own
};

struct TField;
using TFieldList = std::vector<TField>;

// Records are handed to the accessors type-erased: a stream record as a pointer to its
// TTransportStreamData base, a nested record as a pointer to itself.
struct TField {
  const char* Key;  // the JSON key
  TFieldKind Kind;
  int64_t Min = 0, Max = 0;  // ID, Byte and Code fields

  long double (*Get)(const void* record) = nullptr;
  void (*Set)(void* record, long double value) = nullptr;
  std::u16string (*CodeText)(uint8_t code) = nullptr;         // Code fields
  uint8_t (*CodeValue)(std::u16string_view text) = nullptr;  // Code fields

  std::vector<long double> (*GetNumbers)(const void* record) = nullptr;  // Numbers
  void (*SetNumbers)(void* record, std::vector<long double> values) = nullptr;

  const TFieldList* Nested = nullptr;  // Records: the fields of one element
  size_t (*Count)(const void* record) = nullptr;
  const void* (*At)(const void* record, size_t index) = nullptr;
  void* (*Append)(void* record) = nullptr;  // a new element with its defaults

  // The grid: fields of different delivery systems with the same Column share one grid
  // column. No Column: not in the grid.
  const char* Column = nullptr;
  const char16_t* Header = nullptr;  // German; the panel's language table translates it
  int GridOrder = 0;                 // columns in ascending order
  bool Sortable = false;
  bool Hidden = false;     // carried, never shown
  bool OmitZero = false;   // the JSON form leaves it out while it is 0
  bool InSummary = false;  // quillon-cli info shows it, in grid order
  const char* Unit = nullptr;  // after the value in the summary
};

// The record behind a type-erased pointer: `Erased` is the type it was handed over as,
// `R` the class that holds the field.
template <class Erased, class R>
const R& RecordOf(const void* p) {
  return static_cast<const R&>(*static_cast<const Erased*>(p));
}
template <class Erased, class R>
R& RecordOf(void* p) {
  return static_cast<R&>(*static_cast<Erased*>(p));
}

// Accessors of a scalar field from its getter and setter.
template <class Erased, class R, class V, V (R::*G)() const, void (R::*S)(V)>
struct TMember {
  static long double Get(const void* p) { return static_cast<long double>((RecordOf<Erased, R>(p).*G)()); }
  static void Set(void* p, long double v) { (RecordOf<Erased, R>(p).*S)(static_cast<V>(v)); }
};

// Accessors of a list of nested records `E`, a std::vector<E> member reached through a
// const and a non-const getter.
template <class Erased, class R, class E, const std::vector<E>& (R::*C)() const, std::vector<E>& (R::*M)()>
struct TNestedList {
  static size_t Count(const void* p) { return (RecordOf<Erased, R>(p).*C)().size(); }
  static const void* At(const void* p, size_t i) { return &(RecordOf<Erased, R>(p).*C)()[i]; }
  static void* Append(void* p) { return &(RecordOf<Erased, R>(p).*M)().emplace_back(); }
};

// Accessors of a list of numbers, a std::vector<long double> member.
template <class Erased, class R, const std::vector<long double>& (R::*C)() const,
          void (R::*S)(std::vector<long double>)>
struct TNumberList {
  static std::vector<long double> Get(const void* p) { return (RecordOf<Erased, R>(p).*C)(); }
  static void Set(void* p, std::vector<long double> v) { (RecordOf<Erased, R>(p).*S)(std::move(v)); }
};

}  // namespace quillon
