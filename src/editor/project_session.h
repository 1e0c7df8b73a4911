#pragma once
// The lifecycle of the one open project: new, open, save, save as, close and exit, with
// the question whether to save unsaved changes first. The window supplies the editor
// panel and the file dialogs through IProjectHost; the rules are all here.
//
// Answering Yes to the save question and then cancelling the save dialog, or a save
// that fails, cancels the operation that asked: unsaved work is never thrown away after
// the user asked to keep it.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "import/nit_import.h"
#include "platform/message_table.h"
#include "platform/paths.h"
#include "project/nit_project.h"
#include "store/project_file.h"

namespace quillon {

class TNitEditor;
class TStream;

// The texts of the import of a capture as a project; window "TProjectSession".
enum class SessionMsg {
  Imported,     // the capture, how many warnings; the warnings follow, one a line
  MoreWarnings, // how many more
  NotImported,  // the capture, the reason
  NoCapture,    // the file
  Saved,        // the file's name, for the status bar
};

inline constexpr TMessageRow<SessionMsg> kSessionMessageRows[] = {
    {SessionMsg::Imported, "Imported",
     "Die NIT aus „%s“ ist als neues Projekt geöffnet, noch nicht gespeichert. Was das Projekt nicht oder nur "
     "anders übernommen hat (%zu), prüfen Sie vor dem Senden:"},
    {SessionMsg::MoreWarnings, "MoreWarnings", "… und %zu weitere."},
    {SessionMsg::NotImported, "NotImported", "Die NIT aus „%s“ lässt sich nicht als Projekt importieren: %s"},
    {SessionMsg::NoCapture, "NoCapture",
     "„%s“ ist keine NIT-Aufnahme. Importiert werden Transportstrom-Pakete (.ts), Sections (.bin) und "
     "Head-End-Dateien (.nit)."},
    {SessionMsg::Saved, "Saved", "„%s“ gespeichert"},
};
using TSessionMessages = TMessageTable<SessionMsg, kSessionMessageRows>;

// In the active language.
const TSessionMessages& SessionMessages();

// The box after an import with warnings: what was imported from `capture`, then
// "Where: Text" of the first `limit` warnings and how many more there are. A message box
// wraps each warning to two or three lines; a dozen of them still fit a small screen.
std::string ImportWarningsText(const std::filesystem::path& capture, const std::vector<TImportWarning>& warnings,
                               size_t limit = 12);

class IProjectHost {
 public:
  virtual ~IProjectHost() = default;
  // Builds the editor panel with an empty project; false when it could not be built.
  virtual bool CreateEditor() = 0;
  virtual void DestroyEditor() = 0;
  // The open editor (only called while one exists).
  virtual TNitEditor& Editor() = 0;
  virtual bool EditorModified() = 0;
  // Reads the editor block into the open editor, so the panel can refresh its widgets.
  // Throws like TNitEditor::LoadConfiguration.
  virtual void LoadEditorBlock(TStream& stream, int fileVer, int prgVer) = 0;
  // Puts an imported project into the open editor, which counts as modified, and shows it.
  virtual void SetEditorProject(TNitProject project) = 0;
  // The project dialogs, starting in `folder`; nullopt when cancelled.
  virtual std::optional<std::filesystem::path> AskOpenFileName(const std::filesystem::path& folder) = 0;
  virtual std::optional<std::filesystem::path> AskSaveFileName(const std::filesystem::path& folder) = 0;
  // The dialog of the captures to import.
  virtual std::optional<std::filesystem::path> AskImportFileName(const std::filesystem::path& folder) = 0;
  // The project's name, or whether one is open, changed.
  virtual void ProjectChanged() = 0;
  // Around reading and writing project files.
  virtual void SetBusy(bool busy) { (void)busy; }
  // The status bar's text: what was done last; empty clears it.
  virtual void SetStatus(const std::string& text) { (void)text; }
  // A project file was read or written (`ok`), or could not be read: for the recent files.
  virtual void ProjectFileUsed(const std::filesystem::path& file, bool ok) { (void)file, (void)ok; }
};

class TProjectSession {
 public:
  TProjectSession(TProgramPaths paths, IProjectHost& host);

  const TProgramPaths& Paths() const { return paths_; }
  // The main window's texts; the unnamed default name follows them.
  TProjectMessages& Messages() { return messages_; }

  bool HasEditor() const { return hasEditor_; }
  // The file of the open project, or the unnamed default name while it has none.
  std::filesystem::path CurrentProject() const;
  bool Unnamed() const { return current_.empty(); }
  // Status-bar text and hint of the open project; empty without a project.
  TProjectDisplayName DisplayName() const;

  // Each returns false when it was cancelled or failed; errors are shown through the
  // dialogs. New/Open/Close/Exit ask about unsaved changes first.
  bool New();
  bool Open();
  // Open without the dialog: the file given at start or dropped onto the window.
  bool Open(const std::filesystem::path& name);
  // A new project of the NIT in a capture (.ts, .bin, .nit; the actual network's), after
  // the save question: unnamed and modified, like a new project that was edited. What the
  // import did not take over is shown in one box; a capture that gives no project shows
  // why, and the open project stays.
  bool Import();
  bool Import(const std::filesystem::path& capture);
  // The editor's close button and program exit: asks, then closes the project.
  bool Close();
  // Save: to the project's file, or as Save As when it has none.
  bool Save();
  // Save As: asks for the file (always when `askAlways`, else only for an unnamed project).
  bool SaveAs(bool askAlways = true);
  // The save question, Ja/Nein/Abbrechen: true when there is nothing to save, the user
  // answered Nein, or the project was saved; false on Abbrechen (also Escape or closing
  // the box) and when the save was cancelled or failed.
  bool QuerySave();

  // A new editor holding the project in `name` (an empty unnamed project when `name` is
  // empty or cannot be read; the error is shown). False when no editor could be built.
  bool OpenEditor(const std::filesystem::path& name);
  // Destroys the open editor without asking.
  void CloseEditor();

 private:
  bool SaveTo(const std::filesystem::path& name);
  // Replaces the open project with the one in `name`, after the save question.
  bool OpenChosen(const std::filesystem::path& name);
  bool ImportChosen(const std::filesystem::path& capture);
  std::filesystem::path DialogFolder() const;
  void Changed() { host_.ProjectChanged(); }

  TProgramPaths paths_;
  IProjectHost& host_;
  TProjectMessages messages_;
  bool hasEditor_ = false;
  std::filesystem::path current_;  // empty: unnamed
};

}  // namespace quillon
