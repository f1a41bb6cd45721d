// The full 128-bit product of two 64-bit words, in standard C++ alone, the
// same on every target: the one wide multiply of the program, on which the
// modular arithmetic of the range check (exact_range.cpp) and of the data
// file's fingerprint (byte_fingerprint.cpp) is built. It may be evaluated
// when the program is compiled.
#ifndef QUADRIXEL_MATRIX_WIDE_PRODUCT_H_
#define QUADRIXEL_MATRIX_WIDE_PRODUCT_H_

#include <cstdint>

namespace quadrixel {

// A 128-bit value, high * 2^64 + low.
struct WideProduct {
  std::uint64_t high;
  std::uint64_t low;
};

// Returns a * b, from the four products of their 32-bit halves.
constexpr WideProduct multiplyWide(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t LOW = 0xFFFFFFFF;
  const std::uint64_t lowLow = (a & LOW) * (b & LOW);
  const std::uint64_t highLow = (a >> 32) * (b & LOW);
  const std::uint64_t lowHigh = (a & LOW) * (b >> 32);
  const std::uint64_t highHigh = (a >> 32) * (b >> 32);
  // Bits 32 and up of the three terms that reach bit 32: each term is below
  // 2^32, so their sum cannot wrap; its bits 32 and up carry into the high word.
  const std::uint64_t middle = (lowLow >> 32) + (highLow & LOW) + (lowHigh & LOW);
  return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & LOW)};
}

}  // namespace quadrixel

#endif  // QUADRIXEL_MATRIX_WIDE_PRODUCT_H_
