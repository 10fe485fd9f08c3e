// The local prescription log on a real database file: what it lists, what an edit, a dispense and a delete
// store and queue, that nothing half-written survives a failure, that other workspaces' rows stay out of
// reach, and that a deleted prescription stays deleted.
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/rx_repository.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/rx.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_database.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tavro {
namespace {

// An outbox row as read back. Payload and time stay text, so tests can compare the exact
// characters stored.
struct QueuedRow {
  QString localId;
  QString kind;
  QString payload;
  QString status;
  qint64 attempts = 0;
  QString createdAt;
};

// Gives each test its own database file and a clock that stands at 06:30 UTC until the test
// advances it, so stored times can be written out as literals. Repositories made from the fixture
// share its database, clock and id counter.
class RxRepositoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_.setNow(QDateTime(QDate(2025, 1, 15), QTime(6, 30), Qt::UTC));
    database_ = dir_.open(clock_);
  }
  void TearDown() override { database_->close(); }

  SqliteDatabase &db() { return database_->connection(); }

  // The id source captures the fixture and counts across every repository made in a test, giving
  // chg-1, chg-2 and so on. A repository must therefore not outlive the fixture.
  RxRepository repository(const QString &workspace = QStringLiteral("shop")) {
    return RxRepository(database_, workspace, clock_, [this] { return QStringLiteral("chg-%1").arg(++uuids_); });
  }

  // Writes by plain SQL, past the repository, so nothing is queued and any status or time text can
  // be planted. Columns not named here, such as notes and updated_at, stay NULL, and later tests
  // rely on that.
  void insert(const QString &workspace, const QString &localId, const QString &createdAt, const QString &status = QStringLiteral("attached"),
              const std::optional<QString> &patient = std::nullopt) {
    db().execute(QStringLiteral("INSERT INTO prescriptions (workspace_id, local_id, image_path, doctor_name, doctor_reg_no,"
                                " patient_name, created_at, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 workspace, localId, QStringLiteral("/scans/") + localId + QStringLiteral(".jpg"), QStringLiteral("Dr. Farhana Rahman"),
                 QStringLiteral("A-12345"), patient, createdAt, status);
  }

  // Reads the queue of every workspace, ordered by id so that list positions follow the order of
  // queuing.
  QList<QueuedRow> outbox() {
    QList<QueuedRow> rows;
    for (const SqlRow &row : db().query(QStringLiteral(
             "SELECT local_id, kind, payload_json, status, attempt_count, created_at FROM outbox ORDER BY id"))) {
      rows.append(QueuedRow{row.at(0).asText(), row.at(1).asText(), row.at(2).asText(), row.at(3).asText(), row.at(4).asInt(),
                            row.at(5).asText()});
    }
    return rows;
  }

  // The row must exist, since the optional is dereferenced unchecked. Tests read the columns by
  // position: 0 doctor, 1 registration, 2 patient, 3 notes, 4 status, 5 updated_at, 6
  // dispensed_at. There is no workspace filter, so rows of other workspaces can be inspected too.
  SqlRow stored(const QString &localId) {
    return *db().queryOne(QStringLiteral("SELECT doctor_name, doctor_reg_no, patient_name, notes, status, updated_at, dispensed_at"
                                         " FROM prescriptions WHERE local_id = ?"),
                          localId);
  }

  // Members are destroyed in reverse order, so the database pointer is released before the clock
  // and the directory it was opened with. Keep this order.
  test::TempAppDatabase dir_;
  test::FakeClock clock_;
  std::shared_ptr<AppDatabase> database_;
  int uuids_ = 0;
};

// Gives the time a number of minutes after midnight UTC on 10 January 2025; a negative number
// falls on the day before. The text has a fixed width and ends in Z, so sorting it as text also
// sorts it by time.
QString at(int minute) { return QDateTime(QDate(2025, 1, 10), QTime(0, 0), Qt::UTC).addSecs(minute * 60).toString(Qt::ISODateWithMs); }

TEST_F(RxRepositoryTest, RecentListsTheHundredNewestLiveRowsOfItsWorkspaceByCaptureTime) {
  // One row more than the limit of 100, a minute apart, so exactly one live row has to drop out.
  for (int i = 0; i < 101; ++i) insert(QStringLiteral("shop"), QStringLiteral("rx-%1").arg(i), at(i));
  // Newer than every live row, yet never listed nor counted.
  for (int i = 0; i < 5; ++i) insert(QStringLiteral("shop"), QStringLiteral("gone-%1").arg(i), at(500 + i), QStringLiteral("deleted"));
  insert(QStringLiteral("other"), QStringLiteral("theirs"), at(900));
  // Capture time decides, not the order of insertion: a row written later but captured earlier sorts last.
  db().execute(QStringLiteral("UPDATE prescriptions SET created_at = ? WHERE local_id = 'rx-50'"), at(-10));

  // rx-50 now lies at 23:50 on 9 January, older than rx-0. The hundred newest therefore run from
  // rx-100 down to rx-0 with rx-50 missing.
  const QList<RxRecord> recent = repository().recent();
  ASSERT_EQ(recent.size(), 100);
  EXPECT_EQ(recent.first().localId, QStringLiteral("rx-100"));
  EXPECT_EQ(recent.last().localId, QStringLiteral("rx-0"));
  for (const RxRecord &record : recent) {
    EXPECT_NE(record.localId, QStringLiteral("rx-50")) << "the oldest capture is the 101st";
    EXPECT_FALSE(record.localId.startsWith(QLatin1String("gone-")));
    EXPECT_NE(record.localId, QStringLiteral("theirs"));
  }
  // rx-100 was captured 100 minutes after midnight, which is 01:40.
  EXPECT_EQ(recent.first().createdAt, QDateTime(QDate(2025, 1, 10), QTime(1, 40), Qt::UTC));
  EXPECT_EQ(recent.first().imagePath, QStringLiteral("/scans/rx-100.jpg"));
  EXPECT_EQ(recent.first().status, QStringLiteral("attached"));
  EXPECT_FALSE(recent.first().updatedAt.has_value());
}

TEST_F(RxRepositoryTest, AnEditStoresTheRecordAndQueuesItsPayloadInTheTabledOrder) {
  struct Case {
    const char *name;
    std::optional<QString> patient;
    std::optional<QString> notes;
    std::optional<QDateTime> dispensedAt;
    const char *status;
    const char *payload;
  };
  // Half an hour before the clock's time, so the payload shows that dispensed_at comes from the
  // record while updated_at_device comes from the clock.
  const QDateTime dispensed(QDate(2025, 1, 15), QTime(6, 0), Qt::UTC);
  // Payloads are compared as whole strings, which fixes the key order as well as the values. An
  // absent field is left out altogether, not sent as null, and Bengali text stays as plain UTF-8
  // without escapes.
  const Case cases[] = {
      {"everything", QString::fromUtf8("রহিম উদ্দিন"), QStringLiteral("Twice daily"), dispensed, "dispensed",
       R"({"prescription_local_id":"rx-1","doctor_name":"Dr. Kamal Hossain","doctor_reg_no":"B-54321","patient_name":"রহিম উদ্দিন","notes":"Twice daily","status":"dispensed","dispensed_at":"2025-01-15T06:00:00.000Z","updated_at_device":"2025-01-15T06:30:00.000Z"})"},
      {"no patient, notes or dispense", std::nullopt, std::nullopt, std::nullopt, "attached",
       R"({"prescription_local_id":"rx-1","doctor_name":"Dr. Kamal Hossain","doctor_reg_no":"B-54321","status":"attached","updated_at_device":"2025-01-15T06:30:00.000Z"})"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database. Without clearing both tables, the second case would insert
    // rx-1 again and find the first case's row in the outbox.
    db().execute(QStringLiteral("DELETE FROM prescriptions"));
    db().execute(QStringLiteral("DELETE FROM outbox"));
    insert(QStringLiteral("shop"), QStringLiteral("rx-1"), at(0));
    RxRecord record = *repository().findByLocalId(QStringLiteral("rx-1"));
    record.doctorName = QStringLiteral("Dr. Kamal Hossain");
    record.doctorRegNo = QStringLiteral("B-54321");
    record.patientName = c.patient;
    record.notes = c.notes;
    record.status = QString::fromLatin1(c.status);
    record.dispensedAt = c.dispensedAt;
    EXPECT_TRUE(repository().update(record));

    const SqlRow row = stored(QStringLiteral("rx-1"));
    EXPECT_EQ(row.at(0).asText(), QStringLiteral("Dr. Kamal Hossain"));
    EXPECT_EQ(row.at(2).isNull(), !c.patient.has_value()) << "an absent patient is stored as NULL";
    EXPECT_EQ(row.at(3).isNull(), !c.notes.has_value());
    EXPECT_EQ(row.at(4).asText(), QString::fromLatin1(c.status));
    EXPECT_EQ(row.at(5).asText(), QStringLiteral("2025-01-15T06:30:00.000Z"));
    EXPECT_EQ(row.at(6).isNull(), !c.dispensedAt.has_value());
    const QList<QueuedRow> queued = outbox();
    // A fatal assertion, because the lines below index the first element.
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued[0].kind, QStringLiteral("prescription_update"));
    EXPECT_EQ(queued[0].payload, QString::fromUtf8(c.payload));
    EXPECT_EQ(queued[0].status, QStringLiteral("pending"));
    EXPECT_EQ(queued[0].attempts, 0);
    EXPECT_EQ(queued[0].createdAt, QStringLiteral("2025-01-15T06:30:00.000Z"));
  }
}

TEST_F(RxRepositoryTest, TwoQuickChangesQueueTwoRowsOfTheirOwnInTheOrderMade) {
  insert(QStringLiteral("shop"), QStringLiteral("rx-1"), at(0));
  RxRepository rx = repository();
  RxRecord record = *rx.findByLocalId(QStringLiteral("rx-1"));
  record.notes = QStringLiteral("first");
  rx.update(record);
  // Three milliseconds separate the two changes, which is why the dispense below is stamped
  // 06:30:00.003.
  clock_.advance(std::chrono::milliseconds(3));
  ASSERT_TRUE(rx.markDispensed(QStringLiteral("rx-1")));

  const QList<QueuedRow> queued = outbox();
  ASSERT_EQ(queued.size(), 2);
  // The queue row's local id identifies the change; the prescription's own id travels inside the
  // payload.
  EXPECT_NE(queued[0].localId, queued[1].localId);
  EXPECT_NE(queued[0].localId, QStringLiteral("rx-1")) << "each change has a local id of its own";
  for (const QueuedRow &row : queued) EXPECT_TRUE(row.payload.startsWith(QStringLiteral(R"({"prescription_local_id":"rx-1",)")));
  EXPECT_TRUE(queued[0].payload.contains(QStringLiteral(R"("status":"attached")")));
  // markDispensed is given just an id, so the notes in its payload must come from the stored row.
  // They directly precede the status here, and the edit before it had to be saved for them to
  // appear.
  EXPECT_TRUE(queued[1].payload.contains(QStringLiteral(R"("notes":"first","status":"dispensed","dispensed_at":"2025-01-15T06:30:00.003Z")")))
      << "the dispense re-sends the edited fields";
  const RxRecord after = *rx.findByLocalId(QStringLiteral("rx-1"));
  EXPECT_EQ(after.status, QStringLiteral("dispensed"));
  // The clock has not moved since the dispense, so this also checks that milliseconds survive
  // being stored as text and read back.
  EXPECT_EQ(after.dispensedAt, clock_.nowUtc());
}

TEST_F(RxRepositoryTest, UnknownIdsDispenseNothingButADeleteIsStillQueued) {
  RxRepository rx = repository();
  // A dispense needs the row for its payload, so an unknown id returns false and queues nothing. A
  // delete sends no more than the id and the time, and is queued without a matching row.
  EXPECT_FALSE(rx.markDispensed(QStringLiteral("nobody")));
  EXPECT_TRUE(outbox().isEmpty());
  rx.softDelete(QStringLiteral("nobody"));
  const QList<QueuedRow> queued = outbox();
  ASSERT_EQ(queued.size(), 1);
  EXPECT_EQ(queued[0].kind, QStringLiteral("prescription_delete"));
  EXPECT_EQ(queued[0].payload, QStringLiteral(R"({"prescription_local_id":"nobody","deleted_at_device":"2025-01-15T06:30:00.000Z"})"));
}

TEST_F(RxRepositoryTest, AFailingOutboxInsertLeavesThePrescriptionAsItWas) {
  insert(QStringLiteral("shop"), QStringLiteral("rx-1"), at(0));
  // RAISE(ABORT) undoes the failing statement but leaves an open transaction open. A prescription
  // change made earlier in that transaction disappears only if the repository rolls back, which is
  // what the checks below look for.
  db().exec(QStringLiteral("CREATE TRIGGER outbox_refuses BEFORE INSERT ON outbox BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
  RxRepository rx = repository();
  RxRecord record = *rx.findByLocalId(QStringLiteral("rx-1"));
  record.doctorName = QStringLiteral("Dr. Changed");
  EXPECT_ANY_THROW(rx.update(record));
  EXPECT_ANY_THROW(rx.markDispensed(QStringLiteral("rx-1")));
  EXPECT_ANY_THROW(rx.softDelete(QStringLiteral("rx-1")));
  const SqlRow row = stored(QStringLiteral("rx-1"));
  EXPECT_EQ(row.at(0).asText(), QStringLiteral("Dr. Farhana Rahman"));
  EXPECT_EQ(row.at(4).asText(), QStringLiteral("attached"));
  EXPECT_TRUE(row.at(5).isNull());
  // SQLite does not nest BEGIN, so a transaction left open by one failed call would make the next
  // one fail for a different reason.
  EXPECT_FALSE(db().inTransaction());
  EXPECT_TRUE(outbox().isEmpty());
}

TEST_F(RxRepositoryTest, AnotherWorkspacesRowsAreNeverListedFoundOrChanged) {
  insert(QStringLiteral("other"), QStringLiteral("theirs"), at(0));
  RxRepository rx = repository();
  EXPECT_TRUE(rx.recent().isEmpty());
  EXPECT_FALSE(rx.findByLocalId(QStringLiteral("theirs")).has_value());
  // The record is read through its own workspace's repository and then handed to the shop's. The
  // repository's workspace has to decide, because the local id does match a stored row.
  RxRecord stale = *repository(QStringLiteral("other")).findByLocalId(QStringLiteral("theirs"));
  stale.doctorName = QStringLiteral("Dr. Intruder");
  EXPECT_FALSE(rx.update(stale));
  EXPECT_FALSE(rx.markDispensed(QStringLiteral("theirs")));
  // For the shop this id is as good as unknown: the other workspace's row stays untouched, and the
  // delete is queued under the shop.
  rx.softDelete(QStringLiteral("theirs"));
  const SqlRow row = stored(QStringLiteral("theirs"));
  EXPECT_EQ(row.at(0).asText(), QStringLiteral("Dr. Farhana Rahman"));
  EXPECT_EQ(row.at(4).asText(), QStringLiteral("attached"));
  for (const SqlRow &queued : db().query(QStringLiteral("SELECT workspace_id, kind FROM outbox"))) {
    EXPECT_EQ(queued.at(0).asText(), QStringLiteral("shop"));
    EXPECT_EQ(queued.at(1).asText(), QStringLiteral("prescription_delete"));
  }
}

TEST_F(RxRepositoryTest, ADeletedPrescriptionIsNotRevivedByAStaleEditOrADispense) {
  insert(QStringLiteral("shop"), QStringLiteral("rx-1"), at(0));
  RxRepository rx = repository();
  // This copy still says attached. Writing it back without looking at the stored status would
  // bring the prescription back to life.
  const RxRecord stale = *rx.findByLocalId(QStringLiteral("rx-1"));
  rx.softDelete(QStringLiteral("rx-1"));
  EXPECT_EQ(rx.findByLocalId(QStringLiteral("rx-1"))->status, QStringLiteral("deleted")) << "found, whatever its status";

  RxRecord edited = stale;
  edited.notes = QStringLiteral("edited in a window left open");
  EXPECT_FALSE(rx.update(edited));
  EXPECT_FALSE(rx.markDispensed(QStringLiteral("rx-1")));
  EXPECT_EQ(stored(QStringLiteral("rx-1")).at(4).asText(), QStringLiteral("deleted"));
  // The notes were NULL before the refused edit and must still be, so no part of the edit was
  // stored.
  EXPECT_TRUE(stored(QStringLiteral("rx-1")).at(3).isNull());
  const QList<QueuedRow> queued = outbox();
  ASSERT_EQ(queued.size(), 1) << "nothing follows the delete";
  EXPECT_EQ(queued[0].kind, QStringLiteral("prescription_delete"));
}

TEST_F(RxRepositoryTest, ARowWithAnUnreadableTimeFailsTheRead) {
  // The column accepts any text, so the insert succeeds and the error appears when the time is
  // read. One bad row fails the whole list instead of being skipped.
  insert(QStringLiteral("shop"), QStringLiteral("rx-1"), QStringLiteral("yesterday-ish"));
  EXPECT_ANY_THROW(repository().recent());
}

TEST(RxRepositoryProviders, TheRepositoryFollowsTheWorkspaceAndTheDatabase) {
  EXPECT_THROW(RxRepository(nullptr, QString()), StateError);
  QTemporaryDir dir;
  // The container receives a pointer to this clock and a reference to the workspace provider
  // below, so both are declared before it and outlive it.
  test::FakeClock clock;
  // A provider the test can set takes the place of the active workspace. The override watches it,
  // so each later set reaches whatever depends on the workspace.
  const StateProvider<std::optional<Workspace>> workspace{QStringLiteral("rxTestWorkspace"),
                                                           [](Ref &) -> std::optional<Workspace> { return std::nullopt; }};
  ProviderContainer container({overrideWithValue(appDatabasePathProvider, dir.filePath(QStringLiteral("pos.sqlite3"))),
                               overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
                               overrideWith(activeWorkspaceProvider, [&workspace](Ref &ref) { return ref.watch(workspace); })});
  try {
    container.read(rxRepositoryProvider);
    ADD_FAILURE() << "no workspace must fail";
  } catch (const std::exception &error) {
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QString::fromUtf8("RxRepository read with no active workspace — Rx is workspace-scoped.")))
        << error.what();
  }
  container.set(workspace, Workspace{QStringLiteral("shop"), QStringLiteral("https://shop.example")});
  // Opening runs in the background and may already have finished. The error for a database still
  // opening can be checked only if it has not.
  if (!readyAppDatabase(container.read(appDatabaseProvider))) {
    try {
      container.read(rxRepositoryProvider);
      ADD_FAILURE() << "a database still opening must fail";
    } catch (const std::exception &error) {
      EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("RxRepository read before DB ready"))) << error.what();
    }
  }
  // Runs the event loop until the database is ready. The assertion is fatal because the pointer is
  // dereferenced next.
  ASSERT_TRUE(test::processEventsUntil([&] { return readyAppDatabase(container.read(appDatabaseProvider)) != nullptr; }));
  std::shared_ptr<AppDatabase> database = readyAppDatabase(container.read(appDatabaseProvider));
  database->connection().execute(QStringLiteral("INSERT INTO prescriptions (workspace_id, local_id, doctor_name, doctor_reg_no, created_at)"
                                                " VALUES ('shop', 'rx-1', 'Dr. A', 'A-1', '2025-01-01T00:00:00.000Z')"));
  const QList<RxRecord> first = test::awaitTask(container.future(rxListProvider));
  ASSERT_EQ(first.size(), 1);
  // Written straight to the table, so no provider learns of it and the cached list still holds one
  // row.
  database->connection().execute(QStringLiteral("INSERT INTO prescriptions (workspace_id, local_id, doctor_name, doctor_reg_no, created_at)"
                                                " VALUES ('shop', 'rx-2', 'Dr. B', 'B-2', '2025-01-02T00:00:00.000Z')"));
  EXPECT_EQ(test::awaitTask(container.future(rxListProvider)).size(), 1) << "kept until something asks for a new read";
  // Raising the counter is what makes the list read again; the second read finds rx-2 as well.
  container.update(rxListBumpProvider, [](int value) { return value + 1; });
  EXPECT_EQ(test::awaitTask(container.future(rxListProvider)).size(), 2);
  EXPECT_EQ(container.read(rxRepositoryProvider)->workspaceId(), QStringLiteral("shop"));
  // Changing the workspace needs no bump: the list is rebuilt for the new workspace, which has no
  // rows in this database.
  container.set(workspace, Workspace{QStringLiteral("other"), QStringLiteral("https://other.example")});
  EXPECT_TRUE(test::awaitTask(container.future(rxListProvider)).isEmpty()) << "another workspace reads its own rows";
}

}  // namespace
}  // namespace tavro
