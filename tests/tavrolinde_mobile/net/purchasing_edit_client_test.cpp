// The purchasing edit client against a loopback server: a goods receipt read back as the form edits it,
// its serial units for labels, and the edit PATCH sent once as the screen built it.
#include "tavrolinde_mobile/src/net/purchasing_edit_client.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tests/tavrolinde_mobile/net/purchasing_test_support.h"

namespace tavro::purchasing_edit_client_test {

using namespace test::purchasing_support;
using test::LoopbackHttpResponse;

// Checks a PurchasingEditClient from two sides: a goods receipt read back for editing or for its
// serial units, and an edit sent as a PATCH. receiptAnswer() is the receipt both reading tests
// share; they fetch it from the same path but have it parsed into different types. The static
// parse functions are also called directly where a small case needs no request. Edits are judged
// by the bytes that went out and by how each answer becomes a success or a PurchasingError.
class PurchasingEditClientTest : public PurchasingWireFixture {
 protected:
  void SetUp() override {
    PurchasingWireFixture::SetUp();
    client = std::make_shared<PurchasingEditClient>(makeClient());
  }
  std::shared_ptr<PurchasingEditClient> client;
};

// The oddities are all relied on by the checks: a blank invoice number, a padded label, a string
// among the lines, a number among the units, and an inventory_mode in three spellings. Adding or
// moving an entry changes the counts and indexes in both reading tests.
Json receiptAnswer() {
  return Json{{"supplier_id", "sup_square"},
              {"supplier_name", "Square Pharmaceuticals Ltd."},
              {"branch_id", "brn_dhanmondi"},
              {"po_id", "po_1"},
              {"shipping_cost_minor", 15000},
              {"supplier_invoice_no", "   "},
              {"received_at", 1'748'100'000},
              {"lines", Json::array({Json{{"product_id", "prd_napa"},
                                          {"product_name", "Napa 500"},
                                          {"variant_label", "  Strip of 10 "},
                                          {"batch_no", "NP-11"},
                                          {"expiry_date", 1'790'000'000},
                                          {"qty_received", 200},
                                          {"unit_cost_minor", 80},
                                          {"mrp_minor", 120}},
                                     "not a line",
                                     Json{{"product_id", "prd_a15"},
                                          {"product_name", "Galaxy A15"},
                                          {"inventory_mode", "serialized"},
                                          {"vat_minor", 0},
                                          {"units", Json::array({Json{{"serial_no", "SN1"},
                                                                      {"imei", "356000000000001"},
                                                                      {"color", "Black "},
                                                                      {"storage", "128 GB"},
                                                                      {"condition_grade", "new"}},
                                                                 7,
                                                                 Json{{"imei", "356000000000002"}, {"color", "  "}}})}},
                                     Json{{"product_id", "prd_b"}, {"inventory_mode", "Serialized"},
                                          {"units", Json::array({Json{{"serial_no", "X"}}})}},
                                     Json{{"product_id", "prd_c"}, {"inventory_mode", " serialized "},
                                          {"units", Json::array({Json{{"serial_no", "Y"}}})}}})}};
}

TEST_F(PurchasingEditClientTest, AReceiptReadsBackInTheShapeOfTheForm) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1"), okData(receiptAnswer()));
  const auto model = run(client->fetchGrnEditModel(QStringLiteral("grn_1")));
  ASSERT_TRUE(model.isOk()) << model.error().message().toStdString();
  const GrnEditModel &grn = model.value();
  EXPECT_EQ(grn.supplierName, QStringLiteral("Square Pharmaceuticals Ltd."));
  EXPECT_EQ(grn.poId, QStringLiteral("po_1"));
  EXPECT_EQ(grn.shippingCostMinor, 15000);
  EXPECT_EQ(grn.supplierInvoiceNo, std::nullopt) << "spaces read as none";
  EXPECT_EQ(grn.vatMinor, 0) << "absent on the receipt: 0";
  EXPECT_EQ(grn.discountMinor, 0);
  // Five entries arrive and four are kept: the string is skipped without failing the receipt.
  // lines[1] is therefore the third entry sent, the Galaxy A15.
  ASSERT_EQ(grn.lines.size(), 4);
  const GoodsReceiptLineInput &napa = grn.lines[0];
  // The outer spaces of a line's label are trimmed.
  EXPECT_EQ(napa.variantLabel, QStringLiteral("Strip of 10"));
  EXPECT_EQ(napa.expiryDate, 1'790'000'000);
  EXPECT_EQ(napa.mrpMinor, 120);
  EXPECT_EQ(napa.vatMinor, std::nullopt) << "absent on a line: none";
  EXPECT_TRUE(napa.units.isEmpty());
  // A VAT of 0 that was sent stays 0 and is not turned into none, so a line that states zero
  // remains different from one that states nothing, such as the first.
  EXPECT_EQ(grn.lines[1].vatMinor, 0);
  // Three entries arrive and two are kept. The number 7 is dropped, while the unit without a
  // serial number stays.
  ASSERT_EQ(grn.lines[1].units.size(), 2);
  // Unit texts are kept as sent, unlike the label of the line: the colour still has its trailing
  // space.
  EXPECT_EQ(grn.lines[1].units[0], (GoodsReceiptUnitInput{QStringLiteral("SN1"), QStringLiteral("356000000000001"),
                                                         QStringLiteral("Black "), QStringLiteral("128 GB")}));

  EXPECT_EQ(PurchasingEditClient::parseGrnEditModel(Json{{"supplier_invoice_no", " INV-7 "}}).supplierInvoiceNo,
            QStringLiteral("INV-7"));
  // An answer without lines reads as a receipt with no lines, not as an error.
  EXPECT_TRUE(PurchasingEditClient::parseGrnEditModel(Json::object()).lines.isEmpty());
}

TEST_F(PurchasingEditClientTest, SerialUnitsComeOnlyFromLinesMarkedExactlySerialized) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1"), okData(receiptAnswer()));
  const auto units = run(client->fetchGrnSerialUnits(QStringLiteral("grn_1")));
  ASSERT_TRUE(units.isOk());
  // The fields are, in order, condition grade, IMEI, product name, serial number and variant; the
  // product name is taken from the line. The variant joins colour and storage with a spaced slash
  // and does not trim them, hence two spaces after Black. The second unit has a blank colour and
  // no storage, so its variant is none.
  const QList<GrnSerialUnitRecord> expected = {
      {QStringLiteral("new"), QStringLiteral("356000000000001"), QStringLiteral("Galaxy A15"), QStringLiteral("SN1"),
       QStringLiteral("Black  / 128 GB")},
      {std::nullopt, QStringLiteral("356000000000002"), QStringLiteral("Galaxy A15"), std::nullopt, std::nullopt},
  };
  EXPECT_EQ(units.value(), expected) << "\"Serialized\" and \" serialized \" are left out";
  // With the colour passed over, the storage stands alone and no separator is added.
  const Json odd = Json{{"lines", Json::array({Json{{"inventory_mode", "serialized"},
                                                    {"units", Json::array({Json{{"color", 5}, {"storage", "64 GB"}}})}}})}};
  EXPECT_EQ(PurchasingEditClient::parseSerialUnits(odd).value(0).variant, QStringLiteral("64 GB"))
      << "a colour that is no text is passed over";
}

TEST_F(PurchasingEditClientTest, ALineLabelOfTheWrongKindIsTheCatchAllWithOneCrashLogEntry) {
  CrashLogCapture crashes(clock);
  server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1"),
               okData(Json{{"lines", Json::array({Json{{"product_id", "p"}, {"variant_label", 128}}})}}));
  const auto model = run(client->fetchGrnEditModel(QStringLiteral("grn_1")));
  ASSERT_TRUE(model.isErr());
  // The failure comes back as a value with a fixed prefix, and the same event leaves its entry in
  // the crash log.
  EXPECT_EQ(model.error().kind(), PurchasingErrorKind::unknown);
  EXPECT_TRUE(model.error().message().startsWith(QStringLiteral("Unexpected answer: ")));
  EXPECT_EQ(crashes.messages().size(), 1);
}

TEST_F(PurchasingEditClientTest, AnEditIsOnePatchOfTheBodyAsGivenAndItsAnswerIsReadByTheRawRules) {
  // The null and the 0 are the values that would vanish if the client dropped empty-looking
  // fields, and an edit that clears something depends on them being sent.
  const Json body = Json{{"supplier_id", "sup_1"}, {"notes", nullptr}, {"shipping_cost_minor", 0},
                         {"lines", Json::array({Json{{"product_id", "p"}, {"qty_ordered", 3}}})}};
  // Six answers for six edits: two successes, then one for each row of cases in the same order.
  // The id po/1 has to arrive as the single segment po%2F1, or the queue would not match.
  server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/purchase-orders/po%2F1"),
                 {LoopbackHttpResponse::json(200, Json{{"ok", true}}), LoopbackHttpResponse::text(200, "saved"),
                  errorCode(422, "po_not_editable", "Only drafts can be edited"),
                  LoopbackHttpResponse::json(200, Json{{"ok", false}, {"error", "session_expired"}}),
                  errorCode(500, "internal", "Broken"), LoopbackHttpResponse::text(502, "bad gateway")});
  EXPECT_TRUE(run(client->editPurchaseOrder(QStringLiteral("po/1"), body)).isOk());
  EXPECT_EQ(server.request(0).method, QStringLiteral("PATCH"));
  // Compared as bytes and not as parsed JSON, so a change in formatting would fail too.
  EXPECT_EQ(server.request(0).body, QByteArray(dumpJsonBytes(body))) << "the body goes out unchanged";
  EXPECT_TRUE(run(client->editPurchaseOrder(QStringLiteral("po/1"), body)).isOk()) << "200 without JSON";
  struct Case {
    PurchasingErrorKind kind;
    QString message;
  };
  // A 422 is validation with the server's own text. The 200 with ok false is a refusal as well:
  // its bare string is read as a code, which gives unauthorized and also serves as the message.
  // The 500 keeps its text, but the 502 has no JSON to read, so its message is built from the
  // status.
  const QList<Case> cases = {{PurchasingErrorKind::validation, QStringLiteral("Only drafts can be edited")},
                             {PurchasingErrorKind::unauthorized, QStringLiteral("session_expired")},
                             {PurchasingErrorKind::transient, QStringLiteral("Broken")},
                             {PurchasingErrorKind::transient, QStringLiteral("Request failed: HTTP 502")}};
  for (const Case &c : cases) {
    const auto refused = run(client->editPurchaseOrder(QStringLiteral("po/1"), body));
    ASSERT_TRUE(refused.isErr()) << c.message.toStdString();
    EXPECT_EQ(refused.error().kind(), c.kind) << c.message.toStdString();
    EXPECT_EQ(refused.error().message(), c.message);
  }
  EXPECT_EQ(server.requestCount(), 6) << "a 5xx is not tried again";

  // The answer is an empty object: a missing ok field does not count as a refusal, only one that
  // is false.
  server.route(QStringLiteral("PATCH"), QStringLiteral("/api/goods-receipts/grn_1"), LoopbackHttpResponse::json(200, Json::object()));
  EXPECT_TRUE(run(client->editGoodsReceipt(QStringLiteral("grn_1"), Json{{"notes", ""}})).isOk());
  EXPECT_EQ(server.requests().last().path, QStringLiteral("/api/goods-receipts/grn_1"));
  EXPECT_TRUE(run(client->editGoodsReceipt(QString(), Json::object())).isErr());
  // Six order edits and one receipt edit make 7, so the call with the empty id added nothing.
  EXPECT_EQ(server.requestCount(), 7) << "an empty id is never sent";
}

TEST_F(PurchasingEditClientTest, AnEditWithoutANetworkSaysTheRequestFailed) {
  // A client of its own, pointed at an origin that refuses connections, while the store and the
  // timers are still those of the fixture.
  PurchasingEditClient offline(
      test::makeLoopbackApiClient(test::refusingLoopbackOrigin(), store, timers, QStringLiteral("shop")));
  const auto failed = run(offline.editGoodsReceipt(QStringLiteral("grn_1"), Json::object()));
  ASSERT_TRUE(failed.isErr());
  // No answer at all is classed like a 5xx, as something that may pass.
  EXPECT_EQ(failed.error().kind(), PurchasingErrorKind::transient);
  EXPECT_TRUE(failed.error().message().startsWith(QStringLiteral("Request failed: ")));
  // The prefix check alone would also accept a message that stops after the prefix.
  EXPECT_GT(failed.error().message().size(), QStringLiteral("Request failed: ").size()) << "with the transport's words";
}

}  // namespace tavro::purchasing_edit_client_test
