/*
 * Builds and runs a form for titled sections of label and value rows, with the typed text kept
 * only in the line edits. syncControllers turns a section list into widgets and readBack turns the
 * widgets back into a list. Edits, additions and removals end in emitChange, which refreshes the
 * notices and then hands the whole list to the host; building_ silences that report while fields
 * are made or torn down. A language switch, or a host list of another shape, replaces every card,
 * so no control struct or widget pointer may be kept across it.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_specs_editor_p.h"

#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_model_p.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace {

QToolButton *specsRemoveButton(const QString &tooltip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setIcon(themedIcon(QString::fromLatin1(icons::remove), ColorToken::fgMuted, parent));
  button->setToolTip(tooltip);
  button->setAutoRaise(true);
  return button;
}

// A notice with its buttons side by side under the text.
QWidget *specsNoticeButtons(QWidget *parent, const QList<QPushButton *> &buttons) {
  auto *holder = new QWidget(parent);
  auto *line = new QHBoxLayout(holder);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  // The buttons were created under the card or row box because this holder did not exist yet.
  // Moved into it, they are shown, hidden and deleted together with it.
  for (QPushButton *button : buttons) {
    button->setParent(holder);
    line->addWidget(button);
  }
  line->addStretch(1);
  return holder;
}

}  // namespace

// Pointers to the widgets of one row, none of them owned here: box belongs to the section's card
// and the other widgets live beneath it. The struct itself is owned by SectionCtl::rows, so a row
// is removed in two steps, its box and its struct.
struct ProductSpecsEditor::RowCtl {
  QWidget *box = nullptr;
  QLineEdit *label = nullptr;
  QLineEdit *value = nullptr;
  QToolButton *remove = nullptr;
  WebsitePageNotice *prose = nullptr;
  QPushButton *proseMove = nullptr;
  QPushButton *proseKeep = nullptr;
  // Whether the sentence notice is up. It is stored apart from the widget so that relabel can
  // carry it over to the rebuilt row.
  bool flagged = false;
};

// The widgets of one section, owned by Qt through the card, and its rows, owned by this struct.
// The click handlers capture a raw pointer to it, so it has to stay at one address for as long as
// the card can send signals.
struct ProductSpecsEditor::SectionCtl {
  QWidget *card = nullptr;
  QLineEdit *title = nullptr;
  QToolButton *remove = nullptr;
  WebsitePageNotice *titleNotice = nullptr;
  QPushButton *goToDescription = nullptr;
  WebsitePageNotice *emptyNotice = nullptr;
  QVBoxLayout *rowsColumn = nullptr;
  QPushButton *addRow = nullptr;
  // Held through unique_ptr so that a RowCtl keeps its address when the vector grows or loses a
  // neighbour; the handlers of the row's buttons capture that address.
  std::vector<std::unique_ptr<RowCtl>> rows;
};

ProductSpecsEditor::ProductSpecsEditor(const QList<SpecSection> &sections, OnChanged onChanged,
                                       std::function<void()> onGoToDescription, QWidget *parent)
    : QWidget(parent), onChanged_(std::move(onChanged)), onGoToDescription_(std::move(onGoToDescription)) {
  setObjectName(QStringLiteral("product-specs-editor"));
  // The parent, when there is one, is asked for the language. relabel later asks this widget and
  // compares the answer with the value stored here.
  bn_ = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  empty_ = new QWidget(this);
  auto *emptyColumn = new QVBoxLayout(empty_);
  emptyColumn->setContentsMargins(0, 0, 0, 0);
  emptyColumn->setSpacing(8);
  emptyText_ = new QLabel(empty_);
  emptyText_->setWordWrap(true);
  emptyText_->setFont(kitFont(kitTextTheme().bodySmall));
  bindLabelColor(emptyText_, ColorToken::fgMuted);
  emptyColumn->addWidget(emptyText_);
  // Made without a text, like addSection_ below, because labelOwnTexts fills in both, now and
  // after a language switch.
  start_ = websitePageButton(QStringLiteral("product-specs-start"), "outlined", QString::fromLatin1(icons::add), QString(), empty_);
  connect(start_, &QPushButton::clicked, this, [this] { addSection(); });
  emptyColumn->addWidget(start_, 0, Qt::AlignLeft);
  column->addWidget(empty_);

  sectionsColumn_ = new QVBoxLayout;
  sectionsColumn_->setSpacing(10);
  column->addLayout(sectionsColumn_);
  addSection_ = websitePageButton(QStringLiteral("product-specs-add-section"), "text", QString::fromLatin1(icons::add), QString(), this);
  connect(addSection_, &QPushButton::clicked, this, [this] { addSection(); });
  column->addWidget(addSection_, 0, Qt::AlignLeft);
  labelOwnTexts();
  // Has to come after the widgets above: it ends in refresh, which shows or hides empty_ and
  // addSection_. It does not pass through emitChange, so opening the editor reports no change to
  // the host.
  syncControllers(sections);
  watchLocale(this, [this] { relabel(); });
}

void ProductSpecsEditor::labelOwnTexts() {
  emptyText_->setText(trEnBn(bn_, QStringLiteral("No specifications yet. Add the figures a buyer compares on — screen size, battery, warranty."),
                             QStringLiteral("এখনও কোনো স্পেসিফিকেশন নেই। ক্রেতা যে তথ্য দেখে তুলনা করেন তা যোগ করুন — স্ক্রিনের মাপ, ব্যাটারি, ওয়ারেন্টি।")));
  start_->setText(trEnBn(bn_, QStringLiteral("Add specifications"), QStringLiteral("স্পেসিফিকেশন যোগ করুন")));
  addSection_->setText(trEnBn(bn_, QStringLiteral("Add section"), QStringLiteral("সেকশন যোগ করুন")));
}

void ProductSpecsEditor::relabel() {
  const bool bn = isBengaliContext(this);
  if (bn == bn_) return;
  bn_ = bn;
  labelOwnTexts();
  // The rows are made again in the new language with what was typed and the sentences already flagged.
  std::vector<std::vector<bool>> flagged;
  // The flags are collected first because syncControllers destroys every RowCtl. The outer index
  // is the section, the inner one the row.
  for (const auto &section : sections_) {
    std::vector<bool> &rows = flagged.emplace_back();
    for (const auto &row : section->rows) rows.push_back(row->flagged);
  }
  // readBack returns its own copy of the texts before syncControllers starts, so clearing the old
  // fields cannot empty the list being rebuilt.
  syncControllers(readBack());
  // Both sizes are tested because the rebuilt sheet can hold more rows than were saved: a section
  // without rows comes back with one blank row. With flags true and false saved for two rows, only
  // row 0 gets its notice back.
  for (std::size_t i = 0; i < sections_.size() && i < flagged.size(); ++i) {
    for (std::size_t r = 0; r < sections_[i]->rows.size() && r < flagged[i].size(); ++r) {
      if (flagged[i][r]) setProseFlag(sections_[i]->rows[r].get(), true);
    }
  }
}

ProductSpecsEditor::~ProductSpecsEditor() {
  // The fields go with their cards; nothing may report a change while they do.
  building_ = true;
}

QString ProductSpecsEditor::shapeOf(const QList<SpecSection> &sections) {
  QStringList parts;
  // A section "Display" with 2 rows followed by an untitled one with 1 row gives "Display|2/|1".
  // Labels and values take no part.
  for (const SpecSection &section : sections) parts.append(section.section + QLatin1Char('|') + QString::number(section.rows.size()));
  return parts.join(QLatin1Char('/'));
}

void ProductSpecsEditor::setSections(const QList<SpecSection> &sections) {
  // A list that differs only in labels or values has the same shape and leaves the fields as they
  // are; a changed title or row count rebuilds the sheet.
  if (shapeOf(sections) == shapeOf(readBack())) return;
  syncControllers(sections);
}

// The list follows the order of sections_ and of each section's rows. That is also the order on
// screen, because new cards and rows are appended to the vector and to the layout alike.
QList<SpecSection> ProductSpecsEditor::readBack() const {
  QList<SpecSection> out;
  for (const auto &section : sections_) {
    SpecSection value{section->title->text(), {}};
    for (const auto &row : section->rows) value.rows.append(SpecRow{row->label->text(), row->value->text()});
    out.append(std::move(value));
  }
  return out;
}

// Replaces every card. The old cards are dropped while the structs still hold their pointers, then
// the structs are freed and the new list is built. building_ stays up throughout, so a field that
// changes its text or loses focus meanwhile neither reports to the host nor flags a row; refresh
// then brings the notices up to date once.
void ProductSpecsEditor::syncControllers(const QList<SpecSection> &sections) {
  building_ = true;
  for (const auto &section : sections_) dropWebsitePageWidget(section->card);
  sections_.clear();
  for (const SpecSection &section : sections) {
    SpecSection seeded = section;
    // A section always opens with a row to type in: one that arrives with none is shown, and read
    // back, with one blank row.
    if (seeded.rows.isEmpty()) seeded.rows.append(SpecRow{});
    sections_.push_back(std::unique_ptr<SectionCtl>(buildSection(seeded)));
  }
  building_ = false;
  refresh();
}

// Returns a new struct that the caller must take into a unique_ptr. The card is placed at the end
// of sectionsColumn_, so the caller has to append the struct to sections_ as well, or positions
// and screen would disagree.
ProductSpecsEditor::SectionCtl *ProductSpecsEditor::buildSection(const SpecSection &value) {
  const bool bn = isBengaliContext(this);
  auto *section = new SectionCtl;
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 10, this);
  section->card = card;
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(8);
  auto *titleLine = new QHBoxLayout;
  titleLine->setSpacing(6);
  section->title = new QLineEdit(value.section, card);
  section->title->setPlaceholderText(trEnBn(bn, QStringLiteral("Section name (optional), e.g. Display"),
                                            QStringLiteral("সেকশনের নাম (ঐচ্ছিক), যেমন: ডিসপ্লে")));
  capLineEditLength(section->title, kTitleLength);
  titleLine->addWidget(section->title, 1);
  section->remove = specsRemoveButton(trEnBn(bn, QStringLiteral("Remove section"), QStringLiteral("সেকশন মুছুন")), card);
  titleLine->addWidget(section->remove);
  column->addLayout(titleLine);

  section->goToDescription = websitePageButton(QString(), "text", QString(), trEnBn(bn, QStringLiteral("Go to Description"), QStringLiteral("বিবরণে যান")), card);
  section->titleNotice = WebsitePageNotice::info(QString(), specsNoticeButtons(card, {section->goToDescription}), card);
  column->addWidget(section->titleNotice);
  section->emptyNotice = WebsitePageNotice::danger(trEnBn(bn, QStringLiteral("This section has a name but no rows. Add a row, or remove the section."),
                                                          QStringLiteral("এই সেকশনের নাম আছে কিন্তু কোনো সারি নেই। একটি সারি যোগ করুন, অথবা সেকশনটি মুছুন।")),
                                                   card);
  column->addWidget(section->emptyNotice);
  section->rowsColumn = new QVBoxLayout;
  section->rowsColumn->setSpacing(6);
  column->addLayout(section->rowsColumn);
  section->addRow = websitePageButton(QString(), "text", QString::fromLatin1(icons::add), trEnBn(bn, QStringLiteral("Add row"), QStringLiteral("সারি যোগ করুন")), card);
  column->addWidget(section->addRow, 0, Qt::AlignLeft);
  sectionsColumn_->addWidget(card);

  // Connected only after the title was filled in and capped, so seeding the field sends no change.
  // The card is the context object of these connections, which therefore end when it is deleted.
  connect(section->title, &QLineEdit::textChanged, card, [this] { emitChange(); });
  connect(section->remove, &QToolButton::clicked, card, [this, section] { removeSection(section); });
  connect(section->goToDescription, &QPushButton::clicked, card, [this] {
    if (onGoToDescription_) onGoToDescription_();
  });
  connect(section->addRow, &QPushButton::clicked, card, [this, section] { addRow(section); });
  // Rows come last: buildRow needs section->card as the parent and section->rowsColumn as the
  // place for the row.
  for (const SpecRow &row : value.rows) section->rows.push_back(std::unique_ptr<RowCtl>(buildRow(section, row)));
  return section;
}

ProductSpecsEditor::RowCtl *ProductSpecsEditor::buildRow(SectionCtl *section, const SpecRow &value) {
  const bool bn = isBengaliContext(this);
  auto *row = new RowCtl;
  row->box = new QWidget(section->card);
  auto *column = new QVBoxLayout(row->box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto *line = new QHBoxLayout;
  line->setSpacing(6);
  row->label = new QLineEdit(value.label, row->box);
  row->label->setPlaceholderText(trEnBn(bn, QStringLiteral("Label, e.g. Battery"), QStringLiteral("লেবেল, যেমন: ব্যাটারি")));
  capLineEditLength(row->label, kLabelLength);
  line->addWidget(row->label, 2);
  row->value = new QLineEdit(value.value, row->box);
  row->value->setPlaceholderText(trEnBn(bn, QStringLiteral("Value, e.g. 5000 mAh"), QStringLiteral("মান, যেমন: ৫০০০ mAh")));
  capLineEditLength(row->value, kValueLength);
  // Only the value field is watched for focus changes; a label is never tested for prose.
  row->value->installEventFilter(this);
  line->addWidget(row->value, 3);
  row->remove = specsRemoveButton(trEnBn(bn, QStringLiteral("Remove row"), QStringLiteral("সারি মুছুন")), row->box);
  line->addWidget(row->remove);
  column->addLayout(line);
  row->proseMove = websitePageButton(QString(), "text", QString(), trEnBn(bn, QStringLiteral("Move it to Description"), QStringLiteral("বিবরণে সরান")), row->box);
  row->proseKeep = websitePageButton(QString(), "text", QString(), trEnBn(bn, QStringLiteral("Keep it here"), QStringLiteral("এখানেই রাখুন")), row->box);
  row->prose = WebsitePageNotice::info(trEnBn(bn, QStringLiteral("That reads like a sentence. Sentences belong in the description, where shoppers and search engines both read them."),
                                              QStringLiteral("এটি একটি বাক্যের মতো পড়ায়। বাক্য বিবরণে মানায়, যেখানে ক্রেতা ও সার্চ ইঞ্জিন দুজনেই পড়ে।")),
                                       specsNoticeButtons(row->box, {row->proseMove, row->proseKeep}), row->box);
  // A new row starts unflagged, so even a seeded value that reads like a sentence shows no notice
  // until its field has had the focus and lost it, or relabel restores the flag.
  row->prose->hide();
  column->addWidget(row->prose);
  section->rowsColumn->addWidget(row->box);

  connect(row->label, &QLineEdit::textChanged, row->box, [this] { emitChange(); });
  connect(row->value, &QLineEdit::textChanged, row->box, [this] { emitChange(); });
  connect(row->remove, &QToolButton::clicked, row->box, [this, section, row] { removeRow(section, row); });
  // The typed value stays in its field; the click takes the notice away and then calls the host's
  // callback, if one was given.
  connect(row->proseMove, &QPushButton::clicked, row->box, [this, row] {
    setProseFlag(row, false);
    if (onGoToDescription_) onGoToDescription_();
  });
  connect(row->proseKeep, &QPushButton::clicked, row->box, [this, row] { setProseFlag(row, false); });
  return row;
}

// Finds the row by comparing its value field with the watched object and touches the notice only
// when the verdict has changed. This works both ways: a sentence cut down to a plain figure loses
// its notice. The base class gives the return value, so the field still handles its own focus
// event.
bool ProductSpecsEditor::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::FocusOut && !building_) {
    for (const auto &section : sections_) {
      for (const auto &row : section->rows) {
        if (row->value != watched) continue;
        const bool prose = looksLikeProse(row->value->text());
        if (prose != row->flagged) setProseFlag(row.get(), prose);
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Changes the stored flag and the visible notice together. eventFilter compares against the flag
// alone, so setting only one of them would make it skip a needed update.
void ProductSpecsEditor::setProseFlag(RowCtl *row, bool flagged) {
  row->flagged = flagged;
  row->prose->setVisible(flagged);
}

void ProductSpecsEditor::addSection() {
  // At 12 sections nothing is added and nothing is reported; refresh also hides the add button
  // then.
  if (sections_.size() >= std::size_t(kMaxSections)) return;
  sections_.push_back(std::unique_ptr<SectionCtl>(buildSection(SpecSection{QString(), {SpecRow{}}})));
  emitChange();
}

void ProductSpecsEditor::removeSection(SectionCtl *section) {
  // Only pointer values are compared, so a section that is already gone is not read and the call
  // does nothing.
  const auto at = std::find_if(sections_.begin(), sections_.end(), [section](const auto &s) { return s.get() == section; });
  if (at == sections_.end()) return;
  // The card goes first because erase frees the struct that holds its pointer; section must not be
  // used after that.
  dropWebsitePageWidget(section->card);
  sections_.erase(at);
  emitChange();
}

void ProductSpecsEditor::addRow(SectionCtl *section) {
  // The 41st row is refused here without a report to the host.
  if (section->rows.size() >= std::size_t(kMaxRows)) return;
  section->rows.push_back(std::unique_ptr<RowCtl>(buildRow(section, SpecRow{})));
  emitChange();
}

// Removing the last row is allowed and leaves the section in place with its title; refresh then
// decides whether the notice about missing rows is shown.
void ProductSpecsEditor::removeRow(SectionCtl *section, RowCtl *row) {
  const auto at = std::find_if(section->rows.begin(), section->rows.end(), [row](const auto &r) { return r.get() == row; });
  if (at == section->rows.end()) return;
  dropWebsitePageWidget(row->box);
  section->rows.erase(at);
  emitChange();
}

// The notices are refreshed before the host is called, so they already match the list it receives.
void ProductSpecsEditor::emitChange() {
  if (building_) return;
  refresh();
  if (onChanged_) onChanged_(readBack());
}

void ProductSpecsEditor::refresh() {
  const bool bn = isBengaliContext(this);
  const QList<SpecSection> current = readBack();
  // Used as positions in current, which line up with sections_ because readBack keeps the order.
  const QList<int> blocking = specSheetBlockingErrors(current);
  for (int i = 0; i < int(sections_.size()); ++i) {
    SectionCtl &section = *sections_[std::size_t(i)];
    // Names carry the position and are set again on each refresh: when section 0 of three goes,
    // the former sections 1 and 2 are named 0 and 1.
    section.title->setObjectName(QStringLiteral("product-specs-section-%1").arg(i));
    section.remove->setObjectName(QStringLiteral("product-specs-remove-section-%1").arg(i));
    section.titleNotice->setObjectName(QStringLiteral("product-specs-title-warning-%1").arg(i));
    section.goToDescription->setObjectName(QStringLiteral("product-specs-go-to-description-%1").arg(i));
    section.emptyNotice->setObjectName(QStringLiteral("product-specs-empty-section-%1").arg(i));
    section.addRow->setObjectName(QStringLiteral("product-specs-add-row-%1").arg(i));
    const std::optional<SectionTitleWarning> warning = sectionTitleWarning(section.title->text());
    section.titleNotice->setVisible(warning.has_value());
    if (warning) {
      section.titleNotice->setText(
          *warning == SectionTitleWarning::looksLikeDescription
              ? trEnBn(bn, QStringLiteral("A section name is a heading like \"Display\". If you want to describe the product, the description box is above."),
                       QStringLiteral("সেকশনের নাম হলো \"ডিসপ্লে\"-এর মতো একটি শিরোনাম। পণ্যের বর্ণনা দিতে চাইলে বিবরণের ঘরটি উপরে আছে।"))
              : trEnBn(bn, QStringLiteral("That reads as a sentence, not a section heading. Sentences belong in the description above."),
                       QStringLiteral("এটি শিরোনাম নয়, একটি বাক্যের মতো পড়ায়। বাক্য উপরের বিবরণে মানায়।")));
    }
    section.emptyNotice->setVisible(blocking.contains(i));
    section.addRow->setVisible(section.rows.size() < std::size_t(kMaxRows));
    for (int r = 0; r < int(section.rows.size()); ++r) {
      RowCtl &row = *section.rows[std::size_t(r)];
      // Section 1, row 0 gives "1-0", the ending shared by all the names of that row.
      const QString at = QStringLiteral("%1-%2").arg(i).arg(r);
      row.label->setObjectName(QStringLiteral("product-specs-label-") + at);
      row.value->setObjectName(QStringLiteral("product-specs-value-") + at);
      row.remove->setObjectName(QStringLiteral("product-specs-remove-row-") + at);
      row.prose->setObjectName(QStringLiteral("product-specs-prose-") + at);
      row.proseMove->setObjectName(QStringLiteral("product-specs-prose-move-") + at);
      row.proseKeep->setObjectName(QStringLiteral("product-specs-prose-keep-") + at);
    }
  }
  // An empty sheet offers only the start button inside empty_. From 1 to 11 sections the add
  // button stands in its place, and at 12 neither is shown.
  empty_->setVisible(sections_.empty());
  addSection_->setVisible(!sections_.empty() && sections_.size() < std::size_t(kMaxSections));
}

}  // namespace tavro
