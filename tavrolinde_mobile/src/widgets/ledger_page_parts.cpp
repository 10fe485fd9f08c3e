/*
 * Builds the widgets that ledger pages and their edit sheets have in common, leaving the page's
 * own parts to callbacks and to the pointers it gets back. A page calls `buildLedgerBody` first
 * and passes the `LedgerBody` to `showLedgerRange` and `addLedgerChip`, which write into its
 * buttons and chip row. A sheet is built inside `showLedgerSheet`, with its column, then its
 * fields, then its foot. Nothing is kept here between calls: the widgets belong to their Qt
 * parents.
 */
#include "tavrolinde_mobile/src/widgets/ledger_page_parts.h"

#include "tavrolinde_mobile/src/widgets/expense_widgets.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/state/expenses_export.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace tavro {

// `card` and `dayCaption` are called during the build and must be set. The chip row and the list
// come back empty, for the page to fill through the returned layouts.
LedgerBody buildLedgerBody(const LedgerBodySetup &setup, QWidget *page) {
  const bool bn = setup.bengali;
  LedgerBody made;
  auto *body = new QScrollArea(page);
  body->setObjectName(setup.keyPrefix + QStringLiteral("body"));
  body->setWidgetResizable(true);
  body->setFrameShape(QFrame::NoFrame);
  body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, body);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 12, 16, 24);
  column->setSpacing(12);
  column->addWidget(setup.card(holder));

  auto *dates = new QHBoxLayout;
  dates->setSpacing(12);
  // The first pass makes "From" and the second "To", which sets their order from left to right;
  // the equal stretch of 1 gives each half the row.
  for (const bool from : {true, false}) {
    auto *box = new QVBoxLayout;
    box->setSpacing(4);
    box->addWidget(setup.dayCaption(from,
                                    from ? trEnBn(bn, QStringLiteral("From"), QStringLiteral("শুরু"))
                                         : trEnBn(bn, QStringLiteral("To"), QStringLiteral("শেষ")),
                                    holder));
    auto *field = new QPushButton(holder);
    field->setObjectName(setup.keyPrefix + (from ? QStringLiteral("from") : QStringLiteral("to")));
    field->setProperty("variant", QStringLiteral("outlined"));
    field->setIcon(themedIcon(QStringLiteral("calendar-event"), ColorToken::fgMuted, page));
    field->setMinimumHeight(40);
    field->setCursor(Qt::PointingHandCursor);
    // The callback is copied because `setup` may be gone by the time of a click; `page` as context
    // ends the connection with the page.
    QObject::connect(field, &QPushButton::clicked, page, [pick = setup.pickDay, from] { pick(from); });
    (from ? made.from : made.to) = field;
    box->addWidget(field);
    dates->addLayout(box, 1);
  }
  column->addLayout(dates);

  made.chips = new QWidget(holder);
  made.chips->setObjectName(setup.keyPrefix + QStringLiteral("chips"));
  made.chipsLayout = new FlowLayout(8, 8, made.chips);
  column->addWidget(made.chips);

  made.list = new QWidget(holder);
  made.list->setObjectName(setup.keyPrefix + QStringLiteral("list"));
  made.listLayout = new QVBoxLayout(made.list);
  made.listLayout->setContentsMargins(0, 0, 0, 0);
  made.listLayout->setSpacing(8);
  column->addWidget(made.list);
  // Takes the spare height when the list is short, so the parts above are not spread over the
  // view.
  column->addStretch(1);
  // Set only once the holder has its layout and children, as `QScrollArea` needs the layout in
  // place to size its widget.
  body->setWidget(holder);
  made.area = body;
  made.holder = holder;
  return made;
}

// `toSeconds` has to fall within the last day itself: it is labelled as it comes, with nothing
// taken off for a range that ends at the next day's start.
void showLedgerRange(const LedgerBody &body, qint64 fromSeconds, qint64 toSeconds, bool bengali) {
  body.from->setText(expenseDayLabel(utcDayOf(fromSeconds), bengali));
  body.to->setText(expenseDayLabel(utcDayOf(toSeconds), bengali));
}

// Appends without looking for a chip of the same key, so a page that redraws its row removes the
// old chips first. With "expenses-" and "rent" the chip is named "expenses-chip-rent".
void addLedgerChip(const LedgerBody &body, const QString &keyPrefix, const QString &key, const QString &label, bool selected,
                   std::function<void()> pick) {
  auto *chip = new FilterChip(label, selected, std::move(pick), body.chips);
  chip->setObjectName(keyPrefix + QStringLiteral("chip-") + key);
  body.chipsLayout->addWidget(chip);
}

// The click is left for the caller to connect. The row goes in after whatever `outer` already
// holds, so the page's body has to be added before it.
QPushButton *addLedgerAddButton(QVBoxLayout *outer, const QString &key, const QString &text, QWidget *page) {
  auto *button = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accentFg, page), text, page);
  button->setObjectName(key);
  button->setProperty("variant", QStringLiteral("filled"));
  button->setMinimumHeight(48);
  button->setCursor(Qt::PointingHandCursor);
  auto *bottom = new QHBoxLayout;
  bottom->setContentsMargins(16, 8, 16, 16);
  bottom->addStretch(1);
  bottom->addWidget(button);
  outer->addLayout(bottom);
  return button;
}

EmptyState *ledgerNoAccessPanel(const QString &key, const QString &title, bool bengali, QWidget *parent) {
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("lock");
  setup.title = title;
  setup.message = trEnBn(bengali, QStringLiteral("Ask an owner or admin for access."),
                         QStringLiteral("অনুমতির জন্য মালিক বা অ্যাডমিনকে বলুন।"));
  auto *panel = new EmptyState(setup, parent);
  panel->setObjectName(key);
  return panel;
}

// Rethrowing is the way to reach what an `exception_ptr` holds; `error` must not be null. The text
// is copied into a `QString` before the exception is let go.
QString ledgerFailureText(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception &fault) {
    return QString::fromUtf8(fault.what());
  } catch (...) {
  }
  return QString();
}

// Installs the column as the layout of `sheet`, which must not have one yet; the fields and the
// foot are then added to what it returns.
QVBoxLayout *ledgerSheetColumn(QWidget *sheet, const QString &title, const QString &titleKey) {
  auto *column = new QVBoxLayout(sheet);
  column->setContentsMargins(20, 18, 20, 18);
  column->setSpacing(14);
  QLabel *heading = expenseLabel(title, kitTextTheme().titleLarge, ColorToken::fg, sheet, QFont::DemiBold);
  heading->setObjectName(titleKey);
  column->addWidget(heading);
  return column;
}

// The box has no parent yet and is owned by nobody until the caller adds it to a layout.
QVBoxLayout *ledgerLabelled(const QString &caption, QWidget *field, QWidget *parent) {
  auto *box = new QVBoxLayout;
  box->setSpacing(4);
  QLabel *label = expenseLabel(caption, kitTextTheme().labelMedium, ColorToken::fgMuted, parent, 600);
  // Ties the caption to its field, so accessibility tools can name the field by it.
  label->setBuddy(field);
  box->addWidget(label);
  box->addWidget(field);
  return box;
}

QLineEdit *ledgerLineField(const QString &key, int maxLength, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setMinimumHeight(40);
  // A limit of 0 passed on to Qt would allow no text at all, so 0 or less leaves Qt's own default
  // in place.
  if (maxLength > 0) field->setMaxLength(maxLength);
  return field;
}

QPushButton *ledgerDayField(const QString &key, const QString &text, QWidget *parent) {
  auto *field = new QPushButton(text, parent);
  field->setObjectName(key);
  field->setProperty("variant", QStringLiteral("outlined"));
  field->setMinimumHeight(40);
  field->setCursor(Qt::PointingHandCursor);
  return field;
}

LedgerSheetFoot addLedgerSheetFoot(QVBoxLayout *column, const QString &keyPrefix, bool bengali, QWidget *sheet,
                                   std::function<void()> cancel) {
  LedgerSheetFoot foot;
  foot.error = expenseLabel(QString(), kitTextTheme().bodyMedium, ColorToken::danger, sheet);
  foot.error->setObjectName(keyPrefix + QStringLiteral("error"));
  foot.error->setWordWrap(true);
  // A hidden line takes no room in the column; the sheet sets the text and shows it when a save
  // fails.
  foot.error->hide();
  column->addWidget(foot.error);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  foot.cancel = new QPushButton(trEnBn(bengali, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), sheet);
  foot.cancel->setObjectName(keyPrefix + QStringLiteral("cancel"));
  foot.cancel->setProperty("variant", QStringLiteral("text"));
  // `cancel` runs only while `sheet` exists, so it may use the sheet's members.
  QObject::connect(foot.cancel, &QPushButton::clicked, sheet, std::move(cancel));
  foot.save = new QPushButton(trEnBn(bengali, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ")), sheet);
  foot.save->setObjectName(keyPrefix + QStringLiteral("save"));
  foot.save->setProperty("variant", QStringLiteral("filled"));
  foot.save->setMinimumHeight(40);
  buttons->addWidget(foot.cancel);
  buttons->addWidget(foot.save);
  column->addLayout(buttons);
  return foot;
}

QCoro::Task<std::optional<bool>> showLedgerSheet(QWidget *context,
                                                 std::function<QWidget *(std::function<void(bool)> close, QWidget *parent)> make) {
  AppModalSheetOptions options;
  options.backgroundColor = ColorToken::surface;
  options.scrollableContent = true;
  // `make` moves into the builder because this function returns the task without waiting for it,
  // and its own parameters end there.
  return showAppModalSheet<bool>(
      context,
      [make = std::move(make)](ModalRoute<bool> &route) -> QWidget * {
        // The close function refers to the route, so the sheet may call it only while its modal is
        // open. Its argument becomes the task's result, true or false; a dismissal does not pass
        // through it.
        return make([&route](bool saved) { route.close(saved); }, route.context());
      },
      options);
}

}  // namespace tavro
