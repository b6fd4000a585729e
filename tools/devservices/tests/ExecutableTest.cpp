/*
 * Runs the built server binary as a child process and judges it from outside, by its port,
 * replies, exit status and output; the last test calls the command-line parser directly, with no
 * process. A run goes in a fixed order: start, wait until it listens, send requests, signal, wait
 * for the exit, and only then read the log.
 */
#include "ChildProcess.h"
#include "CommandLine.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::ChildProcess;
using testsupport::ExitStatus;

struct DevServices : ChildProcess {
    explicit DevServices(std::vector<std::string> arguments)
        : ChildProcess(DEVSERVICES_BINARY, std::move(arguments)) {}
};

TEST(Executable, AnnouncesItsPortServesAndStopsCleanlyOnSignals) {
    for (int stopSignal : {SIGTERM, SIGINT}) {
        // Port 0 has the system pick a free port, so the real number has to come from
        // waitUntilListening before a client can connect.
        DevServices server({"--port", "0"});
        ASSERT_TRUE(server.started()) << server.startError();
        const int port = server.waitUntilListening();
        ASSERT_GT(port, 0) << server.standardOutput() << server.standardError();

        httplib::Client client("127.0.0.1", port);
        // 19800 seconds is India's 5 h 30 min, so finding it shows that the query reached the
        // time-zone lookup and not just an open port.
        const httplib::Result reply =
            client.Get("/maps/api/timezone/xml?location=19.076,72.8777&timestamp=0&sensor=true");
        ASSERT_TRUE(reply);
        EXPECT_NE(reply->body.find("<raw_offset>19800.0000000</raw_offset>"), std::string::npos);
        // The reply is ignored: this request is here to put a key into the log that is read below.
        client.Get("/free/v1/weather.ashx?q=Milan&key=s3cret");

        server.signal(stopSignal);
        EXPECT_EQ(server.wait(), ExitStatus::exited(0));
        const std::string log = server.standardError();
        EXPECT_NE(log.find("key=****"), std::string::npos) << log;
        EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
    }
}

TEST(Executable, ExplainsArgumentsItCannotUseAndPortsItCannotHave) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    // Status 2 stands for arguments that cannot be used, status 1 for a well-formed command line
    // whose address cannot be listened on.
    const Case cases[] = {
        {{"--port", "70000"}, 2, "--port needs a number"},
        {{"--bogus"}, 2, "unknown argument --bogus"},
        {{"--host"}, 2, "--host needs a value"},
        {{"--host", "no.such.host.invalid", "--port", "0"}, 1, "cannot listen"},
    };
    for (const Case& c : cases) {
        DevServices run(c.arguments);
        EXPECT_EQ(run.wait(), ExitStatus::exited(c.status)) << c.message;
        EXPECT_NE(run.standardError().find(c.message), std::string::npos) << c.message;
    }

    // first stays in scope, and so keeps its port, while second asks for the same one.
    DevServices first({"--port", "0"});
    const int taken = first.waitUntilListening();
    ASSERT_GT(taken, 0) << first.standardError();
    DevServices second({"--port", std::to_string(taken)});
    EXPECT_EQ(second.wait(), ExitStatus::exited(1));
    EXPECT_NE(second.standardError().find("cannot listen"), std::string::npos);
}

TEST(CommandLine, ReadsHostAndPortWithLoopbackByDefault) {
    const CommandLine defaults = CommandLine::parse({});
    EXPECT_EQ(defaults.host, "127.0.0.1");
    EXPECT_TRUE(defaults.error.empty());
    const CommandLine given = CommandLine::parse({"--host", "::1", "--port", "0"});
    EXPECT_EQ(given.host, "::1");
    EXPECT_EQ(given.port, 0);
    // 65536 is one above the highest TCP port, and 80x starts with a good number, so the parser
    // has to judge the whole text.
    for (const char* port : {"-1", "65536", "80x", ""})
        EXPECT_FALSE(CommandLine::parse({"--port", port}).error.empty()) << port;
    EXPECT_TRUE(CommandLine::parse({"--help"}).help);
}

} // namespace
