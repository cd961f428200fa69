/*
 * Keeps a non-owning pointer to the application object constructed last, for getInstance to
 * return.
 */
#include "engine/app/Application.h"

namespace engine {

namespace {
Application* instance = nullptr;
}

Application::Application() {
    instance = this;
}

Application::~Application() {
    // An older object that dies leaves a newer one's registration alone.
    if (instance == this)
        instance = nullptr;
}

Application* Application::getInstance() {
    return instance;
}

}  // namespace engine
