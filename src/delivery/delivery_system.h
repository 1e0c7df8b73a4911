#pragma once
// One definition per delivery system. Each says, in one place, what a transport stream of
// its kind holds: its record (with the defaults of a new grid row and its stored form,
// LoadFromStream/SaveToStream), its fields for the grid, the JSON form and the summary,
// the network type it belongs to, and the delivery descriptor the NIT carries for it.
// The builder, the project block, the JSON form, the grids and `quillon-cli info` are
// written once over these definitions.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "delivery/stream_fields.h"
#include "descriptors/descriptor.h"
#include "project/nit_data.h"
#include "project/nit_project.h"

namespace quillon {

// The values the descriptors carry scaled to whole numbers, and what they are called
// when one does not fit.
enum class TQuantity { Frequency, SymbolRate, CentreFrequency };
struct TScale {
  long double Factor;  // the descriptor carries round(value * Factor) ...
  uint32_t Max;        // ... of at most this
  TQuantity Quantity;
};
// 8 BCD digits of which 7999.9999 MHz are allowed; 7 BCD digits of Msymbol/s in 28
// bits; a 32-bit count of 10 Hz.
inline constexpr TScale kCableFrequencyScale{10000.0L, 79999999, TQuantity::Frequency};
inline constexpr TScale kSymbolRateScale{10000.0L, 9999999, TQuantity::SymbolRate};
inline constexpr TScale kCentreFrequencyScale{100000.0L, 0xFFFFFFFF, TQuantity::CentreFrequency};

// round(value * factor) with halves to even, in extended precision; nothing when the
// result lies outside 0..Max (or the value is not a number).
std::optional<uint32_t> ScaledValue(long double value, const TScale& scale);
// The decimal digits of v read as hexadecimal: 3460000 becomes 0x03460000.
uint32_t DecimalDigitsAsBcd(uint32_t v);

// What the NIT build lends a definition while it makes a delivery descriptor: the scaled
// value, or the build stops with a message naming the stream, the value and its range.
class TDescriptorValues {
 public:
  virtual ~TDescriptorValues() = default;
  virtual uint32_t Scaled(long double value, const TScale& scale) const = 0;
  // The stream, for a message about it ("Transportstrom 2 (TSID 7)").
  virtual std::string StreamName() const = 0;
};

// A field of a received descriptor whose value the build would not write back: its name
// in the descriptor, what was carried and what the build writes.
struct TDifferingBits {
  const char* Field;
  uint32_t Carried;
  uint32_t Written;
};
// Appends to `out` when `carried` differs from `written`.
void NoteBits(std::vector<TDifferingBits>& out, const char* field, uint32_t carried, uint32_t written);

// A BCD number of `digits` digits (as the cable delivery descriptor carries them) as its
// decimal value: 0x03460000 is 3460000.
uint32_t BcdAsDecimal(uint32_t bcd);

class TDeliverySystem {
 public:
  virtual ~TDeliverySystem() = default;

  virtual TDeliveryKind Kind() const = 0;
  virtual TNetworkType Network() const = 0;
  // "DVB-C", "DVB-T", "DVB-T2": the grid's system column and the JSON form name it so.
  virtual const char* Name() const = 0;
  // A stream of this kind as the JSON form's errors name it, in the active language
  // ("eines Kabel-Transportstroms"); each system has its window of the language file.
  virtual std::string Noun() const = 0;
  // A record with the defaults of a new grid row.
  virtual std::unique_ptr<TTransportStreamData> NewStream() const = 0;
  // The fewest bytes a stored record takes (no texts, no services).
  virtual size_t MinStoredSize() const = 0;
  // Every field, in the order of the JSON form: the head's and the system's own.
  virtual const TFieldList& Fields() const = 0;
  // The bits of a logical channel number the EACEM and ITC descriptors keep.
  virtual uint16_t LcnMask() const = 0;
  // The descriptor that tells receivers how to tune to `stream`, a record of this kind.
  virtual std::unique_ptr<TBasicDescriptor> DeliveryDescriptor(const TTransportStreamData& stream,
                                                               const TDescriptorValues& values) const = 0;

  // The other way, for streams read from a NIT: whether `d` is this system's delivery
  // descriptor, and the record it describes (head and own fields; no services). Bits the
  // descriptor carries that the build would write otherwise (reserved bits) are listed
  // in `differing`, for the importer to report.
  virtual bool Describes(const TBasicDescriptor& d) const = 0;
  virtual std::unique_ptr<TTransportStreamData> FromDescriptor(const TBasicDescriptor& d,
                                                               std::vector<TDifferingBits>& differing) const = 0;

  // A record of this kind with `from`'s head and services and this kind's defaults: the
  // row whose system is switched in the grid.
  std::unique_ptr<TTransportStreamData> Converted(const TTransportStreamData& from) const;
};

// Every delivery system, cable first.
const std::vector<const TDeliverySystem*>& DeliverySystems();
// The ones a network of `type` holds, the default (a new row's) first.
std::vector<const TDeliverySystem*> DeliverySystemsOf(TNetworkType type);
const TDeliverySystem& DeliverySystemOf(TDeliveryKind kind);
inline const TDeliverySystem& DeliverySystemOf(const TTransportStreamData& stream) {
  return DeliverySystemOf(stream.Kind());
}

// The fields every stream has, in the order they head the JSON form and the grid; each
// system's Fields() places its own between them and the tail (netId).
TFieldList WithHeadFields(const TFieldList& own);

}  // namespace quillon
