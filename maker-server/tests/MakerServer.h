#pragma once

#include "ChildProcess.h"

#include <string>
#include <utility>
#include <vector>

namespace maker::test {

// The server binary run as a process of its own.
struct MakerServer : testsupport::ChildProcess {
    explicit MakerServer(std::vector<std::string> arguments)
        : ChildProcess(MAKER_SERVER_BINARY, std::move(arguments)) {}
};

} // namespace maker::test
