// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of a save, the same on every system, over the calls of save_system.h.
#include "storage/replacement.h"

#include "storage/save_system.h"
#include "storage/text_cut.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace aquastrel::raw {

std::string Replacement::TemporaryName(const std::string& name, unsigned long process,
                                       unsigned count) {
    // Short enough beside any name the system allows: at most 200 bytes of it, never cut inside
    // a UTF-8 sequence.
    constexpr std::size_t Kept = 200;
    return name.substr(0, Utf8Cut(name, Kept)) + "." + std::to_string(process) + "-" +
           std::to_string(count) + ".tmp";
}

namespace {

bool Taken(const std::error_code& error) {
    return error == std::errc::file_exists;
}

// The errors of making a file that mean the folder forbids new files.
bool Forbidden(const std::error_code& error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

// The count that makes each temporary name of this process new.
unsigned temporaryCount = 0;

bool Interrupted(const std::system_error& e) {
    return e.code() == std::errc::interrupted;
}

// A step that a signal may interrupt before it is done (a sync, a rename), tried again; any
// other failure, or one that keeps being interrupted, is raised.
template <typename Step> void Uninterrupted(Step step) {
    for (int attempt = 1;; ++attempt) {
        try {
            step();
            return;
        } catch (const std::system_error& e) {
            if (!Interrupted(e) || attempt == 100)
                throw;
        }
    }
}

} // namespace

struct Replacement::State {
    explicit State(SaveSystem& system)
        : sys(system) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    // A name the save gave its temporary goes with it, the file closed first (Windows deletes no
    // open file); but never while it holds the only copy left of the content.
    ~State() {
        file = File();
        if (!temporary.empty() && !onlyCopy)
            sys.Remove(at, temporary);
    }

    // Tries new temporary names until `make` takes one that nothing else has; that becomes the
    // temporary's name. The error of the last attempt, or none.
    template <typename Make> std::error_code UnderNewName(Make make) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = TemporaryName(at.leaf, sys.Process(), temporaryCount++);
            try {
                make(name);
                temporary = std::move(name);
                return {};
            } catch (const std::system_error& e) {
                if (!Taken(e.code()))
                    return e.code();
            }
        }
        return std::make_error_code(std::errc::file_exists);
    }

    std::error_code MakeNamed() {
        return UnderNewName(
            [this](const std::string& name) { file = sys.MakeTemporary(at, name); });
    }

    // A new temporary, unnamed where the system has them; its error, or none.
    std::error_code MakeTemporary() {
        if (seams.unnamedTemporaries) {
            try {
                file = sys.MakeTemporary(at, "");
                return {};
            } catch (const std::system_error&) {
                // No unnamed file here: a named one tells the folder's real answer.
            }
        }
        return MakeNamed();
    }

    // The content in a named temporary of the save's, with the old file's status.
    void WriteNamed(const void* buffer, std::size_t n) {
        if (const std::error_code error = MakeNamed())
            throw std::system_error(error);
        if (replacing)
            sys.ApplyStatus(status, file);
        sys.Write(file, buffer, n);
        Uninterrupted([&] { sys.Sync(file); });
    }

    SaveSystem& sys;
    Target at;
    OldStatus status;       // the old file's, when replacing
    bool replacing = false; // a file had the name
    bool inPlace = false;   // writing into the file itself
    bool onlyCopy = false;  // the temporary holds the only content left
    File file;              // the temporary, or in place the file itself
    std::string temporary;  // the temporary's name while it has one (never when unnamed)
};

Replacement::Replacement(const std::string& name)
    : state_(std::make_unique<State>(CurrentSystem())) {
    State& s = *state_;
    s.at = s.sys.Open(name);
    s.replacing = s.at.old.IsOpen();
    if (s.replacing)
        s.status = s.sys.ReadStatus(s.at.old);
    const std::error_code error = s.MakeTemporary();
    if (error && Forbidden(error) && s.replacing) {
        // No new file can be made beside it: write in place.
        s.file = std::move(s.at.old);
        s.inPlace = true;
        return;
    }
    if (error)
        throw std::system_error(error);
    if (s.replacing)
        s.sys.ApplyStatus(s.status, s.file);
    // Closed at once: an open file stops another copy's rename over it on some systems.
    s.at.old = File();
}

Replacement::Replacement(Replacement&&) noexcept = default;
Replacement::~Replacement() = default;

void Replacement::Commit(const void* buffer, std::size_t n) {
    State& s = *state_;
    SaveSystem& sys = s.sys;
    if (s.inPlace) {
        sys.Reserve(s.file, n);
        // Overwriting before cutting needs no new room beyond the reserved.
        sys.Write(s.file, buffer, n);
        sys.Cut(s.file, n);
        Uninterrupted([&] { sys.Sync(s.file); });
        // The new content is on the disk now: a failed close changes nothing of it, and the save
        // is not reported as failed.
        try {
            sys.Close(s.file);
        } catch (const std::system_error&) {
        }
        return;
    }
    sys.Write(s.file, buffer, n);
    Uninterrupted([&] { sys.Sync(s.file); });
    // An unnamed temporary gets its name only now, complete; where that cannot be done, the
    // same again under a name.
    if (s.temporary.empty() &&
        s.UnderNewName([&s](const std::string& name) { s.sys.Link(s.file, s.at, name); })) {
        s.file = File();
        s.WriteNamed(buffer, n);
    }
    // Closed, and its close checked, before it takes the file's place: a failed close still
    // leaves the old file.
    CloseFile(sys, s.file);
    try {
        Uninterrupted([&] { sys.Publish(s.at, s.temporary); });
    } catch (const std::system_error&) {
        // Where the old file is gone, the temporary is all that is left: it stays.
        s.onlyCopy = s.replacing && !sys.Present(s.at);
        throw;
    }
    s.temporary.clear(); // in place now: nothing left to remove
    sys.SyncFolder(s.at);
}

} // namespace aquastrel::raw
