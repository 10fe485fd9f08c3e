// The buyback form's model search over three loopback catalogues, the link to a catalogue device with its
// variants, the picker of existing serialized models over a real database, and the seller picker over the
// sellers registry.
#include "tests/tavrolinde_mobile/screens/trade_in/trade_in_rig.h"

#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_seller_picker_p.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"

#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tavro::trade_in_test {
namespace trade_in_identification_test {

using F = TradeInIntakeScreen;

const QString kGadget = QStringLiteral("/api/gadget-catalog/search");
const QString kMobile = QStringLiteral("/api/mobile-catalog/search");
const QString kLaptop = QStringLiteral("/api/laptop-catalog/search");

// The catalogue is part of the text, as in "gadget:g1", because two catalogues can use the same
// product id. The order of the matches is kept, so comparing these lists checks the order as well.
QStringList idsOf(const QList<trade_in::FederatedCatalogDevice> &matches) {
  QStringList ids;
  for (const auto &match : matches) ids.append(match.catalogSource + QLatin1Char(':') + match.catalogProductId);
  return ids;
}

TEST(TradeInIdentification, TwoLettersAndAPauseAskEachCatalogueOnce) {
  TradeInRig rig;
  auto *form = rig.showForm();
  // type adds to what the field already holds: "g", "al" and "a" end as "gala". The single letter
  // gets 400 milliseconds, longer than the pause, and still sends nothing. After "gal" 200 pass,
  // then the last letter starts the pause anew, so 299 is too early and the 300th sends the query.
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("g"));
  rig.advance(400);
  EXPECT_EQ(rig.requestsTo(kGadget), 0);
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("al"));
  rig.advance(200);
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("a"));
  rig.advance(299);
  EXPECT_EQ(rig.requestsTo(kGadget), 0);
  rig.advance(1);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(kGadget) + rig.requestsTo(kMobile) + rig.requestsTo(kLaptop) == 3; }));
  for (const QString &path : {kGadget, kMobile, kLaptop}) {
    // The wait above looks at the sum, which would also be 3 if one catalogue were asked twice and
    // another not at all, so each path is counted by itself.
    ASSERT_EQ(rig.requestsTo(path), 1) << path.toStdString();
    const test::LoopbackHttpRequest sent = rig.server.requestsTo(QStringLiteral("GET"), path).first();
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("q")), QStringLiteral("gala"));
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("kind")), QStringLiteral("devices"));
  }
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-catalog-empty")) != nullptr; }));
  // Down to one letter: no list, no matches.
  QLineEdit *model = rig.edit(QStringLiteral("tradein-model-field"));
  // Three backspaces take "gala" down to "g", below the two letters a search needs. The list must
  // close at once and the matches be dropped, so results for the longer text cannot be picked.
  for (int i = 0; i < 3; ++i) QTest::keyClick(model, Qt::Key_Backspace);
  rig.settle();
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-catalog-results")));
  EXPECT_TRUE(form->catalogResults().isEmpty());
}

TEST(TradeInIdentification, FiltersDedupesAndCapsTheMatches) {
  TradeInRig rig;
  // Of these seven items one survives. The second g1 is a repeat; the watch, the tablet and the
  // case go by their names, having no category; "a" has a phone's name but an accessory category;
  // "f" has a phone's name and category and goes because of the flag.
  rig.server.enqueue(QStringLiteral("GET"), kGadget,
                     dataAnswer(Json{{"items", Json::array({catalogItem("g1", "Galaxy S21"), catalogItem("g1", "Galaxy S21"),
                                                            catalogItem("w", "Galaxy Watch 6", ""), catalogItem("t", "Galaxy Tab S9", ""),
                                                            catalogItem("c", "Galaxy S21 Case", ""),
                                                            catalogItem("a", "Galaxy S21", "Mobile Accessories"),
                                                            catalogItem("f", "Galaxy S21", "Smartphone", true)})}}));
  // The id g1 is used again in another catalogue and is kept there, since repeats are judged
  // within one source. The other eight share a name but not an id, so they are no repeats either.
  Json many = Json::array({catalogItem("g1", "Galaxy S21 FE")});
  for (int i = 2; i <= 9; ++i) many.push_back(catalogItem(("m" + std::to_string(i)).c_str(), "Galaxy A5x"));
  rig.server.enqueue(QStringLiteral("GET"), kMobile, dataAnswer(Json{{"items", many}}));
  // One catalogue refuses the search. The matches of the other two must still be shown.
  rig.server.enqueue(QStringLiteral("GET"), kLaptop, refusedAnswer(429, "rate_limited", "Slow down"));
  auto *form = rig.showForm();
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("galaxy"));
  rig.advance(300);
  ASSERT_TRUE(rig.settleUntil([&] { return !form->catalogResults().isEmpty(); }));
  // The list stops at eight: one from the gadget catalogue, then seven from the mobile one in the
  // order they were sent, g1 and m2 to m7. m8 and m9 fall past the limit.
  EXPECT_EQ(idsOf(form->catalogResults()),
            (QStringList{"gadget:g1", "mobile:g1", "mobile:m2", "mobile:m3", "mobile:m4", "mobile:m5", "mobile:m6", "mobile:m7"}));
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-catalog-option-g1")));
}

TEST(TradeInIdentification, PickLinksInfersTheTypeAndLoadsVariants) {
  TradeInRig rig;
  // The item has an empty category, so the laptop type expected after the pick can come from its
  // name, not from a category.
  rig.server.enqueue(QStringLiteral("GET"), kLaptop,
                     dataAnswer(Json{{"items", Json::array({catalogItem("lc_mba", "Apple MacBook Air M2", "")})}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/laptop-catalog/product/lc_mba"),
                   dataAnswer(Json{{"id", "lc_mba"},
                                   {"variants", Json::array({Json{{"option1_label", "RAM"}, {"option1_value", "16GB"}}})}}));
  auto *form = rig.showForm();
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("macbook"));
  rig.advance(300);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-catalog-option-lc_mba")) != nullptr; }));
  rig.click(QStringLiteral("tradein-catalog-option-lc_mba"));
  EXPECT_EQ(form->field(F::modelName)->text(), QStringLiteral("Apple MacBook Air M2"));
  EXPECT_EQ(form->formFactor(), trade_in::FormFactor::laptop);
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-catalog-linked")));
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-catalog-results")));
  // The pick fills the name and the type at once, but the variants come from a second request, to
  // the product's own path, so they are waited for. A variant option labelled "RAM" gives its
  // value, "16GB", to the RAM suggestions.
  ASSERT_TRUE(rig.settleUntil([&] { return form->ramSuggestions() == QStringList{QStringLiteral("16GB")}; }));
  EXPECT_EQ(form->colorSuggestions(), trade_in::kDefaultColors);  // none from the catalogue: the defaults
  // The draft is written after a pause on the rig's clock, so time is moved on before the store is
  // read. The link is saved with it, not just the model's name.
  rig.advance(500);
  EXPECT_EQ(Json::parse(rig.storedDraft()->toStdString())["data"]["catalog_product_id"], "lc_mba");

  // Typing after the pick unlinks and keeps the suggestions.
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral(" 13"));
  EXPECT_EQ(form->linkedCatalogDevice(), std::nullopt);
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-catalog-results")));
  EXPECT_EQ(form->ramSuggestions(), QStringList{QStringLiteral("16GB")});
}

TEST(TradeInIdentification, UnlinkKeepsTheNameAndShowsNoList) {
  TradeInRig rig;
  rig.server.enqueue(QStringLiteral("GET"), kMobile, dataAnswer(Json{{"items", Json::array({catalogItem("mc_r12", "Redmi Note 12", "")})}}));
  auto *form = rig.showForm();
  // The type is set to laptop by hand first. If the pick reset it or guessed a phone for this
  // name, the check after the pick would show it.
  rig.click(QStringLiteral("tradein-formfactor-_FormFactor.laptop"));
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("redmi"));
  rig.advance(300);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-catalog-option-mc_r12")) != nullptr; }));
  rig.click(QStringLiteral("tradein-catalog-option-mc_r12"));
  EXPECT_EQ(form->formFactor(), trade_in::FormFactor::laptop);  // no phone or laptop word: kept
  // Unlinking leaves text in the field that is long enough for a search, yet it must not count as
  // typing: the list stays closed and the name is kept as the user's own.
  rig.click(QStringLiteral("tradein-catalog-unlink-button"));
  EXPECT_EQ(form->field(F::modelName)->text(), QStringLiteral("Redmi Note 12"));
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-catalog-results")));
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-catalog-linked")));
}

TEST(TradeInIdentification, AnAnswerForAnEarlierQueryIsDropped) {
  TradeInRig rig;
  // "gal" answers late, after "galaxy s21" has been shown.
  rig.server.enqueue(QStringLiteral("GET"), kGadget,
                     dataAnswer(Json{{"items", Json::array({catalogItem("old", "Galaxy A05")})}}).withDelay(600));
  // Queued answers are handed out in order, so the slow one belongs to the first request, for
  // "gal", and this one to the second.
  rig.server.enqueue(QStringLiteral("GET"), kGadget, dataAnswer(Json{{"items", Json::array({catalogItem("s21", "Galaxy S21")})}}));
  auto *form = rig.showForm();
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("gal"));
  rig.advance(300);
  // The first request must have reached the server before more is typed. Otherwise the pause would
  // start anew, "gal" would not be sent and the slow answer would go to the longer query.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(kGadget) == 1; }));
  rig.type(QStringLiteral("tradein-model-field"), QStringLiteral("axy s21"));
  rig.advance(300);
  ASSERT_TRUE(rig.settleUntil([&] { return idsOf(form->catalogResults()) == QStringList{QStringLiteral("gadget:s21")}; }));
  // The wait of 900 outlasts the late answer's delay of 600, so that answer has time to arrive and
  // be ignored. The wait is expected to run out, as its condition is that the results changed.
  EXPECT_FALSE(rig.settleUntil([&] { return idsOf(form->catalogResults()) != QStringList{QStringLiteral("gadget:s21")}; }, 900))
      << "the earlier query's late answer replaced the results";
  EXPECT_EQ(idsOf(form->catalogResults()), QStringList{QStringLiteral("gadget:s21")});
}

TEST(TradeInIdentification, PickerSheetListsSerializedModelsOnly) {
  TradeInRig rig;
  rig.openDatabase();
  // Both names contain "Galaxy", so the search word matches the two products alike and how their
  // stock is tracked is what decides: the serialized one is listed, the pooled one is not.
  rig.addProduct(QStringLiteral("p_s21"), QStringLiteral("Galaxy S21 used"), QStringLiteral("serialized"));
  rig.addProduct(QStringLiteral("p_case"), QStringLiteral("Galaxy S21 cover"), QStringLiteral("pooled"));
  auto *form = rig.showForm();
  rig.click(QStringLiteral("tradein-pick-model-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-model-search-field")) != nullptr; }));
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-model-empty"))) << "nothing typed yet is not a search that found nothing";
  rig.type(QStringLiteral("tradein-model-search-field"), QStringLiteral("galaxy"));
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-model-option-p_s21")));
  EXPECT_FALSE(rig.visible(QStringLiteral("tradein-model-option-p_case")));
  rig.click(QStringLiteral("tradein-model-option-p_s21"));
  // The sheet closes and hands its choice back over the event loop, so the model is waited for
  // before the form's name field and the reuse line are read.
  ASSERT_TRUE(rig.settleUntil([&] { return form->reusedModel().has_value(); }));
  EXPECT_EQ(form->field(F::modelName)->text(), QStringLiteral("Galaxy S21 used"));
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-reuse-line")), QStringLiteral("Reusing model: Galaxy S21 used"));
}

// --- The seller picker -------------------------------------------------------------------------------------

Json sellerRow(const char *key, std::optional<std::string> name, std::optional<std::string> phone, int count = 0) {
  // An absent name or phone is written as an explicit JSON null, not left out, so the parser meets
  // the key with no value. A string of spaces passes through unchanged, which lets a row be blank
  // without being null.
  Json row{{"seller_key", key}, {"intake_count", count}};
  row["seller_name"] = name ? Json(*name) : Json();
  row["seller_phone"] = phone ? Json(*phone) : Json();
  return row;
}

TEST(TradeInSellerPicker, SearchesFromTwoCharactersAndShowsFourNamedRows) {
  TradeInRig rig;
  const QString sellers = QStringLiteral("/api/trade-ins/sellers");
  // k1 has neither name nor phone and k3 has only spaces, so both are passed over. k2, k4, k5 and
  // k6 fill the four places, and k7 and k8 are left out though they could be shown. Cutting to
  // four before the blank rows are dropped would leave just k2 and k4.
  rig.server.enqueue(QStringLiteral("GET"), sellers,
                     dataAnswer(Json{{"items", Json::array({sellerRow("k1", std::nullopt, std::nullopt), sellerRow("k2", "Rahim", "01711", 1),
                                                            sellerRow("k3", "  ", " "), sellerRow("k4", std::nullopt, "01811", 3),
                                                            sellerRow("k5", "Karim", std::nullopt), sellerRow("k6", "Nasrin", "01911"),
                                                            sellerRow("k7", "Extra", "01611"), sellerRow("k8", "More", "01511")})}}));
  rig.showForm();
  rig.type(QStringLiteral("tradein-seller-search-field"), QStringLiteral("r"));
  rig.advance(400);
  EXPECT_TRUE(rig.visible(QStringLiteral("tradein-seller-new-button")));
  EXPECT_EQ(rig.requestsTo(sellers), 0);
  rig.type(QStringLiteral("tradein-seller-search-field"), QStringLiteral("ah"));
  // The searching line shows as soon as the second character is in, before the 300 milliseconds
  // have passed and anything has been sent.
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-seller-searching")), QStringLiteral("Searching sellers…"));
  rig.advance(300);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-seller-option-k2")) != nullptr; }));
  ASSERT_EQ(rig.requestsTo(sellers), 1);
  const test::LoopbackHttpRequest sent = rig.server.requestsTo(QStringLiteral("GET"), sellers).first();
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("q")), QStringLiteral("rah"));
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("limit")), QStringLiteral("8"));
  const QList<PickSheetRow *> rows = rig.visibleNamed<PickSheetRow>(QStringLiteral("tradein-seller-option-"));
  QStringList keys;
  for (PickSheetRow *row : rows) keys.append(row->objectName().mid(int(qstrlen("tradein-seller-option-"))));
  EXPECT_EQ(keys, (QStringList{"k2", "k4", "k5", "k6"}));
  EXPECT_EQ(rows[0]->subtitle(), std::optional<QString>(QStringLiteral("01711 · 1 device")));
  // A seller without a name is titled by the phone, which the subtitle then repeats. The count
  // reads "1 device" but "3 devices". k5 has no phone and a count of 0, so there is nothing to put
  // in a subtitle and it is nullopt, not an empty text.
  EXPECT_EQ(rows[1]->title(), QStringLiteral("01811"));
  EXPECT_EQ(rows[1]->subtitle(), std::optional<QString>(QStringLiteral("01811 · 3 devices")));
  EXPECT_EQ(rows[2]->subtitle(), std::nullopt);
}

// A past seller's device count is written with Western digits in Bengali too.
TEST(TradeInSellerPicker, TheDeviceCountKeepsWesternDigitsInBengali) {
  TradeInRig rig;
  const QString sellers = QStringLiteral("/api/trade-ins/sellers");
  rig.server.enqueue(QStringLiteral("GET"), sellers,
                     dataAnswer(Json{{"items", Json::array({sellerRow("k4", "Karim", "01811", 3)})}}));
  // The argument opens the form in Bengali, so the word for the devices is translated while the
  // digit 3 stays as it is.
  rig.showForm(true);
  rig.type(QStringLiteral("tradein-seller-search-field"), QStringLiteral("ka"));
  rig.advance(300);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-seller-option-k4")) != nullptr; }));
  const QList<PickSheetRow *> rows = rig.visibleNamed<PickSheetRow>(QStringLiteral("tradein-seller-option-"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]->subtitle(), std::optional<QString>(QStringLiteral("01811 · 3টি ডিভাইস")));
}

TEST(TradeInSellerPicker, PickEditClearAndANewSeller) {
  TradeInRig rig;
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/trade-ins/sellers"),
                     dataAnswer(Json{{"items", Json::array({Json{{"seller_key", "k2"}, {"seller_name", " Rahim "}, {"seller_phone", "01711000001"},
                                                                 {"seller_email", "r@x.test"}}})}}));
  auto *form = rig.showForm();
  IntakeSellerPicker *picker = form->sellerPicker();
  rig.type(QStringLiteral("tradein-seller-search-field"), QStringLiteral("ra"));
  rig.advance(300);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-seller-option-k2")) != nullptr; }));
  // The registry's " Rahim " arrives with spaces around it and is trimmed on the way into the
  // form, so the field, the line shown for the linked seller and the later edit agree on one
  // spelling.
  rig.click(QStringLiteral("tradein-seller-option-k2"));
  EXPECT_EQ(picker->mode(), IntakeSellerPicker::SellerMode::linked);
  EXPECT_EQ(form->field(F::sellerName)->text(), QStringLiteral("Rahim"));
  EXPECT_EQ(form->field(F::sellerEmail)->text(), QStringLiteral("r@x.test"));
  EXPECT_EQ(rig.labelText(QStringLiteral("tradein-seller-chip-text")), QStringLiteral("Rahim · 01711000001"));
  // Editing changes the mode from linked to manual and keeps what was filled in, so the user
  // corrects a past seller instead of typing everything again.
  rig.click(QStringLiteral("tradein-seller-edit"));
  EXPECT_EQ(picker->mode(), IntakeSellerPicker::SellerMode::manual);
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("tradein-seller-name-field"))->text(), QStringLiteral("Rahim"));
  rig.click(QStringLiteral("tradein-seller-back-to-search"));
  EXPECT_EQ(picker->mode(), IntakeSellerPicker::SellerMode::search);
  // Going back to the search empties all four fields, including those the search does not show;
  // otherwise the old seller's email or address could be saved with the next one. Comparing with
  // QString() accepts both a null and an empty text.
  for (F::Field which : {F::sellerName, F::sellerPhone, F::sellerEmail, F::sellerAddress}) EXPECT_EQ(form->field(which)->text(), QString());

  // What was typed in the search is carried into the new seller. Digits with a plus, a space and a
  // dash are taken for a phone number and keep their punctuation; "K" below is taken for a name.
  // That one letter is too short for a search, but a new seller can still be started from it.
  rig.type(QStringLiteral("tradein-seller-search-field"), QStringLiteral("+880 17-1"));
  rig.click(QStringLiteral("tradein-seller-new-row"));
  EXPECT_EQ(form->field(F::sellerPhone)->text(), QStringLiteral("+880 17-1"));  // as typed in the search
  rig.click(QStringLiteral("tradein-seller-back-to-search"));
  rig.type(QStringLiteral("tradein-seller-search-field"), QStringLiteral("K"));
  rig.click(QStringLiteral("tradein-seller-new-button"));
  EXPECT_EQ(form->field(F::sellerName)->text(), QStringLiteral("K"));
  EXPECT_EQ(picker->mode(), IntakeSellerPicker::SellerMode::manual);
}

TEST(TradeInSellerPicker, ARestoredSellerIsLinked) {
  TradeInRig rig;
  TradeInIntakeDraft draft;
  draft.sellerName = QStringLiteral("নাসরিন আক্তার");
  // The draft is saved before the form opens, because the form offers to resume what it finds in
  // the store. Until the user accepts, the picker stays in search mode.
  test::awaitTask(TradeInIntakeDraftStore(rig.store, &rig.clock).save(QStringLiteral("shop"), draft));
  auto *form = rig.showForm();
  EXPECT_EQ(form->sellerPicker()->mode(), IntakeSellerPicker::SellerMode::search);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("tradein-resume-draft-resume")) != nullptr; }));
  rig.click(QStringLiteral("tradein-resume-draft-resume"));
  // A name alone is enough for the restored seller to show as linked; the draft has no phone and
  // no registry key. Clearing then returns to the search and empties the name.
  EXPECT_EQ(form->sellerPicker()->mode(), IntakeSellerPicker::SellerMode::linked);
  rig.click(QStringLiteral("tradein-seller-clear"));
  EXPECT_EQ(form->sellerPicker()->mode(), IntakeSellerPicker::SellerMode::search);
  EXPECT_EQ(form->field(F::sellerName)->text(), QString());
}

}  // namespace trade_in_identification_test
}  // namespace tavro::trade_in_test
