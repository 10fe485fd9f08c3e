// The staff list's budget.
// BM_UsersListRecomputeAfterBump: what a list read does once the server's page is in, after an overlay bump:
// 200 server users, 50 overlay entries (25 replacing server users, 25 invited here), a search text that
// changes each iteration (names, e-mail parts, phone digits, a text nobody matches), the overlay settled
// against a real outbox of 500 rows (the 50 entries' rows unsent among sent sales). Reported as p95_ms; the
// target is under 2 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/bench_stats.h"
#include "bench/bench_store.h"
#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/state/users.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro::users_list_bench {

const QStringList kNames{QStringLiteral("Rahim"), QStringLiteral("Karim"), QStringLiteral("Nasrin"), QStringLiteral("Farzana"),
                         QStringLiteral("Sohel"), QStringLiteral("Shirin"), QStringLiteral("Anwar"), QStringLiteral("Jamal")};

User benchUser(int i) {
  User user;
  user.id = QStringLiteral("usr_%1").arg(i);
  user.name = kNames[i % kNames.size()] + QStringLiteral(" Uddin %1").arg(i);
  user.email = QStringLiteral("staff%1@shop.bd").arg(i);
  if (i % 3 != 0) user.phone = QStringLiteral("+880171%1").arg(1000000 + i * 13);
  user.role = i % 5 == 0 ? UserRole::pharmacist : UserRole::cashier;
  user.status = i % 11 == 0 ? UserStatus::suspended : UserStatus::active;
  return user;
}

void BM_UsersListRecomputeAfterBump(benchmark::State &state) {
  bench::BenchStore store(QStringLiteral("users.sqlite3"));
  const std::shared_ptr<AppDatabase> database = store.database();
  OutboxWriter writer(database);
  QList<User> server;
  for (int i = 0; i < 200; ++i) server.append(benchUser(i));
  UsersOverlay overlay;
  for (int i = 0; i < 25; ++i) {
    User edited = server.at(i * 8);
    edited.name += QStringLiteral(" (edited)");
    overlay.put(edited);
    writer.enqueue(QStringLiteral("user.update"), Json{{"user_id", utf8FromQString(edited.id)}, {"fields", Json::object()}},
                   QStringLiteral("shop"));
  }
  for (int i = 0; i < 25; ++i) {
    User invited = benchUser(1000 + i);
    invited.id = QStringLiteral("usr_tmp_%1").arg(i);
    overlay.put(invited);
    writer.enqueue(QStringLiteral("user.invite"), Json{{"client_temp_id", utf8FromQString(invited.id)}}, QStringLiteral("shop"));
  }
  for (int i = 0; i < 450; ++i) writer.enqueue(QStringLiteral("sale.create"), Json{{"n", i}}, QStringLiteral("shop"));
  database->connection().execute(QStringLiteral("UPDATE outbox SET status = 'sent' WHERE kind = 'sale.create'"));

  const QStringList texts{QStringLiteral("rahim"), QStringLiteral("UDDIN 1"), QStringLiteral("staff12@"), QStringLiteral("0171100"),
                          QStringLiteral("edited"), QStringLiteral("nobody matches this"), QStringLiteral("a"),
                          QStringLiteral("Farzana ")};
  std::vector<double> samples;
  int n = 0;
  for (auto _ : state) {
    const UsersFilter filter{std::nullopt, std::nullopt, texts[n++ % texts.size()], 50};
    QElapsedTimer timer;
    timer.start();
    // The settling read the list makes after a successful answer, then the merge and the search.
    const std::optional<QSet<QString>> unsent = users_state_detail::usersWithUnsentRows(*database, QStringLiteral("shop"));
    UsersOverlay kept;
    for (const User &entry : overlay.entries()) {
      if (!unsent || unsent->contains(entry.id)) kept.put(entry);
    }
    const QList<User> shown = users_state_detail::applyOverlayAndFilter(server, kept, filter);
    benchmark::DoNotOptimize(shown.size());
    samples.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  bench::reportTarget(state, "staff list recomputed over a 500-row outbox", samples, 2);
}
BENCHMARK(BM_UsersListRecomputeAfterBump)->Iterations(400)->Unit(benchmark::kMillisecond);

}  // namespace tavro::users_list_bench
