#include "io/byte_fingerprint.h"

#include <gtest/gtest.h>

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
  const std::uint64_t drawn[] = {drawFingerprintBase(), drawFingerprintBase()};
  for (const std::uint64_t base : drawn) {
    EXPECT_GE(base, 2u);
    EXPECT_LT(base, FINGERPRINT_PRIME);
  }
  EXPECT_NE(drawn[0], drawn[1]) << "the base is not drawn afresh";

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
