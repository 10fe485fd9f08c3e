/*
 * Builds the common top of a stock document page, renews such a page when the language changes,
 * and makes the button pair of a draft. The head goes first into the page's column and registers
 * its texts with the caller's words; retellStockOpPage later has words told again just before the
 * caller's own rebuild. The draft buttons come back without a layout or a click handler, both of
 * which the caller adds.
 */
#include "tavrolinde_mobile/src/screens/inventory/stock_op_page.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

QVBoxLayout *stockOpPageHead(QWidget *page, Router *router, const QString &backKey, const QString &fallback,
                             TwoLanguageTexts &words, const char *titleEn, const char *titleBn) {
  auto *outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(page);
  back->setObjectName(backKey);
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, page));
  back->setAutoRaise(true);
  // A guarded pointer, because the arrow can be clicked after the router is gone; popOrGoLater is
  // then handed null.
  QPointer<Router> target(router);
  QObject::connect(back, &QToolButton::clicked, page, [target, fallback] { popOrGoLater(target, fallback); });
  auto *header = new BusinessPageHeader(QString(), QString(), {}, back, page);
  outer->addWidget(header);
  words.say([back](const QString &text) { back->setToolTip(text); }, "Back", "পেছনে");
  words.say([header](const QString &text) { header->titleLabel()->setText(text); }, titleEn, titleBn);
  return outer;
}

// content refers to the caller's own pointer and is captured that way, so that variable must live
// as long as the watch. Reading it through the reference gives the old widget before rebuild and
// its replacement after it.
void retellStockOpPage(QWidget *page, TwoLanguageTexts words, QWidget *const &content, std::function<void()> rebuild) {
  watchLocale(page, [page, words, &content, rebuild] {
    words.tellAgain(isBengaliContext(page));
    const int place = scrollPlaceOf(scrollAreaOf(content));
    rebuild();
    restoreScrollPlace(scrollAreaOf(content), place);
  });
}

StockOpDraftButtons stockOpDraftButtons(const QString &keyPrefix, const QString &cancelText, bool finalizing, bool bn,
                                        QWidget *parent) {
  auto *cancel = new QPushButton(cancelText, parent);
  cancel->setObjectName(keyPrefix + QStringLiteral("-cancel-button"));
  cancel->setProperty("variant", QStringLiteral("outlined"));
  bindButtonTextColor(cancel, ColorToken::danger);
  cancel->setMinimumHeight(44);
  cancel->setEnabled(!finalizing);
  auto *finalize = new QPushButton(finalizing ? trEnBn(bn, QStringLiteral("Finalizing…"), QStringLiteral("চূড়ান্ত হচ্ছে…"))
                                              : trEnBn(bn, QStringLiteral("Finalize"), QStringLiteral("চূড়ান্ত করুন")),
                                   parent);
  finalize->setObjectName(keyPrefix + QStringLiteral("-finalize-button"));
  finalize->setProperty("variant", QStringLiteral("filled"));
  finalize->setMinimumHeight(44);
  finalize->setEnabled(!finalizing);
  if (finalizing) {
    auto *spinner = new ButtonSpinner(16, std::nullopt, finalize);
    // At the minimum height of 44, a 16 pixel spinner placed 14 from the top has 14 below it. It
    // is a child of the button and sits in no layout, so its place is set by hand.
    spinner->move(12, 14);
  } else {
    finalize->setIcon(themedIcon(QStringLiteral("check-circle"), ColorToken::accentFg, finalize));
  }
  return {cancel, finalize};
}

}  // namespace tavro
