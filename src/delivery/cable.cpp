/*
 * Describes DVB-C transport streams to the generic delivery-system code. TCableDescrData adds
 * outer FEC, modulation, symbol rate and inner FEC to the common stream head, with its own stream
 * form. The TCableSystem singleton creates default records, lists the editable fields, and
 * converts between a record and a cable delivery system descriptor. FromDescriptor decodes BCD
 * frequency and symbol rate into decimal values and notes bits a rebuild would not reproduce.
 * DeliveryDescriptor scales the values back through the caller's TDescriptorValues and encodes
 * them as BCD.
 */
#include "delivery/cable.h"

#include <utility>

#include "delivery/delivery_system.h"
#include "descriptors/network.h"
#include "platform/language.h"
#include "platform/stream.h"
#include "vocabulary/si_values.h"

namespace quillon {

bool TCableDescrData::Equals(const TTransportStreamData& other) const {
  // A stream record of another delivery kind never equals a cable record.
  const auto* o = dynamic_cast<const TCableDescrData*>(&other);
  return o && HeadEquals(*o) && FFECOut == o->FFECOut && FModu == o->FModu && SameExtended(FSymbRate, o->FSymbRate) &&
         FFECIn == o->FFECIn;
}

void TCableDescrData::LoadFromStream(TStream& stream) {
  // Fields are read into a temporary, so a stream error leaves this record unchanged. The order
  // must match SaveToStream.
  TCableDescrData loaded;
  loaded.LoadHead(stream);
  loaded.FFECOut = stream.ReadU8();
  loaded.FModu = stream.ReadU8();
  loaded.FSymbRate = stream.ReadExtended();
  loaded.FFECIn = stream.ReadU8();
  loaded.LoadServices(stream);
  *this = std::move(loaded);
}

void TCableDescrData::SaveToStream(TStream& stream) const {
  // The layout is: head, outer FEC, modulation, symbol rate as an extended float, inner FEC, then
  // the services.
  SaveHead(stream);
  stream.WriteU8(FFECOut);
  stream.WriteU8(FModu);
  stream.WriteExtended(FSymbRate);
  stream.WriteU8(FFECIn);
  SaveServices(stream);
}

namespace {

enum class CableText { Noun };
inline constexpr TMessageRow<CableText> kCableTextRows[] = {{CableText::Noun, "Noun", "eines Kabel-Transportstroms"}};
using TCableTexts = TMessageTable<CableText, kCableTextRows>;

using TS = TTransportStreamData;
using CD = TCableDescrData;

class TCableSystem : public TDeliverySystem {
 public:
  TDeliveryKind Kind() const override { return TDeliveryKind::Cable; }
  TNetworkType Network() const override { return TNetworkType::Cable; }
  std::string Noun() const override { return ModuleMessages<TCableTexts>("TDeliveryDVBC").Text(CableText::Noun); }
  const char* Name() const override { return "DVB-C"; }
  size_t MinStoredSize() const override { return CD::kMinStreamSize; }
  uint16_t LcnMask() const override { return 0x3FF; }

  // A new stream starts with outer FEC 2, 6.9 MSymbol/s, modulation code 5 and inner FEC 0.
  std::unique_ptr<TTransportStreamData> NewStream() const override {
    auto r = std::make_unique<CD>();
    r->SetFECOut(2);
    r->SetSymbRate(6.9L);
    r->SetModu(5);
    r->SetFECIn(0);
    return r;
  }

  const TFieldList& Fields() const override {
    using FecOut = TMember<TS, CD, uint8_t, &CD::FECOut, &CD::SetFECOut>;
    using Modu = TMember<TS, CD, uint8_t, &CD::Modu, &CD::SetModu>;
    using Symb = TMember<TS, CD, long double, &CD::SymbRate, &CD::SetSymbRate>;
    using FecIn = TMember<TS, CD, uint8_t, &CD::FECIn, &CD::SetFECIn>;
    // The list is built once, on the first call. Each Code field accepts the codes in its Min..Max
    // range: 0..2 outer, 0..5 modulation, 0..15 inner.
    static const TFieldList fields = WithHeadFields({
        {.Key = "symbolRate", .Kind = TFieldKind::Decimal, .Get = Symb::Get, .Set = Symb::Set,
         .Column = "symbolRate", .Header = u"Symbolrate", .GridOrder = 6, .Sortable = true, .InSummary = true,
         .Unit = "MSymbol/s"},
        {.Key = "fecOuter", .Kind = TFieldKind::Code, .Min = 0, .Max = 2, .Get = FecOut::Get, .Set = FecOut::Set,
         .CodeText = OuterFecText, .CodeValue = OuterFecValue, .Column = "fecOuter", .Header = u"FEC Outer",
         .GridOrder = 4},
        {.Key = "modulation", .Kind = TFieldKind::Code, .Min = 0, .Max = 5, .Get = Modu::Get, .Set = Modu::Set,
         .CodeText = CableModulationText, .CodeValue = CableModulationValue, .Column = "modulation",
         .Header = u"Modulation", .GridOrder = 5, .Sortable = true, .InSummary = true},
        {.Key = "fecInner", .Kind = TFieldKind::Code, .Min = 0, .Max = 15, .Get = FecIn::Get, .Set = FecIn::Set,
         .CodeText = InnerFecText, .CodeValue = InnerFecValue, .Column = "fecInner", .Header = u"FEC Inner",
         .GridOrder = 7},
    });
    return fields;
  }

  bool Describes(const TBasicDescriptor& d) const override {
    // This is the check that matches the reference cast in FromDescriptor, which throws
    // std::bad_cast for any other descriptor.
    return dynamic_cast<const TCableDelivSysDescriptor*>(&d) != nullptr;
  }

  // A digit above 9 reads as its value: BCD the build never writes, but no loss of bits.
  std::unique_ptr<TTransportStreamData> FromDescriptor(const TBasicDescriptor& descriptor,
                                                       std::vector<TDifferingBits>& differing) const override {
    const auto& d = dynamic_cast<const TCableDelivSysDescriptor&>(descriptor);
    auto r = std::make_unique<CD>();
    // The BCD digits are read as a decimal count and divided by the scale factor into the record's
    // unit.
    r->SetFreq(static_cast<long double>(BcdAsDecimal(d.Freq)) / kCableFrequencyScale.Factor);
    r->SetSymbRate(static_cast<long double>(BcdAsDecimal(d.Symb)) / kSymbolRateScale.Factor);
    r->SetFECOut(d.FECo);
    r->SetModu(d.Modu);
    r->SetFECIn(d.FECi);
    // Each NoteBits call pairs a field as received with the value a rebuild would write: reserved
    // bits all set, and frequency and symbol rate re-encoded from their decimal readings, taken
    // modulo 80000000 and 10000000. For example, a frequency nibble 0xA in field 0x0A00 reads as
    // 1000, which rebuilds as 0x1000 and so differs.
    NoteBits(differing, "reserved_future_use", d.ReservedFU, 0x0FFF);
    NoteBits(differing, "frequency", d.Freq, DecimalDigitsAsBcd(BcdAsDecimal(d.Freq) % 80000000));
    NoteBits(differing, "symbol_rate", d.Symb, DecimalDigitsAsBcd(BcdAsDecimal(d.Symb) % 10000000));
    return r;
  }

  std::unique_ptr<TBasicDescriptor> DeliveryDescriptor(const TTransportStreamData& stream,
                                                       const TDescriptorValues& values) const override {
    // The record must be a TCableDescrData, as this system's NewStream and FromDescriptor create.
    const auto& r = static_cast<const CD&>(stream);
    const uint32_t freq = values.Scaled(r.Freq(), kCableFrequencyScale);
    const uint32_t symb = values.Scaled(r.SymbRate(), kSymbolRateScale);
    auto d = std::make_unique<TCableDelivSysDescriptor>();
    d->Freq = DecimalDigitsAsBcd(freq);
    // Reserved bits are always written as all ones, the value FromDescriptor compares against.
    d->ReservedFU = 0x0FFF;
    d->FECo = r.FECOut();
    d->Modu = r.Modu();
    d->Symb = DecimalDigitsAsBcd(symb);
    d->FECi = r.FECIn();
    return d;
  }
};

}  // namespace

const TDeliverySystem& CableSystem() {
  // One instance, built on the first call and shared by every caller.
  static const TCableSystem system;
  return system;
}

}  // namespace quillon
