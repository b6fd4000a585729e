#pragma once

#include "app/tovrinmain.h"
#include "model/Model.h"
#include "pages/Tutorial.h"
#include "platform/devices/DesktopAdsSdk.h"
#include "platform/devices/QtGeolocation.h"
#include "platform/io/Config.h"
#include "platform/io/Http.h"
#include "platform/io/Storage.h"
#include "platform/scene/Stage.h"
#include "support/PhotoRig.h"
#include "support/Screens.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>

// The whole app in the test's process, on virtual time, talking real HTTP to our servers.
struct LiveApp {
    explicit LiveApp(const QString& servicesIni, const QString& dataDir = {})
        : config(overlaid(servicesIni)), storage(clock, dataDir.isEmpty() ? dir.path() : dataDir) {
        Model::discardInstance();
        app = new tovrinmain(stage,
                             AppServices{config, storage, http, ads, geolocation, photo.devices()},
                             QSize(480, 800));
        screens(app).tutorial->skipFnct(); // as a user who has seen it
    }
    ~LiveApp() { Model::discardInstance(); }

    static platform::Config overlaid(const QString& ini) {
        platform::Config c = platform::Config::app();
        c.overlayText(ini);
        return c;
    }

    // Lets the network and virtual time run until the condition holds; false if it never does.
    // Virtual time stops at the budget, but replies still in flight are waited for (up to 30 s
    // of real time): on a loaded machine the loopback can be slower than the virtual clock.
    bool runUntil(const std::function<bool()>& done, qint64 virtualMs = 120000) {
        QElapsedTimer real;
        real.start();
        for (qint64 t = 0; real.elapsed() < 30000;) {
            if (done())
                return true;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            // Past the budget, work posted for "now" (storage reads, for one) still runs.
            const qint64 step = t < virtualMs ? 20 : 0;
            clock.advance(step);
            t += step;
        }
        return done();
    }

    QTemporaryDir dir;
    platform::Config config;
    platform::VirtualClock clock;
    platform::Storage storage;
    // Generous on the virtual clock: time races ahead of the loopback replies here.
    platform::Http http{clock, 3600 * 1000, 8 << 20};
    platform::DesktopAdsSdk ads;
    platform::QtGeolocation geolocation{config.value("location", "nmea")};
    PhotoRig photo{dir.path(), clock};
    platform::Stage stage{clock};
    tovrinmain* app;
};
