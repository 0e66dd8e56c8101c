// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel.h"
#include "controls.h"

#include "basZD6152_sample01.h"
#include "eventsocket.h"
#include "failure.h"
#include "frmSetEnv.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

// Builds the main window on a fake component and drives it through its own controls, found by
// object name. The constructor keeps a reference to the fake, hands its ownership to the window,
// then sets the settings before anything is shown. Tests act by clicks and triggers, wait with
// waitIdle where a command must end, and read the labels and boxes back. A control name that is
// not found ends the run.
Panel::Panel(Start start) : Panel(std::make_unique<FakeZD6152>(), start) {}

// unit must be bound before fake is moved from; the members' declaration order, unit ahead of
// window, ensures it. The reference stays good because moving a unique_ptr does not move the
// object.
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
    // Ends the run, which is why no return follows.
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
    // Returns without waiting for the refresh to end, so a test can look at the window while a
    // call is held.
    QTest::mouseClick(find<QPushButton>(QStringLiteral("cmdGet")), Qt::LeftButton);
}

void Panel::toggleTimer()
{
    action(QStringLiteral("mnuSetupTimer"))->trigger();
}

bool changeSettings(frmMain &window, const std::function<void(frmSetEnv &)> &act, bool ok)
{
    window.findChild<QAction *>(QStringLiteral("mnuSetupEnv"))->trigger();
    // The dialog is looked up right after the trigger, so it has to be open by the time trigger
    // returns. The cast gives null if no modal widget is active or if it is of another type.
    auto *dialog = qobject_cast<frmSetEnv *>(QApplication::activeModalWidget());
    if (!dialog) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return false;
    }
    if (act)
        act(*dialog);
    const QString host = dialog->findChild<QLineEdit *>("txtRmtHost")->text();
    const bool loopback = host == QLatin1String("127.0.0.1");
    QTest::mouseClick(dialog->findChild<QPushButton *>(ok && loopback ? "cmdOk" : "cmdCansel"),
                      Qt::LeftButton);
    if (!waitIdle(window))
        qWarning("the settings change did not end");
    // The dialog is unloaded once the event loop has turned.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

bool waitIdle(frmMain &window, int timeoutMs)
{
    // The condition is tested first, so an idle window returns at once.
    return QTest::qWaitFor([&window] { return !window.commandPending(); }, timeoutMs);
}

void Panel::markAll(const QString &marker)
{
    for (const QString &name : valueLabelNames())
        find<QLabel>(name)->setText(marker);
    for (const QString &name : boxNames()) {
        // Looked up with findChild, since find would end the run for a box that is not a
        // QLineEdit.
        if (auto *box = window.findChild<QLineEdit *>(name))
            box->setText(marker);
        else
            find<QPlainTextEdit>(name)->setPlainText(marker);
    }
}

// The slider's groove and handle, as its style lays them out.
std::pair<QRect, QRect> grooveAndHandle(QSlider *slider)
{
    // initFrom copies only the general widget state, and QSlider's own initStyleOption is
    // protected, so the slider's fields are filled in by hand. The style works out the handle's
    // place from the range and the position.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    option.singleStep = slider->singleStep();
    option.pageStep = slider->pageStep();
    option.tickPosition = slider->tickPosition();
    option.tickInterval = slider->tickInterval();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    QStyle *style = slider->style();
    return {style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider),
            style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)};
}

QPoint grooveRightOfHandle(QSlider *slider)
{
    const auto [groove, handle] = grooveAndHandle(slider);
    // Halfway between the two right edges: with the handle ending at 20 and the groove at 100, x
    // is 60. With the handle at the right end no groove is left, and the point falls on the
    // handle's edge.
    return {(handle.right() + groove.right()) / 2, groove.center().y()};
}

QStringList valueLabelNames()
{
    QStringList names;
    // The indexes start at 0 while the unit's channels start at 1: lblDiCnt(5) shows counter 6.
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
    // Built from the default number, so it does not match once a test has changed failNumber.
    return errorLine(Failure(FakeZD6152::failureText, FakeZD6152::failureNumber));
}

bool busyPointerShown()
{
    const QCursor *cursor = QApplication::overrideCursor();
    // The pointer is null while no override cursor is set.
    return cursor && cursor->shape() == Qt::WaitCursor;
}
