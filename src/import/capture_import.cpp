/*
 * Turns a capture file into a project of the NIT it carries. CaptureFileKind picks how a file is
 * read from its name, and LoadCaptureFile streams the file into a capture reader until the reader
 * is settled. It then loads the chosen NIT into a TNIT and, when asked, turns the SDT into service
 * infos. ImportCaptureFile builds a name lookup over those services and hands the loaded table to
 * ImportNit. Read failures come out as CaptureError, and a missing NIT does too, its text listing
 * the networks the capture did carry.
 */
#include "import/capture_import.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "nit/nit_table.h"
#include "output/headend.h"
#include "platform/files.h"
#include "platform/text.h"

namespace quillon {

namespace {

const char* Msg(ImportMsg id) { return ImportMessages().CText(id); }

// Why a capture gave no NIT, with the networks it did meet so the user can pick one.
std::string NoNitText(const std::filesystem::path& path, const TCaptureResult& result) {
  // Joins the networks as "0x0012 (0x40), 0x0034 (0x41…)", with the separator only before the
  // second and later entries; an incomplete network gets the Incomplete note inside its
  // parentheses.
  std::string seen;
  for (const TSeenNetwork& n : result.Networks)
    seen += Format("%s0x%04X (0x%02X%s)", seen.empty() ? "" : ", ", n.NetworkID, n.TableID,
                   n.Complete ? "" : Msg(ImportMsg::Incomplete));
  std::string text = Format(Msg(ImportMsg::NoNit), path.string().c_str(), result.Error.c_str());
  if (!seen.empty()) text += "\n" + Format(Msg(ImportMsg::NetworksSeen), seen.c_str());
  return text;
}

}  // namespace

std::optional<TCaptureFile> CaptureFileKind(const std::filesystem::path& path) {
  // Checked before the extension, since standard input "-" has no extension and is still read as
  // packets.
  if (IsStandardStream(path)) return TCaptureFile::Packets;
  std::string ext = path.extension().string();
  // Lower-cased so ".TS" or ".Bin" match; the unsigned char parameter keeps tolower away from
  // negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".ts") return TCaptureFile::Packets;
  if (ext == ".bin") return TCaptureFile::Sections;
  if (ext == ".nit") return TCaptureFile::Headend;
  return std::nullopt;
}

TServiceInfos LoadCaptureFile(TNIT& nit, const std::filesystem::path& path, TCaptureFile kind,
                              const TCaptureOptions& options, TDecodeContext& context) {
  // Only section files use the section format; head-end files are read as packets.
  TCaptureReader reader(kind == TCaptureFile::Sections ? TCaptureFormat::Sections : TCaptureFormat::Packets, options);
  try {
    // Piece by piece, so a recording of any size fits in memory.
    TInputFile input(path);
    // Stops as soon as the reader is settled, or when ReadPiece returns an empty piece at the end
    // of the file.
    for (uint64_t offset = 0; !reader.Settled();) {
      const std::span<uint8_t> piece = input.ReadPiece();
      if (piece.empty()) break;
      // Each head-end piece passes through ScrambleExport with its byte offset in the file before
      // the reader sees it, so offset must count every earlier piece.
      if (kind == TCaptureFile::Headend) ScrambleExport(piece, offset);
      reader.Feed(piece);
      offset += piece.size();
    }
  } catch (const CaptureError&) {
    throw;
  } catch (const QuillonError& e) {
    // Any other program error, such as a file that cannot be opened, reaches callers as a
    // CaptureError.
    throw CaptureError(e.what());
  }
  TCaptureResult result = reader.Finish();
  if (!result.Ok()) throw CaptureError(NoNitText(path, result));
  // Taken before LoadCaptureRun, which receives the run moved out of the result.
  TServiceInfos services = options.WithSdt ? ServiceInfos(result.Sdt, context) : TServiceInfos{};
  if (!LoadCaptureRun(nit, std::move(*result.Run), context)) throw CaptureError(NoNitText(path, result));
  return services;
}

TImportResult ImportCaptureFile(const std::filesystem::path& path, TCaptureFile kind,
                                std::optional<uint16_t> networkId, TDecodeContext& context) {
  TNIT nit;
  const TServiceInfos services =
      LoadCaptureFile(nit, path, kind, TCaptureOptions{.NetworkID = networkId, .WithSdt = true}, context);
  TServiceLookup names;
  // Left empty without services, so ImportNit names every service from its ID.
  if (!services.empty())
    names = [&services](uint16_t onid, uint16_t tsid, uint16_t id) -> std::optional<TServiceInfo> {
      const TServiceInfo* s = FindService(services, onid, tsid, id);
      return s ? std::optional(*s) : std::nullopt;
    };
  // The actual network's table when it has any sections, otherwise the other network's.
  return ImportNit(nit.Actual()->Sections() > 0 ? *nit.Actual() : *nit.Other(), names);
}

}  // namespace quillon
