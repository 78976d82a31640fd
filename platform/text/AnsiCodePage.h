#pragma once

namespace platform {

// The character that a byte of the ANSI code page (Western, 1252) stands for. Texts are byte
// strings in that code page; bytes the code page leaves undefined map to themselves.
char32_t ansiToUnicode(unsigned char byte);

} // namespace platform
