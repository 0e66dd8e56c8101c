// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmSetEnv.h"

#include "controls.h"
#include "conversion.h"
#include "failure.h"
#include "numbertext.h"
#include "twips.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

// Lays out a fixed-size dialog and carries five values from its properties into text boxes and, on
// OK, back again. The boxes are filled at the first show, so the caller sets the properties before
// that. OK stores nothing until CheckInput has passed the four numeric boxes; a box that fails
// keeps the dialog open. OK and Cancel each set mFlgStatus before the dialog hides, so it is valid
// once the modal call returns.
frmSetEnv::frmSetEnv(std::function<void()> beep, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      beep_(beep ? std::move(beep) : std::function<void()>(&QApplication::beep))
{
    setObjectName(QStringLiteral("frmSetEnv"));
    setWindowTitle(QStringLiteral("設定"));
    setFixedSize(twipsRect(*this, 0, 0, 4260, 2925).size());

    textLabel(this, "Label1", QStringLiteral("リモートホスト："), {180, 180, 1140, 180});
    txtRmtHost = placedBox(this, "txtRmtHost", {1500, 120, 2535, 315});
    textLabel(this, "Label2", QStringLiteral("リモートポート："), {180, 600, 1155, 180});
    txtRmtPort = placedBox(this, "txtRmtPort", {1500, 540, 2535, 315});
    textLabel(this, "Label3", QStringLiteral("データ取得間隔："), {180, 1020, 1305, 180});
    txtInterval = placedBox(this, "txtInterval", {1500, 960, 1395, 315}, Qt::AlignRight);
    textLabel(this, "Label4", QStringLiteral("ｓ"), {3000, 1080, 105, 180}, Qt::AlignRight);
    textLabel(this, "Label5", QStringLiteral("タイムアウト："), {180, 1440, 1005, 180});
    txtTimeOut = placedBox(this, "txtTimeOut", {1500, 1380, 1395, 315}, Qt::AlignRight);
    textLabel(this, "Label6", QStringLiteral("ms"), {2880, 1560, 225, 180}, Qt::AlignRight);
    textLabel(this, "Label7", QStringLiteral("イベントポート："), {180, 1860, 1140, 180});
    txtEvtRcvPort = placedBox(this, "txtEvtRcvPort", {1500, 1800, 2535, 315});
    cmdOk = placedButton(this, "cmdOk", QStringLiteral("O K"), {2220, 2460, 915, 315});
    cmdCansel = placedButton(this, "cmdCansel", QStringLiteral("ｷｬﾝｾﾙ"), {3240, 2460, 915, 315});
    cmdOk->setDefault(true);

    // The event port box comes after the two buttons, although it stands above them.
    setTabOrder(txtRmtHost, txtRmtPort);
    // Each call places its second widget right after its first, so the pairs must run in chain
    // order, each starting where the last one ended.
    setTabOrder(txtRmtPort, txtInterval);
    setTabOrder(txtInterval, txtTimeOut);
    setTabOrder(txtTimeOut, cmdOk);
    setTabOrder(cmdOk, cmdCansel);
    setTabOrder(cmdCansel, txtEvtRcvPort);

    for (QLineEdit *b : {txtRmtHost, txtRmtPort, txtInterval, txtTimeOut, txtEvtRcvPort})
        b->installEventFilter(this);

    // A screen reader names each box after the caption beside it, without the colon; nothing
    // visible changes.
    const std::pair<QLineEdit *, const char *> captions[]{{txtRmtHost, "Label1"},
                                                          {txtRmtPort, "Label2"},
                                                          {txtInterval, "Label3"},
                                                          {txtTimeOut, "Label5"},
                                                          {txtEvtRcvPort, "Label7"}};
    // The labels must already exist under these object names, as findChild gives null for an
    // unknown one and the result is used at once.
    for (const auto &[box, caption] : captions) {
        QString name = findChild<QLabel *>(QLatin1String(caption))->text();
        box->setAccessibleName(name.remove(u'：'));
    }
    connect(cmdOk, &QPushButton::clicked, this, &frmSetEnv::cmdOk_Click);
    connect(cmdCansel, &QPushButton::clicked, this, &frmSetEnv::cmdCansel_Click);
}

// Filling happens only once: a dialog hidden and shown again keeps what was typed, even if the
// properties have changed since.
void frmSetEnv::showEvent(QShowEvent *event)
{
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmSetEnv::Form_Load()
{
    txtRmtHost->setText(mHostIP);
    txtRmtPort->setText(decimalText(mRemotePort));
    txtInterval->setText(decimalText(mInterval));
    txtTimeOut->setText(decimalText(mTimeOut));
    txtEvtRcvPort->setText(decimalText(mEvtRcvPort));
    txtRmtHost->setFocus();
}

// GotFocus of the five boxes: the whole text is selected, so typing replaces it.
bool frmSetEnv::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        if (auto *b = qobject_cast<QLineEdit *>(watched))
            b->selectAll();
    // Handing the event on, not returning true, lets the box still do its own focus handling.
    return QDialog::eventFilter(watched, event);
}

// Stops at the first box that fails, in the order listed. The host is not tested, so an empty one
// passes. The interval must fit 16 bits: "40000" fails there but would pass as a port.
bool frmSetEnv::CheckInput()
{
    // A box passes when its text converts to its property's type: a number that does not fit
    // fails here rather than in OK.
    struct Check
    {
        QLineEdit *box;
        bool sixteenBits;
    };
    for (const Check &check : {Check{txtRmtPort, false}, Check{txtInterval, true},
                               Check{txtTimeOut, false}, Check{txtEvtRcvPort, false}}) {
        try {
            if (check.sixteenBits)
                textToInt16(check.box->text());
            else
                textToInt32(check.box->text());
        } catch (const Failure &) {
            beep_();
            check.box->setFocus();
            // Needed besides the event filter: when Enter pressed OK, the box may already have the
            // focus and gets no FocusIn.
            check.box->selectAll();
            return false;
        }
    }
    return true;
}

// The properties change only after every box has passed, so a refused OK leaves them all as they
// were.
void frmSetEnv::cmdOk_Click()
{
    if (!CheckInput())
        return;
    mHostIP = txtRmtHost->text();
    mRemotePort = textToInt32(txtRmtPort->text());
    mInterval = textToInt16(txtInterval->text());
    mTimeOut = textToInt32(txtTimeOut->text());
    mEvtRcvPort = textToInt32(txtEvtRcvPort->text());
    mFlgStatus = -1;
    QDialog::accept();
}

void frmSetEnv::cmdCansel_Click()
{
    mFlgStatus = 0;
    QDialog::reject();
}

// cmdCansel_Click must call QDialog::reject by its qualified name; a plain reject() would come
// back here and recurse without end.
void frmSetEnv::reject()
{
    cmdCansel_Click();
}
