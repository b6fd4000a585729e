#pragma once

#include "app/tovrinmain.h"
#include "model/Model.h"
#include "pages/Tutorial.h"
#include "platform/io/Config.h"
#include "platform/io/Storage.h"
#include "platform/scene/Stage.h"
#include "server/Php_comm.h"
#include "support/FakeGeolocation.h"
#include "support/FakeHttp.h"
#include "support/PhotoRig.h"
#include "support/RecordingAdsSdk.h"
#include "support/Screens.h"

#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// The whole controller on virtual time, with a fresh model, an empty private folder and an
// HTTP client that the test answers. settings: lines of the settings file laid over the
// built-in ones, for this app only.
struct AppFixture {
    explicit AppFixture(QSize screen = {480, 800},
                        QDateTime now = QDateTime(QDate(2026, 12, 23), QTime(10, 10, 30)),
                        const QString& settings = {}) {
        Model::discardInstance();
        clock.setLocalTime(now);
        if (!settings.isEmpty())
            config.overlayText(settings);
        app = new tovrinmain(
            stage, AppServices{config, storage, http, ads, geolocation, photo.devices()}, screen);
        // A first run starts the tutorial over everything; the tests act as a user who has
        // skipped it (the tutorial's own tests replay it).
        screens(app).tutorial->skipFnct();
    }
    ~AppFixture() { Model::discardInstance(); }

    // A read of the latest readings, answered by the maker server with this JSON text.
    void readReply(const QString& json) {
        screens(app).php_comm->getTheData();
        http.answerLast(true, "myJson=" + QUrl::toPercentEncoding(json));
    }

    QTemporaryDir dir;
    platform::Config config = platform::Config::app();
    platform::VirtualClock clock;
    platform::Storage storage{clock, dir.path()};
    FakeHttp http{clock}; // no request leaves the test; each waits for an answer by hand
    RecordingAdsSdk ads;
    FakeGeolocation geolocation;
    PhotoRig photo{dir.path(), clock};
    platform::Stage stage{clock};
    tovrinmain* app; // owned by the stage
};
