// The buyback form's text rules and its draft: amounts, device codes, the catalogue filter, the seller record,
// the age line, the draft's JSON and its store over a real encrypted store in a temporary folder.
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_rules.h"
#include "tavrolinde_mobile/src/state/trade_in_intake_draft.h"

#include "platform/secure_store.h"

#include "tests/support/await_task.h"
#include "tests/support/fake_clock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavro::trade_in {
namespace trade_in_intake_rules_test {

TEST(TradeInIntakeRules, PaisaFromDecimalText) {
  const std::pair<const char *, std::optional<qint64>> cases[] = {
      {"12.345", 1235}, {"0.29", 29},         {"1.005", 101},       {"  250 ", 25000},  {".5", 50},
      {"5.", 500},      {"0.125", 13},        {"0.004", 0},         {"0", 0},           {"-5", std::nullopt},
      {"+5", std::nullopt}, {"1e3", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}, {"   ", std::nullopt},
      {"1,000", std::nullopt}, {"10000000000", 1'000'000'000'000}, {"10000000000.01", std::nullopt},
  };
  for (const auto &[text, paisa] : cases) EXPECT_EQ(paisaOrNull(QString::fromUtf8(text)), paisa) << text;
}

// Having the shape of an IMEI means 14 to 16 ASCII digits once spaces are dropped, so 13 or 17
// digits and Bangla digits do not qualify. The check digit is applied at 15 digits only: the 14
// and 16 digit rows would fail such a sum and are still valid.
TEST(TradeInIntakeRules, ImeiOrSerial) {
  // 490154203237518 passes its check digit; ...519 does not.
  const struct {
    const char *text;
    bool looksLikeImei;
    bool valid;
  } cases[] = {
      {"1234567890123", false, false},   {"12345678901234", true, true},     {"490154203237518", true, true},
      {"490154203237519", true, false},  {"1234567890123456", true, true},   {"12345678901234567", false, false},
      {"AB12", false, false},            {"4901 5420 3237 518", true, true}, {"১২৩৪৫৬৭৮৯০১২৩৪", false, false},
  };
  for (const auto &c : cases) {
    // The two answers differ in one row, the 15 digits with a wrong check digit, which look like
    // an IMEI but are not a valid one.
    EXPECT_EQ(looksLikeImei(QString::fromUtf8(c.text)), c.looksLikeImei) << c.text;
    EXPECT_EQ(isValidImei(QString::fromUtf8(c.text)), c.valid) << c.text;
  }
}

// Builds a catalogue entry from a name, with defaults that claim nothing more: no category, source
// "gadget", not an accessory. Each row then spells out just the fields its case turns on.
FederatedCatalogDevice match(const char *name, std::optional<QString> category = std::nullopt, const char *source = "gadget",
                             bool accessory = false) {
  FederatedCatalogDevice device;
  device.catalogProductId = QStringLiteral("p1");
  device.name = QString::fromUtf8(name);
  device.catalogSource = QString::fromLatin1(source);
  device.categoryName = std::move(category);
  device.isAccessory = accessory;
  return device;
}

// An entry can be refused by a word in its name, by its category or by its accessory flag, even
// when the name is that of a phone. "Lenovo Yoga Slim 7" is refused on its name alone but kept
// once the category says laptop, whatever its case and surrounding spaces. A category that is
// present but empty does no harm to a name that is recognised by itself.
TEST(TradeInIntakeRules, CatalogueFilterKeepsPhonesAndComputers) {
  const struct {
    FederatedCatalogDevice device;
    bool kept;
  } cases[] = {
      {match("Samsung Galaxy S21"), true},
      {match("Samsung Galaxy Watch 6"), false},
      {match("Galaxy Tab S9"), false},
      {match("Samsung Galaxy Tablets"), false},
      {match("iPhone 13 Silicone Case"), false},
      {match("Samsung Galaxy S21", QStringLiteral("Mobile Accessories")), false},
      {match("Samsung Galaxy S21", std::nullopt, "gadget", true), false},
      {match("Lenovo IdeaPad Slim 3", QString()), true},
      {match("Lenovo Yoga Slim 7"), false},
      {match("Lenovo Yoga Slim 7", QStringLiteral("  LAPTOP ")), true},
      {match("Xiaomi 13T", QStringLiteral("Smartphone")), true},
  };
  for (const auto &c : cases) EXPECT_EQ(isTradeInDevice(c.device), c.kept) << c.device.name.toStdString();
}

// The source "laptop" settles the matter whatever the name says, and otherwise the name or the
// category can. The source "mobile" alone is not enough, so the last entry gives no answer instead
// of a guess.
TEST(TradeInIntakeRules, FormFactorOfAMatch) {
  EXPECT_EQ(inferFormFactor(match("Anything", std::nullopt, "laptop")), FormFactor::laptop);
  EXPECT_EQ(inferFormFactor(match("Apple MacBook Air M2", std::nullopt, "gadget")), FormFactor::laptop);
  EXPECT_EQ(inferFormFactor(match("Redmi Note 12", QStringLiteral("Smartphone"), "mobile")), FormFactor::phone);
  EXPECT_EQ(inferFormFactor(match("Redmi Note 12", std::nullopt, "mobile")), std::nullopt);
}

// A seller record needs a name or a phone; an email and an address alone give none. They are
// included once a name is there.
TEST(TradeInIntakeRules, QuickSellerRecordAndLabels) {
  EXPECT_EQ(buildQuickSellerKyc(QString(), QString(), QStringLiteral("a@b.test"), QStringLiteral("Dhaka")), std::nullopt);
  const std::optional<Json> phoneOnly = buildQuickSellerKyc(QStringLiteral(" "), QStringLiteral(" 01711000001 "), QString(), QString());
  ASSERT_TRUE(phoneOnly);
  // Comparing the dumped text checks the order of the keys as well as their values. The blank name
  // is left out and the phone is trimmed, while consent_given is written even when false.
  EXPECT_EQ(phoneOnly->dump(), R"({"seller_phone":"01711000001","consent_given":false})");
  EXPECT_EQ(buildQuickSellerKyc(QStringLiteral("Rahim"), QString(), QStringLiteral("r@x.test"), QStringLiteral("Mirpur"))->dump(),
            R"({"seller_name":"Rahim","seller_email":"r@x.test","seller_address":"Mirpur","consent_given":false})");
  EXPECT_EQ(conditionLabel(QStringLiteral("like_new"), true), QStringLiteral("প্রায় নতুন"));
  EXPECT_EQ(payoutLabel(QStringLiteral("bank_transfer"), false), QStringLiteral("Bank transfer"));
  EXPECT_EQ(accessoryLabel(QStringLiteral("invoice"), false), QStringLiteral("Original invoice"));
  // An accessory without a label comes back as its key, in Bangla too.
  EXPECT_EQ(accessoryLabel(QStringLiteral("stylus"), true), QStringLiteral("stylus"));
}

// The age is written with ASCII digits in both languages.
TEST(TradeInIntakeRules, AgeOfASavedDraft) {
  // The current time is a fixed number, so each age is exact. Units are cut, not rounded: 23 hours
  // and 59 minutes reads "23 hr ago". The first row is a draft saved five seconds ahead of the
  // clock, which must read "just now" and not show a negative age.
  const qint64 now = 1'765'700'000'000;
  const struct {
    qint64 ageMs;
    const char *en;
    const char *bn;
  } cases[] = {
      {-5000, "just now", "এইমাত্র"},
      {59'000, "just now", "এইমাত্র"},
      {59 * 60'000, "59 min ago", "59 মিনিট আগে"},
      {60 * 60'000, "1 hr ago", "1 ঘণ্টা আগে"},
      {23 * 3'600'000 + 59 * 60'000, "23 hr ago", "23 ঘণ্টা আগে"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(relativeSavedAt(now - c.ageMs, now, false), QString::fromUtf8(c.en)) << c.ageMs;
    EXPECT_EQ(relativeSavedAt(now - c.ageMs, now, true), QString::fromUtf8(c.bn)) << c.ageMs;
  }
}

}  // namespace trade_in_intake_rules_test
}  // namespace tavro::trade_in

namespace tavro {
namespace trade_in_intake_rules_test {

// Collects the keys in the order the object yields them, so that tests can compare order as well
// as presence. The value must be a JSON object, since iterators over an array have no key.
std::vector<std::string> jsonKeys(const Json &object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Only a few fields are set, yet the full list of keys is expected, so a field without a value
// still writes its key. Adding, renaming or moving a field in toJson means changing this list as
// well.
TEST(TradeInIntakeDraftJson, KeysInOrderAndRoundTrip) {
  TradeInIntakeDraft draft;
  // The outer spaces are deliberate: the round trip must return them, so a draft keeps the text as
  // typed and trimming belongs elsewhere.
  draft.modelName = QStringLiteral(" Galaxy S21 ");
  draft.catalogProductId = QStringLiteral("gc_s21");
  draft.catalogSource = QStringLiteral("gadget");
  draft.accessories = {QStringLiteral("charger"), QStringLiteral("box")};
  draft.sellerDob = QDate(1990, 5, 1);
  // This time is in seconds, whereas the date of birth is written in milliseconds.
  draft.sellerPhoneVerifiedAtEpoch = 1765700000;
  const Json json = draft.toJson();
  const std::vector<std::string> keys = jsonKeys(json);
  const std::vector<std::string> expected{
      "full_kyc_mode", "form_factor", "model_name", "catalog_product_id", "catalog_source", "device", "imei2", "condition_grade",
      "battery", "color", "storage", "ram", "region", "cpu", "ssd", "gpu", "screen_grade", "sell_price", "buyback_cost", "payout",
      "payout_touched", "payout_method", "payout_mobile", "payout_txn", "bank_account_no", "bank_account_name", "bank_name",
      "bank_branch", "warranty", "accessories", "cosmetic", "seller_name", "seller_phone", "seller_phone_verified_at_epoch",
      "father_name", "mother_name", "seller_address", "seller_email", "id_type", "seller_dob_epoch_ms", "nominee_name",
      "nominee_phone", "nominee_id_type", "nominee_relation", "nominee_consent_acknowledged", "consent_given"};
  EXPECT_EQ(keys, expected);
  // The date of birth is its midnight at UTC+6, whatever the machine's zone.
  EXPECT_EQ(json["seller_dob_epoch_ms"].get<qint64>(), QDateTime(QDate(1990, 4, 30), QTime(18, 0), Qt::UTC).toMSecsSinceEpoch());
  // Compares whole drafts, so a field that is written but not read back fails here if its value
  // differs from the default.
  EXPECT_EQ(TradeInIntakeDraft::fromJson(json), draft);
}

// A value of the wrong type costs that field alone and never the whole draft. Neither the text
// "true" nor the number 1 counts as true, 1.5 is no date, and the number among the accessories is
// skipped while its neighbours stay. "Laptop" with a capital is not a known form factor and falls
// back to "phone", as the null grade falls back to "grade_a".
TEST(TradeInIntakeDraftJson, WrongTypesReadAsMissingAndWhatCountsAsEmpty) {
  const TradeInIntakeDraft read = TradeInIntakeDraft::fromJson(Json::parse(
      R"({"full_kyc_mode": "true", "form_factor": "Laptop", "model_name": 5, "catalog_product_id": "", "condition_grade": null,
          "accessories": ["box", 3, "cable"], "seller_dob_epoch_ms": 1.5, "payout_touched": true, "consent_given": 1})"));
  EXPECT_FALSE(read.fullKycMode);
  EXPECT_EQ(read.formFactor, QStringLiteral("phone"));
  EXPECT_EQ(read.modelName, QString());
  EXPECT_EQ(read.catalogProductId, std::nullopt);
  EXPECT_EQ(read.conditionGrade, QStringLiteral("grade_a"));
  EXPECT_EQ(read.accessories, (QStringList{QStringLiteral("box"), QStringLiteral("cable")}));
  EXPECT_EQ(read.sellerDob, std::nullopt);
  EXPECT_FALSE(read.consentGiven);
  EXPECT_TRUE(read.payoutTouched);
  EXPECT_FALSE(read.isEmpty());  // the accessories
  // None of these three counts as content: a touched payout, a catalogue source without a product,
  // and a name made of spaces. The store relies on this answer when it decides whether a draft is
  // worth keeping.
  TradeInIntakeDraft touchedOnly;
  touchedOnly.payoutTouched = true;
  touchedOnly.catalogSource = QStringLiteral("gadget");
  touchedOnly.sellerName = QStringLiteral("   ");
  EXPECT_TRUE(touchedOnly.isEmpty());
}

// Gives each test an encrypted store in its own temporary folder and a clock that stands still.
// raw and put go straight to the store under the draft's key, past the draft store, so tests can
// see what was really written and plant entries that save would not produce.
class TradeInDraftStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With the time fixed, savedAt can be compared exactly and the one-day limit tested to the
    // millisecond.
    clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC));
    store = std::make_shared<SecureStore>(folder.path());
  }
  std::optional<QString> raw(const QString &slug) { return test::awaitTask(store->read(tradeInIntakeDraftKey(slug))); }
  void put(const QString &slug, const Json &value) { test::awaitTask(store->write(tradeInIntakeDraftKey(slug), QString::fromStdString(value.dump()))); }
  // Wraps a usable draft with the given time and version, so that an entry made here is refused
  // for one of those two and not for its data.
  Json envelope(qint64 savedAt, qint64 version = 2) {
    TradeInIntakeDraft draft;
    draft.modelName = QStringLiteral("iPhone 12");
    return Json{{"version", version}, {"savedAt", savedAt}, {"data", draft.toJson()}};
  }

  // The folder is declared before the store, so it is destroyed after it and the files outlast the
  // fixture's hold on the store.
  QTemporaryDir folder;
  test::FakeClock clock;
  std::shared_ptr<SecureStore> store;
};

// Runs one workspace through saving and clearing. A draft with nothing but payoutTouched is empty,
// so saving it removes the stored entry instead of leaving the older one to be offered again.
TEST_F(TradeInDraftStoreTest, SaveWritesTheEnvelopeAndAnEmptyDraftDeletes) {
  TradeInIntakeDraftStore drafts(store, &clock);
  TradeInIntakeDraft draft;
  draft.modelName = QStringLiteral("iPhone 12");
  test::awaitTask(drafts.save(QStringLiteral("shop"), draft));
  const Json stored = Json::parse(raw(QStringLiteral("shop"))->toStdString());
  EXPECT_EQ(jsonKeys(stored), (std::vector<std::string>{"version", "savedAt", "data"}));
  EXPECT_EQ(stored["version"], 2);
  EXPECT_EQ(stored["savedAt"].get<qint64>(), clock.nowMillis());
  EXPECT_EQ(stored["data"]["model_name"], "iPhone 12");
  // The second workspace is saved before the first is cleared, so its survival shows that the
  // deletion touches one key only.
  test::awaitTask(drafts.save(QStringLiteral("other"), draft));
  TradeInIntakeDraft touched;
  touched.payoutTouched = true;
  test::awaitTask(drafts.save(QStringLiteral("shop"), touched));
  EXPECT_EQ(raw(QStringLiteral("shop")), std::nullopt);
  EXPECT_TRUE(raw(QStringLiteral("other")));  // each workspace its own
  // This draft has content, so it is the empty workspace name that keeps it from being written.
  test::awaitTask(drafts.save(QString(), draft));
  EXPECT_EQ(raw(QString()), std::nullopt);
}

// An entry aged exactly 86,400,000 milliseconds is still returned, with its original savedAt; one
// millisecond more and it is dropped.
TEST_F(TradeInDraftStoreTest, LoadKeepsADayAndDropsWhatItCannotUse) {
  TradeInIntakeDraftStore drafts(store, &clock);
  const qint64 now = clock.nowMillis();
  put(QStringLiteral("shop"), envelope(now - 86'400'000));
  const std::optional<TradeInIntakeDraftEntry> kept = test::awaitTask(drafts.load(QStringLiteral("shop")));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->data.modelName, QStringLiteral("iPhone 12"));
  EXPECT_EQ(kept->savedAt, now - 86'400'000);

  // Each entry has one thing wrong with it. The one with only payout_touched is well formed and
  // fresh, but its draft counts as empty, so it is refused like the others.
  const struct {
    const char *why;
    Json value;
  } dropped[] = {
      {"a day and a millisecond", envelope(now - 86'400'001)},
      {"version 1", envelope(now, 1)},
      {"no savedAt", Json{{"version", 2}, {"data", Json::object()}}},
      {"data not an object", Json{{"version", 2}, {"savedAt", now}, {"data", "x"}}},
      {"only payout_touched", Json{{"version", 2}, {"savedAt", now}, {"data", Json{{"payout_touched", true}}}}},
      {"not an object", Json::array({1, 2})},
  };
  for (const auto &c : dropped) {
    // Loading a refused entry also deletes it, so the entry must be written anew for every case,
    // and both the result and the store are checked.
    put(QStringLiteral("shop"), c.value);
    EXPECT_EQ(test::awaitTask(drafts.load(QStringLiteral("shop"))).has_value(), false) << c.why;
    EXPECT_EQ(raw(QStringLiteral("shop")), std::nullopt) << c.why;
  }
  // Text that is not JSON at all is treated differently: load returns nothing but leaves the
  // stored text untouched.
  test::awaitTask(store->write(tradeInIntakeDraftKey(QStringLiteral("shop")), QStringLiteral("{not json")));
  EXPECT_FALSE(test::awaitTask(drafts.load(QStringLiteral("shop"))));
  EXPECT_EQ(raw(QStringLiteral("shop")), std::optional<QString>(QStringLiteral("{not json")));
}

}  // namespace trade_in_intake_rules_test
}  // namespace tavro
