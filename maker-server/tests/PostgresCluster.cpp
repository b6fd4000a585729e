/*
 * Runs a private PostgreSQL server for tests by driving initdb and pg_ctl as child processes on a
 * temporary directory. The constructor first clears what dead test processes left behind, then
 * marks its own directory with its pid, creates the data and starts the server. A failure there
 * ends up in error_ rather than in an exception. Once it runs, createDatabase hands out connection
 * URLs, and running_ tells the destructor whether there is a server to stop.
 */
#include "PostgresCluster.h"

#include "ChildProcess.h"

#include <pqxx/pqxx>

#include <arpa/inet.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

namespace maker::test {

namespace {

const std::string bin = PG_BINDIR;

// A port that was free a moment ago; PostgreSQL takes it at once.
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The zeroed sin_port asks the kernel to choose a port, which getsockname then reads back. The
    // result is 0 when either call fails.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// Whether the process is alive: a process that has ended but not yet been reaped is not.
bool isRunning(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The process name may itself hold spaces and parentheses, so the last ')' counts: in "71 (a
    // b) Z 1" the state, Z, is two characters after it. A line without one counts as running,
    // which leaves that cluster alone.
    const auto close = line.rfind(')');
    return close == std::string::npos || line.substr(close + 2, 1) != "Z";
}

std::string url(int port, const std::string& database) {
    return "postgresql://brevant@127.0.0.1:" + std::to_string(port) + "/" + database;
}

} // namespace

bool PostgresCluster::run(const std::vector<std::string>& command, std::string* output) {
    std::vector<std::string> arguments = command;
    std::string program = arguments.front();
    // PostgreSQL refuses to run as root, so root goes through runuser, with the whole command kept
    // after "--". Otherwise the first element is dropped, because ChildProcess takes the program
    // separately. The command must not be empty.
    if (geteuid() == 0) {
        arguments.insert(arguments.begin(), {"-u", "postgres", "--"});
        program = "/usr/sbin/runuser";
    } else {
        arguments.erase(arguments.begin());
    }
    testsupport::ChildProcess child(program, arguments);
    const auto status = child.wait();
    if (output)
        *output = child.standardOutput() + child.standardError();
    return status == testsupport::ExitStatus::exited(0);
}

// A test that crashed never ran its cluster's destructor, and the cluster would serve on for
// ever: the clusters whose test process is gone are stopped and removed by the next one.
void PostgresCluster::stopOrphans() {
    std::error_code ignored;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ignored)) {
        const std::string owner = (entry.path() / "owner").string();
        // A directory without an owner file is skipped, as is the caller's own, whose file is not
        // written yet.
        if (!entry.path().filename().string().starts_with("maker-test-") ||
            !std::filesystem::exists(owner, ignored))
            continue;
        std::ifstream in(owner);
        long pid = 0;
        if (!(in >> pid) || pid <= 0 || isRunning(pid))
            continue;
        // With -w the server is down before its files are removed.
        run({bin + "/pg_ctl", "-D", (entry.path() / "data").string(), "-m", "immediate", "-w",
             "stop"});
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

PostgresCluster::PostgresCluster(int maxConnections)
    : data_((dir_.path() / "data").string()), maxConnections_(maxConnections) {
    stopOrphans();
    writeFile(dir_.file("owner"), std::to_string(getpid()));
    if (geteuid() == 0) {
        // initdb and the server run as postgres and create the data and the log in this directory,
        // so that user must own it.
        const passwd* user = getpwnam("postgres");
        if (!user || chown(dir_.path().c_str(), user->pw_uid, user->pw_gid) != 0) {
            error_ = "no postgres user to run the cluster as";
            return;
        }
    }
    std::string output;
    // Syncs are left out: a test's cluster need not survive a power cut.
    if (!run({bin + "/initdb", "-D", data_, "-U", "brevant", "--auth=trust", "-E", "UTF8",
              "--locale=C.UTF-8", "--no-sync"},
             &output)) {
        error_ = "initdb failed: " + output;
        return;
    }
    // Another process can take the port between freePort and the server's start, so each attempt
    // picks a new one.
    for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
        port_ = freePort();
        start();
    }
    if (!running_)
        error_ = "the cluster did not start: " + readFile(dir_.file("log"));
}

PostgresCluster::~PostgresCluster() {
    if (running_)
        run({bin + "/pg_ctl", "-D", data_, "-m", "immediate", "-w", "stop"});
}

bool PostgresCluster::start() {
    // The Unix socket goes into the temporary directory too. A maxConnections_ of 0 adds no option
    // and keeps the configured default.
    const std::string options =
        "-p " + std::to_string(port_) + " -k " + dir_.path().string() +
        " -c listen_addresses=127.0.0.1 -c fsync=off" +
        (maxConnections_ > 0 ? " -c max_connections=" + std::to_string(maxConnections_)
                             : std::string());
    running_ = run({bin + "/pg_ctl", "-D", data_, "-o", options, "-l", dir_.file("log"), "-w", "-t",
                    "60", "start"});
    return running_;
}

bool PostgresCluster::stop() {
    // A failed stop leaves running_ true, so the destructor tries again.
    running_ = !run({bin + "/pg_ctl", "-D", data_, "-m", "fast", "-w", "stop"});
    return !running_;
}

bool PostgresCluster::signalAll(int signal) {
    long postmaster = 0;
    std::ifstream pidFile(data_ + "/postmaster.pid");
    if (!(pidFile >> postmaster) || postmaster <= 0)
        return false;
    std::vector<long> pids{postmaster};
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (comm) state ppid ...: the fields after the last ')'.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string state;
        long parent = 0;
        // The server's processes are direct children of the postmaster: with postmaster 500, "512
        // (postgres) S 500" adds 512.
        if (rest >> state >> parent && parent == postmaster)
            pids.push_back(std::stol(name));
    }
    bool all = true;
    // kill stands before "&& all", so a failure does not keep the signal from the remaining
    // processes.
    for (const long pid : pids)
        all = ::kill(pid_t(pid), signal) == 0 && all;
    return all;
}

std::string PostgresCluster::createDatabase(const std::string& encoding) {
    const std::string name = "readings" + std::to_string(++databases_);
    pqxx::connection connection(url(port_, "postgres"));
    // CREATE DATABASE cannot run inside a transaction block, hence nontransaction.
    pqxx::nontransaction work(connection);
    // template0: the only template a database of another encoding can be made from.
    work.exec("CREATE DATABASE " + name + " TEMPLATE template0 ENCODING '" + encoding +
              "' LC_COLLATE 'C' LC_CTYPE 'C'");
    return url(port_, name);
}

} // namespace maker::test
