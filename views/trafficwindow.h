// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The traffic view: a non-modal list of the last exchanges with the unit. It stays at the
// newest line while it is scrolled to the bottom. The selected lines can be copied (Ctrl+C or
// the button), and all lines saved as UTF-8 text.

#include <QWidget>

class QTableView;
class TrafficModel;

class TrafficWindow final : public QWidget
{
    Q_OBJECT

public:
    TrafficWindow(TrafficModel &model, QWidget *parent = nullptr);

    // The selected lines, or all of them when nothing is selected, one per line.
    QString selectedText() const;
    QString allText() const;
    // Throws Failure when the file cannot be written.
    void saveText(const QString &path) const;

    QTableView *table() const { return table_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void copy();
    void chooseFile();
    void rowsInserted();

    TrafficModel &model_;
    QTableView *table_;
    bool atBottom_ = true;
};
