// What the refund and void pages share: the page frame with its title, the sale's summary card, the
// not-found text, the confirm button, and what happens around a sale action (finding the sale, wording a
// refusal, leaving after success).
#pragma once

#include "tavrolinde_mobile/src/state/sale_actions.h"
#include "tavrolinde_mobile/src/state/sales_history.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>

#include <optional>

class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tavro {

class ProviderContainer;
class Router;
struct TextStyle;

// The sale a sale route's page works on: the route's own, else the first sale of that number in the
// current value of the sales list's first page (read without waiting), else none.
std::optional<Sale> resolveRouteSale(ProviderContainer &container, const QString &saleNo, const std::optional<Sale> &given);

// The notice text of a sale action's refusal: a storage error in words of its own in both languages; in
// Bengali some others have words of their own, the rest (and every other refusal in English) their message.
QString saleActionErrorText(const SaleActionError &error, bool bengali);

// After a queued refund or void: the sales history starts again, the notice shows, and the page goes back
// (or to "/home/today" with nothing to go back to) once the pressed button's handler has returned.
void leaveAfterSaleAction(ProviderContainer &container, Router *router, QWidget *page, const QString &message);
void showSaleActionNotice(QWidget *page, const QString &message);

// Fills `page` with the title bar (a back button when there is a page to go back to) and a scrolling body
// at most 640 pixels wide; returns the body's layout.
QVBoxLayout *saleActionPageFrame(QWidget *page, Router *router, const QString &title);
// "Sale not found in cache. …", muted and centred.
QLabel *saleNotFoundText(QWidget *parent);
// "Sale #…", optionally the creation time, then the total (large when `withTime`, else "Total …").
QWidget *saleSummaryCard(const Sale &sale, const QString &numberLocale, bool withTime, QWidget *parent);
// Full width, at least 48 pixels high, filled in `tone`.
QPushButton *saleActionConfirmButton(const QString &text, const char *key, ColorToken tone, QWidget *parent);

QLabel *saleActionText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                       std::optional<int> weight = std::nullopt);
// Removes and deletes (later) everything in the layout.
void clearSaleActionLayout(QLayout *layout);

}  // namespace tavro
