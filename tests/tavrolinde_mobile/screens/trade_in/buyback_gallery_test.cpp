// Renders the payout voucher (quick and full identity check, 58 and 80 mm, a print outcome), the buyback
// history (filters set, rows, empty, failed) and an intake's page (voided or not, with its media, loading) in English
// and Bengali, light and dark, to PNG files under <build>/gallery.
#include "tests/tavrolinde_mobile/screens/trade_in/buyback_history_rig.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace tavro::trade_in_test {
namespace buyback_gallery_test {

// False is English and true is Bengali. Each test crosses these with both brightnesses, so every
// scene is drawn four times.
const bool kLanguages[] = {false, true};
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};

// Only the device name follows the language. The seller's name stays Bengali in both, so the
// English voucher also shows mixed scripts and a long name.
BuybackVoucherData galleryVoucher(bool full, bool bn) {
  BuybackVoucherData data;
  data.recordId = QStringLiteral("pun_3f9a0c1d2e4b4a6f8e7d6c5b4a392817");
  data.deviceName = bn ? QStringLiteral("স্যামসাং গ্যালাক্সি এস২১ আল্ট্রা ৫জি") : QStringLiteral("Samsung Galaxy S21 Ultra 5G");
  data.variant = QStringLiteral("256GB · Phantom Black");
  data.amountMinor = 9850050;
  data.imei = QStringLiteral("490154203237518");
  data.conditionGrade = QStringLiteral("like_new");
  data.payoutMethod = QStringLiteral("bkash");
  data.branchName = QStringLiteral("Bashundhara City");
  data.acquiredAt = QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);
  data.sellerName = QStringLiteral("মোহাম্মদ আব্দুল্লাহ আল মামুন চৌধুরী");
  data.sellerPhone = QStringLiteral("01711000001");
  // A quick voucher leaves all of these at their defaults, which is what separates the two kinds
  // of picture; nothing else in the data depends on full.
  if (full) {
    data.fullIdentityCheck = true;
    data.consentRecorded = true;
    data.sellerPhoneVerified = true;
    data.sellerIdType = QStringLiteral("nid");
    data.sellerIdNumber = QStringLiteral("1990123456789");
    data.nomineeName = QStringLiteral("নাসরিন আক্তার");
    data.nomineeRelation = QStringLiteral("spouse");
    data.nomineeIdStatus = BuybackVoucherIdStatus::keyMissing;
  }
  return data;
}

// The fields are filled by position, so the order here must follow the struct. The third is
// deliberately unset, which draws the voucher without that optional value.
BuybackVoucherShop galleryShop() {
  return BuybackVoucherShop{QStringLiteral("Shapla Mobile Gallery"), QStringLiteral("000123456-0101"), std::nullopt,
                            QStringLiteral("Shop 14, Level 4, Bashundhara City, Panthapath, Dhaka")};
}

// Makes a real, decodable image in memory, so the page's media tiles have something to draw
// without a file on disk. The buffer writes straight into bytes, which therefore holds the encoded
// image once save() returns.
QByteArray galleryJpeg(QColor colour) {
  QImage image(320, 200, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  return bytes;
}

// Two languages, two brightnesses and two kinds give eight rigs, and each is shot at both widths,
// so sixteen pictures in all. A new rig per combination keeps the chosen width and the print
// message from leaking into the next one.
TEST(BuybackGallery, RendersThePayoutVoucher) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      for (const bool full : {false, true}) {
        BuybackRig rig;
        // The width is stored, and the task awaited, before the voucher is shown, so the first
        // picture is at 80 mm whatever the default is.
        test::awaitTask(rig.container->notifier(paperWidthProvider).setWidth(ReceiptWidth::mm80));
        rig.showVoucher(galleryVoucher(full, bn), galleryShop(), bn, brightness);
        const QString kind = full ? QStringLiteral("full") : QStringLiteral("quick");
        EXPECT_TRUE(rig.shoot(QStringLiteral("buyback-voucher-") + kind + QStringLiteral("-80"), bn, brightness));
        // Switches the voucher already on screen, so the second picture also exercises the change
        // of width in place.
        rig.click(QStringLiteral("buyback-voucher-width-58"));
        // Only the quick voucher is printed. Its 58 mm picture therefore includes the outcome
        // message, while the full one shows the same width without it.
        if (!full) {
          rig.click(QStringLiteral("buyback-voucher-print-thermal"));
          // Printing ends later than the click, so the picture waits until some message appears.
          // Any text will do; the wording is not checked.
          rig.settleUntil([&] { return !rig.textOf(QStringLiteral("buyback-voucher-message")).isEmpty(); });
        }
        EXPECT_TRUE(rig.shoot(QStringLiteral("buyback-voucher-") + kind + QStringLiteral("-58"), bn, brightness));
      }
    }
  }
}

// Each block has its own rig, which is gone before the next starts, so rows, filters and failures
// do not carry over. The blocks make five pictures per language and brightness, twenty in all.
TEST(BuybackGallery, RendersTheBuybackHistory) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        BuybackRig rig;
        // The rows go from full to sparse. The first has a very long name and a payout of
        // 12,345,678,900, beyond the 32-bit range; the second has no variant or IMEI given here;
        // the third has null for both name and payout method, so the row must cope with missing
        // text.
        rig.rows = {buybackJson("bb_1", Json{{"model_name", "Samsung Galaxy S21 Ultra 5G (Phantom Black, 12GB/256GB) — boxed with charger"},
                                             {"variant_label", "256GB · Phantom Black"}, {"imei", "490154203237518"}, {"serial_no", "R58N123ABC"},
                                             {"condition_grade", "like_new"}, {"payout_minor", 12345678900LL}, {"payout_method", "bkash"},
                                             {"acquired_at", 1765756800}, {"intake_id", "tin_1"}}),
                    buybackJson("bb_2", Json{{"model_name", "Apple iPhone 12"}, {"serial_no", "F2LX9ABCDE"}, {"payout_method", "bank_transfer"},
                                             {"condition_grade", "grade_b"}, {"acquired_at", 1765152000}}),
                    buybackJson("bb_3", Json{{"model_name", nullptr}, {"payout_method", nullptr}, {"payout_minor", 95000}})};
        rig.showHistory(bn, brightness);
        // Waits for the last of the three rows, so the picture is not taken while the list is
        // still being filled.
        rig.settleUntil([&] { return rig.visible(QStringLiteral("buyback-row-bb_3")) != nullptr; });
        EXPECT_TRUE(rig.shoot(QStringLiteral("buyback-history-rows"), bn, brightness));
        // Typing alone is not enough; the search is submitted by its button. The control that
        // clears the filters is then taken as the sign that the filter is in force.
        rig.type(QStringLiteral("payouts-search-input"), QStringLiteral("Galaxy"));
        rig.click(QStringLiteral("payouts-search-submit"));
        rig.settleUntil([&] { return rig.visible(QStringLiteral("payouts-filters-clear")) != nullptr; });
        EXPECT_TRUE(rig.shoot(QStringLiteral("buyback-history-filters"), bn, brightness));
      }
      {
        // The rows are left as the rig starts them, which gives the empty list.
        BuybackRig rig;
        rig.showHistory(bn, brightness);
        rig.settleUntil([&] { return rig.visible(QStringLiteral("payouts-empty")) != nullptr; });
        EXPECT_TRUE(rig.shoot(QStringLiteral("buyback-history-empty"), bn, brightness));
      }
      {
        BuybackRig rig;
        // Queued before the page is shown so that its request meets the stalled reply. With a
        // normal answer the loading state could pass before the picture is taken.
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/trade-ins"), LoopbackHttpResponse::stalled());
        rig.showHistory(bn, brightness);
        // An ASSERT leaves the whole test function, so if the loading state never shows, the
        // remaining languages and brightnesses are not drawn either. The other waits here go on to
        // the picture regardless.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("payouts-loading")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("buyback-history-loading"), bn, brightness));
      }
      {
        BuybackRig rig;
        // Has to be set before the page is shown, since the list is requested from then on.
        rig.failList = true;
        rig.showHistory(bn, brightness);
        rig.settleUntil([&] { return rig.visible(QStringLiteral("payouts-error")) != nullptr; });
        EXPECT_TRUE(rig.shoot(QStringLiteral("buyback-history-error"), bn, brightness));
      }
    }
  }
}

// For each language and brightness there are two loaded pages, voided and not, and one loading
// page: twelve pictures in all.
TEST(BuybackGallery, RendersTheIntakePage) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      for (const bool voided : {false, true}) {
        BuybackRig rig;
        // Two different colours, so the pictures show whether each image landed in its own tile.
        const QByteArray front = galleryJpeg(Qt::darkCyan), selfie = galleryJpeg(QColor(0xc0, 0x80, 0x40));
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/m/front"), LoopbackHttpResponse::text(200, front, "image/jpeg"));
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/m/selfie"), LoopbackHttpResponse::text(200, selfie, "image/jpeg"));
        // The attributes and accessories are strings that themselves contain JSON, hence the
        // escaped quotes, and need a second parse. The media entries cover different cases: the
        // selfie's URL lacks the leading slash its route has, so it must be resolved against the
        // server; the back of the ID and the video have no route set in this test. The bytes
        // values are just declared figures, not the sizes of the generated images.
        Json detail{{"id", "tin_1"},
                    {"intake_no", "TI-000123"},
                    {"buyback_no", "BB-000456"},
                    {"imei", "490154203237518"},
                    {"model_name", "Samsung Galaxy S21 Ultra 5G"},
                    {"variant_label", "256GB · Phantom Black"},
                    {"unit_status", "in_stock"},
                    {"attrs_json", "{\"ram\":\"12GB\",\"region\":\"USA\"}"},
                    {"accessories_json", "[\"box\",\"charger\",\"warranty_card\"]"},
                    {"seller_name", "মোহাম্মদ আব্দুল্লাহ আল মামুন চৌধুরী"},
                    {"seller_phone", "01711000001"},
                    {"seller_phone_verified_at", 1765756800},
                    {"father_name", "আব্দুল করিম চৌধুরী"},
                    {"dob", 631130400},
                    {"seller_address", "House 12, Road 5, Dhanmondi, Dhaka 1205"},
                    {"id_type", "nid"},
                    {"id_hmac_status", "ok"},
                    {"nominee_name", "নাসরিন আক্তার"},
                    {"nominee_relation", "spouse"},
                    {"nominee_consent_acknowledged", true},
                    {"consent_given", true},
                    {"consent_version", "v1"},
                    {"consent_channel", "counter"},
                    {"consent_recorded_at", 1765756800},
                    {"media", Json::array({Json{{"kind", "seller_id_front"}, {"content_type", "image/jpeg"}, {"bytes", 245760}, {"media_url", "/m/front"}},
                                           Json{{"kind", "seller_selfie"}, {"content_type", "image/jpeg"}, {"bytes", 180224}, {"media_url", "m/selfie"}},
                                           Json{{"kind", "seller_id_back"}, {"content_type", "image/jpeg"}, {"bytes", 1000}, {"media_url", "/m/missing"}},
                                           Json{{"kind", "consent_video"}, {"content_type", "video/mp4"}, {"bytes", 3145728},
                                                {"duration_ms", 21400}, {"media_url", "/m/video"}}})}};
        // The plain intake has no status key at all, rather than one with another value. The
        // voiding time is 1,765,843,200 - 1,765,756,800 = 86,400 seconds, one day, after the
        // consent was recorded.
        if (voided) {
          detail["status"] = "voided";
          detail["void_reason"] = "Seller came back with the receipt; device returned";
          detail["voided_at"] = 1765843200;
        }
        // Stored under the same id that showDetail() asks for, and before the page is shown.
        rig.details["tin_1"] = detail;
        rig.showDetail(QStringLiteral("tin_1"), bn, brightness, QSize(900, 1900));
        rig.settleUntil([&] { return rig.visible(QStringLiteral("intake-media-grid")) != nullptr; });
        // The grid can be visible before its images have been fetched and decoded, so a little
        // more settling lets them be drawn. Without it the tiles might be caught empty.
        rig.settle(300);
        EXPECT_TRUE(rig.shoot(voided ? QStringLiteral("intake-detail-voided") : QStringLiteral("intake-detail-media"), bn, brightness));
      }
      {
        BuybackRig rig;
        // Here the stalled reply is set on the intake's own path, so the detail never arrives and
        // the page stays in its loading state for the picture.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/tin_1"), LoopbackHttpResponse::stalled());
        rig.showDetail(QStringLiteral("tin_1"), bn, brightness, QSize(900, 900));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("intake-detail-loading")) != nullptr; }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("intake-detail-loading"), bn, brightness));
      }
    }
  }
}

}  // namespace buyback_gallery_test
}  // namespace tavro::trade_in_test
