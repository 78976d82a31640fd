/*
 * Checks the key predicates of CKeyConfig against a written-out table. Both tests walk the same
 * bindings through member function pointers: the first compares the answers with the table, the
 * second asks whether two predicates claim the same key. A changed binding therefore needs its row
 * changed, and a new predicate is covered by neither test until it has a row.
 */
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/KeyConfig.h"

namespace {

using Predicate = bool (CKeyConfig::*)(std::uint32_t, std::uint32_t) const;

// An empty set is a claim too: the predicate must then refuse all 256 codes in that state. One
// code may serve different rows in the two states, as 55 does for isSlideLeft and isQuit.
struct CBinding {
    const char* name;
    Predicate predicate;
    std::set<std::uint32_t> plain;    // keys without a modifier
    std::set<std::uint32_t> modified; // keys with Shift or Control
};

// The whole binding table, in slot order, with the key codes written out.
const std::vector<CBinding> bindings = {
    {"isMoveLeft", &CKeyConfig::isMoveLeft, {37, 52}, {}},
    {"isMoveRight", &CKeyConfig::isMoveRight, {39, 53}, {}},
    {"isSoftDrop", &CKeyConfig::isSoftDrop, {40, 57}, {}},
    {"isRotateLeft", &CKeyConfig::isRotateLeft, {90, 13, 49}, {}},
    {"isRotateRight", &CKeyConfig::isRotateRight, {88, 32, 50}, {}},
    {"isSlideLeft", &CKeyConfig::isSlideLeft, {65, 55}, {37}},
    {"isSlideRight", &CKeyConfig::isSlideRight, {83, 56}, {39}},
    {"isHardDrop", &CKeyConfig::isHardDrop, {38, 68, 67, 54}, {38, 40, 32}},
    {"isPause", &CKeyConfig::isPause, {27, 8, 51}, {}},
    {"isCycleNextMode", &CKeyConfig::isCycleNextMode, {84}, {54}},
    {"isCycleCellStyle", &CKeyConfig::isCycleCellStyle, {69, 46}, {52}},
    {"isCycleShadowMode", &CKeyConfig::isCycleShadowMode, {82, 45}, {53}},
    {"isClearBest", &CKeyConfig::isClearBest, {79}, {57}},
    {"isQuit", &CKeyConfig::isQuit, {}, {55, 81}},
    {"isToggleKeyLog", &CKeyConfig::isToggleKeyLog, {}, {56, 80}},
    {"isToggleSysInfo", &CKeyConfig::isToggleSysInfo, {}, {51}},
};

struct CModifierCase {
    std::uint32_t modifier;
    bool held;
};

// Shift and Control alike; every other value, 18 (Alt) included, is no modifier.
const CModifierCase modifierCases[] = {
    {0, false}, {16, true}, {17, true}, {18, false}, {1, false}, {0xFFFFFFFFu, false},
};

// Every predicate, every key code 0..255 (numeric keypad 96..105 and Tab 9 included), every
// modifier case: true exactly for the listed keys.
TEST(KeyConfig, EveryPredicateAnswersExactlyItsKeys) {
    const CKeyConfig keys;
    for (const CBinding& b : bindings) {
        for (const CModifierCase& m : modifierCases) {
            const auto& expected = m.held ? b.modified : b.plain;
            for (std::uint32_t key = 0; key < 256; ++key) {
                // count is 0 or 1 for a set, so a wrongly accepted key fails just as a missing one
                // does.
                ASSERT_EQ((keys.*b.predicate)(key, m.modifier), expected.count(key) == 1)
                    << b.name << " key " << key << " modifier " << m.modifier;
            }
        }
    }
}

TEST(KeyConfig, NoKeyBelongsToTwoPredicatesInOneModifierState) {
    const CKeyConfig keys;
    // One value for each modifier state is enough here, since the test above ties the other values
    // to the same two columns.
    for (const std::uint32_t modifier : {0u, 16u}) {
        for (std::uint32_t key = 0; key < 256; ++key) {
            std::vector<std::string> owners;
            for (const CBinding& b : bindings) {
                if ((keys.*b.predicate)(key, modifier)) {
                    owners.push_back(b.name);
                }
            }
            // The message is evaluated only on failure, when owners has at least two entries, so
            // front and back are valid although an unbound key leaves it empty.
            EXPECT_LE(owners.size(), 1u) << "key " << key << " modifier " << modifier << ": "
                                         << owners.front() << ", " << owners.back();
        }
    }
}

} // namespace
