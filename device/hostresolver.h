// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Host name lookup for the device component. The system resolver looks names up on threads
// that nothing waits for, at most MaxThreads at once: a lookup of a name already being looked
// up joins it, and one for another name waits for a thread when all are taken. A resolver that
// never answers holds neither the UI thread nor the program's exit: the caller gives up at its
// deadline, and a thread ends whenever the resolver returns, touching only what it shares
// with the lookups still waiting. Tests put a resolver of their own in its place.

#include <functional>
#include <memory>
#include <QByteArray>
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
    static constexpr int MaxThreads = 4;
    // Looks one name, in its ASCII form, up; it may block for as long as it likes.
    using Resolve = std::function<HostAddresses(const QByteArray &name)>;

    // getaddrinfo unless told otherwise.
    explicit SystemHostResolver(Resolve resolve = {});

    void lookup(const QString &name, QObject *receiver, Done done) override;

private:
    struct Lookups;
    std::shared_ptr<Lookups> lookups_;
};
