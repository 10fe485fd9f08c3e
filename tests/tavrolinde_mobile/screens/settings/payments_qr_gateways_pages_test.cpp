// The payments QR and payment gateways pages in the real shell: the wallets' cards as the site
// configuration gives them, the QR picture's address, its bearer only for the API's own origin and its
// fallback; the three gateway cards, each save's checks, its PIN and its body, the server's refusals and
// the typed secrets kept out of every log.
#include "tests/tavrolinde_mobile/screens/settings/payment_settings_fixture.h"

#include "tavrolinde_mobile/src/net/payment_gateway_config_client.h"
#include "tavrolinde_mobile/src/widgets/network_image_view.h"
#include "tavrolinde_mobile/src/widgets/payment_qr_image.h"
#include "tavrolinde_mobile/src/widgets/segmented_pill.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"
#include "tests/support/await_task.h"
#include "tests/tavrolinde_mobile/net/purchasing_test_support.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

using test::LoopbackHttpGate;
using test::LoopbackHttpResponse;

// A checkerboard of 8 by 8 squares, 8 pixels each. The tests need a PNG that decodes and do not
// look at what it shows.
QByteArray qrPng() {
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 0; y < 64; y += 8) {
    // Every other row starts one square in: y = 16 gives 2 % 2 * 8 = 0 and y = 24 gives 3 % 2 * 8
    // = 8. The step of 16 then skips the white square between two black ones.
    for (int x = (y / 8) % 2 * 8; x < 64; x += 16) {
      for (int d = 0; d < 64; ++d) image.setPixel(x + d % 8, y + d / 8, qRgb(0, 0, 0));
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The text of a status pill. A pill that is not shown gives an empty string, so the expectation
// fails with a readable difference instead of the test reading through a null pointer.
QString chip(PaymentSettingsFixture &f, const char *key) {
  auto *pill = f.shown<TokenPill>(key);
  return pill ? pill->text() : QString();
}

// --- payments QR -----------------------------------------------------------------------------------------

TEST(PaymentQrAddress, RelativePathsJoinTheOriginWithOneSlash) {
  const QString origin = QStringLiteral("http://127.0.0.1:5123");
  // The origin with and without its closing slash, by the path with and without its leading one:
  // all four must give the same address, with neither a doubled nor a missing slash.
  for (const QString &base : {origin, origin + QLatin1Char('/')}) {
    for (const char *path : {"qr/b.png", "/qr/b.png"}) {
      EXPECT_EQ(paymentQrAddress(QString::fromLatin1(path), base), origin + QStringLiteral("/qr/b.png")) << base.toStdString() << path;
    }
  }
  // An address that already has a scheme is kept as it is, plain http included, and the origin
  // plays no part.
  EXPECT_EQ(paymentQrAddress(QStringLiteral("https://cdn.example.com/q.png"), origin), QStringLiteral("https://cdn.example.com/q.png"));
  EXPECT_EQ(paymentQrAddress(QStringLiteral("http://10.0.0.2/q.png"), origin), QStringLiteral("http://10.0.0.2/q.png"));
  // With no origin there is nothing to join to, so the path comes back unchanged and gains no
  // slash.
  EXPECT_EQ(paymentQrAddress(QStringLiteral("qr/b.png"), QString()), QStringLiteral("qr/b.png"));
  EXPECT_EQ(paymentQrAddress(QStringLiteral("/qr/b.png"), QString()), QStringLiteral("/qr/b.png"));
}

TEST(PaymentsQrPage, EachWalletCardSaysWhatIsSetUp) {
  // bKash has a number and a blank picture address, Nagad a picture and a blank number. Either one
  // is enough for "Set up", and a value made of spaces counts as not given.
  PaymentSettingsFixture f({}, {{"bkash_merchant_msisdn", "01711-555123"}, {"bkash_qr_image_url", "   "},
                                {"nagad_merchant_msisdn", "  "}, {"nagad_qr_image_url", "/qr/nagad.png"}});
  f.server.route(QStringLiteral("GET"), QStringLiteral("/qr/nagad.png"), LoopbackHttpResponse::text(200, qrPng(), "image/png"));
  f.openPage("/home/settings/payments-qr");
  ASSERT_NE(f.shown("payments-qr-bkash-card"), nullptr);
  EXPECT_EQ(chip(f, "payments-qr-bkash-status"), QStringLiteral("Set up"));
  EXPECT_EQ(f.text("payments-qr-bkash-number"), QStringLiteral("01711-555123"));
  EXPECT_EQ(f.text("payments-qr-bkash-no-image"), QStringLiteral("No QR image uploaded."));
  EXPECT_EQ(chip(f, "payments-qr-nagad-status"), QStringLiteral("Set up"));
  EXPECT_EQ(f.text("payments-qr-nagad-number"), QStringLiteral("Not set"));
  // The card is drawn before its picture arrives, so the state is waited for. bKash has no picture
  // here, so the one image widget found is Nagad's.
  ASSERT_TRUE(f.settleUntil([&] {
    auto *image = dynamic_cast<NetworkImageView *>(f.shown("payment-qr-network-image"));
    return image && image->state() == NetworkImageView::State::loaded;
  }));
  // Drawing the card must not ask for the same picture twice.
  EXPECT_EQ(f.server.requestCount(QStringLiteral("GET"), QStringLiteral("/qr/nagad.png")), 1);

  // With neither key present the Nagad card says so in one line and has no number row at all,
  // unlike the blank number above, which reads "Not set".
  PaymentSettingsFixture g({}, {{"bkash_merchant_msisdn", "01711-555123"}});
  g.openPage("/home/settings/payments-qr");
  EXPECT_EQ(chip(g, "payments-qr-nagad-status"), QStringLiteral("Not set up"));
  EXPECT_EQ(g.text("payments-qr-nagad-nothing"), QStringLiteral("Nothing set up for this provider."));
  EXPECT_EQ(g.shown("payments-qr-nagad-number"), nullptr);
}

TEST(PaymentsQrPage, TheBuiltInDefaultsAreNeverShownAsTheShopsSettings) {
  // Two ways for the configuration not to arrive: no client to ask with, and a client whose
  // connection is cut. Both must end in the same error and in no wallet card, even though the
  // fixture was given a bKash number.
  for (const bool client : {false, true}) {
    SettingsSetup setup;
    setup.client = client;
    PaymentSettingsFixture f(setup, {{"bkash_merchant_msisdn", "01711-555123"}});
    if (client) f.server.route(QStringLiteral("GET"), QStringLiteral("/api/site-config"), LoopbackHttpResponse::connectionReset());
    f.openPage("/home/settings/payments-qr");
    ASSERT_TRUE(f.settleUntil([&] { return f.shown<EmptyState>("payments-qr-error") != nullptr; })) << client;
    EXPECT_EQ(f.shown<EmptyState>("payments-qr-error")->setup().message, QStringLiteral("Loading payment QR config needs an internet connection."));
    EXPECT_EQ(f.shown("payments-qr-bkash-card"), nullptr);
    // Only a page with a client can reach the server again, so the retry is tried in the second
    // round alone.
    if (!client) continue;
    // The working answer has to replace the cut connection before the retry is clicked, as the
    // click sends the next request.
    f.serve({{"bkash_merchant_msisdn", "01711-555123"}});
    f.click("payments-qr-retry");
    EXPECT_TRUE(f.settleUntil([&] { return f.shown("payments-qr-bkash-card") != nullptr; }));
  }
}

TEST(PaymentsQrPage, TheBearerGoesOnlyToTheApisOwnOriginAndAFailedPictureShowsTheNumber) {
  // A second server on its own port is another origin, although the host is the same. It stands
  // outside the loop and serves both rounds.
  test::LoopbackHttpServer other;
  for (const bool token : {true, false}) {
    // A path of its own each time, so that no cached picture answers in place of the other origin.
    const QString otherPath = token ? QStringLiteral("/qr/b-1.png") : QStringLiteral("/qr/b-2.png");
    other.route(QStringLiteral("GET"), otherPath, LoopbackHttpResponse::text(200, qrPng(), "image/png"));
    PaymentSettingsFixture f({}, {{"bkash_merchant_msisdn", "01711-555123"}, {"bkash_qr_image_url", "qr/a.png"},
                                  {"nagad_merchant_msisdn", "01819-444987"}, {"nagad_qr_image_url", (other.origin() + otherPath).toStdString()}});
    // The token must be stored before the page opens, since the picture requests go out as it
    // loads. awaitTask makes sure the write has finished.
    if (token) test::awaitTask(f.secrets.store->write(QStringLiteral("jwt_shanti"), QStringLiteral("tok-123")));
    // One answer serves two checks: the request shows which headers were sent, and its 404 brings
    // up the fallback.
    f.server.route(QStringLiteral("GET"), QStringLiteral("/qr/a.png"), errorCode(404, "not_found"));
    f.openPage("/home/settings/payments-qr");
    ASSERT_TRUE(f.settleUntil([&] {
      // Both requests must have arrived before their headers are read, and the fallback must be up
      // before it is examined. Any of the three can come last.
      return f.server.requestCount(QStringLiteral("GET"), QStringLiteral("/qr/a.png")) == 1 &&
             other.requestCount(QStringLiteral("GET"), otherPath) == 1 && f.shown("payment-qr-fallback") != nullptr;
    })) << token;
    const test::LoopbackHttpRequest own = f.server.requestsTo(QStringLiteral("GET"), QStringLiteral("/qr/a.png")).last();
    if (token) {
      EXPECT_EQ(own.header("Authorization"), QByteArrayLiteral("Bearer tok-123"));
    } else {
      // Without a token the header must be missing altogether, not sent with an empty bearer.
      EXPECT_FALSE(own.headers.contains("Authorization"));
    }
    // Checked in both rounds, but it is the one with a token that matters: the shop's bearer must
    // not go to a host that merely serves a picture.
    EXPECT_FALSE(other.requestsTo(QStringLiteral("GET"), otherPath).last().headers.contains("Authorization"));
    // The bKash picture failed: its fallback tells so and shows the number in bold.
    QWidget *bkash = f.shown("payments-qr-bkash-card");
    ASSERT_NE(bkash, nullptr);
    // Searched for inside the bKash card, so that a fallback in the Nagad card cannot be taken for
    // this one.
    auto *fallback = test::findNamed<QWidget>(bkash, QStringLiteral("payment-qr-fallback"));
    ASSERT_NE(fallback, nullptr);
    // Finding the widget does not prove that it can be seen, as it may exist and be hidden.
    EXPECT_TRUE(fallback->isVisibleTo(&f.window));
    auto *number = test::findNamed<QLabel>(fallback, QStringLiteral("payment-qr-fallback-number"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text(), QStringLiteral("01711-555123"));
    EXPECT_TRUE(number->font().bold());
    EXPECT_EQ(test::findNamed<QLabel>(fallback, QStringLiteral("payment-qr-fallback-text"))->text(), QStringLiteral("QR unavailable"));
  }
}

// --- payment gateways --------------------------------------------------------------------------------------

const char *const kBkashFields[] = {"app_key", "app_secret", "username", "password", "base_url"};

Json gatewayList(const Json &providers) { return Json{{"providers", providers}}; }

// Sets the server's answers and opens the page in its constructor, so a test starts with the cards
// drawn. A test that needs another list must pass it in, since the load happens here; one that
// needs another PUT answer can replace the route afterwards, since a PUT waits for a save.
class GatewaysFixture : public PaymentSettingsFixture {
 public:
  // By default bKash is configured but off, Nagad configured and on, and SSLCommerz neither. Only
  // bKash comes with a merchant identifier.
  explicit GatewaysFixture(const Json &providers = Json::array({Json{{"provider", "bkash"}, {"enabled", false}, {"mode", "sandbox"}, {"configured", true}, {"merchant_id", "BK-1"}},
                                                                 Json{{"provider", "nagad"}, {"enabled", true}, {"mode", "sandbox"}, {"configured", true}},
                                                                 Json{{"provider", "sslcommerz"}, {"enabled", false}, {"mode", "sandbox"}, {"configured", false}}})) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/payment-config"), okData(gatewayList(providers)));
    for (const char *provider : {"bkash", "nagad", "sslcommerz"}) {
      const std::string name = provider;
      // The handler runs long after the loop has moved on, so it keeps its own copy of the
      // provider's name.
      server.route(QStringLiteral("PUT"), QStringLiteral("/api/payment-config/") + QLatin1String(provider), [name](const test::LoopbackHttpRequest &request) {
        const Json body = request.bodyJson();
        // The answer echoes what was sent, with defaults for what was not, so a test can tell from
        // the card that the save's answer was taken in. SSLCommerz becomes configured only when
        // credentials come with the save; the other two always read as configured.
        Json answer{{"provider", name}, {"enabled", body.value("enabled", false)}, {"mode", body.value("mode", "sandbox")},
                    {"configured", body.contains("credentials") || name != "sslcommerz"}};
        // A null identifier is left out of the answer, just as the list leaves it out for a
        // gateway that has none.
        if (body.contains("merchant_id") && body["merchant_id"].is_string()) answer["merchant_id"] = body["merchant_id"];
        return okData(answer);
      });
    }
    openPage("/home/settings/payment-gateways");
    // The cards are drawn from the gateways' list: on a busy machine it had not arrived when a case typed into them.
    settleUntil([&] { return !container.read(paymentGatewayConfigProvider).isLoading() && shown(QStringLiteral("payment-gateways-bkash-save")); });
  }
  // The saves that reached the server for one gateway. An empty list proves that a save was
  // stopped on the page.
  QList<test::LoopbackHttpRequest> puts(const char *provider) {
    return server.requestsTo(QStringLiteral("PUT"), QStringLiteral("/api/payment-config/") + QLatin1String(provider));
  }
  // Builds the name of a credential input: "bkash" and "app_key" give
  // "payment-gateways-bkash-field-app_key". The merchant identifier of the wallet itself has a
  // name of its own, "payment-gateways-bkash-merchant-id".
  QString field(const char *provider, const char *key) {
    return QStringLiteral("payment-gateways-%1-field-%2").arg(QLatin1String(provider), QLatin1String(key));
  }
  // The byte array made from the name is a temporary that lives until type() returns, so the
  // pointer into it holds for the call.
  void typeSecret(const char *provider, const char *key, const QString &text) { type(field(provider, key).toLatin1().constData(), text); }
  // The field has to be on show, as the pointer is used without a check.
  QString secret(const char *provider, const char *key) { return shown<QLineEdit>(field(provider, key))->text(); }
  // Waits for the PIN dialog, or for a notice other than `noticeBefore` (the save refused before the PIN).
  bool pinAsked(const char *provider, const std::optional<QString> &noticeBefore = std::nullopt) {
    const auto pin = [&] { return shown(QStringLiteral("payment-gateways-%1-pin").arg(QLatin1String(provider))) != nullptr; };
    settleUntil([&] {
      // Without an earlier notice to compare with, notices are ignored and only the dialog ends
      // the wait early.
      const QString notice = noticeBefore ? snack() : QString();
      // A notice left from an earlier save may still be showing, so only a different text counts
      // as a refusal of this one.
      return pin() || (!notice.isEmpty() && notice != *noticeBefore);
    });
    // Asks again whether the dialog is up, because the wait may also have ended with a notice or
    // run out of time.
    return pin();
  }
  // Takes one save from the click through the PIN to its end and returns the notice shown. It must
  // not be used when the answer is held by a gate, since it waits for the save to finish.
  QString saveAndConfirm(const char *provider, const QString &pin = QStringLiteral("1234")) {
    const QString prefix = QStringLiteral("payment-gateways-") + QLatin1String(provider);
    // Both the count and the notice are taken before the click, so that whatever comes after it
    // can be told from earlier saves in the same test.
    const int before = int(puts(provider).size());
    const QString noticeBefore = snack();
    click(prefix + QStringLiteral("-save"));
    // The prefix lets a test tell a save stopped by the page's own checks from one the server
    // refused with a similar notice.
    if (!pinAsked(provider, noticeBefore)) return QStringLiteral("<no pin dialog> ") + snack();
    enterPin(prefix, pin);
    // Done once the request went and the card is no longer saving.
    settleUntil([&] { return int(puts(provider).size()) > before && enabled(prefix + QStringLiteral("-save")) && !snack().isEmpty(); });
    settle(40);
    return snack();
  }
};

// The lower-case SHA-256 hex of the text. The tests pass the user's id, a colon and the PIN, as in
// "usr_owner_1:1234", so the same PIN gives another hash for another user.
QString pinHash(const char *text) { return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex()); }

TEST(PaymentGatewaysPage, ThreeCardsAlwaysInOrderAndAMissingGatewayReadsEmpty) {
  // The list comes in the wrong order and without Nagad, so the page cannot pass by drawing what
  // the server sent as it was sent.
  GatewaysFixture f(Json::array({Json{{"provider", "sslcommerz"}, {"enabled", true}, {"mode", "live"}, {"configured", true}},
                                 Json{{"provider", "bkash"}, {"enabled", true}, {"mode", "live"}, {"configured", true}, {"merchant_id", "BK-9"}}}));
  QStringList order;
  for (QWidget *card : f.shownNamed(QStringLiteral("payment-gateways-"))) {
    // The name search also gives the cards' inner widgets, whose names begin the same way; the
    // ending picks out the cards themselves.
    if (card->objectName().endsWith(QStringLiteral("-card"))) order.append(card->objectName());
  }
  EXPECT_EQ(order, (QStringList{"payment-gateways-bkash-card", "payment-gateways-nagad-card", "payment-gateways-sslcommerz-card"}));
  // A gateway the server does not mention reads as off, in sandbox mode and not configured.
  EXPECT_FALSE(f.on("payment-gateways-nagad-enabled-switch"));
  EXPECT_TRUE(f.shown<PillSegmentButton>("payment-gateways-nagad-mode-selector-sandbox")->isSelected());
  EXPECT_EQ(chip(f, "payment-gateways-nagad-status"), QStringLiteral("Not configured"));
  // This is a credential field of Nagad's that happens to be called merchant_id. With nothing
  // saved its placeholder says "Not set".
  EXPECT_EQ(f.shown<QLineEdit>(f.field("nagad", "merchant_id"))->placeholderText(), QStringLiteral("Not set"));
  EXPECT_EQ(chip(f, "payment-gateways-bkash-status"), QStringLiteral("Configured"));
  EXPECT_TRUE(f.shown<PillSegmentButton>("payment-gateways-bkash-mode-selector-live")->isSelected());
  EXPECT_EQ(f.shown<QLineEdit>("payment-gateways-bkash-merchant-id")->text(), QStringLiteral("BK-9"));
  // A saved secret is not put back into its field: the text is empty, and only the placeholder and
  // the help line tell that one exists.
  auto *secret = f.shown<QLineEdit>(f.field("bkash", "app_secret"));
  EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(secret->text().isEmpty());
  EXPECT_EQ(secret->placeholderText(), QStringLiteral("•••• configured"));
  EXPECT_EQ(f.text(f.field("bkash", "app_secret") + QStringLiteral("-help")), QStringLiteral("Saved — leave blank to keep it."));
  EXPECT_EQ(f.shown("payment-gateways-sslcommerz-merchant-id"), nullptr);
}

TEST(PaymentGatewaysPage, TheChecksBeforeThePinStopASaveThatCannotStand) {
  // An empty list leaves all three gateways without saved credentials, which the first check
  // depends on.
  GatewaysFixture f(Json::array());
  f.toggle("payment-gateways-bkash-enabled-switch");
  // Turned on with nothing saved and nothing typed, the gateway could not work, so the save stops
  // before asking for the PIN.
  EXPECT_EQ(f.saveAndConfirm("bkash"), QStringLiteral("<no pin dialog> Enter the credentials before turning this gateway on."));
  f.typeSecret("bkash", "app_key", QStringLiteral("key-1"));
  f.typeSecret("bkash", "app_secret", QStringLiteral("secret-1"));
  // Two of the five fields are filled, the username holds only spaces and the other two are empty.
  // Such a partial set is refused rather than sent.
  f.typeSecret("bkash", "username", QStringLiteral("   "));
  EXPECT_EQ(f.saveAndConfirm("bkash"),
            QStringLiteral("<no pin dialog> Fill in every credential field, or leave them all blank to keep the saved values."));
  // Covers both attempts above: neither reached the server.
  EXPECT_TRUE(f.puts("bkash").isEmpty());
  EXPECT_EQ(f.secret("bkash", "app_key"), QStringLiteral("key-1"));
}

TEST(PaymentGatewaysPage, AConfiguredGatewaySendsNoCredentialsAndTheBodyKeepsItsOrder) {
  GatewaysFixture f;
  f.toggle("payment-gateways-bkash-enabled-switch");
  EXPECT_EQ(f.saveAndConfirm("bkash"), QStringLiteral("Gateway credentials saved."));
  ASSERT_EQ(f.puts("bkash").size(), 1);
  // Comparing the whole body as text also catches a key that should not be there, such as
  // credentials. The identifier BK-1 was not touched, yet it is sent as it was loaded.
  EXPECT_EQ(f.puts("bkash").last().bodyJson().dump(),
            Json({{"mode", "sandbox"}, {"enabled", true}, {"merchant_id", "BK-1"},
                  {"manager_pin_hash", pinHash("usr_owner_1:1234").toStdString()}, {"manager_user_id", "usr_owner_1"}})
                .dump());
  // Nagad's mode alone to Live, with no merchant identifier typed.
  f.click("payment-gateways-nagad-mode-selector-live");
  EXPECT_EQ(f.saveAndConfirm("nagad"), QStringLiteral("Gateway credentials saved."));
  // No identifier is sent as null, neither left out nor as an empty string. The enabled flag keeps
  // its loaded value, although only the mode was changed.
  EXPECT_EQ(f.puts("nagad").last().bodyJson().dump(),
            Json({{"mode", "live"}, {"enabled", true}, {"merchant_id", nullptr},
                  {"manager_pin_hash", pinHash("usr_owner_1:1234").toStdString()}, {"manager_user_id", "usr_owner_1"}})
                .dump());
  EXPECT_TRUE(f.shown<PillSegmentButton>("payment-gateways-nagad-mode-selector-live")->isSelected());
}

TEST(PaymentGatewaysPage, SslCommerzSendsItsTwoCredentialsTrimmedAndNoMerchantIdThenEmptiesThem) {
  GatewaysFixture f;
  EXPECT_EQ(chip(f, "payment-gateways-sslcommerz-status"), QStringLiteral("Not configured"));
  // The spaces around the identifier must be gone from the body checked below.
  f.typeSecret("sslcommerz", "store_id", QStringLiteral(" shanti01 "));
  f.typeSecret("sslcommerz", "store_passwd", QStringLiteral("pa55word"));
  EXPECT_EQ(f.saveAndConfirm("sslcommerz"), QStringLiteral("Gateway credentials saved."));
  const Json body = f.puts("sslcommerz").last().bodyJson();
  // SSLCommerz has no merchant input, so the key itself must be absent, where Nagad sends it as
  // null.
  EXPECT_FALSE(body.contains("merchant_id"));
  EXPECT_EQ(body["credentials"].dump(), Json({{"store_id", "shanti01"}, {"store_passwd", "pa55word"}}).dump());
  // Once saved, the secrets leave the fields. After a refusal they stay, so that the owner can
  // correct them.
  EXPECT_TRUE(f.secret("sslcommerz", "store_id").isEmpty());
  EXPECT_TRUE(f.secret("sslcommerz", "store_passwd").isEmpty());
  EXPECT_EQ(chip(f, "payment-gateways-sslcommerz-status"), QStringLiteral("Configured"));
  EXPECT_EQ(f.shown<QLineEdit>(f.field("sslcommerz", "store_id"))->placeholderText(), QStringLiteral("•••• configured"));
}

TEST(PaymentGatewaysPage, ACancelledPinSendsNothingAndSaysNothing) {
  GatewaysFixture f;
  f.toggle("payment-gateways-bkash-enabled-switch");
  f.click("payment-gateways-bkash-save");
  ASSERT_TRUE(f.pinAsked("bkash"));
  f.click("manager-pin-cancel");
  // The dialog has to be gone first, so that the wait below watches what happens after the cancel.
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("manager-pin-cancel") == nullptr; }));
  // A wait for something that must not happen: a request or a notice would end it early with true.
  // The short limit keeps a passing test from running the full default wait.
  EXPECT_FALSE(f.settleUntil([&] { return !f.puts("bkash").isEmpty() || !f.snack().isEmpty(); }, 200)) << "a cancelled PIN saved";
  EXPECT_TRUE(f.puts("bkash").isEmpty());
  EXPECT_TRUE(f.snack().isEmpty());
  // The card must have left its saving state, or the owner could not try again after a cancel.
  EXPECT_TRUE(f.enabled(QStringLiteral("payment-gateways-bkash-save")));
}

TEST(PaymentGatewaysPage, RefusalsTellTheirTextAndKeepEverythingTyped) {
  // Known codes get a text of their own, even when they share status 422. An unknown code falls
  // back to a general text, and a server error without JSON and a cut connection are told apart
  // from both.
  const struct {
    LoopbackHttpResponse answer;
    const char *text;
  } refusals[] = {
      {errorCode(422, "pin_invalid"), "The manager PIN was incorrect. Please try again."},
      {errorCode(422, "merchant_id_claimed"), "This merchant ID is already registered to another pharmacy."},
      {errorCode(422, "invalid_credentials"), "Some credential fields look invalid — please review and try again."},
      {errorCode(403, "forbidden"), "You don't have permission to change these settings. Ask the shop owner."},
      {errorCode(422, "something_else"), "Could not save gateway credentials — please review the details and try again."},
      {LoopbackHttpResponse::text(500, "boom"), "Something went wrong on our side. Please try again in a moment."},
      {LoopbackHttpResponse::connectionReset(), "No internet connection. Check your network and try again."},
  };
  for (const auto &refusal : refusals) {
    // A new fixture for each refusal, so that no notice or typed text from the one before can
    // satisfy the checks.
    GatewaysFixture f;
    f.server.route(QStringLiteral("PUT"), QStringLiteral("/api/payment-config/bkash"), refusal.answer);
    // All five fields are filled, because a partial set would be stopped before the PIN and the
    // server's refusal would never come. Each value is different, so a mix-up between fields would
    // show.
    for (const char *key : kBkashFields) f.typeSecret("bkash", key, QStringLiteral("v-") + QLatin1String(key));
    f.retype("payment-gateways-bkash-merchant-id", QStringLiteral("BK-2"));
    EXPECT_EQ(f.saveAndConfirm("bkash"), QString::fromUtf8(refusal.text));
    // A refused save must cost the owner no typing, the secrets included.
    for (const char *key : kBkashFields) EXPECT_EQ(f.secret("bkash", key), QStringLiteral("v-") + QLatin1String(key)) << refusal.text;
    EXPECT_EQ(f.shown<QLineEdit>("payment-gateways-bkash-merchant-id")->text(), QStringLiteral("BK-2"));
    EXPECT_TRUE(f.enabled(QStringLiteral("payment-gateways-bkash-save")));
  }
}

TEST(PaymentGatewaysPage, OneCardSavingLeavesTheOthersUsableAndTheirTypingSurvivesTheReload) {
  GatewaysFixture f;
  // Holding the answer keeps the Nagad card in its saving state while the other cards are checked.
  const auto gate = LoopbackHttpGate::create();
  f.server.route(QStringLiteral("PUT"), QStringLiteral("/api/payment-config/nagad"),
                 okData({{"provider", "nagad"}, {"enabled", true}, {"mode", "live"}, {"configured", true}}).heldBy(gate));
  // Typed before the other card's save, so it is still unsaved when the list is loaded again.
  f.typeSecret("sslcommerz", "store_id", QStringLiteral("typed-before"));
  f.click("payment-gateways-nagad-mode-selector-live");
  // Not saveAndConfirm: it waits for the save to end, and this one is held until the client gives up.
  f.click("payment-gateways-nagad-save");
  ASSERT_TRUE(f.pinAsked("nagad"));
  f.enterPin(QStringLiteral("payment-gateways-nagad"), QStringLiteral("1234"));
  // The request has arrived and waits at the gate, so the checks that follow see the page in the
  // middle of a save.
  ASSERT_TRUE(f.settleUntil([&] { return f.puts("nagad").size() == 1; }));
  EXPECT_FALSE(f.enabled(QStringLiteral("payment-gateways-nagad-save")));
  // The saving card locks its fields and its switch as well as its button, so what is shown cannot
  // drift from what was sent.
  EXPECT_FALSE(f.enabled(f.field("nagad", "private_key")));
  EXPECT_FALSE(f.enabled(QStringLiteral("payment-gateways-nagad-enabled-switch")));
  EXPECT_TRUE(f.enabled(QStringLiteral("payment-gateways-bkash-save")));
  EXPECT_TRUE(f.enabled(f.field("sslcommerz", "store_passwd")));
  // Counted while the save is still held, so a higher count later can only come from a load that
  // followed it.
  const int listsBefore = f.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/payment-config"));
  gate->release();
  ASSERT_TRUE(f.settleUntil([&] { return f.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/payment-config")) > listsBefore; }));
  // The reload's answer is in once the list is no longer loading and the saved gateway is offered again.
  EXPECT_TRUE(f.settleUntil([&] {
    return !f.container.read(paymentGatewayConfigProvider).isLoading() && f.enabled(QStringLiteral("payment-gateways-nagad-save"));
  }));
  // Redrawing the cards from the new list must not empty what was typed into a card that took no
  // part in the save.
  EXPECT_EQ(f.secret("sslcommerz", "store_id"), QStringLiteral("typed-before"));
  EXPECT_TRUE(f.enabled(QStringLiteral("payment-gateways-nagad-save")));
}

TEST(PaymentGatewaysPage, TypedSecretsReachNoLogNoBreadcrumbAndNoErrorText) {
  QStringList captured;
  // Qt takes a plain function pointer as its message handler, so the lambda cannot capture the
  // list. A static pointer leads it there instead.
  static QStringList *sink = nullptr;
  sink = &captured;
  // The earlier handler is kept, because the installed one serves the whole process and has to be
  // put back for the tests that follow.
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
    if (sink) sink->append(message);
  });
  test::FakeClock crashClock;
  // Started before the fixture, so that opening the page and the whole save fall within the
  // capture.
  test::purchasing_support::CrashLogCapture crashes(crashClock);
  {
    GatewaysFixture f;
    // A refused save is used because it also gives an error text to search.
    f.server.route(QStringLiteral("PUT"), QStringLiteral("/api/payment-config/bkash"),
                   LoopbackHttpResponse::json(422, "{\"ok\":false,\"error\":{\"code\":\"invalid_credentials\",\"message\":\"bad\"}}"));
    // Drops the breadcrumbs left by opening the page, so the ones read below belong to the typing
    // and the save.
    Breadcrumbs::clear();
    // Each value starts with the same mark, so one search finds any of the five wherever it turns
    // up.
    for (const char *key : kBkashFields) f.typeSecret("bkash", key, QStringLiteral("S3cr3t-") + QLatin1String(key));
    const QString told = f.saveAndConfirm("bkash");
    EXPECT_EQ(told, QStringLiteral("Some credential fields look invalid — please review and try again."));
    // Qt's messages, the breadcrumbs, the crash log and the notice shown are searched together, so
    // a failure prints the line that gave the secret away.
    QStringList everything = captured + Breadcrumbs::snapshot() + crashes.messages();
    everything.append(told);
    for (const QString &line : everything) EXPECT_FALSE(line.contains(QStringLiteral("S3cr3t"))) << line.toStdString();
  }
  // Put back before the captured list goes out of scope. The test uses EXPECT throughout, since an
  // ASSERT would return before this line and leave the handler writing to a list that no longer
  // exists.
  qInstallMessageHandler(previous);
  sink = nullptr;
}

}  // namespace
}  // namespace tavro::settings_test
