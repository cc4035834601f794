/*
 * Builds CSV lines field by field and puts finished bytes on disk. Names pass through AppendName
 * to AppendField, which separates and quotes; WriteCsvFile fills a file beside the target and only
 * then replaces the target.
 */
#include "diary/csv.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "diary/files.h"
#include "diary/guarded.h"

namespace vitogram::csv {
namespace {

// Without O_CREAT the file must already exist.
void WriteAll(const std::filesystem::path& file, std::string_view bytes) {
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (descriptor < 0) throw std::system_error(errno, std::generic_category(), file.string());
  while (!bytes.empty()) {
    // May take fewer bytes than asked, so the loop goes on with the rest.
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      // Kept because close may change errno.
      const int error = errno;
      ::close(descriptor);
      throw std::system_error(error, std::generic_category(), file.string());
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  // A write error may surface only here, still before the target is replaced.
  if (::close(descriptor) != 0) {
    throw std::system_error(errno, std::generic_category(), file.string());
  }
}

}  // namespace

void AppendField(Line& line, std::string_view field) {
  // A flag, since the text stays empty after an empty first field: "" and "a" give ";a".
  if (line.started) line.text += ';';
  line.started = true;
  std::string& text = line.text;
  if (field.find_first_of(",;\t\"\r\n") == std::string_view::npos) {
    text += field;
    return;
  }
  text += '"';
  for (const char c : field) {
    if (c == '"') text += '"';
    text += c;
  }
  text += '"';
}

void AppendName(Line& line, std::string_view name) {
  if (!name.empty() && kFormulaStarts.find(name.front()) != std::string_view::npos) {
    // The apostrophe goes inside any quotes: =a;b becomes "'=a;b".
    AppendField(line, "'" + std::string(name));
  } else {
    AppendField(line, name);
  }
}

void WriteCsvFile(const std::filesystem::path& target, std::string_view bytes) {
  Guarded("Не удалось записать файл", target, [&] {
    FileBeside file(target);
    WriteAll(file.path(), bytes);
    file.ReplaceTarget();
  });
}

}  // namespace vitogram::csv
