/*
 * Tests the checklist that tells a shop how complete a product's website page is, from the rules
 * up to the widgets. The rules take the shop's own content, what its kind of business offers and
 * the state of the shared catalogue, and give a list of rows, each with a source: shop, catalogue,
 * pending or none. That list feeds the progress count and its text, and a single row feeds the
 * hint, the status pill and the button. The catalogue state is itself derived from the product's
 * link and its fetch, which is tested separately. The last tests place real widgets in a themed
 * host and click them.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_checklist_p.h"

#include "tavrolinde_shared/src/widgets/token_pill.h"

#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tests/support/find_named.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavro {
namespace {

// Three sets of offers. The full set gives five rows and the supermarket set two. The adopted set
// differs in one flag, with which the specifications follow the catalogue: read-only when it has
// rows, and no row at all when it has none.
const WebsitePageOffers kGadget{true, true, true, true, true};
const WebsitePageOffers kGadgetAdopted{true, true, true, false, true};
const WebsitePageOffers kSupermarket{true, false, false, false, false};

// A catalogue that has answered, full by default, with parts that can be switched off.
// Specifications are given as a number, since the catalogue state carries just their count.
WebsitePageCatalogState readyCatalog(int specRows, bool description = true, bool features = true, bool faq = true) {
  WebsitePageCatalog catalog;
  if (description) catalog.description = QStringLiteral("The catalogue's text.");
  if (features) catalog.keyFeatures = QStringList{QStringLiteral("5G")};
  if (faq) catalog.faq = {{QStringLiteral("Charger?"), QStringLiteral("Yes")}};
  catalog.specRowCount = specRows;
  return WebsitePageCatalogState::ready(catalog);
}

// Gives nothing when the list has no such row, which one test relies on. Callers that read the
// source directly need the row to exist.
std::optional<ChecklistRowState> rowOf(const QList<ChecklistRowState> &rows, ChecklistRowId id) {
  for (const ChecklistRowState &row : rows) {
    if (row.id == id) return row;
  }
  return std::nullopt;
}

TEST(WebsitePageChecklistRules, ThePhotoRowFollowsTheGalleryThenTheCatalogue) {
  struct Case {
    const char *name;
    bool hasPhoto;
    bool hasGallery;
    WebsitePageCatalogState catalog;
    ChecklistSource source;
  };
  // A main image without a gallery may be the catalogue's own, so its source stays open until the
  // catalogue answers: then it is the catalogue's, or the shop's if there is none. A gallery image
  // settles it as the shop's even while loading. With no photo the row is empty, though the
  // catalogue is ready.
  const QList<Case> cases = {
      {"main image while the catalogue loads", true, false, WebsitePageCatalogState::pending(), ChecklistSource::pending},
      {"main image, catalogue answered", true, false, readyCatalog(0), ChecklistSource::catalog},
      {"main image, no catalogue", true, false, WebsitePageCatalogState::absent(), ChecklistSource::shop},
      {"a gallery image wins over the catalogue", true, true, WebsitePageCatalogState::pending(), ChecklistSource::shop},
      {"no photo at all", false, false, readyCatalog(3), ChecklistSource::none},
  };
  for (const Case &c : cases) {
    const QList<ChecklistRowState> rows = checklistRows(QString(), {}, c.hasPhoto, c.hasGallery, {}, kSupermarket, {}, c.catalog);
    EXPECT_EQ(rowOf(rows, ChecklistRowId::photo)->source, c.source) << c.name;
  }
  // Once the catalogue answers, the photo counts as done.
  EXPECT_EQ(checklistProgress(checklistRows(QString(), {}, true, false, {}, kSupermarket, {}, WebsitePageCatalogState::pending())),
            (ChecklistProgress{0, 2}));
  // The description is switched off in this catalogue, so the one item done out of two can only be
  // the photo.
  EXPECT_EQ(checklistProgress(checklistRows(QString(), {}, true, false, {}, kSupermarket, {}, readyCatalog(0, false))),
            (ChecklistProgress{1, 2}));
}

TEST(WebsitePageChecklistRules, TheShopsOwnContentWinsExceptForCatalogueSpecifications) {
  // Two sections with 2 + 1 rows, one of them blank, which makes 3 for the count checked below.
  const QList<SpecSection> ownSheet = {{QStringLiteral("Display"), {{QStringLiteral("Size"), QStringLiteral("6.1")}, {QString(), QString()}}},
                                       {QString(), {{QStringLiteral("Weight"), QStringLiteral("180 g")}}}};
  // A pair with both sides blank still counts as content of the shop, so the questions row reports
  // 1.
  const QList<FaqEntry> blankPair = {{QString(), QString()}};
  // Nine lines, while the key points row is expected to report 8.
  const QStringList points = textToKeyPoints(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni"));

  // Adopted gadget: the catalogue's 14 rows are shown read-only, whatever the shop had.
  const QList<ChecklistRowState> adopted =
      checklistRows(QStringLiteral("Mine"), blankPair, true, true, points, kGadgetAdopted, ownSheet, readyCatalog(14));
  // Comparing the whole list also fixes the order of the rows. The last flag is false just for the
  // specifications, the row the shop cannot edit here. The description and the photo have a shop
  // source but no count.
  const QList<ChecklistRowState> expectedAdopted = {
      {ChecklistRowId::photo, ChecklistTier::needed, ChecklistSource::shop, std::nullopt, true},
      {ChecklistRowId::description, ChecklistTier::needed, ChecklistSource::shop, std::nullopt, true},
      {ChecklistRowId::keyPoints, ChecklistTier::better, ChecklistSource::shop, 8, true},
      {ChecklistRowId::specs, ChecklistTier::better, ChecklistSource::catalog, std::nullopt, false},
      {ChecklistRowId::faq, ChecklistTier::better, ChecklistSource::shop, 1, true},
  };
  EXPECT_EQ(adopted, expectedAdopted);

  // The shop's own sheet counts every row, blank ones too.
  const std::optional<ChecklistRowState> own =
      rowOf(checklistRows(QString(), {}, false, false, {}, kGadget, ownSheet, WebsitePageCatalogState::absent()), ChecklistRowId::specs);
  EXPECT_EQ(own, (ChecklistRowState{ChecklistRowId::specs, ChecklistTier::better, ChecklistSource::shop, 3, true}));

  // Empty everything with a catalogue that has content: each row falls back to it.
  const QList<ChecklistRowState> fallback = checklistRows(QStringLiteral("  "), {}, false, false, {}, kGadget, {}, readyCatalog(0));
  // The description passed in is two spaces, which counts as empty, so the catalogue's text is
  // used.
  EXPECT_EQ(rowOf(fallback, ChecklistRowId::description)->source, ChecklistSource::catalog);
  EXPECT_EQ(rowOf(fallback, ChecklistRowId::keyPoints)->source, ChecklistSource::catalog);
  EXPECT_EQ(rowOf(fallback, ChecklistRowId::faq)->source, ChecklistSource::catalog);
  EXPECT_EQ(rowOf(fallback, ChecklistRowId::specs)->source, ChecklistSource::none) << "no catalogue rows: the own sheet is empty";

  // A gadget product without a catalogue and without a sheet: "Add" everywhere below the needed rows.
  const QList<ChecklistRowState> bare = checklistRows(QString(), {}, false, false, {}, kGadget, {}, WebsitePageCatalogState::absent());
  // The size is checked first, because the loop below would pass without checking anything on an
  // empty list.
  ASSERT_EQ(bare.size(), 5);
  for (const ChecklistRowState &row : bare) EXPECT_EQ(row.source, ChecklistSource::none) << checklistRowName(row.id).toStdString();
  // Five rows but a total of 2: the rows that would merely make the page better are left out of
  // the progress.
  EXPECT_EQ(checklistProgress(bare), (ChecklistProgress{0, 2}));
}

TEST(WebsitePageChecklistRules, WhichRowsAVerticalGets) {
  const QList<ChecklistRowState> supermarket =
      checklistRows(QStringLiteral("Soap"), {}, true, true, {}, kSupermarket, {}, WebsitePageCatalogState::absent());
  // With a description and a photo from the shop both needed rows are done, and 2 of 2 gives the
  // sentence for a ready page in place of a count.
  ASSERT_EQ(supermarket.size(), 2);
  EXPECT_EQ(websitePageProgressText(checklistProgress(supermarket), false), QStringLiteral("This page is ready to show shoppers."));
  // An adopted gadget whose catalogue has no specification rows has no specifications row at all.
  EXPECT_FALSE(rowOf(checklistRows(QString(), {}, false, false, {}, kGadgetAdopted, {}, readyCatalog(0)), ChecklistRowId::specs));
  // While the catalogue loads, nothing it might supply is decided.
  const QList<ChecklistRowState> pending = checklistRows(QString(), {}, false, false, {}, kGadget, {}, WebsitePageCatalogState::pending());
  // The photo is left out of this check, because its source also depends on which images the
  // product has.
  for (const ChecklistRowState &row : pending) {
    if (row.id != ChecklistRowId::photo) { EXPECT_EQ(row.source, ChecklistSource::pending) << checklistRowName(row.id).toStdString(); }
  }
}

TEST(WebsitePageChecklistRules, TheCatalogueStateFromItsFetch) {
  struct PublishCase {
    BusinessVertical vertical;
    const char *id;
    std::optional<QString> source;
    bool publishes;
  };
  // A gadget shop publishes the mobile, laptop and gadget sources, and a supermarket publishes
  // supershop. The right source is not enough without a catalogue id, a missing source publishes
  // nothing, and the last two cases pair other verticals with sources they do not publish.
  const QList<PublishCase> cases = {
      {BusinessVertical::gadget, "c1", QStringLiteral("mobile"), true},
      {BusinessVertical::gadget, "c1", QStringLiteral("laptop"), true},
      {BusinessVertical::gadget, "c1", QStringLiteral("gadget"), true},
      {BusinessVertical::gadget, "c1", QStringLiteral("supershop"), false},
      {BusinessVertical::supermarket, "c1", QStringLiteral("supershop"), true},
      {BusinessVertical::supermarket, "", QStringLiteral("supershop"), false},
      {BusinessVertical::gadget, "c1", std::nullopt, false},
      {BusinessVertical::virarozi, "c1", QStringLiteral("surgical"), false},
      {BusinessVertical::motors, "c1", QStringLiteral("gadget"), false},
  };
  for (const PublishCase &c : cases) {
    EXPECT_EQ(storefrontPublishesCatalogue(c.vertical, QString::fromLatin1(c.id), c.source), c.publishes)
        << c.id << " " << c.source.value_or(QStringLiteral("<none>")).toStdString();
  }

  using Fetch = AsyncValue<std::optional<CatalogSpecs>>;
  CatalogSpecs specs;
  specs.description = QStringLiteral("From the maker");
  specs.keyFeatures = QStringList{QStringLiteral("5G")};
  // Two sections with 2 + 1 rows, from which the expected row count of 3 follows.
  specs.sections = {{QStringLiteral("Display"), {{QStringLiteral("Size"), QStringLiteral("6.1")}, {QStringLiteral("Type"), QStringLiteral("OLED")}}},
                    {QStringLiteral("Battery"), {{QStringLiteral("Capacity"), QStringLiteral("5000")}}}};
  specs.faq = {{QStringLiteral("Charger?"), QStringLiteral("Yes")}};
  // Fixes the vertical and the id, so that the checks below vary the fetch and, in one case, the
  // source.
  const auto state = [](const Fetch &fetch, const char *source = "mobile") {
    return websitePageCatalogState(BusinessVertical::gadget, QStringLiteral("c1"), QString::fromLatin1(source), fetch);
  };
  EXPECT_EQ(state(Fetch::loading()).kind, WebsitePageCatalogState::Kind::pending);
  EXPECT_EQ(state(Fetch::loading(), "supershop").kind, WebsitePageCatalogState::Kind::absent) << "not published: never pending";
  // A failed fetch and an answer without data both end as absent, so the checklist stops waiting
  // and falls back to what the shop has.
  EXPECT_EQ(state(Fetch::failure(std::make_exception_ptr(std::runtime_error("down")))).kind, WebsitePageCatalogState::Kind::absent);
  EXPECT_EQ(state(Fetch::data(std::nullopt)).kind, WebsitePageCatalogState::Kind::absent);
  const WebsitePageCatalogState ready = state(Fetch::data(specs));
  ASSERT_EQ(ready.kind, WebsitePageCatalogState::Kind::ready);
  // Rows are counted across the sections: 2 + 1 = 3, not the 2 sections.
  EXPECT_EQ(ready.catalog.specRowCount, 3);
  EXPECT_EQ(ready.catalog.faq, (QList<FaqEntry>{{QStringLiteral("Charger?"), QStringLiteral("Yes")}}));
  EXPECT_EQ(ready.catalog.description, QStringLiteral("From the maker"));
}

TEST(WebsitePageChecklistTexts, ProgressAndHintsInBothLanguages) {
  EXPECT_EQ(websitePageProgressText({1, 2}, false), QStringLiteral("1 of 2 needed items done"));
  // The Bengali sentence names the total before the number done, so the two values swap places as
  // well as digits.
  EXPECT_EQ(websitePageProgressText({1, 2}, true), QStringLiteral("২টির মধ্যে ১টি দরকারি কাজ শেষ"));
  // Nothing needed is not the same as ready: 0 of 0 keeps the counting sentence although the two
  // numbers are equal.
  EXPECT_EQ(websitePageProgressText({0, 0}, false), QStringLiteral("0 of 0 needed items done"));
  EXPECT_EQ(websitePageProgressText({2, 2}, true), QStringLiteral("এই পেজটি ক্রেতাদের দেখানোর জন্য তৈরি।"));
  // Read-only specifications have a hint of their own that says where they come from. A pending
  // photo keeps the usual advice about photos, and content from the shop needs no hint, so the
  // text is empty.
  const ChecklistRowState catalogSpecs{ChecklistRowId::specs, ChecklistTier::better, ChecklistSource::catalog, std::nullopt, false};
  EXPECT_TRUE(checklistRowHint(catalogSpecs, false).startsWith(QStringLiteral("These come from the shared catalogue")));
  const ChecklistRowState pendingPhoto{ChecklistRowId::photo, ChecklistTier::needed, ChecklistSource::pending, std::nullopt, true};
  EXPECT_TRUE(checklistRowHint(pendingPhoto, false).startsWith(QStringLiteral("Shoppers scroll past")));
  EXPECT_EQ(checklistRowHint({ChecklistRowId::faq, ChecklistTier::better, ChecklistSource::shop, 2, true}, false), QString());
}

// Holds a themed host widget that is already on show, so that visibility and mouse clicks work as
// they do in a running page.
class WebsitePageChecklistViews : public ::testing::Test {
 protected:
  void SetUp() override {
    host.resize(560, 400);
    // The theme goes on before any child is added, so the widgets under test are built inside a
    // host that already has it.
    applyThemeTo(&host, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    new QVBoxLayout(&host);
    host.show();
  }
  template <class W = QWidget>
  W *find(const QString &name) {
    // Children added to a shown widget are shown on the next turn of the event loop.
    QCoreApplication::processEvents();
    // Widgets dropped with deleteLater stay in the tree until this runs, and a lookup could still
    // find them under their old name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return test::findNamed<W>(&host, name);
  }
  // Asks whether the widget would be visible within the host, so hidden parents in between count.
  // A widget that does not exist counts as not shown.
  bool shown(const QString &name) {
    QWidget *widget = find(name);
    return widget && widget->isVisibleTo(&host);
  }
  QWidget host;
};

TEST_F(WebsitePageChecklistViews, EachSourceShowsItsPillAndItsButton) {
  struct Case {
    ChecklistRowState row;
    const char *pillKey;
    QString pillText;
    const char *buttonKey;  // "" none
  };
  // Content from the shop shows a count if there is one and "Added" if not. The catalogue's
  // content can be overridden where the row is editable, but not the read-only specifications. A
  // missing needed row gets a pill, while a missing row of the lower tier gets just a button to
  // add it.
  const QList<Case> cases = {
      {{ChecklistRowId::faq, ChecklistTier::better, ChecklistSource::shop, 1, true}, "product-website-page-shop-faq", QStringLiteral("1 added"), ""},
      {{ChecklistRowId::photo, ChecklistTier::needed, ChecklistSource::shop, std::nullopt, true}, "product-website-page-shop-photo", QStringLiteral("Added"), ""},
      {{ChecklistRowId::keyPoints, ChecklistTier::better, ChecklistSource::catalog, std::nullopt, true},
       "product-website-page-catalog-keyPoints", QStringLiteral("From the catalogue"), "product-website-page-override-keyPoints"},
      {{ChecklistRowId::specs, ChecklistTier::better, ChecklistSource::catalog, std::nullopt, false},
       "product-website-page-catalog-specs", QStringLiteral("From the catalogue"), ""},
      {{ChecklistRowId::photo, ChecklistTier::needed, ChecklistSource::pending, std::nullopt, true},
       "product-website-page-pending-photo", QStringLiteral("Checking…"), ""},
      {{ChecklistRowId::description, ChecklistTier::needed, ChecklistSource::none, std::nullopt, true},
       "product-website-page-missing-description", QStringLiteral("Missing"), ""},
      {{ChecklistRowId::specs, ChecklistTier::better, ChecklistSource::none, std::nullopt, true}, "", QString(), "product-website-page-add-specs"},
  };
  for (const Case &c : cases) {
    // A fresh counter for each case, so the check for exactly one call cannot be met by a click
    // from an earlier case.
    int opened = 0;
    auto *status = new WebsitePageRowStatus(c.row, false, [&opened] { ++opened; }, &host);
    host.layout()->addWidget(status);
    const std::string name = checklistRowName(c.row.id).toStdString();
    // Tests the first character, so an empty key skips the pill check for a row that has no pill.
    if (*c.pillKey) {
      auto *pill = test::findNamed<TokenPill>(status, QString::fromLatin1(c.pillKey));
      ASSERT_NE(pill, nullptr) << name;
      EXPECT_EQ(pill->text(), c.pillText) << name;
    }
    // Found by type and not by name, so a button under an unexpected name would also fail the
    // case.
    const QList<QPushButton *> buttons = status->findChildren<QPushButton *>();
    if (*c.buttonKey) {
      ASSERT_EQ(buttons.size(), 1) << name;
      EXPECT_EQ(buttons.first()->objectName(), QString::fromLatin1(c.buttonKey));
      QTest::mouseClick(buttons.first(), Qt::LeftButton);
      EXPECT_EQ(opened, 1) << name;
    } else {
      EXPECT_TRUE(buttons.isEmpty()) << name;
    }
    // Deleted at once and not later, which takes it out of the host before the next case adds its
    // own.
    delete status;
  }
  // Lives on the stack with the host as its parent. It is destroyed at the end of the test, before
  // the host, and so removes itself from the host's children in time. It takes no callback, as
  // nothing here is clicked.
  WebsitePageRowStatus bengali({ChecklistRowId::keyPoints, ChecklistTier::better, ChecklistSource::shop, 8, true}, true, {}, &host);
  EXPECT_EQ(test::findNamed<TokenPill>(&bengali, QStringLiteral("product-website-page-shop-keyPoints"))->text(), QStringLiteral("৮টি যোগ হয়েছে"));
}

TEST_F(WebsitePageChecklistViews, TheHeadTogglesAndTheBodyShowsOnlyWhileOpen) {
  bool open = false;
  // Declared ahead of its construction because the callback captures it by reference and uses it
  // when clicked, by which time it is set.
  WebsitePageChecklistRow *row = nullptr;
  const ChecklistRowState state{ChecklistRowId::specs, ChecklistTier::better, ChecklistSource::catalog, std::nullopt, false};
  // The row does not keep the open state itself: a click only calls back, and the caller flips the
  // flag and hands it in again through setState.
  row = new WebsitePageChecklistRow(ChecklistRowId::specs, [&] {
    open = !open;
    row->setState(state, open, false);
  }, {}, &host);
  host.layout()->addWidget(row);
  // The first state is given with open still false, so the body set on the next line has to stay
  // hidden until the head is clicked.
  row->setState(state, open, false);
  row->setBody(websitePageSpecsReadOnly(false, nullptr));
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-specs-readonly")));
  EXPECT_EQ(find<QLabel>(QStringLiteral("product-website-page-hint-specs"))->text(), checklistRowHint(state, false));
  QWidget *head = find(QStringLiteral("product-website-page-row-specs"));
  // The first click opens the body and the second closes it. The same head widget is used for
  // both, so it has to survive the setState call made from within its own click.
  QTest::mouseClick(head, Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_TRUE(shown(QStringLiteral("product-website-page-specs-readonly")));
  QTest::mouseClick(head, Qt::LeftButton, {}, QPoint(4, 4));
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-specs-readonly")));
  // The shop's own content has no hint.
  row->setState({ChecklistRowId::specs, ChecklistTier::better, ChecklistSource::shop, 4, true}, false, false);
  // The row went from the catalogue's content to the shop's, so the hint that was shown before has
  // to disappear.
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-hint-specs")));
  // The pill follows the new state, with the count of 4 in its text.
  EXPECT_EQ(find<TokenPill>(QStringLiteral("product-website-page-shop-specs"))->text(), QStringLiteral("4 added"));
  // The lookup runs deferred deletes first, so a status that was replaced and is waiting for
  // deletion is not mistaken for one still in place.
  EXPECT_EQ(find(QStringLiteral("product-website-page-catalog-specs")), nullptr) << "the old status is gone";
}

}  // namespace
}  // namespace tavro
