// The server prescription's review page against a loopback server: banners and pills by drug class, what
// validate and reject send and what each answer does, and the scans fetched by their token alone.
#include "tests/tavrolinde_mobile/screens/rx/rx_test_support.h"

#include "tavrolinde_mobile/src/widgets/image_lightbox.h"
#include "tavrolinde_mobile/src/widgets/network_image_view.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"
#include "tests/support/await_task.h"

#include <QBuffer>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <gtest/gtest.h>

namespace tavro::rx_test {
namespace rx_server_detail_test {

// Without items, or with a null, the two standard ones are used, i1 with a quantity and i2
// without. Any array replaces them, even an empty one, because only null is tested for.
Json detailJson(const char *status, const Json &warnings, const Json &items = Json()) {
  Json detail{{"id", "rx_1"},
              {"customer_name", "রহিম উদ্দিন আহমেদ"},
              {"customer_phone", "+8801711223344"},
              {"doctor_name", "Dr. Farhana Rahman"},
              {"status", status},
              {"ocr_status", "completed"},
              {"image_r2_keys", Json::array()},
              {"items", items.is_null() ? Json::array({Json{{"id", "i1"}, {"generic_text", "Clonazepam 0.5 mg"}, {"qty_text", "10"}},
                                                        Json{{"id", "i2"}, {"generic_text", "Amoxicillin 500 mg"}}})
                                        : items},
              {"ncd_warnings", warnings}};
  return detail;
}

Json ncd(const char *item, const char *klass, bool antibiotic = false) {
  Json warning{{"prescription_item_id", item}, {"is_antibiotic", antibiotic}};
  // A null class leaves the key out of the warning, so it is absent and not a JSON null.
  if (klass) warning["ncd_class"] = klass;
  return warning;
}

// Looks inside the one item's tile because the pills have the same names in each tile. The two
// markers tell a missing tile from a tile without that pill.
QString pillOf(RxRig &rig, const char *item, const char *key) {
  QWidget *tile = rig.visible(QStringLiteral("rx-detail-item-") + QString::fromLatin1(item));
  if (!tile) return QStringLiteral("<no tile>");
  auto *pill = tile->findChild<TokenPill *>(QString::fromLatin1(key));
  return pill ? pill->text() : QStringLiteral("<none>");
}

// The text of the validate question, which is then cancelled.
QString validateQuestion(RxRig &rig) {
  // Goes through the whole dialog and leaves the page as it found it, so the caller can check
  // afterwards that no request was sent.
  rig.clickWhenShown(QStringLiteral("rx-detail-validate"));
  if (!rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-detail-validate-dialog")) != nullptr; })) return QStringLiteral("<none>");
  QString text;
  for (QLabel *label : rig.visible(QStringLiteral("rx-detail-validate-dialog"))->findChildren<QLabel *>()) {
    // Matches the lower-case stem found in both expected sentences, "can validate" and "will be
    // validated". A heading with a capital V doesn't match. If several labels do, the last one
    // wins.
    if (label->text().contains(QLatin1String("validat"))) text = label->text();
  }
  rig.click(QStringLiteral("rx-detail-validate-dialog-cancel"));
  // Waits until the dialog is gone, so that it can't cover the page for whatever comes next.
  rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-detail-validate-dialog")) == nullptr; });
  return text;
}

// The question for a prescription with a class A or B item; the one below is for all others.
const QString kGradeA = QString::fromUtf8("Contains NCD Class A/B items — only a Grade-A pharmacist can validate.");
const QString kPlain = QStringLiteral("This prescription will be validated so it can be dispensed / converted to an order.");

// Only a capital A or B brings the NCD banner and the Grade-A question. Class C and a lower-case b
// keep their pill, shown as sent, but get the plain question. An antibiotic gets its own banner
// only while the prescription is under review and no NCD banner takes its place.
TEST(RxServerDetailTest, BannersPillsAndTheValidateQuestionFollowTheDrugClasses) {
  const struct {
    const char *name;
    Json warnings;
    const char *status;
    const char *banner;  // nullptr: none
    const char *pill;    // on item i1
    // Empty when the page must not offer validating at all; the test then looks for the order
    // button.
    QString question;
  } cases[] = {
      {"class B and an antibiotic", Json::array({ncd("i1", "B"), ncd("i2", nullptr, true)}), "pending_review", "rx-detail-ncd-banner",
       "NCD B", kGradeA},
      {"an antibiotic only", Json::array({ncd("i2", nullptr, true)}), "pending_review", "rx-detail-antibiotic-banner", "<none>", kPlain},
      {"an antibiotic, validated", Json::array({ncd("i2", nullptr, true)}), "validated", nullptr, "<none>", QString()},
      {"class C", Json::array({ncd("i1", "C")}), "pending_review", nullptr, "NCD C", kPlain},
      {"class b in lower case", Json::array({ncd("i1", "b")}), "pending_review", nullptr, "NCD b", kPlain},
      {"two warnings for one item", Json::array({ncd("i1", "A"), ncd("i1", "C", true)}), "pending_review", "rx-detail-ncd-banner",
       "NCD A", kGradeA},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    RxRig rig;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/rx_1"), okData(detailJson(c.status, c.warnings)));
    rig.openDetail(QStringLiteral("rx_1"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-detail-content")) != nullptr; }));
    // Both banners are checked in each case, so the one that shouldn't show is tested as well.
    // With class B and an antibiotic together, only the NCD banner may appear.
    for (const char *banner : {"rx-detail-ncd-banner", "rx-detail-antibiotic-banner"}) {
      const bool expected = c.banner && QString::fromLatin1(c.banner) == QLatin1String(banner);
      EXPECT_EQ(rig.visible(QString::fromLatin1(banner)) != nullptr, expected) << banner;
    }
    EXPECT_EQ(pillOf(rig, "i1", "rx-detail-item-ncd-pill"), QString::fromLatin1(c.pill));
    // The second warning for i1 says class C and antibiotic. The pill must still read NCD A, and
    // no antibiotic pill may come from the later warning.
    if (QString::fromLatin1(c.name) == QLatin1String("two warnings for one item")) {
      EXPECT_EQ(pillOf(rig, "i1", "rx-detail-item-antibiotic-pill"), QStringLiteral("<none>")) << "only the first warning counts";
    }
    if (!c.question.isEmpty()) {
      EXPECT_EQ(validateQuestion(rig), c.question);
      EXPECT_TRUE(rig.requests("POST", "/api/prescriptions/rx_1/validate").isEmpty()) << "cancel sends nothing";
    } else {
      // Validated already: the order button takes the place of the validate button.
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-detail-create-order")) != nullptr; }));
      EXPECT_EQ(rig.visible(QStringLiteral("rx-detail-validate")), nullptr);
    }
  }
}

// Success and already_validated both mean that the page's copy is out of date, so these two
// reload. The other refusals change nothing on the server, so the page stays as it is and shows
// the server's own sentence.
TEST(RxServerDetailTest, EachValidateAnswerHasItsNoticeAndOnlySomeReload) {
  const struct {
    const char *name;
    LoopbackHttpResponse answer;
    const char *snack;
    bool danger;
    bool reload;
  } cases[] = {
      {"validated", okData(Json{{"status", "validated"}}), "Prescription validated", false, true},
      {"already validated", refusal(409, "already_validated", "It was validated by someone else"), "Already validated", true, true},
      {"grade", refusal(403, "pharmacist_grade_insufficient", "A Grade-A pharmacist is required"), "A Grade-A pharmacist is required", true,
       false},
      {"other", refusal(409, "locked", "Prescription is locked"), "Prescription is locked", true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    RxRig rig;
    // Counts the reads of the prescription. The first answers pending_review and the later ones
    // validated, so the order button can appear only after a reload.
    int reads = 0;
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/rx_1"), [&](const LoopbackHttpRequest &) {
      ++reads;
      return okData(detailJson(reads == 1 ? "pending_review" : "validated", Json::array()));
    });
    rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/prescriptions/rx_1/validate"), c.answer);
    rig.openDetail(QStringLiteral("rx_1"));
    rig.clickWhenShown(QStringLiteral("rx-detail-validate"));
    rig.clickWhenShown(QStringLiteral("rx-detail-validate-dialog-confirm"));
    // The snack bar's actual text is printed on failure, since a wait that ran out would not tell
    // which notice came instead.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QString::fromLatin1(c.snack); })) << rig.snackText().toStdString();
    auto *notice = rig.window()->findChild<QWidget *>(QStringLiteral("app-snack-bar"));
    ASSERT_NE(notice, nullptr);
    // already_validated reloads just as success does but still has the danger tone, so tone and
    // reload are checked apart.
    EXPECT_EQ(notice->property("tone").toString(), c.danger ? QStringLiteral("danger") : QStringLiteral("plain"));
    const auto body = rig.requests("POST", "/api/prescriptions/rx_1/validate");
    ASSERT_EQ(body.size(), 1);
    // The request carries an empty JSON object, not an empty body.
    EXPECT_EQ(body[0].bodyJson().dump(), "{}");
    if (c.reload) {
      EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-detail-create-order")) != nullptr; }))
          << "the reloaded prescription offers an order";
      // Exactly two reads: the first load and one reload.
      EXPECT_EQ(reads, 2);
    } else {
      // This wait is meant to run out; it leaves time for an unwanted reload to arrive before the
      // count is checked.
      EXPECT_FALSE(rig.settleUntil([&] { return reads > 1; }, 150)) << "reloaded";
      EXPECT_EQ(reads, 1);
      // After a refusal the pharmacist must be able to try again, so the button has to come back
      // from its busy state.
      EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("rx-detail-validate"))->isEnabled()) << "no longer busy";
    }
  }
}

TEST(RxServerDetailTest, RejectingWithABlankReasonSendsNothingAndTheChipTurnsRejected) {
  RxRig rig;
  int reads = 0;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/rx_1"), [&](const LoopbackHttpRequest &) {
    ++reads;
    // The server calls a rejected prescription voided; the chip turns that into Rejected.
    return okData(detailJson(reads == 1 ? "pending_review" : "voided", Json::array()));
  });
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/prescriptions/rx_1/reject"), okData(Json{{"status", "voided"}}));
  rig.openDetail(QStringLiteral("rx_1"));
  rig.clickWhenShown(QStringLiteral("rx-detail-reject"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-detail-reject-reason")) != nullptr; }));
  // Spaces and a line break count as no reason. The rejection still goes out, but the reason key
  // is left out, so the body is {}.
  rig.visible<QPlainTextEdit>(QStringLiteral("rx-detail-reject-reason"))->setPlainText(QStringLiteral("   \n "));
  rig.click(QStringLiteral("rx-detail-reject-dialog-confirm"));
  // The chip is looked up before its text is read because it may be missing for a moment while the
  // page reloads.
  ASSERT_TRUE(rig.settleUntil([&] { return reads == 2 && rig.visible<TokenPill>(QStringLiteral("rx-detail-status-chip")) &&
                                           rig.visible<TokenPill>(QStringLiteral("rx-detail-status-chip"))->text() == QStringLiteral("Rejected"); }));
  EXPECT_EQ(rig.requests("POST", "/api/prescriptions/rx_1/reject")[0].bodyJson().dump(), "{}");
  EXPECT_EQ(rig.snackText(), QStringLiteral("Prescription rejected"));
  // Once rejected, the prescription has nothing left to decide, so the whole bar goes and not just
  // its buttons.
  EXPECT_EQ(rig.visible(QStringLiteral("rx-detail-action-bar")), nullptr);

  // The same steps with a refusing server: the notice shows the server's sentence and the page
  // isn't read again.
  RxRig refused;
  int refusedReads = 0;
  refused.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/rx_1"), [&](const LoopbackHttpRequest &) {
    ++refusedReads;
    // The answer never changes here, so a reload would look no different on the page. Only the
    // counter can give it away.
    return okData(detailJson("pending_review", Json::array()));
  });
  refused.server.route(QStringLiteral("POST"), QStringLiteral("/api/prescriptions/rx_1/reject"),
                       refusal(409, "invalid_state", "Cannot reject in this state"));
  refused.openDetail(QStringLiteral("rx_1"));
  refused.clickWhenShown(QStringLiteral("rx-detail-reject"));
  ASSERT_TRUE(refused.settleUntil([&] { return refused.visible(QStringLiteral("rx-detail-reject-reason")) != nullptr; }));
  refused.visible<QPlainTextEdit>(QStringLiteral("rx-detail-reject-reason"))->setPlainText(QStringLiteral(" Wrong patient "));
  refused.click(QStringLiteral("rx-detail-reject-dialog-confirm"));
  ASSERT_TRUE(refused.settleUntil([&] { return refused.snackText() == QStringLiteral("Cannot reject in this state"); }));
  // The reason is trimmed, " Wrong patient " to "Wrong patient", and is the only key sent.
  EXPECT_EQ(refused.requests("POST", "/api/prescriptions/rx_1/reject")[0].bodyJson().dump(), R"({"reason":"Wrong patient"})");
  EXPECT_FALSE(refused.settleUntil([&] { return refusedReads > 1; }, 150)) << "no reload";
  EXPECT_EQ(refusedReads, 1) << "no reload";
}

// A real encoded image and not placeholder bytes, because the scan has to decode before its view
// counts as loaded.
QByteArray pngBytes() {
  QImage image(40, 50, QImage::Format_RGB32);
  image.fill(Qt::white);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST(RxServerDetailTest, ScansAreFetchedByTheirTokenAloneWithoutTheSessionHeader) {
  // The token is escaped in full: + becomes %2B, since a bare plus in a query is often read as a
  // space, and / becomes %2F. The slash that ends the base address must not be doubled.
  EXPECT_EQ(rxScanImageUrl(QStringLiteral("http://127.0.0.1:4100/"), QStringLiteral("a+b/c")),
            QStringLiteral("http://127.0.0.1:4100/api/public/prescriptions/image?token=a%2Bb%2Fc"));
  RxRig rig;
  // A session has to be stored first. Without one, no request would carry the header, and its
  // absence from the scans would prove nothing.
  test::awaitTask(rig.client->saveJwtForSlug(QStringLiteral("shop"), QStringLiteral("session-token")));
  Json detail = detailJson("validated", Json::array());
  detail["image_r2_keys"] = Json::array({"rx/1/a.jpg", "rx/1/b.jpg"});
  // One token for each key, in the same order. The first is served as an image and the second gets
  // a 404, so one page shows a loaded scan beside a failed one.
  detail["image_tokens"] = Json::array({"a+b/c", "gone"});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/rx_1"), okData(detail));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/public/prescriptions/image"), [](const LoopbackHttpRequest &request) {
    // Compares the query before decoding, so only the exact escaped form is given the image.
    if (request.rawQuery == "token=a%2Bb%2Fc") return LoopbackHttpResponse::text(200, pngBytes(), QByteArrayLiteral("image/png"));
    return refusal(404, "image_not_found", "No scan");
  });
  rig.openDetail(QStringLiteral("rx_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requests("GET", "/api/public/prescriptions/image").size() == 2; }));
  // The control for the loop below: the same client does send its session with the page's own
  // read.
  EXPECT_FALSE(rig.requests("GET", "/api/prescriptions/rx_1")[0].header("Authorization").isEmpty()) << "the page's read is signed in";
  for (const LoopbackHttpRequest &request : rig.requests("GET", "/api/public/prescriptions/image")) {
    EXPECT_TRUE(request.header("Authorization").isEmpty()) << request.target.toStdString();
  }
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-detail-scan-unavailable")) != nullptr; }));
  // Waits for the loaded state and not just for the widget, because the tap further down is
  // expected to open a finished image.
  ASSERT_TRUE(rig.settleUntil([&] {
    auto *image = rig.visible(QStringLiteral("rx-detail-scan-0"))->findChild<NetworkImageView *>(QStringLiteral("rx-detail-scan-image"));
    return image && image->state() == NetworkImageView::State::loaded;
  }));
  // Gives null when no viewer is open, which is what both the tap checks and the waits rely on.
  const auto lightbox = [&] {
    return dynamic_cast<ImageLightbox *>(rig.window()->findChild<QWidget *>(QStringLiteral("image-lightbox")));
  };
  // Each box is scrolled into view before the tap, so that the tap lands on it and not on the action bar.
  const auto tapScan = [&](const char *name) {
    QWidget *box = rig.visible(QString::fromLatin1(name));
    rig.visible<QScrollArea>(QStringLiteral("rx-detail-body"))->ensureWidgetVisible(box, 0, 0);
    rig.settle(30);
    rig.click(QString::fromLatin1(name));
  };
  // The failed scan is tapped first, while no viewer is open, so a viewer found afterwards could
  // only come from this tap.
  tapScan("rx-detail-scan-1");
  // The order sheet is watched too, since a tap that missed the box could land on the order button
  // of this validated prescription.
  EXPECT_FALSE(rig.settleUntil([&] { return lightbox() != nullptr || rig.visible(QStringLiteral("rx-order-sheet")) != nullptr; }, 60)) << "a failed scan ignores taps";
  EXPECT_EQ(lightbox(), nullptr) << "a failed scan ignores taps";
  EXPECT_EQ(rig.visible(QStringLiteral("rx-order-sheet")), nullptr);
  tapScan("rx-detail-scan-0");
  ASSERT_TRUE(rig.settleUntil([&] { return lightbox() != nullptr; }));
  EXPECT_EQ(lightbox()->maxScale(), 5.0);
  lightbox()->closeViewer();
  rig.settle(50);

  // Keys without tokens mean that scans exist but can't be fetched. The page has to show a
  // placeholder then, and not claim that there is no scan.
  RxRig keysOnly;
  Json placeholder = detailJson("pending_review", Json::array());
  placeholder["image_r2_keys"] = Json::array({"rx/1/a.jpg"});
  keysOnly.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/rx_1"), okData(placeholder));
  keysOnly.openDetail(QStringLiteral("rx_1"));
  ASSERT_TRUE(keysOnly.settleUntil([&] { return keysOnly.visible(QStringLiteral("rx-detail-content")) != nullptr; }));
  EXPECT_NE(keysOnly.visible(QStringLiteral("rx-detail-scan-placeholder")), nullptr);
  EXPECT_EQ(keysOnly.visible(QStringLiteral("rx-detail-no-scan")), nullptr);
}

TEST(RxServerDetailTest, AFailedLoadOffersRetry) {
  RxRig rig;
  int reads = 0;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/rx_1"), [&](const LoopbackHttpRequest &) {
    ++reads;
    // Only the first read fails, so the content can appear only if Retry sends a second one.
    return reads == 1 ? refusal(404, "not_found", "Prescription not found") : okData(detailJson("expired", Json::array()));
  });
  rig.openDetail(QStringLiteral("rx_1"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("rx-detail-error")) != nullptr; }));
  EmptyState *failed = rig.emptyState(QStringLiteral("rx-detail-error"));
  EXPECT_EQ(failed->setup().title, QStringLiteral("Could not load prescription"));
  // Clicks the button inside the empty state itself, so the test covers its link to the reload.
  QTest::mouseClick(failed->actionButton(), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-detail-content")) != nullptr; }));
  EXPECT_EQ(rig.visible<TokenPill>(QStringLiteral("rx-detail-status-chip"))->text(), QStringLiteral("Expired"));
  EXPECT_EQ(rig.visible(QStringLiteral("rx-detail-action-bar")), nullptr) << "an expired prescription has no actions";
}

// A prescription whose customer the server names only by its key shows the customer as unnamed, in the
// page's language, never the key; a named one shows the name.
TEST(RxServerDetailTest, ACustomerWithoutANameIsUnnamedNeverItsId) {
  const struct {
    bool named;
    bool bengali;
    const char *shown;
  } cases[] = {{true, false, "রহিম উদ্দিন আহমেদ"}, {false, false, "Customer not named"}, {false, true, "গ্রাহকের নাম নেই"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown);
    RxRig rig;
    // The customer's key is sent in each case, so a page that fell back on it would show cus_rahim
    // and fail.
    Json detail = detailJson("pending", Json::array());
    detail["customer_id"] = "cus_rahim";
    // The name is erased, not set to null or blank, so this covers the answer in which the key is
    // missing.
    if (!c.named) detail.erase("customer_name");
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions/rx_1"), okData(detail));
    rig.openDetail(QStringLiteral("rx_1"), {900, 900}, c.bengali);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("rx-detail-customer")) != nullptr; }));
    // The named case shows a Bengali name on an English page: a name is data and stays as sent,
    // while the text for an unnamed customer follows the page's language.
    EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("rx-detail-customer"))->text(), QString::fromUtf8(c.shown));
  }
}

}  // namespace rx_server_detail_test
}  // namespace tavro::rx_test
