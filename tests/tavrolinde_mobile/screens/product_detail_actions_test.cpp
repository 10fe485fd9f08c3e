// The product page's app bar and its one-line stock entry over a real database file and the loopback
// server: which controls a product gets, archive as a local write with its queued update, delete with the
// manager PIN and the server's refusals, the storefront address handed to the launcher, serialized stock-in
// by its route, and quick stock that cannot book twice after a time-out.
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_detail_actions.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/quick_add_stock_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail_screen_p.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/no_expiry.h"
#include "tavrolinde_mobile/src/deeplink/storefront_address.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro::product_detail_actions_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Hosts a new product page in the rig's window and waits for either outcome, the loaded body or
// the not-found text, so a test for a missing product would not hang here. The result of the wait
// is dropped: a page that reaches neither state shows up later, when the caller looks for a
// control.
ProductDetailScreen *openDetail(ReceivingRig &rig, const QString &id, QSize size = {1000, 800}, bool bengali = false) {
  auto *screen = rig.show([&](QWidget *parent) { return new ProductDetailScreen(*rig.container, rig.router.get(), id, parent); },
                          size, bengali);
  rig.settleUntil([&] { return rig.find(QStringLiteral("product-detail-body")) || rig.find(QStringLiteral("product-detail-not-found")); });
  // One more settle, for work that starts after the body has appeared.
  rig.settle();
  return screen;
}

// Joins the texts of the labels in the current notice with spaces and gives an empty string when
// there is no notice. The tests compare the result exactly, so a second label in the notice, even
// an empty one, would add a space and break them.
QString noticeText(ReceivingRig &rig) {
  QWidget *notice = AppSnackBarMessenger::of(rig.window()).currentNotice();
  if (!notice) return QString();
  QStringList texts;
  for (QLabel *label : notice->findChildren<QLabel *>()) texts.append(label->text());
  return texts.join(QChar(u' '));
}

// Looks an item up by object name, not by its text, so it works in either language. Null means
// that the overflow button is not visible, that it has no menu, or that the menu has no such item.
QAction *menuItem(ReceivingRig &rig, const QString &key) {
  auto *more = rig.visible<QToolButton>(QStringLiteral("product-detail-overflow"));
  if (!more || !more->menu()) return nullptr;
  for (QAction *action : more->menu()->actions()) {
    if (action->objectName() == key) return action;
  }
  return nullptr;
}

// Fires the action without opening the menu. A missing item throws because an ASSERT in a helper
// would end just the helper and let the test run on; GoogleTest reports the exception as a failure
// of the test.
void trigger(ReceivingRig &rig, const QString &key) {
  QAction *action = menuItem(rig, key);
  if (!action) throw std::runtime_error("no menu item " + key.toStdString());
  action->trigger();
  rig.settle();
}

// Drives the API client's time-outs and retries, which wait on the fake timers.
void runTimersUntil(ReceivingRig &rig, const std::function<bool()> &done) {
  // Each round jumps the fake clock to the next due timer and then lets the event loop catch up.
  // With a timer due at 5,000,000 µs and the clock at 2,000,000 it advances 3 s; an overdue timer
  // would give a negative step, so it is raised to 0. The limit of 40 rounds means the condition
  // can still be false on return, and callers check it again.
  for (int i = 0; i < 40 && !done(); ++i) {
    if (const std::optional<qint64> due = rig.timers.nextDueMicros()) {
      rig.timers.advance(std::chrono::microseconds(std::max<qint64>(0, *due - rig.clock.nowMicros())));
    }
    rig.settle(50);
  }
}

// Puts a page underneath so that leaving the product page has somewhere to go.
void stackUnder(ReceivingRig &rig, const QString &id) {
  // Builds the router's stack only, and is called before openDetail creates the page itself. The
  // id goes into the path as it is, so pass one that needs no percent-encoding.
  rig.router->go(QStringLiteral("/home/inventory"));
  rig.router->push(QStringLiteral("/home/inventory/products/") + id);
}

// Each row is checked by object name and order, so a control in the wrong place fails just like a
// missing one. The rows hold these rules: at width 600 the storefront, and the bulk entry where
// there is one, move from the bar into the menu; a product without tracked stock has no add
// button; a serialized one gains repricing and another tooltip; a variant group counts only in a
// gadget shop.
TEST(ProductDetailActionsTest, TheControlsFollowTheProductAndTheWindow) {
  struct Case {
    const char *name;
    BusinessVertical vertical;
    // Column values laid over the rig's default product row; an empty list keeps the defaults.
    std::vector<std::pair<QString, QVariant>> columns;
    QSize size;
    QStringList buttons;     // visible, in this order
    QStringList menu;        // the overflow's items, in this order
    QString addTip;          // the add button's tooltip, when it is there
  };
  const QList<Case> cases = {
      {"pooled, wide", BusinessVertical::virarozi, {}, {1000, 800},
       {"product-detail-storefront", "product-detail-add-batch", "product-detail-edit", "product-detail-overflow"},
       {"product-detail-archive", "product-detail-delete"}, "Add batch"},
      {"pooled, narrow", BusinessVertical::virarozi, {}, {600, 800},
       {"product-detail-add-batch", "product-detail-edit", "product-detail-overflow"},
       {"product-detail-store", "product-detail-archive", "product-detail-delete"}, "Add batch"},
      {"service", BusinessVertical::virarozi, {{"stock_tracked", 0}}, {1000, 800},
       {"product-detail-storefront", "product-detail-edit", "product-detail-overflow"},
       {"product-detail-archive", "product-detail-delete"}, {}},
      {"serialized variant, wide", BusinessVertical::gadget, {{"inventory_mode", "serialized"}, {"variant_group_id", "grp 1"}}, {1000, 800},
       {"product-detail-storefront", "product-detail-add-batch", "product-detail-bulk-variant-stock", "product-detail-edit",
        "product-detail-overflow"},
       {"product-detail-reprice", "product-detail-archive", "product-detail-delete"}, "Add stock (IMEI/serial)"},
      {"variant, narrow", BusinessVertical::gadget, {{"variant_group_id", "grp 1"}}, {600, 800},
       {"product-detail-add-batch", "product-detail-edit", "product-detail-overflow"},
       {"product-detail-store", "product-detail-bulk", "product-detail-archive", "product-detail-delete"}, "Add batch"},
      {"variant group outside gadget shops", BusinessVertical::virarozi, {{"variant_group_id", "grp 1"}}, {600, 800},
       {"product-detail-add-batch", "product-detail-edit", "product-detail-overflow"},
       {"product-detail-store", "product-detail-archive", "product-detail-delete"}, "Add batch"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The vertical is an option of the rig's constructor, so each case needs a rig of its own,
    // which also gives it a product table without the rows of earlier cases.
    RigOptions options;
    options.vertical = c.vertical;
    ReceivingRig rig(options);
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Galaxy A15"), c.columns);
    openDetail(rig, QStringLiteral("p1"), c.size);
    QStringList shown;
    // findChildren walks the object tree, so the order compared below is the order in which Qt
    // holds the children, not their position on the screen.
    for (QToolButton *button : rig.find(QStringLiteral("product-detail-actions"))->findChildren<QToolButton *>()) {
      // Buttons may exist but be hidden; those are left out, so a case passes with a control that
      // is either hidden or not built.
      if (button->isVisibleTo(rig.window())) shown.append(button->objectName());
    }
    EXPECT_EQ(shown, c.buttons);
    QStringList items;
    for (QAction *action : rig.visible<QToolButton>(QStringLiteral("product-detail-overflow"))->menu()->actions()) items.append(action->objectName());
    EXPECT_EQ(items, c.menu);
    // An empty tip marks a row without an add button, where the lookup would have nothing to
    // return.
    if (!c.addTip.isEmpty()) { EXPECT_EQ(rig.visible<QToolButton>(QStringLiteral("product-detail-add-batch"))->toolTip(), c.addTip); }
  }

  // While the product loads: a disabled add and edit, no menu.
  ReceivingRig rig;
  // openDetail waits until loading is over, so the loading state is made by calling the builder
  // directly with a loading value. The parent is declared after the rig and is therefore destroyed
  // before the container and router that the controls were given.
  QWidget parent;
  const QList<QWidget *> loading = buildProductDetailActions({&parent, rig.container.get(), rig.router.get()},
                                                             AsyncValue<std::optional<ProductWithBatches>>::loading(), false, false,
                                                             QStringLiteral("p1"), &parent);
  QStringList names;
  for (QWidget *control : loading) {
    names.append(control->objectName());
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  }
  // Comparing the whole list also proves that neither the overflow nor the storefront button is
  // built while loading.
  EXPECT_EQ(names, (QStringList{QStringLiteral("product-detail-add-batch"), QStringLiteral("product-detail-edit")}));
  EXPECT_EQ(static_cast<QToolButton *>(loading[0])->toolTip(), QStringLiteral("Add batch"));
}

// The product is both serialized and a variant, so one page offers all three routes. Its name and
// group id hold characters with a meaning in a URL, which makes a missing encoding step visible.
TEST(ProductDetailActionsTest, EditBulkAndSerializedStockInGoByTheirRoutes) {
  RigOptions options;
  options.vertical = BusinessVertical::gadget;
  ReceivingRig rig(options);
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Pixel 8 & Case"), {{"inventory_mode", "serialized"}, {"variant_group_id", "g/1 x"}});
  stackUnder(rig, QStringLiteral("p1"));
  openDetail(rig, QStringLiteral("p1"));
  rig.click(QStringLiteral("product-detail-edit"));
  EXPECT_EQ(rig.location(), QStringLiteral("/home/inventory/products/p1/edit"));
  // Back to the product page, so that the next click starts from the same place in the stack.
  rig.router->pop();
  rig.click(QStringLiteral("product-detail-bulk-variant-stock"));
  // Compared in encoded form, since decoding would hide the difference: the group id "g/1 x" must
  // travel as g%2F1%20x. A bare slash would split it into two path segments.
  EXPECT_EQ(rig.router->current()->state.uri.toEncoded(), QByteArray("/home/inventory/variant-bulk-stock/g%2F1%20x"));
  rig.router->pop();

  rig.click(QStringLiteral("product-detail-add-batch"));
  // The match belongs to the intake route, so it is read before the pop below takes that route
  // away.
  const RouteMatch *intake = rig.router->current();
  ASSERT_NE(intake, nullptr);
  EXPECT_EQ(intake->state.path(), QStringLiteral("/home/inventory/serialized-intake"));
  EXPECT_EQ(intake->state.queryParameter(QStringLiteral("model_id")), QStringLiteral("p1"));
  // The parameter comes back decoded. Without encoding, the "&" would end the value and leave just
  // "Pixel 8 ".
  EXPECT_EQ(intake->state.queryParameter(QStringLiteral("model_name")), QStringLiteral("Pixel 8 & Case"));
  // Units received there reach the page once it is shown again.
  rig.db().execute(QStringLiteral("UPDATE products SET name = 'Pixel 8 Pro' WHERE id = 'p1'"));
  // The row was changed while the intake route was on top. Going back has to bring the new name to
  // the page that was built earlier, with no new call of openDetail.
  rig.router->pop();
  EXPECT_TRUE(rig.settleUntil([&] {
    // Searches the visible labels for the exact new name, so it does not depend on which widget
    // shows it.
    for (QLabel *label : rig.window()->findChildren<QLabel *>()) {
      if (label->isVisibleTo(rig.window()) && label->text() == QLatin1String("Pixel 8 Pro")) return true;
    }
    return false;
  }));
}

// Cancels once, then archives twice. The second round confirms for a product whose status is
// already "archived" and still expects a new queued update, so there is one update for each
// confirmation, not one for each product.
TEST(ProductDetailActionsTest, ArchiveIsALocalWriteWithOneQueuedUpdateAndLeavesThePage) {
  ReceivingRig rig;
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"));
  stackUnder(rig, QStringLiteral("p1"));
  openDetail(rig, QStringLiteral("p1"));

  trigger(rig, QStringLiteral("product-detail-archive"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-archive-dialog")) != nullptr; }));
  rig.click(QStringLiteral("product-archive-dialog-cancel"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-archive-dialog")) == nullptr; }));
  // Nothing is written after the dialog went.
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.outbox(QStringLiteral("product.update")).isEmpty(); }, 100)) << "a cancelled archive wrote";
  // The wait above is meant to run out: a check made right after the dialog closed could pass
  // before a late write arrived. This one repeats the check at the end of that time.
  EXPECT_TRUE(rig.outbox(QStringLiteral("product.update")).isEmpty()) << "a cancelled archive writes nothing";

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // Round 1 left for the inventory list, so the product page has to be pushed and shown again
    // before its menu can be used.
    if (round == 2) {
      rig.router->push(QStringLiteral("/home/inventory/products/p1"));
      openDetail(rig, QStringLiteral("p1"));
    }
    trigger(rig, QStringLiteral("product-detail-archive"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-archive-confirm")) != nullptr; }));
    rig.click(QStringLiteral("product-archive-confirm"));
    ASSERT_TRUE(rig.settleUntil([&] { return noticeText(rig) == QLatin1String("Product archived"); }));
    EXPECT_EQ(rig.db().queryOne(QStringLiteral("SELECT status FROM products WHERE id = 'p1'"))->at(0).asText(), QStringLiteral("archived"));
    const QList<Json> queued = rig.outbox(QStringLiteral("product.update"));
    // Round 1 expects one entry and round 2 two, as nothing empties the queue between them. It is
    // an ASSERT because the next line reads the last entry.
    ASSERT_EQ(queued.size(), round);
    // Searches the serialized update for the quoted word, so the check does not depend on where in
    // the payload the status sits.
    EXPECT_EQ(queued.back().dump().find("\"archived\"") != std::string::npos, true) << queued.back().dump();
    // Leaving the page comes after the notice, so the location is waited for instead of read at
    // once.
    EXPECT_TRUE(rig.settleUntil([&] { return rig.location() == QLatin1String("/home/inventory"); })) << rig.location().toStdString();
  }
}

// Tests the mapping from error to text alone, without a rig or server. The code picks the
// sentence, and the details fill in a number where they hold a usable one.
TEST(ProductDetailActionsTest, DeleteRefusalsSayWhatToDoInstead) {
  struct Case {
    ProductsError error;
    bool bn;
    QString expected;
  };
  // A stock of 12.7 is cut to 12, not rounded to 13, and the string "12" is not taken as a number,
  // so the sentence without a count is used. The message "x" stands where the server's words must
  // not reach the user. Only product_has_history shows them, in English and when not empty;
  // Bengali uses a fixed sentence. Errors without a sentence of their own end as "Delete failed".
  const QList<Case> cases = {
      {ProductsError::validation("product_has_stock", "x", Json{{"stock_qty", 12}}), false,
       "This product has 12 in stock — write it off or sell it, then delete."},
      {ProductsError::validation("product_has_stock", "x", Json{{"stock_qty", 12.7}}), false,
       "This product has 12 in stock — write it off or sell it, then delete."},
      {ProductsError::validation("product_has_stock", "x", Json{{"stock_qty", "12"}}), false,
       "This product has stock on hand — write it off or sell it, then delete."},
      {ProductsError::validation("product_has_stock", "x", Json{{"stock_qty", 12}}), true,
       QString::fromUtf8("এই পণ্যের স্টকে 12টি আছে — আগে রাইট-অফ বা বিক্রি করুন, তারপর মুছুন।")},
      {ProductsError::validation("product_has_sales", "x"), false, "This product has sales history — archive it instead."},
      {ProductsError::validation("product_has_units", "x", Json{{"units", 3}}), false,
       "This product has 3 IMEI/serial unit(s) — archive it instead."},
      {ProductsError::validation("product_has_units", "x"), false, "This product has IMEI/serial unit history — archive it instead."},
      {ProductsError::validation("product_has_history", "Used on invoice INV-7"), false, "Used on invoice INV-7"},
      {ProductsError::validation("product_has_history", ""), false, "This product is referenced by a document — archive it instead."},
      {ProductsError::validation("product_has_history", "Used on invoice INV-7"), true,
       QString::fromUtf8("এই পণ্যটি কোনো নথিতে আছে — বরং আর্কাইভ করুন।")},
      {ProductsError::validation("manager_pin_invalid", "x"), false, "Manager PIN required or incorrect."},
      {ProductsError::validation("manager_pin_required", "x"), true, QString::fromUtf8("ম্যানেজার পিন দরকার অথবা ভুল।")},
      {ProductsError::validation("forbidden", "Changing a product needs the right to manage the inventory"), false,
       "You are not allowed to delete products."},
      {ProductsError::validation("forbidden", "x"), true, QString::fromUtf8("পণ্য মোছার অনুমতি আপনার নেই।")},
      {ProductsError::validation("not_found", "No such product"), false, "This product is no longer on the server."},
      {ProductsError::validation("not_found", "x"), true, QString::fromUtf8("এই পণ্যটি সার্ভারে আর নেই।")},
      {ProductsError::unauthorized("nope"), false, "Manager PIN required or incorrect."},
      {ProductsError::network("offline"), false, "Delete failed"},
      {ProductsError::server("boom", 500), false, "Delete failed"},
      {ProductsError::missingWorkspace(), false, "Delete failed"},
  };
  for (const Case &c : cases) {
    // Network and similar errors may carry no code, so the trace falls back to the type name; the
    // suffix tells apart rows that differ only in language.
    SCOPED_TRACE((c.error.code().value_or(c.error.typeName()) + (c.bn ? QStringLiteral(" bn") : QString())).toStdString());
    EXPECT_EQ(productDeleteFailureText(c.error, c.bn), c.expected);
  }
}

// Runs the PIN dialog twice, first cancelled and then confirmed with a server that refuses. The
// refusal has to pass from the HTTP reply through the error mapping to the notice, and the local
// row has to stay.
TEST(ProductDetailActionsTest, DeleteSendsTheUsersOwnPinHashAndShowsTheRefusal) {
  ReceivingRig rig;
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"));
  openDetail(rig, QStringLiteral("p1"));
  // A function and not a stored list, so each use reads the server's log afresh.
  const auto deletes = [&] { return rig.server.requestsTo(QStringLiteral("DELETE"), QStringLiteral("/api/products/p1")); };

  trigger(rig, QStringLiteral("product-detail-delete"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-delete-pin")) != nullptr; }));
  // The button is found by its English caption, so this step depends on the rig running in
  // English.
  for (QPushButton *button : rig.window()->findChildren<QPushButton *>()) {
    if (button->isVisible() && button->text() == QLatin1String("Cancel")) QTest::mouseClick(button, Qt::LeftButton);
  }
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-delete-pin")) == nullptr; }));
  // Nothing is sent after the PIN went.
  EXPECT_FALSE(rig.settleUntil([&] { return !deletes().isEmpty() || !noticeText(rig).isEmpty(); }, 150)) << "a cancelled PIN sent the delete";
  EXPECT_TRUE(deletes().isEmpty()) << "a cancelled PIN sends nothing";
  // No notice may be left here, because the wait after the real delete accepts the first text that
  // appears.
  EXPECT_TRUE(noticeText(rig).isEmpty());

  // The refusal carries 12.7 in stock, so the notice has to read 12: the fraction is cut on the
  // way from the JSON reply to the screen.
  rig.server.route(QStringLiteral("DELETE"), QStringLiteral("/api/products/p1"),
                   LoopbackHttpResponse::json(409, Json{{"ok", false},
                                                        {"error", {{"code", "product_has_stock"}, {"message", "has stock"}, {"details", {{"stock_qty", 12.7}}}}}}));
  trigger(rig, QStringLiteral("product-detail-delete"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-delete-pin")) != nullptr; }));
  QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("product-delete-pin")), QStringLiteral("2468"));
  rig.click(QStringLiteral("product-delete-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return !noticeText(rig).isEmpty(); }));
  EXPECT_EQ(noticeText(rig), QStringLiteral("This product has 12 in stock — write it off or sell it, then delete."));
  // Exactly one request over both passes: the cancelled one sent none and the refused one was not
  // repeated. It also guards the front() below.
  ASSERT_EQ(deletes().size(), 1);
  const LoopbackHttpRequest sent = deletes().front();
  // The hash covers the user id, a colon and the PIN, so two users with the same PIN send
  // different values.
  const QString wanted = sha256Hex(receiving_test::kRigUser + QStringLiteral(":2468"));
  // Body and query string are searched as one text, so the hash may travel in either.
  EXPECT_TRUE(QString::fromUtf8(sent.body + sent.rawQuery).contains(wanted)) << sent.body.toStdString() << sent.rawQuery.toStdString();
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM products WHERE id = 'p1'")), 1) << "a refused delete keeps the product";
}

// Runs the same tap with two workspace slugs. "shop" can be a host label; "sh/op" cannot, since
// the slash would end the host early and change which site is opened, so nothing may be launched.
TEST(ProductDetailActionsTest, TheStorefrontGetsTheEncodedIdAndOnlyAValidSlugsHost) {
  for (const QString &slug : {QStringLiteral("shop"), QStringLiteral("sh/op")}) {
    SCOPED_TRACE(slug.toStdString());
    // Shared between the test and the provider, so the test can read what the page asked to open.
    auto launcher = std::make_shared<FakeUrlLauncher>();
    RigOptions options;
    options.vertical = BusinessVertical::gadget;
    Workspace workspace{slug, QStringLiteral("http://127.0.0.1:1")};
    workspace.businessType = QStringLiteral("gadget");
    // The cast to the base pointer gives the override the interface type in place of that of the
    // fake.
    options.extra.push_back(overrideWithValue(urlLauncherProvider, std::shared_ptr<UrlLauncher>(launcher)));
    options.extra.push_back(overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>(workspace)));
    ReceivingRig rig(options);
    // The space and slash in the id show whether it is encoded as one path segment: "p 1/2"
    // becomes p%201%2F2.
    rig.addProduct(QStringLiteral("p 1/2"), QStringLiteral("Galaxy A15"));
    openDetail(rig, QStringLiteral("p 1/2"));
    rig.click(QStringLiteral("product-detail-storefront"));
    if (slug == QLatin1String("shop")) {
      ASSERT_EQ(launcher->launched.size(), 1);
      // The domain after the slug is looked up from the business type, so the expected address is
      // put together with the same function and not written out.
      EXPECT_EQ(launcher->launched[0].toEncoded(),
                QByteArray("https://shop.") + storefrontDomainFor(QStringLiteral("gadget")).toLatin1() + "/product/p%201%2F2");
    } else {
      EXPECT_TRUE(launcher->launched.isEmpty()) << launcher->launched.value(0).toString().toStdString();
    }
  }
}

// The number in the notice is the server's count, not one taken from local rows: the reply says 3
// while the test adds no units to the database.
TEST(ProductDetailActionsTest, RepricingAsksFirstAndCountsTheUnits) {
  RigOptions options;
  options.vertical = BusinessVertical::gadget;
  ReceivingRig rig(options);
  rig.addProduct(QStringLiteral("p1"), QStringLiteral("iPhone 15"), {{"inventory_mode", "serialized"}});
  openDetail(rig, QStringLiteral("p1"));
  const QString path = QStringLiteral("/api/products/p1/reprice-units");
  // Set before the cancelled pass, so a request sent by mistake would get a normal answer and be
  // found in the log.
  rig.server.route(QStringLiteral("POST"), path, LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"repriced", 3}}}}));
  trigger(rig, QStringLiteral("product-detail-reprice"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-reprice-confirm")) != nullptr; }));
  rig.click(QStringLiteral("product-reprice-dialog-cancel"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-reprice-confirm")) == nullptr; }));
  // Nothing is sent after the dialog went.
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.server.requestsTo(QStringLiteral("POST"), path).isEmpty(); }, 100)) << "a cancelled reprice was sent";
  EXPECT_TRUE(rig.server.requestsTo(QStringLiteral("POST"), path).isEmpty());
  trigger(rig, QStringLiteral("product-detail-reprice"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-reprice-confirm")) != nullptr; }));
  rig.click(QStringLiteral("product-reprice-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return !noticeText(rig).isEmpty(); }));
  EXPECT_EQ(noticeText(rig), QStringLiteral("3 unit(s) re-priced"));
  // Counts both passes, so this one request is the confirmed one.
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("POST"), path).size(), 1);
}

class QuickAddStockTest : public ::testing::Test {
 protected:
  // Static because it feeds the initializer of rig, which runs during construction, before SetUp
  // and before there is a finished fixture to call on.
  static RigOptions gadget() {
    RigOptions options;
    options.vertical = BusinessVertical::gadget;
    return options;
  }
  void SetUp() override {
    rig.addProduct(QStringLiteral("p1"), QStringLiteral("Redmi Note 13"));
    openDetail(rig, QStringLiteral("p1"));
  }
  QList<LoopbackHttpRequest> posts() { return rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/batches")); }
  QuickAddStock *entry() { return rig.find<QuickAddStock>(QStringLiteral("quick-add-stock-box-p1")); }
  // Opens the entry only if its field is not showing, so it serves both a first entry and one left
  // open after a failure.
  void typeAndConfirm(const QString &text) {
    if (!rig.visible(QStringLiteral("quick-add-stock-qty-p1"))) rig.click(QStringLiteral("quick-add-stock-p1"));
    auto *field = rig.visible<QLineEdit>(QStringLiteral("quick-add-stock-qty-p1"));
    // A failed entry keeps its number and typing adds to it: "5" typed over a kept "5" would give
    // "55".
    field->clear();
    // Sent as key presses, so a validator on the field would apply, which setText would bypass.
    QTest::keyClicks(field, text);
    rig.click(QStringLiteral("quick-add-stock-confirm-p1"));
  }
  // A server that books each request id once and answers a repeat with the batch it made.
  void rememberRequestIds(bool stallFirst) {
    // The handler captures this and runs for each POST, so bookings add up over the whole test. A
    // body without a client_request_id counts under the empty string, which would make two such
    // requests look like one.
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/batches"), [this, stallFirst](const LoopbackHttpRequest &request) {
      const Json body = request.bodyJson();
      const std::string id = body.value("client_request_id", std::string());
      const bool known = booked.count(id) > 0;
      // The right side of an assignment is evaluated first, so the size is read before the new key
      // is added: the first booking becomes bat_1, the next bat_2. A repeated id skips this and
      // gets the stored batch, even if its body differs.
      if (!known) booked[id] = Json{{"id", "bat_" + std::to_string(booked.size() + 1)}, {"product_id", body["product_id"]},
                                     {"batch_no", body["batch_no"]}, {"expiry_date", body["expiry_date"]}, {"stock_qty", body["stock_qty"]}};
      // The stall comes after the booking on purpose: the stock is booked but the client never
      // hears of it, which is the case where a careless retry would book twice.
      if (stallFirst && request.sequence == firstSequence()) return LoopbackHttpResponse::stalled();
      return LoopbackHttpResponse::json(201, Json{{"ok", true}, {"data", booked[id]}});
    });
  }
  // Gives -1 before the first POST. The handler compares its own request with this, so the stall
  // depends on the request being in the server's log by the time the handler runs.
  int firstSequence() {
    const QList<LoopbackHttpRequest> sent = posts();
    return sent.isEmpty() ? -1 : sent.front().sequence;
  }

  ReceivingRig rig{gadget()};
  // Keyed by client_request_id, so its size is the number of separate bookings, however many
  // requests came in.
  std::map<std::string, Json> booked;
};

// Follows one entry from the typed number to the request body, the local lot and the figure on the
// page, then makes a second entry to see which parts of the request change.
TEST_F(QuickAddStockTest, TwelveMakesOneOpenLotWithoutExpiryOrCost) {
  rememberRequestIds(false);
  typeAndConfirm(QStringLiteral("12"));
  ASSERT_TRUE(rig.settleUntil([&] { return noticeText(rig) == QLatin1String("Added 12 to stock"); })) << noticeText(rig).toStdString();
  ASSERT_EQ(posts().size(), 1);
  const Json body = posts().front().bodyJson();
  // The day comes from the rig's clock in local time, as the machine's own date may be another
  // one.
  const QString day = QDateTime::fromMSecsSinceEpoch(rig.clock.nowMillis()).toLocalTime().date().toString(QStringLiteral("yyyyMMdd"));
  const QString batchNo = QString::fromStdString(body["batch_no"].get<std::string>());
  // The anchored pattern has to match the whole number, such as OPEN-20300105-0A3F: the day and
  // four upper-case hex digits.
  EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("OPEN-") + day + QStringLiteral("-[0-9A-F]{4}")))
                  .match(batchNo)
                  .hasMatch())
      << batchNo.toStdString();
  // A lot without an expiry sends a fixed sentinel in seconds, not null or a missing field.
  EXPECT_EQ(body["expiry_date"], kNoExpirySentinelSeconds);
  EXPECT_EQ(body["stock_qty"], 12);
  EXPECT_EQ(body["cost_minor"], 0);
  EXPECT_EQ(body["is_sample"], false);
  // The price and supplier keys have to be absent, which is not the same as being sent as null or
  // 0.
  EXPECT_FALSE(body.contains("mrp_minor"));
  EXPECT_FALSE(body.contains("supplier_id"));
  EXPECT_FALSE(entry()->isExpanded());
  // Mirrored into the device's lots, so the page shows the new stock at once.
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM batches WHERE product_id = 'p1' AND stock_qty = 12")), 1);
  EXPECT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("product-detail-on-hand")) == QLatin1String("12 tablets"); }))
      << rig.textOf(QStringLiteral("product-detail-on-hand")).toStdString();

  // A second entry the same day: the same date part, its own request id.
  typeAndConfirm(QStringLiteral("3"));
  // The first notice may still be showing, so the wait needs the new text as well as the second
  // request.
  ASSERT_TRUE(rig.settleUntil([&] { return posts().size() == 2 && noticeText(rig) == QLatin1String("Added 3 to stock"); }));
  const Json second = posts()[1].bodyJson();
  // The first 14 characters are "OPEN-" (5), the date (8) and a dash (1). The last four are not
  // compared, as they may differ or happen to be equal.
  EXPECT_EQ(QString::fromStdString(second["batch_no"].get<std::string>()).left(14), batchNo.left(14));
  EXPECT_NE(second["client_request_id"], body["client_request_id"]);
}

// The first POST is booked but never answered. The client has to give up, keep the number and its
// request id, and send the same id again on the next confirm.
TEST_F(QuickAddStockTest, ATimeOutThenConfirmBooksTheStockOnce) {
  rememberRequestIds(true);
  typeAndConfirm(QStringLiteral("5"));
  // The busy state is checked once the request has reached the server; the stalled reply then
  // keeps it in place.
  ASSERT_TRUE(rig.server.waitForRequests(1));
  EXPECT_TRUE(entry()->isBusy());
  // With the three controls disabled, neither a second confirm nor a cancel, which would clear the
  // request id, can get in while the outcome is open.
  for (const char *key : {"quick-add-stock-qty-p1", "quick-add-stock-confirm-p1", "quick-add-stock-cancel-p1"}) {
    EXPECT_FALSE(rig.visible(QString::fromLatin1(key))->isEnabled()) << key;
  }
  runTimersUntil(rig, [&] { return !entry()->isBusy(); });
  ASSERT_FALSE(entry()->isBusy());
  EXPECT_TRUE(entry()->isExpanded()) << "a failed entry stays open with its number";
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("quick-add-stock-qty-p1"))->text(), QStringLiteral("5"));
  // Confirms the kept number without typing it again, so this is the same entry and not a new one.
  rig.click(QStringLiteral("quick-add-stock-confirm-p1"));
  ASSERT_TRUE(rig.settleUntil([&] { return noticeText(rig) == QLatin1String("Added 5 to stock"); })) << noticeText(rig).toStdString();
  // One request per confirm: the client did not repeat the POST by itself while its time-out ran.
  ASSERT_EQ(posts().size(), 2);
  EXPECT_EQ(posts()[0].bodyJson()["client_request_id"], posts()[1].bodyJson()["client_request_id"]);
  EXPECT_EQ(booked.size(), 1u) << "the retry named the same request";
  // The server's answer to the repeat is mirrored as one local lot.
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM batches WHERE product_id = 'p1'")), 1);

  // Cancel starts the next entry afresh too.
  rig.click(QStringLiteral("quick-add-stock-p1"));
  // The request id exists from the moment the entry opens, before a number is typed. Cancel clears
  // it and the next opening makes another.
  const QString opened = entry()->clientRequestId();
  rig.click(QStringLiteral("quick-add-stock-cancel-p1"));
  EXPECT_TRUE(entry()->clientRequestId().isEmpty());
  rig.click(QStringLiteral("quick-add-stock-p1"));
  EXPECT_FALSE(entry()->clientRequestId().isEmpty());
  EXPECT_NE(entry()->clientRequestId(), opened);
}

// Covers empty, zero, several zeros and a blank. The entry stays open after each refusal, so later
// rounds type into the same field once it has been cleared.
TEST_F(QuickAddStockTest, AQuantityThatIsNotAWholeNumberAboveZeroSendsNothing) {
  for (const QString &typed : {QString(), QStringLiteral("0"), QStringLiteral("000"), QStringLiteral(" ")}) {
    SCOPED_TRACE(typed.toStdString());
    // The server would accept a booking, so it is the page alone that keeps these quantities from
    // being sent.
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/batches"), LoopbackHttpResponse::json(201, Json{{"ok", true}, {"data", {{"id", "b9"}}}}));
    // Removes the notice of the round before, whose text is the same and would satisfy the check
    // below.
    AppSnackBarMessenger::of(rig.window()).hideCurrent();
    typeAndConfirm(typed);
    EXPECT_EQ(noticeText(rig), QStringLiteral("Enter a whole quantity"));
    EXPECT_TRUE(posts().isEmpty());
    EXPECT_TRUE(entry()->isExpanded());
  }
}

// The refusal has to leave the entry open with its number and write no local lot, so the user can
// try again or cancel.
TEST_F(QuickAddStockTest, TheServersRefusalIsShownAndTheNumberStays) {
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/batches"),
                   LoopbackHttpResponse::json(403, Json{{"ok", false}, {"error", {{"code", "forbidden"}, {"message", "Not permitted"}}}}));
  typeAndConfirm(QStringLiteral("7"));
  // Moves the fake timers along while waiting, because settling alone would not get past a delay
  // in the client.
  runTimersUntil(rig, [&] { return !noticeText(rig).isEmpty(); });
  EXPECT_FALSE(noticeText(rig).isEmpty());
  // The wording of the refusal is left open; it just must not be the success text.
  EXPECT_NE(noticeText(rig), QStringLiteral("Added 7 to stock"));
  EXPECT_TRUE(entry()->isExpanded());
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("quick-add-stock-qty-p1"))->text(), QStringLiteral("7"));
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM batches WHERE product_id = 'p1'")), 0);
}

}  // namespace tavro::product_detail_actions_test
