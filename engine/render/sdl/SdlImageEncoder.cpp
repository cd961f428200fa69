/*
 * Encodes RGBA pixels as PNG into a byte vector by giving SDL_image a stream of its own callbacks.
 * encodePng wraps the pixels in a surface and connects the callbacks, through which SDL_image
 * writes and finally closes the stream. They share a MemoryStream on encodePng's stack, so the
 * stream must not outlive that call.
 */
#include "engine/render/sdl/SdlImageEncoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine::detail {

namespace {

// An SDL stream that writes into a byte vector (SDL has none that grows).
struct MemoryStream {
    // The caller's output vector, not owned.
    std::vector<uint8_t>* bytes;
    // Where the next write lands; a seek can move it back or past the end.
    size_t position = 0;
};

MemoryStream& streamOf(SDL_RWops* ops) {
    // encodePng stores this pointer before SDL_image sees the stream, so no callback finds it
    // unset.
    return *static_cast<MemoryStream*>(ops->hidden.unknown.data1);
}

Sint64 streamSize(SDL_RWops* ops) {
    return static_cast<Sint64>(streamOf(ops).bytes->size());
}

Sint64 streamSeek(SDL_RWops* ops, Sint64 offset, int whence) {
    MemoryStream& stream = streamOf(ops);
    // Any other whence counts from the end: with 10 bytes written, an offset of -4 gives position
    // 6.
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(stream.position)
                                          : static_cast<Sint64>(stream.bytes->size());
    if (base + offset < 0)
        return SDL_SetError("seek before the start");
    stream.position = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(stream.position);
}

size_t streamRead(SDL_RWops*, void*, size_t, size_t) {
    SDL_SetError("the stream is write-only");
    return 0;
}

size_t streamWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
    MemoryStream& stream = streamOf(ops);
    size_t length = size * count;
    // Writing after a seek back overwrites in place, and only the excess grows the vector: 4 bytes
    // at position 8 of 10 make it 12 long. A gap left by seeking past the end is filled with
    // zeros.
    if (stream.bytes->size() < stream.position + length)
        stream.bytes->resize(stream.position + length);
    std::memcpy(stream.bytes->data() + stream.position, data, length);
    stream.position += length;
    // SDL expects the number of items written, not of bytes.
    return count;
}

int streamClose(SDL_RWops* ops) {
    // Frees the SDL_RWops only; the MemoryStream and the vector belong to encodePng and its
    // caller.
    SDL_FreeRW(ops);
    return 0;
}

}  // namespace

SdlImageEncoder::SdlImageEncoder() {
    IMG_Init(IMG_INIT_PNG);
}

bool SdlImageEncoder::encodePng(const uint8_t* rgba, int width, int height,
                                std::vector<uint8_t>& png, std::string& error) {
    png.clear();
    // SDL only reads the pixels; the surface borrows them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_ABGR8888);
    // Allocated only once the surface exists, so the one null check below covers both failures.
    SDL_RWops* ops = surface ? SDL_AllocRW() : nullptr;
    if (!ops) {
        error = SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    MemoryStream stream{&png};
    ops->size = streamSize;
    ops->seek = streamSeek;
    ops->read = streamRead;
    ops->write = streamWrite;
    ops->close = streamClose;
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->hidden.unknown.data1 = &stream;
    // The 1 hands closing to SDL_image, which ends in streamClose, so ops must not be freed here.
    // An encode that wrote nothing counts as failed; after a failure png may hold part of a file.
    bool ok = IMG_SavePNG_RW(surface, ops, 1) == 0 && !png.empty();
    if (!ok)
        error = std::string("PNG encoding failed: ") + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

ImageEncoder& imageEncoder() {
    // Built on the first call, which therefore starts PNG support and belongs on the main thread.
    static SdlImageEncoder encoder;
    return encoder;
}

}  // namespace engine::detail
