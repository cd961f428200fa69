// The asset builder's two text formats: SVG templates with parameters, and sound recipes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/asset_builder/SoundRecipe.h"
#include "tools/asset_builder/SvgTemplate.h"

namespace fs = std::filesystem;
using assetbuilder::SoundRecipe;
using assetbuilder::SvgTemplate;

namespace {

// Gives each test an empty-handed start: files are written under a temporary folder that is
// removed afterwards. The process id in its name keeps test programs running at the same time
// apart.
class TemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("ck-template-" + std::to_string(getpid()));
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& name, const std::string& text) {
        fs::create_directories((root_ / name).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a template reads it.
        std::ofstream(root_ / name) << text;
    }
    // Writes the text as t.svg and expands it from there, so error messages name that file. The
    // parameters are added one by one in the order given, which the test of later ones winning
    // depends on.
    std::string expand(const std::string& text, std::initializer_list<std::string> params = {}) {
        write("t.svg", text);
        SvgTemplate source(root_.string());
        for (const std::string& p : params)
            source.addParams(p);
        return source.expandFile("t.svg");
    }

    fs::path root_;
};

TEST_F(TemplateTest, ParametersFromFilesAndWordsLaterOnesWin) {
    write("a.params", "# colours\ncolor = #ff0000\nname = first\n");
    // The file sets both names and the word after it replaces only one, so the colour must survive
    // from the file.
    EXPECT_EQ(expand("<{{color}} {{name}}>", {"a.params", "name=second"}), "<#ff0000 second>");
    EXPECT_EQ(expand("{{missing|#123456}}"), "#123456");
}

TEST_F(TemplateTest, ColoursDarkenAndLightenNumbersCompute) {
    // Multiplying scales each channel: 80 40 20 halves to 40 20 10. Adding moves each channel
    // towards white by that share: 128 + (255 - 128) / 2 is 191.5, rounded to c0.
    EXPECT_EQ(expand("{{c*0.5}} {{c+0.5}}", {"c=#804020"}), "#402010 #c0a090");
    EXPECT_EQ(expand("{{w/2}} {{w-8}} {{w*1.5}} {{w+0.25}}", {"w=430"}), "215 422 645 430.25");
}

TEST_F(TemplateTest, IncludesAndNamedSnippetsAreExpandedToo) {
    write("parts/dot.svg", "<circle fill=\"{{color}}\"/>");
    write("parts/star.svg", "<star/>{{>parts/dot.svg}}");
    // The snippet is chosen by a parameter's value, and it includes a second file that uses a
    // parameter itself, so expansion has to go through both levels.
    EXPECT_EQ(expand("{{@shape}}", {"shape=parts/star.svg", "color=#00ff00"}),
              "<star/><circle fill=\"#00ff00\"/>");
}

TEST_F(TemplateTest, MistakesAreReportedWithWhereTheyAre) {
    // Returns the error's text, or "no error" when nothing is thrown. The searches below do not
    // find their words in that, so a mistake that goes unreported fails the test.
    auto message = [&](const std::string& text, std::initializer_list<std::string> params = {}) {
        try {
            expand(text, params);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(message("{{nothing}}").find("t.svg: parameter 'nothing' is not set"),
              std::string::npos);
    EXPECT_NE(message("{{>nowhere.svg}}").find("cannot read"), std::string::npos);
    EXPECT_NE(message("{{open"), "no error");
    EXPECT_NE(message("{{c-1}}", {"c=#ffffff"}).find("colours take only"), std::string::npos);
    // The file includes itself, so expansion ends only because the depth is limited.
    write("loop.svg", "{{>loop.svg}}");
    EXPECT_NE(message("{{>loop.svg}}").find("nested too deeply"), std::string::npos);
}

// Peak and the loudest and quietest samples at both ends of a rendered recipe.
struct Rendered {
    std::vector<float> samples;
    float peak() const {
        float p = 0;
        for (float v : samples)
            p = std::max(p, std::fabs(v));
        return p;
    }
};

Rendered render(const std::string& recipe) {
    return {SoundRecipe::parse(recipe, "test.sound").render()};
}

TEST(SoundRecipeTest, RendersNormalisedAndSilentAtBothEnds) {
    // E4 and G4 state no length; the 1.5 s of notes expected below fits 0.5 for each of the three.
    std::string notes = " a=0.001 d=0.02 s=0.05 r=0.01\nat 0 s: C4:0.5 E4 G4\n";
    // The two recipes differ only in gain, 0.1 against 5, so equal peaks show that the level is
    // set after mixing.
    Rendered quiet = render("level effect\ninst s wave=square gain=0.1" + notes);
    Rendered loud = render("level effect\ninst s wave=square gain=5" + notes);
    EXPECT_NEAR(quiet.peak(), loud.peak(), 1e-4) << "the loudness does not depend on the gain";
    // Sharp attacks over a quiet sustain: bringing the RMS up is stopped at the peak limit.
    EXPECT_NEAR(loud.peak(), 0.70f, 0.005f) << "peaks stay below -3 dBFS";
    EXPECT_EQ(loud.samples.front(), 0.f);
    EXPECT_EQ(loud.samples.back(), 0.f);
    // A short silent lead, 1.5 s of notes, the release, then a short silent tail.
    EXPECT_NEAR(loud.samples.size() / double(SoundRecipe::kSampleRate), 1.55, 0.01);
}

TEST(SoundRecipeTest, ALoopLastsItsLengthAndItsTailsRingOverItsStart) {
    // A held note to the very end, and an echo that rings on past it.
    std::string recipe = "level music\nlength 2\nloop\necho 0.25 0.5 0.5\n"
                         "inst s wave=sine a=0.01 d=0.1 s=0.8 r=0.2\nat 1 s: A4:1\n";
    // The note starts at 1 s and is held until the loop's end at 2 s, so its 0.2 s release and its
    // echoes have no room left. They must be added to the beginning, where no other note plays.
    Rendered loop = render(recipe);
    EXPECT_EQ(loop.samples.size(), size_t(2 * SoundRecipe::kSampleRate)) << "no silent tail";
    // The peak within a span of seconds, converted to sample positions; the end is exclusive, so
    // 2.0 stays within the buffer.
    auto loudest = [&](double from, double to) {
        float p = 0;
        for (size_t i = size_t(from * SoundRecipe::kSampleRate);
             i < size_t(to * SoundRecipe::kSampleRate); ++i)
            p = std::max(p, std::fabs(loop.samples[i]));
        return p;
    };
    EXPECT_GT(loudest(1.99, 2.0), 0.1f) << "faded at the end";
    EXPECT_GT(loudest(0.0, 0.3), 0.05f) << "the release and the echo do not carry over";
}

TEST(SoundRecipeTest, MusicComesOutQuieterThanEffects) {
    std::string notes = "inst s wave=sine a=0.01 d=0.1 s=0.8\nat 0 s: A4:2\n";
    auto rms = [](const Rendered& r) {
        double sum = 0;
        for (float v : r.samples)
            sum += double(v) * v;
        return std::sqrt(sum / r.samples.size());
    };
    // Both render the same notes, so the ratio comes from the level line alone. An effect with an
    // RMS of 0.2 would need music below 0.12.
    EXPECT_LT(rms(render("level music\n" + notes)), rms(render("level effect\n" + notes)) * 0.6);
}

TEST(SoundRecipeTest, SequencesTransposeAndBpmPlaceNotes) {
    // Two beats at 120 bpm: the second note starts at 0.5 s.
    Rendered r =
        render("bpm 120\ninst s wave=sine a=0.001 r=0.001\nseq two A4:1 r:1 A4:1\nat 0 s: *two\n");
    auto level = [&](double at) {
        return std::fabs(r.samples[size_t(at * SoundRecipe::kSampleRate)]);
    };
    // The rest lasts from 0.5 to 1.0 s and this looks at its middle. The release of 0.001 s is
    // long over by then, so the sample has to be exactly zero.
    EXPECT_EQ(level(0.75), 0.f) << "the rest is silent";
    double energy = 0;
    // Sums 0.2 s from the start of the second A4, about 8820 samples, so a total above 100 needs a
    // mean level of just over 0.011. A single sample could fall on a zero crossing of the sine.
    for (size_t i = size_t(1.0 * 44100); i < size_t(1.2 * 44100); ++i)
        energy += std::fabs(r.samples[i]);
    EXPECT_GT(energy, 100) << "the third beat sounds";
}

TEST(SoundRecipeTest, MistakesAreReportedWithTheirLine) {
    auto message = [](const std::string& recipe) {
        try {
            SoundRecipe::parse(recipe, "x.sound");
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // Lines are counted from 1: the unknown instrument is used on the second one, and the message
    // starts with the name given to parse().
    EXPECT_NE(message("inst s wave=sine\nat 0 t: C4\n").find("x.sound:2: unknown instrument 't'"),
              std::string::npos);
    EXPECT_NE(message("inst s wave=kazoo\n").find("unknown wave"), std::string::npos);
    EXPECT_NE(message("inst s\nat 0 s: Q4\n").find("is not a number"), std::string::npos);
    EXPECT_NE(message("inst s\nat 0 s: *nothing\n").find("unknown sequence"), std::string::npos);
    EXPECT_NE(message("level loud\n").find("level is"), std::string::npos);
    // An instrument without an "at" line is refused too, instead of rendering silence.
    EXPECT_NE(message("inst s\n").find("no notes"), std::string::npos);
}

}  // namespace
