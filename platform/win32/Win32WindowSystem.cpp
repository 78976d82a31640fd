#include "platform/win32/Win32WindowSystem.h"

#include <windows.h>
// (after windows.h, which it needs)
#include <mmsystem.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/draw/Surface.h"
#include "platform/win32/Win32Winmm.h"
#include "platform/window/WindowMessages.h"

namespace platform::win32 {

namespace {

HWND hwndOf(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

WindowHandle handleOf(HWND window) {
    return reinterpret_cast<WindowHandle>(window);
}

RECT toRect(const Rect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

Rect fromRect(const RECT& r) {
    return Rect{r.left, r.top, r.right, r.bottom};
}

// Class names compare without regard to case, as the system's do.
struct CCaselessLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    }
};

std::string resourceKey(const ResourceName& name) {
    return name.isNumber() ? "#" + std::to_string(name.number) : name.text;
}

// The joysticks are looked for again after this long, or when the devices change: asking an id
// with no device behind it is slow.
constexpr DWORD JoystickRescanMs = 3000;

HICON makeIcon(const CSurface& image) {
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0) {
        return nullptr;
    }

    // Colour: 32-bit top-down, transparent pixels black. Mask: one bit per pixel, set where the
    // icon is transparent, rows padded to 16 bits.
    BITMAPV5HEADER format{};
    format.bV5Size = sizeof format;
    format.bV5Width = width;
    format.bV5Height = -height;
    format.bV5Planes = 1;
    format.bV5BitCount = 32;
    format.bV5Compression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour =
        CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&format), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (colour == nullptr) {
        return nullptr;
    }
    const int maskStride = ((width + 15) / 16) * 2;
    std::vector<BYTE> maskBits(static_cast<std::size_t>(maskStride) * height, 0);
    auto* out = static_cast<std::uint32_t*>(bits);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const Pixel pixel = image.pixels()[row * image.stride() + column];
            const bool opaque = (pixel >> 24) != 0;
            out[row * width + column] = opaque ? (pixel | 0xFF000000u) : 0;
            if (!opaque) {
                maskBits[static_cast<std::size_t>(row) * maskStride + column / 8] |=
                    static_cast<BYTE>(0x80 >> (column % 8));
            }
        }
    }
    HBITMAP mask = CreateBitmap(width, height, 1, 1, maskBits.data());
    ICONINFO parts{};
    parts.fIcon = TRUE;
    parts.hbmMask = mask;
    parts.hbmColor = colour;
    HICON icon = mask != nullptr ? CreateIconIndirect(&parts) : nullptr;
    DeleteObject(colour);
    if (mask != nullptr) {
        DeleteObject(mask);
    }
    return icon;
}

// The picture on a canvas of the given size: centred where it is smaller, reduced by picking
// pixels where it is larger, so that pixel art stays sharp.
CSurface iconCanvas(const CSurface& image, int width, int height) {
    if (image.width() == width && image.height() == height) {
        return image;
    }
    CSurface canvas(width, height);
    canvas.fillRect(0, 0, width, height, 0);
    const int scale =
        std::max({1, (image.width() + width - 1) / width, (image.height() + height - 1) / height});
    const int shownWidth = image.width() / scale;
    const int shownHeight = image.height() / scale;
    const int left = (width - shownWidth) / 2;
    const int top = (height - shownHeight) / 2;
    for (int y = 0; y < shownHeight; ++y) {
        for (int x = 0; x < shownWidth; ++x) {
            canvas.pixels()[(top + y) * canvas.stride() + left + x] =
                image.pixels()[y * scale * image.stride() + x * scale];
        }
    }
    return canvas;
}

} // namespace

struct CWin32WindowSystem::CState {
    HINSTANCE module = nullptr;
    std::map<std::string, WindowProc, CCaselessLess> procedures;
    // Icons made from pixel art, by resource name, with their pictures.
    struct CMadeIcon {
        HICON icon;
        CSurface image;
    };
    std::map<std::string, CMadeIcon> icons;
    std::vector<HICON> loadedIcons; // loaded from the program file
    std::vector<HICON> classIcons;  // made at the system's sizes for the window classes
    std::vector<std::pair<std::string, HINSTANCE>> classes;
    // Windows between beginPaint and endPaint, with the part of the client copied to so far.
    struct CPainting {
        PAINTSTRUCT record;
        RECT copied;
    };
    std::map<HWND, CPainting> paints;
    std::map<std::pair<HWND, UINT_PTR>, TimerProc> timerProcs; // timers with a procedure
    // The creation records handed to procedures during WM_NCCREATE and WM_CREATE, each with
    // the system's own record it stands for, so that the default procedure gets that one.
    struct CCreation {
        const CreateRecord* ours;
        LPARAM system;
    };
    std::vector<CCreation> creations;
    DWORD lastError = 0;

    // Layered windows whose caller took the layered style away again: they stay layered, fully
    // opaque (see setWindowExStyle).
    std::set<HWND> keptLayered;

    // The window whose maximise the program itself let the system carry out, while it does.
    HWND maximising = nullptr;
    // Posted to a window that the system maximised without asking it first, and to one whose
    // frame Wine's window manager maximised (see CWindowProcThunk).
    const UINT maximisedMessage = RegisterWindowMessageA("VarnelKodraxMaximized");
    const UINT restoreFrameMessage = RegisterWindowMessageA("VarnelKodraxRestoreFrame");
    // After such a restore, the place the window keeps against the manager's older one, for a
    // moment; and how deep the backend is in moves of its own.
    struct CPin {
        HWND window = nullptr;
        RECT rect{};
        DWORD since = 0;
    } pin;
    int ownMoves = 0;
    const bool underWine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;

    // The first top-level window of ours: the game's, whose monitor gives the resolution.
    HWND mainWindow = nullptr;

    // The joystick devices found, by id, and when they were looked for.
    std::vector<UINT> joysticks;
    DWORD joysticksFoundAt = 0;
    bool joysticksStale = true;

    // The icon for a window class at the system's size for it.
    HICON classIcon(IconHandle given, int widthMetric, int heightMetric) {
        if (given == nullptr) {
            return nullptr;
        }
        const int width = GetSystemMetrics(widthMetric);
        const int height = GetSystemMetrics(heightMetric);
        HICON made = nullptr;
        const auto ours = std::find_if(icons.begin(), icons.end(), [&](const auto& entry) {
            return reinterpret_cast<IconHandle>(entry.second.icon) == given;
        });
        if (ours != icons.end()) {
            made = makeIcon(iconCanvas(ours->second.image, width, height));
        } else {
            made = static_cast<HICON>(
                CopyImage(reinterpret_cast<HICON>(given), IMAGE_ICON, width, height, LR_COPYFROMRESOURCE));
        }
        if (made != nullptr) {
            classIcons.push_back(made);
        }
        return made;
    }

    class CScreenSource : public CScreenInfoSource {
    public:
        CScreenInfo screenInfo() const override {
            CScreenInfo info;
            info.width = GetSystemMetrics(SM_CXSCREEN);
            info.height = GetSystemMetrics(SM_CYSCREEN);
            if (HDC screen = GetDC(nullptr)) {
                info.bitsPerPixel = GetDeviceCaps(screen, BITSPIXEL);
                ReleaseDC(nullptr, screen);
            }
            return info;
        }
    } screenSource;
    CScreenInfoRegistration screenRegistration{screenSource};
};

// What a window of one of our classes carries in its user data: the procedure of its class
// and the backend's state.
struct CWindowRecord {
    CWin32WindowSystem::CState* state;
    WindowProc procedure;
};

namespace {

// The record of the window being created on this thread, until its first message takes it.
CWindowRecord*& pendingRecord() {
    thread_local CWindowRecord* record = nullptr;
    return record;
}

} // namespace

// Every message of our classes' windows comes here first: it finds the window's procedure and
// turns the system's creation record into ours.
struct CWindowProcThunk {
    // Under Wine a window manager maximises the frame itself and Wine asks the program after
    // the fact (SC_MAXIMIZE), while Wine's own record still says the frame is not maximised: a
    // program that keeps its window unmaximised is then never given its frame back. Once the
    // program has handled the request, the window is put through a maximise and back, its
    // messages meanwhile going to the system alone, which has Wine ask the manager to restore
    // the frame at the window's place.
    static void restoreManagersFrame(CWin32WindowSystem::CState& state, HWND hwnd) {
        RECT kept{};
        GetWindowRect(hwnd, &kept);
        resyncing() = hwnd;
        ShowWindow(hwnd, SW_MAXIMIZE);
        ShowWindow(hwnd, SW_RESTORE);
        resyncing() = nullptr;
        // The manager restores the frame to where it was before its maximise, and then takes
        // the place the program gave: the first of those must not reach the program.
        state.pin = {hwnd, kept, GetTickCount()};
    }
    static constexpr DWORD PinMs = 5000;
    static void keepPinnedPlace(CWin32WindowSystem::CState& state, HWND hwnd, WINDOWPOS& change) {
        auto& pin = state.pin;
        if (pin.window != hwnd || state.ownMoves != 0) {
            return;
        }
        if (GetTickCount() - pin.since > PinMs) {
            pin.window = nullptr;
            return;
        }
        const RECT& kept = pin.rect;
        const bool atKeptPlace =
            ((change.flags & SWP_NOMOVE) != 0 || (change.x == kept.left && change.y == kept.top)) &&
            ((change.flags & SWP_NOSIZE) != 0 ||
             (change.cx == kept.right - kept.left && change.cy == kept.bottom - kept.top));
        if (atKeptPlace) {
            pin.window = nullptr; // the manager has taken the program's place
            return;
        }
        if ((change.flags & SWP_NOMOVE) == 0) {
            change.x = kept.left;
            change.y = kept.top;
        }
        if ((change.flags & SWP_NOSIZE) == 0) {
            change.cx = kept.right - kept.left;
            change.cy = kept.bottom - kept.top;
        }
    }
    static HWND& resyncing() {
        thread_local HWND window = nullptr;
        return window;
    }

    // The backend's own messages, which the window's procedure never sees.
    static bool ownMessage(CWin32WindowSystem::CState& state, CWindowRecord& record, HWND hwnd,
                           UINT message) {
        if (message == state.restoreFrameMessage) {
            if (!IsZoomed(hwnd)) {
                restoreManagersFrame(state, hwnd);
            }
            return true;
        }
        if (message == state.maximisedMessage) {
            // A maximise that did not ask first (ShowWindow, a snap, a shortcut of the system's
            // own) is undone and asked for as any other: the program handles it its own way.
            if (IsZoomed(hwnd)) {
                ShowWindow(hwnd, SW_SHOWNORMAL);
                record.procedure(handleOf(hwnd), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            }
            return true;
        }
        return false;
    }

    static LRESULT CALLBACK call(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* record = reinterpret_cast<CWindowRecord*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (record == nullptr) {
            record = std::exchange(pendingRecord(), nullptr);
            if (record == nullptr) {
                return DefWindowProcA(hwnd, message, wParam, lParam);
            }
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(record));
        }
        if (hwnd == resyncing()) {
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
        CWin32WindowSystem::CState& state = *record->state;
        if (ownMessage(state, *record, hwnd, message)) {
            return 0;
        }
        if (message == WM_DEVICECHANGE) {
            state.joysticksStale = true;
        }
        if (message == WM_SYSCOMMAND) {
            // The low four bits are the system's own (a maximise by a double click on the
            // caption carries them): the program sees the command alone.
            const WPARAM command = wParam & 0xFFF0;
            if (command == SC_MAXIMIZE || command == SC_MINIMIZE) {
                wParam = command;
            }
            if (command == SC_MAXIMIZE && state.underWine && !IsZoomed(hwnd)) {
                PostMessageA(hwnd, state.restoreFrameMessage, 0, 0);
            }
        }
        if (message == WM_WINDOWPOSCHANGING) {
            keepPinnedPlace(state, hwnd, *reinterpret_cast<WINDOWPOS*>(lParam));
        }
        if (message == WM_SIZE && wParam == SIZE_MAXIMIZED && state.maximising != hwnd) {
            PostMessageA(hwnd, state.maximisedMessage, 0, 0);
        }
        LRESULT result = 0;
        if (message == WM_NCCREATE || message == WM_CREATE) {
            const auto* system = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            const CreateRecord ours{system->lpCreateParams,
                                    reinterpret_cast<InstanceHandle>(system->hInstance),
                                    handleOf(system->hwndParent),
                                    system->cy,
                                    system->cx,
                                    system->y,
                                    system->x,
                                    static_cast<std::uint32_t>(system->style),
                                    system->lpszName,
                                    system->lpszClass,
                                    system->dwExStyle};
            record->state->creations.push_back({&ours, lParam});
            result = record->procedure(handleOf(hwnd), message, wParam, lParamFromPointer(&ours));
            record->state->creations.pop_back();
        } else {
            result = record->procedure(handleOf(hwnd), message, wParam, lParam);
        }
        if (message == WM_DPICHANGED) {
            // The window moved to a monitor of another resolution: it takes the size and place
            // the system suggests, and its WM_SIZE brings a layout at the new resolution.
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (message == WM_NCDESTROY) {
            record->state->keptLayered.erase(hwnd);
            if (record->state->mainWindow == hwnd) {
                record->state->mainWindow = nullptr;
            }
            // The system ends a window's timers with it.
            auto& timers = record->state->timerProcs;
            timers.erase(timers.lower_bound({hwnd, 0}), timers.upper_bound({hwnd, ~UINT_PTR{0}}));
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            delete record;
        }
        return result;
    }
};

CWin32WindowSystem::CWin32WindowSystem(HINSTANCE__* module) : state(std::make_unique<CState>()) {
    state->module = module != nullptr ? module : GetModuleHandleA(nullptr);
}

// Every window is gone by now: the classes go, and with them the last use of the icons.
CWin32WindowSystem::~CWin32WindowSystem() {
    for (const auto& [name, module] : state->classes) {
        UnregisterClassA(name.c_str(), module);
    }
    for (HICON icon : state->classIcons) {
        DestroyIcon(icon);
    }
    for (HICON icon : state->loadedIcons) {
        DestroyIcon(icon);
    }
    for (const auto& [name, made] : state->icons) {
        DestroyIcon(made.icon);
    }
}

// ---------------------------------------------------------------------------
// Classes and windows

bool CWin32WindowSystem::registerClass(const WindowClass& windowClass) {
    if (windowClass.procedure == nullptr || state->procedures.count(windowClass.className) != 0) {
        state->lastError = ERROR_CLASS_ALREADY_EXISTS;
        return false;
    }
    WNDCLASSEXA description{};
    description.cbSize = sizeof description;
    description.style = windowClass.style;
    description.lpfnWndProc = &CWindowProcThunk::call;
    description.hInstance =
        windowClass.instance != nullptr ? reinterpret_cast<HINSTANCE>(windowClass.instance) : state->module;
    description.hIcon = state->classIcon(windowClass.icon, SM_CXICON, SM_CYICON);
    description.hIconSm = state->classIcon(windowClass.smallIcon, SM_CXSMICON, SM_CYSMICON);
    description.hCursor = windowClass.arrowCursor ? LoadCursorA(nullptr, IDC_ARROW) : nullptr;
    description.hbrBackground =
        windowClass.eraseBackground ? reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1) : nullptr;
    description.lpszClassName = windowClass.className.c_str();
    if (RegisterClassExA(&description) == 0) {
        state->lastError = GetLastError();
        return false;
    }
    state->procedures[windowClass.className] = windowClass.procedure;
    state->classes.emplace_back(windowClass.className, description.hInstance);
    return true;
}

IconHandle CWin32WindowSystem::loadIcon(InstanceHandle instance, const ResourceName& name) {
    const auto made = state->icons.find(resourceKey(name));
    if (made != state->icons.end()) {
        return reinterpret_cast<IconHandle>(made->second.icon);
    }
    if (!name.isNumber() && name.text.empty()) {
        return nullptr;
    }
    HINSTANCE module = instance != nullptr ? reinterpret_cast<HINSTANCE>(instance) : state->module;
    const char* resource = name.isNumber() ? MAKEINTRESOURCEA(name.number) : name.text.c_str();
    // At the system's size; a window class gets its own copies at the sizes it needs.
    HICON icon = static_cast<HICON>(LoadImageA(module, resource, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    if (icon != nullptr) {
        state->loadedIcons.push_back(icon);
    }
    return reinterpret_cast<IconHandle>(icon);
}

WindowHandle CWin32WindowSystem::createWindow(std::uint32_t exStyle, const std::string& className,
                                              const std::string& title, std::uint32_t style, std::int32_t x,
                                              std::int32_t y, std::int32_t width, std::int32_t height,
                                              WindowHandle parent, InstanceHandle instance,
                                              void* createParam) {
    const auto procedure = state->procedures.find(className);
    if (procedure == state->procedures.end()) {
        state->lastError = ERROR_CANNOT_FIND_WND_CLASS;
        return nullptr;
    }
    auto* record = new CWindowRecord{state.get(), procedure->second};
    pendingRecord() = record;
    HINSTANCE module = instance != nullptr ? reinterpret_cast<HINSTANCE>(instance) : state->module;
    HWND window = CreateWindowExA(exStyle, className.c_str(), title.c_str(), style, x, y, width, height,
                                  hwndOf(parent), nullptr, module, createParam);
    if (window != nullptr && state->mainWindow == nullptr && (style & WS_CHILD) == 0 && parent == nullptr) {
        state->mainWindow = window;
    }
    if (window == nullptr) {
        state->lastError = GetLastError();
        // A window that never got a message leaves its record here; one that did frees it at
        // WM_NCDESTROY.
        if (pendingRecord() == record) {
            pendingRecord() = nullptr;
            delete record;
        }
    }
    return handleOf(window);
}

bool CWin32WindowSystem::destroyWindow(WindowHandle window) {
    return DestroyWindow(hwndOf(window)) != 0;
}

LResult CWin32WindowSystem::defWindowProc(WindowHandle window, std::uint32_t message, WParam wParam,
                                          LParam lParam) {
    LPARAM system = lParam;
    if ((message == WM_NCCREATE || message == WM_CREATE) && !state->creations.empty() &&
        lParamFromPointer(state->creations.back().ours) == lParam) {
        system = state->creations.back().system;
    }
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MAXIMIZE) {
        // The program lets this maximise happen.
        HWND previous = std::exchange(state->maximising, hwndOf(window));
        const LRESULT result = DefWindowProcA(hwndOf(window), message, wParam, system);
        state->maximising = previous;
        return result;
    }
    return DefWindowProcA(hwndOf(window), message, wParam, system);
}

// ---------------------------------------------------------------------------
// Properties, visibility, placement

bool CWin32WindowSystem::setProp(WindowHandle window, std::string_view name, void* value) {
    return SetPropA(hwndOf(window), std::string(name).c_str(), value) != 0;
}

void* CWin32WindowSystem::getProp(WindowHandle window, std::string_view name) {
    return GetPropA(hwndOf(window), std::string(name).c_str());
}

void* CWin32WindowSystem::removeProp(WindowHandle window, std::string_view name) {
    return RemovePropA(hwndOf(window), std::string(name).c_str());
}

bool CWin32WindowSystem::showWindow(WindowHandle window, std::int32_t command) {
    return ShowWindow(hwndOf(window), command) != 0;
}

void CWin32WindowSystem::updateWindow(WindowHandle window) {
    UpdateWindow(hwndOf(window));
}

bool CWin32WindowSystem::setWindowText(WindowHandle window, const std::string& text) {
    return SetWindowTextA(hwndOf(window), text.c_str()) != 0;
}

bool CWin32WindowSystem::setWindowPos(WindowHandle window, WindowHandle insertAfter, std::int32_t x,
                                      std::int32_t y, std::int32_t width, std::int32_t height,
                                      std::uint32_t flags) {
    ++state->ownMoves;
    const bool done = SetWindowPos(hwndOf(window), hwndOf(insertAfter), x, y, width, height, flags) != 0;
    --state->ownMoves;
    return done;
}

Rect CWin32WindowSystem::getWindowRect(WindowHandle window) {
    RECT r{};
    GetWindowRect(hwndOf(window), &r);
    return fromRect(r);
}

Rect CWin32WindowSystem::getClientRect(WindowHandle window) {
    RECT r{};
    GetClientRect(hwndOf(window), &r);
    return fromRect(r);
}

Rect CWin32WindowSystem::adjustWindowRect(const Rect& client, std::uint32_t style, bool hasMenu,
                                          std::uint32_t exStyle) {
    RECT r = toRect(client);
    AdjustWindowRectEx(&r, style, hasMenu ? TRUE : FALSE, exStyle);
    return fromRect(r);
}

std::uint32_t CWin32WindowSystem::getWindowStyle(WindowHandle window) {
    return static_cast<std::uint32_t>(GetWindowLongA(hwndOf(window), GWL_STYLE));
}

std::uint32_t CWin32WindowSystem::setWindowStyle(WindowHandle window, std::uint32_t style) {
    return static_cast<std::uint32_t>(SetWindowLongA(hwndOf(window), GWL_STYLE, static_cast<LONG>(style)));
}

std::uint32_t CWin32WindowSystem::getWindowExStyle(WindowHandle window) {
    const auto style = static_cast<std::uint32_t>(GetWindowLongA(hwndOf(window), GWL_EXSTYLE));
    return state->keptLayered.count(hwndOf(window)) != 0 ? style & ~WS_EX_LAYERED : style;
}

// Taking the layered style away makes the system rebuild the window's surface, which must then
// be repainted whole, and under some window managers the frame with it (its size drifted at
// every focus change). Once set, the style stays: a request to remove it makes the window fully
// opaque instead, and the caller sees the style as it asked for it.
std::uint32_t CWin32WindowSystem::setWindowExStyle(WindowHandle window, std::uint32_t exStyle) {
    HWND target = hwndOf(window);
    const std::uint32_t previous = getWindowExStyle(window);
    const auto current = static_cast<std::uint32_t>(GetWindowLongA(target, GWL_EXSTYLE));
    if ((current & WS_EX_LAYERED) != 0 && (exStyle & WS_EX_LAYERED) == 0) {
        SetLayeredWindowAttributes(target, 0, 255, LWA_ALPHA);
        state->keptLayered.insert(target);
        exStyle |= WS_EX_LAYERED;
    } else {
        state->keptLayered.erase(target);
    }
    if (exStyle != current) {
        SetWindowLongA(target, GWL_EXSTYLE, static_cast<LONG>(exStyle));
    }
    return previous;
}

bool CWin32WindowSystem::setWindowRegion(WindowHandle window, std::optional<Rect> region, bool redraw) {
    if (!region) {
        return SetWindowRgn(hwndOf(window), nullptr, redraw ? TRUE : FALSE) != 0;
    }
    HRGN shape = CreateRectRgn(region->left, region->top, region->right, region->bottom);
    if (shape == nullptr) {
        return false;
    }
    // The system owns the region once it is set.
    if (SetWindowRgn(hwndOf(window), shape, redraw ? TRUE : FALSE) == 0) {
        DeleteObject(shape);
        return false;
    }
    return true;
}

bool CWin32WindowSystem::layeredAttributesSupported() {
    return true;
}

bool CWin32WindowSystem::setLayeredAttributes(WindowHandle window, std::uint32_t colourKey,
                                              std::uint8_t alpha, std::uint32_t flags) {
    return SetLayeredWindowAttributes(hwndOf(window), colourKey, alpha, flags) != 0;
}

// ---------------------------------------------------------------------------
// Input state and the screen

WindowHandle CWin32WindowSystem::setCapture(WindowHandle window) {
    return handleOf(SetCapture(hwndOf(window)));
}

bool CWin32WindowSystem::releaseCapture() {
    return ReleaseCapture() != 0;
}

WindowHandle CWin32WindowSystem::getCapture() {
    return handleOf(GetCapture());
}

bool CWin32WindowSystem::isKeyDown(std::int32_t virtualKey) {
    // The state as of the message being handled, not the device's state now.
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

Point CWin32WindowSystem::getCursorPos() {
    const DWORD position = GetMessagePos();
    return Point{static_cast<std::int16_t>(LOWORD(position)), static_cast<std::int16_t>(HIWORD(position))};
}

std::int32_t CWin32WindowSystem::systemMetric(SystemMetric index) {
    return GetSystemMetrics(static_cast<int>(index));
}

Rect CWin32WindowSystem::getWorkArea() {
    RECT r{};
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0) == 0) {
        return Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return fromRect(r);
}

// Where the system answers per window (per-monitor awareness, Windows 10 on), the resolution
// of the monitor that holds the game's window; otherwise, and before there is a window, the
// screen's.
std::int32_t CWin32WindowSystem::logicalPixelsPerInchY() {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    if (dpiForWindow != nullptr && state->mainWindow != nullptr) {
        if (const UINT dpi = dpiForWindow(state->mainWindow); dpi != 0) {
            return static_cast<std::int32_t>(dpi);
        }
    }
    std::int32_t dpi = DefaultLogicalPixelsPerInch;
    if (HDC screen = CreateCompatibleDC(nullptr)) {
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        DeleteDC(screen);
    }
    return dpi > 0 ? dpi : DefaultLogicalPixelsPerInch;
}

std::vector<MonitorInfo> CWin32WindowSystem::monitors() {
    std::vector<MonitorInfo> found;
    const auto each = [](HMONITOR monitor, HDC, RECT*, LPARAM list) -> BOOL {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoA(monitor, &info) != 0) {
            auto& all = *reinterpret_cast<std::vector<MonitorInfo>*>(list);
            const MonitorInfo one{fromRect(info.rcMonitor), fromRect(info.rcWork)};
            // The primary one first.
            if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) {
                all.insert(all.begin(), one);
            } else {
                all.push_back(one);
            }
        }
        return TRUE;
    };
    EnumDisplayMonitors(nullptr, nullptr, each, reinterpret_cast<LPARAM>(&found));
    if (found.empty()) {
        return CWindowSystem::monitors();
    }
    return found;
}

std::int32_t CWin32WindowSystem::messageBox(WindowHandle owner, const std::string& text,
                                            const std::string& caption, std::uint32_t flags) {
    return MessageBoxA(hwndOf(owner), text.c_str(), caption.c_str(), flags);
}

// ---------------------------------------------------------------------------
// The message queue and timers

namespace {

MSG systemMessage(const Message& message) {
    MSG m{};
    m.hwnd = hwndOf(message.window);
    m.message = message.message;
    m.wParam = message.wParam;
    m.lParam = message.lParam;
    m.time = message.time;
    m.pt = POINT{message.cursor.x, message.cursor.y};
    return m;
}

} // namespace

bool CWin32WindowSystem::getMessage(Message& out) {
    MSG m{};
    const BOOL result = GetMessageA(&m, nullptr, 0, 0);
    out = Message{};
    if (result == -1) {
        out.message = WM_QUIT;
        return false;
    }
    out.window = handleOf(m.hwnd);
    out.message = m.message;
    out.wParam = m.wParam;
    out.lParam = m.lParam;
    out.time = m.time;
    out.cursor = Point{m.pt.x, m.pt.y};
    // The system hands a timer's procedure on in a form of its own; the message carries ours.
    if (m.message == WM_TIMER && m.lParam != 0) {
        const auto timer = state->timerProcs.find({m.hwnd, m.wParam});
        if (timer != state->timerProcs.end()) {
            out.timerProc = timer->second;
        }
    }
    return result != 0;
}

bool CWin32WindowSystem::translateMessage(const Message& message) {
    const MSG m = systemMessage(message);
    return TranslateMessage(&m) != 0;
}

LResult CWin32WindowSystem::dispatchMessage(const Message& message) {
    if (message.message == WM_TIMER && message.timerProc != nullptr) {
        message.timerProc(message.window, WM_TIMER, message.wParam, GetTickCount());
        return 0;
    }
    const MSG m = systemMessage(message);
    return DispatchMessageA(&m);
}

bool CWin32WindowSystem::postMessage(WindowHandle window, std::uint32_t message, WParam wParam,
                                     LParam lParam) {
    return PostMessageA(hwndOf(window), message, wParam, lParam) != 0;
}

LResult CWin32WindowSystem::sendMessage(WindowHandle window, std::uint32_t message, WParam wParam,
                                        LParam lParam) {
    return SendMessageA(hwndOf(window), message, wParam, lParam);
}

void CWin32WindowSystem::postQuitMessage(std::int32_t exitCode) {
    PostQuitMessage(exitCode);
}

std::uintptr_t CWin32WindowSystem::setTimer(WindowHandle window, std::uintptr_t id, std::uint32_t intervalMs,
                                            TimerProc procedure) {
    // The procedure types agree in layout and calling convention.
    const UINT_PTR made = SetTimer(hwndOf(window), id, intervalMs, reinterpret_cast<TIMERPROC>(procedure));
    if (made != 0) {
        if (procedure != nullptr) {
            state->timerProcs[{hwndOf(window), made}] = procedure;
        } else {
            state->timerProcs.erase({hwndOf(window), made});
        }
    }
    return made;
}

bool CWin32WindowSystem::killTimer(WindowHandle window, std::uintptr_t id) {
    state->timerProcs.erase({hwndOf(window), id});
    return KillTimer(hwndOf(window), id) != 0;
}

// ---------------------------------------------------------------------------
// Painting

void CWin32WindowSystem::beginPaint(WindowHandle window, PaintInfo& paint) {
    PAINTSTRUCT record{};
    paint = PaintInfo{};
    if (BeginPaint(hwndOf(window), &record) == nullptr) {
        return;
    }
    state->paints[hwndOf(window)] = CState::CPainting{record, RECT{}};
    paint.paintArea = fromRect(record.rcPaint);
    paint.erase = record.fErase != 0;
}

void CWin32WindowSystem::endPaint(WindowHandle window, const PaintInfo&) {
    const auto found = state->paints.find(hwndOf(window));
    if (found == state->paints.end()) {
        return;
    }
    // The class has no background brush, so that nothing is erased between frames: what the
    // back buffer did not cover (a client larger than it, for a moment) is painted black here.
    HDC dc = found->second.record.hdc;
    RECT client{};
    GetClientRect(hwndOf(window), &client);
    const RECT& copied = found->second.copied;
    if (copied.left > 0 || copied.top > 0 || copied.right < client.right || copied.bottom < client.bottom) {
        const int saved = SaveDC(dc);
        ExcludeClipRect(dc, copied.left, copied.top, copied.right, copied.bottom);
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        RestoreDC(dc, saved);
    }
    EndPaint(hwndOf(window), &found->second.record);
    state->paints.erase(found);
}

void CWin32WindowSystem::copyToWindow(WindowHandle window, std::int32_t x, std::int32_t y, std::int32_t width,
                                      std::int32_t height, const CSurface& source, std::int32_t sourceX,
                                      std::int32_t sourceY) {
    // Clip to the source; the device context clips to the client area.
    if (!clipCopy(x, y, width, height, sourceX, sourceY, source)) {
        return;
    }

    HWND target = hwndOf(window);
    const auto painting = state->paints.find(target);
    HDC dc = painting != state->paints.end() ? painting->second.record.hdc : GetDC(target);
    if (dc == nullptr) {
        return;
    }
    if (painting != state->paints.end()) {
        const RECT area{x, y, x + width, y + height};
        RECT& copied = painting->second.copied;
        UnionRect(&copied, &copied, &area);
    }
    // The copied rows as a top-down DIB of their own, so that the first row is the first line
    // whatever the system's rule for the source origin of top-down bitmaps.
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = source.stride();
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    const Pixel* rows = source.pixels() + static_cast<std::ptrdiff_t>(sourceY) * source.stride();
    SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(width), static_cast<DWORD>(height), sourceX, 0, 0,
                      static_cast<UINT>(height), rows, &format, DIB_RGB_COLORS);
    if (painting == state->paints.end()) {
        ReleaseDC(target, dc);
    }
}

// ---------------------------------------------------------------------------
// Icons

bool CWin32WindowSystem::addIconResource(const ResourceName& name, const CSurface& image) {
    HICON icon = makeIcon(image);
    if (icon == nullptr) {
        return false;
    }
    auto& slot = state->icons[resourceKey(name)];
    if (slot.icon != nullptr) {
        DestroyIcon(slot.icon);
    }
    slot = CState::CMadeIcon{icon, image};
    return true;
}

// ---------------------------------------------------------------------------
// Joystick

// The devices are looked for when the devices change (WM_DEVICECHANGE), when the one in use
// goes, and every few seconds; each poll in between asks only the device found.
std::uint32_t CWin32WindowSystem::joystickDeviceCount() {
    const CJoystickCalls& calls = joystickCalls();
    const DWORD now = calls.tickCount();
    if (state->joysticksStale || now - state->joysticksFoundAt >= JoystickRescanMs) {
        // The device count counts slots, attached or not: ask each one.
        state->joysticks.clear();
        const UINT slots = calls.numDevs();
        for (UINT id = 0; id < slots; ++id) {
            JOYINFO info{};
            if (calls.getPos(id, &info) == JOYERR_NOERROR) {
                state->joysticks.push_back(id);
            }
        }
        state->joysticksFoundAt = now;
        state->joysticksStale = false;
    }
    return static_cast<std::uint32_t>(state->joysticks.size());
}

// Joystick n is the n-th device found (from 0).
JoystickResult CWin32WindowSystem::getJoystickPosition(std::uint32_t id, CJoystickState& out) {
    if (id >= state->joysticks.size()) {
        return JoystickResult::Unplugged;
    }
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    const MMRESULT result = joystickCalls().getPosEx(state->joysticks[id], &info);
    switch (result) {
    case JOYERR_NOERROR:
        break;
    case JOYERR_PARMS:
        state->joysticksStale = true;
        return JoystickResult::InvalidParam;
    case MMSYSERR_NODRIVER:
        return JoystickResult::NoDriver;
    default:
        state->joysticksStale = true;
        return JoystickResult::Unplugged;
    }
    out.xPos = info.dwXpos;
    out.yPos = info.dwYpos;
    out.zPos = info.dwZpos;
    out.rPos = info.dwRpos;
    out.uPos = info.dwUpos;
    out.vPos = info.dwVpos;
    out.buttons = info.dwButtons;
    out.buttonNumber = info.dwButtonNumber;
    out.pov = info.dwPOV;
    out.reserved1 = info.dwReserved1;
    out.reserved2 = info.dwReserved2;
    return JoystickResult::NoError;
}

std::string CWin32WindowSystem::lastErrorText() {
    if (state->lastError == 0) {
        return {};
    }
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        state->lastError, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = length != 0 && text != nullptr ? std::string(text, length)
                                                        : "error " + std::to_string(state->lastError);
    if (text != nullptr) {
        LocalFree(text);
    }
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' ')) {
        result.pop_back();
    }
    return result;
}

} // namespace platform::win32
