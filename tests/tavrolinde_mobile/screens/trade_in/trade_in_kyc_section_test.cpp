// The full identity check of the buyback form driven by its keys: the date of birth and the 18-year rule,
// the e-mail's shape, the phone verify controls and how long a verification counts, the fields that refuse
// spaces, what the submit button needs, and choices a restored draft carries.
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_phone_handoff_panel_p.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_kyc_rules.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::trade_in_test {
namespace trade_in_kyc_section_test {

using F = TradeInIntakeScreen;

// Opens the form and clicks the chip that turns on the full identity check. The returned form is
// the one the rig shows, so a test can read its state directly while it works the page by keys.
TradeInIntakeScreen *showFullForm(TradeInRig &rig) {
  auto *form = rig.showForm();
  rig.click(QStringLiteral("tradein-kycmode-true"));
  return form;
}

// Everything a full-KYC buyback needs, the identity media aside.
void fillAllButMedia(TradeInRig &rig) {
  // Works only on a form already in full mode, since the tradein-kyc fields belong to that
  // section. The device number passes the IMEI check digit: its Luhn sum is 60, a multiple of 10.
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("Galaxy S21"));
  rig.type(QStringLiteral("tradein-device-field"), QStringLiteral("490154203237518"));
  rig.type(QStringLiteral("tradein-sell-price-field"), QStringLiteral("45000"));
  rig.type(QStringLiteral("tradein-buyback-cost-field"), QStringLiteral("38000"));
  rig.type(QStringLiteral("tradein-pin-field"), QStringLiteral("1357"));
  rig.type(QStringLiteral("tradein-kyc-seller-name-field"), QStringLiteral("Rahim Uddin"));
  rig.type(QStringLiteral("tradein-kyc-id-number-field"), QStringLiteral("1990123456789"));
  rig.type(QStringLiteral("tradein-kyc-nominee-name-field"), QStringLiteral("Nasrin Akter"));
  rig.click(QStringLiteral("tradein-kyc-nominee-consent-check"));
  rig.click(QStringLiteral("tradein-kyc-consent-check"));
  // No day is picked here: the picker opens on the latest date it offers, so OK alone enters it.
  // With the rig's clock on 14 December 2026 that is 2008-12-14, just old enough for the 18-year
  // rule.
  rig.click(QStringLiteral("tradein-kyc-dob-field"));
  rig.click(QStringLiteral("tradein-kyc-dob-ok"));
}

// The phone code dialog shows at once but takes typing only once the server has said the code was sent:
// keys typed before that go to a disabled field and are lost, and Verify stays off.
bool codeFieldTakesTyping(TradeInRig &rig) {
  // The field is looked up afresh on each pass because the dialog may not exist yet; a missing
  // field counts as not ready. False means the wait ran out, so callers assert on it before typing
  // a code.
  return rig.settleUntil([&] {
    auto *code = rig.visible<QLineEdit>(QStringLiteral("tradein-otp-code-field"));
    return code && code->isEnabled();
  });
}

// Clicks the date field and waits for the calendar. If it never shows, the second lookup gives
// null, which is why callers that use the pointer assert it first.
QCalendarWidget *openDobPicker(TradeInRig &rig) {
  rig.click(QStringLiteral("tradein-kyc-dob-field"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-kyc-dob-calendar")) != nullptr; });
  return rig.visible<QCalendarWidget>(QStringLiteral("tradein-kyc-dob-calendar"));
}

// Walks one birth date through the picker, the form's age check and the stored draft, then moves
// the clock back a day to show that the age is judged against today and not fixed when the date is
// entered.
TEST(TradeInKycSection, TheLatestBirthDateOfferedIsEighteenYearsAgoToday) {
  TradeInRig rig;
  auto *form = showFullForm(rig);
  // Before a date is chosen the value label holds the prompt, and a missing date is not yet
  // reported as an error.
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-kyc-dob-value")), QStringLiteral("Date of birth (18+)"));
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-kyc-dob-error")));
  QCalendarWidget *calendar = openDobPicker(rig);
  ASSERT_TRUE(calendar);
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-kyc-dob-help")), QStringLiteral("Date of birth (18+)"));
  // The rig's clock stands on 14 December 2026, and eighteen years earlier is 14 December 2008.
  // Someone born that day is 18 today, so the limit itself is allowed.
  EXPECT_EQ(calendar->maximumDate(), QDate(2008, 12, 14));
  EXPECT_EQ(calendar->minimumDate(), QDate(1920, 1, 1));
  EXPECT_EQ(calendar->selectedDate(), QDate(2008, 12, 14));
  rig.click(QStringLiteral("tradein-kyc-dob-ok"));
  // The date reaches the form some time after the click on OK, so the test waits for it before
  // reading labels.
  ASSERT_TRUE(rig.settleUntil([&] { return form->sellerDob().has_value(); }));
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-kyc-dob-value")), QStringLiteral("2008-12-14"));
  EXPECT_TRUE(form->sellerIs18Plus());
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-kyc-dob-error")));
  // An edit is written to the draft only after a pause, so the clock has to move before the stored
  // draft is read. Midnight on 2008-12-14 at UTC+6 is 18:00 UTC the day before, or 1229191200000
  // ms.
  rig.advance(500);
  // Kept as the day's midnight at UTC+6.
  EXPECT_EQ(Json::parse(rig.storedDraft()->toStdString())["data"]["seller_dob_epoch_ms"].get<qint64>(),
            QDateTime(QDate(2008, 12, 14), QTime(0, 0), Qt::OffsetFromUTC, 6 * 3600).toMSecsSinceEpoch());

  // The same birth date seen a day earlier is a day short of 18.
  rig.clock.setNow(QDateTime(QDate(2026, 12, 13), QTime(6, 0), Qt::UTC));
  // The clock was moved without touching the form. These edits give it a change to react to, so
  // the error label read below belongs to the new day. The fields themselves don't matter here.
  rig.type(QStringLiteral("tradein-kyc-father-field"), QStringLiteral("x"));
  rig.type(QStringLiteral("tradein-kyc-seller-name-field"), QStringLiteral("R"));
  EXPECT_FALSE(form->sellerIs18Plus());
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-kyc-dob-error")), QStringLiteral("Under 18"));

  // Dismissing the picker changes nothing.
  openDobPicker(rig);
  // The form holds a date that is a day too young by now. Cancel must neither clear it nor pull it
  // back to the latest date on offer.
  rig.click(QStringLiteral("tradein-kyc-dob-cancel"));
  EXPECT_EQ(form->sellerDob(), std::optional<QDate>(QDate(2008, 12, 14)));
}

// Eighteen years before 29 February 2028 would be 29 February 2010, a day that doesn't exist. The
// picker's limit moves on to 1 March 2010, while the age rule still wants the full eighteen years.
TEST(TradeInKycSection, OnTheTwentyNinthOfFebruaryTheLatestDateRollsToTheFirstOfMarch) {
  TradeInRig rig;
  // Set before the form is shown, so the form and its picker work from the leap day from the
  // start.
  rig.clock.setNow(QDateTime(QDate(2028, 2, 29), QTime(6, 0), Qt::UTC));
  auto *form = showFullForm(rig);
  QCalendarWidget *calendar = openDobPicker(rig);
  ASSERT_TRUE(calendar);
  EXPECT_EQ(calendar->maximumDate(), QDate(2010, 3, 1));
  rig.click(QStringLiteral("tradein-kyc-dob-ok"));
  ASSERT_TRUE(rig.settleUntil([&] { return form->sellerDob().has_value(); }));
  // Born on 1 March 2010, the seller is 17 on 29 February 2028. The last date offered is therefore
  // still told as under 18 on this one day.
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-kyc-dob-error")), QStringLiteral("Under 18"));
  rig.clock.setNow(QDateTime(QDate(2028, 3, 1), QTime(6, 0), Qt::UTC));
  // Nothing is edited between moving the clock and this call, so the age must be worked out from
  // the current day each time it is asked for.
  EXPECT_TRUE(form->sellerIs18Plus());

  // A seller born on 29 February comes of age on 1 March in a year without it.
  EXPECT_FALSE(trade_in::isAdultOn(QDate(2008, 2, 29), QDate(2026, 2, 28)));
  EXPECT_TRUE(trade_in::isAdultOn(QDate(2008, 2, 29), QDate(2026, 3, 1)));
  // No birth date counts as not an adult, so an empty field can't pass the rule.
  EXPECT_FALSE(trade_in::isAdultOn(std::nullopt, QDate(2026, 3, 1)));
}

TEST(TradeInKycSection, TheEmailsShape) {
  TradeInRig rig;
  showFullForm(rig);
  // One @ with something on both sides is enough: a@b passes without a dot. Spaces around the
  // address are ignored but one inside it is an error, and an empty field is no error because the
  // e-mail may be left out.
  const struct {
    const char *email;
    bool error;
  } cases[] = {{"a@b", false}, {"  rahim@shop.com.bd ", false}, {"@b", true}, {"a@@b", true}, {"a@", true}, {"a b@c", true}, {"", false}};
  QLineEdit *email = rig.edit(QStringLiteral("tradein-kyc-seller-email-field"));
  for (const auto &c : cases) {
    // Each case starts from an empty field, so nothing of the previous address can decide the
    // result.
    email->clear();
    rig.type(QStringLiteral("tradein-kyc-seller-email-field"), QString::fromLatin1(c.email));
    EXPECT_EQ(rig.visible(QStringLiteral("tradein-kyc-seller-email-error")) != nullptr, c.error) << c.email;
  }
  // The last case left the field empty, so its whole text is now a lone @ with nothing on either
  // side.
  rig.type(QStringLiteral("tradein-kyc-seller-email-field"), QStringLiteral("@"));
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-kyc-seller-email-error")), QStringLiteral("That doesn't look like an email"));
}

TEST(TradeInKycSection, VerifyShowsForABangladeshMobileWithAClient) {
  TradeInRig rig;
  showFullForm(rig);
  // The local form has 11 digits, and the first case is one digit short. The same number with 880
  // in front, with or without the plus, is accepted too; 02-9876543 doesn't have the shape of a
  // mobile number.
  const struct {
    const char *phone;
    bool verify;
  } cases[] = {{"0171100000", false}, {"01711000001", true}, {"+8801711000001", true}, {"02-9876543", false}, {"8801711000001", true}};
  QLineEdit *phone = rig.edit(QStringLiteral("tradein-kyc-seller-phone-field"));
  for (const auto &c : cases) {
    phone->clear();
    rig.type(QStringLiteral("tradein-kyc-seller-phone-field"), QString::fromLatin1(c.phone));
    EXPECT_EQ(rig.visible(QStringLiteral("tradein-kyc-seller-phone-verify")) != nullptr, c.verify) << c.phone;
  }
  // The last number typed can be verified but hasn't been, so Verify shows without the badge.
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-kyc-seller-phone-verified-badge")));
  // The nominee's phone has a Verify control of its own, which follows the number in its own
  // field.
  rig.type(QStringLiteral("tradein-kyc-nominee-phone-field"), QStringLiteral("01811000002"));
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-kyc-nominee-phone-verify")));

  // A second rig without the API client: the same valid number must not offer Verify, as nothing
  // could send the code.
  TradeInRig offline({.withApi = false});
  showFullForm(offline);
  offline.type(QStringLiteral("tradein-kyc-seller-phone-field"), QStringLiteral("01711000001"));
  EXPECT_FALSE(offline.visible(QStringLiteral("tradein-kyc-seller-phone-verify"))) << "no client, no Verify";
}

// Verifies one number by code, then rewrites, replaces and restores it to show that the
// verification belongs to the number and not to its spelling, and finally lets it run out.
TEST(TradeInKycSection, AVerifiedNumberKeepsItsBadgeInAnyWritingForADay) {
  TradeInRig rig;
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/trade-ins/phone-otp/request"),
                     dataAnswer(Json{{"resend_after_seconds", 60}, {"delivery", "sent"}}));
  // The server's verified_at, in seconds since the epoch, is the moment from which the day is
  // counted at the end of this test.
  rig.server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/trade-ins/phone-otp/verify"), dataAnswer(Json{{"verified_at", 1797228000}}));
  auto *form = showFullForm(rig);
  rig.type(QStringLiteral("tradein-kyc-seller-phone-field"), QStringLiteral("01711000001"));
  rig.click(QStringLiteral("tradein-kyc-seller-phone-verify"));
  // Typing any sooner would lose digits, and Verify would stay off.
  ASSERT_TRUE(codeFieldTakesTyping(rig));
  rig.type(QStringLiteral("tradein-otp-code-field"), QStringLiteral("123456"));
  rig.click(QStringLiteral("tradein-otp-verify"));
  ASSERT_TRUE(rig.settleUntil([&] { return form->sellerPhoneVerified(); }));
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-kyc-seller-phone-verified-badge")));
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-kyc-seller-phone-verify")));
  // The request carries the number as it was typed, while the draft below keeps it in the 880
  // form. That common form is what lets differently written numbers be compared.
  EXPECT_EQ(rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/trade-ins/phone-otp/request")).at(0).bodyJson()["phone"],
            "01711000001");
  // Gives the delayed draft save time to run; without it the stored draft may not have the
  // verification yet.
  rig.advance(500);
  const Json draft = Json::parse(rig.storedDraft()->toStdString())["data"];
  EXPECT_EQ(draft["seller_phone_verified_msisdn"], "8801711000001");

  QLineEdit *phone = rig.edit(QStringLiteral("tradein-kyc-seller-phone-field"));
  // Without the plus and the dashes this is 8801711000001, the number that was verified.
  phone->setText(QStringLiteral("+880-1711-000001"));
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-kyc-seller-phone-verified-badge"))) << "the same number";
  // Another number takes the badge away and offers Verify again. The verification itself isn't
  // thrown away, or going back to the first number below would need a new code.
  phone->setText(QStringLiteral("01711000002"));
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-kyc-seller-phone-verified-badge")));
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-kyc-seller-phone-verify")));
  phone->setText(QStringLiteral("01711000001"));
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-kyc-seller-phone-verified-badge"))) << "restored within the day";

  // Verified at 06:00 UTC on 14 December (1797228000): it counts for 86,399 seconds, not 86,400.
  rig.clock.setNow(QDateTime::fromSecsSinceEpoch(1797228000 + 86399, Qt::UTC));
  // Written differently from the text already there on purpose: QLineEdit reports no change when
  // the same text is set again, so the form would have nothing to react to. The next step switches
  // the spelling back for the same reason.
  phone->setText(QStringLiteral("8801711000001"));
  EXPECT_TRUE(form->sellerPhoneVerified());
  rig.clock.setNow(QDateTime::fromSecsSinceEpoch(1797228000 + 86400, Qt::UTC));
  phone->setText(QStringLiteral("01711000001"));
  EXPECT_FALSE(form->sellerPhoneVerified());
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-kyc-seller-phone-verified-badge")));
}

TEST(TradeInKycSection, SpacesNeverEnterThePhonesOrTheIdNumbers) {
  TradeInRig rig;
  showFullForm(rig);
  // Two ways in are tried on each field, as typed keys and pasted text reach it differently.
  // Typing leaves 01711, and the paste loses its spaces and its tab and adds 000001, which
  // together make 01711000001.
  for (const char *key : {"tradein-kyc-seller-phone-field", "tradein-kyc-nominee-phone-field", "tradein-kyc-id-number-field",
                          "tradein-kyc-nominee-id-number-field"}) {
    const QString name = QString::fromLatin1(key);
    rig.type(name, QStringLiteral("017 11"));
    QApplication::clipboard()->setText(QStringLiteral(" 00\t00 01 "));
    rig.edit(name)->setFocus();
    QTest::keyClick(rig.edit(name), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rig.edit(name)->text(), QStringLiteral("01711000001")) << key;
  }
}

TEST(TradeInKycSection, TheButtonNeedsTheIdFrontAndTheConsentVideoButNotTheRest) {
  TradeInRig rig;
  auto *form = showFullForm(rig);
  fillAllButMedia(rig);
  // Rules out the birth date first, so that a disabled button below can only be blamed on the
  // missing media.
  ASSERT_TRUE(form->sellerIs18Plus());
  EXPECT_FALSE(form->kycComplete());
  EXPECT_FALSE(rig.saveEnabled());

  // The photo is queued before the click, because the add button takes its picture from this
  // queue.
  rig.photos->queue.push_back(jpegPhoto(QStringLiteral("front.jpg")));
  rig.click(QStringLiteral("tradein-kyc-photo-add-seller_id_front"));
  // The photo is added asynchronously, so wait until the form holds it under its kind before
  // looking at the button.
  ASSERT_TRUE(rig.settleUntil([&] { return form->kycPhotos().contains(QStringLiteral("seller_id_front")); }));
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-kyc-photo-remove-seller_id_front")));
  EXPECT_FALSE(rig.saveEnabled()) << "still no consent video";

  // Hands the form a video of 20,000 ms directly, in the way a capture from the phone arrives, so
  // this test needs no handoff session.
  HandoffCapture video{QStringLiteral("consent_video"), QByteArray("WEBM"), QStringLiteral("video/webm"), 20000};
  EXPECT_TRUE(test::awaitTask(form->onHandoffCapture(video)));
  EXPECT_TRUE(form->kycComplete());
  EXPECT_TRUE(rig.saveEnabled()) << "no selfie or ID back needed";

  // Completeness is worked out again after a removal: a form that was once complete doesn't stay
  // so.
  rig.click(QStringLiteral("tradein-kyc-photo-remove-seller_id_front"));
  EXPECT_FALSE(rig.saveEnabled());
  // Leaving full mode drops the identity needs at once, although the ID front is still missing.
  // The section is hidden, but what was typed in it stays in the form.
  rig.click(QStringLiteral("tradein-kycmode-false"));
  EXPECT_TRUE(rig.saveEnabled()) << "a quick buyback needs no identity";
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-kyc-section")));
  EXPECT_EQ(form->field(F::sellerName)->text(), QStringLiteral("Rahim Uddin")) << "kept for the picker";
}

// The whole check as the counter does it: the phone verified by code, then the phone-as-camera session
// brings the ID front, the selfie and the consent video into the form, and the buyback can be recorded.
TEST(TradeInKycSection, AFullCheckByCodeAndByThePhonesCamera) {
  // The server's answers are set up first, except those for the media, whose paths contain a draft
  // id that isn't known until the form has asked for a session.
  TradeInRig rig;
  const QString staging = QStringLiteral("/api/trade-ins/staging/");
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/trade-ins/phone-otp/request"),
                   dataAnswer(Json{{"resend_after_seconds", 60}, {"delivery", "sent"}}));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/trade-ins/phone-otp/verify"), dataAnswer(Json{{"verified_at", 1797228000}}));
  // The session's expires_at is 600 seconds after the time of verification above, so it is still
  // live when the panel polls.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/kyc-handoff/mint"),
                   dataAnswer(Json{{"token", "tok-9"}, {"capture_url", "https://cap.example/k"}, {"expires_at", 1797228000 + 600}}));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/kyc-handoff/revoke"), dataAnswer(Json::object()));
  auto *form = showFullForm(rig);
  fillAllButMedia(rig);
  rig.type(QStringLiteral("tradein-kyc-seller-phone-field"), QStringLiteral("01711000001"));
  rig.click(QStringLiteral("tradein-kyc-seller-phone-verify"));
  ASSERT_TRUE(codeFieldTakesTyping(rig));
  rig.type(QStringLiteral("tradein-otp-code-field"), QStringLiteral("482913"));
  rig.click(QStringLiteral("tradein-otp-verify"));
  ASSERT_TRUE(rig.settleUntil([&] { return form->sellerPhoneVerified(); }));
  // The server must get both the phone and the code exactly as they were typed.
  EXPECT_EQ(Json::parse(rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/trade-ins/phone-otp/verify")).last().body.toStdString()),
            (Json{{"phone", "01711000001"}, {"code", "482913"}}));
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-kyc-seller-phone-verified-badge")));

  rig.click(QStringLiteral("tradein-phone-handoff-mint"));
  // The panel can be absent, so it is checked before its session is asked for.
  ASSERT_TRUE(rig.settleUntil([&] { return form->handoffPanel() && form->handoffPanel()->session().has_value(); }));
  // The form chooses the draft id, so it is read back from the mint request. The staging routes
  // below have to use the same id to be found.
  const QString draft = QString::fromStdString(
      Json::parse(rig.server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/kyc-handoff/mint")).last().body.toStdString())["draft_id"]
          .get<std::string>());
  ASSERT_FALSE(draft.isEmpty());
  rig.server.route(QStringLiteral("GET"), staging + draft + QStringLiteral("/media"),
                   dataAnswer(Json{{"staged", Json::array({Json{{"kind", "seller_id_front"}, {"content_type", "image/jpeg"}, {"bytes", 4}, {"uploaded_at", 1}},
                                                           Json{{"kind", "seller_selfie"}, {"content_type", "image/jpeg"}, {"bytes", 4}, {"uploaded_at", 2}},
                                                           Json{{"kind", "consent_video"}, {"content_type", "video/webm"}, {"bytes", 4}, {"uploaded_at", 3},
                                                                {"duration_ms", 18000}}})},
                                   {"session", Json{{"live", true}, {"expires_at", 1797228000 + 600}}}}));
  // Each object's body is its own kind in capitals, so the check below can tell that a file was
  // stored under the right kind and not merely that something arrived.
  for (const char *kind : {"seller_id_front", "seller_selfie", "consent_video"}) {
    rig.server.route(QStringLiteral("GET"), staging + draft + QStringLiteral("/media/") + QString::fromLatin1(kind) + QStringLiteral("/object"),
                     LoopbackHttpResponse::text(200, QByteArray(kind).toUpper(), "application/octet-stream"));
  }
  // Polling follows the rig's clock. One full interval brings the first poll, which has to come
  // after the media routes are in place.
  rig.advance(IntakePhoneHandoffPanel::kPollSeconds * 1000);
  // The two photos are the ID front and the selfie; the video is held apart from them and is not
  // in that count.
  ASSERT_TRUE(rig.settleUntil([&] { return form->consentVideo().has_value() && form->kycPhotos().size() == 2; }));
  EXPECT_EQ(form->kycPhotos().find(QStringLiteral("seller_id_front"))->bytes, QByteArray("SELLER_ID_FRONT"));
  // The length comes from the listing's duration_ms: 18000 ms is shown as 18s.
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-kyc-consent-video-text")), QStringLiteral("Video captured · 18s"));
  EXPECT_TRUE(form->kycComplete());
  EXPECT_TRUE(rig.saveEnabled());
}

TEST(TradeInKycSection, ChoicesOutsideTheTablesSelectNoChip) {
  TradeInRig rig;
  // The draft is saved through a store of its own over the rig's storage and clock, and the save
  // is finished before the form opens, so the form finds it and offers to resume it.
  TradeInIntakeDraft draft;
  draft.fullKycMode = true;
  draft.modelName = QStringLiteral("Galaxy S21");
  draft.idType = QStringLiteral("voter_card");
  draft.nomineeRelation = QStringLiteral("cousin");
  TradeInIntakeDraftStore store(rig.store, &rig.clock);
  test::awaitTask(store.save(QStringLiteral("shop"), draft));
  auto *form = rig.showForm();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-resume-draft-resume")) != nullptr; }));
  rig.click(QStringLiteral("tradein-resume-draft-resume"));
  // The full section opens from the draft's own mode; this test never clicks the mode chip.
  ASSERT_TRUE(rig.visible(QStringLiteral("tradein-kyc-section")));
  // An unknown value must not fall back to some default chip, which would show a choice nobody
  // made.
  for (const QString &type : trade_in::kIdTypes) {
    EXPECT_FALSE(rig.find<FilterChip>(QStringLiteral("tradein-kyc-idtype-") + type)->isSelectedChip()) << type.toStdString();
  }
  for (const QString &relation : trade_in::kNomineeRelations) {
    EXPECT_FALSE(rig.find<FilterChip>(QStringLiteral("tradein-kyc-nominee-relation-") + relation)->isSelectedChip());
  }
  rig.click(QStringLiteral("tradein-kyc-idtype-passport"));
  EXPECT_EQ(form->idType(), QStringLiteral("passport"));
  EXPECT_TRUE(rig.find<FilterChip>(QStringLiteral("tradein-kyc-idtype-passport"))->isSelectedChip());
  // A second click on the selected chip must not clear it: the chips change the choice but can't
  // take it away.
  rig.click(QStringLiteral("tradein-kyc-idtype-passport"));
  EXPECT_EQ(form->idType(), QStringLiteral("passport")) << "a choice cannot be emptied";
}

// Tests the rules without a form. The flag of the label functions selects Bengali when true and
// English when false.
TEST(TradeInKycRules, LabelsAndFreshness) {
  EXPECT_EQ(trade_in::idTypeLabel(QStringLiteral("driving_license"), false), QStringLiteral("Driving licence"));
  EXPECT_EQ(trade_in::idTypeLabel(QStringLiteral("birth_cert"), true), QStringLiteral("জন্ম সনদ"));
  // A value outside the table is returned as it is, so an old or foreign draft still shows
  // something readable.
  EXPECT_EQ(trade_in::idTypeLabel(QStringLiteral("voter_card"), false), QStringLiteral("voter_card"));
  EXPECT_EQ(trade_in::nomineeRelationLabel(QStringLiteral("sibling"), true), QStringLiteral("ভাই/বোন"));
  EXPECT_EQ(trade_in::kycKindLabel(QStringLiteral("nominee_id_back"), false), QStringLiteral("Nominee ID back"));
  // The day is open at its end: an age of 86,399 seconds is still fresh and 86,400 is not. With no
  // verification time at all the answer is false.
  EXPECT_TRUE(trade_in::phoneVerifiedFresh(1000, 1000 + 86399));
  EXPECT_FALSE(trade_in::phoneVerifiedFresh(1000, 1000 + 86400));
  EXPECT_FALSE(trade_in::phoneVerifiedFresh(std::nullopt, 1000));
}

}  // namespace trade_in_kyc_section_test
}  // namespace tavro::trade_in_test
