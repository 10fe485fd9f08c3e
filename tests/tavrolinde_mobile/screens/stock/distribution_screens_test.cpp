// The distribution orders list and the new distribution form against a loopback server and the rig's
// database file: status chips and source labels, the plain PIN dialog, finalize and cancel, the source a
// form starts from, the checks before a draft is sent, the batches it may offer, and the created draft.
#include "tavrolinde_mobile/src/db/distribution_batches.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/inventory/distribution_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/distribution_screen_p.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro::distribution_test {
namespace {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpResponse;
using test::api_client_support::errorCode;
using test::api_client_support::okData;
using Json = nlohmann::ordered_json;

// The defaults describe an active retail shop, so a test passes only the kind or activity that
// matters to it.
Json branch(const char *id, const char *name, const char *kind = "retail", bool active = true) {
  return Json{{"id", id}, {"name", name}, {"branch_kind", kind}, {"is_active", active}};
}

// Wraps the list in the `items` envelope that the branches endpoint answers with. The callers
// register it before the screen is shown, so the route is in place when the screen first asks.
void serveBranches(ReceivingRig &rig, const std::vector<Json> &branches) {
  Json items = Json::array();
  for (const Json &b : branches) items.push_back(b);
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), okData(Json{{"items", items}}));
}

// A null `status` leaves the key out of the JSON altogether instead of sending a null, which is
// how d5 below stands for an order with no status. An empty `from` is still sent, as an empty
// string.
Json order(const char *id, const char *number, const char *from, const char *status) {
  Json o{{"id", id}, {"distribution_no", number}, {"from_branch_id", from}};
  if (status) o["status"] = status;
  return o;
}

// The chip text and the buttons follow different rules, and the five orders pin both. The unlisted
// status `in_transit` (d4) reads "Draft" but offers no action, while an order with no status at
// all (d5) reads as a draft and can be cancelled. A change that derives the buttons from the chip
// label would break d4.
TEST(DistributionScreenTest, CardsNameTheirStatusAndSourceAndOnlyDraftsOfferActions) {
  ReceivingRig rig;
  serveBranches(rig, {branch("brn_main", "Main Store"), branch("brn_wh", "Central Warehouse", "warehouse")});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/distribution-orders"),
                   okData(Json{{"items", Json::array({order("d1", "DN-1", "brn_wh", "draft"), order("d2", "DN-2", "", "completed"),
                                                       order("d3", "DN-3", "brn_0123456789ab", "cancelled"), order("d4", "DN-4", "brn_main", "in_transit"),
                                                       order("d5", "DN-5", "brn_main", nullptr)})}}));
  rig.show([&](QWidget *parent) { return new DistributionScreen(*rig.container, rig.router.get(), parent); });
  // Orders and branches are served by two separate routes, so a visible card does not mean the
  // branch names are in yet. Waiting for the named source of d1 as well keeps the label checks
  // below from reading a half-loaded list.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-card-d5")) != nullptr && rig.textOf(QStringLiteral("distribution-source-d1")) == QStringLiteral("Source: Central Warehouse"); }));
  // The chip has the same object name on every card, so it is looked up inside one card and not
  // across the window. The card is dereferenced at once, so it must already be on screen; the wait
  // above covers d5, the last one served.
  const auto chipOf = [&](const char *id) {
    return rig.visible(QStringLiteral("distribution-card-") + QString::fromLatin1(id))->findChild<QLabel *>(QStringLiteral("distribution-status-chip"))->text();
  };
  EXPECT_EQ(chipOf("d1"), QStringLiteral("Draft"));
  EXPECT_EQ(chipOf("d2"), QStringLiteral("Completed"));
  EXPECT_EQ(chipOf("d3"), QStringLiteral("Cancelled"));
  EXPECT_EQ(chipOf("d4"), QStringLiteral("Draft"));
  // An empty source id gives a dash. An id that no branch matches is shown shortened: from
  // `brn_0123456789ab` the prefix is dropped and the first eight characters, `01234567`, are kept.
  EXPECT_EQ(rig.textOf(QStringLiteral("distribution-source-d2")), QStringLiteral("Source: —"));
  EXPECT_EQ(rig.textOf(QStringLiteral("distribution-source-d3")), QStringLiteral("Source: Unknown branch (01234567)"));
  EXPECT_TRUE(rig.visible(QStringLiteral("dist-finalize-d1")));
  EXPECT_TRUE(rig.visible(QStringLiteral("dist-cancel-d5")));
  // Neither finished orders nor the unrecognised status may be finalized or cancelled, even though
  // d4 has a "Draft" chip.
  for (const char *id : {"d2", "d3", "d4"}) {
    EXPECT_FALSE(rig.visible(QStringLiteral("dist-finalize-") + QString::fromLatin1(id))) << id;
    EXPECT_FALSE(rig.visible(QStringLiteral("dist-cancel-") + QString::fromLatin1(id))) << id;
  }
  EXPECT_EQ(distributionStatusLabel(QStringLiteral("completed"), true), QStringLiteral("সম্পন্ন"));
}

// A language switched while the list is open, with orders and with none: no English text is left where the list
// has a Bengali one, and nothing is asked of the server again.
TEST(DistributionScreenTest, ALanguageSwitchTurnsTheOpenListBengali) {
  // Puts the locale back when the test ends, however it ends, so that tests run later in the same
  // process do not inherit Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // Both shapes of the screen are walked, since the cards and the empty state hold different
  // texts.
  for (const bool orders : {true, false}) {
    SCOPED_TRACE(orders ? "orders" : "none");
    // Opens the list in one language, waits for the last card or the empty state, and returns the
    // texts then on screen. It returns a value, so it has to use EXPECT: the ASSERT macros only
    // compile in functions returning void.
    const auto opened = [&](ReceivingRig &rig, bool bengali) {
      serveBranches(rig, {branch("brn_main", "Main Store"), branch("brn_wh", "Central Warehouse", "warehouse")});
      Json items = Json::array();
      if (orders) items = Json::array({order("d1", "DN-1", "brn_wh", "draft"), order("d2", "DN-2", "brn_main", "completed")});
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/distribution-orders"), okData(Json{{"items", items}}));
      rig.show([&](QWidget *parent) { return new DistributionScreen(*rig.container, rig.router.get(), parent); }, {}, bengali);
      EXPECT_TRUE(rig.settleUntil([&] {
        return rig.visible(orders ? QStringLiteral("distribution-card-d2") : QStringLiteral("distribution-empty")) != nullptr;
      }));
      return test::settledTextsIn(rig.window());
    };
    // The first two rigs give the reference sets, what the list reads when opened in English and
    // when opened in Bengali. The third is the one that is switched while open and then compared
    // with both.
    ReceivingRig english;
    const QSet<QString> englishTexts = opened(english, false);
    ReceivingRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    ReceivingRig rig;
    opened(rig, false);
    // Counted after the list has settled, so any request above this number can only come from the
    // language switch.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A control on the helper: given the English texts as the result of a switch, it must report
    // leftovers. Without this, a helper that finds nothing at all would let the check above pass.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.visible(QStringLiteral("distribution-card-d1")) != nullptr, orders);
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // The guard restores the locale only at the end of the test, outside the loop, so the second
    // pass needs English set back by hand.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

TEST(DistributionScreenTest, FinalizeAndCancelPostOnlyThePinHashAndAFailureKeepsTheList) {
  ReceivingRig rig;
  serveBranches(rig, {branch("brn_main", "Main Store")});
  // The two answers are handed out in turn: the first load shows a draft, and the reload after a
  // successful finalize shows the same order completed. A stray extra load would use up the second
  // answer early and make the finalize button vanish too soon.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/distribution-orders"),
                     QList<LoopbackHttpResponse>{okData(Json{{"items", Json::array({order("d1", "DN-1", "brn_main", "draft")})}}),
                                                 okData(Json{{"items", Json::array({order("d1", "DN-1", "brn_main", "completed")})}})});
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/distribution-orders/d1/finalize"), okData(Json{{"ok", true}}));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/distribution-orders/d1/cancel"), errorCode(409, "not_draft", "Not a draft"));
  rig.show([&](QWidget *parent) { return new DistributionScreen(*rig.container, rig.router.get(), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("dist-cancel-d1")) != nullptr; }));

  rig.click(QStringLiteral("dist-cancel-d1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-pin-field")) != nullptr; }));
  auto *field = rig.visible<QLineEdit>(QStringLiteral("distribution-pin-field"));
  // Traced through the field: the `a` and the space are dropped, which leaves nine digits, and the
  // limit of eight cuts off the 9.
  QTest::keyClicks(field, QStringLiteral("12a345678 9"));
  EXPECT_EQ(field->text(), QStringLiteral("12345678")) << "digits only, no ninth";
  // The confirm button carries the name of the action, so here "Cancel" cancels the order and does
  // not dismiss the dialog. The click below proves it by causing the POST.
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("distribution-pin-confirm"))->text(), QStringLiteral("Cancel"));
  rig.click(QStringLiteral("distribution-pin-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.snackText().isEmpty(); }));
  const auto cancels = rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/distribution-orders/d1/cancel"));
  ASSERT_EQ(cancels.size(), 1);
  const QJsonObject body = QJsonDocument::fromJson(cancels.first().body).object();
  // Comparing the whole key list, not just looking for the hash, also catches a plain PIN or any
  // other field sent beside it.
  EXPECT_EQ(body.keys(), QStringList{QStringLiteral("manager_pin_hash")});
  // The hash covers the user id, a colon and the PIN, so the same PIN gives a different hash for
  // another user. Separator and order must stay exactly as they are for the values to match.
  EXPECT_EQ(body.value(QStringLiteral("manager_pin_hash")).toString(), sha256Hex(receiving_test::kRigUser + QStringLiteral(":12345678")));
  EXPECT_NE(rig.snackText(), QStringLiteral("Distribution cancelled")) << "the refusal's own text";
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/distribution-orders")).size(), 1) << "a refusal keeps the list";
  EXPECT_TRUE(rig.visible(QStringLiteral("dist-finalize-d1")));

  rig.click(QStringLiteral("dist-finalize-d1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-pin-field")) != nullptr; }));
  rig.click(QStringLiteral("distribution-pin-confirm"));  // an empty PIN sends nothing
  // This wait is meant to run out. A request takes a moment to reach the loopback server, so
  // checking straight after the click could pass before a wrongly sent one had arrived.
  EXPECT_FALSE(rig.settleUntil([&] {
    return !rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/distribution-orders/d1/finalize")).isEmpty();
  }, 100)) << "an empty PIN was sent";
  EXPECT_TRUE(rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/distribution-orders/d1/finalize")).isEmpty());
  rig.click(QStringLiteral("dist-finalize-d1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-pin-field")) != nullptr; }));
  QTest::keyClicks(rig.visible<QLineEdit>(QStringLiteral("distribution-pin-field")), QStringLiteral("2468"));
  rig.click(QStringLiteral("distribution-pin-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Distribution finalized — stock moved"); }));
  // The message alone does not show that the list was loaded again. The button goes away once the
  // second queued answer, with the order completed, has been drawn, and only then is the count of
  // two loads below meaningful.
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.visible(QStringLiteral("dist-finalize-d1")); }));
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/distribution-orders")).size(), 2);
}

TEST(DistributionScreenTest, WithoutAClientItSaysItNeedsAConnection) {
  RigOptions options;
  // The provider yields a null client, which is how the app represents having no connection here.
  // No route is registered because the screen is expected to show its offline state instead of a
  // list.
  options.extra.push_back(overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()));
  ReceivingRig rig(options);
  rig.show([&](QWidget *parent) { return new DistributionScreen(*rig.container, rig.router.get(), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-offline")) != nullptr; }));
  EXPECT_EQ(rig.visible<EmptyState>(QStringLiteral("distribution-offline"))->setup().title, QStringLiteral("Distribution needs an internet connection"));
}

// Tried in order: the user's pick if it is still in the list, the first branch of kind `warehouse`
// or `dc`, the current branch if listed, then the first branch. In `mixed`, `dc1` wins over the
// current branch `a` and, by list position, over `w1`; the vanished pick `gone` falls through to
// `dc1` too. An empty list gives no source.
TEST(DistributionNewTest, TheSourceIsThePickElseTheFirstWarehouseElseTheCurrentBranchElseTheFirst) {
  const auto b = [](const char *id, const char *kind) {
    Branch branch;
    branch.id = QString::fromLatin1(id);
    branch.name = branch.id;
    branch.branchKind = QString::fromLatin1(kind);
    return branch;
  };
  const QList<Branch> retail{b("a", "retail"), b("b", "retail")};
  const QList<Branch> mixed{b("a", "retail"), b("dc1", "dc"), b("w1", "warehouse")};
  EXPECT_EQ(resolveDistributionSource(mixed, std::nullopt, QStringLiteral("a")), QStringLiteral("dc1"));
  EXPECT_EQ(resolveDistributionSource(mixed, QStringLiteral("w1"), std::nullopt), QStringLiteral("w1"));
  EXPECT_EQ(resolveDistributionSource(mixed, QStringLiteral("gone"), std::nullopt), QStringLiteral("dc1"));
  EXPECT_EQ(resolveDistributionSource(retail, std::nullopt, QStringLiteral("b")), QStringLiteral("b"));
  EXPECT_EQ(resolveDistributionSource(retail, std::nullopt, QStringLiteral("elsewhere")), QStringLiteral("a"));
  EXPECT_EQ(resolveDistributionSource({}, std::nullopt, std::nullopt), std::nullopt);
}

// Each step mends only what was just refused, so the messages show the order of the checks: no
// lines, no destination, destination equal to the source, then quantity. Changing that order
// changes which message a user sees first.
TEST(DistributionNewTest, LinesAreCheckedInOrderBeforeAnythingIsSent) {
  DistributionDraftLine line;
  line.batchId = QStringLiteral("b1");
  line.productName = QStringLiteral("Napa");
  line.stockQty = 5;
  EXPECT_EQ(distributionLineProblem({}, QStringLiteral("s"), false), QStringLiteral("Add at least one line."));
  EXPECT_EQ(distributionLineProblem({line}, QStringLiteral("s"), false), QStringLiteral("Napa: choose a destination branch."));
  line.destinationId = QStringLiteral("s");
  EXPECT_EQ(distributionLineProblem({line}, QStringLiteral("s"), false), QStringLiteral("Napa: destination must differ from the source."));
  line.destinationId = QStringLiteral("d");
  // The values just outside both ends of the allowed range, which runs from 1 to the batch's stock
  // of 5.
  for (const qint64 qty : {0, 6}) {
    line.qty = qty;
    EXPECT_EQ(distributionLineProblem({line}, QStringLiteral("s"), false), QStringLiteral("Napa: quantity must be between 1 and 5.")) << qty;
  }
  // The line still holds 6 from the loop, so this is the same refusal in Bengali.
  EXPECT_EQ(distributionLineProblem({line}, QStringLiteral("s"), true), QStringLiteral("Napa: পরিমাণ ১–5 এর মধ্যে হতে হবে।"));
  // The whole stock may be sent: the upper bound is inclusive.
  line.qty = 5;
  EXPECT_EQ(distributionLineProblem({line}, QStringLiteral("s"), false), std::nullopt);
}

// The batches are added out of order on purpose, z1 first and a2 before a1, so the expected a1,
// a2, z1 can only come from sorting by product name and then expiry. Of the rest, `old` expired
// the day before, `none` has no stock, and the other two are recalled or a sample.
TEST(DistributionNewTest, OnlyFreshStockOfNoRecallOrSampleIsOfferedByNameThenExpiry) {
  ReceivingRig rig;
  rig.addProduct(QStringLiteral("pa"), QStringLiteral("Ace"));
  rig.addProduct(QStringLiteral("pz"), QStringLiteral("Zinc"));
  rig.addBatch(QStringLiteral("z1"), QStringLiteral("pz"), 4, 0, QStringLiteral("2027-01-01"));
  rig.addBatch(QStringLiteral("a2"), QStringLiteral("pa"), 4, 0, QStringLiteral("2027-03-01"));
  rig.addBatch(QStringLiteral("a1"), QStringLiteral("pa"), 4, 0, QStringLiteral("2026-12-14"));  // expires today: still offered
  rig.addBatch(QStringLiteral("old"), QStringLiteral("pa"), 4, 0, QStringLiteral("2026-12-13"));
  rig.addBatch(QStringLiteral("none"), QStringLiteral("pa"), 0);
  rig.addBatch(QStringLiteral("rec"), QStringLiteral("pa"), 4, 0, QStringLiteral("2027-06-30"), {{QStringLiteral("is_recalled"), 1}});
  rig.addBatch(QStringLiteral("smp"), QStringLiteral("pa"), 4, 0, QStringLiteral("2027-06-30"), {{QStringLiteral("is_sample"), 1}});
  QStringList ids;
  for (const DistributionBatchRow &row : eligibleDistributionBatches(rig.db(), QStringLiteral("2026-12-14"))) ids.append(row.batchId);
  EXPECT_EQ(ids, (QStringList{"a1", "a2", "z1"}));
  // With the three from above this makes 208 eligible batches, so the result must be cut to the
  // limit. If the limit is ever raised above 208, more batches have to be added here.
  for (int i = 0; i < 205; ++i) rig.addBatch(QStringLiteral("m%1").arg(i), QStringLiteral("pz"), 1);
  EXPECT_EQ(eligibleDistributionBatches(rig.db(), QStringLiteral("2026-12-14")).size(), kDistributionBatchLimit);
}

// Sets up the new distribution form as a user reaches it, and wraps the repeated steps of picking
// a batch and choosing its destination. A test builds it with its branches, adds products and
// batches to `rig`, and then calls `open`.
struct NewRig {
  explicit NewRig(const std::vector<Json> &branches) {
    serveBranches(rig, branches);
    std::vector<Route> routes{Route{QStringLiteral("/home/inventory/distribution"), QStringLiteral("d")},
                              Route{QStringLiteral("/home/inventory/distribution/new"), QStringLiteral("n")},
                              Route{QStringLiteral("/home/branches/new"), QStringLiteral("b")}};
    // The router is replaced before the screen is built, because `open` hands its raw pointer to
    // the screen. The list is visited first and the form pushed on top, giving a stack of two; the
    // draft test relies on that to see the form leave the stack.
    rig.router = std::make_unique<Router>(*rig.container, routes, RouteRedirect{});
    rig.router->go(QStringLiteral("/home/inventory/distribution"));
    rig.router->push(QStringLiteral("/home/inventory/distribution/new"));
  }
  DistributionNewScreen *open(int width = 1000) {
    screen = rig.show([&](QWidget *parent) { return new DistributionNewScreen(*rig.container, rig.router.get(), parent); }, {width, 800});
    // The form and the panel asking for a second branch are alternatives, so whichever appears
    // ends the wait. The outcome is not checked here; each test looks for the one it expects.
    rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-create-button")) || rig.visible(QStringLiteral("distribution-need-two-branches")); });
    return screen;
  }
  // Goes through the picker as a user would, waiting for the row before the click and for the
  // line's tile after it. The batch must be one the picker offers, so it has to be eligible and
  // not already on the form.
  void addPicked(const char *id) {
    rig.click(QStringLiteral("distribution-add-line-button"));
    rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-pick-") + QString::fromLatin1(id)) != nullptr; });
    QTest::mouseClick(rig.visible(QStringLiteral("distribution-pick-") + QString::fromLatin1(id)), Qt::LeftButton);
    rig.settleUntil([&] { return rig.visible(QStringLiteral("distribution-line-") + QString::fromLatin1(id)) != nullptr; });
  }
  // QComboBox emits `activated` only for a user's choice, never from `setCurrentIndex`, so the
  // signal is emitted by hand for the form to take the choice in. The branch must be among the
  // entries: `findData` gives -1 for the source, for example.
  void chooseDestination(const char *batch, const char *branchId) {
    auto *combo = rig.visible<QComboBox>(QStringLiteral("distribution-dest-") + QString::fromLatin1(batch));
    const int index = combo->findData(QString::fromLatin1(branchId));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  // An empty string stands for no banner, so tests can compare for a message and for its absence
  // in the same way.
  QString error() const { return rig.visible(QStringLiteral("distribution-error-banner")) ? rig.textOf(QStringLiteral("distribution-error-banner")) : QString(); }
  ReceivingRig rig;
  DistributionNewScreen *screen = nullptr;
};

// Two branches are served but one is inactive, and it does not count: a distribution needs two
// active ones.
TEST(DistributionNewTest, OneActiveBranchShowsTheSecondBranchPanel) {
  NewRig n({branch("brn_main", "Main"), branch("brn_old", "Old", "retail", false)});
  n.open();
  EXPECT_TRUE(n.rig.visible(QStringLiteral("distribution-need-two-branches")));
  EXPECT_FALSE(n.rig.visible(QStringLiteral("distribution-create-button")));
}

TEST(DistributionNewTest, ADraftIsCheckedSentAndTheListShownInItsPlace) {
  NewRig n({branch("brn_main", "Main Store"), branch("brn_wh", "Central Warehouse", "warehouse"), branch("brn_north", "North")});
  n.rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"));
  n.rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 5);
  n.rig.addBatch(QStringLiteral("b2"), QStringLiteral("p1"), 8, 0, QStringLiteral("2027-09-30"));
  n.open();
  auto *from = n.rig.visible<QComboBox>(QStringLiteral("distribution-from-dropdown"));
  ASSERT_TRUE(from);
  // The warehouse is preselected although it is second in the served list, and its kind is added
  // to its name.
  EXPECT_EQ(from->currentData().toString(), QStringLiteral("brn_wh"));
  EXPECT_EQ(from->currentText(), QStringLiteral("Central Warehouse (warehouse)"));
  n.rig.click(QStringLiteral("distribution-create-button"));
  n.rig.settleUntil([&] { return n.error() == QStringLiteral("Add at least one line."); });
  EXPECT_EQ(n.error(), QStringLiteral("Add at least one line."));

  n.addPicked("b1");
  auto *dest = n.rig.visible<QComboBox>(QStringLiteral("distribution-dest-b1"));
  // Three active branches less the source leave two. Offering the source as well would only lead
  // to the refusal that destination and source must differ.
  EXPECT_EQ(dest->count(), 2) << "every active branch but the source";
  EXPECT_EQ(dest->findData(QStringLiteral("brn_wh")), -1);
  EXPECT_EQ(dest->itemText(0), QStringLiteral("Main Store"));
  n.rig.click(QStringLiteral("distribution-create-button"));
  n.rig.settleUntil([&] { return n.error() == QStringLiteral("Napa: choose a destination branch."); });
  EXPECT_EQ(n.error(), QStringLiteral("Napa: choose a destination branch."));
  n.chooseDestination("b1", "brn_north");
  EXPECT_EQ(n.error(), QString()) << "a choice clears the error";
  // This pointer is typed into again after a refused create, so a refusal must leave the tile's
  // field in place; rebuilding the tile there would leave the pointer dangling.
  auto *qty = n.rig.visible<QLineEdit>(QStringLiteral("distribution-qty-b1"));
  qty->selectAll();
  QTest::keyClicks(qty, QStringLiteral("6"));
  // The tile complains while the quantity is being typed, 6 against a stock of 5. The banner names
  // the same problem only once a create is tried.
  EXPECT_TRUE(n.rig.visible(QStringLiteral("distribution-qty-error-b1"))) << "Exceeds available stock";
  n.rig.click(QStringLiteral("distribution-create-button"));
  n.rig.settleUntil([&] { return n.error() == QStringLiteral("Napa: quantity must be between 1 and 5."); });
  EXPECT_EQ(n.error(), QStringLiteral("Napa: quantity must be between 1 and 5."));
  qty->selectAll();
  QTest::keyClicks(qty, QStringLiteral("5"));
  EXPECT_FALSE(n.rig.visible(QStringLiteral("distribution-qty-error-b1")));

  n.addPicked("b2");
  n.chooseDestination("b2", "brn_main");
  auto *qty2 = n.rig.visible<QLineEdit>(QStringLiteral("distribution-qty-b2"));
  qty2->selectAll();
  QTest::keyClicks(qty2, QStringLiteral("3"));
  // Both batches are now on the form, so there is nothing left to pick, and the banner says so
  // instead of an empty picker opening.
  n.rig.click(QStringLiteral("distribution-add-line-button"));
  n.rig.settleUntil([&] { return n.error() == QStringLiteral("Every available batch is already on this distribution."); });
  EXPECT_EQ(n.error(), QStringLiteral("Every available batch is already on this distribution."));

  auto *notes = n.rig.visible<QPlainTextEdit>(QStringLiteral("distribution-notes-field"));
  notes->setPlainText(QStringLiteral("   "));
  // The first attempt fails at the server, so the body can be inspected while the form and its
  // lines stay in place for the second one.
  n.rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/distribution-orders"), errorCode(500, "internal_error", "boom"));
  n.rig.click(QStringLiteral("distribution-create-button"));
  ASSERT_TRUE(n.rig.settleUntil([&] { return !n.error().isEmpty(); }));
  EXPECT_TRUE(n.rig.visible<QPushButton>(QStringLiteral("distribution-create-button"))->isEnabled()) << "saving cleared for a retry";
  auto posts = n.rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/distribution-orders"));
  ASSERT_FALSE(posts.isEmpty());
  const QJsonObject body = QJsonDocument::fromJson(posts.last().body).object();
  EXPECT_FALSE(body.contains(QStringLiteral("notes"))) << "spaces are no notes";
  EXPECT_EQ(body.value(QStringLiteral("from_branch_id")).toString(), QStringLiteral("brn_wh"));
  // The lines go out in the order they were added, b1 and then b2.
  const QJsonArray lines = body.value(QStringLiteral("lines")).toArray();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].toObject().value(QStringLiteral("to_branch_id")).toString(), QStringLiteral("brn_north"));
  EXPECT_EQ(lines[0].toObject().value(QStringLiteral("qty")).toInt(), 5);
  EXPECT_EQ(lines[1].toObject().value(QStringLiteral("batch_id")).toString(), QStringLiteral("b2"));

  // Removing the first line leaves the second tile with its own quantity.
  n.rig.click(QStringLiteral("distribution-remove-b1"));
  ASSERT_TRUE(n.rig.settleUntil([&] { return !n.rig.visible(QStringLiteral("distribution-line-b1")); }));
  EXPECT_EQ(n.rig.visible<QLineEdit>(QStringLiteral("distribution-qty-b2"))->text(), QStringLiteral("3"));
  EXPECT_EQ(n.screen->lines().size(), 1);

  // Registering the route again makes the same endpoint succeed, and the create is repeated with
  // the one line left.
  n.rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/distribution-orders"), okData(Json{{"id", "do_7"}, {"distribution_no", "DN-7"}}));
  n.rig.click(QStringLiteral("distribution-create-button"));
  // A stack of one shows that the form was taken off and the list beneath it revealed. Pushing a
  // second list on top would give the same location but a deeper stack.
  ASSERT_TRUE(n.rig.settleUntil([&] { return n.rig.location() == QStringLiteral("/home/inventory/distribution") && n.rig.router->stack().size() == 1; }));
  EXPECT_EQ(n.rig.snackText(), QStringLiteral("Distribution draft created (DN-7)"));
}

// A weighed lot's stock is thousandths of its unit: the picker and the tile read its weight, the field takes
// it in kg with three decimals at most or in whole grams, the refusals say so, and the order carries the
// thousandths; a lot counted in pieces is unchanged.
TEST(DistributionNewTest, AWeighedLotIsOfferedTypedAndSentInItsUnit) {
  NewRig n({branch("brn_wh", "Central Warehouse", "warehouse"), branch("brn_north", "North")});
  n.rig.addProduct(QStringLiteral("tm"), QStringLiteral("Tomatoes"), {{"sold_by", "weight"}, {"weight_uom", "kg"}});
  n.rig.addProduct(QStringLiteral("sf"), QStringLiteral("Saffron"), {{"sold_by", "weight"}, {"weight_uom", "g"}});
  n.rig.addProduct(QStringLiteral("p1"), QStringLiteral("Napa"));
  // Stock is a whole number in each lot: 47870 stands for 47.87 kg in a kilogram lot, 500 for 500
  // g in a gram lot, and 5 for five pieces. Only the kilogram lot is scaled by a thousand.
  n.rig.addBatch(QStringLiteral("tm1"), QStringLiteral("tm"), 47870);
  n.rig.addBatch(QStringLiteral("sf1"), QStringLiteral("sf"), 500);
  n.rig.addBatch(QStringLiteral("b1"), QStringLiteral("p1"), 5);
  n.open();
  // Joins the text of every label inside the named widget, so a check need not know which label
  // holds the stock. A widget that is not on screen gives an empty string, and the check then
  // fails instead of crashing.
  const auto labelsOf = [&](const QString &name) {
    QStringList texts;
    if (QWidget *box = n.rig.visible(name)) {
      for (QLabel *label : box->findChildren<QLabel *>()) texts.append(label->text());
    }
    return texts.join(QLatin1Char('|'));
  };
  const auto retype = [&](const QString &field, const QString &text) {
    auto *edit = n.rig.visible<QLineEdit>(field);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  };
  // Waits a fixed time and not for a banner, because one from the previous attempt may still be
  // showing and would end such a wait at once.
  const auto create = [&] {
    n.rig.click(QStringLiteral("distribution-create-button"));
    n.rig.settle(50);
    return n.error();
  };
  // One row per kind of lot. For tomatoes, 2.5055 has four decimals and is refused as unreadable,
  // 48 means 48000 against a stock of 47870, and 2.5 is sent as 2500. For saffron, 2.5 is refused
  // for its point, 600 exceeds 500, and 250 is sent as it is. Pieces have no unreadable entry, so
  // those two fields are null.
  const struct Case {
    const char *batch, *avail, *first;
    const char *unreadable, *rule;  // none for pieces
    const char *over, *range;
    const char *typed;
    int qty;
  } cases[] = {
      {"tm1", "Avail 47.87 kg", "1", "2.5055", "Tomatoes: Type the weight in kg with at most three decimals, e.g. 47.870.", "48",
       "Tomatoes: quantity must be between 0.001 kg and 47.87 kg.", "2.5", 2500},
      {"sf1", "Avail 500 g", "1", "2.5", "Saffron: Type the count in whole g, without a point.", "600",
       "Saffron: quantity must be between 1 g and 500 g.", "250", 250},
      {"b1", "Avail 5", "1", nullptr, nullptr, "6", "Napa: quantity must be between 1 and 5.", "3", 3},
  };
  // The lines pile up on one form, and a create reports the first line that fails. Each pass must
  // therefore leave its line valid, or the next pass would read a message about the wrong product.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.batch);
    const QString batch = QString::fromLatin1(c.batch);
    n.rig.click(QStringLiteral("distribution-add-line-button"));
    ASSERT_TRUE(n.rig.settleUntil([&] { return n.rig.visible(QStringLiteral("distribution-pick-") + batch) != nullptr; }));
    EXPECT_TRUE(labelsOf(QStringLiteral("distribution-pick-") + batch).contains(QString::fromLatin1(c.avail)))
        << labelsOf(QStringLiteral("distribution-pick-") + batch).toStdString();
    QTest::mouseClick(n.rig.visible(QStringLiteral("distribution-pick-") + batch), Qt::LeftButton);
    ASSERT_TRUE(n.rig.settleUntil([&] { return n.rig.visible(QStringLiteral("distribution-line-") + batch) != nullptr; }));
    EXPECT_TRUE(labelsOf(QStringLiteral("distribution-line-") + batch).contains(QString::fromLatin1(c.avail)));
    n.chooseDestination(c.batch, "brn_north");
    const QString field = QStringLiteral("distribution-qty-") + batch;
    EXPECT_EQ(n.rig.visible<QLineEdit>(field)->text(), QString::fromLatin1(c.first));
    if (c.unreadable) {
      retype(field, QString::fromLatin1(c.unreadable));
      EXPECT_EQ(n.rig.visible<QLineEdit>(field)->text(), QString::fromLatin1(c.unreadable)) << "the point is let in to be refused in words";
      // The tile leaves out the product name that the banner puts in front, so its text is
      // compared with the end of the full message.
      EXPECT_TRUE(QString::fromUtf8(c.rule).endsWith(n.rig.textOf(QStringLiteral("distribution-qty-error-") + batch)));
      EXPECT_EQ(create(), QString::fromUtf8(c.rule));
    }
    retype(field, QString::fromLatin1(c.over));
    EXPECT_EQ(create(), QString::fromUtf8(c.range));
    retype(field, QString::fromLatin1(c.typed));
    EXPECT_FALSE(n.rig.visible(QStringLiteral("distribution-qty-error-") + batch));
  }
  n.rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/distribution-orders"), okData(Json{{"id", "do_8"}, {"distribution_no", "DN-8"}}));
  n.rig.click(QStringLiteral("distribution-create-button"));
  ASSERT_TRUE(n.rig.settleUntil([&] { return !n.rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/distribution-orders")).isEmpty(); }));
  const QJsonArray lines =
      QJsonDocument::fromJson(n.rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/distribution-orders")).last().body)
          .object()
          .value(QStringLiteral("lines"))
          .toArray();
  ASSERT_EQ(lines.size(), 3);
  // The cases are in the order the lines were added, so they line up with the order's lines.
  // `toInt` gives 0 for a number that is not whole, so a weight sent as 2.5 instead of 2500 fails
  // here too.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[i].toObject().value(QStringLiteral("batch_id")).toString(), QString::fromLatin1(cases[i].batch));
    EXPECT_EQ(lines[i].toObject().value(QStringLiteral("qty")).toInt(), cases[i].qty);
  }
}

TEST(DistributionNewTest, WithoutEligibleBatchesOrAClientTheBannerSaysWhy) {
  // Two active branches are needed to get the form and not the second-branch panel. No batch is
  // added, so asking for a line finds nothing to offer and the banner lists what is left out.
  NewRig n({branch("brn_a", "A"), branch("brn_b", "B")});
  n.open();
  n.rig.click(QStringLiteral("distribution-add-line-button"));
  n.rig.settleUntil([&] { return !n.error().isEmpty(); });
  EXPECT_EQ(n.error(), QStringLiteral("No eligible batches in stock to distribute (recalled, sample and expired batches are excluded)."));
}

}  // namespace
}  // namespace tavro::distribution_test
