// The widget class of auth_page_kit.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/auth/auth_page_kit.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace tavro {

class AuthTitleBar final : public QWidget {
 public:
  AuthTitleBar(const QString &backKey, std::function<void()> onBack, QWidget *parent = nullptr);
  void setTitle(const QString &title);
  void setBackTooltip(const QString &tooltip);
  QToolButton *backButton() const { return back_; }

 private:
  QToolButton *back_;
  QLabel *title_;
};

}  // namespace tavro
