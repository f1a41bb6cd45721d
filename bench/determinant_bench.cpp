// Times the determinant's walk and the adjoint: the program's routines beside
// the straightforward step-by-step walk, at the largest orders.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <utility>

#include "lane_multiplies.h"
#include "matrix/adjoint.h"
#include "matrix/determinant.h"
#include "matrix/instruction_sets.h"
#include "matrix/matrix_record.h"
#include "matrix/term_blocks.h"
#include "support/reference_walk.h"

namespace quadrixel {

namespace {

// A square record of order n with wide random entries; the walk's cost does
// not depend on the values.
void fillRandom(std::int32_t n, std::int32_t* matrix) {
  std::mt19937 random(static_cast<unsigned>(n));
  matrix[0] = sizeCodeOf(n, n);
  for (std::int32_t i = 1; i <= n * n; ++i) matrix[i] = static_cast<std::int32_t>(random());
  matrix[n * n + 1] = MATRIX_END;
}

double factorial(std::int64_t n) {
  return n <= 1 ? 1.0 : static_cast<double>(n) * factorial(n - 1);
}

// Reports the time per step of the walk (per term) beside the time per call.
void countSteps(benchmark::State& state, double stepsPerCall) {
  state.counters["time/step"] = benchmark::Counter(
      stepsPerCall, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ReferenceWalk(benchmark::State& state) {
  MatrixBuffer matrix;
  fillRandom(static_cast<std::int32_t>(state.range(0)), matrix);
  for (auto _ : state) benchmark::DoNotOptimize(referenceDeterminant(matrix));
  countSteps(state, factorial(state.range(0)));
}
BENCHMARK(ReferenceWalk)->DenseRange(9, 12)->Unit(benchmark::kMillisecond);

// The determinant as the program takes it, alone and with the walk shared
// among every hardware thread (threads 0), in real time.
void Determinant(benchmark::State& state) {
  MatrixBuffer matrix;
  fillRandom(static_cast<std::int32_t>(state.range(0)), matrix);
  const int threads = state.range(1) == 0 ? static_cast<int>(std::thread::hardware_concurrency())
                                          : static_cast<int>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(determinantWithThreads(matrix, threads));
  state.counters["threads"] = threads;
  countSteps(state, factorial(state.range(0)));
}
BENCHMARK(Determinant)
    ->ArgNames({"n", "threads"})
    ->ArgsProduct({benchmark::CreateDenseRange(6, 12, 1), {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Seconds per lane multiply of `chains`: the fastest of a few runs of about
// 20 ms each.
double secondsPerLaneMultiply(MultiplyChains chains) {
  constexpr std::int64_t ROUNDS = 1 << 21;
  int laneMultiplies = 0;
  benchmark::DoNotOptimize(chains(1, 1000, &laneMultiplies));
  double fastest = 1e9;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(chains(static_cast<std::uint32_t>(run), ROUNDS, &laneMultiplies));
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    fastest = std::min(fastest, taken.count());
  }
  return fastest / (static_cast<double>(ROUNDS) * laneMultiplies);
}

// secondsPerLaneMultiply of the measure for `kernel`, taken once per run of
// the benchmarks; 0 where there is none.
double laneMultiplySeconds(const TermKernel& kernel) {
  static std::map<std::string, double> measured;
  const auto known = measured.find(kernel.name);
  if (known != measured.end()) return known->second;
  const LaneMultiplyMeasure* measures = laneMeasuresFor(kernel.name);
  const double seconds = measures == nullptr ? 0 : secondsPerLaneMultiply(measures->chains);
  measured[kernel.name] = seconds;
  return seconds;
}

// Sets multiplies/step: `secondsPerStep` in lane multiplies of `kernel`'s
// instruction set (LaneMultiply), where the build has its measure.
void countMultipliesPerStep(benchmark::State& state, const TermKernel& kernel,
                            double secondsPerStep) {
  const double multiply = laneMultiplySeconds(kernel);
  if (multiply > 0) state.counters["multiplies/step"] = secondsPerStep / multiply;
}

// Why a kernel's measure cannot run here, or null when it can.
const char* unmeasured(const TermKernel& kernel) {
  if (laneMeasuresFor(kernel.name) == nullptr)
    return "no measure for its instruction set in this build";
  if (!termKernelAvailable(kernel)) return "the processor lacks its instruction set";
  return nullptr;
}

// The processor's peak rate of lane multiplies in each kernel's instruction
// set: time/multiply is the time of one.
void LaneMultiply(benchmark::State& state, const TermKernel& kernel) {
  if (const char* reason = unmeasured(kernel)) {
    state.SkipWithError(reason);
    return;
  }
  const MultiplyChains chains = laneMeasuresFor(kernel.name)->chains;
  constexpr std::int64_t ROUNDS = 1 << 16;
  int laneMultiplies = 0;
  for (auto _ : state) benchmark::DoNotOptimize(chains(7, ROUNDS, &laneMultiplies));
  state.counters["time/multiply"] = benchmark::Counter(
      static_cast<double>(ROUNDS) * laneMultiplies,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The floor of a term in each kernel's instruction set: the kernel's own
// multiplies and additions in its own proportions, from registers alone
// (lane_multiplies.h), in the faster of the stream's two orders, found
// first. time/step is the time of one term, multiplies/step the same in
// lane multiplies, to be set beside TermBlockKernel's.
void TermFloor(benchmark::State& state, const TermKernel& kernel) {
  if (const char* reason = unmeasured(kernel)) {
    state.SkipWithError(reason);
    return;
  }
  const TermFloorStream stream = laneMeasuresFor(kernel.name)->floor;
  constexpr std::int64_t ROUNDS = 1 << 14;
  int laneTerms = 0;
  int faster = 0;
  double fastest = 1e9;
  for (int run = 0; run < 3 * TERM_FLOOR_ORDERS; ++run) {
    const int order = run % TERM_FLOOR_ORDERS;
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(stream(static_cast<std::uint32_t>(run), ROUNDS, order, &laneTerms));
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    if (taken.count() < fastest) {
      fastest = taken.count();
      faster = order;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(stream(7, ROUNDS, faster, &laneTerms));
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  const double steps = static_cast<double>(ROUNDS) * laneTerms;
  countSteps(state, steps);
  state.counters["order"] = faster;
  if (state.iterations() > 0) {
    countMultipliesPerStep(state, kernel,
                           taken.count() / static_cast<double>(state.iterations()) / steps);
  }
}

// Each block kernel of the table on its own, where this build and the
// processor have it, labelled with its instruction set. multiplies/step is
// its time per term in lane multiplies of its own instruction set
// (LaneMultiply, measured in the same run).
void TermBlockKernel(benchmark::State& state, const TermKernel& kernel) {
  if (!termKernelAvailable(kernel)) {
    state.SkipWithError(kernel.sumLanes == nullptr ? "not built with its instruction set"
                                                   : "the processor lacks its instruction set");
    return;
  }
  state.SetLabel(kernel.instructionSet);
  MatrixBuffer matrix;
  fillRandom(static_cast<std::int32_t>(state.range(0)), matrix);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(sumOfTermBlocks(matrix, kernel));
  const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
  const double steps = factorial(state.range(0));
  countSteps(state, steps);
  if (state.iterations() > 0) {
    countMultipliesPerStep(state, kernel,
                           taken.count() / static_cast<double>(state.iterations()) / steps);
  }
}
// LaneMultiply/<kernel>, TermFloor/<kernel> and TermBlockKernel/<kernel> at
// orders 10 to 12, for every kernel.
const bool TERM_BLOCK_KERNELS_REGISTERED = [] {
  for (const TermKernel& kernel : termKernels()) {
    benchmark::RegisterBenchmark((std::string("LaneMultiply/") + kernel.name).c_str(), LaneMultiply,
                                 kernel);
  }
  for (const TermKernel& kernel : termKernels()) {
    benchmark::RegisterBenchmark((std::string("TermFloor/") + kernel.name).c_str(), TermFloor,
                                 kernel);
  }
  for (const TermKernel& kernel : termKernels()) {
    benchmark::RegisterBenchmark((std::string("TermBlockKernel/") + kernel.name).c_str(),
                                 TermBlockKernel, kernel)
        ->DenseRange(10, 12)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

void Adjoint(benchmark::State& state) {
  MatrixBuffer matrix;
  MatrixBuffer adjoint;
  const auto n = static_cast<std::int32_t>(state.range(0));
  fillRandom(n, matrix);
  const int threads = state.range(1) == 0 ? static_cast<int>(std::thread::hardware_concurrency())
                                          : static_cast<int>(state.range(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(adjointMatrixWithThreads(matrix, adjoint, threads));
    benchmark::ClobberMemory();
  }
  state.counters["threads"] = threads;
  countSteps(state, static_cast<double>(n) * n * factorial(n - 1));
}
// Threads 0 stands for every hardware thread.
BENCHMARK(Adjoint)
    ->ArgNames({"n", "threads"})
    ->ArgsProduct({{9, 10, 11}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

}  // namespace quadrixel
