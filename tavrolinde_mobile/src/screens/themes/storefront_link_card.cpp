/*
 * Shows the address of the shop's public website on one line, with a button to copy it and one to
 * open it. The active workspace and the business type are watched separately, and each
 * notification passes its own new half, with the remembered other half, to showLink(). That method
 * derives host_, from which the text, the card's visibility and both buttons work; an empty host_
 * means there is no address, and the card hides.
 */
#include "tavrolinde_mobile/src/screens/themes/storefront_link_card_p.h"

#include "tavrolinde_mobile/src/deeplink/storefront_address.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace tavro {

namespace storefront_link_card_detail {

// The buttons carry an icon and no text, so the tooltip doubles as the name a screen reader
// announces. Both callers pass an empty one, which the constructor's tell() fills in.
QToolButton *iconButton(const QString &icon, const QString &tooltip, const QString &key, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setProperty("variant", QStringLiteral("icon"));
  button->setIcon(themedIcon(icon, ColorToken::fgMuted, button));
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  return button;
}

}  // namespace storefront_link_card_detail

// The watches come last because their callbacks reach showLink(), which writes to link_.
StorefrontLinkCard::StorefrontLinkCard(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("storefront-link-card"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *frame = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  outer->addWidget(frame);
  auto *row = new QHBoxLayout(frame);
  row->setContentsMargins(14, 10, 8, 10);
  row->setSpacing(10);
  auto *icon = new QLabel(frame);
  icon->setPixmap(themedIcon(QStringLiteral("globe"), ColorToken::accent, frame).pixmap(20, 20));
  row->addWidget(icon, 0, Qt::AlignVCenter);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel *caption = wrappedPlainTextLabel(kitTextTheme().labelSmall, 500, ColorToken::fgMuted, frame);
  texts->addWidget(caption);
  link_ = new LineCappedLabel(1, ColorToken::fg, frame);
  link_->setObjectName(QStringLiteral("storefront-link-text"));
  link_->setFont(kitFont(kitTextTheme().bodyMedium, 600));
  texts->addWidget(link_);
  row->addLayout(texts, 1);
  namespace slcd = storefront_link_card_detail;
  QToolButton *copy = slcd::iconButton(QStringLiteral("clipboard"), QString(), QStringLiteral("storefront-link-copy"), frame);
  connect(copy, &QToolButton::clicked, this, [this] { copyLink(); });
  row->addWidget(copy, 0, Qt::AlignVCenter);
  QToolButton *open = slcd::iconButton(QStringLiteral("arrow-up-right"), QString(), QStringLiteral("storefront-link-open"), frame);
  connect(open, &QToolButton::clicked, this, [this] { openLink(); });
  row->addWidget(open, 0, Qt::AlignVCenter);
  // Puts every translated text of the card in place, at construction and again on a language
  // change. The captured label and buttons are descendants of the card, so the pointers hold as
  // long as it lives.
  const auto tell = [this, caption, copy, open] {
    const bool bn = isBengaliContext(this);
    caption->setText(trEnBn(bn, QStringLiteral("Your website link"), QStringLiteral("আপনার ওয়েবসাইট লিংক")));
    for (const auto &[button, tip] : {std::pair{copy, trEnBn(bn, QStringLiteral("Copy"), QStringLiteral("কপি করুন"))},
                                      std::pair{open, trEnBn(bn, QStringLiteral("Open in browser"), QStringLiteral("ব্রাউজারে খুলুন"))}}) {
      button->setToolTip(tip);
      button->setAccessibleName(tip);
    }
  };
  tell();
  watchLocale(this, tell);

  // Without a workspace the slug becomes empty, and the last business type is kept for the next
  // one.
  watch(this, container_, activeWorkspaceProvider, [this](const std::optional<Workspace> &workspace) {
    showLink(workspace ? workspace->slug : QString(), businessType_);
  });
  watch(this, container_, businessTypeProvider, [this](BusinessVertical vertical) { showLink(slug_, businessVerticalWireName(vertical)); });
}

// Called with one new value and one remembered one, so both are stored before the host is worked
// out again. When storefrontHost() yields nothing, host_ is emptied too, so an earlier shop's
// address cannot linger.
void StorefrontLinkCard::showLink(const QString &slug, const QString &businessType) {
  slug_ = slug;
  businessType_ = businessType;
  host_ = storefrontHost(slug_, businessType_).value_or(QString());
  link_->setText(host_);
  setVisible(!host_.isEmpty());
}

void StorefrontLinkCard::copyLink() {
  if (host_.isEmpty()) return;
  // host_ is kept and shown without a scheme, which is added here and in openLink() so that the
  // copied text works as a full link.
  QGuiApplication::clipboard()->setText(QStringLiteral("https://") + host_);
  showAppSnackBarOn(this, trEnBn(this, QStringLiteral("Copied"), QStringLiteral("কপি হয়েছে")), QStringLiteral("storefront-link-notice"));
}

void StorefrontLinkCard::openLink() {
  if (host_.isEmpty()) return;
  // StrictMode makes a malformed address invalid, where the default mode would try to correct it.
  const QUrl url(QStringLiteral("https://") + host_, QUrl::StrictMode);
  const std::shared_ptr<UrlLauncher> launcher = container_.read(urlLauncherProvider);
  // The checks run left to right and stop at the first failure, so launch() is reached only with a
  // valid, launchable URL and a launcher that exists. Whichever step fails, the user gets the same
  // notice.
  const bool opened = url.isValid() && isLaunchableUrl(url) && launcher && launcher->launch(url);
  if (!opened) {
    showAppSnackBarOn(this, trEnBn(this, QStringLiteral("Could not open the website"), QStringLiteral("ওয়েবসাইট খোলা যায়নি")),
                   QStringLiteral("storefront-link-notice"));
  }
}

}  // namespace tavro
