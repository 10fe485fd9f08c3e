// A supermarket's catalogue in a real database file, searched through the program's product repository,
// under the payment settings fixture; the quick keys page opened from the More hub as a manager does.
#pragma once

#include "tests/tavrolinde_mobile/screens/settings/payment_settings_fixture.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tests/support/temp_database.h"

#include <QDir>
#include <QTemporaryDir>

namespace tavro::settings_test {

// Products are written by raw SQL into an on-disk database, and a repository opened on that same
// database searches them. The fixture hands this repository to the provider the program reads, so
// the page under test sees exactly the rows a test added. A test declares the catalogue before its
// fixture; destruction runs in reverse, so the page is gone before the catalogue closes the
// database.
struct QuickKeysCatalog {
  QuickKeysCatalog() {
    database = folder.open(clock);
    repository = std::make_shared<ProductRepository>(database, StockBranchScope::unscoped(), std::nullopt, clock);
  }
  // Closing here runs before the members are destroyed, so the database is closed while its folder
  // still exists.
  ~QuickKeysCatalog() { database->close(); }
  void add(const QString &id, const QString &name, const QString &generic = QString(), const char *soldBy = "each",
           const char *status = "active", bool catalogRef = false) {
    // The price, pack size and time are fixed because the tests do not vary them. The seven
    // placeholders are filled in column order, with the sku made from the id. An empty generic
    // name is bound as an absent value, not as empty text.
    database->connection().execute(
        QStringLiteral("INSERT INTO products (id, sku, name, generic_name, mrp_minor, selling_price_minor, pack_size, sold_by, status,"
                       " is_catalog_ref, updated_at) VALUES (?, ?, ?, ?, 100, 90, 1, ?, ?, ?, '2026-01-01T00:00:00.000Z')"),
        id, QStringLiteral("sku-") + id, name, generic.isEmpty() ? std::optional<QString>() : std::optional<QString>(generic),
        QString::fromLatin1(soldBy), QString::fromLatin1(status), qint64(catalogRef ? 1 : 0));
  }

  test::TempAppDatabase folder;
  test::FakeClock clock;
  std::shared_ptr<AppDatabase> database;
  std::shared_ptr<ProductRepository> repository;
};

inline SettingsSetup quickKeysSetup(const QuickKeysCatalog &catalog, SettingsSetup setup = {}) {
  setup.vertical = BusinessVertical::supermarket;
  // Appended, so overrides the caller already put in the setup stay.
  setup.extra.push_back(overrideWithValue(productRepositoryProvider, catalog.repository));
  return setup;
}

class QuickKeysFixture : public PaymentSettingsFixture {
 public:
  QuickKeysFixture(const QuickKeysCatalog &catalog, const Json &changes, SettingsSetup setup = {})
      : PaymentSettingsFixture(quickKeysSetup(catalog, setup), changes) {}
  // The More hub's tile opens the page on the shell's page stack.
  bool openFromMore() {
    router().go(QStringLiteral("/home/more"));
    settle(60);
    if (!shown("more-module-quick-keys")) return false;
    click("more-module-quick-keys");
    // Editor, refusal and error each end the wait, so true means only that the page arrived; the
    // test checks which one it got.
    return settleUntil([&] { return shown("quick-keys-editor") != nullptr || shown("quick-keys-not-allowed") != nullptr || shown("quick-keys-error") != nullptr; });
  }
  QStringList pinnedIds() { return shownNames(QStringLiteral("quick-keys-pinned-")); }
  QStringList resultIds() { return shownNames(QStringLiteral("quick-keys-add-")); }
};

}  // namespace tavro::settings_test
