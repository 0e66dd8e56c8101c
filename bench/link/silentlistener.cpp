// SPDX-License-Identifier: GPL-3.0-or-later
#include "silentlistener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

// Binds and listens, then fills the accept queue with connections of its own that nobody accepts.
// Throws when the address is not dotted IPv4 or when bind or listen fails, for instance because
// the port is taken.
SilentListener::SilentListener(const std::string &address, std::uint16_t port)
    : listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &bound.sin_addr) != 1 ||
        bind(listener_, reinterpret_cast<sockaddr *>(&bound), sizeof bound) != 0 ||
        listen(listener_, 0) != 0)
        throw std::runtime_error("no silent listener on " + address);
    // A queue of one, and more connections than it holds.
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because a connect beyond the full queue gets no answer and would hold up
        // the constructor.
        fillers_.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        ::connect(fillers_.back(), reinterpret_cast<sockaddr *>(&bound), sizeof bound);
    }
}

// The fillers must stay open until here, since they are what keeps the queue full.
SilentListener::~SilentListener()
{
    for (const int filler : fillers_)
        ::close(filler);
    ::close(listener_);
}
