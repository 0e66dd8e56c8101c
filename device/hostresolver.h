// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Host name lookup for the device component. The system resolver runs each lookup on a
// thread of its own that nothing waits for: a resolver that never answers holds neither the
// UI thread nor the program's exit (the caller gives up at its deadline and the thread ends
// whenever the resolver returns). Tests put a resolver of their own in its place.

#include <functional>
#include <QHostAddress>
#include <QList>
#include <QString>

class QObject;

struct HostAddresses
{
    QList<QHostAddress> addresses; // in the resolver's order; empty when error is set
    QString error;                 // the resolver's reason when the name does not resolve
};

class HostResolver
{
public:
    using Done = std::function<void(const HostAddresses &)>;

    virtual ~HostResolver() = default;

    // Starts looking name up. done runs once, later, on receiver's thread, unless receiver is
    // destroyed first; it never runs from within lookup.
    virtual void lookup(const QString &name, QObject *receiver, Done done) = 0;
};

class SystemHostResolver final : public HostResolver
{
public:
    void lookup(const QString &name, QObject *receiver, Done done) override;
};
