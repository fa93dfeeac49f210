/*
 * Keeps a plain, non-owning pointer to the application constructed last and one shared copy of the
 * surface attributes.
 */
#include "engine/core/Application.hpp"

namespace vk {
namespace {
Application* g_instance = nullptr;
ContextAttributes g_attributes;
} // namespace

Application::Application() {
    g_instance = this;
}

Application::~Application() {
    // An older instance that is destroyed leaves a newer one registered.
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::instance() {
    return g_instance;
}

void Application::setContextAttributes(const ContextAttributes& a) {
    g_attributes = a;
}
ContextAttributes Application::contextAttributes() {
    return g_attributes;
}

} // namespace vk
