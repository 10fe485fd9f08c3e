/*
 * Supplies the pieces that the prescription screens are put together from, and keeps no state
 * between calls. RxPressRow leaves size and content to its layout and children, and paints only
 * the hover shade beneath them. askRxConfirm makes its sheet from rxLabel and rxButton inside a
 * builder, waits for the route to close and hands the answer back to the awaiting coroutine.
 * rxErrorText goes the other way, from a stored exception to a sentence in the chosen language.
 */
#include "tavrolinde_mobile/src/widgets/rx_common_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/net/prescription_types.h"
#include "tavrolinde_mobile/src/state/prescriptions.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/window_notice.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QChildEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

RxPressRow::RxPressRow(QWidget *parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  // The fixed vertical policy holds the row at the height of its sizeHint, while its width may
  // grow or shrink with the list.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Without a layout this is an invalid size (-1 by -1), which makes no recommendation to the layout
// around the row.
QSize RxPressRow::sizeHint() const { return layout() ? layout()->sizeHint() : QSize(); }

QSize RxPressRow::minimumSizeHint() const { return layout() ? layout()->minimumSize() : QSize(); }

// QAbstractButton leaves painting to its subclasses. Only the background is filled here: the child
// widgets are painted afterwards, on top of the shade.
void RxPressRow::paintEvent(QPaintEvent *) {
  if (!underMouse() || !isEnabled()) return;
  QPainter painter(this);
  painter.fillRect(rect(), ViraroziColors::of(this).get(ColorToken::surfaceSunken));
}

void RxPressRow::enterEvent(QEnterEvent *event) {
  QAbstractButton::enterEvent(event);
  // paintEvent reads underMouse(), so a crossing of the edge has to ask for a repaint; the shade
  // would otherwise change only at the next unrelated one.
  update();
}

void RxPressRow::leaveEvent(QEvent *event) {
  QAbstractButton::leaveEvent(event);
  update();
}

void RxPressRow::childEvent(QChildEvent *event) {
  QAbstractButton::childEvent(event);
  if (event->added()) {
    // The child may still be under construction when this event arrives, so only its QWidget part
    // is used. The attribute covers the child's own descendants too, which means that a button
    // placed inside the row cannot be pressed by mouse. Layouts are also children; the cast gives
    // null for them.
    if (auto *child = qobject_cast<QWidget *>(event->child())) child->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
}

// takeAt() hands over the item, but deleting an item does not delete its widget, so the two are
// disposed of separately. The widgets go through deleteLater() because the call may come from a
// signal of one of them, and are hidden because they stay children of the page until then.
void clearRxLayout(QLayout *layout) {
  while (QLayoutItem *item = layout->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    // A nested layout is its own layout item: the recursion empties it, and the delete below then
    // destroys the layout itself.
    if (QLayout *child = item->layout()) clearRxLayout(child);
    delete item;
  }
}

QLabel *rxLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, std::optional<int> weight) {
  return plainTextLabel(text, style, tone, parent, weight);
}

void rxSnack(QWidget *context, const QString &message, bool danger) {
  showWindowNotice(context, message, danger);
}

QPushButton *rxButton(const QString &key, const QString &text, RxButtonLook look, QWidget *parent, const QString &icon) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setCursor(Qt::PointingHandCursor);
  // In a QDialog an auto-default button can be triggered by Enter without having been chosen.
  button->setAutoDefault(false);
  // The accent is the icon tone of the text look; the other looks replace it.
  ColorToken iconTone = ColorToken::accent;
  switch (look) {
    case RxButtonLook::text: button->setProperty("variant", QStringLiteral("text")); break;
    case RxButtonLook::outlined: button->setProperty("variant", QStringLiteral("outlined")); iconTone = ColorToken::fg; break;
    case RxButtonLook::filled: button->setProperty("variant", QStringLiteral("filled")); iconTone = ColorToken::accentFg; break;
    case RxButtonLook::danger:
      button->setProperty("variant", QStringLiteral("filled"));
      iconTone = ColorToken::dangerFg;
      // The danger look keeps the filled variant and overrides only its two colours, read inside
      // the callback from the palette it is given.
      bindStyleSheet(button, [](const ViraroziColors &colors) {
        return QStringLiteral("QPushButton { background-color: %1; color: %2; }")
            .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg));
      });
      break;
    case RxButtonLook::dangerOutlined:
      button->setProperty("variant", QStringLiteral("outlined"));
      iconTone = ColorToken::danger;
      bindStyleSheet(button, [](const ViraroziColors &colors) {
        // The plain QPushButton rule would also match a disabled button and leave it in the danger
        // colour, hence the separate disabled rule.
        return QStringLiteral("QPushButton { color: %1; } QPushButton:disabled { color: %2; }")
            .arg(cssTextColor(colors, ColorToken::danger), cssColor(colors, ColorToken::fgSubtle));
      });
      break;
  }
  if (!icon.isEmpty()) button->setIcon(themedIcon(icon, iconTone, parent));
  return button;
}

// `setup` is taken by value so that it lives in the coroutine frame, and the builder holds its own
// copy. A sheet that closes without an answer gives an empty optional, which value_or() turns into
// false.
QCoro::Task<bool> askRxConfirm(QWidget *context, RxConfirmSetup setup) {
  ModalContentBuilder<bool> build = [setup](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(setup.key);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    QLabel *title = rxLabel(setup.title, kitTextTheme().titleMedium, ColorToken::fg, content, QFont::DemiBold);
    title->setWordWrap(true);
    QLabel *body = rxLabel(setup.text, kitTextTheme().bodyMedium, ColorToken::fgMuted, content);
    body->setWordWrap(true);
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    QPushButton *cancel = rxButton(setup.key + QStringLiteral("-cancel"), setup.cancelLabel, RxButtonLook::text, content);
    QPushButton *confirm = rxButton(setup.key + QStringLiteral("-confirm"), setup.confirmLabel, setup.confirmLook, content);
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    layout->addWidget(title);
    layout->addWidget(body);
    layout->addLayout(actions);
    // The handlers hold the route by reference; with `content` as the context object the
    // connections end when the content is destroyed.
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(confirm, &QPushButton::clicked, content, [&route] { route.close(true); });
    return content;
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 440;
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(context, std::move(build), options);
  co_return answer.value_or(false);
}

// An exception_ptr shows its type only when thrown again, so the handlers do the sorting. A null
// pointer throws nothing and, like an unknown type, reaches the general sentence at the end.
QString rxErrorText(const std::exception_ptr &error, bool bn) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const RxFailure &failure) {
    const RxError &e = failure.error();
    return humanErrorText(ErrorValue::family(e.typeName(), e.code, e.message), bn);
  } catch (const PrescriptionsLoadFailure &failure) {
    return humanErrorText(ErrorValue(failure.error()), bn);
  } catch (...) {
  }
  return humanErrorText(ErrorValue(), bn);
}

}  // namespace tavro
