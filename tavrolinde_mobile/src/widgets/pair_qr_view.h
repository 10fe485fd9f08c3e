// A QR code drawn dark on a white rounded tile, in whole pixels per module so a camera reads it sharply:
// the pairing code of a new device, the invoice link on a printed slip's preview.
#pragma once

#include <QString>
#include <QWidget>

namespace tavro {

class PairQrView final : public QWidget {
  Q_OBJECT

 public:
  explicit PairQrView(QString text, int side = 180, QWidget *parent = nullptr);
  const QString &text() const { return text_; }
  QSize sizeHint() const override { return {side_ + 2 * kPadding, side_ + 2 * kPadding}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  static constexpr int kPadding = 12;
  QString text_;
  int side_;
};

}  // namespace tavro
