/*
 * Draws one QR card for each mobile-money method in use and keeps its amount line current. A call
 * with unchanged methods only rewrites the amount labels, while the first call, a change of
 * methods or a change in the site settings clears the column and builds the cards again. A
 * completed rebuild ends in the label loop of setTenders, so the amount text is written in one
 * place.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_payment_qr_panel_p.h"

#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/screens/pos/pos_pay_summary.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/widgets/payment_qr_image.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace tavro {

PosPaymentQrPanel::PosPaymentQrPanel(ProviderContainer &container, bool bengali, QWidget *parent)
    : QWidget(parent), container_(container), bn_(bengali) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);
  // Settings that arrive before the first setTenders are passed over here, because that call reads
  // them itself through rebuild.
  watch(this, container_, siteConfigProvider, [this](const AsyncValue<SiteConfig> &) {
    if (built_) rebuild();
  });
}

void PosPaymentQrPanel::setTenders(const QList<PaymentKind> &providers, const QMap<PaymentKind, qint64> &amounts) {
  // Stored before any rebuild, since rebuild fills its new labels from this member.
  amounts_ = amounts;
  if (!built_ || providers != providers_) {
    providers_ = providers;
    rebuild();
    return;
  }
  for (auto it = amountLabels_.begin(); it != amountLabels_.end(); ++it) {
    // A method missing from the map counts as 0: its amount line is hidden while the card stays.
    const qint64 amount = amounts_.value(it.key(), 0);
    it.value()->setText(trEnBn(bn_, QStringLiteral("Amount"), QStringLiteral("পরিমাণ")) + QStringLiteral(": ") +
                        formatPayTotal(amount, bn_));
    it.value()->setVisible(amount > 0);
  }
}

void PosPaymentQrPanel::rebuild() {
  // Set before the settings are checked, so a build cut short by settings still loading is run
  // again by the watch when they arrive.
  built_ = true;
  // The labels are deleted with their cards below, so the map must not keep pointers to them.
  amountLabels_.clear();
  while (QLayoutItem *item = column_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const AsyncValue<SiteConfig> config = container_.read(siteConfigProvider);
  if (!config.hasValue() || config.isLoading() || config.hasError()) {
    setVisible(false);
    return;
  }
  struct Provider {
    PaymentKind kind;
    std::optional<QString> image;
    std::optional<QString> merchant;
    const char *key;
    QString label;
  };
  const SiteConfig &site = config.value();
  const QList<Provider> all{
      {PaymentKind::bkash, site.bkashQrImageUrl, site.bkashMerchantMsisdn, "pos-qr-bkash", QStringLiteral("bKash")},
      {PaymentKind::nagad, site.nagadQrImageUrl, site.nagadMerchantMsisdn, "pos-qr-nagad", QStringLiteral("Nagad")}};
  int shown = 0;
  for (const Provider &provider : all) {
    if (!providers_.contains(provider.kind) || !provider.image || provider.image->trimmed().isEmpty()) continue;
    auto *box = new QFrame(this);
    box->setObjectName(QString::fromLatin1(provider.key));
    // QLabel is itself a QFrame, so the selector names this one box; a bare QFrame rule would draw
    // the border around its labels too.
    bindStyleSheet(box, [key = QString::fromLatin1(provider.key)](const ViraroziColors &colors) {
      return QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
          .arg(key, cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::border));
    });
    auto *panel = new QVBoxLayout(box);
    panel->setContentsMargins(12, 12, 12, 12);
    panel->setSpacing(6);
    QLabel *title = posLabel(box, bn_ ? provider.label + QStringLiteral(" QR স্ক্যান করুন")
                                      : QStringLiteral("Scan ") + provider.label + QStringLiteral(" QR"));
    title->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
    panel->addWidget(title);
    panel->addWidget(new PaymentQrImage(container_, *provider.image, provider.merchant.value_or(QString()), 240, box),
                     0, Qt::AlignHCenter);
    if (provider.merchant && !provider.merchant->isEmpty()) {
      panel->addWidget(posLabel(box, trEnBn(bn_, QStringLiteral("Merchant"), QStringLiteral("মার্চেন্ট")) +
                                         QStringLiteral(": ") + *provider.merchant));
    }
    QLabel *amount = posLabel(box, QString());
    amount->setFont(kitFont(kitTextTheme().bodyMedium, QFont::Bold));
    setTextTone(amount, ColorToken::accent);
    amountLabels_.insert(provider.kind, amount);
    panel->addWidget(amount);
    column_->addWidget(box);
    ++shown;
  }
  setVisible(shown > 0);
  if (shown > 0) column_->insertSpacing(0, 8);
  // This goes back into setTenders, but built_ is now true and the list equals itself, so it only
  // fills the labels and the recursion ends.
  setTenders(providers_, amounts_);
}

}  // namespace tavro
