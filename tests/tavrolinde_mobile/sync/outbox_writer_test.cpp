// The outbox writer: the row it queues, what it cleans out of a payload, and what it refuses.
#include "tavrolinde_mobile/src/sync/outbox_writer.h"

#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUuid>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavro {
namespace {

// Runs OutboxWriter over a database file in a temporary folder and reads its rows back with plain
// SQL, so the stored text is checked and not the writer's own view of it. The clock stands still
// at a known instant, which lets timestamps be compared exactly. The payload cleaning tests need
// no database and call cleanOutboxPayload directly. The two provider tests build their own
// containers, one over a path that cannot open and one over the fixture's file.
class OutboxWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 7 milliseconds are there to show padding: the stored text must end in "06.007Z".
    clock_.setNow(QDateTime(QDate(2025, 2, 3), QTime(4, 5, 6, 7), Qt::UTC));
    database_ = AppDatabase::openNow(path(), clock_);
  }
  QString path() const { return QDir(dir_.path()).filePath(QStringLiteral("pos.sqlite3")); }
  SqliteDatabase &db() { return database_->connection(); }
  // COUNT(*) yields a row even for an empty table, so the result is read without a check.
  qint64 outboxCount() { return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox"))->at(0).asInt(); }

  // Declared before database_, so the fixture lets go of the database before the folder is
  // deleted.
  QTemporaryDir dir_;
  test::FakeClock clock_;
  std::shared_ptr<AppDatabase> database_;
};

TEST_F(OutboxWriterTest, QueuesAPendingRowAndThenAsksForADrain) {
  int drains = 0;
  OutboxWriter writer(database_, [&drains] { ++drains; }, clock_);
  const Json payload = {{"vehicle_unit_id", "veh_1"}, {"fields", {{"listed", true}, {"price_paisa", 150000}}}};
  const QString localId = writer.enqueue(QStringLiteral("vehicle_unit.set_listed"), payload, QStringLiteral("shop-a"));

  const QUuid uuid = QUuid::fromString(localId);
  EXPECT_FALSE(uuid.isNull());
  EXPECT_EQ(uuid.version(), QUuid::Random);
  // QUuid also parses braces and upper case, so comparing with the text it prints itself pins the
  // id to lower case without braces.
  EXPECT_EQ(localId, uuid.toString(QUuid::WithoutBraces));
  const auto row = db().queryOne(QStringLiteral("SELECT * FROM outbox WHERE local_id = ?"), localId);
  ASSERT_TRUE(row);
  EXPECT_EQ((*row)["workspace_id"].asText(), QStringLiteral("shop-a"));
  EXPECT_EQ((*row)["kind"].asText(), QStringLiteral("vehicle_unit.set_listed"));
  // Compared as text, so key order and spacing count as well: vehicle_unit_id has to stay ahead of
  // fields.
  EXPECT_EQ((*row)["payload_json"].asText(),
            QStringLiteral(R"({"vehicle_unit_id":"veh_1","fields":{"listed":true,"price_paisa":150000}})"));
  EXPECT_EQ((*row)["attempt_count"].asInt(), 0);
  EXPECT_EQ((*row)["status"].asText(), QStringLiteral("pending"));
  EXPECT_EQ((*row)["created_at"].asText(), QStringLiteral("2025-02-03T04:05:06.007Z"));
  EXPECT_EQ((*row)["updated_at"].asText(), QStringLiteral("2025-02-03T04:05:06.007Z"));
  // Checked before the second enqueue below, which asks for a drain of its own.
  EXPECT_EQ(drains, 1);

  // Two rows never share an id.
  EXPECT_NE(writer.enqueue(QStringLiteral("vehicle_unit.set_listed"), payload, QStringLiteral("shop-a")), localId);
}

TEST_F(OutboxWriterTest, FailingDrainRequestDoesNotUndoTheRow) {
  // The callback throws once the row is stored. If that reached the caller, a queued change would
  // look like a failed one.
  OutboxWriter writer(database_, [] { throw std::runtime_error("sync engine gone"); }, clock_);
  EXPECT_NO_THROW(writer.enqueue(QStringLiteral("k"), Json::object(), QStringLiteral("shop-a")));
  EXPECT_EQ(outboxCount(), 1);
}

TEST_F(OutboxWriterTest, RefusesRowsThatBelongToNoWorkspace) {
  int drains = 0;
  OutboxWriter writer(database_, [&drains] { ++drains; }, clock_);
  // A null workspace and the "__unknown__" placeholder are refused alike, before a row is written
  // or a drain requested.
  for (const QString &workspace : {QString(), QStringLiteral("__unknown__")}) {
    EXPECT_THROW(writer.enqueue(QStringLiteral("k"), Json::object(), workspace), StateError)
        << workspace.toStdString();
  }
  EXPECT_EQ(outboxCount(), 0);
  EXPECT_EQ(drains, 0);
}

TEST_F(OutboxWriterTest, RowCommitsAndRollsBackWithTheCallersTransaction) {
  OutboxWriter writer(database_, {}, clock_);
  // The enqueue succeeds and the throw comes after it, so a count of 0 shows that the row was
  // written inside the caller's transaction and not committed separately.
  EXPECT_THROW(db().transaction([&] {
    writer.enqueue(QStringLiteral("k"), Json::object(), QStringLiteral("shop-a"));
    throw std::runtime_error("local change failed");
  }),
               std::runtime_error);
  EXPECT_EQ(outboxCount(), 0);
  db().transaction([&] { writer.enqueue(QStringLiteral("k"), Json::object(), QStringLiteral("shop-a")); });
  EXPECT_EQ(outboxCount(), 1);
}

TEST(OutboxPayloadCleaning, TextsLoseControlsAndLengthAndKeepTheRest) {
  // The limit counts UTF-16 units: 4095 letters plus this pair make 4097, so the cut at 4096
  // splits the pair. The half left over has no valid UTF-8 form and becomes U+FFFD, while "yz" is
  // dropped. In the first case U+0001 and U+001F go but U+007F is kept.
  const QString emoji = QStringLiteral("\U0001F600");  // two UTF-16 units
  struct Case {
    const char *what;
    QString given;
    QString expected;
  } cases[] = {
      {"controls but tab, line feed, return", QStringLiteral("a\u0001b\tc\nd\re\u001Ff\u007F"),
       QStringLiteral("ab\tc\nd\ref\u007F")},
      {"long text cut to 4096 units", QString(5000, QLatin1Char('x')), QString(4096, QLatin1Char('x'))},
      {"cut through a pair leaves U+FFFD", QString(4095, QLatin1Char('x')) + emoji + QStringLiteral("yz"),
       QString(4095, QLatin1Char('x')) + QChar(0xFFFD)},
      {"a whole pair within the limit stays", QStringLiteral("ok ") + emoji, QStringLiteral("ok ") + emoji},
      {"Bengali stays", QStringLiteral("নাপা ৫০০"), QStringLiteral("নাপা ৫০০")},
  };
  for (const Case &c : cases) {
    const Json cleaned = cleanOutboxPayload(Json(utf8FromQString(c.given)));
    EXPECT_EQ(qStringFromUtf8(cleaned.get<std::string>()), c.expected) << c.what;
  }
}

TEST(OutboxPayloadCleaning, CleansInsideObjectsAndListsAndLeavesOtherValues) {
  // The length 3 is needed because the literal holds a NUL that would otherwise end it after "x".
  // Cleaning drops the NUL, leaving "xy", and reaches the object nested in the list too.
  const Json payload = {{"note", "a\u0007b"},
                        {"lines", Json::array({std::string("x\0y", 3), 3, Json::object({{"n", "\u0002z"}})})},
                        {"qty", 2},
                        {"price", 12.5},
                        {"ok", true},
                        {"none", nullptr}};
  EXPECT_EQ(dumpJson(cleanOutboxPayload(payload)),
            QStringLiteral(R"({"note":"ab","lines":["xy",3,{"n":"z"}],"qty":2,"price":12.5,"ok":true,"none":null})"));
}

TEST_F(OutboxWriterTest, ProviderRefusesToBuildBeforeTheDatabaseIsOpen) {
  QTemporaryDir other;
  // A regular file stands where the database path needs a folder, so opening "blocker/pos.sqlite3"
  // has to fail.
  QFile blocker(QDir(other.path()).filePath(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ProviderContainer failed({overrideWithValue(appDatabasePathProvider,
                                              QDir(other.path()).filePath(QStringLiteral("blocker/pos.sqlite3")))});
  // Waiting for the failure settles the database provider in its error state before the writer is
  // read.
  EXPECT_THROW(test::awaitTask(failed.future(appDatabaseProvider)), SqliteError);
  try {
    failed.read(outboxWriterProvider);
    // Without this line a read that throws nothing would let the test pass.
    ADD_FAILURE() << "the writer was built without a database";
  } catch (const ProviderException &error) {
    try {
      // The container wraps what the provider threw, so the original is rethrown to check its type
      // and message.
      std::rethrow_exception(error.original());
    } catch (const StateError &original) {
      EXPECT_EQ(original.message(), QStringLiteral("OutboxWriter read before DB ready"));
    } catch (...) {
      ADD_FAILURE() << "not a state error: " << error.what();
    }
  }
}

TEST_F(OutboxWriterTest, ProviderWritesIntoTheOpenDatabase) {
  // Closes the fixture's connection first, so the container opens the same file on its own.
  database_->close();
  ProviderContainer container({overrideWithValue(appDatabasePathProvider, path()),
                               overrideWithValue(clockProvider, static_cast<Clock *>(&clock_))});
  // The database must be awaited before the writer is read; read earlier, the writer provider
  // throws, as the test above shows.
  const auto database = test::awaitTask(container.future(appDatabaseProvider));
  const auto writer = container.read(outboxWriterProvider);
  writer->enqueue(QStringLiteral("k"), Json::object(), QStringLiteral("shop-a"));
  // The fixed timestamp shows that the overridden clock reached the writer.
  EXPECT_EQ(database->connection().queryOne(QStringLiteral("SELECT created_at FROM outbox"))->at(0).asText(),
            QStringLiteral("2025-02-03T04:05:06.007Z"));
}

}  // namespace
}  // namespace tavro
