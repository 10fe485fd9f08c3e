// The access tokens page against the loopback API, driven by its controls: who sees what, the token cards,
// cancelling with its confirmation and each outcome, and minting through the sheet and the reveal dialog
// with the follow-up messages and reloads.
#include "tavrolinde_mobile/src/screens/security/access_tokens_screen_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include "tests/support/render_checks.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace tavro::sign_in_screen_test {
namespace {

using auth_flow_test::okData;
using auth_flow_test::parsed;
using test::LoopbackHttpResponse;

// Listing and minting share this path and differ only in method, so routes and request counts must
// always name GET or POST with it.
const char *const kList = "/api/gpt/access-tokens";

// The base token that the cases alter field by field. Its two scopes make it read "Look and act",
// its permissions give the groups "Customers · Reports" and the cost chip, and without
// allow_consequential it has no "unasked" chip.
Json till(const char *status = "active") {
  return Json{{"id", "tok_till"}, {"name", "Till bot"}, {"prefix", "tvl_7Hq2"}, {"scopes", "mcp.read mcp.write"},
              {"permissions", Json::array({"customers.manage", "reports.view"})}, {"expires_at", "2027-02-10T04:00:00Z"},
              {"last_used_at", "2026-12-01T09:30:00Z"}, {"status", status}};
}

// Cases set the answer with tokens(), sign in, then call open(), in that order, because the page
// reads both the user and the list as it starts. After that they act through click() and read back
// through textOf(), notice() and listReads().
class AccessTokensScreenTest : public ScreenTest {
 protected:
  // The base sets up the workspaces that activate() selects from, and signInAs() dereferences the
  // active one, so neither step can move.
  void SetUp() override {
    ScreenTest::SetUp();
    activate("shanti");
  }
  void signInAs(const char *role, std::optional<QStringList> permissions) {
    AuthUser user;
    user.id = QStringLiteral("usr_1");
    user.email = QStringLiteral("someone@shanti.test");
    user.role = QString::fromLatin1(role);
    user.permissions = std::move(permissions);
    auth().setAuthState(Authenticated{*workspaces().active(), user});
  }
  // Setting the list again changes what later reads get; a page already open shows it only after
  // it reads again.
  void tokens(const Json &list) { server.route(QStringLiteral("GET"), QString::fromLatin1(kList), okData(Json{{"access_tokens", list}, {"has_more", false}})); }
  // Waits for whichever end the page reaches, list, refusal or error, so the same helper serves
  // permitted and refused users. Anything finer, such as the empty panel, needs its own wait
  // afterwards.
  void open(bool bengali = false, QSize size = {900, 900}) {
    openWindow(size, bengali);
    screen = new AccessTokensScreen(*container, router.get(), window.get());
    screen->resize(size);
    window->show();
    test::processEventsUntil([&] { return find<QWidget>("access-tokens-list") || find<QWidget>("access-tokens-denied") ||
                                          find<QWidget>("access-tokens-error"); });
    drainEvents();
  }
  // Counts every list read since the server started, so cases keep the number from before an
  // action and wait for it to grow instead of expecting a fixed total.
  int listReads() const { return requestsTo("GET", kList).size(); }
  // Closed dialogs go on a later turn: let them, so that a lookup finds only what is still shown.
  bool gone(const char *key) {
    return test::processEventsUntil([&] {
      // Plain event processing can leave deleteLater() requests pending, so they are delivered
      // explicitly; without this a closed dialog could still be found by name.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return find<QWidget>(key) == nullptr;
    });
  }
  // Gives the first non-empty label of the current notice, or an empty string when there is none,
  // so one isEmpty() check answers whether anything was said.
  QString notice() const {
    QWidget *current = AppSnackBarMessenger::of(window.get()).currentNotice();
    if (!current) return QString();
    for (QLabel *label : current->findChildren<QLabel *>()) {
      if (!label->text().isEmpty()) return label->text();
    }
    return QString();
  }
  // Several buttons may carry one name, for instance while a closed dialog awaits deletion, so the
  // first visible one is taken rather than the first found. Null means none is on screen.
  QAbstractButton *shown(const char *key) const {
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>(QString::fromLatin1(key))) {
      if (button->isVisible()) return button;
    }
    return nullptr;
  }
  // Waiting for the button to be enabled as well as visible matters, because click() on a disabled
  // button does nothing and the case would fail later, far from the cause.
  void click(const char *key) {
    ASSERT_TRUE(test::processEventsUntil([&] { return shown(key) && shown(key)->isEnabled(); })) << key;
    shown(key)->click();
    drainEvents();
  }
  QString textOf(const char *key) const {
    if (auto *label = find<QLabel>(key)) return label->text();
    if (auto *pill = find<TokenPill>(key)) return pill->text();
    return QStringLiteral("<none>");
  }
  // Fills the sheet with a name and submits it with the default choice.
  void submitSheet(const char *name = "Till bot") {
    // A sheet still closing has a name field under the same object name, and the lookup below
    // could type into that one.
    ASSERT_TRUE(gone("access-token-mint-sheet")) << "the sheet before is still there";
    click("access-token-create");
    ASSERT_TRUE(test::processEventsUntil([&] { return find<QLineEdit>("access-token-name") != nullptr; }));
    QLineEdit *field = find<QLineEdit>("access-token-name");
    // Cleared before typing, since keyClicks adds to whatever is there. Real key events are used
    // because setText() does not emit textEdited.
    field->clear();
    QTest::keyClicks(field, QString::fromLatin1(name));
    click("access-token-create-submit");
  }
  // The acknowledgement is ticked first; click() then waits until Done is enabled before pressing
  // it.
  void finishReveal() {
    ASSERT_TRUE(test::processEventsUntil([&] { return find<QCheckBox>("access-token-ack") != nullptr; }));
    find<QCheckBox>("access-token-ack")->click();
    click("access-token-reveal-done");
  }

  // The page made by the latest open(). It stays null in a case that builds its page through the
  // router, and it must not be used after the window is reset until open() runs again.
  AccessTokensScreen *screen = nullptr;
};

TEST_F(AccessTokensScreenTest, TheSecurityRouteOpensThisPage) {
  tokens(Json::array({till()}));
  signInAs("owner", std::nullopt);
  openWindow();
  const RouteMatch match = router->resolve(QStringLiteral("/home/security/access-tokens"));
  ASSERT_FALSE(match.isError());
  EXPECT_EQ(match.route->name, QStringLiteral("access-tokens"));
  // The page builder is a callable that may be unset, so this is asserted before it is called
  // below.
  ASSERT_TRUE(match.route->page) << "not the placeholder";
  QWidget *page = match.route->page(match.state, *container, *router, window.get());
  EXPECT_EQ(page->objectName(), QStringLiteral("access-tokens-screen"));
  window->show();
  EXPECT_TRUE(test::processEventsUntil([&] { return find<QWidget>("access-token-tok_till") != nullptr; }));
}

TEST_F(AccessTokensScreenTest, WithoutTheSettingsPermissionOnlyTheRefusalShows) {
  // The list is deliberately given no answer here: a user without settings.manage must be refused
  // before anything is sent, which the zero request count at the end confirms.
  signInAs("cashier", QStringList{QStringLiteral("pos.operate")});
  open();
  ASSERT_TRUE(find<QWidget>("access-tokens-denied"));
  bool titled = false;
  for (QLabel *label : find<QWidget>("access-tokens-denied")->findChildren<QLabel *>()) titled = titled || label->text() == QStringLiteral("Not allowed");
  EXPECT_TRUE(titled);
  EXPECT_FALSE(find<QWidget>("access-token-create"));
  EXPECT_FALSE(find<QWidget>("access-tokens-owner-note"));
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(AccessTokensScreenTest, AManagerCancelsButOnlyTheOwnerCreatesOrReplaces) {
  tokens(Json::array({till()}));
  signInAs("admin", QStringList{QStringLiteral("settings.manage")});
  open();
  EXPECT_TRUE(find<QWidget>("access-token-tok_till"));
  EXPECT_TRUE(shown("access-token-revoke-tok_till"));
  // Taken after open(), so the first load is already counted and only the refresh can raise it.
  const int reads = listReads();
  click("access-tokens-refresh");
  EXPECT_TRUE(test::processEventsUntil([&] { return listReads() > reads; })) << "the refresh action reads the list again";
  EXPECT_FALSE(find<QWidget>("access-token-replace-tok_till"));
  EXPECT_FALSE(find<QWidget>("access-token-create"));
  EXPECT_EQ(textOf("access-tokens-owner-note"),
            QStringLiteral("Only the shop owner can create a new token. You can see and cancel the ones already here."));

  // The owner: an empty list gives the neutral panel, and the create button under it.
  window.reset();
  drainEvents();  // the list is dropped once nothing watches it
  tokens(Json::array());
  signInAs("owner", std::nullopt);
  open();
  // open() is satisfied by the list widget alone, so the panel gets its own wait.
  EXPECT_TRUE(test::processEventsUntil([&] { return find<QWidget>("access-tokens-empty") != nullptr; }));
  EXPECT_TRUE(shown("access-token-create"));
  EXPECT_FALSE(find<QWidget>("access-tokens-owner-note"));
}

TEST_F(AccessTokensScreenTest, CardsSayWhatEachTokenMayDoAndWhenItEnds) {
  // Every optional part is missing or blank, to bring out each fallback: no name, no last use, no
  // expiry and no permissions, with the read scope alone for "Look only".
  Json unused = till();
  unused["id"] = "tok_new";
  unused["name"] = "";
  unused.erase("last_used_at");
  unused.erase("expires_at");
  unused["scopes"] = "mcp.read";
  unused["permissions"] = Json::array();
  Json revoked = till("revoked");
  revoked["id"] = "tok_rev";
  Json expired = till("expired");
  expired["id"] = "tok_exp";
  tokens(Json::array({till(), unused, revoked, expired}));
  signInAs("owner", std::nullopt);
  open();
  EXPECT_EQ(textOf("access-token-groups-tok_till"), QStringLiteral("Customers · Reports"));
  EXPECT_EQ(textOf("access-token-cost-tok_till"), QStringLiteral("Sees cost prices"));
  EXPECT_EQ(textOf("access-token-access-tok_till"), QStringLiteral("Look and act"));
  EXPECT_EQ(textOf("access-token-prefix-tok_till"), QStringLiteral("tvl_7Hq2…"));
  // Times are shown six hours ahead of the UTC value: 09:30Z becomes 3:30 PM on the same day. The
  // expiry, 04:00Z on Feb 10, becomes 10:00 and keeps its date.
  EXPECT_EQ(textOf("access-token-last-used-tok_till"), QStringLiteral("Dec 1, 2026 3:30 PM"));
  EXPECT_EQ(textOf("access-token-expires-tok_till"), QStringLiteral("Feb 10, 2027"));
  EXPECT_TRUE(shown("access-token-replace-tok_till"));

  EXPECT_EQ(textOf("access-token-name-tok_new"), QStringLiteral("Unnamed token"));
  EXPECT_EQ(textOf("access-token-access-tok_new"), QStringLiteral("Look only"));
  EXPECT_EQ(textOf("access-token-last-used-tok_new"), QStringLiteral("Not used yet"));
  EXPECT_EQ(textOf("access-token-expires-tok_new"), QStringLiteral("—"));
  EXPECT_FALSE(find<QWidget>("access-token-groups-tok_new"));
  EXPECT_FALSE(find<QWidget>("access-token-cost-tok_new"));

  // The user is the owner, who does get both buttons on the active card above, so their absence on
  // these two comes from the status and not from the role.
  const struct {
    const char *id;
    const char *chip;
  } ended[] = {{"tok_rev", "Cancelled"}, {"tok_exp", "Stopped working"}};
  for (const auto &c : ended) {
    const QByteArray id(c.id);
    EXPECT_EQ(textOf(QByteArray("access-token-status-" + id).constData()), QString::fromLatin1(c.chip));
    EXPECT_FALSE(find<QWidget>(QByteArray("access-token-revoke-" + id).constData())) << c.id;
    EXPECT_FALSE(find<QWidget>(QByteArray("access-token-replace-" + id).constData())) << c.id;
  }
}

TEST_F(AccessTokensScreenTest, OnANarrowPageTheChipsWrapAndEachShowsItsWholeText) {
  // Revoked status and allow_consequential add the status and "unasked" chips to the two that
  // till() already gives, which makes four.
  Json every = till("revoked");
  every["id"] = "tok_all";
  every["allow_consequential"] = true;
  tokens(Json::array({every}));
  signInAs("owner", std::nullopt);
  open(true, {360, 700});
  QWidget *card = find<QWidget>("access-token-tok_all");
  ASSERT_TRUE(card);
  int rows = 0;
  // Starts at -1, which no chip inside the card should have as its top, so the first chip opens
  // row 1. Tops of 80, 80, 112, 112 would count as two rows.
  int lastTop = -1;
  for (const char *key : {"access-token-access-tok_all", "access-token-cost-tok_all", "access-token-unasked-tok_all",
                          "access-token-status-tok_all"}) {
    auto *pill = find<TokenPill>(key);
    ASSERT_TRUE(pill) << key;
    // A pill narrower than its size hint would have its text cut, so wrapping must move chips to a
    // new row and not squeeze them.
    EXPECT_GE(pill->width(), pill->sizeHint().width()) << key << " is cut short: " << pill->text().toStdString();
    const QRect onCard(pill->mapTo(card, QPoint(0, 0)), pill->size());
    EXPECT_LE(onCard.right(), card->width()) << key;
    if (onCard.top() != lastTop) ++rows;
    lastTop = onCard.top();
  }
  EXPECT_GE(rows, 2) << "four Bengali chips do not fit on one row of a phone-wide card";
}

TEST_F(AccessTokensScreenTest, ALongListMakesItsCardsAsItScrollsAndShowsEachOnceInOrder) {
  Json list = Json::array();
  for (int i = 0; i < 120; ++i) {
    Json token = till();
    token["id"] = "tok_" + std::to_string(i);
    token["name"] = "Till bot " + std::to_string(i);
    list.push_back(token);
  }
  tokens(list);
  signInAs("owner", std::nullopt);
  open();
  ASSERT_GT(screen->madeCards(), 0);
  // The lower bound above proves that something was made, and this one that the rest was put off.
  // The exact number depends on card height, so it is left open.
  EXPECT_LT(screen->madeCards(), 40) << "a screenful and a margin, not every card";
  auto *scroll = find<QScrollArea>("access-tokens-list");
  ASSERT_TRUE(scroll);
  // Each jump to the bottom makes more cards, which lengthens the content and moves the maximum,
  // so the jump is repeated. The guard of 200 turns a list that stops growing into a failed count
  // and not an endless loop.
  for (int guard = 0; guard < 200 && screen->madeCards() < 120; ++guard) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    drainEvents();
  }
  ASSERT_EQ(screen->madeCards(), 120);
  int below = -1;
  for (int i = 0; i < 120; ++i) {
    const QString id = QStringLiteral("tok_") + QString::number(i);
    // findChildren matches the whole object name, so tok_1 does not also pick up tok_10 or the
    // name and chip widgets inside the card. Exactly one match rules out cards made twice.
    const QList<QWidget *> cards = window->findChildren<QWidget *>(QStringLiteral("access-token-") + id);
    ASSERT_EQ(cards.size(), 1) << i;
    EXPECT_TRUE(cards.first()->isVisibleTo(scroll)) << i;
    EXPECT_EQ(textOf(QByteArray("access-token-name-" + id.toLatin1()).constData()), QStringLiteral("Till bot ") + QString::number(i));
    const int top = cards.first()->mapTo(scroll->widget(), QPoint(0, 0)).y();
    // below holds the previous card's top plus its height. With a first card at 0 and 100 high,
    // the next must start at 101 or lower down the page, so order and a gap are checked together.
    // The initial -1 lets the first card start at 0.
    EXPECT_GT(top, below) << "card " << i << " starts below the one before";
    below = top + cards.first()->height();
  }
  // The footer with the create button closes the list, below the last card.
  QAbstractButton *create = shown("access-token-create");
  ASSERT_TRUE(create);
  EXPECT_GT(create->mapTo(scroll->widget(), QPoint(0, 0)).y(), below);
}

TEST_F(AccessTokensScreenTest, CancellingAsksFirstAndKeepItSendsNothing) {
  tokens(Json::array({till()}));
  signInAs("admin", QStringList{QStringLiteral("settings.manage")});
  open();
  const int before = listReads();
  click("access-token-revoke-tok_till");
  EXPECT_EQ(textOf("access-token-revoke-text"),
            QStringLiteral("“Till bot” will stop working immediately. Any tool using it will lose access."));
  click("access-token-revoke-keep");
  EXPECT_TRUE(requestsTo("POST", "/api/gpt/access-tokens/tok_till/revoke").isEmpty());

  // The gate holds back the answer, so the page can be examined while the cancel is still under
  // way.
  auto gate = test::LoopbackHttpGate::create();
  server.route(QStringLiteral("POST"), QStringLiteral("/api/gpt/access-tokens/tok_till/revoke"),
               okData(parsed(R"({"revoked": true})")).heldBy(gate));
  click("access-token-revoke-tok_till");
  click("access-token-revoke-confirm");
  ASSERT_TRUE(server.waitForRequests(before + 1));
  ASSERT_TRUE(test::processEventsUntil([&] { return screen->isRevoking(QStringLiteral("tok_till")); }));
  EXPECT_FALSE(shown("access-token-revoke-tok_till")->isEnabled());
  // The dialog must be truly gone before the second cancel is tried, or the lookup that expects no
  // dialog would find this one.
  ASSERT_TRUE(gone("access-token-revoke-dialog"));
  // The ring stands inside the button that keeps its words, where its cross was, not beside it on the card.
  auto *revokeRing = shown("access-token-revoke-tok_till")->findChild<ButtonSpinner *>();
  ASSERT_NE(revokeRing, nullptr);
  EXPECT_TRUE(revokeRing->isVisibleTo(window.get()));
  EXPECT_EQ(test::busyIndicatorFindings(window.get(), window.get()), QStringList());
  // Called directly because the button is disabled by now; this shows that the page itself refuses
  // a repeat for a token already being cancelled.
  fireAndForget(screen->revoke(AccessToken::fromJson(till())), QStringLiteral("test.revoke"));
  // This wait is expected to run out. It gives a wrongly opened dialog a short while to appear,
  // which an immediate lookup would miss.
  EXPECT_FALSE(test::processEventsUntil([&] { return find<QWidget>("access-token-revoke-dialog") != nullptr; }, 20)) << "a second cancel of the same token asks nothing";
  EXPECT_FALSE(find<QWidget>("access-token-revoke-dialog")) << "a second cancel of the same token asks nothing";
  gate->release();
  ASSERT_TRUE(test::processEventsUntil([&] { return !notice().isEmpty(); }));
  EXPECT_EQ(notice(), QStringLiteral("“Till bot” was cancelled and no longer works."));
  ASSERT_TRUE(test::processEventsUntil([&] { return listReads() > before; })) << "the list is read again";
  // One request in total: neither "Keep it" nor the repeated cancel sent any.
  EXPECT_EQ(requestsTo("POST", "/api/gpt/access-tokens/tok_till/revoke").size(), 1);
}

TEST_F(AccessTokensScreenTest, AnUnknownOrMissingCancelReloadsAndSaysWhatItKnows) {
  tokens(Json::array({till()}));
  signInAs("owner", std::nullopt);
  open();
  server.route(QStringLiteral("POST"), QStringLiteral("/api/gpt/access-tokens/tok_till/revoke"),
               auth_flow_test::errorCode(404, "not_found", "No such token"));
  int before = listReads();
  click("access-token-revoke-tok_till");
  click("access-token-revoke-confirm");
  ASSERT_TRUE(test::processEventsUntil([&] { return listReads() > before; }));
  // The reload has already been seen, so a short extra wait is enough to catch a notice that
  // should not come.
  EXPECT_FALSE(test::processEventsUntil([&] { return !notice().isEmpty(); }, 20)) << "a token the server no longer knows reloads quietly";
  EXPECT_EQ(notice(), QString()) << "a token the server no longer knows reloads quietly";

  // A reset connection leaves it open whether the server acted, so the page must neither claim
  // success nor stay silent as it did for the 404.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/gpt/access-tokens/tok_till/revoke"), LoopbackHttpResponse::connectionReset());
  before = listReads();
  click("access-token-revoke-tok_till");
  click("access-token-revoke-confirm");
  ASSERT_TRUE(test::processEventsUntil([&] { return !notice().isEmpty(); }));
  // Read at the moment the notice is first seen, so a higher count means the reload was sent
  // before the message.
  EXPECT_GT(listReads(), before) << "reloaded before saying so";
  EXPECT_TRUE(notice().startsWith(QStringLiteral("We could not reach the server, so we do not know whether it was cancelled.")));
}

TEST_F(AccessTokensScreenTest, ARefusedOrUnknownMintReloadsThenSays) {
  tokens(Json::array({till()}));
  signInAs("owner", std::nullopt);
  open();
  // The refusal arrives with HTTP status 200 and is marked only by ok being false, so the page has
  // to look into the body. The server's own message is what the user sees.
  server.route(QStringLiteral("POST"), QString::fromLatin1(kList),
               LoopbackHttpResponse::json(200, R"({"ok": false, "error": {"code": "token_limit_reached", "message": "This shop already has 20 tokens."}})"));
  int before = listReads();
  submitSheet();
  ASSERT_TRUE(test::processEventsUntil([&] { return !notice().isEmpty(); }));
  EXPECT_EQ(notice(), QStringLiteral("This shop already has 20 tokens."));
  EXPECT_GT(listReads(), before);
  EXPECT_FALSE(screen->isMinting());

  // The old notice has to go first, or the next wait for a non-empty notice would be met at once
  // by the earlier text.
  AppSnackBarMessenger::of(window.get()).hideCurrent();
  drainEvents();
  server.route(QStringLiteral("POST"), QString::fromLatin1(kList), LoopbackHttpResponse::connectionReset());
  before = listReads();
  submitSheet("Second");
  ASSERT_TRUE(test::processEventsUntil([&] { return !notice().isEmpty(); }));
  EXPECT_GT(listReads(), before);
  EXPECT_TRUE(notice().startsWith(QStringLiteral("We could not reach the server, so we do not know whether the token was created.")));
  // One request per submit: a mint whose outcome is unknown is not repeated, since that could
  // create a second token.
  EXPECT_EQ(requestsTo("POST", kList).size(), 2);
}

TEST_F(AccessTokensScreenTest, ReplacingShowsTheSecretOnceThenSaysTheOldOneIsGone) {
  tokens(Json::array({till()}));
  signInAs("owner", std::nullopt);
  open();
  auto gate = test::LoopbackHttpGate::create();
  // Held back so that the locked page can be checked during the mint. The replaced_token_id in the
  // answer names the token that was replaced.
  server.route(QStringLiteral("POST"), QString::fromLatin1(kList),
               okData(parsed(R"({"token": "tvl_NEWSECRET", "access_token": {"id": "tok_2", "name": "Till bot"},
                                 "replaced_token_id": "tok_till"})")).heldBy(gate));
  const int before = listReads();
  click("access-token-replace-tok_till");
  // The sheet takes over the old token's name, so it can be submitted without typing.
  EXPECT_EQ(find<QLineEdit>("access-token-name")->text(), QStringLiteral("Till bot"));
  click("access-token-create-submit");
  ASSERT_TRUE(test::processEventsUntil([&] { return screen->isMinting(); }));
  // While the mint runs the page cannot be left, by its back control or by Escape.
  EXPECT_FALSE(find<QAbstractButton>("access-tokens-back")->isEnabled());
  EXPECT_FALSE(shown("access-token-create")->isEnabled());
  auto *createRing = shown("access-token-create")->findChild<ButtonSpinner *>();
  ASSERT_NE(createRing, nullptr) << "the ring stands inside the button, where its plus was";
  EXPECT_TRUE(createRing->isVisibleTo(window.get()));
  EXPECT_EQ(test::busyIndicatorFindings(window.get(), window.get()), QStringList());
  EXPECT_FALSE(shown("access-token-replace-tok_till")->isEnabled());
  // Kept to show that neither way out changes the route stack. goBack() is called directly because
  // the back button is disabled.
  const std::size_t depth = router->stack().size();
  QTest::keyClick(screen, Qt::Key_Escape);
  screen->goBack();
  EXPECT_EQ(router->stack().size(), depth);
  gate->release();
  ASSERT_TRUE(test::processEventsUntil([&] { return find<QLabel>("access-token-secret") != nullptr; }));
  EXPECT_EQ(find<QLabel>("access-token-secret")->text(), QStringLiteral("tvl_NEWSECRET"));
  // The lock covers only the request itself: once the secret is shown, the page's back control
  // works again.
  EXPECT_TRUE(find<QAbstractButton>("access-tokens-back")->isEnabled());
  EXPECT_EQ(QString::fromUtf8(requestsTo("POST", kList).front().body).contains(QStringLiteral(R"("replaces":"tok_till")")), true);
  // The secret is on screen at this point, and the message about the old token waits until the
  // user has confirmed and pressed Done.
  EXPECT_EQ(notice(), QString()) << "nothing is said before Done";
  finishReveal();
  ASSERT_TRUE(test::processEventsUntil([&] { return !notice().isEmpty(); }));
  EXPECT_EQ(notice(), QStringLiteral("“Till bot” has a new token; the old one no longer works."));
  EXPECT_TRUE(test::processEventsUntil([&] { return listReads() > before; }));
  EXPECT_TRUE(gone("access-token-secret")) << "the secret goes with the dialog";
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
