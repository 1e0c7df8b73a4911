#pragma once
// What leaves the program with a built NIT: the scrambled file for the compact head-end,
// and the TFTP upload of padded packets to a modulator channel. Functions over the NIT
// container and explicit options; they read no settings and show nothing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "nit/nit_table.h"
#include "platform/bytes.h"

namespace quillon {

class TDatagramSocket;

inline constexpr uint32_t kExportKey = 0x6D2E91C4;
inline constexpr int kMaxExportPackets = 255;
inline constexpr int kUploadBlock = 512;
inline constexpr const char* kUploadFileName = "Merlo.nit";

// The head-end file's scrambling, its own inverse.
Bytes ScrambleExport(ByteView bytes);
// The same in place for a piece of a longer run that starts `offset` bytes into it.
void ScrambleExport(std::span<uint8_t> bytes, uint64_t offset);

// The packets of table 0. The head-end and the modulator count packets in one byte:
// more than kMaxExportPackets throws QuillonError (strsTooManyPackets).
RawString ExportPackets(const TNIT& nit);

// The head-end file of table 0: its packets scrambled. Empty when the table has no
// sections (a stopped build), which is no export.
Bytes HeadendFile(const TNIT& nit);

using TSocketFactory = std::function<std::unique_ptr<TDatagramSocket>()>;

struct TUploadOptions {
  std::string Host;  // IPv4 address of the modulator
  uint16_t Port = 69;
  int TimeoutMs = 4000;
  TSocketFactory SocketFactory;  // empty: real UDP sockets
  // The transfer's progress and connection texts, as they come.
  std::function<void(const std::string& text)> Status;
};

enum class TUploadResult {
  NotSent,      // no packets, or no address: nothing was sent
  Confirmed,    // every block acknowledged
  Unconfirmed,  // all but the last block acknowledged (many modulators never confirm it)
};

// Sends table 0 as `remoteName` ("nit_a", "nit_b"): each packet padded to kUploadBlock
// bytes, written first to kUploadFileName in `folder` and removed afterwards. A failed
// transfer throws QuillonError with its reason; a file problem StreamError.
TUploadResult UploadNit(const TNIT& nit, const std::filesystem::path& folder, const std::string& remoteName,
                        const TUploadOptions& options);

}  // namespace quillon
