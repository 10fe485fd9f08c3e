#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

QLabel *entryText(const QString &text, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  if (!key.isEmpty()) label->setObjectName(key);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(kitFont(style));
  setEntryTone(label, tone);
  return label;
}

void setEntryTone(QLabel *label, ColorToken tone) {
  label->setProperty("tone", colorTokenName(tone));
  bindStyleSheet(label, [tone](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: transparent; }").arg(cssColor(colors, tone));
  });
}

QWidget *entryCaptioned(const QString &caption, QWidget *field, QWidget *parent) {
  auto *box = new QWidget(parent);
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  QLabel *label = entryText(caption, kitTextTheme().labelMedium, ColorToken::fgMuted, {}, box);
  layout->addWidget(label);
  layout->addWidget(field);
  field->setAccessibleName(caption);
  return box;
}

void setEntryPrefix(QLineEdit *field, const QString &prefix) {
  auto *label = new QLabel(prefix, field);
  label->setObjectName(field->objectName() + QStringLiteral("-prefix"));
  label->setTextFormat(Qt::PlainText);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setFont(field->font());
  bindStyleSheet(label, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: transparent; }").arg(cssColor(colors, ColorToken::fgMuted));
  });
  const int width = label->fontMetrics().horizontalAdvance(prefix);
  field->setTextMargins(width, 0, 0, 0);
  // The style's padding comes before the margin: the label sits where the text would have started.
  label->move(12, 0);
  label->resize(width + 2, field->sizeHint().height());
  label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  struct Keeper final : QObject {
    Keeper(QLineEdit *f, QLabel *l) : QObject(f), field(f), label(l) { f->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override {
      if (event->type() == QEvent::Resize) label->resize(label->width(), field->height());
      return false;
    }
    QLineEdit *field;
    QLabel *label;
  };
  new Keeper(field, label);
}

void setEntryButtonHeight(QPushButton *button, int height) {
  // The theme's minimum counts the contents only and the style sheet's sizes win over the widget's own: an
  // outlined button's 1-pixel outline is taken off its contents instead.
  button->setStyleSheet(QStringLiteral("QPushButton { min-height: %1px; max-height: %1px; }").arg(height - 2));
}

QLineEdit *entrySearchField(const QString &key, const QString &hint, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  field->setAccessibleName(hint);
  field->setClearButtonEnabled(true);
  field->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, field), QLineEdit::LeadingPosition);
  field->setInputMethodHints(Qt::ImhNoPredictiveText);
  return field;
}

PickSheetBody::PickSheetBody(const QString &key, bool asDialog, QWidget *parent)
    : QWidget(parent), asDialog_(asDialog) {
  setObjectName(key);
  repaintOnThemeChange(this);
}

QVBoxLayout *PickSheetBody::makeColumn(DraggableSheetController *scroll, int spacing) {
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *area = new QScrollArea(this);
  area->setObjectName(objectName() + QStringLiteral("-scroll"));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  outer->addWidget(area);
  auto *column = new QWidget;
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(16, scroll ? 4 : 24, 16, 16);
  layout->setSpacing(spacing);
  area->setWidget(column);
  if (scroll) scroll->attach(area);
  return layout;
}

void PickSheetBody::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 12), 12, 12);  // square bottom corners
  painter.fillPath(shape, colors.get(ColorToken::bg));
  if (asDialog_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(ColorToken::border));
    painter.drawRoundedRect(QRectF(width() / 2.0 - 20, 8, 40, 4), 2, 2);
  }
}

namespace {

LineCappedLabel *pickRowLine(const QString &text, int lines, const TextStyle &style, ColorToken tone,
                             const QString &key, QWidget *parent) {
  auto *label = new LineCappedLabel(lines, tone, parent);
  label->setObjectName(key);
  label->setFont(kitFont(style));
  label->setText(text);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

PickSheetRow::PickSheetRow(const QString &key, const Content &content, QWidget *parent) : QAbstractButton(parent) {
  setObjectName(key);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(content.title);
  setFocusPolicy(Qt::StrongFocus);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 8);
  layout->setSpacing(12);
  auto *icon = new QLabel(this);
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  const QString iconName = content.icon;
  ViraroziColors::watch(icon, [icon, iconName](const ViraroziColors &) {
    icon->setPixmap(themedPixmap(iconName, ColorToken::fgMuted, 20, icon));
  });
  layout->addWidget(icon, 0, Qt::AlignVCenter);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  lines->addStretch(1);  // a short row keeps its lines in the middle of its height
  lines->addWidget(pickRowLine(content.title, content.titleLines, kitTextTheme().bodyLarge, ColorToken::fg,
                               QStringLiteral("pick-row-title"), this));
  if (content.subtitle) {
    lines->addWidget(pickRowLine(*content.subtitle, 1, kitTextTheme().bodySmall, ColorToken::fgMuted,
                                 QStringLiteral("pick-row-subtitle"), this));
  }
  lines->addStretch(1);
  layout->addLayout(lines, 1);
  if (content.trailing) {
    auto *end = new QLabel(*content.trailing, this);
    end->setObjectName(QStringLiteral("pick-row-trailing"));
    end->setTextFormat(Qt::PlainText);
    end->setFont(kitFont(kitTextTheme().titleSmall));
    end->setAttribute(Qt::WA_TransparentForMouseEvents);
    bindStyleSheet(end, [](const ViraroziColors &colors) {
      return QStringLiteral("QLabel { color: %1; background: transparent; }").arg(cssColor(colors, ColorToken::fg));
    });
    layout->addWidget(end, 0, Qt::AlignVCenter);
  }
  setMinimumHeight(56);
}

QSize PickSheetRow::sizeHint() const { return layout()->sizeHint(); }

int PickSheetRow::heightForWidth(int width) const { return qMax(56, layout()->totalHeightForWidth(width)); }

void PickSheetRow::paintEvent(QPaintEvent *) {
  if (!underMouse() && !isDown() && !hasFocus()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ViraroziColors::of(this).get(ColorToken::surfaceSunken));
  painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

void PickSheetRow::enterEvent(QEnterEvent *event) {
  QAbstractButton::enterEvent(event);
  update();
}

void PickSheetRow::leaveEvent(QEvent *event) {
  QAbstractButton::leaveEvent(event);
  update();
}

void PickSheetSlot::replace(QWidget *body) {
  if (body_) {
    body_->hide();
    layout_->removeWidget(body_);
    body_->deleteLater();
  }
  body_ = body;
  layout_->addWidget(body_);
}

QWidget *pickSheetMessage(const QString &text, const QString &key, bool bengali, const QString &retryKey,
                          std::function<void()> onRetry, QWidget *parent) {
  auto *box = new QWidget(parent);
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(16, 24, 16, 24);
  layout->setSpacing(8);
  QLabel *message = entryText(text, kitTextTheme().bodyMedium, ColorToken::fgMuted, key, box);
  message->setAlignment(Qt::AlignCenter);
  layout->addWidget(message);
  if (onRetry) {
    auto *retry = new QPushButton(trEnBn(bengali, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")), box);
    retry->setObjectName(retryKey);
    retry->setProperty(kVariantProperty, QStringLiteral("text"));
    QObject::connect(retry, &QPushButton::clicked, box, std::move(onRetry));
    layout->addWidget(retry, 0, Qt::AlignHCenter);
  }
  return box;
}

QWidget *pickSheetSpinner(const QString &key, QWidget *parent) {
  auto *box = new QWidget(parent);
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(16, 24, 16, 24);
  auto *ring = new ButtonSpinner(32, ColorToken::accent, box);
  ring->setObjectName(key);
  layout->addWidget(ring, 0, Qt::AlignHCenter);
  return box;
}

}  // namespace tavro
