// The widgets behind support_status.h (SupportStatusBadge), for this folder's files and the tests; other callers
// use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/support/support_status.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QLabel>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace tavro {

// A small pill with the status label in its tones.
class SupportStatusBadge final : public QLabel {
  Q_OBJECT
 public:
  SupportStatusBadge(const QString &status, bool bengali, QWidget *parent = nullptr);
  const QString &status() const { return status_; }

 private:
  QString status_;
};

}  // namespace tavro
