/*
 * Names the storage a test will open: a SQLite path is only composed, while a PostgreSQL database
 * is created at once, and a cluster error leaves the name empty.
 */
#include "TestDatabase.h"

namespace maker::test {

std::string engineName(const testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

TestDatabase::TestDatabase(Engine engine) {
    if (engine == Engine::Sqlite) {
        name_ = dir_.file("readings.sqlite");
        return;
    }
    cluster_ = std::make_unique<PostgresCluster>();
    if (cluster_->ok())
        name_ = cluster_->createDatabase();
    else
        ADD_FAILURE() << cluster_->error();
}

} // namespace maker::test
