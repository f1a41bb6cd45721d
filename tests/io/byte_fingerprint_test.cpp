#include "io/byte_fingerprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quadrixel {

namespace {

using namespace std::string_literals;

// a * b modulo the prime, by doubling and adding one bit of b at a time:
// slow, and plain enough to be seen right.
std::uint64_t referenceProduct(std::uint64_t a, std::uint64_t b) {
  std::uint64_t product = 0;
  for (int bit = 63; bit >= 0; --bit) {
    product = product * 2 % FINGERPRINT_PRIME;
    if ((b >> bit) & 1) product = (product + a) % FINGERPRINT_PRIME;
  }
  return product;
}

// The hash as the header defines it, by Horner's rule.
std::uint64_t referenceHash(std::uint64_t base, const std::string& bytes) {
  std::uint64_t hash = 0;
  for (const char c : bytes) {
    hash = (referenceProduct(hash, base) + static_cast<unsigned char>(c)) % FINGERPRINT_PRIME;
  }
  return hash;
}

TEST(ByteFingerprint, IsThePolynomialModuloThePrime) {
  // Bases drawn lie in 2 .. the prime - 1 and are drawn from all of its
  // bits: that eight of them all lie below 2^40 has a chance of 2^-168.
  std::uint64_t drawn[8];
  std::uint64_t highest = 0;
  for (std::uint64_t& base : drawn) {
    base = drawFingerprintBase();
    EXPECT_GE(base, 2u);
    EXPECT_LT(base, FINGERPRINT_PRIME);
    highest = std::max(highest, base);
  }
  EXPECT_GT(highest, std::uint64_t{1} << 40) << "the base is drawn from too few bits";

  // Bases that reach every part of the product: the least, the greatest
  // (-1 modulo the prime), one with bits in each half, and those drawn.
  const std::uint64_t bases[] = {2, FINGERPRINT_PRIME - 1, 0x1ABC'DEF0'1234'5678, drawn[0],
                                 drawn[1]};
  const std::string texts[] = {"", "[M101 5]\n", "\0\0\1"s, std::string(300, '\xFF')};
  for (const std::uint64_t base : bases) {
    for (const std::string& text : texts) {
      ByteFingerprint whole;
      foldBytes(whole, base, text.data(), text.size());
      EXPECT_EQ(whole.hash, referenceHash(base, text)) << base << ", " << text.size() << " bytes";
      EXPECT_EQ(whole.bytes, text.size());
    }
  }
}

}  // namespace

}  // namespace quadrixel
