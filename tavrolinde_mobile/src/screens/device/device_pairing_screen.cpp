/*
 * Registers this device with a workspace, from a scanned code that is reviewed first or from a
 * token typed by hand, and stores the credentials the server answers with. Both ways end in
 * registerDevice, which runs as a coroutine and writes its outcome into the page's members. What
 * is on screen follows from those members: methods change scanned_, reviewing_, registering_,
 * error_ or success_ and then call refresh, which sets visibility, enabling and texts anew. A
 * change of scanned_ also needs refreshReview, since the review's rows and locked kind are built
 * from it. Resizing across a width limit rebuilds only the scaffolding, so what was typed
 * survives.
 */
#include "tavrolinde_mobile/src/screens/device/device_pairing_screen_p.h"

#include "tavrolinde_mobile/src/hardware/device_fingerprint.h"
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/auth_interceptor.h"
#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/device/pairing/device_kinds.h"
#include "tavrolinde_mobile/src/screens/device/pairing/device_type_selector_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_info_panel_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_screen_parts_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_success_view_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_token_field_p.h"
#include "tavrolinde_mobile/src/screens/device/pairing/workspace_identity_card_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/app_info.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/elevation.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

namespace {

// Rethrowing is the way to look inside an exception_ptr. Something thrown that is not a
// std::exception has no text to read and ends as "unknown error". The pointer must not be null,
// which is why callers test it first.
QString pairExceptionText(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception &e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("unknown error");
}

}  // namespace

// The limits belong to the wider layout: 1024 is desktop and 1023 tablet, 600 is tablet and 599
// mobile. This follows the page's width, while tablet_ follows the screen, so a narrow window on a
// big screen can be mobile here with tablet_ still true.
DevicePairingScreen::Layout DevicePairingScreen::layoutForWidth(int width) {
  if (width >= 1024) return Layout::desktop;
  if (width >= 600) return Layout::tablet;
  return Layout::mobile;
}

DevicePairingScreen::DevicePairingScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent),
      container_(container),
      router_(router),
      bengali_(isBengaliContext(parent ? parent : this)),
      entrance_(makePairingAnimation(this)) {
  setObjectName(QStringLiteral("device-pairing-screen"));
  // Without this attribute Qt does not paint a style sheet background for a plain QWidget
  // subclass.
  setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#device-pairing-screen { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });
  // The shorter side is taken so that turning the device does not change the answer: 800 by 1280
  // gives 800 either way and counts as a tablet, 412 by 915 gives 412 and does not. It is read
  // once, and it must be known before the default kind is chosen below.
  if (const QScreen *display = screen()) {
    tablet_ = std::min(display->size().width(), display->size().height()) >= 600;
  }
  // Without hardware both scanner flags keep their initial values. They decide the starting method
  // here and, in refresh, whether the scan button is enabled.
  if (const std::shared_ptr<PosHardware> hardware = container_.read(posHardwareProvider)) {
    cameraScanner_ = hardware->capabilities().cameraScanner;
    keyboardScanner_ = hardware->capabilities().keyboardScanner;
  }
  // The platform's kind and the method its hardware can use are chosen once.
  kind_ = defaultDeviceKindFor(container_.read(currentOsFamilyProvider), tablet_);
  method_ = cameraScanner_ ? PairMethod::qr : PairMethod::manual;

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(8, 8, 16, 8);
  bar->setSpacing(4);
  back_ = new QPushButton(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this), QString(), this);
  back_->setObjectName(QStringLiteral("pair-back"));
  back_->setProperty("variant", QStringLiteral("text"));
  back_->setAutoDefault(false);
  told([back = back_](bool bn) {
    back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
    back->setAccessibleName(back->toolTip());
  });
  connect(back_, &QPushButton::clicked, this, [this] { handleBack(); });
  bar->addWidget(back_);
  bar->addWidget(toldLabel("Pair this device", "এই ডিভাইস পেয়ার করুন", kitTextTheme().titleLarge, ColorToken::fg, this, QFont::DemiBold), 1);
  column->addLayout(bar);
  body_ = new QVBoxLayout;
  body_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(body_, 1);

  // Has to come before arrange and refresh, which use the card, its fields and the primary action
  // without checking them.
  buildCard();

  // Escape leaves the review at any time, even while its registration runs (the outcome then lands in the
  // form).
  auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Limits the key to times when the focus is on this page or a widget in it, so Escape keeps its
  // meaning elsewhere in the window.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] {
    if (reviewing_) cancelReview();
  });

  // The workspace feeds three places: the identity card or panel, the review's workspace row, and
  // whether the slug field is needed at all. So a workspace that arrives or changes while the page
  // is open updates each of them.
  watch(this, container_, activeWorkspaceProvider, [this](const std::optional<Workspace> &) {
    refreshIdentity();
    refreshReview();
    refresh();
  });
  watch(this, container_, currentUserProvider, [this](const std::optional<AuthUser> &) { refreshIdentity(); });

  // The page has not been laid out yet, so its own width is still a default; the parent's width
  // gives a better first guess. If the guess is wrong, resizeEvent arranges again.
  arrange(layoutForWidth(parent ? parent->width() : width()));
  refresh();
  // A language switched while the page is open: its texts and parts turn to it with what was typed, the
  // kind and method chosen and the code under review kept, nothing asked of the server again.
  watchLocale(this, [this] { retell(); });
  entrance_->setEasingCurve(QEasingCurve::Linear);
  entrance_->start();
}

// Runs the setter at once for the present language and keeps it for retell. Setters are not
// removed again, so one may only capture widgets that live as long as the page, not parts of the
// scaffold, which arrange deletes.
void DevicePairingScreen::told(std::function<void(bool bengali)> put) {
  put(bengali_);
  tellers_.append(std::move(put));
}

QLabel *DevicePairingScreen::toldLabel(const char *en, const char *bn, const TextStyle &style, ColorToken tone, QWidget *parent,
                                       std::optional<int> weight) {
  QLabel *label = pairLabel(QString(), style, tone, parent, weight);
  told([label, en = QString::fromUtf8(en), bn = QString::fromUtf8(bn)](bool bengali) { label->setText(trEnBn(bengali, en, bn)); });
  return label;
}

// Does nothing when the language is the same as before. Otherwise bengali_ must change first,
// because defaultDeviceName, fillReviewRows and refresh all read it.
void DevicePairingScreen::retell() {
  if (isBengaliContext(this) == bengali_) return;
  bengali_ = isBengaliContext(this);
  for (const auto &put : std::as_const(tellers_)) put(bengali_);
  // The pairing views (the selectors, the token field, the identity card or panel, the success view) have turned
  // to the language themselves, keeping what was typed and chosen; the name that follows the kind and the
  // review's rows are the page's own.
  if (!nameEdited_) nameField_->setText(defaultDeviceName(kind_));
  fillReviewRows();
  refresh();
}

// Treats a workspace with an empty slug as none. Callers can then rely on a slug being there, and
// the form asks for one instead of storing credentials under an empty name.
std::optional<Workspace> DevicePairingScreen::activeWorkspace() const {
  std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  if (workspace && workspace->slug.isEmpty()) return std::nullopt;
  return workspace;
}

QString DevicePairingScreen::defaultDeviceName(const QString &kind) const {
  return platformLabel(container_.read(currentOsFamilyProvider), tablet_) + QLatin1Char(' ') + deviceKindLabel(kind, bengali_);
}

// Spaces around the slug and capitals are forgiven: " Acme-Shop " becomes "acme-shop" before it is
// validated.
QString DevicePairingScreen::typedSlug() const { return trimText(slugField_->text()).toLower(); }

// Decides whether the manual button is enabled. A valid token is always required; a typed slug
// matters only when neither a scanned code nor an active workspace names the target. It is false
// during a registration, so the button cannot start a second one.
bool DevicePairingScreen::manualReady() const {
  if (registering_ || !isValidPairToken(tokenField_->text())) return false;
  if (scanned_ || activeWorkspace()) return true;
  return isValidWorkspaceSlug(typedSlug());
}

void DevicePairingScreen::chooseMethod(PairMethod method) {
  // Compared before method_ is overwritten, so that choosing the current method again clears the
  // error but does not replay the fade.
  const bool changed = method != method_;
  method_ = method;
  error_ = nullptr;
  errorKind_.reset();
  if (changed) pairFadeIn(method == PairMethod::qr ? qrPanel_ : manualPanel_);
  refresh();
  if (method == PairMethod::manual && tablet_) {
    // Queued to run after the current event, when refresh has already shown the manual panel. With
    // this as the context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { tokenField_->input()->setFocus(Qt::OtherFocusReason); });
  }
}

void DevicePairingScreen::chooseKind(const QString &kind) {
  kind_ = kind;
  if (!nameEdited_) nameField_->setText(defaultDeviceName(kind_));
  refresh();
}

QCoro::Task<void> DevicePairingScreen::scan() {
  // The page can be closed while the scanner is open. The coroutine then resumes with this
  // destroyed, so self is tested before any member is touched.
  QPointer<DevicePairingScreen> self(this);
  error_ = nullptr;
  refresh();
  const std::shared_ptr<PosHardware> hardware = container_.read(posHardwareProvider);
  if (!hardware) co_return;
  const std::optional<QString> code = co_await hardware->scanOnce(this);
  // A scan that ends without a code leaves the page as it was, with only the earlier error
  // cleared.
  if (!self || !code || code->isEmpty()) co_return;
  const PairParseResult parsed = parsePairPayload(*code);
  if (const auto *failure = std::get_if<PairParseFailure>(&parsed)) {
    refuse([error = failure->error](bool bn) { return pairPayloadErrorText(bn, error); });
    co_return;
  }
  const PairPayload payload = std::get<PairParseOk>(parsed).payload;
  // The server's address comes from the code if it has one, else from the active workspace. A code
  // without an address, read while no workspace is active, has nowhere to go and is refused.
  const std::optional<Workspace> workspace = activeWorkspace();
  std::optional<QString> workerUrl;
  if (payload.url) {
    // Only this build's API origin or the active workspace's: a code naming any other server would hand it
    // the pairing token and store whatever device token it answers.
    const QUrl named(*payload.url);
    const bool trusted = isSameOrigin(named, QUrl(container_.read(defaultApiOriginProvider))) ||
                         (workspace && isSameOrigin(named, QUrl(workspace->workerUrl)));
    if (!trusted) {
      refuse([](bool bn) { return pairPayloadErrorText(bn, PairPayloadError::notJson); });
      co_return;
    }
    workerUrl = payload.url;
  } else if (workspace) {
    workerUrl = workspace->workerUrl;
  }
  if (!workerUrl) {
    refuse(pairNoWorkerUrlText);
    co_return;
  }
  scanned_ = payload;
  workerUrl_ = workerUrl;
  reviewing_ = true;
  tokenField_->setText(payload.token);
  kind_ = payload.kind;
  kindSelector_->setSelected(kind_);
  error_ = nullptr;
  errorKind_.reset();
  if (!nameEdited_) nameField_->setText(defaultDeviceName(kind_));
  refreshReview();
  refresh();
}

// Drops the earlier scan along with showing the text, so a refused code cannot leave a previous
// one open for confirmation. The error is kept as a function of the language, which lets refresh
// word it again after a switch. errorKind_ is cleared because a refusal made on the device offers
// no recovery button.
void DevicePairingScreen::refuse(Words text) {
  scanned_.reset();
  reviewing_ = false;
  workerUrl_.reset();
  error_ = std::move(text);
  errorKind_.reset();
  refreshReview();
  refresh();
}

// While reviewing_ is true, scanned_ and workerUrl_ are both set. The kind sent is the code's own,
// not kind_, so what is registered is what the review showed.
void DevicePairingScreen::confirmScanned() {
  if (!scanned_ || !workerUrl_ || registering_) return;
  fireAndForget(registerDevice(*workerUrl_, scanned_->branchId, scanned_->kind, scanned_->slug, scanned_->token),
                QStringLiteral("pair-register"));
}

// Address and slug are looked up separately, each in the order scanned code, active workspace.
// With a code that has an address but no slug, the address is the code's and the slug the
// workspace's.
void DevicePairingScreen::submitManual() {
  if (registering_) return;
  const std::optional<Workspace> workspace = activeWorkspace();
  std::optional<QString> baseUrl = scanned_ && scanned_->url ? scanned_->url
                                   : workspace               ? std::optional<QString>(workspace->workerUrl)
                                                             : std::nullopt;
  std::optional<QString> slug = scanned_ && scanned_->slug ? scanned_->slug
                                : workspace                ? std::optional<QString>(workspace->slug)
                                                           : std::nullopt;
  // Reached when neither a scan nor a workspace gave an address, so the typed slug must name the
  // workspace. The address derived from the slug is only used as a check; the request goes to the
  // API origin.
  if (!baseUrl) {
    const QString typed = typedSlug();
    if (!isValidWorkspaceSlug(typed) || workerUrlForSlug(typed).isErr()) {
      error_ = pairInvalidSlugText;
      errorKind_.reset();
      refresh();
      return;
    }
    // Every workspace lives on the build's one API origin.
    baseUrl = container_.read(defaultApiOriginProvider);
    slug = typed;
  }
  fireAndForget(registerDevice(*baseUrl, scanned_ ? scanned_->branchId : std::nullopt, kind_, slug,
                               trimText(tokenField_->text())),
                QStringLiteral("pair-register"));
}

// The arguments are taken by value because the coroutine outlives the call that started it, and
// references into scanned_ would dangle once the review is cancelled. The slug is not part of the
// request: it only serves later as a candidate for where the credentials are stored.
QCoro::Task<void> DevicePairingScreen::registerDevice(QString baseUrl, std::optional<QString> branchId, QString kind,
                                                      std::optional<QString> slug, QString token) {
  // Checked before registering_ is set, so a malformed token leaves no busy state to undo.
  if (!isValidPairToken(token)) {
    error_ = pairTokenFormatText;
    errorKind_.reset();
    refresh();
    co_return;
  }
  QPointer<DevicePairingScreen> self(this);
  // Set before the first co_await. confirmScanned, submitManual, recover and handleBack all test
  // it, which keeps a second registration from starting while this one waits. Every way out with
  // the page still alive has to clear it, or the form stays disabled.
  registering_ = true;
  error_ = nullptr;
  errorKind_.reset();
  refresh();

  // A store that cannot give the fingerprint fails the pairing like any unknown refusal; nothing is sent.
  std::exception_ptr storeFault;
  QString fingerprint;
  try {
    fingerprint = co_await container_.read(deviceFingerprintProvider)->resolve();
  } catch (...) {
    // Only remembered here and reported after the check of self, so that success and failure alike
    // make sure the page still exists before they touch it.
    storeFault = std::current_exception();
  }
  if (!self) co_return;
  if (storeFault) {
    failRegistration(PairRegisterErrorKind::unknown, pairExceptionText(storeFault));
    co_return;
  }
  QString deviceName = trimText(nameField_->text());
  // A name left blank is replaced using the kind being registered, which for a scanned code is the
  // code's kind.
  if (deviceName.isEmpty()) deviceName = defaultDeviceName(kind);
  std::optional<QString> appVersion;
  try {
    appVersion = (co_await container_.future(appInfoProvider)).knownVersion();
  } catch (...) {
    // An unreadable version is sent as none.
  }
  if (!self) co_return;

  PairRegisterRequest request;
  request.token = token;
  request.fingerprint = fingerprint;
  request.deviceName = deviceName;
  request.kind = kind;
  request.osFamily = container_.read(currentOsFamilyProvider);
  request.branchId = branchId;
  request.appVersion = appVersion;
  request.baseUrl = baseUrl;
  const std::shared_ptr<DevicePairingService> service = container_.read(devicePairingServiceProvider);
  const PairRegisterOutcome outcome = co_await service->registerDevice(std::move(request));
  if (!self) co_return;
  // An answer with neither success nor failure counts as a failure too and takes the default
  // PairFailure, so the dereference further down has a value.
  if (outcome.failure || !outcome.success) {
    const PairFailure failure = outcome.failure.value_or(PairFailure{});
    failRegistration(failure.kind, failure.message);
    co_return;
  }
  const PairSuccess success = *outcome.success;
  // The first valid slug wins: the server's, then the one the caller passed, then the active
  // workspace's. If the server names none and the caller passed "acme", the credentials are stored
  // under "acme". The workspace is read again since it may have changed during the request.
  const std::optional<Workspace> workspace = activeWorkspace();
  std::optional<QString> storeSlug;
  for (const std::optional<QString> &candidate :
       {success.workspaceSlug, slug, workspace ? std::optional<QString>(workspace->slug) : std::nullopt}) {
    if (candidate && isValidWorkspaceSlug(*candidate)) {
      storeSlug = candidate;
      break;
    }
  }
  if (!storeSlug) {
    // The server has registered the device all the same; there is nowhere to keep its token.
    registering_ = false;
    error_ = pairRegisteredNotStoredText;
    errorKind_.reset();
    refresh();
    co_return;
  }
  try {
    co_await persistDeviceCredentials(container_.read(secureStoreProvider), *storeSlug, success);
  } catch (...) {
    storeFault = std::current_exception();
  }
  if (!self) co_return;
  if (storeFault) {
    failRegistration(PairRegisterErrorKind::unknown, pairExceptionText(storeFault));
    co_return;
  }
  // Comes after the credentials are stored and the fault is checked, so a device is not marked as
  // paired when keeping its token failed.
  markDevicePaired(container_, *storeSlug);
  // Picks the name for the success view. The active workspace's name is used only if it is the one
  // just paired, or its slug if the name is empty; otherwise the slug from the code or the one
  // stored under is shown.
  const std::optional<Workspace> now = activeWorkspace();
  if (now && now->slug == *storeSlug) {
    successWorkspace_ = now->name.isEmpty() ? now->slug : now->name;
  } else if (scanned_ && scanned_->slug) {
    successWorkspace_ = scanned_->slug;
  } else {
    successWorkspace_ = storeSlug;
  }
  registering_ = false;
  success_ = success;
  reviewing_ = false;
  error_ = nullptr;
  errorKind_.reset();
  refresh();
}

// Leaves scanned_, workerUrl_, reviewing_ and the token as they are, so that a retry can send the
// same data again. Storing the kind as well as the text is what makes refresh offer a recovery
// button.
void DevicePairingScreen::failRegistration(PairRegisterErrorKind kind, const QString &message) {
  registering_ = false;
  error_ = [kind, message](bool bn) { return pairRegisterErrorText(bn, kind, message); };
  errorKind_ = kind;
  refresh();
}

// Clears the scan and the token it put in the field, while method, kind and name stay. It does not
// touch registering_: a request already under way goes on and clears the flag itself.
void DevicePairingScreen::cancelReview() {
  scanned_.reset();
  reviewing_ = false;
  workerUrl_.reset();
  tokenField_->setText(QString());
  error_ = nullptr;
  errorKind_.reset();
  refreshReview();
  refresh();
}

// Starts over for a further pairing. Clearing success_ makes refresh delete the success view, so
// this must not run directly from one of that view's buttons.
void DevicePairingScreen::pairAnother() {
  success_.reset();
  successWorkspace_.reset();
  scanned_.reset();
  workerUrl_.reset();
  reviewing_ = false;
  tokenField_->setText(QString());
  nameEdited_ = false;
  error_ = nullptr;
  errorKind_.reset();
  refreshReview();
  refresh();
}

// What the button does depends on the kind of the last failure; some kinds have no action, and
// errors found on the device have no kind.
void DevicePairingScreen::recover() {
  if (!errorKind_ || registering_) return;
  const std::optional<PairRecoveryAction> action = pairRecoveryActionFor(*errorKind_);
  if (!action) return;
  switch (*action) {
    case PairRecoveryAction::checkToken:
      // Only puts the message away; the token stays in the field to be corrected.
      error_ = nullptr;
      refresh();
      break;
    case PairRecoveryAction::enterAnother:
      tokenField_->setText(QString());
      scanned_.reset();
      workerUrl_.reset();
      reviewing_ = false;
      error_ = nullptr;
      errorKind_.reset();
      // Ends in the manual form even if the refused token was scanned. refresh runs before the
      // focus is set, because it is what shows the manual panel.
      method_ = PairMethod::manual;
      refreshReview();
      refresh();
      tokenField_->input()->setFocus(Qt::OtherFocusReason);
      break;
    case PairRecoveryAction::retry:
      // A failed review is still open, so the scanned data goes out again; otherwise the form is
      // read afresh, including edits made since the failure.
      if (reviewing_) {
        confirmScanned();
      } else {
        submitManual();
      }
      break;
  }
}

// Works in two steps: the first press closes a review, the next leaves the page. During a
// registration it does nothing.
void DevicePairingScreen::handleBack() {
  if (registering_) return;
  if (reviewing_) {
    cancelReview();
  } else {
    leave();
  }
}

void DevicePairingScreen::leave() {
  // Later: the route's page, and the button that asked, go away with it.
  QPointer<Router> router = router_;
  // The timer's context is the router, not the page, since the page may be gone by the time it
  // fires. If there is no page to return to, the launcher is opened.
  QTimer::singleShot(0, router, [router] {
    if (!router) return;
    if (router->canPop()) {
      router->pop();
    } else {
      router->go(QStringLiteral("/launcher"));
    }
  });
}

void DevicePairingScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Rebuilds only when a limit is crossed: going from 700 to 900 stays tablet and costs nothing,
  // 900 to 1100 becomes desktop. refresh has to follow, as the primary action may have moved
  // between the card and the bar.
  const Layout wanted = layoutForWidth(width());
  if (wanted != layout_) {
    arrange(wanted);
    refresh();
  }
}

void DevicePairingScreen::arrange(Layout layout) {
  // arranged_ lets the first call through even when the wanted layout equals the initial value of
  // layout_.
  if (arranged_ && layout == layout_) return;
  layout_ = layout;
  arranged_ = true;
  // The card and the primary action outlive the scaffolding around them.
  card_->setParent(this);
  card_->setMaximumWidth(QWIDGETSIZE_MAX);
  primaryBlock_->setParent(this);
  // The identity widget sits inside the scaffold and is destroyed with it. The pointer must be
  // cleared, or refreshIdentity at the end would delete it a second time.
  identity_ = nullptr;
  delete scaffold_;
  scaffold_ = new QWidget(this);
  body_->addWidget(scaffold_);
  card_->setRaised(layout != Layout::mobile);
  if (layout == Layout::desktop) {
    auto *row = new QHBoxLayout(scaffold_);
    row->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QWidget(scaffold_);
    inner->setMaximumWidth(1200);
    auto *columns = new QHBoxLayout(inner);
    columns->setContentsMargins(24, 8, 24, 0);
    columns->setSpacing(32);
    auto *left = new QWidget(inner);
    identitySlot_ = new QVBoxLayout(left);
    identitySlot_->setContentsMargins(8, 16, 8, 24);
    auto *right = new QWidget(inner);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 16);
    rightColumn->addWidget(new EntranceReveal(entrance_, pairCentred(card_, 560, right), 0.15, 1.0, QPointF(0, 12), right));
    rightColumn->addStretch(1);
    // The columns share the width two to three. At the full 1200, margins of 48 and the gap of 32
    // leave 1120, so about 448 for the identity and 672 for the card, which fits its limit of 560.
    columns->addWidget(pairScrollArea(left, inner), 2);
    columns->addWidget(pairScrollArea(right, inner), 3);
    row->addWidget(inner, 1);
  } else {
    auto *column = new QVBoxLayout(scaffold_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *content = new QWidget(scaffold_);
    auto *stack = new QVBoxLayout(content);
    const int side = layout == Layout::tablet ? 24 : 8;
    stack->setContentsMargins(side, 8, side, 24);
    stack->setSpacing(layout == Layout::tablet ? 8 : 4);
    auto *holder = new QWidget(content);
    identitySlot_ = new QVBoxLayout(holder);
    // In line with the card's visible edge, inside its shadow.
    const int reach = layout == Layout::tablet ? int(shadowExtent(Elevation::medium(Brightness::light)).left()) : 0;
    identitySlot_->setContentsMargins(reach, 0, reach, 0);
    auto *pile = new QWidget(content);
    auto *pileColumn = new QVBoxLayout(pile);
    pileColumn->setContentsMargins(0, 0, 0, 0);
    pileColumn->setSpacing(4);
    pileColumn->addWidget(holder);
    pileColumn->addWidget(card_);
    stack->addWidget(new EntranceReveal(entrance_, pairCentred(pile, 660, content), 0, 1.0, QPointF(0, 16), content));
    stack->addStretch(1);
    column->addWidget(pairScrollArea(content, scaffold_), 1);
    if (layout == Layout::mobile) {
      auto *bar = new PairStickyActionBar(scaffold_);
      sticky_ = bar;
      stickySlot_ = bar->slot();
      column->addWidget(bar);
    }
  }
  // An earlier bar was destroyed with the old scaffold. Clearing both pointers sends the primary
  // action into the card and tells refresh that there is no bar to show or hide.
  if (layout != Layout::mobile) {
    sticky_ = nullptr;
    stickySlot_ = nullptr;
  }
  (stickySlot_ ? stickySlot_ : cardPrimarySlot_)->addWidget(primaryBlock_);
  // Changing a widget's parent hides it in Qt, so the card must be shown again. The primary action
  // was hidden the same way, but its visibility depends on the state and is left to the refresh
  // that callers run after this.
  card_->show();
  scaffold_->show();
  refreshIdentity();
}

// Builds the widget anew instead of updating it, in the form that suits the layout. Before the
// first arrange there is no slot and nothing to do.
void DevicePairingScreen::refreshIdentity() {
  if (!identitySlot_) return;
  delete identity_;
  const std::optional<Workspace> workspace = activeWorkspace();
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  const std::optional<QString> role = user ? std::optional<QString>(user->role) : std::nullopt;
  QWidget *parent = identitySlot_->parentWidget();
  if (layout_ == Layout::desktop) {
    identity_ = new EntranceReveal(entrance_, new PairingInformationPanel(workspace, role, trimText(slugField_->text()), bengali_, parent),
                                   0, 0.7, QPointF(0, 24), parent);
  } else {
    identity_ = new WorkspaceIdentityCard(workspace, role, trimText(slugField_->text()), bengali_, parent);
  }
  identitySlot_->addWidget(identity_);
}

// The locked selector is made from the scanned kind and exists only while there is a scan.
// lockedKind_ is set to null after the delete because refresh tests it to decide whether its
// holder is shown.
void DevicePairingScreen::refreshReview() {
  fillReviewRows();
  delete lockedKind_;
  lockedKind_ = nullptr;
  if (!scanned_) return;
  lockedKind_ = new DeviceTypeSelector(scanned_->kind, {}, false, bengali_, true, lockedKindSlot_->parentWidget());
  lockedKind_->setObjectName(QStringLiteral("pair-kind-selector-locked"));
  lockedKindSlot_->addWidget(lockedKind_);
}

void DevicePairingScreen::fillReviewRows() {
  // takeAt only removes the item from the layout; the row widget belongs to its parent and would
  // stay on screen, so both are deleted.
  while (QLayoutItem *item = reviewRows_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (!scanned_) return;
  QWidget *box = reviewRows_->parentWidget();
  const auto addRow = [&](const QString &label, const QString &value) {
    auto *row = new QWidget(box);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto *name = pairLabel(label, kitTextTheme().bodySmall, ColorToken::fgMuted, row);
    name->setFixedWidth(110);
    auto *shown = pairLabel(value, kitTextTheme().bodyMedium, ColorToken::fg, row, QFont::Medium);
    // The values can come straight from a scanned code, so plain text keeps any markup in them
    // from being rendered.
    shown->setTextFormat(Qt::PlainText);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(name, 0, Qt::AlignTop);
    line->addWidget(shown, 1);
    reviewRows_->addWidget(row);
  };
  const std::optional<Workspace> workspace = activeWorkspace();
  const std::optional<QString> slug = scanned_->slug ? scanned_->slug
                                      : workspace   ? std::optional<QString>(workspace->slug)
                                                    : std::nullopt;
  // The friendly name is used only when the active workspace is the one the code names. If the
  // code says "shop-a" while "shop-b" is active, the row shows "shop-a".
  const QString workspaceText = !slug ? trEnBn(bengali_, QStringLiteral("Unknown"), QStringLiteral("অজানা"))
                                : workspace && workspace->slug == *slug && !workspace->name.isEmpty() ? workspace->name
                                                                                                       : *slug;
  addRow(trEnBn(bengali_, QStringLiteral("Workspace"), QStringLiteral("ওয়ার্কস্পেস")), workspaceText);
  if (scanned_->branchId) addRow(trEnBn(bengali_, QStringLiteral("Branch"), QStringLiteral("শাখা")), *scanned_->branchId);
  addRow(trEnBn(bengali_, QStringLiteral("Device type"), QStringLiteral("ডিভাইস ধরন")), deviceKindLabel(scanned_->kind, bengali_));
  addRow(trEnBn(bengali_, QStringLiteral("Platform"), QStringLiteral("প্ল্যাটফর্ম")),
         platformLabel(container_.read(currentOsFamilyProvider), tablet_));
}

void DevicePairingScreen::refresh() {
  // The name follows the kind until someone types in it.
  if (!nameEdited_ && nameField_->text().isEmpty()) nameField_->setText(defaultDeviceName(kind_));

  // Three views exclude one another: success, then review, then the form. The primary action
  // belongs to the review and to the manual form; in the QR form scanning takes its place, so it
  // is hidden.
  const bool success = success_.has_value();
  const bool form = !success && !reviewing_;
  const bool manual = form && method_ == PairMethod::manual;
  const bool primaryShown = !success && (reviewing_ || manual);
  const bool noTarget = !scanned_ && !activeWorkspace();

  // The success view is created once, on the first refresh after success, and later calls leave it
  // alone. It is deleted as soon as success_ is cleared.
  if (success && !successView_) {
    const PairSuccess shown = *success_;
    successView_ = new PairingSuccessView(
        shown, successWorkspace_, platformLabel(container_.read(currentOsFamilyProvider), tablet_), bengali_,
        [this] { leave(); },
        [this] {
          // The view goes away with its button: later.
          QTimer::singleShot(0, this, [this] { pairAnother(); });
        },
        card_);
    static_cast<QVBoxLayout *>(card_->layout())->insertWidget(0, successView_);
    successView_->show();
  } else if (!success && successView_) {
    delete successView_;
    successView_ = nullptr;
  }

  methodSelector_->setVisible(form);
  methodSelector_->setSelected(method_);
  reviewHeader_->setVisible(!success && reviewing_);
  qrPanel_->setVisible(form && method_ == PairMethod::qr);
  manualPanel_->setVisible(manual);
  slugHint_->setVisible(noTarget);
  slugBlock_->setVisible(noTarget);
  // Empty holders would still take the column's spacing.
  lockedHolder_->setVisible(lockedKind_ && !success && reviewing_);
  nameBlock_->setVisible(manual || (!success && reviewing_));

  scanButton_->setEnabled(!registering_ && (cameraScanner_ || keyboardScanner_));
  slugField_->setEnabled(!registering_);
  tokenField_->setFieldEnabled(!registering_);
  kindSelector_->setSelected(kind_);
  kindSelector_->setSelectorEnabled(!registering_);
  nameField_->setEnabled(!registering_);
  back_->setEnabled(!registering_);
  cancelReview_->setVisible(!success && reviewing_);
  cancelReview_->setEnabled(!registering_);
  registeringNote_->setVisible(registering_ && !success);

  errorBox_->setVisible(!success && error_);
  errorText_->setText(error_ ? error_(bengali_) : QString());
  const std::optional<PairRecoveryAction> action = errorKind_ ? pairRecoveryActionFor(*errorKind_) : std::nullopt;
  recoveryButton_->setVisible(action.has_value());
  if (action) {
    recoveryButton_->setText(pairRecoveryActionLabel(bengali_, *action));
    recoveryButton_->setObjectName(pairRecoveryActionKey(*action));
  }
  recoveryButton_->setEnabled(!registering_);

  PairPrimaryButton *primary = primary_;
  primaryBlock_->setVisible(primaryShown);
  primaryHolder_->setVisible(primaryShown && !sticky_);
  if (sticky_) sticky_->setVisible(primaryShown);
  const QString pairing = trEnBn(bengali_, QStringLiteral("Pairing securely…"), QStringLiteral("পেয়ার হচ্ছে…"));
  // One button serves both the review and the manual form, and its object name changes with the
  // role. In a review only a running registration disables it, while the form also requires
  // manualReady.
  if (reviewing_) {
    primary->setObjectName(QStringLiteral("pair-confirm"));
    primary->setText(registering_ ? pairing : trEnBn(bengali_, QStringLiteral("Pair this device"), QStringLiteral("এই ডিভাইস পেয়ার করুন")));
    primary->setEnabled(!registering_);
  } else {
    primary->setObjectName(QStringLiteral("pair-paste-submit"));
    primary->setText(registering_ ? pairing : trEnBn(bengali_, QStringLiteral("Pair device"), QStringLiteral("ডিভাইস পেয়ার করুন")));
    primary->setEnabled(manualReady());
  }
  // The icon keeps a gap before the text; a busy button has the ring in its place.
  if (!registering_) primary->setText(QStringLiteral("  ") + primary->text());
  primary->setIcon(registering_ ? QIcon() : themedIcon(QStringLiteral("shield-check"), ColorToken::accentFg, primary));
  primary->setBusy(registering_);
  QString hint;
  if (!reviewing_ && !primary->isEnabled()) {
    if (!isValidPairToken(tokenField_->text())) {
      hint = trEnBn(bengali_, QStringLiteral("Enter and verify a pairing token first."), QStringLiteral("প্রথমে একটি পেয়ারিং টোকেন লিখুন।"));
    } else if (noTarget) {
      hint = trEnBn(bengali_, QStringLiteral("Enter your workspace slug."), QStringLiteral("আপনার ওয়ার্কস্পেস slug লিখুন।"));
    }
  }
  primaryHint_->setText(hint);
  primaryHint_->setVisible(!hint.isEmpty());
}

}  // namespace tavro
