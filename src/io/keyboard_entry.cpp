#include "io/keyboard_entry.h"

#include <cassert>

#include "io/console_input.h"
#include "io/spelled_numbers.h"
#include "matrix/matrix_record.h"

namespace quadrixel {

namespace {

// The refusals of a shape beyond the bounds and of an element beyond 32
// bits, each tied to the limits that it spells.
constexpr const char* SHAPE_TOO_LARGE = "No size larger than 12\n";
constexpr const char* ELEMENT_OUT_OF_RANGE = "Type a whole number from -2147483648 to 2147483647\n";
static_assert(spellsNumber(SHAPE_TOO_LARGE, MAX_KEYBOARD_DIM));
static_assert(spellsNumber(ELEMENT_OUT_OF_RANGE, INT32_MIN) &&
              spellsNumber(ELEMENT_OUT_OF_RANGE, INT32_MAX));

enum class ShapeAnswer { kShape, kMalformed, kEndOfInput };

// Reads an answer of the form "%dx%d". The x must follow the row count
// directly; blanks may stand before each count.
ShapeAnswer scanShape(std::istream& in, std::int64_t* rows, std::int64_t* columns) {
  ScanStatus status = scanInteger(in, rows);
  if (status == ScanStatus::kEndOfInput) return ShapeAnswer::kEndOfInput;
  if (status == ScanStatus::kNoNumber) return ShapeAnswer::kMalformed;
  const int x = in.peek();
  if (x == std::istream::traits_type::eof()) return ShapeAnswer::kEndOfInput;
  if (x != 'x') return ShapeAnswer::kMalformed;
  in.get();
  status = scanInteger(in, columns);
  if (status == ScanStatus::kEndOfInput) return ShapeAnswer::kEndOfInput;
  if (status == ScanStatus::kNoNumber) return ShapeAnswer::kMalformed;
  return ShapeAnswer::kShape;
}

// Prints the cue lines for column `column` of a row of `columns` elements.
void printCues(std::int64_t column, std::int64_t columns, std::ostream& out) {
  if (column == 1) out << "first number\n";
  if (column > 1 && column < columns) out << "next number\n";
  if (column == columns) out << "last number\n";
}

// Asks for the shape until an answer lies within the bounds, and leaves it
// in *rows and *columns. Returns false when the input ends first.
bool askForShape(std::istream& in, std::ostream& out, std::int64_t* rows, std::int64_t* columns) {
  for (;;) {
    // "termimates" and the two blanks at the end are the prompt as users
    // have always seen it: keep them exactly, misspelling included.
    out << "Enter size of matrix ROWSxCOLUMNS (0x0 termimates input)  \n";
    const ShapeAnswer answer = scanShape(in, rows, columns);
    if (answer == ShapeAnswer::kEndOfInput) return false;
    if (answer == ShapeAnswer::kMalformed) {
      out << "Size must be typed as ROWSxCOLUMNS, for example 3x3\n";
      dropRestOfLine(in);
      continue;
    }
    readCharacter(in);
    if (*rows > MAX_KEYBOARD_DIM || *columns > MAX_KEYBOARD_DIM) {
      out << SHAPE_TOO_LARGE;
    } else if (*rows < 0 || *columns < 0) {
      out << "No size smaller than 0\n";
    } else {
      return true;
    }
  }
}

// Asks for the element in column `column` of a row of `columns` elements,
// with its cues, until the answer is a 32-bit number, and leaves it in
// *element. Returns false when the input ends first.
bool askForElement(std::int64_t column, std::int64_t columns, std::istream& in, std::ostream& out,
                   std::int32_t* element) {
  printCues(column, columns, out);
  std::int64_t value = 0;
  for (;;) {
    const ScanStatus status = scanInteger(in, &value);
    if (status == ScanStatus::kEndOfInput) return false;
    if (status == ScanStatus::kNumber && fitsInt32(value)) break;
    out << ELEMENT_OUT_OF_RANGE;
    dropRestOfLine(in);
    printCues(column, columns, out);
  }
  readCharacter(in);
  *element = static_cast<std::int32_t>(value);
  return true;
}

}  // namespace

ReadVerdict readMatrixFromKeyboard(std::int32_t* matrix, std::istream& in, std::ostream& out) {
  assert(matrix != nullptr);
  std::int64_t rows = 0;
  std::int64_t columns = 0;
  if (!askForShape(in, out, &rows, &columns)) return ReadVerdict::kEndOfInput;
  matrix[0] = sizeCodeOf(static_cast<std::int32_t>(rows), static_cast<std::int32_t>(columns));
  std::int32_t next = 1;
  for (std::int64_t i = 1; i <= rows; ++i) {
    out << "Prepare to enter " << columns << " numbers in row " << i << '\n';
    for (std::int64_t j = 1; j <= columns; ++j) {
      if (!askForElement(j, columns, in, out, &matrix[next])) return ReadVerdict::kEndOfInput;
      ++next;
    }
  }
  matrix[next] = MATRIX_END;
  return ReadVerdict::kMatrix;
}

}  // namespace quadrixel
