// A disk with no room left, for the whole test process while one of these lives: no file may be written at
// all (the file-size limit is zero), so every SQLite commit fails as it does when the disk fills, while
// every read goes on. The signal such a write raises is ignored for the time, and both are put back after.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace tavro::test {

class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &before_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = before_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FullDisk(const FullDisk &) = delete;
  FullDisk &operator=(const FullDisk &) = delete;

 private:
  rlimit before_{};
  void (*previousHandler_)(int) = SIG_DFL;
};

}  // namespace tavro::test
