// Timings of one whole run of the built-in table, of the geometry alone and of the
// picture alone, all headless.
#include <benchmark/benchmark.h>

#include <deque>

#include "app/dialogue.h"
#include "app/run.h"
#include "drawing/frame.h"
#include "drawing/trace.h"
#include "geometry/boundary.h"
#include "geometry/quantities.h"
#include "services/platform.h"
#include "support/memory_printer.h"

namespace tg {
namespace {

// Keys from a script; nothing shown.
class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(std::string_view typed) {
    for (unsigned char ch : typed) keys_.push_back(plain(ch == '\n' ? keys::enter : ch));
  }
  void waiting(const Screen&) override {}
  void update(const Screen&) override {}
  std::optional<Key> poll_key() override {
    if (keys_.empty()) return std::nullopt;
    Key k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void wait_for_key() override {
    if (keys_.empty()) throw EndOfInput{};
  }
  void bell() override {}
  void ending(const Screen&) override {}
  void write_stdout(std::string_view) override {}
  PrinterDevice& printer() override { return printer_; }

 private:
  std::deque<Key> keys_;
  test::MemoryPrinter printer_;
};

// The state after the dialogue has been answered with n.
State builtin_table() {
  HeadlessPlatform p("n\n");
  Machine m(p, builtin_data());
  State s;
  start_up(s, m);
  show_parameter_table(s, m);
  correction_dialogue(s, m);
  return s;
}

void BM_WholeRun(benchmark::State& st) {
  for (auto _ : st) {
    HeadlessPlatform p("n\n\n\n\n1\n");
    int status = run(p);
    benchmark::DoNotOptimize(status);
  }
}
BENCHMARK(BM_WholeRun);

void BM_Geometry(benchmark::State& st) {
  const State table = builtin_table();
  for (auto _ : st) {
    State s = table;
    working_quantities(s);
    boundary_radius(s);
    tooth_radii(s);
    benchmark::DoNotOptimize(s.Rl);
  }
}
BENCHMARK(BM_Geometry);

void BM_Picture(benchmark::State& st) {
  State ready = builtin_table();
  working_quantities(ready);
  boundary_radius(ready);
  tooth_radii(ready);
  HeadlessPlatform p("");
  for (auto _ : st) {
    Machine m(p);
    State s = ready;
    draw_frame(s, m);
    trace_tooth(s, m);
    benchmark::DoNotOptimize(s.Npk);
  }
}
BENCHMARK(BM_Picture);

}  // namespace
}  // namespace tg

BENCHMARK_MAIN();
