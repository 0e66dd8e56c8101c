// SPDX-License-Identifier: GPL-3.0-or-later
#include "filehandle.h"

#include <unistd.h>

// Closes the descriptor it holds before taking the other's, and leaves the other at -1, which the
// destructor skips.
FileHandle &FileHandle::operator=(FileHandle &&other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileHandle::~FileHandle()
{
    if (fd_ >= 0)
        ::close(fd_);
}
