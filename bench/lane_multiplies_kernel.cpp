// The lane multiply measure and the floor of a term of one kernel's
// instruction set (lane_multiplies.h): CMake builds this source once for
// every kernel of the build, with the kernel's flags, and names the two by
// LANE_MULTIPLY_MEASURE and TERM_FLOOR_STREAM, such as multiplyChainsAvx2
// and termFloorAvx2. Its vectors are the widest that the flags give, in the
// kernel's own lane vectors (matrix/lanes.h); everything else has internal
// linkage, as in a kernel.
#include "lane_multiplies.h"
#include "matrix/lanes.h"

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
// Vectors multiplied in each round, each a chain of its own: 24, or 12
// where a vector takes two registers (PairedLanes). A multiply waits longer
// for its factor than it takes twelve others to start: with twelve chains
// the multiplier stood idle part of the time (bench/REPORT.md).
// Where there are only sixteen vector registers, some of the chains wait in
// memory, out of the multiplier's way.
constexpr int CHAINS = sizeof(V) == WIDTH * sizeof(std::uint32_t) ? 24 : 12;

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
    forEachUp<0, CHAINS>([&](auto at) QUADRIXEL_INLINED { chains[decltype(at)::value] *= factor; });
  }
  std::uint32_t total = 0;
  for (int c = 0; c < CHAINS; ++c) total += laneTotal(chains[c]);
  *laneMultiplies = CHAINS * WIDTH;
  return total;
}

namespace {

// The floor's stream, in the kernel's proportion of shared products and
// terms: 26 multiplies to 19 terms where a vector is one register, the
// kernel's proportion at order 12 to within 0.02%, and 11 to 8 where a
// vector takes two registers (PairedLanes), 0.5% more a term, so that the
// values stay in SSE2's sixteen registers. Each term is formed and added to
// one of two sums (addTerm, as the kernel adds its terms). A compiler
// schedules a stream as it schedules the kernel, and no one order suits
// every compiler and instruction set, so the stream is written in two, and
// the floor is the faster of them:
//
//   chains  seven chains (three where paired), each multiplied once a round
//           by the round's factor, hidden anew every round: those are the
//           shared products; the terms are products of two chains as the
//           round before left them;
//   fresh   fixed vectors x and four factors f0 .. f3, hidden anew every
//           round: the shared products are x f0, kept by an empty assembly
//           statement, and the terms x f1, x f2 and x f3, so that no
//           product of a round waits on another.
//
// Every value is a variable of its own, so that a compiler keeps them in
// registers as far as the registers go.
constexpr bool ONE_REGISTER = sizeof(V) == WIDTH * sizeof(std::uint32_t);
constexpr int FLOOR_TERMS = ONE_REGISTER ? 19 : 8;

// Keeps the product `shared` from being left out, as a product of the
// kernel that its terms take as a factor: an empty assembly statement that
// takes it where the kernel's barrier takes a term (termBarrier).
template <class T>
QUADRIXEL_ALWAYS_INLINE void keep(T& shared) {
#if defined(__SSE2__)
  if constexpr (IN_ONE_REGISTER<T>) {
    asm volatile("" : "+v"(shared));
    return;
  }
#elif defined(__ARM_NEON)
  if constexpr (IN_ONE_REGISTER<T>) {
    asm volatile("" : "+w"(shared));
    return;
  }
#endif
  asm volatile("" : "+m"(shared));
}
template <int W>
QUADRIXEL_ALWAYS_INLINE void keep(LaneArray<W>& shared) {
  asm volatile("" : "+m"(shared));
}
#if defined(QUADRIXEL_PAIRED_LANES)
QUADRIXEL_ALWAYS_INLINE void keep(PairedLanes& shared) {
  asm volatile("" : "+x"(shared.lanes02), "+x"(shared.lanes13));
}
#endif

std::uint32_t floorOfChains(std::uint32_t seedValue, std::int64_t rounds) {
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
    termBarrier(f);
    if constexpr (ONE_REGISTER) {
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
      d *= f;
      e *= f;
      g *= f;
      h *= f;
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
    a *= f;
    b *= f;
    c *= f;
  }
  return laneTotal(even) + laneTotal(odd) + laneTotal(c) + (ONE_REGISTER ? laneTotal(h) : 0);
}

std::uint32_t floorOfFreshProducts(std::uint32_t seedValue, std::int64_t rounds) {
  V f0, f1, f2, f3;
  seed(f0, seedValue + 1);
  seed(f1, seedValue + 6);
  seed(f2, seedValue + 11);
  seed(f3, seedValue + 16);
  V x0, x1, x2, x3, x4, x5, x6;
  seed(x0, seedValue);
  seed(x1, seedValue + 3);
  seed(x2, seedValue + 9);
  seed(x3, seedValue + 12);
  seed(x4, seedValue + 15);
  seed(x5, seedValue + 18);
  seed(x6, seedValue + 21);
  V even;
  V odd;
  setLanes(even, 0);
  setLanes(odd, 0);
  // The shared product of x, and the first `terms` of its three terms.
  auto products = [&](const V& x, int terms) QUADRIXEL_INLINED {
    V shared = x * f0;
    keep(shared);
    addTerm(x * f1, even);
    if (terms > 1) addTerm(x * f2, odd);
    if (terms > 2) addTerm(x * f3, even);
  };
  for (std::int64_t round = 0; round < rounds; ++round) {
    termBarrier(f0);
    termBarrier(f1);
    termBarrier(f2);
    termBarrier(f3);
    products(x0, 3);
    products(x1, 3);
    products(x2, ONE_REGISTER ? 3 : 2);
    if constexpr (ONE_REGISTER) {
      products(x3, 3);
      products(x4, 3);
      products(x5, 3);
      products(x6, 1);
    }
  }
  return laneTotal(even) + laneTotal(odd);
}

}  // namespace

std::uint32_t TERM_FLOOR_STREAM(std::uint32_t seedValue, std::int64_t rounds, int order,
                                int* laneTerms) {
  *laneTerms = FLOOR_TERMS * WIDTH;
  return order == 0 ? floorOfChains(seedValue, rounds) : floorOfFreshProducts(seedValue, rounds);
}

}  // namespace quadrixel
