#pragma once
// Runs a test once on SQLite and once on PostgreSQL.
//
//   class MyTest : public velto::test::DbTest {};
//   TEST_P(MyTest, Something) { db().execScript(...); }
//   VELTO_DB_TEST_SUITE(MyTest);
//
// Each test gets an empty database: SQLite in memory, PostgreSQL a schema
// of its own on the cluster named by VELTO_TEST_PG (a libpq connection
// string, set by scripts/test). When VELTO_TEST_PG is set and the cluster
// cannot be reached, the PostgreSQL cases fail; when it is not set they
// are not instantiated. ctest keeps the list it discovered, so after
// setting VELTO_TEST_PG by hand remove build/tests/**/*_tests.cmake
// (scripts/test does).

#include "platform/db/database.h"
#include "platform/db/schema.h"

#include <gtest/gtest.h>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace velto::db {
// Test names and messages show the engine by name.
inline void PrintTo(Engine e, std::ostream* os) { *os << (e == Engine::PostgreSQL ? "PostgreSQL" : "SQLite"); }
} // namespace velto::db

namespace velto::test {

std::vector<db::Engine> engines();
std::string engineName(const ::testing::TestParamInfo<db::Engine>& info);

// A fresh empty database of the engine (caller owns it). For PostgreSQL a
// new schema; it is dropped when the Database is destroyed through
// closeTestDatabase().
std::unique_ptr<db::Database> openTestDatabase(db::Engine engine);
void closeTestDatabase(std::unique_ptr<db::Database>& db);

// Each row the query gives as "COLUMN=value;…" in its column order, the
// RID left out (it differs between two databases given the same rows).
QStringList rowsWithoutRid(db::Database& db, const QString& sql);

class DbTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override;
    void TearDown() override;
    db::Database& db() { return *db_; }
    bool isPg() const { return GetParam() == db::Engine::PostgreSQL; }
    // Creates catalogued tables by name (register them in the catalogue first).
    void createTables(std::initializer_list<const char*> names);

    std::unique_ptr<db::Database> db_;
};

} // namespace velto::test

#define VELTO_DB_TEST_SUITE(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(velto::test::engines()), velto::test::engineName)
