#pragma once
// What a new project (B) changes against an old one (A): the network, the options, the
// channel lists, the transport streams and their services, field by field with the old
// and the new value; and whether B keeps A's version number although its NIT differs.
//
// Streams are matched by original network id and transport stream id, services by their
// id within the matched stream, channel lists by their id; an id that occurs more than
// once is matched occurrence by occurrence. A stream's fields come from its delivery
// system's field table, so a new delivery system is compared without anything here.
// What only the editor keeps is not compared: the grid's row order and selection,
// idents and the automatic flag, a service's module fields and original names, and the
// fields the NIT build never reads (a stream's Net-ID, hidden in the grid).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "project/nit_project.h"

namespace quillon {

struct TField;

enum class TDiffScope { Network, Options, ChannelList, Stream, Service };
enum class TDiffKind { Added, Removed, Changed };

// What a value is, for whoever shows or writes it.
enum class TDiffType {
  Text,         // Text: a name
  Flag,         // Number: 0 or 1
  Integer,      // Number: version, channel numbers; a channel list of -1 is none
  ID,           // Number: 0x0000..0xFFFF
  ServiceType,  // Number: the service_type code
  Country,      // Number: three letters, the first in bits 23..16; 0 for none
  Variant,      // Number: a TLcnVariant
  NetworkType,  // Number: a TNetworkType
  System,       // Number: a stream's TDeliveryKind
  Field,        // a delivery system's field (Field says which): Number, Numbers for a list
                // of numbers, the element count (Number) for a list of records
  Position,     // Number: the place in its list in the NIT, from 1
};

// One side of a compared field, as the project holds it.
struct TDiffValue {
  long double Number = 0.0L;
  std::vector<long double> Numbers;
  std::u16string Text;
  // Type Field: the field of this side's delivery system (two systems may both have a
  // field of one key, such as "bandwidth", with codes of their own).
  const TField* Field = nullptr;
};

struct TDiffField {
  // The JSON form's key; a field of a nested record as "cells[0].frequencies".
  // "position": the record has moved in its list.
  std::string Key;
  TDiffType Type = TDiffType::Integer;
  // Nothing: the field does not exist on that side (the record was added or removed, its
  // delivery system has no such field, or the nested record is beyond the other's end).
  std::optional<TDiffValue> Old, New;
};

struct TDiffChange {
  TDiffScope Scope = TDiffScope::Network;
  TDiffKind Kind = TDiffKind::Changed;
  // Which record: a channel list's id; a stream's original network id and transport
  // stream id, a service's also its service id.
  int32_t ListID = -1;
  uint16_t OrgNetID = 0, TSID = 0, ServiceID = 0;
  // Changed: the fields that differ, with both values where the field exists. Added,
  // Removed: every compared field of the record, on its side only (a stream's first is
  // "system").
  std::vector<TDiffField> Fields;
};

struct TDiffOptions {
  // Off when a side's service names are not real (a capture without an SDT gets names
  // made up by the import): names are then neither compared nor shown as changed.
  bool CompareServiceNames = true;
};

struct TProjectDiff {
  // The network, the options, the channel lists, then each stream followed by its
  // services: in A's NIT order with B's new ones after.
  std::vector<TDiffChange> Changes;
  // B's NIT differs from A's beyond the version number, but B has A's version number:
  // receivers would take the new table for the one they have and ignore it.
  bool VersionUnchanged = false;

  bool Same() const { return Changes.empty(); }
};

TProjectDiff DiffProjects(const TNitProject& a, const TNitProject& b, const TDiffOptions& options = {});

}  // namespace quillon
