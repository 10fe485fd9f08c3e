// A merchant's payment QR picture from the shop's settings, square: a spinner while it loads and, when it
// cannot be shown, a mark, "QR unavailable" and the merchant number in bold under it. An address that is
// not absolute is taken under the workspace's API origin. The picture comes through the image loader, so the
// sign-in token goes to the workspace's own origin only.
#pragma once

#include <QString>
#include <QWidget>

namespace tavro {

class ProviderContainer;

// An "http://" or "https://" address as it is; else the path joined to `origin` with one "/" between them
// (one "/" at the origin's end dropped, one put before the path when it has none); with no origin the path
// as it is.
QString paymentQrAddress(const QString &address, const QString &origin);

class PaymentQrImage final : public QWidget {
  Q_OBJECT

 public:
  PaymentQrImage(ProviderContainer &container, const QString &address, const QString &label, int size,
                 QWidget *parent = nullptr);
};

}  // namespace tavro
