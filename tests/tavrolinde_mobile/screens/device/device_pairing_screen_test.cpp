// The pairing screen driven as a shop's staff would: typing a token, choosing a kind, scanning a pairing QR
// typed in by the wedge scanner, and registering against a loopback server, with the device credentials
// landing in a real encrypted store.
#include "tavrolinde_mobile/src/screens/device/device_pairing_screen_p.h"

#include "tavrolinde_mobile/src/hardware/device_fingerprint.h"
#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/device/pairing/device_type_selector_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_screen_parts_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_success_view_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_token_field_p.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/app_info.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/sync/device_binding.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_shared/widgets/controls_test_support.h"
#include "tests/support/find_named.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace tavro::test::api_client_support {
namespace device_pairing_screen_test {

using Response = LoopbackHttpResponse;
using controls_test::ModalWindow;

// The scanned codes below spell this token out in their raw JSON, so both must change together.
const QString kToken = QStringLiteral("PAIR-AB12-CD34-EF56-7890");

// Stands behind activeWorkspaceProvider through the override in build(). Its value lives in the
// container, so a rebuilt container starts without a workspace again.
const StateProvider<std::optional<Workspace>> pairingScreenWorkspace{
    QStringLiteral("pairingScreenWorkspace"), [](Ref &) -> std::optional<Workspace> { return std::nullopt; }};

// The slug decides the keys the credentials are stored under. The kind stays desktop_pos even for
// the test that registers a web_pos, so no expectation about the chosen kind may rest on this
// answer.
const char *kRegistered =
    R"({"ok":true,"data":{"token":"dev.jwt.1","slug":"rahim-pharmacy","device":{"id":"dev_42","kind":"desktop_pos"}}})";

// A test may call build() again for another origin, version or store, then activate() a workspace,
// then open() the screen. That order matters: build() deletes the screen and drops the workspace
// with the old container.
class DevicePairingScreenTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    // The base goes first, as build() hands its store, clock and timers to the container.
    ApiClientFixture::SetUp();
    build();
  }
  void TearDown() override {
    // The screen refers to the container, so it is deleted while that member still exists. The
    // wait after it runs to its limit, since its predicate is never true.
    delete screen_.data();
    processEventsUntil([] { return false; }, 50);
  }

  // `defaultOrigin`: the build's API origin; `version`: what the package says of itself.
  void build(const QString &defaultOrigin = apiOrigin(), const QString &version = QStringLiteral("1.0.11"),
             std::shared_ptr<SecureStore> secure = nullptr) {
    delete screen_.data();
    // Released before the new one is made, so two containers do not share the fixture's store and
    // timers at the same time.
    container.reset();
    // Captured by value below, because the provider's function runs after build() has returned.
    const AppInfo info{version, QStringLiteral("7")};
    // A null `secure` falls back to the fixture's store. The clock and timers are the fixture's
    // too, which is what lets a test move time on with timers.advance() instead of waiting.
    container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(secureStoreProvider, secure ? secure : store),
        overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
        overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
        overrideWithValue(defaultApiOriginProvider, defaultOrigin),
        overrideWith(activeWorkspaceProvider, [](Ref &ref) { return ref.watch(pairingScreenWorkspace); }),
        appInfoProvider.overriddenWith([info](Ref) -> QCoro::Task<AppInfo> { co_return info; }),
    });
  }
  void activate(const QString &slug, const QString &name) {
    Workspace workspace;
    workspace.slug = slug;
    workspace.name = name;
    // The default origin is the build's API address unless a test asks otherwise, so this URL is
    // what leads the registration to the loopback server.
    workspace.workerUrl = server.origin();
    container->set(pairingScreenWorkspace, std::optional<Workspace>(workspace));
  }
  // Opens without a router; the test about leaving makes its own screen to pass one. The width of
  // 1200 lies in the desktop range. An earlier screen is not deleted here, so a test that opens
  // again deletes the old one first.
  DevicePairingScreen *open(int width = 1200) {
    screen_ = new DevicePairingScreen(*container, nullptr, window.window());
    screen_->resize(width, 800);
    screen_->show();
    QCoreApplication::processEvents();
    return screen_;
  }

  template <class W>
  W *find(const QString &name) const {
    // Searches the whole host window, so the scan page is found as well. Two live screens would
    // offer two widgets of the same name, which is why the loops below delete theirs at the end of
    // each round.
    return test::findNamed<W>(window.window(), name);
  }
  bool shown(const QString &name) const {
    QWidget *widget = find<QWidget>(name);
    // A null result and a widget under a hidden parent both give false, so a test that needs to
    // tell them apart calls find() itself.
    return widget && widget->isVisibleTo(window.window());
  }
  QLineEdit *token() const { return find<QLineEdit>(QStringLiteral("pair-token-field")); }
  QLineEdit *name() const { return find<QLineEdit>(QStringLiteral("pair-name-field")); }
  QPushButton *button(const char *key) const { return find<QPushButton>(QString::fromLatin1(key)); }
  // Gives an empty string while the box is hidden, so isEmpty() reads as "no error shown". The
  // text is taken from the last label in the box; a label added after it would be returned in its
  // place.
  QString errorText() const {
    if (!shown(QStringLiteral("pair-error"))) return {};
    return find<QWidget>(QStringLiteral("pair-error"))->findChildren<QLabel *>().last()->text();
  }
  // The recovery button shown under the error box, or none.
  QString recoveryKey() const {
    // Returns the first of the three keys that shows. With none, the null string returned compares
    // equal to the "" that the refusal table uses for "no button".
    for (const char *key : {"pair-error-check-token", "pair-error-enter-another", "pair-error-retry"}) {
      if (shown(QString::fromLatin1(key))) return QString::fromLatin1(key);
    }
    return {};
  }
  void typeToken(const QString &text) {
    token()->setFocus();
    // Selecting first makes the keys replace an earlier token, so the same screen can be used for
    // one attempt after another.
    token()->selectAll();
    QTest::keyClicks(token(), text);
  }
  void pressPair() {
    QPushButton *pair = button("pair-paste-submit");
    ASSERT_NE(pair, nullptr);
    // A click on a disabled button is ignored, so a form that is not ready is reported here and
    // not as a missing request later.
    ASSERT_TRUE(pair->isEnabled());
    pair->click();
  }
  // Meant for use right after a press, when isRegistering() is already true; the wait therefore
  // cannot end before the registration has begun. If the screen is destroyed, the predicate stays
  // false and the wait runs out.
  bool settled() {
    return processEventsUntil([&] { return screen_ && !screen_->isRegistering(); });
  }
  // Opens the scan page and types `code` as the wedge scanner does: the keys in one burst, then Enter.
  void scan(const QString &code) {
    button("pair-scan-button")->click();
    QWidget *page = nullptr;
    // The pointer is assigned inside the predicate, so the page found by the last poll is the one
    // the keys go to.
    ASSERT_TRUE(processEventsUntil([&] { return (page = find<QWidget>(QStringLiteral("desktop-scan-page"))) != nullptr; }));
    for (const QChar c : code) {
      // The code is the capital's, as Qt numbers its letter keys, while the text keeps the
      // character as written. A lower-case token in a code therefore arrives in lower case.
      QKeyEvent press(QEvent::KeyPress, Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
      QApplication::sendEvent(page, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
      QApplication::sendEvent(page, &release);
    }
    // The Return key ends the burst; until it comes the scan page has characters but no finished
    // code.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(page, &enter);
    ASSERT_TRUE(processEventsUntil([&] {
      // Pending deletions are delivered by hand, since the nested event loop may leave them queued
      // and the page would then still be found.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return !find<QWidget>(QStringLiteral("desktop-scan-page"));
    }));
    // Gives the screen time to take the code once the page is gone, so callers can check the
    // review or the error at once.
    processEventsUntil([] { return false; }, 20);
  }
  void chooseQrMethod() { button("pair-method-qr")->click(); }

  // Declared before the container and so destroyed after it. The screen depends on both and is
  // deleted earlier, in TearDown.
  ModalWindow window{1300, 900};
  std::unique_ptr<ProviderContainer> container;
  QPointer<DevicePairingScreen> screen_;
};

// The language is set on the window's tokens before the screen opens, so this covers the first
// build of the texts and not a switch.
TEST_F(DevicePairingScreenTest, OpensTheManualFormWithTheDesktopKindAndItsName) {
  for (const bool bengali : {false, true}) {
    window.tokens().setBengali(bengali);
    open();
    EXPECT_EQ(screen_->method(), PairMethod::manual) << "the desktop has no camera";
    EXPECT_EQ(screen_->kind(), QStringLiteral("desktop_pos"));
    EXPECT_TRUE(shown(QStringLiteral("pair-panel-manual")));
    EXPECT_FALSE(shown(QStringLiteral("pair-panel-qr")));
    EXPECT_EQ(name()->text(), bengali ? QStringLiteral("Windows ডেস্কটপ POS") : QStringLiteral("Windows Desktop POS"));
    EXPECT_EQ(screen_->entrance()->duration(), 420);
    // open() does not remove an earlier screen, and the next round's lookups by name must not meet
    // this one.
    delete screen_.data();
  }
}

// The name has three states here: a default that changes with the kind, a text edited by hand that
// is left alone, and a blank one that stays blank in the field but is sent as the default.
TEST_F(DevicePairingScreenTest, TheNameFollowsTheKindUntilTypedAndABlankNameSendsTheDefault) {
  activate(QStringLiteral("rahim-pharmacy"), QStringLiteral("Rahim Pharmacy"));
  open();
  find<QAbstractButton>(QStringLiteral("pair-kind-tablet_pos"))->click();
  EXPECT_EQ(name()->text(), QStringLiteral("Windows Tablet POS"));
  // End and Backspace take off the last letter, "Windows Tablet POS" to "Windows Tablet PO". That
  // single edit is enough to stop the name from following the kind.
  QTest::keyClick(name(), Qt::Key_End);
  QTest::keyClick(name(), Qt::Key_Backspace);
  find<QAbstractButton>(QStringLiteral("pair-kind-web_pos"))->click();
  EXPECT_EQ(name()->text(), QStringLiteral("Windows Tablet PO")) << "one keystroke keeps the name";
  name()->selectAll();
  QTest::keyClicks(name(), "   ");
  // Typed in small letters with spaces around it; the request below must carry it trimmed and in
  // capitals.
  typeToken(QStringLiteral("  pair-ab12-cd34-ef56-7890  "));
  EXPECT_EQ(name()->text(), QStringLiteral("   ")) << "a name cleared by hand is not refilled";

  // Queued before the press, so that the loopback server has its answer when the request comes.
  server.enqueue("POST", "/api/devices/register", Response::json(200, kRegistered));
  pressPair();
  // These three checks run before the event loop turns again, so the busy state has to be set
  // within the click itself.
  EXPECT_TRUE(screen_->isRegistering());
  EXPECT_TRUE(shown(QStringLiteral("pair-registering-note")));
  EXPECT_FALSE(token()->isEnabled());
  ASSERT_TRUE(settled());
  ASSERT_EQ(server.requestCount(), 1);
  const Json body = server.request(0).bodyJson();
  // The fingerprint is not a fixed value: the registration leaves it in the store, and the body
  // must carry that same one.
  const QString fingerprint = *stored(QString::fromLatin1(DeviceFingerprint::kStoreKey));
  Json expected = Json::object();
  expected["device_token"] = "PAIR-AB12-CD34-EF56-7890";
  expected["fingerprint"] = fingerprint.toStdString();
  // The blank field is replaced by the default of the kind chosen last, web_pos, and not by the
  // tablet name it held before.
  expected["device_name"] = "Windows Web POS";
  expected["kind"] = "web_pos";
  expected["os"] = "windows";
  expected["app_version"] = "1.0.11";
  // Comparing the whole text of the body also catches additions: a branch_id, for one, must be
  // absent when no code supplied it.
  EXPECT_EQ(body.dump(), expected.dump());
  EXPECT_TRUE(server.request(0).header("Authorization").isEmpty());

  // Both credentials lie under keys made from the slug, so several workspaces can be paired on one
  // device without overwriting each other.
  EXPECT_EQ(stored(deviceJwtStorageKey(QStringLiteral("rahim-pharmacy"))), std::optional<QString>(QStringLiteral("dev.jwt.1")));
  EXPECT_EQ(stored(deviceIdStorageKey(QStringLiteral("rahim-pharmacy"))), std::optional<QString>(QStringLiteral("dev_42")));
  EXPECT_EQ(container->read(deviceBindingStatusesProvider).value(QStringLiteral("rahim-pharmacy")), DeviceBindingStatus::active);
  ASSERT_TRUE(shown(QStringLiteral("pair-success")));
  EXPECT_EQ(find<QLabel>(QStringLiteral("pair-success-line"))->text(),
            QStringLiteral("Windows Web POS is now connected to Rahim Pharmacy."));

  // Another device: the form again, the token gone, the name kept.
  button("pair-success-another")->click();
  // The success view may need some turns of the event loop to go, so the form is checked after it
  // has gone.
  processEventsUntil([&] { return !shown(QStringLiteral("pair-success")); });
  EXPECT_TRUE(shown(QStringLiteral("pair-panel-manual")));
  EXPECT_TRUE(token()->text().isEmpty());
  // The field still holds the three spaces that were typed; the default was put into the request
  // and not written back.
  EXPECT_EQ(name()->text(), QStringLiteral("   "));
}

TEST_F(DevicePairingScreenTest, UnknownVersionAndStoredStatusGoAway) {
  // "unknown" is what the package reports when it has no version. The field is then left out of
  // the body instead of being sent with that word.
  build(apiOrigin(), QStringLiteral("unknown"));
  // An earlier pairing was revoked and that was saved. The write is awaited before the screen
  // opens, so the mark is surely there when the new registration succeeds.
  awaitTask(store->write(deviceBindingStatusStorageKey(QStringLiteral("rahim-pharmacy")), QStringLiteral("revoked")));
  activate(QStringLiteral("rahim-pharmacy"), QStringLiteral("Rahim Pharmacy"));
  open();
  typeToken(kToken);
  server.enqueue("POST", "/api/devices/register", Response::json(200, kRegistered));
  pressPair();
  ASSERT_TRUE(settled());
  EXPECT_FALSE(server.request(0).bodyJson().contains("app_version"));
  // The stored key must be gone altogether, not overwritten with another status.
  EXPECT_FALSE(stored(deviceBindingStatusStorageKey(QStringLiteral("rahim-pharmacy"))));
}

// activate() is not called, so the slug has to come from the form.
TEST_F(DevicePairingScreenTest, WithoutAWorkspaceTheSlugIsAskedForAndChecked) {
  open();
  EXPECT_TRUE(shown(QStringLiteral("pair-slug-hint")));
  EXPECT_TRUE(shown(QStringLiteral("pair-slug-field")));
  EXPECT_NE(find<QWidget>(QStringLiteral("pair-info-panel")), nullptr) << "the wide layout shows the panel";
  EXPECT_FALSE(button("pair-paste-submit")->isEnabled());
  // Token and slug are both missing here and the hint names the token; once a token is typed
  // below, the same label asks for the slug.
  EXPECT_EQ(find<QLabel>(QStringLiteral("pair-primary-hint"))->text(), QStringLiteral("Enter and verify a pairing token first."));
  typeToken(kToken);
  QLineEdit *slug = find<QLineEdit>(QStringLiteral("pair-slug-field"));
  // One example for each rule: empty, a hyphen at the start, an underscore, and a space inside.
  for (const char *bad : {"", "-corner", "corner_shop", "a b"}) {
    // The same screen and token serve all four, so the slug is the one thing that can keep the
    // button disabled.
    slug->setText(QString::fromLatin1(bad));
    EXPECT_FALSE(button("pair-paste-submit")->isEnabled()) << bad;
    EXPECT_EQ(find<QLabel>(QStringLiteral("pair-primary-hint"))->text(), QStringLiteral("Enter your workspace slug.")) << bad;
  }
  // Enter in the token field is a second way to submit. It must obey the same readiness check as
  // the button, or a bad slug could be sent.
  QTest::keyClick(token(), Qt::Key_Return);
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_TRUE(errorText().isEmpty()) << "Enter does nothing while the form is not ready";
  // Spaces around the slug and capital letters are accepted, unlike the inner space of "a b"
  // refused above.
  slug->setText(QStringLiteral(" Corner-Shop "));
  EXPECT_TRUE(button("pair-paste-submit")->isEnabled());
  EXPECT_FALSE(shown(QStringLiteral("pair-primary-hint")));
  // The identity card follows the typed slug.
  EXPECT_EQ(find<QLabel>(QStringLiteral("pair-workspace-avatar"))->text(), QStringLiteral("C"));
}

// Three sources meet here: the code gives the token, kind and branch, the active workspace is
// rahim-pharmacy, and the server answers with corner-shop. The server's slug must win when the
// credentials are stored.
TEST_F(DevicePairingScreenTest, AScannedCodeIsReviewedAndRegistersUnderTheServersSlug) {
  activate(QStringLiteral("rahim-pharmacy"), QStringLiteral("Rahim Pharmacy"));
  open();
  chooseQrMethod();
  ASSERT_TRUE(shown(QStringLiteral("pair-panel-qr")));
  EXPECT_EQ(find<QLabel>(QStringLiteral("pair-scanner-line"))->text(), QStringLiteral("Uses your connected USB / keyboard scanner"));
  // Carries a branch in "b" but neither a slug nor a server URL, so the review takes its workspace
  // from the active one.
  scan(QStringLiteral(R"({"v":1,"t":"PAIR-AB12-CD34-EF56-7890","k":"mobile_pos","b":"br_9"})"));
  ASSERT_TRUE(screen_->isReviewing());
  EXPECT_TRUE(shown(QStringLiteral("pair-review")));
  EXPECT_EQ(screen_->kind(), QStringLiteral("mobile_pos"));
  // Nobody typed a name, so it follows the kind that came with the code.
  EXPECT_EQ(name()->text(), QStringLiteral("Windows Mobile POS"));
  QStringList rows;
  for (QLabel *label : find<QWidget>(QStringLiteral("pair-review-rows"))->findChildren<QLabel *>()) rows << label->text();
  // The labels alternate between caption and value, so the eight texts are four rows in their
  // order on the page.
  EXPECT_EQ(rows, (QStringList{QStringLiteral("Workspace"), QStringLiteral("Rahim Pharmacy"), QStringLiteral("Branch"),
                               QStringLiteral("br_9"), QStringLiteral("Device type"), QStringLiteral("Mobile POS"),
                               QStringLiteral("Platform"), QStringLiteral("Windows")}));
  // The token fixes the kind: one card that ignores taps.
  auto *locked = find<DeviceTypeSelector>(QStringLiteral("pair-kind-selector-locked"));
  ASSERT_NE(locked, nullptr);
  ASSERT_EQ(locked->cards().size(), 1);
  // The selector shows the token's kind but must not change it, since the server refuses a kind
  // that does not match the token.
  QTest::mouseClick(locked->cards().first(), Qt::LeftButton);
  EXPECT_EQ(screen_->kind(), QStringLiteral("mobile_pos"));

  server.enqueue("POST", "/api/devices/register",
                 Response::json(200, R"({"ok":true,"data":{"token":"dev.jwt.2","slug":"corner-shop","device":{"id":"dev_9","branch_id":"br_9"}}})"));
  button("pair-confirm")->click();
  ASSERT_TRUE(settled());
  // The branch reaches the request from the scanned code alone; there is no field for it in the
  // form.
  EXPECT_EQ(server.request(0).bodyJson()["branch_id"], "br_9");
  EXPECT_EQ(server.request(0).bodyJson()["kind"], "mobile_pos");
  EXPECT_EQ(stored(deviceJwtStorageKey(QStringLiteral("corner-shop"))), std::optional<QString>(QStringLiteral("dev.jwt.2")));
  // Nothing may be stored under the active workspace's slug, or that workspace would appear to
  // hold a device token issued for another.
  EXPECT_FALSE(stored(deviceJwtStorageKey(QStringLiteral("rahim-pharmacy"))));
  // Another workspace is active, and the code named none: the stored slug names it.
  EXPECT_EQ(find<QLabel>(QStringLiteral("pair-success-line"))->text(), QStringLiteral("Windows Mobile POS is now connected to corner-shop."));
}

TEST_F(DevicePairingScreenTest, CodesThatCannotPairAreRefusedWithTheirText) {
  // A real second server on its own port, so its origin differs from the first. Its request count
  // at the end shows that a refused code does not lead to a call to the address it names.
  LoopbackHttpServer elsewhere;
  ASSERT_TRUE(elsewhere.isListening());
  const std::string t = kToken.toStdString();
  // `workspace` tells whether one is active, which changes the outcome: a code without a URL can
  // be used with a workspace and is refused without one.
  struct Case {
    bool workspace;
    std::string code;
    const char *text;
  };
  // The cases differ from a usable code in one point each, apart from the plain "hello". The
  // small-letter token is refused here although the same text is accepted when typed, so the
  // tidying belongs to the typed field and not to the code.
  const std::vector<Case> cases{
      {true, "hello", "That's not a valid pairing QR."},
      {true, R"({"v":2,"t":")" + t + R"(","k":"web_pos"})", "This QR version is not supported — update the app."},
      {true, R"({"v":1,"t":")" + t + R"(","k":"fridge"})", "Unknown device kind in the QR."},
      {true, R"({"v":1,"t":"pair-ab12-cd34-ef56-7890","k":"web_pos"})", "Pairing token format is wrong (PAIR-XXXX-XXXX-XXXX-XXXX)."},
      {true, R"({"v":1,"k":"web_pos"})", "The QR is missing required fields."},
      {false, R"({"v":1,"t":")" + t + R"(","k":"web_pos"})", "QR has no worker URL and no workspace is active."},
      // A server other than this build's or the workspace's is refused as no pairing code at all.
      {true, R"({"v":1,"t":")" + t + R"(","k":"web_pos","u":")" + elsewhere.origin().toStdString() + R"("})",
       "That's not a valid pairing QR."},
      {false, R"({"v":1,"t":")" + t + R"(","k":"web_pos","u":"https://api.tavrolinde.com.evil.example"})",
       "That's not a valid pairing QR."},
  };
  for (const Case &c : cases) {
    // The container is shared by all rounds, so the workspace of the round before has to be
    // cleared first.
    container->set(pairingScreenWorkspace, std::optional<Workspace>());
    if (c.workspace) activate(QStringLiteral("rahim-pharmacy"), QStringLiteral("Rahim Pharmacy"));
    open();
    chooseQrMethod();
    scan(QString::fromStdString(c.code));
    EXPECT_FALSE(screen_->isReviewing()) << c.code;
    EXPECT_EQ(errorText(), QString::fromUtf8(c.text)) << c.code;
    // These errors are found on the device before anything is sent, and the recovery buttons
    // belong to refused registrations.
    EXPECT_TRUE(recoveryKey().isEmpty()) << c.code;
    delete screen_.data();
  }
  // No code got as far as a registration, neither at the named server nor at the workspace's own.
  EXPECT_EQ(elsewhere.requestCount(), 0);
  EXPECT_EQ(server.requestCount(), 0);

  // "Use manual token" only switches the method; choosing a method in the selector clears the box.
  open();
  chooseQrMethod();
  scan(QStringLiteral("hello"));
  // The box must survive this change of method, so the reason for the refusal stays readable
  // beside the manual form.
  button("pair-use-manual")->click();
  EXPECT_EQ(screen_->method(), PairMethod::manual);
  EXPECT_EQ(errorText(), QStringLiteral("That's not a valid pairing QR."));
  // The method is manual already; the press in the selector clears the error all the same.
  button("pair-method-manual")->click();
  EXPECT_TRUE(errorText().isEmpty());
}

// A registration can succeed at the server and still leave nothing on the device, because the
// storage keys need a slug and none of the three sources gives one: no active workspace, none in
// the code, none in the answer.
TEST_F(DevicePairingScreenTest, ACodeForTheBuildsOriginWithNoSlugAnywhereRegistersButStoresNothing) {
  // The build's own origin becomes the loopback server, so the "u" of the code matches it and the
  // code is accepted without a workspace.
  build(server.origin());
  open();
  chooseQrMethod();
  scan(QStringLiteral(R"({"v":1,"t":"PAIR-AB12-CD34-EF56-7890","k":"desktop_pos","u":")") + server.origin() +
       QStringLiteral(R"("})"));
  ASSERT_TRUE(screen_->isReviewing());
  QStringList rows;
  for (QLabel *label : find<QWidget>(QStringLiteral("pair-review-rows"))->findChildren<QLabel *>()) rows << label->text();
  // The first two labels are the workspace row; with no slug to show, its value reads "Unknown".
  EXPECT_EQ(rows.mid(0, 2), (QStringList{QStringLiteral("Workspace"), QStringLiteral("Unknown")}));
  // The answer has a token and a device id but no slug, so it counts as a success that cannot be
  // filed.
  server.enqueue("POST", "/api/devices/register", Response::json(200, R"({"ok":true,"data":{"token":"dev.jwt","device":{"id":"d1"}}})"));
  button("pair-confirm")->click();
  ASSERT_TRUE(settled());
  EXPECT_EQ(server.requestCount(), 1);
  EXPECT_EQ(errorText(), QStringLiteral("Device registered but could not be saved locally (workspace unknown). Scan a QR that "
                                        "includes the workspace."));
  // No retry is offered: the server has already accepted this token once.
  EXPECT_TRUE(recoveryKey().isEmpty());
  EXPECT_FALSE(shown(QStringLiteral("pair-success")));
  EXPECT_TRUE(container->read(deviceBindingStatusesProvider).isEmpty());
}

// The table runs in both languages. The status is 400 throughout, so the text and the button must
// be chosen by the error code in the body.
TEST_F(DevicePairingScreenTest, EachRefusalHasItsTextAndItsWayOn) {
  struct Case {
    const char *answer;
    const char *en;
    const char *bn;
    const char *recovery;
  };
  // The last two rows share a code the screen has no text for. With a message in the answer that
  // message is shown; with the bare string, the code itself is.
  const std::vector<Case> cases{
      {R"({"error":"pair_token_invalid"})", "We couldn't verify this token.", "পেয়ারিং টোকেন স্বীকৃত নয়।", "pair-error-check-token"},
      {R"({"error":"pair_token_used"})", "This token was already used — generate a new one in admin.",
       "এই টোকেনটি ইতিমধ্যে ব্যবহার করা হয়েছে — অ্যাডমিনে নতুন একটি তৈরি করুন।", "pair-error-enter-another"},
      {R"({"error":"pair_token_expired"})", "This pairing token has expired — generate a new one in admin.",
       "পেয়ারিং টোকেনের মেয়াদ শেষ — অ্যাডমিনে নতুন একটি তৈরি করুন।", "pair-error-enter-another"},
      {R"({"error":"pair_token_kind_mismatch"})", "Device type doesn't match the token.", "ডিভাইস ধরন টোকেনের সাথে মেলে না।", ""},
      {R"({"error":"pair_token_branch_invalid"})", "The branch for this token was deleted — generate a new token in admin.",
       "এই টোকেনের শাখাটি মুছে ফেলা হয়েছে — অ্যাডমিনে নতুন একটি টোকেন তৈরি করুন।", "pair-error-enter-another"},
      {R"({"error":"tenant_suspended"})", "Workspace is suspended — contact support to reactivate.",
       "ওয়ার্কস্পেস সাসপেন্ড করা হয়েছে — পুনরায় সক্রিয় করতে সাপোর্টে যোগাযোগ করুন।", ""},
      {R"({"error":"db_unavailable"})", "Pairing could not be completed — the service is unavailable.",
       "সার্ভার সাময়িকভাবে অনুপলব্ধ — আবার চেষ্টা করুন।", "pair-error-retry"},
      {R"({"error":{"code":"quota_full","message":"Too many devices"}})", "Pairing failed: Too many devices",
       "পেয়ারিং ব্যর্থ: Too many devices", ""},
      {R"({"error":"quota_full"})", "Pairing failed: quota_full", "পেয়ারিং ব্যর্থ: quota_full", ""},
  };
  for (const bool bengali : {false, true}) {
    window.tokens().setBengali(bengali);
    activate(QStringLiteral("rahim-pharmacy"), QStringLiteral("Rahim Pharmacy"));
    open();
    // One screen takes all the refusals in turn, so each answer must replace the text and button
    // left by the one before.
    for (const Case &c : cases) {
      typeToken(kToken);
      server.enqueue("POST", "/api/devices/register", Response::json(400, c.answer));
      pressPair();
      ASSERT_TRUE(settled());
      EXPECT_EQ(errorText(), QString::fromUtf8(bengali ? c.bn : c.en)) << c.answer;
      // An empty string stands for no button at all, as with a kind mismatch, where sending the
      // same thing again would not help.
      EXPECT_EQ(recoveryKey(), QString::fromLatin1(c.recovery)) << c.answer;
      EXPECT_EQ(token()->text(), kToken) << "a refusal keeps the inputs";
    }
    delete screen_.data();
  }
}

// The buttons differ in what they keep: checking the token clears the error and leaves the text,
// while entering another throws away the token and the review with it.
TEST_F(DevicePairingScreenTest, RecoveryButtonsCheckTheTokenOrStartAgain) {
  activate(QStringLiteral("rahim-pharmacy"), QStringLiteral("Rahim Pharmacy"));
  open();
  typeToken(kToken);
  server.enqueue("POST", "/api/devices/register", Response::json(400, R"({"error":"pair_token_invalid"})"));
  pressPair();
  ASSERT_TRUE(settled());
  button("pair-error-check-token")->click();
  EXPECT_TRUE(errorText().isEmpty());
  // The token stays, so that a typing mistake can be corrected without entering it all again.
  EXPECT_EQ(token()->text(), kToken);

  // A used token met in the review of a scanned code: back to an empty, focused manual field.
  chooseQrMethod();
  scan(QStringLiteral(R"({"v":1,"t":"PAIR-AB12-CD34-EF56-7890","k":"desktop_pos"})"));
  ASSERT_TRUE(screen_->isReviewing());
  // The code comes inside an object and with status 409 here, and must lead to the same button as
  // the plain string with 400.
  server.enqueue("POST", "/api/devices/register", Response::json(409, R"({"error":{"code":"pair_token_used"}})"));
  button("pair-confirm")->click();
  ASSERT_TRUE(settled());
  EXPECT_TRUE(screen_->isReviewing()) << "a refusal keeps the review";
  button("pair-error-enter-another")->click();
  EXPECT_FALSE(screen_->isReviewing());
  // The QR method was chosen before the scan, so the button has to change the method as well as
  // close the review.
  EXPECT_EQ(screen_->method(), PairMethod::manual);
  EXPECT_TRUE(token()->text().isEmpty());
  // With the focus in the empty field the next token can be typed at once.
  EXPECT_TRUE(token()->hasFocus());
  EXPECT_TRUE(errorText().isEmpty());
}

// The server takes the first request and does not answer it, so the time limit ends the attempt.
// The retry is a new request built from the fields as they are at that moment.
TEST_F(DevicePairingScreenTest, ATimeOutOffersRetryWhichSendsTheNameAsTypedNow) {
  activate(QStringLiteral("rahim-pharmacy"), QStringLiteral("Rahim Pharmacy"));
  open();
  chooseQrMethod();
  scan(QStringLiteral(R"({"v":1,"t":"PAIR-AB12-CD34-EF56-7890","k":"desktop_pos","s":"rahim-pharmacy"})"));
  ASSERT_TRUE(screen_->isReviewing());
  server.enqueue("POST", "/api/devices/register", Response::stalled());
  button("pair-confirm")->click();
  // The request must have arrived before time is moved on, so that its time limit is surely
  // running when the timers advance.
  ASSERT_TRUE(server.waitForRequests(1));
  EXPECT_FALSE(button("pair-confirm")->isEnabled());
  EXPECT_EQ(button("pair-confirm")->text(), QStringLiteral("Pairing securely…"));
  // While the request is out, neither a second confirm nor the back button can be pressed.
  EXPECT_FALSE(button("pair-back")->isEnabled());
  // Eight seconds on the fixture's timers reach the request's time limit without any real waiting.
  timers.advance(std::chrono::seconds(8));
  ASSERT_TRUE(settled());
  EXPECT_EQ(errorText(), QStringLiteral("Network problem — check your connection and try again."));
  ASSERT_EQ(recoveryKey(), QStringLiteral("pair-error-retry"));
  name()->selectAll();
  // The name can still be edited in the review after the failure; the token cannot, and is sent
  // again unchanged.
  QTest::keyClicks(name(), "Front till");
  server.enqueue("POST", "/api/devices/register", Response::json(200, kRegistered));
  button("pair-error-retry")->click();
  ASSERT_TRUE(settled());
  ASSERT_EQ(server.requestCount(), 2);
  // A retry that reused the first body would still send "Windows Desktop POS" here.
  EXPECT_EQ(server.request(1).bodyJson()["device_name"], "Front till");
  EXPECT_EQ(server.request(1).bodyJson()["device_token"], kToken.toStdString());
  EXPECT_TRUE(shown(QStringLiteral("pair-success")));
}

// The back button is disabled during a registration, but Escape still closes the review. The
// request is not cancelled by this, so its result has to find a place to show afterwards.
TEST_F(DevicePairingScreenTest, EscapeLeavesTheReviewWhileTheRegistrationStillLands) {
  activate(QStringLiteral("rahim-pharmacy"), QStringLiteral("Rahim Pharmacy"));
  open();
  chooseQrMethod();
  scan(QStringLiteral(R"({"v":1,"t":"PAIR-AB12-CD34-EF56-7890","k":"desktop_pos","s":"rahim-pharmacy"})"));
  server.enqueue("POST", "/api/devices/register", Response::stalled());
  button("pair-confirm")->click();
  ASSERT_TRUE(server.waitForRequests(1));
  // The key goes to the name field and must pass from there up to the screen, as it would while
  // someone is typing.
  QTest::keyClick(name(), Qt::Key_Escape);
  EXPECT_FALSE(screen_->isReviewing());
  EXPECT_TRUE(token()->text().isEmpty());
  // The review is gone but the attempt goes on, so the busy state must not be reset along with the
  // scanned code.
  EXPECT_TRUE(screen_->isRegistering());
  timers.advance(std::chrono::seconds(8));
  ASSERT_TRUE(settled());
  EXPECT_EQ(errorText(), QStringLiteral("Network problem — check your connection and try again."));
  // The form returns with the QR method that was chosen before the scan, and the error shows
  // there.
  EXPECT_TRUE(shown(QStringLiteral("pair-panel-qr"))) << "the outcome lands in the form";
}

TEST_F(DevicePairingScreenTest, AStoreThatCannotBeWrittenFailsThePairingAndKeepsTheInputs) {
  // A store whose folder is a plain file can read nothing and write nothing.
  const QString blocked = folder.filePath(QStringLiteral("blocked"));
  // A folder cannot be made below a plain file, so this blocks the store for reading and writing
  // without depending on access rights.
  QFile file(blocked);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // build() makes a new container, so the workspace has to be activated after it and not before.
  build(apiOrigin(), QStringLiteral("1.0.11"), std::make_shared<SecureStore>(blocked + QStringLiteral("/store")));
  activate(QStringLiteral("rahim-pharmacy"), QStringLiteral("Rahim Pharmacy"));
  open();
  typeToken(kToken);
  pressPair();
  ASSERT_TRUE(settled());
  EXPECT_TRUE(errorText().startsWith(QStringLiteral("Pairing failed: "))) << errorText().toStdString();
  // The rest of the text comes from the failed store, so the test asks that there is some and does
  // not fix its words.
  EXPECT_GT(errorText().size(), QStringLiteral("Pairing failed: ").size());
  // The fingerprint is needed for the body and has to be saved first. When that fails the attempt
  // ends before the network, and the pairing token is still unused.
  EXPECT_EQ(server.requestCount(), 0) << "no fingerprint, nothing sent";
  EXPECT_EQ(token()->text(), kToken);
  EXPECT_TRUE(button("pair-paste-submit")->isEnabled());
}

// Checks both sides of the two limits, 1024 and 600, then takes one open screen from desktop to
// mobile to tablet.
TEST_F(DevicePairingScreenTest, TheLayoutFollowsTheWidthAndTheNarrowOnePinsThePrimaryAction) {
  EXPECT_EQ(DevicePairingScreen::layoutForWidth(1024), DevicePairingScreen::Layout::desktop);
  EXPECT_EQ(DevicePairingScreen::layoutForWidth(1023), DevicePairingScreen::Layout::tablet);
  EXPECT_EQ(DevicePairingScreen::layoutForWidth(600), DevicePairingScreen::Layout::tablet);
  EXPECT_EQ(DevicePairingScreen::layoutForWidth(599), DevicePairingScreen::Layout::mobile);
  activate(QStringLiteral("rahim-pharmacy"), QStringLiteral("Rahim Pharmacy"));
  open(1200);
  EXPECT_NE(find<QWidget>(QStringLiteral("pair-info-panel")), nullptr);
  screen_->resize(420, 800);
  // The resize is followed by a turn of the event loop, so the new arrangement is in place before
  // it is examined.
  QCoreApplication::processEvents();
  EXPECT_EQ(screen_->currentLayout(), DevicePairingScreen::Layout::mobile);
  // The panel must be absent here, not just hidden, so find() is asked instead of shown().
  EXPECT_EQ(find<QWidget>(QStringLiteral("pair-info-panel")), nullptr);
  EXPECT_EQ(find<LineCappedLabel>(QStringLiteral("pair-workspace-title"))->text(), QStringLiteral("Rahim Pharmacy"));
  EXPECT_FALSE(find<PairCardFrame>(QStringLiteral("pair-card"))->isRaised()) << "no shadow on a phone";
  QWidget *bar = find<QWidget>(QStringLiteral("pair-sticky-bar"));
  ASSERT_NE(bar, nullptr);
  // The pair button moves between two parents: the bar at the narrow width, the card at the wider
  // ones. The checks on ancestors make sure it is in one place and not the other.
  EXPECT_TRUE(bar->isAncestorOf(button("pair-paste-submit")));
  EXPECT_FALSE(find<QWidget>(QStringLiteral("pair-card"))->isAncestorOf(button("pair-paste-submit")));
  // The form keeps what was typed across the change.
  typeToken(kToken);
  // 800 lies between 600 and 1024, so this is the tablet layout, and the button has to be back
  // inside the card.
  screen_->resize(800, 800);
  QCoreApplication::processEvents();
  EXPECT_EQ(screen_->currentLayout(), DevicePairingScreen::Layout::tablet);
  EXPECT_TRUE(find<PairCardFrame>(QStringLiteral("pair-card"))->isRaised());
  EXPECT_TRUE(find<QWidget>(QStringLiteral("pair-card"))->isAncestorOf(button("pair-paste-submit")));
  // The token typed in the mobile layout must survive the change, and the form must still count as
  // ready.
  EXPECT_EQ(token()->text(), kToken);
  EXPECT_TRUE(button("pair-paste-submit")->isEnabled());
}

TEST_F(DevicePairingScreenTest, LeavingClosesTheRouteOrGoesToTheLauncher) {
  const auto route = [](const char *pattern, const char *name) {
    return Route{QString::fromLatin1(pattern), QString::fromLatin1(name), {}, {}, false, {}};
  };
  // Three bare routes are enough, as the test reads the router's location and stack and does not
  // need pages from it.
  Router router(*container, {route("/launcher", "launcher"), route("/home/pos", "pos"), route("/pair", "pair")}, {});
  router.go(QStringLiteral("/home/pos"));
  // go() sets the base and push() puts the pairing route on top of it, so there is something to
  // return to.
  router.push(QStringLiteral("/pair"));
  activate(QStringLiteral("rahim-pharmacy"), QStringLiteral("Rahim Pharmacy"));
  // The screen is made by the test and not by the route, so closing the route leaves it alive; the
  // second half below uses the same one.
  screen_ = new DevicePairingScreen(*container, &router, window.window());
  screen_->show();
  button("pair-back")->click();
  ASSERT_TRUE(processEventsUntil([&] { return router.location() == QStringLiteral("/home/pos"); }));
  // One entry is left, which shows that the pairing route was taken off and not covered by another
  // visit to /home/pos.
  EXPECT_EQ(router.stack().size(), 1u);

  // Opened on its own (from the launcher's go), the way on after pairing is the launcher.
  router.go(QStringLiteral("/pair"));
  typeToken(kToken);
  server.enqueue("POST", "/api/devices/register", Response::json(200, kRegistered));
  pressPair();
  ASSERT_TRUE(settled());
  button("pair-success-continue")->click();
  ASSERT_TRUE(processEventsUntil([&] { return router.location() == QStringLiteral("/launcher"); }));
}

}  // namespace device_pairing_screen_test
}  // namespace tavro::test::api_client_support
