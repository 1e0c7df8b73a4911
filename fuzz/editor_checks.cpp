/*
 * Helpers shared by the editor fuzz targets: program paths in the scratch folder, an editor's
 * configuration saved to bytes, and a check that the NIT the editor builds decodes back from its
 * own packets. CheckNitBuild starts a fresh input itself and answers every question Yes, so it can
 * follow a target's loading checks.
 */
#include "editor_checks.h"

#include "core/rpages.h"
#include "fuzz_support.h"
#include "nit/nit_table.h"
#include "platform/stream.h"
#include "viewer/table_node.h"
#include "viewer/table_tree.h"

namespace quillon::fuzz {

namespace {

// Only whole RPAGE_LEN pages are kept; a tail shorter than one page is dropped by the loop bound.
TRPages PagesOf(const TBasicTable& table) {
  RawString all = BuildTablePackets(table);
  TRPages pages;
  for (size_t i = 0; i + RPAGE_LEN <= all.size(); i += RPAGE_LEN) pages.push_back(all.substr(i, RPAGE_LEN));
  return pages;
}

}  // namespace

TProgramPaths EditorPaths() { return TProgramPaths{ScratchDir() / "program", "quillon"}; }

Bytes SavedBlock(TNitEditor& editor) {
  TMemoryStream stream;
  FUZZ_CHECK(editor.SaveConfiguration(&stream));
  return stream.Data();
}

void CheckNitBuild(TNitEditor& editor) {
  BeginInput();
  Recorded().defaultAnswer = DialogAnswer::Yes;
  // A build that fails must leave the actual table with no sections.
  if (!editor.CreateNITTable()) {
    FUZZ_CHECK(editor.NIT().Actual()->Sections() == 0);
    return;
  }
  const TNITTable& built = *editor.NIT().Actual();
  TNITTable decoded(kTableIdNitActual);
  TDecodeContext decode;
  FUZZ_CHECK(decoded.AddRPages(PagesOf(built), kAnyAddID, decode));
  FUZZ_CHECK(decoded.Sections() == built.Sections());
  for (int i = 0; i < built.Sections(); ++i) {
    FUZZ_CHECK(decoded.Section(i)->CRCOK());
    FUZZ_CHECK(built.Section(i)->SectionData() == decoded.Section(i)->SectionData());
  }
  TNitEditor::ScrambleExport(AsBytes(BuildTablePackets(built)));
  RenderTreeText(CreateTree(editor.NIT()));
}

}  // namespace quillon::fuzz
