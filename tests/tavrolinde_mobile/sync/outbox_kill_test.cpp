// A sale's local changes and outbox rows survive a hard kill in the middle of writing only together: a
// child process (this test executable, re-run on one test) records sales in a loop on a WAL database and
// is killed with SIGKILL at random moments; after each kill the file must be sound and every sale whole.
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"
#include "tests/support/temp_database.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>

#include <csignal>
#include <cstdio>
#include <sys/types.h>
#include <signal.h>

namespace tavro::outbox_test {
namespace {

constexpr const char *kChildEnv = "TAVRO_OUTBOX_KILL_CHILD_DB";
constexpr qint64 kStartStock = 1000000000;

// The child: records sales until it is killed, printing each committed sale's id.
TEST(OutboxKillChild, RecordsSalesUntilKilled) {
  const QByteArray path = qgetenv(kChildEnv);
  if (path.isEmpty()) GTEST_SKIP() << "runs only as the child of OutboxKillDuringWrite";
  const auto database = AppDatabase::openNow(QString::fromUtf8(path));
  OutboxWriter writer(database);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    const QString id = writer.enqueueSale(threeLineSale());
    std::printf("%s\n", id.toUtf8().constData());
    std::fflush(stdout);
  }
}

TEST(OutboxKillDuringWrite, EverySaleIsWholeAfterAHardKill) {
  test::TempAppDatabase dir;
  const QString path = dir.file();
  {
    const auto database = dir.openAnother();
    for (const CartLine &line : threeLineSale().cart.lines) {
      insertStockedBatch(database->connection(), line.product.id, line.batch.id, kStartStock);
    }
  }
  QSet<QString> committed;
  QElapsedTimer budget;
  budget.start();
  int kills = 0;
  for (; kills < 50 && budget.elapsed() < 60000; ++kills) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromUtf8(kChildEnv), path);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=OutboxKillChild.RecordsSalesUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(5000));
    QByteArray out;
    while (!out.contains("ready\n") && child.waitForReadyRead(5000)) out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready\n")) << "child did not start: " << child.readAllStandardError().toStdString();
    QElapsedTimer wait;
    wait.start();
    const int ms = int(QRandomGenerator::global()->bounded(5, 120));
    while (wait.elapsed() < ms) child.waitForReadyRead(5);
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(5000);
    out += child.readAllStandardOutput();
    for (const QByteArray &line : out.split('\n')) {
      if (line.size() == 36) committed.insert(QString::fromLatin1(line));
    }

    const auto database = dir.openAnother();
    SqliteDatabase &db = database->connection();
    EXPECT_EQ(db.queryOne(QStringLiteral("PRAGMA integrity_check"))->at(0).asText(), QStringLiteral("ok"));
    QSet<QString> sales;
    for (const SqlRow &row : db.query(QStringLiteral("SELECT local_id FROM outbox WHERE kind = 'sales'"))) {
      sales.insert(row[0].asText());
    }
    for (const QString &id : committed) EXPECT_TRUE(sales.contains(id)) << "committed sale lost: " << id.toStdString();
    // Every sale has exactly its rows: 3 lines, 3 movements (outbox and local), 2 tenders; no orphans.
    // Counted in one pass over each table: a subquery per sale read the whole outbox again for every sale, so
    // the check grew with the square of the sales and took most of the time bound meant for kills.
    const auto perSale = db.query(QStringLiteral(
        "WITH parts AS (SELECT json_extract(payload_json, '$.sale_local_id') AS sale,"
        "   SUM(kind = 'sale_lines') AS lines, SUM(kind = 'stock_movements') AS moves, SUM(kind = 'payments') AS paid"
        "   FROM outbox WHERE kind IN ('sale_lines', 'stock_movements', 'payments') GROUP BY sale),"
        " local AS (SELECT sale_local_id AS sale, COUNT(*) AS moves FROM stock_movements GROUP BY sale_local_id) "
        "SELECT s.local_id, COALESCE(p.lines, 0), COALESCE(p.moves, 0), COALESCE(p.paid, 0), COALESCE(l.moves, 0) "
        "FROM outbox s LEFT JOIN parts p ON p.sale = s.local_id LEFT JOIN local l ON l.sale = s.local_id "
        "WHERE s.kind = 'sales'"));
    for (const SqlRow &row : perSale) {
      EXPECT_EQ(row[1].asInt(), 3) << row[0].asText().toStdString();
      EXPECT_EQ(row[2].asInt(), 3);
      EXPECT_EQ(row[3].asInt(), 2);
      EXPECT_EQ(row[4].asInt(), 3);
    }
    EXPECT_EQ(db.queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox"))->at(0).asInt(), qint64(sales.size()) * 9);
    for (const SqlRow &row : db.query(QStringLiteral(
             "SELECT b.id, b.stock_qty, (SELECT COALESCE(SUM(delta), 0) FROM stock_movements m WHERE m.batch_id = b.id) "
             "FROM batches b"))) {
      EXPECT_EQ(row[1].asInt(), kStartStock + row[2].asInt()) << row[0].asText().toStdString();
    }
    database->close();
    if (HasFailure()) break;
  }
  EXPECT_GE(kills, 10) << "too few kills within the time bound";
  EXPECT_FALSE(committed.isEmpty()) << "the child never committed a sale";
}

}  // namespace
}  // namespace tavro::outbox_test
