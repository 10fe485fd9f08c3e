/*
 * Turns an article's plain markup into a selectable text widget and shows it in a reader that
 * follows the article's loading state. The parser yields paragraphs and steps; the text widget
 * writes them into one text document at construction and from then on just lays it out, paints it
 * and moves a selection over it. Its layout width is shared state: measuring can leave the
 * document at another width, so painting, hit testing and keyboard selection first lay it out at
 * the widget's own. The reader watches the article and the brand name and swaps its whole body for
 * an error, a loading placeholder or the article. The last function opens that reader in an
 * adaptive sheet.
 */
#include "tavrolinde_mobile/src/screens/support/help/help_article_reader.h"
#include "tavrolinde_mobile/src/screens/support/help/help_article_reader_p.h"

#include "tavrolinde_mobile/src/screens/support/help/help_categories.h"
#include "tavrolinde_mobile/src/screens/support/support_status.h"
#include "tavrolinde_mobile/src/state/support.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextOption>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include <utility>

namespace tavro {

// Works line by line: neighbouring text lines join into one paragraph, and a blank line or a
// marker ends it. "Intro", "more", "2) Open", "- Tap" on four lines give the paragraph "Intro
// more", a step "2." with "Open" and a step with a bullet and "Tap". Numbers are kept as written,
// not counted anew.
QList<HelpArticleBlock> parseHelpArticleMarkup(const QString &body) {
  // "\s" is any white space (Unicode), the digits ASCII only.
  static const QRegularExpression numbered(QRegularExpression::anchoredPattern(QStringLiteral("\\s*([0-9]+)[.)]\\s+(.*)")),
                                           QRegularExpression::UseUnicodePropertiesOption);
  // White space is required after the marker, here as in the numbered pattern, so "-5 degrees" or
  // "1.5 kg" at the start of a line stays paragraph text.
  static const QRegularExpression bullet(QRegularExpression::anchoredPattern(QStringLiteral("\\s*[-\u2022*]\\s+(.*)")),
                                         QRegularExpression::UseUnicodePropertiesOption);
  QList<HelpArticleBlock> blocks;
  QStringList paragraph;
  // Closes the paragraph gathered so far. It does nothing when there is none, so several blank
  // lines in a row add no empty blocks.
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
      // Either closing sign becomes a full stop: "3)" and "3." both show as "3.".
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
  // The last paragraph has no blank line or marker after it to close it.
  flush();
  return blocks;
}

QString helpArticleUpdatedText(qint64 updatedAtMs, bool bengali) {
  // Zero or a negative time counts as no date; the reader leaves the line out when it gets an
  // empty string.
  if (updatedAtMs < 1) return QString();
  // The calendar date in UTC, shown as that date whatever this machine's zone: noon of it on the local clock.
  const QDate day = QDateTime::fromMSecsSinceEpoch(updatedAtMs, QTimeZone::utc()).date();
  const QDateTime shown(day, QTime(12, 0));
  return trEnBn(bengali, QStringLiteral("Updated "), QStringLiteral("আপডেট ")) +
         formatDhakaSkeletons(shown, {QStringLiteral("yMMMd")}, supportDateLocale(bengali));
}

// Writes the text once. Step markers are kept apart in markers_ and painted beside their blocks,
// so they are in neither the selection nor the copied text.
HelpArticleContent::HelpArticleContent(const QString &body, QWidget *parent)
    : QWidget(parent), document_(new QTextDocument(this)), markerFont_(kitFont(kitTextTheme().bodyMedium, 600)) {
  setObjectName(QStringLiteral("help-article-content"));
  const QFont textFont = kitFont(kitTextTheme().bodyMedium);
  // Setting the font can call changeEvent at once, which uses the document, so the document has to
  // exist before this body runs.
  setFont(textFont);
  bindTextColor(this, ColorToken::fg);
  // Selectable by mouse and keyboard, as a selectable label is, but one stop in the tab order.
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Without this flag the layouts around would not ask heightForWidth, and the wrapped text would
  // get the height of its size hint whatever its width.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  document_->setUndoRedoEnabled(false);
  document_->setDocumentMargin(0);
  document_->setDefaultFont(textFont);
  QTextOption option = document_->defaultTextOption();
  option.setWrapMode(QTextOption::WordWrap);
  document_->setDefaultTextOption(option);
  // Each block is followed by the gap that followed its label: 12 after a paragraph, 6 after a step, whose
  // text starts beyond the 24-pixel column of its marker.
  QTextCursor writer(document_);
  bool first = true;
  for (const HelpArticleBlock &block : parseHelpArticleMarkup(body)) {
    const bool step = block.kind == HelpArticleBlock::Kind::step;
    QTextBlockFormat format;
    format.setBottomMargin(step ? 6 : 12);
    if (step) format.setLeftMargin(kMarkerWidth);
    // A new document already holds one empty block. The first article block takes it over;
    // inserting one instead would leave a blank line at the top.
    if (first) {
      writer.setBlockFormat(format);
    } else {
      writer.insertBlock(format);
    }
    first = false;
    writer.insertText(block.text);
    // The block handle stays good because the document is not edited after this loop, and the
    // markers end up in document order, which paintEvent relies on.
    if (step) markers_.append({writer.block(), block.marker});
  }
  // Still true when the markup gave no blocks. The document has an empty block of one line's
  // height even then, so the flag, not the document, tells whether there is anything to show.
  empty_ = first;
  // Made after the writing, so it starts at the top of the text; an earlier cursor would have been
  // carried along by the insertions.
  cursor_ = QTextCursor(document_);
  // What a screen reader reads, and what the screen dump lists.
  setAccessibleName(plainText());
}

QString HelpArticleContent::plainText() const { return empty_ ? QString() : document_->toPlainText(); }

// Qt marks the break between blocks with U+2029 in a cursor's selected text; other programs expect
// a newline there.
QString HelpArticleContent::selectedText() const {
  QString text = cursor_.selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

// Setting the width lays the whole article out again, hence the check. Methods that depend on
// where lines break call this first, as heightForWidth may have left the document at a width that
// was merely asked about.
void HelpArticleContent::layOutAt(int width) const {
  if (document_->textWidth() != qreal(width)) document_->setTextWidth(width);
}

int HelpArticleContent::heightForWidth(int width) const {
  if (empty_) return 0;
  // The layouts around ask at a few widths in turn (with the scroll bar and without): each new one lays the
  // whole article out again, so the heights found are kept.
  for (const auto &[known, height] : heights_) {
    // An unfilled slot holds width 0, so without the second test a request for width 0 could be
    // answered from a slot that was never measured.
    if (known == width && known > 0) return height;
  }
  layOutAt(width);
  // Rounded up, so a height of 100.2 becomes 101 and the last line is not cut off.
  const int height = qCeil(document_->size().height());
  heights_[next_] = {width, height};
  // The slots are used in a ring: once all are filled, the oldest measurement is the next to be
  // overwritten.
  next_ = (next_ + 1) % int(heights_.size());
  return height;
}

// The document's width is -1 until it is first laid out. Until then the hint assumes 80 average
// characters, 560 pixels for a 7-pixel average.
QSize HelpArticleContent::sizeHint() const {
  // At the width it is laid out at, once it has one: another width would lay the whole article out again.
  const int width = document_->textWidth() > 0 ? qCeil(document_->textWidth()) : fontMetrics().averageCharWidth() * 80;
  return {width, heightForWidth(width)};
}

// Room for the marker column and about 8 characters, 24 + 8 * 7 = 80 pixels for a 7-pixel average,
// and one line of height. Empty content may shrink to no height.
QSize HelpArticleContent::minimumSizeHint() const {
  return {kMarkerWidth + fontMetrics().averageCharWidth() * 8, empty_ ? 0 : fontMetrics().height()};
}

// Accepting the override makes Qt deliver the key as an ordinary key press, which keyPressEvent
// then handles, and not as a shortcut.
bool HelpArticleContent::event(QEvent *event) {
  // Copy and Select All are the text's own while it has the focus, not a shortcut of the window's.
  if (event->type() == QEvent::ShortcutOverride) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

// Heights measured with the former font no longer hold, so the cache is emptied before the layouts
// are told to ask again. next_ may stay where it is, since every slot is free.
void HelpArticleContent::changeEvent(QEvent *event) {
  if (event->type() == QEvent::FontChange) {
    document_->setDefaultFont(font());
    heights_ = {};
    updateGeometry();
  }
  QWidget::changeEvent(event);
}

void HelpArticleContent::resizeEvent(QResizeEvent *event) {
  layOutAt(width());
  QWidget::resizeEvent(event);
}

// Draws the document with the selection as an overlay, then the step markers on top in the left
// margin of their blocks.
void HelpArticleContent::paintEvent(QPaintEvent *event) {
  if (empty_) return;
  layOutAt(width());
  QPainter painter(this);
  const QRect clip = event->rect();
  painter.setClipRect(clip);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette = palette();
  context.clip = clip;
  if (cursor_.hasSelection()) {
    QAbstractTextDocumentLayout::Selection selection;
    selection.cursor = cursor_;
    selection.format.setBackground(palette().brush(QPalette::Highlight));
    selection.format.setForeground(palette().brush(QPalette::HighlightedText));
    context.selections.append(selection);
  }
  QAbstractTextDocumentLayout *layout = document_->documentLayout();
  layout->draw(&painter, context);
  painter.setFont(markerFont_);
  painter.setPen(ViraroziColors::of(this).get(ColorToken::accent));
  const int markerHeight = QFontMetrics(markerFont_).height();
  for (const Marker &marker : markers_) {
    const qreal top = layout->blockBoundingRect(marker.block).top();
    // Markers are in document order, so the first one below the clip ends the loop, while those
    // above it are just skipped. With a clip from 300 to 400 and markers 18 high, one at 280 ends
    // at 298 and is skipped, and one at 410 stops the loop.
    if (top > clip.bottom()) break;
    if (top + markerHeight < clip.top()) continue;
    // Held to its column, as the marker's own fixed-width label was.
    const QRectF column(0, top, kMarkerWidth, markerHeight);
    // This replaces the clip set earlier, so the column is intersected with the exposed area to
    // keep the drawing inside both. A marker wider than 24 pixels is cut and does not run into the
    // text.
    painter.setClipRect(column.toAlignedRect().intersected(clip));
    painter.drawText(column, Qt::AlignLeft | Qt::AlignVCenter, marker.text);
  }
}

// Maps a point in the widget to the nearest text position. If the layout reports none, a point
// above the widget gives the start and any other the end. characterCount() includes the closing
// paragraph separator, so "abc" counts 4 and its last position is 3.
int HelpArticleContent::positionAt(const QPointF &point) const {
  layOutAt(width());
  const int position = document_->documentLayout()->hitTest(point, Qt::FuzzyHit);
  return position < 0 ? (point.y() < 0 ? 0 : document_->characterCount() - 1) : position;
}

// Changes to the selection after construction go through here, so the highlight on screen is
// repainted with each of them.
void HelpArticleContent::select(const QTextCursor &cursor) {
  cursor_ = cursor;
  update();
}

// Without a selection the clipboard keeps what it has. The Selection mode is the separate mouse
// selection of platforms such as X11, and is skipped where the platform has none.
void HelpArticleContent::copySelection(QClipboard::Mode mode) const {
  if (!cursor_.hasSelection()) return;
  if (mode == QClipboard::Selection && !QGuiApplication::clipboard()->supportsSelection()) return;
  QGuiApplication::clipboard()->setText(selectedText(), mode);
}

void HelpArticleContent::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton || empty_) {
    QWidget::mousePressEvent(event);
    return;
  }
  QTextCursor cursor = cursor_;
  // With Shift the anchor stays, so the click extends the selection from where it began; a plain
  // click moves the anchor too and thereby clears it.
  cursor.setPosition(positionAt(event->position()),
                     event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
  select(cursor);
  dragging_ = true;
  event->accept();
}

// A move counts just when the press was taken here and the left button is still down; the anchor
// from that press stays put while the position follows the pointer.
void HelpArticleContent::mouseMoveEvent(QMouseEvent *event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  QTextCursor cursor = cursor_;
  cursor.setPosition(positionAt(event->position()), QTextCursor::KeepAnchor);
  select(cursor);
  event->accept();
}

void HelpArticleContent::mouseReleaseEvent(QMouseEvent *event) {
  if (!dragging_ || event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  dragging_ = false;
  // Offers the dragged text for middle-click pasting. After a plain click there is no selection,
  // and nothing is copied.
  copySelection(QClipboard::Selection);
  event->accept();
}

// Selects the word under the pointer. dragging_ is left off, so moving on with the button still
// held does not stretch the selection, and the release that follows goes to the base class.
void HelpArticleContent::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton || empty_) {
    QWidget::mouseDoubleClickEvent(event);
    return;
  }
  QTextCursor cursor(document_);
  cursor.setPosition(positionAt(event->position()));
  cursor.select(QTextCursor::WordUnderCursor);
  select(cursor);
  copySelection(QClipboard::Selection);
  event->accept();
}

// Handles copy, select all and the selection-extending keys, and passes the rest up to the parent.
// Copy is consumed even with nothing selected, so it does not reach the widgets around.
void HelpArticleContent::keyPressEvent(QKeyEvent *event) {
  if (event->matches(QKeySequence::Copy)) {
    copySelection(QClipboard::Clipboard);
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::SelectAll) && !empty_) {
    QTextCursor cursor(document_);
    cursor.select(QTextCursor::Document);
    select(cursor);
    event->accept();
    return;
  }
  // Pairs each standard selection key with the cursor move it stands for, so the platform's own
  // key bindings apply. The plain arrow keys are absent on purpose of the scrolling around this
  // widget.
  static constexpr std::pair<QKeySequence::StandardKey, QTextCursor::MoveOperation> kMoves[] = {
      {QKeySequence::SelectNextChar, QTextCursor::NextCharacter},
      {QKeySequence::SelectPreviousChar, QTextCursor::PreviousCharacter},
      {QKeySequence::SelectNextWord, QTextCursor::NextWord},
      {QKeySequence::SelectPreviousWord, QTextCursor::PreviousWord},
      {QKeySequence::SelectNextLine, QTextCursor::Down},
      {QKeySequence::SelectPreviousLine, QTextCursor::Up},
      {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine},
      {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine},
      {QKeySequence::SelectStartOfBlock, QTextCursor::StartOfBlock},
      {QKeySequence::SelectEndOfBlock, QTextCursor::EndOfBlock},
      {QKeySequence::SelectStartOfDocument, QTextCursor::Start},
      {QKeySequence::SelectEndOfDocument, QTextCursor::End},
  };
  for (const auto &[key, move] : kMoves) {
    if (!event->matches(key) || empty_) continue;
    // Up, Down and the line moves depend on where lines wrap, so the document must be at the width
    // shown on screen.
    layOutAt(width());
    QTextCursor cursor = cursor_;
    cursor.movePosition(move, QTextCursor::KeepAnchor);
    select(cursor);
    event->accept();
    return;
  }
  // Anything else (the arrows and pages that scroll the article, Escape) is the reader's.
  QWidget::keyPressEvent(event);
}

void HelpArticleContent::focusOutEvent(QFocusEvent *event) {
  // A selection lasts while the text has the focus, as a selectable label's does; its own menu keeps it.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason && cursor_.hasSelection()) {
    QTextCursor cursor = cursor_;
    // Drops the highlight but keeps the position, so a later Shift and arrow key extends from
    // there.
    cursor.clearSelection();
    select(cursor);
  }
  QWidget::focusOutEvent(event);
}

void HelpArticleContent::contextMenuEvent(QContextMenuEvent *event) {
  if (empty_) return;
  const bool bn = isBengaliContext(this);
  QMenu menu(this);
  QAction *copy = menu.addAction(trEnBn(bn, QStringLiteral("Copy"), QStringLiteral("কপি")));
  copy->setEnabled(cursor_.hasSelection());
  QAction *all = menu.addAction(trEnBn(bn, QStringLiteral("Select all"), QStringLiteral("সব বেছে নিন")));
  // Blocks until the menu closes. Dismissing it gives null, which matches neither action. The
  // selection survives meanwhile, since focusOutEvent ignores focus lost to a popup.
  QAction *chosen = menu.exec(event->globalPos());
  if (chosen == copy) {
    copySelection(QClipboard::Clipboard);
  } else if (chosen == all) {
    QTextCursor cursor(document_);
    cursor.select(QTextCursor::Document);
    select(cursor);
  }
}

// Two watches drive the display. The latest article state is kept in shown_, so a change of brand
// can build the body again without loading; a brand that arrives before any article state is
// ignored.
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

// Puts a body, already a child of this reader, in place of the current one, so the column holds
// one body at a time.
void HelpArticleReader::setBody(QWidget *body) {
  // The body it replaces leaves the column now: deleted later, it stood above the article until the loop
  // came round (the loading bars over the loaded article).
  if (body_) {
    body_->hide();
    column_->removeWidget(body_);
    // Deferred, so that a widget in the old body that is still handling an event can finish before
    // it goes.
    body_->deleteLater();
  }
  body_ = body;
  column_->addWidget(body_, 1);
}

// Builds a fresh body for the state. An error shows just when no load is running; during a reload
// after an error, a value still held is shown, and without one the placeholder is. An error with
// no load running takes precedence over a value still held.
void HelpArticleReader::show(const AsyncValue<HelpArticleDetail> &value) {
  const bool bn = isBengaliContext(parentWidget() ? parentWidget() : this);
  if (value.hasError() && !value.isLoading()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn, QStringLiteral("Couldn't load articles"), QStringLiteral("নিবন্ধ লোড করা যায়নি"));
    setup.message = trEnBn(bn, QStringLiteral("Check your connection and try again."), QStringLiteral("আপনার সংযোগ পরীক্ষা করে আবার চেষ্টা করুন।"));
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    ProviderContainer &container = container_;
    // Captures the container and a copy of the slug, not this reader, so the action depends just
    // on the container staying alive.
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
  // A plain read is enough, because the watch in the constructor calls show again when the brand
  // changes.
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
    // The close callback may be empty, in which case the button does nothing.
    if (onClose_) onClose_();
  });
  header->addWidget(close);
  column->addLayout(header);

  auto *scroll = new QScrollArea(body);
  scroll->setObjectName(QStringLiteral("help-article-scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  // The page takes the viewport's width, so title and text wrap to it; with the horizontal bar
  // off, wider content could not be reached by one.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *page = new TonePanel(ColorToken::surface, std::nullopt, 0, scroll);
  auto *pageColumn = new QVBoxLayout(page);
  pageColumn->setContentsMargins(0, 4, 4, 8);
  pageColumn->setSpacing(6);
  auto *title = new QLabel(article.title(brand, bn), page);
  title->setObjectName(QStringLiteral("help-article-reader-title"));
  // Shows the title as it is written. By default a label guesses the format, and a title with tags
  // in it could be taken for rich text.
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
  // Each rebuild makes a new scroll area, so the sheet's controller has to be attached again each
  // time. Without a controller the article simply scrolls on its own.
  if (scroll_) scroll_->attach(scroll);
  column->addWidget(scroll, 1);
  setBody(body);
}

// Starts the sheet and returns without waiting for it to close. The coroutine lambda captures
// nothing: its parameters are copied into the coroutine's frame, while captures would go with the
// temporary lambda at the first suspension. Context and container are passed as bare pointers, so
// both must outlive the call's work.
void openHelpArticle(QWidget *context, ProviderContainer &container, const QString &slug) {
  fireAndForget(
      [](QWidget *context, ProviderContainer *container, QString slug) -> QCoro::Task<void> {
        // A named builder: g++ 12 destroys a lambda temporary inside a co_await expression twice.
        DraggableContentBuilder<bool> builder = [container, slug](ModalRoute<bool> &route, DraggableSheetController *scroll) -> QWidget * {
          auto *reader = new HelpArticleReader(*container, slug, scroll, [&route] { route.dismiss(); }, route.context());
          // A dialog gets a floor of 420 pixels; in a sheet the reader sets no minimum, so it can
          // shrink with the sheet.
          reader->setMinimumHeight(route.isDialog() ? 420 : 0);
          return reader;
        };
        AdaptiveDraggableSheetOptions options;
        options.initialChildSize = 0.72;
        options.minChildSize = 0.4;
        options.maxChildSize = 0.95;
        options.desktopMaxWidth = 720;
        options.backgroundColor = ColorToken::surface;
        // The builder is moved in and the options are a local of this coroutine, whose frame keeps
        // them alive while the sheet is open.
        co_await showAdaptiveDraggableSheet<bool>(context, std::move(builder), options);
      }(context, &container, slug),
      QStringLiteral("help article reader"));
}

}  // namespace tavro
