// The widget classes of supplier_return_status_pill.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_status_pill.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

namespace tavro {

class SupplierReturnStatusPill final : public TokenPill {
  Q_OBJECT

 public:
  SupplierReturnStatusPill(const QString &status, bool bengali, QWidget *parent = nullptr);

  const QString &status() const { return status_; }

 private:
  QString status_;
};

}  // namespace tavro
