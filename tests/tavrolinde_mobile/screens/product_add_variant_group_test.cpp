// Saving the variants chosen from a catalogue product as one group, against the loopback server: the bodies
// sent, the outcome on the form, and a resubmit after a partial failure.
#include "tests/tavrolinde_mobile/screens/product_add_gadget_test_support.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QRegularExpression>

namespace tavro::product_add_test {
namespace {

// Each test opens the form, picks variants through the real sheet, queues one server answer per
// expected create, saves, and then reads the recorded requests, the snack bar and the closing
// callback. The answers must be queued before the save, because the creates go out one after
// another while save() runs. posts() keeps growing over a test, so its indexes span all the saves
// made so far.
class ProductAddVariantGroupTest : public GadgetProductAddFixture {
 protected:
  // Picks a phone with three priced variants and confirms all three in the sheet.
  void pickThreeVariants(const char *catalog = "mobile") {
    // Only the first variant carries a code of its own, so one save shows both ways a SKU comes
    // about: taken from the catalogue, or built from the typed base and the option values.
    Json first = gadgetVariant("v1", "Black", "128GB", 150000);
    first["source_variant_code"] = "SRC-BLK-128";
    answerVariants(catalog, "ph1", Json::array({first, gadgetVariant("v2", "White", "128GB", 150000),
                                                gadgetVariant("v3", "Black", "256GB", 170000)}));
    FederatedCatalogItem item;
    item.id = QStringLiteral("ph1");
    item.name = QStringLiteral("Nova 5");
    // The source has to agree with the catalogue name given to answerVariants above. Any name but
    // "mobile" is picked as a gadget.
    item.source = QString::fromLatin1(catalog) == QLatin1String("mobile") ? FederatedCatalogSource::mobile : FederatedCatalogSource::gadget;
    // The pick ends only after the sheet is answered, and the test itself answers it. Waiting for
    // the task here would therefore never finish, so it runs on its own while the clicks below
    // drive the sheet.
    fireAndForget(screen->pickFederated(item), QStringLiteral("test"));
    ASSERT_TRUE(settleUntil([&] { return shown(QStringLiteral("gadget-adopt-sheet")); }));
    click(QStringLiteral("gadget-adopt-submit"));
    // The form enters group mode some turns after the submit click. Typing or saving before that
    // would act on a form that does not hold the variants yet.
    ASSERT_TRUE(settleUntil([&] { return screen->variantGroupMode(); }));
  }
  // Queues a single success answer, so a test calls this once per expected create, in the order in
  // which the ids should be handed out.
  void created(const char *id, int delayMs = 0) {
    LoopbackHttpResponse response = okData(Json{{"id", id}, {"name", "Nova 5"}});
    if (delayMs) response.withDelay(delayMs);
    http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), response);
  }
  void save() {
    click(QStringLiteral("product-add-save"));
    // runUntil also steps the fake clock over timers due within a second, which would not fire by
    // themselves while the client waits on them.
    ASSERT_TRUE(runUntil([&] { return !screen->isSaving(); }));
    settle(30);
  }
};

// With the base "NOVA", the second variant's SKU becomes "NOVA-WHITE-128GB" from its colour and
// storage, while the first keeps "SRC-BLK-128". Each body also carries its own variant's price:
// the third sends 170000, which is 1700.00 in minor units.
TEST_F(ProductAddVariantGroupTest, EachVariantIsCreatedInOrderUnderOneGroupAndThePageClosesWithTheFirst) {
  open();
  pickThreeVariants();
  type(QStringLiteral("product-add-sku"), QStringLiteral("NOVA"));
  for (const char *id : {"prd_1", "prd_2", "prd_3"}) created(id);
  EXPECT_EQ(saveButton()->text(), QStringLiteral("Create 3 variants"));
  save();
  const QList<test::LoopbackHttpRequest> sent = posts();
  ASSERT_EQ(sent.size(), 3);
  // The pattern is anchored, so the id must be exactly "vgrp_" and 32 lowercase hex digits; a
  // longer id that merely contains such a part fails.
  const QRegularExpression groupId(QRegularExpression::anchoredPattern(QStringLiteral("vgrp_[0-9a-f]{32}")));
  const QString group = QString::fromStdString(sent[0].bodyJson().value("variant_group_id", std::string()));
  EXPECT_TRUE(groupId.match(group).hasMatch()) << group.toStdString();
  const QStringList variantIds{QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("v3")};
  for (int i = 0; i < 3; ++i) {
    const Json body = sent[i].bodyJson();
    SCOPED_TRACE(body.dump());
    EXPECT_EQ(QString::fromStdString(body.value("variant_group_id", std::string())), group);
    EXPECT_EQ(QString::fromStdString(body.value("catalog_variant_id", std::string())), variantIds[i]) << "in the sheet's order";
    EXPECT_EQ(body.value("allow_duplicate", false), true);
    // The fallback of -1 tells a body without the key from one that sends a zero, which is what is
    // expected here.
    EXPECT_EQ(body.value("mrp_minor", -1), 0);
    EXPECT_EQ(QString::fromStdString(body.value("catalog_source", std::string())), QStringLiteral("mobile"));
    EXPECT_EQ(QString::fromStdString(body.value("catalog_product_id", std::string())), QStringLiteral("ph1"));
    // No barcode was entered in the sheet, and the key must then be left out, not sent empty.
    EXPECT_FALSE(body.contains("barcode"));
  }
  EXPECT_EQ(sent[0].bodyJson().value("sku", std::string()), "SRC-BLK-128") << "the catalogue's own code wins";
  EXPECT_EQ(sent[1].bodyJson().value("sku", std::string()), "NOVA-WHITE-128GB");
  EXPECT_EQ(sent[2].bodyJson().value("selling_price_minor", 0), 170000);
  EXPECT_EQ(snackText(), QStringLiteral("3 variants added"));
  // Comparing with a one-element list also proves that the page closed once, not once per variant.
  EXPECT_EQ(closedWith, QStringList{QStringLiteral("prd_1")});
}

// The first save sends v1, which succeeds, and v2, which is refused, making two requests. The
// second save sends v2 again and then v3, so the total is four and the new bodies stand at indexes
// 2 and 3.
TEST_F(ProductAddVariantGroupTest, AResubmitAfterARefusalSendsOnlyTheRestIntoTheSameGroup) {
  open();
  pickThreeVariants("gadget");
  field(QStringLiteral("product-add-name"))->clear();
  created("prd_1");
  // The queue order decides which variant fails: the success above goes to v1 and this refusal to
  // v2.
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), errorCode(409, "barcode_conflict", "Barcode taken"));
  save();
  ASSERT_EQ(posts().size(), 2) << "the third is not sent after the refusal";
  EXPECT_EQ(errorText(), QStringLiteral("1 added, the rest failed: Barcode already used by another product."));
  EXPECT_TRUE(closedWith.isEmpty());
  EXPECT_EQ(posts()[0].bodyJson().value("name", std::string()), "Nova 5") << "a blank name takes the catalogue's";
  EXPECT_EQ(posts()[0].bodyJson().value("catalog_source", std::string()), "gadget");

  created("prd_2");
  created("prd_3");
  save();
  const QList<test::LoopbackHttpRequest> sent = posts();
  ASSERT_EQ(sent.size(), 4);
  const std::string group = sent[0].bodyJson().value("variant_group_id", std::string());
  EXPECT_EQ(sent[2].bodyJson().value("variant_group_id", std::string()), group) << "the same group, not a second one";
  EXPECT_EQ(sent[3].bodyJson().value("variant_group_id", std::string()), group);
  EXPECT_EQ(sent[2].bodyJson().value("catalog_variant_id", std::string()), "v2") << "the first variant is not made twice";
  EXPECT_EQ(sent[3].bodyJson().value("catalog_variant_id", std::string()), "v3");
  EXPECT_EQ(snackText(), QStringLiteral("3 variants added")) << "the count covers both runs";
  EXPECT_EQ(closedWith, QStringList{QStringLiteral("prd_1")}) << "and so does the first id";
}

// A group id lasts as long as the pick, not as long as the page: clearing the pick and choosing
// the same three variants again must give a new id and start over from v1. In the embedded
// adopting form the first created id goes to onAdopted, and the closing callback stays silent.
TEST_F(ProductAddVariantGroupTest, AFreshPickStartsAFreshGroupAndTheEmbeddedFormHandsTheIdBack) {
  QStringList adopted;
  open({.adopt = true, .embedded = true, .onAdopted = [&](const QString &id) { adopted.append(id); }});
  pickThreeVariants();
  http().enqueue(QStringLiteral("POST"), QStringLiteral("/api/products"), errorCode(500, "boom", "Down"));
  save();
  // One request means that the 500 was neither sent again nor followed by the second variant.
  EXPECT_EQ(posts().size(), 1);
  EXPECT_FALSE(errorText().startsWith(QStringLiteral("0 added"))) << "no count before the first failure";
  const std::string firstGroup = posts()[0].bodyJson().value("variant_group_id", std::string());

  click(QStringLiteral("product-add-gadget-clear-pick"));
  pickThreeVariants();
  for (const char *id : {"prd_a", "prd_b", "prd_c"}) created(id);
  save();
  ASSERT_EQ(posts().size(), 4);
  // Index 0 is the failed create of the first pick, so the new group begins at index 1.
  EXPECT_NE(posts()[1].bodyJson().value("variant_group_id", std::string()), firstGroup);
  EXPECT_EQ(posts()[1].bodyJson().value("catalog_variant_id", std::string()), "v1");
  EXPECT_EQ(adopted, QStringList{QStringLiteral("prd_a")});
  EXPECT_TRUE(closedWith.isEmpty());
}

// Laptops come through a different sheet and another button text, but end in the same group save.
// Both configurations have a catalogue price and start ticked, so the picker can be submitted
// untouched.
TEST_F(ProductAddVariantGroupTest, ALaptopGroupSendsTheLaptopSource) {
  answerLaptop("lp1", "Orbit Book", Json::array({laptopConfiguration("c1", "Core i5", "8GB", 9000000),
                                                 laptopConfiguration("c2", "Core i7", "16GB", 12000000)}));
  open();
  FederatedCatalogItem item;
  item.id = QStringLiteral("lp1");
  item.name = QStringLiteral("Orbit Book");
  item.source = FederatedCatalogSource::laptop;
  fireAndForget(screen->pickFederated(item), QStringLiteral("test"));
  ASSERT_TRUE(settleUntil([&] { return shown(QStringLiteral("laptop-variant-picker")); }));
  click(QStringLiteral("laptop-variant-picker-submit"));
  ASSERT_TRUE(settleUntil([&] { return screen->variantGroupMode(); }));
  EXPECT_EQ(saveButton()->text(), QStringLiteral("Add 2 variants"));
  created("prd_l1");
  created("prd_l2");
  save();
  ASSERT_EQ(posts().size(), 2);
  for (const test::LoopbackHttpRequest &request : posts()) {
    EXPECT_EQ(request.bodyJson().value("catalog_source", std::string()), "laptop");
    EXPECT_EQ(request.bodyJson().value("catalog_product_id", std::string()), "lp1");
  }
  EXPECT_EQ(posts()[1].bodyJson().value("selling_price_minor", 0), 12000000);
  EXPECT_EQ(snackText(), QStringLiteral("2 variants added"));
}

}  // namespace
}  // namespace tavro::product_add_test
