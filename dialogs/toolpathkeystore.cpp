// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolpathkeystore.h"

#include "sysinfokeys.h"

#include <algorithm>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
// Answers the registry lookup with a single made-up key. openKey searches the PATH and remembers
// the tool in toolPath_, and queryValue returns that path as text, so a query must follow a
// successful openKey. The handle is a mere token, which leaves closeKey nothing to release.
constexpr KeyStore::Handle ToolKey = 1;
}

const QStringList &ToolPathKeyStore::candidates()
{
    static const QStringList tools{QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"),
                                   QStringLiteral("gnome-system-monitor")};
    return tools;
}

std::int32_t ToolPathKeyStore::openKey(Handle root, const std::string &path, std::uint32_t,
                                       Handle &key)
{
    if (root != LocalMachine || path != SysInfoKeys::PathKey)
        return FileNotFound;
    for (const QString &tool : candidates()) {
        const QString found = QStandardPaths::findExecutable(tool);
        if (!found.isEmpty()) {
            // Kept in the local 8-bit encoding, which startProgram converts back.
            toolPath_ = found.toLocal8Bit().toStdString();
            key = ToolKey;
            return Success;
        }
    }
    return FileNotFound;
}

std::int32_t ToolPathKeyStore::queryValue(Handle key, const std::string &name, Value &value)
{
    if (key != ToolKey || name != SysInfoKeys::PathValue)
        return FileNotFound;
    // The NUL needs room too, so the longest path that fits the 1024-byte buffer is 1023 bytes.
    if (toolPath_.size() + 1 > value.data.size())
        return MoreData;
    value.type = TypeText;
    std::copy(toolPath_.begin(), toolPath_.end(), value.data.begin());
    value.data[toolPath_.size()] = '\0';
    // The size counts the NUL, which registryValueText takes off again.
    value.size = static_cast<std::uint32_t>(toolPath_.size() + 1);
    return Success;
}

void ToolPathKeyStore::closeKey(Handle) {}

bool ToolPathKeyStore::isPlainFile(const std::string &path)
{
    const QFileInfo file(QString::fromLocal8Bit(path));
    return file.isFile() && !file.isHidden();
}

bool ToolPathKeyStore::startProgram(const std::string &path)
{
    // The path is passed as the program with an empty argument list, so blanks in it do not split
    // it.
    return !path.empty() && QProcess::startDetached(QString::fromLocal8Bit(path), {});
}
