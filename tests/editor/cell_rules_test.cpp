// The rules the grid cells read texts with and show values by.
#include "editor/cell_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "platform/text.h"

namespace quillon {
namespace {

// Converts a UTF-16 test text to UTF-8 so gtest can print it. Every loop below streams the input
// through it, so a failed expectation names its case.
std::string U8(std::u16string_view s) { return Utf16ToUtf8(s); }

// One row of the id table: the typed text, and the id ParseIDText must return for it, or nullopt
// when the text must be refused.
struct IdCase {
  const char16_t* text;
  std::optional<uint16_t> id;
};

// The cases fix the accepted forms: decimal, 0x or 0X hex in either letter case, and a $ prefix as
// hex ($10 gives 16), with surrounding spaces ignored. Refused: zero in any form, anything above
// 65535, a sign, an empty text or a bare prefix, inner spaces, trailing letters, and a digit
// string too long for any integer.
TEST(CellRules, IdRule) {
  const IdCase cases[] = {
      {u"0x0001", 1},     {u"1", 1},           {u"0", std::nullopt},   {u"0x0000", std::nullopt},
      {u"65536", std::nullopt}, {u"Sport", std::nullopt}, {u"0xFFFF", 0xFFFF}, {u"0xffff", 0xFFFF},
      {u"0X1a", 0x1A},    {u"$10", 16},        {u" 42 ", 42},         {u"65535", 0xFFFF},
      {u"-1", std::nullopt}, {u"0x", std::nullopt}, {u"", std::nullopt},  {u"0x10000", std::nullopt},
      {u"0xG1", std::nullopt}, {u"12a", std::nullopt}, {u"1 2", std::nullopt},
      {u"99999999999999999999999999", std::nullopt}, {u"0x-5", std::nullopt},
  };
  // Comparing optionals checks two things: a refused text gives nullopt, and an accepted one gives
  // exactly the expected value.
  for (const IdCase& c : cases) EXPECT_EQ(ParseIDText(c.text), c.id) << U8(c.text);
}

// IDText always pads to four hex digits after 0x, so 255 becomes 0x00FF. Zero is formatted as
// well, though ParseIDText refuses it.
TEST(CellRules, IdTextHasFourUpperCaseDigits) {
  EXPECT_EQ(IDText(255), u"0x00FF");
  EXPECT_EQ(IDText(0xABCD), u"0xABCD");
  EXPECT_EQ(IDText(0), u"0x0000");
}

// Logical channel numbers run from 0 to 16383 inclusive, and $ again marks hex. Refused: 16384,
// negative values, fractions and overlong digit strings.
TEST(CellRules, LogicalChannelRule) {
  struct Case {
    const char16_t* text;
    std::optional<int32_t> nr;
  } const cases[] = {
      {u"Sport", std::nullopt},  {u"", std::nullopt},          {u"16384", std::nullopt}, {u"-1", std::nullopt}, {u"16383", 16383},
      {u"0", 0},      {u"12", 12},       {u"$10", 16},             {u"99999999999999999999", std::nullopt},
      {u"1.5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseLCNText(c.text), c.nr) << U8(c.text);
}

// Only the separator passed in counts as the decimal point: with ',' the text 346.5 is refused,
// and with '.' the text 346,5 is. Accepted: a leading sign, a leading separator (,5 gives 0.5) and
// an exponent in either case (1,5E-1 gives 0.15). Refused: a second separator, an exponent without
// digits, inf, and an exponent that overflows.
TEST(CellRules, DecimalNumbersTakeOnlyTheUsersSeparator) {
  struct Case {
    const char16_t* text;
    char16_t separator;
    std::optional<long double> value;
  } const cases[] = {
      {u"346,5", u',', 346.5L},   {u"346.5", u',', std::nullopt}, {u"346.5", u'.', 346.5L},
      {u"346,5", u'.', std::nullopt}, {u"6,9", u',', 6.9L},        {u" 114 ", u',', 114.0L},
      {u"-0,25", u',', -0.25L},   {u"+2", u',', 2.0L},            {u",5", u',', 0.5L},
      {u"1e3", u',', 1000.0L},    {u"1,5E-1", u',', 0.15L},       {u"1,2,3", u',', std::nullopt},
      {u"", u',', std::nullopt},  {u",", u',', std::nullopt},     {u"abc", u',', std::nullopt},
      {u"inf", u',', std::nullopt}, {u"1e", u',', std::nullopt},  {u"e5", u',', std::nullopt},
      {u"1-2", u',', std::nullopt}, {u"1e99999", u',', std::nullopt},
  };
  // The comparison is exact, so the parsed long double must equal the literal for the same digits,
  // for example 6.9L.
  for (const Case& c : cases) EXPECT_EQ(ParseDecimalText(c.text, c.separator), c.value) << U8(c.text);
}

// ParseByteText keeps non-numbers apart from numbers outside 0..255: 256 and -1 give OutOfRange,
// while an empty text, a letter and 1,0 give NotANumber.
TEST(CellRules, ByteFields) {
  struct Case {
    const char16_t* text;
    TByteParse status;
    uint8_t value;
  } const cases[] = {
      {u"0", TByteParse::Ok, 0},           {u"255", TByteParse::Ok, 255},      {u"17", TByteParse::Ok, 17},
      {u"256", TByteParse::OutOfRange, 0}, {u"-1", TByteParse::OutOfRange, 0}, {u"x", TByteParse::NotANumber, 0},
      {u"", TByteParse::NotANumber, 0},    {u"1,0", TByteParse::NotANumber, 0},
  };
  for (const Case& c : cases) {
    TByteResult r = ParseByteText(c.text);
    EXPECT_EQ(r.Status, c.status) << U8(c.text);
    // Value is checked only when the status is Ok, so the zeros in the failing rows are never
    // compared.
    if (r.Status == TByteParse::Ok) {
      EXPECT_EQ(r.Value, c.value) << U8(c.text);
    }
  }
}

// Control characters are dropped. Each complete [0x..] tag is dropped together with everything
// before it, so only the text after the last tag remains: 'News[0x13]24' leaves '24', and a kept
// leading space stays. A tag without its closing bracket stays in the text.
TEST(CellRules, ServiceNamesAsShown) {
  EXPECT_EQ(ServiceNameText(u"[0x0012] Sport"), u" Sport");
  EXPECT_EQ(ServiceNameText(u"\u0086Das Erste\u0087"), u"Das Erste");
  EXPECT_EQ(ServiceNameText(u"\u0005[0x12]News[0x13]24"), u"24");
  EXPECT_EQ(ServiceNameText(u"Kanal [0x5"), u"Kanal [0x5");
}

// Only the sign of the result is part of the rule. Control characters are ignored and only ASCII
// letters are folded, so '_' still sorts above 'a'.
TEST(CellRules, NamesCompareWithoutControlCharactersAndAsciiCase) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int sign;
  } const cases[] = {
      {u"arte", u"ARTE", 0},  {u"\u0086ZDF", u"zdf", 0}, {u"abc", u"abd", -1}, {u"ab", u"abc", -1},
      {u"B", u"a", 1},        {u"_", u"a", 1},           // '_' lies above the upper-case letters
      {u"\u00E4", u"\u00C4", 1},                          // non-ASCII letters keep their case
      {u"", u"", 0},
  };
  for (const Case& c : cases) {
    int r = CompareServiceNames(c.a, c.b);
    // (r > 0) - (r < 0) maps any result to -1, 0 or 1; for example, -7 becomes -1.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << U8(c.a) << " / " << U8(c.b);
  }
}

// All 256 service types are checked: each type in one of the three sets maps to that set's image,
// and every other type maps to kImageNone.
TEST(CellRules, ServiceIcons) {
  const std::set<int> tv{0x01, 0x04, 0x05, 0x06, 0x0B, 0x11, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B};
  const std::set<int> radio{0x02, 0x0A};
  const std::set<int> data{0x03, 0x0C, 0x0D, 0x10};
  for (int type = 0; type < 256; ++type) {
    int image = tv.count(type) ? kImageTV : radio.count(type) ? kImageRadio : data.count(type) ? kImageData : kImageNone;
    EXPECT_EQ(ServiceImageIndex(static_cast<uint8_t>(type), true), image) << type;
    // With the flag false, a typed service shows the image right after its base image, so each
    // variant must sit at base + 1. kImageNone has no variant.
    EXPECT_EQ(ServiceImageIndex(static_cast<uint8_t>(type), false), image == kImageNone ? kImageNone : image + 1)
        << type;
  }
}

// An entry reads 'id - name'. The id is the number before ' - ', and negative ids are accepted.
// Any other text gives 0: no separator, a leading space, a $ hex prefix, or a number too large for
// int32.
TEST(CellRules, ChannelListEntries) {
  TChListData list;
  list.SetListID(12);
  list.SetListName(u"Sport");
  EXPECT_EQ(ChannelListEntryText(list), u"12 - Sport");
  struct Case {
    const char16_t* text;
    int32_t id;
  } const cases[] = {{u"12 - Sport", 12}, {u"-1 - ", -1}, {u"255 - A B", 255}, {u"Sport", 0},
                     {u"", 0},            {u" 12", 0},    {u"$C - x", 0},      {u"99999999999 - x", 0}};
  for (const Case& c : cases) EXPECT_EQ(ChannelListIDFromText(c.text), c.id) << U8(c.text);
}

// ChannelListCellText does more than show text: when the service's list id matches no list, the
// cell is empty and the service's ChannelListID is reset to -1.
TEST(CellRules, ChannelListCellDropsAListThatIsGone) {
  TChListDataList lists;
  lists.push_back(std::make_unique<TChListData>());
  lists[0]->SetListID(12);
  lists[0]->SetListName(u"Sport");
  TServiceData service;
  service.SetChannelListID(12);
  EXPECT_EQ(ChannelListCellText(service, lists), u"12 - Sport");
  EXPECT_EQ(service.ChannelListID(), 12);
  lists.clear();
  EXPECT_EQ(ChannelListCellText(service, lists), u"");
  EXPECT_EQ(service.ChannelListID(), -1);
}

}  // namespace
}  // namespace quillon
