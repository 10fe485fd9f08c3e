// Small pieces the pages around sign-in share: a plain-text label in a kit style, a title bar with a back
// control, and the transient notice at the bottom of the window.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace tavro {

// Word-wrapped, plain text (server and user texts never render as markup).
QLabel *authLabel(const TextStyle &style, int weight, ColorToken color, QWidget *parent);

// Shows `message` as the window's notice; `key` names the notice for tests.
void showAuthNotice(QWidget *context, const QString &message, const QString &key = QString());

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
