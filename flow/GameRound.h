#pragma once

#include "core/Round.h"

// The round of the game, written once: its screens in the order a child plays
// them. GameMaster moves along it, the autoplay and the monkey play it, the
// tests read the screens' names from it.
const Round& gameRound();
