// The pieces of the sign-up form with rules of their own: the workspace-slug filter, the e-mail domain
// check (its card and the submit guard), the live password rule, the optional tax and licence section and
// the brand panel of the wide layout. The form owns every state and passes it in.
#pragma once

#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/utils/email_domain_typo.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QVariantAnimation;

namespace tavro {

class PremiumAuthField;

// What a user edit of the slug input keeps: lower case, without white space, underscores or any character
// outside a-z, 0-9 and "-", runs of dashes made one, no leading dash (a trailing one stays while typing).
QString filterSlugEdit(const QString &text);

// The domain suggestion still waiting for an answer: none when the acknowledged address is the typed one
// (case and surrounding spaces aside).
std::optional<EmailDomainSuggestion> pendingEmailDomainSuggestion(const QString &email,
                                                                  const std::optional<QString> &acknowledged);

// The text that stops a submission while a suggestion waits; none once a confirmation was requested.
std::optional<QString> emailDomainSubmitBlocker(const QWidget *context, bool confirmationRequested,
                                                const std::optional<QString> &acknowledged, const QString &email);

// The warning card under the e-mail input: the suggested domain, accept or keep. Hidden without a pending
// suggestion.
class EmailDomainHint final : public QWidget {
 public:
  EmailDomainHint(std::function<void(const QString &suggestedEmail)> onAccept, std::function<void()> onKeep,
                  QWidget *parent = nullptr);
  void update(const QString &email, const std::optional<QString> &acknowledged, bool confirmationRequested, bool enabled);

 private:
  std::function<void(const QString &)> onAccept_;
  std::function<void()> onKeep_;
  std::optional<EmailDomainSuggestion> suggestion_;
  QLabel *title_;
  QLabel *body_;
  QLabel *confirm_;
  QAbstractButton *accept_;
  QAbstractButton *keep_;
};

// "At least 8 characters", met or not, following the password input.
class PasswordRequirementRow final : public QWidget {
 public:
  explicit PasswordRequirementRow(QLineEdit *password, QWidget *parent = nullptr);
  bool isMet() const { return met_; }

 private:
  void refresh();
  QLineEdit *password_;
  bool met_ = false;
  QLabel *icon_;
  QLabel *text_;
};

// The optional BIN, TIN and (pharmacies) licence-grade section behind its header.
class SignupOptionalSection final : public QWidget {
 public:
  SignupOptionalSection(bool pharmacy, std::function<void()> onToggle,
                        std::function<void(std::optional<QString>)> onGrade, QWidget *parent = nullptr);
  void update(bool open, const std::optional<QString> &grade, bool submitting);
  PremiumAuthField *bin() const { return bin_; }
  PremiumAuthField *tin() const { return tin_; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  bool pharmacy_;
  std::function<void()> onToggle_;
  std::function<void(std::optional<QString>)> onGrade_;
  bool submitting_ = false;
  std::optional<QString> grade_;
  QWidget *header_;
  QLabel *chevron_;
  QWidget *body_;
  QList<QAbstractButton *> grades_;
  PremiumAuthField *bin_;
  PremiumAuthField *tin_;
};

// The left pane of the wide layout: brand, headline, the three steps and the notes.
class SignupBrandPanel final : public QWidget {
 public:
  SignupBrandPanel(QVariantAnimation *entrance, BusinessVertical vertical, QWidget *parent = nullptr);
};

}  // namespace tavro
