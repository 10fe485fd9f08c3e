/*
 * Draws the match list, the linked device's card and the sheet for reusing a product, and hands
 * each choice back to its caller. The list and the card report through callbacks and hold no link
 * themselves, while the sheet returns its choice as the result of a coroutine. The list and the
 * sheet empty their layouts and build new rows when their content changes. Replaced rows are
 * hidden and deleted later, because a refill can start inside the click of one of those very rows.
 * Texts are chosen in the language current when a widget is built; the list and the sheet also
 * watch for a switch, the card does not.
 */
#include "tavrolinde_mobile/src/screens/trade_in/intake/intake_model_views_p.h"

#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

using trade_in::FederatedCatalogDevice;

namespace {

// Absent and blank parts are skipped, so no separator is left dangling: "Acme" and "Phones" give
// "Acme · Phones", "Acme" alone gives "Acme", and nothing at all gives an empty string, which
// callers use to leave the line out. Blankness is judged on the trimmed text, but the part is kept
// as it came.
QString joinPresent(std::initializer_list<std::optional<QString>> parts) {
  QStringList kept;
  for (const std::optional<QString> &part : parts) {
    if (part && !trimText(*part).isEmpty()) kept.append(*part);
  }
  return kept.join(QStringLiteral(" · "));
}

// A row of one match: the picture (or the device glyph), the name, brand and category.
class CatalogResultRow final : public QAbstractButton {
 public:
  // The whole row is one button, with its picture and labels as child widgets laid over it.
  CatalogResultRow(ProviderContainer &container, const FederatedCatalogDevice &device, QWidget *parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("tradein-catalog-option-") + device.catalogProductId);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(10);
    ProductThumb::Setup thumb;
    thumb.side = 36;
    thumb.glyph = QStringLiteral("phone");
    if (device.imageUrl && !device.imageUrl->isEmpty()) thumb.imageUrl = device.imageUrl;
    auto *picture = new ProductThumb(container, thumb, this);
    // The picture and the labels let the mouse through, so a press on them reaches the button
    // beneath.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(picture);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    QLabel *title = listRowText(device.name, kitTextTheme().bodyMedium, ColorToken::fg, QString(), this, QFont::DemiBold);
    title->setWordWrap(false);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An unwrapped label asks for the full width of its text. The explicit minimum lets the layout
    // squeeze a long name instead of widening the form.
    title->setMinimumWidth(40);
    lines->addWidget(title);
    const QString subtitle = joinPresent({device.brandName, device.categoryName});
    if (!subtitle.isEmpty()) {
      QLabel *sub = listRowText(subtitle, kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), this);
      sub->setWordWrap(false);
      sub->setAttribute(Qt::WA_TransparentForMouseEvents);
      sub->setMinimumWidth(40);
      lines->addWidget(sub);
    }
    row->addLayout(lines, 1);
    setMinimumHeight(44);
  }

  // Relies on the layout that the constructor sets.
  QSize sizeHint() const override { return layout()->sizeHint(); }

 protected:
  // QAbstractButton leaves this pure virtual, so it has to be defined. The row draws nothing of
  // its own; the children paint themselves.
  void paintEvent(QPaintEvent *) override {}
};

}  // namespace

// Only the frame is built here. shown_ starts empty, which differs from any state, so the first
// showMatches() fills the list even for no matches.
CatalogResultsList::CatalogResultsList(ProviderContainer &container, OnPick onPick, QWidget *parent)
    : QWidget(parent), container_(container), onPick_(std::move(onPick)) {
  setObjectName(QStringLiteral("tradein-catalog-results"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *box = new TonePanel(ColorToken::surface, ColorToken::border, 8, this);
  outer->addWidget(box);
  column_ = new QVBoxLayout(box);
  column_->setContentsMargins(6, 6, 6, 6);
  column_->setSpacing(0);
  // A language switched while the list shows: what it says is shown again in it.
  watchLocale(this, [this] {
    if (!shown_) return;
    // Emptying shown_ makes showMatches() see a change, where equal content would make it return
    // early. The values are moved out into locals first, because showMatches() takes the list by
    // reference and overwrites shown_.
    const auto [searching, results] = *std::exchange(shown_, std::nullopt);
    showMatches(searching, results);
  });
}

void CatalogResultsList::showMatches(bool searching, const QList<FederatedCatalogDevice> &results) {
  // The section calls this at each refresh. Keeping equal content untouched spares the rows from
  // being rebuilt, possibly under the operator's finger.
  if (shown_ && shown_->first == searching && shown_->second == results) return;
  // Recorded before the early returns below, so the searching and empty states are remembered too.
  shown_ = std::make_pair(searching, results);
  // Old rows hide now (their deletion waits for the event loop); new rows are shown as they are added (in a
  // shown box they would appear only once the event loop runs).
  while (QLayoutItem *item = column_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    // takeAt() hands the layout item to the caller, and deleting it does not delete the widget it
    // held; that is why the two are released separately.
    delete item;
  }
  QWidget *box = column_->parentWidget();
  const bool bn = isBengaliContext(this);
  // Searching comes before the matches: results of an earlier query may still be passed in, and
  // they give way to this line.
  if (searching) {
    column_->addWidget(entryText(trEnBn(bn, QStringLiteral("Searching catalog…"), QStringLiteral("ক্যাটালগ খোঁজা হচ্ছে…")),
                                 kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("tradein-catalog-searching"), box));
    // The layout was just emptied, so the item at 0 is the line added above.
    column_->itemAt(0)->widget()->show();
    return;
  }
  if (results.isEmpty()) {
    column_->addWidget(entryText(trEnBn(bn, QStringLiteral("No catalog match — saved as a new model"),
                                        QStringLiteral("ক্যাটালগে নেই — নতুন মডেল হিসেবে সংরক্ষণ হবে")),
                                 kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("tradein-catalog-empty"), box));
    column_->itemAt(0)->widget()->show();
    return;
  }
  for (const FederatedCatalogDevice &device : results) {
    auto *row = new CatalogResultRow(container_, device, box);
    // The row keeps its own copy of the device, since the caller may clear its result list while
    // the click is being handled.
    connect(row, &QAbstractButton::clicked, this, [this, device] {
      if (onPick_) onPick_(device);
    });
    column_->addWidget(row);
    row->show();
  }
}

// The card shows a snapshot: neither the device nor the language can be changed afterwards, so the
// owner makes a new card for either.
QWidget *makeLinkedDeviceCard(ProviderContainer &container, const FederatedCatalogDevice &device, std::function<void()> onUnlink,
                              QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  auto *card = new TonePanel(ColorToken::accentSubtle, ColorToken::accent, 8, parent);
  card->setObjectName(QStringLiteral("tradein-catalog-linked"));
  auto *row = new QHBoxLayout(card);
  row->setContentsMargins(10, 8, 8, 8);
  row->setSpacing(10);
  // A device without a picture gets no thumbnail at all, unlike a match row, which falls back to
  // the glyph.
  if (device.imageUrl && !device.imageUrl->isEmpty()) {
    ProductThumb::Setup thumb;
    thumb.side = 44;
    thumb.glyph = QStringLiteral("phone");
    thumb.imageUrl = device.imageUrl;
    row->addWidget(new ProductThumb(container, thumb, card));
  }
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  auto *badge = new QHBoxLayout;
  badge->setSpacing(4);
  auto *icon = new QLabel(card);
  icon->setPixmap(themedIcon(QStringLiteral("link-45deg"), ColorToken::accent, icon).pixmap(14, 14));
  badge->addWidget(icon);
  QLabel *linked = entryText(trEnBn(bn, QStringLiteral("Linked to catalog"), QStringLiteral("ক্যাটালগে যুক্ত")), kitTextTheme().bodySmall,
                             ColorToken::accent, QString(), card);
  linked->setFont(kitFont(kitTextTheme().bodySmall, QFont::Bold));
  badge->addWidget(linked);
  badge->addStretch(1);
  lines->addLayout(badge);
  QLabel *name = entryText(device.name, kitTextTheme().bodyMedium, ColorToken::fg, QStringLiteral("tradein-catalog-linked-name"), card);
  name->setWordWrap(false);
  name->setMinimumWidth(40);
  lines->addWidget(name);
  const QString detail = joinPresent({device.brandName, device.modelNo});
  if (!detail.isEmpty()) {
    QLabel *sub = entryText(detail, kitTextTheme().bodySmall, ColorToken::fgMuted, QString(), card);
    sub->setWordWrap(false);
    sub->setMinimumWidth(40);
    lines->addWidget(sub);
  }
  row->addLayout(lines, 1);
  auto *unlink = new QPushButton(themedIcon(QStringLiteral("x-lg"), ColorToken::accent, card),
                                 trEnBn(bn, QStringLiteral("Unlink"), QStringLiteral("লিঙ্ক সরান")), card);
  unlink->setObjectName(QStringLiteral("tradein-catalog-unlink-button"));
  unlink->setProperty("variant", QStringLiteral("text"));
  // With the card as context, the connection and the callback it holds end with the card.
  QObject::connect(unlink, &QPushButton::clicked, card, [onUnlink = std::move(onUnlink)] {
    if (onUnlink) onUnlink();
  });
  row->addWidget(unlink);
  return card;
}

// The content is built by a function passed to the sheet. That function keeps its own copy of
// `search`, which the rows need for as long as the sheet is open.
QCoro::Task<std::optional<Product>> showModelPickerSheet(QWidget *context, SerializedModelSearch search) {
  ModalContentBuilder<Product> build = [search](ModalRoute<Product> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("tradein-model-picker"));
    // The sheet's texts follow a language switched while it is open.
    TwoLanguageTexts words(isBengaliContext(content));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    QLabel *title = entryText(QString(), kitTextTheme().titleMedium, ColorToken::fg, QString(), content);
    title->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
    words.text(title, "Pick existing model", "বিদ্যমান মডেল বাছুন");
    column->addWidget(title);
    QLineEdit *searchField = entrySearchField(QStringLiteral("tradein-model-search-field"), QString(), content);
    words.hint(searchField, "Search models", "মডেল খুঁজুন");
    column->addWidget(searchField);
    auto *list = new QWidget(content);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addWidget(list);
    column->addStretch(1);
    // Replaces the rows with what `search` finds for the text. It is copied into the connections
    // below, so it captures widgets by pointer and the route by reference; the route therefore has
    // to live as long as the content.
    const auto fill = [&route, search, list, rows](const QString &text) {
      const bool bn = isBengaliContext(list);
      while (QLayoutItem *item = rows->takeAt(0)) {
        // Hidden at once: the deletion waits for the event loop, and the old rows must not show meanwhile.
        if (QWidget *widget = item->widget()) {
          widget->hide();
          widget->deleteLater();
        }
        delete item;
      }
      const QList<Product> found = search(text);
      // Nothing typed yet matches nothing: the field's own hint says what to type.
      if (found.isEmpty() && text.trimmed().isEmpty()) return;
      if (found.isEmpty()) {
        rows->addWidget(entryText(trEnBn(bn, QStringLiteral("No serialized models match"), QStringLiteral("কোনো সিরিয়ালাইজড মডেল মেলেনি")),
                                  kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("tradein-model-empty"), list));
        rows->itemAt(0)->widget()->show();
        return;
      }
      for (const Product &product : found) {
        PickSheetRow::Content row;
        row.icon = QStringLiteral("phone");
        row.title = product.name;
        auto *option = new PickSheetRow(QStringLiteral("tradein-model-option-") + product.id, row, list);
        // The product is copied into the handler, because `found` is gone when the click comes.
        // Closing the route with it makes it the sheet's result.
        QObject::connect(option, &QAbstractButton::clicked, list, [&route, product] { route.close(product); });
        rows->addWidget(option);
        option->show();  // a row added to a shown list would otherwise appear only after the event loop runs
      }
    };
    // Run once by hand, since textChanged does not fire for the empty text the field starts with.
    fill(QString());
    QObject::connect(searchField, &QLineEdit::textChanged, content, fill);
    // The fixed texts are told again and the rows are searched and built anew from the current
    // text. `words` is captured by value here, after the title and the hint have been added to it.
    watchLocale(content, [content, searchField, words, fill] {
      words.tellAgain(isBengaliContext(content));
      fill(searchField->text());
    });
    // The content is not yet placed in the sheet while this function runs, so focus waits for the
    // next turn of the event loop. With the field as context, nothing runs if it is destroyed
    // before then.
    QTimer::singleShot(0, searchField, [searchField] { searchField->setFocus(); });
    return content;
  };
  // Thirty matches are taller than the window: the panel scrolls them at their own height.
  AppModalSheetOptions options;
  options.scrollableContent = true;
  co_return co_await showAppModalSheet<Product>(context, std::move(build), options);
}

}  // namespace tavro
