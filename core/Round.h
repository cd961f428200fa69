#pragma once

#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

// A screen of the game: its name (its class, as --trace prints it), the
// factory that builds it, and how it comes on: in place of the running screen,
// or pushed over it (left by popping, which shows the screen beneath as it was).
struct Step {
    enum class Entry { Replace, Push };
    const char* name;
    engine::Scene* (*scene)();
    Entry entry = Entry::Replace;
};

// The game's screens: the round's steps in the order a child plays them (a
// step moves on to the one after it), then the screens reached from beside the
// round (the favorites gallery, the grown-ups' corner), and what the
// more-games buttons open outside the game.
struct Round {
    std::vector<Step> steps;
    std::vector<Step> sideScreens;
    void (*moreGames)() = nullptr;

    // The screen named `name`, or null.
    const Step* find(std::string_view name) const;
    // The step after the step `name`, or null after the last one or an unknown name.
    const Step* after(std::string_view name) const;
};
