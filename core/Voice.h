#pragma once

#include <string>

// The spoken guidance: the lines that say each step's instruction, each
// dialog's question and the share screen's banner. A line is the file
// "voice/<words>.mp3", where <words> are the words of the text it goes with,
// in lower case, joined by '_' ("Stir the batter" -> "voice/stir_the_batter.mp3";
// a hint picture says the words of its name). Lines play at the voice volume
// of the grown-ups' corner, which the sound switch silences with the rest; the
// music dips under them (MusicDucking), and a new line cuts off the one still
// speaking.
class Voice {
  public:
    // The file that says `text`.
    static std::string fileFor(const std::string& text);
    // The file that says the hint picture `picture` ("hint/Stir the batter.png").
    static std::string fileForHint(const std::string& picture);

    // Says `text` (nothing when it is empty).
    static void say(const std::string& text);
    // Says the hint picture `picture`.
    static void sayHint(const std::string& picture);

  private:
    static void play(const std::string& file);
};
