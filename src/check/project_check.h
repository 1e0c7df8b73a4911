#pragma once
// What a careful operator wants to know of a project before its table goes out: numbers
// and ids that collide, values receivers cannot use, and everything that keeps the NIT
// from being built. One function over the project; the command-line tool prints its
// findings, the desktop program marks the grid cells they name.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_table.h"
#include "project/nit_project.h"

namespace quillon {

// Error: receivers get a wrong table or none. Warning: most likely a mistake. Note: worth
// a look.
enum class TSeverity { Error, Warning, Note };

// Each kind of finding; FindingKindId names it for scripts.
enum class TFindingKind {
  // the network
  NetworkNameRefused,
  EmptyNetworkName,
  NetworkIdZero,
  TooManySections,
  LcnDescriptorsOff,
  HdDescriptorsOff,
  BuildFailed,
  // channel lists (NorDig V2)
  DuplicateChannelListId,
  ChannelListNameRefused,
  EmptyChannelList,
  // transport streams
  DuplicateStreamId,
  SameFrequency,
  FrequencyZero,
  SymbolRateZero,
  ValueOutOfRange,
  DeliveryRefused,
  ServiceListTooLong,
  ChannelDescriptorTooLong,
  NoChannelListInStream,
  T2WithoutCells,
  OnidZero,
  StreamWithoutServices,
  // services
  DuplicateServiceId,
  DuplicateLcn,
  LcnOutOfRange,
  UnknownChannelList,
  DuplicateHdLcn,
  HdLcnOutOfRange,
  HdLcnCollision,
  HdLcnReplaces,
  LcnZero,
  NoChannelList,
  ServiceIdZero,
  ServiceTypeZero,
};

enum class TFindingScope { Network, ChannelList, Stream, Service };

// Where a finding is: indexes into the project, as the grids' records are numbered (the
// stream grid maps a stream index to its row through the row order).
struct TFindingPlace {
  TFindingScope Scope = TFindingScope::Network;
  int32_t Stream = -1;       // Stream, Service: index in TNitProject::Streams (NIT order)
  int32_t Service = -1;      // Service: index in that stream's services
  int32_t ChannelList = -1;  // ChannelList: index in TNitProject::ChannelLists
  // The key of the field it concerns, as the JSON form and the delivery definitions name
  // it: "name", "id" of the network or a list; "tsid", "onid", "frequency",
  // "symbolRate", "cells" of a stream; "id", "type", "lcn", "hdLcn", "channelList" of a
  // service. Empty for the record as a whole.
  std::string Field;

  bool operator==(const TFindingPlace&) const = default;
};

struct TFinding {
  TSeverity Severity = TSeverity::Error;
  TFindingKind Kind = TFindingKind::BuildFailed;
  TFindingPlace Where;
  // The other record of a collision (the first service with that number, the stream on
  // that frequency, the stream that no longer fits).
  std::optional<TFindingPlace> Also;
  // What is wrong, in the active language; it names the other record, not its own place.
  std::string Text;
};

// Every finding of the project: the network's first, then the channel lists', then each
// stream's in NIT order followed by its services'; in the order of TFindingKind at one
// place. The NIT is built (more than once where it stops) to find what keeps it from
// being built; the build's question is answered yes and becomes a finding.
std::vector<TFinding> CheckProject(const TNitProject& project);

// "duplicate-lcn": stable, for scripts.
const char* FindingKindId(TFindingKind kind);
// "error", "warning", "note": stable, for scripts.
const char* SeverityId(TSeverity severity);
// "Fehler", "Warnung", "Hinweis" in the active language.
std::string SeverityText(TSeverity severity);
// "Transportstrom 2 (TSID 0x0002), Service 0x0102" in the active language.
std::string PlaceText(const TNitProject& project, const TFindingPlace& place);
bool HasErrors(const std::vector<TFinding>& findings);

// The texts of the findings, with their German defaults; window "TProjectCheck".
enum class CheckMsg {
  Error,
  Warning,
  Note,
  PlaceNetwork,
  PlaceChannelList,  // position from 1, id
  PlaceStream,       // position from 1, TSID
  PlaceService,      // the stream's place, service id
  EmptyNetworkName,
  NetworkIdZero,
  LcnDescriptorsOff,    // how many services
  HdDescriptorsOff,  // how many services
  DuplicateChannelListId,  // the other list's place
  EmptyChannelList,
  DuplicateStreamId,  // onid, tsid, the other stream's place
  SameFrequency,      // MHz, the other stream's place
  FrequencyZero,
  CellFrequencyZero,  // the cell id
  SymbolRateZero,
  NoChannelListInStream,
  T2WithoutCells,
  OnidZero,
  StreamWithoutServices,
  DuplicateServiceId,  // id, the other service's position from 1
  DuplicateLcn,        // number, the other service's place
  DuplicateLcnInList,  // number, list id, the other service's place
  LcnOutOfRange,       // number, bits, variant, the number sent, the highest
  UnknownChannelList,  // list id
  DuplicateHdLcn,      // number, the other service's place
  HdLcnOutOfRange,     // number, the number sent, the highest
  HdLcnCollision,      // number, the other service's place
  HdLcnReplaces,       // number, the other service's place
  LcnZero,
  NoChannelList,
  ServiceIdZero,
  ServiceTypeZero,
};

inline constexpr TMessageRow<CheckMsg> kCheckMessageRows[] = {
    {CheckMsg::Error, "Error", "Fehler"},
    {CheckMsg::Warning, "Warning", "Warnung"},
    {CheckMsg::Note, "Note", "Hinweis"},
    {CheckMsg::PlaceNetwork, "PlaceNetwork", "Netzwerk"},
    {CheckMsg::PlaceChannelList, "PlaceChannelList", "Kanalliste %zu (ID %d)"},
    {CheckMsg::PlaceStream, "PlaceStream", "Transportstrom %zu (TSID %s)"},
    {CheckMsg::PlaceService, "PlaceService", "%s, Service %s"},
    {CheckMsg::EmptyNetworkName, "EmptyNetworkName",
     "Das Netzwerk hat keinen Namen; Empfänger zeigen dann keinen an. Geben Sie einen Netzwerk-Namen ein."},
    {CheckMsg::NetworkIdZero, "NetworkIdZero",
     "Die Netzwerk-ID 0x0000 ist reserviert. Geben Sie die ID ein, die dem Netzwerk zugeteilt ist."},
    {CheckMsg::LcnDescriptorsOff, "LcnDescriptorsOff",
     "%zu Service(s) haben eine Kanalnummer, doch die Logical-Channel-Deskriptoren sind aus: Empfänger bekommen "
     "keine Kanalnummern."},
    {CheckMsg::HdDescriptorsOff, "HdDescriptorsOff",
     "%zu Service(s) haben eine HD-Kanalnummer, doch die HD-Simulcast-Deskriptoren sind aus: diese Nummern "
     "werden nicht gesendet."},
    {CheckMsg::DuplicateChannelListId, "DuplicateChannelListId",
     "Dieselbe ID hat %s; Services dieser ID kämen in beide Listen. Geben Sie jeder Liste eine eigene ID."},
    {CheckMsg::EmptyChannelList, "EmptyChannelList",
     "Kein Service gehört zu dieser Kanalliste; sie wird nicht gesendet."},
    {CheckMsg::DuplicateStreamId, "DuplicateStreamId",
     "Org ID %s und TSID %s hat auch %s; Empfänger können die beiden nicht unterscheiden."},
    {CheckMsg::SameFrequency, "SameFrequency",
     "Auf %s MHz liegt auch %s; wo beide zu empfangen sind, findet ein Empfänger dort nur einen."},
    {CheckMsg::FrequencyZero, "FrequencyZero",
     "Die Frequenz ist 0 MHz; Empfänger finden den Transportstrom nicht. Geben Sie seine Frequenz ein."},
    {CheckMsg::CellFrequencyZero, "CellFrequencyZero",
     "Zelle %u liegt auf 0 MHz; Empfänger finden den Transportstrom dort nicht. Geben Sie ihre Frequenz ein."},
    {CheckMsg::SymbolRateZero, "SymbolRateZero",
     "Die Symbolrate ist 0; Empfänger können den Transportstrom nicht empfangen. Geben Sie seine Symbolrate ein."},
    {CheckMsg::NoChannelListInStream, "NoChannelListInStream",
     "Unter NorDig V2 ist kein Service dieses Transportstroms in einer Kanalliste: die NIT-Erzeugung fragt "
     "nach und sendet ihn ohne Kanalnummern. Ordnen Sie seine Services einer Kanalliste zu."},
    {CheckMsg::T2WithoutCells, "T2WithoutCells",
     "Der DVB-T2-Transportstrom hat keine Zellen, sein T2-Delivery-Descriptor nennt daher keine Frequenz. "
     "Legen Sie unter „Zellen“ eine Zelle an."},
    {CheckMsg::OnidZero, "OnidZero",
     "Die Org ID 0x0000 ist reserviert. Geben Sie die Original Network ID des Transportstroms ein."},
    {CheckMsg::StreamWithoutServices, "StreamWithoutServices",
     "Der Transportstrom hat keine Services; die NIT nennt nur seine Empfangsparameter."},
    {CheckMsg::DuplicateServiceId, "DuplicateServiceId",
     "Die Service-ID %s hat in diesem Transportstrom auch Service Nr. %zu; Empfänger können die beiden nicht "
     "unterscheiden."},
    {CheckMsg::DuplicateLcn, "DuplicateLcn", "Die Kanalnummer %d hat auch %s."},
    {CheckMsg::DuplicateLcnInList, "DuplicateLcnInList", "Die Kanalnummer %d hat in Kanalliste %d auch %s."},
    {CheckMsg::LcnOutOfRange, "LcnOutOfRange",
     "Die Kanalnummer %d passt nicht in die %d Bit, die %s hier trägt; gesendet wird %d. Erlaubt ist "
     "0..%d."},
    {CheckMsg::UnknownChannelList, "UnknownChannelList",
     "Eine Kanalliste %d gibt es nicht; der Service bekommt keine Kanalnummer. Wählen Sie eine vorhandene "
     "Liste."},
    {CheckMsg::DuplicateHdLcn, "DuplicateHdLcn", "Die HD-Kanalnummer %d hat auch %s."},
    {CheckMsg::HdLcnOutOfRange, "HdLcnOutOfRange",
     "Die HD-Kanalnummer %d passt nicht in 14 Bit; gesendet wird %d. Erlaubt ist 1..%d."},
    {CheckMsg::HdLcnCollision, "HdLcnCollision",
     "Auf HD-Empfängern läge der Service auf Nummer %d, die auch %s behält. Eine HD-Kanalnummer gehört "
     "einem HD-Service, der dort einen SD-Service ersetzt."},
    {CheckMsg::HdLcnReplaces, "HdLcnReplaces", "Auf HD-Empfängern nimmt der Service die Nummer %d anstelle von %s ein."},
    {CheckMsg::LcnZero, "LcnZero",
     "Der sichtbare Service hat die Kanalnummer 0; Empfänger reihen ihn nach eigenem Ermessen ein. Geben Sie "
     "ihm eine Nummer ab 1."},
    {CheckMsg::NoChannelList, "NoChannelList",
     "Der Service ist in keiner Kanalliste und bekommt unter NorDig V2 keine Kanalnummer."},
    {CheckMsg::ServiceIdZero, "ServiceIdZero", "Die Service-ID 0x0000 ist keinem Service erlaubt."},
    {CheckMsg::ServiceTypeZero, "ServiceTypeZero",
     "Der Service-Typ 0 ist reserviert; Empfänger übergehen den Service womöglich. Wählen Sie seinen Typ."},
};
using TCheckMessages = TMessageTable<CheckMsg, kCheckMessageRows>;

// In the active language.
const TCheckMessages& CheckMessages();

}  // namespace quillon
