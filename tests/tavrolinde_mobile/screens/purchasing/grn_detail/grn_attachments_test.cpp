// A stock receipt's attachments against a loopback server: a picked file uploaded as multipart, the list
// at its limit of 5, a file opened and saved under one safe name, an empty download, the delete question,
// no workspace; the sizes as shown; and the phone hand-off: its client's readers, the panel's 4-second polls
// on the fake timers, a staged photo taken over and cleared, one refused until it stalls, one mint for two
// quick presses.
#include "tavrolinde_mobile/src/net/receipt_handoff_client.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_attachments_section_p.h"
#include "tavrolinde_mobile/src/state/grn_actions.h"
#include "tavrolinde_mobile/src/widgets/receipt_phone_handoff_panel.h"
#include "tests/support/multipart_parts.h"
#include "tests/tavrolinde_mobile/screens/purchasing/grn_detail/grn_detail_rig.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <chrono>

namespace tavro::grn_detail_test {

// The receipt id and the creation time are fixed, so each row belongs to the receipt that the
// fixture opens and rows differ just by what a test passes in.
Json attachment(const char *id, const char *name, const char *type, qint64 size) {
  return Json{{"id", id}, {"grn_id", "grn_1"}, {"filename", name}, {"content_type", type}, {"size_bytes", size}, {"created_at", 1'797'000'000}};
}

// Holds one section on receipt grn_1 over a loopback server. A test routes its extra answers,
// calls open with the rows the list should return, then works through widget names and the
// server's request log.
class GrnAttachmentsTest : public ::testing::Test {
 protected:
  // The options pass through to the rig, which lets a derived fixture start the same tests in
  // another connection state.
  explicit GrnAttachmentsTest(GrnRigOptions options = {}) : rig(std::move(options)) {}
  GrnAttachmentsSection *open(const Json &items) {
    // Routed before the section is built, so that its first list read finds this answer.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1/attachments"), dataAnswer(Json{{"items", items}}));
    section = rig.show([&](QWidget *parent) { return new GrnAttachmentsSection(*rig.container, QStringLiteral("grn_1"), parent); });
    // A missing loading mark means that the read has ended, whether with rows, with none or with
    // an error; the settle after it gives the result time to be drawn.
    rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-attachments-loading")) == nullptr; });
    rig.settle(30);
    return section;
  }
  // The count covers the whole test, the first load included, so a reload is proved by comparing
  // with a count taken earlier.
  int listReads() { return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1/attachments")); }

  GrnDetailRig rig;
  // Points at the widget that the rig shows; it is null until open has run.
  GrnAttachmentsSection *section = nullptr;
};

TEST(GrnAttachmentSize, ReadsInBytesKilobytesAndMegabytes) {
  struct Case {
    qint64 bytes;
    const char *en;
  };
  for (const Case &c : {Case{0, "0 B"}, Case{1023, "1,023 B"}, Case{1024, "1.0 KB"}, Case{1'048'575, "1,024.0 KB"},
                        Case{1'048'576, "1.0 MB"}, Case{1'572'864, "1.5 MB"}}) {
    EXPECT_EQ(grnAttachmentSize(c.bytes, false), QString::fromLatin1(c.en)) << c.bytes;
  }
  // In Bengali the digits change but the unit stays in Latin letters: 1,572,864 / 1,048,576 = 1.5.
  EXPECT_EQ(grnAttachmentSize(1'572'864, true), QStringLiteral("১.৫ MB"));
}

TEST_F(GrnAttachmentsTest, APickedFileGoesUpAsTheFilePartAndTheListReloads) {
  // The directory is removed when the test ends, so the picked file is still on disk while the
  // upload reads it.
  QTemporaryDir files;
  const QString path = QDir(files.path()).filePath(QStringLiteral("challan-14.png"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The length is given outright: the escape is one byte and "PNG-bytes" is nine, which makes the
  // ten that the uploaded part is compared with below.
  file.write(QByteArray("\x89PNG-bytes", 10));
  // Closing flushes the bytes to disk before the section opens the file by its path.
  file.close();
  // The picker's answer is queued ahead of the press, because the press is what asks for it.
  rig.dialogs->queueFile(path);
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/goods-receipts/grn_1/attachments"),
                   dataAnswer(attachment("gra_1", "challan-14.png", "image/png", 10)));
  open(Json::array());
  EXPECT_NE(rig.visible(QStringLiteral("grn-attachments-empty")), nullptr);
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-attachments-title")), QStringLiteral("Receipt photos & documents (0/5)"));
  // Taken after the first load and before the press, so that a higher count later can come just
  // from the reload.
  const int before = listReads();
  rig.click(QStringLiteral("grn-add-attachment"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snack() == QLatin1String("Attachment added"); }));
  const QList<test::LoopbackHttpRequest> uploads = rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/goods-receipts/grn_1/attachments"));
  ASSERT_EQ(uploads.size(), 1);
  const QList<test::FormPart> parts = test::formParts(uploads[0]);
  // One part means that the file travels alone, with no extra form fields beside it.
  ASSERT_EQ(parts.size(), 1);
  EXPECT_EQ(parts[0].name, QStringLiteral("file"));
  EXPECT_EQ(parts[0].fileName, QStringLiteral("challan-14.png"));
  // The test hands over a path and no type, so the type in the part is worked out on the app's
  // side.
  EXPECT_EQ(parts[0].contentType, QByteArray("image/png"));
  EXPECT_EQ(parts[0].data, QByteArray("\x89PNG-bytes", 10));
  // The message and the reload are separate steps, so the second read is waited for and not
  // expected to be there already.
  EXPECT_TRUE(rig.settleUntil([&] { return listReads() > before; })) << "the list reloads after an upload";
}

TEST_F(GrnAttachmentsTest, FiveAttachmentsFillTheReceipt) {
  Json items = Json::array();
  // The temporary string behind c_str lives to the end of the statement, and the Json has copied
  // the id by then.
  for (int i = 1; i <= 5; ++i) items.push_back(attachment(("gra_" + std::to_string(i)).c_str(), "scan.pdf", "application/pdf", 2048));
  open(items);
  EXPECT_EQ(section->count(), 5);
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-attachments-title")), QStringLiteral("Receipt photos & documents (5/5)"));
  // The add button stays on show at the limit but cannot be pressed, while the hand-off panel
  // below is hidden altogether.
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("grn-add-attachment"))->isEnabled());
  EXPECT_EQ(rig.visible(QStringLiteral("receipt-phone-handoff-panel")), nullptr);
  // With the panel hidden there is no press that leads here, so the handler is called directly.
  // This covers a photo that arrives once the receipt is full: the handler checks the limit itself
  // and does not rely on the panel being out of sight.
  const bool taken = test::awaitTask(section->onHandoffPhoto(ReceiptHandoffCapture{QByteArray("jpg"), QStringLiteral("receipt-x.jpg"),
                                                                                   QStringLiteral("image/jpeg")}));
  // False tells the caller that the photo was not taken over, which the panel treats as a refusal
  // and not as a reason to clear it.
  EXPECT_FALSE(taken);
  EXPECT_EQ(rig.snack(), QStringLiteral("A receipt can have at most 5 attachments"));
  // The limit is checked before anything is sent, so the server sees no upload.
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/goods-receipts/grn_1/attachments")), 0);
  EXPECT_NE(rig.visible(QStringLiteral("grn-attachment-icon-pdf")), nullptr);
}

// The fifth attachment hides the phone hand-off and ends its session: nothing keeps polling unseen.
TEST_F(GrnAttachmentsTest, TheFifthAttachmentEndsThePhoneSessionItHides) {
  // The clock counts microseconds and the server's expiry is in seconds, hence the division; 600
  // more gives the session ten minutes on the rig's clock.
  const qint64 expires = rig.clock.nowMicros() / 1'000'000 + 600;
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/mint"),
                   dataAnswer(Json{{"token", "secret-token"}, {"capture_url", "https://c.example/cap"}, {"expires_at", expires}}));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/revoke"), dataAnswer(Json::object()));
  Json items = Json::array();
  // Four rows leave one place free, so the hand-off panel is still offered.
  for (int i = 1; i <= 4; ++i) items.push_back(attachment(("gra_" + std::to_string(i)).c_str(), "scan.pdf", "application/pdf", 2048));
  open(items);
  rig.click(QStringLiteral("receipt-phone-handoff-mint"));
  // The pointer is kept from here because the panel is looked at again once it is hidden, when a
  // search among visible widgets no longer finds it.
  auto *panel = rig.find<ReceiptPhoneHandoffPanel>(QStringLiteral("receipt-phone-handoff-panel"));
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(rig.settleUntil([&] { return panel->isActive(); }));
  items.push_back(attachment("gra_5", "scan.pdf", "application/pdf", 2048));
  // The new answer replaces the four-row list for later reads; the section learns of it with the
  // bump below.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1/attachments"), dataAnswer(Json{{"items", items}}));
  // Stands in for a change made elsewhere: the bump makes the open section read its list again
  // without a press.
  bumpGoodsReceiptAttachments(*rig.container);
  ASSERT_TRUE(rig.settleUntil([&] { return section->count() == 5; }));
  EXPECT_EQ(rig.visible(QStringLiteral("receipt-phone-handoff-panel")), nullptr);
  // The panel is hidden and not destroyed, so its session has to be ended on purpose; hiding alone
  // would leave it active.
  EXPECT_TRUE(rig.settleUntil([&] { return !panel->isActive(); })) << "the hidden panel still holds its session";
  // One revoke reaches the server, so the session is closed there as well as in the panel.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/revoke")) == 1; }));
}

TEST_F(GrnAttachmentsTest, OpeningSavesTheBytesUnderOneSafeName) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1/attachments/gra_1/file"),
                   LoopbackHttpResponse::text(200, QByteArray("%PDF-1.4 challan"), QByteArray("application/pdf")));
  // A successful answer with no body, which is a different case from a failed download.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1/attachments/gra_2/file"), LoopbackHttpResponse::empty(200));
  // The first name holds path separators and a parent step. If it were offered unchanged, the save
  // could land in another directory.
  open(Json::array({attachment("gra_1", "a/../b.pdf", "application/pdf", 16), attachment("gra_2", "empty.jpg", "image/jpeg", 0)}));
  EXPECT_NE(rig.visible(QStringLiteral("grn-attachment-icon-image")), nullptr);
  rig.click(QStringLiteral("grn-attachment-open-gra_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.dialogs->lastOfferedName().isEmpty(); }));
  // Without a slash the name is a single file name, and the ending check after it shows that the
  // readable tail and the extension survive.
  EXPECT_FALSE(rig.dialogs->lastOfferedName().contains(QLatin1Char('/')));
  EXPECT_TRUE(rig.dialogs->lastOfferedName().endsWith(QLatin1String("b.pdf")));
  // The name is offered before the bytes are written, so the write gets its own wait.
  rig.settleUntil([&] { return !rig.dialogs->savedBytes().isEmpty(); });
  EXPECT_EQ(rig.dialogs->savedBytes(), QByteArray("%PDF-1.4 challan"));

  rig.click(QStringLiteral("grn-attachment-open-gra_2"));
  // An empty body ends in a message in place of a saved file, and the row has to come back to its
  // normal buttons so that the user can try again.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snack() == QLatin1String("File was empty"); }));
  EXPECT_NE(rig.visible(QStringLiteral("grn-attachment-open-gra_2")), nullptr) << "its buttons are back";
}

TEST_F(GrnAttachmentsTest, DeletingAsksByNameFirst) {
  rig.server.route(QStringLiteral("DELETE"), QStringLiteral("/api/goods-receipts/grn_1/attachments/gra_1"), dataAnswer(Json{{"deleted", true}}));
  open(Json::array({attachment("gra_1", "challan.jpg", "image/jpeg", 4096)}));
  rig.click(QStringLiteral("grn-attachment-delete-gra_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-attachment-delete-confirm")) != nullptr; }));
  // The question quotes the file name, so the user can tell which of several rows is about to go.
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-question-text")), QStringLiteral("\"challan.jpg\" will be permanently removed."));
  rig.click(QStringLiteral("grn-attachment-delete-cancel"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-attachment-delete-confirm")) == nullptr; }));
  // A request sent by mistake would arrive a little later, so the test waits a short while for one
  // and expects the wait to run out.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("DELETE"), QStringLiteral("/api/goods-receipts/grn_1/attachments/gra_1")) > 0; }, 60))
      << "Cancel sent a delete";
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("DELETE"), QStringLiteral("/api/goods-receipts/grn_1/attachments/gra_1")), 0);
  // Asked afresh after the cancel, which shows that a cancelled question leaves the row usable.
  rig.click(QStringLiteral("grn-attachment-delete-gra_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-attachment-delete-confirm")) != nullptr; }));
  rig.click(QStringLiteral("grn-attachment-delete-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snack() == QLatin1String("Attachment deleted"); }));
  // Exactly one delete over both rounds: the cancelled question added none and the confirmed one
  // was not sent twice.
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("DELETE"), QStringLiteral("/api/goods-receipts/grn_1/attachments/gra_1")), 1);
}

class GrnAttachmentsOfflineTest : public GrnAttachmentsTest {
 protected:
  // The changed rig options are the sole difference from the parent fixture; the test below shows
  // them as a rig with no workspace.
  GrnAttachmentsOfflineTest() : GrnAttachmentsTest(GrnRigOptions{true, false}) {}
};

TEST_F(GrnAttachmentsOfflineTest, WithoutAWorkspaceNothingIsAskedAndAddSaysWhy) {
  // The list is still routed here, so the absence of requests comes from the app holding back and
  // not from a missing answer.
  open(Json::array());
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-attachments-error-text")), QStringLiteral("No workspace — connect to load attachments"));
  rig.click(QStringLiteral("grn-add-attachment"));
  EXPECT_EQ(rig.snack(), QStringLiteral("Offline — attachments need a connection"));
  // Covers the list read as well as the upload: neither opening nor pressing add reached the
  // server.
  EXPECT_TRUE(rig.server.requests().isEmpty());
}

// --- The phone hand-off ------------------------------------------------------------------------------------

TEST(ReceiptHandoffWire, ReadsTheServersAnswersStrictly) {
  const std::optional<ReceiptHandoffSession> session =
      ReceiptHandoffSession::fromJson(Json{{"token", "tok"}, {"capture_url", "https://c.example/cap"}, {"expires_at", 1700}});
  ASSERT_TRUE(session.has_value());
  // The answer carries no photo limit, so 5 is the reader's own default.
  EXPECT_EQ(session->maxPhotos, 5);
  // The same number as a string is refused, not converted.
  EXPECT_FALSE(ReceiptHandoffSession::fromJson(Json{{"token", "tok"}, {"capture_url", "u"}, {"expires_at", "1700"}}).has_value());
  const ReceiptHandoffReadback readback = ReceiptHandoffReadback::fromJson(
      Json{{"photos", Json::array({Json{{"id", "ph1"}, {"content_type", "image/png"}, {"bytes", 10}, {"uploaded_at", 5}},
                                   Json{{"id", "ph2"}, {"content_type", "image/jpeg"}, {"bytes", 10.5}, {"uploaded_at", 5}}})},
           {"session", {{"live", "true"}, {"expires_at", 1800}}}});
  ASSERT_EQ(readback.photos.size(), 1) << "a fractional size is not a staged photo";
  EXPECT_EQ(readback.photos[0].filename(), QStringLiteral("receipt-ph1.png"));
  EXPECT_FALSE(readback.live) << "only the boolean true is live";
  EXPECT_EQ(readback.expiresAt, 1800);
  // Only the exact lower-case "image/png" gives a .png name here. Another image type, and even
  // "IMAGE/PNG", falls back to .jpg.
  EXPECT_EQ((StagedReceiptPhoto{QStringLiteral("x"), QStringLiteral("image/heic")}).filename(), QStringLiteral("receipt-x.jpg"));
  EXPECT_EQ((StagedReceiptPhoto{QStringLiteral("x"), QStringLiteral("IMAGE/PNG")}).filename(), QStringLiteral("receipt-x.jpg"));
}

TEST(ReceiptHandoffWire, TheCaptureLinkCarriesTheToken) {
  // A t parameter already in the link is replaced and not repeated, so the page cannot pick up the
  // old token; the other parameters stay as they were.
  EXPECT_EQ(buildHandoffCaptureUrl(QStringLiteral("https://c.example/cap?lang=bn&t=old"), QStringLiteral("new")),
            QStringLiteral("https://c.example/cap?lang=bn&t=new"));
  // A token's "+", "/", "=" and "&" reach the phone's page as themselves, not as a space or a second parameter.
  const QString link = buildHandoffCaptureUrl(QStringLiteral("https://c.example/cap?note=a+b%2Bc"), QStringLiteral("Ab+/c=d&e"));
  // The token is percent-encoded, but the existing query is left byte for byte: "a+b%2Bc" is
  // neither decoded nor encoded a second time.
  EXPECT_EQ(link, QStringLiteral("https://c.example/cap?note=a+b%2Bc&t=Ab%2B%2Fc%3Dd%26e"));
  EXPECT_EQ(QUrlQuery(QUrl(link)).queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded), QStringLiteral("Ab+/c=d&e"));
  // The link need not be a full address with a scheme. The joining character depends on whether a
  // query is already there: "?" here, "&" in the next case.
  EXPECT_EQ(buildHandoffCaptureUrl(QStringLiteral("c.example/cap"), QStringLiteral("tok")), QStringLiteral("c.example/cap?t=tok"));
  EXPECT_EQ(buildHandoffCaptureUrl(QStringLiteral("c.example/cap?x=1"), QStringLiteral("tok")), QStringLiteral("c.example/cap?x=1&t=tok"));
  // 10,000 seconds would be 166:40, but the display stops at 120 minutes.
  EXPECT_EQ(receiptHandoffCountdown(10'000, 0), QStringLiteral("120:00"));
  // An expiry that has already passed shows zero and not a negative time.
  EXPECT_EQ(receiptHandoffCountdown(100, 200), QStringLiteral("00:00"));
  // 125 seconds is 2 x 60 + 5, with both parts padded to two digits.
  EXPECT_EQ(receiptHandoffCountdown(125, 0), QStringLiteral("02:05"));
}

// Drives the hand-off panel alone, without the attachments section. The test's own callbacks
// record what the panel hands over and when it turns active, and time moves when a test calls
// poll.
class ReceiptHandoffPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const qint64 expires = rig.clock.nowMicros() / 1'000'000 + 600;
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/mint"),
                     dataAnswer(Json{{"token", "secret-token"}, {"capture_url", "https://c.example/cap"}, {"expires_at", expires}}));
    // This answer does not change after a delete, so ph1 is still listed on later polls. The tests
    // need that to show how the panel remembers a photo it has already dealt with.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/receipt-handoff/staging/rcpt_1/photos"),
                     dataAnswer(Json{{"photos", Json::array({Json{{"id", "ph1"}, {"content_type", "image/jpeg"}, {"bytes", 4}, {"uploaded_at", 1}}})},
                                     {"session", {{"live", true}, {"expires_at", expires}}}}));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/receipt-handoff/staging/rcpt_1/photos/ph1/object"),
                     LoopbackHttpResponse::text(200, QByteArray("JPEG"), QByteArray("image/jpeg")));
    rig.server.route(QStringLiteral("DELETE"), QStringLiteral("/api/receipt-handoff/staging/rcpt_1/photos/ph1"), dataAnswer(Json::object()));
  }
  // The answer is what the capture callback returns for each photo: true means taken over, false
  // means refused. It is fixed for the whole test.
  ReceiptPhoneHandoffPanel *open(bool answer) {
    ReceiptPhoneHandoffPanel::Config config;
    config.draftId = QStringLiteral("rcpt_1");
    config.idleHint = QStringLiteral("Scan a QR");
    // The body has no suspension point, so it runs to its end within the call and its captures are
    // not used after the call returns.
    config.onCapture = [this, answer](ReceiptHandoffCapture capture) -> QCoro::Task<bool> {
      captures.append(capture);
      co_return answer;
    };
    config.onActiveChanged = [this](bool active) { activeChanges.append(active); };
    // The panel starts idle; no session exists until a test presses the mint button.
    panel = rig.show([&](QWidget *parent) { return new ReceiptPhoneHandoffPanel(*rig.container, config, parent); });
    return panel;
  }
  // One round of the panel's polling: it moves the fake timers by the 4-second interval, waits for
  // the list read to arrive, then leaves time for the download, the callback and the clearing
  // delete that may follow it.
  void poll() {
    const int before = reads();
    rig.timers.advance(std::chrono::seconds(4));
    rig.settleUntil([&] { return reads() > before; });
    rig.settle(60);
  }
  // Counts reads of the staged list; downloads of the photo itself go to a longer path.
  int reads() { return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/receipt-handoff/staging/rcpt_1/photos")); }

  GrnDetailRig rig;
  ReceiptPhoneHandoffPanel *panel = nullptr;
  QList<ReceiptHandoffCapture> captures;
  QList<bool> activeChanges;
};

TEST_F(ReceiptHandoffPanelTest, TwoQuickStartsMintOneSessionWhoseQrCarriesTheToken) {
  open(true);
  rig.click(QStringLiteral("receipt-phone-handoff-mint"));
  // Sent straight to the button with no wait between, so it lands while the first mint may still
  // be on its way. One mint request in total shows that the second press is ignored.
  QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("receipt-phone-handoff-mint")), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return panel->isActive(); }));
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/receipt-handoff/mint")), 1);
  // The QR holds the capture link with the minted token added, so the phone needs nothing else.
  EXPECT_EQ(panel->session()->qrPayload(), QStringLiteral("https://c.example/cap?t=secret-token"));
  EXPECT_EQ(activeChanges, QList<bool>{true});
  EXPECT_NE(rig.visible(QStringLiteral("receipt-phone-handoff-qr")), nullptr);
  // The fake timers have not been moved, so a read seen here would have been made at the start of
  // the session and not by the poll.
  EXPECT_FALSE(rig.settleUntil([&] { return reads() > 0; }, 60)) << "a read before the first 4 seconds";
  EXPECT_EQ(reads(), 0) << "nothing is read before the first 4 seconds";
}

TEST_F(ReceiptHandoffPanelTest, AStagedPhotoIsHandedOverAndClearedOnce) {
  open(true);
  rig.click(QStringLiteral("receipt-phone-handoff-mint"));
  ASSERT_TRUE(rig.settleUntil([&] { return panel->isActive(); }));
  poll();
  ASSERT_TRUE(rig.settleUntil([&] { return panel->received() == 1; }));
  // Asserted, not just expected, because the lines below index into the list.
  ASSERT_EQ(captures.size(), 1);
  EXPECT_EQ(captures[0].bytes, QByteArray("JPEG"));
  EXPECT_EQ(captures[0].fileName, QStringLiteral("receipt-ph1.jpg"));
  EXPECT_EQ(captures[0].contentType, QStringLiteral("image/jpeg"));
  // The clearing delete follows the accepted capture, so it is waited for by itself.
  EXPECT_TRUE(rig.settleUntil([&] {
    return rig.server.requestCount(QStringLiteral("DELETE"), QStringLiteral("/api/receipt-handoff/staging/rcpt_1/photos/ph1")) == 1;
  }));
  // Still staged on the next poll (the clear may have failed): never offered twice.
  poll();
  EXPECT_EQ(captures.size(), 1);
  EXPECT_EQ(rig.textOf(QStringLiteral("receipt-phone-handoff-received")), QStringLiteral("1 received from the phone"));
}

TEST_F(ReceiptHandoffPanelTest, APhotoRefusedThreeTimesStalls) {
  open(false);
  rig.click(QStringLiteral("receipt-phone-handoff-mint"));
  ASSERT_TRUE(rig.settleUntil([&] { return panel->isActive(); }));
  // Each round downloads and offers the same photo again, since a refusal leaves it staged. The
  // third refusal is the last try.
  for (int i = 0; i < 3; ++i) poll();
  ASSERT_TRUE(rig.settleUntil([&] { return panel->stalledCount() == 1; }));
  EXPECT_EQ(captures.size(), 3);
  poll();
  EXPECT_EQ(captures.size(), 3) << "a stalled photo is no longer offered";
  // A refused photo is never cleared from the server, so it is given up on this side without being
  // lost.
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("DELETE"), QStringLiteral("/api/receipt-handoff/staging/rcpt_1/photos/ph1")), 0);
  EXPECT_NE(rig.visible(QStringLiteral("receipt-phone-handoff-stalled")), nullptr);
}

TEST_F(ReceiptHandoffPanelTest, ASessionTheServerClosedEndsThePanel) {
  open(true);
  rig.click(QStringLiteral("receipt-phone-handoff-mint"));
  ASSERT_TRUE(rig.settleUntil([&] { return panel->isActive(); }));
  // Routed once the session is live, so the next poll is the first to hear that it has ended. The
  // answer has no expiry, and the panel must act on the live flag alone.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/receipt-handoff/staging/rcpt_1/photos"),
                   dataAnswer(Json{{"photos", Json::array()}, {"session", {{"live", false}}}}));
  poll();
  ASSERT_TRUE(rig.settleUntil([&] { return !panel->isActive(); }));
  // One change each way: ending the session reports false a single time, which is what an owner of
  // the panel relies on.
  EXPECT_EQ(activeChanges, (QList<bool>{true, false}));
  // The start button is back, so a new session can be opened from the same panel.
  EXPECT_NE(rig.visible(QStringLiteral("receipt-phone-handoff-mint")), nullptr);
}

}  // namespace tavro::grn_detail_test
