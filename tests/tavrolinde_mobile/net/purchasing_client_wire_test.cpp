// The purchasing client's invoices, payments, receipt cancel, dispute flag and receipt files against a
// loopback server: what goes out, how refusals and failures are read, and the ids that must stay one path
// segment.
#include "tavrolinde_mobile/src/net/purchasing_client.h"

#include "tests/tavrolinde_mobile/net/purchasing_test_support.h"

namespace tavro::purchasing_client_wire_test {

using namespace test::purchasing_support;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using Q = QList<std::pair<QString, QString>>;

// Drives a PurchasingClient against a loopback server and checks both directions: the request as
// the server received it, and the value or PurchasingError the call hands back. SetUp prepares the
// base fixture and then builds a new client for the test. A test scripts its answers with enqueue,
// route or setDefaultHandler before it runs the calls, and queued answers are used up in order, so
// the order of the calls has to match the order of the script. The two functions that turn a code
// or a body into an error are also called directly, with no server.
class PurchasingClientWireTest : public PurchasingWireFixture {
 protected:
  void SetUp() override {
    PurchasingWireFixture::SetUp();
    client = std::make_shared<PurchasingClient>(makeClient());
  }
  std::shared_ptr<PurchasingClient> client;
};

TEST_F(PurchasingClientWireTest, RequestsCarryWhatTheServerReads) {
  // One answer serves the seven calls, cancel and dispute included. Their results are thrown away
  // because only the requests are examined.
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json{{"items", Json::array()}}); });
  (void)run(client->listSupplierInvoices(QString()));
  (void)run(client->listSupplierInvoices(QStringLiteral("sup_1")));
  (void)run(client->listSupplierPayments(QString()));
  (void)run(client->listSupplierPayments(QStringLiteral("sup_1")));
  (void)run(client->cancelGoodsReceipt(QStringLiteral("grn_1")));
  (void)run(client->setSupplierInvoiceDisputed(QStringLiteral("sin_1"), true, QString()));
  (void)run(client->setSupplierInvoiceDisputed(QStringLiteral("sin_1"), false, QStringLiteral("Short by 2 boxes")));
  // Asserted because the checks below index requests 0 to 6: a call sent twice or not at all would
  // shift the later ones or run past the end.
  ASSERT_EQ(server.requestCount(), 7);
  // Query items compare as an ordered list of pairs, so page has to come before limit and
  // supplier_id after both. A null supplier leaves supplier_id out instead of sending it empty.
  const Q first{{"page", "1"}, {"limit", "10"}};
  const Q ofSupplier{{"page", "1"}, {"limit", "10"}, {"supplier_id", "sup_1"}};
  EXPECT_EQ(server.request(0).path, QStringLiteral("/api/supplier-invoices"));
  EXPECT_EQ(server.request(0).query.queryItems(), first);
  EXPECT_EQ(server.request(1).query.queryItems(), ofSupplier);
  EXPECT_EQ(server.request(2).path, QStringLiteral("/api/supplier-payments"));
  EXPECT_EQ(server.request(2).query.queryItems(), first);
  EXPECT_EQ(server.request(3).query.queryItems(), ofSupplier);
  EXPECT_EQ(server.request(4).method, QStringLiteral("POST"));
  EXPECT_EQ(server.request(4).path, QStringLiteral("/api/goods-receipts/grn_1/cancel"));
  EXPECT_TRUE(server.request(4).body.isEmpty()) << "a cancel sends no body";
  EXPECT_EQ(server.request(5).method, QStringLiteral("PATCH"));
  EXPECT_EQ(server.request(5).path, QStringLiteral("/api/supplier-invoices/sin_1"));
  // The empty note is left out of the body, so this change carries the flag alone. The next one
  // shows that false is sent explicitly and that a note travels beside it.
  EXPECT_EQ(server.request(5).bodyJson(), (Json{{"disputed", true}}));
  EXPECT_EQ(server.request(6).bodyJson(), (Json{{"disputed", false}, {"note", "Short by 2 boxes"}}));
}

TEST_F(PurchasingClientWireTest, InvoicesAndPaymentsReadTheirDefaultsAndFallBackToTheSampleRows) {
  // Invoices are listed twice but have four answers: one success, then three 503s, which lets the
  // second call be sent up to three times and still meet a refusal. Payments queue a single 500
  // for their second call.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/supplier-invoices"),
                 {okData(Json{{"items", Json::array({Json{{"id", "sin_1"}, {"amount_minor", 12.9}}})}}),
                  errorCode(503, "tenant_suspended", "Suspended"), errorCode(503, "tenant_suspended", "Suspended"),
                  errorCode(503, "tenant_suspended", "Suspended")});
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/supplier-payments"),
                 {okData(Json{{"items", Json::array({Json{{"id", "spm_1"}}})}}), errorCode(500, "internal", "Broken")});
  const auto invoices = run(client->listSupplierInvoices(QStringLiteral("sup_1")));
  ASSERT_TRUE(invoices.isOk());
  // The row holds only an id and an amount, so this status is the reader's default. The cash
  // method of the payment below comes about the same way.
  EXPECT_EQ(invoices.value().items.value(0).status, QStringLiteral("unpaid"));
  // 12.9 is cut to 12, not rounded to 13.
  EXPECT_EQ(invoices.value().items.value(0).amountMinor, 12);
  const auto payments = run(client->listSupplierPayments(QStringLiteral("sup_1")));
  EXPECT_EQ(payments.value().items.value(0).method, QStringLiteral("cash"));

  // From here the server only refuses, yet both calls succeed with built-in rows. isMock is what
  // lets a caller tell those rows from real ones, so it has to be set on this route.
  const auto sampleInvoices = run(client->listSupplierInvoices(QStringLiteral("any_supplier")));
  const auto samplePayments = run(client->listSupplierPayments(QString()));
  ASSERT_TRUE(sampleInvoices.isOk()) << sampleInvoices.error().message().toStdString();
  EXPECT_TRUE(sampleInvoices.value().isMock);
  EXPECT_EQ(sampleInvoices.value().items, mockSupplierInvoices());
  const SupplierInvoiceSummaryDto &sample = sampleInvoices.value().items.value(0);
  EXPECT_EQ(sample.supplierId, QStringLiteral("sup_mock_1")) << "the same sample whatever the supplier asked for";
  EXPECT_EQ(sample.dueDate - sample.invoiceDate, 2'592'000);
  ASSERT_TRUE(samplePayments.isOk());
  EXPECT_TRUE(samplePayments.value().isMock);
  EXPECT_EQ(samplePayments.value().items.value(0).paymentNo, QStringLiteral("PAY-MOCKAAAAAAA"));
}

TEST(PurchasingErrorReadingTest, RawRefusalsMapByCodeAndStatus) {
  struct Case {
    const char *name;
    QString code;
    // 0 stands for a call that got no HTTP answer.
    int status;
    PurchasingErrorKind kind;
  };
  // The rows fix which input wins. session_expired and not_found decide the kind even under a 5xx
  // status. conflict does not: with status 0 it is validation, with 502 it becomes transient. A
  // code with no meaning of its own, x, under 499 is still validation, just below the 5xx range.
  const QList<Case> cases = {
      {"no answer, a refusal code", QStringLiteral("conflict"), 0, PurchasingErrorKind::validation},
      {"the same code as a 502", QStringLiteral("conflict"), 502, PurchasingErrorKind::transient},
      {"a session code, even as a 500", QStringLiteral("session_expired"), 500, PurchasingErrorKind::unauthorized},
      {"not found", QStringLiteral("not_found"), 503, PurchasingErrorKind::notFound},
      {"a 499", QStringLiteral("x"), 499, PurchasingErrorKind::validation},
  };
  for (const Case &c : cases) {
    const PurchasingError error = purchasingCodeToError(c.code, QStringLiteral("m"), c.status);
    EXPECT_EQ(error.kind(), c.kind) << c.name;
    EXPECT_EQ(error.message(), QStringLiteral("m")) << c.name;
  }
  // The code is kept beside the kind, so two errors of the same kind can still be told apart.
  EXPECT_EQ(purchasingCodeToError(QStringLiteral("conflict"), QString(), 0).code(), QStringLiteral("conflict"));

  // The error field may be a bare string instead of an object with a code and a message; the
  // string is then taken as the code.
  const PurchasingError bare = purchasingErrorFromBody(Json{{"error", "rate_limited"}}, 429);
  EXPECT_EQ(bare.code(), QStringLiteral("rate_limited"));
  EXPECT_EQ(bare.message(), QStringLiteral("rate_limited")) << "the code stands in for a missing message";
  // With no error field at all the code becomes unknown, and the message follows it by the same
  // rule as above.
  const PurchasingError nothing = purchasingErrorFromBody(Json::object(), 400);
  EXPECT_EQ(nothing.code(), QStringLiteral("unknown"));
  EXPECT_EQ(nothing.message(), QStringLiteral("unknown"));
  // When the error is a bare string, a message is looked for next to it at the top level of the
  // body, and it wins over the code.
  const PurchasingError besides = purchasingErrorFromBody(Json{{"error", "busy"}, {"message", "Try later"}}, 0);
  EXPECT_EQ(besides.message(), QStringLiteral("Try later"));
}

TEST_F(PurchasingClientWireTest, AnUploadSendsOneFilePartAndReadsRefusalsFromTheBody) {
  const QString path = QStringLiteral("/api/goods-receipts/grn_1/attachments");
  // The first answer belongs to the good upload and the other four to the rows of cases below, in
  // the same order, so the two lists have to be kept in step.
  server.enqueue(QStringLiteral("POST"), path,
                 {okData(Json{{"id", "att_1"}, {"filename", "bill.png"}, {"content_type", "image/png"}}),
                  errorCode(413, "file_too_large", "The file is over 10 MB"),
                  LoopbackHttpResponse::json(502, Json{{"error", Json{{"message", "Storage is down"}}}}),
                  LoopbackHttpResponse::text(200, "stored"), LoopbackHttpResponse::text(500, "<html>")});
  // The signature contains CR and LF, which also delimit multipart headers, so comparing the
  // received part with these 8 + 300 = 308 bytes shows that binary content passes through
  // unaltered.
  const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, 'x');
  const auto uploaded = run(client->uploadGrnAttachment(png, QStringLiteral("image/png"), QStringLiteral("bill.png"),
                                                        QStringLiteral("grn_1")));
  ASSERT_TRUE(uploaded.isOk()) << uploaded.error().message().toStdString();
  EXPECT_EQ(uploaded.value().id, QStringLiteral("att_1"));
  EXPECT_TRUE(uploaded.value().isImage());
  const QList<test::FormPart> parts = test::formParts(server.request(0));
  // The file travels alone, with no form fields beside it. Asserted so that parts[0] exists for
  // the checks that follow.
  ASSERT_EQ(parts.size(), 1);
  EXPECT_EQ(parts[0].name, QStringLiteral("file"));
  EXPECT_EQ(parts[0].fileName, QStringLiteral("bill.png"));
  EXPECT_EQ(parts[0].contentType, QByteArray("image/png"));
  EXPECT_EQ(parts[0].data, png);

  struct Case {
    const char *name;
    PurchasingErrorKind kind;
    QString message;
    // Empty when the answer carried no code. This differs from purchasingErrorFromBody, which
    // fills in unknown.
    std::optional<QString> code;
  };
  // The status sets the kind for a refusal: 413 gives validation, 502 and 500 give transient. The
  // message comes from the body when that is JSON and is otherwise built from the status. A 200
  // that is not JSON fails as well, since the attachment's id and type have to be read from the
  // answer.
  const QList<Case> cases = {
      {"413 with the envelope", PurchasingErrorKind::validation, QStringLiteral("The file is over 10 MB"),
       QStringLiteral("file_too_large")},
      {"502 with a JSON body", PurchasingErrorKind::transient, QStringLiteral("Storage is down"), std::nullopt},
      {"2xx plain text", PurchasingErrorKind::unknown, QStringLiteral("Upload response was not JSON"), std::nullopt},
      {"500 not JSON", PurchasingErrorKind::transient, QStringLiteral("Upload failed: HTTP 500"), std::nullopt},
  };
  for (const Case &c : cases) {
    const auto refused = run(client->uploadGrnAttachment(png, QStringLiteral("image/png"), QStringLiteral("bill.png"),
                                                         QStringLiteral("grn_1")));
    ASSERT_TRUE(refused.isErr()) << c.name;
    EXPECT_EQ(refused.error().kind(), c.kind) << c.name;
    EXPECT_EQ(refused.error().message(), c.message) << c.name;
    EXPECT_EQ(refused.error().code(), c.code) << c.name;
  }
  EXPECT_EQ(server.requestCount(QStringLiteral("POST"), path), 5) << "nothing is sent twice";
}

TEST_F(PurchasingClientWireTest, AContentTypeThatIsNoMediaTypeFailsTheUploadBeforeAnyRequest) {
  // Has to be in place before the call: it redirects error reports into a store of its own until
  // it is destroyed at the end of the test.
  CrashLogCapture crashes(clock);
  // A media type is written as type/subtype; this text has spaces and no slash. The bytes, the
  // file name and the id are ordinary, so the type is the only thing that can stop the upload.
  const auto refused = run(client->uploadGrnAttachment(QByteArray("x"), QStringLiteral("not a type"),
                                                       QStringLiteral("a.bin"), QStringLiteral("grn_1")));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().kind(), PurchasingErrorKind::unknown);
  EXPECT_TRUE(refused.error().message().startsWith(QStringLiteral("Upload failed: ")));
  EXPECT_EQ(server.requestCount(), 0);
  // The caller gets the failure as a value, and it is also recorded once. A second entry would
  // mean that two layers had reported the same failure.
  EXPECT_EQ(crashes.messages().size(), 1);
}

TEST_F(PurchasingClientWireTest, DownloadsAndDeletesReadTheirStatuses) {
  const QString file = QStringLiteral("/api/goods-receipts/grn_1/attachments/att_1/file");
  // Five answers to the same GET: the two downloads before the loop take the first two, and the
  // rows of failures take the remaining three in order.
  server.enqueue(QStringLiteral("GET"), file,
                 {LoopbackHttpResponse::text(200, QByteArray("%PDF-1.4 bill"), "application/pdf"),
                  LoopbackHttpResponse::empty(200), errorCode(404, "gone_elsewhere", "Moved to archive"),
                  LoopbackHttpResponse::text(401, "no"), errorCode(500, "internal", "Broken")});
  const auto pdf = run(client->downloadGrnAttachment(QStringLiteral("grn_1"), QStringLiteral("att_1"),
                                                     QStringLiteral("bill.pdf")));
  ASSERT_TRUE(pdf.isOk());
  // The file name is the one the caller passed as the third argument, handed back together with
  // the bytes.
  EXPECT_EQ(pdf.value(), (GoodsReceiptAttachmentFile{QByteArray("%PDF-1.4 bill"), QStringLiteral("bill.pdf")}));
  const auto empty = run(client->downloadGrnAttachment(QStringLiteral("grn_1"), QStringLiteral("att_1"),
                                                       QStringLiteral("empty.pdf")));
  // A 200 with no body is a file of zero bytes, not a failure.
  ASSERT_TRUE(empty.isOk());
  EXPECT_TRUE(empty.value().bytes.isEmpty());
  // The status alone picks both kind and text. 404 and 401 have fixed wording, while the 500 has
  // its number put into the message. The text sent with the 404, Moved to archive, does not reach
  // the caller.
  const QList<std::pair<PurchasingErrorKind, QString>> failures = {
      {PurchasingErrorKind::notFound, QStringLiteral("Attachment not found")},
      {PurchasingErrorKind::unauthorized, QStringLiteral("Unauthorized")},
      {PurchasingErrorKind::transient, QStringLiteral("Download failed: HTTP 500")},
  };
  for (const auto &[kind, message] : failures) {
    const auto failed = run(client->downloadGrnAttachment(QStringLiteral("grn_1"), QStringLiteral("att_1"),
                                                          QStringLiteral("bill.pdf")));
    ASSERT_TRUE(failed.isErr()) << message.toStdString();
    EXPECT_EQ(failed.error().kind(), kind);
    EXPECT_EQ(failed.error().message(), message) << "the error body is not read";
  }

  const QString one = QStringLiteral("/api/goods-receipts/grn_1/attachments/att_1");
  // The four answers match the four deletes below in order: two successes of different shape, then
  // the same refusal expressed in two ways.
  server.enqueue(QStringLiteral("DELETE"), one,
                 {LoopbackHttpResponse::text(200, "deleted"), LoopbackHttpResponse::empty(204),
                  LoopbackHttpResponse::json(200, Json{{"ok", false}, {"error", Json{{"code", "grn_finalized"}}}}),
                  errorCode(409, "grn_finalized", "Finalized")});
  // A delete needs no JSON to succeed: plain text under a 200 and an empty 204 both count.
  EXPECT_TRUE(run(client->deleteGrnAttachment(QStringLiteral("grn_1"), QStringLiteral("att_1"))).isOk());
  EXPECT_TRUE(run(client->deleteGrnAttachment(QStringLiteral("grn_1"), QStringLiteral("att_1"))).isOk());
  // The first pass gets a 200 whose body says ok is false, the second a 409. Both have to yield
  // the same code, so a 2xx status alone does not prove that the attachment was deleted.
  for (int i = 0; i < 2; ++i) {
    const auto refused = run(client->deleteGrnAttachment(QStringLiteral("grn_1"), QStringLiteral("att_1")));
    ASSERT_TRUE(refused.isErr());
    EXPECT_EQ(refused.error().code(), QStringLiteral("grn_finalized"));
  }
  // The queued answers are used up by now, so the path gets a standing one. Plain text offers
  // neither code nor message, which leaves the status to build the message from.
  server.route(QStringLiteral("DELETE"), one, LoopbackHttpResponse::text(503, "down"));
  EXPECT_EQ(run(client->deleteGrnAttachment(QStringLiteral("grn_1"), QStringLiteral("att_1"))).error().message(),
            QStringLiteral("Delete failed: HTTP 503"));
}

TEST_F(PurchasingClientWireTest, ADisputeChangeIsSentOnceAndARefusalStaysTransient) {
  const QString path = QStringLiteral("/api/supplier-invoices/sin_1");
  server.enqueue(QStringLiteral("PATCH"), path,
                 {LoopbackHttpResponse::json(200, Json{{"status", "disputed"}, {"changed", true}}),
                  errorCode(409, "invoice_paid", "Paid invoices cannot be disputed"),
                  LoopbackHttpResponse::json(200, Json{{"ok", false}, {"error", Json{{"code", "invoice_paid"}}}}),
                  LoopbackHttpResponse::text(200, "fine"), errorCode(503, "unavailable", "Down")});
  EXPECT_TRUE(run(client->setSupplierInvoiceDisputed(QStringLiteral("sin_1"), true, QString())).isOk())
      << "an answer without data is read whole";
  // The body of the 409 is not decoded here: invoice_paid and its text are lost, and the message
  // only names the status. A caller cannot tell from this error that the invoice was paid.
  const auto refused = run(client->setSupplierInvoiceDisputed(QStringLiteral("sin_1"), true, QString()));
  EXPECT_EQ(refused.error().kind(), PurchasingErrorKind::transient);
  EXPECT_EQ(refused.error().message(), QStringLiteral("HTTP 409"));
  // The same refusal inside a 200 is decoded, so it comes out as validation with its code. Which
  // of the two forms the server uses therefore changes the kind that the caller sees.
  const auto decoded = run(client->setSupplierInvoiceDisputed(QStringLiteral("sin_1"), true, QString()));
  EXPECT_EQ(decoded.error().kind(), PurchasingErrorKind::validation);
  EXPECT_EQ(decoded.error().code(), QStringLiteral("invoice_paid"));
  // Plain text under a 200 is a failure here, unlike for a delete, which accepts it.
  const auto text = run(client->setSupplierInvoiceDisputed(QStringLiteral("sin_1"), true, QString()));
  EXPECT_EQ(text.error().message(), QStringLiteral("Response was not JSON"));
  const auto down = run(client->setSupplierInvoiceDisputed(QStringLiteral("sin_1"), true, QString()));
  EXPECT_EQ(down.error().kind(), PurchasingErrorKind::transient);
  EXPECT_EQ(server.requestCount(QStringLiteral("PATCH"), path), 5) << "a 503 is not tried again";
}

TEST_F(PurchasingClientWireTest, EveryIdGoesOutAsOneSegmentAndAnEmptyOneIsNeverSent) {
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json{{"id", "x"}}); });
  // Sent raw, the slash would split the id into two segments and the question mark would start a
  // query. Escaped, a/b?c becomes a%2Fb%3Fc and stays one segment.
  const QString id = QStringLiteral("a/b?c");
  (void)run(client->getSupplier(id));
  (void)run(client->getPurchaseOrder(id));
  (void)run(client->getGoodsReceipt(id));
  (void)run(client->cancelGoodsReceipt(id));
  (void)run(client->getSupplierInvoice(id));
  (void)run(client->setSupplierInvoiceDisputed(id, true, QString()));
  (void)run(client->listGrnAttachments(id));
  (void)run(client->uploadGrnAttachment(QByteArray("x"), QStringLiteral("image/png"), QStringLiteral("x.png"), id));
  (void)run(client->downloadGrnAttachment(id, id, QStringLiteral("x.png")));
  (void)run(client->deleteGrnAttachment(id, id));
  // In the order of the calls above. Reading an invoice and changing its dispute flag share a
  // path, as do listing and uploading attachments; those pairs differ only in their method.
  const QStringList expected = {
      "/api/suppliers/a%2Fb%3Fc",
      "/api/purchase-orders/a%2Fb%3Fc",
      "/api/goods-receipts/a%2Fb%3Fc",
      "/api/goods-receipts/a%2Fb%3Fc/cancel",
      "/api/supplier-invoices/a%2Fb%3Fc",
      "/api/supplier-invoices/a%2Fb%3Fc",
      "/api/goods-receipts/a%2Fb%3Fc/attachments",
      "/api/goods-receipts/a%2Fb%3Fc/attachments",
      "/api/goods-receipts/a%2Fb%3Fc/attachments/a%2Fb%3Fc/file",
      "/api/goods-receipts/a%2Fb%3Fc/attachments/a%2Fb%3Fc",
  };
  QStringList sent;
  for (const LoopbackHttpRequest &request : server.requests()) {
    // The recorded path keeps its percent escapes. Decoded, the slash of the id could not be told
    // from a separator.
    sent.append(request.path);
    // A question mark that slipped through unescaped would show up here, as the rest of the id
    // moved into the query.
    EXPECT_TRUE(request.rawQuery.isEmpty()) << request.target.toStdString();
  }
  EXPECT_EQ(sent, expected);

  const int before = server.requestCount();
  // Escaping does not help with these. Dots are legal in a path, and a segment of one or two dots
  // is resolved away, so suppliers/.. would point at the parent path. An empty id would leave no
  // segment at all. They have to be refused before a request is built.
  for (const QString &bad : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
    EXPECT_TRUE(run(client->getSupplier(bad)).isErr());
    EXPECT_TRUE(run(client->cancelGoodsReceipt(bad)).isErr());
    EXPECT_TRUE(run(client->setSupplierInvoiceDisputed(bad, true, QString())).isErr());
    EXPECT_TRUE(run(client->deleteGrnAttachment(QStringLiteral("grn_1"), bad)).isErr());
  }
  EXPECT_EQ(run(client->getGoodsReceipt(QString())).error().kind(), PurchasingErrorKind::validation);
  // None of the 3 × 4 + 1 = 13 refused calls reached the server.
  EXPECT_EQ(server.requestCount(), before);
}

TEST_F(PurchasingClientWireTest, ACancelAnsweredAfterTheReceiveTimeOutIsSentOnce) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/goods-receipts/grn_1/cancel"), LoopbackHttpResponse::stalled());
  // The helper waits until the server has the request and then moves the fake clock past each
  // timer that falls due, so the receive time-out passes without a real wait.
  const auto cancelled = runPastTimeouts(client->cancelGoodsReceipt(QStringLiteral("grn_1")));
  ASSERT_TRUE(cancelled.isErr());
  // Transient says only that no answer came; whether the receipt was cancelled stays open for the
  // caller.
  EXPECT_EQ(cancelled.error().kind(), PurchasingErrorKind::transient);
  // Gives a repeated request a moment to arrive. Counting at once could pass merely because the
  // repeat was still on its way.
  processEventsUntil([&] { return server.requestCount() > 1; }, 50);
  EXPECT_EQ(server.requestCount(), 1) << "the server may have cancelled it: never sent again";
}

}  // namespace tavro::purchasing_client_wire_test
