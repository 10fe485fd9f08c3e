// The one way offline writes that are not written by their repository's own statements reach the outbox:
// a row with a fresh random id, the payload cleaned of what must not be stored or sent, and then (for the
// shared writer) a request that the outbox sync drain soon.
//
// The writer opens no transaction: called inside a repository's transaction its row commits or rolls back
// with the local change; outside one it commits at once.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QString>

#include <functional>
#include <memory>

namespace tavro {

// Texts of a payload as they are stored: characters below U+0020 other than tab, line feed and carriage
// return removed, cut to the first 4096 UTF-16 code units, unpaired surrogates (a cut may make one) replaced
// by U+FFFD. Objects and arrays are cleaned element by element; other values stay as they are.
inline constexpr qsizetype kOutboxTextLimit = 4096;
Json cleanOutboxPayload(const Json &payload);

class OutboxWriter {
 public:
  // Runs after every enqueue; what it throws is ignored.
  using AfterEnqueue = std::function<void()>;

  // A writer without `afterEnqueue` queues rows without asking for a drain.
  explicit OutboxWriter(std::shared_ptr<AppDatabase> database, AfterEnqueue afterEnqueue = {},
                        const Clock &clock = systemClock());

  // Inserts a pending row of `kind` for the workspace with the cleaned `payload` and returns its local id
  // (a random UUID version 4). Throws StateError when the workspace id is empty or "__unknown__"; store
  // errors propagate, so the caller's transaction rolls back.
  QString enqueue(const QString &kind, const Json &payload, const QString &workspaceId);

  AppDatabase &database() const { return *database_; }

 private:
  std::shared_ptr<AppDatabase> database_;
  AfterEnqueue afterEnqueue_;
  const Clock *clock_;
};

// The shared writer over the open database. Reading it before the database is open throws StateError
// "OutboxWriter read before DB ready". The outbox sync, once it exists, gives it the after-enqueue action
// that schedules a drain; until then rows wait for the next drain.
inline const Provider<std::shared_ptr<OutboxWriter>> outboxWriterProvider{
    QStringLiteral("outboxWriterProvider"), [](Ref &ref) {
      const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      if (!database) throw StateError("OutboxWriter read before DB ready");
      return std::make_shared<OutboxWriter>(database, OutboxWriter::AfterEnqueue{}, *ref.watch(clockProvider));
    }};

}  // namespace tavro
