/*
 * Builds the parts of the website page editor out of fields, pairs and callbacks that the caller
 * supplies. The field views place a text edit under themselves and recompute their counter or
 * notices from its text on each change. The question view keeps a pointer to the caller's list and
 * rebuilds its boxes whenever setPairs() is called, so that call has to follow each change of the
 * list. The rescue cards are fixed once built, while the status strip switches between two blocks
 * through setState(). Button presses go back to the caller through callbacks, and the views do not
 * change the content on their own.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_views.h"
#include "tavrolinde_mobile/src/screens/inventory/product_edit/website_page_views_p.h"

#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Plain text format matters because some of the text comes from a catalogue or a specification
// sheet: left to guess, QLabel would render anything that looks like HTML instead of showing the
// characters.
QLabel *pageViewText(const QString &text, ColorToken tone, QWidget *parent, bool small = true,
                     std::optional<int> weight = std::nullopt) {
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(kitFont(small ? kitTextTheme().bodySmall : kitTextTheme().bodyMedium, weight));
  bindLabelColor(label, tone);
  return label;
}

// The layout installs itself on the widget, so call this once per widget; a QWidget takes one
// layout. The margins are zero because the surrounding card or panel already sets the distance to
// its edge.
QVBoxLayout *pageViewColumn(QWidget *widget, int spacing = 8) {
  auto *column = new QVBoxLayout(widget);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  return column;
}

}  // namespace

// --- Description ----------------------------------------------------------------------------------------------

WebsitePageDescriptionField::WebsitePageDescriptionField(PageTextEdit *field, bool bengali,
                                                         const std::optional<QString> &catalogueDescription,
                                                         QWidget *parent)
    : QWidget(parent), field_(field), bengali_(bengali) {
  // The catalogue panel, the placeholder and the help text start empty here and get their wording
  // from setCatalogueDescription() at the end, so the first filling and a later change run through
  // the same code.
  QVBoxLayout *column = pageViewColumn(this);
  catalogue_ = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, this);
  catalogue_->setObjectName(QStringLiteral("product-website-page-catalogue-description"));
  auto *catalogueColumn = new QVBoxLayout(catalogue_);
  catalogueColumn->setContentsMargins(12, 10, 12, 10);
  catalogueColumn->setSpacing(4);
  catalogueColumn->addWidget(pageViewText(trEnBn(bengali, QStringLiteral("From the shared catalogue"), QStringLiteral("শেয়ার করা ক্যাটালগ থেকে")),
                                          ColorToken::fgMuted, catalogue_, true, QFont::DemiBold));
  catalogueText_ = pageViewText(QString(), ColorToken::fgMuted, catalogue_, false);
  catalogueColumn->addWidget(catalogueText_);
  column->addWidget(catalogue_);

  // From here on this widget is the field's Qt parent and deletes it with itself. A caller that
  // wants the field to outlive this view has to give it another parent first.
  field_->setParent(this);
  field_->setObjectName(QStringLiteral("product-website-page-description"));
  column->addWidget(field_);
  counter_ = pageViewText(QString(), ColorToken::fgSubtle, this);
  counter_->setObjectName(QStringLiteral("product-website-page-description-counter"));
  counter_->setAlignment(Qt::AlignRight);
  column->addWidget(counter_);
  help_ = pageViewText(QString(), ColorToken::fgMuted, this);
  column->addWidget(help_);
  connect(field_, &QPlainTextEdit::textChanged, this, [this] { refreshCounter(); });
  setCatalogueDescription(catalogueDescription);
  // The field may arrive with text already in it, and textChanged reports later changes alone, so
  // the first count is made by hand.
  refreshCounter();
}

// No description, an empty one and one that is blank after trimming are treated alike: for "  "
// the text is empty, the panel is hidden and the wording invites the user to describe the product.
// Panel, placeholder and help all hang on the one flag, so they cannot contradict each other. The
// text in the field itself is left as it is, which makes this callable while the user is writing.
void WebsitePageDescriptionField::setCatalogueDescription(const std::optional<QString> &catalogueDescription) {
  const QString text = catalogueDescription ? trimText(*catalogueDescription) : QString();
  const bool has = !text.isEmpty();
  catalogue_->setVisible(has);
  catalogueText_->setText(text);
  field_->setPlaceholderText(has ? trEnBn(bengali_, QStringLiteral("Write your own description to replace the catalogue text…"),
                                          QStringLiteral("ক্যাটালগের লেখার বদলে নিজের বিবরণ লিখুন…"))
                                 : trEnBn(bengali_, QStringLiteral("Describe this product in your own words…"),
                                          QStringLiteral("নিজের ভাষায় পণ্যটির বিবরণ লিখুন…")));
  help_->setText(has ? trEnBn(bengali_,
                              QStringLiteral("Leave this empty to keep using the catalogue text. Anything you write replaces it, including the summary Google and Facebook show."),
                              QStringLiteral("ক্যাটালগের লেখাই রাখতে চাইলে এটি খালি রাখুন। আপনি যা লিখবেন তা সেটির জায়গা নেবে, Google ও Facebook-এর সারাংশসহ।"))
                     : trEnBn(bengali_, QStringLiteral("This is also the summary Google and Facebook show. Plain text — no formatting."),
                              QStringLiteral("Google ও Facebook এটাই সারাংশ হিসেবে দেখায়। শুধু সাধারণ লেখা — কোনো ফরম্যাটিং নয়।")));
}

QString WebsitePageDescriptionField::counterText() const { return counter_->text(); }

// The count is QString's size, that is UTF-16 units and not visible characters: "কি" counts as 2,
// and so does an emoji outside the basic plane. A line break counts as 1. This only shows the
// number beside the limit and cuts nothing off.
void WebsitePageDescriptionField::refreshCounter() {
  // Both numbers go through localeDigits() with the same language, so the count and the limit are
  // written in the same digits.
  counter_->setText(QStringLiteral("%1/%2").arg(localeDigits(field_->toPlainText().size(), bengali_),
                                                localeDigits(kWebsiteDescriptionLength, bengali_)));
}

// --- Key points -----------------------------------------------------------------------------------------------

WebsitePageKeyPointsField::WebsitePageKeyPointsField(PageTextEdit *field, bool bengali, QWidget *parent)
    : QWidget(parent), field_(field) {
  QVBoxLayout *column = pageViewColumn(this);
  // As with the description, taking the field in makes this view its Qt parent, so the two are
  // destroyed together unless the field is moved out first.
  field_->setParent(this);
  field_->setObjectName(QStringLiteral("product-website-page-key-points"));
  field_->setPlaceholderText(bengali ? QStringLiteral("প্রতি লাইনে একটি পয়েন্ট\nদ্রুত চার্জিং\nদুই বছরের ওয়ারেন্টি")
                                     : QStringLiteral("One point per line\nFast charging\nTwo-year warranty"));
  column->addWidget(field_);
  column->addWidget(pageViewText(trEnBn(bengali, QStringLiteral("One per line, up to 8. Shown as a bullet list on your website."),
                                        QStringLiteral("প্রতি লাইনে একটি, সর্বোচ্চ ৮টি। আপনার ওয়েবসাইটে তালিকা আকারে দেখাবে।")),
                                 ColorToken::fgMuted, this));
  // Both notices exist from the start and are merely shown or hidden later, so a keystroke creates
  // no widgets. The numbers 8 and 120 are written out in the wording here, in two languages, so a
  // change of the limits has to reach these strings too.
  tooMany_ = WebsitePageNotice::warning(trEnBn(bengali, QStringLiteral("Only the first 8 lines will be saved."),
                                               QStringLiteral("শুধু প্রথম ৮টি লাইন সংরক্ষণ হবে।")),
                                        this);
  tooMany_->setObjectName(QStringLiteral("product-website-page-key-points-too-many"));
  column->addWidget(tooMany_);
  tooLong_ = WebsitePageNotice::warning(trEnBn(bengali, QStringLiteral("A key point is a short line — keep each one under 120 characters."),
                                               QStringLiteral("মূল বৈশিষ্ট্য একটি ছোট লাইন — প্রতিটি ১২০ অক্ষরের মধ্যে রাখুন।")),
                                        this);
  tooLong_->setObjectName(QStringLiteral("product-website-page-key-points-too-long"));
  column->addWidget(tooLong_);
  connect(field_, &QPlainTextEdit::textChanged, this, [this] { refreshNotices(); });
  // Text that was in the field before the connection was made has sent no signal to this view, so
  // the notices are set once here.
  refreshNotices();
}

// The two notices are independent and can show together. Blank lines do not use up a point:
// "Fast\n\n  \nLight" has four lines but two filled ones. The comparison is strict, so exactly
// kWebsiteKeyPointsKept filled lines bring no notice and one more does. Length is judged on the
// points that textToKeyPoints() makes of the text, not on the raw lines counted here.
void WebsitePageKeyPointsField::refreshNotices() {
  const QString text = field_->toPlainText();
  int filled = 0;
  for (const QString &line : text.split(QLatin1Char('\n'))) {
    if (!trimText(line).isEmpty()) ++filled;
  }
  tooMany_->setVisible(filled > kWebsiteKeyPointsKept);
  tooLong_->setVisible(!overlongKeyPoints(textToKeyPoints(text)).isEmpty());
}

// --- Questions and answers ------------------------------------------------------------------------------------

WebsitePageFaqField::WebsitePageFaqField(bool bengali, std::function<void()> add, std::function<void(int)> remove,
                                         QWidget *parent)
    : QWidget(parent), bengali_(bengali), add_(std::move(add)), remove_(std::move(remove)) {
  // Just the empty outer column is made here. The view shows nothing until the first setPairs(),
  // which fills the column with one content widget and replaces that widget on each later call.
  column_ = pageViewColumn(this);
}

void WebsitePageFaqField::setPairs(const FaqCtlList &pairs) {
  // The list is kept by address, not copied, because refreshNotices() reads the pairs again at
  // each keystroke. The list object therefore has to stay alive and in place for as long as this
  // view may get a signal from its fields.
  pairs_ = &pairs;
  // The new content is built completely before the old one is dropped. The fields are children of
  // the old boxes at this point, and destroying those boxes first would destroy the fields, with
  // the typed text, along with them.
  QWidget *content = new QWidget(this);
  QVBoxLayout *column = pageViewColumn(content);
  // These pointers lead to labels in the old boxes. They are cleared and then appended in pair
  // order, because refreshNotices() relies on notice i belonging to pair i.
  halfNotices_.clear();
  const bool bn = bengali_;
  if (pairs.empty()) {
    column->addWidget(pageViewText(trEnBn(bn, QStringLiteral("Add the questions shoppers actually ask, with your answer to each."),
                                          QStringLiteral("ক্রেতারা আসলে যে প্রশ্নগুলো করেন, প্রতিটির উত্তরসহ যোগ করুন।")),
                                   ColorToken::fgMuted, content));
    // The callback is passed on without std::move, since the member is needed again at the next
    // rebuild.
    column->addWidget(websitePageButton(QStringLiteral("product-website-page-faq-start"), "outlined", QString::fromLatin1(icons::add),
                                     trEnBn(bn, QStringLiteral("Add a question"), QStringLiteral("একটি প্রশ্ন যোগ করুন")), content, add_),
                      0, Qt::AlignLeft);
  }
  for (int i = 0; i < int(pairs.size()); ++i) {
    // The list is const, but constness does not reach through a unique_ptr, so the pair's fields
    // can still be renamed and moved into the new box.
    FaqCtl &pair = *pairs[std::size_t(i)];
    auto *box = new TonePanel(ColorToken::surface, ColorToken::border, 10, content);
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(10, 8, 10, 8);
    boxColumn->setSpacing(6);
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    QLineEdit *question = pair.question();
    // Changing the parent takes the field out of the old box together with its text. The object
    // name follows the position: once pair 0 is removed, the former pair 1 is rebuilt with the
    // number 0.
    question->setParent(box);
    question->setObjectName(QStringLiteral("product-website-page-faq-q-%1").arg(i));
    question->setPlaceholderText(trEnBn(bn, QStringLiteral("Question, e.g. Does it come with a charger?"),
                                        QStringLiteral("প্রশ্ন, যেমন: এর সাথে কি চার্জার আছে?")));
    line->addWidget(question, 1);
    auto *removeButton = new QToolButton(box);
    removeButton->setObjectName(QStringLiteral("product-website-page-faq-remove-%1").arg(i));
    removeButton->setIcon(themedIcon(QString::fromLatin1(icons::remove), ColorToken::fgMuted, box));
    removeButton->setToolTip(trEnBn(bn, QStringLiteral("Remove this question"), QStringLiteral("এই প্রশ্নটি মুছুন")));
    removeButton->setAutoRaise(true);
    // The index is fixed when the button is made. With pairs A, B and C, the button of B carries
    // 1; after A is removed it has to carry 0, which it gets from the setPairs() call that follows
    // the removal.
    connect(removeButton, &QToolButton::clicked, box, [this, i] {
      if (remove_) remove_(i);
    });
    line->addWidget(removeButton);
    boxColumn->addLayout(line);
    PageTextEdit *answer = pair.answer();
    answer->setParent(box);
    answer->setObjectName(QStringLiteral("product-website-page-faq-a-%1").arg(i));
    answer->setPlaceholderText(trEnBn(bn, QStringLiteral("Your answer"), QStringLiteral("আপনার উত্তর")));
    boxColumn->addWidget(answer);
    // The notice is made for each pair, half filled or not; refreshNotices() at the end of
    // setPairs() decides which ones are seen.
    QLabel *half = pageViewText(trEnBn(bn, QStringLiteral("This pair needs both a question and an answer before it can be saved."),
                                       QStringLiteral("সংরক্ষণের আগে এই জোড়ায় প্রশ্ন ও উত্তর দুটোই লাগবে।")),
                                ColorToken::warningStrong, box);
    half->setObjectName(QStringLiteral("product-website-page-faq-half-%1").arg(i));
    boxColumn->addWidget(half);
    halfNotices_.append(half);
    // The box is the context of these connections, so they end with it. The fields live on into
    // the next rebuild, and with this view as context each rebuild would add one more connection:
    // after three of them a keystroke would refresh the notices three times.
    connect(question, &QLineEdit::textChanged, box, [this] { refreshNotices(); });
    connect(answer, &QPlainTextEdit::textChanged, box, [this] { refreshNotices(); });
    column->addWidget(box);
  }
  if (!pairs.empty()) {
    // With a limit of 10, nine pairs still offer "Add another", while the tenth puts the note in
    // place of the button. The test uses >= so that a list which arrives longer than the limit
    // gets no button either.
    if (pairs.size() >= std::size_t(kWebsiteFaqPairsKept)) {
      QLabel *full = pageViewText(trEnBn(bn, QStringLiteral("You have added the maximum of 10."), QStringLiteral("আপনি সর্বোচ্চ ১০টি যোগ করেছেন।")),
                                  ColorToken::fgMuted, content);
      full->setObjectName(QStringLiteral("product-website-page-faq-full"));
      column->addWidget(full);
    } else {
      column->addWidget(websitePageButton(QStringLiteral("product-website-page-faq-add"), "text", QString::fromLatin1(icons::add),
                                       trEnBn(bn, QStringLiteral("Add another"), QStringLiteral("আরও একটি যোগ করুন")), content, add_),
                        0, Qt::AlignLeft);
    }
  }
  // The old boxes no longer hold any live pair's fields: every one was moved into the new boxes above.
  dropWebsitePageWidget(content_);
  // The new content becomes current before refreshNotices() runs, so the notices are set on labels
  // that are in place and match the list.
  content_ = content;
  column_->addWidget(content_);
  refreshNotices();
}

// Nothing happens before the first setPairs(), when there is no list to read. Every pair goes into
// the entries, empty ones included, because halfFilledFaq() answers with positions and these have
// to match the positions in halfNotices_. For an answer of {1}, the second notice is shown and the
// others are hidden.
void WebsitePageFaqField::refreshNotices() {
  if (!pairs_) return;
  QList<FaqEntry> entries;
  for (const auto &pair : *pairs_) entries.append(pair->entry());
  const QList<int> half = halfFilledFaq(entries);
  for (int i = 0; i < halfNotices_.size(); ++i) halfNotices_[i]->setVisible(half.contains(i));
}

// --- Rescue cards ---------------------------------------------------------------------------------------------

WebsitePageRescueOffer::WebsitePageRescueOffer(const SpecRescueCandidate &candidate, bool bn, std::function<void()> move,
                                               std::function<void()> keep, QWidget *parent)
    : QWidget(parent) {
  // The candidate is read during construction alone: its text is handed to a label and no
  // reference to it is kept, so it may go away afterwards. For another candidate a new card is
  // made.
  QVBoxLayout *outer = pageViewColumn(this, 0);
  auto *box = new TonePanel(ColorToken::infoSubtle, std::nullopt, 10, this);
  outer->addWidget(box);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(8);
  column->addWidget(pageViewText(trEnBn(bn, QStringLiteral("This looks like a description inside the specifications table"),
                                        QStringLiteral("স্পেসিফিকেশন টেবিলের ভেতরে এটি বিবরণের মতো দেখাচ্ছে")),
                                 ColorToken::fg, box, false, QFont::Bold));
  // r1 is the case where whole rows are moved; any other rule gets the section name wording. A
  // further rule would need its own branch here, or the card would promise that the rows stay
  // where they are.
  column->addWidget(pageViewText(
      candidate.rule == RescueRule::r1
          ? trEnBn(bn, QStringLiteral("These rows read as a description. Moving them puts the text in the description box, where your website shows it as a paragraph."),
                   QStringLiteral("এই সারিগুলো বিবরণের মতো পড়ায়। সরালে লেখাটি বিবরণের ঘরে যাবে, যেখানে আপনার ওয়েবসাইট এটি অনুচ্ছেদ হিসেবে দেখায়।"))
          : trEnBn(bn, QStringLiteral("This section name is a whole sentence. Moving it puts the text in the description box and leaves the rows where they are."),
                   QStringLiteral("এই সেকশনের নামটি একটি পুরো বাক্য। সরালে লেখাটি বিবরণের ঘরে যাবে, সারিগুলো যেখানে আছে সেখানেই থাকবে।")),
      ColorToken::fg, box));
  auto *preview = new TonePanel(ColorToken::surface, std::nullopt, 8, box);
  auto *previewColumn = new QVBoxLayout(preview);
  previewColumn->setContentsMargins(10, 8, 10, 8);
  // The preview shows the candidate's text itself, so the user can judge what would land in the
  // description before choosing.
  QLabel *previewText = pageViewText(candidate.text, ColorToken::fgMuted, preview);
  previewText->setObjectName(QStringLiteral("product-website-page-rescue-preview"));
  previewColumn->addWidget(previewText);
  column->addWidget(preview);
  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  // Both callbacks are handed over to the buttons. The card neither moves the text nor removes
  // itself after a press; that is up to the receiver of the call.
  buttons->addWidget(websitePageButton(QStringLiteral("product-website-page-rescue-move"), "outlined", QString(),
                                    trEnBn(bn, QStringLiteral("Move to Description"), QStringLiteral("বিবরণে সরান")), box, std::move(move)));
  buttons->addWidget(websitePageButton(QStringLiteral("product-website-page-rescue-keep"), "text", QString(),
                                    trEnBn(bn, QStringLiteral("Keep as is"), QStringLiteral("যেমন আছে রাখুন")), box, std::move(keep)));
  buttons->addStretch(1);
  column->addLayout(buttons);
}

// Shows a fixed confirmation with one action. Like the offer, it keeps no record of what was
// moved, so the callback has to know how to bring the earlier state back.
WebsitePageRescueUndo::WebsitePageRescueUndo(bool bn, std::function<void()> undo, QWidget *parent) : QWidget(parent) {
  QVBoxLayout *outer = pageViewColumn(this, 0);
  auto *box = new TonePanel(ColorToken::successSubtle, std::nullopt, 10, this);
  outer->addWidget(box);
  auto *line = new QHBoxLayout(box);
  line->setContentsMargins(12, 6, 6, 6);
  line->setSpacing(8);
  line->addWidget(pageViewText(trEnBn(bn, QStringLiteral("Moved to the description. Nothing is saved until you press Save."),
                                      QStringLiteral("বিবরণে সরানো হয়েছে। সংরক্ষণ চাপার আগে কিছুই সংরক্ষিত হবে না।")),
                               ColorToken::successStrong, box),
                  1);
  line->addWidget(websitePageButton(QStringLiteral("product-website-page-rescue-undo"), "text", QStringLiteral("arrow-counterclockwise"),
                                 trEnBn(bn, QStringLiteral("Undo"), QStringLiteral("ফিরিয়ে নিন")), box, std::move(undo)));
}

// --- Status strip ---------------------------------------------------------------------------------------------

WebsitePageStatusStrip::WebsitePageStatusStrip(bool bn, std::function<void()> openStorefront, QWidget *parent)
    : QWidget(parent), bengali_(bn) {
  QVBoxLayout *column = pageViewColumn(this, 0);
  // The phase text and the website button share one widget so that they are hidden together: while
  // a block applies, the strip does not offer to view a product that the website does not show.
  line_ = new QWidget(this);
  auto *row = new QHBoxLayout(line_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  phaseLabel_ = pageViewText(QString(), ColorToken::fgMuted, line_);
  phaseLabel_->setObjectName(QStringLiteral("product-website-page-status-text"));
  row->addWidget(phaseLabel_, 1);
  QPushButton *view = websitePageButton(QStringLiteral("product-website-page-view"), "text", QStringLiteral("box-arrow-right"),
                                     trEnBn(bn, QStringLiteral("View on your website"), QStringLiteral("ওয়েবসাইটে দেখুন")), line_,
                                     std::move(openStorefront));
  view->setMinimumHeight(48);
  row->addWidget(view);
  column->addWidget(line_);

  auto *box = new TonePanel(ColorToken::infoSubtle, std::nullopt, 10, this);
  box->setObjectName(QStringLiteral("product-website-page-status-block"));
  blockBox_ = box;
  auto *blockColumn = new QVBoxLayout(box);
  blockColumn->setContentsMargins(12, 10, 12, 10);
  blockColumn->setSpacing(4);
  blockColumn->addWidget(pageViewText(trEnBn(bn, QStringLiteral("This product is not on your website yet"),
                                             QStringLiteral("এই পণ্যটি এখনও আপনার ওয়েবসাইটে নেই")),
                                      ColorToken::fg, box, false, QFont::Bold));
  reason_ = pageViewText(QString(), ColorToken::fg, box);
  reason_->setObjectName(QStringLiteral("product-website-page-status-reason"));
  blockColumn->addWidget(reason_);
  blockColumn->addWidget(pageViewText(trEnBn(bn, QStringLiteral("You can still write the page now — it goes live the moment the product does."),
                                             QStringLiteral("পেজটি এখনই লিখে রাখতে পারেন — পণ্যটি চালু হলেই এটিও চালু হবে।")),
                                      ColorToken::fgMuted, box));
  column->addWidget(box);
  // Gives the strip a definite state from the start. Until the caller reports something else, it
  // reads as idle without a block, which is the "Live on your website" line.
  setState(WebsitePagePhase::idle, std::nullopt);
}

// Shows exactly one of the two blocks, with the storefront block taking precedence over the phase.
// The phase text is still updated underneath it. Without a block the old reason stays in its
// hidden label, where text() does not look.
void WebsitePageStatusStrip::setState(WebsitePagePhase phase, std::optional<StorefrontBlock> block) {
  phaseLabel_->setText(phaseText(phase, bengali_));
  line_->setVisible(!block);
  blockBox_->setVisible(block.has_value());
  if (block) reason_->setText(blockReason(*block, bengali_));
}

// isVisibleTo(this) asks whether the box would show if the strip did. Plain isVisible() is false
// for everything until the window is on screen, and this would then return the phase line even
// with a block set.
QString WebsitePageStatusStrip::text() const { return blockBox_->isVisibleTo(this) ? reason_->text() : phaseLabel_->text(); }

// idle and settled share one wording, so the line alone does not tell them apart. The switch has
// no default, which lets compilers that check enum switches point out a phase added without a
// text; the empty string at the end covers values outside the enum.
QString WebsitePageStatusStrip::phaseText(WebsitePagePhase phase, bool bn) {
  switch (phase) {
    case WebsitePagePhase::saving: return trEnBn(bn, QStringLiteral("Saving…"), QStringLiteral("সংরক্ষণ হচ্ছে…"));
    case WebsitePagePhase::publishing:
      return trEnBn(bn, QStringLiteral("Saved. Publishing to your website…"), QStringLiteral("সংরক্ষিত। আপনার ওয়েবসাইটে প্রকাশ হচ্ছে…"));
    case WebsitePagePhase::published: return trEnBn(bn, QStringLiteral("Published."), QStringLiteral("প্রকাশিত হয়েছে।"));
    case WebsitePagePhase::unconfirmed:
      return trEnBn(bn, QStringLiteral("Changes appear on your website within about two minutes."),
                    QStringLiteral("পরিবর্তনগুলো প্রায় দুই মিনিটের মধ্যে আপনার ওয়েবসাইটে দেখা যাবে।"));
    case WebsitePagePhase::idle:
    case WebsitePagePhase::settled: return trEnBn(bn, QStringLiteral("Live on your website"), QStringLiteral("আপনার ওয়েবসাইটে চালু আছে"));
  }
  return QString();
}

// Each reason states the cause and, where the user can act on it in the product's form, what to
// change. It is static and takes the language as an argument, so it can be used without a strip.
QString WebsitePageStatusStrip::blockReason(StorefrontBlock block, bool bn) {
  switch (block) {
    case StorefrontBlock::listedOff:
      return trEnBn(bn, QStringLiteral("It is switched off for the website. Turn on \"Listed on the website\" in Product settings."),
                    QStringLiteral("ওয়েবসাইটের জন্য এটি বন্ধ করা আছে। পণ্যের সেটিংসে \"ওয়েবসাইটে তালিকাভুক্ত\" চালু করুন।"));
    case StorefrontBlock::notActive:
      return trEnBn(bn, QStringLiteral("Its status is draft or archived. Set it to Active to publish it."),
                    QStringLiteral("এর অবস্থা খসড়া বা আর্কাইভ করা। প্রকাশ করতে এটিকে সক্রিয় করুন।"));
    case StorefrontBlock::recalled:
      return trEnBn(bn, QStringLiteral("It is marked recalled, so it stays off the website."),
                    QStringLiteral("এটি প্রত্যাহার করা হিসেবে চিহ্নিত, তাই ওয়েবসাইটে থাকবে না।"));
    case StorefrontBlock::noPrice:
      return trEnBn(bn, QStringLiteral("It has no selling price. Add one to publish it."),
                    QStringLiteral("এর কোনো বিক্রয়মূল্য নেই। প্রকাশ করতে একটি দাম যোগ করুন।"));
    case StorefrontBlock::noUnitsInStock:
      return trEnBn(bn, QStringLiteral("It has no stock. It returns to the website when stock arrives."),
                    QStringLiteral("এর কোনো স্টক নেই। স্টক এলে এটি আবার ওয়েবসাইটে ফিরবে।"));
  }
  return QString();
}

}  // namespace tavro
