// The mint sheet and the reveal dialog, opened over a themed window and driven by their controls: the
// request each set of choices gives, the texts that follow the choices, the replace wording, and a dialog
// that only Done closes.
#include "tavrolinde_mobile/src/screens/security/access_token_mint_sheet.h"
#include "tavrolinde_mobile/src/screens/security/access_token_reveal_dialog.h"
#include "tavrolinde_mobile/src/screens/security/access_tokens_screen_p.h"
#include "tavrolinde_mobile/src/screens/security/active_sessions_screen_p.h"
#include "tavrolinde_mobile/src/screens/security/two_factor_screen_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"
#include "tests/support/live_language_check.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"
#include "tests/tavrolinde_mobile/state/workspaces_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace tavro::sign_in_screen_test {
namespace {

using test::api_client_support::Running;
using test::api_client_support::startTask;

// Runs the mint sheet as a task in one window. openSheet starts the task and keeps it in the sheet
// field; name and tick then make the choices, and submit waits for the task to end and takes the
// request out of it. Cancelling ends the same task with an empty optional. Only one sheet may be
// open at a time, so a test has to submit or cancel before it calls openSheet again, or the wait
// at its start fails.
class AccessTokenSheetsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    activate("shanti");
    openWindow({900, 1000});
    window->show();
  }
  // With a token given, the sheet opens to replace it. A failed ASSERT in here ends only this
  // method, and the test that called it goes on.
  void openSheet(std::optional<AccessToken> replacing = std::nullopt) {
    // The sheet closed before goes first, so that every lookup finds the new one.
    ASSERT_TRUE(test::processEventsUntil([&] {
      // processEvents does not carry out deleteLater by itself outside a running event loop, so
      // the pending deletions are sent by hand. Without this the closed sheet would stay findable
      // and the wait would run out.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return find<QWidget>("access-token-mint-sheet") == nullptr;
    }));
    sheet.emplace(startTask(showAccessTokenMintSheet(window.get(), *container, std::move(replacing))));
    ASSERT_TRUE(test::processEventsUntil([&] { return find<QLineEdit>("access-token-name") != nullptr; }));
  }
  template <class T>
  T *widget(const char *key) {
    // A missing widget is reported under its key. Where absence is a valid outcome, the tests use
    // find or label instead, which report nothing.
    T *found = find<T>(key);
    EXPECT_TRUE(found) << key;
    return found;
  }
  void tick(const char *key) { widget<QAbstractButton>(key)->click(); }
  void name(const QString &text) {
    QLineEdit *field = widget<QLineEdit>("access-token-name");
    // The old text is cleared first, since a replacing sheet starts with the token's name. The new
    // one is typed as key presses, so the field's own limits apply as they do for a user; setText
    // would skip part of that path.
    field->clear();
    QTest::keyClicks(field, text);
  }
  bool submitEnabled() { return widget<QAbstractButton>("access-token-create-submit")->isEnabled(); }
  QString label(const char *key) {
    QLabel *found = find<QLabel>(key);
    // A label that is missing and one that is hidden both give an empty string, so comparing with
    // QString() means "not shown" and does not tell the two apart.
    return found && found->isVisibleTo(window.get()) ? found->text() : QString();
  }
  AccessTokenMintRequest submit() {
    widget<QAbstractButton>("access-token-create-submit")->click();
    EXPECT_TRUE(test::processEventsUntil([&] { return sheet->done(); }));
    // The EXPECT above does not stop the method, so the state is tested again before the value is
    // read. A sheet that was cancelled or never closed adds a failure and yields a default
    // request, and the caller's comparisons can still run.
    if (!sheet->done() || !sheet->value()) {
      ADD_FAILURE() << "the sheet closed without a request";
      return {};
    }
    return *sheet->value();
  }

  // Empty until the first openSheet, which replaces the previous task each time.
  std::optional<Running<std::optional<AccessTokenMintRequest>>> sheet;
};

// Keeps the order given, so comparing the result with a request checks the order of the
// permissions as well as the set.
QStringList keys(std::initializer_list<const char *> list) {
  QStringList out;
  for (const char *key : list) out << QString::fromLatin1(key);
  return out;
}

TEST_F(AccessTokenSheetsTest, EachChoiceGivesItsGrantInCanonicalOrder) {
  // In each row "adds" and "pays" are the warnings expected while the consequential box is
  // unticked. Only restock holds inventory.manage together with writing, so only it can add a
  // product; only counter holds pos.operate, so only it can take a payment. Restock is also the
  // one row with the cost tick and the one whose list has reports.view.
  const struct {
    const char *preset;
    bool cost;
    QStringList permissions;
    bool write;
    bool adds;
    bool pays;
  } cases[] = {
      {"stock", false, keys({"inventory.view"}), false, false, false},
      {"stockSales", false, keys({"sales.view", "inventory.view"}), false, false, false},
      {"restock", true, keys({"sales.view", "inventory.view", "inventory.manage", "purchasing.view", "purchasing.manage", "reports.view"}), true,
       true, false},
      {"counter", false, keys({"pos.operate", "sales.view", "inventory.view", "customers.view", "customers.manage"}), true, false, true},
  };
  for (const auto &c : cases) {
    openSheet();
    name(QStringLiteral("Till bot"));
    // The joined key is a temporary that lives until the end of this statement, long enough for
    // tick to use its characters. Keeping the pointer for a later line would leave it dangling.
    tick((QByteArray("access-token-preset-") + c.preset).constData());
    if (c.cost) tick("access-token-money");
    const QString consequential = label("access-token-sensitive-subtitle");
    EXPECT_EQ(consequential.endsWith(QStringLiteral("It can still add a new product.")), c.adds) << c.preset;
    EXPECT_EQ(consequential.contains(QStringLiteral("It can still take a customer's payment.")), c.pays) << c.preset;
    // The expense wording needs both the cost tick and a grant that may write, so it is expected
    // for restock alone.
    EXPECT_EQ(label("access-token-money-subtitle").contains(QStringLiteral("record an expense")), c.cost && c.write) << c.preset;
    const AccessTokenMintRequest request = submit();
    EXPECT_EQ(request.permissions, c.permissions) << c.preset;
    EXPECT_EQ(request.write, c.write) << c.preset;
    // Neither the consequential box nor the expiry is touched in this test, so these are the
    // values the sheet starts with: off, and 90 days.
    EXPECT_FALSE(request.allowConsequential);
    EXPECT_EQ(request.ttlDays, 90);
    EXPECT_EQ(request.name, QStringLiteral("Till bot"));
  }
  EXPECT_EQ(server.requestCount(), 0) << "the sheet sends nothing itself";
}

TEST_F(AccessTokenSheetsTest, PickingOneByOneNeedsATickAndKeepsItsTicks) {
  openSheet();
  // The spaces around the name are deliberate: the request compared at the end holds "Custom tool"
  // without them.
  name(QStringLiteral("  Custom tool "));
  tick("access-token-preset-counter");
  // Custom mode starts with nothing ticked and does not take over the counter preset's
  // permissions. That is why the error appears although a preset was chosen just before.
  tick("access-token-advanced-toggle");
  EXPECT_EQ(label("access-token-grant-error"), QStringLiteral("Tick at least one thing it can do."));
  EXPECT_FALSE(submitEnabled());
  tick("access-token-money");
  EXPECT_EQ(label("access-token-grant-error"), QString());
  EXPECT_TRUE(submitEnabled()) << "the cost-price tick alone is a grant";
  // A second click takes the cost tick off again, so the permission ticked next is the only one
  // left in the grant.
  tick("access-token-money");
  // Managing stock is not enough for the warning. It comes only after the write mode is ticked
  // below, because a token that may only read cannot add a product.
  tick("access-token-perm-inventory.manage");
  EXPECT_FALSE(label("access-token-sensitive-subtitle").contains(QStringLiteral("add a new product"))) << "it may not act yet";
  tick("access-token-mode-write");
  EXPECT_TRUE(label("access-token-sensitive-subtitle").endsWith(QStringLiteral("It can still add a new product.")));

  // Leaving custom mode hands the grant back to the chosen preset; coming back finds the same ticks.
  tick("access-token-advanced-toggle");
  // The warning is about payments again, which is the counter preset's. The custom ticks are set
  // aside while the preset is in force and must not show in its text.
  EXPECT_TRUE(label("access-token-sensitive-subtitle").endsWith(QStringLiteral("It can still take a customer's payment.")));
  tick("access-token-advanced-toggle");
  EXPECT_TRUE(widget<QCheckBox>("access-token-perm-inventory.manage")->isChecked());
  EXPECT_TRUE(widget<QCheckBox>("access-token-mode-write")->isChecked());
  tick("access-token-sensitive");
  QComboBox *ttl = widget<QComboBox>("access-token-ttl");
  // The entry is chosen by its text, so the test does not depend on its position in the list. It
  // has to come out as 365 days in the request.
  ttl->setCurrentIndex(ttl->findText(QStringLiteral("1 year")));
  const AccessTokenMintRequest request = submit();
  // The whole request is compared at once, so a counter permission slipping into the custom grant
  // would fail here. The two ticks, for writing and for consequential actions, are both expected
  // as true.
  EXPECT_EQ(request, (AccessTokenMintRequest{QStringLiteral("Custom tool"), keys({"inventory.manage"}), true, true, 365}));
}

TEST_F(AccessTokenSheetsTest, TheNameMustHoldOneToSixtyFourCharacters) {
  openSheet();
  name(QStringLiteral("    "));
  EXPECT_FALSE(submitEnabled());
  // Clicking a disabled button does nothing in Qt, so Return in the field is tried as well; it is
  // a second way to submit and has to respect the same rule.
  widget<QAbstractButton>("access-token-create-submit")->click();
  QTest::keyClick(widget<QLineEdit>("access-token-name"), Qt::Key_Return);
  // The wait is meant to run out: it gives a wrongly accepted submit time to finish the task
  // before the state is checked.
  EXPECT_FALSE(test::processEventsUntil([&] { return sheet->done(); }, 20)) << "a blank name submits nothing";
  EXPECT_FALSE(sheet->done()) << "a blank name submits nothing";
  name(QString(64, QLatin1Char('n')));
  EXPECT_TRUE(submitEnabled());
  // The field is already full at 64 characters, so the 65th key press must be dropped and the text
  // stay as it was, with no over-long name to reject later.
  QTest::keyClicks(widget<QLineEdit>("access-token-name"), QStringLiteral("x"));
  EXPECT_EQ(widget<QLineEdit>("access-token-name")->text(), QString(64, QLatin1Char('n')));

  widget<QAbstractButton>("access-token-create-cancel")->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return sheet->done(); }));
  // A finished task with no value is how the caller tells a cancelled sheet from a submitted one.
  EXPECT_FALSE(sheet->value().has_value());
}

TEST_F(AccessTokenSheetsTest, ReplacingANamedTokenSaysSoAndANamelessOneDoesNot) {
  AccessToken named;
  named.id = QStringLiteral("tok_till");
  named.name = QStringLiteral("Till bot");
  openSheet(named);
  EXPECT_EQ(label("access-token-mint-title"), QStringLiteral("Replace “Till bot”"));
  EXPECT_EQ(widget<QLineEdit>("access-token-name")->text(), QStringLiteral("Till bot"));
  EXPECT_EQ(widget<QAbstractButton>("access-token-create-submit")->text(), QStringLiteral("Replace token"));
  // Submitted without typing, so the name in the request comes from the token being replaced. It
  // also closes this sheet, which the next openSheet waits for.
  EXPECT_EQ(submit().name, QStringLiteral("Till bot"));

  // Only the id is set. With no name to quote, the sheet falls back to the wording used for
  // creating a token, though it was still given one to replace.
  AccessToken nameless;
  nameless.id = QStringLiteral("tok_x");
  openSheet(nameless);
  EXPECT_EQ(label("access-token-mint-title"), QStringLiteral("Create an access token"));
  EXPECT_EQ(widget<QLineEdit>("access-token-name")->text(), QString());
  EXPECT_EQ(widget<QAbstractButton>("access-token-create-submit")->text(), QStringLiteral("Create token"));
}

TEST_F(AccessTokenSheetsTest, TheRepairRecordsNoteShowsOnlyWhereStockHoldsThem) {
  openSheet();
  // Looked up with find, since label would also give an empty text for a note that exists but is
  // hidden.
  EXPECT_FALSE(find<QLabel>("access-token-repairs-note")) << "a pharmacy";
  widget<QAbstractButton>("access-token-create-cancel")->click();
  // The result is not checked here, because openSheet waits for the old sheet to go and fails if
  // it does not.
  test::processEventsUntil([&] { return sheet->done(); });
  for (const BusinessVertical vertical : {BusinessVertical::gadget, BusinessVertical::motors}) {
    // The business type is switched while no sheet is open, so each sheet is built under the type
    // it is tested with.
    test::activateVertical(*container, vertical);
    openSheet();
    EXPECT_TRUE(label("access-token-repairs-note").startsWith(QStringLiteral("Anything that can see your stock"))) << int(vertical);
    tick("access-token-advanced-toggle");
    EXPECT_FALSE(label("access-token-repairs-note").isEmpty()) << "in custom mode too";
    widget<QAbstractButton>("access-token-create-cancel")->click();
    test::processEventsUntil([&] { return sheet->done(); });
  }
}

// The endpoint and the clamp are parameters because each decides whether a line of the dialog
// appears. The token's name is fixed, as the dialog quotes it in its instructions.
MintedAccessToken minted(const char *endpoint, bool clamped) {
  MintedAccessToken value;
  value.token = QStringLiteral("tvl_9fK2mQ7xLp0aZ4");
  value.mcpEndpoint = QString::fromLatin1(endpoint);
  value.ttlClamped = clamped;
  value.accessToken.id = QStringLiteral("tok_1");
  value.accessToken.name = QStringLiteral("Till bot");
  return value;
}

TEST_F(AccessTokenSheetsTest, TheRevealDialogClosesOnlyThroughDoneOnceSaved) {
  // The wrapper returns true after the dialog's task ends, so that there is a result to wait for.
  // The window and the value are passed as parameters and not captured: a coroutine keeps copies
  // of its parameters in its frame, while captures live in the lambda object, which is gone at the
  // end of this statement.
  Running<bool> shown = startTask([](QWidget *context, MintedAccessToken value) -> QCoro::Task<bool> {
    co_await showAccessTokenReveal(context, std::move(value));
    co_return true;
  }(window.get(), minted("https://mcp.example/shanti", true)));
  ASSERT_TRUE(test::processEventsUntil([&] { return find<QLabel>("access-token-secret") != nullptr; }));
  EXPECT_EQ(label("access-token-secret"), QStringLiteral("tvl_9fK2mQ7xLp0aZ4"));
  EXPECT_EQ(label("access-token-endpoint"), QStringLiteral("https://mcp.example/shanti"));
  EXPECT_EQ(label("access-token-ttl-clamped"), QStringLiteral("We shortened the expiry to the longest we allow, 1 year."));
  EXPECT_EQ(label("access-token-reveal-text"),
            QStringLiteral("Paste this into “Till bot” straight away. We keep no copy of it, so if you lose it you will have to cancel "
                           "this token and create another."));
  QAbstractButton *done = widget<QAbstractButton>("access-token-reveal-done");
  EXPECT_FALSE(done->isEnabled());

  // Copying twice: the same text each time, the notice again, and "Copied" stays.
  QAbstractButton *copy = widget<QAbstractButton>("access-token-copy");
  for (int i = 0; i < 2; ++i) {
    // The clipboard is emptied and the notice hidden before each click, so the second round can
    // pass only if the second click copies and announces again. Otherwise what the first round
    // left behind would satisfy the checks.
    QGuiApplication::clipboard()->clear();
    AppSnackBarMessenger::of(window.get()).hideCurrent();
    drainEvents();
    copy->click();
    test::processEventsUntil([] { return QGuiApplication::clipboard()->text() == QStringLiteral("tvl_9fK2mQ7xLp0aZ4"); });
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("tvl_9fK2mQ7xLp0aZ4"));
    // This is the hint password managers set so that clipboard managers which honour it, such as
    // KDE's, keep the text out of their history. The token is a secret, so it has to travel with
    // the copied text.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
    EXPECT_EQ(copy->text(), QStringLiteral("Copied"));
    QWidget *notice = AppSnackBarMessenger::of(window.get()).currentNotice();
    ASSERT_TRUE(notice);
    bool said = false;
    // The notice may hold several labels, so all are searched and one match is enough.
    for (QLabel *l : notice->findChildren<QLabel *>()) said = said || l->text() == QStringLiteral("Token copied");
    EXPECT_TRUE(said) << i;
  }
  EXPECT_FALSE(done->isEnabled()) << "copying does not tick the box";

  // Neither Escape nor a click outside closes it.
  QTest::keyClick(copy, Qt::Key_Escape);
  // Escape goes to the window as well as to the button, since it must not close the dialog
  // wherever the key arrives. The click that follows lands near the window's corner.
  QTest::keyClick(window.get(), Qt::Key_Escape);
  QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(4, 4));
  // Watches for either sign of closing, the task ending or the secret's label going away, and
  // expects neither before the wait runs out.
  EXPECT_FALSE(test::processEventsUntil([&] { return shown.done() || !find<QLabel>("access-token-secret"); }, 20)) << "the secret's sheet closed";
  EXPECT_FALSE(shown.done());
  EXPECT_TRUE(find<QLabel>("access-token-secret"));

  QCheckBox *ack = widget<QCheckBox>("access-token-ack");
  // Ticked, unticked and ticked again: Done has to follow the box in both directions, so a first
  // tick does not unlock it for good.
  ack->click();
  EXPECT_TRUE(done->isEnabled());
  ack->click();
  EXPECT_FALSE(done->isEnabled());
  ack->click();
  done->click();
  ASSERT_TRUE(test::processEventsUntil([&] { return shown.done(); }));
  EXPECT_TRUE(test::processEventsUntil([&] {
    // The dialog may still be waiting for its deferred deletion after the task ends. Sending those
    // events shows that the label holding the token is destroyed and not just hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return find<QLabel>("access-token-secret") == nullptr;
  })) << "the secret goes with the dialog";
}

TEST_F(AccessTokenSheetsTest, WithoutAnEndpointOrAClampTheirLinesAreLeftOut) {
  Running<bool> shown = startTask([](QWidget *context, MintedAccessToken value) -> QCoro::Task<bool> {
    co_await showAccessTokenReveal(context, std::move(value));
    co_return true;
  }(window.get(), minted("", false)));
  ASSERT_TRUE(test::processEventsUntil([&] { return find<QLabel>("access-token-secret") != nullptr; }));
  // find gives null only when the label was never built, which is stricter than being hidden. The
  // endpoint's caption has to go with its value, or it would stand over nothing.
  EXPECT_FALSE(find<QLabel>("access-token-endpoint"));
  EXPECT_FALSE(find<QLabel>("access-token-endpoint-label"));
  EXPECT_FALSE(find<QLabel>("access-token-ttl-clamped"));
  // The acknowledgement is still required when the optional lines are absent.
  widget<QCheckBox>("access-token-ack")->click();
  widget<QAbstractButton>("access-token-reveal-done")->click();
  EXPECT_TRUE(test::processEventsUntil([&] { return shown.done(); }));
}

// A language switched while a security page, the mint sheet or the reveal dialog is open: no English text is
// left where the page has a Bengali one (a two-factor code refused on the device included), what was typed
// stays, and nothing is asked of the server again.
TEST_F(AccessTokenSheetsTest, ALanguageSwitchTurnsEverySecurityPageBengali) {
  // The locale is shared by the whole process. The destructor puts it back even when the test ends
  // before the last line of its loop.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  using auth_flow_test::errorCode;
  using auth_flow_test::okData;
  using auth_flow_test::parsed;
  AuthUser owner;
  owner.id = QStringLiteral("usr_1");
  owner.email = QStringLiteral("owner@shanti.test");
  owner.role = QStringLiteral("owner");
  auth().setAuthState(Authenticated{*workspaces().active(), owner});
  // Set up once although the page is opened three times, unlike the replies that the cases below
  // queue anew for every opening. has_more is true so that the page shows "access-tokens-more",
  // the widget this case looks for after the switch.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/gpt/access-tokens"),
               okData(Json{{"access_tokens", Json::array({Json{{"id", "tok_till"}, {"name", "Till bot"}, {"prefix", "tvl_7Hq2"},
                                                               {"scopes", "mcp.read mcp.write"},
                                                               {"permissions", Json::array({"customers.manage", "reports.view"})},
                                                               {"expires_at", "2027-02-10T04:00:00Z"}, {"last_used_at", nullptr},
                                                               {"status", "active"}}})},
                           {"has_more", true}}));
  // Queues one reply with two sessions. The current one has iat 1 and the other iat 2, and the
  // case waits for "session-revoke-2", the button of the session that is not the current one.
  // Their time is three hours before the test clock, so their age does not depend on the day the
  // test runs.
  const auto sessions = [this] {
    Json data{{"sessions", Json::array()}};
    for (const bool current : {true, false}) {
      data["sessions"].push_back(Json{{"iat", current ? 1 : 2}, {"ip", current ? "103.15.42.7" : ""},
                                      {"user_agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/120.0.0.0 Safari/537.36"},
                                      {"created_at", clock.nowUtc().addSecs(-3 * 3600).toString(Qt::ISODateWithMs).toStdString()},
                                      {"current", current}});
    }
    server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/sessions"), okData(data));
  };
  const auto place = [this](QWidget *page, QSize size) {
    page->resize(size);
    window->show();
  };
  const auto shows = [this](const char *key) {
    // Widgets waiting to be deleted are removed first, so that a page already replaced is not
    // taken for the one on show.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *widget : window->findChildren<QWidget *>(QString::fromLatin1(key))) {
      if (widget->isVisibleTo(window.get())) return true;
    }
    return false;
  };
  // Waits for the button of that name to show and be enabled, clicks it and lets the click land.
  const auto click = [this](const char *key) {
    QAbstractButton *button = nullptr;
    EXPECT_TRUE(test::processEventsUntil([&] {
      // Reset on every pass, because a button found in an earlier pass may have been deleted while
      // events were processed.
      button = nullptr;
      for (QAbstractButton *each : window->findChildren<QAbstractButton *>(QString::fromLatin1(key))) {
        if (each->isVisibleTo(window.get()) && each->isEnabled()) button = each;
      }
      return button != nullptr;
    })) << key;
    if (button) button->click();
    drainEvents();
  };
  // Adds the texts of the pills and every entry of the visible combo boxes to what settledTextsIn
  // collects, so an entry left in English is caught even when it is not the one selected.
  const auto texts = [this] {
    QSet<QString> shown = test::settledTextsIn(window.get());
    for (auto *pill : window->findChildren<TokenPill *>()) {
      if (pill->isVisibleTo(window.get()) && !pill->text().isEmpty()) shown << pill->text().simplified();
    }
    for (auto *box : window->findChildren<QComboBox *>()) {
      for (int i = 0; box->isVisibleTo(window.get()) && i < box->count(); ++i) shown << box->itemText(i);
    }
    return shown;
  };
  // Kept outside the cases because open starts the task and close, a separate function, waits for
  // it to end. Both capture these by reference.
  std::optional<Running<std::optional<AccessTokenMintRequest>>> mint;
  std::optional<Running<bool>> reveal;
  // "typed" is null where the case types nothing, and then the text is not compared. "close" is
  // left empty for the plain pages, which have no task to finish; a new window simply takes their
  // place.
  const struct {
    const char *page;
    std::function<void()> open;  // in the window just made, with what the case types
    const char *typed;
    QString text;
    const char *shown;
    std::function<void()> close;
  } cases[] = {
      {"two-factor, enrolling with a code too short",
       [&] {
         // Each opening uses two replies: the account's state with two-factor off, then the secret
         // that enrolling asks for.
         server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), okData(parsed(R"({"user": {"id": "u1"}, "two_factor_enabled": false})")));
         server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/auth/2fa/init"),
                        okData(Json{{"secret", "JBFHX9CSUMMI2IFV"}, {"otpauth_url", "otpauth://totp/Tavrolinde:owner?secret=JBFHX9CSUMMI2IFV"}}));
         place(new TwoFactorScreen(*container, window.get()), {720, 900});
         ASSERT_TRUE(test::processEventsUntil([&] { return shows("two-factor-enable-button"); }));
         click("two-factor-enable-button");
         ASSERT_TRUE(test::processEventsUntil([&] { return shows("two-factor-code-field"); }));
         // Three digits are too few, so the code is refused on the device. No reply is queued for
         // the verify button, and the error shown is the page's own text, which has to change
         // language too.
         QTest::keyClicks(find<QLineEdit>("two-factor-code-field"), QStringLiteral("123"));
         QTest::keyClicks(find<QLineEdit>("two-factor-password-field"), QStringLiteral("secret"));
         click("two-factor-verify-button");
       },
       "two-factor-code-field", QStringLiteral("123"), "two-factor-inline-error", {}},
      {"two-factor, on",
       [&] {
         server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), okData(parsed(R"({"user": {"id": "u1"}, "two_factor_enabled": true})")));
         place(new TwoFactorScreen(*container, window.get()), {720, 900});
         ASSERT_TRUE(test::processEventsUntil([&] { return shows("two-factor-code-field"); }));
         QTest::keyClicks(find<QLineEdit>("two-factor-code-field"), QStringLiteral("12"));
       },
       "two-factor-code-field", QStringLiteral("12"), "two-factor-disable-button", {}},
      {"two-factor, failed to load",
       [&] {
         server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/auth/me"), errorCode(500, "boom", "Server exploded"));
         place(new TwoFactorScreen(*container, window.get()), {720, 900});
         ASSERT_TRUE(test::processEventsUntil([&] { return shows("two-factor-retry"); }));
       },
       nullptr, QString(), "two-factor-retry", {}},
      {"active sessions",
       [&] {
         sessions();
         place(new ActiveSessionsScreen(*container, *router, window.get()), {900, 700});
         ASSERT_TRUE(test::processEventsUntil([&] { return shows("session-revoke-2"); }));
       },
       nullptr, QString(), "sessions-revoke-others", {}},
      {"access tokens",
       [&] {
         place(new AccessTokensScreen(*container, router.get(), window.get()), {900, 900});
         ASSERT_TRUE(test::processEventsUntil([&] { return shows("access-token-create"); }));
       },
       nullptr, QString(), "access-tokens-more", {}},
      {"the mint sheet, picking one by one",
       [&] {
         mint.emplace(startTask(showAccessTokenMintSheet(window.get(), *container)));
         ASSERT_TRUE(test::processEventsUntil([&] { return shows("access-token-name"); }));
         QTest::keyClicks(find<QLineEdit>("access-token-name"), QStringLiteral("Till bot"));
         // Switching to custom mode with nothing ticked brings up the grant error, so that this
         // message is among the texts compared.
         click("access-token-advanced-toggle");
       },
       "access-token-name", QStringLiteral("Till bot"), "access-token-grant-error",
       [&] {
         click("access-token-create-cancel");
         EXPECT_TRUE(test::processEventsUntil([&] { return mint->done(); }));
       }},
      {"the reveal dialog, copied",
       [&] {
         reveal.emplace(startTask([](QWidget *context, MintedAccessToken value) -> QCoro::Task<bool> {
           co_await showAccessTokenReveal(context, std::move(value));
           co_return true;
         }(window.get(), minted("https://mcp.example/shanti", true))));
         ASSERT_TRUE(test::processEventsUntil([&] { return shows("access-token-copy"); }));
         click("access-token-copy");
         // Hides the "Token copied" notice, so the texts collected next do not depend on how long
         // it stays up.
         AppSnackBarMessenger::of(window.get()).hideCurrent();
       },
       nullptr, QString(), "access-token-ttl-clamped",
       [&] {
         // Done stays disabled until the box is ticked, so the dialog cannot be closed without
         // this click.
         click("access-token-ack");
         click("access-token-reveal-done");
         EXPECT_TRUE(test::processEventsUntil([&] { return reveal->done(); }));
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    // Makes a new window in the given language, brings the case to its state and returns the texts
    // on show.
    const auto opened = [&](bool bengali) {
      openWindow({900, 1000}, bengali);
      c.open();
      return texts();
    };
    // The first two openings record what the page says in each language. The third, in English, is
    // the one switched while open. Each is closed before the next, so no task still refers to a
    // window that has been replaced.
    const QSet<QString> englishTexts = opened(false);
    if (c.close) c.close();
    const QSet<QString> bengaliTexts = opened(true);
    if (c.close) c.close();
    opened(false);
    // Counted after the third opening, so its own requests are included and any increase comes
    // from the switch.
    const qsizetype asked = server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, texts());
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Comparing the English texts with themselves must report leftovers; if it did not, the empty
    // result above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_TRUE(shows(c.shown));
    if (c.typed) {
      EXPECT_EQ(find<QLineEdit>(c.typed)->text(), c.text) << "what was typed stays";
    }
    EXPECT_EQ(server.requestCount(), asked) << "nothing is asked again";
    // Closing works in Bengali as well, because the buttons are found by object name and not by
    // their text.
    if (c.close) c.close();
    // The next case records its English texts first, so the language is set back before it starts.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
