/*
 * Shows the counter QR settings of two wallets, read from the site configuration and never written
 * here. The screen hands a settings view two functions: one names the body for a given
 * configuration, the other builds it. Real settings become one card per wallet, while a fallback
 * configuration becomes an error panel with a retry. Both functions must split these cases the
 * same way, because the name tells the view which body it is holding.
 */
#include "tavrolinde_mobile/src/screens/settings/payments_qr_screen_p.h"

#include "tavrolinde_mobile/src/screens/settings/payment_settings_kit_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/widgets/payment_qr_image.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace tavro {

namespace payments_qr_detail {

// What one card needs, already reduced to present or absent. Absence must be nullopt: a present
// but empty string would still count as set up.
struct QrProvider {
  QString key;   // "bkash", "nagad"
  QString name;  // the same in both languages
  std::optional<QString> number;
  std::optional<QString> image;
  // Either value is enough. A wallet with a number but no image reads "Set up", and its card then
  // shows the number above the "No QR image uploaded." line.
  bool setUp() const { return number.has_value() || image.has_value(); }
};

// Builds one wallet's card from top to bottom: name and status, then either a single note or the
// number row followed by the picture. The provider key goes into the object names, so "bkash"
// gives "payments-qr-bkash-card" and "payments-qr-bkash-status"; keys must differ for the names to
// stay distinct.
QWidget *providerCard(ProviderContainer &container, const QrProvider &provider, bool bn, QWidget *parent) {
  auto *card = new PaymentSettingsCard(QString(), parent);
  const QString prefix = QStringLiteral("payments-qr-") + provider.key;
  card->setObjectName(prefix + QStringLiteral("-card"));
  QWidget *host = card->body()->parentWidget();
  auto *header = new QHBoxLayout;
  header->addWidget(settingsLabel(provider.name, kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg, host), 1);
  auto *chip = new PaymentStatusChip(trEnBn(bn, QStringLiteral("Set up"), QStringLiteral("সেট করা আছে")),
                                     trEnBn(bn, QStringLiteral("Not set up"), QStringLiteral("সেট করা নেই")), host);
  chip->setObjectName(prefix + QStringLiteral("-status"));
  chip->setOn(provider.setUp());
  header->addWidget(chip, 0, Qt::AlignVCenter);
  card->body()->addLayout(header);
  // With neither value the card ends after this note, so the code below can rely on at least one
  // being present.
  if (!provider.setUp()) {
    QLabel *nothing = paymentMutedLine(trEnBn(bn, QStringLiteral("Nothing set up for this provider."),
                                              QStringLiteral("এই প্রোভাইডারের জন্য কিছু সেট করা নেই।")),
                                       host);
    nothing->setObjectName(prefix + QStringLiteral("-nothing"));
    card->body()->addWidget(nothing);
    return card;
  }
  auto *row = new QHBoxLayout;
  row->setSpacing(12);
  row->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("Merchant number"), QStringLiteral("মার্চেন্ট নম্বর")),
                               kitTextTheme().bodyMedium, std::nullopt, ColorToken::fgMuted, host));
  row->addStretch(1);
  // An absent number is still possible here when only an image is stored; the row then shows "Not
  // set" in muted colour without the bold weight.
  QLabel *number = settingsLabel(provider.number.value_or(trEnBn(bn, QStringLiteral("Not set"), QStringLiteral("সেট করা নেই"))),
                                 kitTextTheme().bodyMedium, provider.number ? std::optional<int>(QFont::DemiBold) : std::nullopt,
                                 provider.number ? ColorToken::fg : ColorToken::fgMuted, host);
  number->setObjectName(prefix + QStringLiteral("-number"));
  number->setTextInteractionFlags(Qt::TextSelectableByMouse);
  row->addWidget(number);
  card->body()->addLayout(row);
  // The picture also receives the number, or an empty string when only the image is set.
  if (provider.image) {
    card->body()->addWidget(new PaymentQrImage(container, *provider.image, provider.number.value_or(QString()), 200, host), 0,
                            Qt::AlignHCenter);
  } else {
    QLabel *none = paymentMutedLine(trEnBn(bn, QStringLiteral("No QR image uploaded."), QStringLiteral("QR ছবি আপলোড করা নেই।")), host);
    none->setObjectName(prefix + QStringLiteral("-no-image"));
    card->body()->addWidget(none);
  }
  return card;
}

QWidget *qrCards(ProviderContainer &container, const SiteConfig &config, bool bn) {
  // Created without a parent, so whoever receives it must take ownership.
  auto *body = new QWidget;
  // Built before it joins the page: its pieces read the page's language from it.
  body->setLocale(localeOf(bn ? AppLanguage::bn : AppLanguage::en));
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(paymentMutedLine(
      trEnBn(bn, QStringLiteral("When taking a bKash/Nagad payment at the counter the customer scans this QR. Upload the number + QR image from the web admin."),
             QStringLiteral("কাউন্টারে বিকাশ/নগদ পেমেন্ট নেওয়ার সময় গ্রাহক এই QR স্ক্যান করবেন। নম্বর ও QR ছবি ওয়েব অ্যাডমিন থেকে আপলোড করুন।")),
      body));
  // The fields are filled by position, and number and image share one type, so swapping them would
  // still compile. Each raw setting goes through nullIfBlank first because setUp() tests only for
  // presence.
  column->addWidget(providerCard(container, {QStringLiteral("bkash"), QStringLiteral("bKash"), nullIfBlank(config.bkashMerchantMsisdn), nullIfBlank(config.bkashQrImageUrl)}, bn, body));
  column->addWidget(providerCard(container, {QStringLiteral("nagad"), QStringLiteral("Nagad"), nullIfBlank(config.nagadMerchantMsisdn), nullIfBlank(config.nagadQrImageUrl)}, bn, body));
  return body;
}

// The built-in defaults are never shown as the shop's settings: they read as a failed load.
QWidget *fallbackError(SettingsPageView *view, bool bn) {
  EmptyState::Setup failed;
  failed.icon = QStringLiteral("exclamation-octagon");
  failed.title = trEnBn(bn, QStringLiteral("Could not load"), QStringLiteral("লোড করা যায়নি"));
  failed.message = trEnBn(bn, QStringLiteral("Loading payment QR config needs an internet connection."),
                          QStringLiteral("পেমেন্ট QR কনফিগ আনতে ইন্টারনেট প্রয়োজন।"));
  failed.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন"));
  // The button's action holds a guarded pointer, which turns null if the view is destroyed first;
  // a late press then does nothing.
  failed.action = [target = QPointer<SettingsPageView>(view)] {
    if (target) target->reloadAfterSave();
  };
  failed.tone = EmptyTone::danger;
  auto *body = new EmptyState(failed);
  // The name is set only if the panel really made a button, since the accessor may return null.
  if (body->actionButton()) body->actionButton()->setObjectName(QStringLiteral("payments-qr-retry"));
  return body;
}

}  // namespace payments_qr_detail

PaymentsQrScreen::PaymentsQrScreen(ProviderContainer &container, Router *router, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("payments-qr-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *view = new SettingsPageView(
      container, router,
      {QStringLiteral("payments-qr"), QStringLiteral("Payments QR"), QStringLiteral("পেমেন্ট QR"),
       QStringLiteral("Only an owner or admin can view payment QR config."),
       QStringLiteral("শুধু মালিক বা অ্যাডমিন পেমেন্ট QR দেখতে পারেন।"),
       QStringLiteral("Loading payment QR config needs an internet connection."),
       QStringLiteral("পেমেন্ট QR কনফিগ আনতে ইন্টারনেট প্রয়োজন।"), {160, 160}},
      this);
  column->addWidget(view);
  // The body is made again whenever the four values change (its name carries them).
  view->watchSettings<SiteConfig>(
      siteConfigProvider,
      [](const SiteConfig &config) {
        // Uses a fixed name, apart from the "payments-qr-view-" ones, so moving between the error
        // and the cards always changes the name.
        if (config.isFallback) return QStringLiteral("payments-qr-error");
        // A missing value and an empty one give the same text here. The order is fixed, so moving
        // a number from one wallet to the other changes the joined string.
        const QStringList values = {config.bkashMerchantMsisdn.value_or(QString()), config.bkashQrImageUrl.value_or(QString()),
                                    config.nagadMerchantMsisdn.value_or(QString()), config.nagadQrImageUrl.value_or(QString())};
        // The separator keeps field borders visible: "12" then "3" would otherwise join to the
        // same text as "1" then "23". Hashing to hex gives a short name that doesn't spell out the
        // merchant numbers.
        return QStringLiteral("payments-qr-view-") + QString::number(qHash(values.join(QChar(0x1f))), 16);
      },
      [view, &container](const SiteConfig &config) -> QWidget * {
        // The language is read when the body is built, not when the screen is constructed. The
        // container is captured by reference, so it must outlive the view that keeps this
        // function.
        const bool bn = isBengaliContext(view);
        // Tested before the cards are built, so default values never reach them.
        if (config.isFallback) return payments_qr_detail::fallbackError(view, bn);
        return payments_qr_detail::qrCards(container, config, bn);
      });
}

}  // namespace tavro
