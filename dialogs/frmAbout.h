// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The About dialog: the application's title, version and notice, and a button that starts the
// system information tool. The caller creates it, shows it with open() (window-modal, no nested
// event loop) and goes on from its finished signal; Qt::WA_DeleteOnClose, or deleteLater once
// finished, frees it. OK, Esc and the close box all end the show. Give the main window as parent,
// so the dialog has no taskbar button of its own. When the tool cannot be started, a message box
// opens over the dialog the same way and frees itself when closed.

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
