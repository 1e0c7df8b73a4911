/*
 * Runs the check command: it loads a project, or the project a capture's NIT imports to, and
 * collects its findings through CheckProject. It prints the findings either as one text line each
 * or as a JSON array. Both printers describe a finding's place by looking up TSIDs, service ids
 * and list ids in the same project the findings came from, so the findings' indexes must point
 * into that project. After printing, the count per severity is shown through the information
 * dialog. The exit status is kFailed only when HasErrors reports an error.
 */
#include "cli/check_command.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "check/project_check.h"
#include "platform/dialogs.h"
#include "platform/language.h"
#include "platform/message_table.h"
#include "platform/text.h"

namespace quillon::cli {

namespace {

// Each row pairs a message id with its row name and its default text; Texts() serves the rows in
// the active language.
inline constexpr TMessageRow<CheckCliMsg> kCheckCliRows[] = {
    {CheckCliMsg::Operands, "Operands", "EINGABE"},
    {CheckCliMsg::Summary, "Summary", "Projekt prüfen, bevor seine NIT gesendet wird"},
    {CheckCliMsg::Details, "Details",
     "Prüft das Projekt (.nip oder .json) oder die NIT einer Aufnahme (.ts, .bin, .nit, „-“; wie bei "
     "„import“ übernommen, dessen Warnungen auf der Standardfehlerausgabe stehen) auf das, was vor dem Senden seiner NIT auffallen sollte: doppelte "
     "Kanalnummern, Service-IDs und Transportströme, belegte Frequenzen, Werte, die die NIT nicht tragen "
     "kann, und alles, woran die NIT-Erzeugung scheitert; ihre Frage wird nicht gestellt, sondern als Befund "
     "genannt. Jeder Befund steht in einer Zeile: Schwere (Fehler, Warnung, Hinweis), Ort, was nicht stimmt, "
     "und in eckigen Klammern seine Art. Mit „--json“ kommen die Befunde als JSON-Array. Die Anzahl je "
     "Schwere steht auf der Standardfehlerausgabe."},
    {CheckCliMsg::JsonHelp, "JsonHelp", "die Befunde als JSON-Array für Skripte"},
    {CheckCliMsg::ExitClean, "ExitClean", "keine Fehler gefunden (Warnungen und Hinweise sind möglich)"},
    {CheckCliMsg::ExitErrors, "ExitErrors", "Fehler gefunden: Empfänger bekämen eine falsche NIT oder keine"},
    {CheckCliMsg::Counts, "Counts", "%zu Fehler, %zu Warnung(en), %zu Hinweis(e)."},
};
using TCheckCliMessages = TMessageTable<CheckCliMsg, kCheckCliRows>;

const TCheckCliMessages& Texts() { return ModuleMessages<TCheckCliMessages>("TQuillonCliCheck"); }

// The JSON form keeps the order of its keys.
using Json = nlohmann::ordered_json;

// Service breaks out of the switch, so it and any value outside the four cases end as "service".
const char* ScopeId(TFindingScope scope) {
  switch (scope) {
    case TFindingScope::Network: return "network";
    case TFindingScope::ChannelList: return "channelList";
    case TFindingScope::Stream: return "stream";
    case TFindingScope::Service: break;
  }
  return "service";
}

// The place as the path of its record in the project's JSON form, with the field's key.
std::string PlacePath(const TFindingPlace& place) {
  // Example: a Service place with Stream 2, Service 5 and Field "lcn" gives
  // "transportStreams[2].services[5].lcn"; an empty Field leaves the record's path as it is.
  std::string path;
  switch (place.Scope) {
    case TFindingScope::Network: path = "network"; break;
    case TFindingScope::ChannelList: path = Format("channelLists[%d]", place.ChannelList); break;
    case TFindingScope::Stream: path = Format("transportStreams[%d]", place.Stream); break;
    case TFindingScope::Service:
      path = Format("transportStreams[%d].services[%d]", place.Stream, place.Service);
      break;
  }
  return place.Field.empty() ? path : path + "." + place.Field;
}

// What identifies the place's records: the stream's TSID, the service's id, the list's id.
Json PlaceJson(const TNitProject& project, const TFindingPlace& place) {
  Json j;
  j["place"] = ScopeId(place.Scope);
  j["path"] = PlacePath(place);
  // A negative index means the place has no stream, service or list, and that key is left out; a
  // non-negative index must be valid in the project's streams, their service lists or its channel
  // lists.
  if (place.Stream >= 0) {
    const TTransportStreamData& r = *project.Streams[static_cast<size_t>(place.Stream)];
    j["tsid"] = r.TSID();
    if (place.Service >= 0) j["serviceId"] = r.ServiceList()[static_cast<size_t>(place.Service)]->ServiceID();
  }
  if (place.ChannelList >= 0) j["channelListId"] = project.ChannelLists[static_cast<size_t>(place.ChannelList)]->ListID();
  if (!place.Field.empty()) j["field"] = place.Field;
  j["where"] = PlaceText(project, place);
  return j;
}

// Builds one object per finding with keys in this order: severity, id, the place's keys merged in
// by update, text, and, for a finding with a second place, that place under "also".
std::string FindingsJson(const TNitProject& project, const std::vector<TFinding>& findings) {
  Json all = Json::array();
  for (const TFinding& f : findings) {
    Json j;
    j["severity"] = SeverityId(f.Severity);
    j["id"] = FindingKindId(f.Kind);
    j.update(PlaceJson(project, f.Where));
    j["text"] = f.Text;
    if (f.Also) j["also"] = PlaceJson(project, *f.Also);
    all.push_back(std::move(j));
  }
  // Texts of the project that are not UTF-8 come out with U+FFFD rather than failing.
  return all.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Each line gives the severity, the place, the text and the kind id in brackets; no findings give
// an empty text.
std::string FindingsText(const TNitProject& project, const std::vector<TFinding>& findings) {
  std::string text;
  for (const TFinding& f : findings)
    text += Format("%s: %s: %s [%s]\n", SeverityText(f.Severity).c_str(), PlaceText(project, f.Where).c_str(),
                   f.Text.c_str(), FindingKindId(f.Kind));
  return text;
}

}  // namespace

// The table of commands reaches these texts through CliText, whose constructor needs this overload
// for CheckCliMsg.
const char* CliMessageText(CheckCliMsg id) { return Texts().CText(id); }

// Both accessors are called only for their effect of attaching the tables; the returned tables are
// discarded.
void AttachCheckCommandTexts() {
  Texts();
  CheckMessages();
}

int Check(const Args& args) {
  const TNitProject project = LoadProjectOrCapture(args.positional[0], NetworkOption(args));
  const std::vector<TFinding> findings = CheckProject(project);
  Print(args.Flag("--json") ? FindingsJson(project, findings) : FindingsText(project, findings));
  // One counter per severity, indexed by the severity's numeric value, so the severities must be
  // 0, 1 and 2; they fill the Counts text in that order.
  size_t counts[3] = {};
  for (const TFinding& f : findings) ++counts[static_cast<int>(f.Severity)];
  Dialogs().Show(DialogKind::Information,
                 Format(Texts().CText(CheckCliMsg::Counts), counts[0], counts[1], counts[2]));
  // Warnings and notes alone still return kDone; kFailed comes only from a finding HasErrors
  // counts as an error.
  return HasErrors(findings) ? kFailed : kDone;
}

}  // namespace quillon::cli
