// The sign-in pages' title bar (a back control beside the title): only the auth folder's files include this header.
#pragma once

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
