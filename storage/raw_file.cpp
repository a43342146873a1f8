// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of raw_file.h that are the same on every system, built on each system's calls.
#include "storage/raw_file.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace aquastrel::raw {

namespace {

class NotRegularCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "aquastrel.file"; }
    std::string message(int) const override { return "Not a regular file"; }
};

// Error categories compare by address, so every NotRegularFile() code must refer to this one
// object to compare equal.
const NotRegularCategory notRegular;

[[noreturn]] void Fail(int err) {
    throw std::system_error(err, std::generic_category());
}

} // namespace

Seams seams;

std::error_code NotRegularFile() {
    // The value is 1 because an error_code holding 0 tests as no error.
    return {1, notRegular};
}

// The source is left with NoHandle, so its destructor does not close the handle a second time.
File::File(File&& other) noexcept
    : handle_(std::exchange(other.handle_, NoHandle)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (IsOpen())
            Release(handle_);
        handle_ = std::exchange(other.handle_, NoHandle);
    }
    return *this;
}

File::~File() {
    if (IsOpen())
        Release(handle_);
}

std::size_t File::Read(void* buffer, std::size_t n) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    // One ReadSome may bring fewer bytes than asked, so only 0 ends the loop early. A count below
    // n therefore means the end of the file, which ReadAtMost relies on.
    while (done < n) {
        const std::size_t got = ReadSome(bytes + done, n - done);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

std::string File::ReadAtMost(std::size_t limit) {
    if (Size() > limit)
        Fail(EFBIG);
    std::string text;
    char chunk[65536];
    while (text.size() <= limit) {
        // Asks for one byte past the limit to notice growth after the Size check. With a limit of
        // 1048576, 16 full chunks leave want at 1: reading 0 bytes returns the text, reading 1
        // ends the loop and raises EFBIG.
        const std::size_t want = std::min(sizeof chunk, limit + 1 - text.size());
        const std::size_t got = Read(chunk, want);
        text.append(chunk, got);
        if (got < want)
            return text;
    }
    Fail(EFBIG);
}

void File::Write(const void* buffer, std::size_t n) {
    const auto* bytes = static_cast<const char*>(buffer);
    const WriteStep system = [this](const void* from, std::size_t count) {
        return WriteSome(from, count);
    };
    std::size_t done = 0;
    while (done < n) {
        const std::size_t put = seams.write ? seams.write(bytes + done, n - done, system)
                                            : system(bytes + done, n - done);
        // A step that moved nothing could repeat forever, and one claiming more than was left
        // would make n - done wrap around.
        if (put == 0 || put > n - done)
            Fail(EIO);
        done += put;
    }
}

int InOutCode(int err) {
    switch (err) {
    case ENOENT:
        return 2;
    // A path that leads nowhere, a link loop included.
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    // A file in use, as Windows' sharing violation.
    case EBUSY:
    case ETXTBSY:
        return 5;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return 101;
    default:
        return 0;
    }
}

int InOutCode(const std::error_code& error) {
    // Tested first because this code's category is neither a SystemCategory nor the generic one,
    // so the tests below would give 0.
    if (error == NotRegularFile())
        return 5;
    if (const auto* own = dynamic_cast<const SystemCategory*>(&error.category()))
        return own->InOutCode(error.value());
    // Only generic values are errno numbers; the same number in another category means something
    // else.
    return error.category() == std::generic_category() ? InOutCode(error.value()) : 0;
}

} // namespace aquastrel::raw
