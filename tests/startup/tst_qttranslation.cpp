// SPDX-License-Identifier: GPL-3.0-or-later
#include "qttranslation.h"
#include "tst_startup.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

void TestQtTranslation::initTestCase()
{
    QVERIFY(installQtJapanese(*qApp));
}

// Qt's standard texts as the panel shows them: a text box's context menu and a message box's
// buttons.
void TestQtTranslation::standardTextsReadInJapanese_data()
{
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("japanese");

    QTest::newRow("context menu: Copy") << "&Copy"
                                        << "コピー(&C)";
    QTest::newRow("context menu: Paste") << "&Paste"
                                         << "貼り付け(&P)";
    QTest::newRow("context menu: Undo") << "&Undo"
                                        << "元に戻す(&U)";
    QTest::newRow("button: Cancel") << "Cancel"
                                    << "キャンセル";
}

void TestQtTranslation::standardTextsReadInJapanese()
{
    QFETCH(QString, english);
    QFETCH(QString, japanese);
    QLineEdit box;
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QStringList texts{buttons.button(QDialogButtonBox::Cancel)->text()};
    for (const QAction *action : menu->actions())
        texts << action->text().section(u'\t', 0, 0);
    QVERIFY2(!texts.contains(english), qPrintable(texts.join(u' ')));
    QVERIFY2(texts.contains(japanese), qPrintable(texts.join(u' ')));
}
