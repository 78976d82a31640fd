#pragma once

#include <sys/types.h>

// Servers and tools the tests start: their output is thrown away and they die
// with the test; they are stopped by their process ids.

// Starts argv (found on PATH) with every descriptor but keepFd (-1: none)
// closed; -1 when it cannot fork.
pid_t spawnProcess(const char* const argv[], int keepFd);
// Asks the process to end, kills it when it does not within two seconds, reaps
// it, and sets pid to -1. Does nothing for a pid of -1.
void stopProcess(pid_t& pid);

#include <string>
#include <vector>

// Starts an X server (command and its arguments; "-displayfd" is added) that
// picks a free display number itself, and waits until it accepts clients. The
// display's name (":N"), or empty when the server does not come up within
// timeoutMs; pid is then -1.
std::string startDisplayServer(std::vector<std::string> command, pid_t& pid, int timeoutMs);
