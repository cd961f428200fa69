#include "tools/asset_builder/Mp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace assetbuilder {

namespace {
constexpr int kBitrate = 96;  // kbit/s, mono
}

void writeMp3(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    lame_global_flags* lame = lame_init();
    if (!lame)
        throw std::runtime_error("cannot start the MP3 encoder");
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_in_samplerate(lame, sampleRate);
    lame_set_out_samplerate(lame, sampleRate);
    lame_set_brate(lame, kBitrate);
    lame_set_quality(lame, 2);
    // The Info tag tells decoders the encoder's delay and padding, so they give
    // back exactly the samples encoded (the tune's loop joins without a gap).
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("the MP3 encoder refuses its settings");
    }
    std::vector<unsigned char> out(samples.size() * 5 / 4 + 7200 * 2);
    int size = lame_encode_buffer_ieee_float(lame, samples.data(), samples.data(),
                                             int(samples.size()), out.data(), int(out.size()));
    int tail = size >= 0 ? lame_encode_flush(lame, out.data() + size, int(out.size()) - size) : -1;
    // The stream starts with a placeholder frame of the tag's size; the tag replaces it.
    std::vector<unsigned char> tag(out.size());
    size_t tagSize = size >= 0 && tail >= 0 ? lame_get_lametag_frame(lame, tag.data(), tag.size()) : 0;
    lame_close(lame);
    if (size < 0 || tail < 0 || tagSize > size_t(size + tail))
        throw std::runtime_error("MP3 encoding failed");
    std::copy(tag.begin(), tag.begin() + std::ptrdiff_t(tagSize), out.begin());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    size_t total = size_t(size + tail);
    bool ok = std::fwrite(out.data(), 1, total, file) == total;
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace assetbuilder
