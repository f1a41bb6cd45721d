// Parsing the body of a matrix entry of the data file into a matrix record.
//
// The body is what stands after an entry's marker and before its ']'
// (data_file_reader.h): the size code rows * 100 + columns, then rows *
// columns numbers, then anything, which is ignored. Every character that is
// not a digit separates numbers, blanks, commas and letters alike, and a
// number is negative exactly when a '-' stands right before its digits: "3-4"
// is 3 and -4, "--5" is -5, "+7" is 7, and no sign is taken before the size
// code. That is the data file's own format, not the console's "%d"
// (console_input.h); only the digits are read alike (digit_runs.h). A body
// that breaks a limit of the record is refused, with the reason as a
// verdict of the data file reader (read_verdict.h).
#ifndef QUADRIXEL_IO_ENTRY_PARSER_H_
#define QUADRIXEL_IO_ENTRY_PARSER_H_

#include <cstdint>

#include "io/read_verdict.h"
#include "matrix/matrix_record.h"

namespace quadrixel {

// Most rows of a matrix entry, as many as a record has room for elements:
// only a matrix of no columns could have more, and each of its rows would
// be printed as an empty line.
inline constexpr std::int64_t ENTRY_ROWS_MAX = MATRIX_MAX_ELEMENTS;

// Parses the `length` characters of `body` into `record`: the size code,
// the numbers, then MATRIX_END. Returns kMatrix, or the limit broken:
// kTooFewNumbers, kTooLarge, kTooManyRows, kNumberAbove or kNumberBelow.
// `record` must hold MATRIX_BUFFER_INTS elements; it is written in part
// even when the body is refused.
ReadVerdict parseMatrixEntry(const char* body, int length, std::int32_t* record);

}  // namespace quadrixel

#endif  // QUADRIXEL_IO_ENTRY_PARSER_H_
