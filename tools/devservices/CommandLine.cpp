/*
 * Walks the arguments once from left to right, starting from the defaults, and stops at the first
 * one it can't use, with the reason in error. A repeated option overwrites the earlier value.
 */
#include "CommandLine.h"

#include <charconv>

CommandLine CommandLine::parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            line.help = true;
            continue;
        }
        if (argument != "--port" && argument != "--host") {
            line.error = "unknown argument " + argument;
            return line;
        }
        if (i + 1 == arguments.size()) {
            line.error = argument + " needs a value";
            return line;
        }
        // Moves i onto the value, so the loop's own step goes on to the next option; in "--host
        // --help" the second word is taken as the host.
        const std::string& value = arguments[++i];
        if (argument == "--host") {
            if (value.empty()) {
                line.error = "--host needs a host name or address";
                return line;
            }
            line.host = value;
            continue;
        }
        int port = -1;
        const char* end = value.data() + value.size();
        const auto [stop, error] = std::from_chars(value.data(), end, port);
        // from_chars accepts no leading space or plus sign, and the test against end refuses
        // trailing text: 80x parses as 80 but stops at the x.
        if (value.empty() || error != std::errc{} || stop != end || port < 0 || port > 65535) {
            line.error = "--port needs a number from 0 to 65535, not " + value;
            return line;
        }
        line.port = port;
    }
    return line;
}

const char* CommandLine::usage() {
    return "usage: brevant-devservices [--port P] [--host H]\n"
           "  --port P  port to listen on, 0 for a free one (default 8760)\n"
           "  --host H  address to listen on (default 127.0.0.1, this machine only)\n";
}
