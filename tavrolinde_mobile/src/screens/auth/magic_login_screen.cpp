/*
 * Signs the user in from an e-mailed link. start takes the token and works out which workspace it
 * is for, a button press runs signIn, which makes that workspace active, and consume spends the
 * token and turns the outcome into the next phase. phase_ decides which page refresh shows, and
 * busy_ keeps a second attempt from starting during the first. Because signIn may switch
 * workspaces before the sign-in has succeeded, earlier_ remembers the previous one, and the
 * failure paths, leave and the destructor put it back through restoreEarlierWorkspace.
 */
#include "tavrolinde_mobile/src/screens/auth/magic_login_screen_p.h"

#include "tavrolinde_mobile/src/deeplink/magic_login_deep_link.h"
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/client_providers.h"
#include "tavrolinde_mobile/src/state/sign_in_link_state.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace magic_login_detail {

// The values are page indexes in views_, so the constructor must add the pages in this same order;
// a page out of place would show for the wrong phase.
enum View { busyView, confirmView, twoFactorView, invalidView, missingView, errorView };

// Made without text, since refresh fills the labels and does so again when the language changes.
QLabel *magicLabel(const TextStyle &style, int weight, ColorToken color, QWidget *parent, bool centred = true) {
  QLabel *label = plainTextLabel(QString(), style, color, parent, weight);
  label->setWordWrap(true);
  if (centred) label->setAlignment(Qt::AlignHCenter);
  return label;
}

QLabel *magicIcon(const QString &name, ColorToken token, QWidget *parent) {
  auto *icon = new QLabel(parent);
  icon->setAlignment(Qt::AlignHCenter);
  icon->setPixmap(themedIcon(name, token, parent).pixmap(48, 48));
  return icon;
}

}  // namespace magic_login_detail

MagicLoginScreen::MagicLoginScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent), container_(container), router_(&router) {
  using namespace magic_login_detail;
  setObjectName(QStringLiteral("magic-login-screen"));
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#magic-login-screen { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 16, 16, 24);
  auto *bar = new QHBoxLayout;
  close_ = new QToolButton(this);
  close_->setObjectName(QStringLiteral("magic-close"));
  close_->setProperty("variant", QStringLiteral("icon"));
  close_->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fg, close_));
  connect(close_, &QToolButton::clicked, this, [this] { leave(); });
  bar->addWidget(close_);
  bar->addStretch(1);
  outer->addLayout(bar);
  outer->addStretch(1);

  auto *card = new LoginAuthCard(this);
  // The shadow is drawn inside the widget's own bounds, so its room is added to leave 440 for the
  // card itself: with 20 on either side the widget would be 480 wide.
  card->setFixedWidth(440 + LoginAuthCard::shadowRoom().left() + LoginAuthCard::shadowRoom().right());
  views_ = new QStackedWidget(card);
  card->body()->addWidget(views_);
  outer->addWidget(card, 0, Qt::AlignHCenter);
  outer->addStretch(2);

  auto *busyPage = new QWidget;
  busyPage->setObjectName(QStringLiteral("magic-consuming"));
  auto *busyLayout = new QVBoxLayout(busyPage);
  busyLayout->setSpacing(16);
  busyLayout->addWidget(new ButtonSpinner(32, ColorToken::accent, busyPage), 0, Qt::AlignHCenter);
  busyText_ = magicLabel(kitTextTheme().bodyLarge, 500, ColorToken::fg, busyPage);
  busyLayout->addWidget(busyText_);
  views_->addWidget(busyPage);

  auto *confirmPage = new QWidget;
  confirmPage->setObjectName(QStringLiteral("magic-confirm"));
  auto *confirmLayout = new QVBoxLayout(confirmPage);
  confirmLayout->setSpacing(10);
  confirmLayout->addWidget(magicIcon(QStringLiteral("shop"), ColorToken::accent, confirmPage));
  confirmTitle_ = magicLabel(kitTextTheme().titleLarge, 700, ColorToken::fg, confirmPage);
  confirmName_ = magicLabel(kitTextTheme().titleMedium, 600, ColorToken::fg, confirmPage);
  confirmName_->setObjectName(QStringLiteral("magic-confirm-name"));
  confirmSlug_ = magicLabel(kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, confirmPage);
  confirmSlug_->setObjectName(QStringLiteral("magic-confirm-slug"));
  confirmButton_ = new PrimaryAuthButton(QStringLiteral("arrow-right"), confirmPage);
  confirmButton_->setObjectName(QStringLiteral("magic-confirm-sign-in"));
  // The token is not spent by opening the link: start stops at the confirm page, and this press
  // begins the sign-in.
  connect(confirmButton_, &QAbstractButton::clicked, this, [this] { fireAndForget(signIn(), QStringLiteral("magic.sign_in")); });
  confirmLayout->addWidget(confirmTitle_);
  confirmLayout->addWidget(confirmName_);
  confirmLayout->addWidget(confirmSlug_);
  confirmLayout->addSpacing(8);
  confirmLayout->addWidget(confirmButton_);
  views_->addWidget(confirmPage);

  auto *totpPage = new QWidget;
  totpPage->setObjectName(QStringLiteral("magic-2fa"));
  auto *totpLayout = new QVBoxLayout(totpPage);
  totpLayout->setSpacing(12);
  totpTitle_ = magicLabel(kitTextTheme().titleLarge, 700, ColorToken::fg, totpPage, false);
  totpBody_ = magicLabel(kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, totpPage, false);
  // The field's callback, the Return key and the Verify button all lead to submitTotp, which
  // ignores calls that come too early or twice.
  code_ = makeSixDigitCodeField(QStringLiteral("magic-2fa-field"), totpPage, [this] { submitTotp(); });
  connect(code_, &QLineEdit::returnPressed, this, [this] { submitTotp(); });
  codeError_ = magicLabel(kitTextTheme().bodySmall, 400, ColorToken::danger, totpPage, false);
  codeError_->setObjectName(QStringLiteral("magic-2fa-error"));
  verify_ = new PrimaryAuthButton(QString(), totpPage);
  verify_->setObjectName(QStringLiteral("magic-2fa-verify"));
  connect(verify_, &QAbstractButton::clicked, this, [this] { submitTotp(); });
  totpLayout->addWidget(totpTitle_);
  totpLayout->addWidget(totpBody_);
  totpLayout->addWidget(code_);
  totpLayout->addWidget(codeError_);
  totpLayout->addWidget(verify_);
  views_->addWidget(totpPage);

  const auto toLogin = [this] { leave(); };
  // buildMessage fills in the button pointer, so the connect has to follow it.
  views_->addWidget(buildMessage("magic-invalid", QStringLiteral("link-45deg"), &invalidTitle_, &invalidBody_, &invalidButton_));
  connect(invalidButton_, &QPushButton::clicked, this, toLogin);
  views_->addWidget(buildMessage("magic-missing", QStringLiteral("pc-display"), &missingTitle_, &missingBody_, &missingButton_));
  connect(missingButton_, &QPushButton::clicked, this, toLogin);
  views_->addWidget(buildMessage("magic-error", QStringLiteral("exclamation-circle"), &errorTitle_, &errorBody_, &errorButton_));
  connect(errorButton_, &QPushButton::clicked, this, [this] {
    // With a token and a workspace at hand the sign-in is tried again from the start, without a
    // code; otherwise there is nothing to retry and the button leads back to the sign-in page.
    if (token_ && slug_) {
      fireAndForget(signIn(), QStringLiteral("magic.sign_in"));
    } else {
      leave();
    }
  });

  watchLocale(this, [this] { refresh(); });
  refresh();
  // Deferred to the event loop so that start, which changes a provider and switches pages, runs
  // after construction. With this as context the call is dropped if the screen is destroyed first.
  QTimer::singleShot(0, this, [this] { fireAndForget(start(), QStringLiteral("magic.start")); });
}

// Covers a screen that is closed by some way other than leave. After leave this does nothing more,
// because earlier_ is already empty.
MagicLoginScreen::~MagicLoginScreen() {
  // A session that is being made or was made stays with the workspace it belongs to.
  const AuthState &auth = container_.notifier(authNotifierProvider).state();
  if (!std::holds_alternative<Authenticated>(auth) && !std::holds_alternative<Authenticating>(auth)) {
    restoreEarlierWorkspace();
  }
}

// Makes one icon, title, text and button page and hands the parts back through the pointers. The
// key names the page and, with "-body" and "-button" added, its parts, as in "magic-error-button".
QWidget *MagicLoginScreen::buildMessage(const char *key, const QString &icon, QLabel **title, QLabel **body,
                                        QPushButton **button) {
  using namespace magic_login_detail;
  auto *page = new QWidget;
  page->setObjectName(QString::fromLatin1(key));
  auto *layout = new QVBoxLayout(page);
  layout->setSpacing(12);
  // Wrapped in a QByteArray to compare the characters; two char pointers would compare addresses.
  const bool danger = QByteArray(key) == "magic-error";
  layout->addWidget(magicIcon(icon, danger ? ColorToken::danger : ColorToken::fgMuted, page));
  *title = magicLabel(kitTextTheme().titleLarge, 700, ColorToken::fg, page);
  *body = magicLabel(kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, page);
  (*body)->setObjectName(QString::fromLatin1(key) + QStringLiteral("-body"));
  *button = new QPushButton(page);
  (*button)->setObjectName(QString::fromLatin1(key) + QStringLiteral("-button"));
  (*button)->setProperty("variant", QStringLiteral("filled"));
  (*button)->setMinimumHeight(48);
  (*button)->setAutoDefault(false);
  layout->addWidget(*title);
  layout->addWidget(*body);
  layout->addSpacing(8);
  layout->addWidget(*button);
  return page;
}

// Derives the whole screen from the members, so a change to phase_, busy_, error_ or
// otherWorkspace_ shows once this has run.
void MagicLoginScreen::refresh() {
  using namespace magic_login_detail;
  close_->setToolTip(trEnBn(this, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")));
  busyText_->setText(trEnBn(this, QStringLiteral("Signing you in…"), QStringLiteral("সাইন ইন করা হচ্ছে…")));
  confirmTitle_->setText(trEnBn(this, QStringLiteral("Sign in to your workspace"), QStringLiteral("আপনার ওয়ার্কস্পেসে সাইন ইন করুন")));
  // A workspace without a known name is shown by its slug. Before start has chosen one, both lines
  // are empty.
  confirmName_->setText(workspaceName_.isEmpty() ? slug_.value_or(QString()) : workspaceName_);
  confirmSlug_->setText(slug_.value_or(QString()));
  confirmButton_->setText(trEnBn(this, QStringLiteral("Sign in"), QStringLiteral("সাইন ইন")));
  totpTitle_->setText(trEnBn(this, QStringLiteral("Two-factor code"), QStringLiteral("দুই-ধাপ কোড")));
  totpBody_->setText(trEnBn(this, QStringLiteral("Enter the 6-digit code from your authenticator app to finish signing in."),
                            QStringLiteral("সাইন ইন সম্পূর্ণ করতে আপনার অথেনটিকেটর অ্যাপের ৬-সংখ্যার কোড লিখুন।")));
  verify_->setText(trEnBn(this, QStringLiteral("Verify"), QStringLiteral("যাচাই করুন")));
  invalidTitle_->setText(trEnBn(this, QStringLiteral("Link expired"), QStringLiteral("লিংকের মেয়াদ শেষ")));
  invalidBody_->setText(trEnBn(this, QStringLiteral("This sign-in link is no longer valid. Request a new one from the sign-in screen."),
                               QStringLiteral("এই সাইন-ইন লিংকটি আর বৈধ নয়। সাইন-ইন স্ক্রিন থেকে নতুন একটি অনুরোধ করুন।")));
  missingTitle_->setText(trEnBn(this, QStringLiteral("Open on the same device"), QStringLiteral("একই ডিভাইসে খুলুন")));
  missingBody_->setText(trEnBn(this, QStringLiteral("Add your workspace and request the sign-in link on this device, then tap the link here."),
                               QStringLiteral("আপনার ওয়ার্কস্পেস যোগ করুন এবং এই ডিভাইসে সাইন-ইন লিংক অনুরোধ করুন, তারপর এখানে লিংকে ট্যাপ করুন।")));
  const QString back = trEnBn(this, QStringLiteral("Back to sign in"), QStringLiteral("সাইন ইনে ফিরুন"));
  invalidButton_->setText(back);
  missingButton_->setText(back);
  errorTitle_->setText(trEnBn(this, QStringLiteral("Could not sign in"), QStringLiteral("সাইন ইন করা যায়নি")));
  // otherWorkspace_ wins over error_, so a path that wants its own message shown must reset it.
  // The slug is put in after the translation, as %1 stands at a different place in each language.
  if (otherWorkspace_) {
    errorBody_->setText(trEnBn(this, QStringLiteral("This sign-in link belongs to another workspace, not %1."),
                               QStringLiteral("এই সাইন-ইন লিংকটি %1-এর নয়, অন্য একটি ওয়ার্কস্পেসের।"))
                            .arg(*otherWorkspace_));
  } else {
    errorBody_->setText(error_.isEmpty() ? trEnBn(this, QStringLiteral("Something went wrong. Please try again."),
                                                  QStringLiteral("কিছু একটা সমস্যা হয়েছে। আবার চেষ্টা করুন।"))
                                         : error_);
  }
  errorButton_->setText(trEnBn(this, QStringLiteral("Try again"), QStringLiteral("আবার চেষ্টা করুন")));

  int view = busyView;
  switch (phase_) {
    case Phase::consuming:
    case Phase::done: view = busyView; break;
    case Phase::confirm: view = confirmView; break;
    case Phase::twoFactor: view = twoFactorView; break;
    case Phase::invalid: view = invalidView; break;
    case Phase::missing: view = missingView; break;
    case Phase::error: view = errorView; break;
  }
  views_->setCurrentIndex(view);
  // The card takes the height of the view it shows.
  for (int i = 0; i < views_->count(); ++i) {
    // QStackedWidget asks for the size of its largest page, but counts a page with an Ignored
    // policy as having no height. Without this the short busy page would be as tall as the code
    // page.
    views_->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == view ? QSizePolicy::Preferred : QSizePolicy::Ignored);
  }
  confirmButton_->setBusy(busy_ && phase_ == Phase::confirm);
  confirmButton_->setHasAction(!busy_);
  code_->setEnabled(!busy_);
  // The code page and the error page share error_; here it is visible only in the two-factor
  // phase.
  codeError_->setText(error_);
  codeError_->setVisible(phase_ == Phase::twoFactor && !error_.isEmpty());
  verify_->setBusy(busy_ && phase_ == Phase::twoFactor);
  verify_->setHasAction(!busy_);
  errorButton_->setEnabled(!busy_);
}

// The focus comes last because refresh shows and enables the code field, and a disabled widget
// does not take focus. Callers therefore clear busy_ before they enter the two-factor phase.
void MagicLoginScreen::setPhase(Phase phase) {
  phase_ = phase;
  refresh();
  if (phase == Phase::twoFactor) code_->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<void> MagicLoginScreen::start() {
  QPointer<MagicLoginScreen> self(this);
  const std::optional<MagicLoginLink> incoming = container_.read(incomingMagicLoginProvider);
  // The screen can be opened without a link, and a link with an empty token counts as none.
  if (!incoming || incoming->token.isEmpty()) {
    setPhase(Phase::missing);
    co_return;
  }
  token_ = incoming->token;
  // Emptied once the token is taken, so a screen opened later does not pick up the same link
  // again.
  container_.set(incomingMagicLoginProvider, std::optional<MagicLoginLink>());
  WorkspacesNotifier &workspaces = container_.notifier(workspacesProvider);
  QSet<QString> known;
  for (const Workspace &workspace : workspaces.state()) known.insert(workspace.slug);
  const std::optional<QString> pending = co_await container_.notifier(magicLinkControllerProvider).readPendingSlug();
  if (!self) co_return;
  // The active workspace is read after the wait, so a change made meanwhile is seen.
  const std::optional<Workspace> active = workspaces.active();
  slug_ = resolveMagicConsumeSlug(active ? std::optional<QString>(active->slug) : std::nullopt, known, pending);
  // No workspace could be settled on for the link, so the user is told to request it on this
  // device.
  if (!slug_) {
    setPhase(Phase::missing);
    co_return;
  }
  // When no entry matches, workspaceName_ stays as it was and refresh falls back to the slug.
  for (const Workspace &workspace : workspaces.state()) {
    if (workspace.slug == *slug_) workspaceName_ = workspace.name;
  }
  setPhase(Phase::confirm);
  confirmButton_->setFocus(Qt::OtherFocusReason);
}

// Makes the link's workspace active, then consumes the token. It serves the confirm button and the
// retry on the error page; a press during a running attempt returns at once.
QCoro::Task<void> MagicLoginScreen::signIn() {
  if (busy_ || !slug_ || !token_) co_return;
  QPointer<MagicLoginScreen> self(this);
  busy_ = true;
  refresh();
  WorkspacesNotifier &workspaces = container_.notifier(workspacesProvider);
  const std::optional<Workspace> active = workspaces.active();
  if (!active || active->slug != *slug_) {
    // Recorded before the switch, and the first record is kept. With "green-mart" active and a
    // link for "city-motors", earlier_ holds "green-mart" until the sign-in succeeds or is undone.
    if (!earlier_) earlier_ = active ? std::optional<QString>(active->slug) : std::nullopt;
    try {
      co_await workspaces.switchWorkspace(*slug_);
    } catch (...) {
      // The failure too may arrive after the screen has gone.
      if (!self) co_return;
      busy_ = false;
      // Cleared so that the error page shows its general text and not the message of an earlier
      // attempt.
      error_.clear();
      otherWorkspace_.reset();
      setPhase(Phase::error);
      restoreEarlierWorkspace();
      co_return;
    }
    if (!self) co_return;
  }
  // consume sets busy_ again itself. Nothing may follow this wait that uses the screen, which can
  // be gone by then.
  busy_ = false;
  co_await consume(std::nullopt);
}

// Called without a code for the first attempt and with one from submitTotp. The code is taken by
// value, so it stays valid in the coroutine across the waits.
QCoro::Task<void> MagicLoginScreen::consume(std::optional<QString> code) {
  QPointer<MagicLoginScreen> self(this);
  if (!token_) {
    setPhase(Phase::error);
    co_return;
  }
  busy_ = true;
  // With a code the phase stays at two-factor, so the user keeps the code page with a busy Verify
  // button instead of the spinner page.
  if (!code) phase_ = Phase::consuming;
  refresh();
  const MagicConsumeOutcome outcome = co_await container_.notifier(magicLinkControllerProvider).consumeLink(*token_, code);
  if (!self) co_return;
  switch (outcome.kind) {
    case MagicConsumeKind::success: {
      AuthNotifier &auth = container_.notifier(authNotifierProvider);
      // Copied so that the workspace the user confirmed is the one the session is checked against
      // and the one named in the error.
      const QString confirmed = *slug_;
      const bool adopted = co_await auth.adoptSessionEnvelope(outcome.data, confirmed);
      co_await container_.notifier(magicLinkControllerProvider).clearPendingSlug();
      if (!self) co_return;
      if (adopted) {
        // The new session belongs to the workspace now active, so there is nothing to put back.
        // busy_ stays set, and the done phase keeps the spinner up until the router moves on.
        earlier_.reset();
        setPhase(Phase::done);
        if (router_) router_->go(container_.read(landingRouteProvider));
        co_return;
      }
      busy_ = false;
      // adoptSessionEnvelope returns just a yes or no, so the reason is read from the auth state.
      // On a mismatch the error page says that the link is not for the confirmed workspace.
      if (const auto *refused = std::get_if<AuthErrorState>(&auth.state());
          refused && refused->code == QStringLiteral("workspace_mismatch")) {
        error_.clear();
        otherWorkspace_ = confirmed;
      }
      setPhase(Phase::error);
      restoreEarlierWorkspace();
      co_return;
    }
    case MagicConsumeKind::twoFactorRequired:
      // token_ and the switched workspace are kept, because submitTotp consumes the same token
      // again together with the code. earlier_ stays set in case the user gives up.
      busy_ = false;
      error_.clear();
      otherWorkspace_.reset();
      setPhase(Phase::twoFactor);
      co_return;
    case MagicConsumeKind::invalid2fa:
      busy_ = false;
      error_ = outcome.message;
      otherWorkspace_.reset();
      // The wrong code is removed so that a new one can be typed at once; the message appears
      // under the field.
      code_->clear();
      setPhase(Phase::twoFactor);
      co_return;
    case MagicConsumeKind::invalidToken:
      busy_ = false;
      // This page has fixed text and offers only the way back, so error_ is not used and the
      // earlier workspace returns now.
      setPhase(Phase::invalid);
      restoreEarlierWorkspace();
      co_return;
    case MagicConsumeKind::tenantClosed:
    case MagicConsumeKind::error:
      busy_ = false;
      error_ = outcome.message;
      otherWorkspace_.reset();
      setPhase(Phase::error);
      // The error page's retry still works after this, since signIn finds the other workspace
      // active, records it and switches again.
      restoreEarlierWorkspace();
      co_return;
  }
}

void MagicLoginScreen::submitTotp() {
  const QString code = code_->text().trimmed();
  // A code of five characters is ignored without a message. busy_ matters because the field's
  // callback and a press of Return can both come for the same code.
  if (code.size() != 6 || busy_) return;
  fireAndForget(consume(code), QStringLiteral("magic.totp"));
}

// Undoes the switch made by signIn, at most once: earlier_ is emptied before the switch starts, so
// a later call, such as the destructor's, returns at the first line. Nothing is awaited, which
// lets the destructor call it.
void MagicLoginScreen::restoreEarlierWorkspace() {
  if (!earlier_) return;
  const std::optional<QString> earlier = *earlier_;
  earlier_.reset();
  WorkspacesNotifier &workspaces = container_.notifier(workspacesProvider);
  bool saved = false;
  // The earlier workspace may have been removed from the list since, or there may have been none;
  // in both cases no workspace is left active instead of the link's.
  for (const Workspace &workspace : workspaces.state()) saved = saved || (earlier && workspace.slug == *earlier);
  if (saved) {
    fireAndForget(workspaces.switchWorkspace(*earlier), QStringLiteral("magic.restore_workspace"));
  } else {
    fireAndForget(workspaces.deactivate(), QStringLiteral("magic.restore_workspace"));
  }
}

// Shared by the close control and the message pages. The workspace is put back before the route
// changes, as that may destroy this screen.
void MagicLoginScreen::leave() {
  restoreEarlierWorkspace();
  if (router_) router_->go(QStringLiteral("/login"));
}

QWidget *makeMagicLoginScreen(ProviderContainer &container, Router &router, QWidget *parent) {
  return new MagicLoginScreen(container, router, parent);
}

}  // namespace tavro
