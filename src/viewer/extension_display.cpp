// Displays of the extension descriptors (tag 0x7F), chosen by their class.
#include <cstdint>

#include "descriptors/extension.h"
#include "viewer/display_rows.h"
#include "viewer/node_text.h"
#include "vocabulary/si_values.h"

namespace quillon::viewer {

namespace {

// Shared by both extension displays so that the extension tag always comes first, with its name in
// Info.
void TagExtension(TTableNode& node, uint8_t extTag) {
  HexField(node, u"Descriptor Tag Extension", 8, extTag, 2, DescriptorTagExtensionText(extTag));
}

void CentreFrequency(TTableNode& parent, uint32_t f) {
  HexField(parent, u"Centre Frequency", 32, f, 8, TenHertzText(f));
}

// With TFS a cell lists a frequency per RF channel; without, it has just one.
void T2Cell(TTableNode& loop, const TT2CellEntry& c, bool tfs) {
  // With TFS, the frequencies sit under a "Frequency Loop" group after its length. Without TFS,
  // they are placed straight under the cell entry. The subcell loop follows in both cases.
  TTableNode& entry = Group(loop, u"Cell Entry");
  DecField(entry, u"Cell ID", 16, c.CellID);
  if (tfs) {
    DecField(entry, u"Frequency Loop Length", 8, c.FreqLoopLen);
    TTableNode& freqs = Group(entry, u"Frequency Loop");
    for (uint32_t f : c.CentreFreqs) CentreFrequency(freqs, f);
  } else {
    for (uint32_t f : c.CentreFreqs) CentreFrequency(entry, f);
  }
  DecField(entry, u"Subcell Info Loop Length", 8, c.SubCellLen);
  TTableNode& subLoop = Group(entry, u"Subcell Info Loop");
  for (const TT2SubCellEntry& s : c.SubCells) {
    TTableNode& sub = Group(subLoop, u"Subcell Info Entry");
    DecField(sub, u"Cell ID Extension", 8, s.CellIDExt);
    HexField(sub, u"Transposer Frequency", 32, s.TransFreq, 8, TenHertzText(s.TransFreq));
  }
}

void T2DelivSys(TTableNode& node, const TT2DelivSysDescriptor& d) {
  TagExtension(node, d.ExtTag);
  DecField(node, u"PLP ID", 8, d.PlpID);
  HexField(node, u"T2 System ID", 16, d.T2SystemID, 4, Dec(d.T2SystemID));
  // A descriptor no longer than kShortLength ends after the system id. The remaining fields and
  // the cell loop are then not shown, whatever the struct holds.
  if (d.Length <= TT2DelivSysDescriptor::kShortLength) return;
  DecField(node, u"SISO/MISO", 2, d.SisoMiso, T2SisoMisoText(d.SisoMiso));
  DecField(node, u"Bandwidth", 4, d.Bandwidth, T2BandwidthText(d.Bandwidth));
  DecField(node, u"Reserved For Future Use", 2, d.ReservedFU);
  DecField(node, u"Guard Interval", 3, d.GuardInterval, T2GuardIntervalText(d.GuardInterval));
  DecField(node, u"Transmission Mode", 3, d.TransMode, T2TransmissionModeText(d.TransMode));
  DecField(node, u"Other Frequency Flag", 1, d.OtherFreqFlag,
           FlagText(d.OtherFreqFlag, u"One Or More Other Frequency In Use", u"No Other Frequency In Use"));
  DecField(node, u"TFS Flag", 1, d.TfsFlag, FlagText(d.TfsFlag, u"TFS Arrangement In Place", u"No TFS Arrangement"));
  TTableNode& loop = Group(node, u"Cell Loop");
  // The flag is passed down so that each cell picks its frequency layout.
  for (const TT2CellEntry& c : d.Cells) T2Cell(loop, c, d.TfsFlag == 1);
}

void RawExtension(TTableNode& node, const TRawExtensionDescriptor& d) {
  TagExtension(node, d.ExtTag);
  BytesNode(node, u"Selector Bytes", d.Selector);
}

// This is the only row for kExtensionTag. The layout is chosen by class, not by ExtTag, and any
// other class falls back to Data.
void Extension(TTableNode& node, const TBasicDescriptor& d) {
  if (auto* t2 = dynamic_cast<const TT2DelivSysDescriptor*>(&d))
    T2DelivSys(node, *t2);
  else if (auto* raw = dynamic_cast<const TRawExtensionDescriptor*>(&d))
    RawExtension(node, *raw);
  else
    AddDataNode(node, d);
}

constexpr DisplayRow kRows[] = {
    {kExtensionTag, Extension},
};

}  // namespace

std::span<const DisplayRow> ExtensionDisplayRows() { return kRows; }

}  // namespace quillon::viewer
