/*
 * Shows a modal sheet that searches serialized models and resolves to the product whose row was
 * clicked, or to whatever empty result the modal yields. The sheet is made by a builder that the
 * modal calls with its route; each change of the search text clears the result list and fills it
 * again from the search function passed in. A row's click closes the route with that row's
 * product, which ends the co_await and so the coroutine.
 */
#include "tavrolinde_mobile/src/screens/inventory/serialized_intake/serialized_model_picker_sheet.h"

#include "tavrolinde_mobile/src/widgets/inventory_periphery_kit.h"
#include "tavrolinde_mobile/src/widgets/stock_entry_kit.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

QCoro::Task<std::optional<Product>> showSerializedModelPickerSheet(QWidget *context, SerializedModelSearch search) {
  ModalContentBuilder<Product> build = [search](ModalRoute<Product> &route) -> QWidget * {
    QWidget *panel = route.context();
    const bool bn = isBengaliContext(panel);
    auto *sheet = new QWidget(panel);
    sheet->setObjectName(QStringLiteral("serialized-intake-model-picker"));
    sheet->setMinimumSize(420, 420);
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(10);
    column->addWidget(peripheryLabel(trEnBn(bn, QStringLiteral("Model"), QStringLiteral("মডেল")), ColorToken::fg, sheet, 700, 2));
    auto *query = stockEntryInput(QStringLiteral("serialized-intake-model-search"), sheet);
    query->setPlaceholderText(trEnBn(bn, QStringLiteral("Search a serialized model"), QStringLiteral("একটি সিরিয়ালযুক্ত মডেল খুঁজুন")));
    query->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, sheet), QLineEdit::LeadingPosition);
    column->addWidget(query);
    auto *results = new QWidget(sheet);
    auto *list = new QVBoxLayout(results);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(4);
    auto *scroll = new QScrollArea(sheet);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(results);
    // The rows lie on the sheet's own ground in either theme.
    scroll->viewport()->setAutoFillBackground(false);
    results->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    // The route is held by reference, since a click closes that very route; the search and the two
    // widgets are copied into the lambda, which outlives this builder call as the text field's
    // slot.
    const auto runSearch = [&route, search, results, list, bn](const QString &text) {
      // takeAt() hands the layout item over but leaves its widget a child of results. Deletion
      // waits for the event loop, so the old rows are hidden first and never show among the new
      // ones.
      while (QLayoutItem *item = list->takeAt(0)) {
        if (QWidget *old = item->widget()) {
          old->hide();
          old->deleteLater();
        }
        delete item;
      }
      const QList<Product> matches = search(text);
      // Nothing typed yet matches nothing: the field's own hint says what to type.
      if (matches.isEmpty() && !text.trimmed().isEmpty()) {
        QLabel *none = peripheryLabel(trEnBn(bn, QStringLiteral("No serialized models match"), QStringLiteral("কোনো সিরিয়ালযুক্ত মডেল মেলেনি")),
                                      ColorToken::fgMuted, results);
        none->setObjectName(QStringLiteral("serialized-intake-model-none"));
        list->addWidget(none);
      }
      for (const Product &product : matches) {
        // The name, and under it the variant in the muted colour on one line.
        auto *row = new QPushButton(results);
        row->setObjectName(QStringLiteral("serialized-intake-model-option-") + product.id);
        row->setProperty("variant", QStringLiteral("text"));
        row->setAccessibleName(product.name);
        auto *lines = new QVBoxLayout(row);
        lines->setContentsMargins(8, 8, 8, 8);
        lines->setSpacing(2);
        QLabel *name = peripheryLabel(product.name, ColorToken::fg, row, 600);
        name->setWordWrap(true);
        lines->addWidget(name);
        const QString variant = trimText(product.variantLabel.value_or(QString()));
        if (!variant.isEmpty()) {
          QLabel *detail = peripheryLabel(variant, ColorToken::fgMuted, row);
          detail->setWordWrap(false);
          lines->addWidget(detail);
        }
        // The pointer goes through the labels to the button beneath, so a press on the name or the
        // variant is a press on the row.
        for (QLabel *label : row->findChildren<QLabel *>()) label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A push button sizes itself from its own text and icon, of which this one has none, so
        // the height comes from the layout inside it.
        row->setMinimumHeight(lines->sizeHint().height());
        QObject::connect(row, &QPushButton::clicked, row, [&route, product] { route.close(product); });
        list->addWidget(row);
      }
      // The stretch keeps a short list at the top. It has no widget, and the next search removes
      // it with the rows.
      list->addStretch(1);
    };
    QObject::connect(query, &QLineEdit::textChanged, sheet, runSearch);
    // Runs once with empty text, as textChanged fires only after a change.
    runSearch(QString());
    QTimer::singleShot(0, query, [query] { query->setFocus(); });
    return sheet;
  };
  co_return co_await showAppModalSheet<Product>(context, std::move(build));
}

}  // namespace tavro
