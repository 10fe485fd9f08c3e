// Renders the devices screen (listed, loading, empty), the mint sheet with a token and while its branches
// load, the rename dialog and the manager PIN dialog in English and Bengali, light and dark, to
// <build>/gallery/<name>-<en|bn>-<light|dark>.png, with the data coming from a loopback server as it would in
// a shop.
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/screens/device/devices_screen_p.h"
#include "tavrolinde_mobile/src/screens/device/mint_token_sheet.h"
#include "tavrolinde_mobile/src/screens/device/mint_token_sheet_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_token_field_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/workspace_identity_card_p.h"
#include "tavrolinde_mobile/src/screens/device/rename_device_dialog.h"
#include "tavrolinde_mobile/src/screens/device/rename_device_dialog_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/support/focus_for_picture.h"
#include "tests/support/render_checks.h"
#include "tests/support/hold_still.h"
#include "tests/support/screen_rig.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tavro::test::api_client_support {
namespace device_gallery_test {

using Response = LoopbackHttpResponse;

// Opens a panel whose answer the render does not need.
template <class T>
QCoro::Task<void> leaveOpen(QCoro::Task<T> opened) {
  // The task is taken by value, so it lives in this coroutine's frame for as long as the panel is
  // open. Dropping the result turns any Task<T> into the Task<void> that the callers hand to
  // fireAndForget.
  co_await std::move(opened);
}

// Paints the theme's ground behind the page, since dialogs and fields rendered on their own may
// not fill the picture. The colour is looked up at each paint, so it follows the theme applied to
// the root.
class DeviceGalleryCell final : public QWidget {
 public:
  explicit DeviceGalleryCell(QWidget *parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.fillRect(rect(), ViraroziColors::of(this).get(ColorToken::bg));
  }
};

// The widget named `name` once it shows, enabled, in the window `root` stands in (a sheet opens in the window, not
// the page), or none when it never does.
template <class T = QWidget>
T *waitShown(QWidget &root, const char *name) {
  T *found = nullptr;
  const bool shown = processEventsUntil([&] {
    // Searched afresh on each turn, as the widget may not exist yet or may be replaced while
    // waiting.
    found = root.window()->findChild<T *>(QString::fromLatin1(name));
    return found && found->isVisible() && found->isEnabled();
  });
  // When time runs out the result is null even if the widget was found, so a hidden or disabled
  // one counts as missing.
  return shown ? found : nullptr;
}

// Presses the mint sheet's Generate once it can be pressed; whether the token it brings shows.
bool generateThenShowToken(QWidget &root) {
  auto *generate = waitShown<QPushButton>(root, "device-mint-generate");
  if (!generate) return false;
  // A click on a disabled button does nothing, which is why waitShown's demand for an enabled one
  // matters here.
  generate->click();
  return waitShown(root, "device-minted-token") != nullptr;
}

class DeviceGalleryTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    registerBundledFonts();
    // The four devices differ in status and kind. The second has an empty name, the third a long
    // Bengali one and a pending fingerprint, and the first alone has a last-seen time, so the rows
    // show their edge cases side by side.
    server.route("GET", "/api/devices", Response::json(200, R"({"ok":true,"data":{"devices":[
      {"id":"d1","name":"Front till","kind":"desktop_pos","status":"active","os":"windows","last_seen_at":"2026-12-14T09:05:00Z"},
      {"id":"d2","name":"","kind":"mobile_owner","status":"revoked","os":"android"},
      {"id":"d3","name":"ধানমন্ডি শাখার পিছনের অফিসের ট্যাবলেট কাউন্টার","kind":"tablet_pos","status":"repair_pending","has_pending_fingerprint":true},
      {"id":"d4","name":"Web counter","kind":"web_pos","status":"paused"}]}})"));
    server.route("GET", "/api/branches",
                 Response::json(200, R"({"ok":true,"data":{"items":[{"id":"br_main","name":"ধানমন্ডি প্রধান শাখা"}]}})"));
    // Answers the press of Generate. The token is the same as the complete one in the pairing
    // field render, and it is given 900 seconds, or 15 minutes.
    server.route("POST", "/api/devices/pair-token",
                 Response::json(200, R"({"ok":true,"data":{"token":"PAIR-7F3A-09BC-E1D2-44AF","branch_id":"br_main",)"
                                     R"("kind":"desktop_pos","slug":"rahim-pharmacy","base_url":"https://api.example.com",)"
                                     R"("expires_in_seconds":900}})"));
  }
  // Runs events for 150 ms after the last render, so work still queued by closed panels is done
  // before the fixture goes away.
  void TearDown() override { processEventsUntil([] { return false; }, 150); }

  // The steps that bring a render's root to what it is for (a click that opens a sheet, and the wait for it);
  // whether it shows.
  using Open = std::function<bool(QWidget &root)>;

  // Renders `build` in a themed root of `size` for each language and brightness, once `open` brought it to what it
  // shows (or, without one, once the page had its first answers).
  void render(const char *name, QSize size, const std::function<QWidget *(ProviderContainer &, QWidget *)> &build,
              const Open &open = {}) {
    for (const bool bengali : {false, true}) {
      for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        // A new container for each of the four passes, so nothing loaded in one shows up in the
        // next. It is declared before `root` and therefore outlives the widgets, which keep
        // references to it.
        ProviderContainer container({overrideWithValue(apiClientProvider, makeClient())});
        AuthUser user{QStringLiteral("u1"), QStringLiteral("rahima@shop.example"), QStringLiteral("Rahima")};
        user.role = QStringLiteral("owner");
        user.hasPin = true;
        Workspace workspace;
        workspace.slug = QStringLiteral("rahim-pharmacy");
        workspace.workerUrl = server.origin();
        // Set before the page is built, so the screens start out signed in as an owner who has a
        // PIN. A build function may replace this state, as the cashier render does.
        container.notifier(authNotifierProvider).setAuthState(Authenticated{workspace, user, false});
        QWidget root;
        applyThemeTo(&root, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), brightness));
        // Children take over the root's locale. The build functions ask for the language through
        // `cell` while they run, so the theme and locale have to be set before `build` is called.
        root.setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
        auto *cell = new DeviceGalleryCell(&root);
        auto *layout = new QVBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(build(container, cell));
        root.resize(size);
        // The cell is not in a layout of the root, so it does not follow the root's size and is
        // resized to match.
        cell->resize(size);
        root.show();
        if (open) {
          // ASSERT in a helper returns from the helper alone: a panel that fails to open skips the
          // remaining passes of this render, while the test goes on to the next one.
          ASSERT_TRUE(open(root)) << name;
        } else {
          processEventsUntil([] { return false; }, 300);
        }
        // Focus is cleared and the widgets are held still before the grab, so a focus ring or a
        // movement does not make two runs' pictures differ.
        test::clearFocusForPicture(&root);
        const QString path = test::galleryPath(QString::fromLatin1(name), bengali, brightness);
        test::holdStill(&root);
        const QImage image = root.grab().toImage();
        test::checkRender(&root, QString::fromLatin1(name), bengali, brightness, image);
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        // A grab is measured in device pixels, so this holds at a scale factor of 1, where 900 x
        // 520 asked for is 900 x 520 saved.
        EXPECT_EQ(image.size(), size);
        QTest::qWait(1);
      }
    }
  }
};

TEST_F(DeviceGalleryTest, RendersTheDeviceScreensAndDialogs) {
  render("devices-screen", {900, 520}, [](ProviderContainer &container, QWidget *cell) -> QWidget * {
    return new DevicesScreen(container, cell);
  });
  // The actions of an active device in their sheet, over the page at the size staff see it.
  render(
      "device-actions-sheet", {1280, 720},
      [](ProviderContainer &container, QWidget *cell) -> QWidget * { return new DevicesScreen(container, cell); },
      [](QWidget &root) {
        // The tile is looked up as a plain QWidget, which has no click method, so a real mouse
        // press and release is sent to it.
        auto *tile = waitShown(root, "device-tile-d1");
        if (!tile) return false;
        QTest::mouseClick(tile, Qt::LeftButton);
        return waitShown(root, "device-actions-title") != nullptr;
      });
  {
    // The list still on its way.
    Response held = Response::json(200, R"({"ok":true,"data":{"devices":[]}})");
    held.stall = true;
    // The list is held back so the page stays in its loading state. This route is not put back at
    // the end of the block; the next one for this path is the empty list near the end, so the
    // order of the renders matters.
    server.route("GET", "/api/devices", held);
    render("devices-screen-loading", {900, 520}, [](ProviderContainer &container, QWidget *cell) -> QWidget * {
      return new DevicesScreen(container, cell);
    });
  }
  // The sheet's content alone, without the page or the panel around it; closing does nothing, as
  // its callback is empty.
  render(
      "device-mint-sheet", {520, 720},
      [](ProviderContainer &container, QWidget *cell) -> QWidget * { return new MintTokenSheet(container, [] {}, cell); },
      generateThenShowToken);
  // The mint sheet, the rename dialog and the manager PIN dialog opened over the devices page as staff open them.
  for (const auto &[name, size] : std::vector<std::pair<const char *, QSize>>{{"device-mint-sheet-open-wide", {1280, 720}},
                                                                              {"device-mint-sheet-open-narrow", {400, 820}}}) {
    render(
        name, size,
        [](ProviderContainer &container, QWidget *cell) -> QWidget * {
          auto *screen = new DevicesScreen(container, cell);
          // A timer of 0 ms fires once events run again, after the page is in its layout and the
          // root is shown, so the sheet has a window to open in. With `screen` as context the call
          // is dropped if the page is gone by then.
          QTimer::singleShot(0, screen, [screen, &container] { fireAndForget(showMintTokenSheet(screen, container), QStringLiteral("gallery")); });
          return screen;
        },
        generateThenShowToken);
  }
  render("device-rename-dialog-open", {1280, 720}, [](ProviderContainer &container, QWidget *cell) -> QWidget * {
    auto *screen = new DevicesScreen(container, cell);
    QTimer::singleShot(0, screen, [screen, cell] {
      // leaveOpen is needed because this dialog answers with a value. Nobody answers it here: with
      // no open step, render waits 300 ms and takes the picture with the dialog up.
      fireAndForget(leaveOpen(showRenameDeviceDialog(screen, QStringLiteral("DESKTOP-7H2K9QF"), isBengaliContext(cell))),
                    QStringLiteral("gallery"));
    });
    return screen;
  });
  render("manager-pin-dialog-open", {1280, 720}, [](ProviderContainer &container, QWidget *cell) -> QWidget * {
    auto *screen = new DevicesScreen(container, cell);
    QTimer::singleShot(0, screen, [screen, &container, cell] {
      // These options match the stand-alone dialog's further down, so the two pictures show the
      // same content with and without the page behind it.
      ManagerPinOptions options;
      options.titleWords = ManagerPinWords{QStringLiteral("Revoke device"), QStringLiteral("ডিভাইস বাতিল")};
      options.actionWords = ManagerPinWords{QStringLiteral("Revoke"), QStringLiteral("বাতিল")};
      options.destructive = true;
      options.icon = QStringLiteral("x-circle");
      options.reasonMaxLength = 200;
      fireAndForget(leaveOpen(showManagerPinDialog(screen, &container, trEnBn(cell, options.titleWords->en, options.titleWords->bn),
                                                   options)),
                    QStringLiteral("gallery"));
    });
    return screen;
  });
  // A cashier with no manager PIN is told whom to ask instead of being asked for one.
  render("manager-pin-needed-open", {1280, 720}, [this](ProviderContainer &container, QWidget *cell) -> QWidget * {
    AuthUser cashier{QStringLiteral("u2"), QStringLiteral("karim@shop.example"), QStringLiteral("Karim")};
    cashier.role = QStringLiteral("cashier");
    cashier.hasPin = false;
    Workspace workspace;
    workspace.slug = QStringLiteral("rahim-pharmacy");
    workspace.workerUrl = server.origin();
    // Replaces the owner that render signed in. It is done while the page is being built, so the
    // cashier without a PIN is in place when the dialog is asked for.
    container.notifier(authNotifierProvider).setAuthState(Authenticated{workspace, cashier, false});
    auto *screen = new DevicesScreen(container, cell);
    QTimer::singleShot(0, screen, [screen, &container, cell] {
      fireAndForget(leaveOpen(showManagerPinDialog(screen, &container, trEnBn(cell, QStringLiteral("Void sale"), QStringLiteral("বিক্রি বাতিল")))),
                    QStringLiteral("gallery"));
    });
    return screen;
  });
  // Just the dialog's content in a small frame. The result callback ignores its answer, as nothing
  // in this render confirms or cancels.
  render("device-rename-dialog", {440, 330}, [](ProviderContainer &, QWidget *cell) -> QWidget * {
    return new RenameDeviceDialogContent(QStringLiteral("DESKTOP-7H2K9QF"), isBengaliContext(cell),
                                         [](std::optional<QString>) {}, cell);
  });
  render("manager-pin-dialog", {420, 380}, [](ProviderContainer &, QWidget *cell) -> QWidget * {
    ManagerPinOptions options;
    options.titleWords = ManagerPinWords{QStringLiteral("Revoke device"), QStringLiteral("ডিভাইস বাতিল")};
    options.actionWords = ManagerPinWords{QStringLiteral("Revoke"), QStringLiteral("বাতিল")};
    options.destructive = true;
    options.icon = QStringLiteral("x-circle");
    options.reasonMaxLength = 200;
    // The `false` asks for an existing PIN; the setup render below passes `true` and gets a second
    // field to confirm a new one.
    auto *dialog = new ManagerPinDialogContent(trEnBn(cell, options.titleWords->en, options.titleWords->bn), options, false, {},
                                               [](std::optional<ManagerPinResult>) {}, cell);
    // Typed as key presses and not set as text, so the field goes through its normal input
    // handling and is pictured filled.
    QTest::keyClicks(dialog->pinField(), "4829");
    return dialog;
  });
  render("manager-pin-setup", {420, 460}, [](ProviderContainer &, QWidget *cell) -> QWidget * {
    ManagerPinOptions options;
    options.titleWords = ManagerPinWords{QStringLiteral("Approve refund"), QStringLiteral("রিফান্ড অনুমোদন")};
    auto *dialog = new ManagerPinDialogContent(trEnBn(cell, options.titleWords->en, options.titleWords->bn), options, true, {},
                                               [](std::optional<ManagerPinResult>) {}, cell);
    // Both fields get the same digits, so the press below is answered by the weak-PIN line and not
    // by a mismatch.
    QTest::keyClicks(dialog->pinField(), "1234");
    QTest::keyClicks(dialog->confirmField(), "1234");
    dialog->submitButton()->click();  // the weak-PIN line
    return dialog;
  });
  render("pairing-token-field", {460, 260}, [](ProviderContainer &, QWidget *cell) -> QWidget * {
    auto *page = new QWidget(cell);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    // Two fields under each other, one halfway and one complete: "PAIR-7F3A-09" stops inside the
    // second of the four groups that the full token has.
    auto *typing = new PairingTokenField(isBengaliContext(cell), {}, {}, page);
    typing->setText(QStringLiteral("PAIR-7F3A-09"));
    auto *valid = new PairingTokenField(isBengaliContext(cell), {}, {}, page);
    valid->setText(QStringLiteral("PAIR-7F3A-09BC-E1D2-44AF"));
    column->addWidget(typing);
    column->addWidget(valid);
    column->addStretch(1);
    return page;
  });
  render("pairing-workspace-identity", {460, 250}, [](ProviderContainer &, QWidget *cell) -> QWidget * {
    auto *page = new QWidget(cell);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    Workspace workspace;
    workspace.slug = QStringLiteral("rahim-pharmacy");
    workspace.name = QStringLiteral("রহিম ফার্মেসি ও জেনারেল স্টোর");
    // One card with a workspace and a role, then one with neither, so the filled card and its
    // fallback are in the same picture.
    column->addWidget(new WorkspaceIdentityCard(workspace, QStringLiteral("owner"), QString(), isBengaliContext(cell), page));
    column->addWidget(new WorkspaceIdentityCard(std::nullopt, std::nullopt, QString(), isBengaliContext(cell), page));
    column->addStretch(1);
    return page;
  });
  render("manager-pin-needed", {420, 260}, [](ProviderContainer &, QWidget *cell) -> QWidget * {
    return new ManagerPinNeededNotice([] {}, cell);
  });
  // A shop with no device yet, and the mint sheet over it while the branch list is still on its way.
  server.route("GET", "/api/devices", Response::json(200, R"({"ok":true,"data":{"devices":[]}})"));
  render("devices-screen-empty", {900, 520}, [](ProviderContainer &container, QWidget *cell) -> QWidget * {
    return new DevicesScreen(container, cell);
  });
  Response branchesHeld = Response::json(200, R"({"ok":true,"data":{"items":[]}})");
  branchesHeld.stall = true;
  // With the branches held back and the device list now empty, the sheet is pictured in its
  // loading state over an empty page.
  server.route("GET", "/api/branches", branchesHeld);
  render("device-mint-sheet-branches-loading", {1280, 720}, [](ProviderContainer &container, QWidget *cell) -> QWidget * {
    auto *screen = new DevicesScreen(container, cell);
    // No open step goes with this render, unlike the other mint sheets: it does not wait for a
    // token, but takes what the sheet shows after 300 ms.
    QTimer::singleShot(0, screen, [screen, &container] { fireAndForget(showMintTokenSheet(screen, container), QStringLiteral("gallery")); });
    return screen;
  });
}

}  // namespace device_gallery_test
}  // namespace tavro::test::api_client_support
