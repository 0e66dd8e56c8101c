// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window tests of the views share: a bare main window with the views' menu, and the
// docs-style screenshots saved with ZD_SCREENSHOT_DIR=<folder> in the environment.

#include "views.h"

#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

// A main window with the panel's three menus, as the views find it.
struct Host
{
    QMainWindow window;
    Views *views;

    Host()
    {
        window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"))->addAction("終了(&X)");
        window.menuBar()->addMenu(QStringLiteral("設定(&S)"))->addAction("環境(&E)");
        QMenu *help = window.menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
        help->setObjectName(QStringLiteral("mnuHelp"));
        help->addAction("バージョン情報(&A)");
        views = new Views(&window, window.menuBar());
        window.setCentralWidget(new QWidget);
        window.resize(456, 300);
    }

    QAction *item(const char *name) const
    {
        return window.findChild<QAction *>(QLatin1String(name));
    }
};

// Saves the widget as the docs' screenshot name, when ZD_SCREENSHOT_DIR names a folder.
inline void screenshot(QWidget &widget, const char *name)
{
    const QString dir = qEnvironmentVariable("ZD_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(widget.grab().save(QDir(dir).filePath(QLatin1String(name))));
}
