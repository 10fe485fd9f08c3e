// The promotion form driven through its keys: the discount read exactly, the Dhaka days sent as instants,
// the priority, what each scope sends, the create and edit bodies, the reopened fields, the product search
// (one request per pause, only the latest answer shown) and the refusals.
#include "tests/tavrolinde_mobile/screens/promotions/promotions_test_support.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <gtest/gtest.h>

namespace tavro::promotions_test {
namespace {

// Gives the expected instants straight from UTC parts, without the form's own Dhaka conversion, so
// a mistake there cannot cancel itself out in these tests. The month counts from 1.
qint64 utcMs(int year, int month, int day, int hour, int minute, int second) {
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc()).toMSecsSinceEpoch();
}

// Percentages are sent in hundredths of a percent and fixed amounts in minor units, so both are
// the typed number times 100: 12.5 gives 1250 and 250.75 gives 25075.
TEST(PromotionFormDiscount, TypedDiscountsAndTheirChecks) {
  const struct {
    const char *type;
    const char *typed;
    std::optional<qint64> sent;
    // For 1.005 the exact product is 100.5, which rounds up to 101. Worked in binary floating
    // point it comes out just under 100.5 and would give 100, so this row shows that the text is
    // read as a decimal. A lone point counts as no number and is refused like an empty field.
    const char *error;
  } cases[] = {{"percent", "12.5", 1250, ""},
               {"percent", "100", 10'000, ""},
               {"percent", "100.5", std::nullopt, "Percent discount cannot exceed 100."},
               {"percent", "1.005", 101, ""},
               {"fixed", "50", 5000, ""},
               {"fixed", "250.75", 25'075, ""},
               {"percent", "0", std::nullopt, "Enter a discount greater than zero."},
               {"percent", "", std::nullopt, "Enter a discount greater than zero."},
               {"fixed", ".", std::nullopt, "Enter a discount greater than zero."}};
  PromotionsRig rig;
  PromotionFormSheet *form = rig.openForm();
  // The name is checked before the discount, so without one each row would get the error about the
  // name.
  rig.type(QStringLiteral("promo-form-name"), QStringLiteral("Winter"));
  // One form serves all rows. A good row after a refused one expects an empty error, so building
  // the body must also clear the last message.
  for (const auto &c : cases) {
    form->setDiscountType(QString::fromLatin1(c.type));
    rig.type(QStringLiteral("promo-form-discount"), QString::fromUtf8(c.typed));
    const std::optional<Json> body = form->buildBody();
    // Compared as optionals, so a refused row, which has no body, and an accepted one go through
    // the same line.
    EXPECT_EQ(body ? std::optional<qint64>((*body)["discount_value"].get<qint64>()) : std::nullopt, c.sent) << c.type << " " << c.typed;
    EXPECT_EQ(form->errorText(), QString::fromUtf8(c.error)) << c.typed;
  }
  // The field keeps only digits and the point.
  auto *field = rig.visible<QLineEdit>(QStringLiteral("promo-form-discount"));
  field->clear();
  // The comma is dropped and not taken for a decimal point, so "12,5" becomes 125 and not 12.5.
  QTest::keyClicks(field, QStringLiteral("12,5%x"));
  EXPECT_EQ(field->text(), QStringLiteral("125"));
}

TEST(PromotionFormDays, DhakaDaysBecomeInstants) {
  // Dhaka is six hours ahead of UTC, so 5 March begins there at 18:00 UTC on 4 March and its last
  // second is 17:59:59 UTC on 5 March.
  EXPECT_EQ(promotionDayToEpochMs(QDate(2025, 3, 5), false), utcMs(2025, 3, 4, 18, 0, 0));
  EXPECT_EQ(promotionDayToEpochMs(QDate(2025, 3, 5), true), utcMs(2025, 3, 5, 17, 59, 59));
  // The end is the day's last second and not the next midnight: 86,400 - 1 seconds, in
  // milliseconds.
  EXPECT_EQ(promotionDayToEpochMs(QDate(2025, 3, 5), true) - promotionDayToEpochMs(QDate(2025, 3, 5), false), 86'399'000);
  // The way back: the first instant of the Dhaka day gives that day, and one second earlier gives
  // the day before.
  EXPECT_EQ(promotionDhakaDate(utcMs(2025, 3, 4, 18, 0, 0)), QDate(2025, 3, 5));
  EXPECT_EQ(promotionDhakaDate(utcMs(2025, 3, 4, 17, 59, 59)), QDate(2025, 3, 4));

  PromotionsRig rig;
  // 20:00 UTC on 9 June is already 02:00 on 10 June in Dhaka, so a form that took the UTC day
  // would start a day too early.
  rig.clock.setNow(QDateTime(QDate(2026, 6, 9), QTime(20, 0), Qt::UTC));
  PromotionFormSheet *form = rig.openForm();
  EXPECT_EQ(form->startDay(), QDate(2026, 6, 10));
  EXPECT_EQ(form->endDay(), QDate(2026, 7, 10));
  // The same day at both ends is allowed; an end before the start is not.
  rig.type(QStringLiteral("promo-form-name"), QStringLiteral("One day"));
  rig.type(QStringLiteral("promo-form-discount"), QStringLiteral("5"));
  // The rig answers the date picker with this day, so it must be set before the press that opens
  // it.
  rig.nextPick = QDate(2026, 6, 10);
  rig.press(QStringLiteral("promotions-form-ends"));
  rig.settleUntil([&] { return form->endDay() == QDate(2026, 6, 10); });
  // The third value handed to the picker is 10 June 2028, two years after the current day in
  // Dhaka.
  EXPECT_EQ(std::get<2>(rig.pickerAsked.last()), QDate(2028, 6, 10));
  const std::optional<Json> body = form->buildBody();
  ASSERT_TRUE(body);
  // Equal days still make a promotion that lasts the whole day, since one end is sent as its first
  // second and the other as its last.
  EXPECT_EQ((*body)["ends_at"].get<qint64>() - (*body)["starts_at"].get<qint64>(), 86'399'000);
  // The picker lets an earlier day through and the form takes it over. The refusal comes when the
  // body is built.
  rig.nextPick = QDate(2026, 6, 9);
  rig.press(QStringLiteral("promotions-form-ends"));
  rig.settleUntil([&] { return form->endDay() == QDate(2026, 6, 9); });
  EXPECT_FALSE(form->buildBody());
  EXPECT_EQ(form->errorText(), QStringLiteral("End date must be after the start date."));
}

TEST(PromotionFormFields, PriorityAndScopeValues) {
  PromotionsRig rig;
  PromotionFormSheet *form = rig.openForm();
  rig.type(QStringLiteral("promo-form-name"), QStringLiteral("P"));
  rig.type(QStringLiteral("promo-form-discount"), QStringLiteral("5"));
  // Text that is not a whole number, such as "-" or "3-", counts as 0 and does not stop the save.
  // A negative priority is kept as it is.
  for (const auto &[typed, sent] : {std::pair{"-3", -3}, std::pair{"", 0}, std::pair{"-", 0}, std::pair{"3-", 0}, std::pair{"12", 12}}) {
    rig.type(QStringLiteral("promo-form-priority"), QString::fromLatin1(typed));
    EXPECT_EQ((*form->buildBody())["priority"], sent) << typed;
  }
  // The category scope needs a value of its own, so the body that was fine a moment ago is now
  // refused.
  rig.press(QStringLiteral("promotions-form-scope-category"));
  EXPECT_FALSE(form->buildBody());
  EXPECT_EQ(form->errorText(), QStringLiteral("Enter a category."));
  rig.type(QStringLiteral("promo-form-category"), QStringLiteral("  Antibiotics "));
  // Spaces around the category are cut before it is sent.
  EXPECT_EQ((*form->buildBody())["scope_value"], "Antibiotics");
  // The category typed before does not count for this scope: a product has to be picked.
  rig.press(QStringLiteral("promotions-form-scope-product"));
  EXPECT_FALSE(form->buildBody());
  EXPECT_EQ(form->errorText(), QStringLiteral("Pick a product."));
  rig.press(QStringLiteral("promotions-form-scope-all"));
  const Json body = *form->buildBody();
  // With the scope set to all, the key is left out entirely, whereas branch_id is sent as null to
  // mean all branches.
  EXPECT_FALSE(body.contains("scope_value"));
  EXPECT_TRUE(body["branch_id"].is_null());
  // The name is trimmed before it is checked, so spaces alone count as empty.
  rig.type(QStringLiteral("promo-form-name"), QStringLiteral("   "));
  EXPECT_FALSE(form->buildBody());
  EXPECT_EQ(form->errorText(), QStringLiteral("Enter a name."));
}

TEST(PromotionFormSave, CreateSendsActiveEditSendsNoStatusAndARefusalKeepsTheForm) {
  PromotionsRig rig;
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/promotions"), okData(Json{{"promotion", Json::object()}}));
  rig.openForm();
  rig.type(QStringLiteral("promo-form-name"), QStringLiteral(" Eid 10% "));
  rig.type(QStringLiteral("promo-form-discount"), QStringLiteral("10"));
  rig.press(QStringLiteral("promo-form-submit"));
  // The rig records the form's closing, which is the sign that the server's answer was accepted.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.closed.has_value(); }));
  const Json created = rig.sent("POST", QStringLiteral("/api/promotions")).last().bodyJson();
  QStringList keys;
  // The keys are compared in the order they were written, so this also fixes the order of the
  // body. There is no scope_value, as the new form's scope is all.
  for (auto it = created.begin(); it != created.end(); ++it) keys.append(QString::fromStdString(it.key()));
  EXPECT_EQ(keys, (QStringList{"name", "scope_type", "discount_type", "discount_value", "starts_at", "ends_at", "branch_id", "priority", "status"}));
  EXPECT_EQ(created["name"], "Eid 10%");
  EXPECT_EQ(created["status"], "active");
  // A new form runs from the rig's current Dhaka day, 9 June, to 9 July, with the start sent as
  // the first second and the end as the last one.
  EXPECT_EQ(created["starts_at"], promotionDayToEpochMs(QDate(2026, 6, 9), false));
  EXPECT_EQ(created["ends_at"], promotionDayToEpochMs(QDate(2026, 7, 9), true));

  const QString path = QStringLiteral("/api/promotions/promo_9");
  rig.server.route(QStringLiteral("PATCH"), path,
                   LoopbackHttpResponse::json(400, Json{{"ok", false}, {"error", {{"code", "overlap"}, {"message", "Overlaps another promotion"}}}}));
  // The first form left a value here, so it is cleared before the check that the refused form
  // stays open.
  rig.closed.reset();
  PromotionFormSheet *form =
      rig.openForm(promotionOf(promotionJson("promo_9", "Napa", "active", "product", "prd_napa", "fixed", 5000, "brn_1")));
  EXPECT_EQ(rig.textOf(QStringLiteral("promo-form-discount")), QStringLiteral("50.00"));
  // The promotion holds just the product's id, so the id is shown where a freshly picked product
  // would show its name.
  EXPECT_EQ(rig.textOf(QStringLiteral("promo-form-selected-product")), QStringLiteral("prd_napa"));
  rig.press(QStringLiteral("promo-form-submit"));
  ASSERT_TRUE(rig.settleUntil([&] { return !form->errorText().isEmpty(); }));
  EXPECT_EQ(form->errorText(), QStringLiteral("Overlaps another promotion"));
  EXPECT_FALSE(rig.closed.has_value());
  // The button must work again after the refusal, or the entries could not be corrected and sent
  // once more.
  EXPECT_TRUE(rig.enabled(QStringLiteral("promo-form-submit")));
  const Json edited = rig.sent("PATCH", path).last().bodyJson();
  // An edit leaves the status out, so saving other fields cannot change whether the promotion is
  // active.
  EXPECT_FALSE(edited.contains("status"));
  EXPECT_EQ(edited["scope_value"], "prd_napa");
  EXPECT_EQ(edited["branch_id"], "brn_1");
  // The stored 5000 was shown as 50.00 and read back as 5000, so opening and saving without a
  // change alters nothing.
  EXPECT_EQ(edited["discount_value"], 5000);
  // The branch cleared: all branches again.
  rig.press(QStringLiteral("promo-form-branch-clear"));
  EXPECT_EQ(rig.textOf(QStringLiteral("promo-form-branch-value")), QStringLiteral("All branches"));
  EXPECT_TRUE((*form->buildBody())["branch_id"].is_null());
}

TEST(PromotionFormOpening, ReopenedValuesAndTheBrandChip) {
  // The reverse of reading the field: percentages lose their trailing zeros, so 1250 gives 12.5
  // and 1500 gives 15, while fixed amounts keep two decimals.
  EXPECT_EQ(promotionDiscountInput(QStringLiteral("percent"), 1250), QStringLiteral("12.5"));
  EXPECT_EQ(promotionDiscountInput(QStringLiteral("percent"), 1225), QStringLiteral("12.25"));
  EXPECT_EQ(promotionDiscountInput(QStringLiteral("percent"), 1500), QStringLiteral("15"));
  EXPECT_EQ(promotionDiscountInput(QStringLiteral("fixed"), 5000), QStringLiteral("50.00"));
  PromotionsRig gadget(RigOptions{QStringLiteral("owner"), true, BusinessVertical::gadget});
  gadget.openForm();
  // For a gadget shop the chip speaks of a brand, but the field that it opens keeps the heading
  // "Category".
  EXPECT_EQ(gadget.textOf(QStringLiteral("promotions-form-scope-category")), QStringLiteral("A brand"));
  gadget.press(QStringLiteral("promotions-form-scope-category"));
  EXPECT_TRUE(gadget.visibleTexts().contains(QStringLiteral("Category")));
  // The heading names the unit of the number to type and changes with the discount type, because 5
  // means something else in each.
  EXPECT_TRUE(gadget.visibleTexts().contains(QStringLiteral("Discount (%)")));
  gadget.press(QStringLiteral("promotions-form-discount-fixed"));
  EXPECT_TRUE(gadget.visibleTexts().contains(QStringLiteral("Discount (Tk/unit)")));
  PromotionsRig pharmacy;
  pharmacy.openForm();
  EXPECT_EQ(pharmacy.textOf(QStringLiteral("promotions-form-scope-category")), QStringLiteral("A category"));
}

TEST(PromotionFormOpening, SignedOutShowsSignInRequired) {
  // The second option is the signed-in state. Name and discount are filled in below, so that the
  // missing sign-in is the one reason left to refuse.
  PromotionsRig rig(RigOptions{QStringLiteral("owner"), false});
  PromotionFormSheet *form = rig.openForm();
  rig.type(QStringLiteral("promo-form-name"), QStringLiteral("P"));
  rig.type(QStringLiteral("promo-form-discount"), QStringLiteral("5"));
  EXPECT_FALSE(form->buildBody());
  EXPECT_EQ(form->errorText(), QStringLiteral("Sign in required."));
}

// A language switched while the form shows an error: the form's own check reads in the new language, while a
// server's refusal stays in the words the server sent.
TEST(PromotionFormOpening, AShownErrorFollowsALanguageSwitch) {
  // Puts the application locale back when the test ends, also after a failed ASSERT, so later
  // tests do not run in Bengali.
  struct Restore {
    QLocale saved = QLocale();
    ~Restore() { setAppLocale(saved); }
  } restore;
  PromotionsRig rig;
  PromotionFormSheet *form = rig.openForm();
  // Submitting the empty form raises the first check, the one for the name, without any request to
  // the server.
  rig.press(QStringLiteral("promo-form-submit"));
  EXPECT_EQ(form->errorText(), QStringLiteral("Enter a name."));
  setAppLocale(localeOf(AppLanguage::bn));
  // Nothing is pressed between the switch and this line, so the form must keep which check failed
  // and word it when asked, rather than store the finished sentence.
  EXPECT_EQ(form->errorText(), QStringLiteral("একটি নাম লিখুন।"));
  setAppLocale(localeOf(AppLanguage::en));
  EXPECT_EQ(form->errorText(), QStringLiteral("Enter a name."));

  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/promotions"),
                   LoopbackHttpResponse::json(400, Json{{"ok", false}, {"error", {{"code", "overlap"}, {"message", "Overlaps another promotion"}}}}));
  rig.type(QStringLiteral("promo-form-name"), QStringLiteral("Eid"));
  rig.type(QStringLiteral("promo-form-discount"), QStringLiteral("10"));
  rig.press(QStringLiteral("promo-form-submit"));
  // Waits for this exact text and not just for any error, since the request has to go out and come
  // back first.
  ASSERT_TRUE(rig.settleUntil([&] { return form->errorText() == QStringLiteral("Overlaps another promotion"); }));
  setAppLocale(localeOf(AppLanguage::bn));
  EXPECT_EQ(form->errorText(), QStringLiteral("Overlaps another promotion"));
  // The switch must leave what was typed in place.
  EXPECT_EQ(rig.textOf(QStringLiteral("promo-form-name")), QStringLiteral("Eid"));
}

TEST(PromotionFormSearch, OnePerPauseAndOnlyTheLatestAnswerShows) {
  PromotionsRig rig;
  Json facets = Json::array();
  // Twelve classes are offered and ten chips are expected below, so the list is cut at ten.
  for (int i = 1; i <= 12; ++i) facets.push_back("Class " + std::to_string(i));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products/facets"),
                   okData(Json{{"therapeutic_classes", facets}, {"brands", Json::array({"Square"})}}));
  LoopbackHttpResponse slow = okData(Json{{"items", Json::array({Json{{"id", "prd_old"}, {"name", "Napa old"}}})}});
  // The first search gets an answer that takes 600 ms, long enough for the second search to be
  // asked and answered before it.
  slow.delayMs = 600;
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"), slow);
  rig.openForm();
  rig.press(QStringLiteral("promotions-form-scope-category"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleNamed<QPushButton>(QStringLiteral("promotions-form-facet")).size() == 10; }));
  // Index 2 is the third chip. Pressing it fills the category field with its text.
  rig.visibleNamed<QPushButton>(QStringLiteral("promotions-form-facet")).at(2)->click();
  EXPECT_EQ(rig.textOf(QStringLiteral("promo-form-category")), QStringLiteral("Class 3"));

  rig.press(QStringLiteral("promotions-form-scope-product"));
  auto *search = rig.visible<QLineEdit>(QStringLiteral("promo-form-product-search"));
  QTest::keyClicks(search, QStringLiteral("na"));
  // 200 ms is less than the search's pause, so "na" is not sent, and the next key starts the pause
  // again.
  rig.timers.advance(std::chrono::milliseconds(200));
  QTest::keyClicks(search, QStringLiteral("p"));
  // 500 ms have passed since "na" but 300 since the last key. One request with "nap" shows that
  // the pause is counted from the last key.
  rig.timers.advance(std::chrono::milliseconds(300));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.sent("GET", QStringLiteral("/api/products")).size() == 1; }));
  EXPECT_EQ(rig.sent("GET", QStringLiteral("/api/products")).last().query.queryItemValue(QStringLiteral("q")), QStringLiteral("nap"));
  // A later search answers first; the older answer that arrives after it is dropped.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/products"),
                   okData(Json{{"items", Json::array({Json{{"id", "prd_napa"}, {"name", "Napa 500mg"}}})}}));
  QTest::keyClicks(search, QStringLiteral("a"));
  rig.timers.advance(std::chrono::milliseconds(300));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.shows(QStringLiteral("promo-form-hit-prd_napa")); }));
  // The wait of 900 is longer than the 600 ms delay, so the older answer has had time to arrive
  // and be dropped. The wait also ends early if a third search is sent.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.shows(QStringLiteral("promo-form-hit-prd_old")) || rig.sent("GET", QStringLiteral("/api/products")).size() > 2; }, 900))
      << "the older answer was shown";
  EXPECT_FALSE(rig.shows(QStringLiteral("promo-form-hit-prd_old")));
  EXPECT_TRUE(rig.shows(QStringLiteral("promo-form-hit-prd_napa")));
  EXPECT_EQ(rig.sent("GET", QStringLiteral("/api/products")).size(), 2);
  rig.press(QStringLiteral("promo-form-hit-prd_napa"));
  EXPECT_EQ(rig.textOf(QStringLiteral("promo-form-selected-product")), QStringLiteral("Napa 500mg"));
  // The chosen product goes with a product scope only.
  auto *form = rig.visible<PromotionFormSheet>(QStringLiteral("promotion-form"));
  rig.type(QStringLiteral("promo-form-name"), QStringLiteral("Napa week"));
  rig.type(QStringLiteral("promo-form-discount"), QStringLiteral("5"));
  EXPECT_EQ((*form->buildBody())["scope_value"], "prd_napa");
  // Changing the scope is enough to keep the picked product out of the body. It does not have to
  // be removed first.
  rig.press(QStringLiteral("promotions-form-scope-all"));
  EXPECT_FALSE(form->buildBody()->contains("scope_value"));
}

}  // namespace
}  // namespace tavro::promotions_test
