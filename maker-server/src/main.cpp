// brevant-maker-server: the social-weather backend of Brevant.

#include "CommandLine.h"
#include "HttpFrontend.h"
#include "LangPackReply.h"
#include "ReadingStore.h"
#include "Routes.h"
#include "ServiceDocument.h"
#include "Settings.h"

#include <GuardedServer.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace maker;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    return text.str();
}

// Mismatched versions make every app download the same document or pack on every read, so
// they are worth a warning at start. Only version numbers are printed, never keys.
void warnAboutVersions(const Settings& settings) {
    if (!settings.documentFile.empty()) {
        const auto parsed = ServiceDocument::parse(readFile(settings.documentFile));
        if (!parsed.document)
            std::fprintf(stderr, "warning: %s\n", parsed.error.c_str());
        else if (parsed.document->docVer != settings.params.docVer)
            std::fprintf(stderr,
                         "warning: docVer is %lld in the settings but %lld in the document\n",
                         static_cast<long long>(settings.params.docVer),
                         static_cast<long long>(parsed.document->docVer));
    }
    if (!settings.langPackFile.empty()) {
        if (!std::filesystem::exists(settings.langPackFile)) {
            std::fprintf(stderr, "warning: no language pack yet; its script answers an error\n");
        } else {
            const std::string version = LangPackReply::version(readFile(settings.langPackFile));
            if (version != std::to_string(settings.params.langPack4Ver))
                std::fprintf(stderr,
                             "warning: langPack4Ver is %lld but the pack's version is \"%s\"\n",
                             static_cast<long long>(settings.params.langPack4Ver), version.c_str());
        }
    }
}

// Copies the readings of another database into the store, which must hold none.
int importReadings(const std::string& from, ReadingStore& store) {
    if (!ReadingStore::isPostgres(from) && !std::filesystem::is_regular_file(from)) {
        std::fprintf(stderr, "%s: no such file\n", from.c_str());
        return 1;
    }
    const auto source = ReadingStore::open(from, 1);
    if (!source.store) {
        std::fprintf(stderr, "%s: %s\n", ReadingStore::describe(from).c_str(),
                     source.error.c_str());
        return 1;
    }
    if (const std::string error = store.importFrom(*source.store); !error.empty()) {
        std::fprintf(stderr, "cannot import: %s\n", error.c_str());
        return 1;
    }
    long long count = 0;
    store.visitAll([&](const Reading&, std::int64_t) { ++count; });
    std::printf("imported %lld readings from %s\n", count, ReadingStore::describe(from).c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const auto parsed = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.line) {
        std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), CommandLine::usage());
        return 2;
    }
    const CommandLine& line = *parsed.line;
    if (line.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }

    Settings settings;
    if (line.config) {
        auto loaded = Settings::load(*line.config);
        if (!loaded.settings) {
            std::fprintf(stderr, "%s\n", loaded.error.c_str());
            return 2;
        }
        settings = std::move(*loaded.settings);
    }
    if (line.port)
        settings.port = *line.port;
    if (line.host)
        settings.host = *line.host;
    if (line.database)
        settings.database = *line.database;
    warnAboutVersions(settings);

    // Workers write to sockets whose peers may have gone; that must be an error, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    // SIGINT and SIGTERM are taken by one thread with sigwait, so the workers started below
    // never run a handler and the shutdown runs as ordinary code.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Every connection is a descriptor: the cap must fit the process's limit (raised as far
    // as needed), with room for the loops, the database's connections and the files.
    if (!line.importFrom) {
        const int loops = httpguard::GuardedServer::loopsFor(settings.threads);
        const int others = 64 + 4 * loops + 3 * HttpFrontend::storeConnections(settings);
        if (const std::string error =
                httpguard::GuardedServer::fitToDescriptors(settings.maxConnections, others);
            !error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }

    if (!ReadingStore::isPostgres(settings.database)) {
        const auto parent = std::filesystem::path(settings.database).parent_path();
        std::error_code ignored;
        if (!parent.empty())
            std::filesystem::create_directories(parent, ignored);
    }
    // A read connection for each thread that reads, so that none waits for another's.
    auto opened = ReadingStore::open(settings.database, HttpFrontend::readWorkers(settings),
                                     std::chrono::milliseconds(settings.databaseTimeoutMs));
    if (!opened.store) {
        std::fprintf(stderr, "%s: %s\n", ReadingStore::describe(settings.database).c_str(),
                     opened.error.c_str());
        // Settings that cannot work with this database are not worth a restart.
        return opened.settingsWrong ? 2 : 1;
    }
    if (line.importFrom)
        return importReadings(*line.importFrom, *opened.store);

    Routes routes(settings, *opened.store);
    HttpFrontend frontend(routes, settings);
    const int port = frontend.bind(settings.host, settings.port);
    if (port < 0) {
        std::fprintf(stderr, "cannot listen on %s port %d\n", settings.host.c_str(), settings.port);
        return 1;
    }

    std::atomic<bool> finished = false;
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        while (!finished && !frontend.isRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frontend.stop();
    });

    std::printf("listening on %d\n", port);
    std::fflush(stdout);
    const bool served = frontend.run();
    finished = true;
    if (!served) {
        std::fprintf(stderr, "the server stopped on an error\n");
        // The stopper is parked in sigwait; hand it its signal so that it can be joined.
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    stopper.join();
    // The store closes after the workers have finished, so every acknowledged reading is in.
    opened.store.reset();
    std::fprintf(stderr, "stopped\n");
    return served ? 0 : 1;
}
