// The shared look of the pages before sign-in: the brand tile and wordmark of a vertical, the raised card
// around a form with its header, the gradient primary button, the "or" row of outside-account buttons, the
// help row, and the two motion wrappers (content that fades and slides in on the screen's entrance, and
// decorations that float up and down). Motion stops when the platform asks for reduced motion.
#pragma once

#include "tavrolinde_mobile/src/auth/last_login_method.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QVariantAnimation;
class QVBoxLayout;

namespace tavro {

enum class AltSignInFlow { google, apple, passkey, magicLink };

// Keeps the widget's text colour on the token `token()` answers now and after every theme change; call it
// again (refreshTextColor) when the answer changes. One binding per widget, however often it changes.
void bindChangingTextColor(QWidget *widget, std::function<ColorToken()> token);
void refreshTextColor(QWidget *widget);

// A screen's 700 ms entrance: 0 to 1, started by the screen.
QVariantAnimation *makeEntranceAnimation(QObject *owner);

// The vertical's product name split into the part drawn in the foreground colour and its brand suffix,
// drawn in the accent colour ("Tavro" + "linde").
std::pair<QString, QString> wordmarkPartsForVertical(BusinessVertical vertical);

// The vertical's tile: no brand images are bundled, so every vertical shows its lettered tile (the first
// letter of the product name on the accent gradient) with the product name as its accessible label.
class LoginBrandTile final : public QWidget {
 public:
  LoginBrandTile(BusinessVertical vertical, int side, QWidget *parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  int side() const { return side_; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  BusinessVertical vertical_;
  int side_;
};

class LoginWordmark final : public QWidget {
 public:
  LoginWordmark(BusinessVertical vertical, int fontSize, QWidget *parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QFont font() const;
  BusinessVertical vertical_;
  int fontSize_;
};

// The raised card (elevated surface, border, radius 24, overlay shadow) around `content`.
class LoginAuthCard final : public QWidget {
 public:
  explicit LoginAuthCard(QWidget *parent = nullptr);
  QVBoxLayout *body() const { return body_; }
  // The margin kept free around the card for its shadow.
  static QMargins shadowRoom();
  // On a narrow page the card keeps only a sliver of side room for its shadow (the rest of the shadow is
  // cut at its edges) and a smaller padding, so its content is not squeezed out of the page.
  void setNarrow(bool narrow);
  bool isNarrow() const { return narrow_; }
  // The room kept now around the card's box.
  QMargins room() const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QVBoxLayout *body_;
  bool narrow_ = false;
};

class LoginCardHeader final : public QWidget {
 public:
  LoginCardHeader(std::optional<BusinessVertical> vertical, QWidget *parent = nullptr);
  void setTexts(const QString &title, const QString &subtitle);
  QLabel *title() const { return title_; }

 private:
  QLabel *title_;
  QLabel *subtitle_;
};

// Full width, 52 high, the accent gradient; a spinner instead of the label while busy; 62 % opacity while
// disabled; the accent glow under the pointer and 98 % size while pressed (only when enabled).
class PrimaryAuthButton final : public QAbstractButton {
 public:
  explicit PrimaryAuthButton(QString trailingIcon = QString(), QWidget *parent = nullptr);

  void setBusy(bool busy);
  bool isBusy() const { return busy_; }
  // Whether an action is given; without one the button is disabled.
  void setHasAction(bool hasAction);
  bool isHovered() const { return hovered_; }
  qreal paintOpacity() const { return isEnabled() ? 1.0 : 0.62; }

  QSize sizeHint() const override { return {200, 52}; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;

 private:
  void refreshEnabled();
  QString icon_;
  bool busy_ = false;
  bool hasAction_ = true;
  bool hovered_ = false;
  QWidget *spinner_;
};

// The six-digit sign-in code field: centred, wide-spaced digits; letters and signs are dropped as typed or
// pasted, and `onSixDigits` runs once the field holds six digits.
QLineEdit *makeSixDigitCodeField(const QString &objectName, QWidget *parent, std::function<void()> onSixDigits);

// A rule, "or", a rule.
QWidget *makeLoginOAuthDivider(QWidget *parent);
// A rule, a caption, a rule (the "Need help?" row).
QWidget *makeCaptionDivider(const QString &caption, QWidget *parent);

// The square outside-account buttons under the "or" divider. The e-mail link entry is never shown here.
class AltSignInSection final : public QWidget {
 public:
  struct Setup {
    bool google = false;
    bool apple = false;
    // The e-mail link entry under the outside-account buttons; off unless a caller offers link sign-in.
    bool magicLink = false;
    std::function<void()> onGoogle;
    std::function<void()> onApple;
    std::function<void()> onMagicLink;
  };
  AltSignInSection(Setup setup, QWidget *parent = nullptr);

  void setState(std::optional<AltSignInFlow> activeFlow, bool busy, std::optional<LastLoginMethod> lastMethod);
  QAbstractButton *googleButton() const { return google_; }
  QAbstractButton *appleButton() const { return apple_; }
  QAbstractButton *magicLinkButton() const { return magicLink_; }
  // The "Last used" badge over the button of the last method, or null.
  QWidget *lastUsedBadge() const;
  void retranslate();

 protected:
  void changeEvent(QEvent *event) override;

 private:
  Setup setup_;
  QLabel *divider_ = nullptr;
  QList<QWidget *> holders_;
  QAbstractButton *google_ = nullptr;
  QAbstractButton *apple_ = nullptr;
  QAbstractButton *magicLink_ = nullptr;
  QWidget *magicLinkSpinner_ = nullptr;
  QLabel *googleBadge_ = nullptr;
  QLabel *appleBadge_ = nullptr;
};

// "Need help?" between two rules, and under it a centred text button with a support icon.
class LoginSupportSection final : public QWidget {
 public:
  LoginSupportSection(QString key, QWidget *parent = nullptr);
  QAbstractButton *button() const { return button_; }
  // Also re-reads the caption in the current language.
  void setLabel(const QString &label);

 protected:
  void changeEvent(QEvent *event) override;

 private:
  QLabel *caption_;
  QAbstractButton *button_;
};

// Shows `child` faded and slid in by the share [start, end] of the entrance (decelerating); in place at
// once under reduced motion.
class EntranceReveal final : public QWidget {
 public:
  EntranceReveal(QVariantAnimation *entrance, QWidget *child, qreal start, qreal end, QPointF offset,
                 QWidget *parent = nullptr);
  // The progress of this block now (0 hidden and shifted, 1 in place).
  qreal progress() const;
  QWidget *child() const { return child_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void apply();
  QPointer<QVariantAnimation> entrance_;
  QWidget *child_;
  qreal start_;
  qreal end_;
  QPointF offset_;
};

// Moves `child` between `amplitude` pixels up and down, a half cycle per period, starting at `phase`;
// stands still under reduced motion and starts again when that setting is switched off.
class FloatingLoop final : public QWidget {
 public:
  FloatingLoop(QWidget *child, qreal amplitude, int periodMs, qreal phase, QWidget *parent = nullptr);
  bool isAnimating() const;
  qreal currentOffset() const;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void sync();
  void place();
  QWidget *child_;
  qreal amplitude_;
  QVariantAnimation *loop_;
};

}  // namespace tavro
