#pragma once
// quillon-cli diff: what a new project changes against an old one, as text (one change a
// line) or as JSON for scripts. The texts of the command, its help included, are the
// window "TQuillonCliDiff" of the language file.
#include <string>

#include "diff/project_diff.h"
#include "platform/language.h"
#include "platform/message_table.h"

namespace quillon::cli {

enum class DiffMsg {
  Operands,
  Summary,
  Details,
  JsonHelp,
  ExitSame,
  ExitDifferent,
  Network,
  Options,
  ChannelList,
  Stream,
  Service,
  Changed,
  Added,
  Removed,
  Quoted,
  Channel,
  Yes,
  No,
  NoList,
  Cable,
  Terrestrial,
  NoChanges,
  VersionUnchanged,
};

inline constexpr TMessageRow<DiffMsg> kDiffMessageRows[] = {
    {DiffMsg::Operands, "Operands", "A B"},
    {DiffMsg::Summary, "Summary", "was Projekt B gegenüber A ändert"},
    {DiffMsg::Details, "Details",
     "Vergleicht zwei Projekte (.nip, .json) oder Aufnahmen (.ts, .bin, .nit, „-“; wie bei „import“ "
     "übernommen) in beliebiger Mischung und zeigt auf der Standardausgabe, was das neue B gegenüber "
     "dem alten A ändert, eine Änderung je Zeile: Netzwerk, Optionen, Kanallisten, dann jeder "
     "Transportstrom (nach Org ID und TS-ID zugeordnet) mit seinen Services (nach Service-ID), in der "
     "Reihenfolge der NIT von A, neue dahinter. Service-Namen, die der Import mangels SDT aus den IDs "
     "bildet, werden nicht verglichen. Die Felder heißen wie in der JSON-Form, ihre Werte stehen "
     "wie in den Tabellen des Editors. Behält B die Versionsnummer von A, obwohl sich die NIT ändert, "
     "warnt die letzte Zeile: Empfänger würden die neue Tabelle übergehen."},
    {DiffMsg::JsonHelp, "JsonHelp", "das Ergebnis als JSON, für Skripte"},
    {DiffMsg::ExitSame, "ExitSame", "die Projekte sind gleich"},
    {DiffMsg::ExitDifferent, "ExitDifferent", "die Projekte unterscheiden sich"},
    {DiffMsg::Network, "Network", "Netzwerk"},
    {DiffMsg::Options, "Options", "Optionen"},
    {DiffMsg::ChannelList, "ChannelList", "Kanalliste %d"},
    {DiffMsg::Stream, "Stream", "TS-ID %s Org ID %s"},
    {DiffMsg::Service, "Service", "TS-ID %s Org ID %s Service-ID %s"},
    {DiffMsg::Changed, "Changed", "%s: %s %s → %s"},
    {DiffMsg::Added, "Added", "%s: neu: %s"},
    {DiffMsg::Removed, "Removed", "%s: entfernt: %s"},
    {DiffMsg::Quoted, "Quoted", "„%s“"},
    {DiffMsg::Channel, "Channel", "Kanal %d"},
    {DiffMsg::Yes, "Yes", "ja"},
    {DiffMsg::No, "No", "nein"},
    {DiffMsg::NoList, "NoList", "keine"},
    {DiffMsg::Cable, "Cable", "Kabel"},
    {DiffMsg::Terrestrial, "Terrestrial", "Terrestrisch"},
    {DiffMsg::NoChanges, "NoChanges", "Keine Änderungen."},
    {DiffMsg::VersionUnchanged, "VersionUnchanged",
     "Warnung: B behält die Version %u, obwohl sich die NIT ändert; Empfänger würden die neue Tabelle "
     "übergehen. Erhöhen Sie die Version in B."},
};
using TDiffMessages = TMessageTable<DiffMsg, kDiffMessageRows>;

// In the active language (window "TQuillonCliDiff").
inline const TDiffMessages& DiffMessages() { return ModuleMessages<TDiffMessages>("TQuillonCliDiff"); }
// A text as the table of commands takes it.
inline const char* CliMessageText(DiffMsg id) { return DiffMessages().CText(id); }

// One change a line, grouped and ordered as the diff holds them; "no changes" when there
// are none; the warning about B's version number last.
std::string DiffReportText(const TProjectDiff& diff, unsigned versionB);
// {"same", "versionUnchanged", "changes": [{"scope", "change", the record's ids, "fields":
// [{"key", "old", "new"}]}]}, values as the JSON form of a project writes them.
std::string DiffReportJson(const TProjectDiff& diff);

}  // namespace quillon::cli
