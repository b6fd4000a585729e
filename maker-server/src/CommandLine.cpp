/*
 * Turns the argument list into one optional value per option, and hands back either the whole line
 * or the first error met, not both. An option left out stays empty, which tells it apart from one
 * that was given. Arguments are read left to right, so an option repeated keeps its last value.
 */
#include "CommandLine.h"

#include <charconv>

namespace maker {

CommandLine::Parsed CommandLine::parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    // Starts at the first element, so the list must come without the program's name.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            line.help = true;
            continue;
        }
        if (option != "--port" && option != "--db" && option != "--config" && option != "--host" &&
            option != "--import")
            return {std::nullopt, "unknown option " + option};
        // The next argument is taken whatever it looks like: "--db --help" names a database
        // "--help".
        if (i + 1 >= arguments.size() || arguments[i + 1].empty())
            return {std::nullopt, option + " needs a value"};
        const std::string& value = arguments[++i];
        if (option == "--port") {
            int port = -1;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), port);
            // from_chars stops quietly at the first character that is no digit, so "80x" gives 80
            // and only the end pointer shows the rest. A number too large for an int comes back as
            // an error.
            if (error != std::errc() || end != value.data() + value.size() || port < 0 ||
                port > 65535)
                return {std::nullopt, "--port must be a number from 0 to 65535"};
            line.port = port;
        } else if (option == "--db") {
            line.database = value;
        } else if (option == "--config") {
            line.config = value;
        } else if (option == "--import") {
            line.importFrom = value;
        } else {
            line.host = value;
        }
    }
    return {line, {}};
}

const char* CommandLine::usage() {
    return "usage: brevant-maker-server [--port P] [--db DATABASE] [--config FILE] [--host H]\n"
           "       brevant-maker-server --import FROM [--db DATABASE] [--config FILE]\n"
           "  --port P       port to listen on; 0 picks a free one (default from the settings, "
           "8090)\n"
           "  --db DATABASE  the readings: an SQLite file, or a postgresql:// URL (default from\n"
           "                 the settings)\n"
           "  --config FILE  settings file (ini); file names in it are relative to its folder\n"
           "  --host H       address to listen on (default 127.0.0.1)\n"
           "  --import FROM  copy every reading of FROM (a file or URL) into the database, which\n"
           "                 must hold none, then exit\n";
}

} // namespace maker
