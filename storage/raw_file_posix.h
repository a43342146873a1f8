// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX calls that the raw file steps (raw_file_posix.cpp) and a save's calls
// (save_system_posix.cpp) both open files with. Only those two sources include it.
#pragma once

#include "storage/raw_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>

namespace aquastrel::raw::posix {

[[noreturn]] inline void Fail(std::error_code error) {
    throw std::system_error(error);
}
[[noreturn]] inline void Fail(int err) {
    Fail(std::error_code(err, std::generic_category()));
}
[[noreturn]] inline void FailWithErrno() {
    Fail(errno);
}

inline int Fd(const File& file) {
    return static_cast<int>(file.Native());
}

// The descriptor, or -1 with errno set; an interrupted open is tried again.
int OpenRetrying(int folder, const char* name, int flags, mode_t mode = 0);

// Opens without blocking and without taking a terminal, then keeps the file only when it is a
// regular file: a FIFO would block an open or a read for ever, a device may never end. Once it
// is known to be a regular file, the descriptor goes back to blocking mode. `st` receives the
// file's status.
File OpenRegular(int folder, const char* name, int flags, struct stat& st);

// A file without any write bit counts as read-only even for a user whom the permissions do not
// stop (root), like a read-only attribute.
File OpenWritable(int folder, const char* name, int flags, struct stat& st);

} // namespace aquastrel::raw::posix
