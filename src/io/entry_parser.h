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
// that breaks a limit of the record is refused, with the reason.
#ifndef QUADRIXEL_IO_ENTRY_PARSER_H_
#define QUADRIXEL_IO_ENTRY_PARSER_H_

#include <cstdint>

namespace quadrixel {

enum class EntryParse {
  kMatrix,         // the record holds the matrix and MATRIX_END
  kTooFewNumbers,  // no size code, or fewer numbers than it calls for
  kTooLarge,       // more entries than MATRIX_MAX_ENTRIES
  kTooManyRows,    // more rows than MATRIX_MAX_ENTRIES, with no columns
  kNumberAbove,    // the size code or a number above 2147483647
  kNumberBelow,    // a number below -2147483648
};

// Parses the `length` characters of `body` into `record`: the size code,
// the numbers, then MATRIX_END. `record` must hold MATRIX_BUFFER_INTS
// elements; it is written in part even when the body is refused.
EntryParse parseMatrixEntry(const char* body, int length, std::int32_t* record);

}  // namespace quadrixel

#endif  // QUADRIXEL_IO_ENTRY_PARSER_H_
