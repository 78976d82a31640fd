#pragma once

// Window titles: the program's own, and those of the pause and of the open result box.
inline constexpr const char* ProgramTitle = "Varnel Kodrax";
inline constexpr const char* PauseTitle = "Pause";
inline constexpr const char* ResultTitle = "Game Finish";
