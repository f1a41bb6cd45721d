// Filling a matrix record from what the user types.
//
// The user gives the shape as one answer ROWSxCOLUMNS, at most 12 of each
// and none negative, then every element in turn, each cued by a line. After
// every answer one more character (normally the line end) is read and
// dropped, so numbers of one row may also be typed together on one line.
// An answer that is not of the form asked for (no number where one is due,
// no x right after the rows) or an element beyond 32 bits is refused with a
// line of its own, the rest of that input line is dropped and the same
// question comes again. A shape beyond the bounds is refused as well, but
// only after the one character that follows every answer, and nothing more,
// is dropped: `13x13 5x5` takes 5x5 as the next answer. Those refusals
// belong to the asking and are printed here; how the read ended is handed
// back as a verdict (read_verdict.h): the matrix, or the end of the input
// before the matrix was complete.
#ifndef QUADRIXEL_IO_KEYBOARD_ENTRY_H_
#define QUADRIXEL_IO_KEYBOARD_ENTRY_H_

#include <cstdint>
#include <iostream>

#include "io/read_verdict.h"

namespace quadrixel {

// Reads one matrix from `in` into `matrix`, prompting on `out`: size code,
// elements, then MATRIX_END. Returns kMatrix, the record then in `matrix`
// (the answer 0x0 gives the empty record, size code 0), or kEndOfInput,
// `matrix` then written in part. `matrix` may not be null and must hold at
// least 146 elements (a 12 x 12 record with its marker).
ReadVerdict readMatrixFromKeyboard(std::int32_t* matrix, std::istream& in = std::cin,
                                   std::ostream& out = std::cout);

}  // namespace quadrixel

#endif  // QUADRIXEL_IO_KEYBOARD_ENTRY_H_
