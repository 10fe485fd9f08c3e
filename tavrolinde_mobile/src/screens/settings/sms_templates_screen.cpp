/*
 * Builds the settings page where an owner or admin reads and rewrites the shop's SMS templates,
 * one card per template. The screen watches the signed-in user and, from the first allowed role
 * on, the template list, whose results become cards, an empty page, an error page or a banner
 * above kept cards. A card holds its unsaved texts and switch beside a baseline of what was last
 * saved, and edits run onChanged(), which derives previews, badges and button states. Saving is a
 * coroutine that moves the baseline on success. Reloads refresh cards in place, so unsaved typing
 * survives them.
 */
#include "tavrolinde_mobile/src/screens/settings/sms_templates_screen_p.h"

#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/sms_template_text.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/kept_cards.h"
#include "tavrolinde_mobile/src/widgets/status_banners.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace sms_templates_screen_detail {

// The most a message body may hold; longer input is refused, not cut afterwards.
constexpr int kBodyCap = 480;

// An unknown key falls through and is shown as it is, so a template this function has no title for
// still gets a heading.
QString templateTitle(const QString &templateKey, bool bn) {
  if (templateKey == QLatin1String("due_reminder")) return trEnBn(bn, QStringLiteral("Due reminder"), QStringLiteral("বাকি পরিশোধের অনুস্মারক"));
  if (templateKey == QLatin1String("order_ready")) return trEnBn(bn, QStringLiteral("Order ready"), QStringLiteral("অর্ডার প্রস্তুত"));
  if (templateKey == QLatin1String("rx_ready")) return trEnBn(bn, QStringLiteral("Prescription ready"), QStringLiteral("প্রেসক্রিপশন প্রস্তুত"));
  return templateKey;
}

// Only the caption is translated; the text put into the message is the raw token. An unknown token
// is its own caption, and nonPharmacy changes the wording of one token only.
QString tokenLabel(const QString &token, bool bn, bool nonPharmacy) {
  if (token == QLatin1String("customer_name")) return trEnBn(bn, QStringLiteral("Customer's name"), QStringLiteral("গ্রাহকের নাম"));
  if (token == QLatin1String("virarozi_name")) {
    return nonPharmacy ? trEnBn(bn, QStringLiteral("Store name"), QStringLiteral("দোকানের নাম"))
                       : trEnBn(bn, QStringLiteral("Pharmacy name"), QStringLiteral("ফার্মেসির নাম"));
  }
  if (token == QLatin1String("due_amount")) return trEnBn(bn, QStringLiteral("Due amount"), QStringLiteral("বাকির পরিমাণ"));
  if (token == QLatin1String("order_no")) return trEnBn(bn, QStringLiteral("Order number"), QStringLiteral("অর্ডার নম্বর"));
  return token;
}

// Lengths come from smsSegmentInfo(), not from text.size(), so the characters shown here need not
// equal the UTF-16 units that the cap counts.
QString countLine(const QString &text, bool bn) {
  if (text.isEmpty()) return trEnBn(bn, QStringLiteral("Empty — the ready-made wording will be sent."), QStringLiteral("খালি — তৈরি লেখাটিই পাঠানো হবে।"));
  const SmsSegmentInfo info = smsSegmentInfo(text);
  return bn ? QStringLiteral("%1 অক্ষর · %2টি এসএমএস হিসেবে যাবে").arg(info.characters).arg(info.segments)
            : QStringLiteral("%1 characters · sends as %2 SMS").arg(info.characters).arg(info.segments);
}

// `text` cut to `room` UTF-16 units, never leaving half a surrogate pair.
QString cutToRoom(const QString &text, int room) {
  // A negative room is taken as 0 and gives an empty string. With "ab" plus an emoji (4 units) and
  // room for 3, left(3) ends in the emoji's first half, so that unit is dropped too and "ab" is
  // returned.
  if (text.size() <= room) return text;
  QString cut = text.left(std::max(0, room));
  if (!cut.isEmpty() && cut.back().isHighSurrogate()) cut.chop(1);
  return cut;
}

// A plain-text field that refuses input past the cap, typed, pasted or composed.
class CappedTextEdit final : public QPlainTextEdit {
 public:
  explicit CappedTextEdit(QWidget *parent) : QPlainTextEdit(parent) {}

  // How many UTF-16 units an insertion may add now. Selected text counts as free, because
  // inserting replaces it: with 480 units in the field and 10 selected the answer is 480 - (480 -
  // 10) = 10. A start text longer than the cap can make it negative, so callers must treat
  // anything below 1 as full.
  int room() const {
    const QTextCursor cursor = textCursor();
    return kBodyCap - (int(toPlainText().size()) - (cursor.selectionEnd() - cursor.selectionStart()));
  }

 protected:
  // Only keys that would put text in are held to the cap. Backspace, arrows and shortcuts go
  // straight to the base class, so a full field can still be edited down; a paste shortcut comes
  // back through insertFromMimeData().
  void keyPressEvent(QKeyEvent *event) override {
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // A character outside the basic plane arrives as a surrogate pair, and isPrint() is false for
    // a lone surrogate, hence the separate test. Return is a control character and has to be named
    // as well, since it adds a line break that counts.
    const bool inserts = !command && !typed.isEmpty() &&
                         (typed.at(0).isPrint() || typed.at(0).isSurrogate() || typed == QLatin1String("\r") || typed == QLatin1String("\n"));
    if (inserts) {
      const int left = room();
      // Accepting the event swallows the key; left unaccepted, it would travel on to the parent
      // widget.
      if (left <= 0) {
        event->accept();
        return;
      }
      // One key event can carry more than one unit, such as a surrogate pair when a single unit is
      // left.
      if (typed.size() > left) {
        insertPlainText(cutToRoom(typed, left));
        event->accept();
        return;
      }
    }
    QPlainTextEdit::keyPressEvent(event);
  }
  // Paste and drop both arrive here. Only plain text is taken, and as much of its start as fits;
  // when nothing fits, the field and its selection stay untouched.
  void insertFromMimeData(const QMimeData *source) override {
    if (!source || !source->hasText()) return;
    const QString fitting = cutToRoom(source->text(), room());
    if (!fitting.isEmpty()) insertPlainText(fitting);
  }
  // Text being composed is not in the document yet, so room() does not count it; the cap is
  // applied when the input method commits. With 478 units in the field and a commit of 5, left is
  // 2 and at most the first 2 units go in. The copied event keeps the preedit text, its attributes
  // and the replacement range, so the composition itself carries on as usual.
  void inputMethodEvent(QInputMethodEvent *event) override {
    const int left = room();
    if (event->commitString().size() > left) {
      QInputMethodEvent capped(event->preeditString(), event->attributes());
      capped.setCommitString(cutToRoom(event->commitString(), left), event->replacementStart(), event->replacementLength());
      QPlainTextEdit::inputMethodEvent(&capped);
      return;
    }
    QPlainTextEdit::inputMethodEvent(event);
  }
};

// A message bubble: a nearly square top-left corner, the other corners well rounded.
class PreviewBubble final : public QWidget {
 public:
  PreviewBubble(const QString &key, const QString &label, QWidget *parent) : QWidget(parent) {
    setObjectName(key);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 12);
    column->setSpacing(4);
    column->addWidget(settingsLabel(label, kitTextTheme().labelSmall, QFont::DemiBold, ColorToken::fgMuted, this));
    text_ = settingsLabel(QString(), kitTextTheme().bodyMedium, std::nullopt, ColorToken::fg, this, true);
    text_->setObjectName(key + QStringLiteral("-text"));
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(text_);
    // The bubble paints its own colours in paintEvent(), so a theme change shows only if it
    // triggers a repaint.
    repaintOnThemeChange(this);
  }
  void setText(const QString &text) {
    // The card sets both bubbles on every change, so an unchanged text is skipped to spare a new
    // layout.
    if (text_->text() != text) text_->setText(text);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1-pixel outline inside the widget: at a width of 100 the line
    // runs along 0.5 and 99.5 and covers pixels 0 to 100, where a path on the edge itself would
    // lose half its line.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal small = 3;
    const qreal big = 16;
    QPainterPath path;
    // The outline runs clockwise from just right of the small top-left corner. arcTo() takes the
    // rectangle of the whole circle, hence 2 * big, and measures angles anticlockwise from three
    // o'clock, so each corner sweeps -90: the top-right one goes from 90 (top) to 0 (right).
    path.moveTo(box.left() + small, box.top());
    path.lineTo(box.right() - big, box.top());
    path.arcTo(QRectF(box.right() - 2 * big, box.top(), 2 * big, 2 * big), 90, -90);
    path.lineTo(box.right(), box.bottom() - big);
    path.arcTo(QRectF(box.right() - 2 * big, box.bottom() - 2 * big, 2 * big, 2 * big), 0, -90);
    path.lineTo(box.left() + big, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - 2 * big, 2 * big, 2 * big), 270, -90);
    path.lineTo(box.left(), box.top() + small);
    path.arcTo(QRectF(box.left(), box.top(), 2 * small, 2 * small), 180, -90);
    path.closeSubpath();
    // The fill goes first so that it does not cover the inner half of the outline.
    painter.fillPath(path, colors.get(ColorToken::surfaceSunken));
    painter.setPen(QPen(colors.get(ColorToken::borderSubtle), 1));
    painter.drawPath(path);
  }

 private:
  QLabel *text_ = nullptr;
};

// A small label in a rounded box.
QWidget *badge(const QString &name, const QString &text, ColorToken fg, ColorToken bg, QWidget *parent) {
  auto *pill = new TonePanel(bg, std::nullopt, 10, parent);
  pill->setObjectName(name);
  auto *line = new QHBoxLayout(pill);
  line->setContentsMargins(8, 2, 8, 2);
  line->addWidget(settingsLabel(text, kitTextTheme().labelSmall, QFont::DemiBold, fg, pill));
  return pill;
}

// One language's editor: its label, a button per token, the hint, the field, and the length line with
// the reset button.
class TemplateEditor final : public QWidget {
 public:
  // Leaves the chips row and the field empty: setTokens() and setStartText() must follow. The
  // prefix and code build the object names, for example "sms-tpl-due_reminder-body-bn", which
  // keeps the two editors of a card apart.
  TemplateEditor(const QString &prefix, const QString &code, const QString &label, bool bn, QWidget *parent)
      : QWidget(parent), prefix_(prefix), code_(code), bn_(bn) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(settingsLabel(label, kitTextTheme().labelLarge, QFont::DemiBold, ColorToken::fg, this));
    chips_ = new QHBoxLayout;
    chips_->setSpacing(6);
    column->addLayout(chips_);
    column->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("Tap a button to drop it into your message — it is replaced with each customer's real details automatically."),
                                           QStringLiteral("যেকোনো বোতামে চাপ দিলে সেটি আপনার বার্তায় বসে যাবে — পাঠানোর সময় প্রতিটি গ্রাহকের আসল তথ্য আপনা-আপনি বসে যায়।")),
                                    kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, this, true));
    field_ = new CappedTextEdit(this);
    field_->setObjectName(prefix_ + QStringLiteral("-body-") + code_);
    field_->setAccessibleName(label);
    // Tab moves on to the next control. It also keeps a typed tab out of the text, which matters
    // because keyPressEvent() does not count a tab as an insertion.
    field_->setTabChangesFocus(true);
    field_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    field_->setFont(kitFont(kitTextTheme().bodyMedium));
    column->addWidget(field_);
    auto *countRow = new QHBoxLayout;
    countRow->setSpacing(8);
    count_ = settingsLabel(QString(), kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, this, true);
    count_->setObjectName(prefix_ + QStringLiteral("-count-") + code_);
    countRow->addWidget(count_, 1);
    reset_ = new QPushButton(trEnBn(bn, QStringLiteral("Back to standard wording"), QStringLiteral("স্ট্যান্ডার্ড লেখায় ফিরে যান")), this);
    reset_->setObjectName(prefix_ + QStringLiteral("-reset-") + code_);
    reset_->setProperty("variant", QStringLiteral("text"));
    reset_->setCursor(Qt::PointingHandCursor);
    countRow->addWidget(reset_, 0, Qt::AlignVCenter);
    column->addLayout(countRow);
    // An empty field stands for the standard wording. Clearing only edits the field, so it takes
    // effect once the card is saved; clear() also empties the undo history, so undo does not bring
    // the text back.
    connect(reset_, &QPushButton::clicked, field_, [this] { field_->clear(); });
    // A cursor counts as placed once the user moves it; the text given at the start leaves it unplaced.
    connect(field_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
      if (!loading_) placed_ = true;
    });
    connect(field_, &QPlainTextEdit::textChanged, this, [this] { fitHeight(); });
  }

  CappedTextEdit *field() const { return field_; }
  QString text() const { return field_->toPlainText(); }
  bool cursorPlaced() const { return placed_; }
  void markPlaced() { placed_ = true; }
  // setPlainText() can move the cursor and signal it, so loading_ keeps that from counting as the
  // user's doing. Until the user moves the cursor, insertToken() adds at the end of the text.
  void setStartText(const QString &text) {
    loading_ = true;
    field_->setPlainText(text);
    loading_ = false;
    placed_ = false;
    fitHeight();
  }
  // The hint is the template's default wording, visible while the field is empty.
  void setHint(const QString &hint) {
    if (field_->placeholderText() != hint) field_->setPlaceholderText(hint);
  }
  // One chip per token, rebuilt only when the tokens change.
  void setTokens(const QStringList &tokens, bool nonPharmacy, const std::function<void(const QString &)> &onChip) {
    // chipsMade_ tells the first call from a repeat: without it a first, empty token list would
    // equal the default tokens_ and the row would never get its stretch. On an early return the
    // old chips keep their first onChip, so that callback must look up current state itself
    // instead of capturing it.
    if (chipsMade_ && tokens == tokens_) return;
    chipsMade_ = true;
    tokens_ = tokens;
    clearSettingsLayout(chips_);
    // The list must be emptied together with the layout, or refresh() would go on enabling buttons
    // of the old set.
    chipButtons_.clear();
    for (const QString &token : tokens) {
      auto *chip = new QPushButton(tokenLabel(token, bn_, nonPharmacy), this);
      chip->setObjectName(prefix_ + QStringLiteral("-chip-") + code_ + QStringLiteral("-") + token);
      chip->setProperty("variant", QStringLiteral("outlined"));
      chip->setCursor(Qt::PointingHandCursor);
      chip->setIcon(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, this));
      // The token and the callback are captured by value, as both references end before a click
      // can come.
      connect(chip, &QPushButton::clicked, this, [onChip, token] { onChip(token); });
      chips_->addWidget(chip);
      chipButtons_.append(chip);
    }
    chips_->addStretch(1);
  }
  // Brings the controls in line with the text and the saving state. They are locked during a save
  // so that the text on screen stays the one being sent.
  void refresh(bool saving) {
    const QString current = text();
    const QString line = countLine(current, bn_);
    if (count_->text() != line) count_->setText(line);
    reset_->setVisible(!current.isEmpty());
    reset_->setEnabled(!saving);
    field_->setEnabled(!saving);
    for (QPushButton *chip : std::as_const(chipButtons_)) chip->setEnabled(!saving);
  }

 private:
  // Two to six visible lines, following the text.
  void fitHeight() {
    // A QPlainTextEdit's document layout gives its height in lines, not pixels, and wrapped lines
    // count. A one-line text is shown at 2 lines and a nine-line text at 6, with scrolling for the
    // rest.
    const int lines = std::clamp(int(field_->document()->documentLayout()->documentSize().height()), 2, 6);
    const QMargins margins = field_->contentsMargins();
    // Turns lines into pixels. With 3 lines of 20, a document margin of 4 and 1 pixel of contents
    // margin above and below, it is 60 + 8 + 2 + 4 = 74.
    const int height = lines * field_->fontMetrics().lineSpacing() + int(2 * field_->document()->documentMargin()) + margins.top() + margins.bottom() + 4;
    if (field_->height() != height) field_->setFixedHeight(height);
  }

  QString prefix_;
  QString code_;
  bool bn_;
  // Decides where a token goes: at the cursor when true, at the end of the text when false.
  bool placed_ = false;
  bool loading_ = false;
  bool chipsMade_ = false;
  QHBoxLayout *chips_ = nullptr;
  QList<QPushButton *> chipButtons_;
  QStringList tokens_;
  CappedTextEdit *field_ = nullptr;
  QLabel *count_ = nullptr;
  QPushButton *reset_ = nullptr;
};

}  // namespace sms_templates_screen_detail

namespace stsd = sms_templates_screen_detail;

// A missing body becomes an empty string, so "none stored" and "empty" are the same to dirty().
// The base values are what the last save or the first load gave; a reload does not move them.
SmsTemplateCard::SmsTemplateCard(ProviderContainer &container, const SmsTemplate &start, bool bn, bool nonPharmacy, QWidget *parent)
    : QWidget(parent),
      container_(container),
      template_(start),
      bn_(bn),
      nonPharmacy_(nonPharmacy),
      enabled_(start.enabled),
      baseBn_(start.bodyBn.value_or(QString())),
      baseEn_(start.bodyEn.value_or(QString())),
      baseEnabled_(start.enabled),
      customized_(start.customized) {
  const QString prefix = QStringLiteral("sms-tpl-") + start.templateKey;
  // fillCards() builds the same string as a card's key, so the two must change together.
  setObjectName(QStringLiteral("sms-tpl-card-") + start.templateKey);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto *panel = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
  outer->addWidget(panel);
  auto *column = new QVBoxLayout(panel);
  column->setContentsMargins(16, 14, 16, 16);
  column->setSpacing(10);

  auto *header = new QHBoxLayout;
  header->setSpacing(8);
  title_ = settingsLabel(stsd::templateTitle(start.templateKey, bn_), kitTextTheme().titleSmall, QFont::DemiBold, ColorToken::fg, panel, true);
  header->addWidget(title_);
  // Both badges are always made; onChanged() decides which are visible.
  notActive_ = stsd::badge(prefix + QStringLiteral("-badge-not-active"), trEnBn(bn_, QStringLiteral("Not active yet"), QStringLiteral("এখনও সক্রিয় নয়")),
                           ColorToken::fgMuted, ColorToken::surfaceSunken, panel);
  header->addWidget(notActive_);
  customisedBadge_ = stsd::badge(prefix + QStringLiteral("-badge-customised"), trEnBn(bn_, QStringLiteral("Customised"), QStringLiteral("কাস্টমাইজড")),
                                 ColorToken::accent, ColorToken::accentSubtle, panel);
  header->addWidget(customisedBadge_);
  header->addStretch(1);
  column->addLayout(header);

  column->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("What your customer will receive"), QStringLiteral("আপনার গ্রাহক যা পাবেন")),
                                  kitTextTheme().labelLarge, QFont::DemiBold, ColorToken::fgMuted, panel, true));
  // The bubbles name their language in that language, whatever the page is shown in.
  previewBn_ = new stsd::PreviewBubble(prefix + QStringLiteral("-preview-bn"), QStringLiteral("বাংলা"), panel);
  column->addWidget(previewBn_);
  previewEn_ = new stsd::PreviewBubble(prefix + QStringLiteral("-preview-en"), QStringLiteral("English"), panel);
  column->addWidget(previewEn_);
  column->addWidget(settingsLabel(trEnBn(bn_, QStringLiteral("Live preview with example details."), QStringLiteral("নমুনা তথ্য দিয়ে লাইভ প্রিভিউ।")),
                                  kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, panel, true));

  auto *switchRow = new QHBoxLayout;
  const QString switchText = trEnBn(bn_, QStringLiteral("Write my own message"), QStringLiteral("নিজের মতো করে বার্তা লিখব"));
  switchRow->addWidget(settingsLabel(switchText, kitTextTheme().bodyMedium, QFont::DemiBold, ColorToken::fg, panel, true), 1);
  switch_ = new QCheckBox(panel);
  switch_->setObjectName(prefix + QStringLiteral("-enabled-switch"));
  switch_->setAccessibleName(switchText);
  // Set before toggled is connected, so the starting state does not run the handler.
  switch_->setChecked(enabled_);
  switchRow->addWidget(switch_, 0, Qt::AlignVCenter);
  column->addLayout(switchRow);
  switchNote_ = settingsLabel(QString(), kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, panel, true);
  switchNote_->setObjectName(prefix + QStringLiteral("-switch-note"));
  column->addWidget(switchNote_);

  // One container for both editors lets the switch hide them together without touching what they
  // hold.
  editors_ = new QWidget(panel);
  editors_->setObjectName(prefix + QStringLiteral("-editors"));
  auto *editorColumn = new QVBoxLayout(editors_);
  editorColumn->setContentsMargins(0, 4, 0, 4);
  editorColumn->setSpacing(14);
  editorBn_ = new stsd::TemplateEditor(prefix, QStringLiteral("bn"), trEnBn(bn_, QStringLiteral("Bengali message"), QStringLiteral("বাংলা বার্তা")), bn_, editors_);
  editorEn_ = new stsd::TemplateEditor(prefix, QStringLiteral("en"), trEnBn(bn_, QStringLiteral("English message"), QStringLiteral("ইংরেজি বার্তা")), bn_, editors_);
  editorColumn->addWidget(editorBn_);
  editorColumn->addWidget(editorEn_);
  column->addWidget(editors_);
  // The fields start from the same strings as the baseline, so a new card is not dirty and its
  // Save button is off.
  editorBn_->setStartText(baseBn_);
  editorEn_->setStartText(baseEn_);

  const SettingsSaveButton saveButton = settingsSaveButton(prefix + QStringLiteral("-save"), panel, 48, true);
  save_ = saveButton.button;
  spinner_ = saveButton.spinner;
  saveIcon_ = saveButton.check;
  saveLabel_ = saveButton.label;
  column->addWidget(save_);

  // Has to come after save_ is set, because onChanged() returns early until then, and after the
  // editors exist, because it fills their hints and chips.
  setTemplate(start);
  connect(switch_, &QCheckBox::toggled, this, [this](bool on) {
    enabled_ = on;
    onChanged();
  });
  connect(editorBn_->field(), &QPlainTextEdit::textChanged, this, [this] { onChanged(); });
  connect(editorEn_->field(), &QPlainTextEdit::textChanged, this, [this] { onChanged(); });
  connect(save_, &QPushButton::clicked, this, [this] { fireAndForget(save(), QStringLiteral("sms-template-save")); });
  onChanged();
}

// Takes the defaults, tokens and wired flag from a reload, but not its bodies, enabled or
// customized values. Those stay with the card, so a reload cannot overwrite unsaved edits.
void SmsTemplateCard::setTemplate(const SmsTemplate &reloaded) {
  template_ = reloaded;
  editorBn_->setHint(reloaded.defaultBn);
  editorEn_->setHint(reloaded.defaultEn);
  // The chips keep these callbacks for as long as the token list stays the same. They hold the
  // card weakly and read its members at the click, so they do nothing once the card is gone.
  const QPointer<SmsTemplateCard> self(this);
  editorBn_->setTokens(reloaded.placeholders, nonPharmacy_, [self](const QString &token) {
    if (self) self->insertToken(self->editorBn_, token);
  });
  editorEn_->setTokens(reloaded.placeholders, nonPharmacy_, [self](const QString &token) {
    if (self) self->insertToken(self->editorEn_, token);
  });
  onChanged();
}

// Compares the raw texts with the baseline, so typing a letter and deleting it again is no change,
// while an added space is one.
bool SmsTemplateCard::dirty() const {
  return editorBn_->text() != baseBn_ || editorEn_->text() != baseEn_ || enabled_ != baseEnabled_;
}

// The one place where the card's looks follow from its state. Whatever changes a text, enabled_,
// saving_, customized_ or template_ must end with a call to it, or previews and buttons go stale.
void SmsTemplateCard::onChanged() {
  if (!save_) return;  // still being built
  const QString bnText = editorBn_->text();
  const QString enText = editorEn_->text();
  // Each bubble uses the default wording and sample values of its own language, not of the page's.
  // effectiveBody() gets the typed text and the switch, so both the typing and the toggling show
  // at once.
  previewBn_->setText(interpolatePreview(effectiveBody(template_.defaultBn, bnText, enabled_),
                                         smsPreviewSampleValuesFor(QStringLiteral("bn"), nonPharmacy_), template_.placeholders));
  previewEn_->setText(interpolatePreview(effectiveBody(template_.defaultEn, enText, enabled_),
                                         smsPreviewSampleValuesFor(QStringLiteral("en"), nonPharmacy_), template_.placeholders));
  notActive_->setVisible(!template_.wired);
  // Follows the last successful save, not the edits in progress.
  customisedBadge_->setVisible(customized_);
  switchNote_->setText(enabled_ ? trEnBn(bn_, QStringLiteral("On — your own wording below is sent. Leave a box empty and the ready-made message is used for that language."),
                                         QStringLiteral("চালু — নিচে আপনার নিজের লেখা বার্তাই পাঠানো হবে। কোনো ঘর খালি রাখলে সেই ভাষায় তৈরি বার্তাটিই যাবে।"))
                                : trEnBn(bn_, QStringLiteral("Off — the ready-made message above is sent for you. Nothing to set up."),
                                         QStringLiteral("বন্ধ — উপরের তৈরি বার্তাটিই আপনা-আপনি পাঠানো হবে। কিছু করার দরকার নেই।")));
  // Switching off only hides the editors. Their texts stay, still count in dirty() and are still
  // sent by save().
  editors_->setVisible(enabled_);
  editorBn_->refresh(saving_);
  editorEn_->refresh(saving_);
  switch_->setEnabled(!saving_);
  spinner_->setVisible(saving_);
  saveIcon_->setVisible(!saving_);
  saveLabel_->setText(saving_ ? trEnBn(bn_, QStringLiteral("Saving…"), QStringLiteral("সংরক্ষণ হচ্ছে…")) : trEnBn(bn_, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ করুন")));
  // The same two conditions that save() checks on entry.
  save_->setEnabled(!saving_ && dirty());
}

// Replaces the selection, or adds at the cursor, and falls back to the end of the text while no
// cursor has been placed.
void SmsTemplateCard::insertToken(stsd::TemplateEditor *editor, const QString &token) {
  if (saving_) return;
  // "order_no" becomes "{{order_no}}", 12 units. With 470 in the field and nothing selected that
  // makes 482, so the token is refused whole; with 5 selected it makes 477 and goes in.
  const QString inserted = QStringLiteral("{{") + token + QStringLiteral("}}");
  QPlainTextEdit *field = editor->field();
  const int length = int(field->toPlainText().size());
  const QTextCursor current = field->textCursor();
  // No cursor placed yet counts as the end of the text.
  int start = editor->cursorPlaced() ? current.selectionStart() : length;
  int end = editor->cursorPlaced() ? current.selectionEnd() : length;
  start = std::clamp(start, 0, length);
  end = std::clamp(end, start, length);
  // The cap holds for the buttons too: a token that does not fit is not put in.
  if (length - (end - start) + int(inserted.size()) > stsd::kBodyCap) return;
  QTextCursor edit(field->document());
  // The edit block makes the removal of the selection and the insertion one undo step.
  edit.beginEditBlock();
  edit.setPosition(start);
  edit.setPosition(end, QTextCursor::KeepAnchor);
  edit.insertText(inserted);
  edit.endEditBlock();
  // Puts the field's cursor behind the token, so a second chip tapped right after lands next to
  // the first instead of before it.
  field->setTextCursor(edit);
  editor->markPlaced();
}

// Sends both texts and the switch, then takes them as the new baseline. On failure the baseline
// stays, so the card is still dirty and Save can be pressed again.
QCoro::Task<void> SmsTemplateCard::save() {
  if (saving_ || !dirty()) co_return;
  // Set before the first suspension, so a second click during the save returns at the check above;
  // onChanged() then locks the controls.
  saving_ = true;
  onChanged();
  // Copies, so that the baseline set after the wait is exactly what was sent.
  const QString bnText = editorBn_->text();
  const QString enText = editorEn_->text();
  const bool enabled = enabled_;
  const QPointer<SmsTemplateCard> self(this);
  // The coroutine holds its own share of the controller, which keeps it alive across the wait.
  const std::shared_ptr<SmsTemplatesController> controller = container_.read(smsTemplatesControllerProvider);
  const std::optional<QString> failure = co_await controller->save(template_.templateKey, bnText, enText, enabled);
  // The card can be destroyed during the wait, for example when the page closes, so no member may
  // be touched before this check.
  if (!self) co_return;
  saving_ = false;
  // The controller returns no value on success and the message to show on failure.
  if (!failure) {
    baseBn_ = bnText;
    baseEn_ = enText;
    baseEnabled_ = enabled;
    // With the switch on, a text of spaces in one language and nothing in the other is not a
    // customisation; a real text in either language is.
    customized_ = enabled && (!trimText(bnText).isEmpty() || !trimText(enText).isEmpty());
  }
  onChanged();
  settingsSnack(this, failure.value_or(trEnBn(bn_, QStringLiteral("SMS template saved."), QStringLiteral("এসএমএস টেমপ্লেট সংরক্ষিত হয়েছে।"))));
}

SmsTemplatesScreen::SmsTemplatesScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), bn_(isBengaliContext(parent ? parent : this)) {
  setObjectName(QStringLiteral("sms-tpl-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  view_ = new SettingsPageView(container, router,
                               {QStringLiteral("sms-tpl"), QStringLiteral("SMS templates"), QStringLiteral("এসএমএস টেমপ্লেট"),
                                QStringLiteral("Only an owner or admin can change SMS templates."),
                                QStringLiteral("শুধু মালিক বা অ্যাডমিন এসএমএস টেমপ্লেট পরিবর্তন করতে পারেন।"),
                                QStringLiteral("Loading SMS templates needs an internet connection."),
                                QStringLiteral("এসএমএস টেমপ্লেট আনতে ইন্টারনেট প্রয়োজন।"),
                                {260, 260}},
                               this);
  // Above the page and its scrolling body, so that it shows wherever the owner has scrolled to.
  reloadBanner_ = new BannerStrip(QStringLiteral("sms-tpl-reload-failed"), ColorToken::dangerSubtle, ColorToken::dangerStrong, this);
  reloadRetry_ = new QPushButton(reloadBanner_);
  reloadRetry_->setObjectName(QStringLiteral("sms-tpl-reload-retry"));
  reloadRetry_->setProperty("variant", QStringLiteral("text"));
  reloadRetry_->setCursor(Qt::PointingHandCursor);
  // Invalidating the provider starts a new load, whose result comes back through the watch set up
  // in startWatching().
  connect(reloadRetry_, &QPushButton::clicked, this, [this] { container_.invalidate(smsTemplatesProvider); });
  reloadBanner_->addTrailing(reloadRetry_);
  reloadBanner_->hide();
  column->addWidget(reloadBanner_);
  // Passes the stored flag, so a language switch rewrites the banner's texts without showing or
  // hiding it.
  watchLocale(reloadBanner_, [this] { showReloadFailed(reloadFailed_); });
  column->addWidget(view_, 1);
  view_->setRetry([this] { container_.invalidate(smsTemplatesProvider); });
  // Nothing is fetched for a user the page turns away: the list is watched from the first allowed sign-in.
  watch(view_, container, currentUserProvider, [this](const std::optional<AuthUser> &user) {
    const bool allowed = user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
    // The user can change many times while the page is open; watching_ keeps the list from being
    // watched twice.
    if (allowed && !watching_) startWatching();
  });
}

// Sorts the list's states in a fixed order: loading, failure, result. list_ tells whether cards
// are on screen, and with it whether the cards or the whole body give way.
void SmsTemplatesScreen::startWatching() {
  watching_ = true;
  watch(view_, container_, smsTemplatesProvider, [this](const AsyncValue<std::optional<QList<SmsTemplate>>> &value) {
    if (value.isLoading()) {
      // A reload after a save or a Retry keeps the cards on screen.
      if (!list_) view_->showLoadingBody();
      return;
    }
    // A result without a list counts as a failure. An empty list is a valid result and leads to
    // the "No templates" page.
    if (value.hasError() || !value.value()) {
      if (list_) {
        // A reload (after a save or a Retry) that fails keeps the cards and what was typed in them; the
        // failure is said once above them, with a Retry.
        showReloadFailed(true);
        return;
      }
      view_->showErrorBody();
      return;
    }
    // A result that arrives takes down the banner of an earlier failed reload.
    showReloadFailed(false);
    showTemplates(*value.value());
  });
}

void SmsTemplatesScreen::showTemplates(const QList<SmsTemplate> &all) {
  // Stored first, because the body builders below read it through shownTemplates(), also when a
  // language switch runs them again later.
  shown_ = all;
  // The bodies are made again in the new language when the language is switched, from the templates shown.
  if (shownTemplates().isEmpty()) {
    // With list_ cleared, the next result that has templates builds a new list instead of filling
    // one no longer shown.
    list_.clear();
    view_->showBody(QStringLiteral("sms-tpl-empty"), std::function<QWidget *()>([this]() -> QWidget * {
                      // Read again on every build, since the language may have changed since the
                      // last one.
                      bn_ = isBengaliContext(view_);
                      EmptyState::Setup none;
                      none.icon = QStringLiteral("chat-dots");
                      none.title = trEnBn(bn_, QStringLiteral("No templates"), QStringLiteral("কোনো টেমপ্লেট নেই"));
                      none.message = trEnBn(bn_, QStringLiteral("No SMS templates are available yet."), QStringLiteral("এখনও কোনো এসএমএস টেমপ্লেট পাওয়া যায়নি।"));
                      none.tone = EmptyTone::neutral;
                      return new EmptyState(none);
                    }));
    return;
  }
  // Only the first list is built here. A later result skips this and goes to fillCards(), so the
  // cards and their unsaved text stay.
  if (!list_) {
    view_->showBody(QStringLiteral("sms-tpl-list"), std::function<QWidget *()>([this]() -> QWidget * {
                      bn_ = isBengaliContext(view_);
                      auto *list = new QWidget;
                      auto *cards = new QVBoxLayout(list);
                      cards->setContentsMargins(0, 0, 0, 0);
                      cards->setSpacing(12);
                      // Each build points list_ at the newest list, which fillCards() then works
                      // on.
                      list_ = list;
                      showReloadFailed(reloadFailed_);
                      // The cards are made with the list, so that what was typed and switched on in them is put
                      // back when a language switch makes the list again.
                      const bool nonPharmacy = container_.read(isNonViraroziProvider);
                      for (const SmsTemplate &t : shownTemplates()) cards->addWidget(new SmsTemplateCard(container_, t, bn_, nonPharmacy, list));
                      return list;
                    }));
  }
  // Uses list_ without a check, so the builder must have run and set it by this point.
  fillCards();
}

// Keeps the flag and rewrites the banner from it, so it can be called with the stored value
// whenever the texts need the current language.
void SmsTemplatesScreen::showReloadFailed(bool failed) {
  reloadFailed_ = failed;
  if (!reloadBanner_) return;
  // Asks the widget instead of using bn_, which is renewed only when a body is built and may still
  // hold the old language here.
  const bool bn = isBengaliContext(this);
  reloadRetry_->setText(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")));
  reloadBanner_->setContent(QStringLiteral("exclamation-triangle"),
                            trEnBn(bn, QStringLiteral("Could not reload the templates — what you typed is kept. Check the connection and retry."),
                                   QStringLiteral("টেমপ্লেট আবার আনা যায়নি — আপনার লেখা রাখা আছে। সংযোগ দেখে আবার চেষ্টা করুন।")));
  reloadBanner_->setVisible(failed);
}

// shown_ keeps the full list and the filter runs on each read. If "rx_ready" is the only template
// of a shop that is not a pharmacy, the result is empty and the empty page shows.
QList<SmsTemplate> SmsTemplatesScreen::shownTemplates() const {
  const bool nonPharmacy = container_.read(isNonViraroziProvider);
  QList<SmsTemplate> templates;
  for (const SmsTemplate &t : shown_) {
    if (!(nonPharmacy && t.templateKey == QLatin1String("rx_ready"))) templates.append(t);
  }
  return templates;
}

// Matches the templates to the cards by key: a known card is refreshed through setTemplate(),
// which leaves its edits alone, and the last function makes a card for a new key. Right after a
// build the cards already exist, so this pass only refreshes them.
void SmsTemplatesScreen::fillCards() {
  const bool nonPharmacy = container_.read(isNonViraroziProvider);
  keepCards<SmsTemplateCard>(
      list_, shownTemplates(), [](const SmsTemplate &t) { return QStringLiteral("sms-tpl-card-") + t.templateKey; },
      [](SmsTemplateCard &card, const SmsTemplate &t) {
        card.setTemplate(t);
        return true;
      },
      [this, nonPharmacy](const SmsTemplate &t) { return new SmsTemplateCard(container_, t, bn_, nonPharmacy, list_); });
  list_->show();
}

}  // namespace tavro
