#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Notices for the player: a failure the player must know about (no display, no window, a save
// that could not be written, music that cannot be played) is one plain English line on standard
// error, whether or not the debug output is on. Each line reads "varnel-kodrax: " and the text.
namespace platform {

// The program's name at the head of every notice.
inline constexpr std::string_view NoticePrefix = "varnel-kodrax: ";

// Sends one notice: text is the line without the name and without a line feed. Safe to call
// from any thread.
void tellPlayer(std::string_view text);

// Collects the notices (their texts, as given to tellPlayer) instead of writing them, for as long
// as it lives. Captures nest; destroy them in reverse order of creation.
class CPlayerNoticeCapture {
public:
    CPlayerNoticeCapture();
    ~CPlayerNoticeCapture();
    CPlayerNoticeCapture(const CPlayerNoticeCapture&) = delete;
    CPlayerNoticeCapture& operator=(const CPlayerNoticeCapture&) = delete;

    std::vector<std::string> notices() const;

private:
    friend void tellPlayer(std::string_view text);
    std::vector<std::string> collected;
    CPlayerNoticeCapture* previous;
};

} // namespace platform
