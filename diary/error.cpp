/*
 * Wraps a path in guillemets for messages, its own characters left unescaped.
 */
#include "diary/error.h"

namespace vitogram {

std::string Quoted(const std::filesystem::path& path) {
  return "«" + path.string() + "»";
}

}  // namespace vitogram
