// quillon-cli: converts, summarises, checks, builds, exports, uploads, imports and compares
// NIT projects without the desktop program. Exit status: 0 done (diff: the same), 1 the
// build or the transfer failed (check: errors found; diff: different), 2 usage error, 3 a
// file could not be read or written or is malformed, 4 an upload was sent but its last
// block was not confirmed.
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/check_command.h"
#include "cli/cli_command.h"
#include "cli/diff_command.h"
#include "cli/json_project.h"
#include "core/rpages.h"
#include "delivery/delivery_system.h"
#include "diff/project_diff.h"
#include "editor/core_messages.h"
#include "editor/decode_diagnostics.h"
#include "editor/stream_grid.h"
#include "import/capture_import.h"
#include "import/nit_import.h"
#include "output/headend.h"
#include "output/nit_build.h"
#include "project/editor_messages.h"
#include "store/project_block.h"
#include "store/project_file.h"
#include "nit/capture_reader.h"
#include "nit/nit_table.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/hex.h"
#include "platform/language.h"
#include "platform/message_table.h"
#include "platform/paths.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "platform/udp_socket.h"
#include "vocabulary/countries.h"
#include "vocabulary/dvb_text.h"
#include "vocabulary/number_text.h"
#include "vocabulary/si_values.h"
#include "viewer/table_node.h"
#include "viewer/table_tree.h"

namespace quillon::cli {
namespace {

// The tool's own texts, with their German defaults.
enum class CliMsg {
  // Each enumerator pairs with the row of kCliMessageRows that carries it: the row's key string is
  // the name the language file's "TQuillonCli" window uses, and its third field is the German text
  // shown when no other language is active.
  UsageTitle,
  CommandUsage,
  OptionsTitle,
  ExitTitle,
  ExitOverview,
  CommandHelpHint,
  SeeHelp,
  SeeCommandHelp,
  UnknownCommand,
  UnknownOption,
  MissingValue,
  ArgumentCount,
  MissingOption,
  UnknownKind,
  SameKind,
  SameFile,
  // Used twice: LoadProject puts it after the file's path, and RunCommand shows it alone when
  // memory runs out anywhere else.
  OutOfMemory,
  FileSystem,
  BadChannel,
  BadNumber,
  NotExportFile,
  // Descramble puts this after NotExportFile's "%s: ", so the two texts read as one sentence with
  // the file's name in front.
  LengthNotPackets,
  NoSyncByte,
  Built,
  BuiltToStdout,
  Written,
  Descrambled,
  DescrambledToStdout,
  StdoutTerminal,
  StdoutFailed,
  // The Info texts end in their own line breaks and pad their labels with spaces, so a translation
  // has to keep both for the columns of the summary to line up.
  InfoNetwork,
  InfoOptions,
  InfoLists,
  InfoList,
  InfoStreams,
  InfoStream,
  InfoService,
  // Dump's extension error; it lists more kinds than UnknownKind because dump also reads captures,
  // head-end files and raw sections.
  DumpKind,
  Cable,
  Terrestrial,
  Yes,
  No,
  // The commands: operands, a line for the overview, a paragraph for their own help.
  ConvertOperands,
  ConvertSummary,
  ConvertDetails,
  InfoOperands,
  InfoSummary,
  InfoDetails,
  BuildOperands,
  BuildSummary,
  BuildDetails,
  ExportOperands,
  ExportSummary,
  ExportDetails,
  UploadOperands,
  UploadSummary,
  UploadDetails,
  DescrambleOperands,
  DescrambleSummary,
  DescrambleDetails,
  DumpOperands,
  DumpSummary,
  DumpDetails,
  ImportOperands,
  ImportSummary,
  ImportDetails,
  // The placeholder of import's "-o"; its extension decides between a .nip and a .json project, as
  // KindOf reads it.
  ImportOutputValue,
  ImportOutputHelp,
  StrictHelp,
  ImportWarning,
  ImportStrict,
  Imported,
  ExitImportFailed,
  ImportKind,
  HelpOperands,
  HelpSummary,
  HelpDetails,
  // The options: the placeholder of the value, and what the option does.
  PacketsFileValue,
  PacketsFileHelp,
  HeadendFileValue,
  HeadendFileHelp,
  HostValue,
  HostHelp,
  ChannelValue,
  ChannelHelp,
  PortValue,
  PortHelp,
  NetworkValue,
  NetworkHelp,
  YesHelp,
  VersionHelp,
  OverviewHelp,
  CommandHelpHelp,
  // Exit statuses in a command's help.
  ExitDone,
  ExitBuildFailed,
  ExitConvertFailed,
  ExitExportFailed,
  ExitUploadFailed,
  ExitUsage,
  ExitFile,
  ExitUnconfirmed,
  // Shown after "--lang " by both Overview and CommandHelp, because every command takes that
  // option.
  LangValue,
  LangHelp,
  BadLanguage,
  // Printed by UseEnglish while the German texts are still active, which is why the text carries
  // its English half in brackets.
  NoEnglish,
  LanguageFileMissing,
  NoEnglishInFile,
};

// The %-conversions of each text must match, in kind and order, the arguments its callers hand to
// Format. For example, BadNumber receives the refused text, the option's name and two ints, and
// OutOfRange receives a text and two long longs. A translation in the language file must keep the
// same conversions in the same order.
inline constexpr TMessageRow<CliMsg> kCliMessageRows[] = {
    {CliMsg::UsageTitle, "UsageTitle", "Aufruf:"},
    {CliMsg::CommandUsage, "CommandUsage", "Aufruf: %s"},
    {CliMsg::OptionsTitle, "OptionsTitle", "Optionen:"},
    {CliMsg::ExitTitle, "ExitTitle", "Rückgabewert:"},
    {CliMsg::ExitOverview, "ExitOverview",
     "Rückgabewert: 0 erledigt (diff: gleich), 1 Erzeugung oder Übertragung fehlgeschlagen, bei\n"
     "„check“ Fehler gefunden, bei „diff“ verschieden, 2 Aufruffehler, 3 Datei nicht lesbar, nicht\n"
     "schreibbar oder fehlerhaft, 4 gesendet, aber der letzte Block wurde nicht bestätigt."},
    {CliMsg::CommandHelpHint, "CommandHelpHint",
     "Hilfe zu einem Befehl: quillon-cli help BEFEHL oder quillon-cli BEFEHL --help"},
    {CliMsg::SeeHelp, "SeeHelp", "Hilfe: quillon-cli --help"},
    {CliMsg::SeeCommandHelp, "SeeCommandHelp", "Hilfe: quillon-cli %s --help"},
    {CliMsg::UnknownCommand, "UnknownCommand", "Unbekannter Befehl „%s“."},
    {CliMsg::UnknownOption, "UnknownOption", "Unbekannte Option „%s“ für „%s“."},
    {CliMsg::MissingValue, "MissingValue", "Die Option „%s“ braucht einen Wert."},
    {CliMsg::ArgumentCount, "ArgumentCount", "„%s“ erwartet %s."},
    {CliMsg::MissingOption, "MissingOption", "„%s“ braucht die Option „%s“."},
    {CliMsg::UnknownKind, "UnknownKind", "„%s“: die Dateiendung muss .nip oder .json sein."},
    {CliMsg::SameKind, "SameKind", "„convert“ wandelt .json in .nip oder .nip in .json."},
    {CliMsg::SameFile, "SameFile",
     "„%s“ ist zugleich die Eingabe „%s“ und würde überschrieben. Geben Sie eine andere Ausgabedatei an."},
    {CliMsg::OutOfMemory, "OutOfMemory", "Nicht genug Arbeitsspeicher."},
    {CliMsg::FileSystem, "FileSystem", "„%s“: %s."},
    {CliMsg::BadChannel, "BadChannel", "Kanal „%s“: erlaubt sind A und B."},
    {CliMsg::BadNumber, "BadNumber", "„%s“ für „%s“: erlaubt ist %d..%d."},
    {CliMsg::NotExportFile, "NotExportFile", "„%s“ ist keine NIT-Exportdatei: %s"},
    {CliMsg::LengthNotPackets, "LengthNotPackets", "ihre Länge %zu ist kein Vielfaches von 188."},
    {CliMsg::NoSyncByte, "NoSyncByte", "Paket %zu beginnt nicht mit dem Sync-Byte 0x47."},
    {CliMsg::Built, "Built", "NIT erzeugt: %d Abschnitt(e), %zu Paket(e) in „%s“."},
    {CliMsg::BuiltToStdout, "BuiltToStdout", "NIT erzeugt: %d Abschnitt(e), %zu Paket(e) auf die Standardausgabe."},
    {CliMsg::Written, "Written", "„%s“ geschrieben."},
    {CliMsg::Descrambled, "Descrambled", "%zu Paket(e) in „%s“."},
    {CliMsg::DescrambledToStdout, "DescrambledToStdout", "%zu Paket(e) auf die Standardausgabe."},
    {CliMsg::StdoutTerminal, "StdoutTerminal",
     "Die Standardausgabe ist ein Terminal; „-o -“ schreibt Pakete. Leiten Sie sie in eine Datei oder ein "
     "Programm um, oder geben Sie eine Ausgabedatei an."},
    {CliMsg::StdoutFailed, "StdoutFailed",
     "Die Standardausgabe ließ sich nicht schreiben: %s. Die Ausgabe ist unvollständig; prüfen Sie, "
     "wohin sie "
     "umgeleitet ist."},
    {CliMsg::InfoNetwork, "InfoNetwork", "Netzwerk:         %s, „%s“, ID %s, Version %u\n"},
    {CliMsg::InfoOptions, "InfoOptions", "Optionen:         Service-Listen %s, Logical Channels %s (%s), HD Simulcast %s\n"},
    {CliMsg::InfoLists, "InfoLists", "Kanallisten:      %zu\n"},
    {CliMsg::InfoList, "InfoList", "  Liste %d  „%s“  %s\n"},
    {CliMsg::InfoStreams, "InfoStreams", "Transportströme:  %zu mit %zu Service(s)\n"},
    {CliMsg::InfoStream, "InfoStream", "  TS-ID %s  Org ID %s  %s MHz  %s  %zu Service(s)\n"},
    {CliMsg::InfoService, "InfoService", "    Service-ID %s  Kanal %d  „%s“  %s\n"},
    {CliMsg::DumpKind, "DumpKind", "„%s“: die Dateiendung muss .nip, .json, .ts, .nit oder .bin sein."},
    {CliMsg::Cable, "Cable", "Kabel"},
    {CliMsg::Terrestrial, "Terrestrial", "Terrestrisch"},
    {CliMsg::Yes, "Yes", "ja"},
    {CliMsg::No, "No", "nein"},
    {CliMsg::ConvertOperands, "ConvertOperands", "EIN AUS"},
    {CliMsg::ConvertSummary, "ConvertSummary", ".json <-> .nip, nach den Dateiendungen"},
    {CliMsg::ConvertDetails, "ConvertDetails",
     "Wandelt ein Projekt von seiner JSON-Form in die Projektdatei des Editors oder zurück; die "
     "Dateiendungen (.json, .nip) bestimmen die Richtung. Vor dem Schreiben einer .nip wird die NIT "
     "erzeugt, damit die Datei die NIT ihres Projekts enthält."},
    {CliMsg::InfoOperands, "InfoOperands", "PROJEKT"},
    {CliMsg::InfoSummary, "InfoSummary", "Übersicht eines .nip- oder .json-Projekts"},
    {CliMsg::InfoDetails, "InfoDetails",
     "Zeigt Netzwerk, Optionen, Kanallisten, Transportströme und Services des Projekts auf der "
     "Standardausgabe."},
    {CliMsg::BuildOperands, "BuildOperands", "PROJEKT"},
    {CliMsg::BuildSummary, "BuildSummary", "NIT erzeugen, ihre 188-Byte-Pakete schreiben"},
    {CliMsg::BuildDetails, "BuildDetails",
     "Erzeugt die NIT des Projekts (.nip oder .json) und schreibt ihre unverschlüsselten "
     "188-Byte-Pakete. Mit „-o -“ gehen die Pakete auf die Standardausgabe; die Meldungen bleiben auf "
     "der Standardfehlerausgabe."},
    {CliMsg::ExportOperands, "ExportOperands", "PROJEKT"},
    {CliMsg::ExportSummary, "ExportSummary", "NIT erzeugen, verschlüsselte Headend-Datei schreiben"},
    {CliMsg::ExportDetails, "ExportDetails",
     "Erzeugt die NIT des Projekts und schreibt sie als verschlüsselte Datei für das Headend "
     "(höchstens 255 Pakete). Mit „-o -“ geht die Datei auf die Standardausgabe."},
    {CliMsg::UploadOperands, "UploadOperands", "PROJEKT"},
    {CliMsg::UploadSummary, "UploadSummary", "NIT erzeugen und per TFTP zum Modulator senden"},
    {CliMsg::UploadDetails, "UploadDetails",
     "Erzeugt die NIT des Projekts und sendet sie per TFTP an den Modulator, als „nit_a“ für Kanal A "
     "oder „nit_b“ für Kanal B. Antworten werden nur von dieser Adresse angenommen."},
    {CliMsg::DescrambleOperands, "DescrambleOperands", "EIN.nit"},
    {CliMsg::DescrambleSummary, "DescrambleSummary", "Headend-Datei in die Pakete zurückwandeln"},
    {CliMsg::DescrambleDetails, "DescrambleDetails",
     "Entschlüsselt eine Headend-Datei, wie „export“ sie schreibt, und schreibt ihre 188-Byte-Pakete."},
    {CliMsg::DumpOperands, "DumpOperands", "EINGABE|-"},
    {CliMsg::DumpSummary, "DumpSummary",
     "NIT als Baum zeigen (.nip, .json, .ts, .nit, .bin;\n- liest Pakete von der Standardeingabe)"},
    {CliMsg::DumpDetails, "DumpDetails",
     "Zeigt die NIT als Baum auf der Standardausgabe, einen Knoten je Zeile. Aus einem Projekt (.nip, "
     ".json) wird sie erst erzeugt; aus Paketen (.ts, „-“ für die Standardeingabe), einer "
     "Headend-Datei (.nit) oder rohen Abschnitten (.bin) wird die erste vollständige NIT genommen."},
    {CliMsg::ImportOperands, "ImportOperands", "EINGABE|-"},
    {CliMsg::ImportSummary, "ImportSummary", "ein Projekt aus der NIT einer Aufnahme machen"},
    {CliMsg::ImportDetails, "ImportDetails",
     "Macht aus der NIT einer Aufnahme (.ts, „-“ für die Standardeingabe, .bin, eine Headend-Datei .nit, "
     "oder die gebaute NIT eines Projekts) ein Projekt: Netzwerk, Transportströme mit ihren Übertragungswerten, "
     "Services mit ihren Kanalnummern, Optionen und Variante. Die Service-Namen kommen aus der SDT der "
     "Aufnahme, wo sie eine trägt. Was die NIT trägt und ein Projekt nicht fassen kann, steht als Warnung auf "
     "der Standardfehlerausgabe."},
    {CliMsg::ImportOutputValue, "ImportOutputValue", "PROJEKT.nip|.json"},
    {CliMsg::ImportOutputHelp, "ImportOutputHelp", "das Projekt, das entsteht"},
    {CliMsg::StrictHelp, "StrictHelp", "keine Warnung hinnehmen: mit Warnungen nichts schreiben, Rückgabewert 1"},
    {CliMsg::ImportWarning, "ImportWarning", "%s: %s"},
    {CliMsg::ImportStrict, "ImportStrict", "%zu Warnung(en) mit „--strict“: „%s“ wurde nicht geschrieben."},
    {CliMsg::Imported, "Imported", "Projekt mit %zu Transportström(en) und %zu Service(s) in „%s“ geschrieben."},
    {CliMsg::ExitImportFailed, "ExitImportFailed",
     "das Netzwerk lässt sich nicht als Projekt beschreiben, eine Warnung mit --strict, oder die NIT-Erzeugung "
     "für .nip schlug fehl"},
    {CliMsg::ImportKind, "ImportKind",
     "„%s“: eine Aufnahme ist .ts, .bin, .nit oder „-“, ein Projekt .nip oder .json."},
    {CliMsg::HelpOperands, "HelpOperands", "[BEFEHL]"},
    {CliMsg::HelpSummary, "HelpSummary", "diese Übersicht, oder die Hilfe zu BEFEHL"},
    {CliMsg::HelpDetails, "HelpDetails",
     "Zeigt ohne BEFEHL diese Übersicht, sonst Aufruf, Optionen und Rückgabewerte des Befehls, wie "
     "„quillon-cli BEFEHL --help“."},
    {CliMsg::PacketsFileValue, "PacketsFileValue", "AUS.ts|-"},
    {CliMsg::PacketsFileHelp, "PacketsFileHelp", "Datei für die Pakete; „-“ schreibt sie auf die Standardausgabe"},
    {CliMsg::HeadendFileValue, "HeadendFileValue", "AUS.nit|-"},
    {CliMsg::HeadendFileHelp, "HeadendFileHelp", "Headend-Datei; „-“ schreibt sie auf die Standardausgabe"},
    {CliMsg::HostValue, "HostValue", "IPV4"},
    {CliMsg::HostHelp, "HostHelp", "IPv4-Adresse des Modulators"},
    {CliMsg::ChannelValue, "ChannelValue", "A|B"},
    {CliMsg::ChannelHelp, "ChannelHelp", "Kanal des Modulators"},
    {CliMsg::PortValue, "PortValue", "N"},
    {CliMsg::PortHelp, "PortHelp", "UDP-Port des Modulators, 1..65535 (sonst 69)"},
    {CliMsg::NetworkValue, "NetworkValue", "ID"},
    {CliMsg::NetworkHelp, "NetworkHelp", "die NIT dieses Netzwerks (dezimal oder 0x...) statt der ersten"},
    {CliMsg::YesHelp, "YesHelp", "Fragen der NIT-Erzeugung mit „Ja“ beantworten (sonst „Abbrechen“)"},
    {CliMsg::VersionHelp, "VersionHelp", "Programmversion zeigen"},
    {CliMsg::OverviewHelp, "OverviewHelp", "diese Übersicht zeigen"},
    {CliMsg::CommandHelpHelp, "CommandHelpHelp", "diese Hilfe zeigen"},
    {CliMsg::ExitDone, "ExitDone", "erledigt"},
    {CliMsg::ExitBuildFailed, "ExitBuildFailed", "NIT-Erzeugung fehlgeschlagen"},
    {CliMsg::ExitConvertFailed, "ExitConvertFailed",
     "NIT-Erzeugung fehlgeschlagen, oder ein Text des Projekts hat keine JSON-Form"},
    {CliMsg::ExitExportFailed, "ExitExportFailed",
     "NIT-Erzeugung fehlgeschlagen, oder die NIT passt in keine Headend-Datei"},
    {CliMsg::ExitUploadFailed, "ExitUploadFailed", "NIT-Erzeugung oder Übertragung fehlgeschlagen"},
    {CliMsg::ExitUsage, "ExitUsage", "Aufruffehler"},
    {CliMsg::ExitFile, "ExitFile", "Datei oder Standardausgabe nicht lesbar, nicht schreibbar oder fehlerhaft"},
    {CliMsg::ExitUnconfirmed, "ExitUnconfirmed", "gesendet, aber der letzte Block wurde nicht bestätigt"},
    {CliMsg::LangValue, "LangValue", "de|en"},
    {CliMsg::LangHelp, "LangHelp", "Sprache der Texte (sonst nach LC_ALL, LC_MESSAGES, LANG)"},
    {CliMsg::BadLanguage, "BadLanguage", "„%s“ für „--lang“: erlaubt sind de und en."},
    // Said in both languages: whoever asked for English may not read German.
    {CliMsg::NoEnglish, "NoEnglish",
     "Hinweis: Englisch ist nicht verfügbar, die Texte bleiben deutsch (English is not available, the texts stay "
     "German): %s"},
    {CliMsg::LanguageFileMissing, "LanguageFileMissing", "quillon.sil fehlt in „%s“"},
    {CliMsg::NoEnglishInFile, "NoEnglishInFile", "„%s“ enthält kein Englisch"},
};
using TCliMessages = TMessageTable<CliMsg, kCliMessageRows>;

// The tool's texts in the active language (window "TQuillonCli" of the language file).
const TCliMessages& Messages() { return ModuleMessages<TCliMessages>("TQuillonCli"); }
// The C string of a text in the active language, in the form the %s of Format and the printf
// family take.
const char* Msg(CliMsg id) { return Messages().Text(id).c_str(); }
const char* CliMessageText(CliMsg id) { return Msg(id); }
// A CliText may stand for a text of this table or of the check and diff commands' tables (see
// Commands); calling it gives that text in the active language.
const char* Msg(const CliText& text) { return text(); }

// Goes through the dialogs that Run installs, which write to stderr, so standard output keeps only
// what Print writes.
void ShowError(const std::string& text) { Dialogs().Show(DialogKind::ErrorCancel, text); }
// Notes such as "written" and "built" also go to stderr, so "-o -" leaves nothing on standard
// output but the bytes themselves.
void ShowInfo(const std::string& text) { Dialogs().Show(DialogKind::Information, text); }

// ---------------------------------------------------------------- arguments

// An option takes a value, unless it has no placeholder for one (a flag).
struct OptionSpec {
  // Matched against an argument exactly, for example "-o" or "--network"; there is no
  // "--name=value" form.
  const char* name;
  // An empty CliText makes the option a flag: ParseArgs records it without consuming a value, and
  // OptionText shows the bare name.
  CliText value;  // the placeholder of the value in the help
  CliText help;
  // ParseArgs refuses a call that lacks a required option. Synopsis shows a required option
  // without the square brackets it puts around optional ones.
  bool required = false;
  // An option that is not listed is still parsed; only Synopsis and CommandHelp leave it out.
  bool listed = true;  // false: in no help (the tests' short time-out)
};

// Taken by every command, wherever it stands.
constexpr char kYesFlag[] = "--yes";
// Both spellings ask for help. In ParseArgs a help flag stops the parsing at once, so any words
// after it are never checked.
bool IsHelpFlag(const std::string& a) { return a == "-h" || a == "--help"; }

struct ExitSpec {
  // The status RunCommand returns for this case; CommandHelp prints it in a column five characters
  // wide, in front of the text.
  ExitCode code;
  CliText text;
};

// One row for each command drives the overview, the command's own help and the parsing
// of its arguments.
struct Command {
  const char* name;
  // Receives the parsed arguments and returns the process's exit status. When a CliError leaves
  // it, RunCommand turns the error into that error's code.
  int (*run)(const Args&);
  CliText operands;
  // Bounds on the positional operands, checked once all words are read; for example "help" takes
  // 0..1 and "diff" exactly 2.
  size_t minOperands, maxOperands;
  CliText summary, details;
  std::vector<OptionSpec> options;
  // CommandHelp lists --yes only for commands with this set. ParseArgs, however, skips --yes for
  // every command.
  bool builds;  // builds the NIT and may ask its questions: --yes answers them
  std::vector<ExitSpec> exits;
};

// Defined after the command functions it names, because those functions, FindCommand and the help
// builders all need the table.
const std::vector<Command>& Commands();

// A linear search by exact name. It returns nullptr for an unknown name and leaves the decision to
// its caller: RunCommand makes that a usage error, and so does Help.
const Command* FindCommand(const std::string& name) {
  for (const Command& c : Commands())
    if (name == c.name) return &c;
  return nullptr;
}

// Splits the words after the command into operands and options. A word shorter than two
// characters, or one not starting with '-', is an operand, so a lone "-" (standard input or
// output) is an operand; after "--" every word is one. A repeated option keeps its last value.
// Example: "build p.json -o - --yes" gives positional {"p.json"} and options {"-o": "-"}.
Args ParseArgs(const Command& command, const std::vector<std::string>& argv) {
  Args args;
  bool optionsEnd = false;
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    if (optionsEnd || a.size() < 2 || a[0] != '-') {
      args.positional.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnd = true;
      continue;
    }
    // Run already looked for --yes before "--" when it made the dialogs, so here the word is only
    // skipped.
    if (a == kYesFlag) continue;
    // Returns before the operand count and the required options are checked, so "upload --help"
    // works without --host or --channel.
    if (IsHelpFlag(a)) {
      args.help = true;
      return args;
    }
    const OptionSpec* option = nullptr;
    for (const OptionSpec& s : command.options)
      if (a == s.name) option = &s;
    // An option that is not in the command's own list is a usage error naming both the option and
    // the command.
    if (!option) Usage(Format(Msg(CliMsg::UnknownOption), a.c_str(), command.name));
    if (!option->value) {
      // A flag is stored with an empty value; callers test only that it is present, as Import does
      // with args.Option("--strict").
      args.options[a];
      continue;
    }
    // An option that needs a value but stands last is refused rather than taking an empty value.
    if (i + 1 == argv.size()) Usage(Format(Msg(CliMsg::MissingValue), a.c_str()));
    // The next word is taken as the value whatever it looks like, so "-o -" writes to standard
    // output and "-o --yes" would name a file "--yes".
    args.options[a] = argv[++i];
  }
  // The count is checked only after all words are read, so options may stand before, between or
  // after the operands.
  if (args.positional.size() < command.minOperands || args.positional.size() > command.maxOperands)
    Usage(Format(Msg(CliMsg::ArgumentCount), command.name, Msg(command.operands)));
  // Here the required options are checked. This runs only when help was not asked for, because a
  // help flag returns earlier.
  for (const OptionSpec& s : command.options)
    if (s.required && !args.Option(s.name)) Usage(Format(Msg(CliMsg::MissingOption), command.name, s.name));
  return args;
}

// Accepts only a plain decimal within lo..hi. stol alone would also accept leading spaces, a sign
// or trailing text, so the code checks that the first character is a digit and that every
// character was used. A value beyond long makes stol throw, which is then refused as well.
// Examples: "69" gives 69; "0x45" stops after one character and is refused; "-1" and "+1" fail the
// digit test; "70000" for --port exceeds 65535.
int ParseNumber(const std::string& text, const char* option, int lo, int hi) {
  size_t used = 0;
  long v = 0;
  try {
    v = std::stol(text, &used, 10);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])) || v < lo || v > hi)
    Usage(Format(Msg(CliMsg::BadNumber), text.c_str(), option, lo, hi));
  return static_cast<int>(v);
}

// ---------------------------------------------------------------- help

// Columns count characters, not bytes: the texts are UTF-8.
size_t Width(const std::string& text) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "Rückgabewert:" is 14
  // bytes but 13 columns.
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Breaks `text` between words so that no line is longer than `width` where a word fits.
std::string Wrap(const std::string& text, size_t width) {
  // Tracks where the current line starts in the output and where its last space is. When a
  // character pushes the line past `width`, that space becomes a line break. A line that has no
  // space so far stays long, so a word wider than `width` is never split. Example with width 10:
  // "aaaa bbbb cccc" overflows at the first "c", and the space before it turns into a break,
  // giving "aaaa bbbb\ncccc".
  std::string out;
  size_t lineStart = 0, lastSpace = std::string::npos;
  for (char c : text) {
    // A line break already in the text starts a new line, so the paragraphs of the details are
    // kept.
    if (c == '\n') {
      lineStart = out.size() + 1;
      lastSpace = std::string::npos;
    } else if (c == ' ') {
      lastSpace = out.size();
    }
    out += c;
    if (Width(out.substr(lineStart)) > width && lastSpace != std::string::npos) {
      // Replacing a space keeps the text's length, so lineStart and later offsets stay valid.
      out[lastSpace] = '\n';
      lineStart = lastSpace + 1;
      lastSpace = std::string::npos;
    }
  }
  return out;
}

// "  left   right": `right` starts in column `column`, on a line of its own when `left`
// reaches into it; its further lines start there too.
std::string Row(const std::string& left, const std::string& right, size_t column) {
  // Indents `left` by two spaces and pads it to `column`. When `left` plus a gap of two would
  // reach past `column`, `right` starts on the next line instead. Example with column 17: "  -o
  // AUS.ts|-" is 13 wide, and 13 + 2 ≤ 17, so four spaces follow it on the same line.
  std::string row = "  " + left;
  if (Width(row) + 2 > column) row += "\n" + std::string(column, ' ');
  else row += std::string(column - Width(row), ' ');
  for (char c : right) {
    row += c;
    // Each break inside `right`, whether from Wrap or from the text itself (as in DumpSummary), is
    // followed by `column` spaces, so the continuation lines line up under the first.
    if (c == '\n') row += std::string(column, ' ');
  }
  return row + "\n";
}

// An option with the placeholder of its value, if it takes one.
std::string OptionText(const OptionSpec& o) { return o.value ? std::string(o.name) + " " + Msg(o.value) : o.name; }

// Required options are shown bare and optional ones in brackets; unlisted ones such as --timeout
// are left out. Example: "quillon-cli upload PROJEKT --host IPV4 --channel A|B [--port N]".
std::string Synopsis(const Command& c) {
  std::string text = std::string("quillon-cli ") + c.name + " " + Msg(c.operands);
  for (const OptionSpec& o : c.options) {
    if (!o.listed) continue;
    const std::string option = OptionText(o);
    text += o.required ? " " + option : " [" + option + "]";
  }
  return text;
}

// The overview's summaries start here. A synopsis wider than 42 characters (plus its indent and
// gap) pushes its summary onto the next line.
constexpr size_t kSummaryColumn = 46;
// The column of the overview's global options. The longest of them, "--lang de|en", is 12 wide,
// which just fits in front of it.
constexpr size_t kOptionColumn = 17;
// Only the command details are wrapped to this width; summaries and option texts are printed as
// they are.
constexpr size_t kLineWidth = 92;

// Lists every command with its synopsis and summary, then the options every command takes wherever
// it stands. Command-specific options appear only inside the synopses.
std::string Overview() {
  std::string text = std::string(Msg(CliMsg::UsageTitle)) + "\n";
  for (const Command& c : Commands()) text += Row(Synopsis(c), Msg(c.summary), kSummaryColumn);
  text += std::string(Msg(CliMsg::OptionsTitle)) + "\n";
  text += Row(kYesFlag, Msg(CliMsg::YesHelp), kOptionColumn);
  text += Row(std::string("--lang ") + Msg(CliMsg::LangValue), Msg(CliMsg::LangHelp), kOptionColumn);
  text += Row("--version", Msg(CliMsg::VersionHelp), kOptionColumn);
  text += Row("-h, --help", Msg(CliMsg::OverviewHelp), kOptionColumn);
  return text + Msg(CliMsg::ExitOverview) + "\n" + Msg(CliMsg::CommandHelpHint) + "\n";
}

// Usage line, wrapped details, options, then exit statuses. The option column is the widest entry
// plus five, so with Row's indent of two and gap of two every help text stays on its entry's line.
// For upload, "--channel A|B" is 13 wide, giving column 18. Exit rows look like "  0  erledigt".
std::string CommandHelp(const Command& c) {
  std::string text = Format(Msg(CliMsg::CommandUsage), Synopsis(c).c_str()) + "\n" + Wrap(Msg(c.details), kLineWidth) +
                     "\n\n";
  std::vector<std::pair<std::string, CliText>> options;
  for (const OptionSpec& o : c.options)
    if (o.listed) options.emplace_back(OptionText(o), o.help);
  // --yes is offered only where a build can ask a question, although ParseArgs accepts it
  // everywhere.
  if (c.builds) options.emplace_back(kYesFlag, CliMsg::YesHelp);
  options.emplace_back(std::string("--lang ") + Msg(CliMsg::LangValue), CliMsg::LangHelp);
  options.emplace_back("-h, --help", CliMsg::CommandHelpHelp);
  size_t column = 0;
  for (const auto& [name, help] : options) column = std::max(column, Width(name) + 5);
  text += std::string(Msg(CliMsg::OptionsTitle)) + "\n";
  for (const auto& [name, help] : options) text += Row(name, Msg(help), column);
  text += "\n" + std::string(Msg(CliMsg::ExitTitle)) + "\n";
  for (const ExitSpec& e : c.exits) text += Row(std::to_string(e.code), Msg(e.text), 5);
  return text;
}

// ---------------------------------------------------------------- projects

enum class FileKind { Json, Nip };

// Case-insensitive, so "P.JSON" counts as JSON. Any other extension, or none at all, is a usage
// error naming the path.
FileKind KindOf(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".json") return FileKind::Json;
  if (ext == ".nip") return FileKind::Nip;
  Usage(Format(Msg(CliMsg::UnknownKind), path.string().c_str()));
}

}  // namespace

// Reads a .nip through the project file's block reader, or a .json whole (up to
// kMaxWholeFileBytes) and parses it. Failures become CliError with exit status 3: a JsonError
// names only the key path, so the file's path is put in front; other QuillonErrors are passed on
// with their own text; running out of memory is reported with the path.
TNitProject LoadProject(const std::filesystem::path& path) {
  const FileKind kind = KindOf(path);
  try {
    if (kind == FileKind::Nip) {
      TNitProject project;
      const TProjectLoadResult loaded = LoadProjectFile(
          [&project](TStream& stream, int fileVer, int prgVer) {
            // ReadProjectBlock is given the Variant that the newly made project holds, and its
            // result then replaces the whole project.
            project = ReadProjectBlock(stream, fileVer, prgVer, project.Variant).Project;
          },
          path);
      // A warning from loading is shown on stderr but does not stop the command.
      if (!loaded.Warning.empty()) Dialogs().Show(DialogKind::Warning, loaded.Warning);
      return project;
    }
    const Bytes bytes = ReadFileBytes(path, kMaxWholeFileBytes);
    // The view points into `bytes`, which lives until ProjectFromJson has returned the project.
    return ProjectFromJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const JsonError& e) {
    throw CliError(kFileError, Format("%s: %s", path.string().c_str(), e.what()));
  } catch (const QuillonError& e) {
    throw CliError(kFileError, e.what());
  } catch (const std::bad_alloc&) {
    throw CliError(kFileError, Format("%s: %s", path.string().c_str(), Msg(CliMsg::OutOfMemory)));
  }
}

namespace {

// Refuses, before anything is read or written, an output that is the input itself
// under another name, through a link or a hard link.
void ExpectOtherFile(const std::filesystem::path& in, const std::filesystem::path& out) {
  // Compares the files themselves through SameFile, so a different spelling of the input's path is
  // refused too, before anything is read or written.
  if (SameFile(in, out)) Usage(Format(Msg(CliMsg::SameFile), out.string().c_str(), in.string().c_str()));
}

// A .nip stores the project together with `nit`; a .json stores only the project and never reads
// `nit`. A JsonError means a text has no JSON form, which is reported with exit status 1 and the
// path, as the help of convert and import says; other failures get status 3.
void SaveProject(const TNitProject& project, const TNIT& nit, const std::filesystem::path& path) {
  try {
    if (KindOf(path) == FileKind::Nip) {
      SaveProjectFile(project, nit, path);
    } else {
      const std::string text = ProjectToJson(project);
      WriteFileBytes(path, ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }
  } catch (const JsonError& e) {
    // A text the project holds has no JSON form.
    throw CliError(kFailed, Format("%s: %s", path.string().c_str(), e.what()));
  } catch (const QuillonError& e) {
    throw CliError(kFileError, e.what());
  }
}

// The project's NIT. The build asks its question and reports why it stopped through the
// dialogs, which answer from --yes and print to stderr.
void Build(const TNitProject& project, TNIT& nit) {
  // The build's questions are answered by the installed dialogs, which say yes only when --yes was
  // given. A message is shown even when the build succeeds. A failure throws a CliError with an
  // empty text, which RunCommand does not print, so the reason appears once.
  TBuildOptions options;
  options.Ask = [](const std::string& question) {
    return Dialogs().Show(DialogKind::QuestionYesCancel, question) == DialogAnswer::Yes;
  };
  const TBuildResult result = BuildNit(project, nit, options);
  if (!result.Message.empty()) Dialogs().Show(DialogKind::ErrorCancel, result.Message);
  if (!result.Ok) throw CliError(kFailed, "");
}

// ---------------------------------------------------------------- outputs

[[noreturn]] void StandardOutputFailed(int error) {
  // Ends the command with exit status 3. strerror turns the errno into its text, for example the
  // EPIPE left by a reader that closed the pipe.
  throw CliError(kFileError, Format(Msg(CliMsg::StdoutFailed), std::strerror(error)));
}

// Standard output is a pipe or whatever it was redirected to: written as it is, not
// replaced. SIGPIPE is ignored, so a reader that went away shows as EPIPE.
void WriteStandardOutput(ByteView bytes) {
  // Loops until every byte is written, because write may take only part of them. A full
  // non-blocking pipe (EAGAIN) is waited on with poll and no time-out; an interrupted call (EINTR)
  // is simply repeated.
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd writable{STDOUT_FILENO, POLLOUT, 0};  // a non-blocking pipe that is full
      ::poll(&writable, 1, -1);
    } else if (n == 0 || errno != EINTR) {
      // A write that returns zero sets no errno, so EIO stands in as its reason.
      StandardOutputFailed(n < 0 ? errno : EIO);
    }
  }
}

}  // namespace

// All the tool writes to standard output goes through here, so that every failed write
// is reported with its reason.
void Print(const std::string& text) { WriteStandardOutput(AsBytes(text)); }

namespace {

// Where "-o" sends the bytes: a file, replaced once they are complete, or standard output
// for "-".
class TOutput {
 public:
  // Before anything is read: refuses a file that is the input, and bytes for a terminal.
  TOutput(const std::filesystem::path& in, const std::filesystem::path& out)
      : path_(out), standard_(IsStandardStream(out)) {
    // A file must not be the input. "-" is refused when standard output is a terminal, because the
    // bytes are binary packets or a head-end file.
    if (!standard_) ExpectOtherFile(in, out);
    else if (::isatty(STDOUT_FILENO)) Usage(Msg(CliMsg::StdoutTerminal));
  }
  bool Standard() const { return standard_; }
  const std::filesystem::path& Path() const { return path_; }
  // On POSIX, a path's c_str is a char string, which Format's %s takes as it is.
  const char* Name() const { return path_.c_str(); }

  // A file write that fails is reported with exit status 3. Standard output goes through
  // WriteStandardOutput, which raises its own error.
  void Write(ByteView bytes) const {
    if (standard_) return WriteStandardOutput(bytes);
    try {
      WriteFileBytes(path_, bytes);
    } catch (const QuillonError& e) {
      throw CliError(kFileError, e.what());
    }
  }

 private:
  // The path exactly as given after "-o"; for "-" it holds "-".
  std::filesystem::path path_;
  // Set once, in the constructor, from IsStandardStream; it decides every later Write.
  bool standard_;
};

// A private folder for a temporary file, removed afterwards.
class TempFolder {
 public:
  // Uses TMPDIR when it is set and not empty, otherwise /tmp. mkdtemp replaces the six X with a
  // unique suffix and creates the folder readable only by its owner. If that fails, the error
  // names the base folder and errno's text, with exit status 3.
  TempFolder() {
    const char* env = std::getenv("TMPDIR");
    const std::filesystem::path base = env && *env ? env : "/tmp";
    std::string pattern = (base / "quillon-cli-XXXXXX").string();
    // C++17 gives std::string a writable data(), which mkdtemp needs because it rewrites the
    // pattern in place.
    if (!mkdtemp(pattern.data()))
      throw CliError(kFileError, Format(Msg(CliMsg::FileSystem), base.c_str(), std::strerror(errno)));
    path_ = pattern;
  }
  // The error_code form of remove_all does not throw, so cleaning up cannot raise a second
  // exception while another one is already unwinding; whatever was written inside goes with the
  // folder.
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder twice, the second time out from under the other owner.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The same size limit as LoadProject, with read errors turned into exit status 3.
Bytes ReadWholeFile(const std::filesystem::path& path) {
  try {
    return ReadFileBytes(path, kMaxWholeFileBytes);
  } catch (const QuillonError& e) {
    throw CliError(kFileError, e.what());
  }
}

// ---------------------------------------------------------------- commands

int Convert(const Args& args) {
  // Checks both extensions, refuses two of the same kind and refuses an output that is the input,
  // all before reading. It then loads, builds only for .nip, saves, and notes the file on stderr.
  const std::filesystem::path in = args.positional[0], out = args.positional[1];
  const FileKind from = KindOf(in), to = KindOf(out);
  // For example "a.json b.json" is refused: convert only changes between the two forms.
  if (from == to) Usage(Msg(CliMsg::SameKind));
  ExpectOtherFile(in, out);
  const TNitProject project = LoadProject(in);
  // The stored container holds the NIT of the project it is stored with.
  TNIT nit;
  // A .json output needs no NIT, so a project whose build would fail can still be converted to
  // JSON.
  if (to == FileKind::Nip) Build(project, nit);
  SaveProject(project, nit, out);
  ShowInfo(Format(Msg(CliMsg::Written), out.string().c_str()));
  return kDone;
}

// Texts of the project are UTF-16; Format and the terminal take UTF-8.
std::string U8(const std::u16string& text) { return Utf16ToUtf8(text); }

// Three decimals, as the grids show frequencies and symbol rates.
std::string Decimal3(long double value) { return U8(DecimalText(static_cast<double>(value), 3)); }

// What the summary shows of a stream's delivery system: its fields marked for it, in
// grid order.
std::string Summary(const TTransportStreamData& r) {
  // Takes the fields of the stream's delivery system marked for the summary. The stable sort
  // orders them by GridOrder and keeps their declared order where two are equal. Each field is
  // shown as FieldText with its unit, and fields are separated by two spaces.
  const TDeliverySystem& system = DeliverySystemOf(r);
  std::vector<const TField*> fields;
  for (const TField& f : system.Fields())
    if (f.InSummary) fields.push_back(&f);
  std::stable_sort(fields.begin(), fields.end(), [](const TField* a, const TField* b) { return a->GridOrder < b->GridOrder; });
  std::string text;
  for (const TField* f : fields) {
    if (!text.empty()) text += "  ";
    text += U8(FieldText(*f, &r));
    if (f->Unit) text += std::string(" ") + f->Unit;
  }
  return text;
}

// Prints the network, options, channel lists and every stream with its services in one block,
// built first and written with a single Print.
int Info(const Args& args) {
  const TNitProject p = LoadProject(args.positional[0]);
  const bool cable = p.NetworkType == TNetworkType::Cable;
  // Names of the variants in the order of their enum values; the Variant is cast to an index into
  // this array.
  const char* variants[] = {"EACEM", "ITC", "NorDig V1", "NorDig V2"};
  const auto yesNo = [](bool on) { return Msg(on ? CliMsg::Yes : CliMsg::No); };
  std::string text;
  text += Format(Msg(CliMsg::InfoNetwork), Msg(cable ? CliMsg::Cable : CliMsg::Terrestrial),
                 U8(p.NetworkName).c_str(), Hex0x(p.NetworkID, 4).c_str(), p.VersionNumber);
  text += Format(Msg(CliMsg::InfoOptions), yesNo(p.AddSLDs), yesNo(p.AddLCDs),
                 variants[static_cast<int>(p.Variant)], yesNo(p.AddHDSimulLCN));
  text += Format(Msg(CliMsg::InfoLists), p.ChannelLists.size());
  for (const auto& l : p.ChannelLists)
    text += Format(Msg(CliMsg::InfoList), l->ListID(), U8(l->ListName()).c_str(),
                   U8(CountryCodeDisplayText(l->CountryCode())).c_str());
  // The total number of services across all streams, shown in the streams line ahead of the
  // per-stream rows.
  size_t services = 0;
  for (const auto& r : p.Streams) services += r->ServiceList().size();
  text += Format(Msg(CliMsg::InfoStreams), p.Streams.size(), services);
  // In the grid's order; a network that mixes delivery systems says each stream's.
  const bool mixed = DeliverySystemsOf(p.NetworkType).size() > 1;
  // Streams are listed in the order CompleteRowOrder makes from the stored RowOrder and the number
  // of streams, rather than in storage order.
  for (int32_t row : CompleteRowOrder(p.RowOrder, p.Streams.size())) {
    const TTransportStreamData& r = *p.Streams[static_cast<size_t>(row)];
    const std::string tsid = Hex0x(r.TSID(), 4), onid = Hex0x(r.OrgNetID(), 4), freq = Decimal3(r.Freq());
    // The delivery systems are compared by address, as the objects DeliverySystemOf and
    // DeliverySystemsOf return.
    const bool otherSystem = mixed && &DeliverySystemOf(r) != DeliverySystemsOf(p.NetworkType).front();
    const std::string summary = otherSystem ? std::string(DeliverySystemOf(r).Name()) + "  " + Summary(r) : Summary(r);
    text += Format(Msg(CliMsg::InfoStream), tsid.c_str(), onid.c_str(), freq.c_str(), summary.c_str(),
                   r.ServiceList().size());
    for (const auto& s : r.ServiceList())
      text += Format(Msg(CliMsg::InfoService), Hex0x(s->ServiceID(), 4).c_str(), s->LogicalNumber(),
                     U8(StripHexTags(StripControlChars(s->ServiceName()), false)).c_str(),
                     U8(ServiceTypeText(s->ServiceType())).c_str());
  }
  Print(text);
  return kDone;
}

// The output is checked before the project is read, so a bad "-o" fails first. The packets of the
// actual NIT table are written, then the section and packet counts are noted on stderr. The count
// is bytes divided by RPAGE_LEN, for example 564 bytes giving 3 packets.
int BuildCommand(const Args& args) {
  const TOutput out(args.positional[0], args.Value("-o"));
  const TNitProject project = LoadProject(args.positional[0]);
  TNIT nit;
  Build(project, nit);
  // Only reached after a build that did not throw; the table's packets are the plain ones, and
  // export is the command that scrambles them.
  const TNITTable& table = *nit.Actual();
  const RawString packets = BuildTablePackets(table);
  out.Write(AsBytes(packets));
  const size_t count = packets.size() / RPAGE_LEN;
  ShowInfo(out.Standard() ? Format(Msg(CliMsg::BuiltToStdout), table.Sections(), count)
                          : Format(Msg(CliMsg::Built), table.Sections(), count, out.Name()));
  return kDone;
}

// The result of an export as the editor reports it; failures raised inside it carry
// their own reason.
int ExportResult(bool ok) {
  // Reuses the editor's texts for success and failure: a failure ends the command with exit status
  // 1, and a success is noted on stderr.
  const std::string& text = EditorMessages().Text(ok ? EditorMsg::strsExportOK : EditorMsg::strsExportError);
  if (!ok) throw CliError(kFailed, text);
  ShowInfo(text);
  return kDone;
}

// The editor's failure text, then ": " and the error's own reason.
std::string ExportFailure(const QuillonError& e) {
  return EditorMessages().Text(EditorMsg::strsExportError) + ": " + e.what();
}

// Builds the NIT and turns it into a head-end file. A failure of HeadendFile gives exit status 1,
// and an empty file means the NIT fits in none, which is also status 1. A file output is written
// here directly rather than through out.Write, so that a write error carries the export failure
// text; it gets status 3.
int Export(const Args& args) {
  const TOutput out(args.positional[0], args.Value("-o"));
  const TNitProject project = LoadProject(args.positional[0]);
  TNIT nit;
  Build(project, nit);
  Bytes file;
  try {
    file = HeadendFile(nit);
  } catch (const QuillonError& e) {
    throw CliError(kFailed, ExportFailure(e));
  }
  if (file.empty()) return ExportResult(false);
  if (out.Standard()) {
    out.Write(file);
  } else {
    try {
      WriteFileBytes(out.Path(), file);
    } catch (const QuillonError& e) {
      throw CliError(kFileError, ExportFailure(e));
    }
  }
  return ExportResult(true);
}

// Host, channel and port are all checked before the project is read, built or sent. The NIT is
// written into a private temporary folder as "nit_a" or "nit_b" and sent with UploadNit. Stream
// errors give exit status 3, other failures 1, a send whose last block was not confirmed 4, and a
// confirmed send 0.
int Upload(const Args& args) {
  const std::string& host = args.Value("--host");
  // Before anything is read, built or sent.
  if (const std::string problem = HostAddressProblem(host); !problem.empty()) Usage(problem);
  const std::string& channel = args.Value("--channel");
  if (channel != "A" && channel != "B") Usage(Format(Msg(CliMsg::BadChannel), channel.c_str()));
  // A missing --port takes the default "69" through the same check as a given value.
  const int port = ParseNumber(args.Option("--port").value_or("69"), "--port", 1, 65535);
  // Not in the usage text: the tests' short wait for a host that never answers.
  const auto timeout = args.Option("--timeout");

  TUploadOptions options;
  options.Host = host;
  options.Port = static_cast<uint16_t>(port);
  // Milliseconds, 1..600000, that is at most ten minutes.
  if (timeout) options.TimeoutMs = ParseNumber(*timeout, "--timeout", 1, 600000);
  // Each non-empty status text from the transfer is shown on stderr as it arrives.
  options.Status = [](const std::string& text) {
    if (!text.empty()) ShowInfo(text);
  };
  const TNitProject project = LoadProject(args.positional[0]);
  TNIT nit;
  Build(project, nit);
  // Made only once the build has succeeded; it is removed when Upload returns or throws.
  TempFolder folder;
  TUploadResult result = TUploadResult::NotSent;
  try {
    result = UploadNit(nit, folder.Path(), channel == "A" ? "nit_a" : "nit_b", options);
  } catch (const StreamError& e) {
    throw CliError(kFileError, ExportFailure(e));
  } catch (const QuillonError& e) {
    throw CliError(kFailed, ExportFailure(e));
  }
  if (result == TUploadResult::Unconfirmed) {
    ShowInfo(EditorMessages().Text(EditorMsg::strsExportUnconfirmed));
    return kUnconfirmed;
  }
  return ExportResult(result == TUploadResult::Confirmed);
}

// Checks that the file's length is a multiple of RPAGE_LEN, turns the bytes back into packets with
// ScrambleExport, and requires each packet to start with 0x47. Example: 376 bytes give 2 packets,
// while 400 bytes are refused.
int Descramble(const Args& args) {
  const std::filesystem::path in = args.positional[0];
  const TOutput out(in, args.Value("-o"));
  const Bytes bytes = ReadWholeFile(in);
  // Builds the error rather than throwing it, so each check can throw it with its own reason after
  // the file's name.
  const auto notExport = [&](const std::string& why) {
    return CliError(kFileError, Format(Msg(CliMsg::NotExportFile), in.string().c_str(), why.c_str()));
  };
  if (bytes.size() % RPAGE_LEN != 0) throw notExport(Format(Msg(CliMsg::LengthNotPackets), bytes.size()));
  const Bytes plain = ScrambleExport(bytes);
  // Packets are counted from 0, so a bad third packet is reported as packet 2.
  for (size_t i = 0; i < plain.size(); i += RPAGE_LEN)
    if (plain[i] != 0x47) throw notExport(Format(Msg(CliMsg::NoSyncByte), i / RPAGE_LEN));
  out.Write(plain);
  const size_t count = plain.size() / RPAGE_LEN;
  ShowInfo(out.Standard() ? Format(Msg(CliMsg::DescrambledToStdout), count)
                          : Format(Msg(CliMsg::Descrambled), count, out.Name()));
  return kDone;
}

// A capture, a head-end file or raw sections (standard input: packets) into the
// container: the first complete NIT (of the asked network). Reading stops as soon as no
// later byte could change the choice. Throws CliError(kFileError) when there is none.
void LoadCapture(TNIT& nit, const std::filesystem::path& in, TCaptureFile kind, std::optional<uint16_t> network) {
  // The decoder's diagnostics are shown in both cases; on failure they come before the error, so
  // the reason why no NIT was found is explained.
  TDecodeContext decode;
  try {
    LoadCaptureFile(nit, in, kind, TCaptureOptions{.NetworkID = network}, decode);
  } catch (const CaptureError& e) {
    ShowDecodeDiagnostics(decode.Diagnostics);
    throw CliError(kFileError, e.what());
  }
  ShowDecodeDiagnostics(decode.Diagnostics);
}

}  // namespace

// --network of dump, import, check and diff.
std::optional<uint16_t> NetworkOption(const Args& args) {
  // Takes decimal or "0x"/"0X" hex within 0..0xFFFF. Examples: "47" and "0x2F" both give 47, while
  // "0x", "" and "12a" are refused, and so is "70000" because it is above 0xFFFF.
  const auto id = args.Option("--network");
  if (!id) return std::nullopt;
  const std::string text = *id;
  const bool hex = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
  // A text no longer than its prefix (empty, or a bare "0x") is refused; so is one that strtoul
  // did not read to its end.
  if (text.size() <= (hex ? 2u : 0u) || *end != '\0' || v > 0xFFFF)
    Usage(Format(Msg(CliMsg::BadNumber), text.c_str(), "--network", 0, 0xFFFF));
  return static_cast<uint16_t>(v);
}

namespace {

// The same lowering as KindOf, but it returns the text, for callers that also accept capture
// extensions.
std::string LowerExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// A project is built, so its questions may be asked, while any other file is read as a capture of
// the kind CaptureFileKind finds. --network is parsed first, so a bad value fails before anything
// is read, but it applies only to captures. The tree goes to standard output, one node per line.
int Dump(const Args& args) {
  const std::filesystem::path in = args.positional[0];
  const std::string ext = LowerExtension(in);
  const std::optional<uint16_t> network = NetworkOption(args);

  TNIT nit;
  if (ext == ".nip" || ext == ".json") {
    Build(LoadProject(in), nit);
  } else if (const auto kind = CaptureFileKind(in)) {
    LoadCapture(nit, in, *kind, network);
  } else {
    Usage(Format(Msg(CliMsg::DumpKind), in.string().c_str()));
  }
  const std::string text = RenderTreeText(CreateTree(nit));
  Print(text);
  return kDone;
}

// The NIT a capture or project file names (a project's is built), imported as a project.
// A network that cannot be a project ends the command.
TImportResult ImportInput(const std::filesystem::path& in, std::optional<uint16_t> network) {
  const std::string ext = LowerExtension(in);
  if (ext == ".nip" || ext == ".json") {
    // A project's own NIT: the names it gives stand in for an SDT.
    const TNitProject project = LoadProject(in);
    TNIT nit;
    Build(project, nit);
    // Returns the first service with the same original network ID, TS ID and service ID, searching
    // stream by stream. For no match it returns nullopt, leaving that service's name to the
    // import. It holds `project` by reference and is used only inside the ImportNit call below.
    const TServiceLookup names = [&project](uint16_t onid, uint16_t tsid, uint16_t id) -> std::optional<TServiceInfo> {
      for (const auto& s : project.Streams)
        if (s->OrgNetID() == onid && s->TSID() == tsid)
          for (const auto& v : s->ServiceList())
            if (v->ServiceID() == id) return TServiceInfo{v->ServiceName(), v->ServiceType()};
      return std::nullopt;
    };
    try {
      return ImportNit(*nit.Actual(), names);
    } catch (const ImportError& e) {
      throw CliError(kFailed, Format("%s: %s", in.string().c_str(), e.what()));
    }
  }
  const std::optional<TCaptureFile> kind = CaptureFileKind(in);
  // An extension that is neither a project's nor a capture kind that CaptureFileKind knows is a
  // usage error.
  if (!kind) Usage(Format(Msg(CliMsg::ImportKind), in.string().c_str()));
  TDecodeContext decode;
  try {
    TImportResult imported = ImportCaptureFile(in, *kind, network, decode);
    ShowDecodeDiagnostics(decode.Diagnostics);
    return imported;
  } catch (const CaptureError& e) {
    ShowDecodeDiagnostics(decode.Diagnostics);
    throw CliError(kFileError, e.what());
  } catch (const ImportError& e) {
    ShowDecodeDiagnostics(decode.Diagnostics);
    throw CliError(kFailed, Format("%s: %s", in.string().c_str(), e.what()));
  }
}

// Each warning is shown as "where: text" through the dialogs, on stderr.
void ShowImportWarnings(const TImportResult& imported) {
  for (const TImportWarning& w : imported.Warnings)
    Dialogs().Show(DialogKind::Warning, Format(Msg(CliMsg::ImportWarning), w.Where.c_str(), w.Text.c_str()));
}

}  // namespace

// A project file is loaded as it is, without a build; anything else is imported and its warnings
// are shown. When `namesFromIds` is given, it is set to whether the import had to make names up.
// The pointer is optional.
TNitProject LoadProjectOrCapture(const std::filesystem::path& path, std::optional<uint16_t> network,
                                 bool* namesFromIds) {
  if (namesFromIds) *namesFromIds = false;
  const std::string ext = LowerExtension(path);
  if (ext == ".nip" || ext == ".json") return LoadProject(path);
  TImportResult imported = ImportInput(path, network);
  ShowImportWarnings(imported);
  if (namesFromIds) *namesFromIds = imported.NamesFromIds;
  return std::move(imported.Project);
}

namespace {

int Import(const Args& args) {
  const std::filesystem::path in = args.positional[0], out = args.Value("-o");
  // The result is not needed; the call only makes a bad output extension a usage error before
  // anything is read.
  KindOf(out);  // a usage error before anything is read
  // Standard input has no file to compare with the output, so that check is skipped for it.
  if (!IsStandardStream(in)) ExpectOtherFile(in, out);
  const TImportResult imported = ImportInput(in, NetworkOption(args));
  ShowImportWarnings(imported);
  // With --strict, any warning stops the command with exit status 1 before anything is written.
  if (args.Option("--strict") && !imported.Warnings.empty())
    throw CliError(kFailed, Format(Msg(CliMsg::ImportStrict), imported.Warnings.size(), out.string().c_str()));
  const TNitProject& project = imported.Project;
  TNIT nit;
  // The stored container holds the NIT of the project it is stored with.
  if (KindOf(out) == FileKind::Nip) Build(project, nit);
  SaveProject(project, nit, out);
  size_t services = 0;
  for (const auto& s : project.Streams) services += s->ServiceList().size();
  ShowInfo(Format(Msg(CliMsg::Imported), project.Streams.size(), services, out.string().c_str()));
  return kDone;
}

// What B changes against A, each a project or a capture. Both names are checked before
// either file is read. Names the import made up for want of an SDT are not compared.
int Diff(const Args& args) {
  // An operand that is not a capture kind must be .nip or .json; KindOf makes anything else a
  // usage error before either file is read.
  for (const std::string& path : args.positional)
    if (!CaptureFileKind(path)) KindOf(path);
  const std::optional<uint16_t> network = NetworkOption(args);
  bool madeUpA = false, madeUpB = false;
  const TNitProject a = LoadProjectOrCapture(args.positional[0], network, &madeUpA);
  const TNitProject b = LoadProjectOrCapture(args.positional[1], network, &madeUpB);
  TDiffOptions options;
  // Names made up by an import would differ from real ones, so names are compared only when both
  // sides have real names.
  options.CompareServiceNames = !madeUpA && !madeUpB;
  const TProjectDiff diff = DiffProjects(a, b, options);
  // The text report is given B's version number; the JSON report gets only the differences.
  Print(args.Option("--json") ? DiffReportJson(diff) : DiffReportText(diff, b.VersionNumber));
  // A difference gives exit status 1, so scripts can use diff as a test.
  return diff.Same() ? kDone : kFailed;
}

// With no operand it prints the overview; with one it prints that command's help, both on standard
// output with exit status 0. An unknown name is a usage error.
int Help(const Args& args) {
  if (args.positional.empty()) {
    Print(Overview());
    return kDone;
  }
  const Command* c = FindCommand(args.positional[0]);
  if (!c) Usage(Format(Msg(CliMsg::UnknownCommand), args.positional[0].c_str()));
  Print(CommandHelp(*c));
  return kDone;
}

// The table is built once, on the first call; its rows appear in the overview in this order. Each
// row gives the name, the function, the operands with their minimum and maximum, the summary and
// details, the options, whether it builds a NIT, and the exit statuses its help lists.
const std::vector<Command>& Commands() {
  using M = CliMsg;
  // A required "-o" for packets, shared by build and descramble; it is copied into both rows.
  const OptionSpec packetsFile{"-o", M::PacketsFileValue, M::PacketsFileHelp, true};
  const ExitSpec done{kDone, M::ExitDone}, usage{kUsage, M::ExitUsage}, file{kFileError, M::ExitFile},
      buildFailed{kFailed, M::ExitBuildFailed};
  static const std::vector<Command> commands = {
      {"convert", Convert, M::ConvertOperands, 2, 2, M::ConvertSummary, M::ConvertDetails, {}, true,
       {done, {kFailed, M::ExitConvertFailed}, usage, file}},
      {"info", Info, M::InfoOperands, 1, 1, M::InfoSummary, M::InfoDetails, {}, false, {done, usage, file}},
      {"build", BuildCommand, M::BuildOperands, 1, 1, M::BuildSummary, M::BuildDetails, {packetsFile}, true,
       {done, buildFailed, usage, file}},
      {"export", Export, M::ExportOperands, 1, 1, M::ExportSummary, M::ExportDetails,
       {{"-o", M::HeadendFileValue, M::HeadendFileHelp, true}}, true,
       {done, {kFailed, M::ExitExportFailed}, usage, file}},
      {"upload", Upload, M::UploadOperands, 1, 1, M::UploadSummary, M::UploadDetails,
       {{"--host", M::HostValue, M::HostHelp, true},
        {"--channel", M::ChannelValue, M::ChannelHelp, true},
        {"--port", M::PortValue, M::PortHelp},
        {"--timeout", M::PortValue, M::PortHelp, false, false}},  // in no help: no texts of its own
       true,
       {done, {kFailed, M::ExitUploadFailed}, usage, file, {kUnconfirmed, M::ExitUnconfirmed}}},
      {"descramble", Descramble, M::DescrambleOperands, 1, 1, M::DescrambleSummary, M::DescrambleDetails,
       {packetsFile}, false, {done, usage, file}},
      {"dump", Dump, M::DumpOperands, 1, 1, M::DumpSummary, M::DumpDetails,
       {{"--network", M::NetworkValue, M::NetworkHelp}}, true, {done, buildFailed, usage, file}},
      {"import", Import, M::ImportOperands, 1, 1, M::ImportSummary, M::ImportDetails,
       {{"-o", M::ImportOutputValue, M::ImportOutputHelp, true},
        {"--network", M::NetworkValue, M::NetworkHelp},
        {"--strict", {}, M::StrictHelp}},
       true, {done, {kFailed, M::ExitImportFailed}, usage, file}},
      {"check", Check, CheckCliMsg::Operands, 1, 1, CheckCliMsg::Summary, CheckCliMsg::Details,
       {{"--json", {}, CheckCliMsg::JsonHelp}, {"--network", M::NetworkValue, M::NetworkHelp}}, false,
       {{kDone, CheckCliMsg::ExitClean}, {kFailed, CheckCliMsg::ExitErrors}, usage, file}},
      {"diff", Diff, DiffMsg::Operands, 2, 2, DiffMsg::Summary, DiffMsg::Details,
       {{"--json", {}, DiffMsg::JsonHelp}, {"--network", M::NetworkValue, M::NetworkHelp}}, false,
       {{kDone, DiffMsg::ExitSame}, {kFailed, DiffMsg::ExitDifferent}, usage, file}},
      {"help", Help, M::HelpOperands, 0, 1, M::HelpSummary, M::HelpDetails, {}, false, {done, usage, file}},
  };
  return commands;
}

// Leading --yes words are skipped to find the command. With no other word, the overview goes to
// stderr with exit status 2. "--version" and the help flags are accepted in the command's place.
// Errors are mapped to exit statuses: a CliError keeps its own code, a file-system error gives 3,
// and running out of memory or any other exception gives 1.
int RunCommand(const std::vector<std::string>& argv) {
  // Options every command takes may also stand before it.
  const auto first = std::find_if(argv.begin(), argv.end(), [](const std::string& a) { return a != kYesFlag; });
  if (first == argv.end()) {
    std::fputs(Overview().c_str(), stderr);
    return kUsage;
  }
  const std::string& name = *first;
  // Looked up before the try, so the handler can still point a usage error to this command's help.
  const Command* command = FindCommand(name);
  try {
    if (name == "--version") {
      Print(Format("quillon-cli %s\n", kProgramVersion));
      return kDone;
    }
    // Empty arguments make Help print the overview, on standard output and with exit status 0,
    // unlike a call with no command at all.
    if (IsHelpFlag(name)) return Help({});
    if (!command) Usage(Format(Msg(CliMsg::UnknownCommand), name.c_str()));
    // Only the words after the command are parsed; the words before it can only be --yes.
    const Args args = ParseArgs(*command, {first + 1, argv.end()});
    if (args.help) {
      Print(CommandHelp(*command));
      return kDone;
    }
    return command->run(args);
  } catch (const CliError& e) {
    // An error with an empty text (a failed build, whose reason was already shown) prints nothing
    // more.
    if (*e.what()) ShowError(e.what());
    // A usage error points to the command's own help.
    if (e.Code() == kUsage) {
      // An unknown command, or an error in the help command itself, points to the general help
      // instead.
      const bool ownHelp = command && command->run != Help;
      const std::string hint = ownHelp ? Format(Msg(CliMsg::SeeCommandHelp), command->name) : Msg(CliMsg::SeeHelp);
      std::fprintf(stderr, "%s\n", hint.c_str());
    }
    return e.Code();
  } catch (const std::filesystem::filesystem_error& e) {
    const std::string reason = e.code().message();
    // A file-system error without a path is shown as its reason alone, followed by a period.
    ShowError(e.path1().empty() ? reason + "." : Format(Msg(CliMsg::FileSystem), e.path1().c_str(), reason.c_str()));
    return kFileError;
  } catch (const std::bad_alloc&) {
    ShowError(Msg(CliMsg::OutOfMemory));
    return kFailed;
  } catch (const std::exception& e) {
    ShowError(e.what());
    return kFailed;
  }
}

// Ignores SIGPIPE, installs the stderr dialogs for the whole command, and runs it.
int Run(const std::vector<std::string>& argv) {
  // A reader of standard output that goes away must not end the program without a word.
  std::signal(SIGPIPE, SIG_IGN);
  // Questions are answered "Cancel" unless --yes is given anywhere before "--".
  const auto optionsEnd = std::find(argv.begin(), argv.end(), "--");
  // --yes counts anywhere before a "--", even after the command's operands; past "--" it is an
  // operand.
  StreamDialogs dialogs(stderr, std::find(argv.begin(), optionsEnd, kYesFlag) != optionsEnd);
  ScopedDialogs scope(dialogs);
  return RunCommand(argv);
}

// ---------------------------------------------------------------- language

// English from the language file beside the program or in the installation's share
// folder; without it the texts stay German and a note says why.
void UseEnglish() {
  // Looks for the language file in the program's folder and loads it, then switches to its
  // English. A missing file, a file that fails to load, or LanguageIndex giving 0 each leave
  // German active and print the note to stderr.
  TLangDispatcher& languages = TLangDispatcher::Instance();
  const std::filesystem::path folder = RunningProgramPaths().ProgramFolder;
  const std::filesystem::path file = TLangDispatcher::FindProgramLanguageFile(folder);
  std::string problem;
  if (file.empty()) {
    problem = Format(Msg(CliMsg::LanguageFileMissing), folder.c_str());
  } else {
    try {
      languages.LoadFile(file);
    } catch (const QuillonError& e) {
      problem = e.what();
    }
  }
  const int english = LanguageIndex(languages, "English");
  if (problem.empty() && english == 0) problem = Format(Msg(CliMsg::NoEnglishInFile), file.c_str());
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", Format(Msg(CliMsg::NoEnglish), problem.c_str()).c_str());
    return;
  }
  languages.SetActiveIndex(english);
}

// Takes "--lang de|en" out of the arguments (up to a "--") and switches to that language,
// else to the locale's. A usage error returns its exit status, after saying so in the
// locale's language.
std::optional<int> ChooseLanguage(std::vector<std::string>& argv) {
  // Removes every "--lang" and its value before "--", so ParseArgs never sees the option, and the
  // last one given wins. A valid choice decides the language; otherwise the locale does. Example:
  // "--lang fr" switches by the locale, then reports BadLanguage in that language with exit status
  // 2. "--lang de" keeps German even under an English locale.
  std::optional<std::string> asked;
  bool valueMissing = false;
  for (auto it = argv.begin(); it != argv.end() && *it != "--";) {
    if (*it != "--lang") {
      ++it;
    } else if (it + 1 == argv.end()) {
      valueMissing = true;
      // "--lang" as the last word is removed and counted as a missing value; erase returns end, so
      // the loop stops.
      it = argv.erase(it);
    } else {
      asked = *(it + 1);
      it = argv.erase(it, it + 2);
    }
  }
  const bool valid = !valueMissing && (!asked || *asked == "de" || *asked == "en");
  if ((valid && asked) ? *asked == "en" : LocaleWantsEnglish()) UseEnglish();
  if (valid) return std::nullopt;
  ShowError(valueMissing ? Format(Msg(CliMsg::MissingValue), "--lang") : Format(Msg(CliMsg::BadLanguage), asked->c_str()));
  std::fprintf(stderr, "%s\n", Msg(CliMsg::SeeHelp));
  return kUsage;
}

// For the tests, with QUILLON_LIST_TEXT_KEYS set: every text the tool can show, one
// "<window>.<key>" a line, so that they can check the language file against it.
bool ListTextKeys() {
  // Runs only when the environment variable is set. The calls are made for what they leave in the
  // dispatcher, since their results are unused, so that the loop below lists the tables of the
  // tool, JSON, check, diff and core texts. The keys go straight to stdout through printf.
  if (!std::getenv("QUILLON_LIST_TEXT_KEYS")) return false;
  Messages();
  JsonMessages();
  AttachCheckCommandTexts();
  DiffMessages();
  AttachCoreMessages();
  for (const TLanguageTable* table : TLangDispatcher::Instance().Tables())
    for (const std::string& key : table->Keys()) std::printf("%s.%s\n", table->Window().c_str(), key.c_str());
  return true;
}

}  // namespace
}  // namespace quillon::cli

// The key listing comes first and exits with 0. The language is chosen before anything else, so
// every later text, usage errors included, is already in it.
int main(int argc, char** argv) {
  if (quillon::cli::ListTextKeys()) return 0;
  // argv[0], the program's own name, is left out; the parsers see only the words after it.
  std::vector<std::string> args(argv + 1, argv + argc);
  // Only a bad "--lang" stops here, with exit status 2.
  if (const std::optional<int> refused = quillon::cli::ChooseLanguage(args)) return *refused;
  return quillon::cli::Run(args);
}
