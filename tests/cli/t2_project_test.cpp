// DVB-T2 streams in the JSON form, and a project written to describe a real DVB-T2
// network: what it builds is what that network sends.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/json_project.h"
#include "core/decode_context.h"
#include "delivery/t2.h"
#include "descriptors/extension.h"
#include "descriptors/network.h"
#include "nit/capture_reader.h"
#include "output/nit_build.h"
#include "platform/files.h"
#include "support/language_fixture.h"
#include "support/test_util.h"

namespace quillon::cli {
namespace {

// Looks up stream `index` as a DVB-T2 stream; `at` throws on a bad index and the reference
// `dynamic_cast` throws `std::bad_cast` if the stream is of another system, so a wrong project
// fails the test with an exception rather than reading a wrong type.
const TT2DescrData& T2(const TNitProject& p, size_t index) { return dynamic_cast<const TT2DescrData&>(*p.Streams.at(index)); }

// Returns the text of the `JsonError` that `ProjectFromJson` throws, or an empty string when the
// JSON is accepted; any other exception escapes and fails the test.
std::string Refusal(const std::string& json) {
  try {
    ProjectFromJson(json);
  } catch (const JsonError& e) {
    return e.what();
  }
  return "";
}

// The first stream names no system, so on a terrestrial network it reads as a plain terrestrial
// stream; the second names DVB-T2 and so accepts the T2-only keys and a `cells` list.
TEST(T2JsonTest, AStreamNamesItsSystemAndCarriesItsCells) {
  const test::TEnglishTexts english;
  const TNitProject p = ProjectFromJson(R"({"network": {"type": "terrestrial"}, "transportStreams": [
    {"tsid": 1},
    {"system": "DVB-T2", "tsid": 2, "frequency": 538, "plpId": 7, "t2SystemId": "0x0070", "sisoMiso": 1,
     "bandwidth": 5, "guardInterval": 6, "transmissionMode": 3, "otherFrequency": 1, "tfs": 1, "shortForm": 0,
     "cells": [{"id": "0x3113", "frequencies": [538, 546.25], "subcells": [{"id": 2, "frequency": 554}]}, {}]}]})");
  ASSERT_EQ(p.Streams.size(), 2u);
  EXPECT_EQ(p.Streams[0]->Kind(), TDeliveryKind::Terrestrial);
  const TT2DescrData& t2 = T2(p, 1);
  EXPECT_EQ(t2.TSID(), 2);
  EXPECT_EQ(t2.PlpId(), 7);
  EXPECT_EQ(t2.T2SystemId(), 0x0070);
  EXPECT_EQ(t2.SisoMiso(), 1);
  EXPECT_EQ(t2.Bandwidth(), 5);
  EXPECT_EQ(t2.GuardInterval(), 6);
  EXPECT_EQ(t2.TransmissionMode(), 3);
  EXPECT_EQ(t2.OtherFrequency(), 1);
  EXPECT_EQ(t2.Tfs(), 1);
  ASSERT_EQ(t2.Cells().size(), 2u);
  // A cell compares as a whole: its id, its list of frequencies (kept as `long double`, so 546.25
  // survives exactly), and its subcells as (id, frequency) pairs.
  EXPECT_EQ(t2.Cells()[0], (TT2Cell{0x3113, {538.0L, 546.25L}, {{2, 554.0L}}}));
  EXPECT_EQ(t2.Cells()[1], TT2Cell{}) << "a cell without keys takes the defaults";
  // Written back, the same text reads to the same project.
  EXPECT_EQ(ProjectFromJson(ProjectToJson(p)), p);
}

// Each refusal message starts with the JSON path of the offending key, list indices included, and
// the allowed keys and value ranges depend on the network type and the stream's system.
TEST(T2JsonTest, RefusalsNameTheKeyAndTheSystem) {
  const test::TEnglishTexts english;
  struct Case {
    const char* json;
    const char* message;
  } const cases[] = {
      {R"({"transportStreams": [{"system": "DVB-T2"}]})",
       R"(transportStreams[0].system: "DVB-T2" is not one of "DVB-C")"},
      {R"({"network": {"type": "terrestrial"}, "transportStreams": [{"system": 2}]})",
       R"(transportStreams[0].system: expected one of "DVB-T", "DVB-T2")"},
      {R"({"network": {"type": "terrestrial"}, "transportStreams": [{"plpId": 1}]})",
       "transportStreams[0].plpId: unknown key of a terrestrial transport stream"},
      {R"({"network": {"type": "terrestrial"}, "transportStreams": [{"system": "DVB-T2", "priority": 1}]})",
       "transportStreams[0].priority: unknown key of a DVB-T2 transport stream"},
      {R"({"network": {"type": "terrestrial"}, "transportStreams": [{"system": "DVB-T2", "bandwidth": 6}]})",
       "transportStreams[0].bandwidth: 6 is out of range 0..5"},
      {R"({"network": {"type": "terrestrial"}, "transportStreams": [{"system": "DVB-T2", "cells": [{"id": 65536}]}]})",
       "transportStreams[0].cells[0].id: 65536 is out of range 0..65535"},
      {R"({"network": {"type": "terrestrial"}, "transportStreams": [{"system": "DVB-T2", "cells": [{"subcells": [{"frequency": "x"}]}]}]})",
       "transportStreams[0].cells[0].subcells[0].frequency: expected a number"},
      {R"({"network": {"type": "terrestrial"}, "transportStreams": [{"system": "DVB-T2", "cells": [{"ids": 1}]}]})",
       "transportStreams[0].cells[0].ids: unknown key of a list entry"},
  };
  // Streaming the JSON into the failure output shows which case failed.
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.json), c.message) << c.json;
}

// The project tests/data/projects/de-dvbt2-626mhz.json describes network 0x3031 of the
// German capture; its T2 delivery system and service list descriptors are the capture's,
// byte for byte.
TEST(T2CaptureTest, AProjectOfTheGermanNetworkBuildsItsDescriptors) {
  // The project file lives in a `projects` directory beside the samples directory.
  const std::filesystem::path fixture = test::SamplesDir().parent_path() / "projects" / "de-dvbt2-626mhz.json";
  const TNitProject project = ProjectFromJson(test::ReadTextFile(fixture));
  TNIT built;
  ASSERT_TRUE(BuildNit(project, built).Ok);

  const Bytes capture = ReadFileBytes(test::SamplesDir() / "petrj-de-dvbt2-626mhz-nit.ts", 1 << 20);
  // Only the NIT sections of network 0x3031 are taken from the capture.
  TCaptureResult read = ReadNitCapture(capture, {0x3031});
  ASSERT_TRUE(read.Ok()) << read.Error;
  // The raw section is copied here because the run is moved into `LoadCaptureRun` two steps later
  // and cannot be read after that.
  const Bytes section = read.Run->Sections.at(0);
  TNIT sent;
  TDecodeContext context;
  ASSERT_TRUE(LoadCaptureRun(sent, std::move(*read.Run), context));

  // Both sides are compared through the first transport stream entry of section 0 of the
  // actual-network NIT.
  const auto& ours = built.Actual()->Section(0)->TSEntry.at(0)->TSDescriptor;
  const auto& theirs = sent.Actual()->Section(0)->TSEntry.at(0)->TSDescriptor;
  for (const char* cls : {"TT2DelivSysDescriptor", "TServiceListDescriptor"}) {
    SCOPED_TRACE(cls);
    // Finds the first descriptor in a loop whose class name matches, or returns null so the
    // asserts below can report which class is missing.
    auto find = [cls](const TBasicDescriptorArray& loop) -> const TBasicDescriptor* {
      for (const auto& d : loop)
        if (std::string(d->ClassName()) == cls) return d.get();
      return nullptr;
    };
    ASSERT_NE(find(ours), nullptr);
    ASSERT_NE(find(theirs), nullptr);
    // `DescriptorData` gives the serialised descriptor bytes, so this compares the bytes we build
    // with the bytes the network sent.
    const Bytes bytes = find(ours)->DescriptorData();
    EXPECT_BYTES_EQ(find(theirs)->DescriptorData(), bytes);
    // And not merely equal after our own decoding: the bytes stand in the captured section.
    EXPECT_NE(std::search(section.begin(), section.end(), bytes.begin(), bytes.end()), section.end());
  }
}

}  // namespace
}  // namespace quillon::cli
