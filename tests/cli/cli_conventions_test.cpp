// quillon-cli's conventions: --version, the overview and each command's help from the
// one table of commands, and "-o -" writing to standard output, whose failures are
// reported like any other output's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "store/project_file.h"
#include "support/test_util.h"

namespace quillon::cli {
namespace {

namespace fs = std::filesystem;
using test::Result;
using test::RunOptions;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Runs quillon-cli as a separate process through test::RunCli and checks each run's exit status,
// stdout and stderr against conventions that every command shares. Run forwards the arguments and
// an optional RunOptions, which picks where standard output goes. Path names files in the
// temporary directory that gtest gives each test through its own fixture, and Example names the
// shipped sample projects. The kCommands table drives the help checks, so a command needs a row
// there for its help to be tested.
class CliConventionsTest : public ::testing::Test {
 protected:
  Result Run(const std::vector<std::string>& args, const RunOptions& options = {}) {
    return test::RunCli(args, options);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Example(const std::string& name) { return (test::kExamples / name).string(); }

  test::TempDir dir_;
};

TEST_F(CliConventionsTest, VersionIsTheBuildsVersion) {
  Result r = Run({"--version"});
  EXPECT_EQ(r.code, 0);
  // kProgramVersion is compared as it stands, so the expected line follows any version change
  // without editing the test.
  EXPECT_EQ(r.out, std::string("quillon-cli ") + kProgramVersion + "\n");
  EXPECT_EQ(r.err, "");
}

// What each command's help must show: its options and the exit statuses it can give.
struct CommandCase {
  // The command word typed after "quillon-cli"; it is also the SCOPED_TRACE label, so failures
  // name the command.
  const char* name;
  // Options that take a value: each must appear in the options section, and each except --yes must
  // fail with the "needs a value" message when given last.
  std::vector<const char*> options;
  // Exit statuses the help must list; any status from 0 to 4 not named here must be absent from
  // the help.
  std::vector<int> exits;
  // Options without a value: the usage line shows them as "[flag]", and the options section
  // follows them with two spaces.
  std::vector<const char*> flags = {};  // options without a value
};

// Only upload may end with 4, only info, descramble and help never end with 1, and only check and
// diff have flags.
const CommandCase kCommands[] = {
    {"convert", {"--yes"}, {0, 1, 2, 3}},
    {"info", {}, {0, 2, 3}},
    {"build", {"-o", "--yes"}, {0, 1, 2, 3}},
    {"export", {"-o", "--yes"}, {0, 1, 2, 3}},
    {"upload", {"--host", "--channel", "--port", "--yes"}, {0, 1, 2, 3, 4}},
    {"descramble", {"-o"}, {0, 2, 3}},
    {"dump", {"--network", "--yes"}, {0, 1, 2, 3}},
    {"check", {}, {0, 1, 2, 3}, {"--json"}},
    {"diff", {}, {0, 1, 2, 3}, {"--json"}},
    {"help", {}, {0, 2, 3}},
};

TEST_F(CliConventionsTest, EveryCommandHasItsHelp) {
  // The --help overview is the reference text that -h and a bare "help" must reproduce byte for
  // byte.
  const Result overview = Run({"--help"});
  ASSERT_EQ(overview.code, 0);
  EXPECT_EQ(Run({"-h"}).out, overview.out);
  EXPECT_EQ(Run({"help"}).out, overview.out);
  for (const CommandCase& c : kCommands) {
    SCOPED_TRACE(c.name);
    const Result help = Run({"help", c.name});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.err, "");
    // Either help switch after the command must print exactly what "help NAME" prints.
    for (const char* flag : {"--help", "-h"}) {
      const Result own = Run({c.name, flag});
      EXPECT_EQ(own.code, 0) << flag;
      EXPECT_EQ(own.out, help.out) << flag;
    }
    // The usage line is the overview's line for the command.
    const std::string prefix = "Aufruf: ";
    ASSERT_THAT(help.out, StartsWith(prefix + "quillon-cli " + c.name + " "));
    // usage is the first line without "Aufruf: ": for a help beginning "Aufruf: quillon-cli info
    // X\n", the prefix is 8 characters and the newline sits at 26, so usage is the 18 characters
    // "quillon-cli info X".
    const std::string usage = help.out.substr(prefix.size(), help.out.find('\n') - prefix.size());
    // The overview must hold the same usage on a line indented by two spaces; find gives the
    // position of that line's leading newline.
    const size_t line = overview.out.find("\n  " + usage);
    ASSERT_NE(line, std::string::npos) << usage;
    // line + 3 skips the newline and both spaces, and adding usage.size() lands just past the
    // usage. That character must be a space or a newline, so a longer usage that only begins with
    // this one does not count. At the end of the text, substr yields "", which HasSubstr also
    // accepts.
    EXPECT_THAT(" \n", HasSubstr(overview.out.substr(line + 3 + usage.size(), 1))) << usage;  // all of it

    // The section runs from the "Optionen:" heading to the end of the help, so it also holds the
    // exit status section.
    const std::string options = help.out.substr(help.out.find("\nOptionen:\n"));
    // The space after a value option keeps it from matching a longer option that starts with the
    // same letters.
    for (const char* option : c.options) EXPECT_THAT(options, HasSubstr(std::string("\n  ") + option + " ")) << option;
    for (const char* flag : c.flags) {
      EXPECT_THAT(options, HasSubstr(std::string("\n  ") + flag + "  ")) << flag;
      EXPECT_THAT(usage, HasSubstr(std::string(" [") + flag + "]")) << flag;
    }
    EXPECT_THAT(options, HasSubstr("\n  -h, --help "));
    // --timeout must appear in no command's help at all.
    EXPECT_THAT(help.out, Not(HasSubstr("--timeout")));
    const std::string exits = help.out.substr(help.out.find("\nRückgabewert:\n"));
    for (int code = 0; code <= 4; ++code) {
      const bool listed = std::find(c.exits.begin(), c.exits.end(), code) != c.exits.end();
      // Statuses are listed as "\n  N  ": info lists 0, 2 and 3, so the searches for 1 and 4 must
      // fail.
      EXPECT_EQ(exits.find("\n  " + std::to_string(code) + "  ") != std::string::npos, listed) << code;
    }
    // Each option the help names is one the command takes.
    for (const char* option : c.options) {
      // --yes takes no value, so giving it alone cannot produce the "needs a value" error.
      if (std::string(option) == "--yes") continue;
      // A value option given last, with nothing after it, must stop the command with the usage
      // status 2.
      const Result r = Run({c.name, option});
      EXPECT_EQ(r.code, 2);
      EXPECT_THAT(r.err, HasSubstr(std::string("Die Option „") + option + "“ braucht einen Wert.")) << option;
    }
    // A flag takes none: alone it leaves the command without its operands.
    for (const char* flag : c.flags) {
      // The error names the command and its expected operands, which shows that the flag did not
      // take the next argument as a value.
      const Result r = Run({c.name, flag});
      EXPECT_EQ(r.code, 2);
      EXPECT_THAT(r.err, HasSubstr(std::string("„") + c.name + "“ erwartet ")) << flag;
    }
  }
}

// Each case must exit with 2, leave stdout empty and end with a hint. The hint is the general
// --help when no known command is named, even for "nosuch --help", and the command's own help
// otherwise. --version is an unknown option after a command.
TEST_F(CliConventionsTest, UsageErrorsPointToTheHelp) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
    const char* hint;
  } cases[] = {
      {{"help", "nosuch"}, "Unbekannter Befehl „nosuch“.", "Hilfe: quillon-cli --help"},
      {{"help", "build", "info"}, "„help“ erwartet [BEFEHL].", "Hilfe: quillon-cli --help"},
      {{"nosuch", "--help"}, "Unbekannter Befehl „nosuch“.", "Hilfe: quillon-cli --help"},
      {{"build", Example("cable.json")}, "„build“ braucht die Option „-o“.", "Hilfe: quillon-cli build --help"},
      {{"dump", "-o", "x"}, "Unbekannte Option „-o“ für „dump“.", "Hilfe: quillon-cli dump --help"},
      {{"build", "--version"}, "Unbekannte Option „--version“ für „build“.", "Hilfe: quillon-cli build --help"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, 2) << c.message;
    EXPECT_THAT(r.err, HasSubstr(c.message));
    EXPECT_THAT(r.err, HasSubstr(c.hint));
    EXPECT_EQ(r.out, "");
  }
}

// The project asks for NorDigV2 logical channels but has no channel lists, which raises a
// question. Without --yes the build ends with 1. With --yes placed before the command it goes on,
// shows the question on stderr and writes the file.
TEST_F(CliConventionsTest, YesMayStandBeforeTheCommand) {
  const std::string project = Path("v2.json");
  test::WriteTextFile(project, R"({"options": {"logicalChannels": true, "variant": "NorDigV2"},
      "transportStreams": [{"frequency": 346, "services": [{"id": 1, "lcn": 1}]}]})");
  EXPECT_EQ(Run({"build", project, "-o", Path("no.ts")}).code, 1);
  const Result r = Run({"--yes", "build", project, "-o", Path("yes.ts")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("Question: Keine NorDigV2 Kanallisten vorhanden!"));
  EXPECT_TRUE(fs::exists(Path("yes.ts")));
}

// The same command with "-o FILE" and with "-o -".
struct StandardOutputCase {
  // Command and its operands; the test appends "-o FILE" or "-o -" itself.
  std::vector<std::string> args;  // before "-o"
  // Expected on stderr, so status lines stay off stdout. A tail such as "Paket(e) auf die
  // Standardausgabe." matches whatever counts come before it.
  const char* message;            // on stderr for "-o -"
};

TEST_F(CliConventionsTest, DashWritesWhatTheFileWouldHold) {
  // Exports the terrestrial sample to in.nit, which the descramble case reads as its input.
  ASSERT_EQ(Run({"export", Example("terrestrial.json"), "-o", Path("in.nit")}).code, 0);
  const StandardOutputCase cases[] = {
      {{"build", Example("cable.json")}, "Information: NIT erzeugt: 1 Abschnitt(e), 1 Paket(e) auf die Standardausgabe.\n"},
      {{"build", Example("terrestrial.json")}, "Paket(e) auf die Standardausgabe.\n"},
      {{"export", Example("cable.json")}, "Information: Exportieren der NIT beendet\n"},
      {{"descramble", Path("in.nit")}, "Paket(e) auf die Standardausgabe.\n"},
  };
  for (const StandardOutputCase& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::vector<std::string> toFile = c.args, toStdout = c.args;
    toFile.insert(toFile.end(), {"-o", Path("out")});
    toStdout.insert(toStdout.end(), {"-o", "-"});
    // The file run comes first; its content in Path("out"), overwritten each round, is the
    // reference for the stdout run.
    ASSERT_EQ(Run(toFile).code, 0);
    const Result r = Run(toStdout);
    EXPECT_EQ(r.code, 0) << r.err;
    // The stdout run's output must equal that file byte for byte, so no text may be mixed into the
    // data.
    EXPECT_EQ(r.out, test::ReadTextFile(Path("out")));
    EXPECT_THAT(r.err, HasSubstr(c.message));
    // Not a file of that name.
    EXPECT_FALSE(fs::exists("-"));
  }
}

// Packet output through "-o -", and the text output of info, dump, diff, --help and --version,
// must all report a failed write to stdout as a file error with status 3. The message must carry
// the system's reason text.
TEST_F(CliConventionsTest, AStandardOutputThatCannotBeWrittenIsAFileError) {
  ASSERT_EQ(Run({"export", Example("cable.json"), "-o", Path("in.nit")}).code, 0);
  const std::vector<std::vector<std::string>> commands = {
      {"build", Example("cable.json"), "-o", "-"},
      {"export", Example("cable.json"), "-o", "-"},
      {"descramble", Path("in.nit"), "-o", "-"},
      {"info", Example("cable.json")},
      {"dump", Example("cable.json")},
      {"diff", Example("cable.json"), Example("terrestrial.json")},
      {"--help"},
      {"--version"},
  };
  struct Target {
    const char* name;
    RunOptions options;
    const char* reason;
  };
  RunOptions full, gone;
  // Every write to /dev/full fails with ENOSPC, whose system text is "No space left on device".
  full.output = "/dev/full";
  // With the reading end gone, a write fails with EPIPE ("Broken pipe") unless SIGPIPE ends the
  // process first, which would give 141 instead of 3.
  gone.outputReaderGone = true;
  const Target targets[] = {{"full device", full, "No space left on device"}, {"closed pipe", gone, "Broken pipe"}};
  for (const Target& t : targets) {
    for (const auto& args : commands) {
      SCOPED_TRACE(std::string(t.name) + ": " + args[0]);
      const Result r = Run(args, t.options);
      EXPECT_EQ(r.code, 3);  // not ended by SIGPIPE (141), and not 0
      EXPECT_THAT(r.err, HasSubstr(std::string("Die Standardausgabe ließ sich nicht schreiben: ") + t.reason + "."));
    }
  }
}

TEST_F(CliConventionsTest, PacketsAreNotWrittenToATerminal) {
  // Without /dev/ptmx no pseudo-terminal can be opened, so the test skips rather than fails.
  if (!fs::exists("/dev/ptmx")) GTEST_SKIP() << "no pseudo-terminals here";
  RunOptions terminal;
  terminal.output = "/dev/ptmx";  // the master side of a new pseudo-terminal is a terminal
  const Result r = Run({"build", Example("cable.json"), "-o", "-"}, terminal);
  // Packets bound for a terminal are refused as a usage error with status 2, while text output
  // such as the version still succeeds there.
  EXPECT_EQ(r.code, 2);
  EXPECT_THAT(r.err, HasSubstr("Die Standardausgabe ist ein Terminal"));
  // Text is fine there.
  EXPECT_EQ(Run({"--version"}, terminal).code, 0);
}

}  // namespace
}  // namespace quillon::cli
