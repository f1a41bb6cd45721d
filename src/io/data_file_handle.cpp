#include "io/data_file_handle.h"

#include <cassert>
#include <filesystem>
#include <system_error>

#ifdef QUADRIXEL_POSIX_FILES
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace quadrixel {

namespace {

// Why nothing could be opened at `path`: only a path at which nothing
// stands is missing; one that is there but could not be opened (no
// permission, a name too long) cannot be read.
FileOpening whyNotOpened(const char* path) {
  std::error_code error;
  if (std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found) {
    return FileOpening::kMissing;
  }
  return FileOpening::kUnreadable;
}

}  // namespace

#ifdef QUADRIXEL_POSIX_FILES

FileOpening DataFileHandle::open(const char* path) {
  assert(path != nullptr && descriptor_ < 0);
  // Neither a named pipe with no writer nor a terminal may hold the opening,
  // or become the program's own terminal. O_NONBLOCK changes nothing in the
  // reads of a regular file, the only kind kept open.
  const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return whyNotOpened(path);
  struct stat info;
  FileOpening opening = FileOpening::kOpened;
  if (fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
    opening = FileOpening::kUnreadable;
  } else if (!S_ISREG(info.st_mode)) {
    opening = FileOpening::kNotRegular;
  }
  if (opening != FileOpening::kOpened) {
    ::close(descriptor);
    return opening;
  }
  descriptor_ = descriptor;
  return FileOpening::kOpened;
}

std::int64_t DataFileHandle::read(char* buffer, std::int64_t capacity) {
  assert(descriptor_ >= 0 && buffer != nullptr && capacity > 0);
  ssize_t got = 0;
  do {
    got = ::read(descriptor_, buffer, static_cast<std::size_t>(capacity));
  } while (got < 0 && errno == EINTR);
  return got < 0 ? -1 : got;
}

bool DataFileHandle::rewind() {
  assert(descriptor_ >= 0);
  return lseek(descriptor_, 0, SEEK_SET) == 0;
}

std::int64_t DataFileHandle::size() const {
  assert(descriptor_ >= 0);
  struct stat info;
  if (fstat(descriptor_, &info) != 0) return -1;
  return info.st_size;
}

void DataFileHandle::close() {
  if (descriptor_ < 0) return;
  ::close(descriptor_);
  descriptor_ = -1;
}

#else  // the standard form

FileOpening DataFileHandle::open(const char* path) {
  assert(path != nullptr && !stream_.is_open());
  std::error_code error;
  const std::filesystem::file_type type = std::filesystem::status(path, error).type();
  if (type == std::filesystem::file_type::not_found) return FileOpening::kMissing;
  if (type != std::filesystem::file_type::regular) {
    // A directory, or a path whose kind could not be told, cannot be read.
    const bool unreadable =
        type == std::filesystem::file_type::directory || type == std::filesystem::file_type::none;
    return unreadable ? FileOpening::kUnreadable : FileOpening::kNotRegular;
  }
  stream_.open(path, std::ios::in);
  if (!stream_.is_open()) return whyNotOpened(path);
  path_ = path;
  return FileOpening::kOpened;
}

std::int64_t DataFileHandle::read(char* buffer, std::int64_t capacity) {
  assert(stream_.is_open() && buffer != nullptr && capacity > 0);
  // A stream in error never reaches its end-of-file state, so the error is
  // tested for on its own.
  std::streamsize got = 0;
  if (stream_.good()) {
    stream_.read(buffer, static_cast<std::streamsize>(capacity));
    got = stream_.gcount();
  }
  if (stream_.bad() || (got == 0 && !stream_.eof())) return -1;
  return got;
}

bool DataFileHandle::rewind() {
  assert(stream_.is_open());
  stream_.clear();
  stream_.seekg(0);
  return !stream_.fail();
}

std::int64_t DataFileHandle::size() const {
  assert(stream_.is_open());
  std::error_code error;
  const std::uintmax_t bytes = std::filesystem::file_size(path_, error);
  return error ? -1 : static_cast<std::int64_t>(bytes);
}

void DataFileHandle::close() {
  if (stream_.is_open()) stream_.close();
  path_ = nullptr;
}

#endif

}  // namespace quadrixel
