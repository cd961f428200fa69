#include "engine/platform/SystemBrowser.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

bool openInBrowser(const std::string& url) {
    // Only web pages: a file: or custom-scheme address could start a program.
    if (url.rfind("https://", 0) != 0) {
        logWarning("SystemBrowser: refusing to open '%s' (not an https address)", url.c_str());
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        logWarning("SystemBrowser: cannot open %s: %s", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
