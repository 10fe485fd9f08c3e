/*
 * Wraps the program's page in a layout and decides from the version policy whether it stands
 * alone, under an update banner or gives way to a required-update screen. Changes of the policy,
 * the dismissed flag, the language or the sign-in state lead to `VersionPolicyGate::refresh`,
 * which throws away what the gate had built and makes it anew. The banner and the screen never
 * change the gate directly: their buttons set a provider, sign out or open the download page, and
 * the gate reacts to the providers it watches. Their handlers hold the container by reference, so
 * it must outlive the gate.
 */
#include "tavrolinde_mobile/src/widgets/version_policy_gate.h"

#include "tavrolinde_mobile/src/deeplink/web_app_hosts.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/widgets/status_banners.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

// The gate watches this flag, so setting it is all the close button has to do for the banner to
// go.
const StateProvider<bool> versionUpdateBannerDismissedProvider{QStringLiteral("versionUpdateBannerDismissedProvider"),
                                                               [](Ref &) { return false; }};

// The scheme and the path are both added here, so the domain has to come without a scheme or a
// trailing slash.
QString versionDownloadUrl(BusinessVertical vertical) {
  return QStringLiteral("https://") + webAppDomainFor(businessVerticalWireName(vertical)) + QStringLiteral("/download");
}

void openVersionDownloadPage(QWidget *context, ProviderContainer &container, BusinessVertical vertical) {
  const QString url = versionDownloadUrl(vertical);
  bool opened = false;
  // A launcher that throws is treated like one that returns false: `opened` stays false and the
  // notice follows.
  try {
    opened = container.read(urlLauncherProvider)->launch(QUrl(url));
  } catch (...) {
  }
  // The notice ends with the address itself, so that the user can still type it into a browser.
  // Without a `context` the failure passes silently.
  if (!opened && context) {
    showAppSnackBarOn(context, trEnBn(context, QStringLiteral("Could not open the download page: "),
                                      QString::fromUtf8("ডাউনলোড পেজ খোলা গেল না: ")) + url);
  }
}

namespace version_gate_detail {

// Here %1 is the recommended version and %2 the running one, the reverse of the required screen:
// recommended 2.4 and running 2.1 give "A newer version (2.4) is available — you are on 2.1".
// Passing both to one `arg` call fills them in a single pass, so a percent sign within the first
// version cannot be taken for the second place.
QWidget *recommendedBanner(VersionPolicyGate *gate, ProviderContainer &container, const VersionPolicy &policy) {
  const bool bengali = isBengaliContext(gate);
  auto *strip = new BannerStrip(QStringLiteral("version-update-banner"), ColorToken::infoSubtle, ColorToken::infoStrong, gate);
  strip->setContent(QStringLiteral("info-circle"),
                    bengali ? QString::fromUtf8("নতুন সংস্করণ (%1) এসেছে — আপনি %2 চালাচ্ছেন। অনুগ্রহ করে আপডেট করুন।")
                                  .arg(policy.recommendedVersion, policy.currentVersion)
                            : QStringLiteral("A newer version (%1) is available — you are on %2. Please update.")
                                  .arg(policy.recommendedVersion, policy.currentVersion));
  auto *update = new QPushButton(trEnBn(bengali, QStringLiteral("Update"), QString::fromUtf8("আপডেট")), strip);
  update->setObjectName(QStringLiteral("version-update-banner-update"));
  update->setProperty("variant", QStringLiteral("text"));
  QObject::connect(update, &QPushButton::clicked, gate, [gate, &container] {
    // The vertical is read at the click, not when the banner is built.
    openVersionDownloadPage(gate, container, container.read(flavorVerticalProvider));
  });
  strip->addTrailing(update);
  strip->addTrailing(strip->makeCloseButton(QStringLiteral("version-update-banner-dismiss"), [&container] {
    container.set(versionUpdateBannerDismissedProvider, true);
  }));
  return strip;
}

// A function with a parameter instead of a capturing lambda: a coroutine copies its parameters
// into its frame, whereas a lambda's captures stay in the closure and can be gone when it resumes.
// It holds nothing of the screen either, since the change of sign-in state makes the gate delete
// the screen and its button.
QCoro::Task<void> signOutFromHardStop(ProviderContainer *container) {
  co_await container->notifier(authNotifierProvider).signOut();
}

// Nests a column of at most 420 px in a page inside a scroll area. Equal stretches above and below
// centre the column, and on a window too low for it the page scrolls, so the buttons can still be
// reached.
QWidget *requiredScreen(VersionPolicyGate *gate, ProviderContainer &container, const VersionPolicy &policy) {
  const bool bengali = isBengaliContext(gate);
  const auto tr = [bengali](const char *en, const char *bn) { return trEnBn(bengali, QString::fromUtf8(en), QString::fromUtf8(bn)); };
  auto *scroll = new QScrollArea(gate);
  scroll->setObjectName(QStringLiteral("version-hard-stop"));
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the page grow to the viewport's size; at its own size hint the stretches would have no
  // room to share and the column would not be centred.
  scroll->setWidgetResizable(true);
  // The screen stands in the whole window's place, so it paints the theme's ground itself: a bare viewport
  // paints the toolkit's grey, under a dark theme too.
  scroll->viewport()->setObjectName(QStringLiteral("version-hard-stop-viewport"));
  bindStyleSheet(scroll, [](const ViraroziColors &colors) {
    return QStringLiteral("QScrollArea { background: transparent; } QWidget#version-hard-stop-viewport { background: %1; }")
        .arg(cssColor(colors, ColorToken::bg));
  });
  auto *page = new QWidget(scroll);
  auto *outer = new QVBoxLayout(page);
  outer->addStretch(1);
  auto *column = new QWidget(page);
  column->setMaximumWidth(420);
  auto *layout = new QVBoxLayout(column);
  layout->setSpacing(14);
  auto *icon = new QLabel(column);
  // The picture is set once the colours are known, after the layout has measured the label: held at its size.
  icon->setFixedSize(64, 64);
  icon->setAlignment(Qt::AlignCenter);
  ViraroziColors::watch(icon, [icon](const ViraroziColors &) {
    icon->setPixmap(themedIcon(QStringLiteral("exclamation-triangle"), ColorToken::warning, icon).pixmap(64, 64));
  });
  layout->addWidget(icon, 0, Qt::AlignHCenter);
  auto *title = new QLabel(tr("Update required", "আপডেট প্রয়োজন"), column);
  title->setObjectName(QStringLiteral("version-hard-stop-title"));
  title->setFont(kitFont(kitTextTheme().headlineSmall, QFont::DemiBold));
  title->setAlignment(Qt::AlignHCenter);
  bindTextColor(title, ColorToken::fg);
  layout->addWidget(title);
  // The running version comes first here: running 2.1 and recommended 2.4 give "This version (2.1)
  // can no longer be used. Update to 2.4 to continue."
  auto *body = new QLabel(bengali ? QString::fromUtf8("এই সংস্করণ (%1) আর ব্যবহার করা যাবে না। চালিয়ে যেতে %2 সংস্করণে আপডেট করুন।")
                                        .arg(policy.currentVersion, policy.recommendedVersion)
                                  : QStringLiteral("This version (%1) can no longer be used. Update to %2 to continue.")
                                        .arg(policy.currentVersion, policy.recommendedVersion),
                          column);
  body->setObjectName(QStringLiteral("version-hard-stop-body"));
  body->setTextFormat(Qt::PlainText);  // the versions are the server's text
  body->setWordWrap(true);
  body->setAlignment(Qt::AlignHCenter);
  body->setFont(kitFont(kitTextTheme().bodyLarge));
  bindTextColor(body, ColorToken::fgMuted);
  layout->addWidget(body);
  auto *update = new QPushButton(tr("Update now", "এখনই আপডেট করুন"), column);
  update->setObjectName(QStringLiteral("version-hard-stop-update"));
  update->setProperty("variant", QStringLiteral("filled"));
  QObject::connect(update, &QPushButton::clicked, gate, [gate, &container] {
    openVersionDownloadPage(gate, container, container.read(flavorVerticalProvider));
  });
  layout->addWidget(update);
  // The address is also written out, for a user whose browser does not open from the button.
  auto *address = new QLabel(versionDownloadUrl(container.read(flavorVerticalProvider)), column);
  address->setTextFormat(Qt::PlainText);
  address->setAlignment(Qt::AlignHCenter);
  address->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(address, ColorToken::fgSubtle);
  layout->addWidget(address);
  // Tested once, while the screen is built; a later sign-in or sign-out reaches the button through
  // the gate's watch, which builds the screen again.
  if (std::holds_alternative<Authenticated>(container.read(authNotifierProvider))) {
    auto *signOut = new QPushButton(tr("Sign out", "সাইন আউট"), column);
    signOut->setObjectName(QStringLiteral("version-hard-stop-signout"));
    signOut->setProperty("variant", QStringLiteral("text"));
    QObject::connect(signOut, &QPushButton::clicked, gate, [&container] {
      fireAndForget(signOutFromHardStop(&container), QStringLiteral("version_policy.sign_out"));
    });
    layout->addWidget(signOut);
  }
  outer->addWidget(column, 0, Qt::AlignHCenter);
  outer->addStretch(1);
  // Has to come before the autofill is turned off below, because `setWidget` turns it on for the
  // widget it is given.
  scroll->setWidget(page);
  // The scroll area fills the page it is given with the toolkit's ground: the viewport's shows instead.
  page->setAutoFillBackground(false);
  return scroll;
}

}  // namespace version_gate_detail

// `child` may be null, in which case the gate has only its own parts to show. The child takes all
// spare height, leaving the banner no more than it needs.
VersionPolicyGate::VersionPolicyGate(ProviderContainer &container, QWidget *child, QWidget *parent)
    : QWidget(parent), container_(container), child_(child) {
  setObjectName(QStringLiteral("version-policy-gate"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (child_) {
    child_->setParent(this);
    layout->addWidget(child_, 1);
  }
  container_.read(versionPolicyControllerProvider);  // keeps the policy fetched again every few hours
  watch(this, container_, versionPolicyProvider, [this](const auto &) { refresh(); });
  watch(this, container_, versionUpdateBannerDismissedProvider, [this](bool) { refresh(); });
  // A language switched while the banner or the required screen shows: either is made again in the new one.
  watchLocale(this, [this] {
    // With the page alone the gate has built nothing that carries text, so there is nothing to
    // make again.
    if (shown_ != Shown::page) refresh();
  });
  watch(this, container_, authNotifierProvider, [this](const auto &) {
    if (shown_ == Shown::required) refresh();  // "Sign out" only while signed in
  });
}

// Builds the banner or the screen from scratch instead of editing it, so versions, language and
// the sign-out button all match the present state. At most one of `banner_` and `required_` is set
// afterwards, in step with `shown_`.
void VersionPolicyGate::refresh() {
  delete banner_;
  banner_ = nullptr;
  delete required_;
  required_ = nullptr;
  const AsyncValue<VersionPolicy> value = container_.read(versionPolicyProvider);
  // The starting point for every path: while there is no policy value, or when the version needs
  // no update, the page stands alone.
  shown_ = Shown::page;
  if (value.hasValue()) {
    const VersionPolicy &policy = value.value();
    // Tested first and without regard to the dismissed flag, so a banner closed earlier does not
    // hold back the required screen when the policy becomes stricter.
    if (policy.status == VersionPolicyStatus::mustUpdate) {
      shown_ = Shown::required;
    } else if (policy.status == VersionPolicyStatus::recommendUpdate && !container_.read(versionUpdateBannerDismissedProvider)) {
      shown_ = Shown::banner;
    }
    // The cast holds because the constructor installs a QVBoxLayout; code that changes the layout
    // there has to change this too.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    if (shown_ == Shown::banner) {
      banner_ = version_gate_detail::recommendedBanner(this, container_, policy);
      // Index 0 puts the banner above the child, which the constructor added first.
      layout->insertWidget(0, banner_);
    } else if (shown_ == Shown::required) {
      required_ = version_gate_detail::requiredScreen(this, container_, policy);
      // Added after the child with the same stretch; the child is hidden below, so the screen gets
      // the whole height.
      layout->addWidget(required_, 1);
    }
  }
  // Nothing of the program is reachable behind the required screen.
  if (child_) child_->setVisible(shown_ != Shown::required);
}

}  // namespace tavro
