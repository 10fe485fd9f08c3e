// The purchasing client against a loopback server: the list queries as received, the sample rows that stand
// in when the server cannot be reached, the placeholder ids, the lenient and the strict readings, the
// payables total, a goods receipt's attachments and a supplier made from a name.
#include "tavrolinde_mobile/src/net/purchasing_client.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/net/purchasing_test_support.h"

namespace tavro::purchasing_client_test {

using namespace test::api_client_support;
using test::LoopbackHttpResponse;

class PurchasingClientTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    client = std::make_shared<PurchasingClient>(makeClient());
  }
  // Pairs are returned in the order they were sent, so the expectations built on this fix the
  // order of the parameters as well as their values.
  QList<std::pair<QString, QString>> queryOf(int index) { return server.request(index).query.queryItems(); }
  std::shared_ptr<PurchasingClient> client;
};

TEST_F(PurchasingClientTest, ListsAskForTheirFirstPageWithOnlyTheFiltersGiven) {
  // One answer serves every path, since this test is about what is sent. The number 7 among the
  // items is there to be skipped, and the object has no status so that its default shows.
  server.setDefaultHandler([](const test::LoopbackHttpRequest &) {
    return okData(Json{{"items", Json::array({Json{{"id", "x"}}, 7})}, {"has_more", true}, {"page", 1}});
  });
  // The calls run one after another, so request index 0 belongs to this one and index 5 to the
  // last. An empty search text must leave q out.
  const auto suppliers = run(client->listSuppliers(QString()));
  (void)run(client->listSuppliers(QStringLiteral("meghna")));
  (void)run(client->listPurchaseOrders(100));
  (void)run(client->listPurchaseOrders(200, true));
  (void)run(client->listGoodsReceipts(200, QString(), QString()));
  (void)run(client->listGoodsReceipts(10, QStringLiteral("draft"), QStringLiteral("sup_1")));
  using Q = QList<std::pair<QString, QString>>;
  // status=active goes with a supplier list although the caller never asked for it, with or
  // without a search text.
  EXPECT_EQ(queryOf(0), (Q{{"page", "1"}, {"limit", "50"}, {"status", "active"}}));
  EXPECT_EQ(queryOf(1), (Q{{"page", "1"}, {"limit", "50"}, {"q", "meghna"}, {"status", "active"}}));
  EXPECT_EQ(queryOf(2), (Q{{"page", "1"}, {"limit", "100"}}));
  // The open parameter is sent only when the flag is true; the call before it leaves the flag at
  // its default and sends no open=false.
  EXPECT_EQ(queryOf(3), (Q{{"page", "1"}, {"limit", "200"}, {"open", "true"}}));
  EXPECT_EQ(queryOf(4), (Q{{"page", "1"}, {"limit", "200"}}));
  // supplier_id is sent before status, the reverse of the argument order, so swapped arguments
  // would show up here.
  EXPECT_EQ(queryOf(5), (Q{{"page", "1"}, {"limit", "10"}, {"supplier_id", "sup_1"}, {"status", "draft"}}));
  ASSERT_TRUE(suppliers.isOk());
  EXPECT_EQ(suppliers.value().items.size(), 1) << "a member that is not an object is skipped";
  EXPECT_TRUE(suppliers.value().hasMore);
  EXPECT_FALSE(suppliers.value().isMock);
  // The item held nothing but an id, so "active" is the reader's default for a missing status.
  EXPECT_EQ(suppliers.value().items[0].status, QStringLiteral("active"));
}

TEST_F(PurchasingClientTest, UnreachableOrFailingServersGiveTheSampleRowsButRefusalsDoNot) {
  struct Case {
    const char *name;
    QList<LoopbackHttpResponse> answers;
    std::optional<PurchasingErrorKind> error;  // none: the sample page
  };
  // A 500, a 503 and a dropped connection all give sample rows, even when the 503 carries a code
  // of its own such as tenant_suspended. A 501 is a server status too, yet it stays an error, of
  // the transient kind. The 401 has a plain text body, so its kind cannot depend on reading JSON.
  const QList<Case> cases = {
      {"suspended 503", {errorCode(503, "tenant_suspended", "Suspended")}, std::nullopt},
      {"500", {errorCode(500, "internal", "Broken")}, std::nullopt},
      {"dropped", {LoopbackHttpResponse::connectionReset()}, std::nullopt},
      {"501", {errorCode(501, "nope", "Not here")}, PurchasingErrorKind::transient},
      {"401", {LoopbackHttpResponse::text(401, "no")}, PurchasingErrorKind::unauthorized},
      {"refusal", {errorCode(422, "bad_query", "Bad")}, PurchasingErrorKind::validation},
  };
  for (const Case &c : cases) {
    // A route keeps giving the same answer, unlike a queue, so repeated attempts within one call
    // all fail alike. Each case replaces the route of the one before.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"), c.answers.first());
    const auto page = run(client->listPurchaseOrders(100, true));
    // The kind of result is asserted before error() or value() is read, since each of them fits
    // only one outcome.
    if (c.error) {
      ASSERT_TRUE(page.isErr()) << c.name;
      EXPECT_EQ(page.error().kind(), *c.error) << c.name;
      continue;
    }
    ASSERT_TRUE(page.isOk()) << c.name;
    // isMock is what tells the sample page from a real one: the result is Ok in both cases, so a
    // caller that must not act on placeholder rows has to look at this flag.
    EXPECT_TRUE(page.value().isMock) << c.name;
    EXPECT_FALSE(page.value().hasMore);
    ASSERT_EQ(page.value().items.size(), 3) << c.name;
    EXPECT_EQ(page.value().items[1].id, QStringLiteral("po_mock_3"));
    EXPECT_EQ(page.value().items[1].status, QStringLiteral("sent"));
  }
  server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"), errorCode(503, "unavailable", "Down"));
  // The search text matches no sample name on purpose. All three rows come back, so neither the
  // text nor the active status that a real request sends is applied to the samples.
  const auto suppliers = run(client->listSuppliers(QStringLiteral("only active please")));
  ASSERT_TRUE(suppliers.isOk());
  ASSERT_EQ(suppliers.value().items.size(), 3) << "the archived sample supplier too";
  EXPECT_EQ(suppliers.value().items[2].status, QStringLiteral("archived"));
}

TEST_F(PurchasingClientTest, ASampleIdIsAnsweredAtOnceWithoutARequest) {
  // The dash is written as an escape, so the comparison does not depend on the encoding of the
  // source file.
  const QString expected = QStringLiteral("Offline \u2014 this row is placeholder data until the connection is back.");
  const auto supplier = run(client->getSupplier(QStringLiteral("sup_mock_2")));
  // The two ids share only "_mock_" in the middle. An id is taken for a sample by that part, not
  // by a prefix such as sup_.
  const auto receipt = run(client->getGoodsReceipt(QStringLiteral("anything_mock_here")));
  for (const PurchasingError &error : {supplier.error(), receipt.error()}) {
    EXPECT_EQ(error.typeName(), QStringLiteral("PurchasingTransientError"));
    EXPECT_EQ(error.message(), expected);
  }
  // No reply was set up, and none is needed: the error is made in the client before anything is
  // sent. It has the transient type, so callers can treat it like a lost connection.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(PurchasingClientTest, DetailsReadTheirLinesAndRefusalsMapByCode) {
  // The receipt mixes present, null, blank and missing fields to show each fallback: an invoice
  // number of three spaces becomes none, a missing status becomes draft, a missing expiry date
  // becomes 0, and a variance without a kind becomes over_receipt.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn%201"),
               okData(Json{{"id", "grn 1"},
                           {"shipping_cost_minor", 0},
                           {"vat_minor", nullptr},
                           {"discount_minor", 1},
                           {"supplier_invoice_no", "   "},
                           {"lines", Json::array({Json{{"id", "l1"}, {"inventory_mode", " serialized "}}, Json{{"id", "l2"}}})},
                           {"po_variance", Json::array({Json{{"grn_line_id", "l1"}}})},
                           {"review_fingerprint", "fp-1"}}));
  // The two refusals are used up in this order by the two getSupplier calls at the end, so those
  // calls must not be swapped.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/suppliers/s1"),
                 {errorCode(404, "not_found", "Gone"), errorCode(409, "archived", "Archived")});
  const auto receipt = run(client->getGoodsReceipt(QStringLiteral("grn 1")));
  ASSERT_TRUE(receipt.isOk());
  EXPECT_EQ(server.request(0).path, QStringLiteral("/api/goods-receipts/grn%201")) << "the id is one encoded segment";
  const GoodsReceiptDetailDto &grn = receipt.value();
  EXPECT_TRUE(grn.summary.hasCharges());
  EXPECT_EQ(grn.summary.supplierInvoiceNo, std::nullopt);
  EXPECT_EQ(grn.summary.status, QStringLiteral("draft"));
  ASSERT_EQ(grn.lines.size(), 2);
  // The mode was sent as " serialized " with spaces around it, so it has to be trimmed before it
  // is compared. The second line has no mode and counts as not serialized.
  EXPECT_TRUE(grn.lines[0].isSerialized());
  EXPECT_FALSE(grn.lines[1].isSerialized());
  EXPECT_EQ(grn.lines[1].expiryDate, 0);
  // value(0) gives a default-built element when the list is empty, where operator[] would be out
  // of range.
  EXPECT_EQ(grn.poVariance.value(0).kind, QStringLiteral("over_receipt"));
  EXPECT_EQ(grn.reviewFingerprint, QStringLiteral("fp-1"));
  // A receipt without any charge fields has no charges, in contrast to the one above, which has a
  // discount of 1.
  EXPECT_FALSE(GoodsReceiptSummaryDto::fromJson(Json::object()).hasCharges());

  const auto gone = run(client->getSupplier(QStringLiteral("s1")));
  EXPECT_EQ(gone.error().typeName(), QStringLiteral("PurchasingNotFoundError"));
  const auto archived = run(client->getSupplier(QStringLiteral("s1")));
  // A 409 shares the validation type with other refusals, so the code is what tells an archived
  // supplier from bad input.
  EXPECT_EQ(archived.error().typeName(), QStringLiteral("PurchasingValidationError"));
  EXPECT_EQ(archived.error().code(), QStringLiteral("archived"));
}

TEST(PurchasingReadingTest, LenientFieldsGiveNothingAndWrongTypesAreFaults) {
  // These fields forgive a wrong type. The text "true" is not the boolean and reads as false; an
  // empty text and the numbers 42 and 7 read as absent. Only the proper text usr_2 gets through.
  const PurchaseOrderSummaryDto order = PurchaseOrderSummaryDto::fromJson(
      Json{{"approval_required", "true"}, {"created_by_user_id", ""}, {"approved_by_user_id", 42},
           {"rejection_reason", 7}, {"submitted_by_user_id", "usr_2"}});
  EXPECT_FALSE(order.approvalRequired);
  EXPECT_EQ(order.createdByUserId, std::nullopt);
  EXPECT_EQ(order.approvedByUserId, std::nullopt);
  EXPECT_EQ(order.rejectionReason, std::nullopt);
  EXPECT_EQ(order.submittedByUserId, QStringLiteral("usr_2"));
  EXPECT_TRUE(PurchaseOrderSummaryDto::fromJson(Json{{"approval_required", true}}).approvalRequired);

  // A ledger that is not an object is treated as absent. One that is an object is read even when
  // partly filled: 12.9 is cut to 12 and the missing invoice count is 0.
  EXPECT_EQ(SupplierDto::fromJson(Json{{"ledger", "none"}}).ledger, std::nullopt);
  const SupplierDto withLedger = SupplierDto::fromJson(Json{{"ledger", Json{{"paid_minor", 12.9}}}});
  ASSERT_TRUE(withLedger.ledger.has_value());
  EXPECT_EQ(withLedger.ledger->paidMinor, 12);
  EXPECT_EQ(withLedger.ledger->invoiceCount, 0);

  // These fields are strict: a value of the wrong type throws instead of falling back to a
  // default. Note the contrast with the order above, where a user id sent as a number is just
  // absent, while a payer id sent as a number is a fault.
  const QList<std::pair<const char *, std::function<void()>>> faults = {
      {"a number as a supplier's name", [] { SupplierDto::fromJson(Json{{"name", 5}}); }},
      {"an overdue flag as text", [] { SupplierInvoiceSummaryDto::fromJson(Json{{"is_overdue", "true"}}); }},
      {"a payer id as a number", [] { SupplierPaymentDto::fromJson(Json{{"paid_by_user_id", 3}}); }},
      {"a line total as text", [] { GoodsReceiptLineDto::fromJson(Json{{"line_total_minor", "9"}}); }},
  };
  for (const auto &[name, read] : faults) EXPECT_THROW(read(), WireFieldTypeError) << name;
}

TEST_F(PurchasingClientTest, AnAnswerOfTheWrongKindIsTheCatchAllWithOneCrashLogEntry) {
  // The capture is in place before the first call, so that both entries land in it.
  test::purchasing_support::CrashLogCapture crashes(clock);
  server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers"),
               okData(Json{{"items", Json::array()}, {"limit", "50"}}));
  // The bad flag sits inside one item, yet it fails the whole list. Only members that are not
  // objects are skipped; an object that cannot be read is not.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices"),
               okData(Json{{"items", Json::array({Json{{"id", "sin_1"}, {"is_overdue", "true"}}})}}));
  const auto suppliers = run(client->listSuppliers());
  const auto invoices = run(client->listSupplierInvoices(QStringLiteral("sup_1")));
  // Pointers are used so that both errors are checked in place without being copied; the two
  // results outlive the loop.
  for (const auto *error : {&suppliers.error(), &invoices.error()}) {
    EXPECT_EQ(error->kind(), PurchasingErrorKind::unknown);
    EXPECT_TRUE(error->message().startsWith(QStringLiteral("Unexpected answer: "))) << error->message().toStdString();
  }
  EXPECT_TRUE(suppliers.error().message().contains(QStringLiteral("limit")));
  const QStringList stored = crashes.messages();
  // Two failed calls must leave exactly two entries, in call order, so the first belongs to the
  // suppliers and the second, naming is_overdue, to the invoices.
  ASSERT_EQ(stored.size(), 2) << stored.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(stored[0].contains(QStringLiteral("purchasing.unreadable_answer")));
  EXPECT_TRUE(stored[1].contains(QStringLiteral("is_overdue")));
}

TEST_F(PurchasingClientTest, ThePayablesTotalIsAbsentOnlyWhenTheServerIsUnreachableOrFailing) {
  // Seven answers serve five calls. The first two calls take one each, the third takes all three
  // 503s because the read is tried three times, and the 422 and the 401 are left for the last two.
  // If the number of attempts changed, the later calls would get the wrong answers.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/suppliers/due-aging"),
                 {okData(Json{{"total_due_minor", 12345.9}}), okData(Json::object()), errorCode(503, "x", "Down"),
                  errorCode(503, "x", "Down"), errorCode(503, "x", "Down"), errorCode(422, "bad", "Bad"),
                  LoopbackHttpResponse::text(401, "no")});
  EXPECT_EQ(run(client->supplierPayablesTotalMinor()).value(), 12345);
  // An answer without the key is a total of 0, which is a known amount. It must stay distinct from
  // the nullopt below, which means that the total could not be learned.
  EXPECT_EQ(run(client->supplierPayablesTotalMinor()).value(), 0);
  const auto down = run(client->supplierPayablesTotalMinor());
  // An unreachable server is not an error here: the result is Ok with nothing in it, so the caller
  // has to check the optional too.
  ASSERT_TRUE(down.isOk());
  EXPECT_EQ(down.value(), std::nullopt);
  EXPECT_EQ(run(client->supplierPayablesTotalMinor()).error().kind(), PurchasingErrorKind::validation);
  EXPECT_EQ(run(client->supplierPayablesTotalMinor()).error().kind(), PurchasingErrorKind::unauthorized);
}

TEST_F(PurchasingClientTest, AttachmentsComeFromItemsOrElseAttachments) {
  const Json two = Json::array({Json{{"id", "a1"}, {"content_type", "image/webp"}}, Json{{"id", "a2"}}});
  // In the first answer items is null, so attachments is read instead. In the second items is
  // present but is an object, not a list; that gives an empty result, and the two entries under
  // attachments are not used.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/g1/attachments"),
                 {okData(Json{{"items", nullptr}, {"attachments", two}}),
                  okData(Json{{"items", Json{{"id", "a1"}}}, {"attachments", two}})});
  const auto fallback = run(client->listGrnAttachments(QStringLiteral("g1")));
  ASSERT_TRUE(fallback.isOk());
  ASSERT_EQ(fallback.value().size(), 2);
  EXPECT_TRUE(fallback.value()[0].isImage());
  // The second entry has no content type and gets application/octet-stream, which is not an image.
  EXPECT_FALSE(fallback.value()[1].isImage());
  EXPECT_EQ(fallback.value()[1].contentType, QStringLiteral("application/octet-stream"));
  const auto notAList = run(client->listGrnAttachments(QStringLiteral("g1")));
  ASSERT_TRUE(notAList.isOk());
  EXPECT_TRUE(notAList.value().isEmpty());
}

TEST_F(PurchasingClientTest, ACreatedSupplierSendsItsPhoneOnlyWhenGivenAndRefusalsKeepTheServersWords) {
  // The refusal comes from its place in the queue, not from the repeated name: the server here
  // does not remember what was created.
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/suppliers"),
                 {okData(Json{{"id", "sup_9"}, {"name", "Karim Traders"}, {"phone", "+8801711000009"}}),
                  okData(Json{{"id", "sup_10"}, {"name", "Rahim Store"}}),
                  errorCode(422, "supplier_exists", "A supplier with this name already exists")});
  const auto withPhone = run(client->createSupplier(SupplierWriteBody{QStringLiteral("Karim Traders"), QStringLiteral("+8801711000009")}));
  const auto nameOnly = run(client->createSupplier(SupplierWriteBody{QStringLiteral("Rahim Store"), std::nullopt}));
  const auto refused = run(client->createSupplier(SupplierWriteBody{QStringLiteral("Rahim Store"), std::nullopt}));
  // Three calls make three requests, so a create is not repeated after the 422, and the indexes
  // used below match the call order.
  ASSERT_EQ(server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/suppliers")), 3);
  EXPECT_EQ(server.request(0).bodyJson(), (Json{{"name", "Karim Traders"}, {"phone", "+8801711000009"}}));
  // The whole body is compared, so a phone that was not given must be missing from it, not sent as
  // null.
  EXPECT_EQ(server.request(1).bodyJson(), (Json{{"name", "Rahim Store"}}));
  ASSERT_TRUE(withPhone.isOk());
  EXPECT_EQ(withPhone.value().id, QStringLiteral("sup_9"));
  EXPECT_EQ(withPhone.value().phone, QStringLiteral("+8801711000009"));
  ASSERT_TRUE(nameOnly.isOk());
  EXPECT_EQ(nameOnly.value().name, QStringLiteral("Rahim Store"));
  ASSERT_TRUE(refused.isErr());
  // The kind comes from the kind of refusal, while the code and the message are passed on as the
  // server gave them, so a screen can show the text directly.
  EXPECT_EQ(refused.error().kind(), PurchasingErrorKind::validation);
  EXPECT_EQ(refused.error().code(), QStringLiteral("supplier_exists"));
  EXPECT_EQ(refused.error().message(), QStringLiteral("A supplier with this name already exists"));
}

}  // namespace tavro::purchasing_client_test
