// SPDX-License-Identifier: GPL-3.0-or-later
// The system calls the saved files are read and written with. The save itself
// (replacement.cpp) is the same on every system; each system supplies these calls
// (save_system_posix.cpp, save_system_win32.cpp). A test puts a layer of its own in
// raw::seams.system to fail, or run something between, any one of them.
//
// Every call raises std::system_error on failure, like the steps of raw_file.h.
#pragma once

#include "storage/raw_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace aquastrel::raw {

// The file a save replaces: where it lies, links followed as the system follows them, and the
// file itself while it is open.
struct Target {
    File folder;        // the folder it lies in, held open (POSIX; not open on Windows)
    std::string prefix; // the folder's full path with its last separator (Windows; empty on POSIX)
    std::string leaf;   // its name in the folder
    File old;           // the existing file, open for writing; not open when there is none
};

// What a new file takes over from the file it replaces.
struct OldStatus {
    std::uint32_t owner = 0; // POSIX: owner, group and permission bits
    std::uint32_t group = 0;
    std::uint32_t mode = 0;
    // POSIX: the extended attributes a user keeps (user.*) and the access list, name and value.
    std::vector<std::pair<std::string, std::string>> attributes;
    std::uint32_t flags = 0; // Windows: the file's attributes
    std::string access;      // Windows: its security descriptor, as bytes
};

class SaveSystem {
public:
    SaveSystem() = default;
    SaveSystem(const SaveSystem&) = delete;
    SaveSystem& operator=(const SaveSystem&) = delete;
    virtual ~SaveSystem() = default;

    // Opens the file the name leads to for writing, as the system allows (links, permissions and
    // the system's protections apply), and the folder of the file actually opened. Where nothing
    // has the name, `old` stays closed and the folder is the name's own.
    virtual Target Open(const std::string& name) = 0;
    virtual OldStatus ReadStatus(const File& old) = 0;
    // A new file in the target's folder under the given name (raising "file exists" when the
    // name is taken, by anything), or with no name at all when `name` is empty, where the system
    // has unnamed files.
    virtual File MakeTemporary(const Target& at, const std::string& name) = 0;
    // The old file's owner, group, permissions and attributes on the new one, as far as the
    // user may give them.
    virtual void ApplyStatus(const OldStatus& status, File& file) = 0;
    // Room for n bytes in the file, from its start, without moving its position.
    virtual void Reserve(File& file, std::uint64_t n) = 0;
    // Makes the file n bytes long.
    virtual void Cut(File& file, std::uint64_t n) = 0;
    // Gives an unnamed file the name ("file exists" when it is taken).
    virtual void Link(File& file, const Target& at, const std::string& name) = 0;
    // Renames the closed temporary over the target's name in one step.
    virtual void Publish(const Target& at, const std::string& temporary) = 0;
    // Removes a name the save made.
    virtual void Remove(const Target& at, const std::string& name) noexcept = 0;
    // True while something has the target's name.
    virtual bool Present(const Target& at) noexcept = 0;
    // Makes completed renames in the folder survive a crash (best effort).
    virtual void SyncFolder(const Target& at) noexcept = 0;
    // This process's number, for the temporaries' names.
    virtual unsigned long Process() = 0;

    // The file steps of a read and of a save; by default those of raw_file.h.
    virtual bool Look(const std::string& name) { return IsFile(name); }
    virtual File OpenExisting(const std::string& name, bool forWriting) {
        return forWriting ? File::OpenReadWrite(name) : File::OpenRead(name);
    }
    virtual std::size_t Read(File& file, void* buffer, std::size_t n) {
        return file.Read(buffer, n);
    }
    virtual std::string ReadAtMost(File& file, std::size_t limit) { return file.ReadAtMost(limit); }
    virtual void Write(File& file, const void* bytes, std::size_t n) { file.Write(bytes, n); }
    virtual void Sync(File& file) { file.Sync(); }
    virtual void Close(File& file) { file.Close(); }
};

// The system's own calls.
SaveSystem& NativeSaveSystem();
// A close through the calls; one that a signal interrupted has closed the file all the same
// (the system frees the descriptor whatever the close returns), and is no failure.
inline void CloseFile(SaveSystem& sys, File& file) {
    try {
        sys.Close(file);
    } catch (const std::system_error& e) {
        if (e.code() != std::errc::interrupted)
            throw;
    }
}

// The calls in use: a test's layer where one is set, else the system's own.
inline SaveSystem& CurrentSystem() {
    return seams.system != nullptr ? *seams.system : NativeSaveSystem();
}

} // namespace aquastrel::raw
