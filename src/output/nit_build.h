#pragma once
// The NIT of a project: table 0 (actual network) of a NIT container, in as many sections
// as the streams need, each numbered and with its CRC. A function over the project and
// explicit options; it reads no settings and shows nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "nit/nit_table.h"
#include "project/nit_project.h"

namespace quillon {

struct TBuildOptions {
  // The bits of a logical channel number the EACEM and ITC descriptors keep; by default
  // each stream's delivery system says (10 for cable, 14 for terrestrial).
  std::optional<uint16_t> LcnMask;
  // The build's question (a NorDig V2 stream whose services are in no channel list): true
  // goes on without that stream's channel numbers. Without an answer the build stops.
  std::function<bool(const std::string& question)> Ask;
};

struct TBuildResult {
  bool Ok = false;
  // Why a build stopped, ready to be shown; empty when it stopped at a question.
  std::string Message;
};

// Replaces table 0 of `nit` with the project's NIT. A stopped build leaves it empty.
TBuildResult BuildNit(const TNitProject& project, TNIT& nit, const TBuildOptions& options = {});

}  // namespace quillon
