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

// What a notice is about. A system whose programs have no standard error to speak of shows the
// first notice of each kind in a run to the player as well (see setNoticeDisplay); a notice of
// the general kind counts by its text.
enum class NoticeKind { General, Window, Save, ParamFile, Music };

// Sends one notice: text is the line without the name and without a line feed. Safe to call
// from any thread.
void tellPlayer(std::string_view text);
void tellPlayer(NoticeKind kind, std::string_view text);

// Where notices are shown besides standard error: the display is called, on the thread that
// told the notice and outside any lock, for every notice not taken by a capture, with first
// true for the first of its kind since the display was set (once a run, as the program sets
// it once). An empty display removes it.
using NoticeDisplay = std::function<void(NoticeKind kind, std::string_view text, bool first)>;
void setNoticeDisplay(NoticeDisplay display);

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
    friend void tellPlayer(NoticeKind kind, std::string_view text);
    std::vector<std::string> collected;
    CPlayerNoticeCapture* previous;
};

} // namespace platform
