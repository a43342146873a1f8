// SPDX-License-Identifier: GPL-3.0-or-later
// A system layer for reads and saves that passes every call to the real one, and on request fails
// any single call with an error of ours, runs something just before it, or stands for a process of
// a number of the test's choice. It logs the calls, so that a test can count and name them.
#pragma once

#include "storage/save_system.h"

#include <cstddef>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace aquastrel::testing {

class FakeSystem final : public raw::SaveSystem {
public:
    // Installed in raw::seams while it lives.
    FakeSystem()
        : real_(raw::NativeSaveSystem()) {
        raw::seams.system = this;
    }
    ~FakeSystem() override { raw::seams.system = nullptr; }

    // The calls made so far, by name ("Open", "MakeTemporary", ...), and the names handed to
    // MakeTemporary and Link.
    std::vector<std::string> calls;
    std::vector<std::string> names;
    // The call (its 1-based place in `calls`) that fails with `error`; 0 for none.
    std::size_t failAt = 0;
    int error = 0;
    // The category of the errors raised: errno values, or a system's own numbers.
    const std::error_category* category = &std::generic_category();
    // Calls of this name always fail with `alwaysError`.
    std::string alwaysFails;
    int alwaysError = 0;
    // Run just before the call at this place (0 for none).
    std::size_t beforeAt = 0;
    std::function<void()> before;
    // The process number the temporaries' names carry; 0 for the real one.
    unsigned long process = 0;

    raw::Target Open(const std::string& name) override {
        Step("Open");
        return real_.Open(name);
    }
    raw::OldStatus ReadStatus(const raw::File& old) override {
        Step("ReadStatus");
        return real_.ReadStatus(old);
    }
    raw::File MakeTemporary(const raw::Target& at, const std::string& name) override {
        names.push_back(name);
        Step("MakeTemporary");
        return real_.MakeTemporary(at, name);
    }
    void ApplyStatus(const raw::OldStatus& status, raw::File& file) override {
        Step("ApplyStatus");
        real_.ApplyStatus(status, file);
    }
    void Reserve(raw::File& file, std::uint64_t n) override {
        Step("Reserve");
        real_.Reserve(file, n);
    }
    void Cut(raw::File& file, std::uint64_t n) override {
        Step("Cut");
        real_.Cut(file, n);
    }
    void Link(raw::File& file, const raw::Target& at, const std::string& name) override {
        names.push_back(name);
        Step("Link");
        real_.Link(file, at, name);
    }
    void Publish(const raw::Target& at, const std::string& temporary) override {
        Step("Publish");
        real_.Publish(at, temporary);
    }
    bool Look(const std::string& name) override {
        Step("Look");
        return real_.Look(name);
    }
    raw::File OpenExisting(const std::string& name, bool forWriting) override {
        Step("OpenExisting");
        return real_.OpenExisting(name, forWriting);
    }
    std::size_t Read(raw::File& file, void* buffer, std::size_t n) override {
        Step("Read");
        return real_.Read(file, buffer, n);
    }
    std::string ReadAtMost(raw::File& file, std::size_t limit) override {
        Step("ReadAtMost");
        return real_.ReadAtMost(file, limit);
    }
    void Write(raw::File& file, const void* bytes, std::size_t n) override {
        Step("Write");
        real_.Write(file, bytes, n);
    }
    void Sync(raw::File& file) override {
        Step("Sync");
        real_.Sync(file);
    }
    // A close that fails has freed the file all the same, as on Linux.
    void Close(raw::File& file) override {
        try {
            Step("Close");
        } catch (const std::system_error&) {
            file = raw::File();
            throw;
        }
        real_.Close(file);
    }
    // These cannot fail: they are only logged.
    void Remove(const raw::Target& at, const std::string& name) noexcept override {
        calls.emplace_back("Remove");
        real_.Remove(at, name);
    }
    bool Present(const raw::Target& at) noexcept override {
        calls.emplace_back("Present");
        return real_.Present(at);
    }
    void SyncFolder(const raw::Target& at) noexcept override {
        calls.emplace_back("SyncFolder");
        real_.SyncFolder(at);
    }
    unsigned long Process() override { return process != 0 ? process : real_.Process(); }

private:
    void Step(const char* name) {
        calls.emplace_back(name);
        if (beforeAt == calls.size() && before)
            before();
        if (failAt == calls.size())
            throw std::system_error(error, *category);
        if (alwaysFails == name)
            throw std::system_error(alwaysError, *category);
    }

    raw::SaveSystem& real_;
};

} // namespace aquastrel::testing
