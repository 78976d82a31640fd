#pragma once

#include <map>
#include <string>

#include "platform/window/WindowTypes.h"

// The registered window classes of a window system that keeps its own, by
// name. The answers and their reasons are those of registerClass and of the
// class lookup of createWindow.
namespace platform {

class CWindowClassRegistry {
public:
    // False, with error saying why, for a class without a name or a procedure
    // and for a name that is taken.
    bool add(const WindowClass& windowClass, std::string& error);
    // The class of that name, or null with error saying so.
    const WindowClass* find(const std::string& className, std::string& error) const;

private:
    std::map<std::string, WindowClass, std::less<>> classes;
};

} // namespace platform
