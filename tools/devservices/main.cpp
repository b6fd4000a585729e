// brevant-devservices: a local stand-in for the weather, time-zone and reverse-geocoding
// services, for tests and offline demos.

#include "CommandLine.h"
#include "DevServer.h"
#include "Gazetteer.h"
#include "WeatherGenerator.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <pthread.h>
#include <stdexcept>
#include <thread>

namespace {

// Compares the text only and resolves nothing. The answer decides just whether main prints its
// notice about serving beyond this machine.
bool isLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "::1" ||
           host.rfind("127.", 0) == 0;
}

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

int main(int argc, char** argv) {
    const CommandLine line = CommandLine::parse({argv + 1, argv + argc});
    if (line.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    // Exit status 2 marks a bad command line, while 1 marks a failure to listen or serve.
    if (!line.error.empty()) {
        std::cerr << "brevant-devservices: " << line.error << "\n" << CommandLine::usage();
        return 2;
    }

    // Signals are taken by one thread with sigwait, so stopping never runs inside a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit this mask, so it is set before any is started here. A thread with the
    // signals unblocked could receive one and end the process by the default action.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        const Gazetteer& gazetteer = Gazetteer::builtIn();
        const WeatherGenerator weather;
        DevServerOptions options;
        options.echoRequests = true;
        DevServer server(gazetteer, weather, unixNow, options);

        // Done before the waiter thread exists: the early return below would otherwise destroy a
        // joinable thread, which terminates the program.
        const int port = server.bind(line.host, line.port);
        if (port < 0) {
            std::cerr << "brevant-devservices: cannot listen on " << line.host << " port "
                      << line.port << "\n";
            return 1;
        }
        if (!isLoopback(line.host))
            std::cerr << "brevant-devservices: serving beyond this machine on " << line.host
                      << "\n";

        std::atomic<bool> signalled{false};
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            // Set before stopping the server, so main sees it once that stop has made run return.
            signalled = true;
            server.stop();
        });
        // The flush lets a program reading this output through a pipe learn the port at once.
        std::cout << "listening on " << port << std::endl;
        const bool served = server.run();
        // When run ends by itself, the waiter is still in sigwait and the join would never return.
        // The signal sent here is blocked, so it wakes sigwait and does not kill the process.
        if (!signalled)
            pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
        return served ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "brevant-devservices: " << error.what() << "\n";
        return 1;
    }
}
