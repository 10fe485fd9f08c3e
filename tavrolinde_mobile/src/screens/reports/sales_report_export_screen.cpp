/*
 * Collects a date range, branch, format, grouping, columns and watermark, and turns them into one
 * SalesReportRequest for the export controller. The input handlers write the choices into members,
 * and generate reads them at the click. The outcome returns through the watch on the controller's
 * provider, whose callback, render, updates the button and rebuilds the result under it. Changing
 * a date, the branch, the format or the grouping also resets the controller. Fixed texts are
 * registered with words_ and told again on a language switch, while column names, the first branch
 * entry and the result are rewritten separately.
 */
#include "tavrolinde_mobile/src/screens/reports/sales_report_export_screen_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/net/branch.h"
#include "tavrolinde_mobile/src/screens/reports/export_result_parts.h"
#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

namespace sales_report_export_screen_detail {

QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

// One format serves the date boxes, the request and the fallback in a shared file's name. An
// invalid date gives an empty string.
QString ymd(QDate date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

struct ColumnLabel {
  const char *key, *en, *bn;
};
// The rows give the picker its boxes and their order, the labels in both languages and the keys
// that toggling puts into the request. A key must be plain Latin-1 text, as it is read with
// fromLatin1, and it also becomes the end of its check box's object name.
const ColumnLabel kColumns[] = {
    {"sale_no", "Sale No", "চালান নং"},       {"datetime", "Date/Time", "তারিখ/সময়"}, {"date", "Date", "তারিখ"},
    {"branch", "Branch", "শাখা"},             {"cashier", "Cashier", "ক্যাশিয়ার"},      {"customer", "Customer", "গ্রাহক"},
    {"status", "Status", "অবস্থা"},            {"payment_method", "Payment", "পেমেন্ট"}, {"fiscal_year", "Fiscal year", "অর্থবছর"},
    {"subtotal", "Subtotal", "সাবটোটাল"},      {"discount", "Discount", "ছাড়"},         {"vat", "VAT", "ভ্যাট"},
    {"total", "Total", "মোট"}};

// A check box that a click anywhere on it flips, not only on its mark and label.
class WideCheckBox final : public QCheckBox {
 public:
  WideCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent) { setCursor(Qt::PointingHandCursor); }

 protected:
  // QAbstractButton asks this to decide whether the mouse is on the button, so widening the answer
  // is enough and no mouse handler is needed.
  bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// A bordered box that reports a click anywhere on it.
class TapBox final : public TonePanel {
 public:
  TapBox(std::function<void()> onTap, QWidget *parent) : TonePanel(ColorToken::surface, ColorToken::border, 10, parent), onTap_(std::move(onTap)) {
    // A screen reader hears a button named by its caption and the day, that opens the calendar as a tap does.
    announceAsButton(this, [this] {
      // An empty callback is allowed: each of the three ways in, by screen reader, mouse and
      // keyboard, tests it before calling.
      if (onTap_) onTap_();
    });
    setCursor(Qt::PointingHandCursor);
    // A QWidget takes no keyboard focus by default, and without focus keyPressEvent below would
    // not be reached.
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    // Acts on the release and only inside the box, so a press that is dragged off before letting
    // go is cancelled, as on an ordinary button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }
  void keyPressEvent(QKeyEvent *event) override {
    // Space, Return and the keypad's Enter work like a click. Other keys go on to the base class,
    // and so do these three when there is no callback.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onTap_) {
      onTap_();
      return;
    }
    TonePanel::keyPressEvent(event);
  }

 private:
  std::function<void()> onTap_;
};

QComboBox *dropdown(const QString &name, QWidget *parent) {
  auto *box = new QComboBox(parent);
  box->setObjectName(name);
  box->setMinimumHeight(40);
  return box;
}

// A dropdown under its label, as wide as the page; the label in both languages.
QWidget *labelled(TwoLanguageTexts &words, const char *en, const char *bn, QWidget *field, QWidget *parent) {
  auto *box = new QWidget(parent);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  QLabel *label = reportsLabel(QString(), kitTextTheme().labelMedium, ColorToken::fgMuted, box);
  // The label is created empty and gets its words from here, which also lets a language switch
  // reach it.
  words.text(label, en, bn);
  // The buddy ties the label to its field, so that assistive tools can name the dropdown by it.
  label->setBuddy(field);
  column->addWidget(label);
  // The dropdown was created as a child of the page's content; here it moves into this box, which
  // owns it from then on.
  field->setParent(box);
  column->addWidget(field);
  return box;
}

}  // namespace sales_report_export_screen_detail

namespace srsd = sales_report_export_screen_detail;

const QStringList &salesExportColumnKeys() {
  // Built on the first call and kept for the life of the program, so callers may hold on to the
  // reference.
  static const QStringList keys = [] {
    QStringList made;
    for (const srsd::ColumnLabel &column : srsd::kColumns) made.append(QString::fromLatin1(column.key));
    return made;
  }();
  return keys;
}

QString salesExportColumnLabel(const QString &key, bool bn) {
  for (const srsd::ColumnLabel &column : srsd::kColumns) {
    if (key == QLatin1String(column.key)) return srsd::tr(bn, column.en, column.bn);
  }
  // A key that is not in the table comes back unchanged, so a column without a label still shows
  // something recognisable.
  return key;
}

// Two orders hold this constructor together. words_ must have the page's language before the first
// text is registered with it, and the refresh calls and watches come last, because they reach into
// the widgets made above them.
SalesReportExportScreen::SalesReportExportScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), picker_(showDatePickerPanel) {
  setObjectName(QStringLiteral("sales-export-screen"));
  bn_ = isBengaliContext(parent ? parent : this);
  words_ = TwoLanguageTexts(bn_);
  // A fixed label, told again when the language is switched.
  const auto told = [this](QLabel *label, const char *en, const char *bn) {
    // The callback keeps a bare pointer, so a registered label must live as long as the page. That
    // is why the labels in the result area, which render deletes and makes again, are not
    // registered.
    words_.say([label](const QString &text) { label->setText(text); }, en, bn);
    return label;
  };
  // A fixed choice of a list, told again the same way.
  const auto choice = [this](QComboBox *list, const char *en, const char *bn, int value) {
    // The count before adding is the position the new item will have: 0 in an empty list, then 1.
    // The callback finds its item by that number, so items must not be removed or moved
    // afterwards.
    const int index = list->count();
    list->addItem(QString(), value);
    words_.say([list, index](const QString &text) { list->setItemText(index, text); }, en, bn);
  };
  DhakaDateOptions dhaka;
  dhaka.pattern = QStringLiteral("yyyy-MM-dd");
  // Today is taken from the Dhaka calendar, not the machine's: at 20:30 UTC on the 14th it is
  // already 02:30 on the 15th there. The text is parsed straight back into a date, so the pattern
  // above and the one here must stay the same.
  to_ = QDate::fromString(formatDhakaDate(container_.read(clockProvider)->nowUtc(), dhaka), QStringLiteral("yyyy-MM-dd"));
  // With today the 15th the range starts on the 8th, which is eight calendar days when both ends
  // are counted.
  from_ = to_.addDays(-7);
  // Has to be set before columnPicker runs, because the boxes take their first ticks from it.
  columns_ = salesReportDefaultColumns();

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QWidget *header = reportsPageHeader(QString(), router, QStringLiteral("/home/reports"), {}, this);
  // The header is made with an empty title, and its label is then found by object name so that
  // words_ can fill it. The lookup depends on the label keeping that name.
  told(header->findChild<QLabel *>(QStringLiteral("business-page-header-title")), "Custom sales report", "কাস্টম বিক্রয় রিপোর্ট");
  outer->addWidget(header);
  auto *area = new QScrollArea(this);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(area, 1);
  auto *body = new TonePanel(ColorToken::bg, std::nullopt, 0, area);
  auto *bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  auto *content = new QWidget(body);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 24);
  column->setSpacing(16);

  QLabel *intro = told(reportsLabel(QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted, content),
                       "Pick a date range and grouping, then generate the full sales report as CSV/PDF.",
                       "তারিখ পরিসীমা ও গ্রুপিং বাছাই করে সম্পূর্ণ বিক্রয় রিপোর্ট CSV/PDF আকারে তৈরি করুন।");
  intro->setWordWrap(true);
  column->addWidget(intro);

  auto *dates = new QHBoxLayout;
  dates->setSpacing(12);
  dates->addWidget(dateField(true, content), 1);
  dates->addWidget(dateField(false, content), 1);
  column->addLayout(dates);

  branch_ = srsd::dropdown(QStringLiteral("sales-export-branch"), content);
  // activated is emitted only when the user picks an item. refreshBranches clears and refills this
  // list from code, so a newly loaded list neither changes branchId_ nor resets the controller.
  connect(branch_, &QComboBox::activated, this, [this](int index) {
    const QVariant id = branch_->itemData(index);
    // The "All branches" entry carries a null QVariant, which becomes an empty optional here.
    branchId_ = id.isNull() ? std::nullopt : std::optional<QString>(id.toString());
    controller().reset();
  });
  column->addWidget(srsd::labelled(words_, "Branch", "শাখা", branch_, content));

  QComboBox *format = srsd::dropdown(QStringLiteral("sales-export-format"), content);
  choice(format, "PDF only", "শুধু PDF", int(SalesReportFormat::pdf));
  choice(format, "CSV only", "শুধু CSV", int(SalesReportFormat::csv));
  // This text is the same in both languages, so it is added directly instead of through choice.
  format->addItem(QStringLiteral("CSV + PDF"), int(SalesReportFormat::both));
  // Index 2 is "CSV + PDF", the third item added. A change made in code doesn't emit activated, so
  // format_ has to start with the matching value by itself.
  format->setCurrentIndex(2);
  connect(format, &QComboBox::activated, this, [this, format](int index) {
    format_ = SalesReportFormat(format->itemData(index).toInt());
    controller().reset();
  });
  column->addWidget(srsd::labelled(words_, "Format", "ফরম্যাট", format, content));

  QComboBox *grouping = srsd::dropdown(QStringLiteral("sales-export-group-by"), content);
  const struct {
    SalesReportGroupBy value;
    const char *en, *bn;
  } groups[] = {{SalesReportGroupBy::none, "No grouping (detail)", "গ্রুপ ছাড়া (বিস্তারিত)"},
                {SalesReportGroupBy::day, "By day", "দিন অনুযায়ী"},
                {SalesReportGroupBy::branch, "By branch", "শাখা অনুযায়ী"},
                {SalesReportGroupBy::cashier, "By cashier", "ক্যাশিয়ার অনুযায়ী"},
                {SalesReportGroupBy::paymentMethod, "By payment method", "পেমেন্ট পদ্ধতি অনুযায়ী"},
                {SalesReportGroupBy::customer, "By customer", "গ্রাহক অনুযায়ী"}};
  // A combo box selects the first item it is given, so the list opens on "No grouping (detail)",
  // and groupBy_ must start in agreement with that. The enum value travels as the item's data and
  // is cast back in the handler, so the rows can be reordered without touching it.
  for (const auto &group : groups) choice(grouping, group.en, group.bn, int(group.value));
  connect(grouping, &QComboBox::activated, this, [this, grouping](int index) {
    groupBy_ = SalesReportGroupBy(grouping->itemData(index).toInt());
    // Swaps the column picker for the hint, or back, as soon as the choice is made.
    refreshGrouping();
    controller().reset();
  });
  auto *groupBox = new QWidget(content);
  auto *groupColumn = new QVBoxLayout(groupBox);
  groupColumn->setContentsMargins(0, 0, 0, 0);
  groupColumn->setSpacing(4);
  groupColumn->addWidget(srsd::labelled(words_, "Group by", "গ্রুপিং", grouping, groupBox));
  groupHint_ = told(reportsLabel(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, groupBox),
                    "A grouped report shows per-group subtotals; the column picker does not apply.",
                    "গ্রুপ করা রিপোর্টে প্রতিটি গ্রুপের সাবটোটাল দেখায়; পৃথক কলাম বাছাই প্রযোজ্য নয়।");
  groupHint_->setObjectName(QStringLiteral("sales-export-group-hint"));
  groupHint_->setWordWrap(true);
  groupColumn->addWidget(groupHint_);
  column->addWidget(groupBox);
  // Made after words_ and columns_ are ready, and kept in a member so that refreshGrouping can
  // hide it.
  columnsBox_ = columnPicker(content);
  column->addWidget(columnsBox_);

  // The watermark box.
  auto *watermarkBox = new TonePanel(ColorToken::surface, ColorToken::border, 10, content);
  auto *watermarkColumn = new QVBoxLayout(watermarkBox);
  watermarkColumn->setContentsMargins(12, 8, 12, 10);
  watermarkColumn->setSpacing(8);
  watermarkToggle_ = new srsd::WideCheckBox(QString(), watermarkBox);
  words_.say([toggle = watermarkToggle_](const QString &text) { toggle->setText(text); }, "Add a branding watermark",
             "ব্র্যান্ডিং ওয়াটারমার্ক যোগ করুন");
  watermarkToggle_->setObjectName(QStringLiteral("sales-export-watermark-toggle"));
  watermarkToggle_->setMinimumHeight(32);
  // The handler uses watermarkField_, which is only created below. That works because nothing
  // flips the box before the constructor is done; ticking it in code between these two points
  // would use the pointer too early.
  connect(watermarkToggle_, &QCheckBox::toggled, this, [this](bool on) {
    watermark_ = on;
    // Hiding the field doesn't clear it: the text returns when the box is ticked again, and
    // generate passes it along together with the flag.
    watermarkField_->setVisible(on);
  });
  watermarkColumn->addWidget(watermarkToggle_);
  watermarkField_ = new QWidget(watermarkBox);
  auto *fieldColumn = new QVBoxLayout(watermarkField_);
  fieldColumn->setContentsMargins(0, 0, 0, 0);
  fieldColumn->setSpacing(2);
  fieldColumn->addWidget(told(reportsLabel(QString(), kitTextTheme().labelMedium, ColorToken::fgMuted, watermarkField_),
                              "Watermark text (optional)", "ওয়াটারমার্ক টেক্সট (ঐচ্ছিক)"));
  watermarkText_ = new QLineEdit(watermarkField_);
  watermarkText_->setObjectName(QStringLiteral("sales-export-watermark-text"));
  // Only a hint inside the empty field. With nothing typed, text() is empty and the request
  // carries an empty watermark text, not this word.
  watermarkText_->setPlaceholderText(QStringLiteral("COPY"));
  // The limit is written out again in the counter's starting text and in its handler, so all three
  // have to change together.
  watermarkText_->setMaxLength(40);
  watermarkText_->setMinimumHeight(36);
  fieldColumn->addWidget(watermarkText_);
  watermarkCounter_ = reportsLabel(QStringLiteral("0/40"), kitTextTheme().bodySmall, ColorToken::fgMuted, watermarkField_);
  watermarkCounter_->setObjectName(QStringLiteral("sales-export-watermark-counter"));
  watermarkCounter_->setAlignment(Qt::AlignRight);
  fieldColumn->addWidget(watermarkCounter_);
  // The count is in UTF-16 units, the same measure the limit uses, so a Bengali letter with a
  // vowel sign counts as two. Four Latin letters show "4/40".
  connect(watermarkText_, &QLineEdit::textChanged, this,
          [this](const QString &text) { watermarkCounter_->setText(QStringLiteral("%1/40").arg(text.size())); });
  watermarkField_->setVisible(false);
  watermarkColumn->addWidget(watermarkField_);
  column->addWidget(watermarkBox);

  column->addSpacing(4);
  generate_ = reportsButton(QStringLiteral("sales-export-generate"), srsd::tr(bn_, "Generate", "তৈরি করুন"), QStringLiteral("filled"), content,
                            QStringLiteral("download"));
  generate_->setFixedHeight(48);
  connect(generate_, &QPushButton::clicked, this, [this] { generate(); });
  column->addWidget(generate_);
  column->addSpacing(4);
  // Created without a parent because addLayout hands it to the column. It holds at most the one
  // result_ widget that render puts in.
  resultColumn_ = new QVBoxLayout;
  resultColumn_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(resultColumn_);
  column->addStretch(1);
  bodyLayout->addWidget(PageBody::form(content, body));
  area->setWidget(body);

  // The date labels were created empty and the hint and the picker both start out visible, so they
  // are put right here. The branch list gets its "All branches" entry now, without waiting for the
  // watch below.
  refreshDates();
  refreshGrouping();
  refreshBranches();
  watch(this, container_, branchesListProvider(BranchesQuery{}), [this](const AsyncValue<BranchesSnapshot> &value) {
    // While the list loads or after it failed only "All branches" is offered.
    branches_ = value.hasValue() ? value.value().branches : QList<Branch>();
    refreshBranches();
  });
  watch(this, container_, salesReportExportControllerProvider,
        [this](const AsyncValue<SalesReportExportState> &value) { render(value); });
  // A language switched while the page is open: its words turn to it with the range, branch, format,
  // grouping, columns and watermark as chosen and the report made as it stands, where the page was
  // scrolled, nothing asked of the server again.
  watchLocale(this, [this, area] {
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    // Read before any text changes, because words of another length can change the height of the
    // page.
    const int place = scrollPlaceOf(area);
    words_.tellAgain(bn_);
    for (QCheckBox *check : std::as_const(columnChecks_)) {
      // The key is cut back out of the object name: "sales-export-column-vat" without its prefix
      // of 20 characters is "vat".
      check->setText(salesExportColumnLabel(check->objectName().mid(int(qstrlen("sales-export-column-"))), bn_));
    }
    // Item 0 is the only translated entry in this list; the others are the branches' own names.
    branch_->setItemText(0, srsd::tr(bn_, "All branches", "সব শাখা"));
    // The button's text and the result are not registered with words_, so they are rebuilt from
    // the state the controller already holds.
    render(controller().state());
    restoreScrollPlace(area, place);
  });
}

SalesReportExportController &SalesReportExportScreen::controller() const { return container_.notifier(salesReportExportControllerProvider); }

// Builds one of the two date boxes and also stores its text label in fromText_ or toText_. Both
// boxes must therefore exist before refreshDates is called.
QWidget *SalesReportExportScreen::dateField(bool from, QWidget *parent) {
  auto *box = new srsd::TapBox([this, from] { fireAndForget(pickDate(from), QStringLiteral("sales_export.pick_date")); }, parent);
  box->setObjectName(from ? QStringLiteral("sales-export-from") : QStringLiteral("sales-export-to"));
  box->setMinimumHeight(48);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(12, 6, 12, 6);
  column->setSpacing(2);
  QLabel *caption = reportsLabel(QString(), kitTextTheme().labelSmall, ColorToken::fgMuted, box);
  if (from) {
    words_.say([caption](const QString &text) { caption->setText(text); }, "From", "থেকে");
  } else {
    words_.say([caption](const QString &text) { caption->setText(text); }, "To", "পর্যন্ত");
  }
  column->addWidget(caption);
  auto *line = new QHBoxLayout;
  line->setSpacing(8);
  auto *icon = new QLabel(box);
  icon->setPixmap(themedIcon(QStringLiteral("calendar3"), ColorToken::fgMuted, icon).pixmap(16, 16));
  line->addWidget(icon);
  QLabel *text = reportsLabel(QString(), kitTextTheme().bodyLarge, ColorToken::fg, box, QFont::Medium);
  // The text label is named after its box, giving "sales-export-from-text" and
  // "sales-export-to-text".
  text->setObjectName(box->objectName() + QStringLiteral("-text"));
  line->addWidget(text, 1);
  column->addLayout(line);
  (from ? fromText_ : toText_) = text;
  return box;
}

QWidget *SalesReportExportScreen::columnPicker(QWidget *parent) {
  auto *box = new TonePanel(ColorToken::surface, ColorToken::border, 10, parent);
  box->setObjectName(QStringLiteral("sales-export-columns"));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(6);
  QLabel *caption = reportsLabel(QString(), kitTextTheme().labelMedium, ColorToken::fgMuted, box, QFont::Medium);
  words_.say([caption](const QString &text) { caption->setText(text); }, "Columns", "কলাম");
  column->addWidget(caption);
  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(4);
  int index = 0;
  for (const QString &key : salesExportColumnKeys()) {
    auto *check = new srsd::WideCheckBox(salesExportColumnLabel(key, bn_), box);
    // The object name is also where the box keeps its key. toggleColumn and the language switch
    // cut off this same prefix, so it has to be changed in all of these places at once.
    check->setObjectName(QStringLiteral("sales-export-column-") + key);
    check->setMinimumHeight(32);
    check->setChecked(columns_.contains(key));
    // Clicks toggle through the page's own set, which keeps the order of ticking.
    connect(check, &QCheckBox::clicked, this, [this, key] { toggleColumn(key); });
    // Three boxes to a row: index 4, the cashier, lands in row 1, column 1.
    grid->addWidget(check, index / 3, index % 3);
    columnChecks_.append(check);
    ++index;
  }
  column->addLayout(grid);
  return box;
}

void SalesReportExportScreen::refreshDates() {
  fromText_->setText(srsd::ymd(from_));
  toText_->setText(srsd::ymd(to_));
}

// Exactly one of the hint and the column picker is visible. Hiding the picker leaves columns_ as
// it is, so the ticks are still there when the grouping goes back to none, and a grouped request
// carries them as well.
void SalesReportExportScreen::refreshGrouping() {
  const bool grouped = groupBy_ != SalesReportGroupBy::none;
  groupHint_->setVisible(grouped);
  columnsBox_->setVisible(!grouped);
}

void SalesReportExportScreen::refreshBranches() {
  // The list is rebuilt from nothing, so the chosen entry has to be found again by its id. If the
  // choice is not among branches_, "All branches" is shown while branchId_ is kept, and the choice
  // comes back once a later list contains it.
  branch_->clear();
  branch_->addItem(srsd::tr(bn_, "All branches", "সব শাখা"), QVariant());
  int shown = 0;
  for (const Branch &branch : branches_) {
    branch_->addItem(branch.name, branch.id);
    // The entry just added is the last one. As index 0 is taken by "All branches", the second
    // branch sits at 2.
    if (branchId_ && branch.id == *branchId_) shown = branch_->count() - 1;
  }
  branch_->setCurrentIndex(shown);
}

// Gives the branch the dropdown really shows. A remembered id that is missing from branches_, as
// while the list loads or after it failed, counts as no choice, so the request agrees with the
// "All branches" on screen.
std::optional<QString> SalesReportExportScreen::shownBranchId() const {
  if (!branchId_) return std::nullopt;
  for (const Branch &branch : branches_) {
    if (branch.id == *branchId_) return branchId_;
  }
  return std::nullopt;
}

void SalesReportExportScreen::applyDate(bool from, QDate date) {
  // An invalid date changes nothing and leaves a finished report in place.
  if (!date.isValid()) return;
  if (from) {
    from_ = date;
    // The other end is pulled along, so the range is never the wrong way round. With the 1st to
    // the 8th chosen, a new start on the 12th makes it the 12th to the 12th, and a new end before
    // the start moves the start back in the same way.
    if (from_ > to_) to_ = from_;
  } else {
    to_ = date;
    if (to_ < from_) from_ = to_;
  }
  refreshDates();
  controller().reset();
}

QCoro::Task<void> SalesReportExportScreen::pickDate(bool from) {
  // The page may be closed while the calendar is open, so this pointer is checked after the wait,
  // before any member is used.
  const QPointer<SalesReportExportScreen> self(this);
  const QDate first(2020, 1, 1);
  // 86,400 seconds are one day, so the calendar reaches to the date one day from now in the
  // machine's local time.
  const QDate last = container_.read(clockProvider)->nowUtc().addSecs(86'400).toLocalTime().date();
  const std::optional<QDate> picked = co_await picker_(this, from ? from_ : to_, first, last);
  // Closing the calendar without choosing gives an empty optional, and the range stays as it was.
  if (!self || !picked) co_return;
  applyDate(from, *picked);
}

// columns_ is what counts, and the boxes are made to follow it. A key that is ticked again goes to
// the end: with date, vat and total chosen, unticking and ticking date leaves vat, total, date,
// and the request carries that order.
void SalesReportExportScreen::toggleColumn(const QString &key) {
  if (columns_.contains(key)) {
    columns_.removeAll(key);
  } else {
    columns_.append(key);
  }
  for (QCheckBox *check : columnChecks_) {
    // setChecked doesn't emit clicked, which is the signal that leads here, so bringing the boxes
    // into line doesn't toggle anything again.
    check->setChecked(columns_.contains(check->objectName().mid(int(qstrlen("sales-export-column-")))));
  }
}

void SalesReportExportScreen::generate() {
  // A click while a report is still being made is dropped, so this page doesn't start a second one
  // on top of it.
  if (controller().state().isLoading()) return;
  SalesReportRequest request;
  // Takes the branch shown, not the remembered branchId_, which may be missing from the current
  // list.
  request.branchId = shownBranchId();
  request.columns = columns_;
  request.format = format_;
  request.fromDay = srsd::ymd(from_);
  request.toDay = srsd::ymd(to_);
  request.groupBy = groupBy_;
  request.watermark = watermark_;
  request.watermarkText = watermarkText_->text();
  // Nothing is returned to the click handler: loading, failure and the finished bundle all reach
  // the page as values of the watched provider.
  fireAndForget(controller().generate(std::move(request)), QStringLiteral("sales_export.generate"));
}

// Draws from the summary it is given and the current language alone, and registers nothing with
// words_, since the card is thrown away and made again at each render.
QWidget *SalesReportExportScreen::summaryCard(const SalesReportSummary &summary, QWidget *parent) const {
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  card->setObjectName(QStringLiteral("sales-export-summary"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(10);
  // The range comes from the summary and not from the date boxes, so the title states what the
  // report itself covers.
  QLabel *title = reportsLabel(summary.from + (bn_ ? QStringLiteral(" থেকে ") : QStringLiteral(" to ")) + summary.to, kitTextTheme().titleMedium,
                               ColorToken::fg, card, QFont::Bold);
  title->setObjectName(QStringLiteral("sales-export-summary-title"));
  column->addWidget(title);
  auto *grid = new QGridLayout;
  grid->setSpacing(8);
  const struct {
    const char *key, *en, *bn;
    // The values are turned into text while the table is built, so the loop below treats counts
    // and amounts alike.
    QString value;
  } tiles[] = {{"sales", "Sales", "বিক্রয়", QString::number(summary.salesCount)},
               {"voided", "Voided", "বাতিল", QString::number(summary.voidedCount)},
               {"refunded", "Refunded", "ফেরত", QString::number(summary.refundedCount)},
               {"subtotal", "Subtotal", "সাবটোটাল", reportsMoney(summary.subtotalPaisa, bn_, false)},
               {"discount", "Discount", "ছাড়", reportsMoney(summary.discountPaisa, bn_, false)},
               {"vat", "VAT", "ভ্যাট", reportsMoney(summary.vatPaisa, bn_, false)},
               {"net", "Net revenue", "নিট রাজস্ব", reportsMoney(summary.netTotalPaisa, bn_, false)},
               {"gross", "Gross total", "মোট (গ্রস)", reportsMoney(summary.grossTotalPaisa, bn_, false)}};
  int index = 0;
  for (const auto &tile : tiles) {
    auto *box = new TonePanel(ColorToken::bg, std::nullopt, 8, card);
    box->setObjectName(QStringLiteral("sales-export-stat-") + QString::fromLatin1(tile.key));
    auto *lines = new QVBoxLayout(box);
    lines->setContentsMargins(10, 8, 10, 8);
    lines->setSpacing(2);
    lines->addWidget(reportsLabel(srsd::tr(bn_, tile.en, tile.bn), kitTextTheme().bodySmall, ColorToken::fgMuted, box));
    QLabel *value = reportsLabel(tile.value, kitTextTheme().bodyLarge, ColorToken::fg, box, QFont::DemiBold);
    // The value labels all share this name; a particular one is found through its tile, such as
    // "sales-export-stat-vat".
    value->setObjectName(QStringLiteral("sales-export-stat-value"));
    lines->addWidget(value);
    // Two tiles to a row: index 5, the VAT, goes to row 2, column 1.
    grid->addWidget(box, index / 2, index % 2);
    ++index;
  }
  column->addLayout(grid);
  QLabel *generated = reportsLabel(srsd::tr(bn_, "Generated ", "তৈরি ") + summary.generatedAt, kitTextTheme().bodySmall, ColorToken::fgMuted, card);
  generated->setObjectName(QStringLiteral("sales-export-generated"));
  column->addWidget(generated);
  return card;
}

// Called for values from the controller and again on a language switch, so it can't assume a clean
// start: the earlier result is removed first and the new one is built from the value alone.
void SalesReportExportScreen::render(const AsyncValue<SalesReportExportState> &value) {
  const bool loading = value.isLoading();
  reportsBusyButton(generate_, loading, loading ? srsd::tr(bn_, "Generating…", "তৈরি হচ্ছে…") : srsd::tr(bn_, "Generate", "তৈরি করুন"));
  if (result_) {
    // deleteLater takes effect only back in the event loop. Until then the old result would stand
    // next to the new one, so it is hidden at once.
    result_->hide();
    result_->deleteLater();
    result_ = nullptr;
  }
  // result_ is null by now, so nothing stands under the button while a report is being made.
  if (loading) return;
  if (value.hasError()) {
    // An error is looked at before the bundle, so a value that holds both shows the failure.
    result_ = exportErrorPanel(value.error(), QStringLiteral("sales-export-error"), this);
  } else if (value.hasValue() && value.value().bundle) {
    // Copied out of the value, because the share callback needs the bundle after this reference
    // has ended. The file bytes are QByteArrays, which share their data until one is changed, so
    // the copies stay cheap.
    const SalesReportBundle bundle = *value.value().bundle;
    result_ = new QWidget(this);
    result_->setObjectName(QStringLiteral("sales-export-result"));
    auto *column = new QVBoxLayout(result_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(summaryCard(bundle.summary, result_));
    ExportActions actions;
    actions.keyPrefix = QStringLiteral("sales-export");
    // A report made in one format leaves the other file empty, and these flags tell the buttons
    // which files there are.
    actions.hasCsv = bundle.csv.has_value();
    actions.hasPdf = bundle.pdf.has_value();
    const QPointer<SalesReportExportScreen> self(this);
    actions.download = [self](bool pdf) {
      // The saved path is asked of the controller at the click, not stored when the buttons are
      // made.
      if (self) showExportSavedPath(self, self->controller().savedPath(pdf), pdf);
    };
    actions.share = [self, bundle](bool pdf) {
      if (!self) return;
      const std::optional<QByteArray> &bytes = pdf ? bundle.pdf : bundle.csv;
      // Covers a request to share a file that the report was not made with.
      if (!bytes) return;
      // Named after the range the file holds, as the server reported it.
      const QString from = bundle.summary.from.isEmpty() ? srsd::ymd(self->from_) : bundle.summary.from;
      // Each end falls back separately: if the summary leaves one empty, the date chosen on the
      // page at the moment of sharing is used for it.
      const QString to = bundle.summary.to.isEmpty() ? srsd::ymd(self->to_) : bundle.summary.to;
      const QString name = QStringLiteral("sales-report-") + from + QLatin1Char('_') + to + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".csv"));
      fireAndForget(shareExportFile(self, self->container_, *bytes, name, self->bn_), QStringLiteral("sales_export.share"));
    };
    column->addWidget(exportActionButtons(actions, bn_, result_));
  }
  // With neither an error nor a bundle, as before a first report, result_ is null and the space
  // under the button stays empty.
  if (result_) resultColumn_->addWidget(result_);
}

}  // namespace tavro
