#pragma once

#include "tests/support/ChildProcess.h"

// How a probe starts the program it measures: with the arguments given, asked to report its
// first picture, on this process's standard input and output and with its standard error into
// errorDescriptor; given five seconds to end when it is stopped.
inline CChildCommand probedProgram(char** first, char** last, int errorDescriptor) {
    constexpr int StopGraceMs = 5000;
    CChildCommand launch;
    launch.arguments.assign(first, last);
    launch.environment = {{"VK_REPORT_FIRST_FRAME", "1"}};
    launch.input = CChildStream::inherited();
    launch.output = CChildStream::inherited();
    launch.error = CChildStream::descriptor(errorDescriptor);
    launch.deathSignal = 0;
    launch.stopGraceMs = StopGraceMs;
    return launch;
}
