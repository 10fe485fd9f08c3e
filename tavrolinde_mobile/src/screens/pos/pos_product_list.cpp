/*
 * Shows the till's products as a grid of tappable cards, with filters, a hint about ambiguous
 * device searches and an empty state around it. Controls write to providers, and the watches set
 * up in the constructor answer by queueing one rebuild that reads the state afresh and replaces
 * the whole grid; a change of the selected match merely recolours the cards. Tiles are positioned
 * by hand, so every change of width runs the layout again. A tap hands the product to the add
 * flow, while the alternatives sheet picks a batch and adds its choice to the cart itself.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_product_list.h"
#include "tavrolinde_mobile/src/screens/pos/pos_product_list_p.h"

#include "tavrolinde_mobile/src/db/counter_lookups.h"
#include "tavrolinde_mobile/src/pos/batch_eligibility.h"
#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/product_helpers.h"
#include "tavrolinde_mobile/src/screens/pos/pos_add_flow.h"
#include "tavrolinde_mobile/src/widgets/pos_common_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_search.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/counter_quick_keys.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/tenant_catalog_sync_status.h"
#include "tavrolinde_mobile/src/util/product_subtitle.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// Splits the text into pieces that give the original back when joined; later code counts offsets
// from them. Only the first occurrence is marked. Term " par " on "Napa Parol" is trimmed, found
// at 5, and gives "Napa ", "Par" (emphasised) and "ol". The pieces keep the text's own letter
// case.
QList<HighlightSpan> highlightSpans(const QString &term, const QString &text) {
  const QString needle = term.trimmed();
  // A single character would light up something in nearly any title, so it is treated like no
  // term, as is a term that is not found: one plain span.
  if (needle.size() >= 2) {
    const qsizetype at = text.toLower().indexOf(needle.toLower());
    if (at >= 0) {
      QList<HighlightSpan> spans;
      if (at > 0) spans.append({text.left(at), false});
      spans.append({text.mid(at, needle.size()), true});
      if (at + needle.size() < text.size()) spans.append({text.mid(at + needle.size()), false});
      return spans;
    }
  }
  return {{text, false}};
}

namespace product_list_detail {

constexpr int kTitleLines = 2;

// Shared by the constructor and the layout code, so that titles are measured in the font the
// widget carries. Changing it in one place alone would put the line breaks and the computed height
// out of step.
QFont titleFont() { return kitFont(kitTextTheme().titleSmall); }

// Lays the text out in lines of `width`; the last allowed line carries the rest, to be elided.
struct TitleLayout {
  // Both lists have the same length: lines[i] is the text to draw and starts[i] the position in
  // the full title where that line was broken off. Painting needs the start to find the highlight
  // within the line.
  QStringList lines;
  QList<int> starts;
};

TitleLayout layoutTitle(const QString &text, int width) {
  TitleLayout result;
  // A width of 0 or less leaves nothing to lay out, so the result has no lines; heightForWidth
  // still counts one in that case.
  if (width <= 0) return result;
  QTextLayout layout(text, titleFont());
  QTextOption option;
  // A word longer than the line is broken inside itself instead of running past the edge of the
  // tile.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    result.starts.append(line.textStart());
    // The start of the last allowed line is enough. Where the layout would break that line does
    // not matter, because its text is taken from the start to the end of the title below and then
    // shortened to fit.
    if (result.starts.size() == kTitleLines) {
      break;
    }
  }
  layout.endLayout();
  const QFontMetrics metrics(titleFont());
  for (qsizetype i = 0; i < result.starts.size(); ++i) {
    const int start = result.starts.at(i);
    const bool last = i + 1 == result.starts.size();
    // For a title whose lines start at 0 and 14, the first piece is the 14 characters from 0 and
    // the second is everything from 14 on. A title that fits on one line has that line as its
    // last, so it passes through fitText too.
    QString piece = last ? text.mid(start) : text.mid(start, result.starts.at(i + 1) - start);
    if (last) piece = fitText(metrics, piece.trimmed(), width);
    result.lines.append(piece);
  }
  return result;
}

}  // namespace product_list_detail

HighlightedText::HighlightedText(const QString &text, const QString &term, QWidget *parent)
    : QWidget(parent), text_(text), spans_(highlightSpans(term, text)) {
  setFont(product_list_detail::titleFont());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  setAccessibleName(text_);  // painted, so a screen reader reads it from here
  // The colours are looked up while painting, so a theme change has to cause a repaint to become
  // visible.
  repaintOnThemeChange(this);
}

// Runs the same layout as painting at the current width, so the answer includes the shortened last
// line.
QStringList HighlightedText::shownLines() const { return product_list_detail::layoutTitle(text_, width()).lines; }

// The hint assumes a width of 160, which decides between one line and two; the actual width comes
// from the tile's layout.
QSize HighlightedText::sizeHint() const { return {160, heightForWidth(160)}; }
QSize HighlightedText::minimumSizeHint() const { return {40, QFontMetrics(font()).height()}; }

int HighlightedText::heightForWidth(int width) const {
  // At least one line is counted, so an empty title or a width not yet known still keeps its row
  // from collapsing.
  const qsizetype lines = std::max<qsizetype>(1, product_list_detail::layoutTitle(text_, width).lines.size());
  return int(lines) * QFontMetrics(font()).lineSpacing();
}

void HighlightedText::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const ViraroziColors &colors = ViraroziColors::of(this);
  const QFontMetrics metrics(font());
  const product_list_detail::TitleLayout layout = product_list_detail::layoutTitle(text_, width());
  // The emphasised range in the text.
  qsizetype matchStart = -1;
  qsizetype matchLength = 0;
  qsizetype offset = 0;
  // Adding up the span lengths recovers where the match lies in the whole title. "Napa ", "Par"
  // and "ol" give a start of 5 and a length of 3; a single plain span leaves the start at -1.
  for (const HighlightSpan &span : spans_) {
    if (span.emphasised) {
      matchStart = offset;
      matchLength = span.text.size();
    }
    offset += span.text.size();
  }
  QFont bold = font();
  bold.setWeight(QFont::DemiBold);
  for (qsizetype i = 0; i < layout.lines.size(); ++i) {
    const QString &line = layout.lines.at(i);
    const int start = layout.starts.at(i);
    const int y = int(i) * metrics.lineSpacing();
    // Moves the match from positions in the title to positions in this line and cuts it at the
    // line's ends. With lines starting at 0 and 14 and a match from 12 to 17, the first line, 14
    // long, emphasises 12 to 14 and the second 0 to 3, so a match across the break is marked on
    // both.
    const qsizetype from = std::clamp<qsizetype>(matchStart - start, 0, line.size());
    const qsizetype to = std::clamp<qsizetype>(matchStart + matchLength - start, 0, line.size());
    int x = 0;
    // Each call moves x on by the width of what it drew, so the pieces of a line must be drawn
    // from left to right. Widths are measured in the font in use, since the bold piece is wider
    // than the same text in the normal weight.
    const auto draw = [&](const QString &piece, bool emphasised) {
      if (piece.isEmpty()) return;
      painter.setFont(emphasised ? bold : font());
      const QFontMetrics m(painter.font());
      const int w = m.horizontalAdvance(piece);
      if (emphasised) painter.fillRect(QRect(x, y, w, metrics.lineSpacing()), colors.get(ColorToken::accentSubtle));
      painter.setPen(colors.get(emphasised ? ColorToken::accent : ColorToken::fg));
      // drawText with a point places the baseline there, so the ascent is added to keep the text
      // inside its line and its highlight.
      painter.drawText(QPoint(x, y + metrics.ascent()), piece);
      x += w;
    };
    // Covers a title without a match as well as a line the match does not touch; in both cases the
    // clamped range cannot be used.
    if (matchStart < 0 || to <= from) {
      draw(line, false);
    } else {
      draw(line.left(from), false);
      draw(line.mid(from, to - from), true);
      draw(line.mid(to), false);
    }
  }
}

PosProductList::PosProductList(ProviderContainer &container, std::function<void(const QString &)> openRoute,
                               QWidget *parent)
    : QWidget(parent), container_(container), openRoute_(std::move(openRoute)) {
  setObjectName(QStringLiteral("pos-product-list"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);

  filterBar_ = new QWidget(this);
  auto *filters = new QHBoxLayout(filterBar_);
  filters->setContentsMargins(12, 4, 12, 4);
  filters->setSpacing(8);
  // The handler flips the stored flag and leaves the chip's look alone; rebuildFilters sets that
  // when the change comes back through the watch.
  inStockChip_ = new FilterChip(QString(), false, [this] {
    container_.update(posInStockOnlyProvider, [](bool on) { return !on; });
  }, filterBar_);
  inStockChip_->setObjectName(QStringLiteral("pos-filter-in-stock"));
  category_ = new QComboBox(filterBar_);
  category_->setObjectName(QStringLiteral("pos-filter-category"));
  category_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The activated signal comes from the user's choice and not from setCurrentIndex, so refilling
  // the box in rebuildFilters does not write the filter again.
  connect(category_, &QComboBox::activated, this, [this](int index) {
    // Entry 0 is the translated "Any category" and stands for no filter. The later entries are the
    // category names themselves, so their text can be stored as it is.
    container_.set(posCategoryFilterProvider,
                   index <= 0 ? std::nullopt : std::optional<QString>(category_->itemText(index)));
  });
  clear_ = new QToolButton(filterBar_);
  clear_->setObjectName(QStringLiteral("pos-filter-clear"));
  clear_->setProperty("variant", QStringLiteral("text"));
  // Two providers change here, yet the grid is rebuilt once, because the second change finds a
  // rebuild already queued.
  connect(clear_, &QToolButton::clicked, this, [this] {
    container_.set(posInStockOnlyProvider, false);
    container_.set(posCategoryFilterProvider, std::nullopt);
  });
  filters->addWidget(inStockChip_);
  filters->addWidget(category_);
  filters->addWidget(clear_);
  filters->addStretch(1);
  column->addWidget(filterBar_);

  hint_ = plainTextLabel(QString(), kitTextTheme().bodySmall, ColorToken::warning, this);
  hint_->setObjectName(QStringLiteral("pos-unit-ambiguity-hint"));
  hint_->setWordWrap(true);
  hint_->setContentsMargins(14, 0, 14, 0);
  column->addWidget(hint_);

  scroll_ = posScrollArea(this);
  scroll_->setObjectName(QStringLiteral("pos-product-scroll"));
  // The viewport can change width while this widget does not, for example when a scroll bar
  // appears, so its resizes are watched separately from resizeEvent.
  scroll_->viewport()->installEventFilter(this);
  column->addWidget(scroll_, 1);

  auto *refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
  // F5 works while the keyboard focus is in this list or one of its children, and leaves the key
  // free elsewhere in the window.
  refresh->setContext(Qt::WidgetWithChildrenShortcut);
  connect(refresh, &QShortcut::activated, this, [this] { refreshCatalog(); });

  // A search can change the term, the results and the stock set in one go. The first change
  // schedules a rebuild for the next turn of the event loop and the rest find the flag set, so the
  // grid is built once from settled values. It also keeps the rebuild, which deletes the tiles,
  // out of the call that changed the provider.
  const auto queue = [this](const auto &) {
    if (rebuildQueued_) return;
    rebuildQueued_ = true;
    QTimer::singleShot(0, this, [this] {
      // Cleared before rebuilding, so a change that arrives during the rebuild queues another one
      // and is not lost.
      rebuildQueued_ = false;
      rebuild();
    });
  };
  watch(this, container_, productSearchTermProvider, queue);
  watch(this, container_, productSearchResultsProvider, queue);
  watch(this, container_, productSearchInStockProvider, queue);
  watch(this, container_, isSupershopProvider, queue);
  watch(this, container_, businessTypeProvider, queue);
  watch(this, container_, posInStockOnlyProvider, queue);
  watch(this, container_, posCategoryFilterProvider, queue);
  watch(this, container_, posUnitSearchAmbiguityProvider, queue);
  // The pinned quick keys arrive with the shop's configuration.
  watch(this, container_, siteConfigProvider, queue);
  // Moving the selection needs no new tiles, so it skips the queue and restyles those already
  // there.
  watch(this, container_, posSelectedMatchProvider, [this](const auto &) { showSelectedMatch(); });
  // Tile texts are plain strings made for one language, unlike the captions in the pickers, so a
  // language switch has to build them again.
  watchLocale(this, [this] { rebuild(); });
  // The first fill comes last because it uses the filter bar, the hint and the scroll area created
  // above.
  rebuild();
}

void PosProductList::refreshCatalog() {
  // Starts the pull and leaves the grid as it is; the list changes when one of the watched
  // providers does.
  startCatalogPullNow(container_, QStringLiteral("pos.product_list_refresh"));
}

void PosProductList::rebuildFilters() {
  const bool inStock = container_.read(posInStockOnlyProvider);
  const std::optional<QString> category = container_.read(posCategoryFilterProvider);
  inStockChip_->setText(trEnBn(this, QStringLiteral("In stock"), QStringLiteral("স্টকে আছে")));
  inStockChip_->setSelectedChip(inStock);
  // The translated caption may be wider or narrower than before, so the row has to ask the chip
  // for its size again.
  inStockChip_->updateGeometry();
  const QStringList categories = container_.read(productSearchCategoriesProvider);
  // Clearing and refilling move the current entry several times; with signals blocked, those steps
  // are not announced as changes.
  category_->blockSignals(true);
  category_->clear();
  category_->addItem(trEnBn(this, QStringLiteral("Any category"), QStringLiteral("যেকোনো ক্যাটাগরি")));
  category_->addItems(categories);
  // Positions are shifted by one for the "Any category" entry: with "Cables" and "Phones", a
  // filter on "Phones" is found at 1 and selects 2. A stored category that is no longer listed
  // gives -1 and so lands on 0.
  category_->setCurrentIndex(category ? std::max(0, int(categories.indexOf(*category)) + 1) : 0);
  category_->setToolTip(trEnBn(this, QStringLiteral("Category"), QStringLiteral("ক্যাটাগরি")));
  category_->blockSignals(false);
  category_->setVisible(!categories.isEmpty());
  clear_->setText(trEnBn(this, QStringLiteral("Clear"), QStringLiteral("পরিষ্কার করুন")));
  // Tests the stored filter and not the box, so a category missing from the list can still be
  // cleared.
  clear_->setVisible(inStock || category.has_value());
}

void PosProductList::rebuildHint() {
  const qint64 count = container_.read(posUnitSearchAmbiguityProvider);
  const QString term = container_.read(productSearchTermProvider).trimmed();
  // A hint makes sense when at least two devices match a typed term; with one match or none there
  // is nothing to tell apart.
  if (count < 2 || term.isEmpty()) {
    hint_->setVisible(false);
    return;
  }
  // A truncated search knows just a lower bound, so the wording changes to "More than" and asks
  // for several characters instead of one.
  const bool cut = container_.read(posUnitSearchTruncatedProvider);
  const bool motors = container_.read(isMotorsProvider);
  const bool bn = isBengaliContext(this);
  const QString n = localizedInt(count, bn);
  const QString quoted = QStringLiteral("“") + term + QStringLiteral("”");
  QString text;
  // The two languages order the words differently, so each sentence is put together separately.
  // Term 48 with 3 devices and no truncation reads in English: “48” comes after "3 devices match",
  // followed by "type one more character".
  if (bn) {
    text = quoted + QStringLiteral(" দিয়ে ") + n + (cut ? QStringLiteral("টির বেশি ") : QStringLiteral("টি ")) +
           (motors ? QStringLiteral("গাড়ি") : QStringLiteral("ডিভাইস")) + QStringLiteral(" মিলছে — ") +
           (cut ? QStringLiteral("আরও কয়েকটি অক্ষর লিখুন") : QStringLiteral("আরও একটি অক্ষর লিখুন"));
  } else {
    text = (cut ? QStringLiteral("More than ") : QString()) + n + (motors ? QStringLiteral(" vehicles") : QStringLiteral(" devices")) +
           QStringLiteral(" match ") + quoted +
           (cut ? QStringLiteral(" — type more characters") : QStringLiteral(" — type one more character"));
  }
  hint_->setText(QStringLiteral("⚠ ") + text);
  hint_->setVisible(true);
}

void PosProductList::rebuild() {
  const QString term = container_.read(productSearchTermProvider);
  // A supershop with nothing typed gets its pinned products. One typed character is enough to
  // switch to search results and bring the filters back.
  const bool quickKeys = container_.read(isSupershopProvider) && term.trimmed().isEmpty();
  filterBar_->setVisible(!quickKeys);
  if (quickKeys) {
    hint_->setVisible(false);
  } else {
    rebuildFilters();
    rebuildHint();
  }
  // Declared outside the try so that the code below still runs after a failed read; with no
  // products it shows the empty state.
  QList<Product> products;
  QSet<QString> inStock;
  try {
    if (quickKeys) {
      const QStringList pinned = counterQuickKeyIds(container_);
      products = container_.read(counterLookupsProvider)->loadQuickKeyProducts(pinned);
      // The stock provider goes with the search results, so stock for the pinned products is asked
      // for here by their own ids.
      QStringList ids;
      for (const Product &product : products) ids.append(product.id);
      inStock = container_.read(productRepositoryProvider)->inStockSet(ids);
    } else {
      products = container_.read(productSearchResultsProvider);
      inStock = container_.read(productSearchInStockProvider);
    }
  } catch (const std::exception &) {
    // The database is not open yet: nothing to list.
  }
  // These pointers refer to children of the grid about to be replaced, so they are dropped before
  // it is deleted.
  tiles_.clear();
  // Set before any tile is made, because makeTile and makeEmptyState use gridHost_ as the parent
  // of what they create.
  gridHost_ = new QWidget(scroll_->viewport());
  gridHost_->setObjectName(QStringLiteral("pos-product-grid"));
  if (products.isEmpty()) {
    auto *column = new QVBoxLayout(gridHost_);
    column->addStretch(1);
    column->addWidget(makeEmptyState(term, quickKeys));
    column->addStretch(1);
  } else {
    for (const Product &product : products) {
      // Products without stock tracking count as in stock; their absence from the set says nothing
      // about them.
      tiles_.append(makeTile(product, !product.stockTracked || inStock.contains(product.id), term));
    }
  }
  // The scroll area deletes its previous widget here, and with it the old tiles. The new host is
  // already filled, so its children appear together with it.
  scroll_->setWidget(gridHost_);
  // Has to come after setWidget, which switches background filling on for the widget it receives.
  gridHost_->setAutoFillBackground(false);
  layoutTiles();
  // New tiles start without a highlight, so the current selection is applied again.
  showSelectedMatch();
}

void PosProductList::showSelectedMatch() {
  const std::optional<qsizetype> selected = container_.read(posSelectedMatchProvider);
  for (qsizetype i = 0; i < tiles_.size(); ++i) {
    auto *tile = static_cast<PosTapCard *>(tiles_.at(i));
    // Compares an optional with an index: no selection equals no tile, and an index past the end
    // marks none either. Tiles are in the order of the products, so the selected match's position
    // fits directly.
    const bool on = selected == i;
    tile->setProperty("selected", on);
    tile->setColors(on ? ColorToken::accentSubtle : ColorToken::surface, on ? ColorToken::focusRing : ColorToken::border);
    // The selected card is scrolled into view with a gap above and below, so moving the selection
    // past the visible rows keeps it on screen.
    if (on) scroll_->ensureWidgetVisible(tile, 0, kGap);
  }
}

QWidget *PosProductList::makeEmptyState(const QString &term, bool quickKeys) {
  const bool bn = isBengaliContext(this);
  EmptyState::Setup setup;
  // Three situations are told apart: no quick keys, a search without result, and nothing typed
  // yet. Only the last one offers an action, which leads to adding a vehicle or a product.
  if (quickKeys) {
    setup.icon = QString::fromLatin1(icons::shoppingBasket);
    setup.title = trEnBn(bn, QStringLiteral("No quick keys yet"), QStringLiteral("এখনো কোনো কুইক কী নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Add weight/loose products in Inventory, or pin them in Settings."),
                           QStringLiteral("ইনভেন্টরিতে ওজন/খোলা পণ্য যোগ করুন, অথবা সেটিংসে পিন করুন।"));
  } else {
    setup.icon = productPlaceholderGlyph(container_.read(businessTypeProvider));
    if (!term.trimmed().isEmpty()) {
      setup.title = trEnBn(bn, QStringLiteral("No matching products"), QStringLiteral("কোনো মিল খুঁজে পাওয়া যায়নি"));
      setup.message = trEnBn(bn, QStringLiteral("Try a different keyword or scan a barcode."),
                             QStringLiteral("অন্য কোনো কীওয়ার্ড চেষ্টা করুন বা বারকোড স্ক্যান করুন।"));
    } else {
      setup.title = trEnBn(bn, QStringLiteral("Search products to sell"), QStringLiteral("বিক্রির জন্য পণ্য খুঁজুন"));
      setup.message = trEnBn(bn, QStringLiteral("Search by name, SKU or barcode — or tap scan to add."),
                             QStringLiteral("নাম, SKU বা বারকোড দিয়ে খুঁজুন — অথবা স্ক্যান করুন।"));
      const bool motors = container_.read(isMotorsProvider);
      setup.actionLabel = motors ? trEnBn(bn, QStringLiteral("Add vehicle"), QStringLiteral("গাড়ি যোগ"))
                                 : trEnBn(bn, QStringLiteral("Add product"), QStringLiteral("পণ্য যোগ"));
      const QString location = motors ? QStringLiteral("/home/vehicles/intake") : QStringLiteral("/home/inventory/products/new");
      setup.action = [this, location] {
        // The route callback is optional; calling an empty std::function would throw.
        if (openRoute_) openRoute_(location);
      };
    }
  }
  auto *empty = new EmptyState(std::move(setup), gridHost_);
  empty->setObjectName(QStringLiteral("pos-product-empty"));
  if (empty->actionButton()) empty->actionButton()->setObjectName(QStringLiteral("pos-product-empty-action"));
  return empty;
}

QWidget *PosProductList::makeTile(const Product &product, bool inStock, const QString &term) {
  const bool bn = isBengaliContext(this);
  const bool pharmacy = !container_.read(isNonViraroziProvider);
  auto *tile = new PosTapCard(gridHost_);
  tile->setObjectName(QStringLiteral("pos-product-tile-") + product.id);
  tile->setFixedHeight(kTileHeight);
  auto *column = new QVBoxLayout(tile);
  column->setContentsMargins(10, 10, 10, 8);
  column->setSpacing(4);
  auto *top = new QHBoxLayout;
  top->setSpacing(8);
  ProductThumb::Setup thumb;
  thumb.imageUrl = product.imageUrl;
  thumb.side = 36;
  top->addWidget(new ProductThumb(container_, thumb, tile), 0, Qt::AlignTop);
  QString title = product.displayLabel();
  const QString variant = product.variantLabel.value_or(QString()).trimmed();
  // The variant is joined to the title before highlighting, so a term that occurs in the variant
  // is marked as well.
  if (!variant.isEmpty()) title += QStringLiteral(" — ") + variant;
  auto *name = new HighlightedText(title, term, tile);
  name->setObjectName(QStringLiteral("pos-tile-title-") + product.id);
  top->addWidget(name, 1, Qt::AlignTop);
  column->addLayout(top);
  if (pharmacy) {
    const QString line = productSubtitleLine(product.genericName.value_or(QString()), product.strength.value_or(QString()),
                                             product.form.value_or(QString()));
    auto *subtitle = new PosElidedLabel(line, tile);
    subtitle->setFont(kitFont(kitTextTheme().bodySmall));
    setTextTone(subtitle, ColorToken::fgMuted);
    auto *subtitleRow = new QHBoxLayout;
    subtitleRow->setSpacing(4);
    subtitleRow->addWidget(subtitle, 1);
    if (product.ncdClass) {
      static const char *const letters[] = {"A", "B", "C"};
      auto *badge = new TokenPill(tile);
      badge->setObjectName(QStringLiteral("pos-tile-ncd-") + product.id);
      TokenPill::Look look;
      look.foreground = ColorToken::dangerStrong;
      look.background = ColorToken::dangerSubtle;
      badge->setLook(look);
      // The class value is used directly as an index, so the classes must run from 0 to 2 in the
      // order A, B, C. A further class needs its letter added to the array first.
      badge->setText(QStringLiteral("NCD ") + QString::fromLatin1(letters[int(*product.ncdClass)]));
      subtitleRow->addWidget(badge);
    }
    if (product.rxRequired) subtitleRow->addWidget(posRxPill(tile, QStringLiteral("pos-tile-rx-") + product.id, bn));
    column->addLayout(subtitleRow);
  }
  // Tiles have a fixed height, so the stretch pushes the price row down and lines the prices up
  // across a row of tiles.
  column->addStretch(1);
  auto *bottom = new QHBoxLayout;
  bottom->setSpacing(4);
  QLabel *price = posLabel(tile, posMoney(product.sellingPriceMinor.minor(), bn, false));
  price->setObjectName(QStringLiteral("pos-tile-price-") + product.id);
  price->setFont(kitFont(kitTextTheme().titleSmall));
  setTextTone(price, ColorToken::accent);
  bottom->addWidget(price);
  const QStringList levels = sellableUomLevels(product);
  // With two or more units to sell by, the price alone would be unclear, so the first level's word
  // follows it after a slash. A product with one level needs no such note.
  if (levels.size() >= 2) bottom->addWidget(posLabel(tile, QStringLiteral("/") + uomWordLocalized(levels.first(), bn), true, true));
  bottom->addStretch(1);
  if (pharmacy && product.isAntibiotic) {
    auto *mark = new QLabel(tile);
    mark->setObjectName(QStringLiteral("pos-tile-antibiotic-") + product.id);
    mark->setPixmap(themedIcon(QStringLiteral("capsule-pill"), ColorToken::danger, tile).pixmap(16, 16));
    mark->setToolTip(trEnBn(bn, QStringLiteral("Antibiotic"), QStringLiteral("অ্যান্টিবায়োটিক")));
    bottom->addWidget(mark);
  }
  column->addLayout(bottom);
  // A pharmacy offers other products of the same generic in place of the badge; other shops just
  // see that the product is out of stock.
  if (!inStock) {
    if (pharmacy) {
      auto *link = new QToolButton(tile);
      link->setObjectName(QStringLiteral("pos-tile-alternatives-") + product.id);
      link->setText(trEnBn(bn, QStringLiteral("See alternatives"), QStringLiteral("বিকল্প দেখুন")));
      link->setAutoRaise(true);
      link->setCursor(Qt::PointingHandCursor);
      bindStyleSheet(link, [](const ViraroziColors &colors) {
        return QStringLiteral("QToolButton { color: %1; border: none; padding: 0; text-decoration: underline; }")
            .arg(cssColor(colors, ColorToken::warning));
      });
      // The handler keeps its own copy of the product, and the sheet takes another by value, so a
      // rebuild that deletes this tile does not pull the data from under an open sheet.
      connect(link, &QToolButton::clicked, this, [this, product] {
        fireAndForget(showAlternativesSheet(this, container_, product), QStringLiteral("pos.alternatives"));
      });
      column->addWidget(link, 0, Qt::AlignLeft);
    } else {
      auto *badge = new TokenPill(tile);
      badge->setObjectName(QStringLiteral("pos-tile-out-of-stock-") + product.id);
      TokenPill::Look look;
      look.foreground = ColorToken::warningStrong;
      look.background = ColorToken::warningSubtle;
      badge->setLook(look);
      badge->setText(pos_texts::outOfStock(bn));
      column->addWidget(badge, 0, Qt::AlignLeft);
    }
  }
  // Set whether or not the product is in stock, unlike in the variant picker, so a tap on an
  // out-of-stock tile still reaches the add flow.
  tile->setOnTap([this, product] {
    fireAndForget(addTileProductToCart(container_, this, product), QStringLiteral("pos.tile_add"));
  });
  return tile;
}

void PosProductList::layoutTiles() {
  // The empty state is placed by a layout of its own and leaves no tiles, so there is nothing to
  // position.
  if (!gridHost_ || tiles_.isEmpty()) return;
  const int available = std::max(kTileMaxWidth, scroll_->viewport()->width()) - 2 * kGap;
  // Rounds up to the fewest columns that keep a tile within the maximum width. If the gap were 8,
  // the maximum 200 and the viewport 640, 624 would be available; 839 / 208 gives 4 columns of
  // (624 - 24) / 4 = 150, whereas 3 columns would need 202 each.
  const int columns = std::max(1, (available + kGap + kTileMaxWidth + kGap - 1) / (kTileMaxWidth + kGap));
  const int width = (available - (columns - 1) * kGap) / columns;
  for (qsizetype i = 0; i < tiles_.size(); ++i) {
    // Tiles fill row by row: with 4 columns, index 5 goes to row 1, column 1.
    const int row = int(i) / columns;
    const int col = int(i) % columns;
    tiles_.at(i)->setGeometry(kGap + col * (width + kGap), kGap + row * (kTileHeight + kGap), width, kTileHeight);
  }
  const int rows = int((tiles_.size() + columns - 1) / columns);
  // Tiles placed by hand do not tell the host how tall it must be, so the height is set here for
  // the scroll area to work with. The row count is rounded up: 9 tiles in 4 columns take 3 rows.
  gridHost_->setMinimumHeight(kGap + rows * (kTileHeight + kGap));
}

void PosProductList::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  layoutTiles();
}

bool PosProductList::eventFilter(QObject *watched, QEvent *event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) layoutTiles();
  // The event is passed on and not swallowed, so the viewport still handles its own resize.
  return QWidget::eventFilter(watched, event);
}

QCoro::Task<void> showAlternativesSheet(QWidget *context, ProviderContainer &container, Product product) {
  // Read once before the sheet opens, so the list and its stock figures stay fixed while it is
  // shown.
  const QList<ProductAlternative> alternatives = container.read(counterLookupsProvider)->alternativesFor(product.id);
  // The widget may be destroyed while the coroutine waits for an answer; this pointer turns null
  // then, where the plain one would dangle.
  QPointer<QWidget> view(context);
  ModalContentBuilder<Product> build = [&container, product, alternatives](ModalRoute<Product> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    // The language is read once for the whole sheet, so its texts do not follow a switch made
    // while it is open, unlike those of the pickers.
    const bool bn = isBengaliContext(route.context());
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    auto *title = new QLabel(trEnBn(bn, QStringLiteral("Same-generic alternatives"), QStringLiteral("একই জেনেরিকের বিকল্প")), content);
    title->setFont(kitFont(kitTextTheme().titleLarge));
    bindTextColor(title, ColorToken::fg);
    column->addWidget(title);
    QLabel *subtitle = posLabel(content,
                                bn ? product.name + QStringLiteral("-এর স্টকে থাকা বিকল্প")
                                   : QStringLiteral("In-stock substitutes for ") + product.name,
                                true);
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);
    if (alternatives.isEmpty()) {
      QLabel *none = posLabel(content, trEnBn(bn, QStringLiteral("No in-stock alternatives with the same generic."),
                                              QStringLiteral("একই জেনেরিকের কোনো স্টকে থাকা বিকল্প নেই।")),
                              true);
      none->setObjectName(QStringLiteral("pos-alternatives-empty"));
      none->setAlignment(Qt::AlignCenter);
      none->setWordWrap(true);
      column->addSpacing(16);
      column->addWidget(none);
    }
    for (const ProductAlternative &alternative : alternatives) {
      const Product &p = alternative.product;
      auto *row = new PosTapCard(content);
      row->setObjectName(QStringLiteral("pos-alternative-row-") + p.id);
      auto *line = new QHBoxLayout(row);
      line->setContentsMargins(10, 8, 12, 8);
      line->setSpacing(10);
      ProductThumb::Setup thumb;
      thumb.imageUrl = p.imageUrl;
      thumb.side = 40;
      line->addWidget(new ProductThumb(container, thumb, row));
      auto *texts = new QVBoxLayout;
      texts->setSpacing(2);
      QLabel *name = posLabel(row, p.name);
      name->setFont(kitFont(kitTextTheme().titleSmall));
      texts->addWidget(name);
      const QString strength = p.strength.value_or(QString()).trimmed();
      if (!strength.isEmpty()) texts->addWidget(posLabel(row, strength, true, true));
      auto *badges = new QHBoxLayout;
      badges->setSpacing(6);
      auto *badge = new TokenPill(row);
      TokenPill::Look look;
      // A substitute of the same strength stands out in the accent colour; a different strength
      // stays muted and is named in words.
      look.foreground = alternative.sameStrength ? ColorToken::accent : ColorToken::fgMuted;
      look.background = alternative.sameStrength ? ColorToken::accentSubtle : ColorToken::surfaceSunken;
      badge->setLook(look);
      badge->setText(alternative.sameStrength ? trEnBn(bn, QStringLiteral("Same strength"), QStringLiteral("একই শক্তি"))
                                              : trEnBn(bn, QStringLiteral("Other strength"), QStringLiteral("ভিন্ন শক্তি")));
      badges->addWidget(badge);
      // On-hand is counted in the product's base unit (tablets of a strip), so it says which.
      const QString baseWord = p.uom.trimmed().isEmpty() ? QString() : QStringLiteral(" (") + uomWordLocalized(p.uom, bn) + QLatin1Char(')');
      QLabel *onHand = posLabel(row, trEnBn(bn, QStringLiteral("Stock"), QStringLiteral("স্টক")) + QStringLiteral(": ") +
                                         localizedInt(alternative.stockOnHand, bn) + baseWord,
                                true, true);
      onHand->setObjectName(QStringLiteral("pos-alternative-stock-") + p.id);
      badges->addWidget(onHand);
      badges->addStretch(1);
      texts->addLayout(badges);
      line->addLayout(texts, 1);
      QLabel *price = posLabel(row, posMoney(p.sellingPriceMinor.minor(), bn, false));
      setTextTone(price, ColorToken::accent);
      line->addWidget(price);
      auto *add = new QLabel(row);
      add->setPixmap(themedIcon(QString::fromLatin1(icons::add), ColorToken::accent, row).pixmap(18, 18));
      line->addWidget(add);
      // Although p is a reference into the list, capturing it by name copies the product, so the
      // handler does not depend on the loop.
      row->setOnTap([&route, p] { route.close(p); });
      column->addWidget(row);
    }
    column->addStretch(1);
    return content;
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  const std::optional<Product> chosen = co_await showAppModalSheet<Product>(context, std::move(build), options);
  // Ends quietly when the sheet was dismissed or the widget is gone; the messages below need the
  // widget to appear on.
  if (!view || !chosen) co_return;
  // Read again after the wait, since the language may have changed while the sheet was open.
  const bool bn = isBengaliContext(view);
  if (const auto refusal = productSaleGuard(*chosen, bn)) {
    showAppSnackBarOn(view, *refusal);
    co_return;
  }
  // The default batch comes first. When there is none, the first lawful one among the product's
  // batches at the current clock time is taken, and if that fails too, the cashier is told and the
  // cart stays as it was.
  std::optional<Batch> batch = container.read(counterLookupsProvider)->pickDefaultBatch(chosen->id);
  const QList<Batch> batches = container.read(productRepositoryProvider)->batchesFor(chosen->id);
  if (!batch) batch = firstLawfulBatch(batches, *container.read(clockProvider));
  if (!batch) {
    showAppSnackBarOn(view, pos_texts::noSellableBatch(chosen->name, bn));
    co_return;
  }
  // The cart can still refuse the line, and then the shortfall message is shown. The last argument
  // is worked out from the same list of batches, so the cart judges the line against the lots
  // eligible now.
  if (!container.notifier(posCartProvider).addLine(*chosen, *batch, eligibleLotsBase(batches, *container.read(clockProvider)))) {
    showAppSnackBarOn(view, pos_texts::packShortfall(bn));
  }
}

}  // namespace tavro
