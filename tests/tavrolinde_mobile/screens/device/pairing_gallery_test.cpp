// Renders the pairing screen in each of its situations (the manual form, the QR form, the review of a
// scanned code, a refusal, the success) in its wide, middle and narrow layouts, and the pairing views on
// their own, in English and Bengali, light and dark, to <build>/gallery/<name>-<en|bn>-<light|dark>.png.
// The registrations go to a loopback server.
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/device/device_pairing_screen_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/device_type_selector_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_info_panel_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_method_selector_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_success_view_p.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/app_info.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tests/support/focus_for_picture.h"
#include "tests/support/render_checks.h"
#include "tests/support/hold_still.h"
#include "tests/support/screen_rig.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro::test::api_client_support {
namespace pairing_gallery_test {

using Response = LoopbackHttpResponse;

// Draws the pairing screen and its views off a shared render loop and saves each picture for both
// languages and both brightnesses. A test hands render() a function that builds the widget and,
// where a state has to be reached, a second one that clicks and types once it is shown. The
// screens read their data from a ProviderContainer made by makeContainer(), whose active workspace
// follows this provider: none by default, or the one set on it. The container has to outlive the
// widgets built on it, so the tests keep it outside render().
const StateProvider<std::optional<Workspace>> pairingGalleryWorkspace{
    QStringLiteral("pairingGalleryWorkspace"), [](Ref &) -> std::optional<Workspace> { return std::nullopt; }};

// Gives the picture the theme's background, since the pages laid inside it are often plain widgets
// that paint none of their own.
class PairingGalleryCell final : public QWidget {
 public:
  explicit PairingGalleryCell(QWidget *parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    // The colour is looked up at paint time from the theme applied to the root, so one class
    // serves light and dark.
    painter.fillRect(rect(), ViraroziColors::of(this).get(ColorToken::bg));
  }
};

// Of these, manual is shown without a workspace; the other four start with one signed in.
enum class Situation { manual, qr, review, error, success };

class PairingGalleryTest : public ApiClientFixture {
 protected:
  // The base fixture goes first, then the fonts, so they are registered before a widget measures
  // its text. Reduced motion keeps a picture from catching an animation halfway.
  void SetUp() override {
    ApiClientFixture::SetUp();
    registerBundledFonts();
    AccessibilityFlags::instance().setReducedMotion(true);
  }
  // The flag belongs to a process-wide instance, so it is put back for whichever test runs next in
  // the same process.
  void TearDown() override {
    AccessibilityFlags::instance().setReducedMotion(false);
    // The condition is never true, so this simply runs the event loop for 100 ms and lets queued
    // work finish.
    processEventsUntil([] { return false; }, 100);
  }

  // Overrides storage, clock and timers with the fixture's own, so a picture does not depend on
  // the machine's state. Without a workspace the auth state is left as it starts.
  std::unique_ptr<ProviderContainer> makeContainer(bool withWorkspace) {
    auto container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(secureStoreProvider, store),
        overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
        overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
        overrideWith(activeWorkspaceProvider, [](Ref &ref) { return ref.watch(pairingGalleryWorkspace); }),
        appInfoProvider.overriddenWith([](Ref) -> QCoro::Task<AppInfo> { co_return AppInfo{QStringLiteral("1.0.11"), {}}; }),
    });
    if (withWorkspace) {
      Workspace workspace;
      workspace.slug = QStringLiteral("rahim-pharmacy");
      workspace.name = QStringLiteral("রহিম ফার্মেসি ও জেনারেল স্টোর, ধানমন্ডি");
      // The worker address is the loopback server's, which is how a registration sent by the
      // screen meets the replies queued in drive().
      workspace.workerUrl = server.origin();
      container->set(pairingGalleryWorkspace, std::optional<Workspace>(workspace));
      AuthUser user{QStringLiteral("u1"), QStringLiteral("rahima@shop.example"), QStringLiteral("Rahima")};
      user.role = QStringLiteral("manager");
      // The auth state carries the same workspace as the provider above, so the two sources agree.
      container->notifier(authNotifierProvider).setAuthState(Authenticated{workspace, user, false});
    }
    return container;
  }

  // Types `code` into the scan page as the wedge scanner does.
  static void wedge(QWidget *root, const QString &code) {
    QWidget *page = nullptr;
    // The page is awaited rather than assumed, as it may open a little after the click. If it does
    // not appear, nothing is typed.
    processEventsUntil([&] { return (page = root->findChild<QWidget *>(QStringLiteral("desktop-scan-page"))) != nullptr; });
    if (!page) return;
    for (const QChar c : code) {
      // The key code comes from the upper-case letter while the text keeps the real one: 'v' is
      // sent as Qt::Key_V with the text "v". Sending straight to the page makes the result
      // independent of keyboard focus.
      QKeyEvent press(QEvent::KeyPress, Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
      QApplication::sendEvent(page, &press);
    }
    // Return marks the end of the code, as the last key of a scan.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(page, &enter);
    // Widgets released with deleteLater() are not reliably removed by processing events at the
    // same loop level, so each check first delivers the deferred deletes. Otherwise the closed
    // page could still be found by name.
    processEventsUntil([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return !root->findChild<QWidget *>(QStringLiteral("desktop-scan-page"));
    });
  }

  // Brings a screen that is already shown into the wanted situation through its own buttons and
  // fields, found by object name.
  void drive(Situation situation, QWidget *root) {
    const auto find = [root](const char *key) { return root->findChild<QWidget *>(QString::fromLatin1(key)); };
    // A missing key, or a widget that is not a button, makes this do nothing.
    const auto click = [&](const char *key) {
      if (auto *button = qobject_cast<QAbstractButton *>(find(key))) button->click();
    };
    auto *token = qobject_cast<QLineEdit *>(find("pair-token-field"));
    switch (situation) {
      // The fields are filled but not submitted, so no request goes out.
      case Situation::manual:
        qobject_cast<QLineEdit *>(find("pair-slug-field"))->setText(QStringLiteral("rahim-pharmacy"));
        token->setText(QStringLiteral("PAIR-7F3A-09BC-E1D2-44AF"));
        break;
      case Situation::qr:
        click("pair-method-qr");
        break;
      // The order matters: the QR form holds the scan button, and the scan button opens the page
      // that wedge() types into.
      case Situation::review:
        click("pair-method-qr");
        click("pair-scan-button");
        wedge(root, QStringLiteral(R"({"v":1,"t":"PAIR-7F3A-09BC-E1D2-44AF","k":"desktop_pos","s":"rahim-pharmacy","b":"br_dhanmondi_main"})"));
        break;
      case Situation::error:
        token->setText(QStringLiteral("PAIR-7F3A-09BC-E1D2-44AF"));
        // The reply is queued before the click, so it is waiting when the request arrives.
        server.enqueue("POST", "/api/devices/register", Response::json(409, R"({"error":"pair_token_used"})"));
        click("pair-paste-submit");
        // The box must exist and also be visible, since a hidden one would leave nothing to
        // picture.
        processEventsUntil([&] { return find("pair-error") && find("pair-error")->isVisible(); });
        // Scrolled to the error box, as the cashier would see it under the button.
        for (QScrollArea *scroll : root->findChildren<QScrollArea *>()) {
          // Scroll areas that do not contain the error are left alone. The 24 is the vertical
          // margin in pixels kept around the button.
          if (scroll->widget() && scroll->widget()->isAncestorOf(find("pair-error"))) scroll->ensureWidgetVisible(find("pair-error-enter-another"), 0, 24);
        }
        break;
      case Situation::success:
        token->setText(QStringLiteral("PAIR-7F3A-09BC-E1D2-44AF"));
        server.enqueue("POST", "/api/devices/register",
                       Response::json(200, R"({"ok":true,"data":{"token":"dev.jwt","slug":"rahim-pharmacy",)"
                                           R"("device":{"id":"dev_01HZX4K9Q2M7","kind":"desktop_pos","branch_id":"br_dhanmondi_main"}}})"));
        click("pair-paste-submit");
        // The success view is awaited by name, as the reply arrives through the event loop.
        processEventsUntil([&] { return find("pair-success") != nullptr; });
        break;
    }
  }

  // Renders `build` in a themed root of `size` for each language and brightness.
  void render(const QString &name, QSize size, const std::function<QWidget *(QWidget *cell)> &build,
              const std::function<void(QWidget *root)> &after = {}) {
    // Two languages by two brightnesses give four pictures for each name.
    for (const bool bengali : {false, true}) {
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        // A new root for each pass, destroyed with its children when the pass ends, so no state
        // leaks from one picture into the next.
        QWidget root;
        applyThemeTo(&root, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), brightness));
        // Theme and locale are set before build() runs, because the builders ask
        // isBengaliContext(cell) while they construct their views.
        root.setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
        auto *cell = new PairingGalleryCell(&root);
        auto *layout = new QVBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        root.resize(size);
        // The root has no layout, so the cell does not follow its size and is resized by hand.
        cell->resize(size);
        layout->addWidget(build(cell));
        root.show();
        // A fixed 50 ms lets the shown widgets lay themselves out before after() looks for them.
        processEventsUntil([] { return false; }, 50);
        if (after) after(&root);
        processEventsUntil([] { return false; }, 100);
        test::clearFocusForPicture(&root);
        const QString path = test::galleryPath(name, bengali, brightness);
        test::holdStill(&root);
        const QImage image = root.grab().toImage();
        test::checkRender(&root, name, bengali, brightness, image);
        // A failed save leaves render() at once, skipping this name's remaining pictures, while
        // the calling test goes on with the next name.
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        // grab() yields device pixels, so this holds at a pixel ratio of 1: a 400 by 860 root
        // gives a 400 by 860 image.
        EXPECT_EQ(image.size(), size);
      }
    }
  }
};

// Three layouts by five situations by four variants give 60 pictures, named like pairing-qr-wide.
TEST_F(PairingGalleryTest, RendersThePairingScreenInEachSituationAndLayout) {
  const std::vector<std::pair<const char *, QSize>> layouts{
      {"wide", {1180, 860}}, {"middle", {760, 980}}, {"narrow", {400, 860}}};
  const std::vector<std::pair<const char *, Situation>> situations{{"manual", Situation::manual},
                                                                   {"qr", Situation::qr},
                                                                   {"review", Situation::review},
                                                                   {"error", Situation::error},
                                                                   {"success", Situation::success}};
  for (const auto &[layoutName, size] : layouts) {
    for (const auto &[situationName, situation] : situations) {
      // Declared outside render() so it outlives each root. The next build replaces it only after
      // the previous pass has destroyed its screen.
      std::unique_ptr<ProviderContainer> container;
      render(QStringLiteral("pairing-%1-%2").arg(QString::fromLatin1(situationName), QString::fromLatin1(layoutName)), size,
             [&, situation = situation](QWidget *cell) -> QWidget * {
               container = makeContainer(situation != Situation::manual);
               return new DevicePairingScreen(*container, nullptr, cell);
             },
             [&, situation = situation](QWidget *root) { drive(situation, root); });
    }
  }
}

// The full-window scan page the QR form's scan button opens, over the window it scans for.
TEST_F(PairingGalleryTest, RendersTheScanPageOverTheWindow) {
  for (const auto &[layoutName, size] : std::vector<std::pair<const char *, QSize>>{{"wide", {1280, 720}}, {"narrow", {400, 860}}}) {
    std::unique_ptr<ProviderContainer> container;
    render(QStringLiteral("desktop-scan-page-%1").arg(QString::fromLatin1(layoutName)), size,
           [&](QWidget *cell) -> QWidget * {
             container = makeContainer(true);
             return new DevicePairingScreen(*container, nullptr, cell);
           },
           [](QWidget *root) {
             // The method is switched first, then the scan button pressed. A button that is not
             // found is skipped, and the check for the page below reports it.
             for (const char *key : {"pair-method-qr", "pair-scan-button"}) {
               if (auto *button = root->findChild<QAbstractButton *>(QString::fromLatin1(key))) button->click();
             }
             QWidget *page = nullptr;
             processEventsUntil([&] { return (page = root->findChild<QWidget *>(QStringLiteral("desktop-scan-page"))) != nullptr; });
             // This leaves the lambda only; render() still takes its picture.
             ASSERT_NE(page, nullptr);
             // The page's geometry is relative to its parent, so equality with the root's
             // rectangle means it starts at 0,0 and covers the whole window.
             EXPECT_EQ(page->geometry(), root->rect());
           });
  }
}

// These views take plain values, so no container is needed, and their callbacks are empty because
// nothing is clicked.
TEST_F(PairingGalleryTest, RendersThePairingViews) {
  render(QStringLiteral("pairing-kind-selector"), {460, 760}, [](QWidget *cell) -> QWidget * {
    auto *page = new QWidget(cell);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(20);
    // The free selector with its full list stands above the locked one, which shows just its own
    // kind.
    column->addWidget(new DeviceTypeSelector(QStringLiteral("mobile_pharmacist"), {}, true, isBengaliContext(cell), false, page));
    column->addWidget(new DeviceTypeSelector(QStringLiteral("tablet_pos"), {}, true, isBengaliContext(cell), true, page));
    // The stretch takes the spare height, so the selectors are not pulled apart to fill the page.
    column->addStretch(1);
    return page;
  });
  render(QStringLiteral("pairing-method-selector"), {420, 120}, [](QWidget *cell) -> QWidget * {
    auto *page = new QWidget(cell);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    // One selector for each choice, so a single picture shows the highlight at both ends.
    column->addWidget(new PairingMethodSelector(PairMethod::qr, {}, isBengaliContext(cell), page));
    column->addWidget(new PairingMethodSelector(PairMethod::manual, {}, isBengaliContext(cell), page));
    return page;
  });
  render(QStringLiteral("pairing-info-panel"), {440, 760}, [](QWidget *cell) -> QWidget * {
    auto *page = new QWidget(cell);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    // With no workspace and no role, the panel has just the typed slug to name.
    column->addWidget(new PairingInformationPanel(std::nullopt, std::nullopt, QStringLiteral("corner-shop"), isBengaliContext(cell), page));
    return page;
  });
  render(QStringLiteral("pairing-success-view"), {440, 620}, [](QWidget *cell) -> QWidget * {
    auto *page = new QWidget(cell);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    // In order: token, device id, device name, kind, branch and workspace slug. The Bengali device
    // name also appears in the English pictures, which shows both scripts in one sentence.
    const PairSuccess success{QStringLiteral("jwt"), QStringLiteral("dev_01HZX4K9Q2M7"), QStringLiteral("ধানমন্ডি কাউন্টার ২"),
                              QStringLiteral("desktop_pos"), QStringLiteral("br_dhanmondi_main"), QStringLiteral("rahim-pharmacy")};
    column->addWidget(new PairingSuccessView(success, QStringLiteral("rahim-pharmacy"), QStringLiteral("Windows"),
                                             isBengaliContext(cell), {}, {}, page));
    column->addStretch(1);
    return page;
  });
}

}  // namespace pairing_gallery_test
}  // namespace tavro::test::api_client_support
