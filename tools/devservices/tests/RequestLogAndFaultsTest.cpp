/*
 * Covers two helpers of the server: a bounded request log that hides key values, and an injector
 * that makes a set number of requests misbehave or holds them open. The log is tested through its
 * text, the injector through the modes it hands out. Holding blocks the caller, so that test needs
 * a second thread.
 */
#include "FaultInjector.h"
#include "RequestLog.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(RequestLog, MasksKeyValuesWhateverTheirCaseOrEncoding) {
    struct Case {
        const char* target;
        const char* masked;
    };
    // Names are compared decoded and without regard to case, yet written back as they came: %49 is
    // I, so APP%49D is a key name. Whole names count, so keys and monkey stay visible. In the
    // sixth row %3D is part of the value of q and starts no new parameter. An empty value has
    // nothing to hide and stays empty.
    const Case cases[] = {
        {"/free/v1/weather.ashx?q=Milan&key=abc123", "/free/v1/weather.ashx?q=Milan&key=****"},
        {"/data/2.5/forecast?q=Milan&APPID=s3cret&mode=xml",
         "/data/2.5/forecast?q=Milan&APPID=****&mode=xml"},
        {"/x?appid=a&ApiKey=b&api_key=c", "/x?appid=****&ApiKey=****&api_key=****"},
        {"/x?APP%49D=s3cret", "/x?APP%49D=****"},
        {"/x?key=", "/x?key="},
        {"/x?keys=1&monkey=2&q=key%3Dabc", "/x?keys=1&monkey=2&q=key%3Dabc"},
        {"/x?key", "/x?key"},
        {"/plain/path", "/plain/path"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RequestLog::masked(c.target), c.masked) << c.target;
}

TEST(RequestLog, KeepsTheLatestLinesUpToItsCapacity) {
    RequestLog log(3);
    for (int i = 1; i <= 5; ++i)
        log.record("GET", "/r?i=" + std::to_string(i) + "&key=k");
    // Of five lines the oldest two have gone, and the keys are masked in what remains.
    EXPECT_EQ(log.text(), "GET /r?i=3&key=****\nGET /r?i=4&key=****\nGET /r?i=5&key=****\n");
    log.record("GET", std::string(5000, 'a'));
    EXPECT_LE(log.text().size(), 3 * 2100u);
    log.clear();
    EXPECT_EQ(log.text(), "");
}

TEST(FaultInjector, ArmedFaultsAreUsedUpOneRequestAtATime) {
    FaultInjector faults(std::chrono::minutes(10), 4);
    faults.arm(FaultMode::Fail, 2);
    EXPECT_EQ(faults.describe(), "mode=fail remaining=2 held=0");
    EXPECT_EQ(faults.take(), FaultMode::Fail);
    EXPECT_EQ(faults.take(), FaultMode::Fail);
    EXPECT_EQ(faults.take(), FaultMode::None);
    EXPECT_EQ(faults.describe(), "mode=none remaining=0 held=0");

    faults.arm(FaultMode::Garbage, 3);
    faults.arm(FaultMode::Hang, 1); // replaces
    EXPECT_EQ(faults.take(), FaultMode::Hang);
    EXPECT_EQ(faults.take(), FaultMode::None);
    // Arming for zero requests leaves nothing armed.
    faults.arm(FaultMode::Fail, 0);
    EXPECT_EQ(faults.take(), FaultMode::None);
    faults.arm(FaultMode::Fail, 5);
    faults.clear();
    EXPECT_EQ(faults.take(), FaultMode::None);

    EXPECT_EQ(FaultInjector::modeNamed("garbage"), FaultMode::Garbage);
    EXPECT_EQ(FaultInjector::modeNamed("none"), FaultMode::None);
    EXPECT_EQ(FaultInjector::modeNamed("explode"), std::nullopt);
}

TEST(FaultInjector, HeldRequestsGoWhenClearedAndNoneIsHeldAfterShutdown) {
    FaultInjector faults(std::chrono::minutes(10), 1);
    std::thread held([&] { EXPECT_TRUE(faults.hold()); });
    // Waits until the thread occupies the one place. Without this the call below could take it
    // first and block this thread instead of being refused.
    while (faults.held() == 0)
        std::this_thread::yield();
    EXPECT_FALSE(faults.hold()); // the one place is taken: refused at once
    // Clearing wakes the held thread, whose hold then returns true; join makes sure it has left
    // before the count is read.
    faults.clear();
    held.join();
    EXPECT_EQ(faults.held(), 0);
    faults.shutdown();
    EXPECT_FALSE(faults.hold());
}

} // namespace
