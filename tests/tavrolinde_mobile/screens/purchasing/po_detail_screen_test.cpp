// The purchase order page over a real database file with its outbox and a loopback server as the cloud API:
// which buttons each status and user get, the maker-checker rule, the queued rows of every action (approval
// and rejection with the manager PIN's hash), the badges, the approval history's names and the failures.
#include "tavrolinde_mobile/src/screens/purchasing/po_detail_actions.h"
#include "tavrolinde_mobile/src/screens/purchasing/po_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/state/users.h"

#include "tests/tavrolinde_mobile/screens/purchasing/purchase_paper_rig.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::po_detail_screen_test {

using namespace purchase_paper_test;

// Builds the order body the loopback server answers with. The default amounts agree with each
// other: 300 units at 1250 make the line total and subtotal of 375000, and 65250 VAT brings the
// total to 440250.
Json orderJson(const char *status, Json extra = Json::object()) {
  Json order{{"id", "po_1"}, {"po_no", "PO-000123"}, {"supplier_id", "sup_square"}, {"supplier_name", "Square Pharmaceuticals"},
             {"branch_id", "brn_gulshan"}, {"status", status}, {"subtotal_minor", 375000}, {"vat_minor", 65250}, {"total_minor", 440250},
             {"lines", Json::array({Json{{"id", "pol_1"}, {"product_id", "prd_1"}, {"product_name", "Napa 500"}, {"product_sku", "NAPA-500"},
                                         {"qty_ordered", 300}, {"qty_received", 0}, {"unit_cost_minor", 1250}, {"line_total_minor", 375000}}})}};
  // Each key in `extra` replaces the default value whole, without merging. A test that passes its
  // own "lines" loses the default line, and the totals are not worked out again to match.
  for (auto it = extra.begin(); it != extra.end(); ++it) order[it.key()] = it.value();
  return order;
}

// `permissions` has two different empty forms. An empty list is a user who was granted nothing,
// while nullopt carries no list at all, which is how the owner cases below are built.
AuthUser userWith(const char *id, const char *role, std::optional<QStringList> permissions) {
  AuthUser user;
  user.id = QString::fromLatin1(id);
  user.role = QString::fromLatin1(role);
  user.permissions = std::move(permissions);
  return user;
}

TEST(PoDetailActionsTest, EachStatusOffersWhatTheUsersPermissionsAllow) {
  using A = PoAction;
  const AuthUser none = userWith("usr_2", "cashier", QStringList{});
  const AuthUser manager = userWith("usr_2", "supervisor", QStringList{QStringLiteral("purchasing.manage")});
  const AuthUser approver = userWith("usr_2", "supervisor", QStringList{QStringLiteral("purchasing.approve")});
  const AuthUser owner = userWith("usr_2", "owner", std::nullopt);
  struct Case {
    const char *status;
    bool approvalRequired;
    const AuthUser *user;
    QList<PoAction> actions;
  };
  // The `user` pointers refer to the locals above, which outlive the loop. The last row is a
  // status outside the known set, and it must offer nothing even to the owner.
  const Case cases[] = {
      {"draft", false, &none, {}},
      {"draft", false, &manager, {A::edit, A::send, A::cancel}},
      {"draft", true, &manager, {A::edit, A::submit, A::cancel}},
      {"draft", true, &approver, {}},
      {"draft", true, &owner, {A::edit, A::submit, A::cancel}},
      {"pending_approval", true, &manager, {}},
      {"pending_approval", true, &approver, {A::approve, A::reject}},
      {"pending_approval", true, &owner, {A::approve, A::reject}},
      {"rejected", true, &none, {}},
      {"rejected", true, &manager, {A::reopen}},
      {"sent", false, &none, {}},
      {"sent", false, &manager, {A::receiveGoods, A::cancel}},
      {"partially_received", false, &manager, {A::receiveGoods}},
      {"partially_received", false, &none, {}},
      {"received", false, &owner, {}},
      {"cancelled", false, &owner, {}},
      {"on_hold", false, &owner, {}},
  };
  for (const Case &c : cases) {
    PurchaseOrderSummaryDto order;
    order.status = QString::fromLatin1(c.status);
    order.approvalRequired = c.approvalRequired;
    // The lists are compared element by element, so the order of the actions is checked as well as
    // their presence.
    EXPECT_EQ(poDetailActions(order, *c.user), c.actions) << c.status << " " << c.user->role.toStdString() << " " << c.approvalRequired;
  }
  PurchaseOrderSummaryDto order;
  order.status = QStringLiteral("draft");
  EXPECT_TRUE(poDetailActions(order, std::nullopt).isEmpty()) << "nobody signed in";
}

// One order is changed step by step, so each expectation builds on the ids set before it. It
// starts with neither a creator nor a submitter, which must not count as a match for the signed-in
// user.
TEST(PoDetailActionsTest, TheSubmitterOrWithoutOneTheCreatorIsSelfSubmitted) {
  const AuthUser me = userWith("usr_1", "owner", std::nullopt);
  PurchaseOrderSummaryDto order;
  EXPECT_FALSE(poSelfSubmitted(order, me));
  order.createdByUserId = QStringLiteral("usr_1");
  EXPECT_TRUE(poSelfSubmitted(order, me)) << "no submitter recorded: the creator";
  order.submittedByUserId = QStringLiteral("usr_9");
  EXPECT_FALSE(poSelfSubmitted(order, me)) << "the submitter wins over the creator";
  order.submittedByUserId = QStringLiteral("usr_1");
  EXPECT_TRUE(poSelfSubmitted(order, me));
  EXPECT_FALSE(poSelfSubmitted(order, std::nullopt));
}

// An unknown status has no label of its own: "on_hold" comes back as its raw text in the muted
// tone, so the badge is never blank.
TEST(PoDetailActionsTest, BadgesByStatus) {
  const std::tuple<const char *, const char *, ColorToken> cases[] = {
      {"draft", "Draft", ColorToken::fgMuted},          {"pending_approval", "Awaiting approval", ColorToken::warning},
      {"rejected", "Rejected", ColorToken::danger},     {"sent", "Sent", ColorToken::info},
      {"partially_received", "Partial", ColorToken::warning}, {"received", "Received", ColorToken::success},
      {"cancelled", "Cancelled", ColorToken::danger},   {"on_hold", "on_hold", ColorToken::fgMuted},
  };
  for (const auto &[status, text, tone] : cases) {
    const PaperBadgeLook look = poStatusBadgeLook(QString::fromLatin1(status));
    EXPECT_EQ(look.en, QString::fromUtf8(text)) << status;
    EXPECT_EQ(look.fg, tone) << status;
  }
}

// Gives each test its own rig with a fresh outbox, server and router. The options are a
// constructor argument so that a derived fixture can sign in as a different role and reuse the
// same helpers.
class PoDetailScreenTest : public ::testing::Test {
 protected:
  explicit PoDetailScreenTest(PaperRigOptions options = {}) : rig(std::move(options)) {}
  // The screen was given a reference to the rig's container and a raw pointer to its router.
  // Closing the window here, before the fixture's members are destroyed, happens while both still
  // exist.
  void TearDown() override { rig.closeWindow(); }
  // Shows the page for one order and waits for it to load. A test may call this more than once:
  // the outbox rows of earlier pages remain, and `screen` then points to the latest page.
  PoDetailScreen *open(const Json &order, const QString &id = QStringLiteral("po_1")) {
    // The answer has to be in place before the screen is shown, because the page asks for its
    // order without any further prompting.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/") + id, dataAnswer(order));
    // The order is pushed on top of the purchasing list instead of replacing it, so a page that
    // closes itself has a location to return to. The approval test checks for exactly that
    // location.
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.router->push(QStringLiteral("/home/purchasing/orders/") + id);
    screen = rig.show([&](QWidget *parent) { return new PoDetailScreen(*rig.container, rig.router.get(), id, parent); });
    // Stops at the body or the error, whichever shows first, and does not check the result. A test
    // that depends on one of them finds out through its own expectations.
    rig.settleUntil([&] { return rig.visible(QStringLiteral("po-detail-body")) || rig.visible(QStringLiteral("po-detail-error")); });
    rig.settle(40);
    return screen;
  }
  // The button pressed and the PIN dialog answered with `pin` and `reason` (none: cancelled).
  void answerPin(const QString &prefix, const std::optional<QString> &pin, const QString &reason = {}) {
    // The caller has already clicked the approve or reject button. `prefix`, such as "po-reject",
    // selects that dialog's fields. A failed ASSERT leaves only this helper, so the calling test
    // continues with its own checks.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(prefix + QStringLiteral("-pin-field")) != nullptr; }));
    if (!pin) {
      rig.click(QStringLiteral("manager-pin-cancel"));
    } else {
      QTest::keyClicks(rig.visible(prefix + QStringLiteral("-pin-field")), *pin);
      // With an empty reason the field is left untouched, which lets the approval test cover an
      // approval without a reason.
      if (!reason.isEmpty()) QTest::keyClicks(rig.visible(prefix + QStringLiteral("-reason-field")), reason);
      rig.click(prefix + QStringLiteral("-pin-submit"));
    }
    // Waits for the dialog to go before returning, so that the caller reads the outbox and the
    // snack text after the answer was handled, not while the PIN field is still up.
    rig.settleUntil([&] { return rig.visible(prefix + QStringLiteral("-pin-field")) == nullptr; }, 800);
    rig.settle(40);
  }

  PaperRig rig;
  PoDetailScreen *screen = nullptr;
};

// The signed-in user is usr_1, the same id as the submitter. Approval must stop at the snack,
// before any PIN dialog or outbox row, while rejecting the same order from the same page goes
// through.
TEST_F(PoDetailScreenTest, TheSubmitterMayRejectButApprovingOnlyExplains) {
  open(orderJson("pending_approval", Json{{"approval_required", true}, {"submitted_by_user_id", "usr_1"}, {"submitted_at", 1'800'000'000}}));
  rig.click(QStringLiteral("po-detail-approve"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("You submitted this PO, so you can't approve it. Another manager must review it."));
  EXPECT_EQ(rig.visible(QStringLiteral("po-approve-pin-field")), nullptr) << "no PIN is asked";
  EXPECT_TRUE(rig.outboxRows().isEmpty());
  rig.click(QStringLiteral("po-detail-reject"));
  answerPin(QStringLiteral("po-reject"), QStringLiteral("1234"), QStringLiteral("Price went up"));
  const auto rows = rig.outboxRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].first, QStringLiteral("po.reject"));
  // The whole key list is compared, so an extra field would fail too. In particular the typed PIN
  // has no key of its own in the row, only its hash.
  EXPECT_EQ(keysOf(rows[0].second), (std::vector<std::string>{"po_id", "manager_pin_hash", "manager_user_id", "reason", "updated_at"}));
  EXPECT_EQ(rows[0].second["manager_pin_hash"], pinHashOf(kUser, QStringLiteral("1234")).toStdString());
  EXPECT_EQ(rows[0].second["reason"], "Price went up");
  EXPECT_EQ(rig.snackText(), QStringLiteral("PO rejected (queued)"));
}

// Covers two approvals in one test, first without a reason and then with one. When none is typed
// the "reason" key is absent altogether, not present with an empty value.
TEST_F(PoDetailScreenTest, AnApprovalCarriesTheHashAndAReasonOnlyWhenTyped) {
  open(orderJson("pending_approval", Json{{"approval_required", true}, {"submitted_by_user_id", "usr_9"}}));
  rig.click(QStringLiteral("po-detail-approve"));
  answerPin(QStringLiteral("po-approve"), QStringLiteral("1234"));
  auto rows = rig.outboxRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].first, QStringLiteral("po.approve"));
  EXPECT_EQ(keysOf(rows[0].second), (std::vector<std::string>{"po_id", "manager_pin_hash", "manager_user_id", "updated_at"}));
  EXPECT_EQ(rows[0].second["po_id"], "po_1");
  // The digest is written out here instead of being computed with `pinHashOf`, so a change to the
  // hash's input or format shows up even if the helper changes along with it.
  EXPECT_EQ(rows[0].second["manager_pin_hash"], "3b454065198d794f1c4f42ea754e92a87204b8adfa588d9c431a8c502108a3dc") << "SHA-256 of \"usr_1:1234\"";
  EXPECT_EQ(rows[0].second["manager_user_id"], "usr_1");
  EXPECT_EQ(rig.snackText(), QStringLiteral("PO approved (queued)"));
  // The wait's own result is ignored on purpose: the comparison that follows reports the actual
  // location if the page did not close.
  rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/purchasing"); });
  EXPECT_EQ(rig.location(), QStringLiteral("/home/purchasing")) << "the page closes after the write";

  // The first approval is still in the outbox when the second page opens, so two rows are expected
  // below and the new one is at index 1.
  open(orderJson("pending_approval", Json{{"approval_required", true}, {"submitted_by_user_id", "usr_9"}}));
  rig.click(QStringLiteral("po-detail-approve"));
  answerPin(QStringLiteral("po-approve"), QStringLiteral("1234"), QStringLiteral("Rates checked"));
  rows = rig.outboxRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].second["reason"], "Rates checked");
}

// The PIN is filled in before the submit button is checked, so the missing reason is the only
// thing left to keep it disabled.
TEST_F(PoDetailScreenTest, ABlankRejectionReasonAndADismissedPinQueueNothing) {
  open(orderJson("pending_approval", Json{{"approval_required", true}}));
  rig.click(QStringLiteral("po-detail-reject"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("po-reject-pin-field")) != nullptr; }));
  QTest::keyClicks(rig.visible(QStringLiteral("po-reject-pin-field")), QStringLiteral("1234"));
  auto *submit = rig.visible<QPushButton>(QStringLiteral("po-reject-pin-submit"));
  ASSERT_NE(submit, nullptr);
  EXPECT_FALSE(submit->isEnabled()) << "the reason is required";
  rig.click(QStringLiteral("manager-pin-cancel"));
  // Nothing is queued once the PIN sheet has gone: a write would follow the cancel within moments.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("manager-pin-cancel")) == nullptr; }));
  // Here the wait is expected to run out. It returns true as soon as a row appears, so a write
  // that arrives shortly after the cancel is caught, which a single immediate look at the outbox
  // could miss.
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.outboxRows().isEmpty(); }, 60)) << "a cancelled PIN queued a rejection";
  EXPECT_TRUE(rig.outboxRows().isEmpty());
  // Calls the controller directly, past the disabled button. The reason is three spaces, so a
  // check for an empty string alone would not be enough to refuse it.
  EXPECT_TRUE(rig.container->read(purchasingActionsControllerProvider)
                  ->rejectPurchaseOrder(QStringLiteral("po_1"), QStringLiteral("1234"), QStringLiteral("   "))
                  .isErr())
      << "the controller refuses a blank reason too";
}

// These four actions write their row on the click, with no PIN dialog between, so `answerPin` is
// not used. The same draft status leads to "po.send" or "po.submit" depending on
// `approval_required`.
TEST_F(PoDetailScreenTest, SendCancelAndReopenQueueTheirRowsAtOnce) {
  const std::tuple<const char *, Json, const char *, const char *, const char *> cases[] = {
      {"draft", Json::object(), "po-detail-send", "po.send", "PO sent (queued)"},
      {"draft", Json{{"approval_required", true}}, "po-detail-submit", "po.submit", "Submitted for approval (queued)"},
      {"sent", Json::object(), "po-detail-cancel", "po.cancel", "PO cancelled (queued)"},
      {"rejected", Json::object(), "po-detail-reopen", "po.reopen", "PO reopened (queued)"},
  };
  int count = 0;
  for (const auto &[status, extra, button, kind, snack] : cases) {
    // Every case opens an order of its own, po_10 to po_13, so each page reads its own route and
    // the row's "po_id" proves which order was acted on.
    const QString id = QStringLiteral("po_%1").arg(count + 10);
    Json order = orderJson(status, extra);
    order["id"] = id.toStdString();
    open(order, id);
    rig.click(QString::fromLatin1(button));
    const auto rows = rig.outboxRows();
    // The outbox grows by one row per case. The increment here also moves the id on for the next
    // round: after the first case `count` is 1 and the next order is po_11.
    ASSERT_EQ(rows.size(), ++count) << button;
    EXPECT_EQ(rows.back().first, QString::fromLatin1(kind));
    EXPECT_EQ(rows.back().second["po_id"], id.toStdString());
    EXPECT_EQ(rig.snackText(), QString::fromLatin1(snack));
  }
  // Index 2 is the third case of the table, the cancel. Reordering the cases means changing this
  // index as well.
  EXPECT_EQ(rig.outboxRows().at(2).second["reason"], "cancelled from mobile") << "a cancel asks nothing";
}

// The total is kept in minor units, so 440250 must read as Tk 4,402.50. The receipt form learns
// which order it is for from the `po_id` in the query of its location.
TEST_F(PoDetailScreenTest, ReceiveGoodsOpensTheReceiptFormForThisOrder) {
  open(orderJson("sent"));
  EXPECT_EQ(rig.textOf(QStringLiteral("po-detail-status")), QStringLiteral("Sent"));
  EXPECT_EQ(rig.textOf(QStringLiteral("po-detail-total")), QStringLiteral("Tk 4,402.50"));
  rig.click(QStringLiteral("po-detail-receive-goods"));
  rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/purchasing/receipts/new?po_id=po_1"); });
  EXPECT_EQ(rig.location(), QStringLiteral("/home/purchasing/receipts/new?po_id=po_1"));
}

TEST_F(PoDetailScreenTest, ARejectedOrderShowsItsReasonAndItsHistoryWithNames) {
  // The users are routed before the page opens, since the history looks up its names as part of
  // loading. usr_1 has an empty name, which makes the e-mail fallback visible.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"),
                   dataAnswer(Json{{"items", Json::array({Json{{"id", "usr_9"}, {"email", "farzana@shop.test"}, {"name", "Farzana Akter"}},
                                                          Json{{"id", "usr_1"}, {"email", "rahim@shop.test"}, {"name", ""}}})}}));
  open(orderJson("rejected", Json{{"submitted_by_user_id", "usr_9"}, {"rejected_by_user_id", "usr_1"},
                                  {"rejection_reason", "Ask for the old rate"}}));
  EXPECT_EQ(rig.textOf(QStringLiteral("po-detail-rejection-text")), QStringLiteral("Rejected: Ask for the old rate"));
  // The names come from a separate request and may arrive after the order's body, so the first one
  // is waited for. Row 0 is the submitter and row 1 the one who rejected; both come from the same
  // answer, so the second needs no wait.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("po-detail-approval-audit-0")) == QStringLiteral("Farzana Akter"); }));
  EXPECT_EQ(rig.textOf(QStringLiteral("po-detail-approval-audit-1")), QStringLiteral("rahim@shop.test")) << "no name: the e-mail";
  const auto asked = rig.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/users"));
  ASSERT_FALSE(asked.isEmpty());
  EXPECT_EQ(asked.front().query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(asked.front().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("200"));
}

// The approvers' names come after the order and make the page again: a user who scrolled stays where they were.
TEST_F(PoDetailScreenTest, TheNamesArrivingLateKeepWhereTheUserScrolled) {
  auto names = dataAnswer(Json{{"items", Json::array({Json{{"id", "usr_9"}, {"email", "farzana@shop.test"}, {"name", "Farzana Akter"}}})}});
  // The gate holds back the users answer until it is released, so the page is certain to be built
  // and scrolled before the names arrive.
  names.gate = test::LoopbackHttpGate::create();
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), names);
  // Twenty lines make the body taller than its window. With the single default line there might be
  // nothing to scroll.
  Json lines = Json::array();
  for (int i = 0; i < 20; ++i) {
    lines.push_back(Json{{"id", "pol_" + std::to_string(i)}, {"product_id", "prd_" + std::to_string(i)}, {"product_name", "Napa " + std::to_string(i)},
                         {"qty_ordered", 10}, {"qty_received", 0}, {"unit_cost_minor", 1250}, {"line_total_minor", 12500}});
  }
  open(orderJson("pending_approval", Json{{"submitted_by_user_id", "usr_9"}, {"lines", lines}}));
  auto *body = rig.visible<QScrollArea>(QStringLiteral("po-detail-body"));
  ASSERT_NE(body, nullptr);
  // `setValue` clamps to the maximum, so with a shorter range the bar would never reach 120 and
  // the later check would fail for the wrong reason.
  ASSERT_GE(body->verticalScrollBar()->maximum(), 120);
  body->verticalScrollBar()->setValue(120);
  names.gate->release();
  // The name on screen proves that the rebuild has happened. Checking the scroll position before
  // this would pass on the old page.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("po-detail-approval-audit-0")) == QStringLiteral("Farzana Akter"); }));
  // The scroll area is looked up afresh instead of through `body`, because the rebuild may have
  // put another widget in its place. The position is waited for, as it may be restored a little
  // after the content.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible<QScrollArea>(QStringLiteral("po-detail-body"))->verticalScrollBar()->value() == 120; }))
      << "where it was scrolled";
}

// With a workspace a failed users read is a failure, never the sample users: the history keeps the ids.
TEST_F(PoDetailScreenTest, AFailedUsersReadLeavesTheIds) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users"), refusedAnswer(503, "unavailable", "Try later"));
  open(orderJson("pending_approval", Json{{"submitted_by_user_id", "usr_9"}}));
  // Makes sure the page itself asked for the users before the provider is read below, since that
  // read could otherwise be what starts the request.
  rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/users")) > 0; });
  // A 503 is tried again after a back-off on the fake clock: only its last failure is the provider's error.
  // The page rebuilds on a later turn and must still show the ids.
  ASSERT_TRUE(rig.settleStepping([&] {
    // The filter has to match the one the page uses, with its limit of 200, for this read to look
    // at the same provider and see the page's failure.
    UsersFilter approvers;
    approvers.limit = 200;
    return rig.container->read(usersListProvider(approvers)).hasError();
  }));
  // This wait should also run out: it ends early only if some other text replaces the id. An empty
  // text is let through because the row may be missing for a moment during the rebuild, and the
  // exact id is checked afterwards.
  EXPECT_FALSE(rig.settleUntil([&] {
    const QString approver = rig.textOf(QStringLiteral("po-detail-approval-audit-0"));
    return !approver.isEmpty() && approver != QStringLiteral("usr_9");
  }, 200)) << "the rebuilt audit lost its id";
  EXPECT_EQ(rig.textOf(QStringLiteral("po-detail-approval-audit-0")), QStringLiteral("usr_9"));
  EXPECT_TRUE(poApproverNames(*rig.container).isEmpty());
}

TEST_F(PoDetailScreenTest, AnOrderNobodySubmittedShowsNoHistory) {
  open(orderJson("draft"));
  EXPECT_EQ(rig.visible(QStringLiteral("po-detail-approval-audit")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("po-detail-rejection-banner")), nullptr);
}

// Shows the screen without `open`, which would register a route for the id. The error must come
// from the id itself, with no request sent and no action bar offered.
TEST_F(PoDetailScreenTest, APlaceholderIdFailsWithoutARequest) {
  rig.router->go(QStringLiteral("/home/purchasing"));
  screen = rig.show([&](QWidget *parent) { return new PoDetailScreen(*rig.container, rig.router.get(), QStringLiteral("po_mock_1"), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("po-detail-error")) != nullptr; }));
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_mock_1")), 0);
  EXPECT_EQ(rig.visible(QStringLiteral("po-detail-action-bar")), nullptr);
}

// An order the server would not give offers "Retry", which shows it with its actions once the server answers.
TEST_F(PoDetailScreenTest, AFailedReadOffersRetryAndTheOrderShowsOnceTheServerAnswers) {
  const QString path = QStringLiteral("/api/purchase-orders/po_1");
  rig.server.route(QStringLiteral("GET"), path, refusedAnswer(500, "internal", "Database busy"));
  rig.router->go(QStringLiteral("/home/purchasing"));
  screen = rig.show([&](QWidget *parent) { return new PoDetailScreen(*rig.container, rig.router.get(), QStringLiteral("po_1"), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("po-detail-retry")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("po-detail-action-bar")), nullptr);
  // The count is taken once the failure is on screen, so the test does not depend on how many
  // attempts the failed read made. The retry must then add exactly one request.
  const int asked = rig.server.requestCount(QStringLiteral("GET"), path);

  rig.server.route(QStringLiteral("GET"), path, dataAnswer(orderJson("draft")));
  rig.click(QStringLiteral("po-detail-retry"));
  // Waits for both the body and the action bar, because a loaded order without its buttons would
  // still leave the user unable to act.
  ASSERT_TRUE(rig.settleUntil([&] {
    return rig.visible(QStringLiteral("po-detail-body")) != nullptr && rig.visible(QStringLiteral("po-detail-action-bar")) != nullptr;
  }));
  EXPECT_EQ(rig.visible(QStringLiteral("po-detail-error")), nullptr);
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), path), asked + 1);
}

// Signs in with purchasing.approve as the only right, so the user can decide on the order but may
// not read the staff list.
class PoDetailWithoutStaffViewTest : public PoDetailScreenTest {
 protected:
  PoDetailWithoutStaffViewTest()
      : PoDetailScreenTest(PaperRigOptions::signedInAs(QStringLiteral("supervisor"), QStringList{QStringLiteral("purchasing.approve")})) {}
};

// The ids on screen look the same as after a failed users read. The request count of zero is what
// shows that the page never asked.
TEST_F(PoDetailWithoutStaffViewTest, WithoutStaffViewTheHistoryShowsIdsAndAsksNoUsers) {
  open(orderJson("pending_approval", Json{{"submitted_by_user_id", "usr_9"}}));
  EXPECT_EQ(rig.textOf(QStringLiteral("po-detail-approval-audit-0")), QStringLiteral("usr_9"));
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/users")), 0);
  EXPECT_NE(rig.visible(QStringLiteral("po-detail-approve")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("po-detail-edit")), nullptr);
}

// A manager whose role may run the purchasing but not approve meets an order awaiting approval: no button
// to press in vain, and the bar says which right it needs and that the role lacks it, in either language.
class PoDetailWithoutApprovalTest : public PoDetailScreenTest {
 protected:
  PoDetailWithoutApprovalTest()
      : PoDetailScreenTest(PaperRigOptions::signedInAs(QStringLiteral("manager"), QStringList{QStringLiteral("purchasing.manage")})) {}
};

TEST_F(PoDetailWithoutApprovalTest, AnOrderAwaitingApprovalSaysWhichRightTheRoleLacks) {
  open(orderJson("pending_approval", Json{{"approval_required", true}, {"submitted_by_user_id", "usr_9"}}));
  EXPECT_EQ(rig.visible(QStringLiteral("po-detail-approve")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("po-detail-reject")), nullptr);
  // The text names the right and the role by their display labels, not by "purchasing.approve" and
  // "manager", so renaming either label changes this expectation.
  EXPECT_EQ(rig.textOf(QStringLiteral("po-detail-missing-right")),
            QStringLiteral("Approving or rejecting this order needs the right “Approve large purchase orders”, which your role "
                           "(Manager) does not hold. Ask the owner or someone who holds it."));

  // Wraps the user in an optional, as `poMissingRight` takes one. The case of nobody signed in is
  // written as a plain nullopt in the table.
  const auto user = [](const char *role, QStringList rights) {
    AuthUser u = userWith("usr_1", role, std::move(rights));
    return std::optional<AuthUser>(u);
  };
  PurchaseOrderSummaryDto order;
  struct Case {
    const char *status;
    std::optional<AuthUser> who;
    std::optional<QString> missing;
  };
  // A right is reported only where it would unlock something. A received order has no actions
  // left, so even a cashier with no rights is told nothing; the owner lacks nothing despite an
  // empty list; and with nobody signed in there is no role to explain.
  const Case cases[] = {
      {"pending_approval", user("manager", {QStringLiteral("purchasing.manage")}), QStringLiteral("purchasing.approve")},
      {"pending_approval", user("manager", {QStringLiteral("purchasing.approve")}), std::nullopt},
      {"sent", user("cashier", {}), QStringLiteral("purchasing.manage")},
      {"draft", user("owner", {}), std::nullopt},
      {"received", user("cashier", {}), std::nullopt},
      {"sent", std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    order.status = QString::fromLatin1(c.status);
    EXPECT_EQ(poMissingRight(order, c.who), c.missing) << c.status;
  }
}

}  // namespace tavro::po_detail_screen_test
