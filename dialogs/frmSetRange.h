// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The analog range dialog: for each of eight analog input channels a range, a rate and whether
// it is measured. The caller shows it modally, reads mFlgStatus and, after OK, the eight codes,
// and then deletes it; the dialog only hides itself and fills its lists once, on first show, so
// a dialog shown again keeps the operator's last choices. A channel that is not measured gets
// the code RangeNotMeasured (-1). Esc and the close box act as Cancel.

#include <array>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

class frmSetRange final : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Channels = 8;

    explicit frmSetRange(QWidget *parent = nullptr);

    qint32 mAi1ch_Range = 0;
    qint32 mAi2ch_Range = 0;
    qint32 mAi3ch_Range = 0;
    qint32 mAi4ch_Range = 0;
    qint32 mAi5ch_Range = 0;
    qint32 mAi6ch_Range = 0;
    qint32 mAi7ch_Range = 0;
    qint32 mAi8ch_Range = 0;
    qint16 mFlgStatus = 0; // -1 after OK, 0 after Cancel

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void chkMeasure_Click(int Index);
    void cmdOk_Click();
    void cmdCansel_Click();

    std::array<QComboBox *, Channels> cboRange;
    std::array<QComboBox *, Channels> cboRate;
    std::array<QCheckBox *, Channels> chkMeasure;
    QPushButton *cmdOk;
    QPushButton *cmdCansel;
    bool loaded_ = false;
};
