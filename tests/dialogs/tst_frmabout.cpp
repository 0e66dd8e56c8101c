// SPDX-License-Identifier: GPL-3.0-or-later
#include "appinfo.h"
#include "frmAbout.h"
#include "memorykeystore.h"
#include "openedby.h"
#include "sysinfokeys.h"
#include "tst_widgets.h"

#include <functional>
#include <memory>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Drives the real about dialog over a MemoryKeyStore and checks what it shows, how it closes and
// what its system information button does. Most tests build a Fixture, reach the controls by
// object name and then send clicks or keys. What the button did is read from the store, which
// lists the programs started and the keys still open, and from the message box, if one came up.
const QString Title = QString::fromUtf8(AppInfo::Title);

// A dialog over an in-memory store, shown and active.
struct Fixture
{
    // Must stay above dialog: the dialog is built on this store and reads it at each press, and
    // members are destroyed in reverse order, so the store outlives it.
    MemoryKeyStore store;
    std::unique_ptr<frmAbout> dialog = std::make_unique<frmAbout>(store);

    Fixture()
    {
        dialog->show();
        dialog->activateWindow();
        // The result is kept only to satisfy the compiler; a window that did not become active
        // shows up in the checks on focus.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(dialog.get());
    }
    template<class T> T *child(const char *name) const
    {
        // Gives null if no child has this name and type, so a renamed control breaks the test that
        // uses it.
        return dialog->findChild<T *>(QString::fromLatin1(name));
    }
};

} // namespace

void TestFrmAbout::loadFillsTheTexts()
{
    Fixture f;
    QCOMPARE(f.dialog->windowTitle(), Title + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
    QCOMPARE(f.child<QLabel>("lblTitle")->text(), Title);
    // ZD_PROJECT_VERSION is a string literal macro, joined to "Version " by the compiler.
    QCOMPARE(f.child<QLabel>("lblVersion")->text(), QStringLiteral("Version " ZD_PROJECT_VERSION));
    QCOMPARE(f.child<QLabel>("lblDescription")->text(), QString::fromUtf8(AppInfo::Notice) +
                                                            QStringLiteral("\r\n\r\nHomePage ") +
                                                            QString::fromUtf8(AppInfo::HomePage));
    QCOMPARE(f.child<QLabel>("lblDisclaimer")->text(), QString());
    // Plain text is set explicitly, as a QLabel left to itself guesses the format and could take a
    // text with tags for rich text.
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
    // The icon label stands between the two buttons in the focus chain, so the order is OK,
    // picIcon, system information.
    QCOMPARE(ok->nextInFocusChain(), f.child<QWidget>("picIcon"));
    QCOMPARE(f.child<QWidget>("picIcon")->nextInFocusChain(), sysInfo);
    QVERIFY(f.dialog->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(
        !(f.dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    // The etched rule: a grey line above a white one two pixels high.
    auto *grey = f.child<QWidget>("Line1(1)");
    // The index runs against the position: 1 is the upper line and 0 the lower.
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
    QSignalSpy finished(&dialog, &QDialog::finished);
    // open() makes the dialog modal and returns at once, so the test can go on to close it; exec()
    // would block here. The Fixture is not used because it shows the dialog without modality.
    dialog.open();
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("cmdOK"));
    QCOMPARE(dialog.focusWidget(), ok);
    if (how == QLatin1String("click"))
        ok->click();
    else if (how == QLatin1String("enter"))
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
    else
        dialog.close();
    // Exactly one finished signal, so no way of closing ends the dialog twice.
    QCOMPARE(finished.size(), 1);
    QVERIFY(!dialog.isVisible());
    // Opening and closing the dialog must not touch the store; only the system information button
    // does.
    QVERIFY(store.log.isEmpty());
}

// The press opens the message box over the dialog and returns while it is up; OK or Esc closes
// and frees it, and the dialog stays. A box still up when the dialog goes goes with it.
void TestFrmAbout::noToolOpensTheMessageAndReturns()
{
    Fixture f;
    auto *sysInfo = f.child<QPushButton>("cmdSysInfo");
    // The second round also shows that the button works again once the first box is gone.
    for (const Qt::Key close : {Qt::Key_Return, Qt::Key_Escape}) {
        // A QPointer turns null when its object is deleted, which is how the checks below see that
        // the box was freed.
        QPointer<QMessageBox> box =
            openedBy<QMessageBox>(f.dialog.get(), [sysInfo] { sysInfo->click(); });
        QVERIFY(box);
        QCOMPARE(box->parent(), f.dialog.get());
        QCOMPARE(box->text(), QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"));
        QCOMPARE(box->windowTitle(), Title);
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->buttons().size(), 1);
        QVERIFY(box->button(QMessageBox::Ok));
        QTest::keyClick(box, close);
        // The box may be deleted only once events are handled, so this waits rather than checking
        // at once.
        QTRY_VERIFY(!box);
        QVERIFY(f.dialog->isVisible());
    }
    // The store is empty, so neither a tool's path nor a folder was found and there was nothing to
    // start.
    QVERIFY(f.store.started.isEmpty());
    QCOMPARE(f.store.openKeys(), 0);

    QPointer<QMessageBox> left =
        openedBy<QMessageBox>(f.dialog.get(), [sysInfo] { sysInfo->click(); });
    QVERIFY(left);
    // Deleting the dialog deletes its child box in the same call, so the next check needs no
    // waiting.
    f.dialog.reset();
    QVERIFY(!left);
}

void TestFrmAbout::eachPressStartsTheTool()
{
    Fixture f;
    const QString tool = QStringLiteral("C:\\Tools\\msinfo32.exe");
    // The store is filled after the dialog was built, which works because the key is read at the
    // press and not at load.
    f.store.setText(SysInfoKeys::PathKey, SysInfoKeys::PathValue, tool.toLocal8Bit());
    f.store.startable << tool;

    f.child<QPushButton>("cmdSysInfo")->click();
    QTest::keyClick(f.dialog.get(), Qt::Key_S, Qt::AltModifier); // the access key
    // Two entries, one for the click and one for Alt+S: a press starts the tool anew even if it
    // was started before.
    QTRY_COMPARE(f.store.started, (QStringList{tool, tool}));
    QVERIFY(!f.dialog->findChild<QMessageBox *>());
    QVERIFY(f.dialog->isVisible());
}
