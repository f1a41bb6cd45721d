#include "io/entry_parser.h"

#include <cassert>

#include "io/digit_runs.h"
#include "matrix/matrix_record.h"

namespace quadrixel {

namespace {

// Finds the next run of digits in body[*at .. length) and reads it into
// *magnitude, held at DIGIT_RUN_CEILING at most; *negative tells whether a
// '-' stands right before the run. *at moves past the run. Returns false,
// with *at at `length`, when no digit is left.
bool nextDigitRun(const char* body, int length, int* at, std::int64_t* magnitude, bool* negative) {
  while (*at < length && !isDigit(body[*at])) ++*at;
  if (*at == length) return false;
  *negative = *at > 0 && body[*at - 1] == '-';
  std::int64_t value = 0;
  while (*at < length && isDigit(body[*at])) {
    value = appendDigit(value, body[*at]);
    ++*at;
  }
  *magnitude = value;
  return true;
}

}  // namespace

ReadVerdict parseMatrixEntry(const char* body, int length, std::int32_t* record) {
  assert(body != nullptr && length >= 0 && record != nullptr);
  int at = 0;
  std::int64_t code = 0;
  bool negative = false;
  if (!nextDigitRun(body, length, &at, &code, &negative)) return ReadVerdict::kTooFewNumbers;
  if (code > INT32_MAX) return ReadVerdict::kNumberAbove;
  const std::int64_t rows = code / 100;
  const std::int64_t elements = rows * (code % 100);
  if (elements > MATRIX_MAX_ELEMENTS) return ReadVerdict::kTooLarge;
  if (rows > ENTRY_ROWS_MAX) return ReadVerdict::kTooManyRows;

  record[0] = static_cast<std::int32_t>(code);
  for (std::int64_t i = 1; i <= elements; ++i) {
    std::int64_t magnitude = 0;
    if (!nextDigitRun(body, length, &at, &magnitude, &negative)) {
      return ReadVerdict::kTooFewNumbers;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return ReadVerdict::kNumberAbove;
    if (value < INT32_MIN) return ReadVerdict::kNumberBelow;
    record[i] = static_cast<std::int32_t>(value);
  }
  record[elements + 1] = MATRIX_END;
  return ReadVerdict::kMatrix;
}

}  // namespace quadrixel
