/*
 * Makes the widgets that purchasing pages are put together from, words their dates, counts,
 * amounts and read failures, and swaps pages, bars and rows while a screen is showing. A scrolling
 * body is made in steps: paperBody hands out a scroll area, a panel and an open column, the caller
 * fills the column, and closePaperBody ends it. What changes over time (the language flag, the
 * page shown, the bar) belongs to the caller and comes in by reference. Widgets that are replaced
 * are hidden at once and deleted through deleteLater, so a click inside a widget may start the
 * swap that removes it.
 */
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/pos/pack_text.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/product_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace tavro {

PaperTapCard::PaperTapCard(std::function<void()> onTap, int radius, QWidget *parent)
    : TonePanel(ColorToken::surface, ColorToken::border, radius, parent), onTap_(std::move(onTap)) {
  if (onTap_) {
    // To a screen reader a button named by the card's texts, pressed as a click or an activate key presses it.
    announceAsButton(this, [this] {
      if (onTap_) onTap_();
    });
    setCursor(Qt::PointingHandCursor);
    // Strong focus takes both Tab and a click; without focus keyPressEvent would never be called
    // and the card could not be opened from the keyboard.
    setFocusPolicy(Qt::StrongFocus);
  }
}

void PaperTapCard::mouseReleaseEvent(QMouseEvent *event) {
  // The tap fires on release, and only while the pointer is still over the card: a press that is
  // dragged off before letting go opens nothing.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

void PaperTapCard::keyPressEvent(QKeyEvent *event) {
  // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are named.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onTap_) {
    onTap_();
    return;
  }
  // Other keys, and every key on a card without a tap, go to the base class instead of being
  // swallowed here.
  TonePanel::keyPressEvent(event);
}

QLabel *paperBadge(const QString &text, ColorToken fg, ColorToken bg, const QString &key, QWidget *parent) {
  QLabel *pill = paperLabel(text, kitTextTheme().labelSmall, fg, key, parent, QFont::DemiBold);
  pill->setWordWrap(false);
  // The text colour is worked out from the pair of tokens, not from `fg` alone, and the sheet is
  // bound to the colours instead of being set once. Change the ground here and the text colour has
  // to be given the same one.
  bindStyleSheet(pill, [fg, bg](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 2px 10px; }")
        .arg(cssTextColor(colors, fg, bg), cssColor(colors, bg));
  });
  return pill;
}

QLabel *paperLabel(const QString &text, const TextStyle &style, ColorToken tone, const QString &key, QWidget *parent,
                   std::optional<int> weight) {
  QLabel *label = entryText(text, style, tone, key, parent);
  // Without a weight the label keeps the font entryText gave it; with one the whole font is made
  // again from the same style.
  if (weight) label->setFont(kitFont(style, weight));
  return label;
}

QString paperDate(qint64 seconds, const QWidget *context) {
  DhakaDateOptions options;
  options.locale = context->locale();
  options.pattern = QStringLiteral("yMMMd");
  // The seconds name an instant, so the QDateTime is made in UTC and formatDhakaDate moves it to
  // the Dhaka day. For example 72000 is 20:00 UTC on 1 January 1970, which is 02:00 on 2 January
  // in Dhaka, and the 2nd is shown.
  return formatDhakaDate(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), options);
}

QString paperCount(qint64 count, const std::optional<QString> &uom, bool bengali) {
  const QString digits = localizedInt(count, bengali);
  // A unit of spaces only counts as no unit, otherwise the number would end in a dangling space.
  if (!uom || uom->trimmed().isEmpty()) return digits;
  return digits + QLatin1Char(' ') + unitWordForCount(count, uom->trimmed(), bengali);
}

QString paperMoney(qint64 minor, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  options.showDecimal = true;
  // `minor` is in hundredths: 125000 is written as 1,250.00. The decimals are asked for, so that
  // whole amounts show them too.
  return Money(minor).format(options);
}

QWidget *paperFactRow(const QString &caption, const QString &value, const QString &key, QWidget *parent,
                      std::optional<int> valueWeight) {
  auto *row = new QWidget(parent);
  row->setObjectName(key);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  QLabel *label = paperLabel(caption, kitTextTheme().bodySmall, ColorToken::fgMuted, {}, row);
  // The fixed width lines up the values of rows stacked under each other; the top alignment below
  // keeps the caption level with the first line of a value that runs over several.
  label->setFixedWidth(120);
  line->addWidget(label, 0, Qt::AlignTop);
  line->addWidget(paperLabel(value, kitTextTheme().bodyMedium, ColorToken::fg, key + QStringLiteral("-value"), row, valueWeight), 1);
  return row;
}

QWidget *paperMoneyRow(const QString &caption, const QString &amount, const QString &key, bool bold, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  const TextStyle &style = kitTextTheme().bodyMedium;
  const std::optional<int> weight = bold ? std::optional<int>(QFont::Bold) : std::nullopt;
  line->addWidget(paperLabel(caption, style, ColorToken::fg, {}, row, weight), 1);
  // Here `key` names the amount's label, not the row as in paperFactRow. The amount stays on one
  // line and the caption takes the stretch, so in a narrow page the caption gives way first.
  QLabel *value = paperLabel(amount, style, ColorToken::fg, key, row, weight);
  value->setWordWrap(false);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  line->addWidget(value);
  return row;
}

// Throws the stored exception again to find out its type, so `failure` must hold one: rethrowing a
// null pointer is undefined. The two purchasing failures are caught ahead of std::exception to
// keep their structured error instead of a bare text. Anything that is not a std::exception ends
// in the blank ErrorValue at the bottom.
ErrorValue purchasingReadError(const std::exception_ptr &failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const PurchasingFailure<PurchasingError> &error) {
    return ErrorValue(error.error());
  } catch (const PurchasingFailure<PurchasingActionError> &error) {
    return ErrorValue(error.error());
  } catch (const std::exception &error) {
    return ErrorValue(QString::fromUtf8(error.what()));
  } catch (...) {
  }
  return ErrorValue();
}

QPushButton *paperButton(const QString &text, const QString &variant, const QString &key, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setProperty("variant", variant);
  button->setFixedHeight(48);
  return button;
}

// The flag is captured by reference and written on later locale changes, so it has to live as long
// as the watch does, as a member of the page would. A change between two locales that are both
// Bengali, or both not, leaves the page alone.
void watchPaperLanguage(QWidget *page, bool &bengali, std::function<void()> retell) {
  watchLocale(page, [page, &bengali, retell = std::move(retell)] {
    const bool now = isBengaliContext(page);
    if (now == bengali) return;
    bengali = now;
    retell();
  });
}

// `content` is a reference to the caller's pointer because `rebuild` is expected to replace it:
// the first scrollAreaOf finds the old body, the second the new one. With a copy of the pointer
// the place would be restored on the body that is going away.
void rebuildPaperInPlace(QWidget *const &content, const std::function<void()> &rebuild) {
  const int place = scrollPlaceOf(scrollAreaOf(content));
  rebuild();
  restoreScrollPlace(scrollAreaOf(content), place);
}

void setPaperCaption(QWidget *captioned, const QString &caption) {
  // Counts on the shape entryCaptioned gives: the caption is the first QLabel directly inside, and
  // the field is the second item of the layout. Neither is checked, so pass no other kind of
  // widget.
  captioned->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly)->setText(caption);
  captioned->layout()->itemAt(1)->widget()->setAccessibleName(caption);
}

QToolButton *paperBackButton(const QString &key, Router *router, QWidget *page) {
  auto *back = new QToolButton(page);
  back->setObjectName(key);
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, page));
  back->setAutoRaise(true);
  // The navigation happens after the click has been handled, when the router may be gone; the
  // QPointer is null by then instead of dangling.
  const QPointer<Router> target(router);
  QObject::connect(back, &QToolButton::clicked, page, [target] { popOrGoLater(target, QStringLiteral("/home/purchasing")); });
  return back;
}

// Gives `page` its layout, so call it once per page. The stack starts empty and is filled by
// showPaperPage; a bar added later by showPaperBar lands under it, since that goes to the end of
// the same layout.
QStackedWidget *paperPageStack(QWidget *page, BusinessPageHeader *header) {
  auto *outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(header);
  auto *stack = new QStackedWidget(page);
  outer->addWidget(stack, 1);
  return stack;
}

PaperBody paperBody(const QString &key, QWidget *parent) {
  PaperBody body;
  body.scroll = new QScrollArea(parent);
  body.scroll->setObjectName(key);
  // The panel follows the width of the viewport, and with the horizontal bar off, content has to
  // fit that width instead of scrolling sideways.
  body.scroll->setWidgetResizable(true);
  body.scroll->setFrameShape(QFrame::NoFrame);
  body.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  body.content = new TonePanel(ColorToken::bg, std::nullopt, 0, body.scroll);
  body.column = new QVBoxLayout(body.content);
  body.column->setContentsMargins(16, 12, 16, 16);
  body.column->setSpacing(12);
  return body;
}

QScrollArea *closePaperBody(const PaperBody &body) {
  // The stretch takes the spare height, which keeps the cards of a short body at the top. A widget
  // appended after this would stand below the stretch, so fill the column first. setWidget then
  // makes the scroll area the panel's owner.
  body.column->addStretch(1);
  body.scroll->setWidget(body.content);
  return body.scroll;
}

PaperFormPage paperFormPage(QWidget *page, BusinessPageHeader *header) {
  PaperFormPage made;
  made.outer = new QVBoxLayout(page);
  made.outer->setContentsMargins(0, 0, 0, 0);
  made.outer->setSpacing(0);
  made.outer->addWidget(header);
  // The body comes back open and its scroll area has no object name, unlike bodies made with a
  // key.
  made.body = paperBody(QString(), page);
  made.outer->addWidget(made.body.scroll, 1);
  return made;
}

QPushButton *paperSaveBar(QVBoxLayout *outer, const QString &key, QWidget *page) {
  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(16, 8, 16, 16);
  // The button is made without words; the caller sets them in the page's language. The bar goes to
  // the end of `outer`, so ask for it after the form's body is in place.
  QPushButton *save = paperButton({}, QStringLiteral("filled"), key, page);
  bar->addWidget(save);
  outer->addLayout(bar);
  return save;
}

QPlainTextEdit *paperNotesField(const QString &key, QWidget *parent) {
  auto *notes = new QPlainTextEdit(parent);
  notes->setObjectName(key);
  notes->setTabChangesFocus(true);
  // Worked out once from the font at creation: a line spacing of 20 gives 2 × 20 + 18 = 58. A
  // later font change does not resize the field.
  notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 2 + 18);
  return notes;
}

QLineEdit *paperAmountField(const QString &key, QWidget *parent) {
  auto *amount = new QLineEdit(parent);
  amount->setObjectName(key);
  amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  installTextInputFilter(amount, priceInputRule());
  // The symbol is named after the field: the field's key comes first.
  setEntryPrefix(amount, sessionCurrencySymbol() + QLatin1Char(' '));
  return amount;
}

PaisaValidationResult paperPositiveAmount(const QLineEdit *field, bool bn) {
  MoneyTakaOptions options;
  options.requirePositive = true;
  options.isBn = bn;
  return validateMoneyTaka(field->text().trimmed(), options);
}

PickFieldProps paperSupplierField(const QString &name, bool bn, std::function<void()> onTap) {
  PickFieldProps supplier;
  supplier.label = trEnBn(bn, QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী"));
  supplier.value = name;
  supplier.placeholder = trEnBn(bn, QStringLiteral("Tap to pick a supplier"), QStringLiteral("সরবরাহকারী বাছাই করুন"));
  supplier.icon = QStringLiteral("chevron-down");
  supplier.onTap = std::move(onTap);
  return supplier;
}

PickFieldProps paperProductField(const QString &name, const std::optional<QString> &variant, bool bn, std::function<void()> onTap) {
  PickFieldProps product;
  product.label = trEnBn(bn, QStringLiteral("Product"), QStringLiteral("পণ্য"));
  product.value = name;
  // The variant is added only to a picked product: "Soap" and "Large" give "Soap · Large". Without
  // the name check a variant alone would make the value non-empty, though no product is chosen.
  if (!name.isEmpty() && variant && !variant->isEmpty()) product.value += QStringLiteral(" · ") + *variant;
  product.placeholder = trEnBn(bn, QStringLiteral("Tap to pick a product"), QStringLiteral("পণ্য বাছাই করুন"));
  product.icon = QStringLiteral("search");
  product.onTap = std::move(onTap);
  return product;
}

QCoro::Task<std::optional<SupplierPick>> pickPaperSupplier(ProviderContainer &container, QWidget *context) {
  try {
    // Awaited inside the try, so a failure while the sheet is open is caught as well as one while
    // opening it. `container` and `context` are not copied and must outlive the task.
    co_return co_await showSupplierPickSheet(container, context);
  } catch (const std::exception &) {
    co_return std::nullopt;
  }
}

QCoro::Task<std::optional<BranchPick>> pickPaperBranch(ProviderContainer &container, QWidget *context) {
  try {
    co_return co_await showBranchPickSheet(context, container);
  } catch (const std::exception &) {
    co_return std::nullopt;
  }
}

// `query` is taken by value: the coroutine keeps its own copy while it is suspended, when a
// caller's temporary would already be gone.
QCoro::Task<std::optional<OrderProductHit>> pickPaperProduct(ProviderContainer &container, QWidget *context, QString query) {
  try {
    co_return co_await showProductPickSheet(context, container, query);
  } catch (const std::exception &) {
    co_return std::nullopt;  // a picker that failed changes nothing
  }
}

PaperCard paperCard(const QString &key, int spacing, QWidget *parent) {
  PaperCard made;
  made.card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  made.card->setObjectName(key);
  made.column = new QVBoxLayout(made.card);
  made.column->setContentsMargins(16, 14, 16, 14);
  made.column->setSpacing(spacing);
  return made;
}

QHBoxLayout *paperTitleRow(const QString &number, const QString &numberKey, const PaperBadgeLook &status, const QString &statusKey,
                           bool bn, QWidget *card) {
  // The row has no parent yet and must be added to a layout of `card`, which already owns the two
  // labels.
  auto *row = new QHBoxLayout;
  row->setSpacing(6);
  row->addWidget(paperLabel(number, kitTextTheme().titleLarge, ColorToken::fg, numberKey, card, QFont::Bold), 1);
  row->addWidget(paperBadge(trEnBn(bn, status.en, status.bn), status.fg, status.bg, statusKey, card), 0, Qt::AlignTop);
  return row;
}

QWidget *paperLoadingPage(const QString &key, QWidget *parent) {
  auto *page = new QWidget(parent);
  page->setObjectName(key);
  auto *box = new QVBoxLayout(page);
  box->addWidget(new ButtonSpinner(28, ColorToken::accent, page), 0, Qt::AlignCenter);
  return page;
}

void showPaperPage(QStackedWidget *stack, QWidget *&shown, QWidget *page) {
  // `shown` is null on the first call. removeWidget only takes the page out of the stack and does
  // not delete it, hence the two lines after it. Pass a fresh page each time: the one already
  // shown would be marked for deletion and then shown again.
  if (shown) {
    stack->removeWidget(shown);
    shown->hide();
    shown->deleteLater();
  }
  shown = page;
  stack->addWidget(page);
  stack->setCurrentWidget(page);
}

void clearPaperColumn(QLayout *column) {
  while (QLayoutItem *item = column->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    // takeAt hands over the item, which is deleted here; deleting it does not delete the widget it
    // held, so that is dealt with separately above.
    delete item;
  }
}

void showPaperBar(QWidget *screen, QWidget *&bar, QWidget *next) {
  if (bar) {
    bar->hide();
    bar->deleteLater();
    bar = nullptr;
  }
  if (next) {
    bar = next;
    screen->layout()->addWidget(next);
    // A widget added to a screen that is already visible stays hidden until it is shown
    // explicitly.
    next->show();
  }
}

}  // namespace tavro
