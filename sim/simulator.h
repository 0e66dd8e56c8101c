// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The unit simulator: a Modbus/TCP server on the unit's map (docs/protocol.md) that serves
// several clients at once from its own thread, with poll(). No client can stall, starve or
// lock out the others: replies are scheduled, never slept for; each client's queued replies
// are bounded, and a client whose queue is full is not read until it takes its replies;
// the connections are limited in number and closed when idle. Tests start it in-process on
// an ephemeral loopback port and steer it: set inputs, freeze their movement, count requests
// and inject faults into the replies.

#include "deviceid.h"
#include "statusimage.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class EventSender;
class UnitModel;
struct _modbus;
struct _modbus_mapping_t;

struct SimulatorOptions
{
    std::string address = "127.0.0.1";
    unsigned port = 20000; // 0 takes a free port; port() tells which
    // Where the event datagrams go; none are sent without a port.
    std::string eventAddress = "127.0.0.1";
    std::optional<unsigned> eventPort = 20001;
    int replyDelayMs = 0; // every reply waits this long
    // At most this many client connections (fewer if the open-file limit allows fewer); a
    // new connection beyond it closes another: a silent one (no whole request within
    // newConnectionGraceMs of its connect), else one idle for as long, else the oldest of
    // those connected within newConnectionGraceMs that have not asked twice, a client that
    // keeps asking last.
    int maxClients = 128;
    int newConnectionGraceMs = 1000;
    // A client that sent no whole request for this long is closed, unless a reply to it is
    // still to leave; 0 never closes one.
    int idleTimeoutMs = 300000;
    // Bytes of replies queued for one client at most; it is not read while they are queued.
    qsizetype maxPendingOutput = 64 * 1024;
    unsigned seed = 1;
    bool moving = true; // inputs move on their own, one step per stepMs
    int stepMs = 500;
    // The image served from the start instead of the model's own.
    std::optional<StatusImage> image;
    // One line per client connect and disconnect, from the serving thread; it must return at
    // once (the program hands the lines to a LogQueue).
    std::function<void(const std::string &)> log;
};

struct SimulatorFault
{
    enum class Kind
    {
        Delay,     // the reply leaves delayMs late
        Drop,      // no reply at all; the connection stays
        Close,     // the connection is closed instead of a reply
        Exception, // a Modbus exception with exceptionCode instead of the reply
        Malformed, // the reply with a wrong function code
        Truncated, // only the first half of the reply; the connection stays
    };
    Kind kind;
    int delayMs = 0;
    quint8 exceptionCode = 0;
};

class Simulator
{
public:
    // Listens and starts serving; throws std::runtime_error when it cannot.
    explicit Simulator(SimulatorOptions options);
    ~Simulator();
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    // Closes every connection and ends the serving thread; also done by the destructor.
    void stop();

    unsigned port() const { return port_; }
    // Whole request frames received since the start, faulty replies included.
    qint64 requestCount() const { return requests_; }
    int clientCount() const { return clients_; }
    // The connection limit in force: maxClients, or less under a low open-file limit.
    int maxClients() const { return maxClients_; }

    // The fault applies to each of the next `requests` requests, in order after faults
    // already waiting.
    void injectFault(SimulatorFault fault, int requests = 1);
    // Closes every client connection, as a unit that restarts would.
    void closeClients();

    void setMoving(bool moving);
    // Channels count from 1. A contact input change sends its event; a rising edge counts.
    void setContactInput(int channel, bool on);
    void setAnalogInput(int channel, qint16 value);
    void setCounter(int channel, qint32 value);
    void setIdentification(const DeviceIdObjects &objects);
    StatusImage image() const;

    // For a replayed log: the whole image at once (no events, nothing counted); whether
    // requests are answered at all (an outage reads and drops them); one event datagram.
    void setImage(const StatusImage &image);
    void setAnswering(bool answering);
    void sendEvent(const std::string &text);

private:
    struct Client;

    using Clients = std::vector<std::unique_ptr<Client>>;

    void release();
    void serve();
    // Accepts the connections waiting; false when out of descriptors.
    bool acceptClients(Clients &clients);
    bool readFrom(Client &client);
    // Answers the whole requests at hand while the client's queue has room; false when the
    // connection is to be closed.
    bool handleInput(Client &client);
    // False when the connection is to be closed instead of answered.
    bool handle(Client &client, const QByteArray &request);
    QByteArray reply(const QByteArray &request);
    QByteArray standardReply(const QByteArray &request);
    bool sendDue(Client &client);
    void closeIdle(Clients &clients);
    void closeClient(Client &client, const char *why);
    void moveInputs();
    void emitEvent(const std::string &text);
    void wake();

    SimulatorOptions options_;
    unsigned port_ = 0;
    int maxClients_ = 0;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int captureOut_ = -1; // libmodbus writes its replies here...
    int captureIn_ = -1;  // ...and they are read back here
    _modbus *context_ = nullptr;
    _modbus_mapping_t *mapping_ = nullptr;
    std::unique_ptr<EventSender> events_;

    mutable std::mutex mutex_; // guards everything below
    std::unique_ptr<UnitModel> model_;
    std::deque<SimulatorFault> faults_;
    bool moving_;
    bool answering_ = true;
    bool closeClientsAsked_ = false;

    std::atomic<qint64> requests_ = 0;
    std::atomic<int> clients_ = 0;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};
