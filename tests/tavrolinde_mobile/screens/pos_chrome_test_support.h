// The sell screen's rig with what its chrome needs: five products with a batch each, a signed-in user of a
// given role, outbox rows of any kind, age, tries and error (times on the fake clock), branches served by
// the loopback server, and held carts made through the held-carts controller.
#pragma once

#include "tests/tavrolinde_mobile/screens/pos_sell_test_support.h"

#include "tavrolinde_mobile/src/db/counter_lookups.h"
#include "tavrolinde_mobile/src/widgets/pos_common_p.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/held_carts.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

#include <QToolButton>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <gtest/gtest.h>

namespace tavro::pos_chrome_test {

using namespace pos_sell_test;

class ChromeRig : public PosSellRig {
 public:
  explicit ChromeRig(BusinessVertical vertical = BusinessVertical::virarozi, QString dbFile = {}, std::vector<Override> extra = {})
      : PosSellRig(vertical, std::move(dbFile), std::move(extra)) {
    std::vector<Json> products;
    std::vector<Json> batches;
    for (int i = 0; i < 5; ++i) {
      products.push_back(productItem(QStringLiteral("p-%1").arg(i), QStringLiteral("Product %1").arg(i), 1200));
      batches.push_back(batchItem(QStringLiteral("b-%1").arg(i), QStringLiteral("p-%1").arg(i), 100));
    }
    addProducts(products);
    addBatches(batches);
  }

  // Signs in a user of `role` with a bearer token for the workspace.
  void signInAs(const QString &role, std::optional<QString> grade = std::nullopt,
                const QString &name = QStringLiteral("Rahima Akter"), const QString &id = QStringLiteral("u1")) {
    test::awaitTask(store()->write(QStringLiteral("jwt_") + QString::fromLatin1(kSlug), QStringLiteral("token-1")));
    AuthUser user;
    user.id = id;
    user.name = name;
    user.email = QStringLiteral("rahima@example.com");
    user.role = role;
    user.pharmacistGrade = std::move(grade);
    container->notifier(authNotifierProvider).setAuthState(Authenticated{*container->read(rigWorkspaceProvider), user, false});
  }

  // A pending row made `ageMinutes` before the fake clock's now.
  QString queueRow(const QString &kind, int ageMinutes, int attempts = 0, std::optional<QString> lastError = std::nullopt) {
    const QString localId = container->read(outboxWriterProvider)
                                ->enqueue(kind, Json{{"n", pendingLocalIds().size()}}, QString::fromLatin1(kSlug));
    const QString created = QDateTime::fromMSecsSinceEpoch(clock.nowMillis() - qint64(ageMinutes) * 60'000, Qt::UTC)
                                .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
    db().execute(QStringLiteral("UPDATE outbox SET created_at = ?, attempt_count = ?, last_error = ? WHERE local_id = ?"),
                 created, qint64(attempts), lastError, localId);
    return localId;
  }
  QStringList pendingLocalIds() {
    QStringList ids;
    for (const OutboxRecord &record : container->read(outboxWriterProvider)->pending(1000, QString::fromLatin1(kSlug))) {
      ids.append(record.localId);
    }
    return ids;
  }

  QToolButton *indicator() const { return find<QToolButton>(QStringLiteral("pos-outbox-indicator")); }
  void openOutboxSheet() { clickWidget(indicator()); }

  void reject(const RejectedRecord &record) { container->read(rejectedEventsControllerProvider)->add(record); }

  void bindBranch(const QString &id, const QString &name) {
    BranchContext context = demoBranchContext(BusinessVertical::virarozi);
    context.branchId = id;
    context.branchName = name;
    container->set(branchContextProvider, context);
  }

  // Branches "br-1" … "br-<count>"; only the first has an address; the second has grade C.
  void serveBranches(int count) {
    Json items = Json::array();
    for (int i = 1; i <= count; ++i) {
      Json branch = Json::object();
      branch["id"] = QStringLiteral("br-%1").arg(i).toStdString();
      branch["name"] = QStringLiteral("Branch %1").arg(i).toStdString();
      branch["address"] = i == 1 ? "Road 1, Dhanmondi" : "";
      branch["license_grade"] = i == 2 ? "C" : "A";
      items.push_back(branch);
    }
    Json body = Json::object();
    body["ok"] = true;
    body["data"] = Json{{"items", items}};
    server.http().route(QStringLiteral("GET"), QStringLiteral("/api/branches"), test::LoopbackHttpResponse::json(200, body));
  }

  // Full catalog pulls that reached the server (their first page of products).
  qsizetype firstPageRequests() const {
    qsizetype count = 0;
    for (const test::LoopbackHttpRequest &request : server.requestsTo(test::CatalogServer::List::products)) {
      const QUrl url(QString::fromUtf8(request.target));
      if (QUrlQuery(url).queryItemValue(QStringLiteral("page")) == QLatin1String("1")) ++count;
    }
    return count;
  }

  void clickWidget(QWidget *widget) {
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    settle(150);
  }

  // The widget exists and is on screen (a closed sheet is hidden at once and deleted later).
  bool shown(const char *name) const { return visible(QString::fromLatin1(name)) != nullptr; }

  QString labelText(const QString &name) const {
    auto *label = find<QLabel>(name);
    return label ? label->text() : QString();
  }
  QString labelText(const char *name) const { return labelText(QString::fromLatin1(name)); }

  void addCartLine(const QString &productId, qint64 qty) {
    const Product product = *container->read(productRepositoryProvider)->findById(productId);
    const Batch batch = *container->read(counterLookupsProvider)->pickDefaultBatch(product.id);
    PosCartNotifier &cart = container->notifier(posCartProvider);
    cart.addLine(product, batch, {batch.stockQty});
    cart.setQty(cart.state().lines.size() - 1, qty);
    settle(20);
  }

  // Parks the till's sale, optionally with a label.
  qint64 holdTill(const std::optional<QString> &label = std::nullopt) {
    const qint64 id = *container->read(heldCartsControllerProvider)->holdCurrent();
    if (label) {
      db().execute(QStringLiteral("UPDATE held_carts SET label = ? WHERE held_id = ?"), *label, id);
      container->notifier(heldCartsProvider).refresh();
    }
    settle(20);
    return id;
  }

  void setBatchStock(const QString &batchId, qint64 stock) {
    db().execute(QStringLiteral("UPDATE batches SET stock_qty = ? WHERE id = ?"), stock, batchId);
  }
};

}  // namespace tavro::pos_chrome_test
