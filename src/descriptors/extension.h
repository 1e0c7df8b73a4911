#pragma once
// Extension descriptors (tag 0x7F): the first body byte, descriptor_tag_extension, says
// which one follows. Only the T2 delivery system has fields of its own here; every other
// extension keeps its selector bytes raw.
#include <cstdint>
#include <memory>
#include <vector>

#include "descriptors/descriptor.h"
#include "descriptors/network.h"

namespace quillon {

inline constexpr uint8_t kExtensionTag = 0x7F;
inline constexpr uint8_t kExtT2DelivSys = 0x04;

// What the extension descriptors share. Their decoders read only the descriptor's own
// bytes: a field or loop that runs past Length is an error, not the next descriptor.
class TExtensionDescriptor : public TBasicDescriptor {
 public:
  TExtensionDescriptor() { Tag = kExtensionTag; }
  uint8_t ExtTag = 0;
};

// An extension without a class of its own.
class TRawExtensionDescriptor : public TExtensionDescriptor {
  QUILLON_DESCRIPTOR(TRawExtensionDescriptor)
 public:
  Bytes Selector;  // the Length - 1 bytes after the extension tag
};

// Sub-cells carry an id extension and a transposer frequency, as in the cell frequency link.
using TT2SubCellEntry = TSubCellLinkEntry;

struct TT2CellEntry {
  uint16_t CellID = 0;
  uint8_t FreqLoopLen = 0;     // with TFS only: byte count of CentreFreqs, as read or set
  TDynDWordArray CentreFreqs;  // units of 10 Hz; without TFS exactly one
  uint8_t SubCellLen = 0;      // byte count of the sub-cell loop, as read or set
  std::vector<TT2SubCellEntry> SubCells;
};

// 0x7F, extension 0x04. The short form ends after the system id.
class TT2DelivSysDescriptor : public TExtensionDescriptor {
  QUILLON_DESCRIPTOR(TT2DelivSysDescriptor)
 public:
  static constexpr uint8_t kShortLength = 4;
  TT2DelivSysDescriptor() { ExtTag = kExtT2DelivSys; }
  uint8_t PlpID = 0;
  uint16_t T2SystemID = 0;
  // The rest only when Length > kShortLength.
  uint8_t SisoMiso = 0;       // 2 bits
  uint8_t Bandwidth = 0;      // 4 bits
  uint8_t ReservedFU = 0;     // 2 bits
  uint8_t GuardInterval = 0;  // 3 bits
  uint8_t TransMode = 0;      // 3 bits
  uint8_t OtherFreqFlag = 0;  // 1 bit
  uint8_t TfsFlag = 0;        // 1 bit
  std::vector<TT2CellEntry> Cells;
  // Whether the fields after the system id are there (Length > kShortLength): set by
  // decoding, and read by BodySize when a descriptor is built.
  bool Details = true;

  // Built from its fields: the loops by their entries, not their length bytes.
  size_t BodySize() const override {
    if (!Details) return kShortLength;
    size_t n = kShortLength + 2;
    for (const TT2CellEntry& c : Cells)
      n += 2 + (TfsFlag ? 1 + 4 * c.CentreFreqs.size() : 4) + 1 + 5 * c.SubCells.size();
    return n;
  }
};

// The class for the extension tag `extTag`.
std::unique_ptr<TExtensionDescriptor> CreateExtensionDescriptor(uint8_t extTag);

}  // namespace quillon
