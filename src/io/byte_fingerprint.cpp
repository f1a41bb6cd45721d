#include "io/byte_fingerprint.h"

#include <cassert>
#include <random>

#include "matrix/wide_product.h"

namespace quadrixel {

namespace {

constexpr std::uint64_t LOW_32_BITS = 0xFFFF'FFFF;

// Returns `value` modulo FINGERPRINT_PRIME, for any value below 2^64: as
// 2^61 is 1 modulo the prime, the bits from 61 on count as ones.
std::uint64_t reduce(std::uint64_t value) {
  const std::uint64_t folded = (value & FINGERPRINT_PRIME) + (value >> 61);
  return folded >= FINGERPRINT_PRIME ? folded - FINGERPRINT_PRIME : folded;
}

// Returns a * b modulo FINGERPRINT_PRIME, for a and b below it: the full
// product, below 2^122, is brought down by 2^64 = 8 and 2^61 = 1 modulo the
// prime, its high word to below 2^61 and its low word to below 2^61 + 8, so
// that their sum stays below 2^63.
std::uint64_t multiply(std::uint64_t a, std::uint64_t b) {
  const WideProduct product = multiplyWide(a, b);
  return reduce((product.high << 3) + (product.low >> 61) + (product.low & FINGERPRINT_PRIME));
}

}  // namespace

std::uint64_t drawFingerprintBase() {
  std::random_device source;
  std::uint64_t bits = 0;
  // Two draws of 32 bits, random_device's unsigned int on every target.
  for (int half = 0; half < 2; ++half) bits = (bits << 32) | (source() & LOW_32_BITS);
  return 2 + bits % (FINGERPRINT_PRIME - 2);
}

void foldBytes(ByteFingerprint& fingerprint, std::uint64_t base, const char* data,
               std::size_t count) {
  assert(base < FINGERPRINT_PRIME && (data != nullptr || count == 0));
  std::uint64_t hash = fingerprint.hash;
  for (std::size_t i = 0; i < count; ++i) {
    hash = reduce(multiply(hash, base) + static_cast<unsigned char>(data[i]));
  }
  fingerprint.hash = hash;
  fingerprint.bytes += count;
}

}  // namespace quadrixel
