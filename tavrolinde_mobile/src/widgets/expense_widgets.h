// The small pieces the expenses screen and its sheets share: a plain-text label in a kit style, an icon
// button with its key and tooltip, and the emptying of a layout whose widgets are replaced.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QLayout;
class QToolButton;
class QWidget;

namespace tavro {

// Shop and user texts show as they are: never read as markup.
QLabel *expenseLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                     std::optional<int> weight = std::nullopt);
QToolButton *expenseIconButton(const QString &key, const QString &icon, const QString &tip, ColorToken tone, QWidget *parent);
// A record row's closing edit and delete buttons, keyed `<keyPrefix>edit-<id>` and `<keyPrefix>delete-<id>`.
void addEditDeleteButtons(QBoxLayout *row, const QString &keyPrefix, const QString &id, bool bn, QWidget *tile,
                          std::function<void()> onEdit, std::function<void()> onDelete);
// The "Cancel" / "Delete" question before a deletion, keyed `<keyPrefix>-dialog` with its confirm button
// `<keyPrefix>-confirm`; true only for "Delete".
QCoro::Task<bool> confirmExpenseDeletion(QWidget *context, QString keyPrefix, QString title, QString text);
// Takes every item out; the widgets are hidden at once and deleted once the event that replaced them is done.
void clearExpenseLayout(QLayout *layout);

}  // namespace tavro
