/*
 * Shows the managed devices to owners and admins and lets them add, rename or revoke one, or
 * approve its re-pair. The constructor settles the permission: without it the page shows a notice
 * and never subscribes to devicesListProvider; with it the provider's values go to showList(),
 * which rebuilds the body from scratch. A tapped tile starts openActions(), which waits for the
 * sheet's choice and then runs the matching coroutine, whose outcome is told through notify().
 * These action coroutines hold a QPointer to the page and test it after a wait, before touching a
 * member again.
 */
#include "tavrolinde_mobile/src/screens/device/devices_screen_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/screens/device/device_labels.h"
#include "tavrolinde_mobile/src/screens/device/mint_token_sheet.h"
#include "tavrolinde_mobile/src/screens/device/rename_device_dialog.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <stdexcept>

namespace tavro {

namespace {

// An exception_ptr can only be looked into by throwing it again, so the message is taken in the
// catch: a std::runtime_error("timeout") gives "timeout". A null pointer, or something thrown that
// is not a std::exception, gives an empty string.
QString devicesErrorText(std::exception_ptr error) {
  try {
    // Rethrowing a null exception_ptr is undefined behaviour, hence the test.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QString();
}

// One device: its kind's icon, its name and meta line, its status badge; a click opens its actions.
class DeviceTile final : public QWidget {
 public:
  // The labels are written once, from the device and language given here. A tile has no way to
  // update: showList() deletes the old ones and makes new ones for a changed list or language.
  DeviceTile(const ManagedDevice &device, bool bengali, std::function<void()> onTap, QWidget *parent)
      : QWidget(parent), onTap_(std::move(onTap)) {
    // A screen reader hears a button named by the device, that opens it as a tap does.
    announceAsButton(this, [this] {
      // Calling an empty std::function throws, so a tile made without an action has to be tested
      // for.
      if (onTap_) onTap_();
    });
    // The name doubles as the style sheet's selector below: the id "a1" gives "#device-tile-a1".
    // An id therefore has to consist of characters that a selector name allows.
    setObjectName(QStringLiteral("device-tile-") + device.id);
    setAttribute(Qt::WA_StyledBackground, true);
    setCursor(Qt::PointingHandCursor);
    // The lambda copies the object name as it is now, so this must come after setObjectName(), or
    // the rule would match nothing.
    bindStyleSheet(this, [name = objectName()](const ViraroziColors &colors) {
      return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
          .arg(name, cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
    });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(themedPixmap(managedDeviceKindIcon(device.kind), ColorToken::accent, 24, this));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new QLabel(device.name.isEmpty() ? trEnBn(bengali, QStringLiteral("Unnamed device"), QStringLiteral("নামহীন ডিভাইস"))
                                                  : device.name,
                            this);
    name->setObjectName(QStringLiteral("device-tile-name"));
    // QLabel guesses the format by default. As plain text, a device named "<b>Till</b>" shows
    // those very characters instead of a bold word.
    name->setTextFormat(Qt::PlainText);
    name->setFont(kitFont(kitTextTheme().titleSmall, QFont::Bold));
    bindTextColor(name, ColorToken::fg);
    auto *meta = new QLabel(deviceMetaLine(device, bengali), this);
    meta->setObjectName(QStringLiteral("device-tile-meta"));
    meta->setTextFormat(Qt::PlainText);
    meta->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(meta, ColorToken::fgMuted);
    texts->addWidget(name);
    texts->addWidget(meta);
    // The stretch gives the texts the spare width and so pushes the status badge to the right
    // edge.
    row->addLayout(texts, 1);
    const DeviceStatusLook look = deviceStatusLook(device.status, bengali);
    auto *badge = new TokenPill(this);
    badge->setObjectName(QStringLiteral("device-tile-status"));
    badge->setLook({QString(), look.foreground, look.background});
    badge->setText(look.label);
    row->addWidget(badge);
  }

 protected:
  // Acts on the release, and only inside the tile, so a press can be taken back by dragging away.
  // The position is relative to the tile: let go at (-5, 20), it falls outside rect() and nothing
  // opens.
  void mouseReleaseEvent(QMouseEvent *event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

// What the actions sheet closes with. Closing without a choice has no value here, as the sheet's
// result is an optional; openActions() has a case for each value and needs another for one added.
enum class DeviceAction { rename, revoke, approve };

// The actions sheet's content: title, meta line and the entries the device's status allows.
QWidget *deviceActionsContent(const ManagedDevice &device, bool bengali, ModalRoute<DeviceAction> &route) {
  auto *content = new QWidget(route.context());
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(8);
  auto *title = new QLabel(device.name, content);
  title->setObjectName(QStringLiteral("device-actions-title"));
  title->setTextFormat(Qt::PlainText);
  title->setFont(kitFont(kitTextTheme().titleLarge, QFont::DemiBold));
  bindTextColor(title, ColorToken::fg);
  column->addWidget(title);
  auto *meta = new QLabel(deviceMetaLine(device, bengali), content);
  meta->setTextFormat(Qt::PlainText);
  meta->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(meta, ColorToken::fgMuted);
  column->addWidget(meta);
  column->addSpacing(8);
  const auto entry = [&](const char *key, const QString &icon, const QString &titleText, const QString &subtitle,
                         DeviceAction action) {
    auto *button = new PickSheetRow(QString::fromLatin1(key), {icon, titleText, subtitle, std::nullopt}, content);
    // The click comes long after this function has returned, so action is copied, while route is
    // held by reference and has to outlive the content. With content as the connection's context,
    // the link is cut when the content goes.
    QObject::connect(button, &QAbstractButton::clicked, content, [&route, action] { route.close(action); });
    column->addWidget(button);
  };
  const auto note = [&](const QString &text) {
    auto *label = new QLabel(text, content);
    label->setObjectName(QStringLiteral("device-actions-note"));
    label->setWordWrap(true);
    label->setFont(kitFont(kitTextTheme().bodyMedium));
    bindTextColor(label, ColorToken::fgMuted);
    column->addWidget(label);
  };
  // The tests below are separate, so a status can pass several. "active" gets rename and revoke,
  // "revoked" only its note, "repair_pending" gets rename plus either the approval or, with no
  // pending fingerprint, a note. A status not named here gets rename alone.
  const QString &status = device.status;
  if (status != QLatin1String("revoked")) {
    entry("device-rename", QStringLiteral("pencil"), trEnBn(bengali, QStringLiteral("Rename"), QStringLiteral("নাম বদলান")),
          trEnBn(bengali, QStringLiteral("Give it the name the counter staff use."),
                 QStringLiteral("কাউন্টারের স্টাফ যে নামে চেনে সেই নাম দিন।")),
          DeviceAction::rename);
  }
  if (status == QLatin1String("active")) {
    entry("device-revoke", QStringLiteral("x-circle"), trEnBn(bengali, QStringLiteral("Revoke device"), QStringLiteral("বাতিল (রিভোক)")),
          trEnBn(bengali, QStringLiteral("Kill a lost/stolen device (manager PIN)."),
                 QStringLiteral("হারানো/চুরি হওয়া ডিভাইস বন্ধ করুন (ম্যানেজার পিন)।")),
          DeviceAction::revoke);
  }
  if (status == QLatin1String("repair_pending") && device.hasPendingFingerprint) {
    entry("device-repair-approve", QStringLiteral("check-circle"),
          trEnBn(bengali, QStringLiteral("Approve re-pair"), QStringLiteral("পুনঃ-জোড়া অনুমোদন")),
          trEnBn(bengali, QStringLiteral("Restore the device after a fingerprint change."),
                 QStringLiteral("ফিঙ্গারপ্রিন্ট পরিবর্তনের পর ডিভাইস ফিরিয়ে আনুন।")),
          DeviceAction::approve);
  }
  if (status == QLatin1String("revoked")) {
    note(trEnBn(bengali, QStringLiteral("This device is revoked. Generate a new token to pair it fresh."),
                QStringLiteral("এই ডিভাইস বাতিল করা হয়েছে। নতুন করে জোড়া দিতে একটি নতুন টোকেন তৈরি করুন।")));
  }
  if (status == QLatin1String("repair_pending") && !device.hasPendingFingerprint) {
    note(trEnBn(bengali, QStringLiteral("Device is mid re-pair — nothing to approve yet."),
                QStringLiteral("ডিভাইসটি পুনঃ-জোড়ার মাঝপথে — অনুমোদনের জন্য এখনও কিছু নেই।")));
  }
  return content;
}

// No signed-in user counts as not allowed. The role is compared exactly, capitals included, so
// "Owner" would not pass.
bool canManageDevices(const std::optional<AuthUser> &user) {
  return user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
}

}  // namespace

// Gives three parts in each case, so the lines keep one shape: a device with no system known and
// never seen reads as its kind's label followed by " · — · Never seen".
QString deviceMetaLine(const ManagedDevice &device, bool bengali) {
  const std::optional<QDateTime> seen = device.lastSeenAt();
  const QString lastSeen =
      seen ? formatDhakaDateTime(*seen, bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English))
           : trEnBn(bengali, QStringLiteral("Never seen"), QStringLiteral("কখনো দেখা যায়নি"));
  // A missing system and an empty one are treated alike and give the dash. The first test has to
  // come first, since reading an empty optional is not allowed.
  return managedDeviceKindLabel(device.kind, bengali) + QStringLiteral(" · ") +
         (device.os && !device.os->isEmpty() ? *device.os : QStringLiteral("—")) + QStringLiteral(" · ") + lastSeen;
}

// The language is looked up from the parent where there is one, and from the page itself
// otherwise. The locale watch is set up before the early return for a refused user, so that the
// notice follows a language switch too.
DevicesScreen::DevicesScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container), bengali_(isBengaliContext(parent ? parent : this)) {
  setObjectName(QStringLiteral("devices-screen"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Read once and not watched. This one answer decides the Add button, the refresh shortcut and
  // the subscription, and the locale watch reuses it, so the parts of the page cannot disagree.
  const bool allowed = canManageDevices(container_.read(currentUserProvider));
  QList<QWidget *> actions;
  QPushButton *add = nullptr;
  if (allowed) {
    add = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accentFg, this),
                          trEnBn(bengali_, QStringLiteral("Add device"), QStringLiteral("ডিভাইস যোগ")), this);
    add->setObjectName(QStringLiteral("devices-add"));
    add->setProperty("variant", QStringLiteral("filled"));
    add->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this,
            [this] { fireAndForget(showMintTokenSheet(this, container_), QStringLiteral("devices-mint")); });
    actions << add;
  }
  auto *header = new BusinessPageHeader(trEnBn(bengali_, QStringLiteral("Devices"), QStringLiteral("ডিভাইস")), QString(), actions,
                                        nullptr, this);
  column->addWidget(header);
  body_ = new QVBoxLayout;
  body_->setContentsMargins(16, 8, 16, 16);
  column->addLayout(body_, 1);
  // A language switched while the page is open: its words and the devices it shows turn to it, nothing
  // asked of the server again.
  watchLocale(this, [this, header, add, allowed] {
    // Has to come first: the texts below, showList() and showDenied() take their language from
    // bengali_.
    bengali_ = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(bengali_, QStringLiteral("Devices"), QStringLiteral("ডিভাইস")));
    // add is null for a user who may not manage devices, as the button was never made.
    if (add) add->setText(trEnBn(bengali_, QStringLiteral("Add device"), QStringLiteral("ডিভাইস যোগ")));
    if (allowed) {
      showList(container_.read(devicesListProvider));
    } else {
      showDenied();
    }
  });
  // Leaving here keeps a refused user's page from having the shortcut or asking for the list.
  if (!allowed) {
    showDenied();
    return;
  }
  // The platform's own refresh key, such as F5 on Windows or Command+R on macOS.
  auto *f5 = new QShortcut(QKeySequence::Refresh, this);
  connect(f5, &QShortcut::activated, this, [this] { fireAndForget(refresh(), QStringLiteral("devices-refresh")); });
  watch(this, container_, devicesListProvider, [this](const AsyncValue<ManagedDevicesPage> &value) { showList(value); });
}

void DevicesScreen::showDenied() {
  // Deleting a widget also takes it out of its layout, so body_ never holds two contents. content_
  // may be null here, which delete ignores.
  delete content_;
  content_ = new EmptyState({QStringLiteral("lock"),
                             trEnBn(bengali_, QStringLiteral("You cannot manage devices"), QStringLiteral("ডিভাইস পরিচালনার অনুমতি নেই")),
                             trEnBn(bengali_, QStringLiteral("Ask an owner or admin for access."),
                                    QStringLiteral("মালিক বা অ্যাডমিনকে অনুমতির জন্য বলুন।")),
                             std::nullopt, {}, EmptyTone::neutral},
                            this);
  content_->setObjectName(QStringLiteral("devices-denied"));
  body_->addWidget(content_);
}

// Draws one of four states, tested in this order: failed, still loading, loaded but empty, and the
// list. Each branch leaves its widget in content_, and the last line places it. Nothing is kept
// between calls, so the scroll position starts again from the top.
void DevicesScreen::showList(const AsyncValue<ManagedDevicesPage> &value) {
  delete content_;
  content_ = nullptr;
  // An error counts only once no load is running. During a retry after a failure the test fails,
  // and the page shows the earlier devices if the value still has them, or the spinner if not. A
  // finished refresh that failed shows the error even when older devices are at hand.
  if (value.hasError() && !value.isLoading()) {
    auto *failed = new EmptyState({QStringLiteral("exclamation-triangle"),
                                   trEnBn(bengali_, QStringLiteral("Could not load devices"), QStringLiteral("ডিভাইস লোড করা যায়নি")),
                                   devicesErrorText(value.error()),
                                   trEnBn(bengali_, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা")),
                                   [this] { fireAndForget(refresh(), QStringLiteral("devices-retry")); }, EmptyTone::danger},
                                  this);
    failed->setObjectName(QStringLiteral("devices-error"));
    // The button's existence is tested before it is named, as actionButton() returns a pointer.
    if (failed->actionButton()) failed->actionButton()->setObjectName(QStringLiteral("devices-list-retry"));
    content_ = failed;
  } else if (!value.hasValue()) {
    auto *loading = new QWidget(this);
    loading->setObjectName(QStringLiteral("devices-loading"));
    auto *centre = new QVBoxLayout(loading);
    centre->addWidget(new ButtonSpinner(28, ColorToken::accent, loading), 0, Qt::AlignCenter);
    content_ = loading;
  } else if (value.value().devices.isEmpty()) {
    // An answer with no devices, told apart from no answer yet by the branch above. It has no
    // button of its own, as Add device already stands in the header.
    auto *empty = new EmptyState({QStringLiteral("phone"),
                                  trEnBn(bengali_, QStringLiteral("No devices yet"), QStringLiteral("কোনো ডিভাইস নেই")),
                                  trEnBn(bengali_, QStringLiteral("Generate a pairing token to add your first device."),
                                         QStringLiteral("একটি জোড়া-টোকেন তৈরি করে প্রথম ডিভাইস যুক্ত করুন।")),
                                  std::nullopt, {}, EmptyTone::neutral},
                                 this);
    empty->setObjectName(QStringLiteral("devices-empty"));
    content_ = empty;
  } else {
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("devices-list"));
    // Lets the list take the view's width, so that the tiles stretch across it instead of keeping
    // their preferred size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget(scroll);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 24);
    rows->setSpacing(8);
    for (const ManagedDevice &device : value.value().devices) {
      // The device is copied into the lambda: the loop's reference points into value, which may be
      // gone by the time the tile is tapped.
      rows->addWidget(new DeviceTile(device, bengali_, [this, device] {
        fireAndForget(openActions(device), QStringLiteral("device-actions"));
      }, list));
    }
    // Takes up the spare height, so that a few tiles stay together at the top.
    rows->addStretch(1);
    // Must come before the background is switched off, because setWidget() turns the list's
    // autoFillBackground on. It also makes the scroll area the list's owner.
    scroll->setWidget(list);
    // The view fills the list it takes with the toolkit's ground: the page's shows through instead.
    list->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    content_ = scroll;
  }
  body_->addWidget(content_);
}

// bump() comes first, so that the wait is for the new load and not for the answer already held.
// The result is dropped, since the subscription brings it to showList(). No QPointer is needed, as
// nothing of the page is touched after the wait.
QCoro::Task<void> DevicesScreen::refresh() {
  bump();
  try {
    co_await container_.future(devicesListProvider);
  } catch (...) {
    // The error state shows it.
  }
}

void DevicesScreen::bump() { reloadDevices(container_); }

void DevicesScreen::notify(const QString &message) {
  // With no colours found for the page, the message is dropped without a word.
  if (const ViraroziColors *colors = ViraroziColors::find(this)) {
    showAppSnackBarVia(AppSnackBarMessenger::of(this), *colors, message);
  }
}

// The device is taken by value, as are those of the coroutines below: the list may be rebuilt
// while the sheet is open, and a reference into it would then dangle.
QCoro::Task<void> DevicesScreen::openActions(ManagedDevice device) {
  QPointer<DevicesScreen> self(this);
  // Copied so that the builder does not hold the page. The sheet therefore keeps the language it
  // was opened in.
  const bool bengali = bengali_;
  ModalContentBuilder<DeviceAction> build = [device, bengali](ModalRoute<DeviceAction> &route) {
    return deviceActionsContent(device, bengali, route);
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  options.desktopMaxWidth = 480;
  const std::optional<DeviceAction> action = co_await showAppModalSheet<DeviceAction>(this, std::move(build), options);
  // The page may have been destroyed while the sheet was open, which turns self null. An empty
  // action means that nothing was chosen.
  if (!self || !action) co_return;
  switch (*action) {
    case DeviceAction::rename: co_await rename(device); break;
    case DeviceAction::revoke: co_await revoke(device); break;
    case DeviceAction::approve: co_await approveRepair(device); break;
  }
}

// Waits twice, for the dialog and then for the server, and tests the page after each. A dialog
// left without a name ends it before anything is sent.
QCoro::Task<void> DevicesScreen::rename(ManagedDevice device) {
  QPointer<DevicesScreen> self(this);
  const std::optional<QString> name = co_await showRenameDeviceDialog(this, device.name, bengali_);
  if (!self || !name) co_return;
  const std::optional<DevicesResult<QString>> answer = co_await renameManagedDevice(container_, device.id, *name);
  // An empty answer is neither success nor error, so it ends without a message.
  if (!self || !answer) co_return;
  const DevicesResult<QString> &renamed = *answer;
  if (renamed.isOk()) {
    // Reads bengali_ after the wait, so the message is in the language the page has by now, not
    // the one it had when the dialog opened.
    notify(trEnBn(bengali_, QStringLiteral("Device renamed"), QStringLiteral("নাম বদলানো হয়েছে")));
  } else {
    notify(deviceActionErrorMessage(renamed.error(), bengali_));
  }
}

QCoro::Task<void> DevicesScreen::revoke(ManagedDevice device) {
  QPointer<DevicesScreen> self(this);
  // The user is read before the dialog opens, and this copy's id goes out with the request, even
  // if the provider's value changes while the PIN is being typed. With no user the dialog does not
  // open.
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user) co_return;
  ManagerPinOptions options;
  // In both languages, so that the dialog follows a language switched while it is open.
  options.titleWords = ManagerPinWords{QStringLiteral("Revoke device"), QStringLiteral("ডিভাইস বাতিল")};
  options.actionWords = ManagerPinWords{QStringLiteral("Revoke"), QStringLiteral("বাতিল")};
  options.destructive = true;
  options.icon = QStringLiteral("x-circle");
  // The same words once more, fixed in the present language, because the dialog takes a plain
  // title beside the options. It is built from titleWords, which must be set by now.
  const QString title = trEnBn(bengali_, options.titleWords->en, options.titleWords->bn);
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(this, &container_, title, options);
  if (!self || !pin) co_return;
  // A reason left blank is sent as none: "" becomes nullopt, while "lost" goes through unchanged.
  const std::optional<QString> reason = pin->reason.isEmpty() ? std::nullopt : std::optional<QString>(pin->reason);
  const std::optional<DevicesResult<bool>> answer = co_await revokeManagedDevice(container_, device.id, user->id, pin->pin, reason);
  if (!self || !answer) co_return;
  const DevicesResult<bool> &revoked = *answer;
  if (revoked.isOk()) {
    notify(trEnBn(bengali_, QStringLiteral("Device revoked"), QStringLiteral("ডিভাইস বাতিল হয়েছে")));
  } else {
    notify(deviceActionErrorMessage(revoked.error(), bengali_));
  }
}

// Asks nothing further: the choice in the sheet sends the request at once. That entry is offered
// only while a fingerprint is pending, as the device stood when the list was drawn.
QCoro::Task<void> DevicesScreen::approveRepair(ManagedDevice device) {
  QPointer<DevicesScreen> self(this);
  const std::optional<DevicesResult<bool>> answer = co_await approveDeviceRepair(container_, device.id);
  if (!self || !answer) co_return;
  const DevicesResult<bool> &approved = *answer;
  if (approved.isOk()) {
    notify(trEnBn(bengali_, QStringLiteral("Re-pair approved"), QStringLiteral("পুনঃ-জোড়া অনুমোদিত")));
  } else {
    notify(approved.error().message);
  }
}

}  // namespace tavro
