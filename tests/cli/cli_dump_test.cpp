// quillon-cli dump: projects, packet files, head-end files and raw sections as a tree.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_runner.h"
#include "support/nit_fixtures.h"
#include "support/test_util.h"

namespace quillon::cli {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs quillon-cli dump on the example projects, on files built from them and on captured samples,
// and checks the printed tree: one line per field giving name, width, raw value and shown value
// separated by " | ", indented by depth. Run passes no language option, so the error texts are
// German while the field names are English. Path, Example and Sample name files in the test's
// temporary directory, the example projects and the capture directory. Decoding messages go to
// stderr and the tree alone to stdout; status 3 means no usable NIT and 2 a usage error.
class DumpTest : public ::testing::Test {
 protected:
  test::Result Run(const std::vector<std::string>& args) { return test::RunCli(args); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Example(const std::string& name) { return (test::kExamples / name).string(); }
  static std::string Sample(const std::string& name) { return (test::SamplesDir() / name).string(); }
  test::TempDir dir_;
};

TEST_F(DumpTest, ProjectPacketsAndHeadEndFileShowTheSameTree) {
  // For each example, the project, the packets built from it, the exported file and the shipped
  // .nip must all dump the same stdout; n.ts and n.nit are overwritten each round.
  for (const char* name : {"cable", "terrestrial", "terrestrial-t2"}) {
    SCOPED_TRACE(name);
    const std::string json = Example(std::string(name) + ".json");
    test::Result fromProject = Run({"dump", json});
    ASSERT_EQ(fromProject.code, 0) << fromProject.err;
    ASSERT_EQ(Run({"build", json, "-o", Path("n.ts")}).code, 0);
    ASSERT_EQ(Run({"export", json, "-o", Path("n.nit")}).code, 0);
    EXPECT_EQ(Run({"dump", Path("n.ts")}).out, fromProject.out);
    EXPECT_EQ(Run({"dump", Path("n.nit")}).out, fromProject.out);
    EXPECT_EQ(Run({"dump", Example(std::string(name) + ".nip")}).out, fromProject.out);
    EXPECT_THAT(fromProject.out, HasSubstr("CRC ok"));
    EXPECT_THAT(fromProject.out, Not(HasSubstr("Wrong CRC")));
  }
}

TEST_F(DumpTest, TreeShowsTheProjectsValues) {
  test::Result r = Run({"dump", Example("cable.json")});
  ASSERT_EQ(r.code, 0) << r.err;
  // Each line must match a whole line: the "\n" put before the output lets the first line match,
  // and the "\n" after the text stops a prefix match. Network ID 0x1234 shows as 4660, and the
  // frequency's raw 0x03460000 keeps the same digits as its shown 346,0000 MHz.
  for (const char* line : {
           "NIT - Actual Network |  |  | ",
           "    Network ID | 16 Bit | 0x1234 | 4660",
           "        Network Name | 13 Chars | Zarem Network | ",
           "      Transport Stream Entry |  |  | 346,000 MHz",
           "          Frequency | 32 Bit | 0x03460000 | 346,0000 MHz",
           "          Symbol Rate | 28 Bit | 0x0069000 | 6,9000 MSym/s",
           "          Modulation | 8 Bit | 5 | 256 QAM",
           "          Specifier | 32 Bit | 0x00000028 | EACEM",
           "              Logical Channel Number | 10 Bit | 301 | ",
           "        HD Simulcast Logical Channel Descriptor |  |  | ",
       })
    EXPECT_THAT("\n" + r.out, HasSubstr(std::string("\n") + line + "\n")) << line;
}

TEST_F(DumpTest, RealCapturesDecodeWithRightCrcs) {
  struct Case {
    const char* file;
    std::vector<std::string> args;
    const char* expected;
  } cases[] = {
      {"tsduck-test-184-fr-dvbt-nit.ts", {}, "Network ID | 16 Bit | 0x20FA"},
      {"tsduck-test-184-fr-dvbt-nit.ts", {}, "EACEM Logical Channel Descriptor"},
      {"tsduck-test-134-au-dvbt-nit.ts", {}, "Network ID | 16 Bit | 0x321D"},
      {"tsduck-test-134-au-dvbt-nit.ts", {"--network", "0x321B"}, "Network ID | 16 Bit | 0x321B"},
      {"petrj-de-dvbt2-626mhz-nit.ts", {"--network", "12337"}, "Network ID | 16 Bit | 0x3031"},
      {"tsduck-test-006-astra-dvbs-nit-3sec.bin", {}, "Network Information Section No. 2"},
      {"tsduck-test-165-jp-cable-nit.ts", {}, "Frequency | 32 Bit | 0x03750000"},
      {"petrj-gr-crete-dvbt-nit.ts", {}, "Network ID | 16 Bit | 0x3401"},
  };
  // Some files appear twice to check more than one line. --network takes hex (0x321B) or decimal
  // (12337 is 0x3031), and without it the Australian capture shows network 0x321D.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> args{"dump", Sample(c.file)};
    args.insert(args.end(), c.args.begin(), c.args.end());
    test::Result r = Run(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr(c.expected));
    EXPECT_THAT(r.out, Not(HasSubstr("Wrong CRC")));
    EXPECT_EQ(r.err, "");
  }
}

// The T2 delivery system descriptor of both DVB-T2 captures, field by field: the German
// one with its nine cells, the Czech one in the form without cells.
TEST_F(DumpTest, DvbT2CapturesShowTheirDeliverySystem) {
  // The two opening lines that both expected blocks share.
  const std::string modes =
      "        T2 Delivery System Descriptor |  |  | \n"
      "          Descriptor Tag | 8 Bit | 0x7F | \n";
  // Descriptor length counts 6 head bytes (8 + 8 + 16 bits, then 16 bits of flags) plus 7 bytes
  // per cell (16 + 32 + 8 bits with an empty subcell loop), so 6 + 9 × 7 = 69. The Czech 6 means
  // no cells, and its block shows the section's CRC line straight after Cell Loop.
  struct Case {
    const char* file;
    std::string block;
    size_t cells;
  } cases[] = {
      {"petrj-de-dvbt2-626mhz-nit.ts",
       modes +
           "          Descriptor Length | 8 Bit | 69 | \n"
           "          Descriptor Tag Extension | 8 Bit | 0x04 | T2 Delivery System Descriptor\n"
           "          PLP ID | 8 Bit | 0 | \n"
           "          T2 System ID | 16 Bit | 0x006F | 111\n"
           "          SISO/MISO | 2 Bit | 0 | SISO\n"
           "          Bandwidth | 4 Bit | 0 | 8 MHz\n"
           "          Reserved For Future Use | 2 Bit | 3 | \n"
           "          Guard Interval | 3 Bit | 5 | 19/128\n"
           "          Transmission Mode | 3 Bit | 4 | 16k Mode\n"
           "          Other Frequency Flag | 1 Bit | 1 | One Or More Other Frequency In Use\n"
           "          TFS Flag | 1 Bit | 0 | No TFS Arrangement\n"
           "          Cell Loop |  |  | \n"
           "            Cell Entry |  |  | \n"
           "              Cell ID | 16 Bit | 12563 | \n"
           "              Centre Frequency | 32 Bit | 0x0410A640 | 682,000000 MHz\n"
           "              Subcell Info Loop Length | 8 Bit | 0 | \n"
           "              Subcell Info Loop |  |  | \n"
           "            Cell Entry |  |  | \n"
           "              Cell ID | 16 Bit | 12568 | \n"
           "              Centre Frequency | 32 Bit | 0x02D34440 | 474,000000 MHz\n",
       9},
      {"petrj-cz-dvbt2-mux21-nit.ts",
       modes +
           "          Descriptor Length | 8 Bit | 6 | \n"
           "          Descriptor Tag Extension | 8 Bit | 0x04 | T2 Delivery System Descriptor\n"
           "          PLP ID | 8 Bit | 0 | \n"
           "          T2 System ID | 16 Bit | 0x0001 | 1\n"
           "          SISO/MISO | 2 Bit | 0 | SISO\n"
           "          Bandwidth | 4 Bit | 0 | 8 MHz\n"
           "          Reserved For Future Use | 2 Bit | 3 | \n"
           "          Guard Interval | 3 Bit | 2 | 1/8\n"
           "          Transmission Mode | 3 Bit | 5 | 32k Mode\n"
           "          Other Frequency Flag | 1 Bit | 1 | One Or More Other Frequency In Use\n"
           "          TFS Flag | 1 Bit | 0 | No TFS Arrangement\n"
           "          Cell Loop |  |  | \n"
           "    CRC 32 | 32 Bit | ",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::Result r = Run({"dump", Sample(c.file)});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_THAT(r.out, HasSubstr(c.block));
    // Each search starts one past the last hit, so every "Cell Entry |" is counted. The German
    // block spells out only two cells, so the count checks the other seven.
    size_t cells = 0;
    for (size_t at = r.out.find("Cell Entry |"); at != std::string::npos; at = r.out.find("Cell Entry |", at + 1))
      ++cells;
    EXPECT_EQ(cells, c.cells);
  }
}

TEST_F(DumpTest, NoCompleteNitExitsWithThree) {
  // 1000 bytes that hold no complete NIT must end with 3 and a German message.
  test::WriteTextFile(dir_ / "noise.ts", std::string(1000, '\x47'));
  test::Result r = Run({"dump", Path("noise.ts")});
  EXPECT_EQ(r.code, 3);
  EXPECT_THAT(r.err, HasSubstr("Keine vollständige NIT gefunden"));

  // When the requested network is absent, the error names it and lists the networks that are
  // present.
  r = Run({"dump", Sample("tsduck-test-134-au-dvbt-nit.ts"), "--network", "0x1111"});
  EXPECT_EQ(r.code, 3);
  EXPECT_THAT(r.err, HasSubstr("0x1111"));
  EXPECT_THAT(r.err, HasSubstr("0x321D (0x40), 0x321B (0x40)"));

  // A missing file is a file error (3), while an unknown extension and 0x10000, one past the
  // 16-bit range, are usage errors (2).
  EXPECT_EQ(Run({"dump", Path("missing.ts")}).code, 3);
  EXPECT_EQ(Run({"dump", Path("x.txt")}).code, 2);
  EXPECT_EQ(Run({"dump", Sample("tsduck-test-184-fr-dvbt-nit.ts"), "--network", "0x10000"}).code, 2);
}

// What decoding met goes to stderr as the boxes print, in its order and before the tree
// or the refusal; the tree stays alone on stdout.
TEST_F(DumpTest, DecodeMessagesGoToStandardError) {
  // Writes the section's raw bytes to a file in the temporary directory and returns its path.
  auto write = [&](const std::string& name, const Bytes& section) {
    test::WriteTextFile(dir_ / name, std::string(section.begin(), section.end()));
    return Path(name);
  };
  // A faulty section still gives a tree and status 0, and stderr must hold exactly the Error line
  // and then the Message line, none of which may reach the tree.
  test::Result r = Run({"dump", write("faulty.bin", test::SectionWithCrc(test::kFaultyActualHex))});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err,
            std::string("Error: ") + test::kShortRegistrationText + "\nMessage: Unknown Descriptor(s): 0x16 0x67 \n");
  EXPECT_THAT(r.out, HasSubstr("Network ID | 16 Bit | 0x0001"));
  EXPECT_THAT(r.out, Not(HasSubstr("Unknown Descriptor(s)")));

  // An undecodable section ends with 3, and its Message line comes before the Error, so messages
  // are written in the order decoding meets them.
  r = Run({"dump", write("undecodable.bin", test::SectionWithCrc(test::kUndecodableHex))});
  EXPECT_EQ(r.code, 3);
  EXPECT_TRUE(r.err.starts_with(std::string("Message: ") + test::kUndecodableText + "\nError: ")) << r.err;
}

}  // namespace
}  // namespace quillon::cli
