#pragma once

// Reading a composition file from disk, before anything is made of its lines.

#include <filesystem>
#include <string>

namespace vitogram {

// The whole file as bytes. Throws "File not found", "File access denied", or
// a text naming the file for any other reason it cannot be read (a directory
// or a device in its place, a read error). A file that keeps its size while
// it is read takes its size and a few kilobytes of memory at the most.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace vitogram
