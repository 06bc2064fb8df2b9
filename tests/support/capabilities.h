#pragma once
// Takes away the effective rights to read, search and write any folder (root's), so that a
// folder with its permissions cleared cannot be listed or written, as for any other user.
// The capabilities are the calling thread's; the destructor gives them back.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

class NoReadOverride {
 public:
  NoReadOverride() {
    ok_ = ::syscall(SYS_capget, &header_, saved_) == 0;
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    ok_ = ok_ && ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~NoReadOverride() { ::syscall(SYS_capset, &header_, saved_); }
  NoReadOverride(const NoReadOverride&) = delete;
  NoReadOverride& operator=(const NoReadOverride&) = delete;
  bool ok() const { return ok_; }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool ok_ = false;
};

}  // namespace testsupport
