/*
 * Decodes real and synthetic NIT captures from the samples directory and checks the text rendering
 * of the tree built from them. Each file is split into packets, given to a TNIT as the pages of
 * one actual-network page info, and decoded. The tree from CreateTree is then rendered with
 * trimmed lines, counted and searched for lines the capture is known to carry. A recording dialog
 * sink is installed for each case, so any dialog raised while decoding makes the test fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rpages.h"
#include "nit/nit_table.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/stream.h"
#include "support/core_fixtures.h"
#include "support/test_util.h"
#include "viewer/table_tree.h"
#include "viewer/viewer_test_util.h"

namespace quillon {
namespace {

// Counts the occurrences of `what` in `text`. The search restarts one character after each hit, so
// overlapping matches count too: "aa" in "aaa" gives 2.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Real and compiled NITs: decoded, then shown without a message, every section's CRC
// confirmed, and the tree holding what the capture is known to carry.
TEST(SampleTrees, CapturesShowWhatTheyCarry) {
  // For each capture: the section and transport stream entry counts the tree must show, and whole
  // rendered lines it must contain.
  struct {
    const char* file;
    int sections;
    int entries;
    std::vector<std::string> lines;
  } cases[] = {
      {"tsduck-test-165-jp-cable-nit.ts",
       1,
       1,
       {"      Transport Stream Entry |  |  | 375,000 MHz\n",
        "          Frequency | 32 Bit | 0x03750000 | 375,0000 MHz\n",
        "          Modulation | 8 Bit | 3 | 64 QAM\n"}},
      {"tsduck-test-006-astra-dvbs-nit-3sec.ts",
       3,
       104,
       {"  Network Information Section No. 2 |  |  |\n", "        Network Name | 8 Chars | ASTRA 1[0x00] |\n",
        "    LastSection Number | 8 Bit | 2 |\n"}},
      {"petrj-cz-dvbt2-mux21-nit.ts",
       1,
       1,
       {"    Network ID | 16 Bit | 0x3140 | 12608\n", "        Original Network ID | 16 Bit | 0x20CB | 8395\n",
        "        T2 Delivery System Descriptor |  |  |\n", "          Guard Interval | 3 Bit | 2 | 1/8\n",
        "          Transmission Mode | 3 Bit | 5 | 32k Mode\n"}},
      {"synthetic-tsduck-test-053-nordig-lcn.ts",
       1,
       0,
       {"      NorDig Logical Channel Descriptor V2 |  |  |\n",
        "            Channel List Name | 5 Chars | list2 |\n",
        "            Logical Channel Number | 14 Bit | 16383 |\n"}},
      {"synthetic-tsduck-test-067-dtg-lcn-hdsimulcast.ts",
       1,
       0,
       {"      ITC Logical Channel Descriptor |  |  |\n", "            Logical Channel Number | 10 Bit | 1021 |\n"}},
  };
  // Comma as decimal separator for the whole test, which gives the expected "375,000 MHz" style of
  // values.
  test::SeparatorScope comma(u',');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    RecordingDialogs dialogs;
    ScopedDialogs scoped(dialogs);
    TDecodeContext decode;
    TNIT nit;
    TRPageInfoArr infos;
    AddRPageInfo({kNitPID, kTableIdNitActual, 0, kAnyAddID}, infos);
    // The whole capture becomes the page list of the single info added above.
    infos[0]->RPages = test::SplitPackets(ToRaw(ReadFileBytes(test::SamplesDir() / c.file)));
    ASSERT_TRUE(nit.AddRPages(infos, decode));

    const std::string shown = test::TrimmedLines(RenderTreeText(CreateTree(nit)));
    // Decoding must report no diagnostic at all.
    EXPECT_EQ(test::DiagnosticTexts(decode), std::vector<std::string>{});
    // The streamed text is evaluated only on failure, when at least one dialog was recorded.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts().front();
    EXPECT_TRUE(shown.starts_with("NIT - Actual Network |  |  |\n")) << shown;
    // The leading newline and the two-space indent match only section nodes directly below the
    // root, not the root line itself.
    EXPECT_EQ(Count(shown, "\n  Network Information Section No. "), static_cast<size_t>(c.sections));
    EXPECT_EQ(Count(shown, "| CRC ok\n"), static_cast<size_t>(c.sections));
    // Six spaces of indent is depth 3, where entries sit inside a section's transport stream loop.
    EXPECT_EQ(Count(shown, "      Transport Stream Entry |"), static_cast<size_t>(c.entries));
    for (const std::string& line : c.lines) EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
  }
}

}  // namespace
}  // namespace quillon
