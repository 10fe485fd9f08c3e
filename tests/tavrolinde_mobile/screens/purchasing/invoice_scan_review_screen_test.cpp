// The invoice scan screen against a loopback server as the cloud API, with the fake clock and timers for
// the 3 s poll and its 90 s limit, a real database file and real widgets offscreen: staging sheets into the
// tray, the upload with its supplier, the extraction poll into rows, the manual mode after a failed read,
// offline and refused uploads, the confirm body as the server reads it with its outcomes, the line card's
// labels and notices, Enter travel across the cards, and the branch picker.
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_field_travel.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_line_card_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_meta_card_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_screen_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "platform/secure_store.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/multipart_parts.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QApplication>
#include <QBuffer>
#include <QInputMethodEvent>
#include <QTimeZone>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro::invoice_scan_review_screen_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

LoopbackHttpResponse ok(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }
// The error object is passed through unchanged, so a test chooses both the code the screen acts on
// and the message it shows.
LoopbackHttpResponse refused(int status, const Json &error) { return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", error}}); }

QByteArray pngBytes() {
  QImage image(60, 80, QImage::Format_RGB32);
  image.fill(QColor(240, 236, 220));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The worked line: 3 packs of 10 at 125.50 with 1 free pack, matched to a strip of 10.
Json workedLine() {
  // Traced through the fold: 3 packs of 10 are 30 pieces and the free pack adds 10, so 40 go into
  // stock. The cost of 376.50 over 40 pieces is 9.4125 each, kept as 941 minor units. 40 times
  // 9.41 is 376.40, which leaves 0.10 over.
  const Json candidate{{"product_id", "prd_napa"}, {"name", "Napa 500mg"}, {"confidence", 0.876}, {"pack_size", 10}, {"dosage_form", "tablet"}};
  // The line has no expiry, which a pharmacy row needs before it can be confirmed. Tests that
  // confirm add one first.
  return Json{{"name", "NAPA 500MG TAB"}, {"pack", "10's"}, {"qty", 3}, {"unit_price_minor", 12550}, {"bonus_qty", 1},
              {"batch_no", "NP-1"}, {"match", {{"best", candidate}, {"candidates", Json::array({candidate})}, {"preselect", true}, {"margin", 0.4}}}};
}

Json detail(const char *status, const Json &lines, Json extra = Json::object()) {
  Json scan{{"id", "isc_1"}, {"status", status}, {"lines", lines}};
  // Extra keys are laid over the top level of the scan, so a test can add an invoice number or a
  // header, or replace one of the three base keys.
  for (auto it = extra.begin(); it != extra.end(); ++it) scan[it.key()] = it.value();
  return scan;
}

// Builds the screen's world in the order a scan needs it: pages to navigate to, then routes for
// the branches, the upload, the start of the reading, the poll and the confirm. A test changes the
// field named reading or adds a route to steer one step, and leaves the others at their success
// replies.
class InvoiceScanScreenTest : public ::testing::Test {
 protected:
  // The initializers rely on the member order: the store folder and the dialogs must exist before
  // the rig, whose options take both.
  explicit InvoiceScanScreenTest(BusinessVertical vertical = BusinessVertical::virarozi, std::vector<Override> extra = {})
      : dialogs(std::make_shared<test::FakeMediaDialogs>()), rig(options(vertical, dialogs, storeFolder.path(), std::move(extra))) {
    std::vector<Route> routes;
    // The receipt pattern is needed by the confirm tests, which end on a receipt's page.
    for (const char *pattern : {"/home/purchasing", "/home/purchasing/invoice-scans", "/home/purchasing/invoice-scans/new",
                                "/home/purchasing/receipts/:id"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    // This replaces the rig's own router, so it must happen before a screen is opened with the
    // router's pointer.
    rig.router = std::make_unique<Router>(*rig.container, routes, RouteRedirect{});
    // The list goes under the scan page, giving the stack a depth that can tell a replaced page
    // from a pushed one.
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.router->push(QStringLiteral("/home/purchasing/invoice-scans/new"));
    // The inactive branch comes first on purpose: a picker that simply took the first entry would
    // preselect it, and one that did not filter would list three.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                     ok(Json{{"items", Json::array({Json{{"id", "brn_old"}, {"name", "Old Branch"}, {"is_active", false}},
                                                    Json{{"id", "brn_main"}, {"name", "Main Branch"}, {"is_default", true}},
                                                    Json{{"id", "brn_two"}, {"name", "Second Branch"}}})},
                             {"has_more", false}}));
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans"), ok(Json{{"id", "isc_1"}}));
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/extract"), ok(Json{{"id", "isc_1"}, {"status", "extracting"}}));
    // The handler reads the field at the time of the request, so a test can change the reply
    // between two polls or two sheets without registering the route again.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans/isc_1"), [this](const LoopbackHttpRequest &) { return ok(reading); });
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/confirm"), ok(Json{{"goods_receipt_id", "grn_77"}}));
  }
  // Static because it runs while the fixture is still being constructed. It may use its arguments
  // but no member.
  static RigOptions options(BusinessVertical vertical, std::shared_ptr<test::FakeMediaDialogs> dialogs, const QString &storeFolder,
                            std::vector<Override> extra) {
    RigOptions options;
    options.vertical = vertical;
    // The overrides of a derived fixture go in first and the shared ones are appended, so the
    // vector must be moved before the pushes below.
    options.extra = std::move(extra);
    // Each test keeps its typing in a store of its own: the scans of every test share their ids.
    options.extra.push_back(overrideWithValue(secureStoreProvider, std::make_shared<SecureStore>(storeFolder)));
    options.extra.push_back(overrideWithValue(mediaDialogsProvider, std::shared_ptr<MediaDialogs>(dialogs)));
    return options;
  }

  // Without an id the page starts at the tray, with one it loads that scan. The wait covers the
  // branch request, and the settling after it lets the reply reach the picker.
  InvoiceScanReviewScreen *open(std::optional<QString> id = std::nullopt) {
    screen = rig.show([&](QWidget *parent) { return new InvoiceScanReviewScreen(*rig.container, rig.router.get(), id, parent); });
    rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/branches")) > 0; });
    rig.settle();
    return screen;
  }
  StagedInvoiceSheet sheet(QByteArray bytes = pngBytes()) {
    // The counter gives each sheet its own key, which the tray uses in the names of its buttons.
    // Two sheets with equal bytes can thus still be told apart.
    return StagedInvoiceSheet{QStringLiteral("sheet_t") + QString::number(++made), std::move(bytes), QStringLiteral("page.png"), QStringLiteral("image/png")};
  }
  // Starts the scan of the head sheet and lets the poll run on fake time until the review shows. Time moves
  // only while the screen waits between fetches, never while a request is out (its time limit runs on the
  // same clock).
  void scanToReview(std::chrono::seconds limit = std::chrono::seconds(120)) {
    const QString scanPath = QStringLiteral("/api/invoice-scans/isc_1");
    // Counted before the click, so that a second scan in the same test waits for its own extract
    // request and is not satisfied by the first one.
    const int extracts = rig.server.requestCount(QStringLiteral("POST"), scanPath + QStringLiteral("/extract"));
    rig.click(QStringLiteral("invoice-scan-start"));
    // Also stops when the phase has already left extracting, as it does when the upload or the
    // extract call is refused. Otherwise this would wait for a request that never comes.
    rig.settleUntil([&] {
      return screen->phase() != InvoiceScanPhase::extracting ||
             rig.server.requestCount(QStringLiteral("POST"), scanPath + QStringLiteral("/extract")) > extracts;
    });
    rig.settle(50);
    // Each round is one poll interval. The bound of 120 fake seconds lies beyond the screen's 90,
    // so the screen's own limit gets to act, while a screen that never stops still ends the loop.
    for (std::chrono::seconds waited{0}; waited < limit && screen->phase() == InvoiceScanPhase::extracting; waited += std::chrono::seconds(3)) {
      // The count is taken before the clock moves, because the poll may go out as soon as the
      // timer fires.
      const int gets = rig.server.requestCount(QStringLiteral("GET"), scanPath);
      rig.timers.advance(std::chrono::seconds(3));
      // Waits in real time for the request that the fake clock set off, then the short settling
      // lets its answer in before time moves again.
      rig.settleUntil([&] { return screen->phase() != InvoiceScanPhase::extracting || rig.server.requestCount(QStringLiteral("GET"), scanPath) > gets; });
      rig.settle(30);
    }
    rig.settleUntil([&] { return screen->phase() != InvoiceScanPhase::extracting; });
    rig.settle();
  }
  // False covers a widget that is absent or hidden as well as one that is disabled. A test that
  // must tell these apart has to look the widget up itself.
  bool enabled(const QString &name) const {
    auto *widget = rig.visible(name);
    return widget && widget->isEnabled();
  }

  QTemporaryDir storeFolder;
  std::shared_ptr<test::FakeMediaDialogs> dialogs;
  ReceivingRig rig;
  InvoiceScanReviewScreen *screen = nullptr;
  // A finished reading with one matched line is the default, so tests about later steps need no
  // setup for the poll.
  Json reading = detail("extracted", Json::array({workedLine()}));
  int made = 0;
};

// The phone hand-off keeps its own key, by which its frame is drawn (read from the render), and its hint
// in either language.
TEST_F(InvoiceScanScreenTest, ThePhoneHandOffShowsItsFrameAndItsHint) {
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    screen = rig.show([&](QWidget *parent) { return new InvoiceScanReviewScreen(*rig.container, rig.router.get(), std::nullopt, parent); },
                      {}, bengali);
    rig.settle();
    auto *panel = rig.visible<QFrame>(QStringLiteral("receipt-phone-handoff-panel"));
    ASSERT_NE(panel, nullptr);
    const QImage shot = panel->grab().toImage();
    const QColor border = ViraroziColors::of(panel).get(ColorToken::border);
    // The sample lies at the middle of the left edge, away from the corners, where rounding would
    // blend the frame with what is behind it.
    const QColor edge = shot.pixelColor(0, shot.height() / 2);
    // The three channel differences are added up and may reach 24 together, which leaves room for
    // a blended pixel but not for a missing frame.
    EXPECT_LE(std::abs(edge.red() - border.red()) + std::abs(edge.green() - border.green()) + std::abs(edge.blue() - border.blue()), 24)
        << "the frame's left edge is " << edge.name().toStdString() << ", its border colour " << border.name().toStdString();
    EXPECT_EQ(rig.textOf(QStringLiteral("receipt-phone-handoff-hint")),
              bengali ? QStringLiteral("যেকোনো ফোনে QR স্ক্যান করুন — চালানের প্রতিটি পাতার ছবি এখানে জমা হবে।")
                      : QStringLiteral("Scan a QR with any phone — every sheet you photograph stacks up here."));
  }
}

TEST_F(InvoiceScanScreenTest, TrayTakesEightSheetsAndTheCaptureFollows) {
  open();
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("invoice-scan-capture"))->text(), QStringLiteral("Choose file"));
  ASSERT_NE(rig.visible(QStringLiteral("invoice-scan-tray-empty")), nullptr);
  EXPECT_FALSE(enabled(QStringLiteral("invoice-scan-start")));
  // Staged in two goes, 6 and then 3, to show that the limit counts what is already there: two of
  // the second three fit and one is dropped.
  screen->stageSheets({sheet(), sheet(), sheet(), sheet(), sheet(), sheet()});
  screen->stageSheets({sheet(), sheet(), sheet()});
  rig.settle();
  EXPECT_EQ(screen->queue().size(), 8);
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-tray-count")), QStringLiteral("8 / 8"));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-tray-note-text")), QStringLiteral("1 dropped (limit 8 sheets)"));
  EXPECT_FALSE(enabled(QStringLiteral("invoice-scan-capture")));
  // A full tray takes the hand-off panel away, since a phone could add nothing.
  EXPECT_EQ(rig.visible(QStringLiteral("receipt-phone-handoff-panel")), nullptr);
  // A photo that arrives all the same is turned down with false, so the limit holds on this path
  // as well as for picked files.
  EXPECT_FALSE(test::awaitTask(screen->onHandoffPhoto({pngBytes(), QStringLiteral("phone.jpg"), QStringLiteral("image/jpeg")})));
  const QList<StagedInvoiceSheet> sheets = screen->queue().sheets();
  // The ends of the strip have nowhere to go in one direction: the first sheet cannot move earlier
  // and the last cannot move later.
  EXPECT_FALSE(enabled(QStringLiteral("invoice-scan-tray-earlier-") + sheets.first().key));
  EXPECT_TRUE(enabled(QStringLiteral("invoice-scan-tray-later-") + sheets.first().key));
  EXPECT_FALSE(enabled(QStringLiteral("invoice-scan-tray-later-") + sheets.last().key));
  rig.click(QStringLiteral("invoice-scan-tray-remove-") + sheets.last().key);
  EXPECT_EQ(screen->queue().size(), 7);
  // The note about the dropped sheet goes once a place is free, as it no longer describes the
  // tray.
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-tray-note")), nullptr);
  EXPECT_NE(rig.visible(QStringLiteral("receipt-phone-handoff-panel")), nullptr);  // back once a place is free
  EXPECT_TRUE(test::awaitTask(screen->onHandoffPhoto({pngBytes(), QStringLiteral("phone.jpg"), QStringLiteral("image/jpeg")})));
  EXPECT_EQ(screen->queue().size(), 8);
}

// Moving a sheet makes the upload step again: on a short window it stays scrolled where the user was, down
// to the tray and across its strip, instead of jumping back to the top.
TEST_F(InvoiceScanScreenTest, ReorderingKeepsTheTrayWhereItWasScrolled) {
  // The window is small so that five sheets overflow both ways. The assertions on the two maxima
  // make sure of it, because without a scroll range the places could not be lost.
  screen = rig.show([&](QWidget *parent) { return new InvoiceScanReviewScreen(*rig.container, rig.router.get(), std::nullopt, parent); },
                    QSize(640, 420));
  rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/branches")) > 0; });
  screen->stageSheets({sheet(), sheet(), sheet(), sheet(), sheet()});
  rig.settle();
  // Both areas are looked up through functions because the click below builds the step again. The
  // scroll bar pointers taken before it must not be used afterwards.
  const auto upload = [&] { return rig.visible<QScrollArea>(QStringLiteral("invoice-scan-upload")); };
  const auto strip = [&] { return rig.visible<QScrollArea>(QStringLiteral("invoice-scan-tray-strip")); };
  ASSERT_TRUE(upload() && strip());
  QScrollBar *down = upload()->verticalScrollBar();
  QScrollBar *across = strip()->horizontalScrollBar();
  ASSERT_GT(down->maximum(), 0);
  ASSERT_GT(across->maximum(), 0);
  down->setValue(down->maximum());
  across->setValue(across->maximum());
  // The places are stored as plain numbers before the click, since the bars they came from may be
  // gone after it.
  const int downPlace = down->value();
  const int acrossPlace = across->value();
  const QString last = screen->queue().sheets().last().key;
  rig.click(QStringLiteral("invoice-scan-tray-earlier-") + last);
  // The last of five sheets moves from index 4 to index 3, which shows that the step really
  // changed before the scroll places are compared.
  EXPECT_EQ(screen->queue().sheets()[3].key, last);
  EXPECT_EQ(upload()->verticalScrollBar()->value(), downPlace);
  EXPECT_EQ(strip()->horizontalScrollBar()->value(), acrossPlace);
}

TEST_F(InvoiceScanScreenTest, PickedFileIsStagedAndAnUnreadableOneShowsItsPlaceholder) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("invoice.png"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(pngBytes());
  file.close();
  // The fake dialog hands out this path when the button is clicked, so it has to be queued before
  // the click.
  dialogs->queueFile(path);
  open();
  rig.click(QStringLiteral("invoice-scan-capture"));
  rig.settleUntil([&] { return screen->queue().size() == 1; });
  rig.settle();
  // The button changes its words once the tray holds something, from choosing a file to adding a
  // sheet.
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("invoice-scan-capture"))->text(), QStringLiteral("Add sheet"));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-tray-count")), QStringLiteral("1 / 8"));
  const QString key = screen->queue().sheets().first().key;
  EXPECT_TRUE(rig.visible(QStringLiteral("invoice-scan-tray-inspect-") + key)->property("decoded").toBool());
  // A single sheet is first and last at once, so neither arrow is open.
  EXPECT_FALSE(enabled(QStringLiteral("invoice-scan-tray-earlier-") + key));
  EXPECT_FALSE(enabled(QStringLiteral("invoice-scan-tray-later-") + key));

  // Bytes that are no picture are still staged. The tile marks itself as not decoded, and the user
  // can look at it and discard it.
  const StagedInvoiceSheet broken = sheet(QByteArray("not an image"));
  screen->stageSheets({broken});
  rig.settle();
  EXPECT_FALSE(rig.visible(QStringLiteral("invoice-scan-tray-inspect-") + broken.key)->property("decoded").toBool());
  // Built without a parent, so the test owns the view and the smart pointer deletes it.
  std::unique_ptr<QWidget> full(invoiceScanSheetFullView(broken, false, {}, nullptr));
  auto *message = full->findChild<QLabel *>(QStringLiteral("invoice-scan-sheet-full-unreadable"));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->text(), QStringLiteral("This image could not be opened — discard it and retake."));
}

TEST_F(InvoiceScanScreenTest, ScanUploadsWithTheSupplierAndPollsEveryThreeSecondsIntoRows) {
  int gets = 0;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans/isc_1"), [&](const LoopbackHttpRequest &) {
    ++gets;
    // The first two polls find the reading still running and the third finds it done, so the
    // screen has to keep polling after an unfinished answer. Page 1 of 1 is sent to show that a
    // single page brings no notice about further sheets.
    return ok(gets < 3 ? detail("extracting", Json::array()) : detail("extracted", Json::array({workedLine()}), {{"invoice_no", "SQ-1"}, {"page_no", 1}, {"page_count", 1}}));
  });
  open();
  screen->setSupplier(QStringLiteral("sup_acme"), QStringLiteral("Acme Pharma"));
  screen->stageSheets({sheet()});
  rig.click(QStringLiteral("invoice-scan-start"));
  // The phase changes within the click, before any reply, so the tray is replaced by the waiting
  // view at once.
  EXPECT_EQ(screen->phase(), InvoiceScanPhase::extracting);
  rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/extract")) == 1; });
  rig.settle();
  EXPECT_EQ(gets, 0);  // the first fetch waits its 3 seconds
  // Just short of the interval nothing may go out. The next step of 3 seconds then passes the mark
  // and sets off the first poll.
  rig.timers.advance(std::chrono::milliseconds(2900));
  rig.settle();
  EXPECT_EQ(gets, 0);
  for (int i = 0; i < 3; ++i) {
    rig.timers.advance(std::chrono::seconds(3));
    // Each step of the clock must bring exactly one more fetch. The next wait begins only after an
    // answer has been read, so time may not move before that.
    rig.settleUntil([&] { return gets == i + 1; });
    rig.settle(150);  // the answer is read and the next wait set
  }
  rig.settleUntil([&] { return screen->phase() == InvoiceScanPhase::review; });
  EXPECT_EQ(gets, 3);
  // The upload is a multipart form, so the supplier is looked for among its named parts and not in
  // a JSON body.
  const QList<test::FormPart> parts = test::formParts(rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans")).first());
  const auto supplier = std::find_if(parts.begin(), parts.end(), [](const test::FormPart &p) { return p.name == QLatin1String("supplier_id"); });
  ASSERT_NE(supplier, parts.end());
  EXPECT_EQ(supplier->data, QByteArray("sup_acme"));
  ASSERT_EQ(screen->rows().size(), 1);
  EXPECT_EQ(screen->rows().first().grid.rowKey, QStringLiteral("row-1"));
  // Three packs of 10 are held as 30 pieces. The free pack is not part of this figure and is added
  // only by the fold.
  EXPECT_EQ(screen->rows().first().grid.qty, 30);
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("invoice-scan-invoice-no"))->text(), QStringLiteral("SQ-1"));
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-page-partial")), nullptr);  // page count 1
  EXPECT_EQ(screen->branchId(), QStringLiteral("brn_main"));  // the default branch, no context bound
  auto *branches = rig.visible<QComboBox>(QStringLiteral("invoice-scan-branch"));
  ASSERT_NE(branches, nullptr);
  EXPECT_EQ(branches->count(), 2);  // the inactive branch is not offered
}

TEST_F(InvoiceScanScreenTest, ReadingStillRunningAtTheLimitOpensTheLastReading) {
  // The server never reports an end, so only the time limit can bring the review.
  reading = detail("extracting", Json::array());
  open();
  screen->stageSheets({sheet()});
  scanToReview();
  EXPECT_EQ(screen->phase(), InvoiceScanPhase::review);
  EXPECT_FALSE(screen->error());
  ASSERT_EQ(screen->rows().size(), 1);  // manual mode: one blank row
  EXPECT_TRUE(screen->rows().first().grid.extractedName.isEmpty());
  EXPECT_NE(rig.visible(QStringLiteral("invoice-scan-manual-banner")), nullptr);
  const int gets = rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans/isc_1"));
  // Ninety seconds at one poll every 3 make 30 at most. The lower bound is loose because it only
  // has to show that polling went on for most of that time.
  EXPECT_GE(gets, 20);
  EXPECT_LE(gets, 30);  // no poll after 90 s
}

TEST_F(InvoiceScanScreenTest, FailuresOfUploadAndReading) {
  open();
  // A refused upload: back to the tray with the message, the sheet in front again.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans"),
                     refused(400, Json{{"code", "validation_error"}, {"message", "The photo is too dark"}}));
  // The first sheet is kept by name to show that a refusal puts this very sheet back in front, and
  // not behind the one that was waiting.
  const StagedInvoiceSheet first = sheet();
  screen->stageSheets({first, sheet()});
  rig.click(QStringLiteral("invoice-scan-start"));
  rig.settleUntil([&] { return screen->phase() == InvoiceScanPhase::upload && screen->error(); });
  rig.settle();
  EXPECT_EQ(screen->queue().sheets().first().key, first.key);
  EXPECT_EQ(screen->queue().size(), 2);
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-error-text")), QStringLiteral("The photo is too dark"));

  // A failed extraction: manual mode with the banner and the message.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/extract"),
                     refused(422, Json{{"code", "extraction_failed"}, {"message", "Could not read the table"}}));
  // The refusal was queued for one request, so this second attempt gets the standing reply for the
  // upload and fails at the extract step instead.
  scanToReview();
  EXPECT_EQ(screen->phase(), InvoiceScanPhase::review);
  EXPECT_EQ(screen->error(), QStringLiteral("Could not read the table"));
  EXPECT_EQ(screen->rows().size(), 1);
  EXPECT_NE(rig.visible(QStringLiteral("invoice-scan-manual-banner")), nullptr);
  EXPECT_NE(rig.visible(QStringLiteral("invoice-scan-error")), nullptr);
  // Here the upload itself went through, so its sheet has left the tray and only the second
  // remains. After the refused upload above both were still there.
  EXPECT_EQ(screen->queue().size(), 1);
}

// Overrides the client with a null pointer, which the screen takes as being offline. The rest of
// the fixture stays the same, so the branches still load.
class InvoiceScanOfflineTest : public InvoiceScanScreenTest {
 protected:
  InvoiceScanOfflineTest()
      : InvoiceScanScreenTest(BusinessVertical::virarozi, {overrideWithValue(invoiceScansClientProvider, std::shared_ptr<InvoiceScansClient>())}) {}
};

TEST_F(InvoiceScanOfflineTest, OfflineScanKeepsTheTrayAndAnExistingScanSaysOffline) {
  open();
  const StagedInvoiceSheet first = sheet();
  screen->stageSheets({first, sheet()});
  rig.click(QStringLiteral("invoice-scan-start"));
  rig.settle();
  EXPECT_EQ(screen->phase(), InvoiceScanPhase::upload);
  // Starting a scan offline names the feature that needs the connection, while opening an existing
  // scan below gives the short message.
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-error-text")), QStringLiteral("Offline — invoice scanning needs a connection"));
  EXPECT_EQ(screen->queue().sheets().first().key, first.key);
  EXPECT_EQ(screen->queue().size(), 2);
  // This opens a second screen, and the screen pointer now refers to it and no longer to the one
  // with the tray.
  open(QStringLiteral("isc_9"));
  rig.settleUntil([&] { return screen->error().has_value(); });
  EXPECT_EQ(screen->error(), QStringLiteral("Offline"));
  EXPECT_EQ(screen->phase(), InvoiceScanPhase::upload);
}

TEST_F(InvoiceScanScreenTest, ClosingMidPollLeavesNothingBehind) {
  reading = detail("extracting", Json::array());
  open();
  screen->stageSheets({sheet()});
  rig.click(QStringLiteral("invoice-scan-start"));
  rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/extract")) == 1; });
  // The window closes while the wait for the first poll is pending, so the timer outlives the page
  // it was set for.
  rig.closeWindow();
  reading = detail("extracted", Json::array({workedLine()}));
  // Firing that timer now runs whatever the closed screen left behind. The reply has been changed
  // to a finished reading, so a surviving poll would have rows to show.
  rig.timers.advance(std::chrono::seconds(3));
  rig.settle(200);
  rig.timers.advance(std::chrono::seconds(3));
  // The wait is expected to run out: 200 ms of real time are given for a page to appear wrongly.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.window() != nullptr; }, 200)) << "the late answer brought a page back";
  EXPECT_EQ(rig.window(), nullptr);  // the late answer reached nothing (and crashed nothing)
}

// Reviews the worked line in a pharmacy, ready to confirm: supplier picked, expiry present.
class InvoiceScanConfirmTest : public InvoiceScanScreenTest {
 protected:
  // Staging more than one sheet decides what follows a confirm: with one the receipt opens, with
  // two the screen offers the next sheet.
  void review(int staged = 1) {
    Json line = workedLine();
    // The expiry completes the pharmacy row, without which the confirm button would stay closed.
    line["expiry"] = "2027-06-30";
    line["expiry_printed"] = true;
    reading = detail("extracted", Json::array({line}), {{"invoice_no", "SQ-77"}});
    open();
    // The supplier is set before the scan, as it goes along with the upload and is needed again
    // for the confirm.
    screen->setSupplier(QStringLiteral("sup_acme"), QStringLiteral("Acme Pharma"));
    QList<StagedInvoiceSheet> sheets;
    for (int i = 0; i < staged; ++i) sheets.append(sheet());
    screen->stageSheets(sheets);
    scanToReview();
  }
  // Gives the body of the latest confirm, or a null value if none was sent.
  Json confirmBody() const {
    const QList<LoopbackHttpRequest> sent = rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/confirm"));
    return sent.isEmpty() ? Json() : sent.last().bodyJson();
  }
};

TEST_F(InvoiceScanConfirmTest, BodyCarriesTheFoldedLineAndNoUntypedAmount) {
  review(2);
  ASSERT_TRUE(screen->canConfirm());
  // The goods total comes from the folded line, 40 pieces at 9.41, and not from the 376.50 on the
  // invoice.
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-goods-total")).contains(QStringLiteral("376.40")), true);
  rig.click(QStringLiteral("invoice-scan-confirm"));
  // A second sheet is waiting, so the confirm leads to the step between sheets and not to the
  // receipt.
  rig.settleUntil([&] { return screen->phase() == InvoiceScanPhase::nextSheet; });
  const Json body = confirmBody();
  EXPECT_EQ(body["supplier_id"], "sup_acme");
  EXPECT_EQ(body["branch_id"], "brn_main");
  EXPECT_EQ(body["supplier_invoice_no"], "SQ-77");
  // Without a typed amount neither the amount nor the invoice_no key may be sent. The number read
  // off the paper travels as supplier_invoice_no alone.
  EXPECT_FALSE(body.contains("invoice_no"));
  EXPECT_FALSE(body.contains("invoice_amount_minor"));
  const Json line = body["lines"][0];
  EXPECT_EQ(line["product_id"], "prd_napa");
  // Paid and free pieces arrive as one quantity, 30 and 10, at the lowered cost of 941 each.
  EXPECT_EQ(line["qty_received"], 40);
  EXPECT_EQ(line["unit_cost_minor"], 941);
  // An expiry is a day without a time. It is sent as the seconds at midnight UTC, so the result
  // does not depend on the time zone of the machine.
  EXPECT_EQ(line["expiry_date"], QDateTime(QDate(2027, 6, 30), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch());
  rig.settle();
  ASSERT_NE(rig.visible(QStringLiteral("invoice-scan-next-sheet-start")), nullptr);
  EXPECT_EQ(rig.visible<QPushButton>(QStringLiteral("invoice-scan-next-sheet-start"))->text(), QStringLiteral("Scan sheet 2"));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-next-sheet-title")), QStringLiteral("Sheet 1 of 2 is a draft receipt."));

  // The next sheet keeps the supplier and the first sheet's invoice number.
  reading = detail("extracted", Json::array({workedLine()}), {{"invoice_no", "OTHER-2"}});
  rig.click(QStringLiteral("invoice-scan-next-sheet-start"));
  // The count is a total for the test, so 2 means the extract of the second sheet.
  rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/extract")) == 2; });
  rig.settle(50);
  rig.timers.advance(std::chrono::seconds(3));
  rig.settleUntil([&] { return screen->phase() == InvoiceScanPhase::review; });
  // The second reading offers OTHER-2, but both sheets belong to one invoice, so the number from
  // the first one stays.
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("invoice-scan-invoice-no"))->text(), QStringLiteral("SQ-77"));
  // Row keys are not started afresh for a new sheet, so a key never stands for two different lines
  // within one screen.
  EXPECT_EQ(screen->rows().first().grid.rowKey, QStringLiteral("row-2"));  // keys keep counting
}

TEST_F(InvoiceScanConfirmTest, LastSheetReplacesTheReviewByTheReceipt) {
  review();
  // The depth is taken with the review on top. Equal depth afterwards means that going back from
  // the receipt does not return to a review already confirmed.
  const std::size_t depth = rig.router->stack().size();
  rig.click(QStringLiteral("invoice-scan-confirm"));
  rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/purchasing/receipts/grn_77"); });
  EXPECT_EQ(rig.location(), QStringLiteral("/home/purchasing/receipts/grn_77"));
  EXPECT_EQ(rig.router->stack().size(), depth);  // replaced, not pushed
}

TEST_F(InvoiceScanConfirmTest, AConfirmThatNeverAnswersIsSentOnce) {
  review();
  // The server takes the request and never replies, so only the client's time limit can end the
  // busy state.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/confirm"), LoopbackHttpResponse::stalled());
  rig.click(QStringLiteral("invoice-scan-confirm"));
  EXPECT_TRUE(screen->busy());
  EXPECT_FALSE(enabled(QStringLiteral("invoice-scan-confirm")));
  // Fake time moves in steps of one second so that the loop can stop as soon as the limit is
  // reached. The cap of 120 steps ends it if no limit acts.
  for (int i = 0; i < 120 && screen->busy(); ++i) {
    rig.timers.advance(std::chrono::seconds(1));
    rig.settle(10);
  }
  rig.settleUntil([&] { return !screen->busy(); });
  // The request may have been carried out although no answer came, so the time-out must not lead
  // to a second one.
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/confirm")), 1);
  EXPECT_NE(rig.visible(QStringLiteral("invoice-scan-error")), nullptr);
  // The user stays on the review with the row kept and an error shown, and can decide what to do
  // next.
  EXPECT_EQ(screen->phase(), InvoiceScanPhase::review);
  EXPECT_EQ(screen->rows().size(), 1);
}

TEST_F(InvoiceScanConfirmTest, LotRefusalOpensTheCartonPassOnlyForARealRow) {
  review();
  // The review has one row, so index 7 points to none and index 0 to a real one. The bad index
  // goes first, because the good one moves the screen on to the carton pass.
  for (const auto &[index, cartons] : std::vector<std::pair<int, bool>>{{7, false}, {0, true}}) {
    rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/confirm"),
                       LoopbackHttpResponse::json(409, Json{{"ok", false},
                                                            {"error", {{"code", "batch_expiry_mismatch"}, {"message", "Batch NP-1 already exists with another expiry"}}},
                                                            {"details", {{"line_index", index}, {"batch_no", "NP-1"}, {"existing_expiry_date", 1830000000}}}}));
    // The refusals add up over the loop, so each round compares with the count it started from.
    const int before = rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/confirm"));
    // Calls the method directly and waits for it to finish, which also works in whichever phase
    // the round before left the screen.
    test::awaitTask(screen->confirm());
    rig.settle();
    EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/confirm")), before + 1);
    EXPECT_EQ(screen->phase(), cartons ? InvoiceScanPhase::cartons : InvoiceScanPhase::review) << index;
    // The server's message is shown in both rounds. Only the change of phase depends on the row
    // being found.
    EXPECT_EQ(screen->error(), QStringLiteral("Batch NP-1 already exists with another expiry"));
  }
  EXPECT_NE(rig.visible(QStringLiteral("invoice-scan-error")), nullptr);
}

TEST_F(InvoiceScanConfirmTest, CardShowsThePackBasisAndTheFoldInBothLanguages) {
  review();
  const QString key = QStringLiteral("row-1");
  // The matched product has a pack size of 10 and the line was read in packs, so the three labels
  // speak of packs.
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-qty-label-") + key), QStringLiteral("Packs"));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-cost-label-") + key), QStringLiteral("T.P. per pack of 10"));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-bonus-label-") + key), QStringLiteral("Free packs"));
  // The confidence of 0.876 is shown rounded to a whole percent.
  EXPECT_TRUE(rig.textOf(QStringLiteral("invoice-scan-extracted-") + key).endsWith(QStringLiteral("88% match")));
  // The caption is muted and the name read off the invoice stands out in medium weight.
  QLabel *caption = rig.find<QLabel>(QStringLiteral("invoice-scan-extracted-label-") + key);
  QLabel *extracted = rig.find<QLabel>(QStringLiteral("invoice-scan-extracted-") + key);
  ASSERT_TRUE(caption && extracted);
  EXPECT_EQ(caption->text(), QStringLiteral("Extracted: "));
  EXPECT_FALSE(extracted->text().startsWith(QStringLiteral("Extracted")));
  // The tone is read from the widget's property by token name, so the check holds for whatever
  // colour the theme gives it.
  EXPECT_EQ(caption->property("tone").toString(), colorTokenName(ColorToken::fgMuted));
  EXPECT_EQ(extracted->font().weight(), QFont::Medium);
  // Plain text keeps a name read off paper from being taken as markup if it contains signs such as
  // angle brackets.
  EXPECT_EQ(extracted->textFormat(), Qt::PlainText);
  const QString echo = rig.textOf(QStringLiteral("invoice-scan-bonus-echo-") + key);
  EXPECT_TRUE(echo.startsWith(QStringLiteral("40 in stock (10 free) at "))) << echo.toStdString();
  EXPECT_TRUE(echo.contains(QStringLiteral("9.41"))) << echo.toStdString();
  // The note must give all three figures: the 376.50 paid, the 376.40 that 40 pieces at 9.41 come
  // to, and the 0.10 between them.
  const QString residual = rig.textOf(QStringLiteral("invoice-scan-bonus-residual-") + key);
  EXPECT_TRUE(residual.contains(QStringLiteral("0.10")) && residual.contains(QStringLiteral("376.50")) && residual.contains(QStringLiteral("376.40")))
      << residual.toStdString();
  // On the piece basis the same typed 3 means 3 tablets, so the quantity held falls from 30 to 3
  // while the field keeps its text.
  rig.click(QStringLiteral("invoice-scan-cost-basis-piece-") + key);
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-qty-label-") + key), QStringLiteral("Qty"));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-cost-label-") + key), QStringLiteral("T.P. per tablet"));
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-bonus-label-") + key), QStringLiteral("Free qty"));
  EXPECT_EQ(screen->rows().first().grid.qty, 3);

  // Typed figures: quantity 4 on the converted line is 40 pieces; a refused cost counts 0.
  rig.click(QStringLiteral("invoice-scan-cost-basis-pack-") + key);
  QLineEdit *qty = rig.find<QLineEdit>(QStringLiteral("invoice-scan-qty-") + key);
  // Selecting first makes the typed digit replace the old figure. Otherwise it would be added to
  // the 3.
  qty->selectAll();
  rig.type(QStringLiteral("invoice-scan-qty-") + key, QStringLiteral("4"));
  EXPECT_EQ(screen->rows().first().grid.qty, 40);
  QLineEdit *cost = rig.find<QLineEdit>(QStringLiteral("invoice-scan-cost-") + key);
  cost->selectAll();
  rig.type(QStringLiteral("invoice-scan-cost-") + key, QStringLiteral("99.99"));
  // A pack at 99.99 is 999.9 minor units for each of 10 pieces. The fraction is dropped and not
  // rounded up, which gives 999.
  EXPECT_EQ(screen->rows().first().grid.rateMinor, 999);

  // Bengali: the same fold in Bengali digits.
  rig.show([&](QWidget *parent) { return new InvoiceScanLineCard(invoiceScanRowFromLine(InvoiceExtractLineDto::fromJson(workedLine()), QStringLiteral("row-1")), {true, true, true, false}, {}, parent); }, {}, true);
  // The card is shown by itself here, made from the same line without a server or a screen, so its
  // wording depends on the line and the language alone.
  const QString bnEcho = rig.textOf(QStringLiteral("invoice-scan-bonus-echo-row-1"));
  EXPECT_TRUE(bnEcho.startsWith(QStringLiteral("৪০ স্টকে (১০ ফ্রি)"))) << bnEcho.toStdString();
}

TEST_F(InvoiceScanConfirmTest, WhileBusyOnlyTheChargeFieldsStayOpen) {
  review();
  // A reply that never comes holds the screen in its busy state for as long as the checks need.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/isc_1/confirm"), LoopbackHttpResponse::stalled());
  rig.click(QStringLiteral("invoice-scan-confirm"));
  ASSERT_TRUE(screen->busy());
  InvoiceScanLineCard *card = screen->card(QStringLiteral("row-1"));
  // The known names may sit on a widget around the line edit, so this climbs from the edit towards
  // the card and stops there. A field counts as a charge when it or a parent below the card bears
  // one of the three prefixes.
  const auto chargeField = [card](QWidget *field) {
    for (QWidget *up = field; up && up != card; up = up->parentWidget()) {
      for (const char *prefix : {"invoice-scan-vat-", "invoice-scan-discount-", "invoice-scan-mrp-"}) {
        if (up->objectName().startsWith(QLatin1String(prefix))) return true;
      }
    }
    return false;
  };
  int charges = 0;
  for (QLineEdit *field : card->findChildren<QLineEdit *>()) {
    const bool charge = chargeField(field);
    charges += charge ? 1 : 0;
    // Works in both directions: a charge field that got locked fails here, and so does any other
    // field left open.
    EXPECT_EQ(field->isEnabled(), charge) << field->objectName().toStdString();
  }
  // Without this count the loop would also pass if the charge fields were missing or had been
  // renamed.
  EXPECT_EQ(charges, 3);
  // The expiry and the button for a new line are checked by name, outside the loop over the line
  // edits.
  EXPECT_FALSE(rig.find(QStringLiteral("invoice-scan-expiry-row-1"))->isEnabled());
  EXPECT_FALSE(rig.find(QStringLiteral("invoice-scan-add-line"))->isEnabled());
}

// Runs the same screen for a trade whose lines have no expiry, which changes both the cards and
// the path of Enter.
class InvoiceScanGadgetTest : public InvoiceScanScreenTest {
 protected:
  InvoiceScanGadgetTest() : InvoiceScanScreenTest(BusinessVertical::gadget) {}
};

TEST_F(InvoiceScanGadgetTest, EnterTravelsAcrossTheCardsSkippingTheHiddenExpiry) {
  Json lines = Json::array();
  // The lines have neither a pack nor a match, so quantities and costs count in pieces: 12 at
  // 50.00 each.
  for (int i = 1; i <= 3; ++i) lines.push_back(Json{{"name", "Cable " + std::to_string(i)}, {"qty", 12}, {"unit_price_minor", 5000}});
  reading = detail("extracted", lines);
  open();
  screen->stageSheets({sheet()});
  scanToReview();
  ASSERT_EQ(screen->rows().size(), 3);
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-expiry-row-1")), nullptr);
  QWidget *start = rig.find(QStringLiteral("invoice-scan-batch-row-1"));
  start->setFocus();
  rig.settle();
  // Sends the key to whatever has the focus at that moment, as a keyboard would, and returns the
  // name of the widget focused afterwards. Calls in a row therefore walk on from where the last
  // one ended.
  const auto press = [&](Qt::KeyboardModifiers modifiers = Qt::NoModifier, int key = Qt::Key_Return) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    rig.settle(10);
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
  };
  EXPECT_EQ(press(), QStringLiteral("invoice-scan-qty-row-1"));
  // Arriving by Enter selects the whole text, so the next typed figure replaces it.
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("invoice-scan-qty-row-1"))->selectedText(), QStringLiteral("12"));
  EXPECT_EQ(press(Qt::NoModifier, Qt::Key_Enter), QStringLiteral("invoice-scan-cost-row-1"));
  // The cost is the last stop of a card, and from there Enter goes to the batch field of the next
  // one.
  EXPECT_EQ(press(), QStringLiteral("invoice-scan-batch-row-2"));
  // With Shift the same step is taken backwards across the border between two cards.
  EXPECT_EQ(press(Qt::ShiftModifier), QStringLiteral("invoice-scan-cost-row-1"));
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("invoice-scan-cost-row-1"))->selectedText(), QStringLiteral("50.00"));
  // Enter with Control or Alt is not for travelling, so the focus stays where it is.
  EXPECT_EQ(press(Qt::ControlModifier), QStringLiteral("invoice-scan-cost-row-1"));
  EXPECT_EQ(press(Qt::AltModifier), QStringLiteral("invoice-scan-cost-row-1"));

  // A composition in progress keeps Enter for the input method.
  QLineEdit *cost = rig.find<QLineEdit>(QStringLiteral("invoice-scan-cost-row-1"));
  // The event carries text still being composed and not yet committed. Enter then has to finish
  // the word, so the focus must not move.
  QInputMethodEvent composing(QStringLiteral("১"), {});
  QApplication::sendEvent(cost, &composing);
  EXPECT_EQ(press(), QStringLiteral("invoice-scan-cost-row-1"));
  // An empty commit ends the composition without adding anything, so the following steps start
  // from a normal field.
  QInputMethodEvent committed;
  committed.setCommitString(QString());
  QApplication::sendEvent(cost, &committed);

  // The ends of the ring consume the key and go nowhere.
  rig.find(QStringLiteral("invoice-scan-batch-row-1"))->setFocus();
  // Focus may arrive a little later than it is set, and a key sent too soon would go to the widget
  // before.
  rig.settleUntil([&] { return rig.find(QStringLiteral("invoice-scan-batch-row-1"))->hasFocus(); });
  EXPECT_EQ(press(Qt::ShiftModifier), QStringLiteral("invoice-scan-batch-row-1"));
  rig.find(QStringLiteral("invoice-scan-cost-row-3"))->setFocus();
  rig.settleUntil([&] { return rig.find(QStringLiteral("invoice-scan-cost-row-3"))->hasFocus(); });
  press();
  EXPECT_FALSE(rig.find(QStringLiteral("invoice-scan-cost-row-3"))->hasFocus());
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-cost-label-row-1")), QStringLiteral("Cost per piece"));
}

TEST(InvoiceScanEnterIntentTest, OnlyAFreshPlainOrShiftedEnterTravels) {
  struct Case {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool repeat;
    bool composing;
    std::optional<ScanEnterIntent> intent;
  };
  // The refused cases differ from an accepted one in a single point where possible: a held key
  // repeating, a release, another key, a composition or a modifier. The last one shows that Shift
  // does not rescue an Enter that also has Meta. The keypad modifier does no harm, as the keypad's
  // Enter sets it by itself.
  const std::vector<Case> cases = {
      {QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false, false, ScanEnterIntent::next},
      {QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, false, false, ScanEnterIntent::next},
      {QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier, false, false, ScanEnterIntent::prev},
      {QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, true, false, std::nullopt},
      {QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, false, false, std::nullopt},
      {QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, false, false, std::nullopt},
      {QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false, true, std::nullopt},
      {QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier, false, false, std::nullopt},
      {QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier, false, false, std::nullopt},
      {QEvent::KeyPress, Qt::Key_Return, Qt::MetaModifier | Qt::ShiftModifier, false, false, std::nullopt},
  };
  // The case number is printed on failure, since the cases have no names.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case &c = cases[i];
    const QKeyEvent event(c.type, c.key, c.modifiers, QString(), c.repeat);
    EXPECT_EQ(scanEnterIntent(event, c.composing), c.intent) << i;
  }
}

// Fills in product, batch and expiry so that the row is complete for a pharmacy. The tests then
// vary only the figures, and a quantity of 0 is enough to make it invalid.
InvoiceScanReviewRow totalsRow(const QString &key, qint64 qty, qint64 costMinor, const QString &vat = {}, const QString &discount = {}) {
  InvoiceScanReviewRow row = blankInvoiceScanRow(key);
  row.grid.productId = QStringLiteral("prd_") + key;
  row.grid.batchText = QStringLiteral("B1");
  row.grid.expiry = QDate(2027, 1, 31);
  row.grid.qty = qty;
  row.grid.rateMinor = costMinor;
  row.vatText = vat;
  row.discountText = discount;
  return row;
}

TEST(InvoiceScanTotalsTest, ToleranceAndHeaderChargesAgainstTheLines) {
  // 100 pieces at 100.00 make 10,000.00. A difference of 50.00, half a percent, is still accepted,
  // and one minor unit more is flagged.
  const QList<InvoiceScanReviewRow> tenThousand{totalsRow(QStringLiteral("a"), 100, 10'000)};
  EXPECT_FALSE(invoiceScanTotals(tenThousand, {}, {}, QStringLiteral("10050.00")).variance.flagged);
  EXPECT_TRUE(invoiceScanTotals(tenThousand, {}, {}, QStringLiteral("10050.01")).variance.flagged);
  EXPECT_FALSE(invoiceScanTotals(tenThousand, {}, {}, {}).variance.flagged);  // no stated amount
  // On an invoice of 100.00 half a percent would be only 0.50, yet a difference of 1.00 passes.
  // Small invoices thus have a fixed allowance, and again the next minor unit is flagged.
  const QList<InvoiceScanReviewRow> hundred{totalsRow(QStringLiteral("a"), 1, 10'000)};
  EXPECT_FALSE(invoiceScanTotals(hundred, {}, {}, QStringLiteral("101.00")).variance.flagged);
  EXPECT_TRUE(invoiceScanTotals(hundred, {}, {}, QStringLiteral("101.01")).variance.flagged);

  struct Case {
    const char *name;
    QList<InvoiceScanReviewRow> rows;
    qint64 vat;
  };
  // The header VAT of 50 counts until every line has its own. With 30 on one of two lines it still
  // stands at 5,000 and the 30 is not added. With 10 and 20 on both lines their sum of 3,000 takes
  // its place.
  const std::vector<Case> cases = {
      {"no line vat", {totalsRow("a", 1, 100), totalsRow("b", 1, 100)}, 5'000},
      {"one of two", {totalsRow("a", 1, 100, "30"), totalsRow("b", 1, 100)}, 5'000},
      {"all lines", {totalsRow("a", 1, 100, "10"), totalsRow("b", 1, 100, "20")}, 3'000},
  };
  for (const Case &c : cases) EXPECT_EQ(invoiceScanTotals(c.rows, QStringLiteral("50"), {}, {}).vatMinor, c.vat) << c.name;

  // 150 of goods and 40 of VAT less a discount of 200 would be minus 10. The total stops at 0 and
  // the flag tells the gate why.
  const InvoiceScanTotals over = invoiceScanTotals({totalsRow("a", 1, 15'000)}, QStringLiteral("40"), QStringLiteral("200"), {});
  EXPECT_TRUE(over.discountExceedsTotal);
  EXPECT_EQ(over.linesTotalMinor, 0);
}

TEST(InvoiceScanTotalsTest, GateClosesForTheFirstReasonInOrder) {
  const QList<InvoiceScanReviewRow> rows{totalsRow("a", 100, 10'000)};
  const QList<InvoiceScanReviewRow> invalid{totalsRow("a", 0, 10'000)};
  const QList<InvoiceScanReviewRow> none;
  // Gives inputs that pass the gate, so that each case has to spoil only what it is about. The
  // rows are held by pointer, so the list passed in must outlive the result.
  const auto inputs = [&](const QList<InvoiceScanReviewRow> &lines) {
    InvoiceScanGateInputs in;
    in.supplierId = QStringLiteral("sup");
    in.branchId = QStringLiteral("brn");
    in.activeBranchIds = {QStringLiteral("brn")};
    in.rows = &lines;
    in.pharmacy = true;
    in.totals = invoiceScanTotals(lines, {}, {}, {});
    return in;
  };
  struct Case {
    const char *name;
    std::function<void(InvoiceScanGateInputs &)> change;
    InvoiceScanGate gate;
  };
  // Several cases break a later condition too, to prove the order: busy wins over a missing
  // supplier, an empty supplier over a missing branch, and the discount over the variance. The
  // branch case even sets the rows to null, so the branch has to be judged before they are read.
  const std::vector<Case> cases = {
      {"open", [](InvoiceScanGateInputs &) {}, InvoiceScanGate::open},
      {"busy before all", [](InvoiceScanGateInputs &in) { in.busy = true; in.supplierId.reset(); }, InvoiceScanGate::busy},
      {"no supplier", [](InvoiceScanGateInputs &in) { in.supplierId = QString(); in.branchId.reset(); }, InvoiceScanGate::noSupplier},
      {"branch not active", [](InvoiceScanGateInputs &in) { in.activeBranchIds.clear(); in.rows = nullptr; }, InvoiceScanGate::noBranch},
      {"no rows", [&](InvoiceScanGateInputs &in) { in.rows = &none; }, InvoiceScanGate::noRows},
      {"invalid row", [&](InvoiceScanGateInputs &in) { in.rows = &invalid; }, InvoiceScanGate::invalidRow},
      {"discount", [](InvoiceScanGateInputs &in) { in.totals.discountExceedsTotal = true; in.totals.variance.flagged = true; },
       InvoiceScanGate::discountExceedsTotal},
      {"variance unchecked", [&](InvoiceScanGateInputs &in) { in.totals = invoiceScanTotals(rows, {}, {}, QStringLiteral("11000")); },
       InvoiceScanGate::varianceUnchecked},
      {"variance checked", [&](InvoiceScanGateInputs &in) {
         in.totals = invoiceScanTotals(rows, {}, {}, QStringLiteral("11000"));
         // The acknowledgement holds the pair the user saw: a computed total of 1,000,000 and a
         // stated amount of 1,100,000. It counts only while both still match.
         in.varianceAck = std::pair<qint64, qint64>{1'000'000, 1'100'000};
       }, InvoiceScanGate::open},
      {"checked, then a line changed", [&](InvoiceScanGateInputs &in) {
         // One minor unit less on each of 100 pieces makes the total 999,900. The old
         // acknowledgement no longer fits, so the user has to check again.
         in.totals = invoiceScanTotals({totalsRow("a", 100, 9'999)}, {}, {}, QStringLiteral("11000"));
         in.varianceAck = std::pair<qint64, qint64>{1'000'000, 1'100'000};
       }, InvoiceScanGate::varianceUnchecked},
  };
  for (const Case &c : cases) {
    // Fresh inputs for each case, so a change made by one does not reach the next.
    InvoiceScanGateInputs in = inputs(rows);
    c.change(in);
    EXPECT_EQ(invoiceScanGate(in), c.gate) << c.name;
  }
}

TEST(InvoiceScanTotalsTest, BodySendsTheAmountOnlyWhenTypedAndTheFarExpiryWithoutExpiry) {
  InvoiceScanReviewRow row = totalsRow("a", 2, 500);
  // With no expiry the body has to send a stand-by value. Which one depends on the last flag
  // passed below.
  row.grid.expiry.reset();
  const InvoiceScanTotals totals = invoiceScanTotals({row}, {}, {}, QStringLiteral("12"));
  // The totals do carry an amount of 12.00, but the first flag says that it was not typed, so it
  // is left out. The spaces around the number are trimmed.
  const Json untyped = invoiceScanConfirmBody({row}, QStringLiteral("sup"), QStringLiteral("brn"), QStringLiteral(" INV-1 "), totals, false, true).toJson();
  EXPECT_EQ(untyped["supplier_invoice_no"], "INV-1");
  EXPECT_FALSE(untyped.contains("invoice_no"));
  EXPECT_FALSE(untyped.contains("invoice_amount_minor"));
  EXPECT_EQ(untyped["lines"][0]["expiry_date"], 0);
  const Json typed = invoiceScanConfirmBody({row}, QStringLiteral("sup"), QStringLiteral("brn"), QStringLiteral("INV-1"), totals, true, false).toJson();
  EXPECT_EQ(typed["invoice_no"], "INV-1");
  EXPECT_EQ(typed["invoice_amount_minor"], 1'200);
  // With the last flag false a missing expiry becomes the far date, while true sent 0 above.
  EXPECT_EQ(typed["lines"][0]["expiry_date"], 4'102'444'800);
}

Branch branchOf(const char *id, bool active = true, bool isDefault = false) {
  Branch branch;
  branch.id = QString::fromLatin1(id);
  branch.name = QStringLiteral("Branch ") + branch.id;
  branch.isActive = active;
  branch.isDefault = isDefault;
  return branch;
}

TEST(InvoiceScanBranchTest, PreselectionAndTheStandByList) {
  const QList<Branch> branches{branchOf("a"), branchOf("b", true, true), branchOf("c")};
  // The order of choice is traced here: the branch of the context if it is in the list, then the
  // default branch, then the first one. The context c therefore wins over the default b.
  BranchContext context;
  context.branchId = QStringLiteral("c");
  EXPECT_EQ(defaultInvoiceScanBranchId(branches, context), QStringLiteral("c"));
  // An id that is not in the list is passed over and not handed on, as the confirm needs a branch
  // from the list.
  context.branchId = QStringLiteral("elsewhere");
  EXPECT_EQ(defaultInvoiceScanBranchId(branches, context), QStringLiteral("b"));
  EXPECT_EQ(defaultInvoiceScanBranchId({branchOf("a"), branchOf("c")}, std::nullopt), QStringLiteral("a"));

  const auto snapshot = [](QList<Branch> list, bool mock) { return AsyncValue<BranchesSnapshot>::data(BranchesSnapshot{std::move(list), mock}); };
  EXPECT_EQ(activeInvoiceScanBranches(snapshot({branchOf("a", false), branchOf("b")}, false)).size(), 1);
  EXPECT_TRUE(activeInvoiceScanBranches(snapshot({branchOf("b")}, true)).isEmpty());
  EXPECT_TRUE(invoiceScanBranchReadFailed(snapshot({branchOf("b")}, true)));
  // A read still under way is not a failure, so the picker does not show an error while it loads.
  EXPECT_FALSE(invoiceScanBranchReadFailed(AsyncValue<BranchesSnapshot>::loading()));

  test::ScreenRig rig;
  InvoiceScanBranchPicker *picker = rig.show([](QWidget *parent) { return new InvoiceScanBranchPicker(false, {}, parent); });
  picker->setInputs(snapshot({branchOf("b")}, true), QStringLiteral("b"), true);
  rig.settle();
  EXPECT_EQ(picker->combo()->placeholderText(), QStringLiteral("Branches unavailable"));
  EXPECT_FALSE(picker->combo()->isEnabled());
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("invoice-scan-branch-empty"))->text(), QStringLiteral("Could not load your branches — try again."));
  // This read succeeded but holds no active branch. Trying again would not help, so the message
  // asks for a branch to be added.
  picker->setInputs(snapshot({branchOf("x", false)}, false), std::nullopt, true);
  rig.settle();
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("invoice-scan-branch-empty"))->text(), QStringLiteral("This workspace has no active branch — add one before receiving."));
}

TEST_F(InvoiceScanScreenTest, ManualReviewWithoutRowsClosesTheCartonsAndTheGate) {
  // A failed reading can still bring a header, so the printed total must show even though no line
  // was read.
  reading = detail("failed", Json::array(), {{"header", {{"net_payable_minor", 787000}}}});
  open();
  screen->setSupplier(QStringLiteral("sup_acme"), QStringLiteral("Acme"));
  screen->stageSheets({sheet()});
  scanToReview();
  // The manual review starts with one blank row, and removing it leaves none at all.
  rig.click(QStringLiteral("invoice-scan-remove-row-1"));
  EXPECT_TRUE(screen->rows().isEmpty());
  EXPECT_NE(rig.visible(QStringLiteral("invoice-scan-no-rows")), nullptr);
  EXPECT_EQ(rig.textOf(QStringLiteral("invoice-scan-no-rows-text")), QStringLiteral("Add at least one line before saving."));
  EXPECT_FALSE(enabled(QStringLiteral("invoice-scan-goto-cartons")));
  // The supplier is set and the default branch is taken, so the missing rows are the first reason
  // left to close the gate.
  EXPECT_EQ(screen->gate(), InvoiceScanGate::noRows);
  EXPECT_TRUE(rig.textOf(QStringLiteral("invoice-scan-printed-total")).startsWith(QStringLiteral("Printed on the invoice: ")));
  rig.click(QStringLiteral("invoice-scan-add-line"));
  // The number of the removed row is not used again, so the new row cannot be mistaken for the old
  // one.
  EXPECT_EQ(screen->rows().first().grid.rowKey, QStringLiteral("row-2"));
}

}  // namespace tavro::invoice_scan_review_screen_test
