// One intake's page: the heading by the numbers present, the void banner and the label button, the cards'
// rows and labels, the nominee card's rule, the media tiles in columns with their captions, the URL joined
// to the API origin, the bearer token only towards that origin, and the consent video opened without it.
#include "tests/tavrolinde_mobile/screens/trade_in/buyback_history_rig.h"

#include "tavrolinde_mobile/src/widgets/print_labels_button.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::trade_in_test {
namespace trade_in_intake_detail_test {

// Joins the non-empty label texts found under the named card with '|', in the order findChildren
// gives them. A row's label and its value therefore end up side by side, which is what lets a test
// look for "Consent given|No" and tie the value to its row. A card that is not visible gives an
// empty string, so a check for some text fails there instead of dereferencing null.
QString cardText(BuybackRig &rig, const char *card) {
  QWidget *box = rig.visible(QString::fromLatin1(card));
  if (!box) return QString();
  QStringList texts;
  for (QLabel *label : box->findChildren<QLabel *>()) {
    // An empty label would add a second bar and break up pairs such as "Consent given|No".
    if (!label->text().isEmpty()) texts << label->text();
  }
  return texts.join(QLatin1Char('|'));
}

// Covers the four combinations of the two numbers. A nullptr in the table means the text must be
// absent, and it is compared as an empty QString, so a label that is missing and one that is blank
// count the same.
TEST(TradeInIntakeDetail, HeadingByTheNumbersPresent) {
  const struct {
    Json extra;
    const char *title;
    const char *buyback;
  } cases[] = {
      {Json{{"intake_no", "TI-7"}}, "Intake TI-7", nullptr},
      {Json{{"buyback_no", "BB-9"}}, nullptr, "Buyback no. BB-9"},
      {Json{{"intake_no", "TI-7"}, {"buyback_no", "BB-9"}}, "Intake TI-7", "Buyback no. BB-9"},
      {Json::object(), nullptr, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.extra.dump());
    BuybackRig rig;
    Json detail{{"id", "tin_1"}};
    // Only the numbers under test are added to the bare id. The rig is built anew for each case,
    // so no number is carried over from the case before.
    for (auto it = c.extra.begin(); it != c.extra.end(); ++it) detail[it.key()] = it.value();
    rig.details["tin_1"] = detail;
    rig.showDetail(QStringLiteral("tin_1"));
    // The wait is on the content widget and not on a heading, because the last case has no number
    // and would never show one.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("intake-detail-content")) != nullptr; }));
    EXPECT_EQ(rig.textOf(QStringLiteral("intake-heading-title")), c.title ? QString::fromUtf8(c.title) : QString());
    EXPECT_EQ(rig.textOf(QStringLiteral("intake-buyback-no")), c.buyback ? QString::fromUtf8(c.buyback) : QString());
  }
}

// The voided record carries an IMEI, so it has a device code to print and the missing button goes
// with its status. The second record has a serial number, no IMEI and no status, and must still
// offer the label.
TEST(TradeInIntakeDetail, VoidedHasTheBannerAndNoLabelButton) {
  BuybackRig rig;
  rig.details["tin_v"] = Json{{"id", "tin_v"}, {"status", "voided"}, {"imei", "490154203237518"}};
  rig.details["tin_s"] = Json{{"id", "tin_s"}, {"serial_no", "R58N123"}, {"model_name", "Galaxy S21"}};
  rig.showDetail(QStringLiteral("tin_v"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("intake-void-banner")) != nullptr; }));
  EXPECT_EQ(rig.textOf(QStringLiteral("intake-void-reason")), QStringLiteral("No reason recorded."));
  EXPECT_FALSE(rig.visible(QStringLiteral("intake-print-label")));

  rig.showDetail(QStringLiteral("tin_s"));
  // The button was just shown to be absent for tin_v, so its appearance also proves that the page
  // has moved on to tin_s. Only then does the absence of the banner mean anything.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("intake-print-label")) != nullptr; }));
  EXPECT_FALSE(rig.visible(QStringLiteral("intake-void-banner")));
}

// Shows two intakes one after the other in the same rig. The first has a device, a seller and a
// nominee hash status without a nominee; the second has a nominee, no device values and an ID type
// without a label.
TEST(TradeInIntakeDetail, CardsRowsAndLabels) {
  BuybackRig rig;
  rig.details["tin_1"] = Json{{"id", "tin_1"},
                              {"model_name", "Galaxy S21"},
                              {"variant_label", "256GB · Black"},
                              {"unit_status", "on_loan"},
                              {"accessories_json", "[\"charger\",\"strap\"]"},
                              {"seller_name", "<b>Rahim</b>"},
                              {"seller_phone", "01711000001"},
                              {"seller_phone_verified_at", 1765756800},
                              {"id_type", "nid"},
                              {"id_hmac_status", "key_missing"},
                              {"nominee_id_hmac_status", "no_id_supplied"},
                              {"consent_given", false}};
  rig.details["tin_2"] = Json{{"id", "tin_2"}, {"nominee_name", "Nasrin"}, {"nominee_consent_acknowledged", false}, {"id_type", "voter_card"}};
  rig.showDetail(QStringLiteral("tin_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("intake-card-device")) != nullptr; }));
  // The card is read once into a string, and the checks below look for separate pieces of it.
  // Model and variant share one row, joined by " · ".
  const QString device = cardText(rig, "intake-card-device");
  EXPECT_TRUE(device.contains(QStringLiteral("Galaxy S21 · 256GB · Black"))) << device.toStdString();
  EXPECT_TRUE(device.contains(QStringLiteral("on_loan"))) << "an unknown status as it came";
  // accessories_json is a string that itself holds a JSON array, so it has to be parsed a second
  // time. "charger" gets its label, while "strap" comes through as written.
  EXPECT_TRUE(device.contains(QStringLiteral("Charger, strap")));
  const QString seller = cardText(rig, "intake-card-seller");
  EXPECT_TRUE(seller.contains(QStringLiteral("01711000001 · Verified ✓")));
  EXPECT_TRUE(seller.contains(QStringLiteral("Captured (hash pending)")));
  EXPECT_TRUE(seller.contains(QStringLiteral("National ID (NID)")));
  EXPECT_TRUE(seller.contains(QStringLiteral("<b>Rahim</b>"))) << "names are plain text";
  EXPECT_FALSE(rig.visible(QStringLiteral("intake-card-nominee"))) << "only no_id_supplied: no nominee";
  // A false consent is an answer and has to be shown as "No"; leaving the row out would make it
  // look as if the question had never been recorded.
  EXPECT_TRUE(cardText(rig, "intake-card-consent").contains(QStringLiteral("Consent given|No")));
  EXPECT_EQ(rig.textOf(QStringLiteral("intake-media-none")), QStringLiteral("No media captured."));

  rig.showDetail(QStringLiteral("tin_2"));
  // tin_1 had no nominee card, so this wait cannot be met by the page shown before.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("intake-card-nominee")) != nullptr; }));
  EXPECT_TRUE(cardText(rig, "intake-card-nominee").contains(QStringLiteral("Consent acknowledged|No")));
  EXPECT_FALSE(cardText(rig, "intake-card-seller").contains(QStringLiteral("ID type"))) << "an unknown ID type leaves its row out";
  EXPECT_TRUE(rig.visible(QStringLiteral("intake-card-device-empty"))) << "a card without values shows a dash";
}

TEST(TradeInIntakeMedia, UrlsCaptionsAndLabels) {
  const struct {
    const char *url;
    const char *origin;
    const char *resolved;
  } urls[] = {
      {"/api/m/1", "http://127.0.0.1:9", "http://127.0.0.1:9/api/m/1"},
      {"api/m/1", "http://127.0.0.1:9/", "http://127.0.0.1:9/api/m/1"},
      {"/api/m/1", "http://127.0.0.1:9/", "http://127.0.0.1:9/api/m/1"},
      {"api/m/1", "http://127.0.0.1:9", "http://127.0.0.1:9/api/m/1"},
      {"https://cdn.example/x.jpg", "http://127.0.0.1:9", "https://cdn.example/x.jpg"},
      {"file:///etc/passwd", "http://127.0.0.1:9", "http://127.0.0.1:9/file:///etc/passwd"},
      {"/api/m/1", "", "/api/m/1"},
  };
  for (const auto &u : urls) {
    EXPECT_EQ(resolveIntakeMediaUrl(QString::fromLatin1(u.url), QString::fromLatin1(u.origin)), QString::fromLatin1(u.resolved)) << u.url;
  }
  // Sizes are rounded to whole units of 1024 bytes: 1536 is 1.5 and reads "2 KB", 1000 is about
  // 0.98 and reads "1 KB". The duration is in milliseconds, so 15400 reads "15s", and without one
  // the caption ends after the size.
  IntakeMedia photo{QStringLiteral("seller_selfie"), QStringLiteral("image/jpeg"), 1536, std::nullopt, QString()};
  EXPECT_EQ(intakeMediaCaption(photo), QStringLiteral("2 KB"));
  IntakeMedia video{QStringLiteral("consent_video"), QStringLiteral("video/mp4"), 1000, 15400, QString()};
  EXPECT_EQ(intakeMediaCaption(video), QStringLiteral("1 KB · 15s"));
  // A kind without a label is shown by its raw key.
  EXPECT_EQ(intakeMediaKindLabel(QStringLiteral("device_photo_1"), false), QStringLiteral("device_photo_1"));
  EXPECT_EQ(intakeUnitStatusLabel(QStringLiteral("sold"), true), std::optional<QString>(QStringLiteral("বিক্রি হয়েছে")));
}

// Encodes a small plain picture in memory, so the image routes can answer with something a
// thumbnail can really decode. The buffer writes into bytes and must be open before save is
// called.
QByteArray jpegBytes() {
  QImage image(32, 20, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  return bytes;
}

// Follows the media from the record to the screen: the token is stored, both origins note the
// authorization header they receive, the page loads its thumbnails, and then the tile positions,
// the captions and the opening of the video are checked.
TEST(TradeInIntakeMedia, TilesInTwoColumnsTheTokenOnlyToTheApiOriginAndTheVideoOpened) {
  BuybackRig rig;
  // The token has to be stored before the page is shown, since showing it starts the image
  // requests whose headers are examined.
  test::awaitTask(rig.api->saveJwtForSlug(QStringLiteral("shop"), QStringLiteral("tok-123")));
  const QByteArray jpeg = jpegBytes();
  // One entry is added per request, even when the header is absent, so the size counts requests
  // and an empty entry means a request that came without a token.
  QList<QByteArray> authAtApi, authAtOther;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/tin_1/media/seller_id_front"), [&](const LoopbackHttpRequest &request) {
    authAtApi << request.header("authorization");
    return LoopbackHttpResponse::text(200, jpeg, "image/jpeg");
  });
  rig.otherOrigin.route(QStringLiteral("GET"), QStringLiteral("/x.jpg"), [&](const LoopbackHttpRequest &request) {
    authAtOther << request.header("authorization");
    return LoopbackHttpResponse::text(200, jpeg, "image/jpeg");
  });
  // The three addresses have different shapes: a relative path without a leading slash, a full
  // address on the other origin, and a path with a leading slash for the video.
  rig.details["tin_1"] = Json{{"id", "tin_1"},
                              {"media", Json::array({Json{{"kind", "seller_id_front"}, {"content_type", "image/jpeg"}, {"bytes", 1536},
                                                          {"media_url", "api/trade-ins/tin_1/media/seller_id_front"}},
                                                     Json{{"kind", "seller_selfie"}, {"content_type", "image/jpeg"}, {"bytes", 2048},
                                                          {"media_url", (rig.otherOrigin.origin() + QStringLiteral("/x.jpg")).toStdString()}},
                                                     Json{{"kind", "consent_video"}, {"content_type", "video/mp4"}, {"bytes", 1000},
                                                          {"duration_ms", 15400}, {"media_url", "/api/trade-ins/tin_1/media/consent_video"}}})}};
  rig.showDetail(QStringLiteral("tin_1"), false, Brightness::light, QSize(560, 900));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("intake-media-grid")) != nullptr; }));
  // Both requests must have arrived before first() is called on the lists. An exact count of one
  // also makes a repeated request seen by then fail the wait.
  ASSERT_TRUE(rig.settleUntil([&] { return authAtApi.size() == 1 && authAtOther.size() == 1; }));
  EXPECT_EQ(authAtApi.first(), QByteArray("Bearer tok-123"));
  EXPECT_TRUE(authAtOther.first().isEmpty()) << "never to another origin";

  QWidget *front = rig.visible(QStringLiteral("intake-media-seller_id_front"));
  QWidget *selfie = rig.visible(QStringLiteral("intake-media-seller_selfie"));
  QWidget *video = rig.visible(QStringLiteral("intake-media-consent_video"));
  ASSERT_TRUE(front && selfie && video);
  // x() and y() are relative to the parent widget, so these comparisons rely on the tiles sharing
  // one parent. The third tile must start lower, and the last check fixes the gap between columns
  // at 12 pixels.
  EXPECT_EQ(front->y(), selfie->y()) << "two a row";
  EXPECT_GT(video->y(), front->y());
  EXPECT_EQ(selfie->x() - front->x(), front->width() + 12);
  EXPECT_EQ(rig.textOf(QStringLiteral("intake-media-caption-seller_id_front")), QStringLiteral("2 KB"));
  // An answered request does not yet mean a decoded picture, so the thumbnail's own "loaded"
  // property is awaited.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find<QWidget>(QStringLiteral("intake-media-thumb-seller_id_front"))->property("loaded").toBool(); }));

  // The launcher records the address instead of opening it. Comparing the whole string shows that
  // the path was joined to the API origin and that no token was appended.
  rig.click(QStringLiteral("intake-media-open-consent_video"));
  ASSERT_EQ(rig.launcher->launched.size(), 1);
  EXPECT_EQ(rig.launcher->launched.first().toString(), rig.server.origin() + QStringLiteral("/api/trade-ins/tin_1/media/consent_video"));
  // From here the launcher reports failure, and the same click must tell the user so.
  rig.launcher->opens = false;
  rig.click(QStringLiteral("intake-media-open-consent_video"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Could not open"));
}

// At a width of 420 the tiles must share one x and go down the page, where 560 gave two columns.
// This test sets up no route for "/none", so the layout is checked without relying on any picture.
TEST(TradeInIntakeMedia, ThreeTilesAtANarrowWidthStackInOneColumn) {
  BuybackRig rig;
  Json media = Json::array();
  for (const char *kind : {"seller_id_front", "seller_id_back", "seller_selfie"}) {
    media.push_back(Json{{"kind", kind}, {"content_type", "image/jpeg"}, {"bytes", 2048}, {"media_url", "/none"}});
  }
  rig.details["tin_1"] = Json{{"id", "tin_1"}, {"media", media}};
  rig.showDetail(QStringLiteral("tin_1"), false, Brightness::light, QSize(420, 900));
  // The selfie is the last entry in the list, so the wait is on the tile that ends the column.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("intake-media-seller_selfie")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("intake-media-seller_id_front"))->x(), rig.visible(QStringLiteral("intake-media-seller_id_back"))->x());
  EXPECT_LT(rig.visible(QStringLiteral("intake-media-seller_id_front"))->y(), rig.visible(QStringLiteral("intake-media-seller_id_back"))->y());
}

// The first load fails because the rig holds no record under this id.
TEST(TradeInIntakeDetail, AFailedLoadOffersRetry) {
  BuybackRig rig;
  rig.showDetail(QStringLiteral("tin_gone"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("intake-detail-error")) != nullptr; }));
  // The record is added before the click, so that the second request finds it. The heading can
  // then only come from a fresh load, not from anything kept from the failed one.
  rig.details["tin_gone"] = Json{{"id", "tin_gone"}, {"intake_no", "TI-5"}};
  rig.click(QStringLiteral("empty-state-action"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("intake-heading-title")) == QStringLiteral("Intake TI-5"); }));
}

}  // namespace trade_in_intake_detail_test
}  // namespace tavro::trade_in_test
