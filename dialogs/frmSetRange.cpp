// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmSetRange.h"

#include "controls.h"
#include "rangecode.h"
#include "twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Builds the dialog's eight channel rows and turns the operator's choices into one code per
// channel. The constructor creates the widgets with empty lists; the first showEvent runs
// Form_Load, which fills them and sets the defaults. OK writes the codes into the public fields,
// while Cancel, Esc and the close box meet in cmdCansel_Click and leave those fields as they were.
constexpr int RowStep = 360; // twips from one channel row to the next

// Maps a row index to its result field, row 0 to mAi1ch_Range, so the order here must follow the
// rows.
constexpr std::array<qint32 frmSetRange::*, frmSetRange::Channels> codeOfChannel{
    &frmSetRange::mAi1ch_Range, &frmSetRange::mAi2ch_Range, &frmSetRange::mAi3ch_Range,
    &frmSetRange::mAi4ch_Range, &frmSetRange::mAi5ch_Range, &frmSetRange::mAi6ch_Range,
    &frmSetRange::mAi7ch_Range, &frmSetRange::mAi8ch_Range};

QComboBox *list(QWidget *parent, const QString &name, int left, int top, int width)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    placeTwips(c, {left, top, width, 300});
    return c;
}

// Stores each value as item data, which cmdOk_Click reads back through currentData.
void fill(QComboBox *list, const QList<RangeItem> &items, int selected)
{
    list->clear();
    for (const RangeItem &item : items)
        list->addItem(item.text, item.value);
    list->setCurrentIndex(selected);
}

} // namespace

frmSetRange::frmSetRange(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSetRange"));
    setWindowTitle(QStringLiteral("アナログ・レンジ設定"));
    setFixedSize(twipsRect(*this, 0, 0, 5055, 4110).size());

    textLabel(this, QStringLiteral("Label1"), QStringLiteral("レンジ"), {840, 240, 540, 180});
    textLabel(this, QStringLiteral("Label2"), QStringLiteral("レート"), {2820, 240, 540, 180});
    textLabel(this, QStringLiteral("Label3"), QStringLiteral("計測有無"), {4080, 240, 720, 180});

    const QString digits = QStringLiteral("１２３４５６７８");
    QWidget *previous = nullptr;
    for (int i = 0; i < Channels; ++i) {
        const int top = 480 + RowStep * i;
        textLabel(this, arrayName(QLatin1StringView("lblCh"), i),
                  QStringLiteral("Ｃｈ．") + digits[i], {300, top + 60, 480, 180});
        cboRange[i] = list(this, arrayName(QLatin1StringView("cboRange"), i), 840, top, 1815);
        cboRate[i] = list(this, arrayName(QLatin1StringView("cboRate"), i), 2760, top, 1275);
        chkMeasure[i] = new QCheckBox(this);
        chkMeasure[i]->setObjectName(arrayName(QLatin1StringView("chkMeasure"), i));
        placeTwips(chkMeasure[i], {4140, top, 195, 315});

        // Chains the tab order through the row and on to the next one; the first widget has no
        // predecessor, hence the null test.
        for (QWidget *next :
             {static_cast<QWidget *>(cboRange[i]), static_cast<QWidget *>(cboRate[i]),
              static_cast<QWidget *>(chkMeasure[i])}) {
            if (previous)
                setTabOrder(previous, next);
            previous = next;
        }
        // clicked fires for the operator's action but not for setChecked, so Form_Load has to call
        // the handler itself.
        connect(chkMeasure[i], &QCheckBox::clicked, this, [this, i] { chkMeasure_Click(i); });
    }

    // A screen reader names each row's check box by the row's channel and the column's caption
    // ("Ch.1 計測有無"), in half-width letters; nothing visible changes. (Qt on Linux speaks a
    // drop-down list by its current item, whatever its accessible name.)
    const QString measure = findChild<QLabel *>(QStringLiteral("Label3"))
                                ->text()
                                .normalized(QString::NormalizationForm_KC);
    // The labels are found by object name, so a name changed above must change here too, or
    // findChild returns null.
    for (int i = 0; i < Channels; ++i) {
        const QString channel = findChild<QLabel *>(arrayName(QLatin1StringView("lblCh"), i))
                                    ->text()
                                    .normalized(QString::NormalizationForm_KC);
        chkMeasure[i]->setAccessibleName(channel + u' ' + measure);
    }

    cmdOk = new QPushButton(QStringLiteral("O K"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    placeTwips(cmdOk, {3000, 3660, 915, 315});
    cmdOk->setDefault(true);
    cmdCansel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCansel->setObjectName(QStringLiteral("cmdCansel"));
    placeTwips(cmdCansel, {4020, 3660, 915, 315});
    setTabOrder(previous, cmdOk);
    setTabOrder(cmdOk, cmdCansel);

    connect(cmdOk, &QPushButton::clicked, this, &frmSetRange::cmdOk_Click);
    connect(cmdCansel, &QPushButton::clicked, this, &frmSetRange::cmdCansel_Click);
}

void frmSetRange::showEvent(QShowEvent *event)
{
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmSetRange::Form_Load()
{
    // Both default items have the value 0, so OK without any change gives code 0 for all channels.
    for (int i = 0; i < Channels; ++i) {
        fill(cboRange[i], rangeItems(), DefaultRangeIndex);
        fill(cboRate[i], rateItems(), DefaultRateIndex);
        chkMeasure[i]->setChecked(true);
        chkMeasure_Click(i);
    }
    cboRange[0]->setFocus();
}

void frmSetRange::chkMeasure_Click(int Index)
{
    // A disabled list keeps its selection, so checking the box again brings the earlier choice
    // back.
    const bool measured = chkMeasure[Index]->isChecked();
    cboRange[Index]->setEnabled(measured);
    cboRate[Index]->setEnabled(measured);
}

void frmSetRange::cmdOk_Click()
{
    // For example, the second range (1) at 30.0 Hz (0x400) is stored as 0x401, and an unchecked
    // row as -1 whatever its lists hold.
    for (int i = 0; i < Channels; ++i)
        this->*codeOfChannel[i] =
            rangeCode(chkMeasure[i]->isChecked(), cboRange[i]->currentData().toInt(),
                      cboRate[i]->currentData().toInt());
    mFlgStatus = -1;
    QDialog::accept();
}

void frmSetRange::cmdCansel_Click()
{
    mFlgStatus = 0;
    // The base class is named because a plain reject() would call the override below, which calls
    // back here without end.
    QDialog::reject();
}

// QDialog sends Esc and the close box here; going through the Cancel handler resets an mFlgStatus
// left at -1 by an earlier OK.
void frmSetRange::reject()
{
    cmdCansel_Click();
}
