// The supplier, purchase-order and product pickers driven by their keys against a loopback server, over a
// real database file with its outbox for the supplier added in the sheet: what each sends, what it lists,
// what it answers, and what it shows when the server fails or answers with sample rows.
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/po_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/product_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"

#include "tavrolinde_shared/src/utils/text.h"

#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QApplication>
#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

namespace tavro::receiving_pickers_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Opens each pick sheet over an empty window, works it through widget keys, and checks both the
// requests the loopback server received and the value the sheet's task returns. PickerTest holds
// the rig and the helpers; a subclass for each picker adds the call that opens it and its answers.
// A test sets the routes, opens the sheet, waits for a key, acts, and then awaits the task, which
// ends when a row is chosen, a supplier is added or the sheet is closed. Network waits run in real
// time through settle calls, while retries and the product search pause run on fake timers that a
// test has to advance.
LoopbackHttpResponse listAnswer(const Json &items) {
  return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", Json{{"items", items}, {"has_more", false}}}});
}
// Code and message are the same for every status. The tests expect the sheets' own wording, so the
// "No" sent here should not turn up on screen.
LoopbackHttpResponse failure(int status) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", Json{{"code", "boom"}, {"message", "No"}}}});
}

Json supplier(const char *id, const char *name, const char *phone = nullptr) {
  Json row{{"id", id}, {"name", name}, {"status", "active"}};
  // Without a phone the key is left out altogether, not sent as null.
  if (phone) row["phone"] = phone;
  return row;
}

// The total is in minor units, 100 to the taka, so 1,234,500 is Tk 12,345. The supplier id is the
// same for all orders, as no test here looks at it.
Json order(const char *id, const char *number, const char *supplierName, const char *status, qint64 total) {
  return Json{{"id", id}, {"po_no", number}, {"supplier_id", "sup_1"}, {"supplier_name", supplierName},
              {"status", status}, {"total_minor", total}};
}

// The rig is a member and is built before SetUp runs, so a subclass that needs other options has
// to hand them over through the constructor.
class PickerTest : public ::testing::Test {
 protected:
  explicit PickerTest(RigOptions options = {}) : rig(std::move(options)) {}
  void SetUp() override {
    rig.show([](QWidget *parent) { return new QWidget(parent); }, {600, 900});
  }
  void TearDown() override {
    // gtest calls TearDown after a failed ASSERT as well, so a sheet left open by the test is
    // closed here, and the settle lets the closing run while the window still exists.
    if (ModalOverlay *open = overlay()) open->closePanel();
    rig.settle(20);
  }

  // Gives the first overlay that is not closed, or null when there is none. Tests that use the
  // result directly have waited for a key inside the sheet first.
  ModalOverlay *overlay() const {
    if (!rig.window()) return nullptr;
    for (ModalOverlay *o : rig.window()->findChildren<ModalOverlay *>(QString(), Qt::FindDirectChildrenOnly)) {
      // A closed overlay can still be a child of the window, so being found is not enough.
      if (!o->isClosed()) return o;
    }
    return nullptr;
  }
  bool waitFor(const QString &key, int ms = 5000) { return rig.settleUntil([&] { return rig.visible(key) != nullptr; }, ms); }
  // A label that is not shown gives an empty string, so a missing text fails the comparison with
  // its wording instead of crashing the test.
  QString text(const QString &key) const {
    auto *label = rig.visible<QLabel>(key);
    return label ? label->text() : QString();
  }
  // Every row shown whose key starts with `prefix`, in order.
  QStringList rows(const QString &prefix) const {
    QStringList keys;
    for (PickSheetRow *row : rig.visibleNamed<PickSheetRow>(prefix)) keys.append(row->objectName());
    return keys;
  }
  PickSheetRow *row(const QString &key) const { return rig.visible<PickSheetRow>(key); }
  // A missing row gives an empty title instead of a null access.
  QString rowTitle(const QString &key) const { return row(key) ? row(key)->title() : QString(); }
  // nullopt stands both for a row with no second line and for a row that is not shown.
  std::optional<QString> rowSubtitle(const QString &key) const { return row(key) ? row(key)->subtitle() : std::nullopt; }
  void typeInto(const QString &key, const QString &text) {
    auto *field = rig.visible<QLineEdit>(key);
    // Throwing makes gtest report the missing key as a failure of this test; going on would use a
    // null field.
    if (!field) throw std::runtime_error("no field " + key.toStdString());
    field->setFocus();
    // Keys are added to what the field already holds: typing "zz" after "abc" leaves "abczz". Call
    // clearField first to start over.
    QTest::keyClicks(field, text);
    rig.settle(20);
  }
  void clearField(const QString &key) {
    auto *field = rig.visible<QLineEdit>(key);
    field->setFocus();
    // Select all and one Backspace empty the field in a single edit made by keys, so the sheet
    // sees one change, as from a user.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    rig.settle(20);
  }
  // Lets the client's retries (on the fake timers) run until `done`.
  bool pumpRetries(const std::function<bool()> &done) {
    // At most 40 rounds of 100 ms, which is 4 seconds on the fake clock. The settle comes first so
    // that a reply can arrive and set its retry timer before the clock is moved.
    for (int i = 0; i < 40 && !done(); ++i) {
      rig.settle(20);
      rig.timers.advance(std::chrono::milliseconds(100));
    }
    // Asked once more, since the last round may be the one that got there.
    return done();
  }
  // Everything received so far on this path, oldest first; the tests rely on first() being the
  // opening request and last() the newest.
  QList<LoopbackHttpRequest> gets(const char *path) const {
    return rig.server.requestsTo(QStringLiteral("GET"), QString::fromLatin1(path));
  }

  ReceivingRig rig;
};

// --- Suppliers -------------------------------------------------------------------------------------------

class SupplierPickTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    // Plays a small server: no search text gives both suppliers, "acme" gives one, and anything
    // else, such as the half-typed "ac", gives an empty list.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), [](const LoopbackHttpRequest &request) {
      // An absent q and an empty q both read as empty here, which is why the test checks
      // hasQueryItem to tell them apart.
      const QString q = request.query.queryItemValue(QStringLiteral("q"));
      Json items = Json::array();
      if (q.isEmpty() || q == QLatin1String("acme")) {
        items.push_back(supplier("sup_acme", "Acme Pharma Distributors", "01711000001"));
      }
      if (q.isEmpty()) items.push_back(supplier("sup_quiet", "Quiet Traders"));
      return listAnswer(items);
    });
  }
  QCoro::Task<std::optional<SupplierPick>> open() { return showSupplierPickSheet(*rig.container, rig.window()); }
};

// Follows one sheet from the full list to a search, back to the full list and on to a click on a
// row.
TEST_F(SupplierPickTest, SearchGoesToTheServerTrimmedAndClearingListsAllAgain) {
  auto picked = open();
  ASSERT_TRUE(waitFor(QStringLiteral("supplier-pick-sup_quiet")));
  EXPECT_EQ(text(QStringLiteral("supplier-pick-title")), QStringLiteral("Pick a supplier"));
  // Opening the sheet costs a single request: page 1, up to 50 rows, active suppliers, and no q
  // key at all.
  ASSERT_EQ(gets("/api/suppliers").size(), 1);
  const QUrlQuery first = gets("/api/suppliers").first().query;
  EXPECT_FALSE(first.hasQueryItem(QStringLiteral("q")));
  EXPECT_EQ(first.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(first.queryItemValue(QStringLiteral("limit")), QStringLiteral("50"));
  EXPECT_EQ(first.queryItemValue(QStringLiteral("status")), QStringLiteral("active"));
  // One row per supplier; a supplier without a phone has one line.
  EXPECT_EQ(rowSubtitle(QStringLiteral("supplier-pick-sup_acme")).value_or(QString()), QStringLiteral("01711000001"));
  EXPECT_EQ(rowSubtitle(QStringLiteral("supplier-pick-sup_quiet")), std::nullopt);

  typeInto(QStringLiteral("supplier-pick-search"), QStringLiteral("  acme "));
  // Both halves are needed. sup_acme is in the full list too, so seeing it alone would already
  // hold before the search is answered; sup_quiet has to be gone as well.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("supplier-pick-sup_quiet")) == nullptr &&
                                           rig.visible(QStringLiteral("supplier-pick-sup_acme")) != nullptr; }));
  int acme = 0;
  for (const LoopbackHttpRequest &request : gets("/api/suppliers")) {
    const QString q = request.query.queryItemValue(QStringLiteral("q"));
    EXPECT_EQ(q, trimText(q)) << "sent without blanks";
    // The comparison counts as 1 or 0, so the sum is the number of requests that asked for exactly
    // "acme".
    acme += q == QLatin1String("acme");
  }
  EXPECT_EQ(acme, 1) << "one query for each changed text, the trailing blank changes nothing";

  clearField(QStringLiteral("supplier-pick-search"));
  ASSERT_TRUE(waitFor(QStringLiteral("supplier-pick-sup_quiet")));
  // Clearing leaves the q key out again; it does not send an empty one.
  EXPECT_FALSE(gets("/api/suppliers").last().query.hasQueryItem(QStringLiteral("q")));

  QTest::mouseClick(rig.visible<QAbstractButton>(QStringLiteral("supplier-pick-sup_acme")), Qt::LeftButton);
  EXPECT_EQ(test::awaitTask(std::move(picked)),
            (std::optional<SupplierPick>(SupplierPick{QStringLiteral("sup_acme"), QStringLiteral("Acme Pharma Distributors")})));
}

// Goes through the add form: blank name, cancel, reopen, create. It then checks that the returned
// id and the queued entry belong together.
TEST_F(SupplierPickTest, AddingASupplierQueuesItAndAnswersItsTemporaryId) {
  auto picked = open();
  ASSERT_TRUE(waitFor(QStringLiteral("supplier-pick-sup_quiet")));
  typeInto(QStringLiteral("supplier-pick-search"), QStringLiteral("  Meghna Depot "));
  rig.click(QStringLiteral("supplier-pick-add-new"));
  ASSERT_NE(rig.visible<QLineEdit>(QStringLiteral("supplier-pick-new-name")), nullptr);
  // The form takes over the search text with the blanks at both ends removed.
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("supplier-pick-new-name"))->text(), QStringLiteral("Meghna Depot"));
  EXPECT_EQ(rig.visible(QStringLiteral("supplier-pick-add-new")), nullptr) << "the form stands in for the add row";

  // Blanks only: told, nothing queued.
  clearField(QStringLiteral("supplier-pick-new-name"));
  typeInto(QStringLiteral("supplier-pick-new-name"), QStringLiteral("   "));
  rig.click(QStringLiteral("supplier-pick-new-create"));
  EXPECT_EQ(text(QStringLiteral("supplier-pick-new-error")), QStringLiteral("Supplier name is required."));
  EXPECT_TRUE(rig.outbox(QStringLiteral("supplier.create")).isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), rig.visible<QLineEdit>(QStringLiteral("supplier-pick-new-name")))
      << "the name is typed where it was asked for";
  // Cancel closes the form and its error; opening it again takes the search text anew.
  rig.click(QStringLiteral("supplier-pick-new-cancel"));
  EXPECT_EQ(rig.visible(QStringLiteral("supplier-pick-new-name")), nullptr);
  rig.click(QStringLiteral("supplier-pick-add-new"));
  EXPECT_EQ(rig.visible(QStringLiteral("supplier-pick-new-error")), nullptr);
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("supplier-pick-new-name"))->text(), QStringLiteral("Meghna Depot"));

  rig.click(QStringLiteral("supplier-pick-new-create"));
  const std::optional<SupplierPick> pick = test::awaitTask(std::move(picked));
  ASSERT_TRUE(pick.has_value());
  EXPECT_EQ(pick->name, QStringLiteral("Meghna Depot"));
  // The prefix is 8 characters long, so mid(8) below leaves just the UUID, which has to be a
  // random one.
  ASSERT_TRUE(pick->id.startsWith(QStringLiteral("sup_tmp_")));
  const QUuid uuid(pick->id.mid(8));
  EXPECT_FALSE(uuid.isNull());
  EXPECT_EQ(uuid.version(), QUuid::Random);
  const QList<Json> queued = rig.outbox(QStringLiteral("supplier.create"));
  // The refused attempt with blanks left nothing behind, so the one entry comes from the second
  // click on create.
  ASSERT_EQ(queued.size(), 1);
  const Json &row = queued.first();
  // The queued entry carries the same temporary id the sheet returned, so whatever the caller
  // stores under that id can be matched to this entry.
  EXPECT_EQ(row["client_temp_id"], pick->id.toStdString());
  EXPECT_EQ(row["name"], "Meghna Depot");
  // Terms, credit limit and opening balance are not asked for in the form and are queued as zero,
  // while the optional texts below are left out instead of being sent empty.
  EXPECT_EQ(row["payment_terms_days"], 0);
  EXPECT_EQ(row["credit_limit_minor"], 0);
  EXPECT_EQ(row["opening_balance_minor"], 0);
  EXPECT_EQ(row["created_by"], receiving_test::kRigUser.toStdString());
  EXPECT_TRUE(row["created_at"].is_string());
  for (const char *absent : {"phone", "email", "contact_name", "address", "notes"}) EXPECT_FALSE(row.contains(absent)) << absent;
}

TEST_F(SupplierPickTest, DismissingAnswersNothing) {
  auto picked = open();
  ASSERT_TRUE(waitFor(QStringLiteral("supplier-pick-sup_quiet")));
  // Escape goes to the panel itself, so this is the keyboard way out; other tests close the sheet
  // by calling closePanel.
  QTest::keyClick(overlay()->panel(), Qt::Key_Escape);
  EXPECT_EQ(test::awaitTask(std::move(picked)), std::nullopt);
  EXPECT_TRUE(rig.outbox(QStringLiteral("supplier.create")).isEmpty());
}

// Three kinds of failure must look the same to the user: the error text, a retry button, no sample
// suppliers, and an add form that still works.
TEST_F(SupplierPickTest, SampleRowsAndFailedReadsShowTheFailureAndAddingStillQueues) {
  struct Case {
    int status;
    const char *name;
  };
  for (const Case c : {Case{503, "sample page after the retries"}, Case{500, "sample page"}, Case{422, "refusal"}}) {
    SCOPED_TRACE(c.name);
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), failure(c.status));
    // Raising the counter makes the list be read again. Without it a new sheet could show what an
    // earlier round had loaded and miss the status under test.
    rig.container->update(purchasingCacheBumpProvider, [](int n) { return n + 1; });
    auto picked = open();
    // The 503 is retried before the failure shows, and the retries wait on the fake timers, so
    // waiting alone would not get there; the clock has to be moved too.
    ASSERT_TRUE(pumpRetries([&] { return rig.visible(QStringLiteral("supplier-pick-error")) != nullptr; }));
    EXPECT_EQ(text(QStringLiteral("supplier-pick-error")),
              QStringLiteral("Could not load the list — adding a new supplier still works offline."));
    EXPECT_NE(rig.visible(QStringLiteral("supplier-pick-retry")), nullptr);
    // Sample suppliers have ids that begin with sup_mock_, so no row with that prefix may be on
    // screen.
    EXPECT_TRUE(rig.visibleNamed<PickSheetRow>(QStringLiteral("supplier-pick-sup_mock_")).isEmpty());
    EXPECT_NE(rig.visible(QStringLiteral("supplier-pick-search")), nullptr);
    rig.click(QStringLiteral("supplier-pick-add-new"));
    typeInto(QStringLiteral("supplier-pick-new-name"), QStringLiteral("Offline Depot"));
    rig.click(QStringLiteral("supplier-pick-new-create"));
    EXPECT_TRUE(test::awaitTask(std::move(picked))->id.startsWith(QStringLiteral("sup_tmp_")));
  }
  // One supplier was added in each of the three rounds, and the same outbox served them all.
  EXPECT_EQ(rig.outbox(QStringLiteral("supplier.create")).size(), 3);

  // Retry reads again and lists the answer.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), listAnswer(Json::array({supplier("sup_back", "Back Online")})));
  // A queued answer is used up before the route applies: the first read gets the 422, and the
  // retry gets the list with sup_back.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), failure(422));
  rig.container->update(purchasingCacheBumpProvider, [](int n) { return n + 1; });
  auto picked = open();
  ASSERT_TRUE(waitFor(QStringLiteral("supplier-pick-retry")));
  rig.click(QStringLiteral("supplier-pick-retry"));
  ASSERT_TRUE(waitFor(QStringLiteral("supplier-pick-sup_back")));
  overlay()->closePanel();
  EXPECT_EQ(test::awaitTask(std::move(picked)), std::nullopt);
}

class SupplierPickSignedOutTest : public PickerTest {
 protected:
  // Static, because it is called while the base class is still being constructed.
  static RigOptions signedOut() {
    RigOptions options;
    // Signed out means both an empty workspace and a null client, so the sheet has nobody to ask
    // and no workspace to queue an entry for.
    options.extra.push_back(overrideWithValue(activeWorkspaceProvider, std::optional<Workspace>()));
    options.extra.push_back(overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()));
    return options;
  }
  SupplierPickSignedOutTest() : PickerTest(signedOut()) {}
};

// Without a workspace the list counts as empty, not as failed: no error, no retry and no request.
// Adding is refused with a message of its own and queues nothing.
TEST_F(SupplierPickSignedOutTest, WithoutAWorkspaceTheListIsEmptyAndAddingFails) {
  auto picked = showSupplierPickSheet(*rig.container, rig.window());
  ASSERT_TRUE(waitFor(QStringLiteral("supplier-pick-empty")));
  EXPECT_EQ(text(QStringLiteral("supplier-pick-empty")), QStringLiteral("No suppliers found."));
  rig.click(QStringLiteral("supplier-pick-add-new"));
  typeInto(QStringLiteral("supplier-pick-new-name"), QStringLiteral("Meghna"));
  rig.click(QStringLiteral("supplier-pick-new-create"));
  EXPECT_EQ(text(QStringLiteral("supplier-pick-new-error")), QStringLiteral("Could not create supplier."));
  EXPECT_NE(rig.visible(QStringLiteral("supplier-pick-new-name")), nullptr) << "the form stays open";
  EXPECT_TRUE(rig.outbox(QStringLiteral("supplier.create")).isEmpty());
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/suppliers")), 0);
  overlay()->closePanel();
  EXPECT_EQ(test::awaitTask(std::move(picked)), std::nullopt);
}

// --- Purchase orders -------------------------------------------------------------------------------------

class PoPickTest : public PickerTest {
 protected:
  // Note the order of arguments: the window comes before the container, unlike in the supplier
  // picker.
  QCoro::Task<std::optional<PurchaseOrderSummaryDto>> open() { return showPoPickSheet(rig.window(), *rig.container); }
};

// Loads one mixed page, checks which orders stay and how they read, then searches without any
// further request.
TEST_F(PoPickTest, OnlyReceivableOrdersShowAndTheSearchNarrowsThemOnTheDevice) {
  // Each order stands for a rule: po_d and po_c drop out by status, po_mock_9 has a good status
  // but a sample id, and po_a, po_b and po_e stay in the order the server sent them.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"),
                   listAnswer(Json::array({order("po_d", "PO-ABC-DRAFT", "Acme", "draft", 100),
                                           order("po_a", "PO-abc", "Square Pharma", "sent", 1'234'500),
                                           order("po_b", "PO-0002", "Meghna ABC Depot", "partially_received", 1'234'550),
                                           order("po_c", "PO-0003", "Beximco", "received", 500),
                                           order("po_e", "PO-0004", "Incepta", "sent", 99),
                                           order("po_mock_9", "PO-SAMPLE", "Sample", "sent", 99)})));
  auto picked = open();
  ASSERT_TRUE(waitFor(QStringLiteral("po-pick-po_a")));
  EXPECT_EQ(gets("/api/purchase-orders").first().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("100"));
  EXPECT_EQ(text(QStringLiteral("po-pick-subtitle")), QStringLiteral("Only sent / partially-received orders are shown."));
  EXPECT_EQ(rows(QStringLiteral("po-pick-po_")), (QStringList{"po-pick-po_a", "po-pick-po_b", "po-pick-po_e"}))
      << "a sample row's id is never offered, whatever page it came in";
  EXPECT_EQ(rowTitle(QStringLiteral("po-pick-po_a")), QStringLiteral("PO-abc"));
  // A sent order shows the supplier alone; the status is added for a partly received one, as po_b
  // shows below.
  EXPECT_EQ(rowSubtitle(QStringLiteral("po-pick-po_a")).value_or(QString()), QStringLiteral("Square Pharma"));
  EXPECT_EQ(rowSubtitle(QStringLiteral("po-pick-po_b")).value_or(QString()), QStringLiteral("Meghna ABC Depot · Partially received"));
  // Uses the row without a null check, so it may be called only for rows known to be shown.
  auto trailing = [&](const char *key) {
    return row(QString::fromLatin1(key))->trailing().value_or(QString());
  };
  EXPECT_EQ(trailing("po-pick-po_a"), QStringLiteral("Tk 12,345"));
  EXPECT_EQ(trailing("po-pick-po_b"), QStringLiteral("Tk 12,345")) << "never the paisa";
  // Paisa are cut off, not rounded: 99 minor units would round to Tk 1 but show as Tk 0, just as
  // 1,234,550 shows as 12,345 above.
  EXPECT_EQ(trailing("po-pick-po_e"), QStringLiteral("Tk 0"));

  typeInto(QStringLiteral("po-pick-search"), QStringLiteral("  po-ABC "));
  // Blanks are trimmed and case is ignored, so "po-ABC" finds "PO-abc". The number of po_d matches
  // too, but drafts were already left out.
  EXPECT_EQ(rows(QStringLiteral("po-pick-po_")), (QStringList{"po-pick-po_a"})) << "the draft never shows";
  clearField(QStringLiteral("po-pick-search"));
  typeInto(QStringLiteral("po-pick-search"), QStringLiteral("abc"));
  // po_a matches by its number and po_b by its supplier name, while po_e matches by neither.
  EXPECT_EQ(rows(QStringLiteral("po-pick-po_")), (QStringList{"po-pick-po_a", "po-pick-po_b"})) << "number, else supplier";
  // Added to the text already there, so the search is now "abczz".
  typeInto(QStringLiteral("po-pick-search"), QStringLiteral("zz"));
  EXPECT_TRUE(rows(QStringLiteral("po-pick-po_")).isEmpty());
  EXPECT_EQ(text(QStringLiteral("po-pick-empty")), QStringLiteral("No receivable purchase orders found."));
  EXPECT_EQ(gets("/api/purchase-orders").size(), 1) << "the search sends nothing";

  // The last search hid all rows, so it has to be cleared before po_b can be clicked.
  clearField(QStringLiteral("po-pick-search"));
  rig.click(QStringLiteral("po-pick-po_b"));
  const std::optional<PurchaseOrderSummaryDto> pick = test::awaitTask(std::move(picked));
  ASSERT_TRUE(pick.has_value());
  EXPECT_EQ(pick->id, QStringLiteral("po_b"));
  // The answer carries the exact total, including the 50 paisa that the row did not show.
  EXPECT_EQ(pick->totalMinor, 1'234'550);
}

TEST_F(PoPickTest, NothingReceivableSaysSoAndAFailureOffersRetry) {
  // Only the first request gets this 500. A silent retry would have received the routed list, so
  // seeing the error also shows that a 500 is not retried.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"), failure(500));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"),
                   listAnswer(Json::array({order("po_d", "PO-1", "Acme", "draft", 100)})));
  auto picked = open();
  ASSERT_TRUE(waitFor(QStringLiteral("po-pick-error")));
  EXPECT_EQ(text(QStringLiteral("po-pick-error")), QStringLiteral("Could not load the list."));
  EXPECT_TRUE(rows(QStringLiteral("po-pick-po_mock_")).isEmpty()) << "the sample orders are not offered";
  rig.click(QStringLiteral("po-pick-retry"));
  // The retry succeeds but brings only a draft. That counts as nothing to receive, so the error
  // gives way to the empty text.
  ASSERT_TRUE(waitFor(QStringLiteral("po-pick-empty")));
  EXPECT_EQ(text(QStringLiteral("po-pick-empty")), QStringLiteral("No receivable purchase orders found."));
  QTest::keyClick(overlay()->panel(), Qt::Key_Escape);
  EXPECT_EQ(test::awaitTask(std::move(picked)), std::nullopt);
}

// --- Products --------------------------------------------------------------------------------------------

Json hit(const char *id, const char *name, Json extra = Json::object()) {
  Json row{{"id", id}, {"name", name}};
  // Extras are written over the row, so a key given there would also replace the id or the name.
  for (auto it = extra.begin(); it != extra.end(); ++it) row[it.key()] = it.value();
  return row;
}

// Adds the search pause and canned hits to the shared fixture, and passes its options on so that a
// subclass can change the business type.
class ProductPickTest : public PickerTest {
 protected:
  explicit ProductPickTest(RigOptions options = {}) : PickerTest(std::move(options)) {}
  QCoro::Task<std::optional<OrderProductHit>> open(const QString &start) {
    return showProductPickSheet(rig.window(), *rig.container, start);
  }
  void pause() {
    // 300 ms is how long the field has to rest before a search is sent; the 299 and 1 ms steps in
    // a later test pin that limit. The settle afterwards lets the request go out.
    rig.timers.advance(std::chrono::milliseconds(300));
    rig.settle(20);
  }
  void answerWith(const Json &items) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), listAnswer(items));
  }
  // Covers the odd shapes an answer can have: an element that is plain text, a variant label made
  // of blanks, a price of zero, an empty generic name, and a pack size sent as the text "1".
  Json sampleHits() {
    return Json::array({hit("p1", "Napa 500", {{"generic_name", "Paracetamol"}, {"sku", "NAPA-500"}, {"mrp_minor", 1200},
                                               {"pack_size", 10}, {"dosage_form", "tablet"}, {"variant_label", "Strip"}}),
                        "not an object",
                        hit("p2", "Napa Syrup", {{"variant_label", "   "}, {"mrp_minor", 0}}),
                        hit("p3", "Seclo 20", {{"generic_name", ""}, {"mrp_minor", 700}, {"pack_size", "1"}})});
  }
};

// A start text is searched as soon as the sheet shows, then the hits are checked field by field
// and one is picked.
TEST_F(ProductPickTest, AStartQuerySearchesTrimmedOnceTheSheetShows) {
  answerWith(sampleHits());
  auto picked = open(QStringLiteral("  para "));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("product-pick-search"))->text(), QStringLiteral("  para "));
  // The fake clock has not been moved, so the first search does not wait for the typing pause.
  ASSERT_TRUE(waitFor(QStringLiteral("product-pick-hit-p1")));
  ASSERT_EQ(gets("/api/products").size(), 1);
  // The field keeps the blanks as they were given, and only the text that is sent is trimmed.
  EXPECT_EQ(gets("/api/products").first().query.queryItemValue(QStringLiteral("q")), QStringLiteral("para"));
  EXPECT_EQ(gets("/api/products").first().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("15"));
  EXPECT_EQ(text(QStringLiteral("product-pick-title")), QStringLiteral("Pick a product"));

  EXPECT_EQ(rows(QStringLiteral("product-pick-hit-")),
            (QStringList{"product-pick-hit-p1", "product-pick-hit-p2", "product-pick-hit-p3"}))
      << "the element that is not an object is skipped";
  // The variant label follows the name after a dot; for p2 the label is all blanks, so the name
  // stands alone.
  EXPECT_EQ(rowTitle(QStringLiteral("product-pick-hit-p1")), QStringLiteral("Napa 500 · Strip"));
  EXPECT_EQ(rowTitle(QStringLiteral("product-pick-hit-p2")), QStringLiteral("Napa Syrup"));
  const QString napa = rowSubtitle(QStringLiteral("product-pick-hit-p1")).value_or(QString());
  // 1,200 minor units read as Tk 12. Only the start is compared, which leaves the text after the
  // price open.
  EXPECT_TRUE(napa.startsWith(QStringLiteral("Paracetamol · NAPA-500 · MRP Tk 12"))) << napa.toStdString();
  EXPECT_EQ(rowSubtitle(QStringLiteral("product-pick-hit-p2")), std::nullopt)
      << "no MRP, no generic name, no SKU: no second line";
  EXPECT_TRUE(rowSubtitle(QStringLiteral("product-pick-hit-p3")).value_or(QString()).startsWith(QStringLiteral("MRP Tk 7")));

  rig.click(QStringLiteral("product-pick-hit-p3"));
  const std::optional<OrderProductHit> pick = test::awaitTask(std::move(picked));
  ASSERT_TRUE(pick.has_value());
  EXPECT_EQ(pick->id, QStringLiteral("p3"));
  EXPECT_EQ(pick->packSize, 1) << "a pack size sent as text";
  // The hit says nothing about an inventory mode, so this is the default that is filled in.
  EXPECT_EQ(pick->inventoryMode, QStringLiteral("pooled"));
}

// Walks through the typing pause: nothing is sent before it ends, and an emptied field returns to
// the hint without a request.
TEST_F(ProductPickTest, AnEmptyStartAndAClearedFieldSendNothingAndShowTheHint) {
  answerWith(sampleHits());
  auto picked = open(QString());
  // The hint and the "No matches" text share one key, so waiting for the key would not tell them
  // apart; the wording has to be compared.
  EXPECT_TRUE(rig.settleUntil([&] { return text(QStringLiteral("product-pick-empty")) == QStringLiteral("Type a name to search"); }));
  EXPECT_EQ(text(QStringLiteral("product-pick-empty")), QStringLiteral("Type a name to search"));
  EXPECT_TRUE(gets("/api/products").isEmpty());

  typeInto(QStringLiteral("product-pick-search"), QStringLiteral("napa"));
  EXPECT_TRUE(gets("/api/products").isEmpty()) << "nothing before the pause";
  // Four keys were typed without moving the clock, so they end in one search for the whole word.
  pause();
  ASSERT_TRUE(waitFor(QStringLiteral("product-pick-hit-p1")));
  EXPECT_EQ(gets("/api/products").size(), 1) << "one request for the whole word";

  clearField(QStringLiteral("product-pick-search"));
  // One millisecond short of the pause: the old hits must still be there. The single millisecond
  // further down completes the 300 and brings the hint.
  rig.timers.advance(std::chrono::milliseconds(299));
  EXPECT_FALSE(rig.settleUntil([&] { return rig.visible(QStringLiteral("product-pick-hit-p1")) == nullptr; }, 20)) << "not yet";
  EXPECT_NE(rig.visible(QStringLiteral("product-pick-hit-p1")), nullptr) << "not yet";
  rig.timers.advance(std::chrono::milliseconds(1));
  EXPECT_TRUE(rig.settleUntil([&] { return text(QStringLiteral("product-pick-empty")) == QStringLiteral("Type a name to search"); }));
  EXPECT_EQ(text(QStringLiteral("product-pick-empty")), QStringLiteral("Type a name to search"));
  // Still the one request from before, so clearing the field sent nothing.
  EXPECT_EQ(gets("/api/products").size(), 1);

  answerWith(Json::array());
  typeInto(QStringLiteral("product-pick-search"), QStringLiteral("zzz"));
  pause();
  ASSERT_TRUE(waitFor(QStringLiteral("product-pick-empty")));
  // The key awaited above may still belong to the hint, so the text itself is awaited until the
  // empty answer has replaced it.
  ASSERT_TRUE(rig.settleUntil([&] { return text(QStringLiteral("product-pick-empty")) == QLatin1String("No matches"); }));
  overlay()->closePanel();
  EXPECT_EQ(test::awaitTask(std::move(picked)), std::nullopt);
}

// Makes two searches overlap, with the older one answered last, and checks that the newer hits
// stay.
TEST_F(ProductPickTest, AnOlderAnswerArrivingLateNeverReplacesTheNewerHits) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), [](const LoopbackHttpRequest &request) {
    if (request.query.queryItemValue(QStringLiteral("q")) == QLatin1String("par")) {
      // Held back for 400 ms, while any other text is answered at once.
      return listAnswer(Json::array({hit("old", "Paroxetine")})).withDelay(400);
    }
    return listAnswer(Json::array({hit("new", "Paracetamol 500")}));
  });
  auto picked = open(QString());
  typeInto(QStringLiteral("product-pick-search"), QStringLiteral("par"));
  pause();
  // The first search has to have reached the server before more is typed; otherwise there might be
  // just one request and nothing to overlap.
  ASSERT_TRUE(rig.server.waitForRequests(1));
  // Typed behind "par", so the second search asks for "parac" and gets the quick answer.
  typeInto(QStringLiteral("product-pick-search"), QStringLiteral("ac"));
  pause();
  ASSERT_TRUE(waitFor(QStringLiteral("product-pick-hit-new")));
  // The slow answer for "par" comes in meanwhile.
  EXPECT_FALSE(rig.settleUntil([&] {
    // Watches for 700 ms, longer than the 400 ms delay, so the old answer has time to arrive. The
    // condition must stay false: no change of rows and no return of the loading sign.
    return rows(QStringLiteral("product-pick-hit-")) != QStringList{"product-pick-hit-new"} || rig.visible(QStringLiteral("product-pick-loading")) != nullptr;
  }, 700)) << "the slow older answer was shown";
  EXPECT_EQ(rows(QStringLiteral("product-pick-hit-")), (QStringList{"product-pick-hit-new"}));
  EXPECT_EQ(rig.visible(QStringLiteral("product-pick-loading")), nullptr);
  overlay()->closePanel();
  test::awaitTask(std::move(picked));
}

TEST_F(ProductPickTest, AFailedSearchShowsWhyAndRetrySearchesAgain) {
  // Queued for the first search only; the retry falls through to the routed hits.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/products"), failure(422));
  answerWith(sampleHits());
  auto picked = open(QStringLiteral("napa"));
  ASSERT_TRUE(waitFor(QStringLiteral("product-pick-error")));
  EXPECT_EQ(text(QStringLiteral("product-pick-error")), QStringLiteral("Something went wrong. Please try again."))
      << "a refusal is told, never shown as no matches";
  rig.click(QStringLiteral("product-pick-retry"));
  ASSERT_TRUE(waitFor(QStringLiteral("product-pick-hit-p1")));
  // One request that failed and one from the retry button, with none sent in between.
  EXPECT_EQ(gets("/api/products").size(), 2);
  overlay()->closePanel();
  test::awaitTask(std::move(picked));
}

class ProductPickGadgetTest : public ProductPickTest {
 protected:
  // Static for the same reason as in the signed-out fixture: the base constructor needs the
  // options before this object exists.
  static RigOptions gadget() {
    RigOptions options;
    options.vertical = BusinessVertical::gadget;
    return options;
  }
  ProductPickGadgetTest() : ProductPickTest(gadget()) {}
};

// Uses the same hits as the pharmacy tests, so any difference in the rows comes from the business
// type alone.
TEST_F(ProductPickGadgetTest, OutsideAPharmacyNoRowHasAnMrpLabel) {
  answerWith(sampleHits());
  auto picked = open(QStringLiteral("napa"));
  ASSERT_TRUE(waitFor(QStringLiteral("product-pick-hit-p1")));
  EXPECT_EQ(rowSubtitle(QStringLiteral("product-pick-hit-p1")).value_or(QString()), QStringLiteral("Paracetamol · NAPA-500"));
  // The price was all that p3 had to show, as its generic name is empty and it has no SKU, so
  // without the price the second line goes away.
  EXPECT_EQ(rowSubtitle(QStringLiteral("product-pick-hit-p3")), std::nullopt);
  overlay()->closePanel();
  test::awaitTask(std::move(picked));
}

}  // namespace tavro::receiving_pickers_test
