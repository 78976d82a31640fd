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

    // Appends the records of the file; the number of whole records taken, 0
    // if the file cannot be opened.
    std::int32_t loadStateFromFile(const std::string& path);
    // Writes every record to the file, replacing what it held.
    void saveStateToFile(const std::string& path) const;

    static bool fileExists(const std::string& path);
    static void deleateFile(const std::string& path);

    const std::list<CParam>& params() const { return paramList; }

private:
    std::list<CParam>::iterator find(std::string_view name);
    std::list<CParam>::const_iterator find(std::string_view name) const;

    void tellSaveFailure(const std::string& path, int error) const;

    std::list<CParam> paramList;
    // The save failures already told to the player.
    mutable std::set<std::string> toldSaveFailures;
    std::string keySeparator;
    std::string recordTerminator;
};
