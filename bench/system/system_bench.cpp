// The turning title's tick (the idle timer calls it every 100 ms), the title pattern match,
// and the window search the catalog polls with, over a display with many top-level windows.
//   QT_QPA_PLATFORM=offscreen xvfb-run -a build/bin/bench_system
#include "common/Rot_sub.h"
#include "common/System.h"
#include "platform/windows.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>
// Xlib last: its macros clash with names in the headers above.
#include <X11/Xlib.h>

namespace {

void BM_RotTick(benchmark::State& state) {
  QWidget display;
  display.resize(640, 64);
  common::Rot_State title;
  title.title1 = QString(int(state.range(0)), QChar(u'Ｗ'));
  title.title2 = QString(int(state.range(0)), QChar(u'Ｍ'));
  title.display = &display;
  for (auto _ : state) common::Rot_Tick(title);
  common::Rot_Detach(title);
}
BENCHMARK(BM_RotTick)->Arg(7)->Arg(13)->Unit(benchmark::kMicrosecond);

void BM_LikeMatch(benchmark::State& state) {
  const QString title = QStringLiteral("Quorvix - 20240501_旅行の記録_その３.avi");
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::windows::likeMatch(title, QStringLiteral("*その#.AVI")));
}
BENCHMARK(BM_LikeMatch);

// A search that finds nothing walks every top-level window: its cost per poll.
void BM_FindWildWindow(benchmark::State& state) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    state.SkipWithError("no X display");
    return;
  }
  std::vector<Window> windows;
  for (int i = 0; i < state.range(0); ++i) {
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), i, i, 50, 50, 0, 0, 0);
    XStoreName(d, w, ("window " + std::to_string(i)).c_str());
    XMapWindow(d, w);
    windows.push_back(w);
  }
  XSync(d, False);
  for (auto _ : state) benchmark::DoNotOptimize(common::Find_Wild_Window({}, "Quorvix*"));
  for (const Window w : windows) XDestroyWindow(d, w);
  XCloseDisplay(d);
}
BENCHMARK(BM_FindWildWindow)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
