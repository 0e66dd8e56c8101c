// SPDX-License-Identifier: GPL-3.0-or-later
#include "abouttext.h"
#include "tst_logic.h"

#include <QTest>

// Checks the texts of the about box as plain functions, without a window: the version line, the
// caption and the description. The version numbers are 16 bits wide, so the last row takes the
// largest, 65535.
void TestAboutText::versionText_data()
{
    QTest::addColumn<quint16>("major");
    QTest::addColumn<quint16>("minor");
    QTest::addColumn<quint16>("revision");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.0.0") << quint16(1) << quint16(0) << quint16(0) << "Version 1.0.0";
    QTest::newRow("2.10.3") << quint16(2) << quint16(10) << quint16(3) << "Version 2.10.3";
    QTest::newRow("largest") << quint16(65535) << quint16(0) << quint16(65535)
                             << "Version 65535.0.65535";
}

void TestAboutText::versionText()
{
    QFETCH(quint16, major);
    QFETCH(quint16, minor);
    QFETCH(quint16, revision);
    QFETCH(QString, text);
    // The leading :: is needed, since inside this class the bare name means the test slot.
    QCOMPARE(::versionText(major, minor, revision), text);
}

void TestAboutText::captionAndDescription()
{
    QCOMPARE(aboutCaption(QStringLiteral("Panel")), QStringLiteral("Panelのﾊﾞｰｼﾞｮﾝ情報"));
    // Notice and home page are set apart by an empty line, with CR LF line ends.
    QCOMPARE(
        descriptionText(QStringLiteral("(C) 2026 Maker"), QStringLiteral("https://x.invalid/")),
        QStringLiteral("(C) 2026 Maker\r\n\r\nHomePage https://x.invalid/"));
}
