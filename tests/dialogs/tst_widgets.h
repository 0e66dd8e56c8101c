// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Declares the Qt Test classes that the test program runs. Qt Test calls the private slots by
// itself: a slot ending in _data supplies the rows for the slot named without that ending, and
// init and cleanup run around each test function.
class TestFrmAbout : public QObject
{
    Q_OBJECT

private slots:
    void loadFillsTheTexts();
    void layoutAndKeyboard();
    void endsTheModalShow_data();
    void endsTheModalShow();
    void noToolOpensTheMessageAndReturns();
    void eachPressStartsTheTool();
};

class TestFrmSetRange : public QObject
{
    Q_OBJECT

private slots:
    void newDialogHoldsZeros();
    void loadFillsEveryRow();
    void focusOrderIsRowByRow();
    void okStoresTheCodes_data();
    void okStoresTheCodes();
    void untickDisablesTickRestores();
    void cancelKeepsTheCodes_data();
    void cancelKeepsTheCodes();
    void keysOnListAndCheckBox_data();
    void keysOnListAndCheckBox();
    void shownAgainKeepsTheChoices();
};

class TestToolPathKeyStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answersTheFirstRouteOnly();
    void prefersTheFirstCandidate();
    void noToolOnThePath();
    void startsTheToolWithoutArguments();
    void plainFileTest();

private:
    // PATH as init() found it, kept as raw bytes for cleanup() to put back.
    QByteArray savedPath_;
};
