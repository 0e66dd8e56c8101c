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
};
