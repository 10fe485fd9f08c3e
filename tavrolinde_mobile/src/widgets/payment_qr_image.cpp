#include "tavrolinde_mobile/src/widgets/payment_qr_image.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/widgets/image_loader.h"
#include "tavrolinde_mobile/src/widgets/network_image_view.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

QString paymentQrAddress(const QString &address, const QString &origin) {
  const QString trimmed = address.trimmed();
  const QUrl url(trimmed);
  if (url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty()) return trimmed;
  QString base = origin;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  QString path = trimmed;
  while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
  return base + QLatin1Char('/') + path;
}

PaymentQrImage::PaymentQrImage(ProviderContainer &container, const QString &address, const QString &label, int size,
                               QWidget *parent)
    : QWidget(parent) {
  setFixedSize(size, size);
  const std::shared_ptr<ApiClient> api = container.read(apiClientProvider);
  const QString origin = api ? api->workerUrl() : container.read(defaultApiOriginProvider);

  auto *loading = new QWidget;
  auto *loadingColumn = new QVBoxLayout(loading);
  loadingColumn->addWidget(new ButtonSpinner(24, ColorToken::accent, loading), 0, Qt::AlignCenter);

  const bool bn = isBengaliContext(parent);
  auto *failed = new QWidget;
  failed->setObjectName(QStringLiteral("payment-qr-unavailable"));
  auto *failedColumn = new QVBoxLayout(failed);
  failedColumn->addStretch(1);
  auto *icon = new QLabel(failed);
  icon->setPixmap(themedIcon(QStringLiteral("qr-code"), ColorToken::fgMuted, parent).pixmap(40, 40));
  failedColumn->addWidget(icon, 0, Qt::AlignHCenter);
  for (const QString &text : {trEnBn(bn, QStringLiteral("QR unavailable"), QStringLiteral("QR দেখানো যায়নি")), label}) {
    if (text.isEmpty()) continue;
    auto *line = new QLabel(text, failed);
    line->setTextFormat(Qt::PlainText);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    bindTextColor(line, ColorToken::fgMuted);
    failedColumn->addWidget(line);
  }
  failedColumn->addStretch(1);

  auto *view = new NetworkImageView(container.read(imageLoaderProvider), paymentQrAddress(address, origin),
                                    NetworkImageView::Fit::contain, loading, failed, 8, this);
  view->setObjectName(QStringLiteral("payment-qr-image"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(view);
}

}  // namespace tavro
