// The Claude and ChatGPT cards on Settings' integrations page: who sees them, what they say while the
// tenant settings load or hold no link, which buttons each set of links gives, and opening and copying.
#include "tavrolinde_mobile/src/screens/settings/assistant_connect_cards_p.h"
#include "tavrolinde_mobile/src/screens/settings/settings_category_content_p.h"
#include "tavrolinde_mobile/src/state/tenant_settings.h"
#include "tests/tavrolinde_mobile/screens/settings/integrations_fixture.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

// Opens the integrations page with a chosen set of tenant settings, so that a test can read which
// assistant cards and buttons result. The constructor sets the server's answer first, then makes
// the container ask for the settings again, and only then opens the page. It normally waits for
// those settings to arrive; when given a gate it does not wait, which leaves the cards in their
// loading state. The tests then compare button names and texts, the clipboard, the snack shown and
// the addresses handed to the fixture's browser.
struct CardsRig {
  explicit CardsRig(const Json &tenant, SettingsSetup setup = {}, std::shared_ptr<test::LoopbackHttpGate> gate = nullptr) : rig(std::move(setup)) {
    // Must be read before the gate is moved into the answer below. A moved-from shared_ptr is
    // null, so a later check would always say "not held" and wait for an answer that cannot come.
    const bool held = gate != nullptr;
    LoopbackHttpResponse answer = okData(tenant);
    answer.gate = std::move(gate);
    rig.fixture.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), answer);
    // Whatever the shell read before is asked for again.
    rig.fixture.container.invalidate(tenantSettingsProvider);
    rig.fixture.open();
    rig.fixture.select("integrations");
    // Unless its answer is held, the cards are read once the shop's settings have arrived: on a busy machine the
    // answer took longer than the turn the page was given, and the cards still said "coming soon".
    if (!held) {
      EXPECT_TRUE(rig.fixture.settleUntil([&] { return rig.fixture.container.read(tenantSettingsProvider).hasValue(); }));
    }
    // Gives the page time to redraw after the settings arrive. With a held answer this is the only
    // wait after the page is selected.
    SettingsFixture::settle(60);
  }
  // Lists the visible buttons of a card as "name=text", in the order findChildren returns them, so
  // one comparison covers which buttons show, their labels and their order. A card that is not
  // shown gives an empty list.
  QStringList buttons(const char *card) {
    QStringList found;
    if (QWidget *root = rig.fixture.shown(card)) {
      for (QPushButton *button : root->findChildren<QPushButton *>()) {
        if (button->isVisibleTo(&rig.fixture.window)) found.append(button->objectName() + QLatin1Char('=') + button->text());
      }
    }
    return found;
  }
  IntegrationsRig rig;
};

TEST(IntegrationsAssistantCards, OnlyAnOwnerOrAdminSeesTheCards) {
  // Both links are present, so when the cards are missing the cause is the role and not a lack of
  // links.
  const Json links{{"claude_connector_url", "https://claude.ai/c/x"}, {"gpt_public_url", "https://chatgpt.com/g/x"}};
  const char *const cards[] = {"claude-connect-card", "chatgpt-connect-card"};
  for (const char *role : {"pharmacist", "cashier"}) {
    SCOPED_TRACE(role);
    SettingsSetup setup;
    setup.user = SettingsUser{QString::fromLatin1(role)};
    // CardsRig cannot be used here, because it selects the integrations category, which these
    // roles do not have.
    IntegrationsRig rig(setup);
    SettingsFixture &f = rig.fixture;
    f.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), okData(links));
    f.open();
    // Settings offer them no integrations page at all ...
    EXPECT_FALSE(rig.shows("settings-category-integrations"));
    // ... and the page's content, built for them all the same, holds the cards as boxes of no size.
    auto *host = new QWidget(&f.window);
    auto *column = new QVBoxLayout(host);
    column->addWidget(new SettingsCategoryContent(f.container, &f.router(), SettingsCategoryId::integrations, host));
    host->setGeometry(0, 0, 900, 800);
    host->show();
    // Waits for the links to arrive first; otherwise the cards might be hidden only because
    // nothing had loaded yet.
    ASSERT_TRUE(f.settleUntil([&] { return f.container.read(tenantSettingsProvider).hasValue(); }));
    SettingsFixture::settle(40);
    for (const char *name : cards) {
      QWidget *card = test::findNamed<QWidget>(host, QString::fromLatin1(name));
      ASSERT_NE(card, nullptr) << name;
      EXPECT_FALSE(card->isVisibleTo(&f.window)) << name;
      // A hidden card must also have a maximum size of zero, so that it takes up no room in the
      // column.
      EXPECT_EQ(card->maximumSize(), QSize(0, 0)) << name << ": no gap in the page";
    }
  }
  CardsRig owner(links);
  for (const char *name : cards) EXPECT_TRUE(owner.rig.shows(name)) << name;
  // The marks are laid into the shown cards, so they show a turn later.
  EXPECT_TRUE(owner.rig.fixture.settleUntil([&] { return owner.rig.shows("chatgpt-vendor-mark") && owner.rig.shows("claude-vendor-mark"); }));
}

TEST(IntegrationsAssistantCards, WhileTheSettingsLoadOrHoldNoLinkTheCardsSaySo) {
  auto gate = test::LoopbackHttpGate::create();
  {
    // The answer does hold a ChatGPT link, but the gate keeps it back, so the card must still say
    // "coming soon".
    CardsRig loading(Json{{"gpt_public_url", "https://chatgpt.com/g/x"}}, {}, gate);
    EXPECT_TRUE(loading.rig.showsText(QStringLiteral("Your ChatGPT assistant is coming soon.")));
    EXPECT_TRUE(loading.rig.showsText(QStringLiteral("Not in Claude’s connector directory yet. You can still add it in Claude: Settings → Connectors.")));
    // Lets the held answer go before the rig and its server are destroyed at the end of this
    // block.
    gate->release();
  }
  // Spaces only, an empty string and a number all count as having no link, so both cards show
  // their unavailable state and the ChatGPT card has no buttons.
  CardsRig blank(Json{{"gpt_public_url", "   "}, {"chatgpt_app_url", ""}, {"claude_connector_url", 5}});
  EXPECT_TRUE(blank.rig.shows("chatgpt-connect-unavailable"));
  EXPECT_TRUE(blank.rig.shows("claude-connect-unavailable"));
  EXPECT_TRUE(blank.buttons("chatgpt-connect-card").isEmpty());
}

TEST(IntegrationsAssistantCards, EachSetOfLinksGivesItsButtons) {
  {
    // With the chat link alone, its open button is the main, filled one and carries the general
    // label.
    CardsRig chat(Json{{"gpt_public_url", " https://chatgpt.com/g/shop "}});
    EXPECT_EQ(chat.buttons("chatgpt-connect-card"), (QStringList{QStringLiteral("gpt-connect-open=Open in ChatGPT"), QStringLiteral("gpt-connect-copy=Copy link")}));
    EXPECT_EQ(chat.rig.fixture.shown<QPushButton>("gpt-connect-open")->property("variant").toString(), QStringLiteral("filled"));
    EXPECT_FALSE(chat.rig.shows("chatgpt-connect-two-ways"));
  }
  CardsRig both(Json{{"gpt_public_url", "https://chatgpt.com/g/shop"}, {"chatgpt_app_url", "https://chatgpt.com/apps/shop"},
                     {"claude_connector_url", "https://claude.ai/connectors/shop"}});
  // With both links the app comes first, and the chat buttons get longer labels so that the two
  // copy buttons can be told apart. The chat's open button drops to outlined, and the note about
  // two ways appears.
  EXPECT_EQ(both.buttons("chatgpt-connect-card"),
            (QStringList{QStringLiteral("chatgpt-app-add=Add to ChatGPT"), QStringLiteral("chatgpt-app-copy=Copy app link"),
                         QStringLiteral("gpt-connect-open=Open the chat"), QStringLiteral("gpt-connect-copy=Copy chat link")}));
  EXPECT_EQ(both.rig.fixture.shown<QPushButton>("gpt-connect-open")->property("variant").toString(), QStringLiteral("outlined"));
  EXPECT_TRUE(both.rig.shows("chatgpt-connect-two-ways"));
  EXPECT_EQ(both.buttons("claude-connect-card"), (QStringList{QStringLiteral("claude-connect-open=Open in Claude"), QStringLiteral("claude-connect-copy=Copy link")}));
}

TEST(IntegrationsAssistantCards, CopyingPutsTheExactLinkAndOpeningFailuresSayCouldNotOpen) {
  CardsRig cards(Json{{"gpt_public_url", " https://chatgpt.com/g/shop "}, {"claude_connector_url", "https://claude.ai/connectors/shop"}});
  SettingsFixture &f = cards.rig.fixture;
  f.click("gpt-connect-copy");
  // The stored link has a space at each end; the copied one has none.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://chatgpt.com/g/shop"));
  EXPECT_EQ(cards.rig.snack(), QStringLiteral("Link copied"));
  // Cleared so that the check for silence after opening does not find this earlier snack.
  cards.rig.clearSnack();

  f.click("claude-connect-open");
  EXPECT_EQ(f.browser->launched.last(), QUrl(QStringLiteral("https://claude.ai/connectors/shop")));
  // This wait is expected to run out: a successful open shows no message.
  EXPECT_FALSE(f.settleUntil([&] { return !f.snack().isEmpty(); }, 40)) << "opening told a snack";
  EXPECT_TRUE(f.snack().isEmpty());

  Breadcrumbs::clear();
  // First the browser reports that it did not open the link; further down it throws instead. Both
  // must give the same message, and "opens" is set back to true so that the second case tests the
  // throw alone.
  f.browser->opens = false;
  f.click("claude-connect-open");
  EXPECT_EQ(cards.rig.snack(), QStringLiteral("Could not open"));
  cards.rig.clearSnack();
  f.browser->opens = true;
  f.browser->throws = true;
  f.click("gpt-connect-open");
  EXPECT_EQ(cards.rig.snack(), QStringLiteral("Could not open"));
  // The breadcrumbs were cleared before both failures, so this covers the two of them: neither
  // link's host may appear in a breadcrumb.
  for (const QString &crumb : Breadcrumbs::snapshot()) {
    EXPECT_FALSE(crumb.contains(QStringLiteral("claude.ai")) || crumb.contains(QStringLiteral("chatgpt.com"))) << "a failed open is not recorded";
  }

  CardsRig odd(Json{{"claude_connector_url", "javascript:alert(1)"}});
  // Counted before the click, so that the check below shows the address was never handed to the
  // browser. The button is still there, and pressing it gives the usual failure message.
  const int launched = int(odd.rig.fixture.browser->launched.size());
  odd.rig.fixture.click("claude-connect-open");
  EXPECT_EQ(odd.rig.snack(), QStringLiteral("Could not open"));
  EXPECT_EQ(int(odd.rig.fixture.browser->launched.size()), launched) << "not an address the launcher opens";
}

}  // namespace
}  // namespace tavro::settings_test
