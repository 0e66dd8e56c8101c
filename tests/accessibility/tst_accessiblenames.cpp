// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears: every window's controls are found through the accessibility tree
// by the names they are spoken by.

#include "controls.h"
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
#include <QSlider>
#include <QTest>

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

} // namespace

class TestAccessibleNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { windows = std::make_unique<Windows>(); }
    void cleanupTestCase() { windows.reset(); }
    void controlFoundByName_data();
    void controlFoundByName();
    void noControlUnnamed_data();
    void noControlUnnamed();

private:
    std::unique_ptr<Windows> windows;
};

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

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
