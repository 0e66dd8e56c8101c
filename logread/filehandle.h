// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An open file descriptor, closed when it goes: the data log's file as the panel writes it, and
// a log as the panel or the simulator reads it.

#include <utility>

class FileHandle
{
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    FileHandle(FileHandle &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileHandle &operator=(FileHandle &&other) noexcept;
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    ~FileHandle();

    int fd() const { return fd_; }

private:
    int fd_ = -1;
};
