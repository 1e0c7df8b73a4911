/*
 * Holds a DVB-T2 transport stream record and defines the DVB-T2 delivery system over it.
 * LoadFromStream reads the head, nine scalar values, then the cells with their centre frequencies
 * and subcells, then the services, in exactly the order SaveToStream writes them. TT2System,
 * reached through T2System(), gives the grid and the JSON form a field table with two levels of
 * nested records. It also converts between records and T2 delivery system descriptors in both
 * directions, listing reserved and loop-length bits that a rebuild would write differently.
 */
#include "delivery/t2.h"

#include <utility>

#include "delivery/delivery_system.h"
#include "descriptors/extension.h"
#include "platform/errors.h"
#include "platform/language.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "project/record_stream.h"
#include "vocabulary/si_values.h"

namespace quillon {

namespace {

// The fewest stored bytes of one cell: a 2-byte id and two 4-byte counts with empty lists.
// ReadCount receives it as the smallest size of one element.
constexpr size_t kMinCellSize = 2 + 4 + 4;  // id, no frequencies, no sub-cells
// The bytes ReadExtended and WriteExtended take for one long double. A subcell takes 1 +
// kExtendedSize.
constexpr size_t kExtendedSize = 10;

// Lists are equal only with the same length and each pair equal under SameExtended.
bool SameNumbers(const std::vector<long double>& a, const std::vector<long double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameExtended(a[i], b[i])) return false;
  return true;
}

enum class T2Text { Noun, Cell, Subcell, Frequency, CellFrequencies, TooBig };
// Each row pairs a key with its German text. CellFrequencies formats the cell id and a count, and
// TooBig formats two sizes.
inline constexpr TMessageRow<T2Text> kT2TextRows[] = {
    {T2Text::Noun, "Noun", "eines DVB-T2-Transportstroms"},
    {T2Text::Cell, "Cell", "Zelle"},
    {T2Text::Subcell, "Subcell", "Subzelle"},
    {T2Text::Frequency, "Frequency", "Frequenz"},
    {T2Text::CellFrequencies, "CellFrequencies",
     "Zelle %u hat %zu Mittenfrequenzen; ohne TFS trägt eine Zelle genau eine. Schalten Sie TFS ein oder "
     "geben Sie eine Frequenz an."},
    {T2Text::TooBig, "TooBig",
     "Die Zellen brauchen %zu Byte im T2-Delivery-Descriptor, er fasst höchstens %zu. Verringern Sie die Zahl "
     "der Zellen, Frequenzen oder Subzellen."},
};
using TT2Texts = TMessageTable<T2Text, kT2TextRows>;
const TT2Texts& Texts() { return ModuleMessages<TT2Texts>("TDeliveryDVBT2"); }

}  // namespace

bool TT2Subcell::operator==(const TT2Subcell& o) const {
  return CellIDExtension == o.CellIDExtension && SameExtended(TransposerFrequency, o.TransposerFrequency);
}

bool TT2Cell::operator==(const TT2Cell& o) const {
  return CellID == o.CellID && SameNumbers(Frequencies, o.Frequencies) && Subcells == o.Subcells;
}

bool TT2DescrData::Equals(const TTransportStreamData& other) const {
  // The cast gives null for records of other kinds, so a T2 record never equals a cable or
  // terrestrial one.
  const auto* o = dynamic_cast<const TT2DescrData*>(&other);
  return o && HeadEquals(*o) && FPlpId == o->FPlpId && FT2SystemId == o->FT2SystemId && FSisoMiso == o->FSisoMiso &&
         FBandwidth == o->FBandwidth && FGuardInterval == o->FGuardInterval &&
         FTransmissionMode == o->FTransmissionMode && FOtherFrequency == o->FOtherFrequency && FTfs == o->FTfs &&
         FShortForm == o->FShortForm && FCells == o->FCells;
}

void TT2DescrData::LoadFromStream(TStream& stream) {
  // Everything is read into a temporary and moved into *this only after the last read has
  // returned.
  TT2DescrData loaded;
  loaded.LoadHead(stream);
  loaded.FPlpId = stream.ReadU8();
  loaded.FT2SystemId = stream.ReadU16();
  // The seven one-byte codes in the order SaveToStream writes them. Both loops must stay in step,
  // or stored projects will read wrongly.
  for (uint8_t* code : {&loaded.FSisoMiso, &loaded.FBandwidth, &loaded.FGuardInterval, &loaded.FTransmissionMode,
                        &loaded.FOtherFrequency, &loaded.FTfs, &loaded.FShortForm})
    *code = stream.ReadU8();
  // Each count is checked with the fewest bytes one element takes: a cell, a 10-byte frequency, or
  // an 11-byte subcell.
  const int32_t cells = stream.ReadCount(kMinCellSize, Texts().CText(T2Text::Cell));
  for (int32_t c = 0; c < cells; ++c) {
    TT2Cell& cell = loaded.FCells.emplace_back();
    cell.CellID = stream.ReadU16();
    const int32_t frequencies = stream.ReadCount(kExtendedSize, Texts().CText(T2Text::Frequency));
    for (int32_t f = 0; f < frequencies; ++f) cell.Frequencies.push_back(stream.ReadExtended());
    const int32_t subcells = stream.ReadCount(1 + kExtendedSize, Texts().CText(T2Text::Subcell));
    for (int32_t s = 0; s < subcells; ++s) {
      TT2Subcell& sub = cell.Subcells.emplace_back();
      sub.CellIDExtension = stream.ReadU8();
      sub.TransposerFrequency = stream.ReadExtended();
    }
  }
  loaded.LoadServices(stream);
  *this = std::move(loaded);
}

void TT2DescrData::SaveToStream(TStream& stream) const {
  SaveHead(stream);
  stream.WriteU8(FPlpId);
  stream.WriteU16(FT2SystemId);
  for (uint8_t code : {FSisoMiso, FBandwidth, FGuardInterval, FTransmissionMode, FOtherFrequency, FTfs, FShortForm})
    stream.WriteU8(code);
  // Counts are stored as signed 32-bit values, which ReadCount reads back.
  stream.WriteI32(static_cast<int32_t>(FCells.size()));
  for (const TT2Cell& cell : FCells) {
    stream.WriteU16(cell.CellID);
    stream.WriteI32(static_cast<int32_t>(cell.Frequencies.size()));
    for (long double f : cell.Frequencies) stream.WriteExtended(f);
    stream.WriteI32(static_cast<int32_t>(cell.Subcells.size()));
    for (const TT2Subcell& s : cell.Subcells) {
      stream.WriteU8(s.CellIDExtension);
      stream.WriteExtended(s.TransposerFrequency);
    }
  }
  SaveServices(stream);
}

namespace {

using TS = TTransportStreamData;
using T2 = TT2DescrData;

// A one-byte code field of a T2 record, handed to the accessors as a TTransportStreamData pointer.
template <uint8_t (T2::*G)() const, void (T2::*S)(uint8_t)>
using Code = TMember<TS, T2, uint8_t, G, S>;

class TT2System : public TDeliverySystem {
 public:
  TDeliveryKind Kind() const override { return TDeliveryKind::T2; }
  TNetworkType Network() const override { return TNetworkType::Terrestrial; }
  const char* Name() const override { return "DVB-T2"; }
  std::string Noun() const override { return Texts().Text(T2Text::Noun); }
  size_t MinStoredSize() const override { return T2::kMinStreamSize; }
  uint16_t LcnMask() const override { return 0x3FFF; }

  // 8 MHz, guard interval 1/128, 32k: a common T2 multiplex.
  std::unique_ptr<TTransportStreamData> NewStream() const override {
    // The other codes stay 0. ShortForm 0 makes DeliveryDescriptor write the full form with cells.
    auto r = std::make_unique<T2>();
    r->SetBandwidth(0);
    r->SetGuardInterval(4);
    r->SetTransmissionMode(5);
    return r;
  }

  // The tables are static, so they are built on the first call. cellFields and fields keep
  // pointers to subcellFields and cellFields, which stay valid because all three live for the
  // whole program.
  const TFieldList& Fields() const override {
    using Plp = Code<&T2::PlpId, &T2::SetPlpId>;
    using SystemId = TMember<TS, T2, uint16_t, &T2::T2SystemId, &T2::SetT2SystemId>;
    using Siso = Code<&T2::SisoMiso, &T2::SetSisoMiso>;
    using Bandwidth = Code<&T2::Bandwidth, &T2::SetBandwidth>;
    using Guard = Code<&T2::GuardInterval, &T2::SetGuardInterval>;
    using Mode = Code<&T2::TransmissionMode, &T2::SetTransmissionMode>;
    using Other = Code<&T2::OtherFrequency, &T2::SetOtherFrequency>;
    using Tfs = Code<&T2::Tfs, &T2::SetTfs>;
    using ShortForm = Code<&T2::ShortForm, &T2::SetShortForm>;
    using Cells = TNestedList<TS, T2, TT2Cell, &T2::Cells, &T2::Cells>;
    using CellId = TMember<TT2Cell, TT2Cell, uint16_t, &TT2Cell::Id, &TT2Cell::SetId>;
    using CellFrequencies =
        TNumberList<TT2Cell, TT2Cell, &TT2Cell::CentreFrequencies, &TT2Cell::SetCentreFrequencies>;
    using Subcells = TNestedList<TT2Cell, TT2Cell, TT2Subcell, &TT2Cell::SubcellList, &TT2Cell::SubcellList>;
    using SubId = TMember<TT2Subcell, TT2Subcell, uint8_t, &TT2Subcell::IdExtension, &TT2Subcell::SetIdExtension>;
    using SubFrequency = TMember<TT2Subcell, TT2Subcell, long double, &TT2Subcell::Frequency, &TT2Subcell::SetFrequency>;

    static const TFieldList subcellFields = {
        {.Key = "id", .Kind = TFieldKind::Byte, .Min = 0, .Max = 255, .Get = SubId::Get, .Set = SubId::Set},
        {.Key = "frequency", .Kind = TFieldKind::Decimal, .Get = SubFrequency::Get, .Set = SubFrequency::Set},
    };
    static const TFieldList cellFields = {
        {.Key = "id", .Kind = TFieldKind::ID, .Min = 0, .Max = 0xFFFF, .Get = CellId::Get, .Set = CellId::Set},
        {.Key = "frequencies", .Kind = TFieldKind::Numbers, .GetNumbers = CellFrequencies::Get,
         .SetNumbers = CellFrequencies::Set},
        {.Key = "subcells", .Kind = TFieldKind::Records, .Nested = &subcellFields, .Count = Subcells::Count,
         .At = Subcells::At, .Append = Subcells::Append},
    };
    // Grid orders 4 and 12 to 20 fall after the head columns 0 to 3. shortForm has no Column, so
    // it is not in the grid, and the JSON form leaves it out while it is 0.
    static const TFieldList fields = WithHeadFields({
        {.Key = "plpId", .Kind = TFieldKind::Byte, .Min = 0, .Max = 255, .Get = Plp::Get, .Set = Plp::Set,
         .Column = "plpId", .Header = u"PLP-ID", .GridOrder = 15},
        {.Key = "t2SystemId", .Kind = TFieldKind::ID, .Min = 0, .Max = 0xFFFF, .Get = SystemId::Get,
         .Set = SystemId::Set, .Column = "t2SystemId", .Header = u"T2-System-ID", .GridOrder = 16},
        {.Key = "sisoMiso", .Kind = TFieldKind::Code, .Min = 0, .Max = 1, .Get = Siso::Get, .Set = Siso::Set,
         .CodeText = T2SisoMisoText, .CodeValue = T2SisoMisoValue, .Column = "sisoMiso", .Header = u"SISO/MISO",
         .GridOrder = 17},
        {.Key = "bandwidth", .Kind = TFieldKind::Code, .Min = 0, .Max = 5, .Get = Bandwidth::Get,
         .Set = Bandwidth::Set, .CodeText = T2BandwidthText, .CodeValue = T2BandwidthValue, .Column = "bandwidth",
         .Header = u"Bandbreite", .GridOrder = 4, .InSummary = true},
        {.Key = "guardInterval", .Kind = TFieldKind::Code, .Min = 0, .Max = 6, .Get = Guard::Get, .Set = Guard::Set,
         .CodeText = T2GuardIntervalText, .CodeValue = T2GuardIntervalValue, .Column = "guardInterval",
         .Header = u"Guard Int.", .GridOrder = 12},
        {.Key = "transmissionMode", .Kind = TFieldKind::Code, .Min = 0, .Max = 5, .Get = Mode::Get, .Set = Mode::Set,
         .CodeText = T2TransmissionModeText, .CodeValue = T2TransmissionModeValue, .Column = "mode",
         .Header = u"TransMode", .GridOrder = 13, .InSummary = true},
        {.Key = "otherFrequency", .Kind = TFieldKind::Byte, .Min = 0, .Max = 1, .Get = Other::Get, .Set = Other::Set,
         .Column = "otherFrequency", .Header = u"Weitere Freq.", .GridOrder = 18},
        {.Key = "tfs", .Kind = TFieldKind::Byte, .Min = 0, .Max = 1, .Get = Tfs::Get, .Set = Tfs::Set,
         .Column = "tfs", .Header = u"TFS", .GridOrder = 19},
        {.Key = "shortForm", .Kind = TFieldKind::Byte, .Min = 0, .Max = 1, .Get = ShortForm::Get,
         .Set = ShortForm::Set, .OmitZero = true},
        {.Key = "cells", .Kind = TFieldKind::Records, .Nested = &cellFields, .Count = Cells::Count, .At = Cells::At,
         .Append = Cells::Append, .Column = "cells", .Header = u"Zellen", .GridOrder = 20},
    });
    return fields;
  }

  // Decided by the descriptor's dynamic type alone.
  bool Describes(const TBasicDescriptor& d) const override {
    return dynamic_cast<const TT2DelivSysDescriptor*>(&d) != nullptr;
  }

  std::unique_ptr<TTransportStreamData> FromDescriptor(const TBasicDescriptor& descriptor,
                                                       std::vector<TDifferingBits>& differing) const override {
    // Throws std::bad_cast unless Describes(descriptor) holds, so callers check that first.
    const auto& d = dynamic_cast<const TT2DelivSysDescriptor&>(descriptor);
    auto r = std::make_unique<T2>();
    r->SetPlpId(d.PlpID);
    r->SetT2SystemId(d.T2SystemID);
    r->SetShortForm(d.Details ? 0 : 1);
    // A short-form descriptor carries only the PLP and system ids. The codes stay 0 and there are
    // no cells.
    if (!d.Details) return r;
    r->SetSisoMiso(d.SisoMiso);
    r->SetBandwidth(d.Bandwidth);
    r->SetGuardInterval(d.GuardInterval);
    r->SetTransmissionMode(d.TransMode);
    r->SetOtherFrequency(d.OtherFreqFlag);
    r->SetTfs(d.TfsFlag);
    // 3 is what DeliveryDescriptor writes, so any other value is reported.
    NoteBits(differing, "reserved_future_use", d.ReservedFU, 3);
    // Turns counts of 10 Hz into MHz: 47400000 becomes 474.0.
    const auto mhz = [](uint32_t tenHertz) { return static_cast<long double>(tenHertz) / kCentreFrequencyScale.Factor; };
    for (const TT2CellEntry& e : d.Cells) {
      TT2Cell& cell = r->Cells().emplace_back();
      cell.CellID = e.CellID;
      for (uint32_t f : e.CentreFreqs) cell.Frequencies.push_back(mhz(f));
      for (const TT2SubCellEntry& s : e.SubCells) cell.Subcells.push_back({s.CellIDExt, mhz(s.TransFreq)});
      // The expected lengths are 4 bytes per centre frequency, checked only with TFS on, and 5
      // bytes per subcell (a 1-byte extension and a 4-byte frequency).
      if (d.TfsFlag) NoteBits(differing, "frequency_loop_length", e.FreqLoopLen, 4 * e.CentreFreqs.size());
      NoteBits(differing, "subcell_info_loop_length", e.SubCellLen, 5 * e.SubCells.size());
    }
    // The head frequency of a stream of cells: its first cell's.
    if (!r->Cells().empty() && !r->Cells()[0].Frequencies.empty()) r->SetFreq(r->Cells()[0].Frequencies[0]);
    return r;
  }

  std::unique_ptr<TBasicDescriptor> DeliveryDescriptor(const TTransportStreamData& stream,
                                                       const TDescriptorValues& values) const override {
    // The caller must pass a record of this kind; the cast does not check.
    const auto& r = static_cast<const T2&>(stream);
    auto d = std::make_unique<TT2DelivSysDescriptor>();
    d->PlpID = r.PlpId();
    d->T2SystemID = r.T2SystemId();
    // ShortForm 1 writes only the PLP and system ids.
    d->Details = r.ShortForm() == 0;
    if (!d->Details) return d;
    d->SisoMiso = r.SisoMiso();
    d->Bandwidth = r.Bandwidth();
    d->ReservedFU = 3;
    d->GuardInterval = r.GuardInterval();
    d->TransMode = r.TransmissionMode();
    d->OtherFreqFlag = r.OtherFrequency();
    d->TfsFlag = r.Tfs();
    for (const TT2Cell& cell : r.Cells()) {
      TT2CellEntry& e = d->Cells.emplace_back();
      e.CellID = cell.CellID;
      // A cell without a frequency of its own is on the stream's.
      const std::vector<long double> frequencies = cell.Frequencies.empty() ? std::vector{r.Freq()} : cell.Frequencies;
      // An empty list counts as one frequency through the fallback above. With TFS off, cell 3
      // with two frequencies stops the build with "Zelle 3 hat 2 Mittenfrequenzen".
      if (!r.Tfs() && frequencies.size() != 1)
        throw QuillonError(values.StreamName() + ": " +
                           Format(Texts().CText(T2Text::CellFrequencies), unsigned{cell.CellID}, frequencies.size()));
      // Scaled stops the build for values outside 0 to 0xFFFFFFFF tens of Hz; 474.0 MHz is written
      // as 47400000.
      for (long double f : frequencies) e.CentreFreqs.push_back(values.Scaled(f, kCentreFrequencyScale));
      for (const TT2Subcell& s : cell.Subcells)
        e.SubCells.push_back({s.CellIDExtension, values.Scaled(s.TransposerFrequency, kCentreFrequencyScale)});
      // The loop lengths are clamped to 255, the most their one-byte field holds.
      e.FreqLoopLen = static_cast<uint8_t>(std::min<size_t>(4 * e.CentreFreqs.size(), 255));
      e.SubCellLen = static_cast<uint8_t>(std::min<size_t>(5 * e.SubCells.size(), 255));
    }
    // The size check runs after every cell is built, so the message gives the whole body size
    // against kMaxDescriptorBody.
    if (d->BodySize() > kMaxDescriptorBody)
      throw QuillonError(values.StreamName() + ": " +
                         Format(Texts().CText(T2Text::TooBig), d->BodySize(), kMaxDescriptorBody));
    return d;
  }
};

}  // namespace

const TDeliverySystem& T2System() {
  // One instance for the whole program; DeliverySystems() lists its address.
  static const TT2System system;
  return system;
}

}  // namespace quillon
