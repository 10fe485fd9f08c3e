/*
 * Builds the address of a shop's logo image and shows that picture in a small square frame beside
 * a title and a hint. The frame is a stack of three pages: a spinner, the picture and a "No logo"
 * note. The constructor builds them and then starts a coroutine, which drops the cached picture,
 * loads it again and turns the stack to the picture or to the note.
 */
#include "tavrolinde_mobile/src/screens/settings/store_logo_preview_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/store_logo.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

// Percent-encoding keeps the slug inside the ws value: "a&b" becomes "a%26b" instead of starting a
// second parameter. One trailing slash of the origin is cut because the path brings its own.
QString storeLogoUrl(const QString &origin, const QString &slug) {
  const QString path = QStringLiteral("/api/tenants/me/logo/image?ws=") + QString::fromLatin1(QUrl::toPercentEncoding(slug));
  if (origin.isEmpty()) return path;
  return (origin.endsWith(QLatin1Char('/')) ? origin.chopped(1) : origin) + path;
}

StoreLogoPreview::StoreLogoPreview(ProviderContainer &container, int side, QWidget *parent)
    : QWidget(parent), container_(container), side_(side) {
  setObjectName(QStringLiteral("store-logo-preview"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(14);
  auto *frame = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  frame->setFixedSize(side_, side_);
  box_ = new QStackedLayout(frame);
  box_->setContentsMargins(8, 8, 8, 8);
  auto *spinHolder = new QWidget(frame);
  auto *spinLayout = new QVBoxLayout(spinHolder);
  auto *spinner = new ButtonSpinner(18, ColorToken::fgMuted, spinHolder);
  spinner->setObjectName(QStringLiteral("store-logo-spinner"));
  spinLayout->addWidget(spinner, 0, Qt::AlignCenter);
  // The first page added to a QStackedLayout becomes the current one, so the spinner must come
  // first to show while the picture loads.
  box_->addWidget(spinHolder);
  image_ = new QLabel(frame);
  image_->setObjectName(QStringLiteral("store-logo-network-image"));
  image_->setAlignment(Qt::AlignCenter);
  box_->addWidget(image_);
  empty_ = new QWidget(frame);
  empty_->setObjectName(QStringLiteral("store-logo-empty"));
  auto *emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->setContentsMargins(0, 0, 0, 0);
  emptyColumn->setSpacing(4);
  auto *icon = new QLabel(empty_);
  icon->setPixmap(themedIcon(QStringLiteral("image"), ColorToken::fgMuted, this).pixmap(28, 28));
  icon->setAlignment(Qt::AlignCenter);
  emptyColumn->addStretch(1);
  emptyColumn->addWidget(icon);
  auto *none = settingsLabel(trEnBn(bn, QStringLiteral("No logo"), QStringLiteral("লোগো নেই")), kitTextTheme().bodySmall,
                             std::nullopt, ColorToken::fgMuted, empty_);
  none->setAlignment(Qt::AlignCenter);
  emptyColumn->addWidget(none);
  emptyColumn->addStretch(1);
  box_->addWidget(empty_);
  row->addWidget(frame, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(4);
  auto *title = settingsLabel(trEnBn(bn, QStringLiteral("Store logo"), QStringLiteral("স্টোর লোগো")), kitTextTheme().titleSmall,
                              QFont::DemiBold, ColorToken::fg, this);
  title->setObjectName(QStringLiteral("store-logo-title"));
  texts->addWidget(title);
  auto *hint = settingsLabel(
      trEnBn(bn, QStringLiteral("Shown on your website. Upload or change it from the web admin → Settings → Store details."),
             QStringLiteral("আপনার ওয়েবসাইটে দেখানো হয়। লোগো আপলোড বা পরিবর্তন করুন ওয়েব অ্যাডমিন → সেটিংস → স্টোর বিবরণ থেকে।")),
      kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, this, true);
  hint->setObjectName(QStringLiteral("store-logo-hint"));
  texts->addWidget(hint);
  texts->addStretch(1);
  row->addLayout(texts, 1);
  // Stays last: a QCoro task starts running inside this call, and it may reach box_, image_ and
  // empty_ before the constructor returns.
  fireAndForget(start(), QStringLiteral("store-logo-preview"));
}

QCoro::Task<void> StoreLogoPreview::start() {
  // The widget may be deleted while the load waits, so after co_await no member may be touched
  // until self has been tested.
  QPointer<StoreLogoPreview> self(this);
  const StoreLogoSource source = storeLogoSource(container_);
  const QString url = storeLogoUrl(source.origin, source.slug);
  std::shared_ptr<ImageLoader> loader = container_.read(imageLoaderProvider);
  // A logo changed elsewhere since it was last shown is fetched afresh.
  if (loader) loader->evict(url);
  // The loader reads the token per request (only for the workspace's own origin); a read that fails
  // counts as no token there, so the preview never stays waiting.
  std::optional<QImage> image;
  if (loader) image = co_await loader->load(url);
  if (!self) co_return;
  waiting_ = false;
  // No loader, no result and a null picture all end on the "No logo" page, so a failed load looks
  // the same as a shop without a logo.
  if (!image || image->isNull()) {
    box_->setCurrentWidget(empty_);
    co_return;
  }
  // The 8 px margins on both sides leave side_ - 16: a side of 72 gives 56, and a 200 × 100 logo
  // is scaled to 56 × 28.
  const int inner = side_ - 16;
  image_->setPixmap(QPixmap::fromImage(image->scaled(inner, inner, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  box_->setCurrentWidget(image_);
}

}  // namespace tavro
