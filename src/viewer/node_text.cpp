/*
 * Builds the UTF-16 texts and the field nodes of the table tree. Numbers are written with to_chars
 * and widened directly. Printf-style text goes through VFormat and a UTF-8 to UTF-16 conversion.
 * DecField, HexField, BcdField and CodeField all end in Field, which adds the node with the "w
 * Bit" length text. BcdValue reads a field's hex digits back as a decimal number. The two
 * CharTableText overloads meet in one path over raw bytes.
 */
#include "viewer/node_text.h"

#include <charconv>
#include <cmath>
#include <cstdarg>

#include "platform/codepage.h"
#include "platform/hex.h"
#include "platform/text.h"
#include "vocabulary/dvb_text.h"
#include "vocabulary/number_text.h"

namespace quillon::viewer {

// va_end must run after VFormat has consumed the arguments and before returning.
std::u16string Fmt(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = VFormat(fmt, args);
  va_end(args);
  return Utf8ToUtf16(text);
}

namespace {

// Most of a large tree is numbers; they are written here directly, without printf and
// the UTF-8 round trip, since printing them costs more than the rest of the tree.
std::u16string Ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

std::u16string DecWith(int64_t value, std::u16string_view suffix) {
  // 24 chars hold any int64, including the 20-character minimum value with its sign, so to_chars
  // cannot run out of room here.
  char buffer[24];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::u16string out = Ascii({buffer, end});
  out += suffix;
  return out;
}

}  // namespace

std::u16string Bits(int width) { return DecWith(width, u" Bit"); }

std::u16string Dec(int64_t value) { return DecWith(value, {}); }

std::u16string Hex(uint32_t value, int digits) {
  // As printf's "0x%.*X", which writes no digit for 0 when none is asked.
  if (value == 0 && digits == 0) return u"0x";
  return Ascii(Hex0x(value, digits));
}

std::u16string ByteList(const Bytes& bytes) {
  // An empty list gives an empty string; otherwise HexBytes' output is followed by one blank.
  return bytes.empty() ? std::u16string() : Ascii(HexBytes(bytes)) + u" ";
}

double BcdValue(uint32_t field, int power) {
  // Asking for one digit prints every significant hex digit. For example, 0x0192 becomes "0x192",
  // which reads as 192, and with power 1 that gives 19.2.
  return BcdTextToInt(Hex(field, 1)) / std::pow(10.0, power);
}

std::u16string Fixed(double value, int decimals, std::u16string_view unit) {
  return DecimalText(value, decimals) + std::u16string(unit);
}

TTableNode& Field(TTableNode& parent, std::u16string_view name, int width, std::u16string_view value,
                  std::u16string_view info) {
  return parent.Add(name, Bits(width), value, info);
}

TTableNode& BcdField(TTableNode& parent, std::u16string_view name, int width, uint32_t value, int digits, int power,
                     int decimals, std::u16string_view unit) {
  return HexField(parent, name, width, value, digits, Fixed(BcdValue(value, power), decimals, unit));
}

TTableNode& CodeField(TTableNode& parent, std::u16string_view name, uint32_t code) {
  // A three-character code takes 24 bits, shown as 6 hex digits with the characters in Info.
  return HexField(parent, name, 24, code, 6, ThreeCharCodeText(code));
}

TTableNode& BytesNode(TTableNode& parent, std::u16string_view name, const Bytes& bytes) {
  return parent.Add(name, DecWith(static_cast<int64_t>(bytes.size()), u" Bytes"), ByteList(bytes));
}

std::u16string Chars(int count) { return DecWith(count, u" Chars"); }

TTableNode& CharTableText(TTableNode& parent, std::u16string_view name, std::u16string_view length,
                          const RawString& bytes, const std::u16string& decoded) {
  std::u16string info;
  // Info is filled only when CharTableCode finds a selector (not -1). The Value column always
  // shows the raw bytes, one character each, through code page 1252.
  if (CharTableCode(bytes) != -1) info = decoded + u" (" + quillon::CharTableText(bytes) + u")";
  return parent.Add(name, length, Cp1252ToWide(bytes), info);
}

TTableNode& CharTableText(TTableNode& parent, std::u16string_view name, std::u16string_view length,
                          const std::u16string& plain, const std::u16string& decoded) {
  // The text is turned back into bytes through the same code page so that both overloads share the
  // byte path.
  return CharTableText(parent, name, length, WideToCp1252(plain), decoded);
}

}  // namespace quillon::viewer
