/*
 * Shows a card that asks for a row of digits written as words and runs one callback if they are
 * tapped correctly, another if the gate closes otherwise. Taps go from keyTapped() to
 * digitEntered(), which compares a full entry with the answer and asks again, or ends the gate
 * through finish(). Failed openings are counted in state shared by the whole process; enough of
 * them start a rest, during which a gate shows a countdown instead of a question.
 */
#include "platform/ParentalGate.h"

#include <cmath>
#include <random>

#include "core/VisibleRect.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
constexpr const char* kFont = "dialog/Helvetica_Rounded_LT_Bold.ttf";
constexpr float kKeySpacing = 130;
constexpr int kGateZ = 10000;
const Color3B kInk{90, 56, 37};

std::mt19937& randomDigits() {
    // Seeded once, at the first question, and then shared, so later gates continue the same
    // sequence.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// Shared by every gate of the process: a child who fails one gate and opens
// another meets the same rest.
struct Rest {
    int failedOpenings = 0;
    double until = 0;  // game time at which the rest ends
};
Rest& rest() {
    static Rest state;
    return state;
}
double gameTime() {
    return Director::getInstance()->getTotalTime();
}
}  // namespace

bool ParentalGate::isResting() {
    // With no rest ever started, until is 0, so left is not positive and the gate is open for
    // answers.
    double left = rest().until - gameTime();
    // A rest longer than a whole one belongs to a clock that started again.
    return left > 0 && left <= kRestSeconds;
}

void ParentalGate::forgetFailedOpenings() {
    rest() = Rest{};
}

#ifdef CK_TEST_HOOKS
// Ends the gate by the same path as a right answer, callback included. False means no gate was up,
// or it had already finished.
bool ParentalGate::passShownGateForTests() {
    Scene* scene = Director::getInstance()->getRunningScene();
    auto* gate = scene ? dynamic_cast<ParentalGate*>(scene->getChildByTag(kTag)) : nullptr;
    if (!gate || gate->finished_)
        return false;
    gate->finish(true);
    return true;
}
#endif

// Without a running scene neither callback is kept or run. It does not look for a gate already up;
// KioskMode::leaveGame() searches for kTag before calling it.
ParentalGate* ParentalGate::show(Done passed, Done closed) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene)
        return nullptr;
    ParentalGate* gate = create(std::move(passed), std::move(closed));
    if (gate)
        scene->addChild(gate, kGateZ, kTag);
    return gate;
}

ParentalGate* ParentalGate::create(Done passed, Done closed) {
    auto* gate = new ParentalGate();
    gate->passed_ = std::move(passed);
    gate->closed_ = std::move(closed);
    // Handed to the autorelease pool before init(), so a gate whose init() fails is still
    // released.
    gate->autorelease();
    return gate->init() ? gate : nullptr;
}

const char* ParentalGate::digitName(int digit) {
    static const char* const names[] = {"zero", "one", "two",   "three", "four",
                                        "five", "six", "seven", "eight", "nine"};
    return digit >= 0 && digit <= 9 ? names[digit] : "";
}

bool ParentalGate::init() {
    if (!ColorLayer::initWithColor({40, 24, 16, 190}))
        return false;
    // The card comes first because both branches below write to the labels and keys it creates.
    addCard();
    if (isResting())
        showRest();
    else
        newQuestion();

    auto* blocker = EventListenerTouchOneByOne::create();
    blocker->setSwallowTouches(true);
    blocker->onTouchBegan = [](Touch*, Event*) { return true; };
    auto* keys = EventListenerKeyboard::create();
    // Presses are stopped too, though only the release acts, so that neither half of a keystroke
    // travels on.
    keys->onKeyPressed = [](int, Event* event) { event->stopPropagation(); };
    keys->onKeyReleased = [this](int code, Event* event) {
        // Stopped before finish(), which may release the gate.
        event->stopPropagation();
        if (code == kKeyBack)
            finish(false);
    };
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    events->addEventListenerWithSceneGraphPriority(blocker, this);
    events->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void ParentalGate::addCard() {
    Vec2 centre = VisibleRect::getPosition(320, 480);
    Sprite* card = Sprite::create("grownups/card.png");
    card->setPosition(centre);
    addChild(card);

    Label* title = Label::createWithTTF("For grown-ups", kFont, 34);
    title->setColor(kInk);
    title->setPosition(centre + Vec2(0, 280));
    addChild(title);

    questionLabel_ = Label::createWithTTF("", kFont, 30, {480, 0}, TextHAlignment::Center);
    questionLabel_->setColor(kInk);
    questionLabel_->setPosition(centre + Vec2(0, 222));
    addChild(questionLabel_, 0, kQuestionTag);

    progressLabel_ = Label::createWithTTF("", kFont, 40);
    progressLabel_->setColor(kInk);
    progressLabel_->setPosition(centre + Vec2(0, 168));
    addChild(progressLabel_);

    addPad(centre + Vec2(0, -100));
    addButton("grownups/btn_close.png", centre + Vec2(230, 300), kCloseTag);
}

void ParentalGate::addPad(Vec2 centre) {
    for (int digit = 1; digit <= 9; ++digit) {
        // Lays the digits out in rows from the top: 1 gives row 0, column 0 and sits at (-130,
        // 130) from the centre, 5 sits on the centre, and 9 at (130, -130). There is no 0 key,
        // which matches the range newQuestion() draws from.
        int row = (digit - 1) / 3, column = (digit - 1) % 3;
        Vec2 place = centre + Vec2((column - 1) * kKeySpacing, (1 - row) * kKeySpacing);
        // The tag carries the digit: keyTapped() subtracts kKeyTag to get it back, and
        // setKeysEnabled() finds the keys by it.
        Button* key = addButton("grownups/key.png", place, kKeyTag + digit);
        key->setCascadeOpacityEnabled(true);  // a resting key dims with its digit
        Label* sign = Label::createWithTTF(std::to_string(digit), kFont, 56);
        Size size = key->getContentSize();
        sign->setPosition(size.width / 2, size.height / 2);
        key->addChild(sign);
    }
}

Button* ParentalGate::addButton(const char* picture, Vec2 position, int tag) {
    Button* button = Button::create(picture);
    button->setPosition(position);
    button->setTouchCallback(
        [this](Ref* sender, TouchEventType type) { keyTapped(sender, type); });
    addChild(button, 1, tag);
    return button;
}

// Replaces both the answer and whatever was entered. Drawing 4, 7 and 7 would give "Tap four,
// seven, seven": digits may repeat, and the words must be matched to figures on the pad.
void ParentalGate::newQuestion() {
    std::uniform_int_distribution<int> digit(1, 9);
    answer_.clear();
    entered_.clear();
    question_ = "Tap ";
    for (int i = 0; i < kAnswerLength; ++i) {
        answer_.push_back(digit(randomDigits()));
        question_ += std::string(i ? ", " : "") + digitName(answer_.back());
    }
    questionLabel_->setString(question_);
    progressLabel_->setString("");
}

void ParentalGate::showRest() {
    resting_ = true;
    setKeysEnabled(false);
    // Called at once so that the card does not stay blank until the first scheduled tick.
    restTick();
    schedule([this](float) { restTick(); }, 0.25f, "rest");
}

// Counts the rest down on the card; when it is over, asks a new question.
void ParentalGate::restTick() {
    if (isResting()) {
        // Rounded up, so 0.4 s left reads "1 second" and the countdown does not show 0 while the
        // keys are still off.
        int left = static_cast<int>(std::ceil(rest().until - gameTime()));
        questionLabel_->setString("Too many tries. Try again in " + std::to_string(left) +
                                  (left == 1 ? " second" : " seconds"));
        progressLabel_->setString("");
        return;
    }
    unschedule("rest");
    // A gate that sat the rest out starts counting failed openings from zero.
    rest().failedOpenings = 0;
    resting_ = false;
    setKeysEnabled(true);
    newQuestion();
}

void ParentalGate::setKeysEnabled(bool enabled) {
    for (int digit = 1; digit <= 9; ++digit) {
        if (auto* key = dynamic_cast<Button*>(getChildByTag(kKeyTag + digit))) {
            key->setEnabled(enabled);
            key->setOpacity(enabled ? 255 : 90);
        }
    }
}

void ParentalGate::keyTapped(Ref* sender, TouchEventType type) {
    auto* button = dynamic_cast<Button*>(sender);
    if (type != TouchEventType::Ended || !button || finished_)
        return;
    // The close button works during a rest as well; only digits are ignored then.
    if (button->getTag() == kCloseTag)
        finish(false);
    else if (!resting_)
        digitEntered(button->getTag() - kKeyTag);
}

void ParentalGate::digitEntered(int digit) {
    entered_.push_back(digit);
    std::string dots;
    // Shows how many digits were entered, not which: two digits read "* *".
    for (size_t i = 0; i < entered_.size(); ++i)
        dots += i ? " *" : "*";
    progressLabel_->setString(dots);
    if (entered_.size() < answer_.size())
        return;
    if (entered_ == answer_) {
        // Return straight after finish(), here and below, since the gate may be gone by then.
        finish(true);
        return;
    }
    // Counts wrong full entries in this opening only; the last allowed one closes the gate instead
    // of asking again.
    if (++wrongAnswers_ >= kTries) {
        finish(false);
        return;
    }
    // The moves add up to zero (-12 + 24 - 12), so the label ends where it began.
    questionLabel_->runAction(Sequence::create(
        {MoveBy::create(0.05f, {-12, 0}), MoveBy::create(0.1f, {24, 0}),
         MoveBy::create(0.05f, {-12, 0})}));
    newQuestion();
}

void ParentalGate::finish(bool passed) {
    if (finished_)
        return;
    // Set before the removal and the callback, so that a tap or key arriving meanwhile cannot end
    // the gate twice.
    finished_ = true;
    // Only an opening that was answered wrong counts towards a rest: closing
    // an unanswered gate gives a child no chance to pass.
    if (passed) {
        rest().failedOpenings = 0;
    } else if (wrongAnswers_ > 0 && !resting_ &&
               ++rest().failedOpenings >= kFailedOpeningsBeforeRest) {
        rest().until = gameTime() + kRestSeconds;
    }
    // Taken before the removal, which may release the gate.
    Done done = passed ? passed_ : closed_;
    removeFromParentAndCleanup(true);
    // Runs after the removal, so a callback that looks for a gate on the scene does not find this
    // one.
    if (done)
        done();
}
