// The stock adjust sheet in the operation panel, driven by its keys: the batch picked fills the form, what
// keeps "Adjust" off, the request and its PIN hash, the local row and the refreshed lists after an answer,
// the refusals, no connection, and the panel closed while the request runs.
#include "tests/tavrolinde_mobile/screens/stock/stock_correction_test_support.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_operation_panel_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/batches_list.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QApplication>
#include <QJsonDocument>
#include <QPushButton>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace tavro::stock_correction_test {
namespace {

// Only `b1` has a constant. The cost test posts for `b2` and spells out its own path, since the
// batch id is part of the URL.
const QString kAdjustPath = QStringLiteral("/api/batches/b1/adjust");

// Counts the changes each of the three refreshed providers goes through.
struct RefreshCounter {
  // The callbacks hold `this`, so a counter has to stay where it was built: a copy or a move would
  // leave them counting into the first object. The detail provider is keyed by product, and `p_b1`
  // is the product the rig gives batch `b1`.
  explicit RefreshCounter(ProviderContainer &container)
      : batches(container.listen(batchesListProvider, [this](const auto &, const auto &) { ++counts[0]; })),
        inventory(container.listen(inventoryProvider, [this](const auto &, const auto &) { ++counts[1]; })),
        detail(container.listen(productDetailProvider(QStringLiteral("p_b1")), [this](const auto &, const auto &) { ++counts[2]; })) {}
  // Called just before the request, so that changes from opening the sheet and picking a batch
  // don't pass for a refresh.
  void reset() { counts = {0, 0, 0}; }
  // Index 0 is the batch list, 1 the inventory list, 2 the product detail. Declared before the
  // subscriptions because members are destroyed in reverse order: the array outlives everything
  // that writes to it.
  std::array<int, 3> counts{0, 0, 0};
  ProviderSubscription batches;
  ProviderSubscription inventory;
  ProviderSubscription detail;
};

TEST(StockAdjustSheetTest, APickedBatchIsCorrectedUnderTheUsersPinAndEveryListReadsAgain) {
  CorrectionRig c;
  // Built after the rig, so it is destroyed before the container its subscriptions belong to.
  RefreshCounter refreshed(*c.rig.container);
  c.open(false, 1000);
  EXPECT_EQ(c.text(QStringLiteral("stock-adjust-current")), QString()) << "the pick view first";
  c.pick("b1");
  // The rig stores `b1` with stock 12 and cost 1250 in minor units, both in the local database and
  // in the served list. The form therefore opens with 12 and 12.5.
  EXPECT_EQ(c.field(QStringLiteral("stock-adjust-new-qty"))->text(), QStringLiteral("12"));
  EXPECT_EQ(c.field(QStringLiteral("stock-adjust-cost"))->text(), QStringLiteral("12.5"));
  EXPECT_EQ(c.text(QStringLiteral("stock-adjust-cost-note")), QStringLiteral("Drives stock value, margin and profit reports."));
  EXPECT_EQ(c.text(QStringLiteral("stock-adjust-current")), QStringLiteral("Current quantity: 12"));

  c.setText(QStringLiteral("stock-adjust-new-qty"), QStringLiteral("17"));
  // The spaces around the reason are deliberate: the body checked below must carry it trimmed.
  c.setText(QStringLiteral("stock-adjust-reason"), QStringLiteral("  physical count correction "));
  // The answer has to be in place before the PIN is confirmed, as confirming sends the request.
  // Its delta agrees with the rig's stock: 17 - 12 = 5.
  c.rig.server.route(QStringLiteral("POST"), kAdjustPath, okData(Json{{"id", "b1"}, {"stock_qty", 17}, {"qty_delta", 5}}));
  refreshed.reset();
  ASSERT_TRUE(c.confirmPin(QStringLiteral("stock-adjust")));
  // The result line replaces nothing the test waited for earlier, so its appearance marks the
  // answer as handled. ASSERT stops here, because the checks below would only repeat the same
  // failure.
  ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("stock-adjust-result-qty")) != nullptr; }));
  EXPECT_EQ(c.text(QStringLiteral("stock-adjust-result-qty")), QStringLiteral("New quantity 17 (+5)"));
  const QJsonObject body = c.lastBody(kAdjustPath);
  EXPECT_EQ(body.value(QStringLiteral("new_qty")).toInt(), 17);
  EXPECT_EQ(body.value(QStringLiteral("reason")).toString(), QStringLiteral("physical count correction"));
  EXPECT_EQ(body.value(QStringLiteral("cost_minor")).toInt(), 1250) << "the recorded cost goes back as it was shown";
  // The PIN itself is not what is expected in the body: `pinHash` is the SHA-256 of the user id, a
  // colon and the PIN, so the user id sent next to it has to be the one that was hashed.
  EXPECT_EQ(body.value(QStringLiteral("manager_pin_hash")).toString(), CorrectionRig::pinHash());
  EXPECT_EQ(body.value(QStringLiteral("manager_user_id")).toString(), receiving_test::kRigUser);
  // The local row started at 12, so 17 can only have come from handling the answer.
  EXPECT_EQ(c.localStock("b1"), 17);
  c.rig.settle(100);
  // At least one change, not exactly one: a provider that reads again may pass through more than
  // one state, and that number is not part of the rule.
  for (int i = 0; i < 3; ++i) EXPECT_GE(refreshed.counts[size_t(i)], 1) << "provider " << i;

  // Done ends the task that `open` watches, which is what sets the flag behind `closed()`.
  c.rig.click(QStringLiteral("stock-adjust-done"));
  EXPECT_TRUE(c.rig.settleUntil([&] { return c.closed(); }));
}

// A sale of the batch still on its way and a transfer of it the server refused: the count goes to the server
// less the sale only, and the sheet names the refused transfer before the manager counts.
TEST(StockAdjustSheetTest, ACountLeavesOutARefusedRowOfTheBatchAndTheSheetNamesIt) {
  CorrectionRig c;
  SqliteDatabase &db = c.rig.db();
  // Writes an outbox row and the stock movement it stands for, tied together by `outbox_local_id`.
  // The movement's own id is the outbox id plus "-m". A null `error` is stored as SQL NULL, which
  // marks a row nobody has refused.
  const auto queue = [&](const char *localId, const char *kind, const char *status, const char *error, qint64 delta) {
    db.execute(QStringLiteral("INSERT INTO outbox (workspace_id, local_id, kind, payload_json, attempt_count, status, last_error, "
                              "created_at, updated_at) VALUES ('shop', ?, ?, '{}', 1, ?, ?, '2026-01-01T00:00:00Z', "
                              "'2026-01-01T00:00:00Z')"),
               QString::fromLatin1(localId), QString::fromLatin1(kind), QString::fromLatin1(status),
               error ? SqlValue(QString::fromLatin1(error)) : SqlValue());
    db.execute(QStringLiteral("INSERT INTO stock_movements (workspace_id, local_id, batch_id, product_id, delta, reason, created_at, "
                              "outbox_local_id) VALUES ('shop', ?, 'b1', 'p_b1', ?, 'x', '2026-01-01T00:00:00Z', ?)"),
               QString::fromLatin1(localId) + QStringLiteral("-m"), delta, QString::fromLatin1(localId));
  };
  // Both rows are "pending" and both take stock away, so the status can't tell them apart. Only
  // the "rejected:" text in `last_error` does.
  queue("sale-1", "stock_movements", "pending", nullptr, -2);
  queue("xfer-send-1", "stock_transfer.send", "pending", "rejected:manager_pin_invalid", -3);
  // The rows are queued before the sheet opens, so the note and the sum both have them to read.
  c.open(false, 1000);
  c.pick("b1");
  // The note names the row by a readable label for its kind, here `stock_transfer.send`, not by
  // the kind as stored.
  EXPECT_TRUE(c.text(QStringLiteral("stock-adjust-refused-note")).contains(QStringLiteral("(Transfer sent)")))
      << c.text(QStringLiteral("stock-adjust-refused-note")).toStdString();
  // The manager counts 7 on the shelf. The server hasn't heard of the sale of 2 yet, so it must be
  // told 7 + 2 = 9 and comes down to 7 when the sale arrives. Counting the refused transfer too
  // would send 7 + 2 + 3 = 12 and leave the stock 3 too high.
  c.setText(QStringLiteral("stock-adjust-new-qty"), QStringLiteral("7"));
  c.setText(QStringLiteral("stock-adjust-reason"), QStringLiteral("shelf count"));
  // The server's own stock was 12, hence the delta of -3 for a new quantity of 9.
  c.rig.server.route(QStringLiteral("POST"), kAdjustPath, okData(Json{{"id", "b1"}, {"stock_qty", 9}, {"qty_delta", -3}}));
  ASSERT_TRUE(c.confirmPin(QStringLiteral("stock-adjust")));
  ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("stock-adjust-result-qty")) != nullptr; }));
  EXPECT_EQ(c.lastBody(kAdjustPath).value(QStringLiteral("new_qty")).toInt(), 9) << "the count less the sale on its way, not the refused transfer";
}

// No refused row of the batch: no note.
TEST(StockAdjustSheetTest, NoRefusedRowNoNote) {
  CorrectionRig c;
  c.open(false, 1000);
  c.pick("b1");
  EXPECT_EQ(c.rig.visible(QStringLiteral("stock-adjust-refused-note")), nullptr);
}

// Works on the formatting function alone, with no rig. A rise gets a plus, a fall its minus, and
// zero no sign at all; in Bengali the digits change while the signs and brackets stay.
TEST(StockAdjustSheetTest, TheResultLineSignsTheChangeAndWritesBengaliDigits) {
  struct Case {
    qint64 stock;
    qint64 delta;
    bool bn;
    const char *expected;
  };
  for (const Case &c : {Case{17, 5, false, "New quantity 17 (+5)"}, Case{12, 0, false, "New quantity 12 (0)"},
                        Case{9, -3, false, "New quantity 9 (-3)"}, Case{17, 5, true, "নতুন পরিমাণ ১৭ (+৫)"},
                        Case{9, -3, true, "নতুন পরিমাণ ৯ (-৩)"}}) {
    AdjustBatchResult result;
    result.stockQty = c.stock;
    result.qtyDelta = c.delta;
    // `fromUtf8` is needed for the Bengali cases; reading those bytes as Latin-1 would break every
    // letter.
    EXPECT_EQ(adjustResultLine(result, c.bn), QString::fromUtf8(c.expected));
  }
}

TEST(StockAdjustSheetTest, TheRecordedCostOpensAsTheShortestTakaText) {
  // Trailing zeros go, but one decimal is kept: 1250 gives "12.5", 1000 gives "10.0", and 1205
  // needs both places. Zero and negative amounts give an empty text, the same as a cost that was
  // never recorded.
  for (const auto &[paisa, text] : {std::pair{1250, "12.5"}, std::pair{1000, "10.0"}, std::pair{1205, "12.05"}, std::pair{5, "0.05"},
                                    std::pair{50, "0.5"}, std::pair{0, ""}, std::pair{-4, ""}}) {
    EXPECT_EQ(recordedCostText(paisa), QString::fromLatin1(text)) << paisa;
  }
}

TEST(StockAdjustSheetTest, OnlyAReadableCostIsSentAndItIsRoundedHalfAwayFromZero) {
  CorrectionRig c;
  c.open(false, 700);
  EXPECT_TRUE(c.rig.visible(QStringLiteral("app-modal-panel"))) << "a bottom sheet below 900 wide";
  // `b2` has stock 0 and cost 0, so it shows the blank cost field and the note for an unrecorded
  // cost.
  c.pick("b2");
  EXPECT_EQ(c.field(QStringLiteral("stock-adjust-cost"))->text(), QString());
  EXPECT_EQ(c.text(QStringLiteral("stock-adjust-cost-note")), QStringLiteral("Not recorded yet. Leave blank to keep it unrecorded."));
  c.setText(QStringLiteral("stock-adjust-reason"), QStringLiteral("count"));
  // A refusal keeps the form open, which lets one sheet run through all the cases below.
  c.rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/batches/b2/adjust"), errorCode(409, "no_changes", "same"));
  // An empty `sent` means the cost must be missing from the body. Empty, non-numeric, negative and
  // far too large texts all end that way. 12.345 is 1234.5 in minor units, and the half goes up to
  // 1235.
  const QList<std::pair<const char *, std::optional<int>>> cases = {
      {"", std::nullopt}, {"abc", std::nullopt}, {"-5", std::nullopt}, {"1e20", std::nullopt}, {"12.5", 1250}, {"12.345", 1235}};
  for (const auto &[typed, sent] : cases) {
    SCOPED_TRACE(typed);
    c.setText(QStringLiteral("stock-adjust-cost"), QString::fromLatin1(typed));
    // Requests pile up over the cases, and an error text may still stand from the case before.
    // Only a count above this one proves that the present case has been sent.
    const qsizetype before = c.rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/batches/b2/adjust")).size();
    ASSERT_TRUE(c.confirmPin(QStringLiteral("stock-adjust")));
    ASSERT_TRUE(c.rig.settleUntil([&] {
      return c.rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/batches/b2/adjust")).size() > before &&
             c.rig.visible(QStringLiteral("stock-adjust-error")) != nullptr;
    }));
    const QJsonObject body = c.lastBody(QStringLiteral("/api/batches/b2/adjust"));
    // The key itself must be absent. A zero or a null in its place would be a value sent for a
    // cost nobody could read.
    EXPECT_EQ(body.contains(QStringLiteral("cost_minor")), sent.has_value());
    if (sent) { EXPECT_EQ(body.value(QStringLiteral("cost_minor")).toInt(), *sent); }
    // The sheet doesn't hold back an unchanged quantity: `b2` stays at 0, and it is the server
    // that answers `no_changes`.
    EXPECT_EQ(body.value(QStringLiteral("new_qty")).toInt(), 0) << "the same quantity is still sent";
    EXPECT_EQ(c.text(QStringLiteral("stock-adjust-error")), QStringLiteral("Quantity unchanged — nothing to adjust."));
    EXPECT_EQ(c.field(QStringLiteral("stock-adjust-cost"))->text(), QString::fromLatin1(typed)) << "the form keeps its values";
  }
}

TEST(StockAdjustSheetTest, AdjustNeedsAWholeQuantityAndAReasonOfThreeCharacters) {
  CorrectionRig c;
  c.open(false);
  c.pick("b1");
  struct Case {
    const char *qty;
    const char *reason;
    bool enabled;
  };
  // The reason is measured after trimming, so " ab " has four characters but counts as two. Zero
  // is a valid quantity, since a shelf can be empty, while a blank field is not.
  for (const Case &k : {Case{"12", "ab", false}, Case{"12", "   ", false}, Case{"12", "abc", true}, Case{"", "abc", false},
                        Case{"0", "abc", true}, Case{"12", " ab ", false}}) {
    // Both fields are written in each round, so no case leans on what the one before it left
    // behind.
    c.setText(QStringLiteral("stock-adjust-new-qty"), QString::fromLatin1(k.qty));
    c.setText(QStringLiteral("stock-adjust-reason"), QString::fromLatin1(k.reason));
    EXPECT_EQ(c.enabled(QStringLiteral("stock-adjust-submit")), k.enabled) << k.qty << " / '" << k.reason << "'";
  }
  // The keys arrive one at a time and the field drops the minus and the letter, so a negative
  // quantity can't be entered.
  c.setText(QStringLiteral("stock-adjust-new-qty"), QStringLiteral("-5x"));
  EXPECT_EQ(c.field(QStringLiteral("stock-adjust-new-qty"))->text(), QStringLiteral("5")) << "only digits can be typed";

  // Back, then another batch: its own quantity and cost, the reason and the error cleared.
  c.rig.click(QStringLiteral("stock-adjust-back"));
  c.rig.settle(30);
  // The rig's `b3` has stock 40 and cost 1205, both different from `b1`, so a value left over from
  // the first pick would show.
  c.pick("b3");
  EXPECT_EQ(c.field(QStringLiteral("stock-adjust-new-qty"))->text(), QStringLiteral("40"));
  EXPECT_EQ(c.field(QStringLiteral("stock-adjust-cost"))->text(), QStringLiteral("12.05"));
  EXPECT_EQ(c.field(QStringLiteral("stock-adjust-reason"))->text(), QString());
}

TEST(StockAdjustSheetTest, WithoutAUserOrWithTheDialogDismissedNothingIsSent) {
  {
    RigOptions options;
    // The optional does hold a value: a default-built user, not an empty optional. The sheet has
    // to treat that as nobody being signed in.
    AuthUser nobody;
    options.extra.push_back(overrideWithValue(currentUserProvider, std::optional<AuthUser>(nobody)));
    CorrectionRig c(options);
    c.open(false);
    c.pick("b1");
    c.setText(QStringLiteral("stock-adjust-reason"), QStringLiteral("count"));
    c.rig.click(QStringLiteral("stock-adjust-submit"));
    c.rig.settleUntil([&] { return !c.text(QStringLiteral("stock-adjust-error")).isEmpty(); });
    EXPECT_EQ(c.text(QStringLiteral("stock-adjust-error")), QStringLiteral("Manager PIN required — no signed-in user."));
    // The refusal comes before the PIN dialog: without a user there is no id to hash the PIN with.
    EXPECT_FALSE(c.rig.visible(QStringLiteral("stock-adjust-pin")));
    EXPECT_TRUE(c.rig.server.requestsTo(QStringLiteral("POST"), kAdjustPath).isEmpty());
  }
  CorrectionRig c;
  c.open(false);
  c.pick("b1");
  c.setText(QStringLiteral("stock-adjust-reason"), QStringLiteral("count"));
  c.rig.click(QStringLiteral("stock-adjust-submit"));
  ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("stock-adjust-pin")) != nullptr; }));
  QTest::keyClick(c.rig.visible(QStringLiteral("stock-adjust-pin")), Qt::Key_Escape);
  ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("stock-adjust-pin")) == nullptr; }));
  // A wait that is expected to run out. Checking at once would pass even if the request or an
  // error came a moment later.
  EXPECT_FALSE(c.rig.settleUntil([&] {
    return !c.rig.server.requestsTo(QStringLiteral("POST"), kAdjustPath).isEmpty() || c.rig.visible(QStringLiteral("stock-adjust-error")) != nullptr;
  }, 150)) << "a dismissed PIN sent the correction";
  EXPECT_TRUE(c.rig.server.requestsTo(QStringLiteral("POST"), kAdjustPath).isEmpty());
  EXPECT_FALSE(c.rig.visible(QStringLiteral("stock-adjust-error")));
  // Dismissing the dialog must also end the busy state, or the user could not try again.
  EXPECT_TRUE(c.enabled(QStringLiteral("stock-adjust-submit")));
}

TEST(StockAdjustSheetTest, RefusalsReadAsTheirOwnTexts) {
  // Each refusal carries the same message, "no", so a text that differs between them can only come
  // from the code.
  const auto rejected = [](const char *code) { return BatchActionError(BatchActionErrorKind::rejected, QStringLiteral("no"), QString::fromLatin1(code)); };
  struct Case {
    BatchActionError error;
    bool bn;
    QString expected;
  };
  // These two have no code, so the kind decides their text.
  const BatchActionError server(BatchActionErrorKind::network, QStringLiteral("HTTP 500"));
  const BatchActionError offline(BatchActionErrorKind::offline, QStringLiteral("No active workspace"));
  // The two PIN codes share one text. `stock_locked` has no text of its own here and falls through
  // to the general wording, as the network failure does.
  const QList<Case> cases = {
      {rejected("manager_pin_invalid"), false, QStringLiteral("Manager PIN required or incorrect.")},
      {rejected("manager_pin_required"), true, QStringLiteral("ম্যানেজার পিন প্রয়োজন বা ভুল।")},
      {rejected("serialized_uses_units"), false,
       QStringLiteral("This product is tracked by IMEI/serial — use receive/write-off instead of a batch adjustment.")},
      {rejected("no_changes"), false, QStringLiteral("Quantity unchanged — nothing to adjust.")},
      {rejected("stock_locked"), false, humanErrorText(ErrorValue(rejected("stock_locked")), false)},
      {server, false, humanErrorText(ErrorValue(server), false)},
      {offline, false, QStringLiteral("Connection problem — check your internet and try again.")},
  };
  for (const Case &c : cases) EXPECT_EQ(StockAdjustSheet::messageFor(c.error, c.bn), c.expected) << c.error.code().value_or("-").toStdString();
}

TEST(StockAdjustSheetTest, AServerFailureKeepsTheFormAndNoClientSendsNothing) {
  CorrectionRig c;
  c.open(false);
  c.pick("b1");
  c.setText(QStringLiteral("stock-adjust-reason"), QStringLiteral("count"));
  c.rig.server.route(QStringLiteral("POST"), kAdjustPath, errorCode(500, "internal_error", "boom"));
  ASSERT_TRUE(c.confirmPin(QStringLiteral("stock-adjust")));
  ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("stock-adjust-error")) != nullptr; }));
  EXPECT_FALSE(c.text(QStringLiteral("stock-adjust-error")).isEmpty());
  EXPECT_EQ(c.field(QStringLiteral("stock-adjust-reason"))->text(), QStringLiteral("count"));
  EXPECT_TRUE(c.enabled(QStringLiteral("stock-adjust-submit")));
  // A failed request must leave the local row at the rig's 12.
  EXPECT_EQ(c.localStock("b1"), 12);

  RigOptions options;
  // The override supplies a null client, so the sheet has nothing to send with.
  options.extra.push_back(overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>()));
  CorrectionRig offline(options);
  offline.rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/batches"), okData(Json{{"items", Json::array()}}));
  // The last argument is `withRows`: this list is empty, and waiting for the row of `b1` would
  // only run out.
  offline.open(false, 1000, false, false);
  auto *sheet = offline.rig.visible<StockAdjustSheet>(QStringLiteral("stock-adjust-sheet"));
  ASSERT_TRUE(sheet);
  // With no row to click, the batch is built by hand and given to the sheet directly. Its ids
  // match the rig's, so the path checked at the end is the one a request would have used.
  inventory::Batch batch;
  batch.id = QStringLiteral("b1");
  batch.productId = QStringLiteral("p_b1");
  batch.batchNo = QStringLiteral("LOT-b1");
  batch.stockQty = 12;
  sheet->pick(batch);
  offline.setText(QStringLiteral("stock-adjust-reason"), QStringLiteral("count"));
  // The PIN is still asked for; the lack of a client shows up only after it is confirmed.
  ASSERT_TRUE(offline.confirmPin(QStringLiteral("stock-adjust")));
  ASSERT_TRUE(offline.rig.settleUntil([&] { return offline.rig.visible(QStringLiteral("stock-adjust-error")) != nullptr; }));
  EXPECT_EQ(offline.text(QStringLiteral("stock-adjust-error")), humanErrorText(ErrorValue(BatchActionError(BatchActionErrorKind::offline, "x")), false));
  EXPECT_TRUE(offline.rig.server.requestsTo(QStringLiteral("POST"), kAdjustPath).isEmpty());
}

// The language switched while the form shows a refusal: every text turns, what was typed, the error's cause and the
// focus stay; switched again on the result, that turns too.
TEST(StockAdjustSheetTest, ALanguageSwitchRetellsTheFormAndTheResultAndKeepsWhatWasTyped) {
  // The app locale outlives the test, so it is put back in a destructor, which also runs when an
  // ASSERT returns early. Declared before the rig, it restores the locale after the rig is gone.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  CorrectionRig c;
  c.open(false);
  c.pick("b1");
  c.setText(QStringLiteral("stock-adjust-new-qty"), QStringLiteral("9"));
  c.setText(QStringLiteral("stock-adjust-reason"), QStringLiteral("shelf count"));
  // The status is 422 here and 409 in the cost test, yet the same text is expected: the wording
  // follows the code, not the HTTP status.
  c.rig.server.route(QStringLiteral("POST"), kAdjustPath, errorCode(422, "no_changes", "same"));
  ASSERT_TRUE(c.confirmPin(QStringLiteral("stock-adjust")));
  ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("stock-adjust-error")) != nullptr; }));
  // Focus is set by hand after the PIN dialog, so the check below has a known widget to find it
  // on.
  c.field(QStringLiteral("stock-adjust-reason"))->setFocus(Qt::OtherFocusReason);

  setAppLocale(localeOf(AppLanguage::bn));
  // Waits for one text to turn, as the switch need not reach the form at once. The comparison that
  // follows repeats it so that a failure prints the text found.
  EXPECT_TRUE(c.rig.settleUntil([&] { return c.text(QStringLiteral("stock-adjust-current")) == QStringLiteral("বর্তমান পরিমাণ: ১২"); }));
  EXPECT_EQ(c.text(QStringLiteral("stock-adjust-current")), QStringLiteral("বর্তমান পরিমাণ: ১২"));
  EXPECT_EQ(c.text(QStringLiteral("stock-adjust-error")), QStringLiteral("পরিমাণ অপরিবর্তিত — সংশোধনের কিছু নেই।"));
  EXPECT_EQ(c.rig.visible<QPushButton>(QStringLiteral("stock-adjust-submit"))->text(), QStringLiteral("সংশোধন করুন"));
  EXPECT_EQ(c.rig.visible<QPushButton>(QStringLiteral("stock-adjust-cancel"))->text(), QStringLiteral("বাতিল"));
  EXPECT_EQ(c.field(QStringLiteral("stock-adjust-reason"))->placeholderText(), QStringLiteral("যেমন: ভৌত গণনা সংশোধন"));
  EXPECT_EQ(c.field(QStringLiteral("stock-adjust-new-qty"))->text(), QStringLiteral("9"));
  EXPECT_EQ(c.field(QStringLiteral("stock-adjust-reason"))->text(), QStringLiteral("shelf count"));
  EXPECT_EQ(QApplication::focusWidget(), c.field(QStringLiteral("stock-adjust-reason")));

  // Replaces the refusal, so the same form, still holding 9, now succeeds when it is sent again.
  c.rig.server.route(QStringLiteral("POST"), kAdjustPath, okData(Json{{"id", "b1"}, {"stock_qty", 9}, {"qty_delta", -3}}));
  ASSERT_TRUE(c.confirmPin(QStringLiteral("stock-adjust")));
  ASSERT_TRUE(c.rig.settleUntil([&] { return c.rig.visible(QStringLiteral("stock-adjust-result-qty")) != nullptr; }));
  EXPECT_EQ(c.text(QStringLiteral("stock-adjust-result-qty")), QStringLiteral("নতুন পরিমাণ ৯ (-৩)"));
  c.rig.visible<QPushButton>(QStringLiteral("stock-adjust-done"))->setFocus(Qt::OtherFocusReason);
  setAppLocale(localeOf(AppLanguage::en));
  EXPECT_TRUE(c.rig.settleUntil([&] { return c.text(QStringLiteral("stock-adjust-result-qty")) == QStringLiteral("New quantity 9 (-3)"); }));
  EXPECT_EQ(c.text(QStringLiteral("stock-adjust-result-qty")), QStringLiteral("New quantity 9 (-3)"));
  EXPECT_EQ(c.rig.visible<QPushButton>(QStringLiteral("stock-adjust-done"))->text(), QStringLiteral("Done"));
  // The button is looked up afresh: the result is made again on a switch, so a pointer kept from
  // before may no longer be the one on screen.
  EXPECT_EQ(QApplication::focusWidget(), c.rig.visible<QPushButton>(QStringLiteral("stock-adjust-done"))) << "the focus stays on Done";
  c.rig.click(QStringLiteral("stock-adjust-done"));
  EXPECT_TRUE(c.rig.settleUntil([&] { return c.closed(); })) << "the result made again still closes the sheet";
}

TEST(StockAdjustSheetTest, APanelClosedMidRequestShowsNothingButTheRowIsStillUpdated) {
  CorrectionRig c;
  c.open(false);
  c.pick("b1");
  c.setText(QStringLiteral("stock-adjust-new-qty"), QStringLiteral("9"));
  c.setText(QStringLiteral("stock-adjust-reason"), QStringLiteral("count"));
  // The delay holds the answer back long enough to check the busy state and close the panel first.
  c.rig.server.route(QStringLiteral("POST"), kAdjustPath, okData(Json{{"id", "b1"}, {"stock_qty", 9}, {"qty_delta", -3}}).withDelay(400));
  ASSERT_TRUE(c.confirmPin(QStringLiteral("stock-adjust")));
  // Waits for the request to reach the server, not for its answer; closing any earlier might test
  // a sheet that had sent nothing.
  ASSERT_TRUE(c.rig.settleUntil([&] { return !c.rig.server.requestsTo(QStringLiteral("POST"), kAdjustPath).isEmpty(); }));
  EXPECT_FALSE(c.enabled(QStringLiteral("stock-adjust-submit"))) << "busy";
  EXPECT_FALSE(c.rig.visible<QPushButton>(QStringLiteral("stock-adjust-cancel"))->isEnabled());
  auto *panel = c.rig.visible<InventoryOperationPanel>(QStringLiteral("inventory-operation-barrier"));
  ASSERT_TRUE(panel);
  // Cancel is disabled while the request runs, so the panel is closed through its own method.
  panel->closePanel();
  ASSERT_TRUE(c.rig.settleUntil([&] { return c.closed(); }));
  // The row going from 12 to 9 proves that the answer was handled after the close. The wait for
  // stray texts has to come after this, or it could end before there was anything to show.
  ASSERT_TRUE(c.rig.settleUntil([&] { return c.localStock("b1") == 9; }));
  EXPECT_FALSE(c.rig.settleUntil([&] {
    return c.rig.visible(QStringLiteral("stock-adjust-result-qty")) != nullptr || c.rig.visible(QStringLiteral("stock-adjust-error")) != nullptr;
  }, 100)) << "the closed sheet showed the answer";
  EXPECT_FALSE(c.rig.visible(QStringLiteral("stock-adjust-result-qty")));
  EXPECT_FALSE(c.rig.visible(QStringLiteral("stock-adjust-error")));
}

}  // namespace
}  // namespace tavro::stock_correction_test
