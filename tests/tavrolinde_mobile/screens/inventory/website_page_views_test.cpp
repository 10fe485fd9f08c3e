/*
 * Drives the website page editor's widgets inside a themed host window and checks what a user
 * would see: wording, notices, counters and which buttons are present. A test puts a widget into
 * the host's layout, looks up its parts by object name after letting pending events run, then
 * types or clicks and checks visibility or a callback's effect. The question list is the one case
 * with shared state: the fixture owns the pairs, the view asks for changes through callbacks, and
 * each change is handed back to it.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_views_p.h"

#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_nudge_p.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tests/support/find_named.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavro {
namespace {

// Widgets created with the host as parent are deleted together with it, so tests do not free what
// they add unless the order matters.
class WebsitePageViews : public ::testing::Test {
 protected:
  void SetUp() override {
    host.resize(600, 900);
    applyThemeTo(&host, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    layout = new QVBoxLayout(&host);
    host.show();
  }
  template <class W = QWidget>
  W *find(const QString &name) {
    // Children added to a shown widget are shown on the next turn of the event loop.
    QCoreApplication::processEvents();
    // processEvents alone can leave widgets given to deleteLater alive, and a row that was already
    // replaced could then be found under the same name as its successor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return test::findNamed<W>(&host, name);
  }
  // Asks whether the widget is visible as far as the host, so a hidden ancestor also counts. A
  // name that is not found gives false too, so a negative check does not tell hidden from absent.
  bool shown(const QString &name) {
    QWidget *widget = find(name);
    return widget && widget->isVisibleTo(&host);
  }
  // The button is looked up on every click because a rebuild may have replaced it. A failed
  // assertion leaves this helper but not the test that called it.
  void click(const QString &name) {
    auto *button = find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  QWidget host;
  QVBoxLayout *layout = nullptr;
};

TEST_F(WebsitePageViews, TheDescriptionShowsTheCatalogueTextAndTheReplaceWording) {
  auto *field = new PageTextEdit(kWebsiteDescriptionLength, 5, 8);
  auto *view = new WebsitePageDescriptionField(field, false, QStringLiteral("  The maker's own words.  "), &host);
  layout->addWidget(view);
  EXPECT_TRUE(shown(QStringLiteral("product-website-page-catalogue-description")));
  EXPECT_EQ(field->placeholderText(), QStringLiteral("Write your own description to replace the catalogue text…"));
  const QList<QLabel *> labels = view->findChildren<QLabel *>();
  // The text was passed with two spaces on each side, and the label must show it trimmed.
  EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel *l) { return l->text() == QStringLiteral("The maker's own words."); }));
  // Blank catalogue text counts as none: the box goes away and the placeholder no longer speaks of
  // replacing anything.
  view->setCatalogueDescription(QStringLiteral("   "));
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-catalogue-description")));
  EXPECT_EQ(field->placeholderText(), QStringLiteral("Describe this product in your own words…"));

  // Going through the field, not the view, shows that the counter follows the field's own changes.
  field->insertPlainText(QString(2500, QLatin1Char('w')));
  EXPECT_EQ(field->toPlainText().size(), 2000) << "a 2,500-character paste keeps 2,000";
  EXPECT_EQ(view->counterText(), QStringLiteral("2000/2000"));
  field->setFocus();
  QTest::keyClick(field, Qt::Key_A);
  EXPECT_EQ(field->toPlainText().size(), 2000) << "typing stops at the limit";
}

TEST_F(WebsitePageViews, KeyPointNoticesFollowTheFirstEightLines) {
  auto *field = new PageTextEdit(-1, 4, 8);
  layout->addWidget(new WebsitePageKeyPointsField(field, false, &host));
  const QString tooMany = QStringLiteral("product-website-page-key-points-too-many");
  const QString tooLong = QStringLiteral("product-website-page-key-points-too-long");
  struct Case {
    const char *name;
    QString text;
    bool many;
    bool longPoint;
  };
  const QString long121(121, QLatin1Char('k'));
  // Blank lines do not count, so the first text has eleven lines but nine points, one too many.
  // The overlong ninth point raises just the first notice, because it lies past the eight that are
  // kept. The last text is 124 characters as typed and 120 after trimming.
  const QList<Case> cases = {
      {"eleven lines, nine filled", QStringLiteral("1\n2\n\n3\n4\n \n5\n6\n7\n8\n9"), true, false},
      {"eight filled among blanks", QStringLiteral("\n1\n\n2\n3\n\n\n4\n5\n6\n7\n8\n\n"), false, false},
      {"an overlong ninth point does not count", QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n") + long121, true, false},
      {"an overlong first point", long121 + QStringLiteral("\nshort"), false, true},
      {"120 characters plus blanks", QStringLiteral("  ") + QString(120, QLatin1Char('k')) + QStringLiteral("  "), false, false},
  };
  for (const Case &c : cases) {
    field->setPlainText(c.text);
    EXPECT_EQ(shown(tooMany), c.many) << c.name;
    EXPECT_EQ(shown(tooLong), c.longPoint) << c.name;
  }
  // Each keystroke re-checks.
  field->setPlainText(QString(120, QLatin1Char('k')));
  // The cursor goes to the end so that the key adds character 121 and Backspace removes that same
  // one, turning the notice on and off again.
  field->moveCursor(QTextCursor::End);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_K);
  EXPECT_TRUE(shown(tooLong));
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_FALSE(shown(tooLong));
}

// Plays the part of the owning screen: it holds the pairs, and the view is given the list again
// after every change.
class WebsitePageFaqViews : public WebsitePageViews {
 protected:
  void SetUp() override {
    WebsitePageViews::SetUp();
    // The callbacks use the view member, which is assigned only after the constructor returns.
    // That works because they run on later clicks and not during construction.
    view = new WebsitePageFaqField(false, [this] {
      pairs.push_back(std::make_unique<FaqCtl>());
      view->setPairs(pairs);
    }, [this](int i) {
      // Erasing destroys the pair and moves later ones down by one, so the rows have to be rebuilt
      // at once for the numbers in their names to match the list.
      pairs.erase(pairs.begin() + i);
      view->setPairs(pairs);
    }, &host);
    layout->addWidget(view);
    // The first call passes an empty list, which brings up the start button.
    view->setPairs(pairs);
  }
  FaqCtlList pairs;
  WebsitePageFaqField *view = nullptr;
};

TEST_F(WebsitePageFaqViews, AHalfFilledPairIsMarkedUnderThatPairOnly) {
  EXPECT_TRUE(shown(QStringLiteral("product-website-page-faq-start")));
  click(QStringLiteral("product-website-page-faq-start"));
  click(QStringLiteral("product-website-page-faq-add"));
  // Start and add each append one blank pair.
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-faq-half-0"))) << "a blank pair is not half-filled";
  // This pointer is used again after typing and clearing, so an edit may change the mark under the
  // row but must not rebuild the row.
  auto *question = find<QLineEdit>(QStringLiteral("product-website-page-faq-q-1"));
  QTest::keyClicks(question, QStringLiteral("Warranty?"));
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-faq-half-0")));
  EXPECT_TRUE(shown(QStringLiteral("product-website-page-faq-half-1")));
  question->clear();
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-faq-half-1")));
  // An answer without a question is half-filled as well.
  QTest::keyClicks(find<QPlainTextEdit>(QStringLiteral("product-website-page-faq-a-1")), QStringLiteral("One year"));
  EXPECT_TRUE(shown(QStringLiteral("product-website-page-faq-half-1")));

  // The question field stops at 200 characters.
  question->setFocus();
  question->insert(QString(230, QLatin1Char('q')));
  EXPECT_EQ(question->text().size(), 200);
}

TEST_F(WebsitePageFaqViews, TenPairsReplaceAddAnotherAndRemovingOneBringsItBack) {
  click(QStringLiteral("product-website-page-faq-start"));
  // Start gave the first pair, so nine more clicks reach the limit of ten.
  for (int i = 1; i < 10; ++i) click(QStringLiteral("product-website-page-faq-add"));
  ASSERT_EQ(pairs.size(), 10u);
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-faq-add")));
  EXPECT_TRUE(shown(QStringLiteral("product-website-page-faq-full")));
  pairs[3]->question()->setText(QStringLiteral("fourth"));
  pairs[4]->question()->setText(QStringLiteral("fifth"));
  // Removing index 3 moves "fifth" from row 4 to row 3, and the last row is now number 8, so no
  // field is named with 9.
  click(QStringLiteral("product-website-page-faq-remove-3"));
  ASSERT_EQ(pairs.size(), 9u);
  EXPECT_TRUE(shown(QStringLiteral("product-website-page-faq-add")));
  EXPECT_FALSE(shown(QStringLiteral("product-website-page-faq-full")));
  EXPECT_EQ(find<QLineEdit>(QStringLiteral("product-website-page-faq-q-3"))->text(), QStringLiteral("fifth"));
  EXPECT_EQ(find(QStringLiteral("product-website-page-faq-q-9")), nullptr);
}

TEST_F(WebsitePageViews, RescueCardsShowTheCandidateAndRunTheirActions) {
  int moved = 0;
  int kept = 0;
  const QString sentence = QStringLiteral("This phone has a bright screen and a battery that lasts all day long");
  // The two actions have separate counters, so swapped or doubled callbacks would show up in the
  // totals.
  layout->addWidget(new WebsitePageRescueOffer(SpecRescueCandidate{RescueRule::r2, sentence, {}}, false, [&] { ++moved; }, [&] { ++kept; }, &host));
  EXPECT_EQ(find<QLabel>(QStringLiteral("product-website-page-rescue-preview"))->text(), sentence);
  click(QStringLiteral("product-website-page-rescue-move"));
  click(QStringLiteral("product-website-page-rescue-keep"));
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(kept, 1);
  int undone = 0;
  layout->addWidget(new WebsitePageRescueUndo(false, [&] { ++undone; }, &host));
  click(QStringLiteral("product-website-page-rescue-undo"));
  EXPECT_EQ(undone, 1);
}

TEST_F(WebsitePageViews, TheStatusStripShowsThePhaseOrOnlyTheBlock) {
  int opened = 0;
  auto *strip = new WebsitePageStatusStrip(false, [&] { ++opened; }, &host);
  layout->addWidget(strip);
  const QList<std::pair<WebsitePagePhase, QString>> phases = {
      {WebsitePagePhase::idle, QStringLiteral("Live on your website")},
      {WebsitePagePhase::saving, QStringLiteral("Saving…")},
      {WebsitePagePhase::publishing, QStringLiteral("Saved. Publishing to your website…")},
      {WebsitePagePhase::published, QStringLiteral("Published.")},
      {WebsitePagePhase::settled, QStringLiteral("Live on your website")},
      {WebsitePagePhase::unconfirmed, QStringLiteral("Changes appear on your website within about two minutes.")},
  };
  // Without a block, every phase keeps the link to the page. The idle and settled phases share one
  // wording.
  for (const auto &[phase, text] : phases) {
    strip->setState(phase, std::nullopt);
    EXPECT_EQ(strip->text(), text);
    EXPECT_TRUE(shown(QStringLiteral("product-website-page-view")));
  }
  click(QStringLiteral("product-website-page-view"));
  EXPECT_EQ(opened, 1);
  EXPECT_GE(find(QStringLiteral("product-website-page-view"))->height(), 48);
  // A block wins over the phase: even during a save the strip gives the reason the product is not
  // on the website, and both the link and the phase text go away.
  for (WebsitePagePhase phase : {WebsitePagePhase::saving, WebsitePagePhase::publishing}) {
    strip->setState(phase, StorefrontBlock::noPrice);
    EXPECT_EQ(strip->text(), QStringLiteral("It has no selling price. Add one to publish it."));
    EXPECT_FALSE(shown(QStringLiteral("product-website-page-view")));
    EXPECT_FALSE(shown(QStringLiteral("product-website-page-status-text")));
  }
}

TEST_F(WebsitePageViews, TheNudgeOnlyForAListedProductWhereShopsWriteTheirPages) {
  struct Case {
    BusinessVertical vertical;
    bool listed;
    bool applies;
  };
  // The first two kinds of shop get no nudge even for a listed product, and the unlisted gadget
  // shows that the right kind of shop is not enough on its own.
  const QList<Case> cases = {
      {BusinessVertical::virarozi, true, false},
      {BusinessVertical::motors, true, false},
      {BusinessVertical::gadget, false, false},
      {BusinessVertical::gadget, true, true},
      {BusinessVertical::supermarket, true, true},
  };
  for (const Case &c : cases) {
    // A fresh container for each case fixes the kind of shop, so no value carries over from the
    // case before.
    ProviderContainer container({overrideWithValue(businessTypeProvider, c.vertical)});
    QStringList opened;
    auto *nudge = new WebsitePageNudge(container, QStringLiteral("p/1"), c.listed, false,
                                       [&opened](const QString &location) { opened.append(location); }, &host);
    layout->addWidget(nudge);
    EXPECT_EQ(nudge->applies(), c.applies) << businessVerticalWireName(c.vertical).toStdString() << c.listed;
    EXPECT_EQ(shown(QStringLiteral("product-created-website-page")), c.applies);
    if (c.applies) {
      click(QStringLiteral("product-created-website-page"));
      // The slash in the product id must be percent-encoded; otherwise "p/1" would split into two
      // path segments.
      EXPECT_EQ(opened, QStringList{QStringLiteral("/home/inventory/products/p%2F1/edit")});
      EXPECT_GE(find(QStringLiteral("product-created-website-page"))->height(), 48);
    }
    // The nudge holds on to a container and a list that end with this pass of the loop, so it must
    // go first. Left in the host, it would also be found by name in the next case.
    delete nudge;
  }
}

}  // namespace
}  // namespace tavro
