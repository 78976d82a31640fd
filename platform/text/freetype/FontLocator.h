#pragma once

#include <optional>
#include <string>

namespace platform {

// An installed font file that serves a requested face.
struct CFontFile {
    std::string path;
    int index = 0;      // face index inside the file
    std::string family; // the family that was found, e.g. "Liberation Serif"
};

// Finds the installed font file for a face name, weight and slant through the system's font
// configuration. The face is accepted only when the family found is the one asked for or one
// that the configuration names as its same-metric stand-in ("Times New Roman" is served by
// Liberation Serif where that is installed); a generic fallback face is not accepted, so an
// unknown name finds nothing. A generic family ("sans-serif", "serif", "monospace") asked for
// by that name finds the face the configuration chooses for it: the desktop's usual one.
// A generic family finds a scalable face whatever the desktop has: any such face that the
// configuration knows stands in when the family's own is missing.
// Answers are kept for the life of the process.
std::optional<CFontFile> locateFont(const std::string& faceName, int weight, bool italic);

// Starts looking up one request in a child process, so that the font configuration is read
// while the program does the rest of its start-up; the first locateFont of the same request
// takes the child's answer, waiting for it if need be. Call it while the process has a single
// thread, before any other lookup; a later call does nothing. The child has two seconds from
// this call; one that has not answered by then is ended, and so is one that fails: from then on
// every lookup finds nothing, and none is made in this process (what stopped the child would
// stop it too).
void prepareFontLookup(const std::string& faceName, int weight, bool italic);

// Why lookups find nothing since the lookup ahead was given up, in a few words ("the font lookup
// did not end within 2 seconds"); empty while lookups are made.
std::string fontLookupProblem();

} // namespace platform
