// The widget class of login_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/login/login_screen.h"
#include "tavrolinde_mobile/src/auth/last_login_method.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/oauth_service.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVariantAnimation;

namespace tavro {

class AltSignInSection;
class GatewayTopControls;
class LoginAuthCard;
class LoginCardHeader;
class LoginHeroPanel;
class LoginOAuthSignupForm;
class LoginSupportSection;
class PasswordTextField;
class PremiumAuthField;
class PrimaryAuthButton;
class ProviderContainer;
class Router;
class VerifyEmailBanner;
class Timer;

class LoginScreen final : public QWidget {
 public:
  enum class Step { credentials, totp };

  static constexpr int kWideWidth = 1000;
  // From this width the hero shows its capability chips.
  static constexpr int kChipsWidth = 1180;

  LoginScreen(ProviderContainer &container, Router &router, std::optional<QString> slug, QWidget *parent = nullptr);
  ~LoginScreen() override;

  Step step() const { return step_; }
  bool isBusy() const { return busy_; }
  LoginAuthCard *card() const { return card_; }
  std::optional<qint64> retryAfterSeconds() const { return retryAfter_; }
  const std::optional<QString> &formError() const { return formError_; }
  const std::optional<QString> &emailError() const { return emailError_; }
  std::optional<LastLoginMethod> lastMethod() const { return lastMethod_; }
  bool isWide() const { return wide_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;

 private:
  QCoro::Task<void> loadLastMethod();
  QCoro::Task<void> submitCredentials();
  QCoro::Task<void> submitTotp();
  QCoro::Task<void> continueWithOAuth(OAuthProvider provider);
  QCoro::Task<void> completeOAuthSignup();
  // The request, and when the server asks for the human check, the check and the one repeat. False when
  // the check did not give a token (the failure text is then the form error).
  QCoro::Task<std::optional<bool>> signInWithCheck(QString email, QString password, std::optional<QString> totp);
  QCoro::Task<void> recordLastMethod(LastLoginMethod method);
  QCoro::Task<void> finishSignIn(LastLoginMethod method, std::optional<QString> email);

  void fillFromSlug();
  void openHelp();
  void backToCredentials();
  void cancelOAuthSignup();
  void dismissTransientErrors();
  void startRateLimit(std::optional<qint64> seconds);
  void tick();
  QString rateLimitMessage() const;
  QString localizedOAuthError(const std::optional<QString> &code) const;
  QString credentialsErrorFor(const AuthErrorState &error) const;

  bool locked() const { return busy_ || flow_.has_value(); }
  // Shows the error `tell` says, and has it said again after a switch of the language.
  void setFormError(std::function<QString()> tell);
  void refresh();
  void retranslate();
  void relayout();
  QWidget *buildCredentials();
  QWidget *buildTotp();

  ProviderContainer &container_;
  QPointer<Router> router_;
  std::optional<QString> slug_;
  BusinessVertical vertical_;
  std::shared_ptr<OAuthService> oauth_;

  Step step_ = Step::credentials;
  bool busy_ = false;
  std::optional<AltSignInFlow> flow_;
  std::optional<QString> formError_;
  // Says the error shown again, in a language switched while it shows.
  std::function<QString()> formErrorTell_;
  std::optional<QString> emailError_;
  std::optional<qint64> retryAfter_;
  std::unique_ptr<Timer> countdown_;
  bool emailNotVerified_ = false;
  std::optional<OAuthProvider> pendingProvider_;
  std::optional<LastLoginMethod> lastMethod_;
  bool wide_ = false;

  QVariantAnimation *entrance_;
  LoginHeroPanel *hero_;
  QScrollArea *scroll_;
  QVBoxLayout *columnLayout_ = nullptr;
  QWidget *narrowBrand_;
  LoginAuthCard *card_;
  VerifyEmailBanner *banner_;
  QWidget *resendHolder_;
  QPointer<QWidget> resend_;
  QStackedWidget *steps_;
  LoginCardHeader *header_;
  PremiumAuthField *email_;
  PasswordTextField *password_;
  QLabel *rateBanner_;
  QLabel *totpRateBanner_;
  PrimaryAuthButton *signIn_;
  AltSignInSection *alt_ = nullptr;
  LoginOAuthSignupForm *oauthForm_ = nullptr;
  QPushButton *forgot_;
  LoginSupportSection *support_;
  QLabel *newHere_;
  QPushButton *signUp_;
  QLabel *totpTitle_;
  QLabel *totpText_;
  QLineEdit *code_;
  QLabel *codeError_;
  QPushButton *back_;
  PrimaryAuthButton *verify_;
  QWidget *backButton_;
  GatewayTopControls *controls_;
  GatewayTopControls *compactControls_;
};

}  // namespace tavro
