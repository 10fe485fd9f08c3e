// What the pages of the stock documents share beside the record detail frame: for the forms that start a take
// or a transfer, the header with its back arrow and the language switch that keeps the place scrolled to; for a
// batch receipt's and a stock take's draft, its "Cancel" and "Finalize".
#pragma once

#include <QString>

#include <functional>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tavro {

class Router;
class TwoLanguageTexts;

// The page's column (no margins) opened by the page header with the back arrow keyed `backKey`: back when
// there is a page below, else to `fallback`. The arrow's tooltip and the header's title are said through
// `words`.
QVBoxLayout *stockOpPageHead(QWidget *page, Router *router, const QString &backKey, const QString &fallback,
                             TwoLanguageTexts &words, const char *titleEn, const char *titleBn);

// On a language switch, `words` are told again and `rebuild` makes the page anew, scrolled back to the place
// its content (`content`, which the rebuild replaces) was scrolled to.
void retellStockOpPage(QWidget *page, TwoLanguageTexts words, QWidget *const &content, std::function<void()> rebuild);

// A draft's outlined "Cancel" (in the danger colour, with `cancelText`) and filled "Finalize", keyed
// "<keyPrefix>-cancel-button" and "<keyPrefix>-finalize-button". While `finalizing` both are disabled and the
// finalize button says "Finalizing…" beside a spinner.
struct StockOpDraftButtons {
  QPushButton *cancel = nullptr;
  QPushButton *finalize = nullptr;
};
StockOpDraftButtons stockOpDraftButtons(const QString &keyPrefix, const QString &cancelText, bool finalizing, bool bengali,
                                        QWidget *parent);

}  // namespace tavro
