// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every test program under a QApplication on the offscreen platform, with the main
// window's design font, so widget tests need no display.
#include "graphs/DesignFont.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KorvexTest"));
    korvex::InstallDesignFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
