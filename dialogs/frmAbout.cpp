// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmAbout.h"

#include "abouttext.h"
#include "appicon.h"
#include "appinfo.h"
#include "controls.h"
#include "sysinfo.h"
#include "twips.h"

#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Makes a wrapping, top-left aligned label owned by the parent. With black false, the text keeps
// the palette's own colour.
QLabel *label(QWidget *parent, const char *name, const Twips &p, bool black)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    // Plain text keeps Qt from reading markup in a text that happens to contain tags.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    if (black) {
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(palette);
    }
    placeTwips(l, p);
    return l;
}

// One of the two lines of the etched rule: a horizontal run from (left, top) to (right, top).
QFrame *line(QWidget *parent, const char *name, int left, int top, int right, int pixels,
             const QColor &colour)
{
    auto *l = new QFrame(parent);
    l->setObjectName(QString::fromLatin1(name));
    // The position and width are converted from twips, but the height is set in pixels afterwards,
    // since a height of 0 twips would leave nothing to see.
    QRect r = twipsRect(*parent, left, top, right - left, 0);
    r.setHeight(pixels);
    l->setGeometry(r);
    // A frame without a style draws nothing itself; the filled background, in the Window colour
    // set below, is the visible line.
    l->setAutoFillBackground(true);
    QPalette palette = l->palette();
    palette.setColor(QPalette::Window, colour);
    l->setPalette(palette);
    return l;
}

} // namespace

// Builds the controls at fixed places and wires the buttons; the label texts and the caption wait
// for Form_Load. CustomizeWindowHint turns off the default title bar hints, so the ones wanted are
// listed one by one.
frmAbout::frmAbout(KeyStore &keyStore, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      keyStore_(keyStore)
{
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(twipsRect(*this, 0, 0, 5730, 3555).size());

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picIcon->setLineWidth(2);
    picIcon->setPixmap(applicationIconPixmap(32));
    picIcon->setAccessibleName(QStringLiteral("アイコン"));
    // A label takes no focus by default; without this policy the icon could not be a stop in the
    // tab order set below.
    picIcon->setFocusPolicy(Qt::TabFocus);
    placeTwips(picIcon, {240, 240, 540, 540});
    // The final size comes from the picture and its frame, 32 + 2 * 2 = 36 pixels each way, and
    // replaces the size just placed. The pixmap and line width must therefore be set first.
    picIcon->resize(picIcon->sizeHint());

    lblTitle = label(this, "lblTitle", {1050, 240, 3885, 480}, true);
    lblVersion = label(this, "lblVersion", {1050, 780, 3885, 225}, false);
    lblDescription = label(this, "lblDescription", {1050, 1125, 3885, 1170}, true);
    lblDisclaimer = label(this, "lblDisclaimer", {255, 2625, 3870, 825}, true);
    // The grey line is created before the white one, which starts 15 twips lower. Later siblings
    // stack on top, so white covers grey wherever rounding makes them overlap.
    Line1[1] = line(this, "Line1(1)", 90, 2445, 5654, 1, QColor(128, 128, 128));
    Line1[0] = line(this, "Line1(0)", 105, 2460, 5654, 2, Qt::white);
    cmdOK = placedButton(this, "cmdOK", QStringLiteral("OK"), {4245, 2625, 1380, 345});
    cmdSysInfo = placedButton(this, "cmdSysInfo", QStringLiteral("ｼｽﾃﾑ情報(&S)..."),
                              {4260, 3075, 1380, 345});
    cmdOK->setDefault(true);

    // Tab goes from OK to the icon and then to the system information button; by creation order
    // the icon would come first.
    setTabOrder(cmdOK, picIcon);
    setTabOrder(picIcon, cmdSysInfo);

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
}

// Show events can come more than once, for instance when the dialog is hidden and shown again. The
// flag lets Form_Load run only for the first, before the base class handles the event, and is set
// beforehand so that a nested show cannot load twice.
void frmAbout::showEvent(QShowEvent *event)
{
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmAbout::Form_Load()
{
    const QString title = QString::fromUtf8(AppInfo::Title);
    setWindowTitle(aboutCaption(title));
    lblVersion->setText(versionText(AppInfo::Major, AppInfo::Minor, AppInfo::Revision));
    lblTitle->setText(title);
    lblDescription->setText(
        descriptionText(QString::fromUtf8(AppInfo::Notice), QString::fromUtf8(AppInfo::HomePage)));
    lblDisclaimer->clear();
    cmdOK->setFocus();
}

void frmAbout::cmdOK_Click()
{
    accept();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::StartSysInfo()
{
    // The leading :: picks the free function; unqualified, the name would find this member, which
    // takes no argument. A true result ends the call here, and false leads to the message.
    if (::StartSysInfo(keyStore_))
        return;
    // Window-modal over this dialog; the press returns at once and the box frees itself.
    auto *box = new QMessageBox(QMessageBox::NoIcon, QString::fromUtf8(AppInfo::Title),
                                QStringLiteral("現時点ではｼｽﾃﾑ情報を使用できません"),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("msgSysInfo"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
