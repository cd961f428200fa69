/*
 * Expands placeholders by recursive text replacement. expand copies plain text and hands what
 * stands between double braces to evaluate, which looks up a parameter or reads a file and sends
 * that text back through expand one level deeper. Parameters are stored unexpanded, so a value may
 * refer to one that is set later, as long as both are set before expandFile runs. readSource is
 * the one way to the disk and records each file it opens.
 */
#include "tools/asset_builder/SvgTemplate.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tools/asset_builder/Manifest.h"

namespace assetbuilder {

namespace {

// Ends a parameter or file that refers to itself with an error instead of exhausting the stack.
// The template itself is level 0, so level 25 is the first to fail.
constexpr int kMaxDepth = 24;

// Accepts only the long form #rrggbb. A short #fff counts as no colour, so arithmetic on it ends
// in toNumber's error.
bool isColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#')
        return false;
    return text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

std::string formatNumber(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text = buffer;
    // The decimal point stops the loop, so zeros of the whole part survive: 100.000 becomes 100,
    // and 2.500 becomes 2.5. A tiny negative value prints as -0.000 and ends up as 0.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

// Applies `op` with `operand` to a colour: '*' scales the channels, '+' mixes towards white.
std::string shadeColour(const std::string& colour, char op, double operand) {
    unsigned rgb = static_cast<unsigned>(std::stoul(colour.substr(1), nullptr, 16));
    int channels[3] = {int(rgb >> 16 & 255), int(rgb >> 8 & 255), int(rgb & 255)};
    // #804020 times 0.5 gives #402010, and plus 0.5 gives #c0a090. Limiting to 0..255 keeps each
    // channel at two hex digits, which the 8-byte buffer relies on.
    for (int& c : channels) {
        double v = op == '*' ? c * operand : c + (255 - c) * operand;
        c = static_cast<int>(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
    }
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", channels[0], channels[1], channels[2]);
    return buffer;
}

double toNumber(const std::string& text, const std::string& where) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        // Rejects trailing text such as 12px, which stod alone would read as 12. Both this case
        // and stod's own exceptions end in the one error below.
        if (used == text.size())
            return v;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(where + ": '" + text + "' is not a number");
}

}  // namespace

SvgTemplate::SvgTemplate(std::string sourceRoot) : root_(std::move(sourceRoot)) {}

void SvgTemplate::set(const std::string& key, const std::string& value) {
    params_[key] = value;
}

void SvgTemplate::addParams(const std::string& word) {
    // A word with '=' anywhere is a parameter, split at the first one: a=b=c sets a to b=c. It is
    // stored untrimmed, unlike the lines of a file.
    size_t eq = word.find('=');
    if (eq != std::string::npos) {
        set(word.substr(0, eq), word.substr(eq + 1));
        return;
    }
    std::istringstream in(readSource(word));
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string text = trim(line);
        // '#' marks a comment only at the start of a line, so a colour value such as bg = #ff0000
        // stays whole.
        if (text.empty() || text[0] == '#')
            continue;
        size_t sep = text.find('=');
        if (sep == std::string::npos)
            throw std::runtime_error(word + ":" + std::to_string(number) +
                                     ": expected 'key = value'");
        set(trim(text.substr(0, sep)), trim(text.substr(sep + 1)));
    }
}

std::string SvgTemplate::readSource(const std::string& path) {
    std::string full = root_ + "/" + path;
    std::ifstream in(full, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + full);
    // Recorded only after the file has opened, so filesRead holds no path that failed.
    filesRead_.insert(full);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string SvgTemplate::expandFile(const std::string& path) {
    return expand(readSource(path), path, 0);
}

std::string SvgTemplate::value(const std::string& key, const std::string& where) const {
    auto found = params_.find(key);
    if (found == params_.end())
        throw std::runtime_error(where + ": parameter '" + key + "' is not set");
    return found->second;
}

std::string SvgTemplate::evaluate(const std::string& expression, const std::string& where,
                                  int depth) {
    std::string expr = trim(expression);
    if (expr.empty())
        throw std::runtime_error(where + ": empty placeholder");
    // File forms are tested before the operators, because paths may hold '-' and '/'. Errors
    // inside the file then name its path instead of the outer one.
    if (expr[0] == '>') {
        std::string path = trim(expr.substr(1));
        return expand(readSource(path), path, depth + 1);
    }
    if (expr[0] == '@') {
        std::string path = value(trim(expr.substr(1)), where);
        return expand(readSource(path), path, depth + 1);
    }
    // Also tested before the operators, so a default may hold them. Everything left of the bar is
    // the key, without arithmetic, and a parameter set to an empty text still counts as set.
    size_t bar = expr.find('|');
    if (bar != std::string::npos) {
        std::string key = trim(expr.substr(0, bar));
        auto found = params_.find(key);
        std::string text = found != params_.end() ? found->second : trim(expr.substr(bar + 1));
        return expand(text, where, depth + 1);
    }
    // One operator at most: the key ends at the first one, so keys used here cannot contain '-',
    // and the rest must be a plain number. With W set to 640, {{W/2}} gives 320, while {{W/2+1}}
    // fails on the operand 2+1.
    size_t op = expr.find_first_of("*+-/", 1);
    if (op == std::string::npos)
        return expand(value(expr, where), where, depth + 1);
    // Expanded before the type is decided, so a parameter that refers to another one holding a
    // colour is shaded as a colour.
    std::string base = expand(value(trim(expr.substr(0, op)), where), where, depth + 1);
    double operand = toNumber(trim(expr.substr(op + 1)), where);
    if (isColour(base)) {
        if (expr[op] != '*' && expr[op] != '+')
            throw std::runtime_error(where + ": colours take only * and +: " + expr);
        return shadeColour(base, expr[op], operand);
    }
    double number = toNumber(base, where);
    switch (expr[op]) {
        case '*':
            return formatNumber(number * operand);
        case '+':
            return formatNumber(number + operand);
        case '-':
            return formatNumber(number - operand);
        default:
            return formatNumber(number / operand);
    }
}

std::string SvgTemplate::expand(const std::string& text, const std::string& where, int depth) {
    if (depth > kMaxDepth)
        throw std::runtime_error(where + ": placeholders nested too deeply (a loop?)");
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t open = text.find("{{", pos);
        if (open == std::string::npos) {
            out.append(text, pos, std::string::npos);
            return out;
        }
        // The first closing pair ends the placeholder, so one cannot be written directly inside
        // another; a parameter's value can hold it instead.
        size_t close = text.find("}}", open + 2);
        if (close == std::string::npos)
            throw std::runtime_error(where + ": '{{' without '}}'");
        out.append(text, pos, open - pos);
        out += evaluate(text.substr(open + 2, close - open - 2), where, depth);
        // Goes on after the closing braces. The inserted text is already expanded and is not
        // scanned again.
        pos = close + 2;
    }
}

}  // namespace assetbuilder
