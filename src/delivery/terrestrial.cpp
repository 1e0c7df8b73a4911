/*
 * Stores DVB-T transport stream records and defines the DVB-T delivery system that creates, edits
 * and converts them. A TTerrestrialDescrData record saves the shared head, then its eleven
 * one-byte codes in CodeFields order, then its services, and loading reads the same order back.
 * TTerrestrialSystem, reached through the one static instance TerrestrialSystem returns, gives a
 * new stream its start codes and lists the editable fields with their grid order and summary
 * flags. It also maps a record to and from a terrestrial delivery system descriptor.
 */
#include "delivery/terrestrial.h"

#include <utility>

#include "delivery/delivery_system.h"
#include "descriptors/network.h"
#include "platform/language.h"
#include "platform/stream.h"
#include "vocabulary/si_values.h"

namespace quillon {

// A record of another delivery kind fails the dynamic_cast and so is unequal; otherwise the head
// is compared first, then each of the eleven codes in turn.
bool TTerrestrialDescrData::Equals(const TTransportStreamData& other) const {
  const auto* o = dynamic_cast<const TTerrestrialDescrData*>(&other);
  if (!o || !HeadEquals(*o)) return false;
  // Both arrays come from the same CodeFields template, so they have the same length and index i
  // names the same code in each.
  const auto mine = CodeFields(*this), theirs = CodeFields(*o);
  for (size_t i = 0; i < mine.size(); ++i)
    if (*mine[i] != *theirs[i]) return false;
  // The frequency list is not stored, so it is no part of the value.
  return true;
}

void TTerrestrialDescrData::LoadFromStream(TStream& stream) {
  // Everything is read into a local record and moved into this one only at the end, so a read that
  // throws leaves this record as it was.
  TTerrestrialDescrData loaded;
  loaded.LoadHead(stream);
  // The codes are read in the order SaveToStream writes them, so reordering CodeFields changes the
  // stored format for both directions at once.
  for (uint8_t* code : CodeFields(loaded)) *code = stream.ReadU8();
  loaded.LoadServices(stream);
  // The frequency list is not stored; what the record held stays.
  loaded.FFrequencyList = std::move(FFrequencyList);
  *this = std::move(loaded);
}

// Head, eleven code bytes, then services: LoadFromStream must read in exactly this order.
void TTerrestrialDescrData::SaveToStream(TStream& stream) const {
  SaveHead(stream);
  for (const uint8_t* code : CodeFields(*this)) stream.WriteU8(*code);
  SaveServices(stream);
}

namespace {

enum class TerrestrialText { Noun };
inline constexpr TMessageRow<TerrestrialText> kTerrestrialTextRows[] = {{TerrestrialText::Noun, "Noun", "eines terrestrischen Transportstroms"}};
using TTerrestrialTexts = TMessageTable<TerrestrialText, kTerrestrialTextRows>;

using TS = TTransportStreamData;
using TD = TTerrestrialDescrData;

// Binds a getter and setter of the terrestrial record into a TMember over the base record type,
// whose Get and Set the field entries below hold.
template <uint8_t (TD::*G)() const, void (TD::*S)(uint8_t)>
using Code = TMember<TS, TD, uint8_t, G, S>;

class TTerrestrialSystem : public TDeliverySystem {
 public:
  TDeliveryKind Kind() const override { return TDeliveryKind::Terrestrial; }
  TNetworkType Network() const override { return TNetworkType::Terrestrial; }
  std::string Noun() const override { return ModuleMessages<TTerrestrialTexts>("TDeliveryDVBT").Text(TerrestrialText::Noun); }
  const char* Name() const override { return "DVB-T"; }
  size_t MinStoredSize() const override { return TD::kMinStreamSize; }
  uint16_t LcnMask() const override { return 0x3FFF; }

  // OtherFreqFlag is not set here and keeps its member default of 0; every other code gets a fixed
  // start value.
  std::unique_ptr<TTransportStreamData> NewStream() const override {
    auto r = std::make_unique<TD>();
    r->SetBandWidth(0);
    r->SetPriority(1);
    r->SetTimeSliceIndicator(1);
    r->SetMpeFecIndictor(1);
    r->SetConstellation(2);
    r->SetHierarchy(0);
    r->SetHPCodeRate(4);
    r->SetLPCodeRate(4);
    r->SetGuardInterval(0);
    r->SetMode(1);
    return r;
  }

  const TFieldList& Fields() const override {
    using Bandwidth = Code<&TD::BandWidth, &TD::SetBandWidth>;
    using Priority = Code<&TD::Priority, &TD::SetPriority>;
    using Tsi = Code<&TD::TimeSliceIndicator, &TD::SetTimeSliceIndicator>;
    using Mfi = Code<&TD::MpeFecIndictor, &TD::SetMpeFecIndictor>;
    using Constellation = Code<&TD::Constellation, &TD::SetConstellation>;
    using Hierarchy = Code<&TD::Hierarchy, &TD::SetHierarchy>;
    using HP = Code<&TD::HPCodeRate, &TD::SetHPCodeRate>;
    using LP = Code<&TD::LPCodeRate, &TD::SetLPCodeRate>;
    using Guard = Code<&TD::GuardInterval, &TD::SetGuardInterval>;
    using Mode = Code<&TD::Mode, &TD::SetMode>;
    using Other = Code<&TD::OtherFreqFlag, &TD::SetOtherFreqFlag>;
    // Built once on the first call as a function-local static, so every call returns the same
    // table; the Min and Max bound edits through the table, while the record itself accepts any
    // byte.
    static const TFieldList fields = WithHeadFields({
        {.Key = "bandwidth", .Kind = TFieldKind::Code, .Min = 0, .Max = 3, .Get = Bandwidth::Get,
         .Set = Bandwidth::Set, .CodeText = BandwidthText, .CodeValue = BandwidthValue, .Column = "bandwidth",
         .Header = u"Bandbreite", .GridOrder = 4, .InSummary = true},
        {.Key = "priority", .Kind = TFieldKind::Code, .Min = 0, .Max = 1, .Get = Priority::Get, .Set = Priority::Set,
         .CodeText = PriorityText, .CodeValue = PriorityValue, .Column = "priority", .Header = u"Priorität",
         .GridOrder = 5},
        // Any byte is kept; the descriptor carries bit 0.
        {.Key = "timeSlicing", .Kind = TFieldKind::Byte, .Min = 0, .Max = 255, .Get = Tsi::Get, .Set = Tsi::Set,
         .Column = "timeSlicing", .Header = u"TSI", .GridOrder = 6},
        {.Key = "mpeFec", .Kind = TFieldKind::Byte, .Min = 0, .Max = 255, .Get = Mfi::Get, .Set = Mfi::Set,
         .Column = "mpeFec", .Header = u"MFI", .GridOrder = 7},
        {.Key = "constellation", .Kind = TFieldKind::Code, .Min = 0, .Max = 2, .Get = Constellation::Get,
         .Set = Constellation::Set, .CodeText = ConstellationText, .CodeValue = ConstellationValue,
         .Column = "constellation", .Header = u"Konstellation", .GridOrder = 8, .InSummary = true},
        {.Key = "hierarchy", .Kind = TFieldKind::Code, .Min = 0, .Max = 3, .Get = Hierarchy::Get,
         .Set = Hierarchy::Set, .CodeText = HierarchyInfoText, .CodeValue = HierarchyInfoValue,
         .Column = "hierarchy", .Header = u"Hierarchie", .GridOrder = 9},
        {.Key = "codeRateHP", .Kind = TFieldKind::Code, .Min = 0, .Max = 4, .Get = HP::Get, .Set = HP::Set,
         .CodeText = CodeRateText, .CodeValue = CodeRateValue, .Column = "codeRateHP", .Header = u"HP Code Rate",
         .GridOrder = 10},
        {.Key = "codeRateLP", .Kind = TFieldKind::Code, .Min = 0, .Max = 4, .Get = LP::Get, .Set = LP::Set,
         .CodeText = CodeRateText, .CodeValue = CodeRateValue, .Column = "codeRateLP", .Header = u"LP Code Rate",
         .GridOrder = 11},
        {.Key = "guardInterval", .Kind = TFieldKind::Code, .Min = 0, .Max = 3, .Get = Guard::Get, .Set = Guard::Set,
         .CodeText = GuardIntervalText, .CodeValue = GuardIntervalValue, .Column = "guardInterval",
         .Header = u"Guard Int.", .GridOrder = 12},
        {.Key = "mode", .Kind = TFieldKind::Code, .Min = 0, .Max = 2, .Get = Mode::Get, .Set = Mode::Set,
         .CodeText = TransmissionModeText, .CodeValue = TransmissionModeValue, .Column = "mode",
         .Header = u"TransMode", .GridOrder = 13, .InSummary = true},
        // Not in the grid: the JSON form carries it.
        {.Key = "otherFrequency", .Kind = TFieldKind::Byte, .Min = 0, .Max = 1, .Get = Other::Get, .Set = Other::Set},
    });
    return fields;
  }

  // FromDescriptor relies on this check, because its dynamic_cast on a reference throws
  // std::bad_cast for any other descriptor type.
  bool Describes(const TBasicDescriptor& d) const override {
    return dynamic_cast<const TTerrestDelivSysDescriptor*>(&d) != nullptr;
  }

  std::unique_ptr<TTransportStreamData> FromDescriptor(const TBasicDescriptor& descriptor,
                                                       std::vector<TDifferingBits>& differing) const override {
    const auto& d = dynamic_cast<const TTerrestDelivSysDescriptor&>(descriptor);
    auto r = std::make_unique<TD>();
    // The stored integer centre frequency is divided by the scale factor into MHz as a long
    // double.
    r->SetFreq(static_cast<long double>(d.CentreFreq) / kCentreFrequencyScale.Factor);
    r->SetBandWidth(d.Bandwidth);
    r->SetPriority(d.Priority);
    r->SetTimeSliceIndicator(d.TimeSliceInd);
    r->SetMpeFecIndictor(d.MPEFECInd);
    r->SetConstellation(d.Constellation);
    r->SetHierarchy(d.HierarchyInfo);
    r->SetHPCodeRate(d.CodeRateHP);
    r->SetLPCodeRate(d.CodeRateLP);
    r->SetGuardInterval(d.GuardInterval);
    r->SetMode(d.TransMode);
    r->SetOtherFreqFlag(d.OtherFreqFlag);
    // The record keeps no reserved bits; they are compared against the fixed values
    // DeliveryDescriptor writes, 3 and 0xFFFFFFFF, so other values can be noted in differing.
    NoteBits(differing, "reserved_future_use", d.ReservedFU1, 3);
    NoteBits(differing, "reserved_future_use", d.ReservedFU2, 0xFFFFFFFF);
    return r;
  }

  std::unique_ptr<TBasicDescriptor> DeliveryDescriptor(const TTransportStreamData& stream,
                                                       const TDescriptorValues& values) const override {
    // The caller must pass a record of this system: static_cast does not check the type.
    const auto& r = static_cast<const TD&>(stream);
    auto d = std::make_unique<TTerrestDelivSysDescriptor>();
    // Scaled with the same kCentreFrequencyScale that FromDescriptor divides by, so the frequency
    // returns to its integer form.
    d->CentreFreq = values.Scaled(r.Freq(), kCentreFrequencyScale);
    d->Bandwidth = r.BandWidth();
    d->Priority = r.Priority();
    d->TimeSliceInd = r.TimeSliceIndicator();
    d->MPEFECInd = r.MpeFecIndictor();
    d->ReservedFU1 = 3;
    d->Constellation = r.Constellation();
    d->HierarchyInfo = r.Hierarchy();
    d->CodeRateHP = r.HPCodeRate();
    d->CodeRateLP = r.LPCodeRate();
    d->GuardInterval = r.GuardInterval();
    d->TransMode = r.Mode();
    d->OtherFreqFlag = r.OtherFreqFlag();
    d->ReservedFU2 = 0xFFFFFFFF;
    return d;
  }
};

}  // namespace

const TDeliverySystem& TerrestrialSystem() {
  // Initialized on the first call; every call returns this same object.
  static const TTerrestrialSystem system;
  return system;
}

}  // namespace quillon
