// The cash receipts state against the loopback server: the purposes offered to each business type and when
// the server's cannot be used, the list of a filter, the three writes with their refresh, and the labels and
// messages the screens show.
#include "tests/tavrolinde_mobile/screens/cash_receipts/cash_receipts_test_support.h"
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipt_messages.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"

#include <gtest/gtest.h>

namespace tavro::cash_receipts_test {
namespace {

// Runs the event loop until the purposes are there. A failing server does not make this throw,
// since the provider answers with the defaults instead.
CashReceiptPurposes purposesOf(ReceiptsRig &rig) { return test::awaitTask(rig.container->future(cashReceiptPurposesProvider)); }

// The lists are compared as a whole, so order counts: three shared purposes first, then those of
// the business type, then opening_float and other. For a supermarket, scrap_sale and rent_income
// stand in the middle.
TEST(CashReceiptPurposes, EachBusinessTypeHasItsDefaultsInOrder) {
  const QStringList head{"owner_capital", "supplier_rebate", "supplier_refund"};
  const struct {
    BusinessVertical vertical;
    QStringList middle;
  } cases[] = {{BusinessVertical::virarozi, {"insurance_claim"}},
               {BusinessVertical::supermarket, {"scrap_sale", "rent_income"}},
               {BusinessVertical::gadget, {"repair_income", "scrap_sale"}},
               {BusinessVertical::motors, {"commission_income", "rent_income"}}};
  for (const auto &c : cases) {
    EXPECT_EQ(defaultCashReceiptPurposes(c.vertical), (head + c.middle + QStringList{"opening_float", "other"}));
  }
}

TEST(CashReceiptPurposes, TheServersListUnlessItIsEmptyOrFails) {
  {
    ReceiptsRig rig;
    const CashReceiptPurposes got = purposesOf(rig);
    EXPECT_EQ(got.builtin, (QStringList{"owner_capital", "supplier_rebate", "other"}));
    ASSERT_EQ(got.custom.size(), 1);
    EXPECT_EQ(got.custom.first().id, QStringLiteral("csrp_sublet"));
  }
  // An empty builtin list makes the whole answer unusable: its custom purpose csrp_x is dropped
  // along with it, just as after a server error.
  const LoopbackHttpResponse unusable[] = {
      okData(Json{{"builtin", Json::array()}, {"custom", Json::array({Json{{"id", "csrp_x"}, {"name", "X"}}})}}),
      refusedWith(500, "internal"),
  };
  for (const LoopbackHttpResponse &answer : unusable) {
    // The gadget type has defaults of its own, such as repair_income, so a fallback that ignored
    // the business type would show up here.
    ReceiptsRig rig(RigOptions{QStringLiteral("owner"), true, BusinessVertical::gadget});
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts/purposes"), answer);
    const CashReceiptPurposes got = purposesOf(rig);
    EXPECT_EQ(got.builtin, defaultCashReceiptPurposes(BusinessVertical::gadget));
    EXPECT_TRUE(got.custom.isEmpty());
  }
  // The false option leaves the rig without a workspace, so the defaults have to come without an
  // answer from the server.
  ReceiptsRig offline(RigOptions{QStringLiteral("owner"), false});
  EXPECT_EQ(purposesOf(offline).builtin, defaultCashReceiptPurposes(BusinessVertical::virarozi));
}

TEST(CashReceiptsList, AFilterAsksForItsRangeAndAFailureCarriesTheError) {
  ReceiptsRig rig;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts"),
                   pageOf(Json::array({receiptJson("csr_1", "other", 500, "cash", utcMidnight(2026, 6, 2))}), 900,
                          Json{{"cash", 900}}, true));
  // The range ends one step before midnight of 1 July, so a receipt of exactly that midnight
  // belongs to the next month.
  const CashReceiptsFilter filter{utcMidnight(2026, 6, 1), utcMidnight(2026, 7, 1) - 1, QStringLiteral("csrp_sublet")};
  const CashReceiptsPage page = test::awaitTask(rig.container->future(cashReceiptsViewProvider(filter)));
  EXPECT_EQ(page.items.size(), 1);
  // The total is the server's for the whole filter, not a sum of the page: the one item here is
  // 500 while the total is 900.
  EXPECT_EQ(page.totalMinor, 900);
  EXPECT_TRUE(page.hasMore);
  const QUrlQuery query = rig.sent("GET", QStringLiteral("/api/cash-receipts")).last().query;
  EXPECT_EQ(query.queryItemValue(QStringLiteral("from")), QString::number(filter.from));
  EXPECT_EQ(query.queryItemValue(QStringLiteral("to")), QString::number(filter.to));
  EXPECT_EQ(query.queryItemValue(QStringLiteral("purpose")), QStringLiteral("csrp_sublet"));

  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/cash-receipts"), refusedWith(500, "internal"));
  // The view is looked up by its filter, so leaving out the purpose gives a different view, which
  // has to load anew and meets the error now routed.
  const CashReceiptsFilter other{filter.from, filter.to, std::nullopt};
  try {
    (void)test::awaitTask(rig.container->future(cashReceiptsViewProvider(other)));
    // Without this line the test would pass silently if the load succeeded, because the check in
    // the catch block would never run.
    ADD_FAILURE() << "the list should fail";
  } catch (const CashReceiptsLoadError &failure) {
    EXPECT_EQ(failure.error().kind(), CashReceiptsErrorKind::server);
  }
  // With no purpose chosen the parameter is left out altogether, not sent with an empty value.
  EXPECT_FALSE(rig.sent("GET", QStringLiteral("/api/cash-receipts")).last().query.hasQueryItem(QStringLiteral("purpose")));
}

// The three writes return an empty optional on success and an error otherwise. A 404 means
// different things to them: for a delete the receipt is gone as wanted, so it counts as success
// and raises the refresh counter, while an update has nothing to change and reports the error.
TEST(CashReceiptsActions, WritesRefreshOnlyOnSuccessAndAGoneReceiptCountsAsDeleted) {
  ReceiptsRig rig;
  const QString path = QStringLiteral("/api/cash-receipts/csr_9");
  rig.server.route(QStringLiteral("DELETE"), path, refusedWith(404, "not_found"));
  rig.server.route(QStringLiteral("PATCH"), path, refusedWith(404, "not_found"));
  // The counter is compared with its value before the writes, so the test does not depend on where
  // it starts.
  const int before = rig.container->read(cashReceiptsRefreshProvider);
  EXPECT_EQ(test::awaitTask(rig.receiptActions().remove(QStringLiteral("csr_9"), QStringLiteral("h"), QStringLiteral("usr_1"), IntentKey::fresh())),
            std::nullopt);
  EXPECT_EQ(rig.container->read(cashReceiptsRefreshProvider), before + 1);

  CashReceiptInput input{QStringLiteral("other"), 100, QStringLiteral("cash"), utcMidnight(2026, 6, 1)};
  const std::optional<CashReceiptsError> missing =
      test::awaitTask(rig.receiptActions().update(QStringLiteral("csr_9"), input, std::nullopt, std::nullopt, IntentKey::fresh()));
  ASSERT_TRUE(missing);
  EXPECT_EQ(cashReceiptErrorMessage(*missing, AppLocalizations::of(false), false), QStringLiteral("Receipt not found."));
  // Still one above the start: that step came from the delete, and the failed update added none.
  EXPECT_EQ(rig.container->read(cashReceiptsRefreshProvider), before + 1) << "a failed write leaves the counter";

  // The 403 carries a pin_reason next to its code, and the message about an incorrect PIN is
  // expected for pin_mismatch.
  rig.server.route(QStringLiteral("DELETE"), path, refusedWith(403, "manager_pin_required", Json{{"pin_reason", "pin_mismatch"}}));
  const std::optional<CashReceiptsError> wrongPin =
      test::awaitTask(rig.receiptActions().remove(QStringLiteral("csr_9"), QStringLiteral("h"), QStringLiteral("usr_1"), IntentKey::fresh()));
  ASSERT_TRUE(wrongPin);
  EXPECT_EQ(cashReceiptErrorMessage(*wrongPin, AppLocalizations::of(false), false), QStringLiteral("Incorrect PIN. Please try again."));
}

// Both writes fail on the device with a network-type error. The delete must not pass for done
// here, unlike one the server answers with 404. The request count of 0 shows that the check comes
// before anything is sent.
TEST(CashReceiptsActions, WithoutAWorkspaceNothingIsSent) {
  ReceiptsRig rig(RigOptions{QStringLiteral("owner"), false});
  CashReceiptInput input{QStringLiteral("other"), 100, QStringLiteral("cash"), 0};
  const std::optional<CashReceiptsError> created = test::awaitTask(rig.receiptActions().create(input, IntentKey::fresh()));
  const std::optional<CashReceiptsError> removed =
      test::awaitTask(rig.receiptActions().remove(QStringLiteral("csr_1"), QStringLiteral("h"), QStringLiteral("usr_1"), IntentKey::fresh()));
  for (const std::optional<CashReceiptsError> &error : {created, removed}) {
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), QStringLiteral("No active workspace"));
    EXPECT_EQ(error->typeName(), QStringLiteral("CashReceiptsNetworkError"));
  }
  EXPECT_EQ(rig.server.requestCount(), 0);
}

// Built-in and listed custom purposes show their names. A csrp_ id that is not in the list, such
// as csrp_gone, shows as unspecified rather than as a raw id. Other unknown ids are made readable:
// underscores become spaces and the first letter a capital, so lottery_prize_money gives "Lottery
// prize money". The bare prefix csrp_ goes that way too and keeps its trailing space.
TEST(CashReceiptLabels, PurposeLabels) {
  const QList<CashReceiptPurposes::Custom> custom{{QStringLiteral("csrp_sublet"), QStringLiteral("Sublet rent")}};
  const struct {
    const char *id;
    const char *label;
  } cases[] = {{"owner_capital", "Owner capital"}, {"csrp_sublet", "Sublet rent"},     {"", "Unspecified"},
               {"csrp_gone", "Unspecified"},      {"csrp_", "Csrp "},                 {"lottery_prize_money", "Lottery prize money"}};
  for (const auto &c : cases) {
    EXPECT_EQ(cashReceiptPurposeLabel(QString::fromUtf8(c.id), false, custom), QString::fromUtf8(c.label)) << c.id;
  }
}

// Each row sends a real update and turns the returned error into text, so the reading of the
// server's answer is tested together with the wording. A code without a text of its own, such as
// something_else, ends in "Refused by the server".
TEST(CashReceiptLabels, ErrorMessagesByCode) {
  ReceiptsRig rig;
  const QString path = QStringLiteral("/api/cash-receipts/csr_1");
  const struct {
    // The 403 only marks the suspension row: that row is answered with status 500, the others with
    // the status given here.
    int status;
    const char *code;
    const char *text;
  } cases[] = {{403, "tenant_suspended", "This account has been suspended — contact support."},
               {400, "invalid_purpose", "That purpose is not accepted."},
               {400, "received_at_in_future", "The date can't be more than a year in the future."},
               {400, "branch_not_found", "That branch was not found."},
               {400, "something_else", "Refused by the server"}};
  for (const auto &c : cases) {
    // A suspension comes as the server's refusal, the rest as validation refusals.
    rig.server.route(QStringLiteral("PATCH"), path, c.status == 403 ? refusedWith(500, c.code) : refusedWith(c.status, c.code));
    CashReceiptInput input{QStringLiteral("other"), 100, QStringLiteral("cash"), 0};
    const std::optional<CashReceiptsError> error =
        test::awaitTask(rig.receiptActions().update(QStringLiteral("csr_1"), input, std::nullopt, std::nullopt, IntentKey::fresh()));
    ASSERT_TRUE(error) << c.code;
    EXPECT_EQ(cashReceiptErrorMessage(*error, AppLocalizations::of(false), false), QString::fromUtf8(c.text)) << c.code;
  }
}

}  // namespace
}  // namespace tavro::cash_receipts_test
