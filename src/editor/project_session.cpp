/*
 * Carries out the project commands for a window that implements IProjectHost. Each public command
 * first runs QuerySave, then drops the editor with CloseEditor and builds a new one with
 * OpenEditor, which either loads a file or leaves an empty project. current_ holds the absolute
 * path of the open project and hasEditor_ whether the host has an editor panel; each change to
 * them ends in Changed so the host can refresh. Saving goes through SaveTo, and only a successful
 * write moves current_ to the new file. File work runs inside TBusyScope, so SetBusy(false)
 * follows even when an exception leaves the scope.
 */
#include "editor/project_session.h"

#include "editor/decode_diagnostics.h"
#include "editor/nit_editor.h"
#include "import/capture_import.h"
#include "platform/dialogs.h"
#include "platform/language.h"
#include "platform/text.h"

namespace quillon {

namespace fs = std::filesystem;

namespace {

constexpr char kProjectExtension[] = ".nip";

// Sets the host busy for exactly its own lifetime; copying is deleted so the matching
// SetBusy(false) runs once.
class TBusyScope {
 public:
  explicit TBusyScope(IProjectHost& host) : host_(host) { host_.SetBusy(true); }
  ~TBusyScope() { host_.SetBusy(false); }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  IProjectHost& host_;
};

void ShowError(const std::string& text) { Dialogs().Show(DialogKind::ErrorCancel, text); }

const char* Msg(SessionMsg id) { return SessionMessages().CText(id); }

}  // namespace

const TSessionMessages& SessionMessages() { return ModuleMessages<TSessionMessages>("TProjectSession"); }

// Example with limit 12 and 15 warnings: the header counts all 15, warnings 0 to 11 follow one a
// line, and a last line reports 3 more; with 12 or fewer there is no last line.
std::string ImportWarningsText(const fs::path& capture, const std::vector<TImportWarning>& warnings, size_t limit) {
  std::string text = Format(Msg(SessionMsg::Imported), capture.string().c_str(), warnings.size()) + "\n";
  for (size_t i = 0; i < warnings.size() && i < limit; ++i)
    text += "\n" + warnings[i].Where + ": " + warnings[i].Text;
  if (warnings.size() > limit) text += "\n" + Format(Msg(SessionMsg::MoreWarnings), warnings.size() - limit);
  return text;
}

TProjectSession::TProjectSession(TProgramPaths paths, IProjectHost& host) : paths_(std::move(paths)), host_(host) {}

fs::path TProjectSession::CurrentProject() const {
  return Unnamed() ? fs::path(messages_.Text(ProjectMsg::strsNewProjDefName)) : current_;
}

TProjectDisplayName TProjectSession::DisplayName() const {
  // Without an editor the display name stays empty, so nothing is shown for a project.
  if (!hasEditor_) return {};
  return GetProjectDisplayName(CurrentProject(), paths_.ProgramFolder);
}

fs::path TProjectSession::DialogFolder() const {
  // The dialogs start in "Data" beside the program, made each time it is missing; when
  // it cannot be made the dialog starts wherever it can.
  std::error_code ec;
  fs::create_directories(paths_.DataFolder(), ec);
  return paths_.DataFolder();
}

bool TProjectSession::QuerySave() {
  // The question is skipped when there is no editor or the host reports no change. A Yes goes
  // through Save, so an unnamed project gets the save dialog, and its false result cancels the
  // caller.
  if (!hasEditor_ || !host_.EditorModified()) return true;
  switch (Dialogs().Show(DialogKind::QuestionYesNoCancel, messages_.Text(ProjectMsg::strsAskForSaving))) {
    case DialogAnswer::Yes:
      return Save();
    case DialogAnswer::No:
      return true;
    default:
      return false;
  }
}

bool TProjectSession::New() {
  if (!QuerySave()) return false;
  CloseEditor();
  return OpenEditor({});
}

bool TProjectSession::Open() {
  if (!QuerySave()) return false;
  std::optional<fs::path> name = host_.AskOpenFileName(DialogFolder());
  return name && OpenChosen(*name);
}

bool TProjectSession::Open(const fs::path& name) { return QuerySave() && OpenChosen(name); }

bool TProjectSession::OpenChosen(const fs::path& name) {
  // A file that is no project, or cannot be read at all, is one more unreadable file:
  // the load names it and leaves an empty, unnamed project.
  TBusyScope busy(host_);
  CloseEditor();
  // Success needs a named project afterwards: a failed load leaves current_ empty, so the command
  // returns false even though an editor now exists.
  return OpenEditor(name) && !Unnamed();
}

bool TProjectSession::Import() {
  if (!QuerySave()) return false;
  std::optional<fs::path> capture = host_.AskImportFileName(DialogFolder());
  return capture && ImportChosen(*capture);
}

bool TProjectSession::Import(const fs::path& capture) { return QuerySave() && ImportChosen(capture); }

// The busy scope closes before any box appears. The old project is closed only after the import
// produced a project, so a refusal leaves it open and untouched.
bool TProjectSession::ImportChosen(const fs::path& capture) {
  std::optional<TImportResult> imported;
  TDecodeContext decode;
  std::string refusal;
  {
    TBusyScope busy(host_);
    // A file that CaptureFileKind does not recognise is refused without attempting the import.
    if (const std::optional<TCaptureFile> kind = CaptureFileKind(capture)) {
      try {
        imported = ImportCaptureFile(capture, *kind, std::nullopt, decode);
      } catch (const CaptureError& e) {
        refusal = e.what();  // names the file and the reason
      } catch (const ImportError& e) {
        refusal = Format(Msg(SessionMsg::NotImported), capture.string().c_str(), e.what());
      }
    } else {
      refusal = Format(Msg(SessionMsg::NoCapture), capture.string().c_str());
    }
  }
  // Decode diagnostics are shown whether the import succeeded or not.
  ShowDecodeDiagnostics(decode.Diagnostics);
  if (!imported) {
    ShowError(refusal);
    return false;
  }
  CloseEditor();
  // The new editor starts empty and unnamed; the imported project replaces its content, and
  // Changed runs again because the host now shows other data.
  if (!OpenEditor({})) return false;
  host_.SetEditorProject(std::move(imported->Project));
  Changed();
  if (!imported->Warnings.empty())
    Dialogs().Show(DialogKind::Warning, ImportWarningsText(capture, imported->Warnings));
  return true;
}

bool TProjectSession::OpenEditor(const fs::path& name) {
  // Cleared first so that a failed or skipped load leaves an unnamed project.
  current_.clear();
  hasEditor_ = host_.CreateEditor();
  // An empty name, or an editor that could not be built, skips loading altogether.
  if (hasEditor_ && !name.empty()) {
    std::error_code ec;
    const fs::path file = fs::absolute(name, ec);
    try {
      const TProjectLoadResult loaded = LoadProjectFile(
          [this](TStream& stream, int fileVer, int prgVer) { host_.LoadEditorBlock(stream, fileVer, prgVer); }, file,
          messages_);
      // Set only after LoadProjectFile returned, so an exception keeps the project unnamed.
      current_ = file;
      host_.ProjectFileUsed(file, true);
      if (!loaded.Warning.empty()) Dialogs().Show(DialogKind::Warning, loaded.Warning);
    } catch (const ProjectFileError& e) {
      ShowError(e.what());  // names the file and the reason; the editor keeps its empty project
      host_.ProjectFileUsed(file, false);
    } catch (const std::exception& e) {
      ShowError(Format("\"%s\": %s", file.c_str(), e.what()));
      host_.ProjectFileUsed(file, false);
    }
  }
  // What the status bar said was about the project before.
  host_.SetStatus({});
  Changed();
  return hasEditor_;
}

// Without an editor this only clears the status and notifies the host.
void TProjectSession::CloseEditor() {
  if (hasEditor_) host_.DestroyEditor();
  hasEditor_ = false;
  host_.SetStatus({});
  Changed();
}

bool TProjectSession::Close() {
  if (!QuerySave()) return false;
  CloseEditor();
  return true;
}

bool TProjectSession::Save() {
  if (!hasEditor_) return false;
  return Unnamed() ? SaveAs(false) : SaveTo(current_);
}

bool TProjectSession::SaveAs(bool askAlways) {
  if (!hasEditor_) return false;
  fs::path name = current_;
  // Save reaches here with askAlways false only for an unnamed project, so the dialog always opens
  // on that path.
  if (Unnamed() || askAlways) {
    std::optional<fs::path> chosen = host_.AskSaveFileName(DialogFolder());
    if (!chosen || chosen->empty()) return false;
    name = *chosen;
    // A name without extension gets ".nip": "net" becomes "net.nip", while "net.old" keeps its own
    // extension.
    if (!name.has_extension()) name += kProjectExtension;
  }
  return SaveTo(name);
}

bool TProjectSession::SaveTo(const fs::path& name) {
  TBusyScope busy(host_);
  std::error_code ec;
  const fs::path file = fs::absolute(name, ec);
  try {
    // A plain false result shows nothing here and leaves current_ and the recent files unchanged.
    if (!SaveProjectFile(host_.Editor(), file)) return false;
  } catch (const ProjectFileError& e) {
    // The project keeps its old name: nothing was written under the new one.
    ShowError(e.what());
    return false;
  }
  // Only now does the project take the new name, so a failed Save As keeps the old one.
  current_ = file;
  host_.ProjectFileUsed(file, true);
  host_.SetStatus(Format(Msg(SessionMsg::Saved), file.filename().string().c_str()));
  Changed();
  return true;
}

}  // namespace quillon
