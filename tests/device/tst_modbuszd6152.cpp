// SPDX-License-Identifier: GPL-3.0-or-later
// The Modbus/TCP component against the in-process simulator over loopback: every operation,
// the request count of a refresh, each fault with its failure and the recovery after it, the
// addresses of a name tried in turn, the link's socket option and the exchanges it reports,
// and the end of a waiting call when the component goes.

#include "awaitcall.h"
#include "connectrace.h"
#include "failure.h"
#include "failurenumbers.h"
#include "fixtures.h"
#include "modbuszd6152.h"
#include "simulator.h"

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <sys/socket.h>
#include <unistd.h>

using Fault = SimulatorFault::Kind;

// Declares the fault kind as a metatype so that the data tables can carry it from addColumn to
// QFETCH. The macro specialises a Qt template and must stand at global scope, which is why it
// comes before the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

namespace {
// Starts from the shared quiet options and replaces only the address. An exception from the
// simulator's constructor passes through to the caller; hostNamesAndIpv6 relies on that to skip
// where ::1 cannot be used.
std::unique_ptr<Simulator> startSimulator(const std::string &address = "127.0.0.1")
{
    SimulatorOptions options = quietUnitOptions();
    options.address = address;
    return std::make_unique<Simulator>(options);
}

// Puts the settings and nothing more: no link is opened here, so the first awaited call has to
// connect by itself. The timeout is in milliseconds, and short ones are passed where a test has to
// wait it out.
std::unique_ptr<ModbusZD6152> componentFor(unsigned port, qint32 timeout = 2000,
                                           const QString &host = QStringLiteral("127.0.0.1"))
{
    auto component = std::make_unique<ModbusZD6152>();
    component->HostIP(host);
    component->HostPort(static_cast<qint32>(port));
    component->TimeOut(timeout);
    return component;
}

// A resolver that answers every lookup with the addresses given, or never when there are none
// and no error either; it counts the lookups.
class ScriptedResolver final : public HostResolver
{
public:
    explicit ScriptedResolver(HostAddresses answer) : answer_(std::move(answer)) {}

    // The answer is posted to the receiver's event loop, so done never runs inside lookup itself.
    // With the receiver as context object, Qt discards the queued call if the receiver is
    // destroyed first. The lambda holds its own copy of the answer and does not need the resolver
    // any more.
    void lookup(const QString &name, QObject *receiver, Done done) override
    {
        // Noted before the answer is decided, so a lookup that stays unanswered counts as well.
        names << name;
        if (!answer_.addresses.isEmpty() || !answer_.error.isEmpty())
            QMetaObject::invokeMethod(
                receiver, [done, answer = answer_] { done(answer); }, Qt::QueuedConnection);
    }

    // Public, because a test hands the resolver over to the component and reads the names through
    // a reference it took before the move.
    QStringList names;

private:
    // The same answer serves each lookup. A default-constructed one, without addresses or error
    // text, makes the resolver stay silent.
    HostAddresses answer_;
};

// A loopback port on which nothing listens.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    // The port is read while the server still listens; the server's destructor then closes it, and
    // a later connect to this port is refused.
    return server.serverPort();
}

// A loopback listener that never accepts, its queue full: a connect to it gets no answer.
class SilentListener
{
public:
    // With port 0 the kernel picks one. A fixed port serves the tests that need the simulator's
    // port number on another loopback address.
    explicit SilentListener(const char *address = "127.0.0.1", quint16 port = 0)
        : fd_(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in bound{};
        bound.sin_family = AF_INET;
        bound.sin_port = htons(port);
        inet_pton(AF_INET, address, &bound.sin_addr);
        // Used twice: as the size given to bind, and as the in-out size that getsockname reads and
        // updates.
        socklen_t length = sizeof bound;
        if (bind(fd_, reinterpret_cast<sockaddr *>(&bound), length) != 0 || listen(fd_, 0) != 0)
            qFatal("no loopback listener");
        // Overwrites bound with the address in use, including the port the kernel picked. This has
        // to come before the fillers, which connect to bound; with port 0 still in it they would
        // miss the listener.
        getsockname(fd_, reinterpret_cast<sockaddr *>(&bound), &length);
        port_ = ntohs(bound.sin_port);
        // Even with a backlog of 0 Linux queues a connection, so one filler alone might not be
        // enough. After these four the queue is full and a further connect is left without an
        // answer, neither accepted nor refused.
        for (int i = 0; i < 4; ++i) {
            // Non-blocking, because the connects that find the queue full would otherwise hold up
            // the constructor. Their results are not looked at: a connect still in progress is
            // what is wanted.
            fillers_.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
            ::connect(fillers_.back(), reinterpret_cast<sockaddr *>(&bound), length);
        }
    }
    ~SilentListener()
    {
        // The fillers stay open as long as the listener does, so its queue does not drain during a
        // test. A test therefore has to keep this object alive until its call has ended.
        for (const int filler : fillers_)
            ::close(filler);
        ::close(fd_);
    }
    // The object owns plain descriptors; a copy would close the same numbers a second time,
    // perhaps after they had been given to something else.
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    quint16 port() const { return port_; }

private:
    int fd_;
    quint16 port_ = 0;
    std::vector<int> fillers_;
};

// The descriptor of this process's connection to 127.0.0.1:port, the component's link; -1
// when there is none.
int linkTo(unsigned port)
{
    // Tries the descriptors by number, since the component does not hand out its socket.
    // getpeername fails for a number that is closed, not a socket or not connected, and the loop
    // moves on.
    for (int fd = 0; fd < 1024; ++fd) {
        sockaddr_in peer{};
        // Set again on each turn because getpeername overwrites it with the size it found.
        socklen_t length = sizeof peer;
        // The simulator's accepted sockets live in this process too, but their peer is the
        // component's own ephemeral port. Only the client end has the simulator's port as its
        // peer, so the two ends are not confused.
        if (getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) == 0 &&
            peer.sin_family == AF_INET && ntohs(peer.sin_port) == port)
            return fd;
    }
    return -1;
}

// What a window's handler does: the status, then, whatever became of it, a new link. The
// failure number of each (0 for success).
QCoro::Task<QList<qint32>> statusThenConnect(ModbusZD6152 *component)
{
    // Gets one entry per call, in call order: {0, 0} when both succeed. Only Failure is turned
    // into a number; another exception would leave through the task.
    QList<qint32> numbers;
    try {
        co_await component->GetStatus();
        numbers << 0;
    } catch (const Failure &failure) {
        numbers << failure.number();
    }
    try {
        // Stands outside the first try block so that it runs after a failure as well. When the
        // component is being destroyed, the coroutine is resumed from within the destructor and
        // this call starts there.
        co_await component->Connect();
        numbers << 0;
    } catch (const Failure &failure) {
        numbers << failure.number();
    }
    co_return numbers;
}

// The calls a data row can name; run() turns each into real arguments. Two awaited calls hide
// behind RefreshStart, so a failure of its first one means the second is not made.
enum class Operation
{
    GetStatus,
    RefreshStart, // GetStatus, then the first identification text
    DevInfo,
    SetDo,
    SetAout,
    SetPwm
};

// Waits for the operation to end and lets its Failure pass to the caller. Each write changes at
// least one channel, which matters for the fault tests: SetAout or SetPwm with nothing but -1
// sends no request, and an injected fault would then stay behind for a later call.
void run(ModbusZD6152 &component, Operation operation)
{
    qint32 on = 1, unchanged = -1;
    switch (operation) {
    case Operation::GetStatus:
        awaitCall(component.GetStatus());
        break;
    case Operation::RefreshStart:
        awaitCall(component.GetStatus());
        awaitCall(component.DevInfo1());
        break;
    case Operation::DevInfo:
        awaitCall(component.DevInfo1());
        break;
    case Operation::SetDo:
        awaitCall(component.SetDo(unchanged, on, unchanged, unchanged));
        break;
    case Operation::SetAout:
        awaitCall(component.SetAout(-1, 17));
        break;
    case Operation::SetPwm:
        awaitCall(component.SetPwm(4321, -1, -1));
        break;
    }
}
} // namespace

// The enum is in the unnamed namespace, but its declaration as a metatype has to be outside it,
// and before the first addColumn or QFETCH that uses it.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(HostAddresses)

class tst_ModbusZD6152 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsEveryChannel();
    void writesOutputs();
    void unchangedMarkerTouchesNothing();
    void setDoShowsNewStatesWithoutGetStatus();
    void refreshCostsOneRequest();
    void identificationTexts_data();
    void identificationTexts();
    void faultFailsOneCallThenRecovers_data();
    void faultFailsOneCallThenRecovers();
    void unitClosingTheLinkOpensANewOne();
    void refusedConnectionFails();
    void connectTimeOut();
    void badArgumentsSendNothing_data();
    void badArgumentsSendNothing();
    void timeOutReadsBackAsPut_data();
    void timeOutReadsBackAsPut();
    void channelReadsNeedAStatus();
    void hostNamesAndIpv6();
    void unresolvableHostFails();
    void nameLookedUpOncePerConnect_data();
    void nameLookedUpOncePerConnect();
    void everyAddressOfANameIsTried();
    void silentAddressesGiveWayToTheNext_data();
    void silentAddressesGiveWayToTheNext();
    void addressFamiliesTakeTurns_data();
    void addressFamiliesTakeTurns();
    void linkSendsWithoutDelay();
    void exchangesAreReportedWithTheirOwnDurations();
    void oneDeadlineBoundsTheWholeCall_data();
    void oneDeadlineBoundsTheWholeCall();
    void firstStatusReadCarriesTheIdentification();
    void anotherUnitForgetsTheSnapshot_data();
    void anotherUnitForgetsTheSnapshot();
    void hostIsQuotedInTheDescription();
    void everyExceptionKeepsTheLink_data();
    void everyExceptionKeepsTheLink();
    void destructionEndsAWaitingCall_data();
    void destructionEndsAWaitingCall();

private:
    // Replaced before each test function and each data row. The tests that need a reply delay or a
    // log build a simulator of their own beside it.
    std::unique_ptr<Simulator> sim_;
};

void tst_ModbusZD6152::init()
{
    // Qt Test calls init before each row, so every test starts with its own request count, image
    // and identification. The new simulator is built before the assignment destroys the old one,
    // so for a moment both exist.
    sim_ = startSimulator();
}

void tst_ModbusZD6152::readsEveryChannel()
{
    const std::array<qint16, 4> ain{-123, 20000, 0, -10000};
    // 65536 and 0x12345678 need both 16-bit words of a counter: with the words swapped, 65536
    // would be read as 1. 2147483647 is the largest signed 32-bit value.
    const std::array<qint32, 6> counters{0, 1, 65536, 0x12345678, 2147483647, 99};
    for (int i = 0; i < 4; ++i)
        sim_->setAnalogInput(i + 1, ain[i]);
    for (int i = 0; i < 6; ++i)
        sim_->setCounter(i + 1, counters[i]);
    // Switched on after the counters are set, because the rising edge adds to the counter: input 2
    // goes from 1 to 2 and input 6 from 99 to 100. In the other order setCounter would overwrite
    // the edge.
    sim_->setContactInput(2, true);
    sim_->setContactInput(6, true);

    const auto component = componentFor(sim_->port());
    awaitCall(component->GetStatus());
    for (int i = 0; i < 4; ++i)
        QCOMPARE(component->GetAin(i + 1), QVariant(qint32(ain[i])));
    // Doubles as the expected state and as the amount to add to each counter. The counter at
    // 2147483647 belongs to input 5, which stays off, so the sum below does not overflow.
    const std::array<qint32, 6> di{0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(component->GetDi(i + 1), QVariant(di[i]));
        // The rising edges just made count as well.
        QCOMPARE(component->GetDiCnt(i + 1), QVariant(counters[i] + di[i]));
    }
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(component->GetDo(i), QVariant(0));
    QCOMPARE(component->GetAout(2), QVariant(0));
    QCOMPARE(component->GetPwm(3), QVariant(0));
    QCOMPARE(awaitCall(component->DevInfo1()), QVariant(QStringLiteral("zd6152-sim")));
    QCOMPARE(awaitCall(component->DevInfo2()), QVariant(QStringLiteral("ZD6152")));
    QCOMPARE(awaitCall(component->DevInfo3()), QVariant(QStringLiteral("1.0.0")));
    QCOMPARE(component->TimeOut(), QVariant(2000));
}

void tst_ModbusZD6152::writesOutputs()
{
    const auto component = componentFor(sim_->port());
    qint32 on = 1, off = 0, unchanged = -1;
    // Relays 1 and 3 go on, giving 1,0,1,0. The next call turns 1 off and 4 on, giving 0,0,1,1:
    // relay 3 survives only if the -1 really leaves it alone.
    awaitCall(component->SetDo(on, unchanged, on, unchanged));
    awaitCall(component->SetDo(off, unchanged, unchanged, on));
    awaitCall(component->SetAout(255, 0));
    awaitCall(component->SetAout(-1, 128));
    awaitCall(component->SetPwm(0, 10000, 1));
    // The simulator's image is compared first, then the component's own reading, so a mistake made
    // alike in writing and in reading back would still be seen.
    QCOMPARE(sim_->image().relay, (std::array<qint16, 4>{0, 0, 1, 1}));
    QCOMPARE(sim_->image().aout, (std::array<qint16, 2>{255, 128}));
    QCOMPARE(sim_->image().pwm, (std::array<qint16, 3>{0, 10000, 1}));

    awaitCall(component->GetStatus());
    QCOMPARE(component->GetDo(3), QVariant(1));
    QCOMPARE(component->GetAout(1), QVariant(255));
    QCOMPARE(component->GetAout(2), QVariant(128));
    QCOMPARE(component->GetPwm(2), QVariant(10000));
    QCOMPARE(component->GetPwm(3), QVariant(1));
}

void tst_ModbusZD6152::unchangedMarkerTouchesNothing()
{
    const auto component = componentFor(sim_->port());
    qint32 on = 1, unchanged = -1;
    // Every output gets a value other than 0, so a stray write of 0 to an unchanged channel would
    // show in the comparison with the image.
    awaitCall(component->SetDo(on, on, on, on));
    awaitCall(component->SetAout(10, 20));
    awaitCall(component->SetPwm(30, 40, 50));
    const StatusImage before = sim_->image();

    qint64 requests = sim_->requestCount();
    // With nothing to write these two return without a request. SetDo differs: it ends with a read
    // of the relays even when it writes none.
    awaitCall(component->SetAout(-1, -1));
    awaitCall(component->SetPwm(-1, -1, -1));
    QCOMPARE(sim_->requestCount(), requests);

    awaitCall(component->SetDo(unchanged, unchanged, unchanged, unchanged));
    QCOMPARE(sim_->requestCount(), requests + 1); // the relays are only read back
    QCOMPARE(sim_->image(), before);

    qint32 off = 0;
    requests = sim_->requestCount();
    // 0 is a real value and must not be taken for the unchanged marker. The count of 4 is made up
    // of two requests for SetDo and one each for SetAout and SetPwm.
    awaitCall(component->SetDo(unchanged, off, unchanged, unchanged));
    awaitCall(component->SetAout(-1, 0));
    awaitCall(component->SetPwm(-1, -1, 0));
    QCOMPARE(sim_->requestCount(), requests + 4); // one write each, and the relay read-back
    QCOMPARE(sim_->image().relay, (std::array<qint16, 4>{1, 0, 1, 1}));
    QCOMPARE(sim_->image().aout, (std::array<qint16, 2>{10, 0}));
    QCOMPARE(sim_->image().pwm, (std::array<qint16, 3>{30, 40, 0}));
    // The states are passed as variables, and the call must leave them as they were.
    QCOMPARE(unchanged, -1);
    QCOMPARE(off, 0);
}

void tst_ModbusZD6152::setDoShowsNewStatesWithoutGetStatus()
{
    const auto component = componentFor(sim_->port());
    awaitCall(component->GetStatus());
    qint32 on = 1, unchanged = -1;
    // No GetStatus follows: the read-back at the end of SetDo is what brings relay 3 into the
    // component's snapshot.
    awaitCall(component->SetDo(unchanged, unchanged, on, unchanged));
    QCOMPARE(component->GetDo(3), QVariant(1));
    QCOMPARE(component->GetDo(1), QVariant(0));

    // Another master switches relay 1: the next read-back shows it as well.
    const auto other = componentFor(sim_->port());
    // This goes over the other component's link, so the first component still holds relay 1 as
    // off. Its next SetDo asks for relay 4 only, yet the read-back covers all four: 1, 3 and 4 on,
    // 2 off.
    awaitCall(other->SetDo(on, unchanged, unchanged, unchanged));
    awaitCall(component->SetDo(unchanged, unchanged, unchanged, on));
    for (int channel = 1; channel <= 4; ++channel)
        QCOMPARE(component->GetDo(channel), QVariant(channel == 2 ? 0 : 1));
}

void tst_ModbusZD6152::refreshCostsOneRequest()
{
    const auto component = componentFor(sim_->port());
    // Connected beforehand, so that opening the link stays out of the count. Without a status read
    // first, the texts are asked for by DevInfo1 itself.
    awaitCall(component->Connect());
    const qint64 start = sim_->requestCount();
    awaitCall(component->DevInfo1());
    awaitCall(component->DevInfo2());
    awaitCall(component->DevInfo3());
    QCOMPARE(sim_->requestCount(), start + 1); // the identification is read once

    for (int refresh = 0; refresh < 3; ++refresh) {
        const qint64 before = sim_->requestCount();
        // The only request of the round: the texts were already read on this link, and the 25
        // channel reads below are answered from the snapshot this call leaves.
        awaitCall(component->GetStatus());
        awaitCall(component->DevInfo1());
        awaitCall(component->DevInfo2());
        awaitCall(component->DevInfo3());
        for (int channel = 1; channel <= 6; ++channel)
            component->GetDi(channel);
        for (int channel = 1; channel <= 6; ++channel)
            component->GetDiCnt(channel);
        for (int channel = 1; channel <= 4; ++channel)
            component->GetDo(channel);
        for (int channel = 1; channel <= 4; ++channel)
            component->GetAin(channel);
        for (int channel = 1; channel <= 2; ++channel)
            component->GetAout(channel);
        for (int channel = 1; channel <= 3; ++channel)
            component->GetPwm(channel);
        QCOMPARE(sim_->requestCount(), before + 1);
    }
}

void tst_ModbusZD6152::identificationTexts_data()
{
    QTest::addColumn<QByteArray>("vendor");
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<QByteArray>("revision");
    QTest::addColumn<QString>("vendorText");
    // How many requests the three texts take together, whichever of the three calls sends them.
    QTest::addColumn<int>("requests");
    const QByteArray longest(DeviceId::MaxObjectLength, 'x');
    // Empty texts count as read. If emptiness were taken for not yet read, the second and third
    // call would each ask again and the count would exceed 1.
    QTest::newRow("all empty") << QByteArray() << QByteArray() << QByteArray() << QString() << 1;
    // Three texts of this length do not share a reply, so the reading goes on over three requests,
    // where the short ones need one.
    QTest::newRow("all of the largest length")
        << longest << longest << longest << QString::fromLatin1(longest) << 3;
    QTest::newRow("UTF-8") << QByteArray("電子 ユニット") << QByteArray("ZD6152")
                           << QByteArray("2.1") << QStringLiteral("電子 ユニット") << 1;
    // These bytes are not valid UTF-8, since 0x83 cannot begin a character there, so the component
    // has to fall back to the other encoding to arrive at the expected text.
    QTest::newRow("Shift_JIS") << QByteArray("\x83\x65\x83\x58\x83\x67") << QByteArray("P")
                               << QByteArray("R") << QStringLiteral("テスト") << 1;
}

void tst_ModbusZD6152::identificationTexts()
{
    QFETCH(QByteArray, vendor);
    QFETCH(QByteArray, product);
    QFETCH(QByteArray, revision);
    QFETCH(QString, vendorText);
    QFETCH(int, requests);
    sim_->setIdentification({vendor, product, revision});
    const auto component = componentFor(sim_->port());
    awaitCall(component->Connect());
    const qint64 before = sim_->requestCount();
    QCOMPARE(awaitCall(component->DevInfo1()).toString(), vendorText);
    // The product and revision cells are valid UTF-8 in each row, so they can serve as their own
    // expectation; only the vendor needs a column for its text.
    QCOMPARE(awaitCall(component->DevInfo2()).toString(), QString::fromUtf8(product));
    QCOMPARE(awaitCall(component->DevInfo3()).toString(), QString::fromUtf8(revision));
    QCOMPARE(sim_->requestCount(), before + requests);
}

void tst_ModbusZD6152::faultFailsOneCallThenRecovers_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("exceptionCode");
    QTest::addColumn<qint32>("number");
    using O = Operation;
    // A device exception is reported as this base plus its code: with a base of 31000, code 2
    // gives 31002.
    const qint32 exception = FailureNumber::DeviceExceptionBase;
    QTest::newRow("late status") << O::GetStatus << Fault::Delay << 0 << FailureNumber::TimedOut;
    QTest::newRow("late identification")
        << O::DevInfo << Fault::Delay << 0 << FailureNumber::TimedOut;
    QTest::newRow("late relay write") << O::SetDo << Fault::Delay << 0 << FailureNumber::TimedOut;
    QTest::newRow("dropped status") << O::GetStatus << Fault::Drop << 0 << FailureNumber::TimedOut;
    QTest::newRow("dropped PWM write") << O::SetPwm << Fault::Drop << 0 << FailureNumber::TimedOut;
    // A closed link is known at once and has its own number; the late and dropped replies above
    // are only noticed when the timeout runs out.
    QTest::newRow("closed on status")
        << O::GetStatus << Fault::Close << 0 << FailureNumber::ConnectionLost;
    QTest::newRow("closed on identification")
        << O::DevInfo << Fault::Close << 0 << FailureNumber::ConnectionLost;
    QTest::newRow("closed on analog write")
        << O::SetAout << Fault::Close << 0 << FailureNumber::ConnectionLost;
    QTest::newRow("exception 2 on status")
        << O::GetStatus << Fault::Exception << 2 << exception + 2;
    QTest::newRow("exception 4 on identification")
        << O::DevInfo << Fault::Exception << 4 << exception + 4;
    QTest::newRow("exception 6 on relay write")
        << O::SetDo << Fault::Exception << 6 << exception + 6;
    QTest::newRow("exception 11 on PWM write")
        << O::SetPwm << Fault::Exception << 11 << exception + 11;
    QTest::newRow("malformed status")
        << O::GetStatus << Fault::Malformed << 0 << FailureNumber::BadData;
    QTest::newRow("malformed identification")
        << O::DevInfo << Fault::Malformed << 0 << FailureNumber::BadData;
    QTest::newRow("malformed relay write")
        << O::SetDo << Fault::Malformed << 0 << FailureNumber::BadData;
    QTest::newRow("malformed analog write")
        << O::SetAout << Fault::Malformed << 0 << FailureNumber::BadData;
    // The identification request goes out with the status request on a new link, and its
    // reply completes the cut frame: the status read takes what it got, and the refresh then
    // fails at its identification read, before it writes any label.
    QTest::newRow("truncated status")
        << O::RefreshStart << Fault::Truncated << 0 << FailureNumber::TimedOut;
    // Here no second request is under way whose reply could fill up the cut frame, so the call
    // waits for the rest until its time is up.
    QTest::newRow("truncated identification")
        << O::DevInfo << Fault::Truncated << 0 << FailureNumber::TimedOut;
}

void tst_ModbusZD6152::faultFailsOneCallThenRecovers()
{
    QFETCH(Operation, operation);
    QFETCH(Fault, fault);
    QFETCH(int, exceptionCode);
    QFETCH(qint32, number);
    // 300 ms is well below the 1000 ms that the fault is given, so a delayed reply comes too late
    // for the call.
    const auto component = componentFor(sim_->port(), 300);
    awaitCall(component->GetStatus());
    awaitCall(component->Connect()); // the identification is read again on the next DevInfo

    // Injected only after the link is up and the earlier calls have ended, so that it meets the
    // operation under test.
    sim_->injectFault({fault, 1000, static_cast<quint8>(exceptionCode)});
    try {
        run(*component, operation);
        QFAIL("the faulty reply did not fail the call");
    } catch (const Failure &failure) {
        QCOMPARE(failure.number(), number);
        QVERIFY(!failure.description().isEmpty());
        // Only the exception rows have a code other than 0; for them the description must name it.
        if (exceptionCode != 0)
            QVERIFY(failure.description().contains(QString::number(exceptionCode)));
    }
    // The fault applies once. The same operation must then succeed with no help from the caller,
    // whether the link was kept or has to be opened again; failureOf gives 0 for success.
    QCOMPARE(failureOf([&] { run(*component, operation); }), 0);
    QCOMPARE(failureOf([&] { awaitCall(component->GetStatus()); }), 0);
    QCOMPARE(awaitCall(component->DevInfo2()), QVariant(QStringLiteral("ZD6152")));
}

// A link the unit closes while the panel is idle: once the panel has seen the close, the next
// call opens a new link and succeeds; a call made before the close has reached the panel fails
// once as a lost link. Either way the call after it succeeds.
void tst_ModbusZD6152::unitClosingTheLinkOpensANewOne()
{
    const auto component = componentFor(sim_->port());
    awaitCall(component->GetStatus());
    QTRY_COMPARE(sim_->clientCount(), 1);
    sim_->closeClients();
    QTRY_COMPARE(sim_->clientCount(), 0);
    // qWait runs the event loop, which gives the component's socket the chance to notice the
    // close. How soon that happens is not fixed, so two results are accepted for the first call
    // and only one for the second.
    QTest::qWait(100);
    const qint32 first = failureOf([&] { awaitCall(component->GetStatus()); });
    QVERIFY2(first == 0 || first == FailureNumber::ConnectionLost,
             qPrintable(QString::number(first)));
    QCOMPARE(failureOf([&] { awaitCall(component->GetStatus()); }), 0);
    QCOMPARE(awaitCall(component->DevInfo3()), QVariant(QStringLiteral("1.0.0")));
}

void tst_ModbusZD6152::refusedConnectionFails()
{
    const auto component = componentFor(closedPort());
    QCOMPARE(failureOf([&] { awaitCall(component->GetStatus()); }),
             FailureNumber::ConnectionRefused);
    // An explicit Connect, a read and a write each try to open the link, and each must report the
    // refusal with the same number.
    QCOMPARE(failureOf([&] { awaitCall(component->Connect()); }), FailureNumber::ConnectionRefused);
    qint32 on = 1;
    QCOMPARE(failureOf([&] { awaitCall(component->SetDo(on, on, on, on)); }),
             FailureNumber::ConnectionRefused);

    // Pointed at the unit, the same component works.
    component->HostPort(static_cast<qint32>(sim_->port()));
    awaitCall(component->Connect());
    QCOMPARE(awaitCall(component->DevInfo2()), QVariant(QStringLiteral("ZD6152")));
}

void tst_ModbusZD6152::connectTimeOut()
{
    const SilentListener listener;
    const auto component = componentFor(listener.port(), 300);
    // The unanswered connect must end as a time-out. It differs from a refusal, which the kernel
    // reports immediately and which has its own number.
    QCOMPARE(failureOf([&] { awaitCall(component->Connect()); }), FailureNumber::TimedOut);
}

void tst_ModbusZD6152::badArgumentsSendNothing_data()
{
    QTest::addColumn<int>("call");
    // Only the position ties a name to its call: entry n here labels entry n of calls in the test
    // function. A new case has to go to the same place in both lists.
    const char *names[] = {"GetDi(0)",      "GetDi(7)",       "GetDiCnt(0)", "GetDiCnt(7)",
                           "GetDo(0)",      "GetDo(5)",       "GetAin(0)",   "GetAin(5)",
                           "GetAout(0)",    "GetAout(3)",     "GetPwm(0)",   "GetPwm(4)",
                           "SetDo relay 2", "SetDo relay -2", "SetAout 256", "SetAout -2",
                           "SetPwm 10001",  "SetPwm -5",      "TimeOut 0",   "TimeOut -1",
                           "empty host",    "port 0",         "port 65536",  "host with NUL"};
    for (int call = 0; call < int(std::size(names)); ++call)
        QTest::newRow(names[call]) << call;
}

void tst_ModbusZD6152::badArgumentsSendNothing()
{
    QFETCH(int, call);
    const auto component = componentFor(sim_->port());
    // Gives the component a snapshot. Without it the channel reads would fail with NoStatus before
    // the channel number could be what is wrong.
    awaitCall(component->GetStatus());
    const qint64 before = sim_->requestCount();
    const StatusImage image = sim_->image();
    qint32 on = 1, two = 2, minusTwo = -2;
    const std::function<void()> calls[] = {
        [&] { component->GetDi(0); },
        [&] { component->GetDi(7); },
        [&] { component->GetDiCnt(0); },
        [&] { component->GetDiCnt(7); },
        [&] { component->GetDo(0); },
        [&] { component->GetDo(5); },
        [&] { component->GetAin(0); },
        [&] { component->GetAin(5); },
        [&] { component->GetAout(0); },
        [&] { component->GetAout(3); },
        [&] { component->GetPwm(0); },
        [&] { component->GetPwm(4); },
        [&] { awaitCall(component->SetDo(on, two, on, on)); },
        [&] { awaitCall(component->SetDo(on, on, on, minusTwo)); },
        [&] { awaitCall(component->SetAout(256, -1)); },
        [&] { awaitCall(component->SetAout(1, -2)); },
        [&] { awaitCall(component->SetPwm(-1, -1, 10001)); },
        [&] { awaitCall(component->SetPwm(-5, 1, 1)); },
        [&] {
            // The setter takes the value without complaint; it is the next call to the unit that
            // fails. The host and port cases below work the same way.
            component->TimeOut(0);
            awaitCall(component->Connect());
        },
        [&] {
            component->TimeOut(-1);
            awaitCall(component->Connect());
        },
        [&] {
            component->HostIP(QString());
            awaitCall(component->GetStatus());
        },
        [&] {
            component->HostPort(0);
            awaitCall(component->GetStatus());
        },
        [&] {
            component->HostPort(65536);
            awaitCall(component->SetDo(on, on, on, on));
        },
        [&] {
            // The length of 11 keeps the NUL and the x after it: nine characters of address, the
            // NUL and one more. Without a length the text would end at the NUL and be a valid
            // host.
            component->HostIP(QString::fromUtf8("127.0.0.1\0x", 11));
            awaitCall(component->SetAout(1, 1));
        },
    };
    QCOMPARE(failureOf(calls[call]), FailureNumber::InvalidArgument);
    // Neither the count nor the image may move. In SetAout(1, -2) the first value is valid, so
    // this also shows that all values are checked before the first is written.
    QCOMPARE(sim_->requestCount(), before);
    QCOMPARE(sim_->image(), image);
}

void tst_ModbusZD6152::timeOutReadsBackAsPut_data()
{
    QTest::addColumn<qint32>("timeout");
    QTest::addColumn<qint32>("number");
    QTest::newRow("0") << 0 << FailureNumber::InvalidArgument;
    QTest::newRow("-5") << -5 << FailureNumber::InvalidArgument;
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min()
                              << FailureNumber::InvalidArgument;
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("1500") << 1500 << 0;
    // Must behave as a very long timeout. A deadline computed from it in 32 bits would wrap and
    // lie in the past.
    QTest::newRow("largest") << std::numeric_limits<qint32>::max() << 0;
}

void tst_ModbusZD6152::timeOutReadsBackAsPut()
{
    QFETCH(qint32, timeout);
    QFETCH(qint32, number);
    const auto component = componentFor(sim_->port());
    awaitCall(component->GetStatus());
    component->TimeOut(timeout);
    // The property gives back what was put, valid or not; the check belongs to the calls that use
    // it.
    QCOMPARE(component->TimeOut(), QVariant(timeout));
    // With a timeout of 0 or less nothing talks to the unit, on an open link or a new one.
    QCOMPARE(failureOf([&] { awaitCall(component->GetStatus()); }), number);
    QCOMPARE(failureOf([&] { awaitCall(component->Connect()); }), number);
    QCOMPARE(failureOf([&] { awaitCall(component->GetStatus()); }), number);
    QCOMPARE(component->TimeOut(), QVariant(timeout));
    // A bad timeout does no lasting harm: with a valid one, the same component works again.
    component->TimeOut(2000);
    QCOMPARE(failureOf([&] { awaitCall(component->GetStatus()); }), 0);
}

void tst_ModbusZD6152::channelReadsNeedAStatus()
{
    const auto component = componentFor(sim_->port());
    QCOMPARE(failureOf([&] { component->GetDi(1); }), FailureNumber::NoStatus);
    QCOMPARE(failureOf([&] { component->GetDo(1); }), FailureNumber::NoStatus);
    // The two reads failed without asking the unit: a channel read never fetches a status by
    // itself.
    QCOMPARE(sim_->requestCount(), 0);
    qint32 on = 1, unchanged = -1;
    // Reads back the relays and nothing else, so GetDo has an answer afterwards while GetAin still
    // has none.
    awaitCall(component->SetDo(on, unchanged, unchanged, unchanged));
    QCOMPARE(component->GetDo(1), QVariant(1));
    QCOMPARE(failureOf([&] { component->GetAin(1); }), FailureNumber::NoStatus);
}

void tst_ModbusZD6152::hostNamesAndIpv6()
{
    const auto byName = componentFor(sim_->port(), 2000, QStringLiteral("localhost"));
    QCOMPARE(failureOf([&] { awaitCall(byName->GetStatus()); }), 0);

    std::unique_ptr<Simulator> ipv6;
    try {
        // Comes after the check by name, so a machine without IPv6 loopback has still run that
        // part when the test is skipped.
        ipv6 = startSimulator("::1");
    } catch (const std::exception &error) {
        QSKIP(qPrintable(QStringLiteral("no IPv6 loopback here: ") + error.what()));
    }
    const auto component = componentFor(ipv6->port(), 2000, QStringLiteral("::1"));
    awaitCall(component->GetStatus());
    QCOMPARE(awaitCall(component->DevInfo2()), QVariant(QStringLiteral("ZD6152")));
}

void tst_ModbusZD6152::unresolvableHostFails()
{
    // A label longer than 63 bytes is refused by the resolver itself, before any query.
    const auto component =
        componentFor(sim_->port(), 2000, QString(64, u'a') + QStringLiteral(".invalid"));
    try {
        awaitCall(component->GetStatus());
        QFAIL("an unresolvable host was reached");
    } catch (const Failure &failure) {
        QCOMPARE(failure.number(), FailureNumber::HostNotFound);
        QVERIFY(failure.description().contains(QStringLiteral(".invalid")));
    }
    // The lookup failed, so no request may have reached the simulator, although the port was its
    // own.
    QCOMPARE(sim_->requestCount(), 0);
}

void tst_ModbusZD6152::nameLookedUpOncePerConnect_data()
{
    QTest::addColumn<HostAddresses>("answer");
    QTest::addColumn<qint32>("number");
    QTest::addColumn<QString>("said");
    QTest::newRow("not found") << HostAddresses{{}, QStringLiteral("Name or service not known")}
                               << FailureNumber::HostNotFound
                               << QStringLiteral("Name or service not known");
    // The empty answer keeps the resolver silent, so the call ends by its timeout. The description
    // must name the lookup as the stage that did not finish.
    QTest::newRow("never answers")
        << HostAddresses{} << FailureNumber::TimedOut << QStringLiteral("名前解決");
    QTest::newRow("refused") << HostAddresses{{QHostAddress(QStringLiteral("127.0.0.1"))}, {}}
                             << FailureNumber::ConnectionRefused << QStringLiteral("拒否");
}

// However the connect fails, the name was looked up once, and the description quotes it.
void tst_ModbusZD6152::nameLookedUpOncePerConnect()
{
    QFETCH(HostAddresses, answer);
    QFETCH(qint32, number);
    QFETCH(QString, said);
    auto owned = std::make_unique<ScriptedResolver>(answer);
    // Taken before the move. The component owns the resolver from then on, so the reference is
    // good for as long as the component lives.
    ScriptedResolver &resolver = *owned;
    ModbusZD6152 component(std::move(owned));
    component.HostIP(QStringLiteral("unit.example"));
    component.HostPort(closedPort());
    component.TimeOut(300);
    const Failure failure = failureFrom([&] { awaitCall(component.GetStatus()); });
    QCOMPARE(failure.number(), number);
    QVERIFY2(failure.description().contains(said), qPrintable(failure.description()));
    QCOMPARE(resolver.names, QStringList{QStringLiteral("unit.example")});

    QCOMPARE(failureFrom([&] { awaitCall(component.Connect()); }).number(), number);
    // One more lookup for the second call: the answer of a failed connect is not kept for the next
    // one.
    QCOMPARE(resolver.names.size(), 2);
}

// A name whose first addresses refuse reaches the unit at a later one, within one call.
void tst_ModbusZD6152::everyAddressOfANameIsTried()
{
    const QHostAddress nobody(QStringLiteral("127.0.0.2")); // the simulator listens on .1 only
    // The refusing address is listed twice, so the component has to get past a repeated entry too
    // before it reaches the third.
    auto owned = std::make_unique<ScriptedResolver>(
        HostAddresses{{nobody, nobody, QHostAddress(QHostAddress::LocalHost)}, {}});
    ScriptedResolver &resolver = *owned;
    ModbusZD6152 component(std::move(owned));
    component.HostIP(QStringLiteral("unit.example"));
    component.HostPort(static_cast<qint32>(sim_->port()));
    awaitCall(component.GetStatus());
    QCOMPARE(resolver.names.size(), 1);
    QCOMPARE(awaitCall(component.DevInfo2()), QVariant(QStringLiteral("ZD6152")));
}

void tst_ModbusZD6152::silentAddressesGiveWayToTheNext_data()
{
    QTest::addColumn<QStringList>("silent");
    QTest::newRow("one silent address") << QStringList{"127.0.0.2"};
    QTest::newRow("two silent addresses") << QStringList{"127.0.0.2", "127.0.0.3"};
}

// Addresses that never answer, then the unit's: while the attempts at the silent ones go on,
// the next starts after a short delay, and the call reaches the unit within its TimeOut.
void tst_ModbusZD6152::silentAddressesGiveWayToTheNext()
{
    QFETCH(QStringList, silent);
    std::vector<std::unique_ptr<SilentListener>> listeners;
    HostAddresses answer;
    for (const QString &address : silent) {
        // Each listener takes the simulator's port on its own loopback address. The component has
        // one port for all addresses of a name, so the silent ones have to share it.
        listeners.push_back(std::make_unique<SilentListener>(qPrintable(address),
                                                             static_cast<quint16>(sim_->port())));
        answer.addresses << QHostAddress(address);
    }
    answer.addresses << QHostAddress(QHostAddress::LocalHost);
    auto owned = std::make_unique<ScriptedResolver>(answer);
    ScriptedResolver &resolver = *owned;
    ModbusZD6152 component(std::move(owned));
    component.HostIP(QStringLiteral("unit.example"));
    component.HostPort(static_cast<qint32>(sim_->port()));
    component.TimeOut(3000);
    QCOMPARE(failureOf([&] { awaitCall(component.GetStatus()); }), 0);
    QCOMPARE(awaitCall(component.DevInfo2()), QVariant(QStringLiteral("ZD6152")));
    QCOMPARE(resolver.names.size(), 1);
    // The simulator must be left with a single connection: trying several addresses may not end in
    // two links to the unit.
    QCOMPARE(sim_->clientCount(), 1);
}

void tst_ModbusZD6152::addressFamiliesTakeTurns_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("tried");
    // The order begins with the family of the first address and then alternates, keeping the given
    // order within a family. One unreachable family thus cannot hold back the other's first
    // address.
    QTest::newRow("IPv6 first") << QStringList{"::1", "::2", "127.0.0.1", "127.0.0.2"}
                                << QStringList{"::1", "127.0.0.1", "::2", "127.0.0.2"};
    QTest::newRow("IPv4 first, fewer of it")
        << QStringList{"127.0.0.1", "::1", "::2"} << QStringList{"127.0.0.1", "::1", "::2"};
    QTest::newRow("one family") << QStringList{"127.0.0.3", "127.0.0.1"}
                                << QStringList{"127.0.0.3", "127.0.0.1"};
}

void tst_ModbusZD6152::addressFamiliesTakeTurns()
{
    QFETCH(QStringList, given);
    QList<QHostAddress> addresses;
    for (const QString &address : given)
        addresses << QHostAddress(address);
    QStringList tried;
    // Works on the list alone and opens no connection, so the addresses need not exist on this
    // machine.
    for (const QHostAddress &address : ConnectRace::interleaved(addresses))
        tried << address.toString();
    QTEST(tried, "tried");
}

// The link's socket sends each request at once (TCP_NODELAY), read back from the socket.
void tst_ModbusZD6152::linkSendsWithoutDelay()
{
    const auto component = componentFor(sim_->port());
    awaitCall(component->GetStatus());
    const int fd = linkTo(sim_->port());
    QVERIFY(fd >= 0);
    int noDelay = 0;
    socklen_t length = sizeof noDelay;
    QCOMPARE(getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, &length), 0);
    // Any value other than 0 means the option is on; getsockopt does not promise a 1.
    QVERIFY(noDelay != 0);
}

// Against a unit that answers each request 200 ms after it came, the status read and the
// identification request that went out with it are each reported as they end, before any call
// asks for the texts, in order, each with a duration of its own from its request to its reply.
void tst_ModbusZD6152::exchangesAreReportedWithTheirOwnDurations()
{
    constexpr qint64 delayMs = 200;
    constexpr qint32 timeout = 3000;
    SimulatorOptions options = quietUnitOptions();
    options.replyDelayMs = delayMs;
    Simulator slow(options);
    const auto component = componentFor(slow.port(), timeout);
    QList<Exchange> exchanges;
    component->setExchangeObserver(
        [&exchanges](const Exchange &exchange) { exchanges << exchange; });
    awaitCall(component->GetStatus());
    // GetStatus returns once its own reply is in, and the identification reply may still be on its
    // way, so the second report is waited for.
    QTRY_COMPARE(exchanges.size(), 2);
    QCOMPARE(exchanges[0].function, 0x04);
    QCOMPARE(exchanges[1].function, DeviceId::Function);
    QVERIFY(exchanges[0].started <= exchanges[1].started);
    for (const Exchange &exchange : exchanges) {
        QCOMPARE(exchange.outcome, Exchange::Outcome::Reply);
        // The two exchanges overlap, so each must show at least 200000 µs of its own. A duration
        // counted from the end of the exchange before it would come out too short.
        QVERIFY2(exchange.durationUs >= delayMs * 1000 && exchange.durationUs < timeout * 1000,
                 qPrintable(QString::number(exchange.durationUs)));
    }
    QCOMPARE(awaitCall(component->DevInfo1()), QVariant(QStringLiteral("zd6152-sim")));
    // Still two: DevInfo1 was answered from the texts already read and caused no exchange.
    QCOMPARE(exchanges.size(), 2);
}

void tst_ModbusZD6152::oneDeadlineBoundsTheWholeCall_data()
{
    QTest::addColumn<int>("call");
    QTest::newRow("SetDo: a write and its read-back") << 0;
    QTest::newRow("identification in two rounds") << 1;
}

// Each exchange is answered at 0.6 x TimeOut: one alone fits the timeout, two in one call do
// not, and the call fails as a time-out of the reply.
void tst_ModbusZD6152::oneDeadlineBoundsTheWholeCall()
{
    QFETCH(int, call);
    constexpr qint32 timeout = 500;
    SimulatorOptions options = quietUnitOptions();
    // 500 * 6 / 10 gives 300 ms. One exchange fits into 500 ms, two take 600 ms. If each exchange
    // had a deadline of its own, both would pass and the call would wrongly succeed.
    options.replyDelayMs = timeout * 6 / 10;
    Simulator slow(options);
    const QByteArray longest(DeviceId::MaxObjectLength, 'x');
    // The long vendor text leaves no room for all three in one reply, so the identification needs
    // a second round.
    slow.setIdentification({longest, QByteArray("ZD6152"), QByteArray("1")});
    const auto component = componentFor(slow.port(), timeout);
    qint32 on = 1, unchanged = -1;
    QCOMPARE(failureOf([&] { awaitCall(component->SetAout(1, -1)); }), 0); // one exchange fits

    // A new link is opened outside the timed call, and the texts are asked for again on it, so
    // DevInfo1 has exchanges to make.
    awaitCall(component->Connect());
    const Failure failure = failureFrom([&] {
        if (call == 0)
            awaitCall(component->SetDo(unchanged, on, unchanged, unchanged));
        else
            awaitCall(component->DevInfo1());
    });
    QCOMPARE(failure.number(), FailureNumber::TimedOut);
    QVERIFY2(failure.description().contains(QStringLiteral("応答タイムアウト")),
             qPrintable(failure.description()));
}

// On a new link the first identification request goes out with the status request, so the
// texts cost no round trip of their own; on a live link a refresh is one request.
void tst_ModbusZD6152::firstStatusReadCarriesTheIdentification()
{
    const auto component = componentFor(sim_->port());
    awaitCall(component->GetStatus());
    // One request for the status and one for the identification; the calls for the texts below
    // leave the count at 2.
    QCOMPARE(sim_->requestCount(), 2);
    QCOMPARE(awaitCall(component->DevInfo1()), QVariant(QStringLiteral("zd6152-sim")));
    QCOMPARE(awaitCall(component->DevInfo3()), QVariant(QStringLiteral("1.0.0")));
    QCOMPARE(sim_->requestCount(), 2);
    awaitCall(component->GetStatus());
    QCOMPARE(sim_->requestCount(), 3);
}

void tst_ModbusZD6152::anotherUnitForgetsTheSnapshot_data()
{
    QTest::addColumn<bool>("newHost");
    QTest::newRow("another host") << true;
    QTest::newRow("another port") << false;
}

// What was read from one unit never answers for another: after a new host or port the
// channel reads wait for the next status read, and SetDo's relays are not mixed into the old
// image.
void tst_ModbusZD6152::anotherUnitForgetsTheSnapshot()
{
    QFETCH(bool, newHost);
    const auto component = componentFor(sim_->port());
    awaitCall(component->GetStatus());
    // Each row changes one setting only, and no call to the unit follows. The change alone must
    // drop the snapshot, without waiting for a new link.
    if (newHost)
        component->HostIP(QStringLiteral("::1"));
    else
        component->HostPort(static_cast<qint32>(closedPort()));
    QCOMPARE(failureOf([&] { component->GetDi(1); }), FailureNumber::NoStatus);
    QCOMPARE(failureOf([&] { component->GetDo(1); }), FailureNumber::NoStatus);
    QCOMPARE(failureOf([&] { component->GetAin(1); }), FailureNumber::NoStatus);

    // The same unit again, also after asking for it by the same settings: the snapshot stays.
    component->HostIP(QStringLiteral("127.0.0.1"));
    component->HostPort(static_cast<qint32>(sim_->port()));
    awaitCall(component->GetStatus());
    component->HostIP(QStringLiteral("127.0.0.1"));
    component->HostPort(static_cast<qint32>(sim_->port()));
    QCOMPARE(failureOf([&] { component->GetDi(1); }), 0);
}

// A host typed with blanks around it is kept as typed, and the description shows them.
void tst_ModbusZD6152::hostIsQuotedInTheDescription()
{
    // The scripted error ends the call at the lookup, so the test needs no network and the port
    // only has to be a valid one.
    ModbusZD6152 component(std::make_unique<ScriptedResolver>(
        HostAddresses{{}, QStringLiteral("Name or service not known")}));
    component.HostIP(QStringLiteral(" unit.example "));
    component.HostPort(20000);
    const Failure failure = failureFrom([&] { awaitCall(component.GetStatus()); });
    QCOMPARE(failure.number(), FailureNumber::HostNotFound);
    // The quotation marks are part of what is looked for; they make the blanks at both ends
    // visible.
    QVERIFY2(failure.description().contains(QStringLiteral("\" unit.example \"")),
             qPrintable(failure.description()));
}

void tst_ModbusZD6152::everyExceptionKeepsTheLink_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("code");
    // 0 and 255 are the ends of the byte, 11 is the highest code Modbus defines and 12 the first
    // beyond it. 128 has the top bit set and would turn negative if the code were read as a signed
    // byte.
    for (const int code : {0, 1, 11, 12, 128, 255}) {
        QTest::addRow("status, code %d", code) << Operation::GetStatus << code;
        QTest::addRow("identification, code %d", code) << Operation::DevInfo << code;
        QTest::addRow("relay write, code %d", code) << Operation::SetDo << code;
        QTest::addRow("PWM write, code %d", code) << Operation::SetPwm << code;
    }
}

// Whatever its code, an exception reply fails the call with 31000 + code, names the code, and
// leaves the link as it was: the next call goes out on the same connection.
void tst_ModbusZD6152::everyExceptionKeepsTheLink()
{
    QFETCH(Operation, operation);
    QFETCH(int, code);
    SimulatorOptions options = quietUnitOptions();
    // Counted on the simulator's thread, read here.
    std::atomic<int> connects = 0;
    options.log = [&connects](const std::string &line) {
        // The blank before the word matters: it keeps a line that says disconnected from being
        // counted as a connect.
        if (line.find(" connected") != std::string::npos)
            ++connects;
    };
    // Declared after the counter and so destroyed before it; the log callback cannot run once the
    // counter is gone.
    Simulator unit(options);
    const auto component = componentFor(unit.port());
    awaitCall(component->GetStatus());
    // Waits for the identification that went out with the status request. Were it still under way,
    // the fault injected below could hit its reply instead of the operation's.
    awaitCall(component->DevInfo1());
    if (operation == Operation::DevInfo)
        awaitCall(component->Connect()); // the identification is read once per link
    // The extra Connect above opens a second connection, so the identification rows start from 2.
    const int linkConnects = operation == Operation::DevInfo ? 2 : 1;
    QTRY_COMPARE(connects.load(), linkConnects);

    unit.injectFault({Fault::Exception, 0, static_cast<quint8>(code)});
    const Failure failure = failureFrom([&] { run(*component, operation); });
    QCOMPARE(failure.number(), FailureNumber::DeviceExceptionBase + code);
    QVERIFY2(failure.description().contains(QStringLiteral("例外コード %1").arg(code)),
             qPrintable(failure.description()));
    QCOMPARE(failureOf([&] { run(*component, operation); }), 0);
    QCOMPARE(failureOf([&] { awaitCall(component->GetStatus()); }), 0);
    // No connect was added by the exception or by the two calls after it, so they all used the
    // same connection.
    QCOMPARE(connects.load(), linkConnects);
}

// What the call is waiting for when the component is destroyed: the resolver, the TCP connect or
// the unit's reply.
enum class Stage
{
    Lookup,
    Connect,
    Reply
};

Q_DECLARE_METATYPE(Stage)

void tst_ModbusZD6152::destructionEndsAWaitingCall_data()
{
    QTest::addColumn<Stage>("stage");
    QTest::newRow("name lookup that never answers") << Stage::Lookup;
    QTest::newRow("connect that never settles") << Stage::Connect;
    QTest::newRow("reply that never comes") << Stage::Reply;
}

// Destroying the component ends the call that waits for the unit: it fails as abandoned
// before the destructor returns, and so does the call its handler makes next, from within the
// destructor. Each exchange under way is reported once, dropped with the link: the status read
// and the identification request that went out with it.
void tst_ModbusZD6152::destructionEndsAWaitingCall()
{
    QFETCH(Stage, stage);
    const SilentListener silent;
    QTcpServer deaf; // accepts, never answers
    QVERIFY(deaf.listen(QHostAddress::LocalHost));
    // The silent resolver is passed at each stage. The other two stages get past it because their
    // host is a literal address, which needs no lookup.
    auto component = std::make_unique<ModbusZD6152>(
        std::make_unique<ScriptedResolver>(HostAddresses{})); // never answers
    component->HostIP(stage == Stage::Lookup ? QStringLiteral("unit.example")
                                             : QStringLiteral("127.0.0.1"));
    component->HostPort(stage == Stage::Reply ? deaf.serverPort() : silent.port());
    // Long enough that no timeout can end the call during the test; only the destruction can.
    component->TimeOut(60000);
    QList<Exchange::Outcome> outcomes;
    component->setExchangeObserver(
        [&outcomes](const Exchange &exchange) { outcomes << exchange.outcome; });

    // A QCoro task starts running at once, so the status call is already waiting when this line
    // returns.
    QCoro::Task<QList<qint32>> handler = statusThenConnect(component.get());
    std::unique_ptr<QTcpSocket> peer;
    if (stage == Stage::Reply) {
        // The check runs the event loop until it holds, which is also what lets the component
        // connect and send.
        QTRY_VERIFY(deaf.hasPendingConnections());
        peer.reset(deaf.nextPendingConnection());
        QTRY_VERIFY(peer->bytesAvailable() > 0); // the status request is out
    }
    QVERIFY(!handler.isReady());
    component.reset();
    // No event loop runs between the reset and this check, so the handler can only have finished
    // inside the destructor.
    QVERIFY(handler.isReady());
    const qint32 abandoned = FailureNumber::CommunicationFailed;
    QCOMPARE(awaitCall(std::move(handler)), (QList<qint32>{abandoned, abandoned}));
    // Two entries, for the status request and the identification request sent with it. At the
    // other stages no request had gone out yet, so the list must stay empty, and the handler's
    // Connect adds nothing to it.
    const QList<Exchange::Outcome> dropped{Exchange::Outcome::LinkFailed,
                                           Exchange::Outcome::LinkFailed};
    QCOMPARE(outcomes, stage == Stage::Reply ? dropped : QList<Exchange::Outcome>{});
}

// Provides a QCoreApplication, whose event loop the sockets and queued calls need, without
// requiring a display. The moc output is included below because the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(tst_ModbusZD6152)
#include "tst_modbuszd6152.moc"
