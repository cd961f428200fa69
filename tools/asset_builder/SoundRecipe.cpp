/*
 * Reads a small text language for sounds and synthesizes it into mono samples. parse joins
 * continued lines and passes their words to parseLine, which stores settings, instruments and
 * sequences or has parseNotes append notes. Note times are fixed when the 'at' line is read, and
 * its instrument and sequences must stand above it. render mixes the notes through renderNote,
 * adds the echo, folds a loop onto itself and hands the result to the loudness functions. It looks
 * instruments up by name, so the last definition of a name applies to all its notes.
 */
#include "tools/asset_builder/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>

#include "tools/asset_builder/Loudness.h"
#include "tools/asset_builder/Manifest.h"

namespace assetbuilder {

namespace {

constexpr double kPi = 3.14159265358979323846;

// stod accepts a numeric prefix, so the used length is compared to reject "3x". Failed conversions
// and leftover text both end at the single throw, which names the place in the recipe.
double number(const std::string& text, const std::string& where) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        if (used == text.size())
            return v;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(where + ": '" + text + "' is not a number");
}

// Frequency of a note name such as "C4", "F#5" or "Bb3" (A4 = 440 Hz), or of a number in Hz.
double pitch(const std::string& text, int transpose, const std::string& where) {
    static const int offsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'G') {
        int semitone = offsets[text[0] - 'A'];
        size_t pos = 1;
        if (pos < text.size() && (text[pos] == '#' || text[pos] == 'b'))
            semitone += text[pos++] == '#' ? 1 : -1;
        int octave = int(number(text.substr(pos), where));
        // A4 is 12 * 5 + 9 = 69 and gives exactly 440 Hz; Bb3 is 12 * 4 + 10 = 58, about 233 Hz. A
        // missing octave has already failed in number().
        int midi = 12 * (octave + 1) + semitone + transpose;
        return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    }
    return number(text, where) * std::pow(2.0, transpose / 12.0);
}

// A small deterministic noise source, so that builds are reproducible.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^23 lie in 0..2, so the result lies in -1..1 with 1 itself
        // excluded.
        return (state_ >> 8) / double(1 << 23) - 1.0;
    }

  private:
    uint32_t state_;
};

// Smooths the jump of a waveform where its phase t wraps from 1 to 0, which reduces aliasing; dt
// is the phase step per sample. It is nonzero only within one step of the wrap. For a jump from -1
// to 1 it nears +1 just before and is -1 right at it, so both sides meet at 0.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

SoundRecipe SoundRecipe::parse(const std::string& text, const std::string& name) {
    SoundRecipe recipe;
    std::istringstream in(text);
    std::string line, pending;
    int number = 0, start = 0;
    while (std::getline(in, line)) {
        ++number;
        size_t hash = line.find('#');
        // '#' inside a note name (F#5) is not a comment: comments start a line or follow a space.
        while (hash != std::string::npos && hash > 0 && line[hash - 1] != ' ' &&
               line[hash - 1] != '\t')
            hash = line.find('#', hash + 1);
        if (hash != std::string::npos)
            line = line.substr(0, hash);
        line = trim(line);
        // Messages for a continued statement name its first line.
        if (pending.empty())
            start = number;
        // Tested after the comment is cut and the line trimmed, so spaces or a comment may follow
        // the backslash.
        if (!line.empty() && line.back() == '\\') {
            pending += line.substr(0, line.size() - 1) + " ";
            continue;
        }
        pending += line;
        std::vector<std::string> words = splitWords(pending);
        pending.clear();
        if (!words.empty())
            recipe.parseLine(words, name + ":" + std::to_string(start));
    }
    if (recipe.notes_.empty())
        throw std::runtime_error(name + ": the recipe has no notes");
    return recipe;
}

void SoundRecipe::parseLine(const std::vector<std::string>& words, const std::string& where) {
    const std::string& command = words[0];
    // The count includes the command word, so 'echo' with its three values needs 4.
    auto need = [&](size_t count) {
        if (words.size() < count)
            throw std::runtime_error(where + ": '" + command + "' needs more values");
    };
    if (command == "level") {
        need(2);
        if (words[1] != "effect" && words[1] != "music")
            throw std::runtime_error(where + ": level is 'effect' or 'music'");
        music_ = words[1] == "music";
    } else if (command == "bpm") {
        need(2);
        bpm_ = number(words[1], where);
    } else if (command == "length") {
        need(2);
        length_ = number(words[1], where);
    } else if (command == "loop") {
        loop_ = true;
    } else if (command == "echo") {
        need(4);
        echoDelay_ = number(words[1], where);
        echoFeedback_ = number(words[2], where);
        echoMix_ = number(words[3], where);
    } else if (command == "inst") {
        parseInstrument(words, where);
    } else if (command == "seq") {
        need(2);
        // Stored unexpanded: references inside are resolved when an 'at' line uses the sequence,
        // so they may name sequences defined further down, as long as those stand above that 'at'.
        sequences_[words[1]] = std::vector<std::string>(words.begin() + 2, words.end());
    } else if (command == "at") {
        need(3);
        std::string inst = words[2];
        if (inst.back() != ':')
            throw std::runtime_error(where + ": expected 'at BEAT NAME: notes'");
        inst.pop_back();
        // This check is what lets rendering look up the instrument of any note without failing.
        if (!instruments_.count(inst))
            throw std::runtime_error(where + ": unknown instrument '" + inst + "'");
        parseNotes(inst, number(words[1], where),
                   std::vector<std::string>(words.begin() + 3, words.end()), where);
    } else {
        throw std::runtime_error(where + ": unknown command '" + command + "'");
    }
}

void SoundRecipe::parseInstrument(const std::vector<std::string>& words, const std::string& where) {
    if (words.size() < 2)
        throw std::runtime_error(where + ": 'inst' needs a name");
    // Starts from the defaults, so a second 'inst' with the same name replaces the first entirely
    // instead of adjusting it.
    Instrument inst;
    for (size_t i = 2; i < words.size(); ++i) {
        size_t eq = words[i].find('=');
        if (eq == std::string::npos)
            throw std::runtime_error(where + ": expected key=value, got '" + words[i] + "'");
        std::string key = words[i].substr(0, eq), val = words[i].substr(eq + 1);
        if (key == "wave") {
            // renderNote treats whatever it doesn't recognise as a pluck, so a wave added here
            // needs its own branch there.
            static const char* waves[] = {"sine", "triangle", "square", "saw", "noise", "pluck"};
            if (std::find(std::begin(waves), std::end(waves), val) == std::end(waves))
                throw std::runtime_error(where + ": unknown wave '" + val + "'");
            inst.wave = val;
            continue;
        }
        double v = number(val, where);
        if (key == "a")
            inst.attack = v;
        else if (key == "d")
            inst.decay = v;
        else if (key == "s")
            inst.sustain = v;
        else if (key == "r")
            inst.release = v;
        else if (key == "gain")
            inst.gain = v;
        else if (key == "lp")
            inst.lowpass = v;
        else if (key == "hp")
            inst.highpass = v;
        else if (key == "vib")
            inst.vibrato = v;
        else if (key == "vibrate")
            inst.vibratoRate = v;
        else if (key == "fm")
            inst.fmRatio = v;
        else if (key == "fmdepth")
            inst.fmDepth = v;
        else if (key == "fmdecay")
            inst.fmDecay = v;
        else if (key == "duty")
            inst.duty = v;
        else
            throw std::runtime_error(where + ": unknown instrument setting '" + key + "'");
    }
    instruments_[words[1]] = inst;
}

void SoundRecipe::parseNotes(const std::string& instrument, double beat,
                             const std::vector<std::string>& tokens, const std::string& where) {
    // Expand *NAME references first (one level deep is all the recipes need, but allow nesting).
    std::vector<std::string> flat;
    // A stack with the next token at the back; sequences are pushed reversed to keep reading
    // order. With A = "C4 D4", the tokens "*A E4" flatten to C4 D4 E4.
    std::vector<std::string> work(tokens.rbegin(), tokens.rend());
    int guard = 0;
    while (!work.empty()) {
        std::string token = work.back();
        work.pop_back();
        if (token.size() > 1 && token[0] == '*') {
            auto found = sequences_.find(token.substr(1));
            if (found == sequences_.end())
                throw std::runtime_error(where + ": unknown sequence '" + token + "'");
            // Counts the expansions of one 'at' line, not their depth. A sequence that reaches
            // itself would otherwise never empty the stack.
            if (++guard > 10000)
                throw std::runtime_error(where + ": sequences refer to each other");
            work.insert(work.end(), found->second.rbegin(), found->second.rend());
            continue;
        }
        flat.push_back(token);
    }
    // Length and transposition carry over from token to token, while velocity starts at 1 for
    // each. From beat 0, "C4:2 D4 E4!0.5 F4" starts notes at beats 0, 2, 4 and 6, all two beats
    // long, with only E4 at half velocity.
    double beats = 1;
    int transpose = 0;
    for (const std::string& token : flat) {
        if (token == "|")
            continue;
        if (token[0] == '^') {
            transpose = int(number(token.substr(1), where));
            continue;
        }
        std::string body = token;
        double velocity = 1;
        // The velocity is cut off before the length because it comes last: in "C4:2!0.5" the
        // length would otherwise read "2!0.5" and fail.
        size_t bang = body.find('!');
        if (bang != std::string::npos) {
            velocity = number(body.substr(bang + 1), where);
            body = body.substr(0, bang);
        }
        size_t colon = body.find(':');
        if (colon != std::string::npos) {
            beats = number(body.substr(colon + 1), where);
            body = body.substr(0, colon);
        }
        // A rest adds no note but still moves the beat on, and "r:2" also sets the length for the
        // tokens after it.
        if (body != "r") {
            std::istringstream chord(body);
            std::string part;
            // All notes of a chord share one start, since the beat advances only after the whole
            // token. Each part may have its own glide, as in "C4+E4>G4".
            while (std::getline(chord, part, '+')) {
                Note note;
                size_t glide = part.find('>');
                note.from = pitch(part.substr(0, glide), transpose, where);
                note.to = glide == std::string::npos
                              ? note.from
                              : pitch(part.substr(glide + 1), transpose, where);
                note.start = beat * beatSeconds();
                note.length = beats * beatSeconds();
                note.velocity = velocity;
                note.instrument = instrument;
                notes_.push_back(note);
            }
        }
        beat += beats;
    }
}

void SoundRecipe::renderNote(const Note& note, std::vector<float>& out) const {
    const Instrument& inst = instruments_.at(note.instrument);
    const double dt = 1.0 / kSampleRate;
    size_t first = size_t(note.start * kSampleRate);
    size_t count = size_t((note.length + inst.release) * kSampleRate);
    // Keeps the writes below inside the buffer; a note that starts past the end gets no samples.
    if (first + count > out.size())
        count = out.size() > first ? out.size() - first : 0;
    // Seeded from start and pitch, so a note sounds the same in every build while its noise varies
    // with its place in the recipe.
    Noise noise(uint32_t(first * 31 + size_t(note.from)));
    std::vector<double> pluck;
    if (inst.wave == "pluck") {
        // The string holds one period of the starting pitch. Its length stays fixed, so glides and
        // vibrato have no effect on a pluck. Two entries are the least that the averaging below
        // can work with.
        pluck.resize(std::max<size_t>(2, size_t(kSampleRate / note.from)));
        for (double& v : pluck)
            v = noise.next();
    }
    double phase = 0, fmPhase = 0, lp1 = 0, lp2 = 0, hpState = 0, hpPrev = 0;
    double lpA = inst.lowpass > 0 ? 1 - std::exp(-2 * kPi * inst.lowpass * dt) : 1;
    double hpA = inst.highpass > 0 ? std::exp(-2 * kPi * inst.highpass * dt) : 0;
    // Remembers the last envelope value while the note is held, so that the release begins there
    // without a jump. With an attack of 0.1 s and a length of 0.05 s it falls from about 0.5, not
    // from the sustain level.
    double releaseStart = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = i * dt;
        // Envelope: attack, decay to sustain while held, release after the note's length.
        double env;
        if (t < note.length) {
            if (t < inst.attack)
                env = t / inst.attack;
            else if (t < inst.attack + inst.decay)
                env = 1 - (1 - inst.sustain) * (t - inst.attack) / inst.decay;
            else
                env = inst.sustain;
            releaseStart = env;
        } else {
            env = inst.release > 0 ? releaseStart * (1 - (t - note.length) / inst.release) : 0;
        }
        double progress = note.length > 0 ? std::min(1.0, t / note.length) : 1;
        // Glides by equal ratios, so the pitch moves evenly to the ear: from 220 to 880 Hz it is
        // 440 Hz halfway. During the release the progress stays at 1 and the target pitch holds.
        double freq = note.from * std::pow(note.to / note.from, progress);
        // The depth is in semitones: dividing by 12 turns it into octaves for the power of two.
        if (inst.vibrato > 0)
            freq *= std::pow(2.0, inst.vibrato / 12 * std::sin(2 * kPi * inst.vibratoRate * t));
        double step = freq * dt;
        double s;
        if (inst.wave == "sine") {
            double mod = 0;
            if (inst.fmRatio > 0) {
                // The modulator has its own phase, running at fmRatio times the note's frequency,
                // and shifts the phase of the sine. Its depth dies away, so the tone starts bright
                // and becomes plainer.
                mod = inst.fmDepth * std::exp(-t / inst.fmDecay) * std::sin(2 * kPi * fmPhase);
                fmPhase += step * inst.fmRatio;
                fmPhase -= std::floor(fmPhase);
            }
            s = std::sin(2 * kPi * phase + mod);
        } else if (inst.wave == "triangle") {
            s = 4 * std::fabs(phase - 0.5) - 1;
        } else if (inst.wave == "square") {
            s = phase < inst.duty ? 1 : -1;
            s += polyBlep(phase, step);
            // The falling edge lies at the duty point, so the phase is shifted to put that edge at
            // 0, where polyBlep expects it. With duty 0.5, phase 0.25 becomes 0.75 and phase 0.5
            // becomes 0.
            double shifted = phase - inst.duty + (phase < inst.duty ? 1 : 0);
            s -= polyBlep(shifted, step);
        } else if (inst.wave == "saw") {
            // The saw drops from 1 to -1 at the wrap, so the correction is subtracted here and
            // added for the rising edge of the square.
            s = 2 * phase - 1 - polyBlep(phase, step);
        } else if (inst.wave == "noise") {
            s = noise.next();
        } else {  // pluck: Karplus-Strong string
            size_t n = pluck.size(), at = i % n;
            s = pluck[at];
            // Averaging neighbours wears down the high frequencies first, and the factor below 1
            // makes the whole string fade on each pass.
            pluck[at] = 0.5 * (pluck[at] + pluck[(at + 1) % n]) * 0.996;
        }
        phase += step;
        phase -= std::floor(phase);
        // Two one-pole filters in series give a steeper cut than one. Their output is used only
        // when a low-pass is set.
        lp1 += lpA * (s - lp1);
        lp2 += lpA * (lp1 - lp2);
        double v = inst.lowpass > 0 ? lp2 : s;
        if (inst.highpass > 0) {
            hpState = hpA * (hpState + v - hpPrev);
            hpPrev = v;
            v = hpState;
        }
        // Adds to the buffer rather than assigning, so overlapping notes mix.
        out[first + i] += float(v * env * inst.gain * note.velocity);
    }
}

std::vector<float> SoundRecipe::render() const {
    double end = 0;
    for (const Note& note : notes_)
        end = std::max(end, note.start + note.length + instruments_.at(note.instrument).release);
    // Leaves room until the echo has fallen to a thousandth (-60 dB). For a feedback between 0 and
    // 1 the log quotient is the number of repeats: 0.5 takes about 10, so a delay of 0.25 s adds
    // about 2.5 s.
    if (echoFeedback_ > 0 && echoMix_ > 0)
        end += echoDelay_ * std::log(0.001) / std::log(echoFeedback_);
    double seconds = length_ > 0 ? length_ : end;
    // A loop keeps everything that rings on past its end (note tails, echo)
    // and lays it over its start, as the next time round would hear it.
    std::vector<float> out(size_t(std::max(seconds, end) * kSampleRate), 0.f);
    for (const Note& note : notes_)
        renderNote(note, out);
    // Runs before the folding below, so echoes of a loop's end also land on its start.
    addEcho(out);
    if (loop_) {
        size_t period = size_t(seconds * kSampleRate);
        if (period == 0)
            throw std::runtime_error("a loop needs a length");
        // The modulo folds tails longer than one round as well: with a 2 s loop and 5 s of sound,
        // seconds 2 to 4 and 4 to 5 are both added from the start. Reads stay at or above `period`
        // and writes below it, so nothing is added twice.
        for (size_t i = period; i < out.size(); ++i)
            out[i % period] += out[i];
    }
    // A set length cuts off whatever rings on past it; without a loop, the fade in finishSound
    // then softens the cut.
    out.resize(size_t(seconds * kSampleRate));
    if (std::all_of(out.begin(), out.end(), [](float v) { return v == 0.f; }))
        throw std::runtime_error("the recipe renders silence");
    Loudness level = music_ ? Loudness::Music : Loudness::Effect;
    if (loop_) {
        bringToLoudness(out, kSampleRate, level);  // its end joins its start: no fades, no silence
        return out;
    }
    finishSound(out, kSampleRate, level);
    return out;
}

void SoundRecipe::addEcho(std::vector<float>& out) const {
    if (echoDelay_ <= 0 || echoMix_ <= 0)
        return;
    size_t delay = size_t(echoDelay_ * kSampleRate);
    // The echo is built apart from the dry sound, and each repeat feeds the next. A single sample
    // of 1 with feedback 0.5 and mix 0.4 returns as 0.4, 0.2 and 0.1 after one, two and three
    // delays.
    std::vector<float> wet(out.size(), 0.f);
    for (size_t i = delay; i < out.size(); ++i)
        wet[i] = float(out[i - delay] + wet[i - delay] * echoFeedback_);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] += float(wet[i] * echoMix_);
}

}  // namespace assetbuilder
