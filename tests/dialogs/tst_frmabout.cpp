// SPDX-License-Identifier: GPL-3.0-or-later
#include "appinfo.h"
#include "frmAbout.h"
#include "memorykeystore.h"
#include "sysinfokeys.h"
#include "tst_widgets.h"

#include <functional>
#include <memory>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QString Title = QString::fromUtf8(AppInfo::Title);

// A dialog over an in-memory store, shown and active.
struct Fixture
{
    MemoryKeyStore store;
    std::unique_ptr<frmAbout> dialog = std::make_unique<frmAbout>(store);

    Fixture()
    {
        dialog->show();
        dialog->activateWindow();
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(dialog.get());
    }
    template<class T> T *child(const char *name) const
    {
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }
};

// What the message box showed when it was up, seen from inside its modal loop.
struct SeenBox
{
    bool shown = false;
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::Information;
    QList<QAbstractButton *>::size_type buttons = 0;
};

void closeTheBoxWhenShown(SeenBox &seen)
{
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {true, box->text(), box->windowTitle(), box->icon(), box->buttons().size()};
        box->button(QMessageBox::Ok)->click();
    });
}

} // namespace

void TestFrmAbout::loadFillsTheTexts()
{
    Fixture f;
    QCOMPARE(f.dialog->windowTitle(), Title + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
    QCOMPARE(f.child<QLabel>("lblTitle")->text(), Title);
    QCOMPARE(f.child<QLabel>("lblVersion")->text(), QStringLiteral("Version " ZD_PROJECT_VERSION));
    QCOMPARE(f.child<QLabel>("lblDescription")->text(), QString::fromUtf8(AppInfo::Notice) +
                                                            QStringLiteral("\r\n\r\nHomePage ") +
                                                            QString::fromUtf8(AppInfo::HomePage));
    QCOMPARE(f.child<QLabel>("lblDisclaimer")->text(), QString());
    for (const char *name : {"lblTitle", "lblVersion", "lblDescription", "lblDisclaimer"})
        QCOMPARE(f.child<QLabel>(name)->textFormat(), Qt::PlainText);
    QCOMPARE(f.child<QLabel>("lblTitle")->palette().color(QPalette::WindowText), QColor(Qt::black));

    const QPixmap icon = f.child<QLabel>("picIcon")->pixmap();
    QCOMPARE(icon.size(), QSize(32, 32));
}

void TestFrmAbout::layoutAndKeyboard()
{
    Fixture f;
    auto *ok = f.child<QPushButton>("cmdOK");
    auto *sysInfo = f.child<QPushButton>("cmdSysInfo");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(sysInfo->text(), QStringLiteral("ｼｽﾃﾑ情報(&S)..."));
    QVERIFY(ok->isDefault());
    QCOMPARE(QApplication::focusWidget(), ok);
    QCOMPARE(ok->nextInFocusChain(), f.child<QWidget>("picIcon"));
    QCOMPARE(f.child<QWidget>("picIcon")->nextInFocusChain(), sysInfo);
    QVERIFY(f.dialog->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(
        !(f.dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    // The etched rule: a grey line above a white one two pixels high.
    auto *grey = f.child<QWidget>("Line1(1)");
    auto *white = f.child<QWidget>("Line1(0)");
    QCOMPARE(grey->palette().color(QPalette::Window), QColor(128, 128, 128));
    QCOMPARE(white->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(white->height(), 2);
    QVERIFY(grey->geometry().top() < white->geometry().top());
    QVERIFY(white->geometry().bottom() < ok->geometry().top());
}

void TestFrmAbout::endsTheModalShow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << "click";
    QTest::newRow("Enter on OK") << "enter";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("close box") << "close";
}

void TestFrmAbout::endsTheModalShow()
{
    QFETCH(QString, how);
    MemoryKeyStore store;
    frmAbout dialog(store);
    bool acted = false;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != &dialog)
            return;
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"));
        acted = dialog.focusWidget() == ok;
        if (how == QLatin1String("click"))
            ok->click();
        else if (how == QLatin1String("enter"))
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
        else
            dialog.close();
    });
    QTimer::singleShot(2000, &dialog, [&dialog] { dialog.done(99); });
    const int result = dialog.exec();
    QVERIFY(acted);
    QVERIFY(result != 99);
    QVERIFY(!dialog.isVisible());
    QVERIFY(store.log.isEmpty());
}

void TestFrmAbout::noToolShowsTheMessageAndStaysOpen()
{
    Fixture f;
    for (int press = 0; press < 2; ++press) {
        SeenBox seen;
        closeTheBoxWhenShown(seen);
        f.child<QPushButton>("cmdSysInfo")->click();
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"));
        QCOMPARE(seen.caption, Title);
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.buttons, 1);
        QVERIFY(f.dialog->isVisible());
    }
    QVERIFY(f.store.started.isEmpty());
    QCOMPARE(f.store.openKeys(), 0);
}

void TestFrmAbout::eachPressStartsTheTool()
{
    Fixture f;
    const QString tool = QStringLiteral("C:\\Tools\\msinfo32.exe");
    f.store.setText(SysInfoKeys::PathKey, SysInfoKeys::PathValue, tool.toLocal8Bit());
    f.store.startable << tool;

    SeenBox seen;
    closeTheBoxWhenShown(seen);
    f.child<QPushButton>("cmdSysInfo")->click();
    QTest::keyClick(f.dialog.get(), Qt::Key_S, Qt::AltModifier); // the access key
    QTRY_COMPARE(f.store.started, (QStringList{tool, tool}));
    QVERIFY(!seen.shown);
    QVERIFY(f.dialog->isVisible());
}
