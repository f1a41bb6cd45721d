/*
 * Reads console answers a piece at a time straight from an istream, peeking before each take so
 * that the character that stops a number stays unread.
 */
#include "io/console_input.h"

#include "io/digit_runs.h"

namespace quadrixel {

namespace {

using Traits = std::istream::traits_type;

bool isBlank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

ScanStatus scanInteger(std::istream& in, std::int64_t* value) {
  int c = in.peek();
  while (c != Traits::eof() && isBlank(c)) {
    in.get();
    c = in.peek();
  }
  if (c == Traits::eof()) return ScanStatus::kEndOfInput;

  bool negative = false;
  if (c == '+' || c == '-') {
    negative = (c == '-');
    in.get();
    c = in.peek();
    // A sign at the end of the input reports the end, not kNoNumber, and the sign stays consumed.
    if (c == Traits::eof()) return ScanStatus::kEndOfInput;
  }
  // After "-x" the '-' is gone and 'x' is left for the caller.
  if (!isDigit(c)) return ScanStatus::kNoNumber;

  std::int64_t magnitude = 0;
  while (isDigit(c)) {
    magnitude = appendDigit(magnitude, c);
    in.get();
    c = in.peek();
  }
  *value = negative ? -magnitude : magnitude;
  return ScanStatus::kNumber;
}

int readCharacter(std::istream& in) {
  const int c = in.get();
  // Maps the stream's end marker to -1, as getchar does.
  return c == Traits::eof() ? -1 : c;
}

void dropRestOfLine(std::istream& in) {
  for (int c = in.get(); c != Traits::eof() && c != '\n'; c = in.get()) {
  }
}

}  // namespace quadrixel
