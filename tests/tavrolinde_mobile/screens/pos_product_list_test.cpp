// The product pane: quick keys of a supermarket, the stock marks of a tile, the roads a tile's tap takes
// when no batch is sellable, the variant picker, the same-generic stand-ins and the device-match hint.
#include "tests/tavrolinde_mobile/screens/pos_sell_test_support.h"

#include "tavrolinde_mobile/src/state/counter_providers.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tavro::pos_sell_test {

// Runs the product pane against seeded products, batches and device units, and checks which tiles,
// marks and sheets appear and what a tap puts in the cart. Seeding comes before openScreen, and
// widgets are found by object names that end in the product's id. A search term arrives either as
// typed keys, which need the rig's timers moved on, or by writing productSearchTermProvider. The
// tap helper clicks and settles, sheetGone waits for a sheet to close, and refreshList drops the
// cached search results so they are read again. The restart test opens several rigs in turn on one
// database file to see what is kept between them.
void refreshList(PosSellRig &rig) {
  rig.container->invalidate(rawProductSearchResultsProvider);
  rig.container->invalidate(productSearchInStockProvider);
  rig.settle();
}

// A missing widget fails the test with its name, but the assertion leaves this helper alone: the
// caller goes on with its next line.
void tap(PosSellRig &rig, const QString &name) {
  QWidget *widget = rig.find(name);
  ASSERT_NE(widget, nullptr) << name.toStdString();
  QTest::mouseClick(widget, Qt::LeftButton);
  rig.settle(150);
}

// Whether the sheet holding `row` has closed (after its closing animation).
bool sheetGone(PosSellRig &rig, const QString &row) {
  // The row is looked up again at each poll, because closing may delete it and a stored pointer
  // would dangle. A row that is gone and one that is hidden both count as closed.
  return rig.settleUntil([&] { return !rig.find(row) || !rig.find(row)->isVisible(); });
}

TEST(PosSellProducts, ASupermarketShowsQuickKeysUntilSomethingIsTyped) {
  PosSellRig rig(BusinessVertical::supermarket);
  Json rice = productItem(QStringLiteral("p-rice"), QStringLiteral("Miniket rice"), 0);
  rice["sold_by"] = "weight";
  rice["price_per_uom_minor"] = 7800;
  rig.addProducts({rice, productItem(QStringLiteral("p-soap"), QStringLiteral("Soap"), 5000)});
  rig.addBatches({batchItem(QStringLiteral("b-soap"), QStringLiteral("p-soap"), 10)});
  rig.openScreen();
  EXPECT_NE(rig.find(QStringLiteral("pos-product-tile-p-rice")), nullptr) << "goods sold by weight are the default keys";
  EXPECT_EQ(rig.find(QStringLiteral("pos-product-tile-p-soap")), nullptr);
  // The stock filter exists from the start but is hidden while the quick keys show, so the test
  // asks for visibility and not for presence.
  EXPECT_FALSE(rig.find(QStringLiteral("pos-filter-in-stock"))->isVisible());
  rig.typeKeys(QStringLiteral("s"), 300);
  // The timers are fake and stand still until moved, so the delay after the keystroke has to be
  // passed by hand before results can appear.
  rig.timers.advance(std::chrono::milliseconds(250));
  rig.settle();
  EXPECT_TRUE(rig.find(QStringLiteral("pos-filter-in-stock"))->isVisible());
  EXPECT_NE(rig.find(QStringLiteral("pos-product-tile-p-soap")), nullptr);
}

// The shop pinned three keys. Started again without the network (only the built-in configuration at hand), the
// counter still shows the three, not the default weighed goods alone; a configuration read again with other
// keys replaces them.
TEST(PosSellProducts, PinnedQuickKeysShowAfterARestartWithoutTheNetwork) {
  // The folder is declared before the rigs, so it is removed after the last of them has let go of
  // the database file in it.
  QTemporaryDir shared;
  const QString file = shared.path() + QStringLiteral("/pos.sqlite3");
  // Starts from the built-in configuration and changes the name and the pinned keys, so the keys
  // are what the rigs below can differ by.
  const auto shopConfig = [](Json keys) {
    Json json = builtInSiteConfigJson();
    json["business_name"] = "Mitu Super Shop";
    json["pos_quick_keys"] = std::move(keys);
    return SiteConfig::fromJson(json, false).value();
  };
  // Tiles are reported in the order of this list, not as they stand on the screen. Keys pinned as
  // soap, oil, rice come back as rice, soap, oil, so the comparisons say which keys show and
  // nothing about their order.
  const auto tiles = [](PosSellRig &rig) {
    QStringList shown;
    for (const char *id : {"p-rice", "p-soap", "p-oil", "p-salt"}) {
      if (rig.find(QStringLiteral("pos-product-tile-") + QLatin1String(id))) shown.append(QString::fromLatin1(id));
    }
    return shown;
  };
  {
    PosSellRig rig(BusinessVertical::supermarket, file);
    Json rice = productItem(QStringLiteral("p-rice"), QStringLiteral("Miniket rice"), 0);
    // Rice is the one product sold by weight. A till that lost its pinned keys would fall back to
    // rice alone, which is how the later checks tell kept keys from default ones.
    rice["sold_by"] = "weight";
    rice["price_per_uom_minor"] = 7800;
    rig.addProducts({rice, productItem(QStringLiteral("p-soap"), QStringLiteral("Soap"), 5000),
                     productItem(QStringLiteral("p-oil"), QStringLiteral("Soybean oil 1 L"), 19000),
                     productItem(QStringLiteral("p-salt"), QStringLiteral("Salt 1 kg"), 4000)});
    rig.addBatches({batchItem(QStringLiteral("b-soap"), QStringLiteral("p-soap"), 10), batchItem(QStringLiteral("b-oil"), QStringLiteral("p-oil"), 10),
                    batchItem(QStringLiteral("b-salt"), QStringLiteral("p-salt"), 10)});
    rig.container->set(rigSiteConfigProvider, shopConfig(Json::array({"p-soap", "p-oil", "p-rice"})));
    rig.openScreen();
    ASSERT_TRUE(rig.settleUntil([&] { return tiles(rig).size() == 3; }));
    EXPECT_EQ(tiles(rig), (QStringList{"p-rice", "p-soap", "p-oil"}));
    // The screen is closed before the scope ends, so the next rig opens the file as a restarted
    // till would.
    rig.closeScreen();
  }
  // Each pass is another restart on the same file. No configuration is set here, so the three keys
  // can come from nowhere but the file.
  for (const bool bn : {false, true}) {
    PosSellRig offline(BusinessVertical::supermarket, file);
    offline.openScreen({1200, 760}, bn);
    offline.settle();
    EXPECT_EQ(tiles(offline), (QStringList{"p-rice", "p-soap", "p-oil"})) << "the kept keys, not the weighed goods alone";
    EXPECT_TRUE(offline.shoot(QStringLiteral("pos-quick-keys-kept"), bn, Brightness::light));
    offline.closeScreen();
  }
  {
    PosSellRig offline(BusinessVertical::supermarket, file);
    offline.openScreen();
    offline.settle();
    // The new keys arrive while the screen is open and must replace the old three, not join them.
    offline.container->set(rigSiteConfigProvider, shopConfig(Json::array({"p-salt"})));
    ASSERT_TRUE(offline.settleUntil([&] { return tiles(offline) == QStringList{"p-salt"}; }));
    offline.closeScreen();
  }
  // One more start without a configuration: salt alone shows that the change made in the open
  // screen was written to the file too.
  PosSellRig again(BusinessVertical::supermarket, file);
  again.openScreen();
  again.settle();
  EXPECT_EQ(tiles(again), QStringList{"p-salt"}) << "the last configuration read is the one kept";
}

TEST(PosSellProducts, OutOfStockMedicinesOfferStandInsOtherShopsSayOutOfStock) {
  for (const BusinessVertical vertical : {BusinessVertical::virarozi, BusinessVertical::supermarket}) {
    PosSellRig rig(vertical);
    // No batch is added, so the product has no stock in either shop.
    rig.addProduct(productItem(QStringLiteral("p-out"), QStringLiteral("Seclo 20"), 700));
    rig.openScreen();
    // The term is needed in the supermarket as well, since its quick keys would not show a product
    // that is not sold by weight.
    rig.container->set(productSearchTermProvider, QStringLiteral("seclo"));
    rig.settle();
    const bool pharmacy = vertical == BusinessVertical::virarozi;
    // Both marks are checked in both shops, so a tile that shows the two together fails as surely
    // as one that shows none.
    EXPECT_EQ(rig.find(QStringLiteral("pos-tile-alternatives-p-out")) != nullptr, pharmacy);
    EXPECT_EQ(rig.find(QStringLiteral("pos-tile-out-of-stock-p-out")) != nullptr, !pharmacy);
  }
}

TEST(PosSellProducts, ATileWithoutASellableBatchTakesTheEarliestLawfulOneOrSaysWhy) {
  // A case with a batchId expects one line from that batch, and its notice is not looked at. A
  // null batchId expects an empty cart and the notice on the snack bar.
  struct Case {
    const char *what;
    BusinessVertical vertical;
    std::vector<Json> batches;
    const char *batchId;  // the line's batch, or none
    const char *notice;
    bool productRecalled = false;
  };
  // By expiry the lots run b-old, b-sample, b-recalled, b-empty. Taking simply the earliest would
  // pick a forbidden lot three times before reaching the lawful one, and taking the one with most
  // stock would pick the recalled lot.
  Json recalled = batchItem(QStringLiteral("b-recalled"), QStringLiteral("p1"), 50, "2026-01-31");
  recalled["is_recalled"] = true;
  Json sample = batchItem(QStringLiteral("b-sample"), QStringLiteral("p1"), 0, "2025-12-31");
  sample["is_sample"] = true;
  const Json expired = batchItem(QStringLiteral("b-old"), QStringLiteral("p1"), 5, "2024-06-30");
  // This lot has no stock and is still the expected fallback: a zero count does not stop the sale,
  // while expiry, a sample or a recall does.
  const Json empty = batchItem(QStringLiteral("b-empty"), QStringLiteral("p1"), 0, "2026-06-30");
  const char *none = "Napa has no sellable batches in stock";
  const Case cases[] = {
      {"only an expired batch", BusinessVertical::virarozi, {expired}, nullptr, none},
      {"an expired, a sample or a recalled lot is never the fallback", BusinessVertical::virarozi,
       {expired, sample, recalled, empty}, "b-empty", ""},
      {"only a recalled lot", BusinessVertical::virarozi, {recalled}, nullptr, none},
      {"a recalled product's lots are all recalled", BusinessVertical::virarozi,
       {batchItem(QStringLiteral("b-good"), QStringLiteral("p1"), 50, "2026-06-30")}, nullptr, none, true},
      {"no batch in a pharmacy", BusinessVertical::virarozi, {}, nullptr, "Napa has no batches"},
      {"no batch elsewhere", BusinessVertical::supermarket, {}, nullptr, "Napa is out of stock"},
  };
  for (const Case &c : cases) {
    PosSellRig rig(c.vertical);
    Json product = productItem(QStringLiteral("p1"), QStringLiteral("Napa"), 1000);
    // The flag on the product has to be enough. Its lot b-good carries no flag, has 50 in stock
    // and would otherwise be sold.
    if (c.productRecalled) product["recall_flag"] = true;
    rig.addProduct(product);
    if (!c.batches.empty()) rig.addBatches(c.batches);
    rig.openScreen();
    rig.container->set(productSearchTermProvider, QStringLiteral("napa"));
    rig.settle();
    tap(rig, QStringLiteral("pos-product-tile-p1"));
    const Cart cart = rig.cart();
    if (c.batchId) {
      ASSERT_EQ(cart.lineCount(), 1) << c.what;
      EXPECT_EQ(cart.lines.first().batch.id, QString::fromLatin1(c.batchId)) << c.what;
    } else {
      EXPECT_EQ(cart.lineCount(), 0) << c.what;
      EXPECT_EQ(rig.snackText(), QString::fromLatin1(c.notice)) << c.what;
    }
  }
}

TEST(PosSellProducts, AVariantIsChosenOnceAndAddedWithoutAskingAgain) {
  PosSellRig rig;
  // Both shirts share a name and a variant group, so the search finds the two and Enter has to ask
  // which. The small one gets no batch and is therefore out of stock.
  Json small = productItem(QStringLiteral("p-s"), QStringLiteral("Shirt"), 50000);
  small["variant_group_id"] = "vg-shirt";
  small["variant_label"] = "S";
  Json large = productItem(QStringLiteral("p-l"), QStringLiteral("Shirt"), 55000);
  large["variant_group_id"] = "vg-shirt";
  large["variant_label"] = "L";
  rig.addProducts({small, large});
  rig.addBatches({batchItem(QStringLiteral("b-l"), QStringLiteral("p-l"), 3)});
  rig.openScreen();
  rig.typeKeys(QStringLiteral("shirt"), 150);
  rig.pressEnter();
  ASSERT_NE(rig.find(QStringLiteral("pos-variant-row-p-s")), nullptr);
  tap(rig, QStringLiteral("pos-variant-row-p-s"));
  EXPECT_NE(rig.find(QStringLiteral("pos-variant-row-p-s")), nullptr) << "an out-of-stock variant ignores taps";
  tap(rig, QStringLiteral("pos-variant-row-p-l"));
  // The chosen shirt still belongs to the group, so adding it could raise the question again. A
  // second picker would have a row of the same name, and this wait would then fail.
  EXPECT_TRUE(sheetGone(rig, QStringLiteral("pos-variant-row-p-l"))) << "no second picker";
  ASSERT_EQ(rig.cart().lineCount(), 1);
  EXPECT_EQ(rig.cart().lines.first().product.id, QStringLiteral("p-l"));
}

TEST(PosSellProducts, AStandInIsAddedFromTheAlternativesSheet) {
  PosSellRig rig;
  Json out = productItem(QStringLiteral("p-out"), QStringLiteral("Seclo 20"), 700);
  out["generic_name"] = "Omeprazole";
  out["strength"] = "20 mg";
  Json same = productItem(QStringLiteral("p-same"), QStringLiteral("Losectil 20"), 650);
  same["generic_name"] = " omeprazole ";
  same["strength"] = "20 MG";
  Json other = productItem(QStringLiteral("p-other"), QStringLiteral("Omep 40"), 900);
  other["generic_name"] = "Omeprazole";
  other["strength"] = "40 mg";
  rig.addProducts({out, same, other});
  rig.addBatches({batchItem(QStringLiteral("b-same"), QStringLiteral("p-same"), 5),
                  batchItem(QStringLiteral("b-other"), QStringLiteral("p-other"), 90)});
  rig.openScreen();
  rig.container->set(productSearchTermProvider, QStringLiteral("seclo"));
  rig.settle();
  tap(rig, QStringLiteral("pos-tile-alternatives-p-out"));
  QWidget *first = rig.find(QStringLiteral("pos-alternative-row-p-same"));
  QWidget *second = rig.find(QStringLiteral("pos-alternative-row-p-other"));
  ASSERT_TRUE(first && second);
  // The 40 mg product has 90 in stock against 5, so an order by stock would put it first. Equal
  // strength has to outweigh stock.
  EXPECT_LT(first->mapToGlobal(QPoint()).y(), second->mapToGlobal(QPoint()).y()) << "same strength first";
  tap(rig, QStringLiteral("pos-alternative-row-p-same"));
  ASSERT_EQ(rig.cart().lineCount(), 1);
  EXPECT_EQ(rig.cart().lines.first().product.id, QStringLiteral("p-same"));
  EXPECT_TRUE(sheetGone(rig, QStringLiteral("pos-alternative-row-p-same"))) << "the sheet closed";
}

TEST(PosSellProducts, TwoMatchingDevicesAskForOneMoreCharacter) {
  PosSellRig rig(BusinessVertical::gadget);
  Json phone = productItem(QStringLiteral("p-phone"), QStringLiteral("Phone"), 1'000'000);
  phone["inventory_mode"] = "serialized";
  rig.addProduct(phone);
  // The two numbers share their first 13 digits, so the 11 searched for fit both and neither
  // device can be chosen.
  rig.addUnits({unitItem(QStringLiteral("u1"), QStringLiteral("p-phone"), {}, QStringLiteral("356938035643809")),
                unitItem(QStringLiteral("u2"), QStringLiteral("p-phone"), {}, QStringLiteral("356938035643817"))});
  rig.openScreen();
  rig.container->set(productSearchTermProvider, QStringLiteral("35693803564"));
  rig.settle();
  auto *hint = rig.find<QLabel>(QStringLiteral("pos-unit-ambiguity-hint"));
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text(), QStringLiteral("⚠ 2 devices match “35693803564” — type one more character"));
  rig.container->set(productSearchTermProvider, QString());
  rig.settle();
  // The label found before is asked again: an empty term hides it and does not remove it.
  EXPECT_FALSE(hint->isVisible());
}

}  // namespace tavro::pos_sell_test
