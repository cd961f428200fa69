/*
 * Turns the text manifest into a flat list of entries and holds the small text helpers this takes.
 * readManifest trims each line, splits it at the bars and checks the fields. A line with the
 * flavor placeholder is repeated for the names that readFlavors loads from the manifest's own
 * folder, and that list is loaded only when such a line turns up.
 */
#include "tools/asset_builder/Manifest.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assetbuilder {

std::string trim(const std::string& text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// Each number must use up its whole side of the 'x': "640x960" passes, while "640x960px" fails
// because stoi stops after 3 of 5 characters. The outputs may already be changed when the result
// is false.
bool parsePixelSize(const std::string& size, int& width, int& height) {
    size_t x = size.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= size.size())
        return false;
    try {
        size_t used = 0;
        width = std::stoi(size.substr(0, x), &used);
        if (used != x)
            return false;
        height = std::stoi(size.substr(x + 1), &used);
        if (used != size.size() - x - 1)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    return width > 0 && height > 0;
}

namespace {

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains `from` is not
    // expanded again and the loop ends.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Keeps the slash so that a file name can be appended directly; a bare file name gives an empty
// folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

std::vector<std::string> readFlavors(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read the flavor list " + path);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        std::string name = trim(line);
        if (!name.empty() && name[0] != '#')
            names.push_back(name);
    }
    return names;
}

std::vector<ManifestEntry> readManifest(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read manifest " + path);
    std::vector<std::string> flavors;
    std::vector<ManifestEntry> entries;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string text = trim(line);
        if (text.empty() || text[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream parts(text);
        std::string field;
        // getline yields no field after a final bar, so a line with an empty recipe has three
        // fields and is rejected below. An empty size passes.
        while (std::getline(parts, field, '|'))
            fields.push_back(trim(field));
        if (fields.size() != 4 || fields[0].empty() || fields[1].empty())
            throw std::runtime_error(path + ":" + std::to_string(number) +
                                     ": expected 'name | kind | size | recipe'");
        if (text.find("{flavor}") == std::string::npos) {
            entries.push_back({fields[0], fields[1], fields[2], fields[3], number});
            continue;
        }
        if (flavors.empty())
            flavors = readFlavors(folderOf(path) + "flavors.txt");
        // Only name and recipe are expanded. All entries made here share the line number of their
        // source line.
        for (const std::string& flavor : flavors) {
            entries.push_back({replaceAll(fields[0], "{flavor}", flavor), fields[1], fields[2],
                               replaceAll(fields[3], "{flavor}", flavor), number});
        }
    }
    return entries;
}

}  // namespace assetbuilder
