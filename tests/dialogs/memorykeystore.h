// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A key store in memory for the tests: registry keys and values, plain files and programs that
// start, with a log of every operation in order.

#include "keystore.h"

#include <map>
#include <QByteArray>
#include <QSet>
#include <QStringList>

class MemoryKeyStore final : public KeyStore
{
public:
    struct Entry
    {
        std::uint32_t type;
        QByteArray data;
    };

    void addKey(const std::string &key) { keys[key]; }
    void setValue(const std::string &key, const std::string &name, std::uint32_t type,
                  const QByteArray &data)
    {
        keys[key][name] = Entry{type, data};
    }
    // A text value as the registry stores it, ending in one NUL.
    void setText(const std::string &key, const std::string &name, const QByteArray &text)
    {
        setValue(key, name, TypeText, text + '\0');
    }

    std::int32_t openKey(Handle root, const std::string &path, std::uint32_t access,
                         Handle &key) override;
    std::int32_t queryValue(Handle key, const std::string &name, Value &value) override;
    void closeKey(Handle key) override;
    bool isPlainFile(const std::string &path) override;
    bool startProgram(const std::string &path) override;

    // Operations in order: "open <key> <access>", "query <name>", "close <key>",
    // "file <path>", "start <path>"; "bad handle" for a handle that is not open.
    QStringList log;
    // The programs started, in order.
    QStringList started;
    // Keys opened and not yet closed.
    int openKeys() const { return static_cast<int>(open_.size()); }

    std::map<std::string, std::map<std::string, Entry>> keys;
    QSet<QString> plainFiles;
    QSet<QString> startable;

private:
    std::map<Handle, std::string> open_;
    Handle next_ = 100;
};
