#include "linkfailure.h"

#include "devicefailure.h"

#include <cerrno>
#include <cstring>
#include <modbus.h>
#include <netdb.h>

namespace {
QString systemText(int errnum)
{
    return QString::fromLocal8Bit(std::strerror(errnum));
}

bool isExceptionCode(int errnum)
{
    return errnum > MODBUS_ENOBASE && errnum < MODBUS_ENOBASE + MODBUS_EXCEPTION_MAX;
}

// Empty when the host resolves, otherwise the resolver's reason.
QString resolveProblem(const QString &host)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    const int rc = getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &list);
    if (rc == 0) {
        freeaddrinfo(list);
        return {};
    }
    return QString::fromLocal8Bit(gai_strerror(rc));
}
} // namespace

QString unitAddress(const QString &host, qint32 port)
{
    const QString shown = host.contains(u':') ? u'[' + host + u']' : host;
    return shown + u':' + QString::number(port);
}

Failure connectFailure(int errnum, const QString &host, qint32 port, qint32 timeoutMs)
{
    const QString unit = unitAddress(host, port);
    if (errnum == EINPROGRESS || errnum == ETIMEDOUT)
        return Failure(QStringLiteral("ユニット %1 に接続できません: %2 ミリ秒以内に応答がありませ"
                                      "ん (接続タイムアウト)")
                           .arg(unit, QString::number(timeoutMs)),
                       DeviceFailure::TimedOut);
    if (const QString problem = resolveProblem(host); !problem.isEmpty())
        return Failure(QStringLiteral("ホスト名 %1 を解決できません: %2").arg(host, problem),
                       DeviceFailure::HostNotFound);
    if (errnum == ECONNREFUSED)
        return Failure(QStringLiteral("ユニット %1 が接続を拒否しました").arg(unit),
                       DeviceFailure::ConnectionRefused);
    return Failure(QStringLiteral("ユニット %1 に接続できません: %2").arg(unit, systemText(errnum)),
                   DeviceFailure::CommunicationFailed);
}

Failure exchangeFailure(int errnum, const QString &unit, qint32 timeoutMs)
{
    if (isExceptionCode(errnum))
        return deviceExceptionFailure(errnum - MODBUS_ENOBASE);
    switch (errnum) {
    case ETIMEDOUT:
        return Failure(
            QStringLiteral("ユニット %1 から %2 ミリ秒以内に応答がありません (タイムアウト)")
                .arg(unit, QString::number(timeoutMs)),
            DeviceFailure::TimedOut);
    case EMBBADDATA:
    case EMBBADCRC:
    case EMBBADEXC:
    case EMBUNKEXC:
    case EMBMDATA:
    case EMBBADSLAVE:
        return Failure(QStringLiteral("ユニット %1 から不正な応答を受け取りました: %2")
                           .arg(unit, QString::fromLocal8Bit(modbus_strerror(errnum))),
                       DeviceFailure::BadData);
    case ECONNRESET:
    case EPIPE:
    case ENOTCONN:
    case ECONNABORTED:
    case EBADF:
        return Failure(
            QStringLiteral("ユニット %1 との接続が切れました: %2").arg(unit, systemText(errnum)),
            DeviceFailure::ConnectionLost);
    default:
        return Failure(QStringLiteral("ユニット %1 との通信に失敗しました: %2")
                           .arg(unit, QString::fromLocal8Bit(modbus_strerror(errnum))),
                       DeviceFailure::CommunicationFailed);
    }
}

Failure deviceExceptionFailure(int exceptionCode)
{
    const QString name =
        exceptionCode > 0 && exceptionCode < MODBUS_EXCEPTION_MAX
            ? QString::fromLocal8Bit(modbus_strerror(MODBUS_ENOBASE + exceptionCode))
            : QStringLiteral("unknown exception");
    return Failure(QStringLiteral("ユニットが例外コード %1 を返しました: %2")
                       .arg(QString::number(exceptionCode), name),
                   DeviceFailure::DeviceExceptionBase + exceptionCode);
}

bool keepsLink(int errnum)
{
    return isExceptionCode(errnum);
}
