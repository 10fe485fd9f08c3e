/*
 * Shows a payment QR picture in a square of fixed size, with one widget for the wait and one for
 * failure. The constructor does all the work: it resolves the address against the API client's
 * worker URL, builds both stand-by widgets and hands them to the network image view together with
 * the image loader. Address, origin and language are read once there, so a later change of them
 * does not reach a widget already built.
 */
#include "tavrolinde_mobile/src/widgets/payment_qr_image.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_mobile/src/widgets/network_image_view.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

// Surrounding blanks go first, so a pasted address is still recognised as absolute. With origin
// "base/", both "/q.png" and "q.png" give "base/q.png".
QString paymentQrAddress(const QString &address, const QString &origin) {
  const QString trimmed = address.trimmed();
  if (trimmed.startsWith(QLatin1String("http://")) || trimmed.startsWith(QLatin1String("https://"))) return trimmed;
  if (origin.isEmpty()) return trimmed;
  QString base = origin;
  if (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return trimmed.startsWith(QLatin1Char('/')) ? base + trimmed : base + QLatin1Char('/') + trimmed;
}

PaymentQrImage::PaymentQrImage(ProviderContainer &container, const QString &address, const QString &label, int size,
                               QWidget *parent)
    : QWidget(parent) {
  setFixedSize(size, size);
  const std::shared_ptr<ApiClient> api = container.read(apiClientProvider);
  // Without an API client the origin is empty, and paymentQrAddress then returns the trimmed
  // address without joining it to anything.
  const QString origin = api ? api->workerUrl() : QString();

  auto *loading = new QWidget;
  auto *loadingColumn = new QVBoxLayout(loading);
  loadingColumn->addWidget(new ButtonSpinner(24, ColorToken::accent, loading), 0, Qt::AlignCenter);

  const bool bn = isBengaliContext(parent);
  auto *failed = new QWidget;
  failed->setObjectName(QStringLiteral("payment-qr-fallback"));
  auto *failedColumn = new QVBoxLayout(failed);
  failedColumn->addStretch(1);
  auto *icon = new QLabel(failed);
  icon->setPixmap(themedIcon(QStringLiteral("qr-code"), ColorToken::fgMuted, parent).pixmap(40, 40));
  failedColumn->addWidget(icon, 0, Qt::AlignHCenter);
  auto *unavailable = new QLabel(trEnBn(bn, QStringLiteral("QR unavailable"), QStringLiteral("QR দেখানো যায়নি")), failed);
  unavailable->setObjectName(QStringLiteral("payment-qr-fallback-text"));
  // A QLabel guesses the format by default; fixing it keeps the text from being read as markup.
  unavailable->setTextFormat(Qt::PlainText);
  unavailable->setAlignment(Qt::AlignCenter);
  unavailable->setWordWrap(true);
  bindTextColor(unavailable, ColorToken::fgMuted);
  failedColumn->addWidget(unavailable);
  if (!label.isEmpty()) {
    // The number a customer can still type into their wallet: plain text, in bold.
    auto *number = new QLabel(label, failed);
    number->setObjectName(QStringLiteral("payment-qr-fallback-number"));
    number->setTextFormat(Qt::PlainText);
    number->setAlignment(Qt::AlignCenter);
    number->setWordWrap(true);
    QFont bold = number->font();
    bold.setBold(true);
    number->setFont(bold);
    bindTextColor(number, ColorToken::fg);
    failedColumn->addWidget(number);
  }
  // This stretch pairs with the one added first, so mark, text and number stay centred vertically
  // whether or not there is a number.
  failedColumn->addStretch(1);

  auto *frame = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  auto *inside = new QVBoxLayout(frame);
  inside->setContentsMargins(4, 4, 4, 4);
  auto *view = new NetworkImageView(container.read(imageLoaderProvider), paymentQrAddress(address, origin),
                                    NetworkImageView::Fit::contain, loading, failed, 8, frame);
  view->setObjectName(QStringLiteral("payment-qr-network-image"));
  inside->addWidget(view);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(frame);
}

}  // namespace tavro
