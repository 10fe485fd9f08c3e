// What the prescription screens share: plain-text labels in a kit style, the notice (plain or on the danger
// colour), the two-button question they ask before a change, buttons in the kit's variants, and the user's
// sentence for a failed load.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

class QLabel;
class QLayout;
class QPushButton;
class QWidget;

namespace tavro {

QLabel *rxLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                std::optional<int> weight = std::nullopt);

// Empties `layout` and the layouts in it: their widgets hidden at once and deleted once the event loop runs again.
void clearRxLayout(QLayout *layout);
// A notice on the window of `context`; nothing when it has gone.
void rxSnack(QWidget *context, const QString &message, bool danger = false);

enum class RxButtonLook { text, outlined, filled, danger, dangerOutlined };

// A push button named `key` with an optional bundled icon.
QPushButton *rxButton(const QString &key, const QString &text, RxButtonLook look, QWidget *parent,
                      const QString &icon = QString());

struct RxConfirmSetup {
  QString key;  // the dialog's name; its buttons are "<key>-cancel" and "<key>-confirm"
  QString title;
  QString text;
  QString cancelLabel;
  QString confirmLabel;
  RxButtonLook confirmLook = RxButtonLook::filled;
};

// True only for the confirm button; cancel and dismissal give false.
QCoro::Task<bool> askRxConfirm(QWidget *context, RxConfirmSetup setup);

// The sentence for a failure a prescription provider holds.
QString rxErrorText(const std::exception_ptr &error, bool bn);

}  // namespace tavro
