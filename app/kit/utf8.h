#pragma once

// The core speaks UTF-8; the screen takes QString.

#include <string_view>

#include <QString>

namespace vitogram {

inline QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace vitogram
