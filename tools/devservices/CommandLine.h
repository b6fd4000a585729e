#pragma once

#include <string>
#include <vector>

// brevant-devservices [--port P] [--host H]
struct CommandLine {
    std::string host = "127.0.0.1";
    int port = 8760;
    bool help = false;
    std::string error; // set when the arguments cannot be used

    static CommandLine parse(const std::vector<std::string>& arguments);
    static const char* usage();
};
