/*
 * Runs the refresh indicator and the loading rings on the fixture's virtual clock, so each
 * animation is sampled at an exact millisecond. Every test builds a HomeFixture first, because the
 * widgets hang on its root and its clock moves their tweens. The two widgets stop differently:
 * stoppa lets the running turn finish so the picture ends upright, while stopTween freezes the
 * rings at their current angles.
 */
#include "HomeFixture.h"

#include "home/Loading.h"
#include "model/LangText.h"
#include "platform/controls/Picture.h"
#include "platform/controls/TextField.h"
#include "widgets/UpdateData.h"

#include <gtest/gtest.h>

TEST(RefreshIndicator, SitsAboveTheListAndTakesTheLanguage) {
    HomeFixture f;
    UpdateData u(f.root);
    EXPECT_EQ(u.y(), -76);
    EXPECT_EQ(u.updateTheData->text(), "Update the data");
    Model::instance().currLang = "ru";
    u.setLang(LangText::currentNode());
    EXPECT_EQ(u.updateTheData->text(), QString::fromUtf8("Обновить данные"));
}

// One turn lasts 800 ms, so at 400 ms the ease gives 1 - 0.5 * 0.5 = 0.75 of 360, which is 270.
// The stop falls at 1200 ms, halfway through the second turn, which must still run to 1600 ms.
TEST(RefreshIndicator, TurnsInWholeTurnsAndStopsUpright) {
    HomeFixture f;
    UpdateData u(f.root);
    u.aggiorna();
    f.clock.advance(400);
    // Quadratic ease-out: three quarters of the way at half time.
    EXPECT_NEAR(u.refreshEL->rotation(), 270, 1);
    f.clock.advance(800);
    EXPECT_TRUE(u.refreshEL->tweening(platform::Clip::Prop::Rotation)); // second turn
    u.stoppa();
    f.clock.advance(399);
    EXPECT_TRUE(u.refreshEL->tweening(platform::Clip::Prop::Rotation));
    f.clock.advance(1);
    EXPECT_FALSE(u.refreshEL->tweening(platform::Clip::Prop::Rotation));
    // The angle may rest on a whole multiple of 360 and not on 0, so only the remainder is
    // compared.
    EXPECT_EQ(std::fmod(u.refreshEL->rotation(), 360), 0);
    f.clock.advance(2000);
    EXPECT_EQ(std::fmod(u.refreshEL->rotation(), 360), 0);
}

TEST(RefreshIndicator, StoppedEarlyTheTurnStillCompletes) {
    HomeFixture f;
    UpdateData u(f.root);
    u.aggiorna();
    f.clock.advance(200);
    u.stoppa();
    f.clock.advance(599);
    EXPECT_GT(u.refreshEL->rotation(), 300);
    f.clock.advance(1);
    EXPECT_FALSE(u.refreshEL->tweening(platform::Clip::Prop::Rotation));
    EXPECT_EQ(std::fmod(u.refreshEL->rotation(), 360), 0);
}

// At 500 ms the first turn stands at (1 - 0.375 * 0.375) * 360, about 309. The second start drops
// that progress, so the stopped turn ends 800 ms after the restart, not after the first start.
TEST(RefreshIndicator, AnotherStartRestartsTheTurnFromZero) {
    HomeFixture f;
    UpdateData u(f.root);
    u.aggiorna();
    f.clock.advance(500);
    EXPECT_GT(u.refreshEL->rotation(), 300);
    u.aggiorna();
    EXPECT_EQ(u.refreshEL->rotation(), 0);
    u.stoppa();
    f.clock.advance(799);
    EXPECT_TRUE(u.refreshEL->tweening(platform::Clip::Prop::Rotation));
    f.clock.advance(1);
    EXPECT_FALSE(u.refreshEL->tweening(platform::Clip::Prop::Rotation));
}

// The expected angles give turns of 2.8 s for c0, 4 s for c1, 5.8 s for c2 and 9 s for c3, with c1
// and c3 turning the negative way.
TEST(Spinner, FourRingsAtTheirOwnSpeedsUntilStopped) {
    HomeFixture f;
    Loading l(f.root);
    l.startTween();
    f.clock.advance(1400);
    EXPECT_NEAR(l.c0->rotation(), 180, 0.5);
    EXPECT_NEAR(l.c1->rotation(), -126, 0.5);
    EXPECT_NEAR(l.c2->rotation(), 1400 / 5800.0 * 360, 0.5);
    EXPECT_NEAR(l.c3->rotation(), -56, 0.5);
    f.clock.advance(2100); // c0 is 0.7 s into its second turn
    EXPECT_NEAR(l.c0->rotation(), 90, 0.5);
    EXPECT_NEAR(l.c1->rotation(), -315, 0.5);

    l.stopTween();
    const double angles[] = {l.c0->rotation(), l.c1->rotation(), l.c2->rotation(),
                             l.c3->rotation()};
    f.clock.advance(10000);
    EXPECT_EQ(l.c0->rotation(), angles[0]);
    EXPECT_EQ(l.c1->rotation(), angles[1]);
    EXPECT_EQ(l.c2->rotation(), angles[2]);
    EXPECT_EQ(l.c3->rotation(), angles[3]);

    // A start after a stop does not resume from the frozen angles.
    l.startTween();
    for (platform::Picture* ring : {l.c0, l.c1, l.c2, l.c3})
        EXPECT_EQ(ring->rotation(), 0);
    f.clock.advance(700);
    EXPECT_NEAR(l.c0->rotation(), 90, 0.5);
}
