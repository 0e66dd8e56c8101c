// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel.h"
#include "controls.h"

#include "basZD6152_sample01.h"
#include "eventsocket.h"
#include "failure.h"
#include "frmSetEnv.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

Panel::Panel(Start start) : Panel(std::make_unique<FakeZD6152>(), start) {}

Panel::Panel(std::unique_ptr<FakeZD6152> fake, Start start)
    : unit(*fake), window(std::move(fake), keyStore, [this] { ++endProgramCalls; })
{
    setLoopbackSettings(20000, 5000);
    if (start == Shown)
        show();
}

void Panel::show()
{
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("the main window did not become active");
}

QString Panel::text(const QString &name) const
{
    QWidget *control = find(name);
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *box = qobject_cast<QLineEdit *>(control))
        return box->text();
    if (auto *box = qobject_cast<QPlainTextEdit *>(control))
        return box->toPlainText();
    qFatal("%s shows no text", qPrintable(name));
}

QString Panel::statusLine() const
{
    return find<QLabel>(QStringLiteral("Panels(1)"))->text();
}

QSlider *Panel::slider(int number) const
{
    return find<QSlider>(QStringLiteral("Slider%1").arg(number));
}

QTimer *Panel::timer() const
{
    return find<QTimer>(QStringLiteral("tmrDateGet"));
}

EventSocket *Panel::socket() const
{
    return find<EventSocket>(QStringLiteral("Winsock1"));
}

void Panel::refresh()
{
    QTest::mouseClick(find<QPushButton>(QStringLiteral("cmdGet")), Qt::LeftButton);
}

void Panel::toggleTimer()
{
    action(QStringLiteral("mnuSetupTimer"))->trigger();
}

bool changeSettings(frmMain &window, const std::function<void(frmSetEnv &)> &act, bool ok)
{
    bool shown = false;
    bool answered = false;
    QTimer::singleShot(0, [&] {
        answered = true;
        auto *dialog = qobject_cast<frmSetEnv *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        if (act)
            act(*dialog);
        const QString host = dialog->findChild<QLineEdit *>("txtRmtHost")->text();
        const bool loopback = host == QLatin1String("127.0.0.1");
        QTest::mouseClick(dialog->findChild<QPushButton *>(ok && loopback ? "cmdOk" : "cmdCansel"),
                          Qt::LeftButton);
    });
    window.findChild<QAction *>(QStringLiteral("mnuSetupEnv"))->trigger();
    // The answer also runs when no dialog was shown, so it never reaches a later one.
    if (!QTest::qWaitFor([&] { return answered; }))
        qFatal("the settings answer did not run");
    return shown;
}

void Panel::holdCall(const QString &call, std::function<void()> whileHeld)
{
    unit.onCall = [&unit = unit, call, whileHeld = std::move(whileHeld)](const QString &made) {
        if (made != call)
            return;
        // Clearing the hook destroys this lambda: take what it holds first.
        const std::function<void()> run = whileHeld;
        unit.onCall = nullptr;
        QEventLoop wait;
        QTimer::singleShot(0, &wait, [&] {
            run();
            wait.quit();
        });
        wait.exec();
    };
}

void Panel::markAll(const QString &marker)
{
    for (const QString &name : valueLabelNames())
        find<QLabel>(name)->setText(marker);
    for (const QString &name : boxNames()) {
        if (auto *box = window.findChild<QLineEdit *>(name))
            box->setText(marker);
        else
            find<QPlainTextEdit>(name)->setPlainText(marker);
    }
}

QStringList valueLabelNames()
{
    QStringList names;
    const std::pair<const char *, int> arrays[] = {
        {"lblAinVal", 4}, {"lblDiVal", 6}, {"lblDiCnt", 6}, {"lblDoVal", 4}};
    for (const auto &[name, count] : arrays)
        for (int i = 0; i < count; ++i)
            names << arrayName(QLatin1StringView(name), i);
    return names;
}

QStringList boxNames()
{
    return {QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Text3"),
            QStringLiteral("Text4"), QStringLiteral("Text5"), QStringLiteral("Text6")};
}

QString scriptedErrorLine()
{
    return errorLine(Failure(FakeZD6152::failureText, FakeZD6152::failureNumber));
}

bool busyPointerShown()
{
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}
