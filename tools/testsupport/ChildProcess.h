#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// How a child ended, that it had not ended by the time we stopped waiting, or that it never
// began.
struct ExitStatus {
    enum class Kind { Exited, Signalled, StillRunning, NotStarted };
    Kind kind = Kind::StillRunning;
    int value = 0; // the exit code or the signal number

    static ExitStatus exited(int code) { return {Kind::Exited, code}; }
    static ExitStatus signalled(int signal) { return {Kind::Signalled, signal}; }
    static ExitStatus stillRunning() { return {Kind::StillRunning, 0}; }
    static ExitStatus notStarted() { return {Kind::NotStarted, 0}; }
    bool operator==(const ExitStatus&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ExitStatus& status);

// A program run by a test, with its standard output and error captured. Both pipes are drained
// by a thread from the start, so a child that writes a lot never blocks on a full pipe. A child
// still running when this goes away is killed with SIGKILL and reaped. Reading ends only when
// nothing holds the pipes any more, so a child must not leave a grandchild holding them.
class ChildProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;
    using Duration = std::chrono::milliseconds;

    // `program` is a path (no search of PATH); `environment` is set on top of ours.
    ChildProcess(const std::string& program, std::vector<std::string> arguments,
                 const Environment& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // Why the start failed; empty when it did not.
    const std::string& startError() const { return startError_; }

    // The first line on standard output without its newline; nothing when the output ended or
    // the time ran out before a whole line came.
    std::optional<std::string> firstLine(Duration timeout = std::chrono::seconds(30));
    // The port of a server whose first line is "listening on PORT"; 0 for any other first line,
    // for none within the time, or for a child that failed to start.
    int waitUntilListening(Duration timeout = std::chrono::seconds(30));
    // Whether `text` appeared on standard output within the time.
    bool waitForOutput(const std::string& text, Duration timeout = std::chrono::seconds(30));

    // Everything the child wrote so far; all of it once wait() has seen it end.
    std::string standardOutput() const;
    std::string standardError() const;

    // Does nothing once the child has been reaped, so a recycled pid is never hit.
    void signal(int number);
    // Reaps the child when it ends within the time; StillRunning leaves it running.
    ExitStatus wait(Duration timeout = std::chrono::seconds(60));

private:
    void drain(int out, int err);
    template <class Ready> bool waitOnOutput(Duration timeout, Ready ready);
    void finishReading();

    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
    std::string startError_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string out_;
    std::string err_;
    bool outClosed_ = false;
    std::thread reader_;
};

} // namespace testsupport
