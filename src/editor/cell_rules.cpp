/*
 * Turns typed cell texts into values, and stored values back into cell texts, for the editor's
 * grids. Every integer reader goes through ReadInteger, which trims blanks, takes a sign and a "$"
 * hex prefix and saturates; ReadIDInteger rewrites "0x" as "$" first, and the ID, channel-number
 * and byte parsers only add range checks. ParseDecimalText checks each character itself and hands
 * a rebuilt ASCII copy to std::from_chars. The service and channel-list helpers format names,
 * icons and list entries, and ChannelListCellText also clears a service's list id when its list is
 * gone.
 */
#include "editor/cell_rules.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/text.h"
#include "vocabulary/dvb_text.h"

namespace quillon {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Only spaces and tabs are stripped; any other whitespace, such as a line break, stays in the text
// and makes the readers refuse it.
std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Returns the value of a hexadecimal digit in either case, or -1 for any other character; each
// caller also refuses digits at or above its own base.
int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool StartsWithHexPrefix(std::u16string_view text) {
  return text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X');
}

}  // namespace

// The sign comes before "$", so "-$10" reads as -16 while "$-10" is refused.
std::optional<int64_t> ReadInteger(std::u16string_view text) {
  text = Trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == u'$') {
    base = 16;
    text.remove_prefix(1);
  }
  // A lone sign or "$" leaves nothing here and is refused, as is an empty or all-blank text.
  if (text.empty()) return std::nullopt;
  // Accumulation stops once value reaches this bound, so value * 16 + 15 cannot overflow. Later
  // digits are still checked but dropped, so twenty nines end at a value of at least kLimit, far
  // above every range the callers accept.
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 16 - 16;
  int64_t value = 0;
  for (char16_t c : text) {
    int d = DigitValue(c);
    if (d < 0 || d >= base) return std::nullopt;
    if (value < kLimit) value = value * base + d;
  }
  // value never exceeds the int64 maximum, so its negation always fits.
  return negative ? -value : value;
}

std::optional<int64_t> ReadIDInteger(std::u16string_view text) {
  text = Trimmed(text);
  // The prefix is looked for only after trimming and before any sign, so "0x1F" becomes "$1F"
  // (31), while "-0x1" goes to ReadInteger unchanged and is refused at the "x".
  return StartsWithHexPrefix(text) ? ReadInteger(u"$" + std::u16string(text.substr(2))) : ReadInteger(text);
}

std::optional<uint16_t> ParseIDText(std::u16string_view text) {
  std::optional<int64_t> v = ReadIDInteger(text);
  // 0 is refused along with negatives and anything above 0xFFFF, so "0x0000" gives nullopt.
  if (!v || *v < 1 || *v > 0xFFFF) return std::nullopt;
  return static_cast<uint16_t>(*v);
}

// Always four upper-case digits with zero padding: 255 gives "0x00FF", which ParseIDText reads
// back as 255.
std::u16string IDText(uint16_t id) { return Utf8ToUtf16(Format("0x%04X", unsigned{id})); }

std::optional<int32_t> ParseLCNText(std::u16string_view text) {
  const std::optional<int64_t> read = ReadInteger(text);
  if (!read) return std::nullopt;
  const int64_t v = *read;
  // "-1" is refused here as well, and the saturated value of an overlong number falls above the
  // top bound.
  if (v < 0 || v > kMaxLogicalChannel) return std::nullopt;
  return static_cast<int32_t>(v);
}

std::optional<long double> ParseDecimalText(std::u16string_view text, char16_t separator) {
  text = Trimmed(text);
  // Checked here rather than left to the converter: only the user's separator counts,
  // and words such as "inf" are no frequency.
  std::string ascii;
  // digits and expDigits record a digit before and after the exponent letter; point and exponent
  // allow each of these at most once.
  bool digits = false, point = false, exponent = false, expDigits = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // A sign may stand only first or right after the exponent letter. A "+" is dropped from the
    // copy, because std::from_chars does not accept a leading plus.
    bool signPlace = i == 0 || (exponent && (text[i - 1] == u'e' || text[i - 1] == u'E'));
    if (c >= u'0' && c <= u'9') {
      (exponent ? expDigits : digits) = true;
      ascii += static_cast<char>(c);
    } else if (c == separator && !point && !exponent) {
      point = true;
      ascii += '.';
    } else if ((c == u'e' || c == u'E') && digits && !exponent) {
      exponent = true;
      ascii += 'e';
    } else if ((c == u'+' || c == u'-') && signPlace) {
      if (c == u'-') ascii += '-';
    } else {
      return std::nullopt;
    }
  }
  // A text that is only a sign or a separator, or that ends at "e" or "e-", is no number.
  if (!digits || (exponent && !expDigits)) return std::nullopt;
  long double value = 0;
  auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // A value beyond the range of long double, such as "1e99999", fails through ec or isfinite.
  if (ec != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

TByteResult ParseByteText(std::u16string_view text) {
  std::optional<int64_t> v = ReadInteger(text);
  // Value is 0 whenever Status is not Ok.
  if (!v) return {TByteParse::NotANumber, 0};
  if (*v < 0 || *v > 255) return {TByteParse::OutOfRange, 0};
  return {TByteParse::Ok, static_cast<uint8_t>(*v)};
}

// ---------------------------------------------------------------- services

std::u16string ServiceNameText(std::u16string_view name) { return StripHexTags(StripControlChars(name), false); }

// The names are compared unit by unit after control characters are removed. When one is a prefix
// of the other, the shorter sorts first, so "ab" < "ABC", while "ab" and "AB" compare equal.
int CompareServiceNames(std::u16string_view a, std::u16string_view b) {
  std::u16string x = StripControlChars(a), y = StripControlChars(b);
  for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
    char16_t cx = AsciiUpper(x[i]), cy = AsciiUpper(y[i]);
    if (cx != cy) return cx < cy ? -1 : 1;
  }
  return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

// TV, radio and data types get their kind's base image. Any other type returns kImageNone at once,
// so it is never shifted to a dimmed index.
int ServiceImageIndex(uint8_t serviceType, bool visible) {
  int image = kImageNone;
  switch (serviceType) {
    case 0x01: case 0x04: case 0x05: case 0x06: case 0x0B: case 0x11:
    case 0x16: case 0x17: case 0x18: case 0x19: case 0x1A: case 0x1B:
      image = kImageTV;
      break;
    case 0x02: case 0x0A:
      image = kImageRadio;
      break;
    case 0x03: case 0x0C: case 0x0D: case 0x10:
      image = kImageData;
      break;
    default:
      return kImageNone;
  }
  // In TServiceImage each dimmed image comes right after its normal one, hence the +1.
  return visible ? image : image + 1;
}

// ---------------------------------------------------------------- channel lists

std::u16string ChannelListEntryText(const TChListData& list) {
  return Utf8ToUtf16(Format("%d - ", list.ListID())) + list.ListName();
}

// The id ends at the first space, so "12 - Sport" gives 12; a text without a space is read whole.
int32_t ChannelListIDFromText(std::u16string_view text) {
  std::u16string_view head = text.substr(0, text.find(u' '));
  // Only decimal digits count here, and an id far outside any list is no id either.
  for (char16_t c : head)
    if (c == u'$') return 0;
  std::optional<int64_t> v = ReadInteger(head);
  // An overlong number saturates outside int32 and gives 0, as do an empty head or a lone sign.
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return 0;
  return static_cast<int32_t>(*v);
}

std::u16string ChannelListCellText(TServiceData& service, const TChListDataList& lists) {
  for (const auto& list : lists)
    if (list->ListID() == service.ChannelListID()) return ChannelListEntryText(*list);
  // Drawing the cell has a side effect: a service whose list id matches no list is reset to -1 and
  // shows an empty cell.
  service.SetChannelListID(-1);
  return {};
}

}  // namespace quillon
