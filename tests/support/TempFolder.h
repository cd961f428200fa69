#pragma once

#include <string>

namespace testsupport {

// Makes a new empty folder under the system's temporary folder, named
// `prefix` and a unique suffix, and returns its path (no "/" at the end); ""
// when it could not be made. The caller removes it.
std::string makeTempFolder(const std::string& prefix);

}  // namespace testsupport
