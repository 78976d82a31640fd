#pragma once

#include <cstdint>

#include "engine/KeyCodes.h"

// The fixed key bindings: one question per game command, asked with a virtual-key code and the
// modifier code. Shift (16) and Control (17) count alike as a held modifier; any other value
// counts as none. Within one modifier state no key belongs to two predicates.
class CKeyConfig {
public:
    virtual bool isMoveLeft(std::uint32_t key, std::uint32_t modifier) const;
    virtual bool isMoveRight(std::uint32_t key, std::uint32_t modifier) const;
    virtual bool isSoftDrop(std::uint32_t key, std::uint32_t modifier) const;
    virtual bool isRotateLeft(std::uint32_t key, std::uint32_t modifier) const;
    virtual bool isRotateRight(std::uint32_t key, std::uint32_t modifier) const;
    virtual bool isSlideLeft(std::uint32_t key, std::uint32_t modifier) const;
    virtual bool isSlideRight(std::uint32_t key, std::uint32_t modifier) const;
    virtual bool isHardDrop(std::uint32_t key, std::uint32_t modifier) const;
    virtual bool isPause(std::uint32_t key, std::uint32_t modifier) const;
    virtual bool isCycleNextMode(std::uint32_t key, std::uint32_t modifier) const;
    virtual bool isCycleCellStyle(std::uint32_t key, std::uint32_t modifier) const;
    virtual bool isCycleShadowMode(std::uint32_t key, std::uint32_t modifier) const;
    virtual bool isClearBest(std::uint32_t key, std::uint32_t modifier) const;
    virtual bool isQuit(std::uint32_t key, std::uint32_t modifier) const;
    virtual bool isToggleKeyLog(std::uint32_t key, std::uint32_t modifier) const;
    virtual bool isToggleSysInfo(std::uint32_t key, std::uint32_t modifier) const;
};
