#include "descriptors/extension.h"

#include <algorithm>

#include "descriptors/layout.h"

namespace quillon {

namespace {

constexpr auto kRawExtension = [](auto io, auto& d) {
  io(d.ExtTag, 8);
  io.Run(d.Selector, d.Length - 1);
};

constexpr auto kFrequency = [](auto io, auto& f) { io(f, 32); };

// The loops are read without jumps, so every decoded byte belongs to exactly one field
// and the encoding gives the same bytes back; a sub-loop length that is no multiple of
// its entries only changes where its last entry ends.
constexpr auto kT2DelivSys = [](auto io, auto& d) {
  io(d.ExtTag, 8);
  io(d.PlpID, 8);
  io(d.T2SystemID, 16);
  const bool full = d.Length > TT2DelivSysDescriptor::kShortLength;
  io.Optional(full, d.SisoMiso, 2);
  io.Optional(full, d.Bandwidth, 4);
  io.Optional(full, d.ReservedFU, 2);
  io.Optional(full, d.GuardInterval, 3);
  io.Optional(full, d.TransMode, 3);
  io.Optional(full, d.OtherFreqFlag, 1);
  io.Optional(full, d.TfsFlag, 1);
  const bool tfs = full && d.TfsFlag == 1;
  io.While(d.Cells, d.Length, [tfs](auto io, auto& c) {
    io(c.CellID, 16);
    if (tfs) {
      io(c.FreqLoopLen, 8);
      io.Within(c.CentreFreqs, c.FreqLoopLen, kFrequency);
    } else {
      io.Count(c.CentreFreqs, 4, 4, kFrequency);
    }
    io(c.SubCellLen, 8);
    io.Within(c.SubCells, c.SubCellLen, [](auto io, auto& s) {
      io(s.CellIDExt, 8);
      io(s.TransFreq, 32);
    });
  });
};

// The descriptor's own bytes, so that reading past Length throws DecodeError.
ByteView Own(ByteView data, uint8_t length) { return data.first(std::min(data.size(), length + size_t{2})); }

}  // namespace

Bytes TRawExtensionDescriptor::DescriptorData() const {
  ByteWriter w = NewWriter();
  kRawExtension(layout::Writer(w), *this);
  return w.Take();
}

void TRawExtensionDescriptor::SetDescriptorData(ByteView data) {
  ByteReader r = BodyReader(Own(data, Length));
  kRawExtension(layout::Reader(r), *this);
}

Bytes TT2DelivSysDescriptor::DescriptorData() const {
  ByteWriter w = NewWriter();
  kT2DelivSys(layout::Writer(w), *this);
  return w.Take();
}

void TT2DelivSysDescriptor::SetDescriptorData(ByteView data) {
  Details = Length > kShortLength;
  ByteReader r = BodyReader(Own(data, Length));
  kT2DelivSys(layout::Reader(r), *this);
}

std::unique_ptr<TExtensionDescriptor> CreateExtensionDescriptor(uint8_t extTag) {
  if (extTag == kExtT2DelivSys) return std::make_unique<TT2DelivSysDescriptor>();
  auto raw = std::make_unique<TRawExtensionDescriptor>();
  raw->ExtTag = extTag;
  return raw;
}

}  // namespace quillon
