#pragma once

#include "model/Model.h"
#include "platform/devices/Vibrator.h"
#include "platform/drawing/Fonts.h"
#include "platform/scene/Stage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

// A stage on virtual time with a root clip, a fresh model holding the embedded language pack,
// and a log of the named events that reach the root.
struct HomeFixture {
    HomeFixture() {
        Model::discardInstance();
        platform::Fonts::load();
        QFile pack(QStringLiteral(":/lang/bvt_lang_pack.xml"));
        if (pack.open(QIODevice::ReadOnly))
            Model::instance().localLangPack.setContent(pack.readAll());
        else
            ADD_FAILURE() << "the embedded language pack is missing";
        platform::Vibrator::device().clearHistory();
    }
    ~HomeFixture() {
        delete root;
        Model::discardInstance();
    }

    // Records every occurrence of these events at the root, in order.
    void record(const QStringList& names) {
        for (const QString& n : names)
            root->on(n, {this, n.toUtf8()}, [this](platform::Event& e) { events << e.name; });
    }
    void tap(QPointF stagePos) {
        stage.press(stagePos);
        stage.release(stagePos);
    }
    const std::vector<int>& vibrations() const { return platform::Vibrator::device().history(); }

    platform::VirtualClock clock;
    platform::Stage stage{clock};
    platform::Clip* root = new platform::Clip(stage, QStringLiteral("root"));
    QStringList events;
};
