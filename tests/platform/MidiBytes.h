#pragma once

#include <cstdint>

// Appends a Standard MIDI File variable-length quantity: seven bits a byte,
// the most significant first, the high bit set on all but the last. Out may
// be any byte container (a string or a vector of bytes).
template <class ByteContainer> void putVarLength(ByteContainer& out, std::uint32_t value) {
    using Byte = typename ByteContainer::value_type;
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) {
        out.push_back(static_cast<Byte>(groups[--count] | 0x80));
    }
    out.push_back(static_cast<Byte>(groups[0]));
}
