#pragma once
// A capture file read for its NIT, and for the SDT when the names of the services are
// wanted: what dump, import, check and diff take from the air, the desktop program's import
// too. Files of any size are read piece by piece and only as far as needed.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/decode_context.h"
#include "import/nit_import.h"
#include "nit/capture_reader.h"
#include "platform/errors.h"
#include "sdt/service_info.h"

namespace quillon {

class TNIT;

// How a capture file holds the table: transport-stream packets (.ts, and standard input
// "-"), raw sections one after another (.bin), or a head-end file (.nit, scrambled packets).
enum class TCaptureFile { Packets, Sections, Headend };

// The kind the file's extension names (in any case), or none for another file.
std::optional<TCaptureFile> CaptureFileKind(const std::filesystem::path& path);

// The capture holds no NIT that can be taken (the text names the file, the reason and the
// networks it met), or the file cannot be read (the text names the file and why).
class CaptureError : public QuillonError {
 public:
  using QuillonError::QuillonError;
};

// Reads the capture until the chosen NIT (options.NetworkID, or the actual network's
// first) and, with options.WithSdt, every SDT sub-table of its streams are complete, and
// loads that NIT into `nit`. Decoding diagnostics go to `context`. Gives the services the
// SDT describes (none without WithSdt). Throws CaptureError.
TServiceInfos LoadCaptureFile(TNIT& nit, const std::filesystem::path& path, TCaptureFile kind,
                              const TCaptureOptions& options, TDecodeContext& context);

// A project of the NIT a capture carries, the names and types of its services from the
// capture's SDT where it has one. Throws CaptureError, and ImportError for a network a
// project cannot describe.
TImportResult ImportCaptureFile(const std::filesystem::path& path, TCaptureFile kind,
                                std::optional<uint16_t> networkId, TDecodeContext& context);

}  // namespace quillon
