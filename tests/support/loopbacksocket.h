// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plain POSIX sockets to the simulator on 127.0.0.1, for the tests' and the benchmarks'
// clients that must behave as no Qt socket would: thousands at once, never reading, stopping
// mid-frame.

#include <chrono>
#include <cstdint>
#include <string>

// A non-blocking TCP socket connecting to 127.0.0.1:port; -1 when none can be opened. The
// connection may still be in progress. A receive buffer above 0 is set before connecting.
int startConnect(std::uint16_t port, int receiveBuffer = 0);
// A connected socket, or -1 when the connection is not up within the timeout.
int connectWithin(std::uint16_t port, std::chrono::milliseconds timeout, int receiveBuffer = 0);
// A Modbus/TCP request with the transaction id, unit 255, and the PDU bytes.
std::string requestFrame(std::uint16_t transaction, const std::string &pdu);
// The status read the panel makes: function 4, address 0, count 31.
std::string statusRequest(std::uint16_t transaction);
// Raises this process's open-file limit to its hard limit.
void raiseOpenFileLimit();
