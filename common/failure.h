// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The panel's one failure type. A failed component call, a value that cannot be taken as a
// 32-bit integer and a slider that refuses a position all throw a Failure; the handlers that
// trap failures show it as the error line.

#include <exception>
#include <QByteArray>
#include <QString>

class Failure : public std::exception
{
public:
    Failure(QString description, qint32 number);

    const QString &description() const noexcept { return description_; }
    qint32 number() const noexcept { return number_; }
    const char *what() const noexcept override { return what_.constData(); }

private:
    QString description_;
    qint32 number_;
    QByteArray what_;
};

// "エラー：'<description>' (<number>)", the text the status line shows for a failure.
QString errorLine(const Failure &failure);
