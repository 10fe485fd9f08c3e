// Small pieces every view of the Settings area uses: plain-text labels in the theme's type, the notice,
// a zero-size stand-in for a card the user may not see, and a provider watch that runs only on changes.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLayout;
class QWidget;

namespace tavro {

// A label showing `text` as plain text (names, e-mails and origins may hold anything), in `style` with an
// optional weight, coloured `color`, wrapping when asked.
QLabel *settingsLabel(const QString &text, const TextStyle &style, std::optional<int> weight, ColorToken color,
                      QWidget *parent, bool wrap = false);

// A one-line plain-text label that cuts its text with an ellipsis to its width (names, e-mails, slugs).
QLabel *settingsElidedLabel(const QString &text, const TextStyle &style, std::optional<int> weight, ColorToken color,
                            QWidget *parent);

// Shows `message` in the window's notice bar, when `context` is still in a window.
void settingsSnack(QWidget *context, const QString &message);

// An empty widget of zero size, named `name`: what a card shows to a user who may not see it.
QWidget *settingsEmptyBox(const QString &name, QWidget *parent);

// A card with nothing to show for the current user is of zero size and hidden, so the page leaves no gap
// for it; with something to show it takes its natural size again.
void setSettingsCardEmpty(QWidget *card, bool empty);

// Keeps the keyboard focus on `section` when it sits on one of its controls, so that disabling or
// replacing that control does not hand the focus (and the scroll position) to a control far down the page.
void keepSettingsFocus(QWidget *section);

// Deletes every item of `layout`, widgets included.
void clearSettingsLayout(QLayout *layout);

// Opens `url` in the system browser through the URL launcher; a text that is no launchable address is not
// handed to it. A refusal or a failure shows "Could not open" while `context` still exists.
void openSettingsLink(QWidget *context, ProviderContainer &container, const QString &url);

struct SettingsConfirm {
  QString title;
  QString message;
  QString cancelLabel;
  QString confirmLabel;
  QString confirmKey;  // the confirm button's object name; the cancel button's is "settings-confirm-cancel"
  bool danger = false;  // the confirm button in the danger colour
  QString icon = {};  // a bundled icon above the title, in `iconColor`; none when empty
  ColorToken iconColor = ColorToken::fg;
};
// Asks on the window of `context`; true only when the user pressed the confirm button.
QCoro::Task<bool> askSettingsConfirm(QWidget *context, SettingsConfirm setup);

// Runs `onChange` after every change of `listenable` (not now) until `owner` is destroyed.
template <class Listenable>
ProviderWatch *onSettingsChange(QObject *owner, ProviderContainer &container, const Listenable &listenable,
                                std::function<void()> onChange) {
  ProviderSubscription subscription =
      container.listen(listenable, [onChange = std::move(onChange)](const auto &, const auto &) { onChange(); }, false);
  return new ProviderWatch(owner, std::move(subscription));
}

}  // namespace tavro
