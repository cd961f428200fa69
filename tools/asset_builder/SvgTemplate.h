#pragma once

#include <map>
#include <set>
#include <string>

namespace assetbuilder {

// Expands the placeholders of an SVG template into the SVG text to render.
//
// Placeholders, inside double braces:
//   {{key}}           the parameter's value (an error when it is not set)
//   {{key|default}}   the value, or `default` when the parameter is not set
//   {{key*0.8}}       a colour darkened (each channel times 0.8) or a number multiplied
//   {{key+0.3}}       a colour lightened 30% towards white, or a number plus 0.3
//   {{key-4}} {{key/2}}  number arithmetic
//   {{>path}}         the expanded text of another file (path below the source folder)
//   {{@key}}          the expanded text of the file named by the parameter `key`
// Parameters come from "key = value" lines of .params files and from key=value words;
// later ones replace earlier ones. Inserted text is expanded again, so values and
// included files may hold placeholders themselves.
class SvgTemplate {
  public:
    // `sourceRoot`: the folder that template, include and parameter paths are relative to.
    explicit SvgTemplate(std::string sourceRoot);

    // Adds parameters: a .params file (path below the source folder) or one key=value word.
    void addParams(const std::string& word);
    // Sets one parameter.
    void set(const std::string& key, const std::string& value);
    // Returns the expanded text of the template file; throws std::runtime_error on errors.
    std::string expandFile(const std::string& path);
    // Every file read so far (templates, includes, parameter files), as full paths.
    const std::set<std::string>& filesRead() const { return filesRead_; }

  private:
    std::string readSource(const std::string& path);
    std::string expand(const std::string& text, const std::string& where, int depth);
    std::string evaluate(const std::string& expression, const std::string& where, int depth);
    std::string value(const std::string& key, const std::string& where) const;

    std::string root_;
    std::map<std::string, std::string> params_;
    std::set<std::string> filesRead_;
};

}  // namespace assetbuilder
