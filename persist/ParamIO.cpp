/*
 * Turns a parameter file into a list of named records and the list back into a file. Loading reads
 * the bytes, joins the lines into one text and lets CParamTextReader cut it into records, which
 * are appended to paramList; records already there stay in front, so they win a lookup over loaded
 * ones of the same name. Saving builds the complete text in memory, then takes an atomic
 * replacement through create, write and commit in that order, stopping at the first step that
 * fails.
 */
#include "persist/ParamIO.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>

#include "persist/ParamTextReader.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/FileSystem.h"
#include "platform/os/PlayerNotice.h"

namespace {

// Saving writes names and values as they stand, without escaping. A name must therefore be free of
// "=" and a text value free of "/", or the record is split differently when it is read back.
constexpr std::string_view defaultKeySeparator = "=";
constexpr std::string_view defaultRecordTerminator = "/";
constexpr char lineFeed = '\n';
constexpr char carriageReturn = '\r';

// Pieces of the error lines. The Japanese explanations are Shift_JIS bytes.
constexpr std::string_view headOpen = "ERROR: File.open() failed.";
constexpr std::string_view headDelete = "ERROR: File.delete() failed.";
constexpr std::string_view headWrite = "ERROR: File.write() failed.";
constexpr std::string_view headFlush = "ERROR: File.flush() failed.";
constexpr std::string_view headRename = "ERROR: File.rename() failed.";
// Heads the report of a file over the size limit; a file that cannot be read is reported under
// headOpen instead.
constexpr std::string_view headRead = "ERROR: File.read() failed.";
constexpr std::string_view typeRecoverable = " [ type -] recoverable";
constexpr std::string_view localeLoad = " [ locale -] CParamIO.loadStateFromFile()";
constexpr std::string_view localeSave = " [ locale -] CParamIO.saveStateToFile()";
constexpr std::string_view localeDelete = " [ locale -] ParamIOAndroid.deleateFile()";
// The quote opened here is closed by the first character of the explanation, so the path stands
// quoted between the two.
constexpr std::string_view infoOpen = " [ info -] \"";
// "\" ファイルのopenの失敗/ 復帰可能"
constexpr std::string_view explainOpen = "\" "
                                         "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc"
                                         "open"
                                         "\x82\xcc\x8e\xb8\x94\x73"
                                         "/ "
                                         "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";
// "\" ファイルへの削除失敗/ 復帰可能"
constexpr std::string_view explainDelete = "\" "
                                           "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xd6\x82\xcc"
                                           "\x8d\xed\x8f\x9c\x8e\xb8\x94\x73"
                                           "/ "
                                           "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";
// "\" ファイルへの書き込み失敗/ 復帰可能"
constexpr std::string_view explainWrite = "\" "
                                          "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xd6\x82\xcc"
                                          "\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x8e\xb8\x94\x73"
                                          "/ "
                                          "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";
// "\" ファイルのフラッシュ失敗/ 復帰可能"
constexpr std::string_view explainFlush = "\" "
                                          "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc"
                                          "\x83\x74\x83\x89\x83\x62\x83\x56\x83\x85\x8e\xb8\x94\x73"
                                          "/ "
                                          "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";
// "\" ファイルの名前変更失敗/ 復帰可能"
constexpr std::string_view explainRename = "\" "
                                           "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc"
                                           "\x96\xbc\x91\x4f\x95\xcf\x8d\x58\x8e\xb8\x94\x73"
                                           "/ "
                                           "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";

// "\" ファイルが大きすぎる/ 復帰可能"
constexpr std::string_view explainTooLarge = "\" "
                                             "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa"
                                             "\x91\xe5\x82\xab\x82\xb7\x82\xac\x82\xe9"
                                             "/ "
                                             "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";

// Traces that repeat the file's text are cut at this length. The rest-of-file
// trace after every record would otherwise grow with the square of the file's
// size, and a damaged file of many small records would take hours to load.
// The game's own file is far below the limit, so its traces stay whole.
constexpr std::size_t traceTextLimit = 4096;
constexpr std::string_view traceCutMark = "...";

// A text of 4096 bytes goes in whole; one of 4097 becomes its first 4096 bytes and the cut mark.
// Returns the message so that the caller can chain the line feed.
std::string& appendTraced(std::string& message, std::string_view text) {
    if (text.size() <= traceTextLimit) {
        return message.append(text);
    }
    return message.append(text.substr(0, traceTextLimit)).append(traceCutMark);
}

void sendFailure(std::string_view head, std::string_view locale, const std::string& path,
                 std::string_view explanation) {
    std::string message;
    // The extra 1 is for the line feed, so the whole line is built in one allocation.
    message.reserve(head.size() + typeRecoverable.size() + locale.size() + infoOpen.size() + path.size() +
                    explanation.size() + 1);
    message.append(head)
        .append(typeRecoverable)
        .append(locale)
        .append(infoOpen)
        .append(path)
        .append(explanation)
        .push_back(lineFeed);
    platform::outputDebugString(message);
}

// The value as the file holds it: the text, or the integer in signed decimal.
std::string valueText(const CParam& param) {
    // An integer record with value -5 gives "-5". A record whose text is empty counts as an
    // integer, so a value read from "name=/" is written back as "name=0/".
    return param.isText() ? param.str_param_data : std::to_string(param.n_param_data);
}

// Joins the file's lines, up to the first empty line. Only a carriage return
// just before a line feed is dropped; a lone one stays.
std::string joinLines(std::string_view bytes) {
    // The line breaks vanish, so a record may run over several lines: "a=1\r\n2/\r\n\r\nb=3/"
    // gives "a=12/", and b is left out because the line before it is empty once its carriage
    // return is gone.
    std::string joined;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find(lineFeed);
        const bool endedByLineFeed = end != std::string_view::npos;
        std::string_view line = bytes.substr(0, end);
        if (endedByLineFeed && !line.empty() && line.back() == carriageReturn) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            break;
        }
        joined += line;
        // The last line may lack a line feed. Then end is npos, and npos + 1 would wrap to 0 and
        // remove nothing, so the loop would not finish; removing the whole remainder ends it.
        bytes.remove_prefix(endedByLineFeed ? end + 1 : bytes.size());
    }
    return joined;
}

// Overwrites message but keeps its capacity for the next trace. rest must not point into message,
// since the assign would destroy it.
void sendRest(std::string& message, std::string_view rest) {
    constexpr std::string_view head = "---str_file_data = ";
    appendTraced(message.assign(head), rest).push_back(lineFeed);
    platform::outputDebugString(message);
}

// Runs over the whole list, not just the latest load, so the numbers count from the first record
// held, including records set or loaded earlier.
void sendLoadedList(const std::list<CParam>& params) {
    std::string message;
    std::size_t index = 0;
    for (const CParam& param : params) {
        message.assign("load no:  ").append(std::to_string(index)).push_back(lineFeed);
        message.append("load  name:  ").append(param.str_param_name).push_back(lineFeed);
        message.append("load  param: ");
        if (param.isText()) {
            message.append("\"").append(param.str_param_data).append("\"");
        } else {
            message.append(std::to_string(param.n_param_data));
        }
        message.push_back(lineFeed);
        platform::outputDebugString(message);
        ++index;
    }
}

} // namespace

CParamIO::CParamIO() : keySeparator(defaultKeySeparator), recordTerminator(defaultRecordTerminator) {}

// Searches from the front, which is what makes the first of several equal names win. Gives end()
// when the name is missing, so callers test for that before they dereference.
std::list<CParam>::iterator CParamIO::find(std::string_view name) {
    return std::find_if(paramList.begin(), paramList.end(),
                        [name](const CParam& param) { return param.str_param_name == name; });
}

std::list<CParam>::const_iterator CParamIO::find(std::string_view name) const {
    return std::find_if(paramList.begin(), paramList.end(),
                        [name](const CParam& param) { return param.str_param_name == name; });
}

void CParamIO::setParam(std::string_view name, std::int32_t value) {
    platform::outputDebugString("setParam()dig\n");
    auto found = find(name);
    if (found == paramList.end()) {
        paramList.emplace_back(std::string(name), value);
        return;
    }
    found->n_param_data = value;
    // isText() looks at the text alone, so without this clear the old text would still hide the
    // new integer.
    found->str_param_data.clear();
}

// A miss adds nothing to the list. On a hit the stored record is returned whole, so its kind may
// differ from the default's: a default of integer 5 can come back as text.
CParam CParamIO::getParam(CParam defaultParam) const {
    auto found = find(defaultParam.str_param_name);
    return found == paramList.end() ? defaultParam : *found;
}

bool CParamIO::renameParam(std::string_view oldName, std::string_view newName) {
    auto found = find(oldName);
    if (found == paramList.end()) {
        return false;
    }
    // The record keeps its place in the list. newName is not compared with the other names; if an
    // earlier record already has it, lookups find that one and not this.
    found->str_param_name.assign(newName);
    return true;
}

std::int32_t CParamIO::loadStateFromFile(const std::string& path) {
    std::string bytes;
    switch (platform::readSmallFile(path, MaxFileBytes, bytes)) {
    case platform::ReadResult::Ok:
        break;
    case platform::ReadResult::TooLarge:
        sendFailure(headRead, localeLoad, path, explainTooLarge);
        // Nothing has been appended at this point. A return of 0 can also come from a readable
        // file without a whole record, so the two cases look alike to the caller.
        return 0;
    case platform::ReadResult::Unreadable:
        sendFailure(headOpen, localeLoad, path, explainOpen);
        return 0;
    }
    // The reader works on views into the joined text. The temporary string lives until the end of
    // this statement, which covers the whole call.
    const std::int32_t count = appendRecords(joinLines(bytes), true);
    sendLoadedList(paramList);
    return count;
}

bool CParamIO::loadQuietly(const std::string& path) {
    std::string bytes;
    if (platform::readSmallFile(path, MaxFileBytes, bytes) != platform::ReadResult::Ok) {
        return false;
    }
    appendRecords(joinLines(bytes), false);
    // True means that the file was read, even if it held no whole record.
    return true;
}

std::int32_t CParamIO::appendRecords(std::string_view fileData, bool traced) {
    // One buffer serves every message, so the trace of the remaining text after
    // each record costs a copy and no allocation.
    std::string message;
    if (traced) {
        sendRest(message, fileData);
    }

    std::int32_t count = 0;
    CParamTextReader reader(fileData, keySeparator, recordTerminator);
    std::string_view name;
    // Text without a further separator ends the loop here, and a value without a terminator ends
    // it below. "a=1/b=x/c=3" appends integer 1 and text "x", drops c and returns 2.
    while (!reader.atEnd() && reader.nextName(name)) {
        if (traced) {
            message.assign("str_param_name =").append(name).push_back(lineFeed);
            platform::outputDebugString(message);
        }

        CParam record;
        if (!reader.takeValue(record)) {
            break;
        }
        ++count;
        if (traced) {
            if (record.isText()) {
                message.assign("str_param_data = ").append(record.str_param_data);
            } else {
                message.assign("n_param_data = ").append(std::to_string(record.n_param_data));
            }
            message.push_back(lineFeed);
            platform::outputDebugString(message);
            // takeValue has already moved past the terminator, so this shows what is left after
            // the record just read.
            sendRest(message, reader.rest());
        }
        // Comes after the traces because the move may leave the record's strings empty.
        paramList.push_back(std::move(record));
    }
    return count;
}

void CParamIO::saveStateToFile(const std::string& path) const {
    std::string data;
    std::string message;
    std::size_t index = 0;
    for (const CParam& param : paramList) {
        data.append(param.str_param_name)
            .append(keySeparator)
            .append(valueText(param))
            .append(recordTerminator);
        // The trace shows the text gathered so far, not just this record, so it grows with each
        // round and is cut by appendTraced.
        message.assign("save no:  ").append(std::to_string(index)).push_back(lineFeed);
        appendTraced(message.append("save str_data: "), data).push_back(lineFeed);
        platform::outputDebugString(message);
        ++index;
    }

    // The file is replaced atomically: the bytes go to a new file that takes
    // the old one's place only once it is complete, so a crash, a kill or a
    // full disk during the save leaves the previous file intact. Each step
    // that fails is reported in the form of the open failure.
    platform::CAtomicReplace replace(path);
    // An empty list still gets here with empty data and replaces the file with an empty one.
    if (replace.create() != platform::ReplaceResult::Ok) {
        sendFailure(headOpen, localeSave, path, explainOpen);
        tellSaveFailure(path, replace.error());
        return;
    }

    platform::outputDebugString("\n");
    platform::outputDebugString("\n");
    platform::outputDebugString(data);
    platform::outputDebugString("\n");
    platform::outputDebugString("\n");

    // After a failed write the function returns before commit, the step that puts the new file in
    // the old one's place.
    if (replace.write(data) != platform::ReplaceResult::Ok) {
        sendFailure(headWrite, localeSave, path, explainWrite);
        tellSaveFailure(path, replace.error());
        return;
    }
    switch (replace.commit()) {
    case platform::ReplaceResult::Ok:
        return;
    case platform::ReplaceResult::RenameFailed:
        sendFailure(headRename, localeSave, path, explainRename);
        break;
    // Whatever commit returns besides Ok and RenameFailed is reported as a failed flush.
    default:
        sendFailure(headFlush, localeSave, path, explainFlush);
        break;
    }
    tellSaveFailure(path, replace.error());
}

// What was not saved is lost at exit, so the player hears of it; the same failure again (every
// save into a read-only folder) is not repeated.
void CParamIO::tellSaveFailure(const std::string& path, int error) const {
    // The finished text is also the key of the set, so the same path with another reason is told
    // again. Entries are not removed after a successful save, and the set belongs to this object,
    // so another CParamIO tells the failure anew.
    std::string text = "cannot save " + path + ": " + std::strerror(error);
    if (toldSaveFailures.insert(text).second) {
        platform::tellPlayer(platform::NoticeKind::Save, text);
    }
}

bool CParamIO::fileExists(const std::string& path) {
    return platform::fileReadable(path);
}

bool CParamIO::fileTooLarge(const std::string& path) {
    const std::optional<std::uint64_t> size = platform::regularFileSize(path);
    // Exactly 65536 bytes is still within the limit, 65537 is not. An absent size also gives
    // false, so false does not promise that the file can be loaded.
    return size && *size > MaxFileBytes;
}

// The caller gets no result; a failure shows up on the debug output alone.
void CParamIO::deleateFile(const std::string& path) {
    if (!platform::deleteFile(path)) {
        sendFailure(headDelete, localeDelete, path, explainDelete);
    }
}
