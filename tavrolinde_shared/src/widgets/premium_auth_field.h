// The styled text field of the sign-in and sign-up forms: an outlined single-line input with a floating
// label, an optional leading glyph, an error text of up to three lines, and an optional supporting view
// shown under it while there is no error. It never autocorrects, suggests or hides its text.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace tavro {

class LineCappedLabel;

enum class KeyboardType { text, email, phone, number, url };
enum class KeyboardAction { none, next, done, go, search, send };
enum class TextCapitalization { none, words, sentences, characters };

// A character filter of a form: takes the edited text and returns what the field keeps (strip, don't refuse).
using InputFormatter = std::function<QString(const QString &)>;

class PremiumAuthField final : public QWidget {
  Q_OBJECT

 public:
  struct Setup {
    QString key;  // the identity of the input ("login-email-field", "signup-phone")
    QString label;
    std::optional<QString> hint;
    QString prefixIcon;  // bundled icon name; empty: none
    // Fixed text before and after what is typed (a web address's "https://" and domain), shown with the hint
    // once the label has floated; never part of the input's text.
    QString prefixText;
    QString suffixText;
    std::optional<QString> errorText;
    QWidget *supporting = nullptr;  // taken as a child; shown while there is no error
    std::optional<KeyboardType> keyboardType;  // none: plain text
    QStringList autofillHints;
    QList<InputFormatter> inputFormatters;
    KeyboardAction keyboardAction = KeyboardAction::none;
    std::function<void(const QString &)> onSubmitted;
    std::function<void(const QString &)> onChanged;
    bool enabled = true;
    TextCapitalization capitalization = TextCapitalization::none;
  };

  static constexpr int kInsetX = 14;
  static constexpr int kInsetY = 16;
  static constexpr int kPrefixSize = 20;
  static constexpr int kMaxErrorLines = 3;

  explicit PremiumAuthField(Setup setup, QWidget *parent = nullptr);

  // The input itself (the form reads and sets its text, and gives it the focus). Its objectName is the key.
  QLineEdit *lineEdit() const { return edit_; }
  QLabel *prefixTextLabel() const { return prefixText_; }
  QLabel *suffixTextLabel() const { return suffixText_; }
  LineCappedLabel *errorLabel() const { return error_; }
  QWidget *supportingView() const { return setup_.supporting; }

  void setErrorText(const std::optional<QString> &text);
  // For a change of language.
  void setLabel(const QString &label);
  // The label drawn on the outline (resting in the line while it is empty and has no focus).
  const QString &label() const { return setup_.label; }
  const std::optional<QString> &errorText() const { return setup_.errorText; }
  // The label sits in the outline's top edge while the input has focus or content.
  bool isLabelFloating() const;
  KeyboardType keyboardType() const { return setup_.keyboardType.value_or(KeyboardType::text); }
  const QStringList &autofillHints() const { return setup_.autofillHints; }

 private:
  void applyFormatters();
  void refreshState();

  Setup setup_;
  QWidget *frame_;
  QLineEdit *edit_;
  QLabel *prefixText_ = nullptr;
  QLabel *suffixText_ = nullptr;
  LineCappedLabel *error_;
};

}  // namespace tavro
