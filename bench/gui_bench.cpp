// The editor panel on the largest project (512 streams, 256 sections, 32,256 services),
// worked as a user works it: the project file opened into the panel, another stream
// focused (its services fill the services grid), the preview page's NIT built and shown
// as its tree, that tree expanded whole, and the project saved. Each step ends once the
// panel has handled its pending events, painting included; offscreen, so no figure
// waits on a display.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QTabWidget>
#include <QTreeView>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_network.h"
#include "editor/ui/table_edit_frame.h"
#include "platform/dialogs.h"
#include "store/project_file.h"
#include "viewer/ui/table_tree_form.h"
#include "viewer/ui/table_tree_model.h"

namespace quillon::bench {
namespace {

constexpr int kStreams = 512;
constexpr int kSections = 256;
// The panel's pages.
constexpr int kEditPage = 1;
constexpr int kPreviewPage = 2;

template <class W>
W* Child(QWidget* parent, const char* name) {
  W* w = parent->findChild<W*>(name);
  if (!w) Abort(std::string("the editor panel has no ") + name);
  return w;
}

void Settle() { QApplication::processEvents(); }

// The project file of the largest network (its NIT built, as a project that was shown
// once carries it) and a panel over a scratch program folder. No dialog may come up: a
// figure taken past a refusal would measure the refusal.
class PanelFixture {
 public:
  PanelFixture() {
    BenchProject source(MakeBenchNetwork(kStreams));
    if (!source.Editor().CreateNITTable()) Abort("the benchmark project does not build");
    file_ = scratch_.Path() / "largest.nip";
    SaveProjectFile(source.Editor(), file_);
    frame_ = std::make_unique<TTableEditFrame>(TProgramPaths{scratch_.Path(), "quillon"});
    frame_->Editor().StoreLastIPOnClose = false;
    frame_->resize(TTableEditFrame::kDesignedClientSize);
    frame_->show();
    Settle();
  }
  ~PanelFixture() {
    if (!dialogs_.shown.empty()) Abort("the panel showed a message: " + dialogs_.shown.front().text);
  }

  TTableEditFrame& Frame() { return *frame_; }
  const std::filesystem::path& File() const { return file_; }
  const std::filesystem::path& Folder() const { return scratch_.Path(); }

  void Open() {
    LoadProjectFile([this](TStream& s, int fileVer, int prgVer) { frame_->LoadConfiguration(&s, fileVer, prgVer); },
                    file_);
    Settle();
  }
  void ShowPage(int page) {
    frame_->PageControl1()->setCurrentIndex(page);
    Settle();
  }
  QTreeView* Tree() { return Child<TPSISITableTreeForm>(frame_.get(), "FNITTree")->TableTree(); }

 private:
  RecordingDialogs dialogs_;
  ScopedDialogs scoped_{dialogs_};
  ScratchFolder scratch_;
  std::filesystem::path file_;
  std::unique_ptr<TTableEditFrame> frame_;
};

void ExpectLargest(PanelFixture& f) {
  if (f.Frame().Editor().StreamCount() != kStreams) Abort("the panel did not load the benchmark project");
}

void Open(benchmark::State& state) {
  PanelFixture f;
  for (auto _ : state) f.Open();
  ExpectLargest(f);
}

void StreamSwitch(benchmark::State& state) {
  PanelFixture f;
  f.Open();
  f.ShowPage(kEditPage);
  auto* streams = Child<QAbstractItemView>(&f.Frame(), "vtCableDescr");
  auto* services = Child<QAbstractItemView>(&f.Frame(), "vtServices");
  int row = 0;
  for (auto _ : state) {
    row = row == 0 ? kStreams - 1 : 0;  // the first and the last stream in turn
    streams->setCurrentIndex(streams->model()->index(row, 0));
    Settle();
  }
  if (services->model()->rowCount() != kServicesPerStream) Abort("the services grid did not follow the stream");
}

void Preview(benchmark::State& state) {
  PanelFixture f;
  f.Open();
  f.ShowPage(kPreviewPage);  // builds and shows the tree once
  for (auto _ : state) {
    if (!f.Frame().CreateNITTable()) Abort("the preview's build stopped");
    Settle();
  }
  const TTableTreeModel& model = *Child<TPSISITableTreeForm>(&f.Frame(), "FNITTree")->Model();
  if (model.rowCount() != 1 || model.rowCount(model.index(0, 0)) != kSections)
    Abort("the preview does not show the 256 sections");
}

void ExpandAll(benchmark::State& state) {
  PanelFixture f;
  f.Open();
  f.ShowPage(kPreviewPage);
  QTreeView* tree = f.Tree();
  for (auto _ : state) {
    tree->expandAll();
    Settle();
    state.PauseTiming();
    tree->collapseAll();
    Settle();
    state.ResumeTiming();
  }
}

void Save(benchmark::State& state) {
  PanelFixture f;
  f.Open();
  const std::filesystem::path saved = f.Folder() / "saved.nip";
  for (auto _ : state) SaveProjectFile(f.Frame().Editor(), saved);
  LoadProjectFile(f.Frame().Editor(), saved);  // throws for a file it cannot read back
  ExpectLargest(f);
}

}  // namespace
}  // namespace quillon::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  using namespace quillon::bench;
  auto unit = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
  unit(benchmark::RegisterBenchmark("panel/open", Open));
  unit(benchmark::RegisterBenchmark("panel/stream-switch", StreamSwitch));
  unit(benchmark::RegisterBenchmark("panel/preview", Preview));
  // Each expansion lays out some 300,000 rows.
  unit(benchmark::RegisterBenchmark("panel/expand-all", ExpandAll)->Iterations(3));
  unit(benchmark::RegisterBenchmark("panel/save", Save));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
