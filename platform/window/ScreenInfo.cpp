/*
 * Keeps one pointer to the source in use; registrations stack through their saved previous
 * pointers, with null at the bottom.
 */
#include "platform/window/ScreenInfo.h"

namespace platform {

namespace {

const CScreenInfoSource* currentSource = nullptr;

} // namespace

CScreenInfo screenInfo() {
    if (currentSource == nullptr) {
        return CScreenInfo{};
    }
    return currentSource->screenInfo();
}

CScreenInfoRegistration::CScreenInfoRegistration(const CScreenInfoSource& source) : previous(currentSource) {
    currentSource = &source;
}

CScreenInfoRegistration::~CScreenInfoRegistration() {
    // Out of order, this would reinstate an already replaced source.
    currentSource = previous;
}

} // namespace platform
