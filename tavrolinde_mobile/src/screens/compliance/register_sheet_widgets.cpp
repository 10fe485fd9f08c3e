/*
 * Gives the compliance registers their shared look, from quantity and time texts to the detail
 * sheet and the scrolling body. A screen builds its content with the helpers here and hands it to
 * RegisterBody::showContent, which takes ownership and discards what stood there before. Row cards
 * paint their own text and call the setup's onOpen when clicked, which may lead to
 * openDetailSheet. Measuring and painting a card use the same fonts and paddings, so a change to
 * one has to keep the other in step.
 */
#include "tavrolinde_mobile/src/screens/compliance/register_sheet_widgets.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"
#include "tavrolinde_mobile/src/screens/compliance/register_sheet_widgets_p.h"

#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace register_sheet_detail {

QDateTime instantOf(qint64 epochMs) { return QDateTime::fromMSecsSinceEpoch(epochMs, QTimeZone::utc()); }

QLabel *sheetText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent, int weight) {
  QLabel *label = plainTextLabel(text, style, tone, parent, weight);
  // Long text has to wrap, because the detail sheet has no horizontal scroll bar.
  label->setWordWrap(true);
  return label;
}

}  // namespace register_sheet_detail

namespace rsd = register_sheet_detail;

QString registerQtyText(qint64 qty, const std::optional<QString> &uom, bool bengali) {
  // A blank unit counts as none: 12 with "  " gives the bare number, while 12 with " strip " goes
  // on as 12 and "strip".
  if (!uom || uom->trimmed().isEmpty()) return localizedInt(qty, bengali);
  return stockCountText(qty, uom->trimmed(), bengali);
}

QString registerDay(qint64 epochMs, const QWidget *context) {
  // Zero or a negative time counts as not set and gives a dash, not a day around 1970.
  if (epochMs <= 0) return QStringLiteral("—");
  return formatDhakaSkeletons(rsd::instantOf(epochMs), {QStringLiteral("yMMMd")}, context ? context->locale() : QLocale());
}

QString registerDayTime(qint64 epochMs, const QWidget *context) {
  if (epochMs <= 0) return QStringLiteral("—");
  return formatDhakaSkeletons(rsd::instantOf(epochMs), {QStringLiteral("yMMMd"), QStringLiteral("Hm")},
                              context ? context->locale() : QLocale());
}

QString orDash(const QString &text) { return text.isEmpty() ? QStringLiteral("—") : text; }

ColorToken Pill::subtleOf(ColorToken tone) {
  switch (tone) {
    case ColorToken::danger: return ColorToken::dangerSubtle;
    case ColorToken::warning: return ColorToken::warningSubtle;
    case ColorToken::success: return ColorToken::successSubtle;
    case ColorToken::info: return ColorToken::infoSubtle;
    default: break;
  }
  return ColorToken::surfaceSunken;
}

Pill::Pill(const QString &text, ColorToken tone, QWidget *parent) : TokenPill(parent), tone_(tone) {
  // The strong shade of the tone reads on its subtle shade in both themes.
  const auto strong = [](ColorToken t) {
    switch (t) {
      case ColorToken::danger: return ColorToken::dangerStrong;
      case ColorToken::warning: return ColorToken::warningStrong;
      case ColorToken::success: return ColorToken::successStrong;
      case ColorToken::info: return ColorToken::infoStrong;
      default: break;
    }
    // Other tones keep their own colour for the text: accent gives accent on surfaceSunken, while
    // danger gives dangerStrong on dangerSubtle.
    return t;
  };
  setLook(Look{QString(), strong(tone), subtleOf(tone)});
  setFont(kitFont(kitTextTheme().labelSmall, QFont::DemiBold));
  setText(text);
  // Maximum keeps a layout from stretching the pill beyond its size hint.
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

DetailSheet::DetailSheet(const QString &title, const QList<DetailRow> &rows, DraggableSheetController *scroll,
                         std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), rows_(rows) {
  setObjectName(QStringLiteral("compliance-detail-sheet"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  // The sheet that hosts it draws the drag handle.
  outer->setContentsMargins(0, 8, 0, 0);
  outer->setSpacing(0);
  auto *head = new QHBoxLayout;
  head->setContentsMargins(16, 8, 8, 8);
  QLabel *heading = rsd::sheetText(title, kitTextTheme().titleLarge, ColorToken::fg, this, QFont::DemiBold);
  heading->setObjectName(QStringLiteral("compliance-detail-title"));
  head->addWidget(heading, 1);
  auto *close = new QToolButton(this);
  close->setObjectName(QStringLiteral("compliance-detail-close"));
  close->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, this));
  close->setAutoRaise(true);
  close->setToolTip(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ")));
  connect(close, &QToolButton::clicked, this, [onClose = std::move(onClose)] {
    if (onClose) onClose();
  });
  // Top alignment keeps the cross beside the first line when a long title wraps.
  head->addWidget(close, 0, Qt::AlignTop);
  outer->addLayout(head);
  auto *divider = new TonePanel(ColorToken::border, std::nullopt, 0, this);
  divider->setFixedHeight(1);
  outer->addWidget(divider);

  auto *area = new QScrollArea(this);
  area->setObjectName(QStringLiteral("compliance-detail-scroll"));
  // The body follows the width of the area, which is what makes the values wrap; they grow
  // downwards and scroll, while the title and the cross stay in place above.
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *body = new QWidget(area);
  body->setObjectName(QStringLiteral("compliance-detail-body"));
  area->setStyleSheet(QStringLiteral("#compliance-detail-scroll, #compliance-detail-body { background: transparent; }"));
  area->viewport()->setAutoFillBackground(false);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  for (int i = 0; i < rows_.size(); ++i) {
    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    QLabel *label = rsd::sheetText(rows_[i].label, kitTextTheme().bodySmall, ColorToken::fgMuted, body, QFont::Medium);
    label->setObjectName(QStringLiteral("compliance-detail-label-%1").arg(i));
    label->setFixedWidth(110);
    QLabel *value = rsd::sheetText(rows_[i].value, kitTextTheme().bodyMedium, ColorToken::fg, body, QFont::Medium);
    value->setObjectName(QStringLiteral("compliance-detail-value-%1").arg(i));
    line->addWidget(label, 0, Qt::AlignTop);
    line->addWidget(value, 1, Qt::AlignTop);
    column->addLayout(line);
  }
  // Takes up spare height, so a few rows stay together at the top.
  column->addStretch(1);
  area->setWidget(body);
  outer->addWidget(area, 1);
  // Done once the area has its content; without a controller the sheet scrolls by itself.
  if (scroll) scroll->attach(area);
}

// Title and rows come by value because the coroutine goes on after the caller's arguments may have
// ended. The task finishes when the sheet has closed, and the sheet's result is dropped.
QCoro::Task<void> openDetailSheet(QWidget *context, QString title, QList<DetailRow> rows) {
  AdaptiveDraggableSheetOptions options;
  options.backgroundColor = ColorToken::surface;
  options.initialChildSize = 0.55;
  options.minChildSize = 0.35;
  options.maxChildSize = 0.8;
  // Named first: g++ 12 destroys a capturing lambda made inside a co_await expression twice.
  DraggableContentBuilder<bool> builder = [title, rows](ModalRoute<bool> &route, DraggableSheetController *scroll) -> QWidget * {
    return new DetailSheet(title, rows, scroll, [&route] { route.dismiss(); }, route.context());
  };
  QCoro::Task<std::optional<bool>> shown = showAdaptiveDraggableSheet<bool>(context, std::move(builder), options);
  co_await std::move(shown);
}

QWidget *registerErrorState(std::function<void()> retry, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  EmptyState::Setup setup;
  setup.icon = QStringLiteral("exclamation-triangle");
  setup.title = trEnBn(bn, QStringLiteral("Couldn't load compliance"), QStringLiteral("কমপ্লায়েন্স লোড করা যায়নি"));
  setup.message = trEnBn(bn, QStringLiteral("Check your connection or try again."),
                         QStringLiteral("ইন্টারনেট চেক করুন বা আবার চেষ্টা করুন।"));
  setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
  setup.action = std::move(retry);
  setup.tone = EmptyTone::danger;
  auto *state = new EmptyState(setup, parent);
  state->setObjectName(QStringLiteral("compliance-error"));
  // The button is optional in EmptyState, so it is checked before it gets its name.
  if (QWidget *button = state->actionButton()) button->setObjectName(QStringLiteral("compliance-retry"));
  return state;
}

// Imitates a list of register rows: two bars for the text lines and one of trailingWidth at the
// right, where a row has its pill.
QWidget *registerListLoadingShimmer(QWidget *parent, int trailingWidth) {
  auto *holder = new QWidget(parent);
  holder->setObjectName(QStringLiteral("compliance-loading"));
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(8);
  for (int i = 0; i < 6; ++i) {
    auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, holder);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    auto *bars = new QVBoxLayout;
    bars->setSpacing(8);
    bars->addWidget(new Skeleton(180, 14, 8, card));
    bars->addWidget(new Skeleton(120, 12, 8, card));
    row->addLayout(bars);
    row->addStretch(1);
    row->addWidget(new Skeleton(trailingWidth, 20, 8, card), 0, Qt::AlignVCenter);
    column->addWidget(card);
  }
  column->addStretch(1);
  return holder;
}

namespace register_sheet_detail {

struct RowFonts {
  QFont title = kitFont(kitTextTheme().bodyMedium, QFont::DemiBold);
  QFont small = kitFont(kitTextTheme().bodySmall);
};
const RowFonts &rowFonts() {
  // Built on the first call and then shared, so the many rows don't build fonts on each paint. A
  // static at file level would be built before the application object exists, which Qt doesn't
  // allow for QFont.
  static const RowFonts fonts;
  return fonts;
}
constexpr int kRowPadX = 16;
constexpr int kRowPadY = 12;
constexpr int kRowGap = 4;

}  // namespace register_sheet_detail

RegisterRowCard::RegisterRowCard(const RegisterRowSetup &setup, QWidget *parent)
    : QWidget(parent), title_(orDash(setup.drug)), facts_(setup.facts), pill_(setup.pill), onOpen_(setup.onOpen) {
  // A screen reader hears a button named by the entry, that opens it as a click does.
  announceAsButton(this, [this] {
    if (onOpen_) onOpen_();
  });
  setObjectName(setup.key);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  QStringList people;
  if (!setup.customer.isEmpty()) people.append(setup.customer);
  if (!setup.prescriber.isEmpty()) people.append(setup.prescriber);
  // Customer and prescriber together give "A • B", one alone stands without the dot, and with
  // neither the string is empty, which drops the third line from both the height and the painting.
  people_ = people.join(QStringLiteral(" • "));
  // The text is painted and not held in labels, so a screen reader gets it from here.
  setAccessibleName(QStringList{title_, facts_, people_}.join(QStringLiteral(", ")));
  // The card becomes the pill's owner, whatever parent it was made with.
  if (pill_) pill_->setParent(this);
}

QSize RegisterRowCard::sizeHint() const {
  const auto &fonts = rsd::rowFonts();
  // Has to add up the same lines that paintEvent draws. With a title line of 20 and small lines of
  // 16 it is 24 + 20 + 4 + 16 = 64, and 64 + 4 + 16 = 84 with people.
  int height = 2 * rsd::kRowPadY + QFontMetrics(fonts.title).height() + rsd::kRowGap + QFontMetrics(fonts.small).height();
  if (!people_.isEmpty()) height += rsd::kRowGap + QFontMetrics(fonts.small).height();
  return {320, height};
}

QSize RegisterRowCard::minimumSizeHint() const { return {160, sizeHint().height()}; }

void RegisterRowCard::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  if (!pill_) return;
  const QSize size = pill_->sizeHint();
  const int lineHeight = QFontMetrics(rsd::rowFonts().title).height();
  // No layout places the pill, so it is set at the right edge and centred on the title line. In a
  // card 320 wide, a pill of 60 by 24 beside a line of 20 gets x = 320 - 16 - 60 = 244 and y = 12
  // - 2 = 10.
  pill_->setGeometry(width() - rsd::kRowPadX - size.width(), rsd::kRowPadY + (lineHeight - size.height()) / 2, size.width(), size.height());
}

void RegisterRowCard::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  const auto &fonts = rsd::rowFonts();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colors.get(ColorToken::border), 1));
  painter.setBrush(colors.get(ColorToken::surface));
  // The half-pixel inset puts the one-pixel border on whole pixels, so it stays sharp and isn't
  // cut at the edge.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  // Just the title makes room for the pill: at 320 wide with a pill of 60 it gets 320 - 32 - 68 =
  // 220, while the lines below it use the full 288.
  const int textWidth = width() - 2 * rsd::kRowPadX - (pill_ ? pill_->sizeHint().width() + 8 : 0);
  int y = rsd::kRowPadY;
  // Cuts text that is too long with an ellipsis and moves y down past the line, so the order of
  // the calls is the order on the card.
  const auto line = [&](const QString &text, const QFont &font, ColorToken tone, int width) {
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(readableTextColor(colors, tone));
    painter.drawText(QRect(rsd::kRowPadX, y, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text, Qt::ElideRight, width));
    y += metrics.height() + rsd::kRowGap;
  };
  line(title_, fonts.title, ColorToken::fg, textWidth);
  line(facts_, fonts.small, ColorToken::fgMuted, width() - 2 * rsd::kRowPadX);
  if (!people_.isEmpty()) line(people_, fonts.small, ColorToken::fgSubtle, width() - 2 * rsd::kRowPadX);
}

void RegisterRowCard::mouseReleaseEvent(QMouseEvent *event) {
  QWidget::mouseReleaseEvent(event);
  // A release outside the card doesn't open it, so the user can still back out by dragging away.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen_) onOpen_();
}

QWidget *registerRowCard(const RegisterRowSetup &setup, QWidget *parent) { return new RegisterRowCard(setup, parent); }

RegisterBody::RegisterBody(const QString &key, std::function<void()> refresh, QWidget *parent)
    : QScrollArea(parent), refresh_(std::move(refresh)) {
  setObjectName(key);
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // F5 reaches keyPressEvent when the body, or a child that ignores the key, has the focus.
  setFocusPolicy(Qt::StrongFocus);
  // Shows the shimmer until the first value arrives.
  showContent(nullptr);
}

void RegisterBody::showContent(QWidget *content) {
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, this);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (!content) content = registerListLoadingShimmer(holder);
  content->setParent(holder);
  column->addWidget(content);
  column->addStretch(1);
  // Taken out first because setWidget would delete the old widget at once. deleteLater matters
  // when the call comes from inside the old content, such as a click on Retry, whose button must
  // last until its signal has returned. Pointers to earlier content are no longer valid after
  // that.
  QWidget *old = takeWidget();
  if (old) old->deleteLater();
  setWidget(holder);
}

QWidget *RegisterBody::emptyPanel(const QString &icon, const QString &title, const QString &message, EmptyTone tone) {
  auto *holder = new QWidget(this);
  holder->setObjectName(objectName() + QStringLiteral("-empty-holder"));
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 0, 16, 16);
  column->setSpacing(0);
  // Pushes the panel down by 12 percent of the window's height, 96 for a window of 800. The
  // multiplication comes first, as 12 / 100 in integers is 0. It is worked out once, so a later
  // resize doesn't move the panel.
  column->addSpacing(std::max(0, window()->height() * 12 / 100));
  EmptyState::Setup setup;
  setup.icon = icon;
  setup.title = title;
  setup.message = message;
  setup.tone = tone;
  auto *panel = new EmptyState(setup, holder);
  panel->setObjectName(QStringLiteral("compliance-empty"));
  column->addWidget(panel);
  return holder;
}

QWidget *RegisterBody::rowList(const QList<QWidget *> &rows, int bottomRoom) {
  auto *holder = new QWidget(this);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 16, 16, bottomRoom);
  column->setSpacing(8);
  for (QWidget *row : rows) {
    // Rows may come with another parent, such as the tab that made them; from here they are
    // destroyed with the holder.
    row->setParent(holder);
    column->addWidget(row);
  }
  return holder;
}

void RegisterBody::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    refresh();
    return;
  }
  // Other keys keep their usual scrolling.
  QScrollArea::keyPressEvent(event);
}

}  // namespace tavro
