// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The About dialog: the application's title, version and notice, and a button that starts the
// system information tool. The caller creates it, shows it with exec() and deletes it; OK, Esc
// and the close box all end the modal show. Give the main window as parent, so the dialog has
// no taskbar button of its own.

#include <array>
#include <QDialog>

class KeyStore;
class QFrame;
class QLabel;
class QPushButton;

class frmAbout final : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(KeyStore &keyStore, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();

    KeyStore &keyStore_;
    QLabel *picIcon;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblDescription;
    QLabel *lblDisclaimer;
    QPushButton *cmdOK;
    QPushButton *cmdSysInfo;
    std::array<QFrame *, 2> Line1;
    bool loaded_ = false;
};
