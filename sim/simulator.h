#pragma once

// The unit simulator: a Modbus/TCP server on the unit's map (docs/protocol.md) that serves
// several clients at once from its own thread, with select(). Tests start it in-process on
// an ephemeral loopback port and steer it: set inputs, freeze their movement, count requests
// and inject faults into the replies.

#include "deviceid.h"
#include "statusimage.h"

#include <atomic>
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
    unsigned seed = 1;
    bool moving = true; // inputs move on their own, one step per stepMs
    int stepMs = 500;
    std::function<void(const std::string &)> log; // one line per client connect and disconnect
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

private:
    struct Client;

    void release();
    void serve();
    void acceptClient(std::vector<std::unique_ptr<Client>> &clients);
    bool readFrom(Client &client);
    // False when the connection is to be closed instead of answered.
    bool handle(Client &client, const QByteArray &request);
    QByteArray reply(const QByteArray &request);
    QByteArray standardReply(const QByteArray &request);
    bool sendDue(Client &client);
    void closeClient(Client &client);
    void moveInputs();
    void emitEvent(const std::string &text);
    void wake();

    SimulatorOptions options_;
    unsigned port_ = 0;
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
    bool closeClientsAsked_ = false;

    std::atomic<qint64> requests_ = 0;
    std::atomic<int> clients_ = 0;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};
