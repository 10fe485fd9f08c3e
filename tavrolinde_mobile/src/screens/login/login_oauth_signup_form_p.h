// The widget classes of login_oauth_signup_form.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/login/login_oauth_signup_form.h"
#include "tavrolinde_mobile/src/state/oauth_service.h"
#include "tavrolinde_mobile/src/util/vertical.h"

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QAbstractButton;
class QPushButton;

namespace tavro {

class PremiumAuthField;
class PrimaryAuthButton;

class LoginOAuthSignupForm final : public QWidget {
  Q_OBJECT

 public:
  // Both callbacks are called without a check for emptiness, so the caller must pass real
  // functions that stay valid as long as the form lives.
  LoginOAuthSignupForm(BusinessVertical vertical, std::function<void()> onCreate, std::function<void()> onCancel,
                       QWidget *parent = nullptr);

  void setProvider(OAuthProvider provider);
  void setBusy(bool busy);
  // Shows the message under the slug field, or removes it when the optional is empty.
  void setError(const std::optional<QString> &error);

  QLineEdit *nameInput() const;
  QLineEdit *slugInput() const;
  QAbstractButton *createButton() const;
  QPushButton *cancelButton() const { return cancel_; }

 protected:
  void changeEvent(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  void retranslate();
  BusinessVertical vertical_;
  // Chooses the provider named in the explanation and on the create button; setProvider rewrites
  // both texts at once.
  OAuthProvider provider_ = OAuthProvider::google;
  bool busy_ = false;
  // This and the widgets below are created in the constructor with the form as parent, so Qt
  // deletes them with it.
  QLabel *title_;
  QLabel *explanation_;
  PremiumAuthField *name_;
  PremiumAuthField *slug_;
  QPushButton *cancel_;
  PrimaryAuthButton *create_;
};

}  // namespace tavro
