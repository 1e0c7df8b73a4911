// The project's lifecycle without a window: the save question's three answers, a file
// that is no project, and what the host hears of saves and loads (status bar, recent files).
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

#include "editor/nit_editor.h"
#include "editor/project_session.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "support/test_util.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// Stands in for the window: it owns the editor that the session creates and destroys, answers the
// file dialogs from the files queue, and records the status text and each file-use report so the
// tests can check what the session told the host.
class TFakeHost : public IProjectHost {
 public:
  explicit TFakeHost(TProgramPaths paths) : paths_(std::move(paths)) {}

  // Always reports success and builds a fresh editor over the same program paths, replacing any
  // editor made before.
  bool CreateEditor() override {
    editor = std::make_unique<TNitEditor>(paths_);
    return true;
  }
  void DestroyEditor() override { editor.reset(); }
  TNitEditor& Editor() override { return *editor; }
  // Reads as unmodified while no editor exists, so asking before CreateEditor or after
  // DestroyEditor is harmless.
  bool EditorModified() override { return editor && editor->Modified(); }
  void LoadEditorBlock(TStream& stream, int fileVer, int prgVer) override {
    editor->LoadConfiguration(&stream, fileVer, prgVer);
  }
  void SetEditorProject(TNitProject project) override { editor->SetProject(std::move(project)); }
  // All three file dialogs draw from the one queue, so a test whose action asks more than once
  // lists the answers in the order the session asks.
  std::optional<fs::path> AskOpenFileName(const fs::path&) override { return Next(); }
  std::optional<fs::path> AskSaveFileName(const fs::path&) override { return Next(); }
  std::optional<fs::path> AskImportFileName(const fs::path&) override { return Next(); }
  void ProjectChanged() override {}
  // Overwrites, so only the last text survives; HostHearsOfSavesAndLoads relies on that to tell a
  // cleared status from an untouched one.
  void SetStatus(const std::string& text) override { status = text; }
  // Appended in call order, so a test can check both how many reports came and which came last.
  void ProjectFileUsed(const fs::path& file, bool ok) override { used.push_back({file, ok}); }

  std::unique_ptr<TNitEditor> editor;
  std::deque<fs::path> files;  // the file dialogs' answers; empty: cancelled
  // Starts as a marker text, so a call that leaves the status alone can be told apart from one
  // that clears it.
  std::string status = "(untouched)";
  std::vector<std::pair<fs::path, bool>> used;

 private:
  // Takes the front answer; an empty queue answers as a cancelled dialog with nullopt.
  std::optional<fs::path> Next() {
    if (files.empty()) return std::nullopt;
    fs::path f = files.front();
    files.pop_front();
    return f;
  }
  TProgramPaths paths_;
};

class ProjectSessionTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so dir_ must stay declared before paths_, and paths_
  // before host_ and session_, which both take it.
  ProjectSessionTest() : paths_{dir_.Path(), "quillon"}, host_(paths_), session_(paths_, host_) {}

  // A named project with a change not yet saved.
  void ChangedNamedProject() {
    // Opens an editor with no file, names it p.nip through SaveAs (which takes the queued answer),
    // then changes the network name so the project holds an unsaved change.
    ASSERT_TRUE(session_.OpenEditor({}));
    host_.files = {dir_ / "p.nip"};
    ASSERT_TRUE(session_.SaveAs());
    host_.editor->SetNetworkName(u"Changed");
    ASSERT_TRUE(host_.EditorModified());
    // Cleared so that later checks count only the boxes and reports the test itself causes.
    dialogs_.Clear();
    host_.used.clear();
  }

  test::TempDir dir_;
  TProgramPaths paths_;
  TFakeHost host_;
  TProjectSession session_;
  RecordingDialogs dialogs_;
  ScopedDialogs scoped_{dialogs_};
};

// New asks the save question once per case; Yes writes the change to p.nip and proceeds, No
// proceeds without writing, Cancel keeps the project. ChangedNamedProject runs again in each pass,
// so each case starts from a freshly saved p.nip with a new unsaved change.
TEST_F(ProjectSessionTest, SaveQuestionHasThreeAnswers) {
  struct Case {
    DialogAnswer answer;
    bool proceeds;
    bool saved;
  };
  for (const Case c : {Case{DialogAnswer::Yes, true, true}, Case{DialogAnswer::No, true, false},
                       Case{DialogAnswer::Cancel, false, false}}) {
    ChangedNamedProject();
    dialogs_.answers = {c.answer};
    EXPECT_EQ(session_.New(), c.proceeds);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].kind, DialogKind::QuestionYesNoCancel);
    EXPECT_EQ(dialogs_.shown[0].text, "Wollen Sie das aktuelle NIT-Projekt speichern?");
    // Reads p.nip into a separate editor; its network name shows whether the answer wrote the
    // change to disk.
    TNitEditor saved(paths_);
    LoadProjectFile(saved, dir_ / "p.nip");
    EXPECT_EQ(saved.NetworkName() == u"Changed", c.saved);
    // Abbrechen: the same project, still changed.
    EXPECT_EQ(session_.Unnamed(), c.proceeds);
    // Only Cancel keeps the old editor, which must still hold the unsaved name and stay modified.
    if (!c.proceeds) {
      EXPECT_TRUE(host_.editor->NetworkName() == u"Changed" && host_.EditorModified());
    }
  }
}

// The change is dropped with No, then loading fails: the error box names the file in quotes, the
// session is left with an unnamed empty project, and the host hears of the file with ok false.
TEST_F(ProjectSessionTest, FileThatIsNoProjectIsNamedAndLeavesAnEmptyProject) {
  ChangedNamedProject();
  test::WriteTextFile(dir_ / "notes.nip", "NITP is not enough\n");
  dialogs_.answers = {DialogAnswer::No};
  EXPECT_FALSE(session_.Open(dir_ / "notes.nip"));
  // The first box is the save question answered No, the second the load error.
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[1].kind, DialogKind::ErrorCancel);
  EXPECT_EQ(dialogs_.shown[1].text,
            "\"" + (dir_ / "notes.nip").string() + "\": Die gewählte Datei ist kein NIT-Projekt!");
  ASSERT_TRUE(session_.HasEditor());
  EXPECT_TRUE(session_.Unnamed());
  EXPECT_EQ(host_.editor->StreamCount(), 0);
  EXPECT_EQ(host_.used, (std::vector<std::pair<fs::path, bool>>{{dir_ / "notes.nip", false}}));
}

TEST_F(ProjectSessionTest, HostHearsOfSavesAndLoads) {
  ChangedNamedProject();
  host_.status = "Exportieren der NIT beendet";
  ASSERT_TRUE(session_.Save());
  // Save shows the file name alone in German quotes, not the full path, and reports the file as
  // used with ok true.
  EXPECT_EQ(host_.status, "„p.nip“ gespeichert");
  EXPECT_EQ(host_.used, (std::vector<std::pair<fs::path, bool>>{{dir_ / "p.nip", true}}));

  ASSERT_TRUE(session_.Open(dir_ / "p.nip"));
  // A successful load clears the status text and reports the file once more.
  EXPECT_EQ(host_.status, "");
  EXPECT_EQ(host_.used.back(), std::make_pair(dir_ / "p.nip", true));

  host_.status = "Exportieren der NIT beendet";
  ASSERT_TRUE(session_.New());
  EXPECT_EQ(host_.status, "");
  // New clears the status but adds no report, so the list keeps the save and the open.
  EXPECT_EQ(host_.used.size(), 2u);  // a new project is no file

  // A failed save: the old word stays, nothing is recorded.
  host_.status = "Exportieren der NIT beendet";
  // The folder does not exist, so writing must fail.
  host_.files = {dir_ / "missing" / "x.nip"};
  EXPECT_FALSE(session_.SaveAs());
  EXPECT_EQ(host_.status, "Exportieren der NIT beendet");
  EXPECT_EQ(host_.used.size(), 2u);
}

}  // namespace
}  // namespace quillon
