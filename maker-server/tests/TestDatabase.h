#pragma once

#include "PostgresCluster.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace maker::test {

enum class Engine { Sqlite, Postgres };
// The engine's name in the names of the tests run on each.
std::string engineName(const testing::TestParamInfo<Engine>& info);

// A new, empty database of either engine for one test: a file in a folder of its own, or a
// database in a throwaway PostgreSQL cluster. A cluster that cannot start fails the test.
class TestDatabase {
public:
    explicit TestDatabase(Engine engine);
    // What --db takes: the file's path or the database's URL.
    const std::string& name() const { return name_; }
    // The cluster behind a PostgreSQL database; none for a file.
    PostgresCluster* cluster() { return cluster_.get(); }

private:
    TempDir dir_;
    std::unique_ptr<PostgresCluster> cluster_;
    std::string name_;
};

} // namespace maker::test
