// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls and menus, placed from one table in twips.

#include "frmMain.h"

#include "controls.h"
#include "eventbox.h"
#include "fonts.h"
#include "twips.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <vector>

namespace {

struct Spot
{
    int left, top;
};

// Positions from the client area's top-left corner (below the menu bar), in twips. Captions
// and channel labels size themselves to their text and carry only a position.
namespace twips {
constexpr int clientWidth = 6840;
constexpr int clientHeight = 7335;
constexpr int statusBarHeight = 255;

constexpr Spot ainCaption{300, 180}, diCaption{300, 1080}, diCntCaption{300, 1920},
    doCaption{300, 2820}, aoutCaption{3420, 2820}, pwmCaption{300, 4440}, eventCaption{360, 5955};

constexpr std::array<Spot, ZD6152::AinChannels> ainChannel{
    {{660, 420}, {1740, 420}, {2760, 420}, {3780, 420}}};
constexpr std::array<Twips, ZD6152::AinChannels> lblAinVal{
    {{480, 600, 795, 270}, {1560, 600, 795, 270}, {2580, 600, 795, 285}, {3600, 600, 795, 285}}};

constexpr std::array<int, ZD6152::DiChannels> diLefts{720, 1380, 2040, 2700, 3360, 4020};
constexpr int diChannelTop = 1380, lblDiValTop = 1620, lblDiValWidth = 480, lblDiValHeight = 180;

constexpr std::array<Spot, ZD6152::DiChannels> diCntChannel{
    {{735, 2160}, {1755, 2160}, {2775, 2160}, {3795, 2160}, {4800, 2160}, {5805, 2160}}};
constexpr std::array<Twips, ZD6152::DiChannels> lblDiCnt{{{480, 2340, 915, 270},
                                                          {1500, 2340, 915, 270},
                                                          {2520, 2340, 915, 285},
                                                          {3540, 2340, 915, 285},
                                                          {4560, 2340, 915, 285},
                                                          {5580, 2340, 915, 285}}};

constexpr std::array<int, ZD6152::DoChannels> doLefts{480, 1140, 1800, 2460};
constexpr int doChannelTop = 3120, lblDoValTop = 3360, lblDoValWidth = 480, lblDoValHeight = 180;
constexpr int cmdDoOnTop = 3600, cmdDoOffTop = 3900, cmdDoWidth = 555, cmdDoHeight = 300;

constexpr Twips cmdGet{5280, 480, 1035, 495};

constexpr std::array<Twips, ZD6152::OutputChannels> Slider{{{3480, 3240, 1935, 495},
                                                            {3480, 3960, 1935, 495},
                                                            {360, 4800, 1935, 495},
                                                            {2520, 4800, 1935, 495},
                                                            {4680, 4800, 1935, 495}}};
constexpr std::array<Twips, ZD6152::OutputChannels> Text{{{5640, 3360, 855, 270},
                                                          {5640, 4080, 855, 270},
                                                          {1440, 5400, 735, 270},
                                                          {3600, 5400, 735, 270},
                                                          {5760, 5400, 735, 270}}};
constexpr std::array<Spot, ZD6152::AoutChannels> aoutChannel{{{5760, 3120}, {5760, 3840}}};
constexpr std::array<Spot, ZD6152::PwmChannels> pwmChannel{
    {{840, 5460}, {3000, 5460}, {5160, 5460}}};

constexpr Twips Text6{480, 6240, 6015, 615};
} // namespace twips

struct SliderScale
{
    int maximum, tickInterval;
};
// Slider1 and Slider2 drive the analog outputs, Slider3 to Slider5 the PWM outputs.
constexpr std::array<SliderScale, ZD6152::OutputChannels> sliderScale{
    {{255, 16}, {255, 16}, {10000, 500}, {10000, 500}, {10000, 500}}};
constexpr int sliderSingleStep = 1;
constexpr int sliderPageStep = 5;

const QColor lightGrey(224, 224, 224);

// "Ｃｈ．１" to "Ｃｈ．６", in full-width characters.
QString channelText(int channel)
{
    return QStringLiteral("Ｃｈ．") + QChar(u'０' + channel);
}

// What a screen reader calls a channel's control: the group caption without its brackets and
// the channel, in half-width letters ("アナログ入力 Ch.1"). The caption is read from the window,
// so the two never disagree.
QString channelName(const QWidget *client, const char *captionName, int index)
{
    QString group = client->findChild<QLabel *>(QLatin1String(captionName))->text();
    group.remove(u'<').remove(u'>');
    return (group + u' ' + channelText(index + 1)).normalized(QString::NormalizationForm_KC);
}

QLabel *caption(QWidget *parent, const char *name, const QString &text, const Spot &s)
{
    QLabel *label = textLabel(parent, QLatin1String(name), text, {s.left, s.top, 0, 0});
    label->setFont(groupCaptionFont());
    label->adjustSize();
    return label;
}

void channelLabel(QWidget *parent, const char *name, int index, const Spot &s)
{
    textLabel(parent, arrayName(QLatin1StringView(name), index), channelText(index + 1),
              {s.left, s.top, 0, 0});
}

enum class Look
{
    Number, // white, single-line border, right-aligned
    State   // light grey, no border, centred
};

// designText only fixes the look in the layout: the start empties every value label.
ValueLabel *valueLabel(QWidget *parent, const char *name, int index, Look look,
                       const QString &designText, const Twips &b)
{
    auto *label = new ValueLabel(parent);
    label->setObjectName(arrayName(QLatin1StringView(name), index));
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, look == Look::Number ? QColor(Qt::white) : lightGrey);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    if (look == Look::Number) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
        label->setAlignment(Qt::AlignCenter);
    }
    label->setText(designText);
    placeTwips(label, b);
    return label;
}

} // namespace

void frmMain::buildControls()
{
    setWindowTitle(QStringLiteral("ZD6152サンプル"));
    // Fixed border with the close box, no minimize or maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    // The client area takes no focus of the operator's own; only a refresh gives it the focus.
    focusSink_ = client;
    client->setFixedSize(
        twipsRect(*this, 0, 0, twips::clientWidth, twips::clientHeight - twips::statusBarHeight)
            .size());

    caption(client, "lblAinCaption", QStringLiteral("<アナログ入力>"), twips::ainCaption);
    for (int i = 0; i < ZD6152::AinChannels; ++i) {
        channelLabel(client, "lblAinCh", i, twips::ainChannel[i]);
        lblAinVal[i] = valueLabel(client, "lblAinVal", i, Look::Number, QStringLiteral("999,999"),
                                  twips::lblAinVal[i]);
    }

    caption(client, "lblDiCaption", QStringLiteral("<接点入力>"), twips::diCaption);
    for (int i = 0; i < ZD6152::DiChannels; ++i) {
        const int left = twips::diLefts[i];
        channelLabel(client, "lblDiCh", i, {left, twips::diChannelTop});
        lblDiVal[i] =
            valueLabel(client, "lblDiVal", i, Look::State, QStringLiteral("OFF"),
                       {left, twips::lblDiValTop, twips::lblDiValWidth, twips::lblDiValHeight});
    }

    caption(client, "lblDiCntCaption", QStringLiteral("<カウンタ入力>"), twips::diCntCaption);
    for (int i = 0; i < ZD6152::DiChannels; ++i) {
        channelLabel(client, "lblDiCntCh", i, twips::diCntChannel[i]);
        lblDiCnt[i] = valueLabel(client, "lblDiCnt", i, Look::Number, QStringLiteral("999999999"),
                                 twips::lblDiCnt[i]);
    }

    caption(client, "lblDoCaption", QStringLiteral("<リレー出力>"), twips::doCaption);
    for (int i = 0; i < ZD6152::DoChannels; ++i) {
        const int left = twips::doLefts[i];
        channelLabel(client, "lblDoCh", i, {left, twips::doChannelTop});
        lblDoVal[i] =
            valueLabel(client, "lblDoVal", i, Look::State, QStringLiteral("OFF"),
                       {left, twips::lblDoValTop, twips::lblDoValWidth, twips::lblDoValHeight});
        cmdDoOn[i] =
            placedButton(client, arrayName(QLatin1StringView("cmdDoOn"), i), QStringLiteral("ＯＮ"),
                         {left, twips::cmdDoOnTop, twips::cmdDoWidth, twips::cmdDoHeight});
        cmdDoOff[i] = placedButton(
            client, arrayName(QLatin1StringView("cmdDoOff"), i), QStringLiteral("ＯＦＦ"),
            {left, twips::cmdDoOffTop, twips::cmdDoWidth, twips::cmdDoHeight});
    }

    caption(client, "lblAoutCaption", QStringLiteral("<アナログ出力>"), twips::aoutCaption);
    caption(client, "lblPwmCaption", QStringLiteral("<ＰＷＭ出力>"), twips::pwmCaption);
    for (int i = 0; i < ZD6152::OutputChannels; ++i) {
        auto *slider = new QSlider(Qt::Horizontal, client);
        slider->setObjectName(QStringLiteral("Slider%1").arg(i + 1));
        slider->setRange(0, sliderScale[i].maximum);
        slider->setSingleStep(sliderSingleStep);
        slider->setPageStep(sliderPageStep);
        slider->setTickInterval(sliderScale[i].tickInterval);
        slider->setTickPosition(QSlider::TicksBelow);
        placeTwips(slider, twips::Slider[i]);
        Slider[i] = slider;

        auto *box = new QLineEdit(client);
        box->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        placeTwips(box, twips::Text[i]);
        Text[i] = box;
    }
    for (int i = 0; i < ZD6152::AoutChannels; ++i)
        channelLabel(client, "lblAoutCh", i, twips::aoutChannel[i]);
    for (int i = 0; i < ZD6152::PwmChannels; ++i)
        channelLabel(client, "lblPwmCh", i, twips::pwmChannel[i]);

    caption(client, "lblEventCaption", QStringLiteral("<イベント受信>"), twips::eventCaption);
    Text6 = new EventBox(client);
    Text6->setObjectName(QStringLiteral("Text6"));
    Text6->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text6->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text6->setTabChangesFocus(true);
    placeTwips(Text6, twips::Text6);

    cmdGet =
        placedButton(client, QStringLiteral("cmdGet"), QStringLiteral("状態取得"), twips::cmdGet);

    // The status bar's one panel is the status line; it stretches across the whole bar and
    // clips a long text rather than widening the window.
    QStatusBar *sbrMain = statusBar();
    sbrMain->setObjectName(QStringLiteral("sbrMain"));
    sbrMain->setSizeGripEnabled(false);
    sbrMain->setFixedHeight(twipsRect(*this, 0, 0, 0, twips::statusBarHeight).height());
    sbrPanel1 = new ValueLabel(sbrMain);
    sbrPanel1->setObjectName(QStringLiteral("Panels(1)"));
    sbrPanel1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sbrMain->addWidget(sbrPanel1, 1);

    // cmdGet first, then the relay buttons pair by pair, the analog outputs, the PWM outputs
    // and the event box last.
    const std::vector<QWidget *> focusOrder{
        cmdGet,     cmdDoOn[0],  cmdDoOff[0], cmdDoOn[1], cmdDoOff[1], cmdDoOn[2], cmdDoOff[2],
        cmdDoOn[3], cmdDoOff[3], Slider[0],   Slider[1],  Text[0],     Text[1],    Slider[2],
        Slider[3],  Slider[4],   Text[2],     Text[3],    Text[4],     Text6};
    for (std::size_t i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);

    // Accessible names for the controls that have no text of their own to be read by: the
    // value labels, sliders and boxes, and the relay buttons, whose captions repeat. Nothing
    // visible changes. What the labels, boxes and the event box show is their accessible text.
    for (int i = 0; i < ZD6152::AinChannels; ++i)
        lblAinVal[i]->setAccessibleName(channelName(client, "lblAinCaption", i));
    for (int i = 0; i < ZD6152::DiChannels; ++i) {
        lblDiVal[i]->setAccessibleName(channelName(client, "lblDiCaption", i));
        lblDiCnt[i]->setAccessibleName(channelName(client, "lblDiCntCaption", i));
    }
    for (int i = 0; i < ZD6152::DoChannels; ++i) {
        const QString relay = channelName(client, "lblDoCaption", i);
        lblDoVal[i]->setAccessibleName(relay);
        cmdDoOn[i]->setAccessibleName(relay + QStringLiteral(" ON"));
        cmdDoOff[i]->setAccessibleName(relay + QStringLiteral(" OFF"));
    }
    for (int i = 0; i < ZD6152::OutputChannels; ++i) {
        const QString output = i < ZD6152::AoutChannels
                                   ? channelName(client, "lblAoutCaption", i)
                                   : channelName(client, "lblPwmCaption", i - ZD6152::AoutChannels);
        Slider[i]->setAccessibleName(output);
        Text[i]->setAccessibleName(output + QStringLiteral(" 値"));
    }
    QString events = client->findChild<QLabel *>(QStringLiteral("lblEventCaption"))->text();
    Text6->setAccessibleName(events.remove(u'<').remove(u'>'));
    sbrPanel1->setAccessibleName(QStringLiteral("ステータス"));

    // The window keeps the size of its client area, menu bar and status bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmMain::buildMenus()
{
    auto item = [](QMenu *menu, const char *name, const QString &text) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    auto menu = [this](const char *name, const QString &text) {
        QMenu *m = menuBar()->addMenu(text);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    menuBar()->setObjectName(QStringLiteral("menuBar"));

    QMenu *mnuFile = menu("mnuFile", QStringLiteral("ファイル(&F)"));
    mnuFileEnd = item(mnuFile, "mnuFileEnd", QStringLiteral("終了(&X)"));

    QMenu *mnuSetup = menu("mnuSetup", QStringLiteral("設定(&S)"));
    mnuSetupEnv = item(mnuSetup, "mnuSetupEnv", QStringLiteral("環境(&E)"));
    // Never shown: nothing in this window opens the analog range dialog.
    mnuSetupRange = item(mnuSetup, "mnuSetupRange", QStringLiteral("レンジ('&R)"));
    mnuSetupRange->setVisible(false);
    mnuSetupTimer = item(mnuSetup, "mnuSetupTimer", QStringLiteral("タイマー(&T)"));
    mnuSetupTimer->setCheckable(true);

    QMenu *mnuHelp = menu("mnuHelp", QStringLiteral("ヘルプ(&H)"));
    mnuHelpAbout = item(mnuHelp, "mnuHelpAbout", QStringLiteral("バージョン情報(&A)"));
}
