#pragma once

#include <string>
#include <sys/types.h>

// A private X server for one test: Xvfb on a display number it picks itself,
// optionally with a window manager (openbox), both stopped again by their
// process ids when the object goes. While it runs, DISPLAY names it.
class CXServer {
public:
    CXServer() = default;
    ~CXServer();
    CXServer(const CXServer&) = delete;
    CXServer& operator=(const CXServer&) = delete;

    // Starts the server (1024 x 768, 24 bits) and, with withManager, openbox,
    // and waits until they are ready. False, with reason() saying why, when
    // either does not come up.
    bool start(bool withManager);
    // The server with the tiling manager i3 instead (no bar), which keeps each
    // window at the size of its tile.
    bool startTiling();
    void stop();

    const std::string& display() const { return displayName; }
    const std::string& reason() const { return failure; }
    // The window manager's process, -1 without one.
    pid_t manager() const { return managerPid; }

private:
    bool startServer();
    bool startManager();
    bool startManager(const char* const argv[], const std::string& name);

    pid_t serverPid = -1;
    pid_t managerPid = -1;
    std::string displayName;
    std::string failure;
    std::string tilingConfig;
    std::string previousDisplay;
    bool hadDisplay = false;
};
