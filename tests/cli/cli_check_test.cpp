// quillon-cli check: the findings one a line and as JSON for scripts, and the exit status
// that says whether any of them is an error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "cli_runner.h"
#include "support/test_util.h"

namespace quillon::cli {
namespace {

using test::Result;
using ::testing::HasSubstr;

class CliCheckTest : public ::testing::Test {
 protected:
  // Returns the exit code plus everything written to standard output and standard error.
  static Result Run(const std::vector<std::string>& args) { return test::RunCli(args); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Writes into the test's temporary directory and returns the full path.
  std::string Write(const std::string& name, const std::string& content) const {
    test::WriteTextFile(dir_ / name, content);
    return Path(name);
  }
  static std::string Example(const std::string& name) { return (test::kExamples / name).string(); }

  // The cable example with the number of "Zwei" given to "Radio Süd" too.
  std::string DuplicateNumber() const {
    // Replaces the first "\"lcn\": 301" in the example. If the string were missing, find would
    // return npos and replace would throw std::out_of_range.
    std::string text = test::ReadTextFile(Example("cable.json"));
    const std::string lcn = "\"lcn\": 301";
    text.replace(text.find(lcn), lcn.size(), "\"lcn\": 2");
    return Write("duplicate.json", text);
  }

  test::TempDir dir_;
};

// The cable example's own finding: the HD number of "Eins" is the number "Eins HD" keeps.
const char* const kExampleWarning =
    "Warnung: Transportstrom 1 (TSID 0x0001), Service 0x0101: Auf HD-Empfängern läge der Service auf Nummer 101, die "
    "auch Transportstrom 2 (TSID 0x0002), Service 0x0201 behält. Eine HD-Kanalnummer gehört einem HD-Service, der dort "
    "einen SD-Service ersetzt. [hd-lcn-collision]\n";

// The cases below give exit code 0 for no errors even with warnings, 1 for an error, 2 for bad
// usage and 3 for unreadable or invalid input. Findings go to standard output and the summary to
// standard error.
TEST_F(CliCheckTest, TheExitStatusSaysWhetherAFindingIsAnError) {
  const std::string duplicate = DuplicateNumber();
  struct Case {
    std::vector<std::string> args;
    int code;
    // nullptr skips the comparison of standard output.
    const char* out;  // all of standard output, or nullptr
    const char* err;  // part of standard error
  } const cases[] = {
      {{"check", Example("terrestrial.json")}, 0, "", "Information: 0 Fehler, 0 Warnung(en), 0 Hinweis(e).\n"},
      {{"check", Example("terrestrial.nip")}, 0, "", "0 Fehler"},
      {{"check", Example("cable.json")}, 0, kExampleWarning, "Information: 0 Fehler, 1 Warnung(en), 0 Hinweis(e).\n"},
      {{"check", duplicate}, 1, nullptr, "Information: 1 Fehler, 1 Warnung(en), 0 Hinweis(e).\n"},
      {{"check", "--json", duplicate}, 1, nullptr, "1 Fehler"},
      {{"check"}, 2, "", "„check“ erwartet EINGABE."},
      {{"check", duplicate, duplicate}, 2, "", "„check“ erwartet EINGABE."},
      {{"check", duplicate, "--jason"}, 2, "", "Unbekannte Option „--jason“ für „check“."},
      {{"check", Path("p.txt")}, 2, "", "eine Aufnahme ist .ts, .bin, .nit oder „-“, ein Projekt .nip oder .json."},
      {{"check", Path("missing.json")}, 3, "", "kann nicht geöffnet werden"},
      {{"check", Write("bad.json", R"({"network": {"version": 32}})")}, 3, "", "32 liegt außerhalb von 0..31"},
  };
  for (const Case& c : cases) {
    // Traces each case by its last argument, which is the input path in most cases.
    SCOPED_TRACE(c.args.size() > 1 ? c.args.back() : "check");
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    if (c.out) {
      EXPECT_EQ(r.out, c.out);
    }
    EXPECT_THAT(r.err, HasSubstr(c.err));
  }
  // The help text lists exit code 1 with its meaning.
  EXPECT_THAT(Run({"check", "--help"}).out, HasSubstr("\n  1  Fehler gefunden: Empfänger bekämen eine falsche NIT"));
}

TEST_F(CliCheckTest, OneFindingALineInTheChosenLanguage) {
  const std::string duplicate = DuplicateNumber();
  // The example's own warning stays first. The added error ends with its kind id in brackets, like
  // every finding line.
  EXPECT_EQ(Run({"check", duplicate}).out,
            std::string(kExampleWarning) +
                "Fehler: Transportstrom 1 (TSID 0x0001), Service 0x0103: Die Kanalnummer 2 hat auch Transportstrom 1 "
                "(TSID 0x0001), Service 0x0102. [duplicate-lcn]\n");
  // --lang en switches both the place names and the finding texts.
  EXPECT_EQ(Run({"check", duplicate, "--lang", "en"}).out,
            "Warning: Transport stream 1 (TSID 0x0001), service 0x0101: On HD receivers the service would be on number "
            "101, which Transport stream 2 (TSID 0x0002), service 0x0201 keeps as well. An HD channel number belongs to "
            "an HD service that replaces an SD service there. [hd-lcn-collision]\n"
            "Error: Transport stream 1 (TSID 0x0001), service 0x0103: Channel number 2 is also held by Transport stream "
            "1 (TSID 0x0001), service 0x0102. [duplicate-lcn]\n");
}

TEST_F(CliCheckTest, JsonForScripts) {
  // --json works after the input as well as before it.
  const Result r = Run({"check", DuplicateNumber(), "--json"});
  ASSERT_EQ(r.code, 1) << r.err;
  const nlohmann::json findings = nlohmann::json::parse(r.out);
  ASSERT_TRUE(findings.is_array());
  ASSERT_EQ(findings.size(), 2u);
  // Paths use zero-based indices, tsid and serviceId are decimal (259 is 0x0103), and where uses
  // the one-based texts. also omits severity, id and text.
  EXPECT_EQ(findings[1], nlohmann::json::parse(R"({
    "severity": "error", "id": "duplicate-lcn", "place": "service",
    "path": "transportStreams[0].services[2].lcn", "tsid": 1, "serviceId": 259, "field": "lcn",
    "where": "Transportstrom 1 (TSID 0x0001), Service 0x0103",
    "text": "Die Kanalnummer 2 hat auch Transportstrom 1 (TSID 0x0001), Service 0x0102.",
    "also": {"place": "service", "path": "transportStreams[0].services[1].lcn", "tsid": 1, "serviceId": 258,
             "field": "lcn", "where": "Transportstrom 1 (TSID 0x0001), Service 0x0102"}})"));
  EXPECT_EQ(findings[0]["severity"], "warning");
  EXPECT_EQ(findings[0]["also"]["path"], "transportStreams[1].services[0].lcn");

  // The network's and a channel list's places; no findings are an empty array.
  const std::string lists = Write("lists.json", R"({"network": {"type": "terrestrial", "name": "", "id": 1},
      "options": {"logicalChannels": true, "variant": "NorDigV2"},
      "channelLists": [{"id": 1, "name": "Main", "country": "NOR"}, {"id": 7, "name": "Spare", "country": "NOR"}],
      "transportStreams": [{"onid": 1, "frequency": 474, "services": [{"id": 1, "lcn": 1, "channelList": 1}]}]})");
  const nlohmann::json places = nlohmann::json::parse(Run({"check", "--json", lists}).out);
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0], nlohmann::json::parse(R"({"severity": "warning", "id": "empty-network-name",
    "place": "network", "path": "network.name", "field": "name", "where": "Netzwerk",
    "text": "Das Netzwerk hat keinen Namen; Empfänger zeigen dann keinen an. Geben Sie einen Netzwerk-Namen ein."})"));
  EXPECT_EQ(places[1]["path"], "channelLists[1]");
  EXPECT_EQ(places[1]["channelListId"], 7);
  const Result clean = Run({"check", Example("terrestrial.json"), "--json"});
  EXPECT_EQ(clean.code, 0);
  // No findings print as an empty JSON array followed by a newline, with exit code 0.
  EXPECT_EQ(clean.out, "[]\n");
}

}  // namespace
}  // namespace quillon::cli
