/*
 * Lets an owner or admin edit the quick-discount buttons, each a flat amount or a percent of the
 * cart. Values are held as typed text in rows and parsed into whole hundredths, paisa for an
 * amount and basis points for a percent, without floating point. The screen's page view loads the
 * settings and creates a QuickDiscountsEditor, which keeps the saved presets as a base, the edited
 * rows, and one card per row. Cards report clicks and typing by row index; the editor changes the
 * row and refreshes, and the cards then show it. Saving or resetting waits for the server's
 * answer, which becomes the new base.
 */
#include "tavrolinde_mobile/src/screens/settings/quick_discounts_screen_p.h"

#include "tavrolinde_mobile/src/screens/settings/payment_settings_kit.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/site_config_saves.h"
#include "tavrolinde_mobile/src/widgets/segmented_pill.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace tavro {

// Reads a decimal number as hundredths, rounding half up at the third decimal: "7.5" gives 750 and
// "12.345" gives 1234 + 1 = 1235. Digits after the third are checked but do not count. ".5" and
// "5." are accepted; an empty text, a lone point, a second point, a sign or any character other
// than 0 to 9 gives no value.
std::optional<qint64> quickDiscountHundredths(const QString &text) {
  const QString trimmed = text.trimmed();
  qint64 whole = 0;
  int wholeDigits = 0;
  int fractionDigits = 0;
  qint64 hundredths = 0;
  bool point = false;
  bool roundUp = false;
  for (const QChar c : trimmed) {
    if (c == QLatin1Char('.')) {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    // Compares with the ASCII digits, so Bengali digits are refused too. That also keeps the
    // subtraction below within 0 to 9.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const int digit = c.unicode() - '0';
    if (!point) {
      // Past 13 digits the value is far beyond every range here; refusing it keeps the sum exact.
      if (++wholeDigits > 13) return std::nullopt;
      whole = whole * 10 + digit;
    } else {
      ++fractionDigits;
      // The first decimal is worth ten hundredths and the second one, so a missing second digit
      // needs no padding.
      if (fractionDigits == 1) hundredths += digit * 10;
      if (fractionDigits == 2) hundredths += digit;
      if (fractionDigits == 3) roundUp = digit >= 5;
    }
  }
  // No digit at all means no number; without this check "" and "." would read as 0.
  if (wholeDigits + fractionDigits == 0) return std::nullopt;
  // Adding the rounding to the total lets it carry: "0.995" is 0 + 99 + 1 = 100, exactly 1.
  return whole * 100 + hundredths + (roundUp ? 1 : 0);
}

namespace quick_discounts_detail {

// Passes a value from 1 to max inclusive, counted in hundredths, so "0.01" is the smallest number
// that gets through. Zero and unreadable text end the same way, with no value.
std::optional<qint64> inRange(const std::optional<qint64> &value, qint64 max) {
  if (!value || *value < 1 || *value > max) return std::nullopt;
  return value;
}

}  // namespace quick_discounts_detail

// A hundredth of a percent is one basis point, so the parsed number is used as it is: "7.5" is
// 750.
std::optional<qint64> parsePercentBps(const QString &text) {
  return quick_discounts_detail::inRange(quickDiscountHundredths(text), QuickDiscountPreset::kMaxBps);
}

// A hundredth of a Taka is one paisa: "50" is 5000.
std::optional<qint64> parseFlatPaisa(const QString &text) {
  return quick_discounts_detail::inRange(quickDiscountHundredths(text), QuickDiscountPreset::kMaxFlatPaisa);
}

// Writes hundredths as the shortest decimal text: 1200 gives "12", 1250 gives "12.5" and 1205
// gives "12.05". For the values allowed here, quickDiscountHundredths reads the text back to the
// same number.
QString formatQuickDiscountNumber(qint64 hundredths) {
  if (hundredths % 100 == 0) return QString::number(hundredths / 100);
  // Padding to two digits keeps 5 hundredths as ".05" instead of ".5". Whole numbers have returned
  // above, so a nonzero decimal is left and the trimming below stops before the point.
  QString text = QString::number(hundredths / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  return text;
}

namespace quick_discounts_detail {

using Kind = QuickDiscountPreset::Kind;

// One preset while it is being edited. The text stays as the user typed it, so a half-typed or
// invalid value is kept on screen; toPreset() turns it into a preset when one is needed.
struct PresetEditRow {
  Kind kind = Kind::flat;
  QString text;

  static PresetEditRow fromPreset(const QuickDiscountPreset &preset) {
    return {preset.kind, formatQuickDiscountNumber(preset.kind == Kind::percent ? preset.bps : preset.amountPaisa)};
  }
  // Gives no preset when the text does not parse or is out of range for the kind. Only the field
  // that belongs to the kind is set; the other keeps its default.
  std::optional<QuickDiscountPreset> toPreset() const {
    QuickDiscountPreset preset;
    preset.kind = kind;
    if (kind == Kind::percent) {
      const std::optional<qint64> bps = parsePercentBps(text);
      if (!bps) return std::nullopt;
      preset.bps = *bps;
    } else {
      const std::optional<qint64> paisa = parseFlatPaisa(text);
      if (!paisa) return std::nullopt;
      preset.amountPaisa = *paisa;
    }
    return preset;
  }
};

QString quickDiscountFailureText(const AuthApiError &error, bool bn) {
  // A validation error points the user to the values, except "forbidden": that concerns rights,
  // not values, and goes to the general settings text.
  if (error.isValidation() && error.code() != QStringLiteral("forbidden")) {
    return trEnBn(bn, QStringLiteral("Couldn't save — please review each preset's value and try again."),
                  QStringLiteral("সংরক্ষণ করা যায়নি — প্রতিটি প্রিসেটের মান দেখে আবার চেষ্টা করুন।"));
  }
  return settingsSaveFailureText(error, bn);
}

// One row's card: its number, the kind selector, the value field with its error or result line, Remove.
class PresetRowCard final : public QWidget {
 public:
  // Creates the widgets and leaves the kind, the field label, the result line and the enabled
  // states to present(). The index is fixed for the card's life: object names count from 0, the
  // badge the user sees from 1.
  PresetRowCard(int index, const PresetEditRow &row, bool bn, QWidget *parent) : QWidget(parent), bn_(bn) {
    const QString i = QString::number(index);
    setObjectName(QStringLiteral("quick-discount-row-") + i);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new TonePanel(ColorToken::surface, ColorToken::border, 12, this);
    outer->addWidget(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    auto *badge = new TonePanel(ColorToken::accentSubtle, std::nullopt, 6, panel);
    badge->setFixedSize(28, 28);
    auto *badgeColumn = new QVBoxLayout(badge);
    badgeColumn->setContentsMargins(0, 0, 0, 0);
    QLabel *number = settingsLabel(QString::number(index + 1), kitTextTheme().labelLarge, QFont::Bold, ColorToken::accentStrong, badge);
    number->setAlignment(Qt::AlignCenter);
    badgeColumn->addWidget(number);
    top->addWidget(badge, 0, Qt::AlignVCenter);
    const QString symbol = sessionCurrencySymbol();
    const QString flatLabel = trEnBn(bn, QStringLiteral("Flat (%1)"), QStringLiteral("নির্দিষ্ট (%1)")).arg(symbol);
    const QString percentLabel = trEnBn(bn, QStringLiteral("Percent (%)"), QStringLiteral("শতাংশ (%)"));
    kind_ = new SegmentedPill({{QStringLiteral("flat"), flatLabel, flatLabel, std::nullopt},
                               {QStringLiteral("percent"), percentLabel, percentLabel, std::nullopt}},
                              false, std::nullopt, panel);
    kind_->setObjectName(QStringLiteral("quick-discount-type-") + i);
    for (PillSegmentButton *button : kind_->buttons()) button->setObjectName(kind_->objectName() + QLatin1Char('-') + button->segment().value);
    top->addWidget(kind_, 0, Qt::AlignVCenter);
    top->addStretch(1);
    remove_ = new QPushButton(trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান")), panel);
    remove_->setObjectName(QStringLiteral("quick-discount-remove-") + i);
    remove_->setProperty("variant", QStringLiteral("text"));
    remove_->setCursor(Qt::PointingHandCursor);
    bindStyleSheet(remove_, [](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { color: %1; }").arg(cssTextColor(colors, ColorToken::danger));
    });
    top->addWidget(remove_, 0, Qt::AlignVCenter);
    column->addLayout(top);
    fieldLabel_ = settingsLabel(QString(), kitTextTheme().labelLarge, QFont::DemiBold, ColorToken::fg, panel);
    column->addWidget(fieldLabel_);
    value_ = new QLineEdit(row.text, panel);
    value_->setObjectName(QStringLiteral("quick-discount-value-") + i);
    value_->setMinimumHeight(40);
    value_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The rule looks at single characters, so it cannot stop a second point; "1.2.3" is refused
    // later by the parser and shows the error line.
    installTextInputFilter(value_, TextInputFilterRule{[](QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'); }});
    column->addWidget(value_);
    error_ = settingsLabel(trEnBn(bn, QStringLiteral("Enter a value of at least 1 — blank or 0 is not allowed."),
                                  QStringLiteral("১ বা তার বেশি একটি মান দিন — খালি বা ০ রাখা যাবে না।")),
                           kitTextTheme().bodySmall, std::nullopt, ColorToken::danger, panel, true);
    error_->setObjectName(QStringLiteral("quick-discount-error-") + i);
    column->addWidget(error_);
    result_ = settingsLabel(QString(), kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, panel, true);
    result_->setObjectName(QStringLiteral("quick-discount-result-") + i);
    column->addWidget(result_);
  }

  SegmentedPill *kind() const { return kind_; }
  QLineEdit *value() const { return value_; }
  QPushButton *remove() const { return remove_; }

  // Brings the card in line with its row. Called on each update, it must not disturb typing, and
  // it shows either the error or the result line, never both.
  void present(const PresetEditRow &row, bool saving) {
    const QString symbol = sessionCurrencySymbol();
    kind_->setSelected(row.kind == Kind::percent ? QStringLiteral("percent") : QStringLiteral("flat"));
    fieldLabel_->setText(row.kind == Kind::percent ? trEnBn(bn_, QStringLiteral("Percent (%)"), QStringLiteral("শতাংশ (%)"))
                                                   : trEnBn(bn_, QStringLiteral("Amount (%1)"), QStringLiteral("পরিমাণ (%1)")).arg(symbol));
    // Written only when different, because setText() moves the cursor to the end and would do so
    // after each key press.
    if (value_->text() != row.text) value_->setText(row.text);
    const std::optional<QuickDiscountPreset> preset = row.toPreset();
    error_->setVisible(!preset);
    result_->setVisible(preset.has_value());
    // The result comes from the parsed preset, not the typed text, so the user sees the rounded
    // value: "12.345" percent reads "12.35% off the cart".
    if (preset) {
      if (preset->kind == Kind::percent) {
        const QString n = formatQuickDiscountNumber(preset->bps);
        result_->setText(trEnBn(bn_, n + QStringLiteral("% off the cart"), QStringLiteral("কার্ট থেকে ") + n + QStringLiteral("% ছাড়")));
      } else {
        const QString n = symbol + formatQuickDiscountNumber(preset->amountPaisa);
        result_->setText(trEnBn(bn_, n + QStringLiteral(" off the cart"), QStringLiteral("কার্ট থেকে ") + n + QStringLiteral(" ছাড়")));
      }
    }
    kind_->setEnabled(!saving);
    value_->setEnabled(!saving);
    remove_->setEnabled(!saving);
  }

 private:
  bool bn_;
  SegmentedPill *kind_ = nullptr;
  QLabel *fieldLabel_ = nullptr;
  QLineEdit *value_ = nullptr;
  QLabel *error_ = nullptr;
  QLabel *result_ = nullptr;
  QPushButton *remove_ = nullptr;
};

// Holds the edited list and decides when it can be saved. The rows are the truth and the cards
// only display them: a change goes to the row first, then refresh() brings the cards up to date.
class QuickDiscountsEditor final : public SettingsEditorBase {
 public:
  QuickDiscountsEditor(SettingsPageView *page, const QuickDiscountsSettings &loaded)
      : SettingsEditorBase(page, QStringLiteral("quick-discounts-save"), nullptr) {
    const bool b = bn();
    fields()->addWidget(settingsLabel(
        trEnBn(b, QStringLiteral("Define the one-tap discount buttons cashiers use at the counter — a fixed Taka amount or a percent off the cart."),
               QStringLiteral("কাউন্টারে ক্যাশিয়ার এক ট্যাপে যে ডিসকাউন্ট বাটনগুলো ব্যবহার করবে, সেগুলো এখানে নির্ধারণ করুন — নির্দিষ্ট টাকা বা কার্টের শতাংশ।")),
        kitTextTheme().bodyMedium, std::nullopt, ColorToken::fgMuted, this, true));
    note_ = new QWidget(this);
    note_->setObjectName(QStringLiteral("quick-discounts-defaults-note"));
    auto *noteRow = new QHBoxLayout(note_);
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->setSpacing(8);
    auto *icon = new QLabel(note_);
    icon->setPixmap(themedIcon(QStringLiteral("info-circle"), ColorToken::fgMuted, this).pixmap(16, 16));
    noteRow->addWidget(icon, 0, Qt::AlignTop);
    noteRow->addWidget(paymentMutedLine(trEnBn(b, QStringLiteral("Using this vertical's standard presets — edit a row to customise."),
                                               QStringLiteral("এই ব্যবসার ধরনের স্ট্যান্ডার্ড প্রিসেট ব্যবহার হচ্ছে — নিজের মতো করতে যেকোনো সারি সম্পাদনা করুন।")),
                                        note_),
                       1);
    fields()->addWidget(note_);
    rowsBox_ = new QVBoxLayout;
    rowsBox_->setSpacing(10);
    fields()->addLayout(rowsBox_);
    empty_ = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 12, this);
    empty_->setObjectName(QStringLiteral("quick-discounts-empty"));
    auto *emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setContentsMargins(16, 24, 16, 24);
    QLabel *emptyText = paymentMutedLine(trEnBn(b, QStringLiteral("No presets — the POS shows no quick-discount buttons."),
                                                QStringLiteral("কোনো প্রিসেট নেই — POS-এ কোনো দ্রুত ডিসকাউন্ট বাটন দেখাবে না।")),
                                         empty_);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    fields()->addWidget(empty_);
    add_ = new QPushButton(trEnBn(b, QStringLiteral("Add preset"), QStringLiteral("প্রিসেট যোগ করুন")), this);
    add_->setObjectName(QStringLiteral("quick-discounts-add"));
    add_->setProperty("variant", QStringLiteral("outlined"));
    add_->setIcon(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, this));
    add_->setMinimumHeight(40);
    add_->setCursor(Qt::PointingHandCursor);
    fields()->addWidget(add_, 0, Qt::AlignLeft);
    // The 6 is written into both texts, while the limit itself is
    // QuickDiscountPreset::kMaxPresets; the two have to be changed together.
    capHint_ = paymentMutedLine(trEnBn(b, QStringLiteral("Up to 6 presets can be added."), QStringLiteral("সর্বোচ্চ 6 টি প্রিসেট যোগ করা যায়।")), this);
    capHint_->setObjectName(QStringLiteral("quick-discounts-cap-hint"));
    fields()->addWidget(capHint_);
    reset_ = new QPushButton(trEnBn(b, QStringLiteral("Reset to defaults"), QStringLiteral("ডিফল্ট প্রিসেটে ফিরে যান")), this);
    reset_->setObjectName(QStringLiteral("quick-discounts-reset"));
    reset_->setProperty("variant", QStringLiteral("text"));
    reset_->setMinimumHeight(44);
    reset_->setCursor(Qt::PointingHandCursor);
    // Reset goes into the editor's outer layout, not among the fields. The cast relies on the base
    // class having set a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->addWidget(reset_);
    connect(add_, &QPushButton::clicked, this, [this] { addRow(); });
    connect(reset_, &QPushButton::clicked, this, [this] { fireAndForget(confirmReset(), QStringLiteral("quick-discounts-reset")); });
    // Comes last because it fills rowsBox_ with cards and refreshes the editor, which uses the
    // widgets created above.
    takeBase(loaded);
  }

 protected:
  // An empty list counts as valid, so removing all presets can be saved.
  bool allValid() const {
    for (const PresetEditRow &row : rows_) {
      if (!row.toPreset()) return false;
    }
    return true;
  }
  // Compares parsed presets with the saved ones, position by position. "50.00" over a saved 50 is
  // therefore no change, while an invalid row is one, since it matches no saved preset.
  bool dirty() const override {
    if (rows_.size() != size_t(basePresets_.size())) return true;
    for (size_t i = 0; i < rows_.size(); ++i) {
      const std::optional<QuickDiscountPreset> preset = rows_[i].toPreset();
      if (!preset || !(*preset == basePresets_[qsizetype(i)])) return true;
    }
    return false;
  }
  bool pageAllowsSave() const override { return allValid(); }
  void updateInputs() override {
    // The note follows the saved settings, not the edits: it stays while a standard preset is
    // being changed and is decided anew when a save or reset returns.
    note_->setVisible(!baseIsCustom_);
    empty_->setVisible(rows_.empty());
    const bool full = rows_.size() >= size_t(QuickDiscountPreset::kMaxPresets);
    add_->setEnabled(!saving() && !full);
    capHint_->setVisible(full);
    reset_->setEnabled(!saving());
    // A removed row's card stays until the queued rebuild: only cards with a row are brought up to date.
    for (size_t i = 0; i < cards_.size() && i < rows_.size(); ++i) cards_[i]->present(rows_[i], saving());
  }
  void save() override { fireAndForget(runSave(), QStringLiteral("quick-discounts-save")); }

 private:
  // Makes the given settings the new starting point and drops the current edits. It is used for
  // the first load and for the answer to a save or reset, so the rows then show the values the
  // server returned.
  void takeBase(const QuickDiscountsSettings &settings) {
    basePresets_ = settings.presets;
    baseIsCustom_ = settings.isCustom;
    rows_.clear();
    for (const QuickDiscountPreset &preset : settings.presets) rows_.push_back(PresetEditRow::fromPreset(preset));
    rebuildCards();
  }
  // Makes a new card for each row. A full rebuild is needed when the number of rows changes,
  // because a card's handlers and its badge carry the row index and would otherwise point at a
  // neighbour.
  void rebuildCards() {
    // Called before the layout is cleared, while the focused field still exists.
    keepSettingsFocus(this);
    clearSettingsLayout(rowsBox_);
    // The cards belong to their parent widget and this list holds bare pointers, so it must be
    // emptied together with the layout.
    cards_.clear();
    for (size_t i = 0; i < rows_.size(); ++i) {
      auto *card = new PresetRowCard(int(i), rows_[i], bn(), this);
      rowsBox_->addWidget(card);
      cards_.push_back(card);
      card->kind()->setOnSelected([this, i](const QString &value) { setRowType(i, value == QLatin1String("percent") ? Kind::percent : Kind::flat); });
      connect(card->value(), &QLineEdit::textChanged, this, [this, i](const QString &text) {
        // Equal text means that present() wrote the row's own value into the field; returning here
        // ends that round. The index test covers a card whose row has just been removed: with two
        // rows left, index 2 is ignored.
        if (i >= rows_.size() || rows_[i].text == text) return;
        rows_[i].text = text;
        refresh();
      });
      connect(card->remove(), &QPushButton::clicked, this, [this, i] { removeRow(i); });
    }
    refresh();
  }
  // Switching the kind replaces the value with a starting one, because a number does not carry
  // over: 500 is a sensible amount but no percentage. Choosing the kind already selected returns
  // early and keeps what was typed. The row count is unchanged, so a refresh is enough.
  void setRowType(size_t i, Kind kind) {
    if (saving() || i >= rows_.size() || rows_[i].kind == kind) return;
    rows_[i].kind = kind;
    rows_[i].text = kind == Kind::percent ? QStringLiteral("5") : QStringLiteral("50");
    refresh();
  }
  // The new row starts with a valid 50, so adding it does not block saving. The Add button lies
  // outside the cards, so they can be rebuilt at once.
  void addRow() {
    if (saving() || rows_.size() >= size_t(QuickDiscountPreset::kMaxPresets)) return;
    rows_.push_back({Kind::flat, QStringLiteral("50")});
    rebuildCards();
  }
  // The row goes immediately, the cards later. Until the queued rebuild runs there is one card
  // more than rows, which is why handlers and updateInputs() test the index against both lengths.
  // The call is tied to this editor and is dropped if the editor is destroyed first.
  void removeRow(size_t i) {
    if (saving() || i >= rows_.size()) return;
    rows_.erase(rows_.begin() + qsizetype(i));
    // The row's card goes once its click has returned.
    QMetaObject::invokeMethod(this, [this] { rebuildCards(); }, Qt::QueuedConnection);
  }
  // Sends the edited list and takes the answer as the new base. It returns without a message when
  // nothing changed, a row is invalid or a save is already running.
  QCoro::Task<void> runSave() {
    if (saving() || !dirty() || !allValid()) co_return;
    const bool b = bn();
    // Taken before the wait, in a QPointer, because the message is shown after it.
    const QPointer<QWidget> host = snackHost();
    if (!canSaveSiteConfig(page()->container())) {
      tell(host, trEnBn(b, QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
      co_return;
    }
    QList<QuickDiscountPreset> presets;
    // Reading the optional without a test relies on allValid() above; no wait lies between the
    // two, so the rows cannot have changed.
    for (const PresetEditRow &row : rows_) presets.append(*row.toPreset());
    // Disables the inputs before the wait, so the rows still match the list that was sent when the
    // answer comes.
    setSaving(true);
    QPointer<QuickDiscountsEditor> self(this);
    const SiteConfigResult<QuickDiscountsSettings> result = co_await saveQuickDiscounts(page()->container(), std::move(presets));
    if (!self) co_return;
    setSaving(false);
    // On failure the rows stay as typed and can be sent again; the base is unchanged, so the
    // editor still counts as dirty.
    if (result.isErr()) {
      recordSettingsFailure(QStringLiteral("quick-discounts-save"), result.error().typeName());
      tell(host, quickDiscountFailureText(result.error(), b));
      co_return;
    }
    // The base is replaced before the page reloads, so the editor is no longer dirty when that
    // starts.
    takeBase(result.value());
    page()->reloadAfterSave();
    tell(host, trEnBn(b, QStringLiteral("Quick discounts saved."), QStringLiteral("দ্রুত ডিসকাউন্ট সংরক্ষিত হয়েছে।")));
  }
  // Asks first, then has the server restore the standard presets. Unsaved edits are lost as well,
  // since the answer replaces all rows.
  QCoro::Task<void> confirmReset() {
    const bool b = bn();
    QPointer<QuickDiscountsEditor> self(this);
    SettingsConfirm ask{trEnBn(b, QStringLiteral("Reset to defaults?"), QStringLiteral("ডিফল্টে ফিরে যাবেন?")),
                        trEnBn(b, QStringLiteral("Your custom presets will be removed and this business type's standard presets restored."),
                               QStringLiteral("আপনার কাস্টম প্রিসেটগুলো মুছে গিয়ে এই ব্যবসার ধরনের স্ট্যান্ডার্ড প্রিসেট ফিরে আসবে।")),
                        trEnBn(b, QStringLiteral("Cancel"), QStringLiteral("বাতিল")),
                        trEnBn(b, QStringLiteral("Reset"), QStringLiteral("ডিফল্টে ফিরুন")),
                        QStringLiteral("quick-discounts-reset-confirm"), true};
    const bool yes = co_await askSettingsConfirm(this, std::move(ask));
    // The question may stay open for a long time: the editor can be gone by then, or a save can
    // have started, and either one cancels the reset.
    if (!yes || !self || self->saving()) co_return;
    const QPointer<QWidget> host = snackHost();
    if (!canSaveSiteConfig(page()->container())) {
      tell(host, trEnBn(b, QStringLiteral("Please sign in."), QStringLiteral("সাইন ইন করুন।")));
      co_return;
    }
    setSaving(true);
    const SiteConfigResult<QuickDiscountsSettings> result = co_await resetQuickDiscounts(page()->container());
    if (!self) co_return;
    setSaving(false);
    if (result.isErr()) {
      recordSettingsFailure(QStringLiteral("quick-discounts-reset"), result.error().typeName());
      tell(host, quickDiscountFailureText(result.error(), b));
      co_return;
    }
    takeBase(result.value());
    page()->reloadAfterSave();
    tell(host, trEnBn(b, QStringLiteral("Standard presets restored."), QStringLiteral("স্ট্যান্ডার্ড প্রিসেট ফিরিয়ে আনা হয়েছে।")));
  }

  // The presets as last loaded or saved; dirty() compares the rows with them.
  QList<QuickDiscountPreset> basePresets_;
  bool baseIsCustom_ = false;
  std::vector<PresetEditRow> rows_;
  // Same order as rows_, one card per row, except between a removal and the queued rebuild.
  std::vector<PresetRowCard *> cards_;
  QWidget *note_ = nullptr;
  QVBoxLayout *rowsBox_ = nullptr;
  QWidget *empty_ = nullptr;
  QPushButton *add_ = nullptr;
  QLabel *capHint_ = nullptr;
  QPushButton *reset_ = nullptr;
};

}  // namespace quick_discounts_detail

// The screen itself is only a frame: SettingsPageView gets the titles and the texts for missing
// rights and no connection, and builds the editor once the settings are loaded.
QuickDiscountsScreen::QuickDiscountsScreen(ProviderContainer &container, Router *router, QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("quick-discounts-page"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *view = new SettingsPageView(
      container, router,
      {QStringLiteral("quick-discounts"), QStringLiteral("Quick discounts"), QStringLiteral("দ্রুত ডিসকাউন্ট"),
       QStringLiteral("Only an owner or admin can change the quick-discount presets."),
       QStringLiteral("শুধু মালিক বা অ্যাডমিন দ্রুত ডিসকাউন্ট প্রিসেট পরিবর্তন করতে পারেন।"),
       QStringLiteral("Loading the quick-discount presets needs an internet connection."),
       QStringLiteral("দ্রুত ডিসকাউন্ট প্রিসেট আনতে ইন্টারনেট প্রয়োজন।"), {0, 140, 140}},
      this);
  column->addWidget(view);
  // The first function ignores the settings and gives one fixed name whatever was loaded. The
  // second creates the editor with the loaded presets as its base.
  view->watchSettings<QuickDiscountsSettings>(
      quickDiscountsSettingsProvider, [](const QuickDiscountsSettings &) { return QStringLiteral("quick-discounts-editor"); },
      [view](const QuickDiscountsSettings &loaded) -> QWidget * { return new quick_discounts_detail::QuickDiscountsEditor(view, loaded); });
}

}  // namespace tavro
