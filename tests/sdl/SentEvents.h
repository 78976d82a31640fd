#pragma once

// The events this process has sent with XSendEvent to a window other than a root window
// (SDL's wake-ups go to its own windows; requests to the window manager go to the root).
// The count is kept by an XSendEvent of the test program, which stands in front of Xlib's.
int eventsSentToWindows();
void resetEventsSentToWindows();
