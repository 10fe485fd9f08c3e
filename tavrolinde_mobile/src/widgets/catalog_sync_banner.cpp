/*
 * Shows a warning card while the catalogue download stands as failed, with a retry and a dismiss
 * button. The watched providers, the locale and both buttons lead to refresh(), which decides from
 * the current status, the dismissed failure and the retry flag whether the card is seen. The card
 * is built the first time it is needed and then shown or hidden. A retry runs as a coroutine that
 * keeps the banner hidden until the sync returns.
 */
#include "tavrolinde_mobile/src/widgets/catalog_sync_banner.h"

#include "tavrolinde_mobile/src/state/catalog_bootstrap.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <QPointer>

#include <memory>

namespace tavro {

CatalogSyncBanner::CatalogSyncBanner(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("catalog-sync-banner-slot"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 8, 16, 0);
  layout->setSpacing(0);
  watch(this, container_, isNonViraroziProvider, [this](bool) { refresh(); });
  watch(this, container_, bootstrapStatusProvider, [this](const CatalogBootstrapStatus &) { refresh(); });
  // The card's texts are fixed when it is built, so a language change discards it; refresh()
  // builds a new one if the banner still has something to show. card_ must be cleared first, or
  // refresh() would use the deleted card.
  watchLocale(this, [this] {
    delete card_;
    card_ = nullptr;
    refresh();
  });
  refresh();
}

// Reads the state afresh on each call instead of taking it from the watchers, so it can be called
// from anywhere and any number of times. A dismissal covers one failure value: a failed status
// carrying a different one brings the banner back.
void CatalogSyncBanner::refresh() {
  const CatalogBootstrapStatus status = container_.read(bootstrapStatusProvider);
  const bool shows = !retrying_ && !container_.read(isNonViraroziProvider) &&
                     status.kind == CatalogBootstrapStatus::Kind::failed && dismissed_ != status.failure;
  if (shows && !card_) build();
  if (card_) card_->setVisible(shows);
  // The slot is hidden along with the card, because its own margins would otherwise leave an empty
  // strip in the surrounding layout.
  setVisible(shows);
}

// Expects card_ to be null, as refresh() ensures; a second call would add another card below the
// first.
void CatalogSyncBanner::build() {
  const bool bn = isBengaliContext(this);
  auto *card = new TonePanel(ColorToken::warningSubtle, ColorToken::warning, 12, this);
  card->setObjectName(QStringLiteral("catalog-sync-banner"));
  auto *row = new QHBoxLayout(card);
  row->setContentsMargins(14, 12, 8, 12);
  row->setSpacing(12);
  auto *icon = new QLabel(card);
  icon->setPixmap(themedPixmap(QStringLiteral("exclamation-triangle"), ColorToken::warningStrong, 22, this));
  row->addWidget(icon, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(4);
  auto *title = new QLabel(trEnBn(bn, QStringLiteral("Drug catalog sync failed"), QStringLiteral("ওষুধের ক্যাটালগ সিঙ্ক ব্যর্থ হয়েছে")), card);
  title->setObjectName(QStringLiteral("catalog-sync-banner-title"));
  title->setWordWrap(true);
  title->setFont(kitFont(kitTextTheme().titleSmall, 700));
  bindLabelColor(title, ColorToken::warningStrong);
  texts->addWidget(title);
  auto *text = new QLabel(trEnBn(bn,
                                 QStringLiteral("The central drug list could not be downloaded. Some medicines may be missing from POS search "
                                                "until it syncs."),
                                 QStringLiteral("কেন্দ্রীয় ওষুধের তালিকা ডাউনলোড করা যায়নি। সিঙ্ক না হওয়া পর্যন্ত কিছু ওষুধ POS সার্চে নাও "
                                                "আসতে পারে।")),
                          card);
  text->setObjectName(QStringLiteral("catalog-sync-banner-text"));
  text->setWordWrap(true);
  text->setFont(kitFont(kitTextTheme().bodySmall));
  bindLabelColor(text, ColorToken::fg);
  texts->addWidget(text);
  auto *retry = new QPushButton(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::warningStrong, this),
                                trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা")), card);
  retry->setObjectName(QStringLiteral("catalog-sync-banner-retry"));
  retry->setProperty("variant", QStringLiteral("text"));
  retry->setAutoDefault(false);
  retry->setCursor(Qt::PointingHandCursor);
  // Inside this function the name `retry` means the button, so the method has to be reached
  // through `this`.
  connect(retry, &QPushButton::clicked, this, [this] { this->retry(); });
  texts->addWidget(retry, 0, Qt::AlignLeft);
  row->addLayout(texts, 1);
  auto *close = new QToolButton(card);
  close->setObjectName(QStringLiteral("catalog-sync-banner-dismiss"));
  close->setProperty("variant", QStringLiteral("icon"));
  close->setFixedSize(44, 44);
  close->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::warningStrong, this));
  close->setToolTip(trEnBn(bn, QStringLiteral("Dismiss"), QStringLiteral("বন্ধ করুন")));
  close->setAccessibleName(close->toolTip());
  connect(close, &QToolButton::clicked, this, [this] {
    // The status is read at the moment of the click, so what gets dismissed is the current failure
    // and not the one the card was built for.
    const CatalogBootstrapStatus status = container_.read(bootstrapStatusProvider);
    if (status.kind == CatalogBootstrapStatus::Kind::failed) dismissed_ = status.failure;
    refresh();
  });
  row->addWidget(close, 0, Qt::AlignTop);
  layout()->addWidget(card);
  card_ = card;
}

void CatalogSyncBanner::retry() {
  // None before the local database is open: then the tap does nothing.
  std::shared_ptr<CatalogBootstrapService> service = container_.read(catalogBootstrapServiceProvider);
  if (!service) return;
  // Forgets the dismissal, so that a retry ending in the very same failure is shown again.
  dismissed_.reset();
  fireAndForget(runRetry(std::move(service)), QStringLiteral("catalog.bootstrap"));
}

QCoro::Task<void> CatalogSyncBanner::runRetry(std::shared_ptr<CatalogBootstrapService> service) {
  // The frame holds the service: the banner may be gone before the download ends.
  QPointer<CatalogSyncBanner> self(this);
  // Set before the wait, so the banner disappears at once, its retry button cannot be pressed
  // again, and status changes during the sync do not bring it back.
  retrying_ = true;
  refresh();
  (void)co_await service->sync();
  // The members below belong to the banner, so they are touched only if it still exists.
  if (!self) co_return;
  // A failure published meanwhile shows now; a finished download leaves nothing to show.
  retrying_ = false;
  refresh();
}

}  // namespace tavro
