#include "platform/drawing/Fonts.h"

#include <QApplication>
#include <gtest/gtest.h>

// Widgets, fonts and pixmaps need an application object; the offscreen platform needs no display.
// The fonts are found as the app finds them.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::Fonts::configure();
    QApplication app(argc, argv);
    platform::Fonts::load();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
