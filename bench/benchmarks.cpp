// Timings of one whole run of the built-in table, of the geometry alone and of the
// picture alone, all headless; of one gear through the command line, and of a table of
// gears on 1 to 8 threads.
#include <benchmark/benchmark.h>

#include <deque>
#include <random>
#include <sstream>

#include "app/command_line.h"
#include "app/dialogue.h"
#include "app/gear_table.h"
#include "app/run.h"
#include "drawing/frame.h"
#include "drawing/trace.h"
#include "geometry/boundary.h"
#include "geometry/quantities.h"
#include "services/platform.h"
#include "support/memory_printer.h"

namespace tg {
namespace {

// Keys from a script; nothing shown (unlike the headless machine of the command line,
// whose key waits need no key).
class TypedPlatform : public Platform {
 public:
  explicit TypedPlatform(std::string_view typed) {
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
  TypedPlatform p("n\n");
  Machine m(p, builtin_data());
  State s;
  start_up(s, m);
  show_parameter_table(s, m);
  correction_dialogue(s, m);
  return s;
}

void BM_WholeRun(benchmark::State& st) {
  for (auto _ : st) {
    TypedPlatform p("n\n\n\n\n1\n");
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
  TypedPlatform p("");
  for (auto _ : st) {
    Machine m(p);
    State s = ready;
    draw_frame(s, m);
    trace_tooth(s, m);
    benchmark::DoNotOptimize(s.Npk);
  }
}
BENCHMARK(BM_Picture);

// The built-in gear as `toothgn m=20 z=10 ...` computes and prints it, in process.
void BM_CommandLineGear(benchmark::State& st) {
  const std::vector<std::string> args = {"m=20", "z=10", "alf=20", "ha=1", "c=.25", "beta=0", "x=.416", "dely=0"};
  std::istringstream in;
  for (auto _ : st) {
    std::ostringstream out, err;
    Streams io{in, out, err, false, 1};
    CommandLine line = command_line(args, io);
    benchmark::DoNotOptimize(line.status);
  }
}
BENCHMARK(BM_CommandLineGear);

// A table of ordinary gears (the kind of the parameter sweep), as CSV text.
std::string ordinary_table(int rows) {
  std::mt19937 rng(8);
  auto in = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  std::string csv = "m,z,alf,c,beta,x,dely\n";
  char line[160];
  for (int i = 0; i < rows; ++i) {
    std::snprintf(line, sizeof line, "%.4g,%d,%.4g,%.3g,%.3g,%.3g,%.3g\n", in(0.5, 40),
                  static_cast<int>(in(20, 201)), in(14.5, 25), in(0.2, 0.35), in(0, 40), in(-1, 1), in(0, 0.1));
    csv += line;
  }
  return csv;
}

// Rows per second of a table on 1, 2, 4 and 8 threads.
void BM_Table(benchmark::State& st) {
  constexpr int rows = 4000;
  const std::string csv = ordinary_table(rows);
  TableOptions o;
  o.jobs = static_cast<unsigned>(st.range(0));
  for (auto _ : st) {
    std::istringstream in(csv);
    std::ostringstream out, err;
    int status = run_table(in, "bench", out, err, o);
    benchmark::DoNotOptimize(status);
  }
  st.SetItemsProcessed(st.iterations() * rows);
}
BENCHMARK(BM_Table)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tg

BENCHMARK_MAIN();
