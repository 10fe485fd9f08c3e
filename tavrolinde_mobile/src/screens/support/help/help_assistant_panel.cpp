/*
 * Builds the help assistant's chat panel: suggested questions, a scrolling thread of bubbles, a
 * question field with its Ask button, and a line about the quota. The panel holds no conversation
 * of its own. Presses go out through the callbacks, and the owner hands back turns, quota and send
 * permission through the setters. Each new conversation rebuilds the thread's content and refits
 * its height, after which scrollToEnd can bring the end into view. The busy flag and the send
 * permission together decide whether a question can go out, by button or by Enter.
 */
#include "tavrolinde_mobile/src/screens/support/help/help_assistant_panel.h"
#include "tavrolinde_mobile/src/screens/support/help/help_assistant_panel_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/util/platform_brand.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/ascii_digits.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/lines_text_edit.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace tavro {

namespace {

// Shared by the bubble rows and the text inside them: each caller of assistantText subtracts its
// own margins from this, so changing a bubble's margins means changing that subtraction too.
constexpr int kBubbleMaxWidth = 320;

// `room` is the most the text may take in its bubble; a short text keeps to one line.
QLabel *assistantText(const QString &text, ColorToken color, QWidget *parent, int room) {
  QLabel *label = plainTextLabel(text, kitTextTheme().bodyMedium, color, parent);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  keepWrappedTextWidth(label, room);
  return label;
}

// A bubble row: the bubble at one side, at most 320 wide.
QWidget *bubbleRow(QWidget *bubble, bool right, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // The cap sits on the bubble and not the row, so the row still spans the thread and the stretch
  // on the other side pushes the bubble to its edge.
  bubble->setMaximumWidth(kBubbleMaxWidth);
  if (right) layout->addStretch(1);
  layout->addWidget(bubble, 0);
  if (!right) layout->addStretch(1);
  return row;
}

}  // namespace

// Both figures are needed for the exact count: 3 remaining of 20 gives "3 of 20 questions left".
// The Bengali sentence names the limit first, so the two numbers swap places.
QString helpQuotaText(std::optional<qint64> remaining, std::optional<qint64> limit, bool bengali) {
  if (remaining && limit) {
    // The figures stay ASCII in both languages.
    return bengali ? QString::number(*limit) + QStringLiteral("টির মধ্যে ") + QString::number(*remaining) + QStringLiteral("টি প্রশ্ন বাকি")
                   : QString::number(*remaining) + QStringLiteral(" of ") + QString::number(*limit) + QStringLiteral(" questions left");
  }
  // With either figure missing, the general allowance is stated instead of a half-known count.
  return trEnBn(bengali, QStringLiteral("Up to 20 questions every 5 min"), QStringLiteral("প্রতি 5 মিনিটে সর্বোচ্চ 20টি প্রশ্ন"));
}

// The position in this list is what ties a chip to its question: the panel makes one chip per
// entry and looks the text up again by index, so both languages must keep the same order and
// count.
QStringList helpSuggestions(bool bengali) {
  return {trEnBn(bengali, QStringLiteral("How do I add a product?"), QStringLiteral("কীভাবে একটি পণ্য যোগ করব?")),
          trEnBn(bengali, QStringLiteral("How do I process a refund?"), QStringLiteral("কীভাবে একটি রিফান্ড প্রক্রিয়া করব?")),
          trEnBn(bengali, QStringLiteral("How do I sync offline sales?"), QStringLiteral("কীভাবে অফলাইন বিক্রয় সিঙ্ক করব?")),
          trEnBn(bengali, QStringLiteral("How do I invite staff?"), QStringLiteral("কীভাবে কর্মী আমন্ত্রণ জানাব?"))};
}

// A triangle wave over one cycle, shifted by a third for each dot so that they pulse in turn. At t
// = 0, dot 0 has x = -1 and gets 0.3, while dot 1 has x = -1/3 and gets 2/3 * 0.7 + 0.3, about
// 0.77. Dot 0 peaks at 1.0 when t = 0.5.
qreal HelpTypingBubble::dotOpacity(qreal t, int index) {
  const qreal phase = index / 3.0;
  const qreal shifted = std::fmod(t + phase, 1.0);
  const qreal x = shifted * 2 - 1;
  return std::clamp((1 - std::abs(x)) * 0.7 + 0.3, 0.3, 1.0);
}

HelpTypingBubble::HelpTypingBubble(bool bengali, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ai-typing"));
  const QString text = trEnBn(bengali, QStringLiteral("Assistant is typing…"), QStringLiteral("সহকারী লিখছে…"));
  setAccessibleName(text);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);
  // With reduced motion the bubble says in words what the dots would show, and no animation is
  // created; paintEvent relies on that to skip the dots.
  if (Motion::reduced()) {
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("ai-typing-text"));
    label->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(label, ColorToken::fgMuted);
    layout->addWidget(label);
  } else {
    dots_ = new QWidget(this);
    // Three dots of 7 and two gaps of 4 make 29 across. This empty widget just reserves the room
    // in the layout; the bubble itself paints the dots there, so paintEvent must use the same
    // sizes.
    dots_->setFixedSize(7 * 3 + 4 * 2, 10);
    dots_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(dots_);
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(kCycleMs);
    // A loop count of -1 runs until the animation is destroyed, which happens with the bubble, its
    // parent.
    animation_->setLoopCount(-1);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    animation_->start();
  }
  repaintOnThemeChange(this);
}

void HelpTypingBubble::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  painter.setPen(QPen(colors.get(ColorToken::border), 1));
  painter.setBrush(colors.get(ColorToken::surface));
  // The half-pixel inset keeps the 1-wide border wholly inside the widget; on the bare rectangle
  // its outer half would be cut off.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  if (!animation_ || !dots_) return;
  const qreal t = animation_->currentValue().toReal();
  const QPoint origin = dots_->geometry().topLeft();
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < 3; ++i) {
    QColor dot = colors.get(ColorToken::fgMuted);
    // The pulse multiplies the colour's own alpha, so a theme colour that is already translucent
    // stays in proportion.
    dot.setAlphaF(dot.alphaF() * dotOpacity(t, i));
    painter.setBrush(dot);
    // The step of 11 is a dot of 7 plus a gap of 4, so the last dot ends at 2 * 11 + 7 = 29, the
    // holder's width. The 1.5 centres a dot of 7 in the height of 10.
    painter.drawEllipse(QRectF(origin.x() + i * 11, origin.y() + 1.5, 7, 7));
  }
}

// Creates the widgets without their wording, which the tell lambda fills in at the end, so that a
// language switch can run the same code again. The closing setQuota and setSendEnabled calls touch
// the quota and send widgets and so must come after these are built.
HelpAssistantPanel::HelpAssistantPanel(Callbacks callbacks, bool bengali, QWidget *parent)
    : QWidget(parent), callbacks_(std::move(callbacks)), bn_(bengali) {
  setObjectName(QStringLiteral("ai-panel"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *card = new TonePanel(ColorToken::surfaceSunken, ColorToken::border, 14, this);
  outer->addWidget(card);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 14, 14, 12);
  column->setSpacing(10);

  auto *heading = new QHBoxLayout;
  heading->setSpacing(8);
  auto *sparkle = new QLabel(card);
  sparkle->setPixmap(themedPixmap(QStringLiteral("stars"), ColorToken::accent, 18, this));
  heading->addWidget(sparkle);
  auto *title = new QLabel(card);
  title->setObjectName(QStringLiteral("ai-title"));
  title->setFont(kitFont(kitTextTheme().titleMedium, 600));
  bindTextColor(title, ColorToken::fg);
  heading->addWidget(title, 1);
  column->addLayout(heading);

  suggestions_ = new QWidget(card);
  suggestions_->setObjectName(QStringLiteral("ai-suggestions"));
  auto *suggestionColumn = new QVBoxLayout(suggestions_);
  suggestionColumn->setContentsMargins(0, 0, 0, 0);
  suggestionColumn->setSpacing(6);
  auto *tryLabel = new QLabel(suggestions_);
  tryLabel->setFont(kitFont(kitTextTheme().labelMedium, 600));
  bindTextColor(tryLabel, ColorToken::fgMuted);
  suggestionColumn->addWidget(tryLabel);
  auto *chipHolder = new QWidget(suggestions_);
  auto *flow = new FlowLayout(8, 8, chipHolder);
  QList<FilterChip *> chips;
  for (int i = 0; i < helpSuggestions(bn_).size(); ++i) {
    // The question asked is the one the chip shows, in the language in force when it is pressed.
    auto *chip = new FilterChip(QString(), false, [this, i] {
      // Callbacks may be left unset, so each one is tested before it is called, here and in the
      // other handlers.
      if (callbacks_.askText) callbacks_.askText(helpSuggestions(bn_).at(i));
    }, chipHolder);
    chip->setObjectName(QStringLiteral("ai-suggestion-") + QString::number(i));
    flow->addWidget(chip);
    chips.append(chip);
  }
  suggestionColumn->addWidget(chipHolder);
  column->addWidget(suggestions_);

  thread_ = new QScrollArea(card);
  thread_->setObjectName(QStringLiteral("ai-thread"));
  thread_->setFrameShape(QFrame::NoFrame);
  thread_->setWidgetResizable(true);
  thread_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Hidden until setConversation has a turn or a pending answer to show; until then the
  // suggestions take its place.
  thread_->setVisible(false);
  column->addWidget(thread_);

  auto *inputRow = new QHBoxLayout;
  inputRow->setSpacing(8);
  // One to three lines high beside the 48-high Ask button, then the field scrolls.
  input_ = new LinesTextEdit(1, 3, card, 48);
  input_->setObjectName(QStringLiteral("ai-input"));
  input_->setFont(kitFont(kitTextTheme().bodyMedium));
  // Tab moves on to the Ask button instead of typing a tab character, so the keyboard can leave
  // the field.
  input_->setTabChangesFocus(true);
  // The panel has to see Enter before the editor does, or the editor would insert a line break;
  // eventFilter handles it.
  input_->installEventFilter(this);
  inputRow->addWidget(input_, 1, Qt::AlignBottom);
  send_ = new QPushButton(card);
  send_->setObjectName(QStringLiteral("ai-send"));
  send_->setProperty("variant", QStringLiteral("filled"));
  send_->setFixedHeight(48);
  send_->setMinimumWidth(72);
  send_->setCursor(Qt::PointingHandCursor);
  // The button's own text stays empty: a label and a spinner share its inside, and setSendEnabled
  // shows one or the other.
  auto *sendRow = new QHBoxLayout(send_);
  sendRow->setContentsMargins(12, 0, 12, 0);
  sendLabel_ = new QLabel(send_);
  sendLabel_->setAlignment(Qt::AlignCenter);
  sendLabel_->setFont(kitFont(kitTextTheme().labelLarge, 600));
  // Without this the label would take the mouse events that fall on the word, away from the button
  // beneath.
  sendLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  bindTextColor(sendLabel_, ColorToken::accentFg);
  sendSpinner_ = new ButtonSpinner(18, std::nullopt, send_);
  sendSpinner_->setVisible(false);
  sendRow->addWidget(sendLabel_, 1);
  sendRow->addWidget(sendSpinner_, 0, Qt::AlignCenter);
  connect(send_, &QPushButton::clicked, this, [this] {
    if (canSend_ && !busy_ && callbacks_.send) callbacks_.send();
  });
  inputRow->addWidget(send_, 0, Qt::AlignBottom);
  column->addLayout(inputRow);

  quota_ = new QWidget(card);
  quota_->setObjectName(QStringLiteral("ai-quota"));
  auto *quotaRow = new QHBoxLayout(quota_);
  quotaRow->setContentsMargins(8, 3, 8, 3);
  quotaRow->setSpacing(6);
  quotaIcon_ = new QLabel(quota_);
  quotaRow->addWidget(quotaIcon_);
  quotaText_ = new QLabel(quota_);
  quotaText_->setObjectName(QStringLiteral("ai-quota-text"));
  keepAsciiDigits(quotaText_);
  quotaText_->setFont(kitFont(kitTextTheme().labelSmall));
  // The ignored width hint lets the line shrink below its text, so a long quota sentence cannot
  // force the whole panel wider. The tooltip set in setQuota carries the full text.
  quotaText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  quotaRow->addWidget(quotaText_, 1);
  column->addWidget(quota_);

  // Sets every text that belongs to the panel itself, reading bn_ afresh on each run. Text added
  // to the panel later needs a line here, or it will keep its old language after a switch.
  const auto tell = [this, title, tryLabel, chips] {
    title->setText(trEnBn(bn_, QStringLiteral("Ask the assistant"), QStringLiteral("সহকারীকে জিজ্ঞাসা করুন")));
    tryLabel->setText(trEnBn(bn_, QStringLiteral("Try asking"), QStringLiteral("জিজ্ঞাসা করে দেখুন")));
    const QStringList questions = helpSuggestions(bn_);
    for (qsizetype i = 0; i < chips.size(); ++i) chips.at(i)->setText(questions.at(i));
    input_->setPlaceholderText(trEnBn(bn_, QStringLiteral("Type a question…"), QStringLiteral("একটি প্রশ্ন লিখুন…")));
    sendLabel_->setText(trEnBn(bn_, QStringLiteral("Ask"), QStringLiteral("জিজ্ঞাসা")));
    send_->setAccessibleName(sendLabel_->text());
    // Wide enough for the word in either language beside its margins (the Bengali one is the wider).
    send_->setMinimumWidth(std::max(72, sendLabel_->sizeHint().width() + 24));
  };
  tell();
  // A language switched while the panel shows: its own texts turn to it with the question as typed; the page
  // that holds the conversation and the quota tells them again (after this, as a parent hears it last).
  watchLocale(this, [this, tell] {
    // Must come before tell, which reads bn_ for each text.
    bn_ = isBengaliContext(this);
    tell();
  });

  // Until the owner reports figures, the line shows the general allowance.
  setQuota(std::nullopt, std::nullopt);
  // Asking starts disabled; the owner enables it through setSendEnabled.
  setSendEnabled(false);
}

bool HelpAssistantPanel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == input_ && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    // Covers both the main Enter key and the one on the number pad. Just Shift is tested, so Enter
    // with Ctrl, for instance, sends as well.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
      // Enter sends; Shift+Enter starts a new line.
      if (canSend_ && !busy_ && callbacks_.send) callbacks_.send();
      // The key is consumed even when nothing was sent, so pressing Enter while an answer is
      // pending does not put a line break in the field.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Remembers the owner's wish separately from the busy state. While busy, a true value is stored
// but the button stays disabled, and setConversation calls this again with the stored value once
// busy_ changes.
void HelpAssistantPanel::setSendEnabled(bool canSend) {
  canSend_ = canSend;
  send_->setEnabled(canSend_ && !busy_);
  sendLabel_->setVisible(!busy_);
  sendSpinner_->setVisible(busy_);
}

void HelpAssistantPanel::setQuota(std::optional<qint64> remaining, std::optional<qint64> limit) {
  // The warning look needs both figures: 0 of 20 is spent, whereas an unknown remaining count is
  // not treated as zero.
  const bool spent = remaining && limit && *remaining <= 0;
  const QString text = helpQuotaText(remaining, limit, bn_);
  quotaText_->setText(text);
  quotaText_->setToolTip(text);
  quota_->setProperty("warning", spent);
  quotaIcon_->setPixmap(themedPixmap(spent ? QStringLiteral("stopwatch") : QStringLiteral("lightning-charge"),
                                     spent ? ColorToken::warningStrong : ColorToken::fgMuted, 13, this));
  bindTextColor(quotaText_, spent ? ColorToken::warningStrong : ColorToken::fgMuted);
  // The lambda holds its own copy of spent, so the style it returns does not depend on this call's
  // locals.
  bindStyleSheet(quota_, [spent](const ViraroziColors &colors) {
    return spent ? QStringLiteral("#ai-quota { background: %1; border-radius: 8px; }").arg(cssColor(colors, ColorToken::warningSubtle))
                 : QStringLiteral("#ai-quota { background: transparent; }");
  });
}

// The height must be at least 40, because fitThread clamps between 40 and this value and
// std::clamp requires its lower bound not to exceed the upper.
void HelpAssistantPanel::setThreadMaxHeight(int height) {
  threadMaxHeight_ = height;
  fitThread();
}

// Builds one answer from top to bottom: the text with its copy button, the sources, a note for a
// fallback reply, and the offer of a ticket. An error replaces the answer's text, but the later
// parts depend on the reply alone.
QWidget *HelpAssistantPanel::assistantBubble(const HelpChatTurn &turn, bool latest, const std::optional<QString> &brand,
                                             QWidget *parent) {
  auto *bubble = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  bubble->setObjectName(QStringLiteral("ai-bubble"));
  auto *column = new QVBoxLayout(bubble);
  column->setContentsMargins(12, 10, 6, 10);
  column->setSpacing(6);
  const bool isError = turn.error.has_value();
  // An error is shown as it came, while an answer has the platform brand filled in first. A turn
  // with neither yields an empty text.
  const QString shown = isError ? *turn.error : interpolatePlatformBrand(turn.reply ? turn.reply->answer : QString(), brand);
  bubble->setAccessibleName(trEnBn(bn_, QStringLiteral("Assistant"), QStringLiteral("সহকারী")) + QStringLiteral(": ") + shown);
  auto *textRow = new QHBoxLayout;
  textRow->setSpacing(4);
  // The bubble's margins, the gap and the copy button take 70 of its widest.
  QLabel *text = assistantText(shown, isError ? ColorToken::danger : ColorToken::fg, bubble, kBubbleMaxWidth - 70);
  // The newest answer gets its own object name, so that it can be found apart from the earlier
  // ones.
  text->setObjectName(latest ? QStringLiteral("ai-answer") : QStringLiteral("ai-earlier-answer"));
  textRow->addWidget(text, 1);
  // There is nothing useful to copy from an error or an empty answer, so neither gets the button.
  if (!isError && !shown.isEmpty()) {
    auto *copy = new QToolButton(bubble);
    copy->setObjectName(QStringLiteral("ai-copy"));
    copy->setIcon(themedIcon(QStringLiteral("clipboard"), ColorToken::fgMuted, this));
    copy->setToolTip(trEnBn(bn_, QStringLiteral("Copy answer"), QStringLiteral("উত্তর কপি করুন")));
    copy->setAccessibleName(copy->toolTip());
    copy->setAutoRaise(true);
    copy->setFixedSize(48, 48);
    copy->setCursor(Qt::PointingHandCursor);
    const bool bn = bn_;
    // The handler captures the shown text and the language by value and has the button as its
    // context, so it needs nothing from the panel and ends with the button when the thread is
    // rebuilt.
    connect(copy, &QToolButton::clicked, copy, [copy, shown, bn] {
      QGuiApplication::clipboard()->setText(shown);
      settingsSnack(copy, trEnBn(bn, QStringLiteral("Answer copied"), QStringLiteral("উত্তর কপি করা হয়েছে")));
    });
    textRow->addWidget(copy, 0, Qt::AlignTop);
  }
  column->addLayout(textRow);
  // The rest reads the reply, so a turn without one, such as a plain failure, is finished here.
  if (!turn.reply) return bubble;
  const AssistantReply &reply = *turn.reply;
  if (!reply.sources.isEmpty()) {
    auto *label = new QLabel(trEnBn(bn_, QStringLiteral("Sources"), QStringLiteral("উৎস")), bubble);
    label->setFont(kitFont(kitTextTheme().labelMedium, 600));
    bindTextColor(label, ColorToken::fgMuted);
    column->addWidget(label);
    for (const AssistantSource &source : reply.sources) {
      const QString sourceTitle = interpolatePlatformBrand(source.title, brand);
      auto *row = new QPushButton(bubble);
      row->setObjectName(QStringLiteral("ai-source-") + source.slug);
      row->setProperty("variant", QStringLiteral("text"));
      row->setFlat(true);
      row->setCursor(Qt::PointingHandCursor);
      row->setAccessibleName(sourceTitle);
      row->setMinimumHeight(32);
      auto *rowLayout = new QHBoxLayout(row);
      rowLayout->setContentsMargins(0, 0, 6, 0);
      rowLayout->setSpacing(6);
      auto *doc = new QLabel(row);
      doc->setPixmap(themedPixmap(QStringLiteral("file-earmark-text"), ColorToken::accent, 14, this));
      // The icon, the title and the chevron stand on one line, centred on it.
      rowLayout->addWidget(doc, 0, Qt::AlignVCenter);
      auto *name = new LineCappedLabel(1, ColorToken::accent, row);
      QFont font = kitFont(kitTextTheme().bodySmall, 500);
      font.setUnderline(true);
      name->setFont(font);
      name->setText(sourceTitle);
      name->setObjectName(QStringLiteral("ai-source-title"));
      rowLayout->addWidget(name, 1, Qt::AlignVCenter);
      auto *chevron = new QLabel(row);
      chevron->setPixmap(themedPixmap(QStringLiteral("chevron-right"), ColorToken::accent, 12, this));
      rowLayout->addWidget(chevron, 0, Qt::AlignVCenter);
      // The labels cover the button, so they let the mouse through; otherwise a press on the title
      // or an icon would not reach the row.
      for (QWidget *part : std::initializer_list<QWidget *>{doc, name, chevron}) part->setAttribute(Qt::WA_TransparentForMouseEvents);
      // The slug is copied into the handler because source refers into the turn passed by the
      // caller, which may be gone by the time the row is pressed.
      connect(row, &QPushButton::clicked, this, [this, slug = source.slug] {
        if (callbacks_.openArticle) callbacks_.openArticle(slug);
      });
      column->addWidget(row);
    }
  }
  if (reply.isFallback()) {
    const QString note = reply.isUnavailable()
                             ? trEnBn(bn_, QStringLiteral("The AI assistant is temporarily unavailable, so this is a general response. Please try again in a moment."),
                                      QStringLiteral("এআই সহকারী সাময়িকভাবে উপলব্ধ নয়, তাই এটি একটি সাধারণ উত্তর। অনুগ্রহ করে কিছুক্ষণ পর আবার চেষ্টা করুন।"))
                             : trEnBn(bn_, QStringLiteral("Offline answer — the assistant is unavailable, so this is a general response."),
                                      QStringLiteral("অফলাইন উত্তর — সহকারী এই মুহূর্তে উপলব্ধ নয়, তাই এটি একটি সাধারণ উত্তর।"));
    // There is no button beside the note, so just the margins of 12 and 6 come off, leaving 302.
    QLabel *noteLabel = assistantText(note, ColorToken::fgMuted, bubble, kBubbleMaxWidth - 18);
    noteLabel->setObjectName(reply.isUnavailable() ? QStringLiteral("ai-note-unavailable") : QStringLiteral("ai-note-fallback"));
    QFont italic = kitFont(kitTextTheme().bodySmall);
    italic.setItalic(true);
    noteLabel->setFont(italic);
    column->addWidget(noteLabel);
  }
  if (reply.escalate) {
    auto *escalate = new QPushButton(trEnBn(bn_, QStringLiteral("Still stuck? Open a support ticket."),
                                            QStringLiteral("এখনও সমাধান হয়নি? একটি সহায়তা টিকিট খুলুন।")),
                                     bubble);
    escalate->setObjectName(QStringLiteral("ai-escalate"));
    escalate->setProperty("variant", QStringLiteral("tonal"));
    escalate->setMinimumHeight(48);
    escalate->setCursor(Qt::PointingHandCursor);
    connect(escalate, &QPushButton::clicked, this, [this] {
      if (callbacks_.contactHuman) callbacks_.contactHuman();
    });
    column->addWidget(escalate);
  }
  return bubble;
}

// Rebuilds the whole thread from the turns given, so the caller passes the full conversation each
// time and not just what is new. It does not scroll; scrollToEnd is a separate call.
void HelpAssistantPanel::setConversation(const QList<HelpChatTurn> &turns, bool busy, const std::optional<QString> &brand) {
  busy_ = busy;
  // Passes the stored permission back in so that the button, its label and the spinner follow the
  // new busy_, which must be set first.
  setSendEnabled(canSend_);
  // A pending answer opens the thread even before there is a turn, so that the typing bubble has
  // somewhere to show.
  const bool showThread = !turns.isEmpty() || busy;
  suggestions_->setVisible(!showThread);
  thread_->setVisible(showThread);
  auto *content = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 0, thread_);
  content->setObjectName(QStringLiteral("ai-thread-content"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 4, 0);
  column->setSpacing(8);
  // Index of the last turn that is not the user's. For question, answer, question, answer it ends
  // at 3; it stays -1 while nothing has been answered.
  int latest = -1;
  for (int i = 0; i < turns.size(); ++i) {
    if (!turns.at(i).isUser) latest = i;
  }
  for (int i = 0; i < turns.size(); ++i) {
    const HelpChatTurn &turn = turns.at(i);
    if (turn.isUser) {
      auto *bubble = new TonePanel(ColorToken::accentSubtle, std::nullopt, 12, content);
      bubble->setObjectName(QStringLiteral("ai-question"));
      bubble->setAccessibleName(trEnBn(bn_, QStringLiteral("You"), QStringLiteral("আপনি")) + QStringLiteral(": ") + turn.text);
      auto *layout = new QVBoxLayout(bubble);
      layout->setContentsMargins(12, 10, 12, 10);
      // The question's margins are 12 on each side, hence 24 off, leaving 296.
      layout->addWidget(assistantText(turn.text, ColorToken::fg, bubble, kBubbleMaxWidth - 24));
      column->addWidget(bubbleRow(bubble, true, content));
    } else {
      column->addWidget(bubbleRow(assistantBubble(turn, i == latest, brand, content), false, content));
    }
  }
  if (busy) column->addWidget(bubbleRow(new HelpTypingBubble(bn_, content), false, content));
  // The stretch takes up spare height, so a short conversation stays at the top instead of
  // spreading out.
  column->addStretch(1);
  // The old content is taken out first because setWidget would delete it at once. Deleting it
  // later lets a handler of one of its own buttons return first, should that press have led to
  // this call.
  if (QWidget *old = thread_->takeWidget()) old->deleteLater();
  thread_->setWidget(content);
  // fitThread measures through this pointer, so it must point to the new content before the call
  // below.
  threadContent_ = content;
  fitThread();
}

void HelpAssistantPanel::fitThread() {
  // Visibility is tested relative to the panel, so the height is also worked out while the panel
  // itself is not yet on screen.
  if (!threadContent_ || !thread_->isVisibleTo(this)) return;
  // Sized to its content up to the maximum, scrolling beyond.
  const int width = std::max(120, thread_->viewport()->width());
  QLayout *layout = threadContent_->layout();
  const int content = layout->hasHeightForWidth() ? layout->heightForWidth(width) : layout->sizeHint().height();
  // With a maximum of 360, content of 200 gives 202, content of 500 gives 360 and scrolls, and
  // content of 20 gives the minimum of 40.
  thread_->setFixedHeight(std::clamp(content + 2, 40, threadMaxHeight_));
}

void HelpAssistantPanel::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // A new width wraps the bubbles' text differently, so the height has to be worked out again.
  fitThread();
}

void HelpAssistantPanel::scrollToEnd() {
  QPointer<QScrollArea> thread(thread_);
  // Waits for the event loop, so that the scroll range can take in content set just before the
  // call. The timer is tied to the thread and is dropped if that is destroyed first.
  QTimer::singleShot(0, thread_, [thread, this] {
    if (!thread || !thread->isVisible()) return;
    // Fits once more before the maximum is read, since the thread's height decides how far the bar
    // can go.
    fitThread();
    QScrollBar *bar = thread->verticalScrollBar();
    const int duration = Motion::resolveMs(200);
    // With no time left for an animation, the bar jumps straight to the end.
    if (duration <= 0) {
      bar->setValue(bar->maximum());
      return;
    }
    auto *slide = new QPropertyAnimation(bar, "value", bar);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    slide->setEasingCurve(curve);
    slide->setDuration(duration);
    slide->setStartValue(bar->value());
    // The target is fixed when the slide starts, so content added during it needs another
    // scrollToEnd.
    slide->setEndValue(bar->maximum());
    slide->start(QAbstractAnimation::DeleteWhenStopped);
  });
}

}  // namespace tavro
