#pragma once

#include <optional>
#include <string>
#include <vector>

namespace maker {

// brevant-maker-server [--port P] [--db DATABASE] [--config FILE] [--host H] [--import FROM]
struct CommandLine {
    std::optional<int> port;
    std::optional<std::string> database;
    std::optional<std::string> config;
    std::optional<std::string> host;
    // Copies the readings of this database into --db's, then exits.
    std::optional<std::string> importFrom;
    bool help = false;

    struct Parsed;
    static Parsed parse(const std::vector<std::string>& arguments);
    static const char* usage();
};

struct CommandLine::Parsed {
    std::optional<CommandLine> line;
    std::string error;
};

} // namespace maker
