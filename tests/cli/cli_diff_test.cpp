// quillon-cli diff: what a new project changes against an old one, one change a line in
// either language or as JSON, and its exit statuses.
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

// `text` with the first `from` replaced.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Runs quillon-cli diff on pairs of projects and checks its one-change-per-line report in German
  // and English, its JSON form and its exit statuses. Status 0 means no change, 1 means changes, 2
  // a usage error and 3 a file error. DiffTest::Run always appends "--lang" with German as the
  // default, so that option ends every command line. Write puts projects into the fixture's
  // temporary directory, and ChangedCable derives one from the cable sample by text substitution
  // through Replaced, which depends on the sample's exact formatting.
  const size_t at = text.find(from);
  // A pattern that is not found records a failure, but the test goes on with the text unchanged.
  EXPECT_NE(at, std::string::npos) << from;
  // Calling replace at npos would throw std::out_of_range, so the unchanged text is returned
  // instead.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class DiffTest : public ::testing::Test {
 protected:
  // args is taken by value so "--lang" can be appended; it comes after any "--json", and German is
  // used unless a language is given.
  static Result Run(std::vector<std::string> args, const std::string& language = "de") {
    args.insert(args.end(), {"--lang", language});
    return test::RunCli(args);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Write overwrites any earlier file of that name and returns the full path for use as an
  // argument.
  std::string Write(const std::string& name, const std::string& content) const {
    test::WriteTextFile(dir_ / name, content);
    return Path(name);
  }
  static std::string Example(const std::string& name) { return (test::kExamples / name).string(); }

  // The cable sample with service 0x0103 on channel 302 and a third stream, its version
  // left as it was.
  std::string ChangedCable() const {
    // Only the first "lcn": 301 changes; the expected output below shows it belongs to service
    // 0x0103 of stream 0x0001.
    std::string text = Replaced(test::ReadTextFile(Example("cable.json")), "\"lcn\": 301", "\"lcn\": 302");
    // "\n  ]\n}" must be the sample's close of the transportStreams array and of the file, so the
    // new stream becomes the array's last entry. A reformatted sample would trip the EXPECT in
    // Replaced.
    text = Replaced(text, "\n  ]\n}", ",\n    {\"tsid\": \"0x0003\", \"onid\": \"0x0085\", \"frequency\": 362.0, \"symbolRate\": 6.9, "
                        "\"fecOuter\": 2, \"modulation\": 5, \"fecInner\": 0, \"services\": [{\"name\": \"Drei\", "
                        "\"id\": \"0x0301\", \"type\": 1, \"lcn\": 3}]}\n  ]\n}");
    // The result is always named changed.json, so a second call overwrites the first.
    return Write("changed.json", text);
  }

  test::TempDir dir_;
};

// Compared in both languages: changes give 1 and stderr stays empty, because the version warning
// goes to stdout after the change lines. A stream's own line comes before its services' lines.
TEST_F(DiffTest, ShowsEachChangeOnALineAndWarnsOfTheVersion) {
  const std::string changed = ChangedCable();
  const struct {
    const char* language;
    const char* out;
  } cases[] = {
      {"de",
       "TS-ID 0x0001 Org ID 0x0085 Service-ID 0x0103: lcn 301 → 302\n"
       "TS-ID 0x0003 Org ID 0x0085: neu: DVB-C  362,000 MHz  256 QAM  6,900 MSymbol/s\n"
       "TS-ID 0x0003 Org ID 0x0085 Service-ID 0x0301: neu: „Drei“  Kanal 3  Digital Television Service\n"
       "Warnung: B behält die Version 1, obwohl sich die NIT ändert; Empfänger würden die neue Tabelle "
       "übergehen. Erhöhen Sie die Version in B.\n"},
      {"en",
       "TS ID 0x0001 Org ID 0x0085 service ID 0x0103: lcn 301 → 302\n"
       "TS ID 0x0003 Org ID 0x0085: added: DVB-C  362,000 MHz  256 QAM  6,900 MSymbol/s\n"
       "TS ID 0x0003 Org ID 0x0085 service ID 0x0301: added: \"Drei\"  channel 3  Digital Television Service\n"
       "Warning: B keeps version 1 although the NIT changes; receivers would pass the new table over. "
       "Raise the version in B.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    const Result r = Run({"diff", Example("cable.json"), changed}, c.language);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
  // Turned round, with the version raised: no warning.
  const std::string raised =
      Write("raised.json", Replaced(test::ReadTextFile(changed), "\"version\": 1", "\"version\": 2"));
  // Run the other way round, every change reverses: lcn 302 → 301, and the third stream and its
  // service are removed. Since the two versions differ, no warning follows.
  const Result back = Run({"diff", raised, Example("cable.json")});
  EXPECT_EQ(back.code, 1);
  // Whole-output comparison, so the absence of a warning line is checked too.
  EXPECT_EQ(back.out,
            "Netzwerk: version 2 → 1\n"
            "TS-ID 0x0001 Org ID 0x0085 Service-ID 0x0103: lcn 302 → 301\n"
            "TS-ID 0x0003 Org ID 0x0085: entfernt: DVB-C  362,000 MHz  256 QAM  6,900 MSymbol/s\n"
            "TS-ID 0x0003 Org ID 0x0085 Service-ID 0x0301: entfernt: „Drei“  Kanal 3  Digital Television Service\n");
}

// Every kind of value as the grids and "info" show it, in both languages.
TEST_F(DiffTest, ValuesAreShownAsTheEditorShowsThem) {
  // Each case is a minimal pair whose unset fields take defaults: a leaves out the network type,
  // version and variant, and they show as Kabel, 1 and EACEM. Lines joined in one string must
  // appear together in that order, and separate strings may appear anywhere. A substring match
  // also allows a prefix, such as a TS-ID before "Service-ID 0x0001".
  const struct {
    const char* name;
    const char* a;
    const char* b;
    std::vector<const char*> german, english;
  } cases[] = {
      {"network and options",
       R"({"network": {"name": "Alt"}, "options": {"serviceLists": true}})",
       R"({"network": {"type": "terrestrial", "name": "Neu", "version": 2},
           "options": {"logicalChannels": true, "variant": "NorDigV2"}})",
       {"Netzwerk: type Kabel → Terrestrisch\nNetzwerk: name „Alt“ → „Neu“\nNetzwerk: version 1 → 2\n"
        "Optionen: serviceLists ja → nein\nOptionen: logicalChannels nein → ja\nOptionen: variant EACEM → NorDig V2\n"},
       {"Network: type cable → terrestrial\nNetwork: name \"Alt\" → \"Neu\"\nNetwork: version 1 → 2\n"
        "Options: serviceLists yes → no\nOptions: logicalChannels no → yes\nOptions: variant EACEM → NorDig V2\n"}},
      {"channel lists",
       R"({"channelLists": [{"id": 1, "name": "Nord", "country": "NOR"}],
           "transportStreams": [{"services": [{"id": 1}]}]})",
       R"({"channelLists": [{"id": 1, "name": "Nord", "country": "SWE"}, {"id": 2, "name": "Süd", "country": "DNK"}],
           "transportStreams": [{"services": [{"id": 1, "channelList": 1}]}]})",
       {"Kanalliste 1: country NOR - Norway → SWE - Sweden\n", "Kanalliste 2: neu: „Süd“  DNK - Denmark\n",
        "Service-ID 0x0001: channelList keine → 1\n"},
       {"Channel list 1: country NOR - Norway → SWE - Sweden\n", "Channel list 2: added: \"Süd\"  DNK - Denmark\n",
        "service ID 0x0001: channelList none → 1\n"}},
      // 100 Hz more, which the grid does not show but the NIT carries.
      {"streams",
       R"({"transportStreams": [{"tsid": 1, "frequency": 346, "services": [{"id": 1, "visible": true}]},
                                {"tsid": 2, "frequency": 354, "modulation": 3}]})",
       R"({"transportStreams": [{"tsid": 1, "frequency": 346.0001, "services": [{"id": 1, "visible": false}]}]})",
       {"TS-ID 0x0001 Org ID 0x0000: frequency 346,000 → 346,0001\n",
        "Service-ID 0x0001: visible ja → nein\n",
        "TS-ID 0x0002 Org ID 0x0000: entfernt: DVB-C  354,000 MHz  64 QAM  6,900 MSymbol/s\n"},
       {"TS ID 0x0001 Org ID 0x0000: frequency 346,000 → 346,0001\n", "service ID 0x0001: visible yes → no\n",
        "TS ID 0x0002 Org ID 0x0000: removed: DVB-C  354,000 MHz  64 QAM  6,900 MSymbol/s\n"}},
      {"delivery system",
       R"({"network": {"type": "terrestrial"}, "transportStreams": [{"tsid": 5, "frequency": 626}, {"tsid": 6}]})",
       R"({"network": {"type": "terrestrial"}, "transportStreams": [{"tsid": 6}, {"tsid": 5, "frequency": 626,
           "system": "DVB-T2", "cells": [{"id": 1, "frequencies": [626, 634]}]}]})",
       {"TS-ID 0x0005 Org ID 0x0000: position 1 → 2\nTS-ID 0x0005 Org ID 0x0000: system DVB-T → DVB-T2\n",
        "TS-ID 0x0005 Org ID 0x0000: constellation 64 QAM → —\n", "TS-ID 0x0005 Org ID 0x0000: plpId — → 0\n",
        "TS-ID 0x0005 Org ID 0x0000: cells — → 1\n",
        "TS-ID 0x0005 Org ID 0x0000: cells[0].frequencies — → 626,000; 634,000\n"},
       {"TS ID 0x0005 Org ID 0x0000: position 1 → 2\nTS ID 0x0005 Org ID 0x0000: system DVB-T → DVB-T2\n",
        "TS ID 0x0005 Org ID 0x0000: cells[0].id — → 0x0001\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // a.json and b.json are rewritten for every case, so each case sees only its own pair.
    const std::string a = Write("a.json", c.a), b = Write("b.json", c.b);
    for (const char* language : {"de", "en"}) {
      SCOPED_TRACE(language);
      const Result r = Run({"diff", a, b}, language);
      EXPECT_EQ(r.code, 1) << r.err;
      // Frequencies keep the decimal comma in both languages and show digits past the grid's three
      // places when present, as in 346,0001. Swapping the order of the streams reports "position 1
      // → 2", and a field that only one side has shows "—" on the other.
      for (const char* line : std::string(language) == "de" ? c.german : c.english) EXPECT_THAT(r.out, HasSubstr(line));
    }
  }
}

TEST_F(DiffTest, TheSameProjectInEitherFormIsNoChange) {
  const std::string nip = Path("cable.nip");
  // The project is converted to its .nip form through test::RunCli directly, without "--lang", so
  // only the diff runs choose the language.
  ASSERT_EQ(test::RunCli({"convert", Example("cable.json"), nip}).code, 0);
  // Identical content in the .json and .nip forms must give status 0 and a single line saying
  // there are no changes.
  for (const auto& [language, text] : {std::pair("de", "Keine Änderungen.\n"), std::pair("en", "No changes.\n")}) {
    const Result r = Run({"diff", Example("cable.json"), nip}, language);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, text);
  }
  const Result json = Run({"diff", nip, Example("cable.json"), "--json"});
  EXPECT_EQ(json.code, 0);
  // Comparing parsed JSON ignores key order and whitespace. versionUnchanged is false when nothing
  // changed, so it is set only when changes come with an unchanged version.
  EXPECT_EQ(nlohmann::json::parse(json.out),
            nlohmann::json::parse(R"({"same": true, "versionUnchanged": false, "changes": []})"));
}

// The JSON form for scripts: the record's ids and each field's old and new values as the
// JSON form of a project writes them; a side without the field has no value.
TEST_F(DiffTest, JsonGivesScriptsTheValuesOfTheProjectForm) {
  // ChangedCable keeps version 1 while three records change, so versionUnchanged must be true.
  const Result r = Run({"diff", Example("cable.json"), ChangedCable(), "--json"}, "en");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "");
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["same"], false);
  EXPECT_EQ(j["versionUnchanged"], true);
  ASSERT_EQ(j["changes"].size(), 3u);
  // Ids are hex strings while lcn is a number, and a changed field carries both "old" and "new".
  EXPECT_EQ(j["changes"][0], nlohmann::json::parse(R"({"scope": "service", "change": "changed", "onid": "0x0085",
      "tsid": "0x0001", "id": "0x0103", "fields": [{"key": "lcn", "old": 301, "new": 302}]})"));
  const nlohmann::json& stream = j["changes"][1];
  EXPECT_EQ(stream["scope"], "transportStream");
  EXPECT_EQ(stream["change"], "added");
  EXPECT_EQ(stream["tsid"], "0x0003");
  // An added record carries only "new". Its fields come in a fixed order with system at index 0,
  // frequency at 3 and symbolRate at 4, and numbers are written as numbers.
  EXPECT_EQ(stream["fields"][0], nlohmann::json::parse(R"({"key": "system", "new": "DVB-C"})"));
  EXPECT_EQ(stream["fields"][3], nlohmann::json::parse(R"({"key": "frequency", "new": 362.0})"));
  EXPECT_EQ(stream["fields"][4], nlohmann::json::parse(R"({"key": "symbolRate", "new": 6.9})"));
  const nlohmann::json& service = j["changes"][2];
  EXPECT_EQ(service["scope"], "service");
  EXPECT_EQ(service["id"], "0x0301");
  EXPECT_EQ(service["fields"][0], nlohmann::json::parse(R"({"key": "name", "new": "Drei"})"));
  EXPECT_EQ(service["fields"][2], nlohmann::json::parse(R"({"key": "visible", "new": true})"));

  // A minimal terrestrial pair: b raises the version to 3, sets NorDigV1, adds a channel list and
  // turns stream 5 into DVB-T2 with one cell.
  const std::string a = Write("a.json", R"({"network": {"type": "terrestrial"}, "transportStreams": [{"tsid": 5}]})");
  const std::string b = Write("b.json", R"({"network": {"type": "terrestrial", "version": 3}, "options": {"variant":
      "NorDigV1"}, "channelLists": [{"id": 4, "country": "NOR"}], "transportStreams": [{"tsid": 5, "system": "DVB-T2",
      "cells": [{"id": 2, "frequencies": [626.5]}]}]})");
  const nlohmann::json t = nlohmann::json::parse(Run({"diff", a, b, "--json"}).out);
  // The network version changes from 1 to 3, so versionUnchanged is false.
  EXPECT_EQ(t["versionUnchanged"], false);
  EXPECT_EQ(t["changes"][0]["fields"][0], nlohmann::json::parse(R"({"key": "version", "old": 1, "new": 3})"));
  // The options record gives "old" as the default variant EACEM that a never states.
  EXPECT_EQ(t["changes"][1]["fields"][0], nlohmann::json::parse(R"({"key": "variant", "old": "EACEM", "new": "NorDigV1"})"));
  // A channel list id stays a plain number, and its absent name is reported as "".
  EXPECT_EQ(t["changes"][2], nlohmann::json::parse(R"({"scope": "channelList", "change": "added", "id": 4,
      "fields": [{"key": "name", "new": ""}, {"key": "country", "new": "NOR"}]})"));
  const nlohmann::json& fields = t["changes"][3]["fields"];
  EXPECT_EQ(fields[0], nlohmann::json::parse(R"({"key": "system", "old": "DVB-T", "new": "DVB-T2"})"));
  // These fields are counted from the end because the count before them depends on the other T2
  // fields; the cell id is a hex string and the frequencies a list of numbers.
  EXPECT_EQ(fields[fields.size() - 3], nlohmann::json::parse(R"({"key": "cells[0].id", "new": "0x0002"})"));
  EXPECT_EQ(fields[fields.size() - 2], nlohmann::json::parse(R"({"key": "cells[0].frequencies", "new": [626.5]})"));
}

// Usage errors must exit with 2 and carry the diff help hint; file errors exit with 3. stdout
// stays empty in every case, even with --json.
TEST_F(DiffTest, UsageAndFileErrors) {
  const std::string cable = Example("cable.json");
  // network.id 70000 is above the 16-bit maximum 65535, so reading B fails, and the error gives
  // the field path and the allowed range.
  const std::string broken = Write("broken.json", R"({"network": {"id": 70000}})");
  const struct {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{"diff", cable}, 2, "„diff“ erwartet A B."},
      {{"diff", cable, cable, cable}, 2, "„diff“ erwartet A B."},
      {{"diff", cable, cable, "--color"}, 2, "Unbekannte Option „--color“ für „diff“."},
      // Both names before either file is read: a missing A does not hide B's wrong kind.
      {{"diff", Path("missing.json"), Path("b.txt")}, 2, "„" + Path("b.txt") + "“: die Dateiendung muss .nip oder .json sein."},
      {{"diff", Path("missing.json"), cable}, 3, "missing.json"},
      {{"diff", cable, broken, "--json"}, 3, "network.id: 70000 liegt außerhalb von 0..65535"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_THAT(r.err, HasSubstr(c.message));
    if (c.code == 2) {
      EXPECT_THAT(r.err, HasSubstr("Hilfe: quillon-cli diff --help"));
    }
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace quillon::cli
