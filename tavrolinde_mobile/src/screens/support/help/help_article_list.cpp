#include "tavrolinde_mobile/src/screens/support/help/help_article_list.h"

#include "tavrolinde_mobile/src/screens/support/help/help_categories.h"
#include "tavrolinde_mobile/src/widgets/lazy_row_filler.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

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
  const auto chip = [&](const QString &label, bool isSelected, std::optional<QString> value, const QString &keyValue) {
    auto *button = new FilterChip(label, isSelected, [onSelected, value] { onSelected(value); }, chips);
    button->setObjectName(keyValue);
    row->addWidget(button);
  };
  chip(trEnBn(bengali, QStringLiteral("All"), QStringLiteral("সব")), !selected, std::nullopt, QStringLiteral("help-category-all"));
  for (const QString &key : present_) {
    chip(helpCategoryLabel(bengali, key), selected == key, key, QStringLiteral("help-category-") + key);
  }
  row->addStretch(1);
  scroll->setWidget(chips);
  scroll->setFixedHeight(chips->sizeHint().height() + 10);
  outer->addWidget(scroll);
}

namespace {

// One article: the category tile, the title over the category and the tenant chip, a chevron.
class HelpArticleRow final : public QAbstractButton {
 public:
  HelpArticleRow(const HelpArticle &article, const std::optional<QString> &brand, bool bengali, QWidget *parent)
      : QAbstractButton(parent) {
    setObjectName(QStringLiteral("help-article-tile"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    const QString title = article.title(brand, bengali);
    setAccessibleName(title);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 12, 12);
    row->setSpacing(12);
    auto *tile = new TonePanel(ColorToken::accentSubtle, std::nullopt, 8, this);
    tile->setFixedSize(36, 36);
    auto *tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(tile);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(themedPixmap(helpCategoryIcon(article.category), ColorToken::accent, 18, this));
    tileLayout->addWidget(icon);
    row->addWidget(tile, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(4);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("help-article-title"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    titleLabel->setFont(kitFont(kitTextTheme().bodyLarge, 600));
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    bindTextColor(titleLabel, ColorToken::fg);
    lines->addWidget(titleLabel);
    auto *meta = new QHBoxLayout;
    meta->setSpacing(8);
    auto *category = new LineCappedLabel(1, ColorToken::fgMuted, this);
    category->setObjectName(QStringLiteral("help-article-category"));
    category->setFont(kitFont(kitTextTheme().bodySmall));
    category->setText(helpCategoryLabel(bengali, article.category));
    category->setAttribute(Qt::WA_TransparentForMouseEvents);
    meta->addWidget(category, 1);
    if (article.isTenantSourced()) {
      auto *chip = new TonePanel(ColorToken::accentSubtle, std::nullopt, 10, this);
      chip->setObjectName(QStringLiteral("help-article-tenant-chip"));
      auto *chipRow = new QHBoxLayout(chip);
      chipRow->setContentsMargins(8, 2, 8, 2);
      chipRow->setSpacing(4);
      auto *chipIcon = new QLabel(chip);
      chipIcon->setPixmap(themedPixmap(QStringLiteral("shop"), ColorToken::accent, 12, this));
      auto *chipText = new QLabel(trEnBn(bengali, QStringLiteral("From your store"), QStringLiteral("আপনার স্টোর থেকে")), chip);
      chipText->setFont(kitFont(kitTextTheme().labelSmall, 600));
      bindTextColor(chipText, ColorToken::accent);
      chipRow->addWidget(chipIcon);
      chipRow->addWidget(chipText);
      chip->setAttribute(Qt::WA_TransparentForMouseEvents);
      meta->addWidget(chip, 0);
    }
    lines->addLayout(meta);
    row->addLayout(lines, 1);
    auto *chevron = new QLabel(this);
    chevron->setPixmap(themedPixmap(QStringLiteral("chevron-right"), ColorToken::fgMuted, 16, this));
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    repaintOnThemeChange(this);
  }

  QSize sizeHint() const override { return layout()->sizeHint(); }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return layout()->heightForWidth(width); }

 protected:
  void paintEvent(QPaintEvent *) override {
    if (!underMouse() && !hasFocus()) return;
    QPainter painter(this);
    painter.fillRect(rect(), ViraroziColors::of(this).get(ColorToken::surfaceSunken));
  }
  void enterEvent(QEnterEvent *event) override {
    QAbstractButton::enterEvent(event);
    update();
  }
  void leaveEvent(QEvent *event) override {
    QAbstractButton::leaveEvent(event);
    update();
  }
};

}  // namespace

HelpArticleList::HelpArticleList(const QList<HelpArticle> &articles, const std::optional<QString> &brand, bool bengali,
                                 std::function<void(const QString &slug)> onOpen, QWidget *parent, QScrollArea *scroll)
    : QWidget(parent) {
  setObjectName(QStringLiteral("help-article-list"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(1, 1, 1, 1);
  column->setSpacing(0);
  outer->addWidget(card);
  const auto make = [this, articles, brand, bengali, onOpen, card, column](int i) -> QWidget * {
    if (i > 0) {
      auto *divider = new TonePanel(ColorToken::borderSubtle, std::nullopt, 0, card);
      divider->setFixedHeight(1);
      column->addWidget(divider);
    }
    auto *row = new HelpArticleRow(articles.at(i), brand, bengali, card);
    QObject::connect(row, &QAbstractButton::clicked, row, [onOpen, slug = articles.at(i).slug] { onOpen(slug); });
    column->addWidget(row);
    made_ = i + 1;
    return row;
  };
  if (scroll) {
    filler_ = new LazyRowFiller(scroll);
    filler_->reset(int(articles.size()), make);
  } else {
    for (int i = 0; i < articles.size(); ++i) make(i);
  }
}

// The filler belongs to the scroll area, which outlives this list when the results are rebuilt.
HelpArticleList::~HelpArticleList() { delete filler_.data(); }

int HelpArticleList::madeRows() const { return made_; }

}  // namespace tavro
