// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The connection settings dialog. The caller sets the five value properties, shows the dialog
// modally, reads mFlgStatus and, after OK, the values, and then deletes the dialog; the dialog
// only hides itself. It tests that the four numeric boxes hold numbers that fit their
// properties, so OK always delivers values of the properties' types.

#include <functional>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmSetEnv final : public QDialog
{
    Q_OBJECT

public:
    // beep sounds the standard beep when a box fails the test; tests pass their own. A dialog
    // with a parent window is freed with it.
    explicit frmSetEnv(std::function<void()> beep = {}, QWidget *parent = nullptr);

    QString mHostIP;
    qint32 mRemotePort = 0;
    qint16 mInterval = 0;
    qint32 mTimeOut = 0;
    qint16 mFlgStatus = 0; // -1 after OK, 0 after Cancel
    qint32 mEvtRcvPort = 0;

    // Esc and the window manager's close both act as Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    bool CheckInput();
    void cmdOk_Click();
    void cmdCansel_Click();

    QLineEdit *txtRmtHost;
    QLineEdit *txtRmtPort;
    QLineEdit *txtInterval;
    QLineEdit *txtTimeOut;
    QLineEdit *txtEvtRcvPort;
    QPushButton *cmdOk;
    QPushButton *cmdCansel;
    std::function<void()> beep_;
    bool loaded_ = false;
};
