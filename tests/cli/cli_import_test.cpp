// quillon-cli import: a capture's NIT as a project, as a user runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_runner.h"
#include "support/test_util.h"

namespace quillon::cli {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Each test gets a fresh TempDir for outputs. Inputs come from the examples folder or from
// SamplesDir(), which holds real captures.
class ImportCommandTest : public ::testing::Test {
 protected:
  test::Result Run(const std::vector<std::string>& args, const test::RunOptions& o = {}) { return test::RunCli(args, o); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Example(const std::string& name) { return (test::kExamples / name).string(); }
  static std::string Sample(const std::string& name) { return (test::SamplesDir() / name).string(); }
  test::TempDir dir_;
};

// A project's own NIT imports to the same project: what info shows is the same.
TEST_F(ImportCommandTest, AProjectsNitImportsToTheSameProject) {
  // A project given to `import` is read as its NIT. With `--strict`, any import warning would make
  // the run fail, so exit 0 also proves the import raised no warning.
  for (const char* name : {"cable", "terrestrial"}) {
    SCOPED_TRACE(name);
    const test::Result r = Run({"import", Example(std::string(name) + ".json"), "-o", Path("i.json"), "--strict"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("in „" + Path("i.json") + "“ geschrieben."));
    // Equal `info` output for the original and the imported project is the round-trip check.
    EXPECT_EQ(Run({"info", Path("i.json")}).out, Run({"info", Example(std::string(name) + ".json")}).out);
  }
}

TEST_F(ImportCommandTest, CapturesFromFilesAndStandardInput) {
  // This capture has no service names in its NIT, so the import succeeds but warns about them.
  const test::Result file = Run({"import", Sample("petrj-cz-dvbt2-mux21-nit.ts"), "-o", Path("a.nip")});
  EXPECT_EQ(file.code, 0) << file.err;
  EXPECT_THAT(file.err, HasSubstr("Warning: Netzwerk: Die Service-Namen stehen nicht in der NIT"));
  test::RunOptions stdin;
  // The same capture fed on standard input, named "-" on the command line.
  stdin.input = Sample("petrj-cz-dvbt2-mux21-nit.ts");
  const test::Result piped = Run({"import", "-", "-o", Path("b.nip")}, stdin);
  EXPECT_EQ(piped.code, 0) << piped.err;
  // Reading from a file and from a pipe must give byte-identical projects.
  EXPECT_EQ(test::ReadTextFile(Path("a.nip")), test::ReadTextFile(Path("b.nip")));
  // The project builds the capture's table again.
  EXPECT_EQ(Run({"dump", Path("a.nip")}).out, Run({"dump", Sample("petrj-cz-dvbt2-mux21-nit.ts")}).out);
}

TEST_F(ImportCommandTest, WarningsAndRefusals) {
  // One import per case: its exit status, a phrase of its message, and whether o.json exists
  // afterwards. Status 0 imports with warnings; 1 covers a refused network and warnings under
  // `--strict`; 3 covers an unreadable input or no matching NIT; 2 covers a usage error.
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
    bool written;
  } const cases[] = {
      {{"import", Sample("petrj-cn-cts-nit.ts"), "-o", Path("o.json")}, 0,
       "Warning: Transportstrom 1 (TSID 0x0022): TFreqListDescriptor wird nicht übernommen", true},
      {{"import", Sample("petrj-cn-cts-nit.ts"), "-o", Path("o.json"), "--strict"}, 1,
       "Warnung(en) mit „--strict“", false},
      {{"import", Sample("tsduck-test-006-astra-dvbs-nit-3sec.ts"), "-o", Path("o.json")}, 1,
       "Das Netzwerk ist ein Satellitennetz", false},
      {{"import", Sample("synthetic-tsduck-test-053-nordig-lcn.ts"), "-o", Path("o.json")}, 1,
       "Kein Transportstrom der NIT trägt einen Delivery-Descriptor", false},
      {{"import", Sample("petrj-de-dvbt2-626mhz-nit.ts"), "--network", "0x9999", "-o", Path("o.json")}, 3,
       "Keine vollständige NIT des Netzwerks 0x9999", false},
      {{"import", Sample("petrj-cn-cts-nit.ts")}, 2, "„import“ braucht die Option „-o“.", false},
      {{"import", Sample("petrj-cn-cts-nit.ts"), "-o", Path("o.txt")}, 2, "o.txt", false},
      {{"import", Path("missing.ts"), "-o", Path("o.json")}, 3, "missing.ts", false},
  };
  // SCOPED_TRACE uses the last argument. In the case with no "-o" that is the sample path itself.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    // Removed before each case so that `written` reflects only this run. A missing file is not an
    // error for remove.
    fs::remove(Path("o.json"));
    const test::Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_THAT(r.err, HasSubstr(c.err));
    EXPECT_EQ(fs::exists(Path("o.json")), c.written);
  }
}

TEST_F(ImportCommandTest, TheNetworkAskedForAmongSeveral) {
  const test::Result r =
      Run({"--lang", "en", "import", Sample("petrj-de-dvbt2-626mhz-nit.ts"), "--network", "0x3031", "-o", Path("br.json")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_THAT(r.err, HasSubstr("Warning: Network: TCellListDescriptor is not taken over: a project has no place for it."));
  // The imported JSON must carry the network chosen by id among the several the capture holds.
  EXPECT_THAT(test::ReadTextFile(Path("br.json")), HasSubstr(R"("network": {"type": "terrestrial", "name": "BR", "id": "0x3031")"));
}

// What is on air, checked and compared as a project is: the import's warnings first, then
// the findings; against its own import a capture is the same, the names the import made
// up for want of an SDT not compared.
TEST_F(ImportCommandTest, CapturesAreCheckedAndComparedAsTheirImport) {
  // A captured NIT goes straight to `check` without an import step.
  const std::string france = Sample("tsduck-test-184-fr-dvbt-nit.ts");
  const test::Result check = Run({"check", france});
  // Exit 1 because of findings. The import's warnings go to stderr and the findings, ending in
  // their id, to stdout.
  EXPECT_EQ(check.code, 1) << check.err;
  EXPECT_THAT(check.err, HasSubstr("Warning: Transportstrom 1 (TSID 0x0001): Das Feld codeRateHP trägt 5"));
  EXPECT_THAT(check.out, HasSubstr("Fehler: Transportstrom 1 (TSID 0x0001), Service 0x0115: Die Kanalnummer 3 hat auch "
                                   "Transportstrom 1 (TSID 0x0001), Service 0x0113. [duplicate-lcn]"));
  // A satellite capture cannot be imported, so it fails the check with exit 1 as well. An input
  // that cannot be opened gives 3.
  EXPECT_EQ(Run({"check", Sample("tsduck-test-006-astra-dvbs-nit-3sec.ts")}).code, 1);
  EXPECT_EQ(Run({"check", Path("missing.ts")}).code, 3);

  ASSERT_EQ(Run({"import", france, "-o", Path("fr.json")}).code, 0);
  // A capture against its own import reports no changes, so the made-up service names are not
  // compared.
  const test::Result same = Run({"diff", france, Path("fr.json")});
  EXPECT_EQ(same.code, 0) << same.out << same.err;
  // A capture's table against a project made of another capture: all different.
  const test::Result other = Run({"diff", Sample("petrj-cz-dvbt2-mux21-nit.ts"), Path("fr.json")});
  // Transport streams and services of the other capture show up as removed and as new.
  EXPECT_EQ(other.code, 1) << other.err;
  EXPECT_THAT(other.out, HasSubstr("entfernt"));
  EXPECT_THAT(other.out, HasSubstr("neu"));
  // A B side that cannot be opened is a file problem, exit 3.
  EXPECT_EQ(Run({"diff", france, Path("missing.json")}).code, 3);
}

}  // namespace
}  // namespace quillon::cli
