// Small pieces the checkout's dialogs share: a title row under an icon, buttons in the kit's variants and
// the right-aligned row of actions.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace tavro {

// The icon (when given) in `iconTone`, then the title in the kit's title style and `titleTone`.
QWidget *posDialogHeader(QWidget *parent, const QString &icon, ColorToken iconTone, const QString &title,
                         ColorToken titleTone = ColorToken::fg, bool centred = false);

// `variant` is one of the kit's: "filled", "outlined" or "text".
QPushButton *posDialogButton(QWidget *parent, const QString &text, const QString &key, const char *variant);

// A wrapped text in the body style; muted when asked.
QLabel *posDialogText(QWidget *parent, const QString &text, bool muted = false);

// The actions row: stretch first, so the buttons sit at the right.
QHBoxLayout *posDialogActions();

// The width a compliance dialog's content takes: the window's width less 80, at most `cap`.
int posDialogContentWidth(const QWidget *context, int cap);

// Waits for a panel and drops its answer.
QCoro::Task<void> discardModalAnswer(QCoro::Task<std::optional<bool>> shown);
// A panel's yes/no answer, no for a dismissal.
QCoro::Task<bool> answerOrNo(QCoro::Task<std::optional<bool>> shown);

}  // namespace tavro
