#include "simulator.h"

#include "eventsender.h"
#include "unitmodel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <modbus.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdexcept>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace RegisterMap;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int ListenBacklog = 16;
constexpr qsizetype ReadChunk = 4096;

quint16 wordAt(QByteArrayView bytes, qsizetype index)
{
    return static_cast<quint16>(static_cast<quint8>(bytes[index]) << 8 |
                                static_cast<quint8>(bytes[index + 1]));
}

// Whether a holding register may take the value; addresses off the map are left to
// libmodbus, which answers them with "illegal data address".
bool holdingValueFits(int address, quint16 value)
{
    if (address < AoutHoldingFirst + AoutChannels)
        return value <= AoutMax;
    if (address < PwmHoldingFirst + PwmChannels)
        return value <= PwmMax;
    return true;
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
    std::deque<Pending> output;
    bool closed = false;
};

Simulator::Simulator(SimulatorOptions options)
    : options_(std::move(options)), model_(std::make_unique<UnitModel>(options_.seed)),
      moving_(options_.moving)
{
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

void Simulator::serve()
{
    std::vector<std::unique_ptr<Client>> clients;
    const auto stepPeriod = std::chrono::milliseconds(std::max(options_.stepMs, 1));
    auto nextStep = Clock::now() + stepPeriod;
    while (!stopping_) {
        fd_set reads;
        FD_ZERO(&reads);
        FD_SET(listener_, &reads);
        FD_SET(wakeRead_, &reads);
        int highest = std::max(listener_, wakeRead_);
        auto wakeAt = Clock::now() + std::chrono::seconds(1);
        bool moving = false;
        {
            const std::lock_guard lock(mutex_);
            moving = moving_;
        }
        if (moving)
            wakeAt = std::min(wakeAt, nextStep);
        for (const auto &client : clients) {
            FD_SET(client->socket, &reads);
            highest = std::max(highest, client->socket);
            if (!client->output.empty())
                wakeAt = std::min(wakeAt, client->output.front().due);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(
            std::max(wakeAt - Clock::now(), Clock::duration::zero()));
        timeval timeout{static_cast<time_t>(wait.count() / 1000000),
                        static_cast<suseconds_t>(wait.count() % 1000000)};
        if (select(highest + 1, &reads, nullptr, nullptr, &timeout) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (FD_ISSET(wakeRead_, &reads)) {
            char drain[64];
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        bool closeAll = false;
        {
            const std::lock_guard lock(mutex_);
            std::swap(closeAll, closeClientsAsked_);
        }
        for (const auto &client : clients) {
            if (closeAll)
                closeClient(*client);
            else if (FD_ISSET(client->socket, &reads) && !readFrom(*client))
                closeClient(*client);
            if (!client->closed && !sendDue(*client))
                closeClient(*client);
        }
        std::erase_if(clients, [](const auto &client) { return client->closed; });
        if (FD_ISSET(listener_, &reads))
            acceptClient(clients);
        if (Clock::now() >= nextStep) {
            moveInputs();
            nextStep = Clock::now() + stepPeriod;
        }
    }
    for (const auto &client : clients)
        closeClient(*client);
}

void Simulator::acceptClient(std::vector<std::unique_ptr<Client>> &clients)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int socket = accept4(listener_, reinterpret_cast<sockaddr *>(&address), &length,
                               SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (socket < 0)
        return;
    if (socket >= FD_SETSIZE) {
        ::close(socket);
        return;
    }
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto client = std::make_unique<Client>();
    client->socket = socket;
    client->peer = peerText(address, length);
    ++clients_;
    if (options_.log)
        options_.log("client " + client->peer + " connected");
    clients.push_back(std::move(client));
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
    for (;;) {
        const int length = mbapFrameLength(client.input);
        if (length < 0)
            return false; // not Modbus/TCP: nothing after it can be framed
        if (length == 0 || client.input.size() < length)
            return true;
        const QByteArray request = client.input.left(length);
        client.input.remove(0, length);
        if (!handle(client, request))
            return false;
    }
}

bool Simulator::handle(Client &client, const QByteArray &request)
{
    ++requests_;
    std::optional<SimulatorFault> fault;
    QByteArray bytes;
    {
        const std::lock_guard lock(mutex_);
        if (!faults_.empty()) {
            fault = faults_.front();
            faults_.pop_front();
        }
        bytes = fault && fault->kind == SimulatorFault::Kind::Exception
                    ? exceptionFrame(request, fault->exceptionCode)
                    : reply(request);
    }
    auto due = Clock::now() + std::chrono::milliseconds(options_.replyDelayMs);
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
            if (bytes.size() > DeviceId::MbapHeaderLength)
                bytes[DeviceId::MbapHeaderLength] =
                    static_cast<char>(bytes[DeviceId::MbapHeaderLength] ^ 0x20);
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
    client.output.push_back({due, bytes});
    return true;
}

QByteArray Simulator::reply(const QByteArray &request)
{
    switch (static_cast<quint8>(request[DeviceId::MbapHeaderLength])) {
    case DeviceId::Function:
        return answerDeviceIdRequest(request, model_->identification);
    case MODBUS_FC_READ_COILS:
    case MODBUS_FC_READ_DISCRETE_INPUTS:
    case MODBUS_FC_READ_HOLDING_REGISTERS:
    case MODBUS_FC_READ_INPUT_REGISTERS:
    case MODBUS_FC_WRITE_SINGLE_COIL:
    case MODBUS_FC_WRITE_SINGLE_REGISTER:
    case MODBUS_FC_WRITE_MULTIPLE_COILS:
    case MODBUS_FC_WRITE_MULTIPLE_REGISTERS:
        return standardReply(request);
    default:
        return exceptionFrame(request, MODBUS_EXCEPTION_ILLEGAL_FUNCTION);
    }
}

QByteArray Simulator::standardReply(const QByteArray &request)
{
    const QByteArrayView pdu = QByteArrayView(request).sliced(DeviceId::MbapHeaderLength);
    const quint8 function = static_cast<quint8>(pdu[0]);
    const bool multiple = function == MODBUS_FC_WRITE_MULTIPLE_COILS ||
                          function == MODBUS_FC_WRITE_MULTIPLE_REGISTERS;
    const bool wellSized = multiple
                               ? pdu.size() >= 6 && pdu.size() == 6 + static_cast<quint8>(pdu[5])
                               : pdu.size() == 5;
    if (!wellSized)
        return exceptionFrame(request, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE);
    if (function == MODBUS_FC_WRITE_SINGLE_REGISTER &&
        !holdingValueFits(wordAt(pdu, 1), wordAt(pdu, 3)))
        return exceptionFrame(request, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE);
    if (function == MODBUS_FC_WRITE_MULTIPLE_REGISTERS) {
        const int first = wordAt(pdu, 1);
        const int count = wordAt(pdu, 3);
        if (pdu.size() != 6 + 2 * count)
            return exceptionFrame(request, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE);
        for (int i = 0; i < count; ++i)
            if (!holdingValueFits(first + i, wordAt(pdu, 6 + 2 * i)))
                return exceptionFrame(request, MODBUS_EXCEPTION_ILLEGAL_DATA_VALUE);
    }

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
    while (!client.output.empty() && client.output.front().due <= now) {
        QByteArray &bytes = client.output.front().bytes;
        if (!bytes.isEmpty()) {
            const ssize_t sent =
                send(client.socket, bytes.constData(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            if (sent < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            bytes.remove(0, sent);
            if (!bytes.isEmpty())
                return true;
        }
        client.output.pop_front();
    }
    return true;
}

void Simulator::closeClient(Client &client)
{
    if (client.closed)
        return;
    ::close(client.socket);
    client.closed = true;
    --clients_;
    if (options_.log)
        options_.log("client " + client.peer + " disconnected");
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
