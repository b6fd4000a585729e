#include "TestSupport.h"

#include <QJsonDocument>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace maker::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "maker-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::pair<std::string, std::string>>
writeFields(const std::string& uuid, const std::string& location, const std::string& temperature,
            const std::string& humidity, const std::string& conditions) {
    return {{"metodo", "write"},       {"meteo_conditions", conditions},
            {"my_location", location}, {"temperature", temperature},
            {"humidity", humidity},    {"uuid", uuid}};
}

std::string writeBody(const std::string& uuid, const std::string& location) {
    return FormCodec::encodePairs(writeFields(uuid, location));
}

std::string variable(const std::string& replyBody, const std::string& name) {
    const auto decoded = FormCodec::decode(replyBody);
    if (!decoded.fields)
        return {};
    const auto it = decoded.fields->find(name);
    return it == decoded.fields->end() ? std::string() : it->second;
}

QJsonObject myJson(const std::string& replyBody) {
    const std::string json = variable(replyBody, "myJson");
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

ServerProcess::ServerProcess(std::vector<std::string> arguments) {
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    arguments.insert(arguments.begin(), MAKER_SERVER_BINARY);
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, MAKER_SERVER_BINARY, &actions, nullptr, argv.data(), environ) != 0)
        pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    out_ = outPipe[0];
    errReader_ = std::thread([this, fd = errPipe[0]] {
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) {
            std::lock_guard lock(errMutex_);
            errText_.append(buffer, static_cast<std::size_t>(n));
        }
        close(fd);
    });
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (errReader_.joinable())
        errReader_.join();
    if (out_ >= 0)
        close(out_);
}

int ServerProcess::waitUntilListening() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto newline = stdoutText_.find('\n');
        if (newline != std::string::npos) {
            const std::string line = stdoutText_.substr(0, newline);
            if (line.rfind("listening on ", 0) != 0)
                return 0;
            return std::atoi(line.c_str() + 13);
        }
        pollfd fd{out_, POLLIN, 0};
        if (poll(&fd, 1, 100) > 0) {
            char buffer[256];
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0)
                return 0;
            stdoutText_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    return 0;
}

void ServerProcess::signal(int number) {
    if (pid_ > 0)
        kill(pid_, number);
}

int ServerProcess::wait() {
    if (pid_ <= 0)
        return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (errReader_.joinable())
        errReader_.join();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ServerProcess::errorOutput() {
    std::lock_guard lock(errMutex_);
    return errText_;
}

} // namespace maker::test
