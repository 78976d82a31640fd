/*
 * Builds complete error lines for failed loads, saves and deletes, so that a test can compare a
 * captured message as a whole. Each function joins a fixed head, the path and one of the
 * explanations, and ends the line with a newline. The head stops just after an opening quote and
 * the explanation starts with the closing one, so the two must be changed together or the path
 * loses its quoting. The path goes in unchanged, so a caller has to pass the same spelling it gave
 * to the store.
 */
#pragma once

#include <string>

// The error lines of the parameter store, written out piece by piece. The
// Japanese explanations are Shift_JIS bytes.
namespace expected {

// "\" ファイルのopenの失敗/ 復帰可能"
inline const std::string openExplanation = "\" "
                                           "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc"
                                           "open"
                                           "\x82\xcc\x8e\xb8\x94\x73"
                                           "/ "
                                           "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";
// "\" ファイルへの削除失敗/ 復帰可能"
inline const std::string deleteExplanation = "\" "
                                             "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xd6\x82\xcc"
                                             "\x8d\xed\x8f\x9c\x8e\xb8\x94\x73"
                                             "/ "
                                             "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";
// "\" ファイルへの書き込み失敗/ 復帰可能"
inline const std::string writeExplanation = "\" "
                                            "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xd6\x82\xcc"
                                            "\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x8e\xb8\x94\x73"
                                            "/ "
                                            "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";
// "\" ファイルの名前変更失敗/ 復帰可能"
inline const std::string renameExplanation = "\" "
                                             "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc"
                                             "\x96\xbc\x91\x4f\x95\xcf\x8d\x58\x8e\xb8\x94\x73"
                                             "/ "
                                             "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";

// "\" ファイルが大きすぎる/ 復帰可能"
inline const std::string tooLargeExplanation = "\" "
                                               "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa"
                                               "\x91\xe5\x82\xab\x82\xb7\x82\xac\x82\xe9"
                                               "/ "
                                               "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";

// The operation named here is read, although the locale is the same as for a load that cannot open
// its file.
inline std::string loadTooLargeFailure(const std::string& path) {
    return "ERROR: File.read() failed. [ type -] recoverable [ locale -] "
           "CParamIO.loadStateFromFile() [ info -] \"" +
           path + tooLargeExplanation + "\n";
}

// Shares its explanation with saveOpenFailure, so only the locale tells a failed load from a
// failed save.
inline std::string loadOpenFailure(const std::string& path) {
    return "ERROR: File.open() failed. [ type -] recoverable [ locale -] "
           "CParamIO.loadStateFromFile() [ info -] \"" +
           path + openExplanation + "\n";
}

inline std::string saveOpenFailure(const std::string& path) {
    return "ERROR: File.open() failed. [ type -] recoverable [ locale -] "
           "CParamIO.saveStateToFile() [ info -] \"" +
           path + openExplanation + "\n";
}

// Compare the result as bytes: the explanation ends in 0x5c, which is the second half of a
// Shift_JIS character here but a backslash in ASCII.
inline std::string saveWriteFailure(const std::string& path) {
    return "ERROR: File.write() failed. [ type -] recoverable [ locale -] "
           "CParamIO.saveStateToFile() [ info -] \"" +
           path + writeExplanation + "\n";
}

// Expected after the trace of the write, since the rename is tried once the bytes are written.
inline std::string saveRenameFailure(const std::string& path) {
    return "ERROR: File.rename() failed. [ type -] recoverable [ locale -] "
           "CParamIO.saveStateToFile() [ info -] \"" +
           path + renameExplanation + "\n";
}

// The locale names another class than the load and save lines do, and its spelling is part of the
// compared text.
inline std::string deleteFailure(const std::string& path) {
    return "ERROR: File.delete() failed. [ type -] recoverable [ locale -] "
           "ParamIOAndroid.deleateFile() [ info -] \"" +
           path + deleteExplanation + "\n";
}

} // namespace expected
