// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostresolver.h"

#include <memory>
#include <mutex>
#include <netdb.h>
#include <QObject>
#include <QUrl>
#include <sys/socket.h>
#include <thread>

namespace {
HostAddresses resolve(const QByteArray &name)
{
    HostAddresses result;
    if (name.isEmpty()) {
        result.error = QStringLiteral("invalid host name");
        return result;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo *list = nullptr;
    const int rc = getaddrinfo(name.constData(), nullptr, &hints, &list);
    if (rc != 0) {
        result.error = QString::fromLocal8Bit(gai_strerror(rc));
        return result;
    }
    for (const addrinfo *entry = list; entry; entry = entry->ai_next) {
        const QHostAddress address(entry->ai_addr);
        if (!address.isNull() && !result.addresses.contains(address))
            result.addresses << address;
    }
    freeaddrinfo(list);
    if (result.addresses.isEmpty())
        result.error = QStringLiteral("no address");
    return result;
}

// What the lookup thread shares with the receiver: the thread hands its result over only
// while the receiver still exists.
struct Handover
{
    std::mutex mutex;
    bool receiverGone = false;
};
} // namespace

void SystemHostResolver::lookup(const QString &name, QObject *receiver, Done done)
{
    auto handover = std::make_shared<Handover>();
    QObject::connect(receiver, &QObject::destroyed, [handover] {
        const std::lock_guard lock(handover->mutex);
        handover->receiverGone = true;
    });
    // A name in any script is looked up in its ASCII form; one that has none (an empty or
    // too long label) is refused without a query.
    std::thread([handover, receiver, name = QUrl::toAce(name), done = std::move(done)] {
        const HostAddresses result = resolve(name);
        const std::lock_guard lock(handover->mutex);
        if (!handover->receiverGone)
            QMetaObject::invokeMethod(
                receiver, [done, result] { done(result); }, Qt::QueuedConnection);
    }).detach();
}
