// What the refund and void pages share: the page frame with its title, the sale's summary card, the
// not-found text, the confirm button, and what happens around a sale action (finding the sale the address
// names, wording a refusal, leaving after success).
#pragma once

#include "tavrolinde_mobile/src/state/sale_actions.h"
#include "tavrolinde_mobile/src/state/sales_history.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QString>

#include <functional>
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

// Shows a sale route's page once its sale is known, through `show`: at once when the route gave the sale
// or the sales list's loaded first page holds that number; else after reading it by the route's number or
// id (this device's unsent sales, then the server) under a progress line in `body`. The not-found text only
// when both say there is no such sale; when the server cannot answer, what went wrong and Retry.
void showRouteSale(ProviderContainer &container, QWidget *page, QVBoxLayout *body, const QString &saleKey,
                   const std::optional<Sale> &given, std::function<void(const Sale &)> show);

// The notice text of a sale action's refusal: a storage error in words of its own in both languages; in
// Bengali some others have words of their own, the rest (and every other refusal in English) their message.
QString saleActionErrorText(const SaleActionError &error, bool bengali);

// After a queued refund or void: the sales history starts again, the notice shows, and the page goes back
// (or to "/home/today" with nothing to go back to) once the pressed button's handler has returned.
void leaveAfterSaleAction(ProviderContainer &container, Router *router, QWidget *page, const QString &message);
void showSaleActionNotice(QWidget *page, const QString &message);

// Fills `page` with the title bar (a back button when there is a page to go back to) and a scrolling body
// at most 640 pixels wide; returns the body's layout. The title follows a language switched while it shows.
QVBoxLayout *saleActionPageFrame(QWidget *page, Router *router, const QString &titleEn, const QString &titleBn);
// "Sale not found in cache. …", muted and centred.
QLabel *saleNotFoundText(QWidget *parent);
// "Sale #…", optionally the creation time, then the total (large when `withTime`, else "Total …"), in the
// language in force, which it follows when switched.
QWidget *saleSummaryCard(const Sale &sale, bool withTime, QWidget *parent);
// Full width, at least 48 pixels high, filled in `tone`.
QPushButton *saleActionConfirmButton(const QString &text, const char *key, ColorToken tone, QWidget *parent);

QLabel *saleActionText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                       std::optional<int> weight = std::nullopt);
// Removes and deletes (later) everything in the layout.
void clearSaleActionLayout(QLayout *layout);

}  // namespace tavro
