#pragma once

#include <string>

namespace engine {

// Opens an https:// address in the system's web browser; false (with a log line)
// for any other kind of address or when the system cannot open it.
bool openInBrowser(const std::string& url);

}  // namespace engine
