// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Sends the unit's event datagrams. The simulator is a test tool, so it sends only to a
// numeric loopback address (127.0.0.0/8 or ::1).

#include <string>
#include <sys/socket.h>

class EventSender
{
public:
    // Throws std::runtime_error for an address that is not numeric loopback, or port 0.
    EventSender(const std::string &address, unsigned port);
    ~EventSender();
    EventSender(const EventSender &) = delete;
    EventSender &operator=(const EventSender &) = delete;

    // One datagram with the text's bytes (UTF-8). A failed send is dropped, as UDP would.
    void send(const std::string &text);

private:
    int socket_ = -1;
    sockaddr_storage target_{};
    socklen_t targetLength_ = 0;
};
