// The numbers that a message spells out in its text, tied to the constants
// that they stand for: a static_assert beside a message whose text writes a
// limit in digits checks, when the program is built, that the text still
// spells the constant's value, so that a limit changed in its constant alone
// stops the build instead of leaving a message that names the old one.
#ifndef QUADRIXEL_IO_SPELLED_NUMBERS_H_
#define QUADRIXEL_IO_SPELLED_NUMBERS_H_

#include <cstdint>
#include <string_view>

#include "io/digit_runs.h"

namespace quadrixel {

// True when `text` spells `value` in decimal as a number of its own: its
// digits, led by '-' when it is negative, with no digit right before or
// after them and, for a value of 0 or more, no '-' right before them.
constexpr bool spellsNumber(std::string_view text, std::int64_t value) {
  char spelled[21] = {};  // the sign and the 19 digits of any 64-bit value
  int length = 0;
  std::uint64_t rest =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    spelled[length++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  if (value < 0) spelled[length++] = '-';
  for (int low = 0, high = length - 1; low < high; ++low, --high) {
    const char swapped = spelled[low];
    spelled[low] = spelled[high];
    spelled[high] = swapped;
  }
  const std::string_view number(spelled, static_cast<std::size_t>(length));
  for (std::size_t at = text.find(number); at != std::string_view::npos;
       at = text.find(number, at + 1)) {
    const std::size_t end = at + number.size();
    const bool joinedBefore = at > 0 && (isDigit(text[at - 1]) || text[at - 1] == '-');
    const bool joinedAfter = end < text.size() && isDigit(text[end]);
    if (!joinedBefore && !joinedAfter) return true;
  }
  return false;
}

// What it tells apart: a number of its own from one inside a longer run of
// digits or after a sign.
static_assert(spellsNumber("larger than 12x12", 12) && !spellsNumber("of 999 entries", 99));
static_assert(spellsNumber("below -2147483648", INT32_MIN) &&
              !spellsNumber("below -2147483648", 2147483648));

}  // namespace quadrixel

#endif  // QUADRIXEL_IO_SPELLED_NUMBERS_H_
