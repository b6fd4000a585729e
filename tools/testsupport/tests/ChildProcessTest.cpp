// The launcher against small shell scripts: exit statuses, output far beyond a pipe's buffer,
// the start-up line of a server, and the environment a child sees.
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using testsupport::ChildProcess;
using testsupport::ExitStatus;
using namespace std::chrono_literals;

namespace {

// `sh -c script`; `exec` in front of a last long command keeps the shell from leaving a
// grandchild behind on our pipes.
struct Shell : ChildProcess {
    // The whole script travels as one argument after `-c`, so quotes, `;` and redirections are
    // read by sh and not by the launcher. A script may end in a long sleep without any cleanup in
    // the test, since the base destructor kills and reaps what still runs.
    explicit Shell(const std::string& script, const Environment& environment = {})
        : ChildProcess("/bin/sh", {"-c", script}, environment) {}
};

// `$$` is the shell's own pid, so the two kill scripts end the direct child by a signal, and the
// status must carry the signal number rather than an exit code.
TEST(ChildProcess, ReportsHowTheChildEnded) {
    const struct {
        const char* script;
        ExitStatus status;
    } cases[] = {
        {"exit 0", ExitStatus::exited(0)},
        {"exit 7", ExitStatus::exited(7)},
        {"kill -KILL $$", ExitStatus::signalled(SIGKILL)},
        {"kill -TERM $$", ExitStatus::signalled(SIGTERM)},
    };
    for (const auto& c : cases) {
        Shell child(c.script);
        EXPECT_EQ(child.wait(), c.status) << c.script;
        // Once reaped the status stays, and a signal goes nowhere.
        child.signal(SIGKILL);
        EXPECT_EQ(child.wait(), c.status) << c.script;
    }

    Shell sleeper("exec sleep 30");
    // A wait that times out must not reap the child: the same object is signalled and waited for
    // again below. Because of `exec`, the pid belongs to sleep itself, so SIGINT ends it directly.
    EXPECT_EQ(sleeper.wait(50ms), ExitStatus::stillRunning());
    sleeper.signal(SIGINT);
    EXPECT_EQ(sleeper.wait(), ExitStatus::signalled(SIGINT));
}

TEST(ChildProcess, ChildWritingMoreThanAPipeHoldsNeverBlocks) {
    // Standard error is filled first and nothing is read before wait(). If either pipe were left
    // undrained, `head` would block, `exit 3` would never be reached and the wait would give
    // StillRunning after 20 s.
    Shell child("head -c 500000 /dev/zero >&2; head -c 300000 /dev/zero; echo end; exit 3");
    ASSERT_EQ(child.wait(20s), ExitStatus::exited(3));
    // The output is all NUL bytes, so this holds only if the capture goes by length and never
    // treats the data as a C string.
    EXPECT_EQ(child.standardError(), std::string(500000, '\0'));
    EXPECT_EQ(child.standardOutput(), std::string(300000, '\0') + "end\n");
}

TEST(ChildProcess, TakesThePortOnlyFromAWholeListeningLine) {
    const struct {
        const char* script;
        // 0 means that no port was accepted. 65535 is the highest valid port, so 70000 is refused
        // although it is all digits.
        int port;
    } cases[] = {
        {"echo 'listening on 4242'; exec sleep 30", 4242},
        {"printf 'listening on 65535\\nmore\\n'", 65535},
        {"echo 'listening on 70000'", 0},
        {"echo 'listening on 42x'", 0},
        {"echo 'listening on '", 0},
        {"echo hello; echo 'listening on 4242'", 0},
        {"printf 'listening on 4242'", 0}, // the line never ends
        {"exit 1", 0},
    };
    for (const auto& c : cases) {
        Shell child(c.script);
        EXPECT_EQ(child.waitUntilListening(10s), c.port) << c.script;
    }
}

TEST(ChildProcess, StopsWaitingForOutputWhenTheTimeRunsOutOrTheOutputEnds) {
    Shell quiet("exec sleep 30");
    // This checks for an absent value; an empty first line would be a present, empty string and
    // fail here.
    EXPECT_FALSE(quiet.firstLine(50ms));
    EXPECT_FALSE(quiet.waitForOutput("x", 50ms));

    Shell talker("echo starting; echo writing; exec sleep 30");
    EXPECT_EQ(talker.firstLine(), "starting");
    // "writing" may have arrived before this call, so text already captured has to count.
    EXPECT_TRUE(talker.waitForOutput("writing"));

    // A child that ends without the text gives the answer then, not at the deadline.
    Shell finished("echo other");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(finished.waitForOutput("writing", 20s));
    // Half the 20 s deadline leaves room for a slow machine, yet still fails if the wait ran to
    // its end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

TEST(ChildProcess, AddsToAndOverridesTheEnvironment) {
    // Both variables must be set before the child starts, as it receives its environment then.
    ASSERT_EQ(setenv("CHILD_PROCESS_TEST_KEPT", "kept", 1), 0);
    ASSERT_EQ(setenv("CHILD_PROCESS_TEST_REPLACED", "ours", 1), 0);
    Shell child("env",
                {{"CHILD_PROCESS_TEST_REPLACED", "theirs"}, {"CHILD_PROCESS_TEST_NEW", "new"}});
    ASSERT_EQ(child.wait(), ExitStatus::exited(0));
    std::istringstream lines(child.standardOutput());
    std::vector<std::string> ours;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("CHILD_PROCESS_TEST_"))
            ours.push_back(line);
    // `env` prints in no fixed order. Comparing the whole sorted list also catches a replaced
    // variable passed twice, once as "ours" and once as "theirs".
    std::sort(ours.begin(), ours.end());
    EXPECT_EQ(ours, (std::vector<std::string>{"CHILD_PROCESS_TEST_KEPT=kept",
                                              "CHILD_PROCESS_TEST_NEW=new",
                                              "CHILD_PROCESS_TEST_REPLACED=theirs"}));
    // The environment is shared by the whole test process, so later tests would otherwise inherit
    // these.
    unsetenv("CHILD_PROCESS_TEST_KEPT");
    unsetenv("CHILD_PROCESS_TEST_REPLACED");
}

TEST(ChildProcess, AMissingProgramIsReportedAndNeverWaitedFor) {
    ChildProcess missing("/nonexistent/program", {"--port", "0"});
    EXPECT_FALSE(missing.started());
    // Only the path is required in the message, which leaves its wording free.
    EXPECT_NE(missing.startError().find("/nonexistent/program"), std::string::npos);
    EXPECT_EQ(missing.wait(), ExitStatus::notStarted());
    EXPECT_EQ(missing.waitUntilListening(1s), 0);
    EXPECT_EQ(missing.standardOutput(), "");
}

} // namespace
