/*
 * Keeps an ordered list of named parameters and moves it to and from a text file of records such
 * as "hi-lines=12/st-df=0/". Loading reads the file into memory, joins its lines, and lets a
 * reader split the result into records that are appended to the list. Saving builds the whole text
 * in memory first and then puts it in place of the old file in three steps: create, write and
 * commit. Both paths trace their work to the debug output, and failed saves are also told to the
 * player. Lookups go by name and take the first match, so list order matters.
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

// These two must match what existing files contain, since the same strings are used for splitting
// on load and for joining on save.
constexpr std::string_view DefaultKeySeparator = "=";
constexpr std::string_view DefaultRecordTerminator = "/";
constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';

// Pieces of the error lines. The Japanese explanations are Shift_JIS bytes.
constexpr std::string_view HeadOpen = "ERROR: File.open() failed.";
constexpr std::string_view HeadDelete = "ERROR: File.delete() failed.";
constexpr std::string_view HeadWrite = "ERROR: File.write() failed.";
constexpr std::string_view HeadFlush = "ERROR: File.flush() failed.";
constexpr std::string_view HeadRename = "ERROR: File.rename() failed.";
constexpr std::string_view HeadRead = "ERROR: File.read() failed.";
constexpr std::string_view TypeRecoverable = " [ type -] recoverable";
constexpr std::string_view LocaleLoad = " [ locale -] CParamIO.loadStateFromFile()";
constexpr std::string_view LocaleSave = " [ locale -] CParamIO.saveStateToFile()";
constexpr std::string_view LocaleDelete = " [ locale -] ParamIOAndroid.deleateFile()";
constexpr std::string_view InfoOpen = " [ info -] \"";
// "\" ファイルのopenの失敗/ 復帰可能"
constexpr std::string_view ExplainOpen = "\" "
                                         "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc"
                                         "open"
                                         "\x82\xcc\x8e\xb8\x94\x73"
                                         "/ "
                                         "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";
// "\" ファイルへの削除失敗/ 復帰可能"
constexpr std::string_view ExplainDelete = "\" "
                                           "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xd6\x82\xcc"
                                           "\x8d\xed\x8f\x9c\x8e\xb8\x94\x73"
                                           "/ "
                                           "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";
// "\" ファイルへの書き込み失敗/ 復帰可能"
constexpr std::string_view ExplainWrite = "\" "
                                          "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xd6\x82\xcc"
                                          "\x8f\x91\x82\xab\x8d\x9e\x82\xdd\x8e\xb8\x94\x73"
                                          "/ "
                                          "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";
// "\" ファイルのフラッシュ失敗/ 復帰可能"
constexpr std::string_view ExplainFlush = "\" "
                                          "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc"
                                          "\x83\x74\x83\x89\x83\x62\x83\x56\x83\x85\x8e\xb8\x94\x73"
                                          "/ "
                                          "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";
// "\" ファイルの名前変更失敗/ 復帰可能"
constexpr std::string_view ExplainRename = "\" "
                                           "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xcc"
                                           "\x96\xbc\x91\x4f\x95\xcf\x8d\x58\x8e\xb8\x94\x73"
                                           "/ "
                                           "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";

// "\" ファイルが大きすぎる/ 復帰可能"
constexpr std::string_view ExplainTooLarge = "\" "
                                             "\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xaa"
                                             "\x91\xe5\x82\xab\x82\xb7\x82\xac\x82\xe9"
                                             "/ "
                                             "\x95\x9c\x8b\x41\x89\xc2\x94\x5c";

// Traces that repeat the file's text are cut at this length. The rest-of-file
// trace after every record would otherwise grow with the square of the file's
// size, and a damaged file of many small records would take hours to load.
// The game's own file is far below the limit, so its traces stay whole.
constexpr std::size_t TraceTextLimit = 4096;
constexpr std::string_view TraceCutMark = "...";

// Appends at most TraceTextLimit bytes of text and then the cut mark, so a longer text adds 4096 +
// 3 bytes. It returns the same message, which lets callers chain the closing line feed.
std::string& appendTraced(std::string& message, std::string_view text) {
    if (text.size() <= TraceTextLimit) {
        return message.append(text);
    }
    return message.append(text.substr(0, TraceTextLimit)).append(TraceCutMark);
}

// Builds one complete line and sends it in a single call. InfoOpen ends with a quotation mark and
// each explanation begins with the closing one, so the path stands in quotes between them.
void sendFailure(std::string_view head, std::string_view locale, const std::string& path,
                 std::string_view explanation) {
    std::string message;
    // The extra 1 is for the line feed.
    message.reserve(head.size() + TypeRecoverable.size() + locale.size() + InfoOpen.size() + path.size() +
                    explanation.size() + 1);
    message.append(head)
        .append(TypeRecoverable)
        .append(locale)
        .append(InfoOpen)
        .append(path)
        .append(explanation)
        .push_back(LineFeed);
    platform::outputDebugString(message);
}

// The value as the file holds it: the text, or the integer in signed decimal.
std::string valueText(const CParam& param) {
    return param.isText() ? param.strParamData : std::to_string(param.nParamData);
}

// Joins the file's lines, up to the first empty line. Only a carriage return
// just before a line feed is dropped; a lone one stays.
std::string joinLines(std::string_view bytes) {
    // For example, "a=1/\r\nb=2/\n\nc=3/" becomes "a=1/b=2/": the carriage return goes, nothing is
    // put between the lines, and the empty line ends the reading before the third record. A record
    // may therefore be split over two lines.
    std::string joined;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find(LineFeed);
        const bool endedByLineFeed = end != std::string_view::npos;
        // Without a line feed, end is npos and substr takes all that is left.
        std::string_view line = bytes.substr(0, end);
        if (endedByLineFeed && !line.empty() && line.back() == CarriageReturn) {
            line.remove_suffix(1);
        }
        // Tested after the carriage return is removed, so a line holding only "\r\n" also counts
        // as empty.
        if (line.empty()) {
            break;
        }
        joined += line;
        // The last line may lack a line feed; taking the full size then empties the view and ends
        // the loop.
        bytes.remove_prefix(endedByLineFeed ? end + 1 : bytes.size());
    }
    return joined;
}

// Overwrites message, which is the caller's buffer passed in for reuse; anything the caller still
// needs from it must be sent before this call.
void sendRest(std::string& message, std::string_view rest) {
    constexpr std::string_view Head = "---str_file_data = ";
    appendTraced(message.assign(Head), rest).push_back(LineFeed);
    platform::outputDebugString(message);
}

// Lists every parameter held, not only those just loaded, so the numbers are positions in the
// list. Text is put in quotes to tell the text "12" from the integer 12.
void sendLoadedList(const std::list<CParam>& params) {
    std::string message;
    std::size_t index = 0;
    for (const CParam& param : params) {
        message.assign("load no:  ").append(std::to_string(index)).push_back(LineFeed);
        message.append("load  name:  ").append(param.strParamName).push_back(LineFeed);
        message.append("load  param: ");
        if (param.isText()) {
            message.append("\"").append(param.strParamData).append("\"");
        } else {
            message.append(std::to_string(param.nParamData));
        }
        message.push_back(LineFeed);
        platform::outputDebugString(message);
        ++index;
    }
}

} // namespace

CParamIO::CParamIO() : keySeparator(DefaultKeySeparator), recordTerminator(DefaultRecordTerminator) {}

// Returns the first record with this name, or end() if there is none. Loading appends without
// looking for duplicates, so after "a=1/a=2/" lookups see 1, and a second load does not override
// values already in the list.
std::list<CParam>::iterator CParamIO::find(std::string_view name) {
    return std::find_if(paramList.begin(), paramList.end(),
                        [name](const CParam& param) { return param.strParamName == name; });
}

std::list<CParam>::const_iterator CParamIO::find(std::string_view name) const {
    return std::find_if(paramList.begin(), paramList.end(),
                        [name](const CParam& param) { return param.strParamName == name; });
}

void CParamIO::setParam(std::string_view name, std::int32_t value) {
    platform::outputDebugString("setParam()dig\n");
    auto found = find(name);
    if (found == paramList.end()) {
        // A new name goes to the end, which is also its place in the saved file.
        paramList.emplace_back(std::string(name), value);
        return;
    }
    found->nParamData = value;
    // A record counts as text while its string is not empty, so without this the new integer would
    // stay hidden behind the old text.
    found->strParamData.clear();
}

// The argument is both the key and the fallback: its name is looked up, and it is returned whole
// when the name is missing. The result is a copy, so changing it does not alter the list.
CParam CParamIO::getParam(CParam defaultParam) const {
    auto found = find(defaultParam.strParamName);
    return found == paramList.end() ? defaultParam : *found;
}

// Changes only the name, so the record keeps its place and value. It does not check whether
// newName is already in use; if it is, both records stay and lookups find the earlier one.
bool CParamIO::renameParam(std::string_view oldName, std::string_view newName) {
    auto found = find(oldName);
    if (found == paramList.end()) {
        return false;
    }
    found->strParamName.assign(newName);
    return true;
}

// Returns the number of records appended. A failed read also gives 0, the same as a file with no
// records, and leaves the list as it was.
std::int32_t CParamIO::loadStateFromFile(const std::string& path) {
    std::string bytes;
    switch (platform::readSmallFile(path, MaxFileBytes, bytes)) {
    case platform::ReadResult::Ok:
        break;
    case platform::ReadResult::TooLarge:
        sendFailure(HeadRead, LocaleLoad, path, ExplainTooLarge);
        return 0;
    case platform::ReadResult::Unreadable:
        sendFailure(HeadOpen, LocaleLoad, path, ExplainOpen);
        return 0;
    }
    // The joined text is a temporary that lives until this statement ends, long enough for the
    // views taken of it; the records keep their own strings.
    const std::int32_t count = appendRecords(joinLines(bytes), true);
    sendLoadedList(paramList);
    return count;
}

// Loads without tracing the records or reporting a failure, for a look at a file in passing. True
// means that the file was read, even if it held no records; on false the list is unchanged.
bool CParamIO::loadQuietly(const std::string& path) {
    std::string bytes;
    if (platform::readSmallFile(path, MaxFileBytes, bytes) != platform::ReadResult::Ok) {
        return false;
    }
    appendRecords(joinLines(bytes), false);
    return true;
}

// The shared parsing loop of both loads. It stops at the end of the text, or at the first name or
// value the reader cannot take; records before that point stay in the list and are counted.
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
    while (!reader.atEnd() && reader.nextName(name)) {
        if (traced) {
            message.assign("str_param_name =").append(name).push_back(LineFeed);
            platform::outputDebugString(message);
        }

        CParam record;
        // Leaving here skips both the count and the append, so an incomplete record is not added.
        if (!reader.takeValue(record)) {
            break;
        }
        ++count;
        if (traced) {
            if (record.isText()) {
                message.assign("str_param_data = ").append(record.strParamData);
            } else {
                message.assign("n_param_data = ").append(std::to_string(record.nParamData));
            }
            message.push_back(LineFeed);
            platform::outputDebugString(message);
            sendRest(message, reader.rest());
        }
        // Moved into the list last, because the traces above still read the record.
        paramList.push_back(std::move(record));
    }
    return count;
}

// The list is turned into text before the file is touched. Every failure after that is sent to the
// debug output and to tellSaveFailure; the caller gets no result.
void CParamIO::saveStateToFile(const std::string& path) const {
    std::string data;
    std::string message;
    std::size_t index = 0;
    for (const CParam& param : paramList) {
        data.append(param.strParamName)
            .append(keySeparator)
            .append(valueText(param))
            .append(recordTerminator);
        message.assign("save no:  ").append(std::to_string(index)).push_back(LineFeed);
        // This traces all the text built so far, not just this record. Once it passes the trace
        // limit, further messages repeat the same beginning.
        appendTraced(message.append("save str_data: "), data).push_back(LineFeed);
        platform::outputDebugString(message);
        ++index;
    }

    // The file is replaced atomically: the bytes go to a new file that takes
    // the old one's place only once it is complete, so a crash, a kill or a
    // full disk during the save leaves the previous file intact. Each step
    // that fails is reported in the form of the open failure.
    platform::CAtomicReplace replace(path);
    // Creation is reported as a failed open, and nothing has been written at this point.
    if (replace.create() != platform::ReplaceResult::Ok) {
        sendFailure(HeadOpen, LocaleSave, path, ExplainOpen);
        tellSaveFailure(path, replace.error());
        return;
    }

    platform::outputDebugString("\n");
    platform::outputDebugString("\n");
    // Sent in full, without the trace limit, and before the write, so the output shows what was to
    // be saved even if a later step fails.
    platform::outputDebugString(data);
    platform::outputDebugString("\n");
    platform::outputDebugString("\n");

    if (replace.write(data) != platform::ReplaceResult::Ok) {
        sendFailure(HeadWrite, LocaleSave, path, ExplainWrite);
        tellSaveFailure(path, replace.error());
        return;
    }
    // Writing alone does not finish the save; the new bytes take the old file's place here. Only
    // success returns from the switch, so every other result reaches tellSaveFailure below.
    switch (replace.commit()) {
    case platform::ReplaceResult::Ok:
        return;
    case platform::ReplaceResult::RenameFailed:
        sendFailure(HeadRename, LocaleSave, path, ExplainRename);
        break;
    // Every result other than success or a failed rename is reported as a failed flush.
    default:
        sendFailure(HeadFlush, LocaleSave, path, ExplainFlush);
        break;
    }
    tellSaveFailure(path, replace.error());
}

// What was not saved is lost at exit, so the player hears of it; the same failure again (every
// save into a read-only folder) is not repeated.
void CParamIO::tellSaveFailure(const std::string& path, int error) const {
    std::string text = "cannot save " + path + ": " + std::strerror(error);
    // insert reports true only for a text not yet in the set. The text holds both path and reason,
    // so a different error on the same file is told again, while a repeat is silent for the life
    // of this object.
    if (toldSaveFailures.insert(text).second) {
        platform::tellPlayer(platform::NoticeKind::Save, text);
    }
}

bool CParamIO::fileExists(const std::string& path) {
    // A file that is there but cannot be read counts as missing.
    return platform::fileReadable(path);
}

bool CParamIO::fileTooLarge(const std::string& path) {
    const std::optional<std::uint64_t> size = platform::regularFileSize(path);
    // No size, as when the path is not a regular file, means not too large. A file of exactly
    // MaxFileBytes is still within the limit.
    return size && *size > MaxFileBytes;
}

void CParamIO::deleateFile(const std::string& path) {
    // A failure goes to the debug output only; the caller is not told.
    if (!platform::deleteFile(path)) {
        sendFailure(HeadDelete, LocaleDelete, path, ExplainDelete);
    }
}
