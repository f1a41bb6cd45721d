// How a read of a matrix ended: with the matrix, or with the reason why
// there is none.
//
// The readers, the keyboard entry (keyboard_entry.h) and the data file
// reader (data_file_reader.h), print what belongs to their asking (the
// prompts, the listing, a reply refused before its question comes again) and
// hand back how the read ended as one of these values. They word none of
// them: the dialogue prints the line of each (inverse_dialogue.cpp), beside
// the lines of the report's verdicts.
#ifndef QUADRIXEL_IO_READ_VERDICT_H_
#define QUADRIXEL_IO_READ_VERDICT_H_

namespace quadrixel {

enum class ReadVerdict {
  kMatrix,      // the caller's record holds the matrix read
  kEndOfInput,  // the input ended before a matrix was read
  kNoneChosen,  // the choice 0: no entry of the data file is read
  // The data file as a whole.
  kFileMissing,       // nothing is there at its path
  kFileUnreadable,    // a directory, or it could not be opened, read or read again
  kFileNotRegular,    // a named pipe, a device or a socket, which cannot be read twice
  kFileChanged,       // it changed under the listing, or its bytes when read
                      // again differ from those listed
  kNoClosingBracket,  // an entry runs to the end of the file
  // The chosen entry.
  kNotMatrixEntry,  // not marked 'M' or 'm'
  kBodyTooLong,     // more than ENTRY_BODY_CHARS characters in its body
  kTooFewNumbers,   // no size code, or fewer numbers than it calls for
  kTooLarge,        // more elements than MATRIX_MAX_ELEMENTS
  kTooManyRows,     // more rows than ENTRY_ROWS_MAX, with no columns
  kNumberAbove,     // the size code or a number above 2147483647
  kNumberBelow,     // a number below -2147483648
};

}  // namespace quadrixel

#endif  // QUADRIXEL_IO_READ_VERDICT_H_
