/*
 * Checks the pixel buffer, encodes it in memory and then hands the bytes to the atomic writer, so
 * a failed encode does not touch the file.
 */
#include "engine/render/PngFile.h"

#include "engine/render/ImageEncoder.h"
#include "engine/storage/AtomicFile.h"

namespace engine {

std::string writePngFile(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                         int height, mode_t mode) {
    // The encoder gets a bare pointer, so the buffer's length must match the stated size here.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return "encode: the picture has no pixels";
    std::vector<uint8_t> png;
    std::string error;
    if (!detail::imageEncoder().encodePng(rgba.data(), width, height, png, error))
        return "encode: " + error;
    return writeFileAtomically(path, png.data(), png.size(), mode);
}

}  // namespace engine
