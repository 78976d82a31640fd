#include "engine/KeyConfig.h"

#include <initializer_list>

namespace {

using Keys = std::initializer_list<std::uint32_t>;

bool hasModifier(std::uint32_t modifier) {
    return modifier == KeyModifier::Shift || modifier == KeyModifier::Control;
}

// Whether key is in the list for the modifier state: plain keys without, modified keys with one.
bool bound(std::uint32_t key, std::uint32_t modifier, Keys plain, Keys modified) {
    for (const std::uint32_t k : hasModifier(modifier) ? modified : plain) {
        if (k == key) {
            return true;
        }
    }
    return false;
}

} // namespace

using namespace KeyCode;

bool CKeyConfig::isMoveLeft(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {Left, Digit4}, {});
}

bool CKeyConfig::isMoveRight(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {Right, Digit5}, {});
}

bool CKeyConfig::isSoftDrop(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {Down, Digit9}, {});
}

bool CKeyConfig::isRotateLeft(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {Z, Enter, Digit1}, {});
}

bool CKeyConfig::isRotateRight(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {X, Space, Digit2}, {});
}

bool CKeyConfig::isSlideLeft(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {A, Digit7}, {Left});
}

bool CKeyConfig::isSlideRight(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {S, Digit8}, {Right});
}

bool CKeyConfig::isHardDrop(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {Up, D, C, Digit6}, {Up, Down, Space});
}

bool CKeyConfig::isPause(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {Escape, Backspace, Digit3}, {});
}

bool CKeyConfig::isCycleNextMode(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {T}, {Digit6});
}

bool CKeyConfig::isCycleCellStyle(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {E, Delete}, {Digit4});
}

bool CKeyConfig::isCycleShadowMode(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {R, Insert}, {Digit5});
}

bool CKeyConfig::isClearBest(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {O}, {Digit9});
}

bool CKeyConfig::isQuit(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {}, {Digit7, Q});
}

bool CKeyConfig::isToggleKeyLog(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {}, {Digit8, P});
}

bool CKeyConfig::isToggleSysInfo(std::uint32_t key, std::uint32_t modifier) const {
    return bound(key, modifier, {}, {Digit3});
}
