#pragma once

// Reading a file that may not be read, in tests that may run as root.

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace vitogram::test {

// Takes the rights of the unprivileged user "nobody" while it lives, where the
// process runs as root, which reads every file; elsewhere it changes nothing.
// Only the effective user and group change, so that root's come back after.
class RightsOfNobody {
 public:
  RightsOfNobody() {
    if (!root_) return;
    if (::setegid(kNobodyGroup) != 0 || ::seteuid(kNobody) != 0) error_ = std::strerror(errno);
  }
  ~RightsOfNobody() {
    if (!root_) return;
    EXPECT_EQ(::seteuid(0), 0) << std::strerror(errno);
    EXPECT_EQ(::setegid(0), 0) << std::strerror(errno);
  }
  RightsOfNobody(const RightsOfNobody&) = delete;
  RightsOfNobody& operator=(const RightsOfNobody&) = delete;

  // Empty once taken, or where there was nothing to take.
  const std::string& error() const { return error_; }

 private:
  // The user and group that own nothing, by the kernel's convention.
  static constexpr uid_t kNobody = 65534;
  static constexpr gid_t kNobodyGroup = 65534;
  const bool root_ = ::geteuid() == 0;
  std::string error_;
};

}  // namespace vitogram::test
