#pragma once

#include "FormCodec.h"

#include <QJsonObject>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace maker::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void writeFile(const std::string& path, const std::string& bytes);
// A file that cannot be read is a test failure, not an empty text.
std::string readFile(const std::string& path);

// A write body for one reading; fields can be replaced or dropped by the caller first.
std::vector<std::pair<std::string, std::string>>
writeFields(const std::string& uuid, const std::string& location = "Milan, Italy",
            const std::string& temperature = "21", const std::string& humidity = "40",
            const std::string& conditions = "113");
std::string writeBody(const std::string& uuid, const std::string& location = "Milan, Italy");

// The JSON object in the myJson variable of a reply; an empty object when there is none
// or it is not JSON (the test then fails on what it expected to find).
QJsonObject myJson(const std::string& replyBody);
std::string variable(const std::string& replyBody, const std::string& name);

} // namespace maker::test
