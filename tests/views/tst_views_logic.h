// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// The trend's ring buffer, the breaking and thinning of its lines, the columns kept between
// redraws, the pixels the lines light, the axes' ranges and ticks, the colours and the shown
// time range.
class TestTrend : public QObject
{
    Q_OBJECT

private slots:
    void keepsOrderAndBound();
    void fullDayStaysAtCapacity();
    void failedRefreshLeavesOneGap();
    void linesBreakAtGapsAndKeepExtremes();
    void samplesJoinOnlyWhereNoneIsMissing_data();
    void samplesJoinOnlyWhereNoneIsMissing();
    void channelsAreBuiltInOnePass();
    void keptColumnsEqualAFullRebuild();
    void thinnedLinesLightTheSamePixels();
    void linesArePixelRuns_data();
    void linesArePixelRuns();
    void timeTicksFallOnRoundTimes_data();
    void timeTicksFallOnRoundTimes();
    void valueRangeFitsWithAMargin_data();
    void valueRangeFitsWithAMargin();
    void paletteHasNoRepeats();
    void stepsHoldUntilTheNextSample();
    void spanZoomAndPan_data();
    void spanZoomAndPan();
};

// The CSV rows, read back by a strict RFC 4180 reader, and the log file.
class TestDataLog : public QObject
{
    Q_OBJECT

private slots:
    void strictReaderRefusesBadText_data();
    void strictReaderRefusesBadText();
    void rowsParseBack_data();
    void rowsParseBack();
    void textsComeBackEscaped_data();
    void textsComeBackEscaped();
    void timeIsIsoLocalWithMillisecondsAndOffset();
    void appendKeepsTheFileAndWritesTheHeaderOnce();
    void filesThatAreNotLogsAreRefused_data();
    void filesThatAreNotLogsAreRefused();
    void earlierFormStartsANewFileBeside();
    void onlyRegularFilesAreLogged_data();
    void onlyRegularFilesAreLogged();
    void aFloodIsCountedWhereItWasDropped();
    void aMovedFileIsFollowed_data();
    void aMovedFileIsFollowed();
    void aRemovedFolderStopsTheLog();
    void diskFullMidRowKeepsEarlierRows();
};

// A data log read into a trend history: joins, breaks, events, a log larger than the history,
// the faults the reader refuses, and a reading stopped.
class TestLogTrend : public QObject
{
    Q_OBJECT

private slots:
    void samplesJoinAsTheLogShows_data();
    void samplesJoinAsTheLogShows();
    void eventsKeepTheirTimeAndText();
    void aLargeLogKeepsItsNewestRows();
    void badLogsSayWhere_data();
    void badLogsSayWhere();
    void stopEndsTheReading();
};

// The traffic lines, their header, their history and their counts.
class TestTraffic : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void keepsTheLastExchanges();
    void headerNamesTheColumns();
    void countsEqualWhatWasFed();
};
