#pragma once
// DVB-T2: a terrestrial transport stream carried in a physical layer pipe of a T2
// system, its cells with their frequencies, and the definition of the DVB-T2 delivery
// system. Its streams share a terrestrial network with DVB-T streams.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "project/nit_data.h"

namespace quillon {

class TDeliverySystem;

// A transposer of a cell.
struct TT2Subcell {
  uint8_t CellIDExtension = 0;
  long double TransposerFrequency = 0.0L;  // MHz

  uint8_t IdExtension() const { return CellIDExtension; }
  void SetIdExtension(uint8_t v) { CellIDExtension = v; }
  long double Frequency() const { return TransposerFrequency; }
  void SetFrequency(long double v) { TransposerFrequency = v; }
  bool operator==(const TT2Subcell& o) const;
};

// A cell: its id and centre frequencies (one, or several under time-frequency slicing;
// none: the stream's frequency).
struct TT2Cell {
  uint16_t CellID = 0;
  std::vector<long double> Frequencies;  // MHz
  std::vector<TT2Subcell> Subcells;

  uint16_t Id() const { return CellID; }
  void SetId(uint16_t v) { CellID = v; }
  const std::vector<long double>& CentreFrequencies() const { return Frequencies; }
  void SetCentreFrequencies(std::vector<long double> v) { Frequencies = std::move(v); }
  const std::vector<TT2Subcell>& SubcellList() const { return Subcells; }
  std::vector<TT2Subcell>& SubcellList() { return Subcells; }
  bool operator==(const TT2Cell& o) const;
};

class TT2DescrData : public TTransportStreamData {
 public:
  // Empty ident, no cells, no services.
  static constexpr size_t kMinStreamSize = kHeadStreamSize + 18;

  TT2DescrData() = default;

  TDeliveryKind Kind() const override { return TDeliveryKind::T2; }
  std::unique_ptr<TTransportStreamData> Clone() const override { return std::make_unique<TT2DescrData>(*this); }
  bool Equals(const TTransportStreamData& other) const override;

  uint8_t PlpId() const { return FPlpId; }
  void SetPlpId(uint8_t v) { FPlpId = v; }
  uint16_t T2SystemId() const { return FT2SystemId; }
  void SetT2SystemId(uint16_t v) { FT2SystemId = v; }
  // The codes of the T2 delivery system descriptor.
  uint8_t SisoMiso() const { return FSisoMiso; }
  void SetSisoMiso(uint8_t v) { FSisoMiso = v; }
  uint8_t Bandwidth() const { return FBandwidth; }
  void SetBandwidth(uint8_t v) { FBandwidth = v; }
  uint8_t GuardInterval() const { return FGuardInterval; }
  void SetGuardInterval(uint8_t v) { FGuardInterval = v; }
  uint8_t TransmissionMode() const { return FTransmissionMode; }
  void SetTransmissionMode(uint8_t v) { FTransmissionMode = v; }
  uint8_t OtherFrequency() const { return FOtherFrequency; }
  void SetOtherFrequency(uint8_t v) { FOtherFrequency = v; }
  uint8_t Tfs() const { return FTfs; }
  void SetTfs(uint8_t v) { FTfs = v; }
  // 1: the descriptor's short form, PLP and system id only (for a network that signals
  // no more).
  uint8_t ShortForm() const { return FShortForm; }
  void SetShortForm(uint8_t v) { FShortForm = v; }
  // The cells, which carry the frequencies of the stream in the NIT (the stream's own
  // frequency is for the grid and the summary).
  const std::vector<TT2Cell>& Cells() const { return FCells; }
  std::vector<TT2Cell>& Cells() { return FCells; }

  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;

 private:
  uint8_t FPlpId = 0;
  uint16_t FT2SystemId = 0;
  uint8_t FSisoMiso = 0;
  uint8_t FBandwidth = 0;
  uint8_t FGuardInterval = 0;
  uint8_t FTransmissionMode = 0;
  uint8_t FOtherFrequency = 0;
  uint8_t FTfs = 0;
  uint8_t FShortForm = 0;
  std::vector<TT2Cell> FCells;
};

const TDeliverySystem& T2System();

}  // namespace quillon
