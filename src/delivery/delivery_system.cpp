/*
 * Holds the shared helpers the delivery system definitions use and the registry of those
 * definitions. ScaledValue turns a real number into the whole number a descriptor carries. The two
 * BCD helpers convert between decimal digits and nibbles. NoteBits collects differing bits while a
 * descriptor is imported. Converted switches a record to another kind, the registry functions look
 * up definitions by network type or kind, and WithHeadFields wraps each system's own field table
 * with the fields every stream shares.
 */
#include "delivery/delivery_system.h"

#include <cmath>

#include "delivery/cable.h"
#include "delivery/t2.h"
#include "delivery/terrestrial.h"

namespace quillon {

using TS = TTransportStreamData;

std::optional<uint32_t> ScaledValue(long double value, const TScale& scale) {
  // Example: 346.0 MHz with kCableFrequencyScale gives 3460000.
  const long double v = std::nearbyint(value * scale.Factor);
  // Written as a negated range test so that NaN fails both comparisons and yields nullopt.
  if (!(v >= 0.0L && v <= static_cast<long double>(scale.Max))) return std::nullopt;
  return static_cast<uint32_t>(v);
}

uint32_t DecimalDigitsAsBcd(uint32_t v) {
  uint32_t bcd = 0;
  // Each decimal digit goes into the next nibble up, lowest first: 346 gives 0x346. Zero gives 0.
  for (int shift = 0; v != 0; v /= 10, shift += 4) bcd |= (v % 10) << shift;
  return bcd;
}

uint32_t BcdAsDecimal(uint32_t bcd) {
  uint32_t v = 0;
  // Reads all eight nibbles, from the highest down, as decimal digits: 0x03460000 gives 3460000.
  for (int shift = 28; shift >= 0; shift -= 4) v = v * 10 + ((bcd >> shift) & 0xF);
  return v;
}

void NoteBits(std::vector<TDifferingBits>& out, const char* field, uint32_t carried, uint32_t written) {
  if (carried != written) out.push_back({field, carried, written});
}

std::unique_ptr<TTransportStreamData> TDeliverySystem::Converted(const TTransportStreamData& from) const {
  // Starts from NewStream() so the system's own fields take this kind's defaults. Only the head
  // and the services carry over from `from`.
  std::unique_ptr<TTransportStreamData> to = NewStream();
  to->SetIdent(from.Ident());
  to->SetAuto(from.Auto());
  to->SetTSID(from.TSID());
  to->SetNetID(from.NetID());
  to->SetOrgNetID(from.OrgNetID());
  to->SetFreq(from.Freq());
  to->ServiceList() = from.ServiceList();
  return to;
}

const std::vector<const TDeliverySystem*>& DeliverySystems() {
  // Built once on first use. Its order fixes the order DeliverySystemsOf returns.
  static const std::vector<const TDeliverySystem*> systems = {&CableSystem(), &TerrestrialSystem(), &T2System()};
  return systems;
}

std::vector<const TDeliverySystem*> DeliverySystemsOf(TNetworkType type) {
  std::vector<const TDeliverySystem*> out;
  for (const TDeliverySystem* s : DeliverySystems())
    if (s->Network() == type) out.push_back(s);
  return out;
}

const TDeliverySystem& DeliverySystemOf(TDeliveryKind kind) {
  for (const TDeliverySystem* s : DeliverySystems())
    if (s->Kind() == kind) return *s;
  // Reached only if a kind has no entry in DeliverySystems().
  return CableSystem();  // unreachable: every kind has its system
}

TFieldList WithHeadFields(const TFieldList& own) {
  using Tsid = TMember<TS, TS, uint16_t, &TS::TSID, &TS::SetTSID>;
  using Onid = TMember<TS, TS, uint16_t, &TS::OrgNetID, &TS::SetOrgNetID>;
  using Freq = TMember<TS, TS, long double, &TS::Freq, &TS::SetFreq>;
  using NetId = TMember<TS, TS, uint16_t, &TS::NetID, &TS::SetNetID>;
  TFieldList all;
  all.push_back({.Key = "tsid", .Kind = TFieldKind::ID, .Min = 0, .Max = 0xFFFF, .Get = Tsid::Get, .Set = Tsid::Set,
                 .Column = "tsid", .Header = u"TS-ID", .GridOrder = 0, .Sortable = true});
  all.push_back({.Key = "onid", .Kind = TFieldKind::ID, .Min = 0, .Max = 0xFFFF, .Get = Onid::Get, .Set = Onid::Set,
                 .Column = "onid", .Header = u"Org ID", .GridOrder = 2, .Sortable = true});
  all.push_back({.Key = "frequency", .Kind = TFieldKind::Decimal, .Get = Freq::Get, .Set = Freq::Set,
                 .Column = "frequency", .Header = u"Frequenz", .GridOrder = 3, .Sortable = true});
  // The own fields sit between the head and netId. GridOrder, not the position in this vector,
  // decides the grid column: netId comes last here but has order 1.
  all.insert(all.end(), own.begin(), own.end());
  // Carried per stream but not used when the NIT is built: hidden in the grid.
  all.push_back({.Key = "netId", .Kind = TFieldKind::ID, .Min = 0, .Max = 0xFFFF, .Get = NetId::Get, .Set = NetId::Set,
                 .Column = "netId", .Header = u"Net-ID", .GridOrder = 1, .Hidden = true, .OmitZero = true});
  return all;
}

}  // namespace quillon
