#pragma once
// A project from a NIT that was on air: the network, its streams with their delivery
// parameters, the services of each stream with their logical channel numbers, the
// options and variant the table carries. What the table carries and a project cannot
// hold is listed as a warning, never dropped silently.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/message_table.h"
#include "project/nit_project.h"
#include "sdt/service_info.h"

namespace quillon {

class TNITTable;

enum class ImportMsg {
  Satellite,
  Mixed,
  NoDelivery,
  EmptyTable,
  NetworkWhere,
  StreamWhere,    // position, TSID
  ServiceWhere,   // stream, service id
  NetworkDescriptor,   // class name
  StreamDescriptor,    // class name
  SectionsDiffer,
  SecondDelivery,      // class name
  StreamWithoutDelivery,
  DifferingBits,       // field, carried, written
  ServiceListMissing,
  LcnWithoutService,
  SecondVariant,       // the variant kept, the one dropped
  SecondPrivSpec,      // specifier kept, the other
  LcnReserved,         // carried, written
  SecondList,          // list id kept, list id dropped
  ListNameDiffers,     // list id
  HdWithoutService,
  NamesFromIds,
  ServiceName,         // service id
  UnknownVariantLcn,   // class name
  NotOffered,          // field, carried, min, max, taken
  NoNit,               // file, reason
  NetworksSeen,        // list of networks
  Incomplete,
};

inline constexpr TMessageRow<ImportMsg> kImportMessageRows[] = {
    {ImportMsg::Satellite, "Satellite",
     "Das Netzwerk ist ein Satellitennetz (Transportstrom mit TSID 0x%04X); Quillon beschreibt Kabel- und "
     "terrestrische Netze."},
    {ImportMsg::Mixed, "Mixed",
     "Das Netzwerk mischt Kabel- und terrestrische Transportströme; ein Projekt ist das eine oder das andere."},
    {ImportMsg::NoDelivery, "NoDelivery",
     "Kein Transportstrom der NIT trägt einen Delivery-Descriptor; ohne ihn ist unbekannt, ob es ein Kabel- oder "
     "ein terrestrisches Netz ist."},
    {ImportMsg::EmptyTable, "EmptyTable", "Die NIT hat keine Sections."},
    {ImportMsg::NetworkWhere, "NetworkWhere", "Netzwerk"},
    {ImportMsg::StreamWhere, "StreamWhere", "Transportstrom %zu (TSID 0x%04X)"},
    {ImportMsg::ServiceWhere, "ServiceWhere", "%s, Service 0x%04X"},
    {ImportMsg::NetworkDescriptor, "NetworkDescriptor", "%s wird nicht übernommen: ein Projekt hat keinen Platz dafür."},
    {ImportMsg::StreamDescriptor, "StreamDescriptor", "%s wird nicht übernommen: ein Projekt hat keinen Platz dafür."},
    {ImportMsg::SectionsDiffer, "SectionsDiffer",
     "Die Sections tragen verschiedene Netzwerk-Descriptoren; übernommen sind die der ersten."},
    {ImportMsg::SecondDelivery, "SecondDelivery", "Ein weiterer Delivery-Descriptor (%s) wird nicht übernommen."},
    {ImportMsg::StreamWithoutDelivery, "StreamWithoutDelivery",
     "Kein Delivery-Descriptor: der Transportstrom bekommt die Werte einer neuen Zeile."},
    {ImportMsg::DifferingBits, "DifferingBits",
     "Das Feld %s trägt 0x%X; Quillon schreibt 0x%X."},
    {ImportMsg::ServiceListMissing, "ServiceListMissing",
     "Kein Service-List-Descriptor: die Services kommen aus den Kanalnummern, ihr Service-Typ ist unbekannt."},
    {ImportMsg::LcnWithoutService, "LcnWithoutService",
     "Eine Kanalnummer (%d) für einen Service, der nicht im Service-List-Descriptor steht, wird nicht übernommen."},
    {ImportMsg::SecondVariant, "SecondVariant",
     "Kanalnummern nach %s und nach %s: ein Projekt hat eine Variante, übernommen ist %s."},
    {ImportMsg::SecondPrivSpec, "SecondPrivSpec",
     "Ein zweiter Private Data Specifier (0x%08X) wird nicht übernommen."},
    {ImportMsg::LcnReserved, "LcnReserved", "Die reservierten Bits der Kanalnummer tragen %u; Quillon schreibt %u."},
    {ImportMsg::SecondList, "SecondList",
     "Der Service steht in Kanalliste %d und in Kanalliste %d; ein Projekt kennt eine Liste je Service, "
     "übernommen ist die erste."},
    {ImportMsg::ListNameDiffers, "ListNameDiffers",
     "Kanalliste %d hat in den Transportströmen verschiedene Namen oder Länder; übernommen ist der erste."},
    {ImportMsg::HdWithoutService, "HdWithoutService",
     "Eine HD-Simulcast-Nummer (%d) für einen Service, der nicht im Transportstrom steht, wird nicht übernommen."},
    {ImportMsg::NamesFromIds, "NamesFromIds",
     "Die Service-Namen stehen nicht in der NIT, und keine SDT nennt sie: jeder Service heißt nach seiner ID."},
    {ImportMsg::ServiceName, "ServiceName", "Service 0x%04X"},
    {ImportMsg::UnknownVariantLcn, "UnknownVariantLcn",
     "%s: Kanalnummern ohne passenden Private Data Specifier werden nicht übernommen."},
    {ImportMsg::NotOffered, "NotOffered",
     "Das Feld %s trägt %lld, einen Wert außerhalb von %lld..%lld, den Quillon nicht anbietet; das Projekt "
     "nimmt %lld."},
    {ImportMsg::NoNit, "NoNit", "„%s“: %s."},
    {ImportMsg::NetworksSeen, "NetworksSeen", "Gefundene Netzwerke: %s"},
    {ImportMsg::Incomplete, "Incomplete", ", unvollständig"},
};
using TImportMessages = TMessageTable<ImportMsg, kImportMessageRows>;

// In the active language (window "TNitImport" of the language file).
const TImportMessages& ImportMessages();

// A network the editor cannot describe: satellite, cable and terrestrial mixed, no
// delivery descriptor at all. The text says which.
class ImportError : public QuillonError {
 public:
  using QuillonError::QuillonError;
};

// What the import could not take over, where (network, stream, service) and what.
struct TImportWarning {
  std::string Where;
  std::string Text;
  bool operator==(const TImportWarning&) const = default;
};

// The name and type of a service (TServiceInfo), from the Service Description Table when
// the capture carried one.
using TServiceLookup =
    std::function<std::optional<TServiceInfo>(uint16_t onid, uint16_t tsid, uint16_t serviceId)>;

struct TImportResult {
  TNitProject Project;
  std::vector<TImportWarning> Warnings;
  bool NamesFromIds = false;  // some service is named after its id, for want of an SDT
};

// The project `table` describes (its sections in order). `names` gives service names and
// types; without one (or where it knows none) a service is named after its id and the
// import says so. Throws ImportError for a network the editor cannot describe.
TImportResult ImportNit(const TNITTable& table, const TServiceLookup& names = {});

}  // namespace quillon
