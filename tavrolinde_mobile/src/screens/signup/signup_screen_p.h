// The widget class of signup_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/signup/signup_screen.h"
#include "tavrolinde_mobile/src/state/oauth_service.h"
#include "tavrolinde_mobile/src/state/signup_requests.h"
#include "tavrolinde_mobile/src/util/vertical.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace tavro {

namespace signup_screen_detail {

// The wording of the form per business.
struct VerticalCopy {
  // The texts are UTF-8 and come in English and Bengali pairs that tr2 chooses between. copyFor
  // fills the struct by position, so a field added or moved here has to be added or moved in each
  // of its tables too.
  const char *titleEn, *titleBn, *submitEn, *submitBn, *slugEn, *slugBn;
  const char *nameHintEn, *nameHintBn, *exampleSlug;
};
const VerticalCopy &copyFor(BusinessVertical vertical);
QString tr2(const QWidget *context, const char *en, const char *bn);

}  // namespace signup_screen_detail

class EmailDomainHint;
class LoginAuthCard;
class LoginBackButton;
class PasswordRequirementRow;
class PasswordTextField;
class PremiumAuthField;
class PrimaryAuthButton;
class ProviderContainer;
class Router;
class SignupBrandPanel;
class SignupOptionalSection;
class SignupPhoneOtpStep;
class Timer;

class SignupScreen final : public QWidget {
 public:
  enum class Layout { wide, medium, narrow };
  static constexpr int kSlugCheckDelayMs = 450;

  // The container is kept as a plain reference and has to outlive the page.
  SignupScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
  ~SignupScreen() override;

  Layout layoutKind() const { return layout_; }
  bool isSubmitting() const { return submitting_; }
  bool isCheckingSlug() const { return checkingSlug_; }
  const std::optional<SlugAvailability> &availability() const { return availability_; }
  const std::optional<QString> &formError() const { return formError_; }
  const std::optional<QString> &slugError() const { return slugError_; }
  const std::optional<QString> &nameError() const { return nameError_; }
  bool hasPhoneTicket() const { return ticket_.has_value(); }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  QWidget *buildForm(QWidget *parent);
  QWidget *sectionHeading(const QString &icon, const char *en, const char *bn, QWidget *parent);
  // Says a fixed text now in the page's language and again after each switch of it.
  void tell(std::function<void(const QWidget *context)> say);
  void onNameChanged(const QString &text);
  void scheduleSlugCheck();
  // The slug is taken by value because a coroutine's reference parameter could dangle after the
  // first suspension.
  QCoro::Task<void> checkSlug(quint64 generation, QString slug);
  void applySuggestion(const QString &slug);
  QCoro::Task<void> submit();
  QCoro::Task<void> submitWithOAuth(OAuthProvider provider);
  QCoro::Task<void> showVerifyDialog(QString email, QString slug);
  QCoro::Task<void> promptSignIn(QString text);
  void applyServerError(const QString &code);
  void refresh();
  void relayout();
  void goTo(const QString &location);

  ProviderContainer &container_;
  // Guarded, unlike the container: goTo does nothing once the router is gone.
  QPointer<Router> router_;
  BusinessVertical vertical_;
  Layout layout_ = Layout::wide;

  bool slugByHand_ = false;
  bool optionalOpen_ = false;
  // True from the moment a submit passes its checks until its answer is handled. It locks the
  // inputs through refresh and turns away a second submit.
  bool submitting_ = false;
  std::optional<QString> acknowledgedEmail_;
  // Set when submit is stopped by the e-mail domain check, so that the hint under the field and
  // the next submit both know the question was put.
  bool emailConfirmRequested_ = false;
  std::unique_ptr<Timer> slugTimer_;
  quint64 slugGeneration_ = 0;
  bool checkingSlug_ = false;
  // Last answer about the slug. refresh ignores it while checkingSlug_ is true, so an old answer
  // is not shown beside a check still running.
  std::optional<SlugAvailability> availability_;
  // Sent only when the business is a pharmacy.
  std::optional<QString> grade_;
  // Proof of the verified mobile number. Both ways of signing up refuse to send without it.
  std::optional<QString> ticket_;
  std::optional<QString> phoneE164_;
  // Shown under the password confirmation field whatever it is about, an e-mail or phone problem
  // included.
  std::optional<QString> formError_;
  // Takes precedence over the message that refresh derives from availability_.
  std::optional<QString> slugError_;
  std::optional<QString> nameError_;
  QString lastCheckedSlug_;
  std::vector<std::function<void(const QWidget *)>> tellers_;

  QVariantAnimation *entrance_;
  SignupBrandPanel *brandPanel_;
  LoginBackButton *backButton_;
  QWidget *appBar_;
  QLabel *appBarTitle_;
  QScrollArea *scroll_;
  QWidget *column_;
  QWidget *mediumBrand_;
  LoginAuthCard *card_;
  QVBoxLayout *cardBody_;
  QWidget *bottomDock_;
  QVBoxLayout *bottomDockLayout_;

  // These pointers have no initial value, and refresh uses most of them unchecked, so the form has
  // to be built before refresh first runs.
  PremiumAuthField *name_;
  PremiumAuthField *slug_;
  QLabel *slugHelp_;
  QWidget *suggestions_;
  QVBoxLayout *suggestionsLayout_;
  PremiumAuthField *email_;
  EmailDomainHint *domainHint_;
  SignupPhoneOtpStep *phoneStep_;
  PasswordTextField *password_;
  PasswordTextField *confirm_;
  SignupOptionalSection *optional_;
  QWidget *submitBlock_;
  QVBoxLayout *submitBlockHolder_;
  PrimaryAuthButton *submit_;
  QLabel *phoneGate_;
  QLabel *disclosure_;
  // Null by default, along with the two buttons and the gate label below. refresh checks those
  // three before use, so a form without outside accounts is allowed.
  QWidget *oauthSection_ = nullptr;
  QPushButton *google_ = nullptr;
  QPushButton *apple_ = nullptr;
  QLabel *oauthGate_ = nullptr;
  QPushButton *toLogin_;
};

}  // namespace tavro
