// The invitation to photograph a supplier's paper invoice, shown by the receiving screens while they are
// still empty. Scanning needs the invoice scans client of the active workspace; without one the button is
// off and the text says to receive by hand.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tavro {

class ProviderContainer;
class Router;

class ScanInvoiceCta final : public QWidget {
  Q_OBJECT

 public:
  // `route` is pushed when the button is pressed.
  ScanInvoiceCta(ProviderContainer &container, Router *router, QString route, QWidget *parent = nullptr);

  QPushButton *button() const { return button_; }
  QLabel *text() const { return text_; }

 private:
  QPointer<Router> router_;
  QString route_;
  QLabel *text_;
  QPushButton *button_;
};

}  // namespace tavro
