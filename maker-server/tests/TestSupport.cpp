/*
 * Gives the tests temporary folders, whole-file reads and writes, and form-encoded bodies. Field
 * lists become a request body through FormCodec, and a reply goes back through the same codec
 * before one variable, or the JSON inside it, is taken out.
 */
#include "TestSupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace maker::test {

TempDir::TempDir() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string of its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "maker-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
}

TempDir::~TempDir() {
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::pair<std::string, std::string>>
writeFields(const std::string& uuid, const std::string& location, const std::string& temperature,
            const std::string& humidity, const std::string& conditions) {
    return {{"metodo", "write"},       {"meteo_conditions", conditions},
            {"my_location", location}, {"temperature", temperature},
            {"humidity", humidity},    {"uuid", uuid}};
}

std::string writeBody(const std::string& uuid, const std::string& location) {
    return FormCodec::encodePairs(writeFields(uuid, location));
}

std::string variable(const std::string& replyBody, const std::string& name) {
    const auto decoded = FormCodec::decode(replyBody);
    // A reply that does not decode gives the same empty string as a missing name.
    if (!decoded.fields)
        return {};
    const auto it = decoded.fields->find(name);
    return it == decoded.fields->end() ? std::string() : it->second;
}

QJsonObject myJson(const std::string& replyBody) {
    const std::string json = variable(replyBody, "myJson");
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

} // namespace maker::test
