// The small form under the outside-account buttons when no workspace matches the identity: a business name
// and a workspace slug, and "Create with <provider>", which runs the outside-account sign-in again in
// sign-up mode.
#pragma once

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

// 3 to 30 characters that isValidSignupSlugShape accepts.
bool isValidSignupSlug(const QString &slug);
// Groups of a-z and 0-9 joined by single hyphens.
bool isValidSlugShape(const QString &slug);
// Keeps only a-z, 0-9 and "-" (upper-case letters are dropped, not lowered).
QString filterSlugInput(const QString &text);

class LoginOAuthSignupForm final : public QWidget {
  Q_OBJECT

 public:
  LoginOAuthSignupForm(BusinessVertical vertical, std::function<void()> onCreate, std::function<void()> onCancel,
                       QWidget *parent = nullptr);

  void setProvider(OAuthProvider provider);
  void setBusy(bool busy);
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
  OAuthProvider provider_ = OAuthProvider::google;
  bool busy_ = false;
  QLabel *title_;
  QLabel *explanation_;
  PremiumAuthField *name_;
  PremiumAuthField *slug_;
  QPushButton *cancel_;
  PrimaryAuthButton *create_;
};

}  // namespace tavro
