/*
 * Turns a text or a hint picture's path into the name of a voice file and plays it. Both ways end
 * in play, which remembers the effect id so the next line can stop this one, and passes it on to
 * duck the music.
 */
#include "core/Voice.h"

#include <cctype>

#include "core/MusicDucking.h"
#include "core/SoundEffect.h"
#include "engine/audio/AudioEngine.h"

namespace {

// The effect id of the line that spoke last (0 when none).
unsigned speaking_ = 0;

}  // namespace

std::string Voice::fileFor(const std::string& text) {
    std::string words;
    // A gap is written only before the next letter or digit, so a run of other characters gives
    // one '_' and none stands at either end: "Don't stop!" becomes "don_t_stop".
    bool gap = false;
    // Unsigned, because isalnum and tolower are undefined for negative values.
    for (unsigned char c : text) {
        if (std::isalnum(c)) {
            if (gap && !words.empty())
                words += '_';
            words += static_cast<char>(std::tolower(c));
            gap = false;
        } else {
            gap = true;
        }
    }
    return words.empty() ? "" : "voice/" + words + ".mp3";
}

std::string Voice::fileForHint(const std::string& picture) {
    size_t slash = picture.find_last_of('/');
    std::string name = slash == std::string::npos ? picture : picture.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return fileFor(dot == std::string::npos ? name : name.substr(0, dot));
}

void Voice::say(const std::string& text) {
    play(fileFor(text));
}

void Voice::sayHint(const std::string& picture) {
    play(fileForHint(picture));
}

void Voice::play(const std::string& file) {
    if (file.empty())
        return;
    // One line at a time: a new one cuts off the line still speaking.
    if (speaking_)
        engine::AudioEngine::getInstance()->stopEffect(speaking_);
    // An id of 0 leaves nothing to stop next time, and lineStarted ignores it.
    speaking_ = engine::AudioEngine::getInstance()->playSpeech(file);
    MusicDucking::lineStarted(speaking_);
}
