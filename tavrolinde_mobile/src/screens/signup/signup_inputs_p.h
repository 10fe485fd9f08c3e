// The widget classes of signup_inputs.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/signup/signup_inputs.h"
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
