#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "platform/ParentalGate.h"
#include "tests/support/game/GameFixture.h"

// A headless game that can answer the parental gate as a grown-up does: read
// the question's words and tap the keys they name.
class GateFixture : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        testsupport::GameFixture::SetUp();
        ParentalGate::forgetFailedOpenings();  // no rest left over from another test
    }
    // Taps the middle of `node`.
    ParentalGate* gate() const {
        engine::Scene* scene = director()->getRunningScene();
        return scene ? dynamic_cast<ParentalGate*>(scene->getChildByTag(ParentalGate::kTag))
                     : nullptr;
    }
    std::string question() const {
        auto* label =
            dynamic_cast<engine::Label*>(gate()->getChildByTag(ParentalGate::kQuestionTag));
        return label ? label->getString() : "";
    }
    // The digits the shown question names, in order.
    std::vector<int> digitsAsked() const {
        std::istringstream words(question());
        std::vector<int> digits;
        for (std::string word; words >> word;) {
            if (!word.empty() && word.back() == ',')
                word.pop_back();
            for (int d = 1; d <= 9; ++d)
                if (word == ParentalGate::digitName(d))
                    digits.push_back(d);
        }
        return digits;
    }
    void tapKeys(const std::vector<int>& digits) {
        ParentalGate* shown = gate();
        for (int digit : digits)
            tapNode(shown->getChildByTag(ParentalGate::kKeyTag + digit));
    }
    // Taps the asked digits, or a wrong three (the first asked digit's neighbour first).
    void answerGate(bool right) {
        std::vector<int> digits = digitsAsked();
        ASSERT_EQ(digits.size(), 3u) << question();
        if (!right)
            digits[0] = digits[0] % 9 + 1;
        tapKeys(digits);
    }
};
