// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkfailure.h"

#include "failurenumbers.h"

namespace {
QString exceptionName(int code)
{
    // Codes without a name here, such as 7 and 9, take the default text; the failure still shows
    // their number.
    switch (code) {
    case 1:
        return QStringLiteral("Illegal function");
    case 2:
        return QStringLiteral("Illegal data address");
    case 3:
        return QStringLiteral("Illegal data value");
    case 4:
        return QStringLiteral("Server device failure");
    case 5:
        return QStringLiteral("Acknowledge");
    case 6:
        return QStringLiteral("Server device busy");
    case 8:
        return QStringLiteral("Memory parity error");
    case 10:
        return QStringLiteral("Gateway path unavailable");
    case 11:
        return QStringLiteral("Gateway target device failed to respond");
    default:
        return QStringLiteral("unknown exception");
    }
}
} // namespace

QString unitAddress(const QString &host, qint32 port)
{
    // A colon in host marks an IPv6 address. The brackets keep its colons apart from the one
    // before the port: "::1" and 502 give "[::1]:502".
    const QString shown = host.contains(u':') ? u'[' + host + u']' : host;
    return shown + u':' + QString::number(port);
}

Failure lookupTimedOut(const QString &host, qint32 timeoutMs)
{
    // One arg() call with both strings fills the markers in a single pass, so a "%2" typed in the
    // host name stays as it is.
    return Failure(QStringLiteral("ホスト名 \"%1\" の名前解決が %2 ミリ秒以内に終わりません (名前解"
                                  "決タイムアウト)")
                       .arg(host, QString::number(timeoutMs)),
                   FailureNumber::TimedOut);
}

Failure hostNotFound(const QString &host, const QString &reason)
{
    // The reason goes in as given, so it can be English inside the Japanese sentence, as with "no
    // address".
    return Failure(QStringLiteral("ホスト名 \"%1\" を解決できません: %2").arg(host, reason),
                   FailureNumber::HostNotFound);
}

Failure connectTimedOut(const QString &unit, qint32 timeoutMs)
{
    // Carries the same number as the other two time-outs: a caller that goes by the number alone
    // cannot tell which step ran out of time.
    return Failure(QStringLiteral("ユニット %1 に接続できません: %2 ミリ秒以内に応答がありません "
                                  "(接続タイムアウト)")
                       .arg(unit, QString::number(timeoutMs)),
                   FailureNumber::TimedOut);
}

Failure connectRefused(const QString &unit)
{
    return Failure(QStringLiteral("ユニット %1 が接続を拒否しました").arg(unit),
                   FailureNumber::ConnectionRefused);
}

Failure connectFailed(const QString &unit, const QString &reason)
{
    // Shares its number with an abandoned call; only the text separates the two. A refusal has a
    // number of its own.
    return Failure(QStringLiteral("ユニット %1 に接続できません: %2").arg(unit, reason),
                   FailureNumber::CommunicationFailed);
}

Failure replyTimedOut(const QString &unit, qint32 timeoutMs)
{
    return Failure(QStringLiteral("ユニット %1 から %2 ミリ秒以内に応答がありません (応答タイムア"
                                  "ウト)")
                       .arg(unit, QString::number(timeoutMs)),
                   FailureNumber::TimedOut);
}

Failure linkLost(const QString &unit, const QString &reason)
{
    return Failure(QStringLiteral("ユニット %1 との接続が切れました: %2").arg(unit, reason),
                   FailureNumber::ConnectionLost);
}

Failure badReply(const QString &unit, const QString &what)
{
    return Failure(QStringLiteral("ユニット %1 から不正な応答を受け取りました: %2").arg(unit, what),
                   FailureNumber::BadData);
}

Failure callAbandoned(const QString &unit)
{
    return Failure(
        QStringLiteral("プログラムの終了により、ユニット %1 との通信を中断しました").arg(unit),
        FailureNumber::CommunicationFailed);
}

Failure deviceExceptionFailure(int exceptionCode)
{
    // The number is the base plus the code, so code 2 gives DeviceExceptionBase + 2, and codes
    // without a name stay distinct too.
    return Failure(QStringLiteral("ユニットが例外コード %1 を返しました: %2")
                       .arg(QString::number(exceptionCode), exceptionName(exceptionCode)),
                   FailureNumber::DeviceExceptionBase + exceptionCode);
}
