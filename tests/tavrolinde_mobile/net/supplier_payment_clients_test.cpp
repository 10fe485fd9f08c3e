// The supplier account clients against a loopback server: a payment's reversal under the caller's one
// idempotency key, the voucher read, sent and linked, the statement read, sent and linked, and their
// providers.
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/net/purchasing_edit_client.h"
#include "tavrolinde_mobile/src/net/reorder_client.h"
#include "tavrolinde_mobile/src/net/supplier_returns_client.h"
#include "tavrolinde_mobile/src/net/supplier_payment_reversal_client.h"
#include "tavrolinde_mobile/src/net/supplier_payment_voucher_client.h"
#include "tavrolinde_mobile/src/net/supplier_statement_client.h"

#include "tests/tavrolinde_mobile/net/purchasing_test_support.h"

namespace tavro::supplier_payment_clients_test {

using namespace test::purchasing_support;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Covers the clients around a supplier's account: reversing a payment, reading, sending and
// linking vouchers and statements, and the providers that hand these clients out. They share one
// ApiClient made in SetUp, after the base fixture has its server ready. The tests count requests
// as closely as they read answers, because repeating a reversal or a voucher has an effect outside
// the app. Reads turn malformed data into errors, while the link calls reduce any failure to no
// link.
class SupplierPaymentClientsTest : public PurchasingWireFixture {
 protected:
  void SetUp() override {
    PurchasingWireFixture::SetUp();
    api = makeClient();
  }
  std::shared_ptr<ApiClient> api;
};

// Lists an object's keys in the order the JSON holds them, so a test can pin both the field order
// of a body and the absence of a field.
QStringList keysOf(const Json &object) {
  QStringList keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.append(QString::fromStdString(it.key()));
  return keys;
}

TEST_F(SupplierPaymentClientsTest, AReversalCarriesTheCallersKeyAndMayBeRetriedWithIt) {
  SupplierPaymentReversalClient client(api);
  const QString path = QStringLiteral("/api/supplier-payments/spm_1/reverse");
  // Three answers serve two calls. The first call meets the 502, repeats itself and gets the 200,
  // while the second call gets the 409. Reordering them would change which call retries.
  server.enqueue(QStringLiteral("POST"), path,
                 {errorCode(502, "bad_gateway", "Bad gateway"),
                  okData(Json{{"id", "spm_2"}, {"payment_no", "PAY-0002"}, {"reversal_of_payment_id", "spm_1"},
                              {"amount_minor", -50000}}),
                  errorCode(409, "already_reversed", "Reversed before")});
  // The caller makes the key and passes it in. A key made inside the client for each attempt would
  // let the server take the retry for a second reversal.
  const QString key = QStringLiteral("5f0c2a9e-1d4b-4c4e-9a51-3b7d2f6e8a10");
  const auto reversed = run(client.reverse(QStringLiteral("spm_1"), QStringLiteral("Paid twice"),
                                           QStringLiteral("hash"), QStringLiteral("usr_1"), key));
  ASSERT_TRUE(reversed.isOk()) << reversed.error().message().toStdString();
  EXPECT_EQ(reversed.value(), (SupplierPaymentReversalDto{QStringLiteral("spm_2"), QStringLiteral("PAY-0002")}));
  // The same key is used for a separate call, this time without a manager's user id. The 409 is
  // final: it comes back with its code and is not retried.
  const auto again = run(client.reverse(QStringLiteral("spm_1"), QStringLiteral("Paid twice"), QStringLiteral("hash"),
                                        QString(), key));
  ASSERT_TRUE(again.isErr());
  EXPECT_EQ(again.error().code(), QStringLiteral("already_reversed"));
  const QList<test::LoopbackHttpRequest> sent = server.requestsTo(QStringLiteral("POST"), path);
  ASSERT_EQ(sent.size(), 3) << "a 502 may have been recorded: only the key lets it be sent again";
  for (const LoopbackHttpRequest &request : sent) EXPECT_EQ(request.header("Idempotency-Key"), key.toUtf8());
  EXPECT_EQ(sent[0].bodyJson(),
            (Json{{"reason", "Paid twice"}, {"manager_pin_hash", "hash"}, {"manager_user_id", "usr_1"}}));
  // An empty manager id is left out of the body altogether, not sent as an empty text.
  EXPECT_EQ(keysOf(sent[2].bodyJson()), (QStringList{"reason", "manager_pin_hash"}));

  // An empty payment id is answered locally with notFound. The request count at the end is still
  // 3, which shows that neither of these two calls reached the server.
  const auto missing = run(client.reverse(QString(), QStringLiteral("x"), QStringLiteral("h"), QStringLiteral("u"), key));
  EXPECT_EQ(missing.error(), PurchasingError(PurchasingErrorKind::notFound, QStringLiteral("Missing payment id")));
  EXPECT_EQ(run(client.getVoucher(QString())).error().message(), QStringLiteral("Missing payment id"));
  EXPECT_EQ(server.requestCount(), 3);
}

TEST_F(SupplierPaymentClientsTest, AVoucherReadsItsSupplierAndDefaults) {
  SupplierPaymentVoucherClient vouchers(api);
  SupplierPaymentReversalClient reversals(api);
  const Json answer = Json{{"id", "spm_1"},
                           {"payment_no", "PAY-0001"},
                           {"amount_minor", 50000},
                           {"reversed_at", 1'748'300'000},
                           {"supplier", Json{{"id", "sup_1"}, {"name", "Square Pharmaceuticals Ltd."},
                                             {"phone", "+8801711000001"}}}};
  // The good answer is queued twice, as the voucher client and the reversal client each fetch it
  // once. The third has a text where the supplier object belongs.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/spm_1"),
                 {okData(answer), okData(answer), okData(Json{{"id", "spm_1"}, {"supplier", "Square"}})});
  const auto read = run(vouchers.voucher(QStringLiteral("spm_1")));
  ASSERT_TRUE(read.isOk());
  // The answer names no method, so this is the default.
  EXPECT_EQ(read.value().method, QStringLiteral("cash"));
  EXPECT_EQ(read.value().supplierName, QStringLiteral("Square Pharmaceuticals Ltd."));
  EXPECT_EQ(read.value().supplierPhone, QStringLiteral("+8801711000001"));
  EXPECT_EQ(read.value().reversedAt, 1'748'300'000);
  EXPECT_EQ(run(reversals.getVoucher(QStringLiteral("spm_1"))).value(), read.value()) << "one endpoint, one reading";
  // A supplier that is no object doesn't fail the voucher: id and name become empty texts, and the
  // email stays absent.
  const auto noSupplier = run(vouchers.voucher(QStringLiteral("spm_1")));
  EXPECT_TRUE(noSupplier.value().supplierId.isEmpty());
  EXPECT_TRUE(noSupplier.value().supplierName.isEmpty());
  EXPECT_EQ(noSupplier.value().supplierEmail, std::nullopt);
}

TEST_F(SupplierPaymentClientsTest, SendsGoOutWithTheirChannelAndLinksGiveNoneOnAnyFailure) {
  SupplierPaymentVoucherClient vouchers(api);
  SupplierStatementClient statements(api);
  // The send calls hand back the raw answer, so a field such as log_only reaches the caller as it
  // came. A refusal keeps its code, which lets the caller explain why nothing was sent.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/supplier-payments/spm_1/send-voucher"),
               okData(Json{{"log_only", true}}));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/suppliers/sup_1/send-statement"),
               errorCode(422, "no_phone", "The supplier has no phone"));
  const ApiResult sent = run(vouchers.sendVoucher(QStringLiteral("spm_1"), QStringLiteral("sms")));
  EXPECT_EQ(sent.value(), (Json{{"log_only", true}}));
  const ApiResult refused = run(statements.sendStatement(QStringLiteral("sup_1"), QStringLiteral("email")));
  EXPECT_EQ(refused.error().code(), QStringLiteral("no_phone"));
  EXPECT_EQ(server.request(0).bodyJson(), (Json{{"channel", "sms"}}));
  EXPECT_EQ(server.request(1).bodyJson(), (Json{{"channel", "email"}}));

  // One usable link, then three ways to have none: an empty address, a number and a 404. The loop
  // below uses up the last three, and all of them must give nullopt instead of an error.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/spm_1/voucher-link"),
                 {okData(Json{{"url", "https://shop.example/v/abc"}}), okData(Json{{"url", ""}}),
                  okData(Json{{"url", 42}}), errorCode(404, "not_found", "Gone")});
  EXPECT_EQ(run(vouchers.voucherLink(QStringLiteral("spm_1"))), QStringLiteral("https://shop.example/v/abc"));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(run(vouchers.voucherLink(QStringLiteral("spm_1"))), std::nullopt) << i;
  // A dropped connection gives nullopt as well, and so does an empty supplier id, so callers of a
  // link have one case to handle.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_1/statement-link"),
               LoopbackHttpResponse::connectionReset());
  EXPECT_EQ(run(statements.statementLink(QStringLiteral("sup_1"))), std::nullopt);
  EXPECT_EQ(run(statements.statementLink(QString())), std::nullopt);
}

TEST_F(SupplierPaymentClientsTest, AStatementReadsItsEntriesAndTrustsOnlyATrueTruncation) {
  SupplierStatementClient statements(api);
  // The list mixes an entry without a type, a bare text and a typed payment. The text is dropped
  // and the untyped entry counts as an invoice, leaving two entries. In the second answer the
  // entries are an object and the flag is the text "true".
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_1/statement"),
                 {okData(Json{{"supplier", Json{{"name", "Square Pharmaceuticals Ltd."}}},
                              {"opening_balance_minor", -20000},
                              {"closing_balance_minor", 130000},
                              {"truncated", true},
                              {"entries", Json::array({Json{{"id", "sin_1"}, {"delta_minor", 150000},
                                                            {"running_balance_minor", 130000}},
                                                       "skipped",
                                                       Json{{"type", "payment"}, {"method", "cash"}}})}}),
                  okData(Json{{"entries", Json{{"id", "x"}}}, {"truncated", "true"}})});
  const auto page = run(statements.statement(QStringLiteral("sup_1")));
  ASSERT_TRUE(page.isOk());
  // The page size is part of the request, so a statement longer than 100 entries depends on the
  // truncated flag to say so.
  EXPECT_EQ(server.request(0).query.queryItems(), (QList<std::pair<QString, QString>>{{"limit", "100"}}));
  EXPECT_EQ(page.value().openingBalanceMinor, -20000);
  EXPECT_TRUE(page.value().truncated);
  ASSERT_EQ(page.value().entries.size(), 2);
  EXPECT_EQ(page.value().entries[0].type, QStringLiteral("invoice"));
  EXPECT_EQ(page.value().entries[1].type, QStringLiteral("payment"));
  const auto odd = run(statements.statement(QStringLiteral("sup_1")));
  EXPECT_TRUE(odd.value().entries.isEmpty()) << "entries that are no list";
  // Just a JSON true marks a statement as cut short. The text "true" does not, unlike the looser
  // flags of the catalogue alerts.
  EXPECT_FALSE(odd.value().truncated);
  EXPECT_FALSE(SupplierStatementPage::fromJson(Json{{"truncated", false}}).truncated);
}

TEST_F(SupplierPaymentClientsTest, AnAnswerOfTheWrongKindIsAnUnexpectedAnswerWithOneCrashLogEntry) {
  // The capture has to exist before the first read, or the entries written by the reads would be
  // missed.
  CrashLogCapture crashes(clock);
  server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/spm_1"),
               okData(Json{{"amount_minor", "50000"}}));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/sup_1/statement"),
               okData(Json{{"entries", Json::array({Json{{"method", 3}}})}}));
  // Three reads over two faults: the voucher and the reversal client fetch the same payment, whose
  // amount is a text, while the statement has a number as its method.
  const auto voucher = run(SupplierPaymentVoucherClient(api).voucher(QStringLiteral("spm_1")));
  const auto statement = run(SupplierStatementClient(api).statement(QStringLiteral("sup_1")));
  const auto reversal = run(SupplierPaymentReversalClient(api).getVoucher(QStringLiteral("spm_1")));
  // The loop takes pointers into the named results above, which outlive it, so the errors are
  // checked in place.
  for (const AuthApiError *error : {&voucher.error(), &statement.error()}) {
    EXPECT_TRUE(error->isServer());
    EXPECT_EQ(error->code(), QStringLiteral("unexpected_answer"));
    EXPECT_TRUE(error->message().startsWith(QStringLiteral("Unexpected answer: ")));
  }
  // The reversal client translates the same fault into its own error family, where it counts as
  // unknown.
  EXPECT_EQ(reversal.error().kind(), PurchasingErrorKind::unknown);
  EXPECT_EQ(crashes.messages().size(), 2) << "the second reading of the same fault is a repeat";
}

TEST_F(SupplierPaymentClientsTest, IdsStayOneSegment) {
  // One answer suits all the calls below, since the paths are checked here and not what the
  // clients make of the body.
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json{{"url", "https://x.example"}}); });
  // Both characters would change the address if sent raw: the slash would start a new segment and
  // the question mark would start the query. They must arrive as %2F and %3F.
  const QString id = QStringLiteral("a/b?c");
  (void)run(SupplierPaymentReversalClient(api).reverse(id, QStringLiteral("r"), QStringLiteral("h"), QString(), QStringLiteral("k")));
  run(SupplierPaymentVoucherClient(api).voucherLink(id));
  (void)run(SupplierStatementClient(api).statement(id));
  QStringList sent;
  for (const LoopbackHttpRequest &request : server.requests()) sent.append(request.path);
  EXPECT_EQ(sent, (QStringList{"/api/supplier-payments/a%2Fb%3Fc/reverse", "/api/supplier-payments/a%2Fb%3Fc/voucher-link",
                               "/api/suppliers/a%2Fb%3Fc/statement"}));
  EXPECT_TRUE(run(SupplierStatementClient(api).statement(QString())).isErr());
  // Escaping can't protect the id "..", because dots are ordinary path characters and the segment
  // would mean the parent path. It is refused before sending, like the empty id above, so the
  // count stays at 3.
  EXPECT_TRUE(run(SupplierPaymentVoucherClient(api).sendVoucher(QStringLiteral(".."), QStringLiteral("sms"))).isErr());
  EXPECT_EQ(server.requestCount(), 3);
}

// The server takes the request and never answers, so the voucher may well have gone out. Sending
// it again could reach the supplier twice, so a time-out must end in an error without a retry.
TEST_F(SupplierPaymentClientsTest, AVoucherSendAnsweredAfterTheReceiveTimeOutIsSentOnce) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/supplier-payments/spm_1/send-voucher"),
               LoopbackHttpResponse::stalled());
  const ApiResult sent = runPastTimeouts(SupplierPaymentVoucherClient(api).sendVoucher(QStringLiteral("spm_1"), QStringLiteral("sms")));
  EXPECT_TRUE(sent.isErr());
  // Keeps the event loop running for a while in case a second request follows. Checking the count
  // at once would pass even if a delayed retry were still waiting.
  processEventsUntil([&] { return server.requestCount() > 1; }, 50);
  EXPECT_EQ(server.requestCount(), 1);
}

// Holds the current API client and starts as null, the signed-out state. The test changes it with
// container.set to sign in and to switch workspace.
inline const StateProvider<std::shared_ptr<ApiClient>> paymentTestApiProvider{
    QStringLiteral("paymentTestApiProvider"), [](Ref &) { return std::shared_ptr<ApiClient>(); }};

TEST_F(SupplierPaymentClientsTest, ProvidersFollowTheWorkspacesClient) {
  // The override watches the state provider, so setting a new client there rebuilds
  // apiClientProvider and what depends on it. A plain value would be fixed for the container's
  // life.
  ProviderContainer container(std::vector<Override>{
      overrideWith(apiClientProvider, [](Ref &ref) { return ref.watch(paymentTestApiProvider); })});
  // Reads all seven client providers anew on each call, so it reports the state after the latest
  // change and must be called again after a set.
  auto clients = [&container] {
    return QList<bool>{container.read(purchasingClientProvider) != nullptr,
                       container.read(purchasingEditClientProvider) != nullptr,
                       container.read(supplierReturnsClientProvider) != nullptr,
                       container.read(supplierPaymentReversalClientProvider) != nullptr,
                       container.read(supplierPaymentVoucherClientProvider) != nullptr,
                       container.read(supplierStatementClientProvider) != nullptr,
                       container.read(reorderClientProvider) != nullptr};
  };
  EXPECT_EQ(clients(), QList<bool>(7, false));
  // Without a client the voucher provider fails with its own exception type, so a screen can tell
  // a missing workspace from a failed request.
  EXPECT_THROW(test::awaitTask(container.future(supplierPaymentVoucherProvider(QStringLiteral("spm_1")))),
               SupplierPaymentVoucherNoClient);

  container.set(paymentTestApiProvider, api);
  EXPECT_EQ(clients(), QList<bool>(7, true));
  const auto first = container.read(supplierPaymentVoucherClientProvider);
  ASSERT_NE(first, nullptr);
  // The second client is non-null like the first, so comparing the instances is what proves that
  // the provider was rebuilt. A kept one would go on sending as the old workspace.
  container.set(paymentTestApiProvider, makeClient(QStringLiteral("other")));
  EXPECT_NE(container.read(supplierPaymentVoucherClientProvider), first) << "a new client per workspace";

  // These routes are read through the second client, which talks to the same server. The provider
  // takes the payment id as its argument, so the two ids load separately and one can fail while
  // the other succeeds.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/spm_1"),
               okData(Json{{"id", "spm_1"}, {"payment_no", "PAY-1"}}));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments/spm_2"), errorCode(404, "not_found", "Gone"));
  const SupplierPaymentVoucherDto voucher = test::awaitTask(container.future(supplierPaymentVoucherProvider(QStringLiteral("spm_1"))));
  EXPECT_EQ(voucher.paymentNo, QStringLiteral("PAY-1"));
  try {
    test::awaitTask(container.future(supplierPaymentVoucherProvider(QStringLiteral("spm_2"))));
    ADD_FAILURE() << "a failed read fails the provider";
  } catch (const ApiErrorException &failed) {
    // The exception carries the API error with its code intact, so what the server said survives
    // the trip through the provider.
    EXPECT_EQ(failed.error().code(), QStringLiteral("not_found"));
  }
}

}  // namespace tavro::supplier_payment_clients_test
