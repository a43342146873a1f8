// SPDX-License-Identifier: GPL-3.0-or-later
// A save of a whole new content over a file, built on the system calls of save_system.h.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace aquastrel::raw {

// A whole new content for a file, put in place only when it is complete. The file is opened
// through its name as the system allows (a link another user planted where the system protects
// against that is refused), and the save then works in the folder of the file actually opened:
// a link stays a link and its target changes. The content goes into a temporary of the save's
// own beside the file: one that has no name while it is written where the system allows (a
// killed save then leaves nothing), or else a new unique name; never a file the save did not
// create. Once complete, synced and closed, it is renamed over the file, whose owner, group,
// permissions and attributes it takes. Only where the folder forbids new files is the existing
// file written in place, after its new size has been reserved, so that a full disk leaves the
// old bytes. The steps are the same on every system, over the calls of save_system.h.
class Replacement {
public:
    // Checks that the file is absent or a regular file one may write, and makes the temporary
    // (or opens the file itself). Nothing of the old file is changed yet.
    explicit Replacement(const std::string& name);
    Replacement(Replacement&&) noexcept;
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    // Removes the temporary's name unless Commit completed.
    ~Replacement();

    // Writes the bytes, syncs and closes, and puts them in place.
    void Commit(const void* buffer, std::size_t n);

    // The name of a temporary beside a file of the given name: a short form of that name, the
    // process's number and a count, so that no two saves at one time pick the same one.
    static std::string TemporaryName(const std::string& name, unsigned long process,
                                     unsigned count);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace aquastrel::raw
