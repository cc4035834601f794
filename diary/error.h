#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vitogram {

// A failure of the diary: what() is the exact message for the user, in
// Russian, naming the file concerned. Whatever failed, the diary's file and
// any file the user chose are left as they were before the call.
class DiaryError : public std::runtime_error {
 public:
  explicit DiaryError(const std::string& message) : std::runtime_error(message) {}
};

// A path as a message shows it: «/the/path».
std::string Quoted(const std::filesystem::path& path);

}  // namespace vitogram
