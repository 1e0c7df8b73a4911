#pragma once
// The NIT of a project: table 0 (actual network) of a NIT container, in as many sections
// as the streams need, each numbered and with its CRC. A function over the project and
// explicit options; it reads no settings and shows nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "delivery/delivery_system.h"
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

// What stopped a build, so that a caller can point at it (the project check, a grid).
enum class TBuildStop {
  None,             // it did not stop
  Question,         // the question was not answered yes
  NetworkName,      // too long, or a character the NIT cannot carry
  ServiceList,      // a stream's service list descriptor is too long
  ChannelNumbers,   // a stream's logical channel descriptors are too long
  ChannelListName,  // a NorDig V2 channel list's name holds a character the NIT cannot carry
  Value,            // a value of a stream that its delivery descriptor cannot carry
  Delivery,         // the stream's delivery system refused it (DVB-T2 cells)
  Sections,         // the streams need more sections than a table has
  Other,
};

struct TBuildResult {
  bool Ok = false;
  // Why a build stopped, ready to be shown; empty when it stopped at a question.
  std::string Message;
  TBuildStop Stop = TBuildStop::None;
  // The stream (its index in NIT order) whose entry stopped the build, or -1.
  int32_t Stream = -1;
  // Value: what did not fit.
  std::optional<TQuantity> Quantity;
  // ChannelListName: the list's id.
  int32_t ChannelListID = -1;
};

// Replaces table 0 of `nit` with the project's NIT. A stopped build leaves it empty.
TBuildResult BuildNit(const TNitProject& project, TNIT& nit, const TBuildOptions& options = {});

}  // namespace quillon
