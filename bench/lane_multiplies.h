// What the processor itself can do in each instruction set that a block
// kernel is built for, so that a kernel's time per term can be given in
// multiplies of its own set and set beside its floor.
//
// The multiply measure runs many independent chains of multiplies of the
// kernel's own lane vectors, enough of them to cover the multiplier's
// latency (lane_multiplies_kernel.cpp says how many). The floor of a term
// runs the kernel's own operations in the kernel's own proportions, from
// registers alone: products shared among the terms, and the terms, each a
// product formed behind the kernel's barrier and added to one of two sums,
// about 1.368 multiplies a term as in a lane's block of order 12 (see
// term_blocks.cpp), written in two orders, of which the faster counts.
// Without loads or stores, it is the fastest that the kernel's multiplies
// and additions can go on this core. Both are built for each kernel's set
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

// Runs the floor's stream written in order 0 or 1 (its two orders of the
// same operations) `rounds` times and returns a sum of its terms so that
// nothing can be left out; `laneTerms` is set to the lanes' terms of one
// round.
using TermFloorStream = std::uint32_t (*)(std::uint32_t seed, std::int64_t rounds, int order,
                                          int* laneTerms);

// The orders in which a floor's stream is written.
inline constexpr int TERM_FLOOR_ORDERS = 2;

// One kernel's measures.
struct LaneMultiplyMeasure {
  const char* kernel;  // as termKernels() names it
  MultiplyChains chains;
  TermFloorStream floor;
};

// The measures for the kernel named `kernel` (as termKernels() names it), or
// null where this build has none.
const LaneMultiplyMeasure* laneMeasuresFor(const char* kernel);

}  // namespace quadrixel

#endif  // QUADRIXEL_BENCH_LANE_MULTIPLIES_H_
