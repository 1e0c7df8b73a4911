#pragma once
// The texts of the NIT editor and of what it does with a project (build limits and
// questions, export and upload results), with their German defaults; the language layer
// replaces them. Their window in the language file is the editor panel's,
// "TTableEditFrame".
#include "platform/message_table.h"

namespace quillon {

enum class EditorMsg {
  strsNoDelEntrySelected,
  strsVisible,
  strsNotVisible,
  strsInvalidPID,
  strsInvalidSID,
  strsInvalidNr,
  strsSrvListTooBig,
  strsNorDigTooBig,
  strsMldgDecServices,
  strsMldgNITFail,
  strsNoChList,
  strsExportOK,
  strsExportError,
  strsExportUnconfirmed,
  strsInvalidNumber,
  strsInvalidByte,
  strsInvalidInRange,
  strsConnected,
  strsDisconnected,
  strsExportException,
  strsExportFailed,
  strsUploadFailed,
  strsModulatorChannel,
  strsExportedTo,
  strsNoChListStreams,
  strsSwitchNetworkType,
  strsTooManyPackets,
  strsStreamName,
  strsOutsideRange,
  strsFrequency,
  strsSymbolRate,
  strsCentreFrequency,
  strsFrequencyRange,
  strsSymbolRateRange,
  strsCentreFrequencyRange,
  strsNameTooLong,
  strsNameWideChar,
  strsNoMoreSections,
  strsListNameWideChar,
  strsNoStream,
  strsRowOrder,
};

inline constexpr TMessageRow<EditorMsg> kEditorMessageRows[] = {
    {EditorMsg::strsNoDelEntrySelected, "strsNoDelEntrySelected", "Kein Eintrag zum Löschen markiert!"},
    {EditorMsg::strsVisible, "strsVisible", "Ja"},
    {EditorMsg::strsNotVisible, "strsNotVisible", "Nein"},
    {EditorMsg::strsInvalidPID, "strsInvalidPID", "Eingegebene PID ist ungültig!"},
    {EditorMsg::strsInvalidSID, "strsInvalidSID", "Eingegebene Service-ID ist ungültig!"},
    {EditorMsg::strsInvalidNr, "strsInvalidNr", "Eingegebene Kanal-Nummer ist ungültig (0..16383)!"},
    {EditorMsg::strsSrvListTooBig, "strsSrvListTooBig", "Die Länge des ServiceList-Descriptors ist zu groß."},
    {EditorMsg::strsNorDigTooBig, "strsNorDigTooBig", "Die Länge des NorDig/EACEM-Descriptors ist zu groß."},
    {EditorMsg::strsMldgDecServices, "strsMldgDecServices", "Verringern Sie die Anzahl von Programmen im Transportstrom"},
    {EditorMsg::strsMldgNITFail, "strsMldgNITFail", "NIT kann nicht erstellt werden!"},
    {EditorMsg::strsNoChList, "strsNoChList", "Keine NorDigV2 Kanallisten vorhanden!\r\nTrotzdem fortsetzen?"},
    {EditorMsg::strsExportOK, "strsExportOK", "Exportieren der NIT beendet"},
    {EditorMsg::strsExportError, "strsExportError", "Fehler beim Exportieren der NIT"},
    // An upload of which every block but the last was confirmed: many modulators never
    // acknowledge the last one, so it counts as done, but not as confirmed.
    {EditorMsg::strsExportUnconfirmed, "strsExportUnconfirmed",
     "Exportieren der NIT beendet, aber der Modulator hat den letzten Block nicht bestätigt"},
    // Grid cells that take a number (frequency, symbol rate, TSI, MFI).
    {EditorMsg::strsInvalidNumber, "strsInvalidNumber", "Eingegebener Wert ist keine gültige Zahl!"},
    {EditorMsg::strsInvalidByte, "strsInvalidByte", "Eingegebener Wert ist ungültig (0..255)!"},
    // A number cell of a smaller range: its lowest and highest value.
    {EditorMsg::strsInvalidInRange, "strsInvalidInRange", "Eingegebener Wert ist ungültig (%lld..%lld)!"},
    // The upload's status line.
    {EditorMsg::strsConnected, "strsConnected", "Verbunden"},
    {EditorMsg::strsDisconnected, "strsDisconnected", "Getrennt"},
    {EditorMsg::strsExportException, "strsExportException", " -DEBUG: Ausnahme aufgetreten"},
    // The box of a failed export or upload: where to, then why.
    {EditorMsg::strsExportFailed, "strsExportFailed", "Die NIT wurde nicht nach „%s“ exportiert:\r\n%s"},
    {EditorMsg::strsUploadFailed, "strsUploadFailed", "Die NIT wurde nicht an %s gesendet:\r\n%s"},
    {EditorMsg::strsModulatorChannel, "strsModulatorChannel", "Modulator %s, Kanal %s"},
    // A finished export and where it went.
    {EditorMsg::strsExportedTo, "strsExportedTo", "%s: %s"},
    // Between the two lines of strsNoChList: which streams, how many services.
    {EditorMsg::strsNoChListStreams, "strsNoChListStreams",
     "%zu Services bekommen keine logische Kanalnummer: %s."},
    {EditorMsg::strsSwitchNetworkType, "strsSwitchNetworkType",
     "Ein anderer Netzwerk-Typ löscht alle Transportströme (%zu), ihre Services (%zu) und die Kanallisten (%zu). "
     "Trotzdem wechseln?"},
    {EditorMsg::strsTooManyPackets, "strsTooManyPackets",
     "Die NIT braucht %zu Transportpakete; ein Export fasst höchstens %d."},
    // The build's limits: the stream (its position and TSID), then what does not fit.
    {EditorMsg::strsStreamName, "strsStreamName", "Transportstrom %zu (TSID %u)"},
    {EditorMsg::strsOutsideRange, "strsOutsideRange", "%s: %s %s %s liegt außerhalb von %s."},
    {EditorMsg::strsFrequency, "strsFrequency", "Die Frequenz"},
    {EditorMsg::strsSymbolRate, "strsSymbolRate", "Die Symbolrate"},
    {EditorMsg::strsCentreFrequency, "strsCentreFrequency", "Die Mittenfrequenz"},
    {EditorMsg::strsFrequencyRange, "strsFrequencyRange", "0 bis 7999,9999 MHz"},
    {EditorMsg::strsSymbolRateRange, "strsSymbolRateRange", "0 bis 999,9999 MSymbol/s"},
    {EditorMsg::strsCentreFrequencyRange, "strsCentreFrequencyRange", "0 bis 42949,67295 MHz"},
    {EditorMsg::strsNameTooLong, "strsNameTooLong",
     "Der Netzwerk-Name hat %zu Zeichen; übertragen lassen sich höchstens %zu."},
    {EditorMsg::strsNameWideChar, "strsNameWideChar",
     "Der Netzwerk-Name enthält das Zeichen U+%04X, das sich nicht als ein Byte übertragen lässt."},
    {EditorMsg::strsNoMoreSections, "strsNoMoreSections",
     "%s passt nicht mehr in die NIT: sie bräuchte mehr als %d Sections."},
    {EditorMsg::strsListNameWideChar, "strsListNameWideChar",
     "Der Name der Kanalliste %d enthält das Zeichen U+%04X, das sich nicht als ein Byte übertragen lässt."},
    {EditorMsg::strsNoStream, "strsNoStream", "Es gibt keinen Transportstrom %zu."},
    {EditorMsg::strsRowOrder, "strsRowOrder", "Die Zeilenfolge muss jeden der %zu Transportströme einmal nennen."},
};
using TEditorMessages = TMessageTable<EditorMsg, kEditorMessageRows>;

// In the active language: every editor and its panel show these.
const TEditorMessages& EditorMessages();

}  // namespace quillon
