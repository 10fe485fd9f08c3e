// A crash sink of its own on a fake clock, with a real crash-log store in a temporary folder. Recording is
// switched on for the test (the test main switches it off for everything else) and the breadcrumb ring
// starts empty on the same clock.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/crash_log_store.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavro::test {

class CrashLogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    setTelemetryTestEnvironment(false);
    Breadcrumbs::clear();
    Breadcrumbs::setClock(&clock);
    database = folder.open(clock);
    store = std::make_shared<CrashLogRepository>(database, clock);
    sink = CrashLogSink::createDetached(clock);
  }
  void TearDown() override {
    setTelemetryTestEnvironment(true);
    Breadcrumbs::setClock(nullptr);
    Breadcrumbs::clear();
  }

  SqliteDatabase &db() { return database->connection(); }
  qint64 rowCount() { return db().queryOne(QStringLiteral("SELECT COUNT(*) AS n FROM crash_logs"))->value("n").asInt(); }

  test::TempAppDatabase folder;
  FakeClock clock;
  std::shared_ptr<AppDatabase> database;
  std::shared_ptr<CrashLogRepository> store;
  std::unique_ptr<CrashLogSink> sink;
};

}  // namespace tavro::test
