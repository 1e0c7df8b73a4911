/*
 * Declares the DVB-C transport stream record: the common head plus outer FEC, modulation, symbol
 * rate and inner FEC, with cloning, comparison and its stored form. It also declares the accessor
 * for the cable delivery system definition.
 */
#pragma once
// DVB-C: a cable transport stream, and the definition of the cable delivery system.
#include <cstddef>
#include <cstdint>

#include "project/nit_data.h"

namespace quillon {

class TDeliverySystem;

class TCableDescrData : public TTransportStreamData {
 public:
  // Empty ident, no services.
  static constexpr size_t kMinStreamSize = kHeadStreamSize + 17;

  TCableDescrData() = default;

  TDeliveryKind Kind() const override { return TDeliveryKind::Cable; }
  // Copies the whole record through the copy constructor, so the head, the services and the four
  // cable values all go into the new object.
  std::unique_ptr<TTransportStreamData> Clone() const override { return std::make_unique<TCableDescrData>(*this); }
  bool Equals(const TTransportStreamData& other) const override;

  uint8_t FECOut() const { return FFECOut; }
  void SetFECOut(uint8_t v) { FFECOut = v; }
  uint8_t Modu() const { return FModu; }
  void SetModu(uint8_t v) { FModu = v; }
  // Msymbol/s.
  long double SymbRate() const { return FSymbRate; }
  void SetSymbRate(long double v) { FSymbRate = v; }
  uint8_t FECIn() const { return FFECIn; }
  void SetFECIn(uint8_t v) { FFECIn = v; }

  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;

 private:
  uint8_t FFECOut = 0;
  uint8_t FModu = 0;
  long double FSymbRate = 0.0L;
  uint8_t FFECIn = 0;
};

using TCableEntryList = TRecordList<TCableDescrData>;

// Returns the one cable definition, which DeliverySystems() lists first.
const TDeliverySystem& CableSystem();

}  // namespace quillon
