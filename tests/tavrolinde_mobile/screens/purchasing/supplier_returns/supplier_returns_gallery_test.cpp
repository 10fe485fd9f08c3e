// Renders the purchasing hub and the supplier return screens in English and Bengali, light and dark, to PNG
// files under <build>/gallery: the hub loading, with figures, offline, wide and narrow; the returns list
// with rows and the draft reminder, empty, failed and loading a further page; a new return with its chips,
// unit and batch rows, loading and without stock; the detail loading and in each status with its files, the credit dialog with
// its error; and a page of the return memo.
#include "tavrolinde_mobile/src/hardware/pdf/supplier_papers.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_hub_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_returns_screen_p.h"
#include "tests/support/pdf_reader.h"
#include "tests/tavrolinde_mobile/screens/purchasing/supplier_returns/supplier_returns_rig.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace tavro::supplier_returns_gallery {

using namespace supplier_returns_test;

// Each picture is taken once per entry here and once per language, so adding an entry adds two
// pictures to each gallery name.
constexpr Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};

// Four rows with long, mixed-script and short supplier names, to show how the list wraps or cuts
// them. Two of the four are drafts, which gives the draft reminder something to count.
Json galleryRows() {
  Json items = Json::array();
  const char *names[] = {"স্কয়ার ফার্মাসিউটিক্যালস লিমিটেড (Square Pharmaceuticals Ltd.)", "Beximco Pharma Distribution", "ইনসেপ্টা ডিপো ধানমন্ডি",
                         "Renata Limited — Mirpur depot"};
  const char *statuses[] = {"draft", "finalized", "credited", "draft"};
  for (int i = 0; i < 4; ++i) {
    // Numbers run from SR-2026-0040 to SR-2026-0043. The total is divided by the row's position
    // using whole numbers, so the amounts differ in digits: 12,345,678, then 6,172,839, 4,115,226
    // and 3,086,419. Each of the first three rows is one day (86,400 seconds) older than the one
    // before, and the last has a creation time of 0.
    items.push_back(Json{{"id", "sr_" + std::to_string(i)}, {"return_no", "SR-2026-00" + std::to_string(40 + i)}, {"supplier_name", names[i]},
                         {"status", statuses[i]}, {"total_minor", 12'345'678 / (i + 1)}, {"created_at", i == 3 ? 0 : 1'797'000'000 - i * 86'400}});
  }
  return items;
}

// Stock chosen for its looks: a large quantity, an expired batch with -4 days, a batch with none
// on hand, a unit with grade and colour, and one supplier without an id. Only the first supplier
// has lines, as it is the one the pictures open.
Json galleryStock() {
  const auto batch = [](const char *id, const char *name, const char *variant, qint64 onHand, qint64 cost, qint64 days, const char *bucket) {
    Json line{{"batch_id", id}, {"batch_no", std::string("NP-") + id}, {"product_id", id}, {"product_name", name}, {"qty_on_hand", onHand},
              {"cost_minor", cost}, {"days_until_expiry", days}, {"bucket", bucket}};
    // The key is left out when there is no variant, so the line has no variant_label at all and
    // not one that is null.
    if (variant) line["variant_label"] = variant;
    return line;
  };
  return Json{{"suppliers",
               Json::array({Json{{"supplier_id", "sup_sq"}, {"supplier_name", "স্কয়ার ফার্মাসিউটিক্যালস"}, {"batch_count", 3}, {"unit_count", 1},
                                 {"urgent_count", 2},
                                 {"unit_lines", Json::array({Json{{"unit_id", "u1"}, {"product_id", "pu"}, {"product_name", "Omron HEM-7120 BP monitor"},
                                                                  {"serial_no", "OM-20261104-7781"}, {"condition_grade", "Open box"},
                                                                  {"color", "White"}, {"cost_minor", 3'250'000}}})},
                                 {"batch_lines", Json::array({batch("b1", "নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট", "Strip of 10", 1'240, 1'850, 21, "urgent"),
                                                              batch("b2", "Seclo 20 mg capsule", nullptr, 60, 650, -4, "expired"),
                                                              batch("b3", "Ace Plus tablet", nullptr, 0, 250, 120, "soon")})}},
                            Json{{"supplier_id", "sup_bx"}, {"supplier_name", "Beximco Pharma Distribution"}, {"batch_count", 1}, {"batch_lines", Json::array()}},
                            Json{{"supplier_name", "Opening stock"}, {"batch_count", 2}}})}};
}

// One return used for the detail screen, the credit dialog and the memo; only the status varies.
// The three line totals add up to the return's total: 2,294,000 + 3,250,000 + 6,801,650 =
// 12,345,650. The lines cover a batch with a variant, a unit with a serial number and a plain
// product with neither.
Json galleryReturn(const char *status) {
  return Json{{"id", "sr_7"}, {"return_no", "SR-2026-0047"}, {"supplier_name", "স্কয়ার ফার্মাসিউটিক্যালস লিমিটেড (Square Pharmaceuticals Ltd.)"},
              {"status", status}, {"total_minor", 12'345'650}, {"created_at", 1'797'000'000},
              {"notes", "কোম্পানির এসআর মঙ্গলবার সংগ্রহ করবেন; দুটি কার্টন সিল করা আছে।"},
              {"lines", Json::array({Json{{"id", "l1"}, {"product_name", "নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট"}, {"variant_label", "Strip of 10"},
                                          {"batch_no", "NX-2611"}, {"qty", 1'240}, {"cost_minor", 1'850}, {"line_total_minor", 2'294'000}},
                                     Json{{"id", "l2"}, {"product_name", "Omron HEM-7120 BP monitor"}, {"unit_id", "u1"}, {"serial_no", "OM-20261104-7781"},
                                          {"qty", 1}, {"cost_minor", 3'250'000}, {"line_total_minor", 3'250'000}},
                                     Json{{"id", "l3"}, {"product_name", "Seclo 20 mg capsule"}, {"qty", 10'000}, {"cost_minor", 680},
                                          {"line_total_minor", 6'801'650}}})}};
}

// A long Latin file name and a Bengali one, an image and a PDF, so that name cutting and both
// kinds of file appear in one picture. 1,572,864 bytes is exactly 1.5 × 1,048,576, and the second
// file is one hour younger than the first.
Json galleryFiles() {
  return Json::array({Json{{"id", "a1"}, {"filename", "credit-note-square-2026-11-4471-page-1-of-2.jpg"}, {"content_type", "image/jpeg"},
                           {"size_bytes", 1'572'864}, {"created_at", 1'797'000'000}},
                      Json{{"id", "a2"}, {"filename", "ফেরত-চালান.pdf"}, {"content_type", "application/pdf"}, {"size_bytes", 48'000},
                           {"created_at", 1'797'003'600}}});
}

// Takes four pictures per name: English and Bengali, each light and dark. For each it calls serve
// to register the server's answers, make to build the page, then the optional after to bring the
// page into the wanted state, and shoots last. Callers must register routes in serve, not in make,
// so that the answers are there before the page loads.
template <class Make>
void shootAll(const QString &name, const std::function<void(ReturnsRig &)> &serve, Make make, QSize size = {1000, 860},
              const std::function<void(ReturnsRig &, QWidget *)> &after = {}) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : kBrightnesses) {
      // A new rig for each picture means a new server, database and window, so clicks and text
      // from one picture can't show up in the next.
      ReturnsRig rig;
      serve(rig);
      QWidget *page = rig.show([&](QWidget *parent) { return make(rig, parent); }, size, bn, brightness);
      // A fixed settling time is used instead of waiting for loading to end, because some pictures
      // show a page whose loading never ends.
      rig.settle(300);
      // The default is an empty std::function, and calling one throws, so it is tested first.
      if (after) after(rig, page);
      // EXPECT lets the remaining languages and themes be drawn even if one picture fails.
      EXPECT_TRUE(rig.shoot(name, bn, brightness)) << name.toStdString();
    }
  }
}

TEST(SupplierReturnsGallery, Hub) {
  const auto figures = [](ReturnsRig &rig) {
    Json items = Json::array();
    // Orders 0 to 149 are "sent" and 150 to 199 "received", so the page holds 150 sent orders out
    // of 200. With has_more set, the hub is told that these 200 aren't the whole list.
    for (int i = 0; i < 200; ++i) items.push_back(Json{{"id", "po_" + std::to_string(i)}, {"status", i < 150 ? "sent" : "received"}});
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"), dataAnswer(Json{{"items", items}, {"has_more", true}}));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"), dataAnswer(Json{{"items", Json::array({Json{{"id", "g"}}})}}));
    // 1,234,567,800 minor units are Tk 12,345,678.00, long enough to show whether the figure still
    // fits in the narrow window.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/suppliers/due-aging"), dataAnswer(Json{{"total_due_minor", 1'234'567'800}}));
  };
  const auto make = [](ReturnsRig &rig, QWidget *parent) { return new PurchasingHubScreen(*rig.container, rig.router.get(), parent); };
  shootAll(QStringLiteral("purchasing-hub"), figures, make);
  shootAll(QStringLiteral("purchasing-hub-narrow"), figures, make, {520, 980});
  shootAll(QStringLiteral("purchasing-hub-wide"), figures, make, {1400, 860});
  shootAll(QStringLiteral("purchasing-hub-loading"),
           [](ReturnsRig &rig) {
             // A stalled answer keeps the request open, so the hub is still waiting for its orders
             // when the picture is taken.
             rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders"), LoopbackHttpResponse::stalled());
           },
           make);
  shootAll(QStringLiteral("purchasing-hub-offline"),
           [](ReturnsRig &rig) {
             // The offline look is produced by refusing all three of the hub's sources with 403,
             // not by cutting the connection; the server itself still answers.
             for (const char *path : {"/api/purchase-orders", "/api/goods-receipts", "/api/suppliers/due-aging"}) {
               rig.server.route(QStringLiteral("GET"), QString::fromLatin1(path), refusedAnswer(403, "forbidden", "no"));
             }
           },
           make);
}

TEST(SupplierReturnsGallery, ReturnsList) {
  const auto make = [](ReturnsRig &rig, QWidget *parent) { return new SupplierReturnsScreen(*rig.container, rig.router.get(), parent); };
  shootAll(QStringLiteral("supplier-returns"),
           [](ReturnsRig &rig) {
             // The next_cursor tells the list that another page exists.
             Json data{{"items", galleryRows()}, {"next_cursor", "c2"}};
             rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), dataAnswer(data));
           },
           make);
  shootAll(QStringLiteral("supplier-returns-loading-more"),
           [](ReturnsRig &rig) {
             // The answer depends on the request: the first page, asked for without a cursor,
             // arrives at once, while any request with a cursor stalls. That freezes the list with
             // its rows in place and the next page still loading.
             rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), [](const LoopbackHttpRequest &request) {
               if (request.query.hasQueryItem(QStringLiteral("cursor"))) return LoopbackHttpResponse::stalled();
               return dataAnswer(Json{{"items", galleryRows()}, {"next_cursor", "c2"}});
             });
           },
           make, {1000, 860}, [](ReturnsRig &rig, QWidget *) {
             // The button can be clicked here because shootAll has already let the first page
             // settle.
             rig.click(QStringLiteral("returns-load-more"));
             rig.settle(100);
           });
  shootAll(QStringLiteral("supplier-returns-loading"),
           [](ReturnsRig &rig) { rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), LoopbackHttpResponse::stalled()); },
           make);
  shootAll(QStringLiteral("supplier-returns-empty"),
           [](ReturnsRig &rig) { rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), dataAnswer(Json{{"items", Json::array()}})); },
           make);
  shootAll(QStringLiteral("supplier-returns-error"),
           [](ReturnsRig &rig) {
             rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"),
                              refusedAnswer(403, "forbidden", "You do not have permission to view supplier returns"));
           },
           make);
}

TEST(SupplierReturnsGallery, NewReturn) {
  const auto serve = [](ReturnsRig &rig) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/returnable-stock"), dataAnswer(galleryStock()));
  };
  shootAll(QStringLiteral("supplier-return-new"), serve,
           [](ReturnsRig &rig, QWidget *parent) { return new SupplierReturnNewScreen(*rig.container, rig.router.get(), QStringLiteral("sup_sq"), parent); },
           {1000, 900}, [](ReturnsRig &rig, QWidget *) {
             // 120 is below the 1,240 on hand, so it stays as typed. With the unit ticked the
             // total is 120 × 1,850 + 3,250,000 = 3,472,000 minor units, or Tk 34,720.00.
             rig.type(QStringLiteral("return-qty-b1"), QStringLiteral("120"));
             rig.click(QStringLiteral("return-unit-check-u1"));
             rig.settle(50);
           });
  // No supplier is given, so the form stays at its chips, including the disabled one for the group
  // without an id.
  shootAll(QStringLiteral("supplier-return-new-chips"), serve,
           [](ReturnsRig &rig, QWidget *parent) { return new SupplierReturnNewScreen(*rig.container, rig.router.get(), std::nullopt, parent); });
  shootAll(QStringLiteral("supplier-return-new-loading"),
           [](ReturnsRig &rig) {
             rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/returnable-stock"), LoopbackHttpResponse::stalled());
           },
           [](ReturnsRig &rig, QWidget *parent) { return new SupplierReturnNewScreen(*rig.container, rig.router.get(), std::nullopt, parent); });
  // An empty supplier list is a successful answer, which leads to the empty state and not to an
  // error.
  shootAll(QStringLiteral("supplier-return-new-empty"),
           [](ReturnsRig &rig) {
             rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/returnable-stock"), dataAnswer(Json{{"suppliers", Json::array()}}));
           },
           [](ReturnsRig &rig, QWidget *parent) { return new SupplierReturnNewScreen(*rig.container, rig.router.get(), std::nullopt, parent); });
}

TEST(SupplierReturnsGallery, Detail) {
  for (const char *status : {"draft", "finalized", "credited"}) {
    shootAll(QStringLiteral("supplier-return-detail-") + QString::fromLatin1(status),
             [status](ReturnsRig &rig) {
               rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/sr_7"), dataAnswer(galleryReturn(status)));
               // A draft is shown without files and the other two statuses with both. The status
               // is wrapped in std::string because comparing two char pointers would compare
               // addresses, not text.
               rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/sr_7/attachments"),
                                dataAnswer(Json{{"items", std::string(status) == "draft" ? Json::array() : galleryFiles()}}));
             },
             [](ReturnsRig &rig, QWidget *parent) { return new SupplierReturnDetailScreen(*rig.container, rig.router.get(), QStringLiteral("sr_7"), parent); },
             {1000, 1100});
  }
  shootAll(QStringLiteral("supplier-return-detail-loading"),
           [](ReturnsRig &rig) { rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/sr_7"), LoopbackHttpResponse::stalled()); },
           [](ReturnsRig &rig, QWidget *parent) { return new SupplierReturnDetailScreen(*rig.container, rig.router.get(), QStringLiteral("sr_7"), parent); },
           {1000, 860});
  shootAll(QStringLiteral("supplier-return-credit-dialog"),
           [](ReturnsRig &rig) {
             // The dialog is opened from a finalized return, the status in which this picture
             // expects the credit button.
             rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/sr_7"), dataAnswer(galleryReturn("finalized")));
             rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/sr_7/attachments"), dataAnswer(Json{{"items", Json::array()}}));
           },
           [](ReturnsRig &rig, QWidget *parent) { return new SupplierReturnDetailScreen(*rig.container, rig.router.get(), QStringLiteral("sr_7"), parent); },
           {1000, 860}, [](ReturnsRig &rig, QWidget *) {
             rig.click(QStringLiteral("return-credit-button"));
             // The dialog's amount field must be visible before the next line uses it, since the
             // lookup gives null until then.
             rig.settleUntil([&] { return rig.visible(QStringLiteral("return-credit-amount")) != nullptr; });
             // "12,00" is an amount the dialog doesn't accept, so pressing Continue keeps it open
             // with its error showing, which is what the picture is for.
             rig.visible<QLineEdit>(QStringLiteral("return-credit-amount"))->setText(QStringLiteral("12,00"));
             rig.click(QStringLiteral("return-credit-continue"));
             rig.settle(50);
           });
}

TEST(SupplierReturnsGallery, MemoPage) {
  for (const bool bn : {false, true}) {
    // The memo is built from the same JSON as the detail pictures, read through the real DTO, so
    // no window or server is needed.
    const SupplierReturnDetailDto detail = SupplierReturnDetailDto::fromJson(galleryReturn("finalized"));
    // The builder returns a task; awaitTask waits for it to finish and hands over the PDF's bytes.
    const QByteArray bytes =
        test::awaitTask(buildSupplierReturnMemoPdf(supplierReturnMemoLabels(detail, false, bn), supplierReturnMemoRows(detail)));
    const test::ReadPdf read = test::readPdfIntoGallery(bytes, bn ? QStringLiteral("supplier-return-memo-bn") : QStringLiteral("supplier-return-memo-en"));
    // A PDF that can't be read ends the test here with the reader's message, as its text would
    // mean nothing.
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    // Finding the return number in the extracted text shows that the page holds real text in both
    // languages and not only a drawing.
    EXPECT_TRUE(read.allText().contains(QStringLiteral("SR-2026-0047")));
  }
}

}  // namespace tavro::supplier_returns_gallery
