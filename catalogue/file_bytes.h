#pragma once

// Reading a composition file from disk, before anything is made of its lines.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vitogram {

// The failure of reading a file: what() is the message below, Error() the
// system's error number behind it (0 when the file is there but is no
// regular file), for callers that word the failure their own way.
class FileReadError : public std::runtime_error {
 public:
  FileReadError(const std::string& message, int error);
  int Error() const noexcept { return error_; }

 private:
  int error_;
};

// The whole file as bytes. Throws FileReadError: "File not found", "File
// access denied", or a text naming the file for any other reason it cannot be
// read (a directory or a device in its place, a read error). A file that
// keeps its size while it is read takes its size and a few kilobytes of
// memory at the most.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace vitogram
