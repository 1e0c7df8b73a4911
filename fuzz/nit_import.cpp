// A captured NIT from anywhere made into a project. The import either refuses the network
// with its reason or gives a project; a project it gives either builds (or stops at the
// build's limits with a message) and what it builds imports to the same project again.
//
// Input: one flag byte, then transport packets (as quillon-cli import reads a capture).
//   bit 0  the NIT other instead of the actual one, where both are there
#include <cstdint>

#include "core/decode_context.h"
#include "fuzz_support.h"
#include "import/nit_import.h"
#include "nit/capture_reader.h"
#include "nit/nit_table.h"
#include "output/nit_build.h"
#include "platform/errors.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::BeginInput();
  fuzz::TInput input(data, size);
  const bool other = input.U8() & 1;
  TCaptureResult read = ReadNitCapture(input.Rest());
  if (!read.Ok()) return 0;
  TNIT nit;
  TDecodeContext context;
  if (!LoadCaptureRun(nit, std::move(*read.Run), context)) return 0;
  const TNITTable& table = other && nit.Other()->Sections() > 0 ? *nit.Other() : *nit.Actual();
  if (table.Sections() == 0) return 0;

  TImportResult imported;
  try {
    imported = ImportNit(table);
  } catch (const ImportError& e) {
    FUZZ_CHECK(*e.what() != '\0');
    return 0;
  }
  for (const TImportWarning& w : imported.Warnings) FUZZ_CHECK(!w.Where.empty() && !w.Text.empty());
  const TNitProject& p = imported.Project;
  FUZZ_CHECK(p.RowOrder.size() == p.Streams.size());

  TBuildOptions options;
  options.Ask = [](const std::string&) { return true; };
  TNIT built;
  const TBuildResult result = BuildNit(p, built, options);
  if (!result.Ok) {
    FUZZ_CHECK(!result.Message.empty());
    return 0;
  }
  // What we build from it says the same again.
  const TImportResult again = ImportNit(*built.Actual(), [&p](uint16_t onid, uint16_t tsid, uint16_t id) {
    for (const auto& s : p.Streams)
      if (s->OrgNetID() == onid && s->TSID() == tsid)
        for (const auto& v : s->ServiceList())
          if (v->ServiceID() == id) return std::optional<TServiceInfo>(TServiceInfo{v->ServiceName(), v->ServiceType()});
    return std::optional<TServiceInfo>();
  });
  FUZZ_CHECK(again.Project == p);
  return 0;
}
