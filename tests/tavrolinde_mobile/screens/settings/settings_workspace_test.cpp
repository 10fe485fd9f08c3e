// The Settings workspace in the real shell and router: both panes from 900 wide, one at a time below, the
// search and what opening a result does, the back button and a screen's request to open a category.
#include "tests/tavrolinde_mobile/screens/settings/settings_fixture.h"

#include "tavrolinde_mobile/src/screens/settings/settings_category_content_p.h"
#include "tavrolinde_mobile/src/screens/settings/settings_workspace_p.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/settings_rows.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// Gives an empty string when no category page is shown, so a test can compare it without a null
// check. The cast is unchecked: the object name must belong to a BusinessPageHeader.
QString headerTitle(SettingsFixture &f) {
  auto *header = f.shown<QWidget>("settings-content-header");
  if (!header) return QString();
  return static_cast<BusinessPageHeader *>(header)->titleLabel()->text();
}

TEST(SettingsWorkspace, NineHundredWideShowsBothPanesWithAccountAndNarrowerTheListAlone) {
  // 900 is the narrowest width with both panes, and 899, used further down, the widest with one.
  SettingsFixture f({.size = {900, 760}});
  SettingsWorkspace *page = f.open();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->isDesktop());
  // Nothing was clicked: the wide layout picks Account by itself so that its right pane is not
  // empty, while the compact one opens with no selection.
  EXPECT_EQ(page->selected(), SettingsCategoryId::account);
  EXPECT_TRUE(f.shown("settings-nav-pane"));
  EXPECT_EQ(f.shown("settings-nav-pane")->width(), SettingsWorkspace::kNavWidth);
  EXPECT_EQ(headerTitle(f), QStringLiteral("Account"));
  EXPECT_TRUE(f.shown<QAbstractButton>("settings-category-account")->isChecked());

  // Resizes the open page rather than opening another, so the same object has to change its layout
  // and keep its state.
  f.resize(899, 760);
  EXPECT_FALSE(page->isDesktop());
  // The selection is kept: the narrow window shows Account's page with a back control.
  EXPECT_EQ(headerTitle(f), QStringLiteral("Account"));
  ASSERT_TRUE(f.shown("settings-content-back"));
  f.click("settings-content-back");
  // Back in the compact layout clears the selection and stays in Settings; it does not leave the
  // route.
  EXPECT_EQ(page->selected(), std::nullopt);
  EXPECT_TRUE(f.shown("settings-nav-pane"));
  EXPECT_FALSE(f.shown("settings-content-header"));
  // The fixture's default user sees all categories, so the number of tiles equals the category
  // count.
  EXPECT_EQ(f.shownNames(QStringLiteral("settings-category-")).size(), kSettingsCategoryCount);
}

TEST(SettingsWorkspace, CompactOpensOnTheListAndATileOpensItsPage) {
  SettingsFixture f({.size = {899, 760}});
  SettingsWorkspace *page = f.open();
  EXPECT_EQ(page->selected(), std::nullopt);
  EXPECT_FALSE(f.shown("settings-content-header"));
  f.select("security");
  EXPECT_EQ(headerTitle(f), QStringLiteral("Security"));
  // In the compact layout the page takes the list's place, so the two are not shown together.
  EXPECT_FALSE(f.shown("settings-nav-pane"));
  EXPECT_TRUE(f.shown("settings-row-sessions"));
}

TEST(SettingsWorkspace, SearchResultsNameTheirCategoryAndAnEntryWithoutARouteSelectsIt) {
  // Runs once in each layout, because the same click must end on the same category with both panes
  // and with one.
  for (int width : {1280, 899}) {
    SettingsFixture f({.size = {width, 760}});
    SettingsWorkspace *page = f.open();
    f.type("settings-search", QStringLiteral("sign"));
    EXPECT_EQ(f.shownNames(QStringLiteral("settings-result-")),
              (QStringList{QStringLiteral("sign-out"), QStringLiteral("passkeys"), QStringLiteral("two-factor")}));
    QStringList subtitles;
    for (QWidget *row : f.shownNamed(QStringLiteral("settings-result-"))) {
      for (QLabel *label : row->findChildren<QLabel *>()) {
        // Leaves out the title label and empty labels, so what remains of each row is the category
        // name under its title.
        if (label != static_cast<SettingsNavRow *>(row)->titleLabel() && !label->text().isEmpty()) subtitles.append(label->text());
      }
    }
    EXPECT_EQ(subtitles, (QStringList{QStringLiteral("Account"), QStringLiteral("Security"), QStringLiteral("Security")}));
    EXPECT_TRUE(f.shown("settings-search-clear"));
    // Sign out has no route: the click selects its category, empties the query and shows that
    // category's page.
    f.click("settings-result-sign-out");
    EXPECT_EQ(page->selected(), SettingsCategoryId::account) << width;
    EXPECT_EQ(page->query(), QString());
    // At 899 the search field goes away with the list, so a field that is not shown counts as
    // empty.
    EXPECT_EQ(f.shown<QLineEdit>("settings-search") ? f.shown<QLineEdit>("settings-search")->text() : QString(), QString());
    EXPECT_EQ(headerTitle(f), QStringLiteral("Account"));
    EXPECT_EQ(f.shown("settings-content-back") != nullptr, width < 900);
    EXPECT_TRUE(f.shown("settings-sign-out"));
  }
}

// Typed a letter at a time, every result shows as a whole card below the one before it, in the results'
// order, with its title and category in full, in the list that fills a narrower window.
TEST(SettingsWorkspace, EachKeystrokeLaysTheResultCardsOutWholeAndInOrder) {
  // Both widths are under 900, so the result list fills the window; 520 leaves long texts less
  // room and makes them wrap sooner.
  for (int width : {860, 520}) {
    SettingsFixture f({.size = {width, 760}});
    SettingsWorkspace *page = f.open();
    // The letters add up in the field ("s", "si", "sig", "sign"), so the cards are laid out anew
    // four times and checked after each.
    for (const QChar letter : QStringLiteral("sign")) {
      f.type("settings-search", QString(letter));
      const QList<QWidget *> rows = f.shownNamed(QStringLiteral("settings-result-"));
      QStringList expected;
      // Expected ids come from the page's own results, so this compares what is drawn with what
      // was found and does not depend on which entries match a single letter.
      for (const SettingsEntry *entry : page->results()) expected.append(entry->id);
      ASSERT_FALSE(expected.isEmpty()) << page->query().toStdString();
      EXPECT_EQ(f.shownNames(QStringLiteral("settings-result-")), expected) << page->query().toStdString();
      auto *pane = f.shown<QWidget>("settings-nav-list");
      ASSERT_TRUE(pane);
      // Starts at -1 so that a first card at the window's top edge passes the strict comparison. A
      // QRect's bottom is its last pixel row: a card at 0 with height 50 ends at 49, and the next
      // may start at 50.
      int lastBottom = -1;
      for (QWidget *row : rows) {
        // The row sits two levels inside its card. Another wrapper between them would make this
        // measure the wrong widget.
        QWidget *card = row->parentWidget()->parentWidget();
        // Mapped to the window so that cards with different parents can be compared in one
        // coordinate system.
        const QRect box(card->mapTo(&f.window, QPoint(0, 0)), card->size());
        const std::string name = (QString::number(width) + QLatin1Char(' ') + page->query() + QLatin1Char(' ') + row->objectName()).toStdString();
        EXPECT_GT(box.top(), lastBottom) << name << ": below the card before it";
        // heightForWidth gives the height the content needs at the present width; a smaller card
        // would cut wrapped text.
        EXPECT_GE(card->height(), card->heightForWidth(card->width())) << name;
        // A card may be up to 40 pixels narrower than the list, no more.
        EXPECT_GE(box.width(), pane->width() - 40) << name << ": as wide as the pane";
        lastBottom = box.bottom();
        for (QLabel *label : row->findChildren<QLabel *>()) {
          if (label->text().isEmpty()) continue;
          EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name << " " << label->text().toStdString();
          // Checks position as well as size: a label tall enough for its text may still stick out
          // of the row.
          EXPECT_TRUE(row->rect().contains(QRect(label->mapTo(row, QPoint(0, 0)), label->size()))) << name;
        }
      }
    }
    EXPECT_EQ(page->query(), QStringLiteral("sign"));
  }
}

TEST(SettingsWorkspace, LegalAndSwitchResultsSelectTheirCategories) {
  const struct {
    const char *query;
    const char *entry;
    SettingsCategoryId category;
  } cases[] = {
      {"privacy", "privacy-policy", SettingsCategoryId::dataPrivacy},
      {"agreement", "terms-of-service", SettingsCategoryId::dataPrivacy},
      {"marketplace", "marketplace", SettingsCategoryId::commerce},
  };
  SettingsFixture f;
  SettingsWorkspace *page = f.open();
  // One page serves all three cases. Typing adds to what the field holds, so the next query works
  // only because the click before it emptied the search.
  for (const auto &c : cases) {
    f.type("settings-search", QString::fromLatin1(c.query));
    f.click(QStringLiteral("settings-result-") + QString::fromLatin1(c.entry));
    EXPECT_EQ(page->selected(), c.category) << c.query;
    EXPECT_TRUE(page->query().isEmpty());
  }
}

// A result with a route is pushed on top of Settings, which stays alive beneath with its query,
// unlike a result that selects a category and clears the search.
TEST(SettingsWorkspace, ARoutedResultIsPushedAndBackShowsTheSameResults) {
  SettingsFixture f;
  SettingsWorkspace *page = f.open();
  f.type("settings-search", QStringLiteral("sign"));
  f.click("settings-result-passkeys");
  EXPECT_EQ(f.router().location(), QStringLiteral("/home/security/passkeys"));
  f.router().pop();
  EXPECT_TRUE(f.settleUntil([&] { return f.workspace() == page; }));
  // Comparing pointers shows that it is the same page and not a new one with the query restored.
  EXPECT_EQ(f.workspace(), page);
  EXPECT_EQ(page->query(), QStringLiteral("sign"));
  EXPECT_EQ(f.shownNames(QStringLiteral("settings-result-")).size(), 3);
}

TEST(SettingsWorkspace, SpacesLeaveTheTilesAndAMissShowsNoMatch) {
  SettingsFixture f;
  SettingsWorkspace *page = f.open();
  f.type("settings-search", QStringLiteral("   "));
  // The field keeps the typed spaces while the page's query is empty, so the tiles stay and there
  // is nothing to clear.
  EXPECT_EQ(f.shown<QLineEdit>("settings-search")->text(), QStringLiteral("   "));
  EXPECT_TRUE(page->query().isEmpty());
  EXPECT_FALSE(f.shown("settings-search-clear"));
  EXPECT_EQ(f.shownNames(QStringLiteral("settings-category-")).size(), kSettingsCategoryCount);
  // Without this the new text would follow the three spaces already in the field.
  f.shown<QLineEdit>("settings-search")->clear();
  f.type("settings-search", QStringLiteral("qqqq"));
  ASSERT_TRUE(f.shown<QLabel>("settings-no-results"));
  EXPECT_EQ(f.shown<QLabel>("settings-no-results")->text(), QStringLiteral("No settings match."));
  EXPECT_TRUE(f.shownNames(QStringLiteral("settings-category-")).isEmpty());
  f.click("settings-search-clear");
  EXPECT_TRUE(page->query().isEmpty());
  EXPECT_EQ(f.shownNames(QStringLiteral("settings-category-")).size(), kSettingsCategoryCount);
}

TEST(SettingsWorkspace, TheBackButtonShowsOnlyWhenTheRouterCanPop) {
  SettingsFixture f;
  f.open();
  EXPECT_FALSE(f.shown("settings-back"));
  // Opened with true, Settings lies on top of another page, so the router has something to pop.
  f.open(true);
  ASSERT_TRUE(f.shown("settings-back"));
  f.click("settings-back");
  // The result of the wait is not checked here: on a timeout the next line fails and prints the
  // location reached.
  f.settleUntil([&] { return f.router().location() == QStringLiteral("/home/today"); });
  EXPECT_EQ(f.router().location(), QStringLiteral("/home/today"));
}

// The mouse's press and release: the workspace and its back button outlive the click that leaves them.
TEST(SettingsWorkspace, TheBackButtonLeavesOnARealClickAndThePageGoesAfterIt) {
  SettingsFixture f;
  // QPointers turn null when their object is destroyed, so the checks below can tell a hidden page
  // from a deleted one.
  QPointer<SettingsWorkspace> page = f.open(true);
  ASSERT_NE(page, nullptr);
  QPointer<QAbstractButton> back = f.shown<QAbstractButton>("settings-back");
  ASSERT_NE(back, nullptr);
  // Press and release are delivered within this call, and the release handler navigates away while
  // the button is still on the call stack. Deleting the page at once would destroy the button
  // under its own handler.
  QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_EQ(f.router().location(), QStringLiteral("/home/today"));
  ASSERT_FALSE(page.isNull());
  EXPECT_FALSE(page->isVisible());
  // Carries out the pending deferred deletions now, so the page's end can be checked without
  // waiting for the event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(page.isNull());
  EXPECT_TRUE(back.isNull());
}

TEST(SettingsWorkspace, AFocusRequestSelectsItsCategoryOnceAndIsClearedAfterTheFrame) {
  SettingsFixture f;
  // Asked before Settings opens: the first selection.
  f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::about);
  SettingsWorkspace *page = f.open();
  EXPECT_EQ(page->selected(), SettingsCategoryId::about);
  // Opening has already used up the request, so it cannot pull the user back after the next
  // selection.
  EXPECT_EQ(f.container.read(settingsFocusCategoryProvider), std::nullopt);
  f.select("security");
  f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::dataPrivacy);
  // On an open page the selection changes within the set call, before any frame; the request
  // itself is still there until the frame has passed.
  EXPECT_EQ(page->selected(), SettingsCategoryId::dataPrivacy);
  EXPECT_EQ(f.container.read(settingsFocusCategoryProvider), SettingsCategoryId::dataPrivacy);
  f.settle();
  EXPECT_EQ(f.container.read(settingsFocusCategoryProvider), std::nullopt);
  f.select("security");
  // The same category a second time, after the user moved away: it must select again, so the first
  // request may leave nothing behind that blocks it.
  f.container.set(settingsFocusCategoryProvider, SettingsCategoryId::dataPrivacy);
  EXPECT_EQ(page->selected(), SettingsCategoryId::dataPrivacy);
}

TEST(SettingsWorkspace, ASelectionTheNewUserMayNotSeeFallsBackToAccount) {
  SettingsFixture f;
  SettingsWorkspace *page = f.open();
  // Payments is a category the cashier signed in below does not see, which the last check
  // confirms.
  f.select("payments");
  EXPECT_EQ(page->selected(), SettingsCategoryId::payments);
  f.signIn({.role = QStringLiteral("cashier")});
  // Another user signed in starts on their landing page, and the page opened before goes: Settings opened
  // again for them cannot hold the selection they may not see.
  ASSERT_TRUE(f.settleUntil([&] { return f.workspace() == nullptr; }));
  // The old page pointer must not be used from here on, since that page is gone; the reopened one
  // is a new object.
  SettingsWorkspace *again = f.open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->selected(), SettingsCategoryId::account);
  EXPECT_FALSE(f.shown("settings-category-payments"));
}

}  // namespace
}  // namespace tavro::settings_test
