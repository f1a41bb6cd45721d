// The data file as the reader (data_file_reader.h) opens, reads, rewinds
// and closes it: the one place where the program meets the system's files,
// so that the reader itself stays free of any platform.
//
// Only a regular file is opened. The reader reads the file twice from its
// start, and anything else, a named pipe, a socket or a device, cannot be
// read again, may never end (/dev/zero) or may hold the program for ever in
// the opening itself (a named pipe with no writer). Where the build finds
// the POSIX calls (the check QUADRIXEL_POSIX_FILES in CMakeLists.txt), the
// kind is asked of the file opened, not of its path, so that a file put
// under the name between a look and the opening cannot hold the program:
// the file is opened without waiting (O_NONBLOCK, O_NOCTTY), asked its kind
// (fstat) and closed at once unless it is regular, and read by read(2). The
// standard form, for systems without those calls (Windows), asks
// std::filesystem for the kind of what stands at the path and then opens it
// as a text std::ifstream, which on Windows reads a CRLF line end as LF;
// there a file swapped in between the look and the opening is not seen.
//
// A handle holds at most one open file, which it closes when it ends.
#ifndef QUADRIXEL_IO_DATA_FILE_HANDLE_H_
#define QUADRIXEL_IO_DATA_FILE_HANDLE_H_

#include <cstdint>

#ifndef QUADRIXEL_POSIX_FILES
#include <fstream>
#endif

namespace quadrixel {

// How an opening ended.
enum class FileOpening {
  kOpened,      // a regular file, now open
  kMissing,     // nothing stands at the path
  kUnreadable,  // a directory, or a file that could not be opened
  kNotRegular,  // a named pipe, a socket, a device: anything else
};

class DataFileHandle {
 public:
  DataFileHandle() = default;
  DataFileHandle(const DataFileHandle&) = delete;
  DataFileHandle& operator=(const DataFileHandle&) = delete;
  ~DataFileHandle() { close(); }

  // Opens the file at `path` for reading when it is a regular file, and
  // says how the opening ended. `path` may not be null and must stay valid
  // while the file is open; the handle must hold no open file.
  FileOpening open(const char* path);

  // Reads up to `capacity` characters of the open file into `buffer`, from
  // where the last read ended. Returns how many, 0 at the end of the file, or
  // -1 when the read failed. Requires an open file and capacity > 0.
  std::int64_t read(char* buffer, std::int64_t capacity);

  // Goes back to the start of the open file. Returns false when it cannot.
  bool rewind();

  // The open file's size in bytes as the system reports it now, or -1 when
  // it cannot be told.
  std::int64_t size() const;

  // Closes the open file, if there is one.
  void close();

 private:
#ifdef QUADRIXEL_POSIX_FILES
  int descriptor_ = -1;
#else
  std::ifstream stream_;
  const char* path_ = nullptr;
#endif
};

}  // namespace quadrixel

#endif  // QUADRIXEL_IO_DATA_FILE_HANDLE_H_
