// The lane multiply measure of one kernel's instruction set: CMake builds
// this source once for every kernel of the build, with the kernel's flags,
// and names the measure by LANE_MULTIPLY_MEASURE, such as
// multiplyChainsAvx2. Its vectors are the widest that the flags give, in the
// kernel's own lane vectors (term_blocks_kernel.h); everything else has
// internal linkage, as in a kernel.
#include "lane_multiplies.h"
#include "matrix/term_blocks_kernel.h"

namespace quadrixel {

namespace {

#if defined(__AVX512F__)
constexpr int WIDTH = 16;
#elif defined(__AVX__)
constexpr int WIDTH = 8;
#else
constexpr int WIDTH = 4;
#endif
using V = LaneVector<WIDTH>;
// Vectors multiplied in each round: twelve, or six where a vector takes two
// registers (PairedLanes), so that they stay in the sixteen of SSE2.
constexpr int CHAINS = sizeof(V) == WIDTH * sizeof(std::uint32_t) ? 12 : 6;

}  // namespace

std::uint32_t LANE_MULTIPLY_MEASURE(std::uint32_t seed, std::int64_t rounds, int* laneMultiplies) {
  V factor;
  for (int l = 0; l < WIDTH; ++l) setLane(factor, l, seed + 2 * static_cast<std::uint32_t>(l) + 1);
  V chains[CHAINS];
  for (int c = 0; c < CHAINS; ++c) chains[c] = factor * static_cast<std::uint32_t>(2 * c + 1);
  for (std::int64_t round = 0; round < rounds; ++round) {
    // The factor is hidden from the compiler as the kernel hides its terms,
    // so that it cannot multiply by the square of the factor every other
    // round.
    formTerm(factor);
    for (int c = 0; c < CHAINS; ++c) chains[c] *= factor;
  }
  std::uint32_t total = 0;
  for (int c = 0; c < CHAINS; ++c) {
    for (int l = 0; l < WIDTH; ++l) total += laneAt(chains[c], l);
  }
  *laneMultiplies = CHAINS * WIDTH;
  return total;
}

}  // namespace quadrixel
