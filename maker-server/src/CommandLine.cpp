#include "CommandLine.h"

#include <charconv>

namespace maker {

CommandLine::Parsed CommandLine::parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            line.help = true;
            continue;
        }
        if (option != "--port" && option != "--db" && option != "--config" && option != "--host")
            return {std::nullopt, "unknown option " + option};
        if (i + 1 >= arguments.size() || arguments[i + 1].empty())
            return {std::nullopt, option + " needs a value"};
        const std::string& value = arguments[++i];
        if (option == "--port") {
            int port = -1;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), port);
            if (error != std::errc() || end != value.data() + value.size() || port < 0 ||
                port > 65535)
                return {std::nullopt, "--port must be a number from 0 to 65535"};
            line.port = port;
        } else if (option == "--db") {
            line.database = value;
        } else if (option == "--config") {
            line.config = value;
        } else {
            line.host = value;
        }
    }
    return {line, {}};
}

const char* CommandLine::usage() {
    return "usage: brevant-maker-server [--port P] [--db FILE] [--config FILE] [--host H]\n"
           "  --port P       port to listen on; 0 picks a free one (default from the settings, "
           "8090)\n"
           "  --db FILE      SQLite database of the readings (default from the settings)\n"
           "  --config FILE  settings file (ini); file names in it are relative to its folder\n"
           "  --host H       address to listen on (default 127.0.0.1)\n";
}

} // namespace maker
