// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class TestFrmSetEnv : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheCallersValues();
    void badBoxKeepsTheDialogOpen_data();
    void badBoxKeepsTheDialogOpen();
    void okDeliversConvertedValues_data();
    void okDeliversConvertedValues();
    void cancelKeepsTheCallersValues_data();
    void cancelKeepsTheCallersValues();
    void enterActsAsOk();
    void tabOrderPutsTheEventPortAfterTheButtons();
};

class TestMain : public QObject
{
    Q_OBJECT

private slots:
    void cancelRunsNoMainWindow();
    void okStoresTheDialogsValues();
    void startValuesFillTheBoxes();
};

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void logOptionNamesTheDataLog();
    void initTestCase();
    void optionsFillTheStartValues_data();
    void optionsFillTheStartValues();
    void refusedValuesNameTheOption_data();
    void refusedValuesNameTheOption();
    void qtOptionsAreLeftToQt_data();
    void qtOptionsAreLeftToQt();
    void helpAndVersion_data();
    void helpAndVersion();
    void helpListsEveryOption();
    void programExits_data();
    void programExits();
};

class TestQtTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standardTextsReadInJapanese_data();
    void standardTextsReadInJapanese();
};
