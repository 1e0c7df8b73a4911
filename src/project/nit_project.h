#pragma once
// A NIT project as a value: everything a project file stores — the network, the options
// and the logical-channel variant, the transport streams with their services, the
// NorDig V2 channel lists, and the grid's row order and selection. Copies are deep, and
// two projects compare equal when a project file would store the same of them.
#include <cstdint>
#include <string>
#include <vector>

#include "project/nit_data.h"

namespace quillon {

enum class TNetworkType : int32_t { Cable = 0, Terrestrial = 1 };
enum class TLcnVariant { EACEM, ITC, NorDigV1, NorDigV2 };

using TStreamList = TRecordList<TTransportStreamData>;

struct TNitProject {
  TNetworkType NetworkType = TNetworkType::Cable;
  std::u16string NetworkName = u"Zarem Network";
  uint16_t NetworkID = 0;
  uint8_t VersionNumber = 1;  // 0..31

  bool AddSLDs = false;        // service list descriptors
  bool AddLCDs = false;        // logical channel descriptors
  bool AddHDSimulLCN = false;  // HD simulcast channel descriptors; only with AddLCDs
  TLcnVariant Variant = TLcnVariant::EACEM;

  // In NIT order. Their delivery systems belong to NetworkType (cable streams in a cable
  // network; DVB-T and DVB-T2 streams, mixed, in a terrestrial one).
  TStreamList Streams;
  TChListDataList ChannelLists;

  // The stream grid's rows as stream indexes, a permutation of the streams; the NIT
  // keeps the list order. The selected row as a stream index, or -1.
  std::vector<int32_t> RowOrder;
  int32_t SelectedRow = -1;

  bool operator==(const TNitProject&) const = default;
};

// `rows` without indexes outside 0..count-1 or repeated ones, then every stream it did
// not name, in list order: always a permutation a grid can show.
std::vector<int32_t> CompleteRowOrder(const std::vector<int32_t>& rows, size_t count);

}  // namespace quillon
