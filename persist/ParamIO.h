#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <string_view>

#include "persist/Param.h"

// A store of named parameters, kept in insertion order and written to and read
// from a parameter file as one line of name=value/ records. Every step of
// loading and saving, and every failure, is reported on the debug output.
// Names need not be unique; every lookup takes the first record with the name.
// A save that fails is also told to the player, once per file and reason.
class CParamIO {
public:
    CParamIO();

    // Sets the first record named name to the integer value (a text-valued
    // record becomes integer-valued), or appends a new record.
    void setParam(std::string_view name, std::int32_t value);
    // A copy of the first record named like defaultParam, else defaultParam.
    CParam getParam(CParam defaultParam) const;
    // Renames the first record named oldName; false if there is none.
    bool renameParam(std::string_view oldName, std::string_view newName);

    // The largest file that is read: far above what a store of settings takes,
    // and small enough that loading time and memory stay bounded whatever
    // stands at the path. A larger file is left unread.
    static constexpr std::size_t MaxFileBytes = 64 * 1024;

    // Appends the records of the file; the number of whole records taken, 0
    // if the file cannot be opened or is larger than MaxFileBytes.
    std::int32_t loadStateFromFile(const std::string& path);
    // Appends the records of the file as loadStateFromFile does, without a
    // word on the debug output: a look at what the file holds now. False if
    // the file cannot be opened or is too large.
    bool loadQuietly(const std::string& path);
    // Writes every record to the file, replacing what it held.
    void saveStateToFile(const std::string& path) const;

    static bool fileExists(const std::string& path);
    // True if path holds a regular file larger than MaxFileBytes.
    static bool fileTooLarge(const std::string& path);
    static void deleateFile(const std::string& path);

    const std::list<CParam>& params() const { return paramList; }

private:
    // Takes the records of a file's joined text, with or without the trace.
    std::int32_t appendRecords(std::string_view fileData, bool traced);
    std::list<CParam>::iterator find(std::string_view name);
    std::list<CParam>::const_iterator find(std::string_view name) const;

    void tellSaveFailure(const std::string& path, int error) const;

    std::list<CParam> paramList;
    // The save failures already told to the player.
    mutable std::set<std::string> toldSaveFailures;
    std::string keySeparator;
    std::string recordTerminator;
};
