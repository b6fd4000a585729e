#include "CommandLine.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The program started with its standard output and error on pipes.
class Process {
public:
    explicit Process(std::vector<std::string> arguments) {
        int out[2];
        int err[2];
        if (pipe(out) != 0 || pipe(err) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        arguments.insert(arguments.begin(), DEVSERVICES_BINARY);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }

    ~Process() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
        close(err_);
    }

    // The first line on standard output, waiting for it up to a generous limit.
    std::string firstLine() {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready{out_, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0)
                continue;
            char c = 0;
            if (read(out_, &c, 1) != 1 || c == '\n')
                return line;
            line += c;
        }
        return line;
    }

    std::string errorOutput() {
        std::string text;
        char buffer[512];
        ssize_t got = 0;
        while ((got = read(err_, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        return text;
    }

    void signal(int number) { kill(pid_, number); }

    // The exit status, or -1 when the program was ended by a signal.
    int wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    bool exited_ = false;
};

int portIn(const std::string& line) {
    const std::string prefix = "listening on ";
    if (line.rfind(prefix, 0) != 0)
        return -1;
    return std::stoi(line.substr(prefix.size()));
}

TEST(Executable, AnnouncesItsPortServesAndStopsCleanlyOnSignals) {
    for (int stopSignal : {SIGTERM, SIGINT}) {
        Process server({"--port", "0"});
        ASSERT_TRUE(server.started());
        const std::string line = server.firstLine();
        const int port = portIn(line);
        ASSERT_GT(port, 0) << line;
        EXPECT_EQ(line, "listening on " + std::to_string(port));

        httplib::Client client("127.0.0.1", port);
        const httplib::Result reply =
            client.Get("/maps/api/timezone/xml?location=19.076,72.8777&timestamp=0&sensor=true");
        ASSERT_TRUE(reply);
        EXPECT_NE(reply->body.find("<raw_offset>19800.0000000</raw_offset>"), std::string::npos);
        client.Get("/free/v1/weather.ashx?q=Milan&key=s3cret");

        server.signal(stopSignal);
        EXPECT_EQ(server.wait(), 0);
        const std::string log = server.errorOutput();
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
    const Case cases[] = {
        {{"--port", "70000"}, 2, "--port needs a number"},
        {{"--bogus"}, 2, "unknown argument --bogus"},
        {{"--host"}, 2, "--host needs a value"},
        {{"--host", "no.such.host.invalid", "--port", "0"}, 1, "cannot listen"},
    };
    for (const Case& c : cases) {
        Process run(c.arguments);
        ASSERT_TRUE(run.started());
        EXPECT_EQ(run.wait(), c.status) << c.message;
        EXPECT_NE(run.errorOutput().find(c.message), std::string::npos) << c.message;
    }

    Process first({"--port", "0"});
    const int taken = portIn(first.firstLine());
    ASSERT_GT(taken, 0);
    Process second({"--port", std::to_string(taken)});
    EXPECT_EQ(second.wait(), 1);
    EXPECT_NE(second.errorOutput().find("cannot listen"), std::string::npos);
}

TEST(CommandLine, ReadsHostAndPortWithLoopbackByDefault) {
    const CommandLine defaults = CommandLine::parse({});
    EXPECT_EQ(defaults.host, "127.0.0.1");
    EXPECT_TRUE(defaults.error.empty());
    const CommandLine given = CommandLine::parse({"--host", "::1", "--port", "0"});
    EXPECT_EQ(given.host, "::1");
    EXPECT_EQ(given.port, 0);
    for (const char* port : {"-1", "65536", "80x", ""})
        EXPECT_FALSE(CommandLine::parse({"--port", port}).error.empty()) << port;
    EXPECT_TRUE(CommandLine::parse({"--help"}).help);
}

} // namespace
