// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Connect line and polling period, without a window.
class TestMonitorLogic : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot ending in _data once to build the rows, then runs the slot of the same
    // name without the suffix once per row. The two names must match, or QFETCH finds no columns
    // and the test fails.
    void connectLine_data();
    void connectLine();
    void readConnectLineReadsInOrder();
    void readConnectLineStopsAtAFailure();
    void valueWithoutTextFailsTheConnectLine_data();
    void valueWithoutTextFailsTheConnectLine();
    void pollingPeriod_data();
    void pollingPeriod();
};

// The window's layout, start, menus, File > Exit, closing, and the event box.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void startState();
    void windowFrame();
    void placesFollowTheLayoutTable_data();
    void placesFollowTheLayoutTable();
    void valueLabelsLook_data();
    void valueLabelsLook();
    void sliderScales_data();
    void sliderScales();
    void tabOrderStartsAtGetStatus();
    void menus_data();
    void menus();
    void fileExitEndsTheProgramAndStopsPolling();
    void closingTheWindowEndsTheModalRun();
    void helpAboutShowsTheAboutDialogModally();
    void eachStartSettingIsPutOnItsOwn_data();
    void eachStartSettingIsPutOnItsOwn();
    void eventPortInUseStillOpensTheWindow();
    void datagramsReplaceTheEventBox();
};

// The status refresh, started by hand or by the timer: the order of its calls, how values turn
// into text, what a failure leaves on show, and the menu item that sets the period. A scripted
// unit records the calls, so a test can compare the whole list.
class TestRefresh : public QObject
{
    Q_OBJECT

private slots:
    void fullRefreshMakesTheCallsInOrder();
    void valuesAreShownConverted_data();
    void valuesAreShownConverted();
    void valuesThatCannotBeTakenFailTheRefresh_data();
    void valuesThatCannotBeTakenFailTheRefresh();
    // The argument 1 moves the sliders. With 0, 2 or -1 the boxes are still filled, but the
    // sliders stay where they were.
    void onlyExactlyOneMovesTheSliders_data();
    void onlyExactlyOneMovesTheSliders();
    void aFailureKeepsWhatWasWritten_data();
    void aFailureKeepsWhatWasWritten();
    // A value beyond a slider's range is an error just where sliders are moved. The polled refresh
    // leaves them alone, so it shows the same value in the box and reports nothing.
    void outOfRangeOutputFailsOnlyTheManualRefresh();
    void busyPointerDuringEveryCall_data();
    void busyPointerDuringEveryCall();
    void getStatusIsDisabledDuringTheManualRefresh();
    void timerItemSetsThePeriod_data();
    void timerItemSetsThePeriod();
    void timerItemPicksUpTheCurrentInterval();
    void pollingRefreshesOnEachTick();
};

// Commands that go out to the unit: relay buttons and sliders, by mouse and by keyboard. A relay
// command reads all four relays back afterwards, while a slider command sends a single call with
// no read-back.
class TestOutputs : public QObject
{
    Q_OBJECT

private slots:
    void relayCommand_data();
    void relayCommand();
    void relayFailureKeepsWhatWasWritten_data();
    void relayFailureKeepsWhatWasWritten();
    // A relay command that succeeds does not write the status line, so an error from an earlier
    // refresh stays readable.
    void relayCommandKeepsAnEarlierErrorLine();
    void relayCommandShowsTheBusyPointer();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void sliderKeys_data();
    void sliderKeys();
    void sliderDragSendsOneCommand();
    // The boxes beside the sliders show values. Text typed there, even when ended with Return,
    // reaches neither the slider nor the unit.
    void typingIntoABoxSendsNothing();
    void failedSliderCommandShowsTheErrorLine();
};

class TestSettingsChange : public QObject
{
    Q_OBJECT

private slots:
    void cancelResumesPollingAndChangesNothing();
    void okWithoutChangesReconnects();
    void timeoutComesFromTheComponent();
    void okResumesPollingWithTheNewInterval_data();
    void okResumesPollingWithTheNewInterval();
    void withPollingOffANewIntervalWaitsForTheTimerItem();
    void okKeepsTheValuesOnShow();
    void newEventPortMovesTheSocket();
    void failuresAreShownAndUnloadTheDialog_data();
    void failuresAreShownAndUnloadTheDialog();
};

// The window while a component call waits: ticks, commands, menus and datagrams.
class TestLiveWindow : public QObject
{
    Q_OBJECT

private slots:
    void tickDuringAPendingCommandIsSkipped();
    void commandsGivenMeanwhileRunAfterItInOrder();
    void secondKeyOnGetStatusCommandsNothing_data();
    void secondKeyOnGetStatusCommandsNothing();
    void focusMovedDuringARefreshStaysMoved();
    void grooveClickIsOneStep_data();
    void grooveClickIsOneStep();
    void sliderMovedDuringARefreshEndsAsSent();
    void settingsChangeMeanwhileOpensAfterIt();
    void datagramMeanwhileIsShownAtOnce();
    void menusActMeanwhile();
    void staleCommandsAreDropped();
    void windowGoingEndsItsHandlers();
    void longDatagramIsCutButCopiedWhole();
};

// What the main window hands the views behind the 表示 menu.
class TestViewsWiring : public QObject
{
    Q_OBJECT

private slots:
    void viewMenuStandsBeforeHelp();
    void eachRefreshFeedsTheTrend();
    void theDataLogTakesRefreshesAndEvents();
    void aBurstIsLoggedWhole();
    void aFailedRefreshIsAGapRow();
    void aStalledFileLeavesTheWindowLive();
};
