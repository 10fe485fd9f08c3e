// The storefront contact and location page in the real shell against a loopback server: the numbers'
// check and their PIN-guarded save, the location's checks and what its save sends, and the two cards
// saving on their own without one's save throwing away the other's typing.
#include "tests/tavrolinde_mobile/screens/settings/commerce_settings_fixture.h"

#include "tavrolinde_mobile/src/net/storefront_location_client.h"
#include "tavrolinde_mobile/src/screens/settings/storefront_contact_screen.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_mobile/src/state/tenant_settings.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace tavro::settings_test {
namespace {

using test::LoopbackHttpGate;

// Builds the saved location in the shape the server answers with. The coordinates are parameters
// because some tests need a particular text form, such as 23.78, and because the same shape serves
// as the reply to a save: storedLocation(24.5, 91.25) answers the POST where both cards save at
// once.
Json storedLocation(double lat = 23.7461, double lng = 90.4) {
  return Json{{"location", {{"address", "House 12, Road 7"}, {"area", "Dhanmondi"}, {"city", "Dhaka"}, {"lat", lat}, {"lng", lng}}}};
}

const char *const kPage = "/home/settings/storefront-contact";

// Gives false when the PIN field does not appear in time. Callers assert on it because enterPin
// types into that field at once.
bool pinAsked(CommerceSettingsFixture &f) { return f.settleUntil([&] { return f.shown<QLineEdit>("contact-pin") != nullptr; }); }

// An empty reason leaves the reason field untouched, so the request can be checked both with a
// reason and without one. The PIN is fixed, and the hash expected in the body is computed from the
// same digits.
void enterPin(CommerceSettingsFixture &f, const QString &reason = QString()) {
  f.type("contact-pin", QStringLiteral("2468"));
  if (!reason.isEmpty()) f.type("contact-reason", reason);
  f.click("contact-pin-submit");
}

// Holds the requests received so far, so last() needs a wait for a non-empty list first. A request
// in the list only says that the server has it, not that the page has read the answer.
QList<test::LoopbackHttpRequest> patches(CommerceSettingsFixture &f) { return f.requestsTo("PATCH", "/api/tenants/me"); }

TEST(StorefrontContactRules, NumbersAndCoordinatesAreReadAsTheShopWritesThem) {
  // Empty and blank text pass because a number may be left out. Only the characters are checked,
  // not their order or count, so even "+-+ 1" passes.
  for (const char *good : {"", "   ", "+880 1711-000000", "01711000000", "+-+ 1"}) EXPECT_TRUE(storefrontPhoneValid(QString::fromLatin1(good))) << good;
  for (const char *bad : {"0171a", "(0171)", "01711.000", "call me"}) EXPECT_FALSE(storefrontPhoneValid(QString::fromLatin1(bad))) << bad;
  // The second argument is the limit on both sides of zero and belongs to the range: with 90, both
  // 90 and -90 are read while 91 is not. Spaces around the number are ignored.
  EXPECT_EQ(parseStorefrontCoord(QStringLiteral(" 90 "), 90), 90.0);
  EXPECT_EQ(parseStorefrontCoord(QStringLiteral("-90"), 90), -90.0);
  EXPECT_FALSE(parseStorefrontCoord(QStringLiteral("91"), 90));
  // This text and the lone hyphen below use only characters that the coordinate fields let
  // through, so the parser has to refuse them itself.
  EXPECT_FALSE(parseStorefrontCoord(QStringLiteral("1.2.3"), 90));
  EXPECT_FALSE(parseStorefrontCoord(QStringLiteral("-"), 90));
  EXPECT_FALSE(parseStorefrontCoord(QString(), 90));
  // A whole number keeps one decimal, which is why a latitude typed as 90 reads 90.0 after its
  // save.
  EXPECT_EQ(storefrontCoordText(90), QStringLiteral("90.0"));
  EXPECT_EQ(storefrontCoordText(90.4), QStringLiteral("90.4"));
  EXPECT_EQ(storefrontCoordText(23.78), QStringLiteral("23.78"));
  // A tiny value must come out as plain decimals. Written with an exponent, it would hold a letter
  // that the coordinate fields do not take.
  EXPECT_EQ(storefrontCoordText(-0.00001), QStringLiteral("-0.00001"));
}

TEST(StorefrontContactPage, ABadNumberIsShownAndKeepsSaveOffWhileSpacesAreNoChange) {
  CommerceSettingsFixture f({}, storedLocation());
  // The tenant has no stored numbers here, so both fields start out empty and blank text can be
  // compared with nothing stored.
  f.serveTenant(Json::object());
  f.openAndWait(kPage, "contact-save");
  // Three spaces are valid and count as the empty number already stored, so there is neither an
  // error nor a change to save.
  f.type("contact-phone", QStringLiteral("   "));
  EXPECT_EQ(f.shown("contact-phone-error"), nullptr);
  EXPECT_FALSE(f.enabled("contact-save"));
  // This text does differ from what is stored, so Save stays off because of the error alone.
  f.retype("contact-whatsapp", QStringLiteral("(0171) 1"));
  EXPECT_EQ(f.text("contact-whatsapp-error"), QStringLiteral("Only digits, spaces, + and - are allowed."));
  EXPECT_FALSE(f.enabled("contact-save"));
  f.retype("contact-whatsapp", QStringLiteral("+880 1711-000000"));
  EXPECT_EQ(f.shown("contact-whatsapp-error"), nullptr);
  EXPECT_TRUE(f.enabled("contact-save"));
  f.click("contact-save");
  ASSERT_TRUE(pinAsked(f));
  enterPin(f);
  ASSERT_TRUE(f.settleUntil([&] { return !patches(f).isEmpty(); }));
  const Json body = patches(f).last().bodyJson();
  // The whole body is compared, so an extra key would fail the test. The blank phone goes as null
  // and the other number as it was typed. The hash covers the user's id, a colon and the PIN, so
  // one PIN gives different hashes for different users. No reason was typed, so there is no reason
  // key.
  EXPECT_EQ(body, (Json{{"contact_phone", nullptr}, {"contact_whatsapp", "+880 1711-000000"},
                        {"manager_pin_hash", sha256Hex(QStringLiteral("usr_owner_1:2468")).toStdString()}, {"manager_user_id", "usr_owner_1"}}));
  // The server has the request; its answer reaches the page a little later.
  EXPECT_TRUE(f.settleUntil([&] { return f.snack() == QStringLiteral("Contact details saved"); })) << f.snack().toStdString();
  EXPECT_FALSE(f.enabled("contact-save"));
}

TEST(StorefrontContactPage, ClearingAStoredPhoneSendsNullWithTheReasonGivenAndACancelledPinSendsNothing) {
  {
    CommerceSettingsFixture f({}, storedLocation());
    f.openAndWait(kPage, "contact-save");
    // The number comes from the tenant the fixture serves by default. The test needs a stored one,
    // or clearing the field would change nothing.
    EXPECT_EQ(f.text("contact-phone"), QStringLiteral("01711000000"));
    f.retype("contact-phone", QString());
    f.click("contact-save");
    ASSERT_TRUE(pinAsked(f));
    f.click("manager-pin-cancel");
    // The dialog has to be gone before the wait for silence starts, otherwise that wait could pass
    // while the PIN was still being asked for.
    ASSERT_TRUE(f.settleUntil([&] { return f.shown("manager-pin-cancel") == nullptr; }));
    // Nothing can signal that a request was not sent, so this waits for one with a short limit and
    // expects the wait to run out.
    EXPECT_FALSE(f.settleUntil([&] { return !patches(f).isEmpty() || !f.snack().isEmpty(); }, 120)) << "a cancelled PIN saved";
    EXPECT_TRUE(patches(f).isEmpty());
    EXPECT_TRUE(f.snack().isEmpty());
    EXPECT_TRUE(f.enabled("contact-save"));
    // The edit outlived the cancelled PIN, so the second attempt starts from the same text without
    // typing it again.
    f.click("contact-save");
    ASSERT_TRUE(pinAsked(f));
    enterPin(f, QStringLiteral("website moved"));
    ASSERT_TRUE(f.settleUntil([&] { return !patches(f).isEmpty(); }));
    const Json body = patches(f).last().bodyJson();
    EXPECT_TRUE(body["contact_phone"].is_null());
    EXPECT_EQ(body["reason"], "website moved");
    // The save ends before the page and its container go: an answer read after them would resume a save
    // whose container is gone.
    EXPECT_TRUE(f.settleUntil([&] { return f.snack() == QStringLiteral("Contact details saved"); })) << f.snack().toStdString();
  }
}

TEST(StorefrontContactPage, OfflineTheSaveIsNotQueuedAndIsRecorded) {
  CommerceSettingsFixture f({}, storedLocation());
  // Only the PATCH is cut off. The page still loads its settings normally, and the connection is
  // lost at the save itself.
  f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), LoopbackHttpResponse::connectionReset());
  f.openAndWait(kPage, "contact-save");
  f.retype("contact-phone", QStringLiteral("01811000000"));
  f.click("contact-save");
  ASSERT_TRUE(pinAsked(f));
  // Cleared after the page has opened and just before the PIN is sent, so the crumbs read below
  // belong to the save.
  Breadcrumbs::clear();
  enterPin(f);
  ASSERT_TRUE(f.settleUntil([&] { return !f.snack().isEmpty(); }));
  EXPECT_EQ(f.snack(), QStringLiteral("You're offline — changing settings needs a connection. The change was NOT queued."));
  // The change is not kept for later, so the typed number has to stay in the field with Save on
  // for another try.
  EXPECT_EQ(f.text("contact-phone"), QStringLiteral("01811000000"));
  EXPECT_TRUE(f.enabled("contact-save"));
  ASSERT_FALSE(Breadcrumbs::snapshot().isEmpty());
  // Only the end of the crumb is compared, which leaves open whatever is recorded in front of it.
  EXPECT_TRUE(Breadcrumbs::snapshot().last().endsWith(QStringLiteral("settings.fail contact-save TenantSettingsOffline")));
  // The crumbs are joined so that the phone number is looked for in the whole trail, not just in
  // the last entry.
  EXPECT_FALSE(Breadcrumbs::snapshot().join(QLatin1Char('\n')).contains(QStringLiteral("01811000000")));
}

TEST(StorefrontContactPage, TheLocationsChecksFollowWhatIsTyped) {
  CommerceSettingsFixture f;
  f.openAndWait(kPage, "location-save");
  // An untouched empty form shows no errors; the required fields are only called for once
  // something has been typed.
  for (const char *error : {"location-address-error", "location-lat-error", "location-lng-error"}) EXPECT_EQ(f.shown(error), nullptr) << error;
  EXPECT_FALSE(f.enabled("location-save"));
  // The area is optional itself, but filling it in starts a location, and the address and both
  // coordinates are then required. One keystroke here raises errors on three other fields.
  f.type("location-area", QStringLiteral("Gulshan"));
  EXPECT_EQ(f.text("location-address-error"), QStringLiteral("Required to save the location."));
  EXPECT_EQ(f.text("location-lat-error"), QStringLiteral("Required"));
  EXPECT_EQ(f.text("location-lng-error"), QStringLiteral("Required"));
  f.retype("location-address", QStringLiteral("Road 11, Gulshan 2"));
  // Out of range and not a number share one message, and both ends of the range are accepted. An
  // empty error means that no message is expected.
  const struct {
    const char *lat;
    const char *error;
  } cases[] = {{"91", "Enter -90 … 90."}, {"1.2.3", "Enter -90 … 90."}, {"-90", ""}, {"90", ""}};
  // The order matters: the last case leaves 90 in the latitude field, and the save further down
  // sends it.
  for (const auto &c : cases) {
    f.retype("location-lat", QString::fromLatin1(c.lat));
    EXPECT_EQ(f.text("location-lat-error"), QString::fromUtf8(c.error)) << c.lat;
  }
  f.type("location-lng", QStringLiteral("9a0.4b"));  // only digits, points and hyphens are taken
  EXPECT_EQ(f.text("location-lng"), QStringLiteral("90.4"));
  // With the address and coordinates in place, emptying the optional area must not hold the save
  // back.
  f.retype("location-area", QString());
  EXPECT_TRUE(f.enabled("location-save"));
  EXPECT_EQ(f.saveAndWait("location-save"), QStringLiteral("Shop location saved."));
  // The empty area and city are left out of the body instead of going as empty strings, and the
  // coordinates go as numbers.
  EXPECT_EQ(f.lastPost(), (Json{{"location", {{"address", "Road 11, Gulshan 2"}, {"lat", 90.0}, {"lng", 90.4}}}}));
  // The field is written anew after the save, from 90 to 90.0. Since coordinates are compared as
  // text, the stored text must take the same form or Save would stay on.
  EXPECT_EQ(f.text("location-lat"), QStringLiteral("90.0"));
  EXPECT_FALSE(f.enabled("location-save"));
}

TEST(StorefrontContactPage, ALanguageSwitchedMidwayKeepsWhatIsTypedAndTellsItsErrorsAgain) {
  CommerceSettingsFixture f;
  f.openAndWait(kPage, "location-save");
  // Both cards are left with errors before the switch: a bracket in the phone number, a latitude
  // out of range, and a missing address and longitude. Each message must come back in the new
  // language.
  f.retype("contact-phone", QStringLiteral("(0171) 1"));
  f.type("location-area", QStringLiteral("Gulshan"));
  f.type("location-lat", QStringLiteral("91"));
  f.window.setLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  // The new language arrives a little after the locale is set, so one translated message is
  // awaited before the others are read.
  ASSERT_TRUE(f.settleUntil([&] { return f.text("location-lng-error") == QStringLiteral("আবশ্যক"); }));
  EXPECT_EQ(f.text("contact-phone"), QStringLiteral("(0171) 1"));
  EXPECT_EQ(f.text("contact-phone-error"), QStringLiteral("শুধু সংখ্যা, স্পেস, + এবং - ব্যবহার করা যাবে।"));
  EXPECT_EQ(f.text("location-area"), QStringLiteral("Gulshan"));
  EXPECT_EQ(f.text("location-address-error"), QStringLiteral("অবস্থান সংরক্ষণে ঠিকানা আবশ্যক।"));
  EXPECT_EQ(f.text("location-lat-error"), QStringLiteral("-90 … 90 এর মধ্যে দিন।"));
  EXPECT_FALSE(f.enabled("location-save"));
}

TEST(StorefrontContactPage, CoordinatesAreComparedAsTextSoATrailingZeroIsAChange) {
  CommerceSettingsFixture f({}, storedLocation(23.78, 90.4));
  f.openAndWait(kPage, "location-save");
  EXPECT_EQ(f.text("location-lng"), QStringLiteral("90.4"));
  EXPECT_FALSE(f.enabled("location-save"));
  // type adds to the field where retype replaces its text, so 90.4 becomes 90.40. The number is
  // the same but the text is not, and that turns Save on.
  f.type("location-lng", QStringLiteral("0"));
  EXPECT_TRUE(f.enabled("location-save"));
  EXPECT_EQ(f.saveAndWait("location-save"), QStringLiteral("Shop location saved."));
  // The text is read back into a number before it is sent, so the added zero does not reach the
  // server.
  EXPECT_EQ(f.lastPost()["location"]["lng"], 90.4);
}

TEST(StorefrontContactPage, AContactSaveKeepsTheLocationTypedAndNoSkeletonShows) {
  CommerceSettingsFixture f({}, storedLocation());
  f.openAndWait(kPage, "location-save");
  // Left unsaved on purpose: the contact save below reloads the tenant's settings, and that reload
  // must not put the stored city back.
  f.retype("location-city", QStringLiteral("Chattogram"));
  f.retype("contact-phone", QStringLiteral("01911000000"));
  // The reload after the save must find the new number. With the old one served, the contact card
  // would differ from the stored settings again.
  f.serveTenant(Json{{"contact_phone", "01911000000"}});
  // Taken before the save, so that a higher count later means the reload has been asked for.
  const int tenantGets = f.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"));
  f.click("contact-save");
  ASSERT_TRUE(pinAsked(f));
  enterPin(f);
  ASSERT_TRUE(f.settleUntil([&] { return f.snack() == QStringLiteral("Contact details saved"); }));
  // Gathered on each pass of the two waits below, because a skeleton that showed for a moment
  // would be gone by the time they end.
  bool skeleton = false;
  // This wait lasts until the reload's request arrives and the next one until its answer is read,
  // so together they watch the reload from start to end.
  f.settleUntil([&] {
    skeleton = skeleton || !f.shownNamed(QStringLiteral("storefront-contact-skeleton-")).isEmpty();
    return f.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/tenants/me")) > tenantGets;
  });
  // Until the reload's answer is in.
  EXPECT_TRUE(f.settleUntil([&] {
    skeleton = skeleton || !f.shownNamed(QStringLiteral("storefront-contact-skeleton-")).isEmpty();
    return !f.container.read(tenantSettingsProvider).isLoading();
  }));
  EXPECT_FALSE(skeleton);
  EXPECT_EQ(f.text("location-city"), QStringLiteral("Chattogram"));
  EXPECT_FALSE(f.enabled("contact-save"));
  EXPECT_EQ(f.saveAndWait("location-save"), QStringLiteral("Shop location saved."));
  EXPECT_EQ(f.lastPost()["location"]["city"], "Chattogram");
}

TEST(StorefrontContactPage, BothCardsSavingAtOnceBothLand) {
  CommerceSettingsFixture f({}, storedLocation());
  // Each answer has a gate of its own, so the test decides their order: the contact save starts
  // first but is answered last.
  const auto patchGate = LoopbackHttpGate::create();
  const auto postGate = LoopbackHttpGate::create();
  f.server.route(QStringLiteral("PATCH"), QStringLiteral("/api/tenants/me"), okData(Json::object()).heldBy(patchGate));
  f.server.route(QStringLiteral("POST"), QStringLiteral("/api/site-config"), okData(storedLocation(24.5, 91.25)).heldBy(postGate));
  f.openAndWait(kPage, "location-save");
  f.retype("contact-whatsapp", QStringLiteral("01611000000"));
  f.retype("location-lat", QStringLiteral("24.5"));
  f.retype("location-lng", QStringLiteral("91.25"));
  f.click("contact-save");
  ASSERT_TRUE(pinAsked(f));
  enterPin(f);
  // Sent while the contact save is still held, so the two requests really overlap.
  f.click("location-save");
  ASSERT_TRUE(f.settleUntil([&] { return !patches(f).isEmpty() && !f.posts().isEmpty(); }));
  // Each card locks its own fields while its save runs, so nothing typed in between can be lost to
  // the answer.
  EXPECT_FALSE(f.enabled("contact-whatsapp"));
  EXPECT_FALSE(f.enabled("location-lat"));
  EXPECT_FALSE(f.enabled("location-save"));
  postGate->release();
  ASSERT_TRUE(f.settleUntil([&] { return f.enabled("location-lat"); }));
  // The location's answer frees only its own card. A busy state shared by both would have unlocked
  // this field too early.
  EXPECT_FALSE(f.enabled("contact-whatsapp"));
  patchGate->release();
  ASSERT_TRUE(f.settleUntil([&] { return f.enabled("contact-whatsapp"); }));
  // Both saves are followed by a reload. The texts are compared only after those, since a reload
  // is what could still overwrite them.
  EXPECT_TRUE(f.settleUntil([&] {
    return !f.container.read(tenantSettingsProvider).isLoading() && !f.container.read(storefrontLocationProvider).isLoading();
  })) << "the reloads' answers are in";
  EXPECT_EQ(f.text("location-lng"), QStringLiteral("91.25"));
  EXPECT_EQ(f.text("contact-whatsapp"), QStringLiteral("01611000000"));
  EXPECT_FALSE(f.enabled("contact-save"));
  EXPECT_FALSE(f.enabled("location-save"));
}

// The address is one to two lines: a short one keeps one line, a long one wraps onto a second, and only past
// two lines does the field scroll. What is typed is what is sent, a line break kept.
TEST(StorefrontContactPage, TheAddressTakesOneToTwoLines) {
  CommerceSettingsFixture f({}, storedLocation());
  f.openAndWait(kPage, "location-save");
  // The same widget is measured throughout, so its heights can be compared with each other.
  auto *address = f.shown<QPlainTextEdit>("location-address");
  ASSERT_NE(address, nullptr) << "a field of lines, not a one-line input";
  EXPECT_EQ(address->toPlainText(), QStringLiteral("House 12, Road 7"));
  const int one = address->height();
  EXPECT_FALSE(address->verticalScrollBar()->isVisible());
  // A typed line break gives two lines whatever the font or the width of the window.
  f.retype("location-address", QStringLiteral("House 12, Road 7\nDhanmondi R/A"));
  const int two = address->height();
  EXPECT_GT(two, one);
  EXPECT_FALSE(address->verticalScrollBar()->isVisible());
  f.retype("location-address", QStringLiteral("House 12\nRoad 7\nDhanmondi R/A"));
  EXPECT_EQ(address->height(), two) << "never taller than two lines";
  EXPECT_TRUE(address->verticalScrollBar()->isVisible());
  EXPECT_EQ(f.saveAndWait("location-save"), QStringLiteral("Shop location saved."));
  // The line that needed scrolling is sent as well: the limit of two lines concerns the height,
  // not the text.
  EXPECT_EQ(f.lastPost()["location"]["address"], "House 12\nRoad 7\nDhanmondi R/A");
}

TEST(StorefrontContactPage, ACashierIsRefusedAndAFailedLoadOffersRetry) {
  {
    SettingsSetup setup;
    setup.user = SettingsUser{QStringLiteral("cashier")};
    CommerceSettingsFixture f(setup);
    // The refusal depends on the role, so it is looked for right after opening, with no wait for a
    // field of the form.
    f.openPage(kPage);
    ASSERT_NE(f.shown<EmptyState>("storefront-contact-not-allowed"), nullptr);
  }
  CommerceSettingsFixture f;
  // A server error on the tenant's settings alone is enough to replace the whole page, location
  // included, with the error state.
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), errorCode(500, "internal"));
  f.openAndWait(kPage, "storefront-contact-error");
  auto *error = f.shown<EmptyState>("storefront-contact-error");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->setup().message, QStringLiteral("Loading the contact and location settings needs an internet connection."));
  // Retry shows the skeleton for as long as the reload runs, not the error it is answering.
  const auto gate = LoopbackHttpGate::create();
  // The new route is set before the click so that the retry meets it, and the gate keeps the
  // reload running long enough to see the skeleton.
  f.server.route(QStringLiteral("GET"), QStringLiteral("/api/tenants/me"), okData(Json{{"contact_phone", "01711000000"}}).heldBy(gate));
  f.click("storefront-contact-retry");
  ASSERT_TRUE(f.settleUntil([&] { return !f.shownNamed(QStringLiteral("storefront-contact-skeleton-")).isEmpty(); }));
  EXPECT_EQ(f.shown("storefront-contact-error"), nullptr);
  gate->release();
  ASSERT_TRUE(f.settleUntil([&] { return f.shown("contact-save") != nullptr; }));
  EXPECT_TRUE(f.shownNamed(QStringLiteral("storefront-contact-skeleton-")).isEmpty());
  EXPECT_EQ(f.text("contact-phone"), QStringLiteral("01711000000"));
}

}  // namespace
}  // namespace tavro::settings_test
