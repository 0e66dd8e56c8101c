// SPDX-License-Identifier: GPL-3.0-or-later
#include "basZD6152_sample01.h"
#include "frmSetEnv.h"
#include "tst_startup.h"

#include <memory>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A dialog filled with the start-up defaults, shown and active, that counts its beeps.
struct Fixture
{
    int beeps = 0;
    std::unique_ptr<frmSetEnv> dialog;

    Fixture()
    {
        dialog = std::make_unique<frmSetEnv>([this] { ++beeps; });
        dialog->mHostIP = FactoryDefault::HostIP;
        dialog->mRemotePort = FactoryDefault::RemotePort;
        dialog->mInterval = FactoryDefault::Interval;
        dialog->mTimeOut = FactoryDefault::TimeOut;
        dialog->mEvtRcvPort = FactoryDefault::EvtRcvPort;
        dialog->show();
        dialog->activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(dialog.get());
    }

    QLineEdit *box(const QString &name) const { return dialog->findChild<QLineEdit *>(name); }
    QPushButton *button(const QString &name) const
    {
        return dialog->findChild<QPushButton *>(name);
    }
    bool propertiesAreTheDefaults() const
    {
        return dialog->mHostIP == FactoryDefault::HostIP &&
               dialog->mRemotePort == FactoryDefault::RemotePort &&
               dialog->mInterval == FactoryDefault::Interval &&
               dialog->mTimeOut == FactoryDefault::TimeOut &&
               dialog->mEvtRcvPort == FactoryDefault::EvtRcvPort;
    }
};

} // namespace

void TestFrmSetEnv::opensWithTheCallersValues()
{
    Fixture f;
    QCOMPARE(f.dialog->windowTitle(), QStringLiteral("設定"));
    QCOMPARE(f.box("txtRmtHost")->text(), FactoryDefault::HostIP);
    QCOMPARE(f.box("txtRmtPort")->text(), QStringLiteral("20000"));
    QCOMPARE(f.box("txtInterval")->text(), QStringLiteral("3"));
    QCOMPARE(f.box("txtTimeOut")->text(), QStringLiteral("5000"));
    QCOMPARE(f.box("txtEvtRcvPort")->text(), QStringLiteral("20001"));
    QCOMPARE(QApplication::focusWidget(), f.box("txtRmtHost"));
    QCOMPARE(f.box("txtRmtHost")->selectedText(), FactoryDefault::HostIP);
    QCOMPARE(f.dialog->mFlgStatus, qint16(0));
    QVERIFY(!(f.dialog->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(f.button("cmdOk")->isDefault());
}

void TestFrmSetEnv::badBoxKeepsTheDialogOpen_data()
{
    QTest::addColumn<QStringList>("edits"); // box name, text, box name, text, ...
    QTest::addColumn<QString>("reported");

    QTest::newRow("empty port") << QStringList{"txtRmtPort", ""} << "txtRmtPort";
    QTest::newRow("two bad boxes, first reported")
        << QStringList{"txtInterval", "x", "txtEvtRcvPort", "y"} << "txtInterval";
    QTest::newRow("timeout digits and letter") << QStringList{"txtTimeOut", "12a"} << "txtTimeOut";
    QTest::newRow("event port blanks") << QStringList{"txtEvtRcvPort", "   "} << "txtEvtRcvPort";
    QTest::newRow("interval over 16 bits") << QStringList{"txtInterval", "40000"} << "txtInterval";
    QTest::newRow("port over 32 bits") << QStringList{"txtRmtPort", "9999999999"} << "txtRmtPort";
    QTest::newRow("timeout under 32 bits")
        << QStringList{"txtTimeOut", "-2147483649"} << "txtTimeOut";
}

void TestFrmSetEnv::badBoxKeepsTheDialogOpen()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, reported);
    Fixture f;
    for (qsizetype i = 0; i + 1 < edits.size(); i += 2)
        f.box(edits[i])->setText(edits[i + 1]);

    QTest::mouseClick(f.button("cmdOk"), Qt::LeftButton);

    QCOMPARE(f.beeps, 1);
    QVERIFY(f.dialog->isVisible());
    QCOMPARE(QApplication::focusWidget(), f.box(reported));
    QCOMPARE(f.box(reported)->selectedText(), f.box(reported)->text());
    QCOMPARE(f.dialog->mFlgStatus, qint16(0));
    QVERIFY(f.propertiesAreTheDefaults());
}

void TestFrmSetEnv::okDeliversConvertedValues_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("timeout");
    QTest::addColumn<QString>("eventPort");
    QTest::addColumn<QList<qint64>>("expected"); // port, interval, timeout, event port

    QTest::newRow("unchanged") << FactoryDefault::HostIP << "20000"
                               << "3"
                               << "5000"
                               << "20001" << QList<qint64>{20000, 3, 5000, 20001};
    QTest::newRow("empty host, halves to even") << ""
                                                << "2.5"
                                                << "3.5"
                                                << "-2.5"
                                                << " 7 " << QList<qint64>{2, 4, -2, 7};
    QTest::newRow("unusual values pass as typed") << " 127.0.0.1 "
                                                  << "-1"
                                                  << "-5"
                                                  << "0"
                                                  << "70000" << QList<qint64>{-1, -5, 0, 70000};
    QTest::newRow("type limits") << "h"
                                 << "2147483647"
                                 << "-32768"
                                 << "-2147483648"
                                 << "0" << QList<qint64>{2147483647, -32768, -2147483648LL, 0};
}

void TestFrmSetEnv::okDeliversConvertedValues()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, interval);
    QFETCH(QString, timeout);
    QFETCH(QString, eventPort);
    QFETCH(QList<qint64>, expected);
    Fixture f;
    f.box("txtRmtHost")->setText(host);
    f.box("txtRmtPort")->setText(port);
    f.box("txtInterval")->setText(interval);
    f.box("txtTimeOut")->setText(timeout);
    f.box("txtEvtRcvPort")->setText(eventPort);

    QTest::mouseClick(f.button("cmdOk"), Qt::LeftButton);

    QCOMPARE(f.beeps, 0);
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.dialog->mFlgStatus, qint16(-1));
    QCOMPARE(f.dialog->mHostIP, host);
    QCOMPARE(qint64(f.dialog->mRemotePort), expected[0]);
    QCOMPARE(qint64(f.dialog->mInterval), expected[1]);
    QCOMPARE(qint64(f.dialog->mTimeOut), expected[2]);
    QCOMPARE(qint64(f.dialog->mEvtRcvPort), expected[3]);
}

void TestFrmSetEnv::cancelKeepsTheCallersValues_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("button") << false;
    QTest::newRow("Esc") << true;
}

void TestFrmSetEnv::cancelKeepsTheCallersValues()
{
    QFETCH(bool, byEscape);
    Fixture f;
    f.dialog->mFlgStatus = -1; // as a caller would find it after an earlier OK
    f.box("txtRmtHost")->setText(QStringLiteral("127.0.0.1"));
    f.box("txtRmtPort")->setText(QStringLiteral("abc"));
    f.box("txtInterval")->setText(QStringLiteral("9"));

    if (byEscape)
        QTest::keyClick(f.box("txtInterval"), Qt::Key_Escape);
    else
        QTest::mouseClick(f.button("cmdCansel"), Qt::LeftButton);

    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.dialog->mFlgStatus, qint16(0));
    QCOMPARE(f.beeps, 0);
    QVERIFY(f.propertiesAreTheDefaults());
}

void TestFrmSetEnv::enterActsAsOk()
{
    Fixture f;
    f.box("txtTimeOut")->setFocus();
    QTest::keyClicks(f.box("txtTimeOut"), QStringLiteral("1234"));
    QTest::keyClick(f.box("txtTimeOut"), Qt::Key_Return);
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.dialog->mFlgStatus, qint16(-1));
    QCOMPARE(f.dialog->mTimeOut, 1234); // focus selected the old text, so typing replaced it
}

void TestFrmSetEnv::tabOrderPutsTheEventPortAfterTheButtons()
{
    Fixture f;
    const QStringList order{"txtRmtPort", "txtInterval",   "txtTimeOut", "cmdOk",
                            "cmdCansel",  "txtEvtRcvPort", "txtRmtHost"};
    for (const QString &next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next);
        if (auto *b = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            QCOMPARE(b->selectedText(), b->text());
    }
}
