#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"

namespace engine {
class Label;
}

// A question a grown-up answers and a pre-reader cannot: three digits written
// in words ("Tap seven, two, five") over a pad of the nine digits, new each
// time. The right three taps call `passed` and close the gate; three wrong
// answers, its close button or the back key close it and call `closed`.
// It dims the whole visible area and swallows every touch and key while it
// shows. Nothing is recorded, but after kFailedOpeningsBeforeRest openings in
// a row that ended with a wrong answer and without passing, every gate rests
// for kRestSeconds of game time: it shows that it waits, with the seconds
// left, and its keys do nothing until a new question comes.
// Ownership: the scene graph owns the gate; the callbacks are copied.
class ParentalGate : public engine::ColorLayer {
  public:
    using Done = std::function<void()>;
    static constexpr int kTag = 130;
    // The key of digit d (1..9) has tag kKeyTag + d.
    static constexpr int kKeyTag = 300;
    static constexpr int kCloseTag = 310;
    static constexpr int kQuestionTag = 311;
    static constexpr int kAnswerLength = 3;
    static constexpr int kTries = 3;
    static constexpr int kFailedOpeningsBeforeRest = 3;
    static constexpr float kRestSeconds = 30;

    // Shows a new gate over the running scene (null when there is none).
    static ParentalGate* show(Done passed, Done closed = {});
    static ParentalGate* create(Done passed, Done closed = {});
    bool init() override;

    // The question as shown, e.g. "Tap seven, two, five".
    const std::string& getQuestion() const { return question_; }
    // The digit names the question is written with ("one" .. "nine").
    static const char* digitName(int digit);
    // True while gates rest after too many failed openings.
    static bool isResting();
    // Forgets the failed openings and any rest (a fresh start, for tests).
    static void forgetFailedOpenings();
#ifdef CK_TEST_HOOKS
    // Test builds only: the shown gate passes as if answered. False when none shows.
    static bool passShownGateForTests();
#endif

  private:
    void newQuestion();
    void showRest();
    void restTick();
    void setKeysEnabled(bool enabled);
    void addCard();
    void addPad(engine::Vec2 centre);
    engine::Button* addButton(const char* picture, engine::Vec2 position, int tag);
    void keyTapped(engine::Ref* sender, engine::TouchEventType type);
    void digitEntered(int digit);
    void finish(bool passed);

    Done passed_, closed_;
    std::vector<int> answer_, entered_;
    int wrongAnswers_ = 0;
    bool finished_ = false;
    bool resting_ = false;
    std::string question_;
    engine::Label* questionLabel_ = nullptr;
    engine::Label* progressLabel_ = nullptr;
};
