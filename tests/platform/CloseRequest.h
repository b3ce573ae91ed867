#pragma once
// The window manager's close request (what a window's close button sends), for the
// window tests. Kept apart because Xlib's macros clash with GoogleTest's names.

namespace kelmo::test {

// Sends WM_DELETE_WINDOW to the window on the display of $DISPLAY; false when the
// display cannot be opened.
bool SendCloseRequest(unsigned long window);

}  // namespace kelmo::test
