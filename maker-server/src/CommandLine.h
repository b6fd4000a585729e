#pragma once

#include <optional>
#include <string>
#include <vector>

namespace maker {

// brevant-maker-server [--port P] [--db FILE] [--config FILE] [--host H]
struct CommandLine {
    std::optional<int> port;
    std::optional<std::string> database;
    std::optional<std::string> config;
    std::optional<std::string> host;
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
