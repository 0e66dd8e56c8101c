// SPDX-License-Identifier: GPL-3.0-or-later
#include "memorykeystore.h"

#include <algorithm>

namespace {
// Implements a key store over plain containers that a test fills beforehand, and logs each call
// before deciding its result, so failed calls are in the log too. openKey hands out a handle tied
// to a path, queryValue and closeKey look the handle up again, and a handle that is not open adds
// "bad handle". Programs and files exist only as entries in the sets.
QString text(const std::string &s)
{
    return QString::fromStdString(s);
}
} // namespace

std::int32_t MemoryKeyStore::openKey(Handle root, const std::string &path, std::uint32_t access,
                                     Handle &key)
{
    log << QStringLiteral("open %1 0x%2").arg(text(path)).arg(access, 0, 16);
    if (root != LocalMachine || !keys.contains(path))
        return FileNotFound;
    // Handles count up and are not reused, so one that has been closed stays unknown.
    key = next_++;
    open_[key] = path;
    return Success;
}

std::int32_t MemoryKeyStore::queryValue(Handle key, const std::string &name, Value &value)
{
    log << QStringLiteral("query %1").arg(text(name));
    const auto opened = open_.find(key);
    if (opened == open_.end()) {
        log << QStringLiteral("bad handle");
        return FileNotFound;
    }
    const auto &values = keys.at(opened->second);
    const auto found = values.find(name);
    if (found == values.end())
        return FileNotFound;
    const QByteArray &data = found->second.data;
    // Checked before anything is written: data larger than the caller's buffer leaves value
    // untouched, and the copy below cannot run past the end.
    if (static_cast<std::size_t>(data.size()) > value.data.size())
        return MoreData;
    value.type = found->second.type;
    std::copy(data.begin(), data.end(), value.data.begin());
    value.size = static_cast<std::uint32_t>(data.size());
    return Success;
}

void MemoryKeyStore::closeKey(Handle key)
{
    const auto opened = open_.find(key);
    if (opened == open_.end()) {
        log << QStringLiteral("bad handle");
        return;
    }
    log << QStringLiteral("close %1").arg(text(opened->second));
    open_.erase(opened);
}

bool MemoryKeyStore::isPlainFile(const std::string &path)
{
    log << QStringLiteral("file %1").arg(text(path));
    return plainFiles.contains(text(path));
}

bool MemoryKeyStore::startProgram(const std::string &path)
{
    log << QStringLiteral("start %1").arg(text(path));
    if (!startable.contains(text(path)))
        return false;
    started << text(path);
    return true;
}
