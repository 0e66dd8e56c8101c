// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A main window on a scripted component, with the settings on loopback and a free event port,
// and the lookups the tests share.

#include "fakezd6152.h"
#include "fixtures.h"
#include "frmMain.h"
#include "keystore.h"

#include <functional>
#include <QRect>
#include <QString>
#include <utility>

class EventSocket;
class QAction;
class QLabel;
class QLineEdit;
class QSlider;
class QTimer;
class frmSetEnv;

// The About dialog's lookup finds nothing here.
class NoKeyStore final : public KeyStore
{
public:
    std::int32_t openKey(Handle, const std::string &, std::uint32_t, Handle &) override
    {
        return FileNotFound;
    }
    std::int32_t queryValue(Handle, const std::string &, Value &) override { return FileNotFound; }
    void closeKey(Handle) override {}
    bool isPlainFile(const std::string &) override { return false; }
    bool startProgram(const std::string &) override { return false; }
};

// Private parts of the window that no control reaches.
class frmMainTestAccess
{
public:
    static void RefreshStatus(frmMain &window, qint16 SetSliders)
    {
        window.RefreshStatus(SetSliders);
    }
    static void tick(frmMain &window) { window.tmrDateGet_Timer(); }
};

// Waits, with the event loop running, until no command of window talks to the unit any more;
// false if one still does after timeoutMs.
bool waitIdle(frmMain &window, int timeoutMs = 30000);

// Setup > Environment in window: act runs on the dialog once it is open, then OK or Cancel is
// pressed (OK only with the host on loopback), and the change runs to its end. Returns whether
// the dialog was opened.
bool changeSettings(frmMain &window, const std::function<void(frmSetEnv &)> &act, bool ok);

class Panel
{
public:
    enum Start
    {
        Shown,
        Hidden
    };
    // Sets the five settings (host 127.0.0.1, a free event port), then shows the window unless
    // told not to.
    explicit Panel(Start start = Shown);

    void show();

    template<typename T = QWidget> T *find(const QString &name) const
    {
        T *child = window.findChild<T *>(name);
        if (!child)
            qFatal("no control named %s", qPrintable(name));
        return child;
    }
    // The text of a label, box or event box, by name.
    QString text(const QString &name) const;
    QString statusLine() const;
    QAction *action(const QString &name) const { return find<QAction>(name); }
    QSlider *slider(int number) const;
    QTimer *timer() const;
    EventSocket *socket() const;

    // Clicks "状態取得".
    void refresh();
    // Switches polling with Setup > Timer.
    void toggleTimer();
    bool changeSettings(const std::function<void(frmSetEnv &)> &act, bool ok)
    {
        return ::changeSettings(window, act, ok);
    }
    // Holds the component's next call named call, as a unit that has not answered yet would,
    // until release(): the handler that made it waits, and the test acts on the window
    // meanwhile as the operator would.
    void holdCall(const QString &call) { unit.hold(call); }
    void release() { unit.release(); }
    // Gives every value label and box a marker text, so a test sees which ones a command
    // wrote.
    void markAll(const QString &marker);

    NoKeyStore keyStore;
    int endProgramCalls = 0;

private:
    explicit Panel(std::unique_ptr<FakeZD6152> fake, Start start);

public:
    FakeZD6152 &unit;
    frmMain window;
};

// A slider's groove and handle, as its style lays them out, and a point on the groove to the
// right of the handle (a click there is a page step up).
std::pair<QRect, QRect> grooveAndHandle(QSlider *slider);
QPoint grooveRightOfHandle(QSlider *slider);

// The names of the twenty value labels and the six boxes.
QStringList valueLabelNames();
QStringList boxNames();

// The error line of the scripted failure.
QString scriptedErrorLine();
// Whether the whole application shows the busy pointer.
bool busyPointerShown();
