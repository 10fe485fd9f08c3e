// The invoice scan page opened in English and switched to Bengali while it shows, over a loopback server as
// the cloud API: the tray with more sheets than it takes and a supplier picked, the review of a read invoice
// (a short read, one sheet of two, a printed total) with its lines typed into, a match chosen and the page
// scrolled, the review after a reading that failed, the carton pass, and a scan opened offline.
// None of them may keep an English text the page has in Bengali, lose what the user typed or chose, or ask the
// server again.
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_review_screen_p.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/invoice_scans_client.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavro::invoice_scan_review_language_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// Wraps the data in the envelope the client reads for a success. A failure has the same outer
// shape with ok false and an error object instead, as the failed reading below sends it.
LoopbackHttpResponse ok(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// Encodes a real 60 by 80 picture in memory, so that a staged sheet has bytes an image reader can
// open. The buffer writes straight into the array, which is therefore complete once save returns.
QByteArray pngBytes() {
  QImage image(60, 80, QImage::Format_RGB32);
  image.fill(QColor(240, 236, 220));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

Json candidate(const char *id, const char *name, double confidence) {
  return Json{{"product_id", id}, {"name", name}, {"confidence", confidence}, {"pack_size", 10}, {"dosage_form", "tablet"}};
}

// Four lines: the first matched by its reader, the second offered two products and matched to none, the
// others unmatched; read short, as the first sheet of two, with the printed total.
Json reading() {
  Json lines = Json::array();
  const Json napa = candidate("prd_napa", "Napa 500mg", 0.876);
  // Only this line carries a best match with preselect true, so its product is filled in without a
  // click. Its batch NP-1 is the text that a case below appends to.
  lines.push_back(Json{{"name", "NAPA 500MG TAB"}, {"pack", "10's"}, {"qty", 3}, {"unit_price_minor", 12550}, {"bonus_qty", 1},
                       {"batch_no", "NP-1"}, {"expiry", "2027-06-30"}, {"expiry_printed", true},
                       {"match", {{"best", napa}, {"candidates", Json::array({napa})}, {"preselect", true}, {"margin", 0.4}}}});
  // There is no best entry and preselect is false, so the line stays without a product until a
  // candidate is clicked. Two candidates are needed to tell a kept choice from a mere first offer.
  lines.push_back(Json{{"name", "ACE PLUS TAB"}, {"qty", 2}, {"unit_price_minor", 9000},
                       {"match", {{"candidates", Json::array({candidate("prd_ace", "Ace 500mg", 0.61), candidate("prd_ace_plus", "Ace Plus", 0.58)})},
                                  {"preselect", false}}}});
  // These lines have no match object at all. Their quantity of 5 becomes 50 when a case types a 0
  // behind it.
  for (const char *name : {"SECLO 20MG CAP", "FEXO 120MG TAB"}) {
    lines.push_back(Json{{"name", name}, {"qty", 5}, {"unit_price_minor", 4000}});
  }
  // Page 1 of 2 and the partial flag call up the two notices checked after the switch. The net
  // payable of 80000 minor units is the printed total of 800.
  return Json{{"id", "isc_1"}, {"status", "extracted"}, {"invoice_no", "SQ-77"}, {"lines", lines}, {"page_no", 1}, {"page_count", 2},
              {"partial", true}, {"header", {{"net_payable_minor", 80000}}}};
}

// A pharmacy's scan page with its own store for the typing kept on the device, online or not.
struct ScanRig {
  // The store folder is declared before the rig, so it is already made when its path is passed on
  // here. Swapping the two members would read the path of an object not yet constructed.
  explicit ScanRig(bool online) : rig(options(store.path(), online)) {
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.router->push(QStringLiteral("/home/purchasing/invoice-scans/new"));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                     ok(Json{{"items", Json::array({Json{{"id", "brn_main"}, {"name", "Main Branch"}, {"is_default", true}},
                                                    Json{{"id", "brn_two"}, {"name", "Second Branch"}}})},
                             {"has_more", false}}));
  }
  static RigOptions options(const QString &store, bool online) {
    RigOptions options;
    // The cases open the same scan id in three rigs one after another. A store folder for each rig
    // keeps the typing of one from turning up in the next.
    options.extra.push_back(overrideWithValue(secureStoreProvider, std::make_shared<SecureStore>(store)));
    // A null client is how the page is told that it is offline, so no request has to fail for that
    // case.
    if (!online) options.extra.push_back(overrideWithValue(invoiceScansClientProvider, std::shared_ptr<InvoiceScansClient>()));
    return options;
  }
  // The scan's route is registered here and not in the constructor, so that a case can put another
  // reply in answer first. An id opens that scan, and no id opens the empty tray.
  void open(bool bengali, std::optional<QString> id) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans/isc_1"), answer);
    screen = rig.show([&](QWidget *parent) { return new InvoiceScanReviewScreen(*rig.container, rig.router.get(), id, parent); },
                      {900, 760}, bengali);
    // This waits for the branch request to arrive, not for the page to be filled. Callers still
    // have to wait for the widget they need.
    EXPECT_TRUE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/branches")) > 0; }));
  }
  StagedInvoiceSheet sheet() {
    return StagedInvoiceSheet{QStringLiteral("sheet_t") + QString::number(++made), pngBytes(), QStringLiteral("page.png"),
                              QStringLiteral("image/png")};
  }
  // Looks the scroll area up anew at each call, because a language switch may build the review
  // again and leave an older pointer dangling. Taking direct children only passes over scroll
  // areas nested deeper. The result is null while no review shows.
  QScrollArea *reviewScroll() const {
    auto *review = rig.visible(QStringLiteral("invoice-scan-review"));
    return review ? review->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  }

  QTemporaryDir store;
  ReceivingRig rig;
  InvoiceScanReviewScreen *screen = nullptr;
  LoopbackHttpResponse answer = ok(reading());
  int made = 0;
};

// Types `text` into the field named `key` as a user would, after what it holds.
void typeInto(ScanRig &scan, const QString &key, const QString &text) {
  // A failed assertion here leaves this helper alone and the calling case runs on, so the message
  // names the missing field.
  auto *field = scan.rig.visible<QLineEdit>(key);
  ASSERT_NE(field, nullptr) << key.toStdString();
  field->setFocus();
  // Moves the caret to the end without selecting, so the keys append instead of replacing: NP-1
  // with -A typed gives NP-1-A.
  field->end(false);
  QTest::keyClicks(field, text);
}

QString fieldText(ScanRig &scan, const QString &key) {
  auto *field = scan.rig.find<QLineEdit>(key);
  // A missing field gives a text that names it, so the comparison in the caller fails readably
  // instead of following a null pointer.
  return field ? field->text() : QStringLiteral("<no %1>").arg(key);
}

// One state of the page to be switched. The change and kept steps belong together: what the first
// types or clicks is what the second expects to find again.
struct PageCase {
  const char *page;
  bool online;
  // Opens the page and waits until `shown` shows.
  std::function<void(ScanRig &scan, bool bengali)> open;
  const char *shown;
  // What the user changes before the switch, and what must still hold after it.
  std::function<void(ScanRig &scan)> change;
  std::function<void(ScanRig &scan)> kept;
};

void openReview(ScanRig &scan, bool bengali) { scan.open(bengali, QStringLiteral("isc_1")); }

// Each case runs in three rigs: one opened in English, one opened in Bengali, and one opened in
// English and then switched. The first two show which texts differ by language, and the third may
// keep none of the English ones that have a Bengali form.
TEST(InvoiceScanReviewLanguageTest, ALanguageSwitchTurnsTheOpenPageBengaliWithWhatTheUserTypedAndChose) {
  // The locale is global to the process. The destructor puts it back even when an assertion ends
  // the test early, so later tests do not run in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const auto nothing = [](ScanRig &) {};
  const PageCase cases[] = {
      {"the tray over its limit with a supplier picked", true,
       [](ScanRig &scan, bool bengali) {
         scan.open(bengali, std::nullopt);
         scan.screen->setSupplier(QStringLiteral("sup_acme"), QStringLiteral("Acme Pharma"));
         QList<StagedInvoiceSheet> sheets;
         // Nine sheets are one more than the tray's eight, which makes the note about a dropped
         // sheet appear.
         for (int i = 0; i < 9; ++i) sheets.append(scan.sheet());
         scan.screen->stageSheets(sheets);
       },
       "invoice-scan-tray-note", nothing,
       [](ScanRig &scan) {
         EXPECT_EQ(scan.screen->queue().size(), 8);
         EXPECT_EQ(scan.rig.visible<QPushButton>(QStringLiteral("invoice-scan-supplier"))->text(), QStringLiteral("Acme Pharma"));
         // The expected text is built by the page's own function for one sheet dropped at the
         // limit, in Bengali, so it follows any rewording of the note.
         EXPECT_EQ(scan.rig.textOf(QStringLiteral("invoice-scan-tray-note-text")), sheetStageNote(SheetStageDrops{1, 0}, true));
       }},
      {"a read invoice typed into, a match chosen and scrolled", true, openReview, "invoice-scan-line-row-4",
       [](ScanRig &scan) {
         typeInto(scan, QStringLiteral("invoice-scan-batch-row-1"), QStringLiteral("-A"));
         typeInto(scan, QStringLiteral("invoice-scan-qty-row-3"), QStringLiteral("0"));
         typeInto(scan, QStringLiteral("invoice-scan-invoice-no"), QStringLiteral("/2"));
         typeInto(scan, QStringLiteral("grn-new-vat"), QStringLiteral("12.50"));
         // Picks the second candidate, so a rebuild that fell back to the first one would be
         // noticed.
         scan.rig.click(QStringLiteral("invoice-scan-candidate-row-2-prd_ace_plus"));
         QScrollArea *area = scan.reviewScroll();
         ASSERT_NE(area, nullptr);
         // A scroll bar clamps its value to its maximum. Without waiting for the layout to give
         // enough room, 400 could be cut down and the later comparison would fail for the wrong
         // reason.
         ASSERT_TRUE(scan.rig.settleUntil([&] { return area->verticalScrollBar()->maximum() >= 400; }));
         area->verticalScrollBar()->setValue(400);
       },
       [](ScanRig &scan) {
         EXPECT_EQ(fieldText(scan, QStringLiteral("invoice-scan-batch-row-1")), QStringLiteral("NP-1-A"));
         EXPECT_EQ(fieldText(scan, QStringLiteral("invoice-scan-qty-row-3")), QStringLiteral("50"));
         EXPECT_EQ(fieldText(scan, QStringLiteral("invoice-scan-invoice-no")), QStringLiteral("SQ-77/2"));
         EXPECT_EQ(fieldText(scan, QStringLiteral("grn-new-vat")), QStringLiteral("12.50"));
         const QList<InvoiceScanReviewRow> &rows = scan.screen->rows();
         ASSERT_EQ(rows.size(), 4);
         EXPECT_EQ(rows[1].grid.productId, QStringLiteral("prd_ace_plus"));
         EXPECT_EQ(rows[2].qtyText, QStringLiteral("50"));
         // The typed 12.50 is 1250 minor units. The lines carry no VAT of their own, so the
         // header's amount counts.
         EXPECT_EQ(scan.screen->totals().vatMinor, 1250);
         ASSERT_NE(scan.reviewScroll(), nullptr);
         EXPECT_EQ(scan.reviewScroll()->verticalScrollBar()->value(), 400) << "where it was scrolled";
         EXPECT_EQ(scan.rig.textOf(QStringLiteral("invoice-scan-lines-header")), QStringLiteral("লাইন (৪)"));
         EXPECT_TRUE(scan.rig.visible(QStringLiteral("invoice-scan-page-partial")));
         EXPECT_TRUE(scan.rig.visible(QStringLiteral("invoice-scan-short-read")));
         EXPECT_TRUE(scan.rig.textOf(QStringLiteral("invoice-scan-printed-total")).contains(QStringLiteral("৮০০")));
       }},
      {"a reading that failed, with a line added by hand", true,
       [](ScanRig &scan, bool bengali) {
         // The reply must be set before the page opens, since open hands the current answer to the
         // server.
         scan.answer = LoopbackHttpResponse::json(422, Json{{"ok", false}, {"error", {{"code", "extraction_failed"}, {"message", "Could not read the table"}}}});
         openReview(scan, bengali);
       },
       "invoice-scan-manual-banner",
       [](ScanRig &scan) {
         // The failed reading leaves one blank line, row-1, so the added one is row-2 and there
         // are two rows in the end.
         scan.rig.click(QStringLiteral("invoice-scan-add-line"));
         typeInto(scan, QStringLiteral("invoice-scan-cost-row-2"), QStringLiteral("45.5"));
       },
       [](ScanRig &scan) {
         EXPECT_EQ(scan.screen->rows().size(), 2);
         EXPECT_EQ(fieldText(scan, QStringLiteral("invoice-scan-cost-row-2")), QStringLiteral("45.5"));
         // The message came from the server, so it stays as sent and is not translated.
         EXPECT_EQ(scan.screen->error(), QStringLiteral("Could not read the table"));
         EXPECT_TRUE(scan.rig.visible(QStringLiteral("invoice-scan-error")));
       }},
      {"the carton pass", true, openReview, "invoice-scan-goto-cartons",
       [](ScanRig &scan) {
         scan.rig.click(QStringLiteral("invoice-scan-goto-cartons"));
         EXPECT_TRUE(scan.rig.settleUntil([&] { return scan.rig.visible(QStringLiteral("invoice-scan-carton-pass")) != nullptr; }));
       },
       [](ScanRig &scan) {
         EXPECT_EQ(scan.screen->phase(), InvoiceScanPhase::cartons);
         EXPECT_TRUE(scan.rig.visible(QStringLiteral("invoice-scan-confirm")));
       }},
      {"a scan opened offline", false, openReview, "invoice-scan-error", nothing,
       [](ScanRig &scan) {
         EXPECT_EQ(scan.screen->phase(), InvoiceScanPhase::upload);
         EXPECT_EQ(scan.screen->error(), QStringLiteral("অফলাইন"));
       }},
  };
  for (const PageCase &c : cases) {
    SCOPED_TRACE(c.page);
    // Runs the same opening and the same changes in each rig, so the collected texts differ by
    // language and not by what was done on the page.
    const auto opened = [&](ScanRig &scan, bool bengali) {
      c.open(scan, bengali);
      EXPECT_TRUE(scan.rig.settleUntil([&] { return scan.rig.visible(QString::fromLatin1(c.shown)) != nullptr; }));
      c.change(scan);
      return test::settledTextsIn(scan.rig.window());
    };
    ScanRig english(c.online);
    const QSet<QString> englishTexts = opened(english, false);
    ScanRig bengali(c.online);
    const QSet<QString> bengaliTexts = opened(bengali, true);
    ScanRig scan(c.online);
    opened(scan, false);
    // Counted after the opening and the changes but before the switch, so a later rise can only
    // come from the switch.
    const qsizetype asked = scan.rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(scan.rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Checks the check itself: with the English texts standing in for the switched page it must
    // report leftovers. Otherwise an empty result above could mean that there was nothing to
    // compare.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(scan.rig.server.requests().size(), asked) << "nothing is asked again";
    c.kept(scan);
    // The next case opens its first rig in English, so the locale goes back before the loop
    // continues.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace tavro::invoice_scan_review_language_test
