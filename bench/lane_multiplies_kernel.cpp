// The lane multiply measure and the floor of a term of one kernel's
// instruction set (lane_multiplies.h): CMake builds this source once for
// every kernel of the build, with the kernel's flags, and names the two by
// LANE_MULTIPLY_MEASURE and TERM_FLOOR_STREAM, such as multiplyChainsAvx2
// and termFloorAvx2. Its vectors are the widest that the flags give, in the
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

// Sets lane l of v to seed + 2 l + 1. (Not a function that returns a
// vector, as setLanes is not.)
void seed(V& v, std::uint32_t seed) {
  for (int l = 0; l < WIDTH; ++l) setLane(v, l, seed + 2 * static_cast<std::uint32_t>(l) + 1);
}

// The sum of the lanes of v.
std::uint32_t laneTotal(const V& v) {
  std::uint32_t total = 0;
  for (int l = 0; l < WIDTH; ++l) total += laneAt(v, l);
  return total;
}

// Forms `term` and adds it to `sum`, as the kernel forms and adds each term.
QUADRIXEL_ALWAYS_INLINE void addTerm(V term, V& sum) {
  termBarrier(term);
  sum += term;
}

}  // namespace

std::uint32_t LANE_MULTIPLY_MEASURE(std::uint32_t seedValue, std::int64_t rounds,
                                    int* laneMultiplies) {
  V factor;
  seed(factor, seedValue);
  V chains[CHAINS];
  for (int c = 0; c < CHAINS; ++c) chains[c] = factor * static_cast<std::uint32_t>(2 * c + 1);
  for (std::int64_t round = 0; round < rounds; ++round) {
    // The factor is hidden from the compiler as the kernel hides its terms,
    // so that it cannot multiply by the square of the factor every other
    // round.
    termBarrier(factor);
    for (int c = 0; c < CHAINS; ++c) chains[c] *= factor;
  }
  std::uint32_t total = 0;
  for (int c = 0; c < CHAINS; ++c) total += laneTotal(chains[c]);
  *laneMultiplies = CHAINS * WIDTH;
  return total;
}

// Terms a round of the floor, and the shared products among them. Seven
// chains a .. g, each multiplied once a round by the round's factor f, give
// seven shared products that no other product of their round waits on, and
// the products of two different chains, 19 of their 21 pairs, are the terms:
// 26 multiplies to 19 terms, the kernel's proportion at order 12 to within
// 0.02%. Where a vector takes two registers (PairedLanes), the nine vectors
// would not stay in SSE2's sixteen: there three chains a, b and c give the
// terms a b, a c, b c, a f, b f, c f, a a and b b, 11 multiplies to 8 terms
// (0.5% more multiplies a term than the kernel's).
constexpr bool SEVEN_CHAINS = sizeof(V) == WIDTH * sizeof(std::uint32_t);
constexpr int FLOOR_TERMS = SEVEN_CHAINS ? 19 : 8;

std::uint32_t TERM_FLOOR_STREAM(std::uint32_t seedValue, std::int64_t rounds, int* laneTerms) {
  // Every value is a variable of its own, so that a compiler keeps them in
  // registers.
  V f;
  seed(f, seedValue);
  V a = f * 3u;
  V b = f * 5u;
  V c = f * 7u;
  V d = f * 9u;
  V e = f * 11u;
  V g = f * 13u;
  V h = f * 15u;
  V even;
  V odd;
  setLanes(even, 0);
  setLanes(odd, 0);
  for (std::int64_t round = 0; round < rounds; ++round) {
    // The factor is hidden, so that no product can be carried from one
    // round to the next.
    termBarrier(f);
    a *= f;
    b *= f;
    c *= f;
    if constexpr (SEVEN_CHAINS) {
      d *= f;
      e *= f;
      g *= f;
      h *= f;
      addTerm(a * b, even);
      addTerm(a * c, odd);
      addTerm(a * d, even);
      addTerm(a * e, odd);
      addTerm(a * g, even);
      addTerm(a * h, odd);
      addTerm(b * c, even);
      addTerm(b * d, odd);
      addTerm(b * e, even);
      addTerm(b * g, odd);
      addTerm(b * h, even);
      addTerm(c * d, odd);
      addTerm(c * e, even);
      addTerm(c * g, odd);
      addTerm(c * h, even);
      addTerm(d * e, odd);
      addTerm(d * g, even);
      addTerm(d * h, odd);
      addTerm(e * g, even);
    } else {
      addTerm(a * b, even);
      addTerm(a * c, odd);
      addTerm(b * c, even);
      addTerm(a * f, odd);
      addTerm(b * f, even);
      addTerm(c * f, odd);
      addTerm(a * a, even);
      addTerm(b * b, odd);
    }
  }
  *laneTerms = FLOOR_TERMS * WIDTH;
  return laneTotal(even) + laneTotal(odd) + laneTotal(c) + (SEVEN_CHAINS ? laneTotal(h) : 0);
}

}  // namespace quadrixel
