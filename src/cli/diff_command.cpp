/*
 * Formats a project diff for the diff command, as text or as JSON. The text report names each
 * change's place through Where. It writes one "old → new" line per field of a changed record and
 * one summary line for an added or removed record, with values shown as the editor's grids show
 * them through ValueText. The JSON report writes each value as the project's JSON form does,
 * through ValueJson, and wraps the changes with the flags same and versionUnchanged. Both reports
 * walk diff.Changes in the order the diff holds them.
 */
#include "cli/diff_command.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/json_project.h"
#include "delivery/delivery_system.h"
#include "delivery/stream_fields.h"
#include "editor/stream_grid.h"
#include "platform/hex.h"
#include "platform/text.h"
#include "vocabulary/countries.h"
#include "vocabulary/dvb_text.h"
#include "vocabulary/number_text.h"
#include "vocabulary/si_values.h"

namespace quillon::cli {
namespace {

using Json = nlohmann::ordered_json;

const char* Msg(DiffMsg id) { return DiffMessages().CText(id); }
std::string U8(const std::u16string& text) { return Utf16ToUtf8(text); }

// Where a change is: "Netzwerk", "Kanalliste 3", "TS-ID 0x0001 Org ID 0x0085".
std::string Where(const TDiffChange& c) {
  // Both ids are formatted up front, although only the stream and service places use them.
  const std::string tsid = Hex0x(c.TSID, 4), onid = Hex0x(c.OrgNetID, 4);
  switch (c.Scope) {
    case TDiffScope::Network: return Msg(DiffMsg::Network);
    case TDiffScope::Options: return Msg(DiffMsg::Options);
    case TDiffScope::ChannelList: return Format(Msg(DiffMsg::ChannelList), c.ListID);
    case TDiffScope::Stream: return Format(Msg(DiffMsg::Stream), tsid.c_str(), onid.c_str());
    case TDiffScope::Service:
      return Format(Msg(DiffMsg::Service), tsid.c_str(), onid.c_str(), Hex0x(c.ServiceID, 4).c_str());
  }
  // Reached only for a scope outside the five cases.
  return {};
}

// Display names for the variant values 0 to 3, in the same order as kVariantKeys.
const char* const kVariantNames[] = {"EACEM", "ITC", "NorDig V1", "NorDig V2"};
const char* const kVariantKeys[] = {"EACEM", "ITC", "NorDigV1", "NorDigV2"};  // the JSON form's

// Any value that converts to an index of 4 or more gives "?".
const char* VariantText(long double v, const char* const (&names)[4]) {
  const auto i = static_cast<size_t>(v);
  return i < 4 ? names[i] : "?";
}

// At least `decimals` places, and as many more as the value needs to be shown as it is
// (up to 9): a change of 100 Hz goes into the NIT although the grid shows whole kHz.
std::string Decimals(long double v, int decimals) {
  // The loop adds places until rounding at that many places gives the value back within a relative
  // 1e-12, or until 9 places are reached. Example: 490.0001 at 3 places rounds to 490.000, which
  // misses by 0.0001, but matches at 4, so it is shown with four places. A non-finite value stops
  // at once.
  const double value = static_cast<double>(v);
  for (double scale = std::pow(10.0, decimals); decimals < 9; ++decimals, scale *= 10.0)
    if (!std::isfinite(value) || std::abs(std::nearbyint(value * scale) / scale - value) <= 1e-12 * std::abs(value))
      break;
  return U8(DecimalText(value, decimals));
}

// A value as the grids and `info` show it; decimals with `decimals` digits.
std::string ValueText(const TDiffField& field, const std::optional<TDiffValue>& value, int decimals) {
  // A missing side, such as the old value of an added field, shows as a dash.
  if (!value) return "—";
  const long double n = value->Number;
  switch (field.Type) {
    case TDiffType::Text: return Format(Msg(DiffMsg::Quoted), U8(StripHexTags(StripControlChars(value->Text), false)).c_str());
    case TDiffType::Flag: return Msg(n != 0 ? DiffMsg::Yes : DiffMsg::No);
    case TDiffType::Integer:
      // A negative channel list number shows as the "none" text rather than as a number.
      if (field.Key == "channelList" && n < 0) return Msg(DiffMsg::NoList);
      return std::to_string(static_cast<int64_t>(n));
    case TDiffType::Position: return std::to_string(static_cast<int64_t>(n));
    case TDiffType::ID: return Hex0x(static_cast<uint16_t>(n), 4);
    case TDiffType::ServiceType:
      return Format("%u (%s)", static_cast<unsigned>(n), U8(ServiceTypeText(static_cast<uint8_t>(n))).c_str());
    case TDiffType::Country: return U8(CountryCodeDisplayText(static_cast<uint32_t>(n)));
    case TDiffType::Variant: return VariantText(n, kVariantNames);
    case TDiffType::NetworkType:
      return Msg(static_cast<TNetworkType>(n) == TNetworkType::Cable ? DiffMsg::Cable : DiffMsg::Terrestrial);
    case TDiffType::System: return DeliverySystemOf(static_cast<TDeliveryKind>(n)).Name();
    case TDiffType::Field: break;
  }
  // Only TDiffType::Field values get here; their Field pointer must be set, and its kind decides
  // the format.
  const TField& f = *value->Field;
  switch (f.Kind) {
    case TFieldKind::Decimal: return Decimals(n, decimals);
    case TFieldKind::Numbers: {
      // As the cells dialog lists them.
      std::string text;
      // The numbers are joined with "; ", and each one gets the places it needs on its own.
      for (long double v : value->Numbers) text += (text.empty() ? "" : "; ") + Decimals(v, decimals);
      return text;
    }
    case TFieldKind::Records: return std::to_string(static_cast<int64_t>(n));
    // Any other field kind leaves the text to FieldValueText.
    default: return U8(FieldValueText(f, n));
  }
}

// "old → new"; decimals that differ beyond the grid's three places get the places that
// tell them apart.
std::string ChangeLine(const std::string& where, const TDiffField& f) {
  std::string before, after;
  // Decimals already gives each value the places it needs, up to 9. Raising the minimum past 9 is
  // what tells apart values that differ only further down, up to 12 places. If the two texts never
  // differ, the 12-place texts are used. Values that are not decimal do not depend on `decimals`
  // and give the same texts on every pass.
  for (int decimals = 3; decimals <= 12; ++decimals) {
    before = ValueText(f, f.Old, decimals);
    after = ValueText(f, f.New, decimals);
    if (before != after) break;
  }
  return Format(Msg(DiffMsg::Changed), where.c_str(), f.Key.c_str(), before.c_str(), after.c_str());
}

const TDiffField* Find(const std::vector<TDiffField>& fields, const std::string& key) {
  for (const TDiffField& f : fields)
    if (f.Key == key) return &f;
  return nullptr;
}

// What an added or removed record was, in a few words: a stream as `info` shows it (its
// system, frequency and the fields of the summary), a service by name, channel number and
// type, a channel list by name and country.
std::string Summary(const TDiffChange& c) {
  const bool added = c.Kind == TDiffKind::Added;
  // Reads New for an added record and Old for a removed one, the side that holds the record's
  // values.
  const auto value = [added](const TDiffField& f) { return added ? f.New : f.Old; };
  std::vector<std::string> parts;
  // Adds a part only when the change carries the key, with `unit` after a space.
  const auto show = [&](const char* key, const char* unit = nullptr) {
    if (const TDiffField* f = Find(c.Fields, key))
      parts.push_back(ValueText(*f, value(*f), 3) + (unit ? std::string(" ") + unit : ""));
  };
  switch (c.Scope) {
    case TDiffScope::Stream: {
      show("system");
      show("frequency", "MHz");
      // The stream's fields marked InSummary, ordered by GridOrder; stable_sort keeps the order of
      // c.Fields among fields with equal GridOrder.
      std::vector<const TDiffField*> summary;
      for (const TDiffField& f : c.Fields)
        if (f.Type == TDiffType::Field && value(f)->Field->InSummary) summary.push_back(&f);
      std::stable_sort(summary.begin(), summary.end(), [&](const TDiffField* a, const TDiffField* b) {
        return value(*a)->Field->GridOrder < value(*b)->Field->GridOrder;
      });
      for (const TDiffField* f : summary) {
        const TField& field = *value(*f)->Field;
        parts.push_back(ValueText(*f, value(*f), 3) + (field.Unit ? std::string(" ") + field.Unit : ""));
      }
      break;
    }
    case TDiffScope::Service:
      show("name");
      if (const TDiffField* lcn = Find(c.Fields, "lcn"))
        parts.push_back(Format(Msg(DiffMsg::Channel), static_cast<int>(value(*lcn)->Number)));
      if (const TDiffField* type = Find(c.Fields, "type"))
        parts.push_back(U8(ServiceTypeText(static_cast<uint8_t>(value(*type)->Number))));
      break;
    case TDiffScope::ChannelList:
      show("name");
      show("country");
      break;
    case TDiffScope::Network:
    case TDiffScope::Options: break;
  }
  std::string text;
  // Parts are joined with two spaces; a record with none of the keys summarises to an empty text.
  for (const std::string& p : parts) text += (text.empty() ? "" : "  ") + p;
  return text;
}

// ---------------------------------------------------------------- JSON

Json Real(long double v) {
  const std::string text = ExtendedToJsonText(v);
  // A value whose decimal text would not read back as the same bits keeps the "0x" text as a JSON
  // string. Any other value goes out as a double.
  return text.rfind("0x", 0) == 0 ? Json(text) : Json(static_cast<double>(v));
}

Json CountryJson(uint32_t code) {
  // Zero is written as an empty text. Any other code becomes three characters from its three low
  // bytes, bits 23..16 first.
  if (code == 0) return "";
  std::string letters;
  for (int shift = 16; shift >= 0; shift -= 8) letters += static_cast<char>((code >> shift) & 0xFF);
  return letters;
}

// A value as the JSON form of a project writes it.
Json ValueJson(TDiffType type, const TDiffValue& value) {
  // Texts go out as UTF-8, IDs as "0x" with four hex digits, and network type and variant as the
  // JSON form's keys. Field values follow their field's kind, with Decimal and Numbers going
  // through Real.
  const long double n = value.Number;
  switch (type) {
    case TDiffType::Text: return U8(value.Text);
    case TDiffType::Flag: return n != 0;
    case TDiffType::Integer:
    case TDiffType::ServiceType:
    case TDiffType::Position: return static_cast<int64_t>(n);
    case TDiffType::ID: return Hex0x(static_cast<uint16_t>(n), 4);
    case TDiffType::Country: return CountryJson(static_cast<uint32_t>(n));
    case TDiffType::Variant: return VariantText(n, kVariantKeys);
    case TDiffType::NetworkType:
      return static_cast<TNetworkType>(n) == TNetworkType::Cable ? "cable" : "terrestrial";
    case TDiffType::System: return DeliverySystemOf(static_cast<TDeliveryKind>(n)).Name();
    case TDiffType::Field: break;
  }
  switch (value.Field->Kind) {
    case TFieldKind::ID: return Hex0x(static_cast<uint16_t>(n), 4);
    case TFieldKind::Decimal: return Real(n);
    case TFieldKind::Numbers: {
      Json list = Json::array();
      for (long double v : value.Numbers) list.push_back(Real(v));
      return list;
    }
    default: return static_cast<int64_t>(n);
  }
}

// The JSON names of the scopes; an unknown scope gives an empty text.
const char* ScopeKey(TDiffScope scope) {
  switch (scope) {
    case TDiffScope::Network: return "network";
    case TDiffScope::Options: return "options";
    case TDiffScope::ChannelList: return "channelList";
    case TDiffScope::Stream: return "transportStream";
    case TDiffScope::Service: return "service";
  }
  return "";
}

// The JSON names of the kinds; an unknown kind gives an empty text.
const char* KindKey(TDiffKind kind) {
  switch (kind) {
    case TDiffKind::Added: return "added";
    case TDiffKind::Removed: return "removed";
    case TDiffKind::Changed: return "changed";
  }
  return "";
}

}  // namespace

// A changed record adds one line per field in its Fields. An added or removed record adds one line
// with its Summary. The no-changes line appears only when diff.Same(), and the version warning
// quotes versionB whenever the diff sets VersionUnchanged.
std::string DiffReportText(const TProjectDiff& diff, unsigned versionB) {
  std::string text;
  for (const TDiffChange& c : diff.Changes) {
    const std::string where = Where(c);
    if (c.Kind == TDiffKind::Changed) {
      for (const TDiffField& f : c.Fields) text += ChangeLine(where, f) + "\n";
    } else {
      const DiffMsg line = c.Kind == TDiffKind::Added ? DiffMsg::Added : DiffMsg::Removed;
      text += Format(Msg(line), where.c_str(), Summary(c).c_str()) + "\n";
    }
  }
  if (diff.Same()) text += std::string(Msg(DiffMsg::NoChanges)) + "\n";
  if (diff.VersionUnchanged) text += Format(Msg(DiffMsg::VersionUnchanged), versionB) + "\n";
  return text;
}

std::string DiffReportJson(const TProjectDiff& diff) {
  Json changes = Json::array();
  for (const TDiffChange& c : diff.Changes) {
    Json j;
    j["scope"] = ScopeKey(c.Scope);
    j["change"] = KindKey(c.Kind);
    // Channel lists are identified by their numeric ListID, and streams and services by hex onid
    // and tsid. A service also gets its hex id.
    if (c.Scope == TDiffScope::ChannelList) j["id"] = c.ListID;
    if (c.Scope == TDiffScope::Stream || c.Scope == TDiffScope::Service) {
      j["onid"] = Hex0x(c.OrgNetID, 4);
      j["tsid"] = Hex0x(c.TSID, 4);
    }
    if (c.Scope == TDiffScope::Service) j["id"] = Hex0x(c.ServiceID, 4);
    Json fields = Json::array();
    for (const TDiffField& f : c.Fields) {
      Json field;
      field["key"] = f.Key;
      // An absent side, such as the old value of an added record's field, leaves its key out
      // rather than writing null.
      if (f.Old) field["old"] = ValueJson(f.Type, *f.Old);
      if (f.New) field["new"] = ValueJson(f.Type, *f.New);
      fields.push_back(std::move(field));
    }
    j["fields"] = std::move(fields);
    changes.push_back(std::move(j));
  }
  Json out;
  out["same"] = diff.Same();
  out["versionUnchanged"] = diff.VersionUnchanged;
  out["changes"] = std::move(changes);
  // A text that is no valid UTF-16 is written with replacement characters, not refused.
  return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace quillon::cli
