// The serial-number and IMEI fields under a gadget shop's cart line. Both are stored on the line as typed;
// once the typed code is complete (Enter, leaving the field, or 250 ms without a key, so that a scanner's
// burst is never matched on its first characters) it is looked up, and an in-stock unit of the line's
// product binds the line to that unit.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/debouncer.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;

namespace tavro {

class ProviderContainer;

class CartSerialSection final : public QWidget {
 public:
  static constexpr std::chrono::milliseconds kLookupQuiet{250};

  CartSerialSection(ProviderContainer &container, qsizetype index, const CartLine &line, QWidget *parent = nullptr);
  ~CartSerialSection() override;

  // The line changed on the cart (the same line): fields whose text differs from the line's value take it.
  void syncFromLine(const CartLine &line);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void refreshView();
  void tryAutoLock(const QString &code);
  void startEdit();

  ProviderContainer &container_;
  qsizetype index_;
  CartLine line_;
  bool editing_ = false;
  QToolButton *compact_;
  QWidget *fields_;
  QLineEdit *serial_;
  QLineEdit *imei_;
  QLabel *warning_;
  std::unique_ptr<Debouncer> quiet_;
};

}  // namespace tavro
