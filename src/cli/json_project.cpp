/*
 * Converts between a NIT project and its JSON text in both directions, within the same limits, so
 * every written file reads back. Reading feeds the text through the SAX Reader, which builds the
 * value and refuses overlong texts and too deep or too large containers where they start. The
 * Object wrapper then refuses unknown keys and hands out typed values with defaults, and the Read
 * functions fill the project record by record. Writing leaves out what reading would assume, and
 * Write prints long doubles in the ExtendedToJsonText form. Every error is a JsonError carrying
 * the path of its value.
 */
#include "cli/json_project.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "delivery/delivery_system.h"
#include "editor/nit_editor.h"
#include "platform/codepage.h"
#include "platform/hex.h"
#include "platform/language.h"
#include "platform/text.h"
#include "vocabulary/countries.h"

namespace quillon::cli {

const TJsonMessages& JsonMessages() { return ModuleMessages<TJsonMessages>("TJsonProject"); }

namespace {

const char* Msg(JsonMsg id) { return JsonMessages().CText(id); }

// Floats as long double, so that the lexer reads them with strtold and an 80-bit
// frequency survives; objects keep their keys in the order written.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, long double>;

// The bytes of a long double that carry its value; ExtendedToJsonText, RawExtendedText and
// ReadReal all work on exactly these 10.
constexpr size_t kExtendedBytes = 10;
constexpr uint8_t kNewServiceType = 0x01;  // the "TV" preset a new grid row gets

// Every reading and writing error ends here; a non-empty path comes before the message, separated
// by ": ".
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw JsonError(path.empty() ? what : path + ": " + what);
}

// Example: Member("", "network") is "network", Member("network", "id") is "network.id", and
// Element("transportStreams", 2) is "transportStreams[2]".
std::string Member(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string Element(const std::string& path, size_t index) { return path + "[" + std::to_string(index) + "]"; }

// ---------------------------------------------------------------- limits

// What the JSON form holds, with room to spare over any project. Reading refuses more as
// soon as it appears, before it costs time or memory; writing refuses it too, so that
// every file written reads back.
constexpr size_t kMaxDepth = 8;           // a project nests 5 deep: root, transportStreams, stream, services, service
constexpr size_t kMaxTextBytes = 131072;  // an entry field holds 32,767 UTF-16 units, at most 98,301 bytes of UTF-8
constexpr size_t kMaxKeys = 32;           // the largest object of a project has 18 keys
constexpr size_t kMaxServices = 262144;   // in one stream and in all streams together
constexpr size_t kMaxElements = 65535;    // any other array

// 262144 as "262.144" (German) or "262,144" (English).
std::string Grouped(size_t n) {
  // A separator goes before each digit where the count of remaining digits is a multiple of 3. For
  // "262144" that is index 3, giving 262, separator, 144.
  const std::string digits = std::to_string(n);
  const std::string separator = Msg(JsonMsg::GroupSeparator);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// The limit of an array, chosen by the key it is the value of, with the message id that names what
// the array holds.
struct ArrayLimit {
  const char* key;  // the key whose value the array is
  size_t most;
  JsonMsg things;
};
const ArrayLimit kNamedArrays[] = {{"services", kMaxServices, JsonMsg::Services},
                                   {"transportStreams", kMaxElements, JsonMsg::TransportStreams},
                                   {"channelLists", kMaxElements, JsonMsg::ChannelLists},
                                   {"rowOrder", kMaxElements, JsonMsg::Rows}};
// Slot compares limits with this reference by address, to know when it must also count services
// over all streams.
const ArrayLimit& kServicesLimit = kNamedArrays[0];  // also counted over all streams
const ArrayLimit kOtherArrays = {"", kMaxElements, JsonMsg::Elements};

// Any key not in kNamedArrays, the empty key included, falls back to kOtherArrays.
const ArrayLimit& LimitOf(std::string_view key) {
  for (const ArrayLimit& l : kNamedArrays)
    if (key == l.key) return l;
  return kOtherArrays;
}

[[noreturn]] void FailTooMany(const std::string& path, const ArrayLimit& limit) {
  Fail(path, Format(Msg(JsonMsg::TooMany), Grouped(limit.most).c_str(), Msg(limit.things)));
}
[[noreturn]] void FailTooManyServices(const std::string& path) {
  Fail(path, Format(Msg(JsonMsg::TooManyServices), Grouped(kMaxServices).c_str()));
}
[[noreturn]] void FailTooLong(const std::string& path, JsonMsg what) {
  Fail(path, Format(Msg(JsonMsg::TooLong), Msg(what), Grouped(kMaxTextBytes).c_str()));
}

// ---------------------------------------------------------------- parsing

// The events of the JSON reader, building the value: time and memory stay in proportion
// to the text, and anything beyond the limits is refused where it starts. The path of a
// refusal is made only then, from the containers open at that moment.
class Reader {
 public:
  Json& Root() { return root_; }

  // Each scalar event stores its value in the next slot. Every handler returns true or throws, so
  // the parser never stops because a handler returned false.
  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(Json::number_integer_t v) { return Put(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
  bool number_float(Json::number_float_t v, const std::string&) { return Put(v); }
  bool binary(Json::binary_t& v) { return Put(std::move(v)); }  // never from a JSON text
  bool string(std::string& v) {
    // The slot is taken first, so a string that would overflow its array is reported as too many
    // elements before its length is checked. PathOf(open_.size()) then ends with that new slot.
    Json& slot = Slot();
    if (v.size() > kMaxTextBytes) FailTooLong(PathOf(open_.size()), JsonMsg::AText);
    slot = std::move(v);
    return true;
  }

  // Objects carry no array limit; key() caps their members at kMaxKeys.
  bool start_object(size_t) { return Open(Json::object(), nullptr); }
  bool start_array(size_t) {
    // The array's limit comes from the key of the member it is the value of, such as "services"
    // inside a stream. An array at the root or inside another array gets kOtherArrays.
    const Json* parent = open_.empty() ? nullptr : open_.back().value;
    const bool member = parent && parent->is_object();
    return Open(Json::array(), &(member ? LimitOf(Members(*parent).back().first) : kOtherArrays));
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(std::string& k) {
    // The new member is stored with a null value, and Slot later returns that value as the place
    // for the member's value.
    Json::object_t& members = Members(*open_.back().value);
    if (k.size() > kMaxTextBytes) FailTooLong(PathOf(open_.size() - 1), JsonMsg::AKey);
    // The reader would keep the last of two silently.
    if (members.find(k) != members.end()) Fail(Member(PathOf(open_.size() - 1), k), Msg(JsonMsg::DuplicateKey));
    // With 32 members already present, the 33rd key is refused.
    if (members.size() == kMaxKeys)
      Fail(PathOf(open_.size() - 1), Format(Msg(JsonMsg::TooManyKeys), Grouped(kMaxKeys).c_str()));
    members.emplace_back(std::move(k), nullptr);
    return true;
  }

  bool parse_error(size_t, const std::string&, const Json::exception& e) {
    // Not only syntax: a number beyond the float range is the library's out_of_range.
    // Drop the library's "[json.exception.parse_error.101] " tag.
    std::string what = e.what();
    // Only when the text starts with '[' and contains "] " is everything up to and including that
    // "] " removed.
    if (size_t end = what.find("] "); what.rfind('[', 0) == 0 && end != std::string::npos) what.erase(0, end + 2);
    throw JsonError(Format(Msg(JsonMsg::NotJson), what.c_str()));
  }

 private:
  // One open container; `limit` is null for an object.
  struct Frame {
    Json* value;
    const ArrayLimit* limit;  // for an array
  };

  static Json::object_t& Members(Json& j) { return j.get_ref<Json::object_t&>(); }
  static const Json::object_t& Members(const Json& j) { return j.get_ref<const Json::object_t&>(); }

  // Where the next value goes: the root, the member whose key came last, or a new
  // element of the innermost array.
  Json& Slot() {
    if (open_.empty()) return root_;
    const Frame& f = open_.back();
    if (f.value->is_object()) return Members(*f.value).back().second;
    Json::array_t& elements = f.value->get_ref<Json::array_t&>();
    // An array that already holds `most` elements refuses the next one, and the array's own path
    // is named.
    if (elements.size() == f.limit->most) FailTooMany(PathOf(open_.size() - 1), *f.limit);
    // services_ counts the elements of every services array, so the 262,145th service fails even
    // when each stream stays within its own limit.
    if (f.limit == &kServicesLimit && ++services_ > kMaxServices) FailTooManyServices(PathOf(open_.size() - 1));
    return elements.emplace_back();
  }

  template <class T>
  bool Put(T&& v) {
    Slot() = Json(std::forward<T>(v));
    return true;
  }

  bool Open(Json&& container, const ArrayLimit* limit) {
    Json& slot = Slot();
    // The slot is taken before the depth check, so the path reported is that of the refused
    // container. With the root counted, at most 8 containers are open at once.
    if (open_.size() == kMaxDepth)
      Fail(PathOf(open_.size()), Format(Msg(JsonMsg::TooDeep), kMaxDepth));
    slot = std::move(container);
    open_.push_back({&slot, limit});
    return true;
  }

  bool Close() {
    // The library matches the brackets; this only drops the innermost frame.
    open_.pop_back();
    return true;
  }

  // The path of the value at `depth`, 0 being the root: each open container above it
  // contributes the key or index of its newest value.
  std::string PathOf(size_t depth) const {
    // Example: with open frames root (last key "transportStreams"), an array of 3 elements and a
    // stream (last key "services"), PathOf(3) is "transportStreams[2].services".
    std::string path;
    for (size_t i = 0; i < depth; ++i) {
      const Json& c = *open_[i].value;
      path = c.is_object() ? Member(path, Members(c).back().first) : Element(path, c.size() - 1);
    }
    return path;
  }

  Json root_;
  std::vector<Frame> open_;  // at most kMaxDepth
  size_t services_ = 0;
};

Json Parse(std::string_view text) {
  Reader reader;
  // Every error reaches parse_error, which throws: a return means success.
  Json::sax_parse(text.begin(), text.end(), &reader);
  // The built tree is moved out of the reader, which is then discarded.
  return std::move(reader.Root());
}

// A value as a message shows it.
std::string Shown(const Json& v) {
  // Floats use the writer's text, so a message quotes them as the file shows them.
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_float()) return ExtendedToJsonText(v.get<long double>());
  return v.dump();
}

// Reads "0x" and 1 to 16 hex digits.
bool ParseHexText(const std::string& s, uint64_t& out) {
  // Only a lower-case "0x" is accepted, with digits of either case. At most 16 digits fit a uint64
  // exactly, so the shifts never lose a digit.
  if (s.size() < 3 || s.size() > 18 || s.compare(0, 2, "0x") != 0) return false;
  uint64_t v = 0;
  for (size_t i = 2; i < s.size(); ++i) {
    char c = s[i];
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    v = v << 4 | static_cast<uint64_t>(d);
  }
  out = v;
  return true;
}

int64_t ReadInt(const Json& v, const std::string& path, int64_t lo, int64_t hi) {
  bool inRange = false;
  int64_t value = 0;
  uint64_t hex = 0;
  if (v.is_number_integer()) {
    // Unsigned values above the signed range are above every field's range too.
    inRange = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(hi) : true;
    value = inRange ? v.get<int64_t>() : 0;
  } else if (v.is_string() && ParseHexText(v.get<std::string>(), hex)) {
    // Hex texts are unsigned, and one above `hi` is refused before it is cast to int64.
    inRange = hex <= static_cast<uint64_t>(hi);
    value = inRange ? static_cast<int64_t>(hex) : 0;
  } else {
    // Floats such as 5.0, and values of every other type, are refused as not being integers.
    Fail(path, Msg(JsonMsg::ExpectedInteger));
  }
  // Example: "0x10000" against 0..65535 is refused, and the message shows the text as it was
  // written.
  if (!inRange || value < lo || value > hi)
    Fail(path, Format(Msg(JsonMsg::OutOfRange), Shown(v).c_str(), static_cast<long long>(lo),
                      static_cast<long long>(hi)));
  return value;
}

bool ReadBool(const Json& v, const std::string& path) {
  if (!v.is_boolean()) Fail(path, Msg(JsonMsg::ExpectedBool));
  return v.get<bool>();
}

std::u16string ReadText(const Json& v, const std::string& path) {
  if (!v.is_string()) Fail(path, Msg(JsonMsg::ExpectedText));
  return Utf8ToUtf16(v.get<std::string>());  // the reader has checked the UTF-8
}

RawString ReadText8(const Json& v, const std::string& path) {
  bool lossless = true;
  // A character with no Windows-1252 form makes the conversion lossy, and the whole value is
  // refused.
  RawString out = WideToCp1252(ReadText(v, path), &lossless);
  if (!lossless) Fail(path, Format(Msg(JsonMsg::NotCp1252), v.get<std::string>().c_str()));
  return out;
}

// The "0x" form of ExtendedToJsonText: sign and exponent first.
std::string RawExtendedText(const uint8_t (&bits)[kExtendedBytes]) {
  std::string s = "0x";
  // Bytes go from index 9 down to 0, so the two sign-and-exponent bytes lead and the eight
  // significand bytes follow: 20 hex digits after "0x", 22 characters in all.
  for (size_t i = kExtendedBytes; i-- > 0;) s += HexDigits(bits[i], 2);
  return s;
}

long double ReadReal(const Json& v, const std::string& path) {
  // Any JSON number, integer or float, is taken as it is; only a text needs the hex form.
  if (v.is_number()) return v.get<long double>();
  uint64_t high = 0, low = 0;
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    // "0x" + 4 digits of sign and exponent + 16 digits of significand.
    if (s.size() == 22 && ParseHexText(s.substr(0, 6), high) && ParseHexText("0x" + s.substr(6), low)) {
      // The buffer covers the whole long double, so bytes beyond the 10 carried stay zero through
      // the memcpy.
      uint8_t bits[sizeof(long double)] = {};
      // low fills bytes 0..7, least significant first, and high fills bytes 8 and 9, the reverse
      // of RawExtendedText.
      for (size_t i = 0; i < 8; ++i) bits[i] = static_cast<uint8_t>(low >> (8 * i));
      bits[8] = static_cast<uint8_t>(high);
      bits[9] = static_cast<uint8_t>(high >> 8);
      long double out;
      std::memcpy(&out, bits, sizeof out);
      return out;
    }
  }
  // Any other type, and any text of another shape, is refused.
  Fail(path, Msg(JsonMsg::ExpectedNumber));
}

template <class T>
struct Choice {
  const char* name;
  T value;
};

template <class T, size_t N>
T ReadChoice(const Json& v, const std::string& path, const Choice<T> (&choices)[N]) {
  // Names match exactly, case included. The loop also collects the names for the message, which is
  // reached only when nothing matched.
  std::string names;
  for (const Choice<T>& c : choices) {
    if (v.is_string() && v.get<std::string>() == c.name) return c.value;
    names += std::string(names.empty() ? "" : ", ") + "\"" + c.name + "\"";
  }
  if (!v.is_string()) Fail(path, Format(Msg(JsonMsg::ExpectedOneOf), names.c_str()));
  Fail(path, Format(Msg(JsonMsg::NotOneOf), v.get<std::string>().c_str(), names.c_str()));
}

template <class T, size_t N>
const char* ChoiceName(T value, const Choice<T> (&choices)[N]) {
  for (const Choice<T>& c : choices)
    if (c.value == value) return c.name;
  // A value missing from the table writes the first choice's name.
  return choices[0].name;
}

// One JSON object with the keys it may have; each getter returns the key's value or,
// when the key is missing, the given default.
class Object {
 public:
  Object(const Json* j, std::string path, const std::vector<const char*>& keys, JsonMsg kind)
      : Object(j, std::move(path), keys, std::string(Msg(kind))) {}
  // `kind` says what the object is, for an unknown key ("eines Kabel-Transportstroms").
  Object(const Json* j, std::string path, const std::vector<const char*>& keys, const std::string& kind)
      : j_(j), path_(std::move(path)) {
    // A missing object (null pointer) makes every getter return its default.
    if (!j_) return;
    if (!j_->is_object()) Fail(path_, Msg(JsonMsg::ExpectedObject));
    for (const auto& [key, value] : j_->items()) {
      bool known = false;
      for (const char* k : keys) known = known || key == k;
      // An unknown key fails at its own path, such as "network.foo", with `kind` naming the
      // object.
      if (!known) Fail(Member(path_, key), Format(Msg(JsonMsg::UnknownKey), kind.c_str()));
    }
  }

  const Json* Find(const char* key) const {
    if (!j_) return nullptr;
    auto it = j_->find(key);
    return it == j_->end() ? nullptr : &*it;
  }
  bool Has(const char* key) const { return Find(key) != nullptr; }
  std::string Path(const char* key) const { return Member(path_, key); }

  template <class T>
  T Int(const char* key, T def, int64_t lo, int64_t hi) const {
    const Json* v = Find(key);
    // A missing key returns `def` as given, without the range check that read values go through.
    return v ? static_cast<T>(ReadInt(*v, Path(key), lo, hi)) : def;
  }
  // The whole range of the field's type.
  template <class T>
  T Int(const char* key, T def) const {
    return Int<T>(key, def, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  }
  bool Bool(const char* key, bool def) const {
    const Json* v = Find(key);
    return v ? ReadBool(*v, Path(key)) : def;
  }
  std::u16string Text(const char* key, const std::u16string& def) const {
    const Json* v = Find(key);
    return v ? ReadText(*v, Path(key)) : def;
  }
  RawString Text8(const char* key, const RawString& def) const {
    const Json* v = Find(key);
    return v ? ReadText8(*v, Path(key)) : def;
  }
  long double Real(const char* key, long double def) const {
    const Json* v = Find(key);
    return v ? ReadReal(*v, Path(key)) : def;
  }
  template <class T, size_t N>
  T Pick(const char* key, T def, const Choice<T> (&choices)[N]) const {
    const Json* v = Find(key);
    return v ? ReadChoice(*v, Path(key), choices) : def;
  }
  // The elements of an array (none when the key is missing).
  std::vector<const Json*> Array(const char* key) const {
    std::vector<const Json*> out;
    const Json* v = Find(key);
    if (!v) return out;
    // A key whose value is not an array fails at the key's path.
    if (!v->is_array()) Fail(Path(key), Msg(JsonMsg::ExpectedArray));
    for (const Json& e : *v) out.push_back(&e);
    return out;
  }

 private:
  const Json* j_;
  std::string path_;
};

// ---------------------------------------------------------------- the fields

const Choice<TNetworkType> kNetworkTypes[] = {{"cable", TNetworkType::Cable},
                                              {"terrestrial", TNetworkType::Terrestrial}};
const Choice<TLcnVariant> kVariants[] = {{"EACEM", TLcnVariant::EACEM},
                                         {"ITC", TLcnVariant::ITC},
                                         {"NorDigV1", TLcnVariant::NorDigV1},
                                         {"NorDigV2", TLcnVariant::NorDigV2}};

constexpr int kMaxLcn = 16383;
constexpr int kMaxListId = 255;
constexpr size_t kMaxListName = 255;

// Every key a service object may have; Object refuses any other key.
const std::vector<const char*> kServiceKeys = {
    "name",    "id",       "type",    "visible",  "lcn",           "hdLcn",           "channelList",       "ident",
    "auto",    "moduleName", "moduleNr", "channel", "origServiceId", "origServiceName", "origServiceNameUni"};

// Keys every stream has besides its delivery system's fields.
constexpr const char* kSystemKey = "system";
// The "system" key is added separately in ReadStream, after the system's own field keys.
const std::vector<const char*> kStreamKeys = {"ident", "auto", "services"};

// The keys of a record with fields `fields` (and `more`).
std::vector<const char*> KeysOf(const TFieldList& fields, const std::vector<const char*>& more) {
  std::vector<const char*> keys;
  for (const TField& f : fields) keys.push_back(f.Key);
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

// ---------------------------------------------------------------- JSON -> project

void ReadService(const Object& o, TServiceList& list, size_t index) {
  // The caller has appended a placeholder at `index`. Its values are the defaults for every
  // missing key, and the new record replaces it at the end.
  const TServiceData& added = *list[index];
  auto s = std::make_unique<TServiceData>(o.Text8("moduleName", added.ModuleName()),
                                          o.Int<int32_t>("moduleNr", added.ModuleNr()),
                                          o.Int<int32_t>("channel", added.Channel()));
  const std::u16string name = o.Text("name", added.ServiceName());
  s->SetServiceName(name);
  // As a name typed into the grid, which writes both original names too.
  const bool named = o.Has("name");
  // Example: a service with the name "X" and neither original-name key gets "X" as both original
  // names, the Windows-1252 one converted from the name. Without "name", both originals keep the
  // placeholder's values.
  s->SetOrgServiceNameUni(o.Text("origServiceNameUni", named ? name : added.OrgServiceNameUni()));
  s->SetOrgServiceName(o.Text8("origServiceName", named ? WideToCp1252(name) : added.OrgServiceName()));
  s->SetIdent(o.Text("ident", added.Ident()));
  s->SetAuto(o.Int<int32_t>("auto", added.Auto()));
  s->SetServiceID(o.Int<uint16_t>("id", added.ServiceID()));
  s->SetOrgServiceID(o.Int<uint16_t>("origServiceId", added.OrgServiceID()));
  s->SetServiceType(o.Int<uint8_t>("type", added.ServiceType()));
  s->SetVisible(o.Bool("visible", added.Visible()));
  // LCNs are read within 0..kMaxLcn. A channel list of -1 is allowed in addition to 0..kMaxListId.
  s->SetLogicalNumber(o.Int<int32_t>("lcn", added.LogicalNumber(), 0, kMaxLcn));
  s->SetHDSimulLogicalNumber(o.Int<int32_t>("hdLcn", added.HDSimulLogicalNumber(), 0, kMaxLcn));
  s->SetChannelListID(o.Int<int32_t>("channelList", added.ChannelListID(), -1, kMaxListId));
  list[index] = std::move(s);
}

// The fields of one record, each from its key or, when missing, as the record has it.
void ReadFields(const Object& o, void* record, const TFieldList& fields) {
  for (const TField& f : fields) {
    // A missing key leaves the record's own value untouched.
    if (!o.Has(f.Key)) continue;
    switch (f.Kind) {
      case TFieldKind::ID:
      case TFieldKind::Byte:
      // The integer kinds are read as int64 within the field's own Min..Max and handed over as
      // long double.
      case TFieldKind::Code: f.Set(record, static_cast<long double>(o.Int<int64_t>(f.Key, 0, f.Min, f.Max))); break;
      case TFieldKind::Decimal: f.Set(record, o.Real(f.Key, 0)); break;
      case TFieldKind::Numbers: {
        std::vector<long double> numbers;
        const std::vector<const Json*> items = o.Array(f.Key);
        for (size_t i = 0; i < items.size(); ++i) numbers.push_back(ReadReal(*items[i], Element(o.Path(f.Key), i)));
        f.SetNumbers(record, std::move(numbers));
        break;
      }
      case TFieldKind::Records: {
        const std::vector<const Json*> items = o.Array(f.Key);
        // Each element appends a new nested record. That record is read, recursively, against the
        // nested field list alone.
        for (size_t i = 0; i < items.size(); ++i)
          ReadFields(Object(items[i], Element(o.Path(f.Key), i), KeysOf(*f.Nested, {}), JsonMsg::KindElement),
                     f.Append(record), *f.Nested);
        break;
      }
    }
  }
}

// A stream of the network's default delivery system, or of the one its "system" names.
std::unique_ptr<TTransportStreamData> ReadStream(const Json* j, const std::string& path, TNetworkType network) {
  const std::vector<const TDeliverySystem*> systems = DeliverySystemsOf(network);
  // The network type's first system is the default when "system" is missing.
  const TDeliverySystem* system = systems.front();
  // The system must be known before the Object is built, because the allowed keys are that
  // system's fields. A j that is not an object skips this step and is refused by the Object.
  if (j && j->is_object()) {
    if (auto it = j->find(kSystemKey); it != j->end()) {
      std::string names;
      const TDeliverySystem* named = nullptr;
      for (const TDeliverySystem* s : systems) {
        // Only the network type's own systems are compared, by exact name, so a system of the
        // other network type is refused.
        if (it->is_string() && it->get<std::string>() == s->Name()) named = s;
        names += std::string(names.empty() ? "" : ", ") + "\"" + s->Name() + "\"";
      }
      const std::string at = Member(path, kSystemKey);
      if (!it->is_string()) Fail(at, Format(Msg(JsonMsg::ExpectedOneOf), names.c_str()));
      if (!named) Fail(at, Format(Msg(JsonMsg::NotOneOf), it->get<std::string>().c_str(), names.c_str()));
      system = named;
    }
  }
  std::vector<const char*> more = kStreamKeys;
  more.push_back(kSystemKey);
  // The system's Noun names the object in an unknown-key message.
  const Object o(j, path, KeysOf(system->Fields(), more), system->Noun());

  std::unique_ptr<TTransportStreamData> r = system->NewStream();
  // The stream's ident is read before its services, because their placeholders copy it.
  r->SetIdent(o.Text("ident", r->Ident()));
  r->SetAuto(o.Int<int32_t>("auto", r->Auto()));
  ReadFields(o, static_cast<TTransportStreamData*>(r.get()), system->Fields());

  TServiceList& list = r->ServiceList();
  const std::vector<const Json*> services = o.Array("services");
  for (size_t i = 0; i < services.size(); ++i) {
    // What a service added in the grid starts with: the stream's ident, the "TV" preset.
    auto added = std::make_unique<TServiceData>();
    added->SetIdent(r->Ident());
    added->SetServiceType(kNewServiceType);
    list.push_back(std::move(added));
    // Reading over the placeholder means a service with no "ident" or "type" keeps the stream's
    // ident or the "TV" preset, which is what ServiceJson assumes when it leaves them out.
    ReadService(Object(services[i], Element(o.Path("services"), i), kServiceKeys, JsonMsg::KindService), list,
                list.size() - 1);
  }
  return r;
}

void ReadChannelLists(TNitProject& project, const Object& top) {
  const std::vector<const Json*> lists = top.Array("channelLists");
  // Lists with the id -1 may repeat; any other id may appear only once.
  std::set<int32_t> ids;
  for (size_t i = 0; i < lists.size(); ++i) {
    const Object o(lists[i], Element("channelLists", i), {"id", "name", "country"}, JsonMsg::KindChannelList);
    auto list = std::make_unique<TChListData>();
    list->SetListID(o.Int<int32_t>("id", list->ListID(), -1, kMaxListId));
    if (list->ListID() >= 0 && !ids.insert(list->ListID()).second)
      Fail(o.Path("id"), Format(Msg(JsonMsg::EarlierListId), list->ListID()));
    list->SetListName(o.Text("name", list->ListName()));
    // The limit counts UTF-16 units of the name.
    if (list->ListName().size() > kMaxListName)
      Fail(o.Path("name"), Format(Msg(JsonMsg::NameTooLong), kMaxListName));
    if (const Json* c = o.Find("country")) {
      if (c->is_number_integer()) {
        // An integer country is taken as the packed code itself, any 32-bit value.
        list->SetCountryCode(static_cast<uint32_t>(ReadInt(*c, o.Path("country"), 0, UINT32_MAX)));
      } else {
        // Three characters below U+0100, first in bits 23..16; an empty text is none.
        const std::u16string code = ReadText(*c, o.Path("country"));
        const uint32_t packed = PackCountryCode(code);
        // A text must be empty, or three characters whose packed code has all three bytes
        // non-zero.
        const bool valid = code.empty() || (code.size() == 3 && (packed >> 16) != 0 && (packed >> 8 & 0xFF) != 0 &&
                                            (packed & 0xFF) != 0);
        if (!valid) Fail(o.Path("country"), Format(Msg(JsonMsg::NotCountryCode), c->get<std::string>().c_str()));
        list->SetCountryCode(packed);
      }
    }
    project.ChannelLists.push_back(std::move(list));
  }
}

// ---------------------------------------------------------------- editor -> JSON

// A text as written, within the length that reading accepts.
std::string Bounded(std::string utf8, const std::string& path) {
  // Writing refuses what reading would refuse, so every written file reads back.
  if (utf8.size() > kMaxTextBytes) FailTooLong(path, JsonMsg::AText);
  return utf8;
}

// UTF-16 to UTF-8 for JSON, which cannot carry a lone surrogate.
std::string JsonText(const std::u16string& s, const std::string& path) {
  for (size_t i = 0; i < s.size(); ++i) {
    const bool high = s[i] >= 0xD800 && s[i] <= 0xDBFF;
    const bool low = s[i] >= 0xDC00 && s[i] <= 0xDFFF;
    // A high surrogate followed by a low one is a pair, and both are skipped; any other surrogate
    // fails. Example: 0xD83D 0xDE00 passes, while 0xD83D at the end of the text fails.
    if (high && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) ++i;
    else if (high || low) Fail(path, Msg(JsonMsg::LoneSurrogate));
  }
  return Bounded(Utf16ToUtf8(s), path);
}

std::string JsonText8(const RawString& s, const std::string& path) { return Bounded(Utf16ToUtf8(Cp1252ToWide(s)), path); }

Json IdJson(uint16_t id) { return Hex0x(id, 4); }

Json RealJson(long double v) {
  std::string text = ExtendedToJsonText(v);
  // Unlike a plain number, the "0x" text keeps a value whose decimal form would not read back bit
  // for bit.
  return text.rfind("0x", 0) == 0 ? Json(text) : Json(v);
}

Json CountryJson(uint32_t code) {
  if (code == 0) return "";
  std::string letters;
  for (int shift = 16; shift >= 0; shift -= 8) letters += static_cast<char>((code >> shift) & 0xFF);
  // Letters are written only when bits 31..24 are zero and all three characters are printable
  // ASCII. Any other code is written as the number, which reading takes as it is.
  bool printable = (code >> 24) == 0;
  for (char c : letters) printable = printable && c >= 0x20 && c <= 0x7E;
  return printable ? Json(letters) : Json(code);
}

Json ServiceJson(const TServiceData& s, const std::u16string& streamIdent, const std::string& path) {
  // The first seven keys are always written; the keys after them mirror ReadService's defaults, so
  // reading them back restores the same values.
  Json j = Json::object();
  j["name"] = JsonText(s.ServiceName(), Member(path, "name"));
  j["id"] = IdJson(s.ServiceID());
  j["type"] = s.ServiceType();
  j["visible"] = s.Visible();
  j["lcn"] = s.LogicalNumber();
  j["hdLcn"] = s.HDSimulLogicalNumber();
  j["channelList"] = s.ChannelListID();
  // The rest only where it differs from what reading would assume.
  const TServiceData fresh;
  // On reading, a service's ident defaults to its stream's ident, so it is written only when it
  // differs.
  if (s.Ident() != streamIdent) j["ident"] = JsonText(s.Ident(), Member(path, "ident"));
  if (s.Auto() != fresh.Auto()) j["auto"] = s.Auto();
  if (s.ModuleName() != fresh.ModuleName()) j["moduleName"] = JsonText8(s.ModuleName(), Member(path, "moduleName"));
  if (s.ModuleNr() != fresh.ModuleNr()) j["moduleNr"] = s.ModuleNr();
  if (s.Channel() != fresh.Channel()) j["channel"] = s.Channel();
  if (s.OrgServiceID() != fresh.OrgServiceID()) j["origServiceId"] = IdJson(s.OrgServiceID());
  // On reading, the original names default to forms of the name, so they are written only when
  // they differ from those forms.
  if (s.OrgServiceName() != WideToCp1252(s.ServiceName())) j["origServiceName"] = JsonText8(s.OrgServiceName(), Member(path, "origServiceName"));
  if (s.OrgServiceNameUni() != s.ServiceName())
    j["origServiceNameUni"] = JsonText(s.OrgServiceNameUni(), Member(path, "origServiceNameUni"));
  return j;
}

// The fields of one record; a field marked OmitZero only when it is not 0.
void WriteFields(Json& j, const void* record, const TFieldList& fields, const std::string& path) {
  for (const TField& f : fields) {
    switch (f.Kind) {
      case TFieldKind::ID: {
        // ID, Byte and Code fields marked OmitZero leave a zero out. Decimal, Numbers and Records
        // fields are always written.
        const auto v = static_cast<uint16_t>(f.Get(record));
        if (!(f.OmitZero && v == 0)) j[f.Key] = IdJson(v);
        break;
      }
      case TFieldKind::Byte:
      case TFieldKind::Code: {
        const auto v = static_cast<int64_t>(f.Get(record));
        if (!(f.OmitZero && v == 0)) j[f.Key] = v;
        break;
      }
      case TFieldKind::Decimal: j[f.Key] = RealJson(f.Get(record)); break;
      case TFieldKind::Numbers: {
        Json numbers = Json::array();
        for (long double v : f.GetNumbers(record)) numbers.push_back(RealJson(v));
        j[f.Key] = std::move(numbers);
        break;
      }
      case TFieldKind::Records: {
        const size_t n = f.Count(record);
        // The same element limit as reading, checked before any item is built.
        if (n > kMaxElements) FailTooMany(Member(path, f.Key), kOtherArrays);
        Json items = Json::array();
        for (size_t i = 0; i < n; ++i) {
          Json item = Json::object();
          WriteFields(item, f.At(record, i), *f.Nested, Element(Member(path, f.Key), i));
          items.push_back(std::move(item));
        }
        j[f.Key] = std::move(items);
        break;
      }
    }
  }
}

// `servicesSoFar` counts the services of all streams written.
Json StreamJson(const TNitProject& project, size_t index, const std::string& path, size_t& servicesSoFar) {
  const TTransportStreamData& r = *project.Streams[index];
  const TDeliverySystem& system = DeliverySystemOf(r);
  const std::string servicesPath = Member(path, "services");
  // As in the Reader, both the stream's own count and the running total over all streams are
  // checked.
  if (r.ServiceList().size() > kMaxServices) FailTooMany(servicesPath, kServicesLimit);
  servicesSoFar += r.ServiceList().size();
  if (servicesSoFar > kMaxServices) FailTooManyServices(servicesPath);
  Json j = Json::object();
  // A stream of the network's default system does not say so.
  if (&system != DeliverySystemsOf(project.NetworkType).front()) j[kSystemKey] = system.Name();
  WriteFields(j, static_cast<const TTransportStreamData*>(&r), system.Fields(), path);
  // An empty ident and an auto of 0 are left out.
  if (!r.Ident().empty()) j["ident"] = JsonText(r.Ident(), Member(path, "ident"));
  if (r.Auto() != 0) j["auto"] = r.Auto();
  Json services = Json::array();
  for (size_t i = 0; i < r.ServiceList().size(); ++i)
    services.push_back(ServiceJson(*r.ServiceList()[i], r.Ident(), Element(servicesPath, i)));
  j["services"] = std::move(services);
  return j;
}

// Pretty printing: objects and arrays of plain values stay on one line, so that one
// service is one line of a diff.
void Write(std::string& out, const Json& j, int depth) {
  // Floats take the ExtendedToJsonText form rather than the library's dump.
  if (j.is_number_float()) {
    out += ExtendedToJsonText(j.get<long double>());
    return;
  }
  if (!j.is_structured()) {
    out += j.dump();  // holds no float
    return;
  }
  const bool object = j.is_object();
  if (j.empty()) {
    out += object ? "{}" : "[]";
    return;
  }
  // The root always spreads over several lines. A deeper container whose elements are all scalars
  // stays on one line, with its items separated by ", ".
  bool oneLine = depth > 0;
  for (const Json& e : j) oneLine = oneLine && !e.is_structured();
  const std::string inner = "\n" + std::string(2 * (depth + 1), ' ');
  out += object ? '{' : '[';
  bool first = true;
  for (const auto& item : j.items()) {
    if (!first) out += ',';
    out += oneLine ? (first ? "" : " ") : inner;
    // The key is dumped as a Json string so that it comes out escaped.
    if (object) out += Json(item.key()).dump() + ": ";
    Write(out, item.value(), depth + 1);
    first = false;
  }
  // A multi-line container closes on its own line, at its parent's indent.
  if (!oneLine) out += "\n" + std::string(2 * depth, ' ');
  out += object ? '}' : ']';
}

}  // namespace

std::string ExtendedToJsonText(long double value) {
  uint8_t bits[kExtendedBytes];
  // The 10 bytes kept from the value are what a round trip must reproduce.
  std::memcpy(bits, &value, kExtendedBytes);
  if (std::isfinite(value)) {
    char text[64];
    // At least the digits before the point, so that 490 is written 490.0, not 4.9e+02.
    const int whole = std::fabs(value) >= 1 ? static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1 : 1;
    const int first = std::clamp(whole, 1, std::numeric_limits<long double>::max_digits10);
    // Each precision is tried, from the count of whole digits up to max_digits10, and the first
    // %Lg text that strtold reads back to the same 10 bytes is kept. Example: 490 has 3 whole
    // digits; "%.3Lg" gives "490", which reads back exactly, so the result is "490.0".
    for (int digits = first; digits <= std::numeric_limits<long double>::max_digits10; ++digits) {
      std::snprintf(text, sizeof text, "%.*Lg", digits, value);
      const long double back = std::strtold(text, nullptr);
      if (std::memcmp(&back, bits, kExtendedBytes) != 0) continue;
      std::string s = text;
      // A text with neither a point nor an exponent gets ".0", so the JSON reader takes it as a
      // float again.
      if (s.find_first_of(".e") == std::string::npos) s += ".0";
      return s;
    }
  }
  // Infinities, NaNs and any value with no decimal text that reads back exactly take the hex form.
  return RawExtendedText(bits);
}

TNitProject ProjectFromJson(std::string_view text) {
  const Json root = Parse(text);
  // Missing sections become null Objects, so the whole project may come from TNitProject's
  // defaults.
  const Object top(&root, "", {"network", "options", "channelLists", "transportStreams", "rowOrder", "selectedRow"},
                   JsonMsg::KindProject);
  TNitProject p;

  const Object net(top.Find("network"), "network", {"type", "name", "id", "version"}, JsonMsg::KindNetwork);
  // The network type is read first, because ReadStream picks its systems from it.
  p.NetworkType = net.Pick("type", p.NetworkType, kNetworkTypes);
  p.NetworkName = net.Text("name", p.NetworkName);
  p.NetworkID = net.Int<uint16_t>("id", p.NetworkID);
  // The version number is read within 0..31.
  p.VersionNumber = net.Int<uint8_t>("version", p.VersionNumber, 0, 31);

  const Object opt(top.Find("options"), "options", {"serviceLists", "logicalChannels", "hdSimulcast", "variant"},
                   JsonMsg::KindOptions);
  p.AddSLDs = opt.Bool("serviceLists", p.AddSLDs);
  p.AddLCDs = opt.Bool("logicalChannels", p.AddLCDs);
  p.AddHDSimulLCN = opt.Bool("hdSimulcast", p.AddHDSimulLCN);
  // hdSimulcast may be true only together with logicalChannels; this is checked after both are
  // read.
  if (p.AddHDSimulLCN && !p.AddLCDs) Fail(opt.Path("hdSimulcast"), Msg(JsonMsg::NeedsLogicalChannels));
  p.Variant = opt.Pick("variant", p.Variant, kVariants);

  ReadChannelLists(p, top);
  const std::vector<const Json*> streams = top.Array("transportStreams");
  for (size_t i = 0; i < streams.size(); ++i)
    p.Streams.push_back(ReadStream(streams[i], Element("transportStreams", i), p.NetworkType));

  // With no streams, `last` is -1, so any rowOrder entry fails its range check and selectedRow
  // accepts only -1.
  const int64_t last = static_cast<int64_t>(p.Streams.size()) - 1;
  // This is the order used when rowOrder is missing.
  p.RowOrder = CompleteRowOrder({}, p.Streams.size());
  if (top.Has("rowOrder")) {
    std::vector<int32_t> order;
    const std::vector<const Json*> rows = top.Array("rowOrder");
    for (size_t i = 0; i < rows.size(); ++i)
      order.push_back(static_cast<int32_t>(ReadInt(*rows[i], Element("rowOrder", i), 0, last)));
    // Only an order that CompleteRowOrder returns unchanged is taken; any other order fails with
    // the editor's row-order message.
    if (CompleteRowOrder(order, p.Streams.size()) != order)
      Fail("rowOrder", Format(EditorMessages().CText(EditorMsg::strsRowOrder), p.Streams.size()));
    p.RowOrder = std::move(order);
  }
  p.SelectedRow = top.Int<int32_t>("selectedRow", -1, -1, last);
  return p;
}

std::string ProjectToJson(const TNitProject& project) {
  Json root = Json::object();
  Json& net = root["network"];
  // The network and options sections are always written in full.
  net["type"] = ChoiceName(project.NetworkType, kNetworkTypes);
  net["name"] = JsonText(project.NetworkName, "network.name");
  net["id"] = IdJson(project.NetworkID);
  net["version"] = project.VersionNumber;

  Json& opt = root["options"];
  opt["serviceLists"] = project.AddSLDs;
  opt["logicalChannels"] = project.AddLCDs;
  opt["hdSimulcast"] = project.AddHDSimulLCN;
  opt["variant"] = ChoiceName(project.Variant, kVariants);

  // The same element limit reading applies, checked before any list is built.
  if (project.ChannelLists.size() > kMaxElements) FailTooMany("channelLists", LimitOf("channelLists"));
  Json lists = Json::array();
  for (size_t i = 0; i < project.ChannelLists.size(); ++i) {
    const TChListData& l = *project.ChannelLists[i];
    Json j = Json::object();
    j["id"] = l.ListID();
    j["name"] = JsonText(l.ListName(), Member(Element("channelLists", i), "name"));
    j["country"] = CountryJson(l.CountryCode());
    lists.push_back(std::move(j));
  }
  root["channelLists"] = std::move(lists);

  // The row order lists each stream once, so its length is the stream count.
  if (project.Streams.size() > kMaxElements) FailTooMany("transportStreams", LimitOf("transportStreams"));
  // The order is completed against the stream count and written only when it differs from 0, 1, 2
  // and so on, the order reading assumes when the key is missing.
  const std::vector<int32_t> rows = CompleteRowOrder(project.RowOrder, project.Streams.size());
  Json streams = Json::array();
  bool listOrder = true;
  // A running total of services over all streams, for StreamJson's limit check.
  size_t services = 0;
  for (size_t i = 0; i < project.Streams.size(); ++i) {
    streams.push_back(StreamJson(project, i, Element("transportStreams", i), services));
    listOrder = listOrder && rows[i] == static_cast<int32_t>(i);
  }
  root["transportStreams"] = std::move(streams);
  if (!listOrder) root["rowOrder"] = rows;
  // A negative SelectedRow is left out, which matches reading's default of -1.
  if (project.SelectedRow >= 0) root["selectedRow"] = project.SelectedRow;

  std::string out;
  Write(out, root, 0);
  return out + "\n";
}

void ProjectFromJson(TNitEditor& editor, std::string_view text) {
  editor.SetProject(ProjectFromJson(text));
  editor.NIT().Delete();
  // ResetModified comes after SetProject and the NIT's Delete, so it is the last of the three
  // steps.
  editor.ResetModified();
}

std::string ProjectToJson(const TNitEditor& editor) { return ProjectToJson(editor.Project()); }

}  // namespace quillon::cli
