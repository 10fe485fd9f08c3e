/*
 * Turns provider state into coloured strips. Each banner widget is a holder that, on a provider or
 * language change, either drops its strip and hides, or builds a whole new BannerStrip and swaps
 * it in through replaceStrip. A strip on show is not edited, so its text, colours and handlers are
 * those of the state it was built from. User actions go the other way: a close button reports to a
 * provider instead of removing the strip itself, and a tap on the sync or platform strip opens a
 * page.
 */
#include "tavrolinde_mobile/src/widgets/status_banners.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/install_notice.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/sync/sync_health.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

BannerStrip::BannerStrip(const QString &key, ColorToken background, ColorToken foreground, QWidget *parent)
    : QWidget(parent), background_(background), foreground_(foreground) {
  setObjectName(key);
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(16, 6, 8, 6);
  row_->setSpacing(10);
  icon_ = new QLabel(this);
  // The icon and the text let the mouse through, so a press on either lands on the strip itself
  // and mouseReleaseEvent can run the tap.
  icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
  row_->addWidget(icon_, 0, Qt::AlignVCenter);
  text_ = new LineCappedLabel(2, foreground, this);
  text_->setObjectName(key + QStringLiteral("-text"));
  text_->setFont(kitFont(kitTextTheme().bodyMedium));
  text_->setAttribute(Qt::WA_TransparentForMouseEvents);
  row_->addWidget(text_, 1, Qt::AlignVCenter);
  setMinimumHeight(44);
  // paintEvent looks the background token up at each paint, so a theme change needs no more than a
  // repaint here.
  repaintOnThemeChange(this);
}

void BannerStrip::setContent(const QString &icon, const QString &text) {
  text_->setText(text);
  setAccessibleName(text);
  // This callback is the one place the pixmap is set, for the first drawing as well as for later
  // themes. A pixmap is a finished image and would otherwise keep the old theme's colour.
  ViraroziColors::watch(icon_, [this, icon](const ViraroziColors &) {
    icon_->setPixmap(themedIcon(icon, foreground_, icon_).pixmap(18, 18));
  });
}

QString BannerStrip::text() const { return text_->text(); }

// The strip becomes the owner of the widget, which is deleted with it. Widgets line up to the
// right of the text in the order they are added, so a close button meant for the far edge is added
// last.
void BannerStrip::addTrailing(QWidget *widget) {
  widget->setParent(this);
  row_->addWidget(widget, 0, Qt::AlignVCenter);
}

// The button returned is a child of the strip but not yet in its row: the caller still has to pass
// it to addTrailing. Being a button, it takes its own clicks, so closing does not also run the
// strip's tap.
QWidget *BannerStrip::makeCloseButton(const QString &key, std::function<void()> onClose) {
  auto *close = new QToolButton(this);
  close->setObjectName(key);
  close->setProperty("variant", QStringLiteral("icon"));
  close->setFixedSize(44, 44);
  close->setToolTip(trEnBn(this, QStringLiteral("Dismiss"), QString::fromUtf8("বন্ধ করুন")));
  close->setAccessibleName(close->toolTip());
  const ColorToken tone = foreground_;
  ViraroziColors::watch(close, [close, tone](const ViraroziColors &) {
    close->setIcon(themedIcon(QStringLiteral("x-lg"), tone, close));
  });
  connect(close, &QToolButton::clicked, this, [onClose = std::move(onClose)] { onClose(); });
  return close;
}

void BannerStrip::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), ViraroziColors::of(this).get(background_));
}

void BannerStrip::mouseReleaseEvent(QMouseEvent *event) {
  QWidget::mouseReleaseEvent(event);
  // A tap counts on release and inside the strip, so a press that is dragged off before letting go
  // does nothing. Strips without a handler ignore taps.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

namespace status_banner_detail {

// A banner's holder: one child strip, replaced on every change; the holder hides while it has none.
void replaceStrip(QWidget *holder, BannerStrip *strip) {
  // By identity: the strip has no meta-object of its own, so a search by its type would find every widget.
  for (QWidget *old : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
    // The new strip was already created as a child of the holder, so it is in this list and has to
    // be spared. A null strip matches no child, and then all of them go. The holder's layout is no
    // QWidget and is not touched.
    if (old != strip) delete old;
  }
  holder->setVisible(strip != nullptr);
  if (strip) holder->layout()->addWidget(strip);
}

// Giving the holder to the constructor installs the layout on it. replaceStrip finds it again
// through holder->layout(), so each banner calls this before it watches anything that could show a
// strip.
QVBoxLayout *holderLayout(QWidget *holder) {
  auto *layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

// The value is used for the installed kind alone, and it may be absent: with the name N, a value
// of 2.0 gives "N 2.0 installed successfully." and no value gives "N installed successfully."
QString installNoticeMessage(const InstallNoticeState &notice, const QString &name, bool bengali) {
  switch (notice.kind) {
    case InstallNoticeKind::none:
      return QString();
    case InstallNoticeKind::installed:
      if (bengali) {
        return notice.value ? name + QLatin1Char(' ') + *notice.value + QString::fromUtf8(" সফলভাবে ইনস্টল হয়েছে।")
                            : name + QString::fromUtf8(" সফলভাবে ইনস্টল হয়েছে।");
      }
      return notice.value ? name + QLatin1Char(' ') + *notice.value + QStringLiteral(" installed successfully.")
                          : name + QStringLiteral(" installed successfully.");
    case InstallNoticeKind::runningFromDiskImage:
      if (bengali) {
        return name + QString::fromUtf8(" ডিস্ক ইমেজ থেকে চলছে — এটি Applications ফোল্ডারে টেনে নিন এবং সেখান থেকে খুলুন। "
                                        "এখান থেকে আপডেট ইনস্টল হতে পারে না।");
      }
      return name + QStringLiteral(" is running from the disk image — drag it into your Applications folder and open it "
                                   "from there. Updates cannot install from here.");
    case InstallNoticeKind::runningFromTemporaryCopy:
      if (bengali) {
        return name + QString::fromUtf8(" একটি অস্থায়ী কপি থেকে খোলা হয়েছে — এটি Applications ফোল্ডারে সরিয়ে আবার খুলুন। "
                                        "এখান থেকে আপডেট ইনস্টল হতে পারে না।");
      }
      return name + QStringLiteral(" opened from a temporary copy — move it into your Applications folder, then reopen "
                                   "it. Updates cannot install from here.");
  }
  // The switch has no default, so a compiler can warn when a new kind gets no message. A value
  // that matches none of the cases ends here with an empty text.
  return QString();
}

}  // namespace status_banner_detail

InstallNoticeBanner::InstallNoticeBanner(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("install-notice-banner"));
  status_banner_detail::holderLayout(this);
  // Shared by both watches below. It captures nothing but the banner, so their copies behave
  // alike, and the name and the language are looked up anew for each strip.
  const auto show = [this](const InstallNoticeState &notice) {
    if (notice.kind == InstallNoticeKind::none) {
      status_banner_detail::replaceStrip(this, nullptr);
      return;
    }
    const bool installed = notice.kind == InstallNoticeKind::installed;
    auto *strip = new BannerStrip(QStringLiteral("install-notice"),
                                  installed ? ColorToken::successSubtle : ColorToken::warningSubtle,
                                  installed ? ColorToken::successStrong : ColorToken::warningStrong, this);
    const QString name = brandNameFor(container_.read(flavorVerticalProvider));
    strip->setContent(installed ? QStringLiteral("check-circle") : QStringLiteral("exclamation-triangle"),
                      status_banner_detail::installNoticeMessage(notice, name, isBengaliContext(this)));
    strip->addTrailing(strip->makeCloseButton(QStringLiteral("install-notice-dismiss"), [this] {
      container_.notifier(installNoticeControllerProvider).dismiss();
    }));
    status_banner_detail::replaceStrip(this, strip);
  };
  watch(this, container_, installNoticeControllerProvider, show);
  // A language switched while the notice shows: its message and its close button in the new one.
  watchLocale(this, [this, show] { show(container_.read(installNoticeControllerProvider)); });
}

// Refused sign-in wins over the count: with both, the failed changes are not mentioned. In English
// 1 gives "1 change failed" and 3 gives "3 changes failed"; the Bengali sentence has one form for
// every count and takes Bengali digits.
QString syncHealthBannerText(bool authBroken, qint64 failedCount, bool bengali) {
  if (authBroken) return trEnBn(bengali, QStringLiteral("Sync needs sign-in"), QString::fromUtf8("সিংকের জন্য সাইন-ইন দরকার"));
  if (bengali) {
    return QString::fromUtf8("%1টি পরিবর্তন সিংক হয়নি — সেটিংস → ডায়াগনস্টিকস দেখুন").arg(toBnDigits(QString::number(failedCount)));
  }
  return QStringLiteral("%1 change%2 failed to sync — see Settings → Diagnostics")
      .arg(failedCount)
      .arg(failedCount == 1 ? QString() : QStringLiteral("s"));
}

SyncHealthBanner::SyncHealthBanner(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent), container_(container), router_(&router) {
  setObjectName(QStringLiteral("sync-health-banner-holder"));
  status_banner_detail::holderLayout(this);
  // The value handed over is ignored, here and in the next watch: the strip depends on both
  // providers, so refresh reads the pair whichever of them changed.
  watch(this, container_, syncAuthBrokenProvider, [this](bool) { refresh(); });
  watch(this, container_, failedOutboxCountProvider, [this](qint64) { refresh(); });
  watchLocale(this, [this] { refresh(); });
}

void SyncHealthBanner::refresh() {
  const bool broken = container_.read(syncAuthBrokenProvider);
  const qint64 failed = container_.read(failedOutboxCountProvider);
  // Either condition is enough for a strip. A count of zero or less is no trouble.
  if (!broken && failed < 1) {
    status_banner_detail::replaceStrip(this, nullptr);
    return;
  }
  auto *strip = new BannerStrip(QStringLiteral("sync-health-banner"), ColorToken::dangerSubtle, ColorToken::danger, this);
  strip->setContent(broken ? QStringLiteral("key") : QStringLiteral("exclamation-triangle"),
                    syncHealthBannerText(broken, failed, isBengaliContext(this)));
  auto *arrow = new QLabel(strip);
  ViraroziColors::watch(arrow, [arrow](const ViraroziColors &) {
    arrow->setPixmap(themedIcon(QStringLiteral("arrow-right"), ColorToken::danger, arrow).pixmap(16, 16));
  });
  arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  strip->addTrailing(arrow);
  strip->setCursor(Qt::PointingHandCursor);
  // The handler gets its own guarded copy of the pointer, so it does not need the banner, and a
  // tap after the router is gone does nothing.
  QPointer<Router> router = router_;
  strip->setOnTap([router] {
    if (router) router->push(QStringLiteral("/home/settings/diagnostics"));
  });
  status_banner_detail::replaceStrip(this, strip);
}

// Cutting the ISO time to 13 characters keeps the date and the hour. A "down" checked at 14:05 and
// again at 14:55 has one key, so closing it once is enough for that hour; a check at 15:00, or a
// change to "degraded", makes a new key and the banner returns. Converting to UTC first keeps the
// key independent of the offset the time came in.
QString platformStatusDismissKey(const PlatformStatus &status) {
  return status.overall + QLatin1Char(':') + status.lastCheckedAt.toUTC().toString(Qt::ISODate).left(13);
}

bool platformStatusShows(const std::optional<PlatformStatus> &status, const QDateTime &nowUtc,
                         const std::optional<QString> &dismissedKey) {
  if (!status) return false;
  if (status->overall != QLatin1String("degraded") && status->overall != QLatin1String("down")) return false;
  // The age is counted from the check to now, and an age exactly at the limit still shows. A check
  // time ahead of this device's clock gives a negative age and passes.
  if (status->lastCheckedAt.secsTo(nowUtc) > PlatformStatusClient::kMaxAgeSeconds) return false;
  // With nothing dismissed yet the optional is empty, which differs from any key, so the status
  // shows.
  return dismissedKey != platformStatusDismissKey(*status);
}

const StateProvider<std::optional<QString>> platformStatusBannerDismissedStateProvider{
    QStringLiteral("platformStatusBannerDismissedStateProvider"),
    [](Ref &) -> std::optional<QString> { return std::nullopt; }};

// Runs the test of PlatformStatusBanner::refresh on the same inputs, so the two agree as long as
// any new condition goes into platformStatusShows. A status without a value counts as not visible.
const Provider<bool> platformStatusBannerVisibleProvider{
    QStringLiteral("platformStatusBannerVisibleProvider"), [](Ref &ref) {
      const AsyncValue<std::optional<PlatformStatus>> status = ref.watch(platformStatusProvider);
      if (!status.hasValue()) return false;
      return platformStatusShows(status.value(), ref.watch(clockProvider)->nowUtc(),
                                 ref.watch(platformStatusBannerDismissedStateProvider));
    }};

PlatformStatusBanner::PlatformStatusBanner(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("platform-status-banner-holder"));
  status_banner_detail::holderLayout(this);
  watch(this, container_, platformStatusProvider, [this](const auto &) { refresh(); });
  watch(this, container_, platformStatusBannerDismissedStateProvider, [this](const auto &) { refresh(); });
  watchLocale(this, [this] { refresh(); });
  if (qApp) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      // Back in the foreground the status is asked for anew, since the one held may have aged
      // while the program was away.
      if (state == Qt::ApplicationActive) container_.invalidate(platformStatusProvider);
    });
  }
}

// Asks for a new status when the cached one for the current origin was fetched too long ago. Age
// is measured from the start of the fetch, in microseconds, hence the factor of a million on the
// limit in seconds. Without a cache entry there is nothing to judge and nothing happens.
void PlatformStatusBanner::refetchWhenStale() {
  if (refreshScheduled_) return;
  const auto entry = container_.read(platformStatusCacheProvider)->entry(container_.read(platformStatusOriginProvider));
  if (!entry) return;
  const qint64 ageMicros = container_.read(clockProvider)->nowMicros() - entry->fetchStartedMicros;
  if (ageMicros <= PlatformStatusCache::kFreshSeconds * 1000 * 1000) return;
  // refresh also runs from a watch on the very provider to be invalidated, so the invalidation
  // waits for the next turn of the event loop. The flag folds repeated calls until then into one,
  // and is cleared before invalidating so that a later refresh can schedule again. If the banner
  // is destroyed first, the timer does not fire.
  refreshScheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshScheduled_ = false;
    container_.invalidate(platformStatusProvider);
  });
}

void PlatformStatusBanner::refresh() {
  const AsyncValue<std::optional<PlatformStatus>> value = container_.read(platformStatusProvider);
  // While a load is running no further fetch is asked for.
  if (!value.isLoading()) refetchWhenStale();
  const std::optional<PlatformStatus> status = value.hasValue() ? value.value() : std::nullopt;
  if (!platformStatusShows(status, container_.read(clockProvider)->nowUtc(),
                           container_.read(platformStatusBannerDismissedStateProvider))) {
    status_banner_detail::replaceStrip(this, nullptr);
    return;
  }
  // The status holds a value from here on, because platformStatusShows is false for an empty one.
  const bool down = status->overall == QLatin1String("down");
  const bool bengali = isBengaliContext(this);
  auto *strip = new BannerStrip(QStringLiteral("platform_status_banner"), down ? ColorToken::dangerSubtle : ColorToken::warningSubtle,
                                down ? ColorToken::danger : ColorToken::warningStrong, this);
  strip->setContent(
      down ? QStringLiteral("exclamation-octagon") : QStringLiteral("exclamation-triangle"),
      down ? trEnBn(bengali,
                    QStringLiteral("Platform outage in progress — we're on it. Sales keep working offline and will sync later."),
                    QString::fromUtf8("প্ল্যাটফর্মে বিভ্রাট চলছে — আমরা কাজ করছি। বিক্রি অফলাইনে চলবে, পরে সিংক হবে।"))
           : trEnBn(bengali, QStringLiteral("Some platform services are degraded — a few features may be slow."),
                    QString::fromUtf8("প্ল্যাটফর্মের কিছু সেবা ধীর — কয়েকটি ফিচার ধীরে চলতে পারে।")));
  // A plain label, not a control: it lets the mouse through, so tapping it opens the same page as
  // tapping the rest of the strip.
  auto *statusLink = new QLabel(trEnBn(bengali, QStringLiteral("Status →"), QString::fromUtf8("স্ট্যাটাস →")), strip);
  statusLink->setFont(kitFont(kitTextTheme().labelLarge, QFont::Bold));
  bindTextColor(statusLink, down ? ColorToken::danger : ColorToken::warningStrong);
  statusLink->setAttribute(Qt::WA_TransparentForMouseEvents);
  strip->addTrailing(statusLink);
  // The key is taken when the strip is built, so closing dismisses the status the user was looking
  // at, even if the provider has moved on since.
  const QString key = platformStatusDismissKey(*status);
  strip->addTrailing(strip->makeCloseButton(QStringLiteral("platform_status_banner_close"), [this, key] {
    container_.set(platformStatusBannerDismissedStateProvider, key);
  }));
  strip->setCursor(Qt::PointingHandCursor);
  const QString page = status->origin;
  QPointer<QWidget> self(this);
  strip->setOnTap([this, self, page] {
    bool opened = false;
    // A launcher that throws is treated like one that returns false: opened stays false and the
    // user gets the message.
    try {
      opened = container_.read(urlLauncherProvider)->launch(QUrl(page));
    } catch (...) {
    }
    if (!opened && self) {
      showAppSnackBarVia(AppSnackBarMessenger::of(this), ViraroziColors::of(this),
                         trEnBn(this, QStringLiteral("Could not open"), QString::fromUtf8("খোলা গেল না")));
    }
  });
  status_banner_detail::replaceStrip(this, strip);
}

}  // namespace tavro
