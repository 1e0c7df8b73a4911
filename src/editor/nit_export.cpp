// The export button of the panel: the built NIT as a head-end file, or uploaded to the
// modulator channel the panel chose, with the result in the status text.
#include <system_error>

#include "editor/nit_editor.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace quillon {

bool TNitEditor::ExportNITFile(const std::filesystem::path& fileName) {
  if (fileName.empty()) return false;
  const Bytes file = HeadendFile(nit_);
  // No sections (a stopped build): a file without packets is no export.
  if (file.empty()) return false;
  WriteFileBytes(fileName, file);
  return true;
}

bool TNitEditor::TransmitNIT(const std::filesystem::path& folder, const std::string& remoteName) {
  lastUploadConfirmed_ = false;
  TUploadOptions options;
  options.Host = modulatorAddress_;
  options.Port = TftpPort;
  options.TimeoutMs = TftpTimeoutMs;
  options.SocketFactory = SocketFactory;
  options.Status = [this](const std::string& text) {
    if (StatusProc) StatusProc(text);
  };
  const TUploadResult result = UploadNit(nit_, folder, remoteName, options);
  lastUploadConfirmed_ = result == TUploadResult::Confirmed;
  return result != TUploadResult::NotSent;
}

void TNitEditor::ExportNIT(const std::function<std::optional<std::filesystem::path>()>& askFileName) {
  std::string status;
  auto result = [this](bool ok) { return Messages().Text(ok ? EditorMsg::strsExportOK : EditorMsg::strsExportError); };
  if (!CreateNITTable()) {
    // Stopped by a limit, by the user or by a value: nothing of it leaves the editor.
    status = result(false);
  } else {
    try {
      std::filesystem::create_directories(paths_.DataFolder());
      if (exportTarget_ == TExportTarget::Brava) {
        if (std::optional<std::filesystem::path> name = askFileName ? askFileName() : std::nullopt)
          status = result(ExportNITFile(*name));
      } else {
        const bool sent = TransmitNIT(paths_.DataFolder(), exportTarget_ == TExportTarget::MerloA ? "nit_a" : "nit_b");
        status = sent && !lastUploadConfirmed_ ? Messages().Text(EditorMsg::strsExportUnconfirmed) : result(sent);
      }
    } catch (const std::exception&) {
      status += Messages().Text(EditorMsg::strsExportException);
    }
  }
  if (StatusProc) StatusProc(status);
}

}  // namespace quillon
