// The export button of the panel: the built NIT as a head-end file, or uploaded to the
// modulator channel the panel chose, with the result in the status text.
#include <system_error>

#include "editor/nit_editor.h"
#include "platform/errors.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"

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
  const TEditorMessages& m = Messages();
  std::string status;
  auto result = [&m](bool ok) { return m.Text(ok ? EditorMsg::strsExportOK : EditorMsg::strsExportError); };
  // Where it goes: the file, or the modulator and its channel.
  std::string where;
  std::optional<std::filesystem::path> file;
  const bool upload = exportTarget_ != TExportTarget::Brava;
  if (upload)
    where = Format(m.CText(EditorMsg::strsModulatorChannel), modulatorAddress_.c_str(),
                   exportTarget_ == TExportTarget::MerloA ? "A" : "B");
  if (!CreateNITTable()) {
    // Stopped by a limit, by the user or by a value: nothing of it leaves the editor.
    status = result(false);
  } else {
    try {
      std::filesystem::create_directories(paths_.DataFolder());
      if (!upload) {
        if ((file = askFileName ? askFileName() : std::nullopt)) {
          where = "„" + file->string() + "“";
          const bool ok = ExportNITFile(*file);
          status = ok ? Format(m.CText(EditorMsg::strsExportedTo), result(true).c_str(), where.c_str()) : result(false);
        }
      } else {
        const bool sent = TransmitNIT(paths_.DataFolder(), exportTarget_ == TExportTarget::MerloA ? "nit_a" : "nit_b");
        if (!sent) status = result(false);
        else
          status = Format(m.CText(EditorMsg::strsExportedTo),
                          m.Text(lastUploadConfirmed_ ? EditorMsg::strsExportOK : EditorMsg::strsExportUnconfirmed).c_str(),
                          where.c_str());
      }
    } catch (const std::exception& e) {
      // The note the status line always gave, now with its reason; and a box, as a
      // status line is easily missed.
      status += m.Text(EditorMsg::strsExportException) + ": " + e.what();
      if (StatusProc) StatusProc(status);
      if (upload)
        Dialogs().Show(DialogKind::ErrorOk, Format(m.CText(EditorMsg::strsUploadFailed), where.c_str(), e.what()));
      else
        Dialogs().Show(DialogKind::ErrorOk, Format(m.CText(EditorMsg::strsExportFailed),
                                                   (file ? *file : paths_.DataFolder()).string().c_str(), e.what()));
      return;
    }
  }
  if (StatusProc) StatusProc(status);
}

}  // namespace quillon
