/*
 * Builds the labels, icon buttons and row actions of the expense views, asks before a deletion and
 * empties layouts for refilling. The functions keep no state: each works on the widgets and
 * callbacks it is given, and widgets made here belong to the parent or tile passed in.
 */
#include "tavrolinde_mobile/src/widgets/expense_widgets.h"

#include "tavrolinde_mobile/src/widgets/detail_dialogs.h"
#include "tavrolinde_mobile/src/widgets/tool_icon_button.h"
#include "tavrolinde_mobile/src/widgets/wrap_label.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QToolButton>

namespace tavro {

QLabel *expenseLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, std::optional<int> weight) {
  auto *label = new WrapLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setFont(kitFont(style, weight));
  bindTextColor(label, tone);
  return label;
}

QToolButton *expenseIconButton(const QString &key, const QString &icon, const QString &tip, ColorToken tone, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setIcon(themedIcon(icon, tone, parent));
  button->setToolTip(tip);
  // The button shows only an icon, so a screen reader gets its name from the tooltip text.
  button->setAccessibleName(tip);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

void addEditDeleteButtons(QBoxLayout *row, const QString &keyPrefix, const QString &id, bool bn, QWidget *tile,
                          std::function<void()> onEdit, std::function<void()> onDelete) {
  // Painted as the tool buttons they stand for: a list makes two for each row it shows.
  const auto button = [tile](const QString &key, const QString &icon, const QString &tip) {
    auto *made = new ToolIconButton(themedIcon(icon, ColorToken::fgMuted, tile), tip, tile);
    made->setObjectName(key);
    made->setCursor(Qt::PointingHandCursor);
    return made;
  };
  // With prefix "expense-" and id "7" the two keys are "expense-edit-7" and "expense-delete-7".
  QAbstractButton *edit = button(keyPrefix + QStringLiteral("edit-") + id, QStringLiteral("pencil"),
                                 trEnBn(bn, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")));
  QAbstractButton *remove = button(keyPrefix + QStringLiteral("delete-") + id, QStringLiteral("trash"),
                                   trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন")));
  // The tile is the connection's context object, so once it is destroyed neither callback can run.
  QObject::connect(edit, &QAbstractButton::clicked, tile, std::move(onEdit));
  QObject::connect(remove, &QAbstractButton::clicked, tile, std::move(onDelete));
  row->addWidget(edit);
  row->addWidget(remove);
}

// The strings are taken by value because the coroutine suspends, and a caller's temporaries could
// be gone when it resumes.
QCoro::Task<bool> confirmExpenseDeletion(QWidget *context, QString keyPrefix, QString title, QString text) {
  const bool bn = isBengaliContext(context);
  DetailConfirmSetup setup;
  setup.key = keyPrefix + QStringLiteral("-dialog");
  setup.title = std::move(title);
  setup.text = std::move(text);
  setup.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  setup.confirmLabel = trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন"));
  setup.confirmKey = keyPrefix + QStringLiteral("-confirm");
  setup.destructive = true;
  setup.filled = true;
  const std::optional<bool> answer = co_await askDetailConfirm(context, std::move(setup));
  // A dismissed question gives no answer, which compares unequal to true and so counts as a
  // refusal.
  co_return answer == true;
}

void clearExpenseLayout(QLayout *layout) {
  while (QLayoutItem *item = layout->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    // takeAt() hands the item over to the caller. Deleting it frees the layout's entry and not the
    // widget, which is why the widget is dealt with separately above.
    delete item;
  }
}

}  // namespace tavro
