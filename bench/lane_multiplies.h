// The processor's own peak rate of 32-bit lane multiplies, for each
// instruction set that a block kernel is built for, so that a kernel's time
// per term can be given in multiplies of its own set.
//
// A measure runs many independent chains of multiplies of the kernel's own
// lane vectors (enough of them to cover the multiplier's latency on any x86
// core, and few enough to stay in registers), built for each kernel's set
// with the kernel's flags (lane_multiplies_kernel.cpp).
#ifndef QUADRIXEL_BENCH_LANE_MULTIPLIES_H_
#define QUADRIXEL_BENCH_LANE_MULTIPLIES_H_

#include <cstdint>

namespace quadrixel {

// Multiplies the lanes of a few vectors by one vector, `rounds` times, and
// returns a sum of the products so that nothing can be left out;
// `laneMultiplies` is set to the lanes multiplied in one round.
using MultiplyChains = std::uint32_t (*)(std::uint32_t seed, std::int64_t rounds,
                                         int* laneMultiplies);

// One kernel's measure.
struct LaneMultiplyMeasure {
  const char* kernel;  // as termKernels() names it
  MultiplyChains chains;
};

// The measure for the kernel named `kernel` (as termKernels() names it), or
// null where this build has none.
MultiplyChains multiplyChainsFor(const char* kernel);

}  // namespace quadrixel

#endif  // QUADRIXEL_BENCH_LANE_MULTIPLIES_H_
