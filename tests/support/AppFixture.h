#pragma once

#include "app/tovrinmain.h"
#include "model/Model.h"
#include "platform/Config.h"
#include "platform/Http.h"
#include "platform/Stage.h"
#include "platform/Storage.h"

#include <QTemporaryDir>

#include <memory>

// The whole controller on virtual time, with a fresh model and an empty private folder.
struct AppFixture {
    explicit AppFixture(QSize screen = {480, 800},
                        QDateTime now = QDateTime(QDate(2026, 12, 23), QTime(10, 10, 30))) {
        Model::discardInstance();
        clock.setLocalTime(now);
        app = new tovrinmain(stage, AppServices{platform::Config::app(), storage, http}, screen);
    }
    ~AppFixture() { Model::discardInstance(); }

    QTemporaryDir dir;
    platform::VirtualClock clock;
    platform::Storage storage{clock, dir.path()};
    platform::Http http{clock, 15000, 1 << 20};
    platform::Stage stage{clock};
    tovrinmain* app; // owned by the stage
};
