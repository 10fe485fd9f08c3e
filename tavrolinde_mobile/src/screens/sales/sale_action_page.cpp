/*
 * Builds the parts that sale action pages have in common and carries a page from finding its sale
 * to leaving. saleActionPageFrame returns a layout of the kind showRouteSale fills, either at once
 * from a sale in memory or through a temporary lookup widget that watches a provider until a sale
 * arrives. leaveAfterSaleAction invalidates the sales providers, shows the notice and navigates on
 * a later turn of the event loop. Widgets removed along the way are hidden at once but deleted
 * later, because the code removing them may be running from one of their own signals.
 */
#include "tavrolinde_mobile/src/screens/sales/sale_action_page.h"

#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/sales/sale_action_widgets.h"
#include "tavrolinde_mobile/src/screens/sales/sales_history_widgets.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace tavro {

namespace {

// The sale the route gave, else the first of that number in the sales list's loaded first page (read
// without waiting, and without starting a load of the list when nothing holds it).
std::optional<Sale> cachedRouteSale(ProviderContainer &container, const QString &saleNo, const std::optional<Sale> &given) {
  if (given) return given;
  if (!container.exists(salesHistoryProvider)) return std::nullopt;
  const AsyncValue<QList<Sale>> firstPage = container.read(salesHistoryProvider);
  if (!firstPage.hasValue()) return std::nullopt;
  for (const Sale &sale : firstPage.value()) {
    if (sale.saleNo == saleNo) return sale;
  }
  return std::nullopt;
}

// An exception_ptr shows its type only when rethrown, hence the throw and catch. An
// ApiErrorException is worded from the error it carries; any other exception, and a null pointer,
// which skips the throw, gets the text of an empty ErrorValue.
QString lookupFailureText(const std::exception_ptr &failure, bool bengali) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const ApiErrorException &error) {
    return humanErrorText(ErrorValue(error.error()), bengali);
  } catch (...) {
  }
  return humanErrorText(ErrorValue(), bengali);
}

}  // namespace

void showRouteSale(ProviderContainer &container, QWidget *page, QVBoxLayout *body, const QString &saleKey,
                   const std::optional<Sale> &given, std::function<void(const Sale &)> show) {
  // On this path show runs before showRouteSale returns, so whatever it uses must be ready before
  // the call.
  if (const std::optional<Sale> sale = cachedRouteSale(container, saleKey, given)) {
    show(*sale);
    return;
  }
  auto *lookup = new QWidget(page);
  lookup->setObjectName(QStringLiteral("sale-lookup"));
  auto *column = new QVBoxLayout(lookup);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  body->addWidget(lookup, 1);
  // Once the sale is shown the lookup is done; a later answer changes nothing.
  auto done = std::make_shared<bool>(false);
  // The lambdas below outlive this call and keep the container's address, so the container must
  // outlive the lookup widget.
  ProviderContainer *owner = &container;
  // Shared between the provider watch and the locale watch, so both work on the same show callback
  // and the same done flag.
  const auto follow = std::make_shared<std::function<void(const AsyncValue<std::optional<Sale>> &)>>(
        [owner, lookup, column, saleKey, show = std::move(show), done](const AsyncValue<std::optional<Sale>> &value) {
          if (*done) return;
          // Each answer is drawn from empty, so a progress line, an error and a second progress
          // line after Retry replace each other instead of piling up.
          clearSaleActionLayout(column);
          const bool bn = isBengaliContext(lookup);
          // This stretch and the one at the end centre the content vertically; the branch that
          // finds the sale returns before the second.
          column->addStretch(1);
          if (value.isLoading()) {
            auto *busy = new QProgressBar(lookup);
            busy->setObjectName(QStringLiteral("sale-lookup-loading"));
            // Equal minimum and maximum put a QProgressBar in its busy mode, as there is no
            // progress to measure.
            busy->setRange(0, 0);
            busy->setTextVisible(false);
            busy->setMaximumSize(240, 4);
            column->addWidget(busy, 0, Qt::AlignHCenter);
          } else if (value.hasError()) {
            QLabel *text = saleActionText(lookupFailureText(value.error(), bn), kitTextTheme().bodyMedium, ColorToken::danger, lookup);
            text->setObjectName(QStringLiteral("sale-lookup-error"));
            text->setAlignment(Qt::AlignCenter);
            text->setWordWrap(true);
            column->addWidget(text);
            auto *retry = new QPushButton(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা")), lookup);
            retry->setObjectName(QStringLiteral("sale-lookup-retry"));
            retry->setCursor(Qt::PointingHandCursor);
            // Invalidating makes the provider read again, and the watch below draws what follows.
            // If that happens within this click, the button is only hidden and marked for
            // deletion, so its handler can still finish.
            QObject::connect(retry, &QPushButton::clicked, lookup, [owner, saleKey] { owner->invalidate(addressedSaleProvider(saleKey)); });
            column->addWidget(retry, 0, Qt::AlignHCenter);
          } else if (value.hasValue() && value.value()) {
            *done = true;
            // The done flag is set before show runs, so an answer arriving during show is ignored.
            // deleteLater keeps the lookup alive until this function, which may be running from
            // the lookup's own watch, has returned; hiding it now frees its room in the body for
            // what show adds.
            lookup->hide();
            lookup->deleteLater();
            show(*value.value());
            return;
          } else {
            // Reached when the lookup settled without an error but holds no sale.
            column->addWidget(saleNotFoundText(lookup));
          }
          column->addStretch(1);
        });
  watch(lookup, container, addressedSaleProvider(saleKey), [follow](const AsyncValue<std::optional<Sale>> &value) { (*follow)(value); });
  // A language switched while the lookup shows: its failure or not-found text is told again in it.
  watchLocale(lookup, [owner, saleKey, follow] { (*follow)(owner->read(addressedSaleProvider(saleKey))); });
}

QString saleActionErrorText(const SaleActionError &error, bool bengali) {
  // The store's own words are for the crash log, not the counter.
  if (error.kind() == SaleActionErrorKind::storageError) {
    return trEnBn(bengali, QStringLiteral("This device's database could not be read or written — nothing was queued."),
                  QStringLiteral("এই ডিভাইসের ডেটাবেস পড়া বা লেখা যায়নি — কিছুই সারিবদ্ধ হয়নি।"));
  }
  if (bengali) {
    switch (error.kind()) {
      case SaleActionErrorKind::unsyncedSale: return QStringLiteral("বাতিল বা ফেরতের আগে এই বিক্রয়টি সিঙ্ক করুন");
      case SaleActionErrorKind::noCustomerForAccount:
        return QStringLiteral("এই বিক্রয়ে কোনো গ্রাহক নেই — অন্য ফেরত পদ্ধতি বেছে নিন");
      case SaleActionErrorKind::voidPending: return QStringLiteral("এই বিক্রয়ের বাতিল এখনো সিঙ্কের অপেক্ষায়");
      case SaleActionErrorKind::refundPending:
        return QStringLiteral("এই বিক্রয়ের ফেরত সিঙ্কের অপেক্ষায় — বাতিল করা যাবে না");
      // Falls through to the message below, so a kind added later shows its own message in Bengali
      // until it gets a case here.
      default: break;
    }
  }
  return error.message();
}

void showSaleActionNotice(QWidget *page, const QString &message) {
  showAppSnackBarOn(page, message);
}

void leaveAfterSaleAction(ProviderContainer &container, Router *router, QWidget *page, const QString &message) {
  // Invalidating and the notice come before the router test, so they happen without a router too;
  // the page then just stays open.
  container.invalidate(salesHistoryProvider);
  container.invalidate(salesHistoryControllerProvider);
  showSaleActionNotice(page, message);
  if (!router) return;
  // Leaving deletes this page, whose button is still in its click handler.
  QPointer<Router> target(router);
  // With the router as context, the timer is dropped if the router is destroyed first. canPop is
  // asked when the timer fires, so the choice fits the stack as it is then.
  QTimer::singleShot(0, router, [target] {
    if (!target) return;
    if (target->canPop()) {
      target->pop();
    } else {
      target->go(QStringLiteral("/home/today"));
    }
  });
}

// The page must not have a layout yet: Qt does not install a second one on the same widget. The
// returned layout belongs to the inner content widget, not to the page.
QVBoxLayout *saleActionPageFrame(QWidget *page, Router *router, const QString &titleEn, const QString &titleBn) {
  auto *outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QToolButton *back = nullptr;
  // Decided once, while the frame is built: a page opened with nothing below it never gains a back
  // button.
  if (router && router->canPop()) {
    back = new QToolButton(page);
    back->setObjectName(QStringLiteral("sale-action-back"));
    back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, page));
    back->setAutoRaise(true);
    back->setToolTip(trEnBn(page, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    QPointer<Router> target(router);
    QObject::connect(back, &QToolButton::clicked, page, [target] {
      // The pop waits until the click handler has returned, since it may delete the page that
      // holds the button. The stack can change in between, so canPop is asked again.
      QTimer::singleShot(0, target, [target] {
        if (target && target->canPop()) target->pop();
      });
    });
  }
  auto *header = new BusinessPageHeader(trEnBn(page, titleEn, titleBn), QString(), {}, back, page);
  header->titleLabel()->setTextFormat(Qt::PlainText);
  outer->addWidget(header);
  watchLocale(header, [header, back, titleEn, titleBn] {
    header->titleLabel()->setText(trEnBn(header, titleEn, titleBn));
    if (back) back->setToolTip(trEnBn(header, QStringLiteral("Back"), QStringLiteral("পেছনে")));
  });
  auto *scroll = new QScrollArea(page);
  scroll->setObjectName(QStringLiteral("sale-action-scroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *holder = new QWidget(scroll);
  holder->setObjectName(QStringLiteral("sale-action-holder"));
  holder->setAttribute(Qt::WA_StyledBackground);
  // The selectors name these two widgets by id; a bare background rule on the scroll area would
  // spread to everything inside it.
  bindStyleSheet(scroll, [](const ViraroziColors &colors) {
    return QStringLiteral("#sale-action-scroll, #sale-action-holder { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });
  auto *row = new QHBoxLayout(holder);
  row->setContentsMargins(16, 16, 16, 16);
  auto *content = new QWidget(holder);
  content->setObjectName(QStringLiteral("sale-action-content"));
  // A holder 400 wide leaves 368 between its margins and the content takes it all; one 1000 wide
  // leaves 968, of which the content takes 640.
  content->setMaximumWidth(640);
  auto *body = new QVBoxLayout(content);
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(14);
  row->addWidget(content, 1);
  scroll->setWidget(holder);
  outer->addWidget(scroll, 1);
  return body;
}

QLabel *saleActionText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                       std::optional<int> weight) {
  auto *label = new QLabel(text, parent);
  // Callers pass sale numbers and error messages; as plain text, a "<" in them is shown and not
  // read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setFont(kitFont(style, weight));
  // A style sheet of its own: the page may be built before it joins its themed window, and a parent's
  // style sheet would otherwise decide the colour over the palette.
  bindStyleSheet(label, [tone](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: transparent; }").arg(cssTextColor(colors, tone));
  });
  return label;
}

QLabel *saleNotFoundText(QWidget *parent) {
  // The language is read once, here. showRouteSale keeps the text current by building a new label
  // when the language is switched.
  auto *label = saleActionText(trEnBn(parent, QStringLiteral("Sale not found in cache. Pull the sales screen to refresh and try again."),
                                      QStringLiteral("ক্যাশে বিক্রয় পাওয়া যায়নি। বিক্রয় স্ক্রিন রিফ্রেশ করে আবার চেষ্টা করুন।")),
                               kitTextTheme().bodyMedium, ColorToken::fgMuted, parent);
  label->setObjectName(QStringLiteral("sale-not-found"));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

QWidget *saleSummaryCard(const Sale &sale, bool withTime, QWidget *parent) {
  QWidget *card = saleRoundedBox(parent);
  card->setObjectName(QStringLiteral("sale-summary-card"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(4);
  auto *number = saleActionText(QString(), kitTextTheme().titleMedium, ColorToken::fg, card, QFont::Bold);
  number->setObjectName(QStringLiteral("sale-summary-number"));
  column->addWidget(number);
  QLabel *time = nullptr;
  if (withTime) {
    time = saleActionText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, card);
    time->setObjectName(QStringLiteral("sale-summary-time"));
    column->addWidget(time);
  }
  auto *total = withTime ? saleActionText(QString(), kitTextTheme().headlineSmall, ColorToken::fg, card, QFont::Bold)
                         : saleActionText(QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted, card);
  total->setObjectName(QStringLiteral("sale-summary-total"));
  column->addWidget(total);
  // The sale is captured by value because this runs again on a language switch, when the caller's
  // sale may be gone. The labels start empty and get all their text here; a null time label marks
  // the card without a time, whose total carries its own caption.
  const auto tell = [card, number, time, total, sale] {
    const bool bn = isBengaliContext(card);
    number->setText(trEnBn(bn, QStringLiteral("Sale #"), QStringLiteral("বিক্রয় #")) + sale.saleNo);
    const QString money = salesMoneyText(sale.totalMinor, salesNumberLocale(card));
    if (time) {
      time->setText(formatDhakaDateTime(sale.createdAt, bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English)));
      total->setText(money);
    } else {
      total->setText(trEnBn(bn, QStringLiteral("Total "), QStringLiteral("মোট ")) + money);
    }
  };
  tell();
  watchLocale(card, tell);
  return card;
}

QPushButton *saleActionConfirmButton(const QString &text, const char *key, ColorToken tone, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setMinimumHeight(48);
  button->setCursor(Qt::PointingHandCursor);
  button->setFont(kitFont(kitTextTheme().labelLarge, QFont::DemiBold));
  // The text colour follows from the tone: danger takes dangerFg and every other tone accentFg, so
  // a new tone must be readable under accentFg. A disabled button looks the same in every tone.
  bindStyleSheet(button, [tone](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px; padding: 0 16px; }"
                          " QPushButton:disabled { background: %3; color: %4; }")
        .arg(cssColor(colors, tone), cssColor(colors, tone == ColorToken::danger ? ColorToken::dangerFg : ColorToken::accentFg),
             cssColor(colors, ColorToken::surfaceSunken), cssColor(colors, ColorToken::fgSubtle));
  });
  return button;
}

// Empties the layout but leaves it in place, so it can be filled again.
void clearSaleActionLayout(QLayout *layout) {
  while (QLayoutItem *item = layout->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      // A widget waiting for deleteLater would stay visible until the event loop runs, over what
      // is added next.
      widget->hide();
      widget->deleteLater();
    } else if (QLayout *child = item->layout()) {
      // A nested layout is its own item, so it is emptied first and then freed by the delete
      // below.
      clearSaleActionLayout(child);
    }
    // takeAt hands the item over to the caller. Deleting it does not delete the widget it refers
    // to, which is why widgets are handled apart.
    delete item;
  }
}

}  // namespace tavro
