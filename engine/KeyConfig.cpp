/*
 * Answers whether a key press means a given game command by looking it up in a shared binding
 * table. Each predicate passes its own action to isBoundTo, which does all the matching. Nothing
 * is stored between calls, so the predicates can be asked in any order.
 */
#include "engine/KeyConfig.h"

#include "engine/InputBindings.h"

// Looks at one action only, so a key listed under two actions in the same modifier state would
// make both predicates true; keeping them apart is up to the table.
bool isBoundTo(InputAction action, std::uint32_t key, std::uint32_t modifier) {
    const bool held = modifier == key_modifier::Shift || modifier == key_modifier::Control;
    for (const CKeyBinding& binding : input_binding_table::Keys) {
        // The scan goes on after a matching row without the key, so an action may be spread over
        // several rows.
        if (binding.action != action) {
            continue;
        }
        // The lists are alternatives, not a sum: with Shift held, a key found only in plain does
        // not match.
        for (const std::uint32_t k : held ? binding.modified : binding.plain) {
            // Zero entries are skipped; otherwise key 0 would match any list containing a 0.
            if (k != 0 && k == key) {
                return true;
            }
        }
    }
    return false;
}

bool CKeyConfig::isMoveLeft(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::MoveLeft, key, modifier);
}

bool CKeyConfig::isMoveRight(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::MoveRight, key, modifier);
}

bool CKeyConfig::isSoftDrop(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::SoftDrop, key, modifier);
}

bool CKeyConfig::isRotateLeft(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::RotateLeft, key, modifier);
}

bool CKeyConfig::isRotateRight(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::RotateRight, key, modifier);
}

bool CKeyConfig::isSlideLeft(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::SlideLeft, key, modifier);
}

bool CKeyConfig::isSlideRight(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::SlideRight, key, modifier);
}

bool CKeyConfig::isHardDrop(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::HardDrop, key, modifier);
}

bool CKeyConfig::isPause(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::Pause, key, modifier);
}

bool CKeyConfig::isCycleNextMode(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::CycleNextMode, key, modifier);
}

bool CKeyConfig::isCycleCellStyle(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::CycleCellStyle, key, modifier);
}

bool CKeyConfig::isCycleShadowMode(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::CycleShadowMode, key, modifier);
}

bool CKeyConfig::isClearBest(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::ClearBest, key, modifier);
}

bool CKeyConfig::isQuit(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::Quit, key, modifier);
}

bool CKeyConfig::isToggleKeyLog(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::ToggleKeyLog, key, modifier);
}

// Toggles nothing itself: repeated calls with the same bound key return true each time.
bool CKeyConfig::isToggleSysInfo(std::uint32_t key, std::uint32_t modifier) const {
    return isBoundTo(InputAction::ToggleSysInfo, key, modifier);
}
