/*
 * Runs a program for a test and collects what it prints. The constructor spawns it with both
 * output streams on pipes, and a reader thread moves their bytes into two strings, waking whoever
 * waits for a line or a text. The mutex covers those strings and the closed flag but not the exit
 * status, so signal(), wait() and destruction belong to one thread at a time. Once wait() has
 * reaped the child its status is kept, and the process id is not used again.
 */
#include "ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

std::ostream& operator<<(std::ostream& out, const ExitStatus& status) {
    switch (status.kind) {
    case ExitStatus::Kind::Exited:
        return out << "exited with " << status.value;
    case ExitStatus::Kind::Signalled:
        return out << "killed by signal " << status.value << " (" << strsignal(status.value) << ")";
    case ExitStatus::Kind::StillRunning:
        return out << "still running";
    case ExitStatus::Kind::NotStarted:
        return out << "never started";
    }
    return out;
}

namespace {

// Our environment with the given names set to the given values, as "NAME=value" strings.
std::vector<std::string> environmentWith(const ChildProcess::Environment& additions) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // An entry without an equals sign counts as a name in full, since substr() then takes the
        // whole text.
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& [key, value] : additions)
            replaced = replaced || key == name;
        // An overridden name is left out here and added below; were both kept, a lookup could find
        // the old value first.
        if (!replaced)
            entries.push_back(text);
    }
    for (const auto& [key, value] : additions)
        entries.push_back(key + "=" + value);
    return entries;
}

// The pointers lead into the strings themselves, so the vector must stay alive and unchanged until
// the spawn has returned. The null at the end is how the argument and environment arrays are
// terminated.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildProcess::ChildProcess(const std::string& program, std::vector<std::string> arguments,
                           const Environment& environment) {
    // Close-on-exec, so that no other child started meanwhile holds our pipes open.
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        startError_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    if (pipe2(err, O_CLOEXEC) != 0) {
        // The message is built before the calls to close(), which may change errno.
        startError_ = std::string("pipe: ") + std::strerror(errno);
        close(out[0]);
        close(out[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A child that reads its input sees an end at once rather than waiting on the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The copies made by dup2 do not carry close-on-exec, so the child keeps these two while the
    // original pipe ends close.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // Signals the test ignores or blocks (a background job ignores SIGINT) would otherwise be
    // ignored or blocked in the child too, and a stop by signal would not stop it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Without these flags the two signal sets above would have no effect.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // The program's name becomes argv[0]. It goes in before the pointers are taken, because
    // inserting moves the strings.
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<std::string> environmentEntries = environmentWith(environment);
    std::vector<char*> envp = pointersTo(environmentEntries);
    // posix_spawn() takes a path and does not search PATH; it returns the error number instead of
    // setting errno.
    const int failed =
        posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        pid_ = -1;
        startError_ = program + ": " + std::strerror(failed);
    }
    // Our copies of the write ends must go, or the reader would never see the end of either
    // stream.
    close(out[1]);
    close(err[1]);
    // Without a child the pipes simply end at once.
    reader_ = std::thread([this, o = out[0], e = err[0]] { drain(o, e); });
}

ChildProcess::~ChildProcess() {
    // A child not yet reaped is killed and waited for, so that no zombie stays behind. The reader
    // is joined after that, since it runs until both streams end.
    if (started() && !status_) {
        kill(pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    finishReading();
}

void ChildProcess::drain(int out, int err) {
    // Both streams are watched together, so a child that fills one pipe is not stuck while the
    // other is being read.
    pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
    char buffer[8192];
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        // poll() skips negative descriptors, so a closed stream simply drops out.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            // Taken only after read(), so that callers are not held up while bytes are fetched.
            std::lock_guard lock(mutex_);
            if (n > 0) {
                (i == 0 ? out_ : err_).append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                // Only the end of standard output ends a wait early, since the waits search that
                // stream alone.
                outClosed_ = outClosed_ || i == 0;
            }
            changed_.notify_all();
        }
    }
    std::lock_guard lock(mutex_);
    for (const pollfd& fd : fds)
        if (fd.fd >= 0)
            close(fd.fd);
    // Also reached when poll() fails, so that waiting callers do not sit out their whole timeout.
    outClosed_ = true;
    changed_.notify_all();
}

void ChildProcess::finishReading() {
    // Not joinable when a pipe could not be made or after an earlier join, so wait() and the
    // destructor can both call this.
    if (reader_.joinable())
        reader_.join();
}

template <class Ready> bool ChildProcess::waitOnOutput(Duration timeout, Ready ready) {
    std::unique_lock lock(mutex_);
    // `ready` runs under the lock and is asked once more at the end, so a stream that closed
    // without the wanted text gives false.
    return changed_.wait_for(lock, timeout, [&] { return ready() || outClosed_; }) && ready();
}

std::optional<std::string> ChildProcess::firstLine(Duration timeout) {
    if (!waitOnOutput(timeout, [this] { return out_.find('\n') != std::string::npos; }))
        return std::nullopt;
    // The lock was released in between, but the text is only ever appended to, so the line is
    // still there.
    std::lock_guard lock(mutex_);
    return out_.substr(0, out_.find('\n'));
}

int ChildProcess::waitUntilListening(Duration timeout) {
    if (!started())
        return 0;
    const std::optional<std::string> line = firstLine(timeout);
    const std::string prefix = "listening on ";
    if (!line || !line->starts_with(prefix))
        return 0;
    const std::string digits = line->substr(prefix.size());
    // At most five digits keeps std::stoi() from overflowing: 70000 gets through here and is
    // turned into 0 by the range check below.
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int port = std::stoi(digits);
    return port <= 65535 ? port : 0;
}

bool ChildProcess::waitForOutput(const std::string& text, Duration timeout) {
    // The search covers all output so far, so text printed before the call counts, as does text
    // that arrived in several reads.
    return waitOnOutput(timeout, [&] { return out_.find(text) != std::string::npos; });
}

std::string ChildProcess::standardOutput() const {
    std::lock_guard lock(mutex_);
    return out_;
}

std::string ChildProcess::standardError() const {
    std::lock_guard lock(mutex_);
    return err_;
}

void ChildProcess::signal(int number) {
    // A reaped child's process id may already belong to another process, so nothing is sent once
    // the status is known.
    if (started() && !status_)
        kill(pid_, number);
}

ExitStatus ChildProcess::wait(Duration timeout) {
    if (!started())
        return ExitStatus::notStarted();
    if (status_)
        return *status_;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        int raw = 0;
        // Looks before checking the deadline, so even a timeout of zero notices a child that has
        // already ended. The pauses between looks grow as 1, 2, 4, 8, 16 and then 20 ms.
        const pid_t reaped = waitpid(pid_, &raw, WNOHANG);
        if (reaped == pid_) {
            // Without WUNTRACED only ended children are reported, so one that did not exit was
            // killed by a signal.
            status_ = WIFEXITED(raw) ? ExitStatus::exited(WEXITSTATUS(raw))
                                     : ExitStatus::signalled(WTERMSIG(raw));
            break;
        }
        if ((reaped < 0 && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
            return ExitStatus::stillRunning();
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    // The child is gone, so its pipes end and the last of its output is in.
    finishReading();
    return *status_;
}

} // namespace testsupport
