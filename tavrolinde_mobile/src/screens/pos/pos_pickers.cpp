/*
 * Builds three modal sheets that let the cashier pick a variant, a device or a selling unit. Each
 * function packs its data into a builder closure and hands it to showAppModalSheet; tapping a row
 * closes the route with that row's value, which becomes the result of the returned task. Captions
 * go through told, so a language switch rewrites them in place while the rows and the typed filter
 * stay. The lists are copied into the closures but the container is held by reference, so it has
 * to outlive an open sheet.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_pickers.h"

#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/product_helpers.h"
#include "tavrolinde_mobile/src/widgets/pos_common_p.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace tavro {

namespace pos_pickers_detail {

// Puts the text in the language in force at the widget, and again when the language is switched while the
// picker is open: the picker stays as it was, with its rows and what was typed into its filter.
template <class Widget>
Widget *told(Widget *widget, std::function<QString(bool bengali)> text) {
  // The language is looked up on each run instead of being captured, so the same closure serves
  // the first fill and later switches. It holds the bare widget pointer, which is also what the
  // watch is tied to.
  const auto put = [widget, text = std::move(text)] { widget->setText(text(isBengaliContext(widget))); };
  put();
  watchLocale(widget, put);
  return widget;
}

// Title and muted subtitle of a picker sheet.
void addSheetHeader(QVBoxLayout *column, QWidget *parent, const char *titleEn, const char *titleBn, const QString &subtitle) {
  // The closure keeps the two title pointers and reads them again on a language switch, so callers
  // must pass string literals or other text that outlives the sheet.
  column->addWidget(told(plainTextLabel(QString(), kitTextTheme().titleLarge, ColorToken::fg, parent),
                         [titleEn, titleBn](bool bn) { return trEnBn(bn, QString::fromUtf8(titleEn), QString::fromUtf8(titleBn)); }));
  // The subtitle is set once, without told: callers pass a product name, which has no second
  // language here.
  QLabel *sub = posLabel(parent, subtitle, true);
  sub->setWordWrap(true);
  column->addWidget(sub);
}

// A vertical list inside a scroll area that grows with its rows up to the sheet's height.
QVBoxLayout *addScrollList(QVBoxLayout *column, QWidget *parent) {
  // Callers add rows to the returned layout, which belongs to the body inside the scroll area.
  // Rows may be created with another parent, because adding them to the layout moves them under
  // the body. The stretch of 1 gives the list the height the header leaves over.
  QScrollArea *scroll = posScrollArea(parent);
  auto *body = new QWidget(scroll);
  auto *list = new QVBoxLayout(body);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(8);
  scroll->setWidget(body);
  column->addWidget(scroll, 1);
  return list;
}

QVBoxLayout *sheetColumn(QWidget *content) {
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(10);
  return column;
}

QLabel *priceLabel(QWidget *parent, const QString &text, bool muted) {
  QLabel *label = posLabel(parent, text, muted);
  label->setFont(kitFont(kitTextTheme().titleSmall));
  // A muted price keeps the quiet tone from posLabel; setting the accent on it as well would make
  // an unavailable row look like one that can be chosen.
  if (!muted) setTextTone(label, ColorToken::accent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

TokenPill *chip(QWidget *parent, const QString &text) {
  auto *pill = new TokenPill(parent);
  TokenPill::Look look;
  look.foreground = ColorToken::accentStrong;
  look.background = ColorToken::accentSubtle;
  pill->setLook(look);
  pill->setText(text);
  return pill;
}

}  // namespace pos_pickers_detail

// Codes are compared exactly, letter case included. A missing grade becomes the empty string,
// which matches none of the codes and so reaches the same dash as an unknown one.
QString conditionGradeLabel(const std::optional<QString> &grade, bool bn) {
  const QString code = grade.value_or(QString());
  if (code == QLatin1String("brand_new")) return trEnBn(bn, QStringLiteral("Brand new"), QStringLiteral("একদম নতুন"));
  if (code == QLatin1String("like_new")) return trEnBn(bn, QStringLiteral("Like new"), QStringLiteral("প্রায় নতুন"));
  if (code == QLatin1String("grade_a")) return trEnBn(bn, QStringLiteral("Grade A"), QStringLiteral("গ্রেড এ"));
  if (code == QLatin1String("grade_b")) return trEnBn(bn, QStringLiteral("Grade B"), QStringLiteral("গ্রেড বি"));
  if (code == QLatin1String("grade_c")) return trEnBn(bn, QStringLiteral("Grade C"), QStringLiteral("গ্রেড সি"));
  return QStringLiteral("—");
}

bool unitMatchesPickerFilter(const ProductUnit &unit, const QString &filter) {
  const QString needle = filter.trimmed().toLower();
  if (needle.isEmpty()) return true;
  // Fields are tested one at a time and missing ones are skipped. A unit with serial "SN-4821" is
  // found by "482", but "black 128" does not join a colour of "Black" with a storage of "128GB".
  for (const auto *field : {&unit.serialNo, &unit.imei, &unit.imei2, &unit.color, &unit.storage}) {
    if (*field && field->value().toLower().contains(needle)) return true;
  }
  return false;
}

QCoro::Task<std::optional<Product>> showVariantPickerSheet(QWidget *context, ProviderContainer &container,
                                                           QSet<QString> inStockIds, QList<Product> siblings) {
  using namespace pos_pickers_detail;
  // This function is not a coroutine itself, so its parameters are gone once it returns the task.
  // The builder therefore owns copies of the ids and siblings, and the tap handlers inside copy
  // their sibling in turn.
  ModalContentBuilder<Product> build = [&container, inStockIds, siblings](ModalRoute<Product> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    QVBoxLayout *column = sheetColumn(content);
    // The heading takes the family's name from the first sibling. The check for an empty list
    // comes first because first() must not be called on an empty QList.
    addSheetHeader(column, content, "Choose a variant", "ভ্যারিয়েন্ট বেছে নিন", siblings.isEmpty() ? QString() : siblings.first().name);
    QVBoxLayout *list = addScrollList(column, content);
    for (const Product &sibling : siblings) {
      const bool inStock = inStockIds.contains(sibling.id);
      auto *tile = new PosTapCard(content);
      tile->setObjectName(QStringLiteral("pos-variant-row-") + sibling.id);
      auto *row = new QHBoxLayout(tile);
      row->setContentsMargins(10, 8, 12, 8);
      row->setSpacing(10);
      ProductThumb::Setup thumb;
      thumb.imageUrl = sibling.imageUrl;
      thumb.side = 44;
      thumb.glyph = QString::fromLatin1(icons::mobilePhone);
      row->addWidget(new ProductThumb(container, thumb, tile));
      auto *texts = new QVBoxLayout;
      texts->setSpacing(2);
      // A variant label that is missing or only spaces gives way to the SKU, so such a row can
      // still be told apart from its siblings.
      const QString variant = sibling.variantLabel.value_or(QString()).trimmed();
      QLabel *label = posLabel(tile, variant.isEmpty() ? sibling.sku : variant, !inStock);
      label->setWordWrap(true);
      texts->addWidget(label);
      if (!inStock) {
        QLabel *out = told(posLabel(tile, QString(), false, true), [](bool bengali) { return pos_texts::outOfStock(bengali); });
        setTextTone(out, ColorToken::warning);
        texts->addWidget(out);
      }
      row->addLayout(texts, 1);
      const qint64 price = sibling.sellingPriceMinor.minor();
      row->addWidget(told(priceLabel(tile, QString(), !inStock), [price](bool bengali) { return posMoney(price, bengali); }));
      // Only a variant in stock gets a tap handler. The others stay listed, dimmed and with a
      // plain arrow cursor, so the cashier sees that they exist but cannot close the sheet with
      // one.
      if (inStock) {
        tile->setOnTap([&route, sibling] { route.close(sibling); });
      } else {
        tile->setCursor(Qt::ArrowCursor);
        auto *dim = new QGraphicsOpacityEffect(tile);
        dim->setOpacity(0.55);
        // The tile takes ownership of the effect, which fades the whole row, picture and price
        // included.
        tile->setGraphicsEffect(dim);
      }
      list->addWidget(tile);
    }
    // The stretch takes up spare height, so a short list stays at the top instead of being spread
    // out.
    list->addStretch(1);
    return content;
  };
  return showAppModalSheet<Product>(context, std::move(build));
}

QCoro::Task<std::optional<ProductUnit>> showUnitPickerSheet(QWidget *context, ProviderContainer &container,
                                                            Product product, QList<ProductUnit> units) {
  using namespace pos_pickers_detail;
  ModalContentBuilder<ProductUnit> build = [&container, product, units](ModalRoute<ProductUnit> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    QVBoxLayout *column = sheetColumn(content);
    addSheetHeader(column, content, "Choose a device", "ডিভাইস বেছে নিন", product.name);
    QLineEdit *filter = nullptr;
    // With a single device there is nothing to narrow down, so filter stays null and the
    // connection further down is skipped.
    if (units.size() > 1) {
      filter = new QLineEdit(content);
      filter->setObjectName(QStringLiteral("pos-unit-filter"));
      // told cannot be used here: it calls setText, which on a line edit would replace what the
      // cashier typed. This closure changes just the placeholder.
      const auto hint = [filter] {
        filter->setPlaceholderText(trEnBn(filter, QStringLiteral("Filter by serial / IMEI"), QStringLiteral("সিরিয়াল / IMEI দিয়ে ফিল্টার করুন")));
      };
      hint();
      watchLocale(filter, hint);
      filter->setClearButtonEnabled(true);
      column->addWidget(filter);
    }
    QVBoxLayout *list = addScrollList(column, content);
    // Holds the tiles in the order of units, so the same index names a device and its row. The
    // filter below depends on that pairing.
    QList<QWidget *> rows;
    for (const ProductUnit &unit : units) {
      auto *tile = new PosTapCard(content);
      tile->setObjectName(QStringLiteral("pos-unit-row-") + unit.id);
      auto *row = new QHBoxLayout(tile);
      row->setContentsMargins(10, 8, 12, 8);
      row->setSpacing(10);
      ProductThumb::Setup thumb;
      thumb.imageUrl = unit.imageUrl ? unit.imageUrl : product.imageUrl;
      thumb.side = 44;
      thumb.glyph = QString::fromLatin1(icons::mobilePhone);
      row->addWidget(new ProductThumb(container, thumb, tile), 0, Qt::AlignTop);
      auto *texts = new QVBoxLayout;
      texts->setSpacing(4);
      auto *top = new QHBoxLayout;
      QLabel *label = posLabel(tile, unit.displayLabel());
      label->setFont(kitFont(kitTextTheme().titleSmall));
      label->setWordWrap(true);
      top->addWidget(label, 1);
      // The device's own price wins over the product's. Only a missing price falls back, so a
      // stored price of 0 is shown as 0.
      const qint64 price = unit.sellingPriceMinor.value_or(product.sellingPriceMinor.minor());
      top->addWidget(told(priceLabel(tile, QString(), false), [price](bool bengali) { return posMoney(price, bengali); }));
      texts->addLayout(top);
      auto *chips = new QHBoxLayout;
      chips->setSpacing(6);
      chips->addWidget(told(chip(tile, QString()), [grade = unit.conditionGrade](bool bengali) { return conditionGradeLabel(grade, bengali); }));
      if (const std::optional<qint64> battery = unit.batteryHealthPct) {
        chips->addWidget(told(chip(tile, QString()), [health = *battery](bool bengali) {
          return trEnBn(bengali, QStringLiteral("Battery "), QStringLiteral("ব্যাটারি ")) + localizedInt(health, bengali) + QLatin1Char('%');
        }));
      }
      // The IMEI is preferred and the serial stands in when there is none. The second IMEI is not
      // shown, though the filter does search it, so a row can match on a number that is not
      // visible.
      const std::optional<QString> identity = unit.imei ? unit.imei : unit.serialNo;
      if (identity) chips->addWidget(posLabel(tile, *identity, true, true));
      chips->addStretch(1);
      texts->addLayout(chips);
      // A missing warranty counts as 0 and gets no line. Passing this test proves the optional
      // holds a value, which is why it can be dereferenced directly in the capture.
      if (unit.warrantyDays.value_or(0) > 0) {
        texts->addWidget(told(posLabel(tile, QString(), true, true), [days = *unit.warrantyDays](bool bengali) {
          return localizedInt(days, bengali) + trEnBn(bengali, QStringLiteral("-day warranty"), QStringLiteral(" দিনের ওয়ারেন্টি"));
        }));
      }
      row->addLayout(texts, 1);
      tile->setOnTap([&route, unit] { route.close(unit); });
      list->addWidget(tile);
      rows.append(tile);
    }
    QLabel *none = told(posLabel(content, QString(), true), [](bool bengali) {
      return trEnBn(bengali, QStringLiteral("No units match that serial / IMEI."), QStringLiteral("এই সিরিয়াল / IMEI-এর সাথে কোনো ইউনিট মেলেনি।"));
    });
    none->setObjectName(QStringLiteral("pos-unit-no-match"));
    none->setAlignment(Qt::AlignCenter);
    // Starts hidden because every row is visible until something is typed; the filter handler
    // turns it on.
    none->setVisible(false);
    list->addWidget(none);
    list->addStretch(1);
    if (filter) {
      // Rows are hidden, not removed, so deleting characters brings them back without a rebuild.
      // With three devices and a text that fits just the second, rows 0 and 2 are hidden and the
      // message stays off; it appears when no row matches. Using content as the receiver ends the
      // connection together with the sheet.
      QObject::connect(filter, &QLineEdit::textChanged, content, [rows, units, none](const QString &text) {
        bool any = false;
        for (qsizetype i = 0; i < rows.size(); ++i) {
          const bool match = unitMatchesPickerFilter(units.at(i), text);
          rows.at(i)->setVisible(match);
          any = any || match;
        }
        none->setVisible(!any);
      });
    }
    return content;
  };
  return showAppModalSheet<ProductUnit>(context, std::move(build));
}

QCoro::Task<std::optional<QString>> showUomPickerSheet(QWidget *context, Product product,
                                                       std::optional<QString> selected) {
  using namespace pos_pickers_detail;
  ModalContentBuilder<QString> build = [product, selected](ModalRoute<QString> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    QVBoxLayout *column = sheetColumn(content);
    addSheetHeader(column, content, "Sell by", "বিক্রির একক", product.name);
    for (const QString &code : sellableUomLevels(product)) {
      // Without a current selection no option is marked.
      const bool marked = selected && *selected == code;
      auto *option = new PosTapCard(content, marked ? ColorToken::accentSubtle : ColorToken::surface,
                                    marked ? ColorToken::accent : ColorToken::border);
      option->setObjectName(QStringLiteral("pos-uom-option-") + code);
      auto *row = new QHBoxLayout(option);
      row->setContentsMargins(14, 10, 14, 10);
      // The tick is part of the text function, so it is put back along with the unit's word when
      // the language changes.
      QLabel *word = told(posLabel(option, QString()), [marked, code](bool bengali) {
        return (marked ? QStringLiteral("✓ ") : QString()) + uomWordLocalized(code, bengali);
      });
      if (marked) {
        word->setFont(kitFont(kitTextTheme().bodyMedium, 700));
        setTextTone(word, ColorToken::accent);
      }
      row->addWidget(word, 1);
      // A level without a price of its own still gets a row that can be tapped; only the price is
      // left out.
      if (const auto price = hierarchyUnitPrice(product, code)) {
        row->addWidget(told(priceLabel(option, QString(), false), [minor = price->minor()](bool bengali) { return posMoney(minor, bengali); }));
      }
      // The answer is the unit's code, not the translated word on the row.
      option->setOnTap([&route, code] { route.close(code); });
      column->addWidget(option);
    }
    column->addStretch(1);
    return content;
  };
  AppModalSheetOptions options;
  // Options go straight into the column without addScrollList, so the sheet itself is asked to
  // scroll when they do not fit.
  options.scrollableContent = true;
  options.desktopMaxWidth = 420;
  return showAppModalSheet<QString>(context, std::move(build), options);
}

}  // namespace tavro
