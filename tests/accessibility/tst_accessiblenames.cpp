// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears: every window's controls are found through the accessibility tree
// by the names they are spoken by, and the main window's value controls say what they show and
// when it changes.

#include "controls.h"
#include "eventsocket.h"
#include "frmAbout.h"
#include "frmSetEnv.h"
#include "frmSetRange.h"
#include "panel.h"

#include <memory>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSlider>
#include <QTest>
#include <QUdpSocket>

namespace {

// The four windows, shown; each test row names one of them.
struct Windows
{
    Panel panel;
    frmSetEnv settings;
    frmSetRange range;
    frmAbout about{panel.keyStore};

    Windows()
    {
        for (QWidget *w : {static_cast<QWidget *>(&settings), static_cast<QWidget *>(&range),
                           static_cast<QWidget *>(&about)})
            w->show();
    }

    QWidget *byName(const QString &name)
    {
        if (name == QLatin1String("frmMain"))
            return &panel.window;
        if (name == QLatin1String("frmSetEnv"))
            return &settings;
        if (name == QLatin1String("frmSetRange"))
            return &range;
        return &about;
    }
};

// Every object in the accessibility tree under root that is spoken by name.
QList<QObject *> findByAccessibleName(QAccessibleInterface *root, const QString &name)
{
    QList<QObject *> found;
    if (root->text(QAccessible::Name) == name)
        found << root->object();
    for (int i = 0; i < root->childCount(); ++i)
        found << findByAccessibleName(root->child(i), name);
    return found;
}

// The objects whose text assistive technology was told had changed, as the platform's bridge
// would be told.
QList<QObject *> textChanges;
void keepTextChange(QAccessibleEvent *event)
{
    switch (event->type()) {
    case QAccessible::TextUpdated:
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::ValueChanged:
    case QAccessible::DescriptionChanged:
        textChanges << event->object();
        break;
    default:
        break;
    }
}

// What the interface of a control gives for its text: its value and, where it has one, the
// whole text of its text interface, which must agree.
QString accessibleText(QAccessibleInterface *control)
{
    const QString value = control->text(QAccessible::Value);
    if (QAccessibleTextInterface *text = control->textInterface()) {
        const QString whole = text->text(0, text->characterCount());
        if (whole != value)
            return QStringLiteral("value %1 but text %2").arg(value, whole);
    }
    return value;
}

} // namespace

class TestAccessibleNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { windows.reset(); }
    void controlFoundByName_data();
    void controlFoundByName();
    void noControlUnnamed_data();
    void noControlUnnamed();
    void valuesAreHeardAndTheirChangesTold_data();
    void valuesAreHeardAndTheirChangesTold();
    void wholeStatusLineIsReachable();

private:
    std::unique_ptr<Windows> windows;
};

// Run by run-on-atspi.sh, the test waits for Qt's AT-SPI bridge to come up; elsewhere (the
// offscreen platform has no bridge) what is told to assistive technology is not seen.
void TestAccessibleNames::initTestCase()
{
    windows = std::make_unique<Windows>();
    if (qEnvironmentVariableIsSet("ZD_ACCESSIBILITY_BRIDGE"))
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
}

void TestAccessibleNames::controlFoundByName_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("control");

    const auto row = [](const char *window, const QString &spoken, const QString &control) {
        QTest::addRow("%s: %s", window, qPrintable(spoken)) << window << spoken << control;
    };
    const auto indexed = [](const char *name, int i) {
        return arrayName(QLatin1StringView(name), i);
    };
    for (int i = 0; i < 4; ++i)
        row("frmMain", QStringLiteral("アナログ入力 Ch.%1").arg(i + 1), indexed("lblAinVal", i));
    for (int i = 0; i < 6; ++i) {
        row("frmMain", QStringLiteral("接点入力 Ch.%1").arg(i + 1), indexed("lblDiVal", i));
        row("frmMain", QStringLiteral("カウンタ入力 Ch.%1").arg(i + 1), indexed("lblDiCnt", i));
    }
    for (int i = 0; i < 4; ++i) {
        const QString relay = QStringLiteral("リレー出力 Ch.%1").arg(i + 1);
        row("frmMain", relay, indexed("lblDoVal", i));
        row("frmMain", relay + QStringLiteral(" ON"), indexed("cmdDoOn", i));
        row("frmMain", relay + QStringLiteral(" OFF"), indexed("cmdDoOff", i));
    }
    for (int i = 0; i < 5; ++i) {
        const QString output = i < 2 ? QStringLiteral("アナログ出力 Ch.%1").arg(i + 1)
                                     : QStringLiteral("PWM出力 Ch.%1").arg(i - 1);
        row("frmMain", output, QStringLiteral("Slider%1").arg(i + 1));
        row("frmMain", output + QStringLiteral(" 値"), QStringLiteral("Text%1").arg(i + 1));
    }
    row("frmMain", QStringLiteral("イベント受信"), QStringLiteral("Text6"));
    row("frmMain", QStringLiteral("ステータス"), QStringLiteral("Panels(1)"));

    row("frmSetEnv", QStringLiteral("リモートホスト"), QStringLiteral("txtRmtHost"));
    row("frmSetEnv", QStringLiteral("リモートポート"), QStringLiteral("txtRmtPort"));
    row("frmSetEnv", QStringLiteral("データ取得間隔"), QStringLiteral("txtInterval"));
    row("frmSetEnv", QStringLiteral("タイムアウト"), QStringLiteral("txtTimeOut"));
    row("frmSetEnv", QStringLiteral("イベントポート"), QStringLiteral("txtEvtRcvPort"));

    for (int i = 0; i < 8; ++i) {
        const QString channel = QStringLiteral("Ch.%1 ").arg(i + 1);
        row("frmSetRange", channel + QStringLiteral("計測有無"), indexed("chkMeasure", i));
    }

    row("frmAbout", QStringLiteral("アイコン"), QStringLiteral("picIcon"));
}

void TestAccessibleNames::controlFoundByName()
{
    QFETCH(QString, window);
    QFETCH(QString, spoken);
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(windows->byName(window));
    QVERIFY(root);
    const QList<QObject *> found = findByAccessibleName(root, spoken);
    QCOMPARE(found.size(), 1);
    QTEST(found.first()->objectName(), "control");
}

// Every box, slider, check box and value label of each window has a name of its own (a label's
// text is not one: a value label's text is the value). Drop-down lists are left out: Qt on Linux
// speaks them by their current item, whatever their accessible name.
void TestAccessibleNames::noControlUnnamed_data()
{
    QTest::addColumn<QString>("window");
    for (const char *window : {"frmMain", "frmSetEnv", "frmSetRange", "frmAbout"})
        QTest::newRow(window) << window;
}

void TestAccessibleNames::noControlUnnamed()
{
    QFETCH(QString, window);
    QWidget *w = windows->byName(window);
    QList<QWidget *> controls;
    // The window's own controls, each named after its control; the parts inside Qt's widgets
    // (a box's scroll bars) have no name of that kind.
    for (QWidget *child : w->findChildren<QWidget *>()) {
        if (child->objectName().isEmpty() || child->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const bool valueLabel = qobject_cast<QLabel *>(child) &&
                                child->objectName().contains(u'(') &&
                                !child->objectName().contains(QLatin1String("Ch"));
        if (qobject_cast<QLineEdit *>(child) || qobject_cast<QSlider *>(child) ||
            qobject_cast<QPlainTextEdit *>(child) || qobject_cast<QCheckBox *>(child) || valueLabel)
            controls << child;
    }
    if (window != QLatin1String("frmAbout"))
        QVERIFY(!controls.isEmpty());
    for (QWidget *control : controls)
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
}

void TestAccessibleNames::valuesAreHeardAndTheirChangesTold_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<QString>("shown");
    QTest::newRow("analog input") << "lblAinVal(0)"
                                  << "アナログ入力 Ch.1"
                                  << "990";
    QTest::newRow("contact input") << "lblDiVal(1)"
                                   << "接点入力 Ch.2"
                                   << "ON";
    QTest::newRow("counter") << "lblDiCnt(5)"
                             << "カウンタ入力 Ch.6"
                             << "-5";
    QTest::newRow("relay") << "lblDoVal(3)"
                           << "リレー出力 Ch.4"
                           << "ON";
    QTest::newRow("analog output box") << "Text1"
                                       << "アナログ出力 Ch.1 値"
                                       << "12";
    QTest::newRow("PWM output box") << "Text5"
                                    << "PWM出力 Ch.3 値"
                                    << "7500";
    QTest::newRow("status line") << "Panels(1)"
                                 << "ステータス"
                                 << "CONNECT ZD6152   unit  6152  1.0";
    QTest::newRow("event box") << "Text6"
                               << "イベント受信"
                               << "DI2 ON";
}

// After a refresh (and a datagram, for the event box) each control is spoken by its caption and
// gives what it shows as its text. Through a platform bridge (run-on-atspi.sh), assistive
// technology is also told of each change, and of none where the value stays the same.
void TestAccessibleNames::valuesAreHeardAndTheirChangesTold()
{
    QFETCH(QString, control);
    QFETCH(QString, spoken);
    QFETCH(QString, shown);
    Panel &panel = windows->panel;
    panel.unit.results["GetAin(1)"] = 990;
    panel.unit.results["GetDi(2)"] = 1;
    panel.unit.results["GetDiCnt(6)"] = -5;
    panel.unit.results["GetDo(4)"] = 1;
    panel.unit.results["GetAout(1)"] = 12;
    panel.unit.results["GetPwm(3)"] = 7500;
    panel.unit.results["DevInfo1"] = QStringLiteral("unit");
    panel.unit.results["DevInfo2"] = QStringLiteral("6152");
    panel.unit.results["DevInfo3"] = QStringLiteral("1.0");
    // Something else shown first: an error line, and a marker in every label and box.
    panel.unit.failOn = QStringLiteral("GetStatus");
    panel.refresh();
    panel.unit.failOn.clear();
    panel.markAll(QStringLiteral("x"));

    const bool bridge = QAccessible::isActive();
    QAccessible::installUpdateHandler(keepTextChange);
    const auto restore = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });
    textChanges.clear();
    panel.refresh();
    QUdpSocket sender;
    sender.writeDatagram("DI2 ON", QHostAddress::LocalHost, panel.socket()->localPort());
    QTRY_COMPARE(panel.text(QStringLiteral("Text6")), QStringLiteral("DI2 ON"));

    QWidget *widget = panel.find(control);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), spoken);
    QCOMPARE(accessibleText(accessible), shown);
    if (!bridge)
        return;
    QVERIFY(textChanges.contains(widget));
    if (qobject_cast<QLabel *>(widget)) {
        textChanges.clear();
        panel.refresh();
        QCOMPARE(accessibleText(accessible), shown);
        QVERIFY(!textChanges.contains(widget));
    }
}

// A status line longer than the window is wide is clipped where it stands; its tool tip and its
// accessible description hold the whole text.
void TestAccessibleNames::wholeStatusLineIsReachable()
{
    Panel panel;
    const QString model = QStringLiteral("型式").repeated(80);
    panel.unit.results["DevInfo2"] = model;
    auto *status = panel.find<QLabel>(QStringLiteral("Panels(1)"));
    const QRect place = status->geometry();
    const QSize window = panel.window.size();
    panel.refresh();
    const QString whole =
        QStringLiteral("CONNECT ZD6152   ") + QStringLiteral("  ") + model + QStringLiteral("  ");
    QCOMPARE(status->text(), whole);
    QVERIFY(status->fontMetrics().horizontalAdvance(whole) > status->width());
    QCOMPARE(status->toolTip(), whole);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(status);
    QCOMPARE(accessible->text(QAccessible::Description), whole);
    QCOMPARE(accessibleText(accessible), whole);
    QCOMPARE(status->geometry(), place);
    QCOMPARE(panel.window.size(), window);

    // The error line of a failed refresh replaces all three.
    panel.unit.failOn = QStringLiteral("GetStatus");
    panel.refresh();
    QCOMPARE(status->toolTip(), scriptedErrorLine());
    QCOMPARE(accessible->text(QAccessible::Description), scriptedErrorLine());
}

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
