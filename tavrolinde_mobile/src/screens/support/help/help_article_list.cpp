/*
 * Builds the two widgets of the results: a bar of category chips and a card of article rows. The
 * bar reduces the articles to their distinct categories, keeps one chip per category with the
 * value it stands for, and hands a chosen value to its callback. The card fills rows by index,
 * either through a filler tied to a scroll area or in one loop when there is none. Rows are kept
 * and refilled when another list is shown, so a row must take its content from the article last
 * given to it. Rows have to be made in index order, because a row's index is also its place in the
 * list of rows and in the card's layout.
 */
#include "tavrolinde_mobile/src/screens/support/help/help_article_list.h"
#include "tavrolinde_mobile/src/screens/support/help/help_article_list_p.h"

#include "tavrolinde_mobile/src/screens/support/help/help_categories.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/shaped_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <utility>

namespace tavro {

// Two passes over the distinct keys give the order. With a known order of a, b and articles in x,
// b, a, b, the keys seen are x, b, a; the first pass adds a, b, the second adds x, and the result
// is a, b, x. A category outside the known order is thus kept at the end, not dropped.
QStringList presentHelpCategories(const QList<HelpArticle> &articles) {
  QStringList seen;
  for (const HelpArticle &article : articles) {
    if (!seen.contains(article.category)) seen.append(article.category);
  }
  QStringList present;
  for (const QString &key : helpCategoryOrder()) {
    if (seen.contains(key)) present.append(key);
  }
  for (const QString &key : seen) {
    if (!helpCategoryOrder().contains(key)) present.append(key);
  }
  return present;
}

HelpCategoryBar::HelpCategoryBar(const QList<HelpArticle> &articles, const std::optional<QString> &selected, bool bengali,
                                 std::function<void(std::optional<QString>)> onSelected, QWidget *parent)
    : QWidget(parent), present_(presentHelpCategories(articles)) {
  setObjectName(QStringLiteral("help-category-bar"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // A single category would offer the same articles as "All". Returning here leaves chips_ empty,
  // so a later setSelected does nothing, while present() still reports the categories.
  if (present_.size() < 2) {
    setVisible(false);
    setFixedHeight(0);
    return;
  }
  auto *scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto *chips = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *row = new QHBoxLayout(chips);
  row->setContentsMargins(0, 2, 0, 2);
  row->setSpacing(8);
  // This lambda runs during construction, so it may capture by reference. The inner one lives as
  // long as its chip and therefore copies the callback and the value.
  const auto chip = [&](const QString &label, bool isSelected, std::optional<QString> value, const QString &keyValue) {
    auto *button = new FilterChip(label, isSelected, [onSelected, value] { onSelected(value); }, chips);
    button->setObjectName(keyValue);
    row->addWidget(button);
    chips_.append({value, button});
  };
  chip(trEnBn(bengali, QStringLiteral("All"), QStringLiteral("সব")), !selected, std::nullopt, QStringLiteral("help-category-all"));
  for (const QString &key : present_) {
    // An unset selection equals no key, so with none chosen just the "All" chip starts out marked.
    chip(helpCategoryLabel(bengali, key), selected == key, key, QStringLiteral("help-category-") + key);
  }
  row->addStretch(1);
  scroll->setWidget(chips);
  scroll->setFixedHeight(chips->sizeHint().height() + 10);
  outer->addWidget(scroll);
}

// Both sides are optionals: an unset one matches the "All" chip, whose value is unset too. A key
// that has no chip leaves the whole bar unmarked.
void HelpCategoryBar::setSelected(const std::optional<QString> &selected) {
  for (const auto &[value, chip] : chips_) chip->setSelectedChip(value == selected);
}

namespace {

// One article: the category tile, the title over the category and the tenant chip, a chevron. The tile, the
// category line, the chevron and the rule above the row are painted: a screenful of rows is made at each
// category change, and every widget in it costs its polish and layout. A row made for one list shows the
// article at its place in the next (a category change), so that change costs the new texts only.
class HelpArticleRow final : public QAbstractButton {
 public:
  static constexpr int kTile = 36;
  static constexpr int kIcon = 18;
  static constexpr int kChevron = 16;

  // Both flags are fixed for the life of the row. That fits reuse, since a row keeps its index,
  // and with it whether a rule is drawn above it.
  HelpArticleRow(bool bengali, bool ruleAbove, QWidget *parent) : QAbstractButton(parent), bengali_(bengali), ruleAbove_(ruleAbove) {
    setObjectName(QStringLiteral("help-article-tile"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    categoryFont_ = kitFont(kitTextTheme().bodySmall);
    auto *row = new QHBoxLayout(this);
    // The painted tile and chevron sit in the margins.
    row->setContentsMargins(kLeft + kTile + kGap, kTop + (ruleAbove_ ? 1 : 0), kRight + kChevron + kGap, kBottom);
    // The strut keeps the layout's content at least as tall as the tile, which the layout knows
    // nothing of. A row is so at least 12 + 36 + 12 = 60 pixels high, or 61 with the rule.
    row->addStrut(kTile);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(4);
    // Wrapping, so its height follows the width: shaped once for the few widths the layouts over the list ask
    // about and the paint.
    title_ = new ShapedLabel(ShapedLabel::Mode::wrap, this);
    title_->setObjectName(QStringLiteral("help-article-title"));
    title_->setFont(kitFont(kitTextTheme().bodyLarge, 600));
    // Lets clicks and the hover state pass through the label to the button beneath it.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    bindTextColor(title_, ColorToken::fg);
    lines->addWidget(title_);
    meta_ = new QHBoxLayout;
    meta_->setSpacing(8);
    // Where the category line is painted.
    categoryLine_ = new QSpacerItem(0, QFontMetrics(categoryFont_).height(), QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The expanding spacer takes the width the tenant chip leaves, and its geometry is later read
    // back as the rectangle to paint the category in.
    meta_->addItem(categoryLine_);
    lines->addLayout(meta_);
    row->addLayout(lines, 1);
    repaintOnThemeChange(this);
  }

  // Refills the row for another article. The title is set each time, but icon and label are looked
  // up again just when the category differs from the last one shown.
  void showArticle(const HelpArticle &article, const std::optional<QString> &brand) {
    slug_ = article.slug;
    const QString title = article.title(brand, bengali_);
    setAccessibleName(title);
    title_->setShapedText(title);
    if (article.category != categoryKey_) {
      categoryKey_ = article.category;
      icon_ = helpCategoryIcon(article.category);
      category_ = helpCategoryLabel(bengali_, article.category);
      update();
    }
    // The chip is made at the first tenant article this row shows and kept from then on. For other
    // articles it is hidden, which gives its width back to the category line.
    if (article.isTenantSourced() && !tenantChip_) tenantChip_ = makeTenantChip();
    if (tenantChip_) tenantChip_->setVisible(article.isTenantSourced());
  }
  const QString &slug() const { return slug_; }

  QSize sizeHint() const override { return layout()->sizeHint(); }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return layout()->heightForWidth(width); }

 protected:
  // Paints back to front: rule, hover or focus fill, tile, icon, category, chevron. The title and
  // the tenant chip are child widgets and come on top by themselves.
  void paintEvent(QPaintEvent *) override {
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainter painter(this);
    const int top = ruleAbove_ ? 1 : 0;
    if (ruleAbove_) painter.fillRect(QRect(0, 0, width(), 1), colors.get(ColorToken::borderSubtle));
    // The fill starts below the rule, so the divider stays visible on a hovered or focused row.
    if (underMouse() || hasFocus()) painter.fillRect(rect().adjusted(0, top, 0, 0), colors.get(ColorToken::surfaceSunken));
    const QRect tile(kLeft, top + kTop, kTile, kTile);
    // Save and restore keep the antialiasing, the missing pen and the tile's brush from carrying
    // over to the drawing that follows.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(ColorToken::accentSubtle));
    painter.drawRoundedRect(QRectF(tile), 8, 8);
    painter.restore();
    const QPixmap icon = themedPixmap(icon_, ColorToken::accent, kIcon, this);
    // Centres the icon in the tile: (36 - 18) / 2 = 9 pixels in from its left and top edges.
    painter.drawPixmap(tile.x() + (kTile - kIcon) / 2, tile.y() + (kTile - kIcon) / 2, icon);
    const QRect line = categoryLine_->geometry();
    painter.setFont(categoryFont_);
    painter.setPen(colors.get(ColorToken::fgMuted));
    // With room to spare the whole label, from its line shaped once (the same few labels repeat on every row).
    const QFontMetrics metrics(categoryFont_);
    // The margin of one line height decides between the two ways of drawing. With a label 80 wide
    // and a line height of 16, a line of 97 pixels gets the shaped text, one of 96 goes through
    // eliding.
    if (shapedLineWidth(category_, categoryFont_) + metrics.height() < line.width()) {
      drawShapedLine(painter, QRectF(line), Qt::AlignLeft | Qt::AlignVCenter, category_, categoryFont_);
    } else {
      painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(category_, Qt::ElideRight, line.width()));
    }
    const QPixmap chevron = themedPixmap(QStringLiteral("chevron-right"), ColorToken::fgMuted, kChevron, this);
    // Centred in the part below the rule: in a row 61 high with a rule, y is 1 + (61 - 1 - 16) / 2
    // = 23.
    painter.drawPixmap(QRect(width() - kRight - kChevron, top + (height() - top - kChevron) / 2, kChevron, kChevron), chevron);
  }
  // The fill depends on underMouse() at paint time, so entering and leaving each have to ask for a
  // repaint.
  void enterEvent(QEnterEvent *event) override {
    QAbstractButton::enterEvent(event);
    update();
  }
  void leaveEvent(QEvent *event) override {
    QAbstractButton::leaveEvent(event);
    update();
  }

 private:
  static constexpr int kLeft = 14;
  static constexpr int kTop = 12;
  static constexpr int kRight = 12;
  static constexpr int kBottom = 12;
  static constexpr int kGap = 12;

  QWidget *makeTenantChip() {
    auto *chip = new TonePanel(ColorToken::accentSubtle, std::nullopt, 10, this);
    chip->setObjectName(QStringLiteral("help-article-tenant-chip"));
    auto *chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(8, 2, 8, 2);
    chipRow->setSpacing(4);
    auto *chipIcon = new QLabel(chip);
    chipIcon->setPixmap(themedPixmap(QStringLiteral("shop"), ColorToken::accent, 12, this));
    auto *chipText = new QLabel(trEnBn(bengali_, QStringLiteral("From your store"), QStringLiteral("আপনার স্টোর থেকে")), chip);
    chipText->setFont(kitFont(kitTextTheme().labelSmall, 600));
    bindTextColor(chipText, ColorToken::accent);
    chipRow->addWidget(chipIcon);
    chipRow->addWidget(chipText);
    // Covers the chip's labels as well, so a click on the chip still opens the article.
    chip->setAttribute(Qt::WA_TransparentForMouseEvents);
    meta_->addWidget(chip, 0);
    return chip;
  }

  bool bengali_;
  bool ruleAbove_;
  QString slug_;
  // The category the icon and label were last looked up for; showArticle compares against it.
  QString categoryKey_;
  QString icon_;
  QString category_;
  QFont categoryFont_;
  ShapedLabel *title_ = nullptr;
  QHBoxLayout *meta_ = nullptr;
  QWidget *tenantChip_ = nullptr;
  QSpacerItem *categoryLine_ = nullptr;  // owned by the row's layout
};

}  // namespace

HelpArticleList::HelpArticleList(const QList<HelpArticle> &articles, const std::optional<QString> &brand, bool bengali,
                                 std::function<void(const QString &slug)> onOpen, QWidget *parent, QScrollArea *scroll)
    : QWidget(parent), articles_(articles), brand_(brand), bengali_(bengali), onOpen_(std::move(onOpen)) {
  setObjectName(QStringLiteral("help-article-list"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  card_ = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  auto *column = new QVBoxLayout(card_);
  column->setContentsMargins(1, 1, 1, 1);
  column->setSpacing(0);
  outer->addWidget(card_);
  if (scroll) {
    // Held through a QPointer, since the scroll area may destroy the filler first; deleting a null
    // pointer in the destructor is then harmless. The callback below captures this list, so the
    // filler must not outlive it.
    filler_ = new LazyRowFiller(scroll);
    filler_->reset(int(articles_.size()), [this](int i) { return row(i); });
  } else {
    for (int i = 0; i < articles_.size(); ++i) row(i);
  }
}

// Shows the article at an index in the row at that place, making the row if there is none yet. A
// new row goes to the end, so an index may be at most the number of rows made so far.
QWidget *HelpArticleList::row(int index) {
  HelpArticleRow *row = nullptr;
  if (index < rows_.size()) {
    row = static_cast<HelpArticleRow *>(rows_.at(index));
  } else {
    // Every row but the first draws the rule between it and the one above.
    row = new HelpArticleRow(bengali_, index > 0, card_);
    // The slug is read at the click, not captured here, so a reused row opens the article it shows
    // now.
    QObject::connect(row, &QAbstractButton::clicked, row, [this, row] { onOpen_(row->slug()); });
    card_->layout()->addWidget(row);
    rows_.append(row);
  }
  row->showArticle(articles_.at(index), brand_);
  // A reused row may have been hidden by setArticles when a shorter list was shown.
  row->show();
  made_ = index + 1;
  return row;
}

// With 5 rows made and 3 new articles, rows 0 to 2 are refilled, made_ ends at 3 and rows 3 and 4
// are hidden. made_ goes to 0 before the refill, because row() raises it again as it goes.
void HelpArticleList::setArticles(const QList<HelpArticle> &articles) {
  articles_ = articles;
  made_ = 0;
  if (filler_) {
    filler_->reset(int(articles_.size()), [this](int i) { return row(i); });
  } else {
    for (int i = 0; i < articles_.size(); ++i) row(i);
  }
  // The rows past what this list fills wait, hidden, for the next list or for the view to reach them.
  for (int i = made_; i < rows_.size(); ++i) rows_.at(i)->hide();
}

// The filler belongs to the scroll area, which outlives this list when the results are rebuilt.
HelpArticleList::~HelpArticleList() { delete filler_.data(); }

int HelpArticleList::madeRows() const { return made_; }

}  // namespace tavro
