// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostresolver.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <netdb.h>
#include <QObject>
#include <QUrl>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace {
HostAddresses resolveWithSystem(const QByteArray &name)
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

// One caller waiting for a name: the thread hands the result over only while the receiver
// still exists.
struct Waiter
{
    Waiter(QObject *receiver, HostResolver::Done done) : receiver(receiver), done(std::move(done))
    {
    }

    QObject *receiver;
    HostResolver::Done done;
    std::mutex mutex;
    bool receiverGone = false;
};
} // namespace

// What the lookup threads share with the resolver; each thread holds it as long as it runs.
struct SystemHostResolver::Lookups
{
    Resolve resolve;
    std::mutex mutex;                                                   // guards everything below
    std::map<QByteArray, std::vector<std::shared_ptr<Waiter>>> waiting; // by name
    std::deque<QByteArray> queued; // names waiting for a thread, in the order asked
    int threads = 0;

    // Looks name up, then every name queued meanwhile, until none is left.
    static void run(std::shared_ptr<Lookups> lookups, QByteArray name);
};

void SystemHostResolver::Lookups::run(std::shared_ptr<Lookups> lookups, QByteArray name)
{
    for (;;) {
        const HostAddresses result = lookups->resolve(name);
        const std::lock_guard lock(lookups->mutex);
        for (const std::shared_ptr<Waiter> &waiter : lookups->waiting[name]) {
            const std::lock_guard handover(waiter->mutex);
            if (!waiter->receiverGone)
                QMetaObject::invokeMethod(
                    waiter->receiver, [done = waiter->done, result] { done(result); },
                    Qt::QueuedConnection);
        }
        lookups->waiting.erase(name);
        if (lookups->queued.empty()) {
            --lookups->threads;
            return;
        }
        name = lookups->queued.front();
        lookups->queued.pop_front();
    }
}

SystemHostResolver::SystemHostResolver(Resolve resolve) : lookups_(std::make_shared<Lookups>())
{
    lookups_->resolve = resolve ? std::move(resolve) : resolveWithSystem;
}

void SystemHostResolver::lookup(const QString &name, QObject *receiver, Done done)
{
    auto waiter = std::make_shared<Waiter>(receiver, std::move(done));
    QObject::connect(receiver, &QObject::destroyed, [waiter] {
        const std::lock_guard lock(waiter->mutex);
        waiter->receiverGone = true;
    });
    // A name in any script is looked up in its ASCII form; one that has none (an empty or
    // too long label) is refused without a query.
    const QByteArray ascii = QUrl::toAce(name);
    const std::lock_guard lock(lookups_->mutex);
    auto [entry, isNew] = lookups_->waiting.try_emplace(ascii);
    std::erase_if(entry->second, [](const std::shared_ptr<Waiter> &other) {
        const std::lock_guard handover(other->mutex);
        return other->receiverGone;
    });
    entry->second.push_back(waiter);
    if (!isNew)
        return; // joins the lookup under way or queued
    if (lookups_->threads == MaxThreads) {
        lookups_->queued.push_back(ascii);
        return;
    }
    ++lookups_->threads;
    std::thread(&Lookups::run, lookups_, ascii).detach();
}
