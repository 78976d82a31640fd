#pragma once

#include <string_view>

// The process's standard streams. A launcher or a desktop may start the program with some of
// them closed, or with standard error on a pipe whose reader goes away; neither may hang it,
// end it or send its diagnostics anywhere they do not belong.
namespace platform {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no later open (a
// file, the display connection) gets one of those numbers and has diagnostics written into it.
// Call it first thing in main.
void reopenClosedStandardStreams();

// A write to a pipe or socket whose reader has gone fails with EPIPE instead of ending the
// process with SIGPIPE.
void ignoreBrokenPipes();

// A write past the process's file size limit ("ulimit -f") fails with EFBIG instead of ending
// the process with SIGXFSZ, so that a save fails as on a full disk and play goes on.
void ignoreFileSizeLimitSignal();

// Writes the whole text to standard error in as few writes as it takes. When nobody reads
// standard error any more (EPIPE), it is put on /dev/null: this and every later write go
// nowhere, quietly. Other failures drop the text: there is nowhere to report them. Safe to call
// from any thread; texts from different threads never interleave.
void writeStandardError(std::string_view text);

} // namespace platform
