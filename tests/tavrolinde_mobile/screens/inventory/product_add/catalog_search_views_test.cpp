/*
 * Checks the catalog search of the product form from its texts up to its widgets. The first tests
 * compare the row, card and error texts made from three sample items, one per catalog. The widget
 * tests then put a search view or a picked card on a gallery host, push new states in through
 * props and watch the callbacks come back. The last test renders the same states and cards for the
 * gallery. Prices are minor units, and the taka sign in the expected texts depends on the display
 * currency, which the tests that compare prices set themselves.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_search_views_p.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include "tests/tavrolinde_mobile/screens/inventory/product_form_gallery_support.h"
#include "tests/support/find_named.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace tavro {
namespace catalog_search_views_test {

using product_form_gallery::GalleryHost;

// Carries both a short manufacturer name and a company name, so the expected texts show which of
// the two is used. The price can be passed as 0 or left out, because drug rows treat those two
// differently.
CatalogSearchItem napa(std::optional<qint64> mrp = 250) {
  CatalogSearchItem item;
  item.id = QStringLiteral("c-napa");
  item.brandName = QStringLiteral("Napa");
  item.strength = QStringLiteral("500 mg");
  item.dosageForm = QStringLiteral("tablet");
  item.genericName = QStringLiteral("Paracetamol");
  item.manufacturerName = QStringLiteral("Beximco");
  item.manufacturerCompany = QStringLiteral("Beximco Pharmaceuticals Ltd.");
  item.mrpMinor = mrp;
  return item;
}

// The product type holds an underscore on purpose: the texts must show it as "lab supply".
SurgicalCatalogSearchItem gloves() {
  SurgicalCatalogSearchItem item;
  item.id = QStringLiteral("s-1");
  item.productType = QStringLiteral("lab_supply");
  item.name = QStringLiteral("Nitrile gloves");
  item.modelNo = QStringLiteral("NG-100");
  item.mrpMinor = 120000;
  return item;
}

// Has a Bengali name for the language switch and a price of 0, which a grocery row must leave out.
GroceryCatalogProduct dove() {
  GroceryCatalogProduct item;
  item.id = QStringLiteral("g-1");
  item.name = QStringLiteral("Dove soap 100 g");
  item.nameBn = QStringLiteral("ডাভ সাবান ১০০ গ্রাম");
  item.brandName = QStringLiteral("Dove");
  item.barcode = QStringLiteral("8901030123456");
  item.mrpMinor = 0;
  return item;
}

TEST(CatalogSearchTexts, RowsPerCatalog) {
  // The currency is set through a static call and not through the functions under test, so each
  // test that expects ৳ sets it again and does not rely on another having run first.
  Money::setDisplayCurrency(Currency::bdt);
  EXPECT_EQ(drugResultTexts(napa()),
            (CatalogRowTexts{"Napa 500 mg", QStringLiteral("Paracetamol · Beximco Pharmaceuticals Ltd."), QStringLiteral("৳2.50")}));
  // A drug row shows its MRP even at 0; surgical and grocery rows only above 0.
  EXPECT_EQ(drugResultTexts(napa(0)).trailing, QStringLiteral("৳0.00"));
  EXPECT_EQ(drugResultTexts(napa(std::nullopt)).trailing, std::nullopt);
  CatalogSearchItem bare;
  bare.id = QStringLiteral("c-2");
  bare.brandName = QStringLiteral("Seclo");
  // A company of spaces counts as missing, so the short name "Square" takes its place. The generic
  // name is missing too, and the subtitle must then start without a separator.
  bare.manufacturerCompany = QStringLiteral("  ");
  bare.manufacturerName = QStringLiteral("Square");
  EXPECT_EQ(drugResultTexts(bare), (CatalogRowTexts{"Seclo", QStringLiteral("Square"), std::nullopt}));

  EXPECT_EQ(surgicalResultTexts(gloves()),
            (CatalogRowTexts{"Nitrile gloves", QStringLiteral("lab supply · NG-100"), QStringLiteral("৳1200.00")}));
  // A surgical row with no name gets a dash as its title, so the row is never blank.
  SurgicalCatalogSearchItem unnamed = gloves();
  unnamed.name.clear();
  unnamed.mrpMinor = 0;
  EXPECT_EQ(surgicalResultTexts(unnamed).title, QStringLiteral("—"));
  EXPECT_EQ(surgicalResultTexts(unnamed).trailing, std::nullopt);

  EXPECT_EQ(groceryResultTexts(dove(), false),
            (CatalogRowTexts{"Dove soap 100 g", QStringLiteral("Dove · 8901030123456"), std::nullopt}));
  EXPECT_EQ(groceryResultTexts(dove(), true).title, QStringLiteral("ডাভ সাবান ১০০ গ্রাম"));
}

TEST(CatalogSearchTexts, PickedCards) {
  Money::setDisplayCurrency(Currency::bdt);
  // The typed text is passed as well but must not appear, since the picked item has a name of its
  // own. The card gives the dosage form as "Tablet" although the item holds it in lower case.
  const CatalogCardTexts drug = drugPickedTexts(napa(), QStringLiteral("typed"), false);
  EXPECT_EQ(drug.firstLine(), QStringLiteral("DGDA · Napa · 500 mg · Tablet"));
  EXPECT_EQ(drug.subtitle, QStringLiteral("Paracetamol · Beximco Pharmaceuticals Ltd. · ৳2.50"));
  // The card drops a price of 0, whereas the drug row in the test above shows it as ৳0.00.
  EXPECT_EQ(drugPickedTexts(napa(0), {}, false).subtitle, QStringLiteral("Paracetamol · Beximco Pharmaceuticals Ltd."));
  // With no item at hand the typed text becomes the title. The DGDA tag stays the same in Bengali,
  // while the surgical tag below is translated.
  EXPECT_EQ(drugPickedTexts(std::nullopt, QStringLiteral("Napa Extra"), true).firstLine(), QStringLiteral("DGDA · Napa Extra"));

  EXPECT_EQ(surgicalPickedTexts(gloves(), QStringLiteral("typed"), true).firstLine(),
            QStringLiteral("সার্জিক্যাল · Nitrile gloves"));
  SurgicalCatalogSearchItem unnamed = gloves();
  // A name of spaces is treated as no name, so the card falls back to the typed text.
  unnamed.name = QStringLiteral(" ");
  EXPECT_EQ(surgicalPickedTexts(unnamed, QStringLiteral("Gloves, box"), false).title, QStringLiteral("Gloves, box"));
  // Cards are shorter than rows: the surgical card leaves out the model number and the grocery
  // card below leaves out the barcode.
  EXPECT_EQ(surgicalPickedTexts(gloves(), {}, false).subtitle, QStringLiteral("lab supply · ৳1200.00"));

  EXPECT_EQ(groceryPickedTexts(dove(), {}, false).firstLine(), QStringLiteral("Grocery · Dove soap 100 g"));
  EXPECT_EQ(groceryPickedTexts(dove(), {}, false).subtitle, QStringLiteral("Dove"));
}

TEST(CatalogSearchTexts, ErrorBoxes) {
  // No cap is set on this error, so its text must show the fallback of 2500. It is also the one
  // error here without a retry; the others offer one and show a fixed sentence in place of the
  // server's own message.
  CatalogError cap = CatalogError::server(QStringLiteral("limit"), 429, QStringLiteral("catalog_daily_browse_limit"));
  const CatalogSearchErrorText capText = catalogSearchErrorText(cap, false);
  EXPECT_FALSE(capText.retry);
  EXPECT_TRUE(capText.text.contains(QStringLiteral("2500")));
  EXPECT_EQ(catalogSearchErrorText(CatalogError::network(QStringLiteral("down")), false),
            (CatalogSearchErrorText{QStringLiteral("Couldn't reach the catalog — check your connection and retry."), true}));
  EXPECT_EQ(catalogSearchErrorText(CatalogError::server(QStringLiteral("x"), 401), true),
            (CatalogSearchErrorText{QStringLiteral("ক্যাটালগ সাময়িকভাবে অনুপলব্ধ — আবার চেষ্টা করুন।"), true}));
}

// Finds a widget by name and returns null both when it is missing and when it, or a parent below
// the page, is hidden. Visibility is asked relative to the page, so the answer does not depend on
// the window itself being on screen.
template <class W = QWidget>
W *shown(GalleryHost &host, const QString &name) {
  W *widget = test::findNamed<W>(&host.page, name);
  return widget && widget->isVisibleTo(&host.page) ? widget : nullptr;
}

TEST(CatalogSearchViewWidget, ResultAreaFollowsTheState) {
  GalleryHost host({480, 420}, false, Brightness::light);
  QStringList typed;
  std::optional<QString> picked;
  int retries = 0;
  CatalogSearchProps props;
  props.onChanged = [&typed](const QString &text) { typed.append(text); };
  props.onPickDrug = [&picked](const CatalogSearchItem &item) { picked = item.id; };
  props.onRetry = [&retries] { ++retries; };
  // Given no field, the view makes its own. The gallery test below passes a prepared one instead.
  auto *view = new CatalogSearchView(props, nullptr, &host.page);
  host.column->addWidget(view);
  host.show();

  QLineEdit *edit = host.page.findChild<QLineEdit *>(QStringLiteral("product-add-catalog-search"));
  ASSERT_EQ(edit, view->edit());
  EXPECT_EQ(edit->placeholderText(), QStringLiteral("Search brand (e.g. Napa)"));
  EXPECT_FALSE(view->resultArea()->isVisibleTo(&host.page));

  // A text of spaces shows nothing under the field, even with no results.
  host.page.activateWindow();
  edit->setFocus();
  QTest::keyClicks(edit, QStringLiteral("  "));
  // keyClicks sends one key at a time, so two spaces report two changes: the callback gets blank
  // text too, and only the result area ignores it.
  EXPECT_EQ(typed.size(), 2);
  EXPECT_FALSE(view->resultArea()->isVisibleTo(&host.page));
  EXPECT_FALSE(shown(host, QStringLiteral("product-add-no-match")));

  QTest::keyClicks(edit, QStringLiteral("na"));
  // Starts from the view's current props so that the callbacks stay in place when the whole set is
  // handed back.
  props = view->props();
  props.searching = true;
  view->setProps(props);
  host.show();
  EXPECT_TRUE(shown(host, QStringLiteral("product-add-search-spinner")));

  // The spinner state has to end before the error can be checked on its own. The limit error then
  // shows its text without a retry button, and the network error after it brings the button back.
  props.searching = false;
  props.error = CatalogError::server(QStringLiteral("limit"), 429, QStringLiteral("catalog_daily_browse_limit"));
  view->setProps(props);
  host.show();
  auto *errorText = shown<QLabel>(host, QStringLiteral("product-add-search-error"));
  ASSERT_TRUE(errorText);
  EXPECT_TRUE(errorText->text().contains(QStringLiteral("2500")));
  EXPECT_FALSE(shown(host, QStringLiteral("product-add-search-retry")));

  props.error = CatalogError::network(QStringLiteral("down"));
  view->setProps(props);
  host.show();
  auto *retry = shown<QPushButton>(host, QStringLiteral("product-add-search-retry"));
  ASSERT_TRUE(retry);
  retry->click();
  EXPECT_EQ(retries, 1);

  // With no error, no search running and no results, the non-blank text "  na" is what makes the
  // no-match line appear.
  props.error.reset();
  view->setProps(props);
  host.show();
  EXPECT_TRUE(shown(host, QStringLiteral("product-add-no-match")));

  props.drugResults = {napa(), napa(0)};
  // Rows are looked up by a name that ends in the item's id, so the second copy needs an id of its
  // own or the lookup below would be ambiguous.
  props.drugResults[1].id = QStringLiteral("c-napa-0");
  // A pick empties the results at once, from inside the tapped row.
  props.onPickDrug = [&picked, view](const CatalogSearchItem &item) {
    // The id is copied before setProps runs, because the item may be a reference into the results
    // that are about to be cleared. Nothing reads it afterwards.
    picked = item.id;
    CatalogSearchProps after = view->props();
    after.drugResults.clear();
    view->setProps(after);
  };
  view->setProps(props);
  host.show();
  // The owner's text, cursor and focus stay through every update.
  EXPECT_EQ(edit->text(), QStringLiteral("  na"));
  // Four is the end of the text: two spaces and "na". A view that set its field again on an update
  // could lose this position or the focus.
  EXPECT_EQ(edit->cursorPosition(), 4);
  EXPECT_TRUE(edit->hasFocus());
  auto *row = shown<QAbstractButton>(host, QStringLiteral("product-add-result-c-napa"));
  ASSERT_TRUE(row);
  QTest::mouseClick(row, Qt::LeftButton);
  EXPECT_EQ(picked, QStringLiteral("c-napa"));
  // Uses findChild and not shown(), so a row that was only hidden would fail here. It must be gone
  // from the page as soon as the click returns.
  EXPECT_FALSE(host.page.findChild<QWidget *>(QStringLiteral("product-add-result-c-napa")));
  host.show();
  EXPECT_TRUE(shown(host, QStringLiteral("product-add-no-match")));
}

TEST(CatalogSearchViewWidget, CardOffersClear) {
  GalleryHost host({480, 200}, false, Brightness::light);
  int cleared = 0;
  CatalogPickedCardProps props;
  props.kind = CatalogSearchKind::surgical;
  props.texts = surgicalPickedTexts(gloves(), {}, false);
  props.onClear = [&cleared] { ++cleared; };
  auto *card = new CatalogPickedCard(props, &host.page);
  host.column->addWidget(card);
  host.show();
  auto *clear = shown<QPushButton>(host, QStringLiteral("product-add-surgical-clear-pick"));
  ASSERT_TRUE(clear);
  EXPECT_EQ(clear->text(), QStringLiteral("Clear"));
  // The press only reports through onClear. The card keeps its texts, as the first line checked
  // below shows; taking it away is left to whoever owns the pick.
  clear->click();
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(card->firstLine(), QStringLiteral("Surgical · Nitrile gloves"));
}

TEST(CatalogSearchViewsGallery, RendersSearchStatesAndCards) {
  // Adds one search view in a given state to the host's column. The text is put into the field
  // beforehand, since the result area stays closed for blank text. The fill step runs last, after
  // kind and language are set, and adds just what the state needs.
  const auto searchWith = [](GalleryHost &host, CatalogSearchKind kind, const QString &text,
                             const std::function<void(CatalogSearchProps &)> &fill) {
    CatalogSearchProps props;
    props.kind = kind;
    // The language is read from the page, so the same code suits whichever language the host was
    // built for.
    props.bengali = isBengaliContext(&host.page);
    fill(props);
    auto *edit = new QLineEdit(text);
    host.column->addWidget(new CatalogSearchView(props, edit, &host.page));
  };
  product_form_gallery::render(QStringLiteral("product-add-catalog-search"), {520, 900}, [&](GalleryHost &host) {
    // Three rows that stress the layout: a normal price, a price of 0 and a brand name too long
    // for the width. The second row gets "c-3" because "c-2" is already taken by the long one.
    searchWith(host, CatalogSearchKind::dgda, QStringLiteral("napa"), [](CatalogSearchProps &p) {
      CatalogSearchItem extra = napa(300);
      extra.id = QStringLiteral("c-2");
      extra.brandName = QStringLiteral("Napa Extra with a rather long brand name for the row");
      p.drugResults = {napa(), napa(0), extra};
      p.drugResults[1].id = QStringLiteral("c-3");
    });
    searchWith(host, CatalogSearchKind::dgda, QStringLiteral("n"), [](CatalogSearchProps &p) { p.searching = true; });
    searchWith(host, CatalogSearchKind::surgical, QStringLiteral("glo"), [](CatalogSearchProps &p) {
      p.error = CatalogError::network(QStringLiteral("down"));
    });
    searchWith(host, CatalogSearchKind::dgda, QStringLiteral("ace"), [](CatalogSearchProps &p) {
      CatalogError cap = CatalogError::server(QStringLiteral("limit"), 429, QStringLiteral("catalog_daily_browse_limit"));
      cap.cap = 2500;
      p.error = cap;
    });
    // An empty fill leaves no results, no error and no search running, which is the no-match
    // state.
    searchWith(host, CatalogSearchKind::grocery, QStringLiteral("zzz"), [](CatalogSearchProps &) {});
    searchWith(host, CatalogSearchKind::grocery, QStringLiteral("dove"), [](CatalogSearchProps &p) { p.groceryResults = {dove()}; });
  });
  product_form_gallery::render(QStringLiteral("product-add-picked-cards"), {520, 320}, [](GalleryHost &host) {
    const bool bn = isBengaliContext(&host.page);
    // The kind is left at its default here, while the surgical and grocery cards have to set
    // theirs.
    CatalogPickedCardProps drug;
    drug.texts = drugPickedTexts(napa(), {}, bn);
    drug.bengali = bn;
    host.column->addWidget(new CatalogPickedCard(drug, &host.page));
    CatalogPickedCardProps surgical;
    surgical.kind = CatalogSearchKind::surgical;
    surgical.texts = surgicalPickedTexts(gloves(), {}, bn);
    surgical.bengali = bn;
    host.column->addWidget(new CatalogPickedCard(surgical, &host.page));
    CatalogPickedCardProps grocery;
    grocery.kind = CatalogSearchKind::grocery;
    grocery.texts = groceryPickedTexts(dove(), {}, bn);
    grocery.bengali = bn;
    host.column->addWidget(new CatalogPickedCard(grocery, &host.page));
  });
}

}  // namespace catalog_search_views_test
}  // namespace tavro
