#pragma once

#include "app/tovrinmain.h"
#include "model/Model.h"
#include "platform/Config.h"
#include "platform/Http.h"
#include "platform/Stage.h"
#include "platform/Storage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>

// The whole app in the test's process, on virtual time, talking real HTTP to our servers.
struct LiveApp {
    explicit LiveApp(const QString& servicesIni, const QString& dataDir = {})
        : config(platform::Config::app()), storage(clock, dataDir.isEmpty() ? dir.path() : dataDir) {
        config.overlayText(servicesIni);
        Model::discardInstance();
        app = new tovrinmain(stage, AppServices{config, storage, http}, QSize(480, 800));
    }
    ~LiveApp() { Model::discardInstance(); }

    // Lets the network and virtual time run until the condition holds; false if it never does.
    bool runUntil(const std::function<bool()>& done, qint64 virtualMs = 120000) {
        QElapsedTimer real;
        real.start();
        for (qint64 t = 0; t <= virtualMs && real.elapsed() < 30000; t += 20) {
            if (done()) return true;
            // Let the loopback replies arrive before virtual time moves on.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            clock.advance(20);
        }
        return done();
    }

    QTemporaryDir dir;
    platform::Config config;
    platform::VirtualClock clock;
    platform::Storage storage;
    // Generous on the virtual clock: time races ahead of the loopback replies here.
    platform::Http http{clock, 3600 * 1000, 8 << 20};
    platform::Stage stage{clock};
    tovrinmain* app;
};
