#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/window/WindowTypes.h"

// The messages a window gets while createWindow makes it, for the window
// systems that send them themselves: WM_GETMINMAXINFO, WM_NCCREATE and
// WM_CREATE, in that order, each only while the window still exists. A
// WM_NCCREATE answered 0 is followed by WM_NCDESTROY alone, and the window is
// forgotten; a WM_CREATE answered -1 destroys the window as destroyWindow does
// (WM_DESTROY, WM_NCDESTROY). Either way createWindow answers null.
namespace platform {

// What the sequence needs of the backend for the window being made.
struct CCreationHooks {
    // Hands a message to the window's procedure.
    std::function<LResult(std::uint32_t message, WParam wParam, LParam lParam)> send;
    // Whether the window still exists (its procedure may destroy it).
    std::function<bool()> exists;
    // Drops the window's record without a message, if it still exists.
    std::function<void()> forget;
    // Destroys the window as destroyWindow does.
    std::function<void()> destroy;
};

// The record WM_NCCREATE and WM_CREATE point to, from createWindow's
// arguments; it points into title and className, which must outlive it.
CreateRecord makeCreateRecord(std::uint32_t exStyle, const std::string& className, const std::string& title,
                              std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, WindowHandle parent, InstanceHandle instance,
                              void* createParam);

// Sends the creation messages; true when the window lives on, else false with
// error saying why.
bool sendCreationMessages(const CCreationHooks& hooks, const CreateRecord& record, MinMaxInfo& limits,
                          std::string& error);

} // namespace platform
