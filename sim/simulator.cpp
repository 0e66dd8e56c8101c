// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulator.h"

#include "eventsender.h"
#include "replyframes.h"
#include "requestcheck.h"
#include "unitmodel.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <modbus.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <tuple>
#include <unistd.h>

using namespace RegisterMap;
using Clock = std::chrono::steady_clock;

namespace {
// Room for a burst of connects; all that wait are accepted in each round.
constexpr int ListenBacklog = 256;
// Replies sent in one call at most.
constexpr std::size_t SendBatch = 64;
constexpr qsizetype ReadChunk = 4096;
// Descriptors kept free of clients for everything else of the process.
constexpr rlim_t ReservedDescriptors = 32;
// Out of descriptors, the listener rests this long instead of failing to accept at once.
constexpr auto AcceptBackoff = std::chrono::milliseconds(100);
constexpr auto LongestWait = std::chrono::seconds(1);

// The connection limit: as asked, but never more than the open-file limit leaves room for.
int clientLimit(int asked)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::max(asked, 1);
    const rlim_t room = limit.rlim_cur > 2 * ReservedDescriptors
                            ? limit.rlim_cur - ReservedDescriptors
                            : limit.rlim_cur / 2;
    return static_cast<int>(std::clamp<rlim_t>(static_cast<rlim_t>(std::max(asked, 1)), 1, room));
}

std::string peerText(const sockaddr_storage &address, socklen_t length)
{
    char host[NI_MAXHOST] = "?";
    char service[NI_MAXSERV] = "?";
    getnameinfo(reinterpret_cast<const sockaddr *>(&address), length, host, sizeof host, service,
                sizeof service, NI_NUMERICHOST | NI_NUMERICSERV);
    return std::string(host) + ':' + service;
}

[[noreturn]] void failStart(const std::string &what)
{
    throw std::runtime_error(what + ": " + std::strerror(errno));
}
} // namespace

struct Simulator::Client
{
    struct Pending
    {
        Clock::time_point due;
        QByteArray bytes;
    };

    int socket = -1;
    std::string peer;
    QByteArray input;
    std::deque<Pending> output; // in request order; each leaves when due
    qsizetype outputBytes = 0;
    Clock::time_point connectedAt;
    Clock::time_point lastRequest; // or the connect, before any request
    int requests = 0;              // whole requests received, counted up to 2
    bool closed = false;

    bool outputFull(qsizetype max) const { return outputBytes >= max; }
    // At the connection limit the first to go, lowest rank first and within a rank the one
    // idle longest: 0, silent (no whole request within the grace period since its connect);
    // 1, idle (none for as long); 2, new (connected within the grace period and not yet asking
    // again, counting as active at its connect); 3, active (asked within the grace period, and
    // not for the first time or not new). So a storm of new connections closes the silent and
    // idle ones and then its own oldest, while a client that keeps asking stays and a new
    // connection has time to send its first request.
    int evictionRank(Clock::time_point now, Clock::duration grace) const
    {
        const bool isNew = now - connectedAt < grace;
        if (requests == 0 && !isNew)
            return 0;
        if (requests > 0 && now - lastRequest >= grace)
            return 1;
        return isNew && requests < 2 ? 2 : 3;
    }
    bool goesBefore(const Client &other, Clock::time_point now, Clock::duration grace) const
    {
        return std::tuple(evictionRank(now, grace), lastRequest) <
               std::tuple(other.evictionRank(now, grace), other.lastRequest);
    }
    bool hasDueOutput(Clock::time_point now) const
    {
        return !output.empty() && output.front().due <= now;
    }
    // A reply still to leave later: the client waits for the simulator, so it is not idle.
    bool awaitsReply(Clock::time_point now) const
    {
        return !output.empty() && output.back().due > now;
    }
};

Simulator::Simulator(SimulatorOptions options)
    : options_(std::move(options)), maxClients_(clientLimit(options_.maxClients)),
      model_(std::make_unique<UnitModel>(options_.seed)), moving_(options_.moving)
{
    if (options_.image)
        model_->image = *options_.image;
    try {
        if (options_.eventPort)
            events_ = std::make_unique<EventSender>(options_.eventAddress, *options_.eventPort);
        const std::string service = std::to_string(options_.port);
        context_ = modbus_new_tcp_pi(options_.address.c_str(), service.c_str());
        if (context_ == nullptr)
            failStart("bad listen address " + options_.address);
        listener_ = modbus_tcp_pi_listen(context_, ListenBacklog);
        if (listener_ < 0)
            failStart("cannot listen on " + options_.address + " port " + service);
        // Each round accepts until none is waiting, so accept must not block.
        if (fcntl(listener_, F_SETFL, fcntl(listener_, F_GETFL) | O_NONBLOCK) < 0)
            failStart("cannot make the listener non-blocking");
        sockaddr_storage bound{};
        socklen_t length = sizeof bound;
        getsockname(listener_, reinterpret_cast<sockaddr *>(&bound), &length);
        port_ = bound.ss_family == AF_INET6
                    ? ntohs(reinterpret_cast<sockaddr_in6 *>(&bound)->sin6_port)
                    : ntohs(reinterpret_cast<sockaddr_in *>(&bound)->sin_port);
        int capture[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, capture) < 0)
            failStart("cannot open the reply capture");
        captureOut_ = capture[0];
        captureIn_ = capture[1];
        modbus_set_socket(context_, captureOut_);
        mapping_ = modbus_mapping_new(DoChannels, DiChannels, HoldingRegisters, StatusRegisters);
        if (mapping_ == nullptr)
            failStart("cannot allocate the register map");
        int wakePipe[2];
        if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) < 0)
            failStart("cannot open the wake pipe");
        wakeRead_ = wakePipe[0];
        wakeWrite_ = wakePipe[1];
        thread_ = std::thread(&Simulator::serve, this);
    } catch (...) {
        release();
        throw;
    }
}

Simulator::~Simulator()
{
    stop();
    release();
}

void Simulator::stop()
{
    if (!thread_.joinable())
        return;
    stopping_ = true;
    wake();
    thread_.join();
}

void Simulator::release()
{
    for (const int socket : {listener_, wakeRead_, wakeWrite_, captureOut_, captureIn_})
        if (socket >= 0)
            ::close(socket);
    listener_ = wakeRead_ = wakeWrite_ = captureOut_ = captureIn_ = -1;
    if (mapping_ != nullptr)
        modbus_mapping_free(mapping_);
    mapping_ = nullptr;
    if (context_ != nullptr)
        modbus_free(context_);
    context_ = nullptr;
}

void Simulator::injectFault(SimulatorFault fault, int requests)
{
    const std::lock_guard lock(mutex_);
    faults_.insert(faults_.end(), std::max(requests, 0), fault);
}

void Simulator::closeClients()
{
    {
        const std::lock_guard lock(mutex_);
        closeClientsAsked_ = true;
    }
    wake();
}

void Simulator::setMoving(bool moving)
{
    const std::lock_guard lock(mutex_);
    moving_ = moving;
}

void Simulator::setContactInput(int channel, bool on)
{
    if (channel < 1 || channel > DiChannels)
        throw std::out_of_range("contact input channel");
    const std::lock_guard lock(mutex_);
    if (const auto event = model_->setContactInput(channel - 1, on))
        emitEvent(*event);
}

void Simulator::setAnalogInput(int channel, qint16 value)
{
    if (channel < 1 || channel > AinChannels)
        throw std::out_of_range("analog input channel");
    const std::lock_guard lock(mutex_);
    model_->image.ain[channel - 1] = value;
}

void Simulator::setCounter(int channel, qint32 value)
{
    if (channel < 1 || channel > DiChannels)
        throw std::out_of_range("counter channel");
    const std::lock_guard lock(mutex_);
    model_->image.counter[channel - 1] = value;
}

void Simulator::setIdentification(const DeviceIdObjects &objects)
{
    const std::lock_guard lock(mutex_);
    model_->identification = objects;
}

StatusImage Simulator::image() const
{
    const std::lock_guard lock(mutex_);
    return model_->image;
}

void Simulator::setImage(const StatusImage &image)
{
    const std::lock_guard lock(mutex_);
    model_->image = image;
}

void Simulator::setAnswering(bool answering)
{
    const std::lock_guard lock(mutex_);
    answering_ = answering;
}

void Simulator::sendEvent(const std::string &text)
{
    const std::lock_guard lock(mutex_);
    emitEvent(text);
}

void Simulator::serve()
{
    Clients clients;
    std::vector<pollfd> watches;
    const auto stepPeriod = std::chrono::milliseconds(std::max(options_.stepMs, 1));
    const auto idleTimeout = std::chrono::milliseconds(std::max(options_.idleTimeoutMs, 0));
    auto nextStep = Clock::now() + stepPeriod;
    auto listenerRestsUntil = Clock::time_point::min();
    while (!stopping_) {
        const auto now = Clock::now();
        bool moving = false;
        {
            const std::lock_guard lock(mutex_);
            moving = moving_;
        }
        auto wakeAt = now + LongestWait;
        if (moving)
            wakeAt = std::min(wakeAt, nextStep);
        const bool listening = now >= listenerRestsUntil;
        if (!listening)
            wakeAt = std::min(wakeAt, listenerRestsUntil);
        watches.clear();
        watches.push_back({wakeRead_, POLLIN, 0});
        watches.push_back({listening ? listener_ : -1, POLLIN, 0});
        for (const auto &client : clients) {
            // A client with a full queue is not read: it must take its replies first. A reply
            // that is due waits for the socket to take it; one not due yet sets the wake-up.
            short events = client->outputFull(options_.maxPendingOutput) ? 0 : POLLIN;
            if (client->hasDueOutput(now))
                events |= POLLOUT;
            else if (!client->output.empty())
                wakeAt = std::min(wakeAt, client->output.front().due);
            if (idleTimeout.count() > 0 && !client->awaitsReply(now))
                wakeAt = std::min(wakeAt, client->lastRequest + idleTimeout);
            watches.push_back({client->socket, events, 0});
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
            std::max(wakeAt - Clock::now(), Clock::duration::zero()));
        if (poll(watches.data(), watches.size(), static_cast<int>(wait.count())) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watches[0].revents & POLLIN) {
            char drain[64];
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        bool closeAll = false;
        {
            const std::lock_guard lock(mutex_);
            std::swap(closeAll, closeClientsAsked_);
        }
        for (std::size_t i = 0; i < clients.size(); ++i) {
            Client &client = *clients[i];
            const short events = watches[i + 2].revents;
            if (closeAll)
                closeClient(client, "closed by request");
            else if (events & POLLIN ? !readFrom(client) : (events & (POLLERR | POLLHUP)) != 0)
                closeClient(client, "disconnected");
            if (!client.closed && !sendDue(client))
                closeClient(client, "disconnected");
        }
        if (idleTimeout.count() > 0)
            closeIdle(clients);
        std::erase_if(clients, [](const auto &client) { return client->closed; });
        if (watches[1].revents & POLLIN && !acceptClients(clients))
            listenerRestsUntil = Clock::now() + AcceptBackoff;
        if (Clock::now() >= nextStep) {
            moveInputs();
            nextStep = Clock::now() + stepPeriod;
        }
    }
    for (const auto &client : clients)
        closeClient(*client, "disconnected");
}

bool Simulator::acceptClients(Clients &clients)
{
    // At most half the limit in one round, so that a burst beyond the limit cannot close the
    // connections it has just let in before they could send anything.
    const int most = std::max(maxClients_ / 2, 1);
    for (int taken = 0; taken < most; ++taken) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int socket = accept4(listener_, reinterpret_cast<sockaddr *>(&address), &length,
                                   SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return errno != EMFILE && errno != ENFILE && errno != ENOBUFS && errno != ENOMEM;
        }
        if (std::ssize(clients) >= maxClients_) {
            const auto now = Clock::now();
            const auto grace = std::chrono::milliseconds(options_.newConnectionGraceMs);
            const auto idlest =
                std::min_element(clients.begin(), clients.end(), [now, grace](auto &a, auto &b) {
                    return a->goesBefore(*b, now, grace);
                });
            closeClient(**idlest, "closed: connection limit reached");
            clients.erase(idlest);
        }
        const int on = 1;
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto client = std::make_unique<Client>();
        client->socket = socket;
        client->peer = peerText(address, length);
        client->connectedAt = client->lastRequest = Clock::now();
        ++clients_;
        if (options_.log)
            options_.log("client " + client->peer + " connected");
        // A request that came with the connection is answered now: in a storm of connects it
        // would otherwise wait a round while newer connections push this one out.
        if (readFrom(*client) && sendDue(*client))
            clients.push_back(std::move(client));
        else
            closeClient(*client, "disconnected");
    }
    return true;
}

bool Simulator::readFrom(Client &client)
{
    char buffer[ReadChunk];
    const ssize_t got = recv(client.socket, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got == 0)
        return false;
    if (got < 0)
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    client.input.append(buffer, got);
    return handleInput(client);
}

bool Simulator::handleInput(Client &client)
{
    qsizetype used = 0;
    bool open = true;
    while (open && !client.outputFull(options_.maxPendingOutput)) {
        const QByteArrayView rest = QByteArrayView(client.input).sliced(used);
        const int length = mbapFrameLength(rest);
        if (length < 0)
            return false; // not Modbus/TCP: nothing after it can be framed
        if (length == 0 || rest.size() < length)
            break;
        const QByteArray request = rest.first(length).toByteArray();
        used += length;
        client.lastRequest = Clock::now();
        client.requests = std::min(client.requests + 1, 2);
        open = handle(client, request);
    }
    client.input.remove(0, used);
    return open;
}

bool Simulator::handle(Client &client, const QByteArray &request)
{
    ++requests_;
    std::optional<SimulatorFault> fault;
    QByteArray bytes;
    {
        const std::lock_guard lock(mutex_);
        if (!answering_)
            return true; // an outage: the request is neither carried out nor answered
        if (!faults_.empty()) {
            fault = faults_.front();
            faults_.pop_front();
        }
        bytes = fault && fault->kind == SimulatorFault::Kind::Exception
                    ? exceptionFrame(request, fault->exceptionCode)
                    : reply(request);
    }
    auto due = client.lastRequest + std::chrono::milliseconds(options_.replyDelayMs);
    if (fault) {
        switch (fault->kind) {
        case SimulatorFault::Kind::Close:
            return false;
        case SimulatorFault::Kind::Drop:
            return true;
        case SimulatorFault::Kind::Delay:
            due += std::chrono::milliseconds(fault->delayMs);
            break;
        case SimulatorFault::Kind::Malformed:
            if (bytes.size() > Mbap::HeaderLength)
                bytes[Mbap::HeaderLength] = static_cast<char>(bytes[Mbap::HeaderLength] ^ 0x20);
            break;
        case SimulatorFault::Kind::Truncated:
            bytes.truncate(bytes.size() / 2);
            break;
        case SimulatorFault::Kind::Exception:
            break;
        }
    }
    if (!client.output.empty())
        due = std::max(due, client.output.back().due); // replies leave in request order
    client.outputBytes += bytes.size();
    client.output.push_back({due, bytes});
    return true;
}

QByteArray Simulator::reply(const QByteArray &request)
{
    const QByteArrayView pdu = QByteArrayView(request).sliced(Mbap::HeaderLength);
    if (static_cast<quint8>(pdu[0]) == DeviceId::Function)
        return answerDeviceIdRequest(request, model_->identification);
    if (const auto refusal = requestRefusal(pdu))
        return exceptionFrame(request, *refusal);
    return standardReply(request);
}

QByteArray Simulator::standardReply(const QByteArray &request)
{
    StatusImage &image = model_->image;
    const StatusRegisterBlock registers = encodeStatusImage(image);
    std::copy(registers.begin(), registers.end(), mapping_->tab_input_registers);
    std::copy(image.di.begin(), image.di.end(), mapping_->tab_input_bits + DiInputFirst);
    std::copy(image.relay.begin(), image.relay.end(), mapping_->tab_bits + RelayCoilFirst);
    std::copy(image.aout.begin(), image.aout.end(), mapping_->tab_registers + AoutHoldingFirst);
    std::copy(image.pwm.begin(), image.pwm.end(), mapping_->tab_registers + PwmHoldingFirst);

    // libmodbus reads fixed offsets of the request, so it gets a buffer of the largest size.
    uint8_t buffer[MODBUS_MAX_ADU_LENGTH] = {};
    std::memcpy(buffer, request.constData(), request.size());
    const int length = modbus_reply(context_, buffer, static_cast<int>(request.size()), mapping_);
    QByteArray bytes;
    while (length > 0 && bytes.size() < length) {
        char chunk[MODBUS_MAX_ADU_LENGTH];
        const ssize_t got = recv(captureIn_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got <= 0)
            break;
        bytes.append(chunk, got);
    }

    std::copy_n(mapping_->tab_bits + RelayCoilFirst, DoChannels, image.relay.begin());
    std::copy_n(mapping_->tab_registers + AoutHoldingFirst, AoutChannels, image.aout.begin());
    std::copy_n(mapping_->tab_registers + PwmHoldingFirst, PwmChannels, image.pwm.begin());
    return bytes;
}

bool Simulator::sendDue(Client &client)
{
    const auto now = Clock::now();
    while (client.hasDueOutput(now)) {
        // The due replies leave together, in one call, however many a pipelining client asked.
        std::array<iovec, SendBatch> parts{};
        std::size_t count = 0;
        std::size_t offered = 0;
        for (auto pending = client.output.begin();
             pending != client.output.end() && pending->due <= now && count < parts.size();
             ++pending) {
            parts[count++] = {pending->bytes.data(),
                              static_cast<std::size_t>(pending->bytes.size())};
            offered += parts[count - 1].iov_len;
        }
        msghdr message{};
        message.msg_iov = parts.data();
        message.msg_iovlen = count;
        const ssize_t sent = sendmsg(client.socket, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        client.outputBytes -= sent;
        qsizetype left = sent;
        while (client.hasDueOutput(now)) {
            QByteArray &bytes = client.output.front().bytes;
            if (left < bytes.size()) {
                bytes.remove(0, left);
                break;
            }
            left -= bytes.size();
            client.output.pop_front();
        }
        if (static_cast<std::size_t>(sent) < offered)
            break; // the socket is full; poll tells when it takes more
    }
    // Room again: the whole requests already read are answered now, not on the next read.
    return handleInput(client);
}

void Simulator::closeIdle(Clients &clients)
{
    const auto now = Clock::now();
    const auto timeout = std::chrono::milliseconds(options_.idleTimeoutMs);
    for (const auto &client : clients)
        if (!client->closed && !client->awaitsReply(now) && now - client->lastRequest >= timeout)
            closeClient(*client, "closed: idle");
}

void Simulator::closeClient(Client &client, const char *why)
{
    if (client.closed)
        return;
    ::close(client.socket);
    client.closed = true;
    --clients_;
    if (options_.log)
        options_.log("client " + client.peer + ' ' + why);
}

void Simulator::moveInputs()
{
    const std::lock_guard lock(mutex_);
    if (!moving_)
        return;
    for (const std::string &event : model_->step())
        emitEvent(event);
}

void Simulator::emitEvent(const std::string &text)
{
    if (events_)
        events_->send(text);
}

void Simulator::wake()
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t rc = ::write(wakeWrite_, &byte, 1);
}
