#pragma once

#include <map>
#include <string>
#include <vector>

namespace assetbuilder {

// A synthesized sound described as text, rendered into mono samples at 44.1 kHz.
//
// Recipe lines ('#' starts a comment; a line ending in '\' goes on on the next one):
//   level effect|music        loudness class: effects share one loudness, music is quieter
//   bpm 120                   beats per minute of the note lengths below (default 60)
//   length 2.0                total length in seconds (default: the last note's end)
//   loop                      the sound plays in a loop: it lasts exactly `length`, what
//                             rings past the end is heard over the start, and it has no fades
//   echo 0.25 0.3 0.2         delay in seconds, feedback, wet mix
//   inst NAME key=value ...   an instrument: wave=sine|triangle|square|saw|noise|pluck,
//                             a d s r (attack, decay, sustain level, release; seconds),
//                             gain, lp / hp (filter corners, Hz), vib (semitones) vibrate (Hz),
//                             fm (modulator ratio) fmdepth fmdecay (seconds), duty (square)
//   seq NAME token ...        a named run of notes, inserted elsewhere with *NAME
//   at BEAT NAME: token ...   notes of instrument NAME from beat BEAT on
// Note tokens: PITCH[:BEATS][!VELOCITY], where PITCH is a note name (C4, F#5, Bb3), a
// frequency in Hz (440), a glide (C5>C6: the pitch slides over the note), a chord (C4+E4+G4)
// or r for a rest. BEATS defaults to the previous note's. ^N transposes the following
// notes by N semitones; | is ignored (bar lines).
class SoundRecipe {
  public:
    static constexpr int kSampleRate = 44100;

    // Parses recipe text; `name` is used in messages. Throws std::runtime_error on errors.
    static SoundRecipe parse(const std::string& text, const std::string& name);

    // Renders the sound: mixed, echoed, brought to its loudness class (peaks below -3 dBFS)
    // and faded at both ends so that it starts and ends in silence; a loop instead
    // joins its end to its start.
    std::vector<float> render() const;

  private:
    struct Instrument {
        std::string wave = "sine";
        double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.08;
        double gain = 0.5, lowpass = 0, highpass = 0;
        double vibrato = 0, vibratoRate = 5.5;
        double fmRatio = 0, fmDepth = 0, fmDecay = 0.3, duty = 0.5;
    };
    struct Note {
        double start = 0, length = 0;  // seconds
        double from = 0, to = 0;       // Hz
        double velocity = 1;
        std::string instrument;
    };

    void parseLine(const std::vector<std::string>& words, const std::string& where);
    void parseInstrument(const std::vector<std::string>& words, const std::string& where);
    void parseNotes(const std::string& instrument, double beat,
                    const std::vector<std::string>& tokens, const std::string& where);
    void renderNote(const Note& note, std::vector<float>& out) const;
    void addEcho(std::vector<float>& out) const;
    double beatSeconds() const { return 60.0 / bpm_; }

    bool music_ = false;
    bool loop_ = false;
    double bpm_ = 60;
    double length_ = 0;
    double echoDelay_ = 0, echoFeedback_ = 0, echoMix_ = 0;
    std::map<std::string, Instrument> instruments_;
    std::map<std::string, std::vector<std::string>> sequences_;
    std::vector<Note> notes_;
};

}  // namespace assetbuilder
