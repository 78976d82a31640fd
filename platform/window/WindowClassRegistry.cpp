/*
 * Stores window classes in a map under their own names; add and find write error only when they
 * fail.
 */
#include "platform/window/WindowClassRegistry.h"

namespace platform {

bool CWindowClassRegistry::add(const WindowClass& windowClass, std::string& error) {
    if (windowClass.className.empty() || windowClass.procedure == nullptr) {
        error = "a window class needs a name and a window procedure";
        return false;
    }
    // emplace leaves an existing entry untouched, so the first registration wins.
    if (!classes.emplace(windowClass.className, windowClass).second) {
        error = "the window class \"" + windowClass.className + "\" is already registered";
        return false;
    }
    return true;
}

const WindowClass* CWindowClassRegistry::find(const std::string& className, std::string& error) const {
    const auto found = classes.find(className);
    if (found == classes.end()) {
        error = "no window class \"" + className + "\"";
        return nullptr;
    }
    // Points into the map itself; later adds don't move its entries.
    return &found->second;
}

} // namespace platform
