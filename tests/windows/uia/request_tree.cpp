// SPDX-License-Identifier: GPL-3.0-or-later
// Asks the game's window for its UI Automation root, as a screen reader's first request does:
// the first request turns Qt's accessibility on, and each one has the stand-in library
// (stand_in.cpp) write the tree. Exits with 1 when no window is titled "Аквастрел" or it does
// not answer within 10 s.
#include <windows.h>

#include <uiautomation.h>

int main() {
    HWND window = FindWindowW(nullptr, L"Аквастрел");
    if (!window)
        return 1;
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, WM_GETOBJECT, 0, static_cast<LPARAM>(UiaRootObjectId),
                             SMTO_ABORTIFHUNG, 10000, &result))
        return 1;
    return 0;
}
