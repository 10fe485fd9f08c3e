// The pairing page opened in English and switched to Bengali while it shows, over a loopback server as the
// cloud API: the manual form with a slug, a token begun and a name typed, the QR panel, the review of a
// scanned code, a refused registration with its way on, and the success. None of them may keep an English
// text the page has in Bengali, lose what was typed or chosen, or ask the server again.
#include "tavrolinde_mobile/src/screens/device/device_pairing_screen_p.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/app_info.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/find_named.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"
#include "tests/tavrolinde_shared/widgets/controls_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace tavro::test::api_client_support {
namespace device_pages_language_test {

using Response = LoopbackHttpResponse;

// The review case writes this same token out again inside its raw JSON, so a change here has to be
// made there too.
const QString kToken = QStringLiteral("PAIR-AB12-CD34-EF56-7890");

// Starts with no workspace. open() makes activeWorkspaceProvider watch this state, so a set() on
// it is how a case gives the page a workspace.
const StateProvider<std::optional<Workspace>> languageTestWorkspace{
    QStringLiteral("languageTestWorkspace"), [](Ref &) -> std::optional<Workspace> { return std::nullopt; }};

class DevicePagesLanguageTest : public ApiClientFixture {
 public:
  // The cases drive the page from lambdas of the test's body.
  using ApiClientFixture::server;

  // The screen holds a reference to the container, so it goes before the members are destroyed;
  // deleting a null pointer does nothing when no screen was opened. The predicate is never true,
  // so the wait runs its whole limit and lets late events land inside this test.
  void TearDown() override {
    delete screen_.data();
    setAppLocale(saved_);
    processEventsUntil([] { return false; }, 50);
  }

  // A fresh page over a fresh container, in the language asked for.
  void open(bool bengali, bool withWorkspace) {
    // The old page refers to the old container, so it must be gone before the assignment below
    // destroys that container.
    delete screen_.data();
    container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(secureStoreProvider, store),
        overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
        overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
        overrideWithValue(defaultApiOriginProvider, server.origin()),
        overrideWith(activeWorkspaceProvider, [](Ref &ref) { return ref.watch(languageTestWorkspace); }),
        appInfoProvider.overriddenWith([](Ref) -> QCoro::Task<AppInfo> { co_return AppInfo{QStringLiteral("1.0.11"), {}}; }),
    });
    // The workspace points at the same loopback server as the default origin, so a registration
    // reaches it by either path.
    if (withWorkspace) {
      Workspace workspace;
      workspace.slug = QStringLiteral("rahim-pharmacy");
      workspace.name = QStringLiteral("Rahim Pharmacy");
      workspace.workerUrl = server.origin();
      container->set(languageTestWorkspace, std::optional<Workspace>(workspace));
    }
    // Set before the page is built, so that its first texts are already in the wanted language and
    // are not the result of a switch.
    setAppLocale(localeOf(bengali ? AppLanguage::bn : AppLanguage::en));
    screen_ = new DevicePairingScreen(*container, nullptr, window.window());
    screen_->resize(1200, 800);
    screen_->show();
    processEventsUntil([] { return false; }, 20);
  }

  template <class W>
  W *find(const QString &name) const {
    // The search starts at the host window and not at the screen, which lets scan() find the scan
    // page by the same helper.
    return test::findNamed<W>(window.window(), name);
  }
  bool shown(const QString &name) const {
    QWidget *widget = find<QWidget>(name);
    // isVisibleTo() asks whether the widget would show if the host window did. A missing widget
    // and one inside a hidden panel both count as not shown.
    return widget && widget->isVisibleTo(window.window());
  }
  QLineEdit *field(const char *key) const { return find<QLineEdit>(QString::fromLatin1(key)); }
  void typeInto(const char *key, const QString &text) {
    QLineEdit *edit = field(key);
    // A failed ASSERT returns from this helper alone; the calling case goes on with its next line.
    ASSERT_NE(edit, nullptr) << key;
    edit->setFocus();
    // The name field opens filled with a default, so the selection makes the typed text replace it
    // instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  void press(const char *key) {
    auto *button = find<QPushButton>(QString::fromLatin1(key));
    ASSERT_NE(button, nullptr) << key;
    // click() on a disabled button does nothing, so without this check the failure would surface
    // later, as a wait that runs out.
    ASSERT_TRUE(button->isEnabled()) << key;
    button->click();
  }
  bool registered() {
    return processEventsUntil([&] { return screen_ && !screen_->isRegistering(); });
  }
  // Types `code` into the scan page as the wedge scanner does: the keys in one burst, then Enter.
  void scan(const QString &code) {
    press("pair-scan-button");
    QWidget *page = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (page = find<QWidget>(QStringLiteral("desktop-scan-page"))) != nullptr; }));
    for (const QChar c : code) {
      // Qt's key codes for ASCII letters are those of the capitals, while the event's text keeps
      // the case: 'v' is sent as Key_V with the text "v".
      QKeyEvent keyPress(QEvent::KeyPress, Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
      QApplication::sendEvent(page, &keyPress);
      QKeyEvent keyRelease(QEvent::KeyRelease, Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
      QApplication::sendEvent(page, &keyRelease);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(page, &enter);
    ASSERT_TRUE(processEventsUntil([&] {
      // Running the event loop from a nested call can leave deleteLater() requests waiting. They
      // are delivered here by hand, or the closed page might still be found by its name.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return !find<QWidget>(QStringLiteral("desktop-scan-page"));
    }));
  }

  // Members are destroyed in reverse order, so the window outlives the container. The screen needs
  // both, which is why TearDown deletes it first.
  controls_test::ModalWindow window{1300, 900};
  std::unique_ptr<ProviderContainer> container;
  // Turns null when the screen is destroyed, which lets open() and TearDown both delete it without
  // keeping count.
  QPointer<DevicePairingScreen> screen_;
  // Read while the fixture is constructed, before a case changes the locale.
  QLocale saved_ = QLocale();
};

// Builds every page three times: once in English and once in Bengali for reference, then in
// English again to be switched while it shows. The texts after the switch are judged against the
// two reference sets.
TEST_F(DevicePagesLanguageTest, ALanguageSwitchTurnsThePairingPageBengaliWithWhatWasTyped) {
  using Self = DevicePagesLanguageTest;
  // `reach` runs once per opening, so it must work from a fresh page; `kept` runs once, after the
  // switch, with the page still in Bengali.
  struct PageCase {
    const char *page;
    bool withWorkspace;
    // Brings the page to its state; waits until it shows.
    std::function<void(Self &)> reach;
    std::function<void(Self &)> kept;
  };
  const PageCase cases[] = {
      {"the manual form without a workspace, half typed", false,
       [](Self &t) {
         t.typeInto("pair-slug-field", QStringLiteral("corner-shop"));
         t.typeInto("pair-token-field", QStringLiteral("PAIR-AB12"));
       },
       [](Self &t) {
         EXPECT_EQ(t.field("pair-slug-field")->text(), QStringLiteral("corner-shop"));
         EXPECT_EQ(t.field("pair-token-field")->text(), QStringLiteral("PAIR-AB12"));
         EXPECT_EQ(t.field("pair-name-field")->text(), QStringLiteral("Windows ডেস্কটপ POS")) << "the name nobody typed follows";
         EXPECT_EQ(t.screen_->method(), PairMethod::manual);
       }},
      {"the manual form with a name typed and a kind chosen", true,
       [](Self &t) {
         // The kind is chosen before the name is typed, so the field still holds a default when
         // the typing replaces it.
         t.find<QAbstractButton>(QStringLiteral("pair-kind-tablet_pos"))->click();
         t.typeInto("pair-name-field", QStringLiteral("Counter 2"));
         t.typeInto("pair-token-field", kToken);
       },
       [](Self &t) {
         EXPECT_EQ(t.field("pair-name-field")->text(), QStringLiteral("Counter 2"));
         EXPECT_EQ(t.field("pair-token-field")->text(), kToken);
         EXPECT_EQ(t.screen_->kind(), QStringLiteral("tablet_pos"));
         EXPECT_TRUE(t.find<QPushButton>(QStringLiteral("pair-paste-submit"))->isEnabled());
       }},
      {"the QR panel", true, [](Self &t) { t.press("pair-method-qr"); },
       [](Self &t) {
         EXPECT_EQ(t.screen_->method(), PairMethod::qr);
         EXPECT_TRUE(t.shown(QStringLiteral("pair-panel-qr")));
       }},
      {"the review of a scanned code", true,
       [](Self &t) {
         t.press("pair-method-qr");
         t.scan(QStringLiteral(R"({"v":1,"t":"PAIR-AB12-CD34-EF56-7890","k":"mobile_pos","b":"br_9"})"));
         // Inside a lambda a failed ASSERT leaves just the lambda, and the comparison of texts
         // still runs.
         ASSERT_TRUE(processEventsUntil([&] { return t.screen_->isReviewing(); }));
       },
       [](Self &t) {
         EXPECT_TRUE(t.screen_->isReviewing());
         EXPECT_TRUE(t.shown(QStringLiteral("pair-kind-selector-locked")));
         EXPECT_TRUE(t.shown(QStringLiteral("pair-confirm")));
       }},
      {"a refused registration", true,
       [](Self &t) {
         t.typeInto("pair-token-field", kToken);
         // The answer is queued before the press, so it is ready when the request arrives. As
         // `reach` runs three times, three answers are queued and used.
         t.server.enqueue("POST", "/api/devices/register", Response::json(400, R"({"error":"pair_token_used"})"));
         t.press("pair-paste-submit");
         ASSERT_TRUE(t.registered());
         ASSERT_TRUE(t.shown(QStringLiteral("pair-error-enter-another")));
       },
       [](Self &t) {
         EXPECT_TRUE(t.shown(QStringLiteral("pair-error-enter-another"))) << "its way on stays";
         EXPECT_EQ(t.field("pair-token-field")->text(), kToken);
       }},
      {"the success", true,
       [](Self &t) {
         t.typeInto("pair-token-field", kToken);
         t.server.enqueue("POST", "/api/devices/register",
                          Response::json(200, R"({"ok":true,"data":{"token":"dev.jwt.1","slug":"rahim-pharmacy","device":{"id":"dev_42"}}})"));
         t.press("pair-paste-submit");
         ASSERT_TRUE(t.registered());
         ASSERT_TRUE(t.shown(QStringLiteral("pair-success-line")));
       },
       [](Self &t) { EXPECT_TRUE(t.shown(QStringLiteral("pair-success-line"))); }},
  };
  for (const PageCase &c : cases) {
    SCOPED_TRACE(c.page);
    const auto opened = [&](bool bengali) {
      open(bengali, c.withWorkspace);
      c.reach(*this);
      return test::settledTextsIn(window.window());
    };
    const QSet<QString> englishTexts = opened(false);
    const QSet<QString> bengaliTexts = opened(true);
    // The page left by the previous call is already Bengali, so a fresh English one is needed for
    // the switch; its texts equal the first set and are not kept.
    opened(false);
    // Counted after `reach`, because the refused and success cases have sent registrations of
    // their own by then.
    const qsizetype asked = server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(window.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A control for the check above: the unswitched English texts must be reported as left over.
    // Without it, two identical reference sets would let a page that ignores the switch pass.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(server.requestCount(), asked) << "nothing is asked again";
    c.kept(*this);
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace device_pages_language_test
}  // namespace tavro::test::api_client_support
