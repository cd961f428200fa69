#pragma once

namespace engine {

// Where text lies inside its box.
enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

}  // namespace engine
