// Picking a matrix out of the data file.
//
// The data file is free text with bracketed entries: an entry runs from a
// '[' to the first ']' after it, and the character right after the '['
// tells its kind; 'M' or 'm' marks matrix data, a size code (rows * 100 +
// columns) followed by the elements. The reader lists every entry under its
// number, asks the user for one and parses the chosen matrix entry.
//
// The file is streamed, never held: the listing reads it once from the
// start, in fixed-size chunks, and so does the reading of the chosen entry,
// so time is linear in the file's size and memory does not grow with it.
// Only the chosen entry is copied, and its body may hold at most 1000
// characters. Only a regular file is read (data_file_handle.h): anything
// else, which cannot be read twice from its start, is refused before a
// single entry is listed, so no data file can hold the program in its
// opening or be listed without end, but for a regular file that grows
// without end, whose listing follows it.
//
// The entry read is the entry listed, byte for byte, or none. Both readings
// fold every byte of the file into a fingerprint (byte_fingerprint.h), and
// the second reads on past the chosen entry to the end of the file: a file
// whose bytes differ in any way from those listed, before the chosen entry,
// within it or after it, is refused as changed since it was listed. A
// change that the listing itself sees, a file whose size when the listing
// ends is not the one that it had when the listing began, is refused as a
// change there and then. The file is held open from the listing until the
// entry is read, so a file put in its place under its name meanwhile is not
// read: the entry comes from the file that was listed.
//
// The reader prints its asking alone: the listing, the prompt and, before
// the prompt comes again, the range of the numbers listed. How the read
// ended it hands back as a verdict (read_verdict.h), which the dialogue
// words. The file is closed before the reader returns, on every road.
#ifndef QUADRIXEL_IO_DATA_FILE_READER_H_
#define QUADRIXEL_IO_DATA_FILE_READER_H_

#include <cstdint>
#include <iostream>

#include "io/read_verdict.h"

namespace quadrixel {

// The data file that the program reads when its command line names none,
// looked for in the current directory.
inline constexpr const char* DATA_FILE_NAME = "MatrixDataFile2.txt";

// Most characters in the body of a matrix entry (after its marker, before
// its ']') that the reader accepts.
inline constexpr int ENTRY_BODY_CHARS = 1000;

// Lists the entries of the data file at `path` on `out`, reads the user's
// choice from `in` and parses the chosen matrix entry into `matrix`.
// Returns kMatrix, the record then in `matrix` (a size code of 0 included),
// or why no matrix was read, `matrix` then untouched. `path` may not be
// null; `matrix` must hold MATRIX_BUFFER_INTS elements.
ReadVerdict readMatrixFromFile(std::int32_t* matrix, std::istream& in = std::cin,
                               std::ostream& out = std::cout, const char* path = DATA_FILE_NAME);

}  // namespace quadrixel

#endif  // QUADRIXEL_IO_DATA_FILE_READER_H_
