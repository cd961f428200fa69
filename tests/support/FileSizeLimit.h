#pragma once

#include <sys/resource.h>

namespace testsupport {

// While it lives, no file of this process may grow past `bytes`: to the code
// under test that is a full disk (write() fails with EFBIG; the signal that
// would otherwise end the process is ignored).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace testsupport
