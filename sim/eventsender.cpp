// SPDX-License-Identifier: GPL-3.0-or-later
#include "eventsender.h"

#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <stdexcept>
#include <unistd.h>

namespace {
bool isLoopback(const sockaddr *address)
{
    if (address->sa_family == AF_INET) {
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(address);
        // The address is stored in network order; after ntohl its first part is the top byte.
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(address);
        return IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr) != 0;
    }
    return false;
}
} // namespace

EventSender::EventSender(const std::string &address, unsigned port)
{
    if (port == 0 || port > 65535)
        throw std::runtime_error("event port must be 1 to 65535");
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    // Numeric only: a host name fails here instead of starting a name lookup.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo *list = nullptr;
    if (getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &list) != 0)
        throw std::runtime_error("event address must be a numeric address: " + address);
    const bool loopback = isLoopback(list->ai_addr);
    if (loopback) {
        // Copied because the list is freed below, while send() needs the address for the life of
        // the object.
        std::memcpy(&target_, list->ai_addr, list->ai_addrlen);
        targetLength_ = list->ai_addrlen;
        // Opened only for a loopback address, so the refusal below leaves no descriptor behind;
        // the destructor does not run when a constructor throws.
        socket_ = ::socket(list->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    }
    freeaddrinfo(list);
    if (!loopback)
        throw std::runtime_error("event address must be a loopback address: " + address);
    if (socket_ < 0)
        throw std::runtime_error("cannot open the event socket: " + std::string(strerror(errno)));
}

EventSender::~EventSender()
{
    ::close(socket_);
}

// MSG_DONTWAIT keeps a full send buffer from holding up the caller; that datagram is lost instead.
void EventSender::send(const std::string &text)
{
    ::sendto(socket_, text.data(), text.size(), MSG_DONTWAIT,
             reinterpret_cast<const sockaddr *>(&target_), targetLength_);
}
