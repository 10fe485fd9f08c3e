#include "tavrolinde_shared/src/widgets/premium_auth_field.h"

#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tavro {
namespace auth_field_detail {

// The outlined box around the input: fill, outline (focus ring while focused, danger with an error), the
// floating label in a gap of the top edge, and the leading glyph.
class FieldFrame final : public QWidget {
 public:
  FieldFrame(PremiumAuthField *owner, QString label, QString prefixIcon)
      : QWidget(owner), owner_(owner), label_(std::move(label)), prefix_(std::move(prefixIcon)) {
    setFocusPolicy(Qt::NoFocus);
    repaintOnThemeChange(this);
  }

  void setLabel(QString label) {
    label_ = std::move(label);
    update();
  }

  // The floating label's half height: the outline starts this far below the frame's top.
  static int labelLift() { return QFontMetrics(floatingFont()).height() / 2; }
  static QFont floatingFont() { return kitFont(kitTextTheme().bodySmall); }
  static QFont restingFont() { return kitFont(kitTextTheme().bodyLarge); }

  QRect outlineRect() const { return rect().adjusted(0, labelLift(), 0, 0); }

 protected:
  void paintEvent(QPaintEvent *) override {
    const ViraroziColors &colors = ViraroziColors::of(this);
    const QLineEdit *edit = owner_->lineEdit();
    const bool focused = edit->hasFocus();
    const bool error = owner_->errorText().has_value();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const int width = focused ? 2 : 1;
    const QRectF box = QRectF(outlineRect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0);
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    painter.fillPath(shape, colors.get(ColorToken::surface));

    const bool floating = owner_->isLabelFloating();
    const ColorToken labelColor = error ? ColorToken::danger : focused ? ColorToken::focusRing : ColorToken::fgMuted;
    const ColorToken outlineColor = error ? ColorToken::danger : focused ? ColorToken::focusRing : ColorToken::border;
    QRectF labelBox;
    if (floating && !label_.isEmpty()) {
      const QFontMetrics metrics(floatingFont());
      labelBox = QRectF(PremiumAuthField::kInsetX - 4, 0, metrics.horizontalAdvance(label_) + 8, metrics.height());
    }
    painter.save();
    if (!labelBox.isNull()) {
      // The outline breaks behind the floating label.
      QPainterPath clip;
      clip.addRect(QRectF(rect()));
      QPainterPath gap;
      gap.addRect(labelBox);
      painter.setClipPath(clip.subtracted(gap));
    }
    painter.setPen(QPen(colors.get(outlineColor), width));
    painter.drawPath(shape);
    painter.restore();

    if (!prefix_.isEmpty()) {
      const int size = PremiumAuthField::kPrefixSize;
      const QRect line = edit->geometry();
      painter.drawPixmap(QRect(PremiumAuthField::kInsetX, line.center().y() - size / 2 + 1, size, size),
                         themedPixmap(prefix_, ColorToken::fgMuted, size, this));
    }
    if (label_.isEmpty()) return;
    painter.setPen(colors.get(labelColor));
    if (floating) {
      painter.setFont(floatingFont());
      painter.drawText(labelBox, Qt::AlignCenter, label_);
    } else {
      // Resting: the label stands where the text will be.
      painter.setFont(restingFont());
      painter.drawText(edit->geometry(), Qt::AlignVCenter | Qt::AlignLeft,
                       fitText(QFontMetrics(restingFont()), label_, edit->width()));
    }
  }

 private:
  PremiumAuthField *owner_;
  QString label_;
  QString prefix_;
};

Qt::InputMethodHints hintsFor(KeyboardType type, TextCapitalization capitalization) {
  // No autocorrection and no suggestions.
  Qt::InputMethodHints hints = Qt::ImhNoPredictiveText;
  switch (type) {
    case KeyboardType::text:
      break;
    case KeyboardType::email:
      hints |= Qt::ImhEmailCharactersOnly;
      break;
    case KeyboardType::phone:
      hints |= Qt::ImhDialableCharactersOnly;
      break;
    case KeyboardType::number:
      hints |= Qt::ImhDigitsOnly;
      break;
    case KeyboardType::url:
      hints |= Qt::ImhUrlCharactersOnly;
      break;
  }
  switch (capitalization) {
    case TextCapitalization::none:
      hints |= Qt::ImhNoAutoUppercase;
      break;
    case TextCapitalization::characters:
      hints |= Qt::ImhPreferUppercase;
      break;
    case TextCapitalization::words:
    case TextCapitalization::sentences:
      break;
  }
  return hints;
}

}  // namespace auth_field_detail

PremiumAuthField::PremiumAuthField(Setup setup, QWidget *parent) : QWidget(parent), setup_(std::move(setup)) {
  using auth_field_detail::FieldFrame;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);

  auto *frame = new FieldFrame(this, setup_.label, setup_.prefixIcon);
  frame_ = frame;
  // The box keeps its height: a crowded form must not squeeze the text out of it.
  frame_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto *inner = new QHBoxLayout(frame_);
  inner->setSpacing(0);
  const int left = kInsetX + (setup_.prefixIcon.isEmpty() ? 0 : kPrefixSize + 12);
  inner->setContentsMargins(left, FieldFrame::labelLift() + kInsetY, kInsetX, kInsetY);
  edit_ = new QLineEdit(frame_);
  edit_->setObjectName(setup_.key);
  edit_->setFont(FieldFrame::restingFont());
  edit_->setFrame(false);
  // The frame draws the box; the input itself is bare.
  edit_->setStyleSheet(QStringLiteral("QLineEdit, QLineEdit:focus { border: none; background: transparent; padding: 0px; }"));
  bindTextColor(edit_, ColorToken::fg);
  edit_->setCursorMoveStyle(Qt::LogicalMoveStyle);
  edit_->setInputMethodHints(auth_field_detail::hintsFor(keyboardType(), setup_.capitalization));
  edit_->setProperty("autofillHints", setup_.autofillHints);
  edit_->setEnabled(setup_.enabled);
  const auto fixedText = [this](const QString &text, const char *suffix) {
    auto *label = new QLabel(text, frame_);
    label->setObjectName(setup_.key + QString::fromLatin1(suffix));
    label->setTextFormat(Qt::PlainText);
    label->setFont(FieldFrame::restingFont());
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    bindTextColor(label, ColorToken::fgMuted);
    label->hide();
    return label;
  };
  if (!setup_.prefixText.isEmpty()) {
    prefixText_ = fixedText(setup_.prefixText, "-prefix");
    inner->addWidget(prefixText_);
  }
  inner->addWidget(edit_, 1);
  if (!setup_.suffixText.isEmpty()) {
    suffixText_ = fixedText(setup_.suffixText, "-suffix");
    inner->addWidget(suffixText_);
    // The suffix follows the text closely, as the address reads; the room left over stays behind it.
    inner->addStretch(0);
  }
  column->addWidget(frame_);

  error_ = new LineCappedLabel(kMaxErrorLines, ColorToken::danger, this);
  error_->setObjectName(setup_.key + QStringLiteral("-error"));
  error_->setFont(kitFont(kitTextTheme().bodySmall));
  error_->setContentsMargins(kInsetX, 0, kInsetX, 0);
  column->addWidget(error_);
  if (setup_.supporting) {
    setup_.supporting->setParent(this);
    column->addWidget(setup_.supporting);
  }

  connect(edit_, &QLineEdit::textEdited, this, [this] { applyFormatters(); });
  connect(edit_, &QLineEdit::textChanged, this, [this](const QString &text) {
    refreshState();
    if (setup_.onChanged) setup_.onChanged(text);
  });
  connect(edit_, &QLineEdit::returnPressed, this, [this] {
    if (setup_.onSubmitted) setup_.onSubmitted(edit_->text());
    if (setup_.keyboardAction == KeyboardAction::next) {
      // The next control that Tab would reach (enabled, shown, taking keyboard focus).
      for (QWidget *next = edit_->nextInFocusChain(); next && next != edit_; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(window())) {
          next->setFocus(Qt::TabFocusReason);
          break;
        }
      }
    } else if (setup_.keyboardAction == KeyboardAction::done) {
      edit_->clearFocus();
    }
  });
  // The label floats on focus changes too.
  class FocusRepaint final : public QObject {
   public:
    explicit FocusRepaint(PremiumAuthField *owner) : QObject(owner), owner_(owner) {}
    bool eventFilter(QObject *, QEvent *event) override {
      if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) owner_->refreshState();
      return false;
    }

   private:
    PremiumAuthField *owner_;
  };
  edit_->installEventFilter(new FocusRepaint(this));
  setErrorText(setup_.errorText);
}

bool PremiumAuthField::isLabelFloating() const { return edit_->hasFocus() || !edit_->text().isEmpty(); }

void PremiumAuthField::setErrorText(const std::optional<QString> &text) {
  setup_.errorText = text;
  error_->setText(text.value_or(QString()));
  error_->setVisible(text.has_value());
  if (setup_.supporting) setup_.supporting->setVisible(!text.has_value());
  refreshState();
}

void PremiumAuthField::applyFormatters() {
  if (setup_.inputFormatters.isEmpty()) return;
  const QString before = edit_->text();
  QString after = before;
  for (const InputFormatter &format : setup_.inputFormatters) after = format(after);
  if (after == before) return;
  // Keep the cursor where it was relative to the end of the text.
  const qsizetype fromEnd = before.size() - edit_->cursorPosition();
  edit_->setText(after);
  edit_->setCursorPosition(static_cast<int>(std::max<qsizetype>(0, after.size() - fromEnd)));
}

void PremiumAuthField::refreshState() {
  // The hint shows only once the label has floated out of the way.
  const bool floating = isLabelFloating();
  edit_->setPlaceholderText(floating ? setup_.hint.value_or(QString()) : QString());
  // The fixed texts stand beside the text once there is room for it: the resting label needs the whole line.
  if (prefixText_) prefixText_->setVisible(floating);
  if (suffixText_) {
    suffixText_->setVisible(floating);
    // As wide as what it shows (the text, else the hint), so the suffix stands right after it; a narrower
    // line scrolls the text as usual. Unfloated, the input takes the whole line for the resting label.
    const QString shown = edit_->text().isEmpty() ? setup_.hint.value_or(QString()) : edit_->text();
    edit_->setMaximumWidth(floating ? edit_->fontMetrics().horizontalAdvance(shown) + 6
                                    : QWIDGETSIZE_MAX);
  }
  frame_->update();
}

void PremiumAuthField::setLabel(const QString &label) {
  setup_.label = label;
  static_cast<auth_field_detail::FieldFrame *>(frame_)->setLabel(label);
}

}  // namespace tavro
