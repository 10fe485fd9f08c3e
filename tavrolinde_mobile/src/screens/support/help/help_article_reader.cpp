#include "tavrolinde_mobile/src/screens/support/help/help_article_reader.h"

#include "tavrolinde_mobile/src/screens/support/help/help_categories.h"
#include "tavrolinde_mobile/src/screens/support/support_status.h"
#include "tavrolinde_mobile/src/state/support.h"
#include "tavrolinde_mobile/src/util/local_date_format.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

QList<HelpArticleBlock> parseHelpArticleMarkup(const QString &body) {
  // "\s" is any white space (Unicode), the digits ASCII only.
  static const QRegularExpression numbered(QRegularExpression::anchoredPattern(QStringLiteral("\\s*([0-9]+)[.)]\\s+(.*)")),
                                           QRegularExpression::UseUnicodePropertiesOption);
  static const QRegularExpression bullet(QRegularExpression::anchoredPattern(QStringLiteral("\\s*[-\u2022*]\\s+(.*)")),
                                         QRegularExpression::UseUnicodePropertiesOption);
  QList<HelpArticleBlock> blocks;
  QStringList paragraph;
  const auto flush = [&] {
    if (paragraph.isEmpty()) return;
    blocks.append({HelpArticleBlock::Kind::paragraph, QString(), paragraph.join(QLatin1Char(' '))});
    paragraph.clear();
  };
  QString text = body;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (const QString &raw : lines) {
    const QString line = trimText(raw);
    if (line.isEmpty()) {
      flush();
      continue;
    }
    if (const QRegularExpressionMatch step = numbered.match(line); step.hasMatch()) {
      flush();
      blocks.append({HelpArticleBlock::Kind::step, step.captured(1) + QLatin1Char('.'), step.captured(2)});
      continue;
    }
    if (const QRegularExpressionMatch point = bullet.match(line); point.hasMatch()) {
      flush();
      blocks.append({HelpArticleBlock::Kind::step, QStringLiteral("\u2022"), point.captured(1)});
      continue;
    }
    paragraph.append(line);
  }
  flush();
  return blocks;
}

QString helpArticleUpdatedText(qint64 updatedAtMs, bool bengali) {
  if (updatedAtMs < 1) return QString();
  // The calendar date in UTC, shown as that date whatever this machine's zone: noon of it on the local clock.
  const QDate day = QDateTime::fromMSecsSinceEpoch(updatedAtMs, QTimeZone::utc()).date();
  const QDateTime shown(day, QTime(12, 0));
  return trEnBn(bengali, QStringLiteral("Updated "), QStringLiteral("আপডেট ")) +
         formatLocalSkeletons(shown, {QStringLiteral("yMMMd")}, supportDateLocale(bengali));
}

namespace {

// The text goes in last: a selectable label lays its text out in a document of its own, again at each
// change of font or format, and an article of 2,000 lines made each of its labels lay out twice.
QLabel *helpSelectableText(const QString &text, const QFont &font, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setFont(font);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  bindTextColor(label, ColorToken::fg);
  label->setText(text);
  return label;
}

}  // namespace

HelpArticleContent::HelpArticleContent(const QString &body, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("help-article-content"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const QFont textFont = kitFont(kitTextTheme().bodyMedium);
  const QFont markerFont = kitFont(kitTextTheme().bodyMedium, 600);
  for (const HelpArticleBlock &block : parseHelpArticleMarkup(body)) {
    if (block.kind == HelpArticleBlock::Kind::paragraph) {
      QLabel *paragraph = helpSelectableText(block.text, textFont, this);
      paragraph->setObjectName(QStringLiteral("help-article-paragraph"));
      column->addWidget(paragraph);
      column->addSpacing(12);
      continue;
    }
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("help-article-step"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *marker = new QLabel(block.marker, row);
    marker->setObjectName(QStringLiteral("help-article-step-marker"));
    marker->setTextFormat(Qt::PlainText);
    marker->setFixedWidth(24);
    marker->setFont(markerFont);
    bindTextColor(marker, ColorToken::accent);
    layout->addWidget(marker, 0, Qt::AlignTop);
    QLabel *text = helpSelectableText(block.text, textFont, row);
    text->setObjectName(QStringLiteral("help-article-step-text"));
    layout->addWidget(text, 1);
    column->addWidget(row);
    column->addSpacing(6);
  }
}

HelpArticleReader::HelpArticleReader(ProviderContainer &container, QString slug, DraggableSheetController *scroll,
                                     std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)), scroll_(scroll), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("help-article-reader"));
  setAutoFillBackground(false);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(20, 16, 20, 16);
  column_->setSpacing(0);
  watch(this, container_, helpArticleProvider(slug_), [this](const AsyncValue<HelpArticleDetail> &value) {
    shown_ = value;
    show(value);
  });
  // The brand fills in the product's name in the title and the body.
  watch(this, container_, brandNameProvider, [this](const QString &) {
    if (shown_) show(*shown_);
  });
}

void HelpArticleReader::setBody(QWidget *body) {
  if (body_) body_->deleteLater();
  body_ = body;
  column_->addWidget(body_, 1);
}

void HelpArticleReader::show(const AsyncValue<HelpArticleDetail> &value) {
  const bool bn = isBengaliContext(parentWidget() ? parentWidget() : this);
  if (value.hasError() && !value.isLoading()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn, QStringLiteral("Couldn't load articles"), QStringLiteral("নিবন্ধ লোড করা যায়নি"));
    setup.message = trEnBn(bn, QStringLiteral("Check your connection and try again."), QStringLiteral("আপনার সংযোগ পরীক্ষা করে আবার চেষ্টা করুন।"));
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    ProviderContainer &container = container_;
    setup.action = [&container, slug = slug_] { container.invalidate(helpArticleProvider(slug)); };
    setup.tone = EmptyTone::danger;
    auto *empty = new EmptyState(setup, this);
    empty->setObjectName(QStringLiteral("help-article-error"));
    setBody(empty);
    return;
  }
  if (!value.hasValue()) {
    auto *loading = new QWidget(this);
    loading->setObjectName(QStringLiteral("help-article-loading"));
    auto *lines = new QVBoxLayout(loading);
    lines->setContentsMargins(0, 8, 0, 0);
    lines->setSpacing(10);
    lines->addWidget(new Skeleton(220, 22, 6, loading));
    lines->addSpacing(8);
    lines->addWidget(new Skeleton(std::nullopt, 14, 4, loading));
    lines->addWidget(new Skeleton(std::nullopt, 14, 4, loading));
    lines->addWidget(new Skeleton(180, 14, 4, loading));
    lines->addStretch(1);
    setBody(loading);
    return;
  }
  const HelpArticleDetail &article = value.value();
  const std::optional<QString> brand = container_.read(brandNameProvider);
  auto *body = new QWidget(this);
  body->setObjectName(QStringLiteral("help-article-body"));
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto *header = new QHBoxLayout;
  header->setSpacing(8);
  auto *icon = new QLabel(body);
  icon->setPixmap(themedPixmap(helpCategoryIcon(article.category), ColorToken::accent, 18, this));
  header->addWidget(icon);
  auto *category = new QLabel(helpCategoryLabel(bn, article.category), body);
  category->setObjectName(QStringLiteral("help-article-reader-category"));
  category->setFont(kitFont(kitTextTheme().labelLarge, 600));
  bindTextColor(category, ColorToken::fgMuted);
  header->addWidget(category, 1);
  auto *close = new QToolButton(body);
  close->setObjectName(QStringLiteral("help-article-close"));
  close->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fg, this));
  close->setToolTip(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")));
  close->setAccessibleName(close->toolTip());
  close->setAutoRaise(true);
  close->setCursor(Qt::PointingHandCursor);
  connect(close, &QToolButton::clicked, this, [this] {
    if (onClose_) onClose_();
  });
  header->addWidget(close);
  column->addLayout(header);

  auto *scroll = new QScrollArea(body);
  scroll->setObjectName(QStringLiteral("help-article-scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *page = new TonePanel(ColorToken::surface, std::nullopt, 0, scroll);
  auto *pageColumn = new QVBoxLayout(page);
  pageColumn->setContentsMargins(0, 4, 4, 8);
  pageColumn->setSpacing(6);
  auto *title = new QLabel(article.title(brand, bn), page);
  title->setObjectName(QStringLiteral("help-article-reader-title"));
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  title->setFont(kitFont(kitTextTheme().headlineSmall, 700));
  bindTextColor(title, ColorToken::fg);
  pageColumn->addWidget(title);
  if (const QString updated = helpArticleUpdatedText(article.updatedAtMs, bn); !updated.isEmpty()) {
    auto *line = new QLabel(updated, page);
    line->setObjectName(QStringLiteral("help-article-updated"));
    line->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(line, ColorToken::fgMuted);
    pageColumn->addWidget(line);
  }
  auto *divider = new TonePanel(ColorToken::borderSubtle, std::nullopt, 0, page);
  divider->setFixedHeight(1);
  pageColumn->addSpacing(4);
  pageColumn->addWidget(divider);
  pageColumn->addSpacing(8);
  pageColumn->addWidget(new HelpArticleContent(article.body(brand, bn), page));
  pageColumn->addStretch(1);
  scroll->setWidget(page);
  if (scroll_) scroll_->attach(scroll);
  column->addWidget(scroll, 1);
  setBody(body);
}

void openHelpArticle(QWidget *context, ProviderContainer &container, const QString &slug) {
  fireAndForget(
      [](QWidget *context, ProviderContainer *container, QString slug) -> QCoro::Task<void> {
        // A named builder: g++ 12 destroys a lambda temporary inside a co_await expression twice.
        DraggableContentBuilder<bool> builder = [container, slug](ModalRoute<bool> &route, DraggableSheetController *scroll) -> QWidget * {
          auto *reader = new HelpArticleReader(*container, slug, scroll, [&route] { route.dismiss(); }, route.context());
          reader->setMinimumHeight(route.isDialog() ? 420 : 0);
          return reader;
        };
        AdaptiveDraggableSheetOptions options;
        options.initialChildSize = 0.72;
        options.minChildSize = 0.4;
        options.maxChildSize = 0.95;
        options.desktopMaxWidth = 720;
        options.backgroundColor = ColorToken::surface;
        co_await showAdaptiveDraggableSheet<bool>(context, std::move(builder), options);
      }(context, &container, slug),
      QStringLiteral("help article reader"));
}

}  // namespace tavro
