// Renders the full identity check of the buyback form (empty, the birth-date picker, with its errors, complete
// with photos and the consent video), the device photos and a photo's preview, the phone verification dialog
// (waiting, counting down, the delivery note, its errors) and the phone-as-camera panel (idle, failed, a live
// QR) in English and Bengali, light and dark, to PNG files under <build>/gallery.
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_phone_handoff_panel_p.h"

#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tavro::trade_in_test {
namespace trade_in_kyc_gallery_test {

// False is English and true is Bengali. With the two brightnesses this makes four passes through
// every test, each on a new rig so that nothing typed in one picture is carried over to the next
// language or theme.
const bool kLanguages[] = {false, true};
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};
const QString kRequest = QStringLiteral("/api/trade-ins/phone-otp/request");
const QString kVerify = QStringLiteral("/api/trade-ins/phone-otp/verify");
const QString kMint = QStringLiteral("/api/kyc-handoff/mint");
// The base of expires_at in the panel's answers. The mint answer and the media answer both give
// 300 above it, so the two agree on when the session ends.
constexpr qint64 kNow = 1797228000;

// The same details go with every code, so a message that mentions the remaining tries can be
// compared between pictures: it has to say 2.
LoopbackHttpResponse refusal(int status, const char *code) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", code}, {"details", Json{{"tries_left", 2}}}});
}

// Brings the identity section into the form's scroll view.
void scrollToKyc(TradeInRig &rig) {
  // Climbs from the section through its parents until a scroll area turns up, since a QScrollArea
  // keeps its viewport between itself and its content. If the section is not visible the loop does
  // not run and the view stays where it is.
  QWidget *section = rig.visible(QStringLiteral("tradein-kyc-section"));
  for (QWidget *up = section; up; up = up->parentWidget()) {
    if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
      scroll->ensureWidgetVisible(section, 0, 0);
      break;
    }
  }
}

// One form goes through four pictures in a row, and each step builds on the text and choices left
// by the one before. A step that is moved or removed changes all the later pictures.
TEST(TradeInKycGallery, RendersTheIdentitySection) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      TradeInRig rig;
      auto *form = rig.showForm(bn, brightness, {900, 2000});
      rig.click(QStringLiteral("tradein-kycmode-true"));
      scrollToKyc(rig);
      EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-kyc-section-empty"), bn, brightness));

      rig.type(QStringLiteral("tradein-kyc-seller-name-field"), bn ? QStringLiteral("মোহাম্মদ রহিম উদ্দিন") : QStringLiteral("Mohammad Rahim Uddin"));
      rig.type(QStringLiteral("tradein-kyc-father-field"), QStringLiteral("Abdul Karim"));
      rig.type(QStringLiteral("tradein-kyc-seller-phone-field"), QStringLiteral("01711000001"));
      // The address is left unfinished on purpose, to have an email error in the errors picture.
      rig.type(QStringLiteral("tradein-kyc-seller-email-field"), QStringLiteral("rahim@"));
      rig.type(QStringLiteral("tradein-kyc-id-number-field"), QStringLiteral("1990123456789"));
      rig.click(QStringLiteral("tradein-kyc-dob-field"));
      rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-kyc-dob-calendar")) != nullptr; });
      EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-kyc-dob-picker"), bn, brightness));
      // No day is chosen, so the date taken over is the one the calendar opens with. The clock
      // changes below depend on that date lying right at the age limit.
      rig.click(QStringLiteral("tradein-kyc-dob-ok"));
      rig.settleUntil([&] { return form->sellerDob().has_value(); });
      // Moving the clock makes the accepted birth date one day too young, which brings up the age
      // error without going through the picker again.
      rig.clock.setNow(QDateTime(QDate(2026, 12, 13), QTime(6, 0), Qt::UTC));  // a day short of 18
      rig.type(QStringLiteral("tradein-kyc-mother-field"), QStringLiteral("Nasima Begum"));
      rig.type(QStringLiteral("tradein-kyc-seller-name-field"), QStringLiteral(" "));  // an edit shows the day's change
      scrollToKyc(rig);
      EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-kyc-section-errors"), bn, brightness));

      // One day later the same birth date is old enough, so the age error is gone from the
      // complete picture.
      rig.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC));
      // Replaces the whole text. Typing would have added to the unfinished address that is still
      // in the field.
      rig.edit(QStringLiteral("tradein-kyc-seller-email-field"))->setText(QStringLiteral("rahim@shop.com.bd"));
      rig.type(QStringLiteral("tradein-kyc-nominee-name-field"), bn ? QStringLiteral("নাসরিন আক্তার") : QStringLiteral("Nasrin Akter"));
      rig.click(QStringLiteral("tradein-kyc-nominee-consent-check"));
      rig.click(QStringLiteral("tradein-kyc-consent-check"));
      for (const char *kind : {"seller_id_front", "seller_id_back", "seller_selfie"}) {
        // The photos are handed in the way the phone delivers them, which fills the slots without
        // a picker. Each one is awaited before the next.
        test::awaitTask(form->onHandoffCapture(HandoffCapture{QString::fromLatin1(kind), jpegPhoto(QStringLiteral("x.jpg"), Qt::darkYellow).bytes,
                                                              QStringLiteral("image/jpeg"), std::nullopt}));
      }
      test::awaitTask(form->onHandoffCapture(HandoffCapture{QStringLiteral("consent_video"), QByteArray("WEBM"), QStringLiteral("video/webm"), 21400}));
      rig.settle(60);
      scrollToKyc(rig);
      EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-kyc-section-complete"), bn, brightness));
    }
  }
}

// Fills the form to its limit of eight, each photo in a colour of its own, so that a wrong order
// or a repeated thumbnail can be seen in the picture.
TEST(TradeInKycGallery, RendersTheDevicePhotos) {
  const QColor colours[] = {Qt::darkCyan, Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkMagenta, Qt::gray, Qt::darkYellow, Qt::black};
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      TradeInRig rig;
      auto *form = rig.showForm(bn, brightness, {900, 1400});
      for (int i = 0; i < 8; ++i) {
        rig.photos->queue.push_back(jpegPhoto(QStringLiteral("p%1.jpg").arg(i), colours[i]));
        rig.click(QStringLiteral("tradein-photo-gallery-button"));
        // Adding a photo finishes some time after the click. Waiting for the count to reach i + 1
        // keeps the clicks and the queued photos in step.
        rig.settleUntil([&] { return form->photos().size() == i + 1; });
      }
      QWidget *section = rig.visible(QStringLiteral("tradein-photos-section"));
      for (QWidget *up = section; up; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
          scroll->ensureWidgetVisible(section, 0, 0);
          break;
        }
      }
      EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-photos-full"), bn, brightness));
      QWidget *thumb = rig.visible(QStringLiteral("tradein-photo-thumb-1"));
      ASSERT_TRUE(thumb);
      // The number in the thumbnail's name starts at 0, so this opens the second photo, the dark
      // red one. The view button's name has no number, which is why it is looked up inside its own
      // thumbnail.
      QTest::mouseClick(thumb->findChild<QPushButton *>(QStringLiteral("tradein-photo-view")), Qt::LeftButton);
      rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-photo-preview-dialog")) != nullptr; });
      EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-photo-preview"), bn, brightness));
    }
  }
}

// Adds the way to the dialog to the common rig, so that each picture below differs only in the
// server's answer and in what is done once the dialog is open.
class OtpGalleryRig : public TradeInRig {
 public:
  void open(bool bn, Brightness brightness, const LoopbackHttpResponse &answer) {
    // The answer has to be queued before the verify button is pressed, because opening the dialog
    // already asks for a code. The full check is chosen first, as the seller's phone field belongs
    // to it.
    server.enqueue(QStringLiteral("POST"), kRequest, answer);
    showForm(bn, brightness, {900, 900});
    click(QStringLiteral("tradein-kycmode-true"));
    scrollToKyc(*this);
    type(QStringLiteral("tradein-kyc-seller-phone-field"), QStringLiteral("01711000001"));
    click(QStringLiteral("tradein-kyc-seller-phone-verify"));
    settleUntil([&] { return visible(QStringLiteral("tradein-phone-otp-dialog")) != nullptr; });
    settle(60);
  }
};

// Every state gets a rig of its own, as a dialog that has counted down or shown an error would
// carry that into the next picture.
TEST(TradeInKycGallery, RendersThePhoneVerificationDialog) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      {
        OtpGalleryRig rig;
        // An answer that does not arrive holds the dialog in its sending state for as long as the
        // picture needs.
        rig.open(bn, brightness, LoopbackHttpResponse::stalled());
        EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-otp-sending"), bn, brightness));
      }
      {
        OtpGalleryRig rig;
        rig.open(bn, brightness, dataAnswer(Json{{"resend_after_seconds", 60}, {"delivery", "sent"}}));
        // Thirteen of the 60 seconds pass, so the countdown should stand at about 47. The three
        // digits typed next show a code that is not yet complete.
        rig.advance(13000);
        rig.type(QStringLiteral("tradein-otp-code-field"), QStringLiteral("123"));
        EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-otp-countdown"), bn, brightness));
      }
      {
        OtpGalleryRig rig;
        rig.open(bn, brightness, dataAnswer(Json{{"resend_after_seconds", 60}, {"delivery", "log_only"}}));
        EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-otp-log-only"), bn, brightness));
      }
      // Three of the errors share status 400 and differ only in their code, so the dialog must
      // choose its text by the code. The fourth is a server failure.
      const struct {
        const char *name;
        int status;
        const char *code;
      } errors[] = {{"tradein-otp-error-mismatch", 400, "otp_mismatch"}, {"tradein-otp-error-expired", 400, "otp_expired"},
                    {"tradein-otp-error-locked", 400, "otp_locked"}, {"tradein-otp-error-server", 500, "internal"}};
      for (const auto &e : errors) {
        OtpGalleryRig rig;
        rig.server.enqueue(QStringLiteral("POST"), kVerify, refusal(e.status, e.code));
        rig.open(bn, brightness, dataAnswer(Json{{"resend_after_seconds", 60}, {"delivery", "sent"}}));
        rig.type(QStringLiteral("tradein-otp-code-field"), QStringLiteral("123456"));
        rig.click(QStringLiteral("tradein-otp-verify"));
        // The count rises when the server has received the request, which is before the dialog has
        // the answer. The settle that follows gives the error time to appear.
        rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("POST"), kVerify) > 0; });
        rig.settle(100);
        EXPECT_TRUE(rig.shoot(QString::fromLatin1(e.name), bn, brightness));
      }
    }
  }
}

// The three pictures come from one panel: idle, then a refused request, then a successful one.
// This also shows that the same button works again after a failure.
TEST(TradeInKycGallery, RendersThePhoneCapturePanel) {
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      TradeInRig rig;
      // Routed and not queued, because the panel may ask for the media again and again while its
      // time is advanced. The empty staged list means that no capture is handed over.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/staging/hd_gallery/media"),
                       dataAnswer(Json{{"staged", Json::array()}, {"session", Json{{"live", true}, {"expires_at", kNow + 300}}}}));
      // Kept from inside the builder, since the waits below need the panel's own state and not
      // just what is on screen.
      IntakePhoneHandoffPanel *panel = nullptr;
      rig.show(
          [&](QWidget *parent) {
            panel = new IntakePhoneHandoffPanel(*rig.container, QStringLiteral("hd_gallery"),
                                                [](HandoffCapture) -> QCoro::Task<bool> { co_return true; }, parent);
            return panel;
          },
          QSize(700, 520), bn, brightness);
      EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-phone-handoff-idle"), bn, brightness));
      rig.server.enqueue(QStringLiteral("POST"), kMint, refusal(500, "internal"));
      rig.click(QStringLiteral("tradein-phone-handoff-mint"));
      rig.settleUntil([&] { return panel->mintFailed(); });
      EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-phone-handoff-failed"), bn, brightness));
      rig.server.enqueue(QStringLiteral("POST"), kMint,
                         dataAnswer(Json{{"token", "tok-gallery"}, {"capture_url", "https://capture.example/k"}, {"expires_at", kNow + 300}}));
      rig.click(QStringLiteral("tradein-phone-handoff-mint"));
      rig.settleUntil([&] { return panel->session().has_value(); });
      // Shows the session after it has run for a while; the media answer still reports it as live.
      rig.advance(65000);
      EXPECT_TRUE(rig.shoot(QStringLiteral("tradein-phone-handoff-live"), bn, brightness));
    }
  }
}

}  // namespace trade_in_kyc_gallery_test
}  // namespace tavro::trade_in_test
