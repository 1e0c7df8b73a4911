// libdvbpsi reads what quillon-cli writes: the packets of `build`, and those of an
// `export` turned back by `descramble`, decode to the values the sample project holds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cli/json_project.h"
#include "cli_runner.h"
#include "core/rpages.h"
#include "editor/nit_editor.h"
#include "peer/dvbpsi_peer.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "support/test_util.h"
#include "support/stream_access.h"
#include "delivery/t2.h"
#include "descriptors/extension.h"

namespace quillon::cli {
namespace {

// The BCD digits of round(x * 10000), as the cable delivery descriptor carries them.
uint32_t Bcd4(long double x) {
  // Makes the decimal digits of the scaled value readable as hex digits, which is the BCD form.
  // For x = 346.0 the product rounds to 3460000, and reading "3460000" as hex gives 0x3460000. For
  // a symbol rate of 6.9 this gives 69000, read as 0x69000.
  return static_cast<uint32_t>(std::stoul(std::to_string(std::llrint(x * 10000.0L)), nullptr, 16));
}

// Uses the libdvbpsi decoder. The const_cast is there only because that decoder takes a non-const
// pointer. A failed ASSERT here ends this helper, not the whole test.
void ExpectCable(const dvbpsi_descriptor_t& d, const TCableDescrData& r) {
  auto* c = dvbpsi_DecodeCableDelivSysDr(const_cast<dvbpsi_descriptor_t*>(&d));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->i_frequency, Bcd4(r.Freq()));
  EXPECT_EQ(c->i_symbol_rate, Bcd4(r.SymbRate()));
  EXPECT_EQ(c->i_modulation, r.Modu());
  EXPECT_EQ(c->i_fec_outer, r.FECOut());
  EXPECT_EQ(c->i_fec_inner, r.FECIn());
}

void ExpectTerrestrial(const dvbpsi_descriptor_t& d, const TTerrestrialDescrData& r) {
  auto* t = dvbpsi_DecodeTerrDelivSysDr(const_cast<dvbpsi_descriptor_t*>(&d));
  ASSERT_NE(t, nullptr);
  // The centre frequency is carried in units of 10 Hz, so megahertz are scaled by 100000. For
  // example, 474.0 becomes 47400000.
  EXPECT_EQ(t->i_centre_frequency, static_cast<uint32_t>(std::llrint(r.Freq() * 100000.0L)));
  const uint8_t got[] = {t->i_bandwidth,           t->i_priority,          t->i_time_slice_indicator,
                         t->i_mpe_fec_indicator,   t->i_constellation,     t->i_hierarchy_information,
                         t->i_code_rate_hp_stream, t->i_code_rate_lp_stream, t->i_guard_interval,
                         t->i_transmission_mode,   t->i_other_frequency_flag};
  const uint8_t want[] = {r.BandWidth(),  r.Priority(),   r.TimeSliceIndicator(), r.MpeFecIndictor(),
                          r.Constellation(), r.Hierarchy(), r.HPCodeRate(),        r.LPCodeRate(),
                          r.GuardInterval(), r.Mode(),      r.OtherFreqFlag()};
  // Compares as two eleven-byte sequences, so a mismatch prints every field side by side, not just
  // the first one that differs.
  EXPECT_EQ(Bytes(got, got + 11), Bytes(want, want + 11));
}

// libdvbpsi has no T2 decoder here, so the tag, length and payload are rebuilt into one buffer and
// parsed with the project's own AddDescriptor.
void ExpectT2(const dvbpsi_descriptor_t& d, const TT2DescrData& r) {
  Bytes bytes{d.i_tag, d.i_length};
  bytes.insert(bytes.end(), d.p_data, d.p_data + d.i_length);
  std::unique_ptr<TBasicDescriptor> slot;
  TDecodeContext context;
  // The return value must equal the whole buffer length, which shows that the parser consumed
  // exactly the descriptor and nothing more.
  ASSERT_EQ(AddDescriptor(slot, bytes, context), static_cast<int>(bytes.size()));
  auto* t2 = dynamic_cast<TT2DelivSysDescriptor*>(slot.get());
  // On failure, prints which descriptor class was made instead.
  ASSERT_NE(t2, nullptr) << slot->ClassName();
  EXPECT_EQ(t2->PlpID, r.PlpId());
  EXPECT_EQ(t2->T2SystemID, r.T2SystemId());
  EXPECT_EQ(t2->Bandwidth, r.Bandwidth());
  EXPECT_EQ(t2->GuardInterval, r.GuardInterval());
  EXPECT_EQ(t2->TransMode, r.TransmissionMode());
  EXPECT_EQ(t2->TfsFlag, r.Tfs());
  // Asserting equal sizes first keeps the index below in range for both lists.
  ASSERT_EQ(t2->Cells.size(), r.Cells().size());
  for (size_t c = 0; c < t2->Cells.size(); ++c) {
    EXPECT_EQ(t2->Cells[c].CellID, r.Cells()[c].CellID);
    // Only the counts of frequencies and subcells are compared, not their values.
    EXPECT_EQ(t2->Cells[c].CentreFreqs.size(), r.Cells()[c].Frequencies.size());
    EXPECT_EQ(t2->Cells[c].SubCells.size(), r.Cells()[c].Subcells.size());
  }
}

// Compares the decoded table with the project, stream by stream in NIT order.
void ExpectProject(const dvbpsi_nit_t& nit, const TNitEditor& e) {
  EXPECT_EQ(nit.i_network_id, e.NetworkID());
  EXPECT_EQ(nit.i_version, e.VersionNumber());
  EXPECT_TRUE(nit.b_current_next);
  // The network name is expected as the first network-level descriptor.
  ASSERT_NE(nit.p_first_descriptor, nullptr);
  auto* name = dvbpsi_DecodeNetworkNameDr(nit.p_first_descriptor);
  ASSERT_NE(name, nullptr);
  // The raw name bytes must equal the UTF-8 form of the project's UTF-16 name.
  EXPECT_EQ(std::string(name->i_name_byte, name->i_name_byte + name->i_name_length), Utf16ToUtf8(e.NetworkName()));

  size_t index = 0;
  // The index advances together with the stream link, so it names the stream's position in the
  // NIT.
  for (const dvbpsi_nit_ts_t* ts = nit.p_first_ts; ts; ts = ts->p_next, ++index) {
    SCOPED_TRACE("stream " + std::to_string(index));
    // Must hold before Stream(index) is called, so that an extra stream in the table fails here
    // instead of reading past the project.
    ASSERT_LT(index, e.StreamCount());
    const TTransportStreamData& r = *e.Stream(index);
    EXPECT_EQ(ts->i_ts_id, r.TSID());
    EXPECT_EQ(ts->i_orig_network_id, r.OrgNetID());
    int deliveries = 0, serviceLists = 0;
    for (dvbpsi_descriptor_t* d = ts->p_first_descriptor; d; d = d->p_next) {
      // Cable is chosen by the network type. Terrestrial and T2 are chosen per stream by its kind,
      // because one terrestrial network can mix both.
      if (d->i_tag == 0x44 && e.NetworkType() == TNetworkType::Cable) {
        ++deliveries;
        ExpectCable(*d, test::StreamAs<TCableDescrData>(e, index));
      } else if (d->i_tag == 0x5A && r.Kind() == TDeliveryKind::Terrestrial) {
        ++deliveries;
        ExpectTerrestrial(*d, test::StreamAs<TTerrestrialDescrData>(e, index));
      } else if (d->i_tag == 0x7F && r.Kind() == TDeliveryKind::T2) {
        // libdvbpsi passes the extension descriptor through: ours reads its fields.
        ++deliveries;
        ExpectT2(*d, test::StreamAs<TT2DescrData>(e, index));
      } else if (d->i_tag == 0x41) {
        ++serviceLists;
        auto* list = dvbpsi_DecodeServiceListDr(d);
        ASSERT_NE(list, nullptr);
        // ASSERT keeps the loop index within the decoded array.
        ASSERT_EQ(list->i_service_count, r.ServiceList().size());
        for (size_t i = 0; i < r.ServiceList().size(); ++i) {
          EXPECT_EQ(list->i_service[i].i_service_id, r.ServiceList()[i]->ServiceID());
          EXPECT_EQ(list->i_service[i].i_service_type, r.ServiceList()[i]->ServiceType());
        }
      } else if (d->i_tag == 0x83 && e.Variant() == TLcnVariant::EACEM) {
        auto* lcn = dvbpsi_DecodeLCNDr(d);
        ASSERT_NE(lcn, nullptr);
        ASSERT_EQ(lcn->i_number_of_entries, r.ServiceList().size());
        for (size_t i = 0; i < r.ServiceList().size(); ++i) {
          const TServiceData& s = *r.ServiceList()[i];
          EXPECT_EQ(lcn->p_entries[i].i_service_id, s.ServiceID());
          EXPECT_EQ(lcn->p_entries[i].b_visible_service_flag != 0, s.Visible());
          // Only the low 10 bits are compared, because the EACEM entry holds a 10-bit channel
          // number.
          EXPECT_EQ(lcn->p_entries[i].i_logical_channel_number, s.LogicalNumber() & 0x3FF);
        }
      }
    }
    // Exactly one delivery descriptor per stream, of the kind the project gives it.
    EXPECT_EQ(deliveries, 1);
    // A service list is expected only when the option is on and the stream has services.
    EXPECT_EQ(serviceLists, e.AddSLDs() && !r.ServiceList().empty() ? 1 : 0);
  }
  // Also catches a table with fewer streams than the project.
  EXPECT_EQ(index, e.StreamCount());
}

TEST(CliPeer, LibdvbpsiDecodesTheWrittenPacketsToTheProjectsValues) {
  for (const char* name : {"cable", "terrestrial", "terrestrial-t2"}) {
    const std::string json = (test::kExamples / (std::string(name) + ".json")).string();
    test::TempDir dir;
    RecordingDialogs dialogs;
    ScopedDialogs scope(dialogs);
    TNitEditor project(TProgramPaths{dir.Path()});
    // The same JSON is loaded in-process, so its values are the expected ones.
    ProjectFromJson(project, test::ReadTextFile(json));

    const std::string built = (dir / "built.ts").string(), exported = (dir / "out.nit").string(),
                      plain = (dir / "plain.ts").string();
    ASSERT_EQ(test::RunCli({"build", json, "-o", built}).code, 0);
    ASSERT_EQ(test::RunCli({"export", json, "-o", exported}).code, 0);
    ASSERT_EQ(test::RunCli({"descramble", exported, "-o", plain}).code, 0);
    for (const std::string& file : {built, plain}) {
      SCOPED_TRACE(file);
      const std::string packets = test::ReadTextFile(file);
      peer::NitReceiver receiver;
      // The file is cut into RPAGE_LEN pieces. A trailing piece shorter than that is not pushed.
      for (size_t i = 0; i + RPAGE_LEN <= packets.size(); i += RPAGE_LEN) receiver.Push(packets.substr(i, RPAGE_LEN));
      // front() is only evaluated when the expectation fails, so it is never called on an empty
      // list.
      EXPECT_TRUE(receiver.handle.messages.empty()) << receiver.handle.messages.front();
      // Both files must yield exactly one complete table.
      ASSERT_EQ(receiver.tables.size(), 1u);
      ExpectProject(*receiver.tables[0], project);
    }
  }
}

}  // namespace
}  // namespace quillon::cli
