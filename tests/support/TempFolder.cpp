/*
 * Builds a name pattern in the system's temporary folder and lets mkdtemp replace the X's in
 * place, so the pattern itself becomes the result.
 */
#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace testsupport {

std::string makeTempFolder(const std::string& prefix) {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / (prefix + "-XXXXXX")).string();
    if (error)
        return "";
    // A prefix may contain a "/", and mkdtemp creates just the last part.
    std::filesystem::create_directories(std::filesystem::path(pattern).parent_path(), error);
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

}  // namespace testsupport
