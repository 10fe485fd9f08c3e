#include "tavrolinde_mobile/src/state/till_promotions.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/net/promotions_client.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

TillPromotionsStore::TillPromotionsStore(std::shared_ptr<AppDatabase> database) : database_(std::move(database)) {}

QString TillPromotionsStore::metaKey(const QString &slug) { return QStringLiteral("till_promotions:") + slug; }

void TillPromotionsStore::keep(const QString &slug, const QList<PromotionRule> &rules, qint64 readAtMs) {
  Json entries = Json::array();
  for (const PromotionRule &rule : rules) entries.push_back(rule.toJson());
  Json value = Json::object();
  value["read_at"] = readAtMs;
  value["promotions"] = std::move(entries);
  database_->connection().execute(QStringLiteral("INSERT OR REPLACE INTO sync_meta(key, value) VALUES(?, ?)"), metaKey(slug),
                                  dumpJson(value));
}

void TillPromotionsStore::markReadFailed(const QString &slug) {
  // A device that never had a list keeps an empty one read at 0, so the page can say none was ever read.
  database_->connection().execute(
      QStringLiteral("INSERT OR IGNORE INTO sync_meta(key, value) VALUES(?, '{\"read_at\":0,\"promotions\":[]}')"),
      metaKey(slug));
  database_->connection().execute(
      QStringLiteral("UPDATE sync_meta SET value = json_set(value, '$.last_read_failed', json('true')) WHERE key = ?"),
      metaKey(slug));
}

std::optional<KeptPromotions> TillPromotionsStore::read(const QString &slug) const {
  try {
    const std::optional<SqlRow> row =
        database_->connection().queryOne(QStringLiteral("SELECT value FROM sync_meta WHERE key = ?"), metaKey(slug));
    if (!row) return std::nullopt;
    const std::optional<QString> text = row->value(QStringLiteral("value")).asOptionalText();
    const std::optional<Json> value = text ? parseJson(*text) : std::nullopt;
    if (!value || !value->is_object()) return std::nullopt;
    KeptPromotions kept;
    kept.rules = PromotionsClient::parse(*value);
    kept.readAtMs = value->value("read_at", qint64(0));
    kept.lastReadFailed = value->value("last_read_failed", false);
    return kept;
  } catch (...) {
    return std::nullopt;
  }
}

namespace till_promotions_detail {

struct TillPromotionsScope {
  std::shared_ptr<AppDatabase> database;
  std::optional<QString> slug;

  std::optional<TillPromotionsStore> store() const {
    if (!database || !slug) return std::nullopt;
    return TillPromotionsStore(database);
  }
};

TillPromotionsScope scopeOf(Ref &ref) {
  return TillPromotionsScope{readyAppDatabase(ref.watch(appDatabaseProvider)), activeWorkspaceSlug(ref.watch(activeWorkspaceProvider))};
}

}  // namespace till_promotions_detail

QCoro::Task<QList<PromotionRule>> readTillPromotions(Ref ref) {
  const till_promotions_detail::TillPromotionsScope scope = till_promotions_detail::scopeOf(ref);
  const Clock *clock = ref.watch(clockProvider);
  const std::shared_ptr<PromotionsClient> client = ref.watch(promotionsClientProvider);
  std::optional<QList<PromotionRule>> answered;
  if (client) answered = co_await client->fetchActive();
  std::optional<TillPromotionsStore> store = scope.store();
  // Keeping the list is a convenience for the next outage: failing to write it never costs this answer.
  try {
    if (store && answered) store->keep(*scope.slug, *answered, clock->nowMillis());
    if (store && !answered) store->markReadFailed(*scope.slug);
  } catch (const std::exception &failure) {
    reportError(QString::fromUtf8(failure.what()), QString(), QStringLiteral("till_promotions.keep"));
  }
  if (answered) co_return *answered;
  if (store) {
    if (const std::optional<KeptPromotions> kept = store->read(*scope.slug)) co_return kept->rules;
  }
  co_return QList<PromotionRule>{};
}

const FutureProvider<QList<PromotionRule>> activePromotionsProvider{QStringLiteral("activePromotionsProvider"), readTillPromotions};

const FutureProvider<std::optional<PromotionsStaleness>> promotionsStalenessProvider{
    QStringLiteral("promotionsStalenessProvider"), [](Ref ref) -> QCoro::Task<std::optional<PromotionsStaleness>> {
      (void)co_await ref.future(activePromotionsProvider);
      const till_promotions_detail::TillPromotionsScope scope = till_promotions_detail::scopeOf(ref);
      const std::optional<TillPromotionsStore> store = scope.store();
      if (!store) co_return std::nullopt;
      const std::optional<KeptPromotions> kept = store->read(*scope.slug);
      if (!kept || !kept->lastReadFailed) co_return std::nullopt;
      co_return PromotionsStaleness{kept->readAtMs};
    }};

}  // namespace tavro
