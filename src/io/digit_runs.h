// Runs of decimal digits, as both readers of numbers take them: the
// console's answers (console_input.h) and the entries of the data file
// (entry_parser.h). A run of any length is read whole; its value
// stops growing at DIGIT_RUN_CEILING, beyond every value that a 32-bit
// integer holds, so that a reader can tell a number that does not fit from
// one that does without its arithmetic ever overflowing.
#ifndef QUADRIXEL_IO_DIGIT_RUNS_H_
#define QUADRIXEL_IO_DIGIT_RUNS_H_

#include <cassert>
#include <cstdint>

namespace quadrixel {

// The value at which a digit run stops growing.
inline constexpr std::int64_t DIGIT_RUN_CEILING = 10'000'000'000;

// True when `c` is one of the decimal digits '0' .. '9'.
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Returns `value` followed by the digit `c`, held at DIGIT_RUN_CEILING.
// Requires 0 <= value <= DIGIT_RUN_CEILING and isDigit(c).
inline std::int64_t appendDigit(std::int64_t value, int c) {
  assert(value >= 0 && value <= DIGIT_RUN_CEILING && isDigit(c));
  const std::int64_t grown = value * 10 + (c - '0');
  return grown < DIGIT_RUN_CEILING ? grown : DIGIT_RUN_CEILING;
}

}  // namespace quadrixel

#endif  // QUADRIXEL_IO_DIGIT_RUNS_H_
