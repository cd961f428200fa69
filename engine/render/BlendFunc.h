#pragma once

namespace engine {

// Source and destination blend factors, as GL enum values (so the game can
// name them without the GL headers).
struct BlendFunc {
    unsigned src;
    unsigned dst;

    static constexpr unsigned ZERO = 0;
    static constexpr unsigned ONE = 1;
    static constexpr unsigned SRC_COLOR = 0x0300;
    static constexpr unsigned ONE_MINUS_SRC_COLOR = 0x0301;
    static constexpr unsigned SRC_ALPHA = 0x0302;
    static constexpr unsigned ONE_MINUS_SRC_ALPHA = 0x0303;
    static constexpr unsigned DST_ALPHA = 0x0304;
    static constexpr unsigned ONE_MINUS_DST_ALPHA = 0x0305;
    static constexpr unsigned DST_COLOR = 0x0306;
    static constexpr unsigned ONE_MINUS_DST_COLOR = 0x0307;

    constexpr bool operator==(const BlendFunc&) const = default;

    // The default for premultiplied pictures: (ONE, ONE_MINUS_SRC_ALPHA).
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
    static const BlendFunc DISABLE;
};

inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{ONE, ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{SRC_ALPHA, ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{SRC_ALPHA, ONE};
inline constexpr BlendFunc BlendFunc::DISABLE{ONE, ZERO};

}  // namespace engine
