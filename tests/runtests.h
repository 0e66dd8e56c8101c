// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs several QtTest classes in one program, in order. The status is non-zero when any of
// them failed.

#include <QTest>

template<typename... Tests> int runTests(int argc, char *argv[])
{
    int status = 0;
    const auto run = [&](auto &&test) { status |= QTest::qExec(&test, argc, argv); };
    (run(Tests{}), ...);
    return status;
}
