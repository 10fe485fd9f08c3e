// The crash-recovery draft survives a hard kill: a child process (this test executable, re-run on one test)
// works a cart with a tender on a WAL database with real timers, printing each step once its debounced save
// has had time to run, and is killed with SIGKILL at random moments. A new container then restores the
// draft: the file is sound, and cart and tender are those of the last step printed or a later one, never
// older and never of two different steps.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <signal.h>
#include <sys/types.h>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/drafts_repository.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/promotions_client.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/temp_database.h"

namespace tavro::cart_draft_kill_test {

constexpr const char *kChildEnv = "TAVRO_CART_DRAFT_KILL_DB";

std::shared_ptr<ProviderContainer> childContainer(const QString &path) {
  return std::make_shared<ProviderContainer>(std::vector<Override>{
      overrideWithValue(appDatabasePathProvider, path),
      overrideWith(activeWorkspaceProvider,
                   [](Ref &) -> std::optional<Workspace> {
                     Workspace workspace;
                     workspace.slug = QStringLiteral("shop-a");
                     return workspace;
                   }),
      overrideWithValue(activePromotionsProvider, QList<PromotionRule>{}),
  });
}

TEST(CartDraftKillChild, WorksTheCartUntilKilled) {
  const QByteArray path = qgetenv(kChildEnv);
  if (path.isEmpty()) GTEST_SKIP() << "runs only as the child of CartDraftKill";
  const std::shared_ptr<ProviderContainer> container = childContainer(QString::fromUtf8(path));
  const std::shared_ptr<AppDatabase> database = test::awaitTask(container->future(appDatabaseProvider));
  ProductRepository products(database, StockBranchScope::unscoped());
  const Product product = *products.findById(QStringLiteral("p-1"));
  const Batch batch = products.batchesFor(product.id).first();
  PosCartNotifier &cart = container->notifier(posCartProvider);
  PaymentsNotifier &payments = container->notifier(posPaymentsProvider);
  if (!cart.addLine(product, batch, {1000000})) std::abort();
  DraftsRepository drafts(database, QStringLiteral("shop-a"));
  std::printf("ready\n");
  std::fflush(stdout);
  for (qint64 step = 1;; ++step) {
    // Lines and tender move together; a restore that mixes two steps shows it.
    cart.setQty(0, step);
    payments.publish({Payment{PaymentKind::cash, Money(step * 100)}});
    // Printed only once this step's draft is stored, however late a loaded machine runs the save: the parent
    // holds the restored draft to the last step printed.
    const bool stored = test::processEventsUntil(
        [&] {
          const std::optional<DraftSnapshot> saved = drafts.loadActiveSnapshot(
              [&](const QString &id) { return *products.findById(id); }, [&](const QString &id) { return products.batchesFor(id); });
          return saved && saved->cart.lines.size() == 1 && saved->cart.lines[0].qty == step;
        },
        30000);
    if (!stored) std::abort();
    std::printf("%lld\n", static_cast<long long>(step));
    std::fflush(stdout);
  }
}

TEST(CartDraftKill, TheRestoredDraftIsTheLastWrittenOrLater) {
  test::TempAppDatabase dir;
  const QString path = dir.file();
  {
    const auto database = dir.openAnother();
    database->connection().exec(QStringLiteral(
        "INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size, updated_at) VALUES"
        " ('p-1', 'S1', 'Napa', 100, 100, 1, '2025-01-01T00:00:00.000Z');"
        "INSERT INTO batches (id, product_id, batch_no, expiry_date, stock_qty, updated_at) VALUES"
        " ('b-1', 'p-1', 'N1', '2099-01-31', 1000000, '2025-01-01T00:00:00.000Z');"));
    database->close();
  }
  qint64 lastSeen = 0;
  for (int kill = 0; kill < 6; ++kill) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromUtf8(kChildEnv), path);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=CartDraftKillChild.WorksTheCartUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(5000));
    QByteArray out;
    while (!out.contains("ready\n") && child.waitForReadyRead(5000)) out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready\n")) << child.readAllStandardError().toStdString();
    QElapsedTimer wait;
    wait.start();
    const int ms = int(QRandomGenerator::global()->bounded(50, 900));
    while (wait.elapsed() < ms) child.waitForReadyRead(5);
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(5000);
    out += child.readAllStandardOutput();
    qint64 printed = 0;
    for (const QByteArray &line : out.split('\n')) {
      bool ok = false;
      const qint64 step = line.toLongLong(&ok);
      if (ok) printed = std::max(printed, step);
    }

    const auto database = dir.openAnother();
    EXPECT_EQ(database->connection().queryOne(QStringLiteral("PRAGMA integrity_check"))->at(0).asText(), "ok");
    ProductRepository products(database, StockBranchScope::unscoped());
    DraftsRepository drafts(database, QStringLiteral("shop-a"));
    const std::optional<DraftSnapshot> snapshot = drafts.loadActiveSnapshot(
        [&](const QString &id) { return *products.findById(id); },
        [&](const QString &id) { return products.batchesFor(id); });
    if (printed > 0) {
      ASSERT_TRUE(snapshot) << "kill " << kill;
      ASSERT_EQ(snapshot->cart.lines.size(), 1);
      const qint64 qty = snapshot->cart.lines[0].qty;
      ASSERT_EQ(snapshot->payments.size(), 1);
      EXPECT_EQ(snapshot->payments[0].amount, Money(qty * 100)) << "cart and tender of different steps";
      EXPECT_GE(qty, printed) << "older than the last write the child saw";
      lastSeen = qty;
    }
    database->close();
    // The next child starts from scratch on the same file.
    const auto reset = dir.openAnother();
    DraftsRepository(reset, QStringLiteral("shop-a")).clear();
    reset->close();
    if (HasFailure()) break;
  }
  EXPECT_GT(lastSeen, 0) << "the child never wrote a draft";
}

}  // namespace tavro::cart_draft_kill_test
