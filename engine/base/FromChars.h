#pragma once

#include <charconv>
#ifdef __EMSCRIPTEN__
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#endif

namespace engine {

// std::from_chars for a float or double. The web build's C++ library has no
// floating-point from_chars; there the same rules (no leading space or '+',
// no hex) are kept over strtod on a terminated copy, in the only locale it has.
template <class Real>
std::from_chars_result fromChars(const char* first, const char* last, Real& value) {
#ifdef __EMSCRIPTEN__
    std::string copy(first, last);
    if (copy.empty() || std::isspace(static_cast<unsigned char>(copy[0])) || copy[0] == '+' ||
        copy.find_first_of("xX") != std::string::npos)
        return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    double parsed = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str())
        return {first, std::errc::invalid_argument};
    if (errno == ERANGE)
        return {first + (end - copy.c_str()), std::errc::result_out_of_range};
    value = static_cast<Real>(parsed);
    return {first + (end - copy.c_str()), std::errc()};
#else
    return std::from_chars(first, last, value);
#endif
}

}  // namespace engine
