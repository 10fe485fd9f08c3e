/*
 * Builds the pieces that sale dialogs are assembled from, each created under the caller's parent
 * and styled from the kit's tokens, plus two small coroutines that reduce a panel's optional
 * answer. Nothing here keeps state.
 */
#include "tavrolinde_mobile/src/widgets/pos_dialog_parts.h"

#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

QWidget *posDialogHeader(QWidget *parent, const QString &icon, ColorToken iconTone, const QString &title,
                         ColorToken titleTone, bool centred) {
  auto *header = new QWidget(parent);
  auto *column = new QVBoxLayout(header);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const Qt::Alignment align = centred ? Qt::AlignHCenter : Qt::AlignLeft;
  if (!icon.isEmpty()) {
    auto *glyph = new QLabel(header);
    // The centred form gets the larger icon, 48 against 28, and centres both icon and title.
    const int side = centred ? 48 : 28;
    glyph->setPixmap(themedIcon(icon, iconTone, header).pixmap(side, side));
    column->addWidget(glyph, 0, align);
  }
  QLabel *text = plainTextLabel(title, kitTextTheme().titleLarge, titleTone, header);
  text->setObjectName(QStringLiteral("pos-dialog-title"));
  text->setWordWrap(true);
  if (centred) text->setAlignment(Qt::AlignHCenter);
  column->addWidget(text);
  return header;
}

// The text goes to QPushButton unchanged, so a single "&" marks a shortcut; a literal one must be
// passed as "&&".
QPushButton *posDialogButton(QWidget *parent, const QString &text, const QString &key, const char *variant) {
  auto *button = new QPushButton(text, parent);
  if (!key.isEmpty()) button->setObjectName(key);
  button->setProperty("variant", QString::fromLatin1(variant));
  button->setAutoDefault(false);
  return button;
}

QLabel *posDialogText(QWidget *parent, const QString &text, bool muted) {
  QLabel *label = plainTextLabel(text, kitTextTheme().bodyMedium, muted ? ColorToken::fgMuted : ColorToken::fg, parent);
  label->setWordWrap(true);
  return label;
}

QHBoxLayout *posDialogActions() {
  auto *row = new QHBoxLayout;
  row->setSpacing(8);
  row->addStretch(1);
  return row;
}

// With a cap of 480, a window of 1000 gives 480, one of 400 gives 320 and one of 60 gives 0.
// Without a context the fallback width of cap + 80 yields the cap itself.
int posDialogContentWidth(const QWidget *context, int cap) {
  const QWidget *window = context ? context->window() : nullptr;
  const int width = window ? window->width() : cap + 80;
  return std::max(0, std::min(cap, width - 80));
}

// The task is taken by value so that it lives in this coroutine's frame until the panel is
// answered.
QCoro::Task<void> discardModalAnswer(QCoro::Task<std::optional<bool>> shown) { (void)co_await std::move(shown); }

QCoro::Task<bool> answerOrNo(QCoro::Task<std::optional<bool>> shown) {
  const std::optional<bool> answer = co_await std::move(shown);
  co_return answer.value_or(false);
}

}  // namespace tavro
