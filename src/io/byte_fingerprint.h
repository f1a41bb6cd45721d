// A fingerprint of a run of bytes, by which the data file reader tells
// whether the file it reads again holds the bytes that it listed, without
// keeping them: memory stays the same whatever the file's size.
//
// The fingerprint is the count of the bytes and their polynomial hash
// modulo the prime FINGERPRINT_PRIME, 2^61 - 1, at a base drawn at random
// when the reader starts: the hash of bytes b[0] .. b[n-1] is
// b[0] * base^(n-1) + ... + b[n-1], modulo the prime. Two different runs of
// the same count n have the same hash for at most n - 1 of the bases, the
// roots of their difference, a polynomial of degree below n that is not 0.
// As the base is drawn afresh each time the reader starts, and kept for both
// of its readings of the file, no file can be written ahead to match
// another: for a file of a gigabyte, the chance that a change goes unseen is
// below one in two thousand million.
#ifndef QUADRIXEL_IO_BYTE_FINGERPRINT_H_
#define QUADRIXEL_IO_BYTE_FINGERPRINT_H_

#include <cstddef>
#include <cstdint>

namespace quadrixel {

// The modulus of the hash, 2^61 - 1, a prime.
inline constexpr std::uint64_t FINGERPRINT_PRIME = (std::uint64_t{1} << 61) - 1;

// The fingerprint of the bytes folded into it so far; {0, 0} for none.
struct ByteFingerprint {
  std::uint64_t hash = 0;   // below FINGERPRINT_PRIME
  std::uint64_t bytes = 0;  // how many were folded

  friend bool operator==(const ByteFingerprint&, const ByteFingerprint&) = default;
};

// Draws a base from the system's source of random numbers, uniformly from
// 2 .. FINGERPRINT_PRIME - 1.
std::uint64_t drawFingerprintBase();

// Folds the `count` bytes at `data`, in order, into `fingerprint` at `base`.
// Requires base < FINGERPRINT_PRIME, and data != nullptr when count > 0.
void foldBytes(ByteFingerprint& fingerprint, std::uint64_t base, const char* data,
               std::size_t count);

}  // namespace quadrixel

#endif  // QUADRIXEL_IO_BYTE_FINGERPRINT_H_
