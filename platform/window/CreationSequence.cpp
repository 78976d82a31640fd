/*
 * Builds the creation record and walks a new window through its creation messages, using only the
 * caller's hooks. Every send may run code that destroys the window, so existence is asked again
 * after each one before going further. A false return leaves the reason in error; on success error
 * is untouched.
 */
#include "platform/window/CreationSequence.h"

#include "platform/window/WindowMessages.h"

namespace platform {

CreateRecord makeCreateRecord(std::uint32_t exStyle, const std::string& className, const std::string& title,
                              std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, WindowHandle parent, InstanceHandle instance,
                              void* createParam) {
    return CreateRecord{createParam,   instance,          parent, height, width, y, x, style,
                        title.c_str(), className.c_str(), exStyle};
}

bool sendCreationMessages(const CCreationHooks& hooks, const CreateRecord& record, MinMaxInfo& limits,
                          std::string& error) {
    const LParam recordParam = lParamFromPointer(&record);
    // The answer is ignored; what counts is what the procedure writes into limits, which the
    // caller can read afterwards.
    hooks.send(WM_GETMINMAXINFO, 0, lParamFromPointer(&limits));
    if (!hooks.exists()) {
        error = "the window was destroyed while it was created";
        return false;
    }
    if (hooks.send(WM_NCCREATE, 0, recordParam) == 0) {
        error = "the window procedure refused the new window";
        // A procedure can destroy the window and still answer 0; WM_NCDESTROY must not then go to
        // a window that is gone.
        if (hooks.exists()) {
            hooks.send(WM_NCDESTROY, 0, 0);
            hooks.forget();
        }
        return false;
    }
    if (!hooks.exists()) {
        error = "the window was destroyed while it was created";
        return false;
    }
    // Only -1 refuses here, whereas 0, a refusal for WM_NCCREATE, lets creation go on.
    if (hooks.send(WM_CREATE, 0, recordParam) == -1) {
        error = "the window procedure refused the new window";
        if (hooks.exists()) {
            hooks.destroy();
        }
        return false;
    }
    if (!hooks.exists()) {
        error = "the window was destroyed while it was created";
        return false;
    }
    return true;
}

} // namespace platform
