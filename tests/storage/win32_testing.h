// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the Windows-only storage tests: UTF-8 names as the system's paths, Windows' own
// error texts, file attributes, and the folder's names in UTF-8.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>

namespace aquastrel::testing {

// A path from UTF-8, as the game hands names to the saved files.
inline std::filesystem::path U8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// A path in UTF-8, as the game's messages write it.
inline std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// The full path of a name in the working directory, in UTF-8.
inline std::string FullPathU8(const std::string& name) {
    return Utf8((std::filesystem::current_path() / U8(name)).lexically_normal());
}

// The system's text for one of its error numbers, in UTF-8, without its line break.
inline std::string WindowsText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring wide(text, length);
    ::LocalFree(text);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' '))
        wide.pop_back();
    return Utf8(std::filesystem::path(wide));
}

inline DWORD Attributes(const std::string& name) {
    return ::GetFileAttributesW(U8(name).c_str());
}

inline bool SetAttributes(const std::string& name, DWORD attributes) {
    return ::SetFileAttributesW(U8(name).c_str(), attributes) != 0;
}

// The names in a folder, in UTF-8 (a plain string would take the ANSI code page).
inline std::set<std::string> NamesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(Utf8(entry.path().filename()));
    return names;
}

// A handle another program would hold on the file, sharing only what `share` allows.
class HeldOpen {
public:
    HeldOpen(const std::string& name, DWORD share)
        : handle_(::CreateFileW(U8(name).c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    ~HeldOpen() {
        if (IsOpen())
            ::CloseHandle(handle_);
    }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

} // namespace aquastrel::testing
