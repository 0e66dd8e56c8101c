// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Declares the tests that need no window, so that a single main can run them. Qt Test calls the
// private slots; one ending in _data fills the rows, and the slot of the same name without it runs
// once per row.
class TestGetKeyValue : public QObject
{
    Q_OBJECT

private slots:
    void readsOneValue_data();
    void readsOneValue();
    void valueWithNoDataIsAnError_data();
    void valueWithNoDataIsAnError();
};

class TestStartSysInfo : public QObject
{
    Q_OBJECT

private slots:
    void routes_data();
    void routes();
    void pressingTwiceStartsTwice();
};

class TestAboutText : public QObject
{
    Q_OBJECT

private slots:
    void versionText_data();
    void versionText();
    void captionAndDescription();
};

class TestRangeCode : public QObject
{
    Q_OBJECT

private slots:
    void codeIsRateNumberTimes256PlusRangeNumber_data();
    void codeIsRateNumberTimes256PlusRangeNumber();
    void unmeasuredChannel();
};
