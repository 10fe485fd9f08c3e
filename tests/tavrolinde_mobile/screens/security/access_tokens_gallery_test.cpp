// Renders the access tokens page for the owner, a manager, with no tokens, after a failed load and on a narrow
// page with a card of every chip, the mint
// sheet with a ready-made choice, picking one by one with its error line and replacing a token, and the
// reveal dialog with its address and the shortened-expiry note, in English and Bengali, light and dark, to
// PNG files under <build>/gallery.
#include "tavrolinde_mobile/src/screens/security/access_token_mint_sheet.h"
#include "tavrolinde_mobile/src/screens/security/access_token_reveal_dialog.h"
#include "tavrolinde_mobile/src/screens/security/access_tokens_screen_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include "tests/support/render_checks.h"
#include "tests/support/screen_rig.h"
#include "tests/tavrolinde_mobile/screens/sign_in_screen_test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

namespace tavro::sign_in_screen_test {
namespace {

using test::LoopbackHttpResponse;

// One of every chip on one card, for a narrow page: the chips must wrap rather than run past the card.
Json everyChipToken() {
  // The write scope, the cost-revealing permissions, allow_consequential and the revoked status
  // each bring out a chip, so a field dropped here also drops a chip from the narrow picture.
  return auth_flow_test::parsed(R"([
    {"id": "tok_all", "name": "Counter helper", "prefix": "tvl_Zz81", "scopes": "mcp.read mcp.write",
     "permissions": ["pos.operate", "customers.manage", "reports.view"], "allow_consequential": true, "status": "revoked"}])");
}

// Order and ids both matter: the replace shot takes entry 0, and the cancel dialog is reached
// through the button named after tok_till, which must stay active to have one. The other three
// cover a long Bengali name, an expired token and a revoked one.
Json demoTokens() {
  return auth_flow_test::parsed(R"([
    {"id": "tok_till", "name": "Till bot", "prefix": "tvl_7Hq2", "scopes": "mcp.read mcp.write",
     "permissions": ["pos.operate", "sales.view", "inventory.view", "customers.view", "customers.manage"], "allow_consequential": true,
     "expires_at": "2027-02-10T04:00:00Z", "last_used_at": "2026-12-15T09:30:00Z", "status": "active"},
    {"id": "tok_stock", "name": "স্টক হিসাব সহকারী (রাতের পালা) — ধানমন্ডি শাখার জন্য আলাদা টুল", "prefix": "tvl_Kp9x", "scopes": "mcp.read",
     "permissions": ["inventory.view", "sales.view", "purchasing.view", "reports.view"], "expires_at": "2027-06-01T00:00:00Z", "status": "active"},
    {"id": "tok_old", "name": "Spreadsheet sync", "prefix": "tvl_a31Z", "scopes": "mcp.read", "permissions": ["inventory.view"],
     "expires_at": "2026-11-20T00:00:00Z", "last_used_at": "2026-11-10T12:00:00Z", "status": "expired"},
    {"id": "tok_gone", "name": "Supplier order helper", "prefix": "tvl_Qw0e", "scopes": "mcp.read mcp.write",
     "permissions": ["inventory.manage", "purchasing.manage"], "status": "revoked"}])");
}

class AccessTokensGallery : public ScreenTest {
 protected:
  // Needs an activated workspace, because the active one is dereferenced here. The owner is signed
  // in with no permission list at all, while a manager carries an explicit one.
  void signInAs(const char *role, std::optional<QStringList> permissions) {
    AuthUser user;
    user.id = QStringLiteral("usr_1");
    user.email = QStringLiteral("rahima@shanti.test");
    user.role = QString::fromLatin1(role);
    user.permissions = std::move(permissions);
    auth().setAuthState(Authenticated{*workspaces().active(), user});
  }
  // Pending events are drained first, so that the picture shows finished layout and text. A failed
  // ASSERT returns from this helper only, so the test goes on to its next shot.
  void save(const char *shot, bool bengali, Brightness brightness) {
    drainEvents();
    const QString path = test::galleryPath(QString::fromLatin1(shot), bengali, brightness);
    ASSERT_TRUE(test::saveGalleryRender(&*window, QString::fromLatin1(shot), bengali, brightness)) << path.toStdString();
  }
};

TEST_F(AccessTokensGallery, RendersEveryState) {
  // Fonts come before the first window, since text is measured and drawn with them, and the
  // workspace comes before the first signInAs, which reads it.
  registerBundledFonts();
  activate("shanti");
  // Four passes, two languages by two brightnesses, each calling save 11 times: six page states,
  // the cancel dialog, three sheets and the reveal. A full run therefore makes 44 pictures.
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      for (const char *shot : {"access-tokens-owner", "access-tokens-manager", "access-tokens-empty", "access-tokens-error",
                               "access-tokens-narrow", "access-tokens-loading"}) {
        // Wrapped in a QByteArray so that == compares the characters; two const char pointers
        // would be compared by address.
        const QByteArray name(shot);
        const QSize size = name == "access-tokens-narrow" ? QSize(360, 640) : QSize(760, 900);
        // The answer for the list is set before the page is built, because the page asks for it by
        // itself. Each pass sets it anew, so no shot depends on the one before.
        if (name == "access-tokens-error") {
          server.route(QStringLiteral("GET"), QStringLiteral("/api/gpt/access-tokens"), auth_flow_test::errorCode(500, "down", "Server is down"));
        } else if (name == "access-tokens-loading") {
          // A stalled answer keeps the page in its loading state for as long as the shot needs.
          server.route(QStringLiteral("GET"), QStringLiteral("/api/gpt/access-tokens"), test::LoopbackHttpResponse::stalled());
        } else {
          // The empty and narrow shots have their own lists and the owner and manager shots share
          // the demo one. Only the owner shot reports has_more, so only there does the page hear
          // of further tokens.
          const Json tokens = name == "access-tokens-empty" ? Json::array() : name == "access-tokens-narrow" ? everyChipToken() : demoTokens();
          server.route(QStringLiteral("GET"), QStringLiteral("/api/gpt/access-tokens"),
                       auth_flow_test::okData(Json{{"access_tokens", tokens},
                                                   {"has_more", name == "access-tokens-owner"}}));
        }
        if (name == "access-tokens-manager") {
          signInAs("admin", QStringList{QStringLiteral("settings.manage")});
        } else {
          signInAs("owner", std::nullopt);
        }
        openWindow(size, bengali, brightness);
        auto *page = new AccessTokensScreen(*container, router.get(), window.get());
        page->resize(size);
        window->show();
        // The loading widget counts as ready for the loading shot alone. Accepted for the others,
        // it would end the wait at once and they would be drawn before their list or error
        // arrived.
        test::processEventsUntil([&] {
          return find<QWidget>("access-tokens-list") || find<QWidget>("access-tokens-error") ||
                 (name == "access-tokens-loading" && find<QWidget>("access-tokens-loading"));
        });
        save(shot, bengali, brightness);
        window.reset();
        drainEvents();  // the list goes with its page, and the next page loads its own
      }

      {
        // Cancelling a token asks first, over the page at the size staff see it.
        server.route(QStringLiteral("GET"), QStringLiteral("/api/gpt/access-tokens"),
                     auth_flow_test::okData(Json{{"access_tokens", demoTokens()}, {"has_more", false}}));
        signInAs("owner", std::nullopt);
        openWindow({1280, 720}, bengali, brightness);
        auto *page = new AccessTokensScreen(*container, router.get(), window.get());
        page->resize(1280, 720);
        window->show();
        // The cancel button belongs to a card, so it can be found only after the list has been
        // answered and laid out.
        ASSERT_TRUE(test::processEventsUntil([&] { return find<QAbstractButton>("access-token-revoke-tok_till") != nullptr; }));
        find<QAbstractButton>("access-token-revoke-tok_till")->click();
        ASSERT_TRUE(test::processEventsUntil([&] { return find<QWidget>("access-token-revoke-dialog") != nullptr; }));
        save("access-token-revoke-dialog-open", bengali, brightness);
        window.reset();
        drainEvents();
      }

      // The sheets are opened straight on a bare window with no tokens page beneath, so this part
      // needs only the signed-in owner and the container.
      signInAs("owner", std::nullopt);
      for (const char *shot : {"access-token-mint-preset", "access-token-mint-custom", "access-token-mint-replace"}) {
        const QByteArray name(shot);
        openWindow({1000, 1500}, bengali, brightness);
        window->show();
        std::optional<AccessToken> replacing;
        // Only the replace shot hands over a token; the other two leave the optional empty, and
        // the sheet then opens for a new one.
        if (name == "access-token-mint-replace") replacing = AccessToken::fromJson(demoTokens().at(0));
        // The lambda captures nothing and takes what it needs as parameters. Parameters live in
        // the coroutine frame, while captures would go with the temporary lambda at the end of
        // this statement, with the sheet still open. The container is passed by reference and must
        // outlive the sheet.
        fireAndForget([](QWidget *context, ProviderContainer &c, std::optional<AccessToken> r) -> QCoro::Task<void> {
          (void)co_await showAccessTokenMintSheet(context, c, std::move(r));
        }(window.get(), *container, replacing), QStringLiteral("gallery.mint"));
        test::processEventsUntil([&] { return find<QLineEdit>("access-token-name") != nullptr; });
        // The replace shot matches neither branch and is drawn just as the sheet opens.
        if (name == "access-token-mint-preset") {
          find<QLineEdit>("access-token-name")->setText(bengali ? QStringLiteral("বিক্রয় সহকারী") : QStringLiteral("Sales assistant"));
          find<QAbstractButton>("access-token-preset-restock")->click();
          find<QAbstractButton>("access-token-money")->click();
        } else if (name == "access-token-mint-custom") {
          find<QLineEdit>("access-token-name")->setText(QStringLiteral("Night stock count"));
          find<QAbstractButton>("access-token-advanced-toggle")->click();
        }
        // The condition never holds, so events run for the whole limit of 400, which gives the
        // sheet time to settle before it is drawn.
        test::processEventsUntil([] { return false; }, 400);
        save(shot, bengali, brightness);
        window.reset();
      }

      openWindow({760, 900}, bengali, brightness);
      window->show();
      // Filled in by hand, so the dialog is drawn without any mint request. ttlClamped is what
      // asks for the note about the shortened expiry.
      MintedAccessToken minted;
      minted.token = QStringLiteral("tvl_9fK2mQ7xLp0aZ4bR8cT1vW3yE6uI5oPq");
      minted.mcpEndpoint = QStringLiteral("https://mcp.tavrolinde.example/shanti-pharmacy/v1");
      minted.ttlClamped = true;
      minted.accessToken.name = bengali ? QStringLiteral("বিক্রয় সহকারী") : QStringLiteral("Sales assistant");
      fireAndForget(showAccessTokenReveal(window.get(), minted), QStringLiteral("gallery.reveal"));
      test::processEventsUntil([&] { return find<QLabel>("access-token-secret") != nullptr; });
      test::processEventsUntil([] { return false; }, 400);
      save("access-token-reveal", bengali, brightness);
      window.reset();
    }
  }
}

}  // namespace
}  // namespace tavro::sign_in_screen_test
