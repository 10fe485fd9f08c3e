// The printer used when none is configured: it keeps every job it is given, so a test or a preview can
// read them back. Callers that must not pretend to print (the drawer pulse, the print station) check for
// it and skip it.
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/printer.h"

#include <QList>

namespace tavro {

class FakePrinter final : public Printer {
 public:
  FakePrinter() = default;

  // Keeps a copy of the job and answers true.
  QCoro::Task<bool> printBytes(QByteArray job) override;

  bool connected() const { return connected_; }
  // Every job in the order it came.
  const QList<QByteArray> &received() const { return received_; }

 private:
  bool connected_ = true;
  QList<QByteArray> received_;
};

}  // namespace tavro
