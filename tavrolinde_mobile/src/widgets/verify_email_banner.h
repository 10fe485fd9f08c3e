// The outcome of an e-mail verification link, told on the sign-in card: confirmed, expired or failed, with a
// close button.
#pragma once

#include "tavrolinde_mobile/src/deeplink/deep_links.h"

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace tavro {

class VerifyEmailBanner final : public QWidget {
  Q_OBJECT

 public:
  VerifyEmailBanner(std::function<void()> onDismiss, QWidget *parent = nullptr);
  void setStatus(VerifyStatus status);
  QString text() const;

 private:
  bool ok_ = true;
  QLabel *icon_;
  QLabel *text_;
  QToolButton *close_;
};

}  // namespace tavro
