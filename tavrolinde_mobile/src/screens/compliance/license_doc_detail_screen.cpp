/*
 * Shows one licence document with its facts, its attached scan and the edit and delete actions.
 * The screen watches the document's provider; showDoc turns each value into an error block, a
 * spinner or the page from buildBody, and shown_ remembers the document on the page so that an
 * equal reload changes nothing. The scan panel works apart from this: it fetches its file on
 * request, once, and swaps its content from button to spinner to result. A language switch builds
 * the page anew around the same panel. Deleting asks for a manager PIN first and leaves the page
 * on success.
 */
#include "tavrolinde_mobile/src/screens/compliance/license_doc_detail_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/widgets/license_doc_views_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/license_docs.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace tavro {

namespace license_doc_detail_detail {

QLabel *text(const QString &value, const TextStyle &style, ColorToken tone, QWidget *parent, int weight = QFont::Normal) {
  QLabel *label = plainTextLabel(value, style, tone, parent, weight);
  label->setWordWrap(true);
  return label;
}

QFont monoFont() {
  QFont font = kitFont(kitTextTheme().bodyMedium, QFont::Medium);
  // The families are tried in this order; the style hint steers the platform's substitute when
  // none of them is installed.
  font.setFamilies({QStringLiteral("monospace"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Consolas"), QStringLiteral("Courier")});
  font.setStyleHint(QFont::Monospace);
  return font;
}

// The picture scaled to fit the panel's width (at most 360 high), with rounded corners.
class ScanPicture final : public QWidget {
 public:
  ScanPicture(QImage image, QWidget *parent) : QWidget(parent), image_(std::move(image)) {
    setObjectName(QStringLiteral("license-file-image"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  bool hasHeightForWidth() const override { return true; }
  // The smallest of three heights: 360, the picture's own height (it is never enlarged) and the
  // height that keeps its proportions. A 1600 x 1200 picture gets 1200 * 320 / 1600 = 240 at width
  // 320, and at width 800 the computed 600 is cut to 360. The product comes before the division
  // because 1200 / 1600 alone is 0 in whole numbers. A null picture gives 0, which also keeps the
  // division from a zero width.
  int heightForWidth(int width) const override {
    if (image_.isNull() || image_.width() <= 0) return 0;
    return std::min(360, std::min(image_.height(), image_.height() * width / image_.width()));
  }
  // 320 is only a starting width; once the layout gives the real one, resizeEvent corrects the
  // height.
  QSize sizeHint() const override { return {320, heightForWidth(320)}; }

 protected:
  // The panel's height follows its width: the picture fills it without bands above or below.
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    const int fitted = heightForWidth(width());
    // Setting the height causes another resize, and the comparison with height() ends that round:
    // the second pass has the same width, finds the height already right and stops. A height of 0,
    // from a null picture, is not applied.
    if (fitted > 0 && fitted != height()) setFixedHeight(fitted);
  }
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Where the height was capped, the picture is narrower than the panel: 1600 x 1200 in a panel
    // of 800 x 360 is drawn 480 x 360 at the left edge. The rounded clip follows this fitted box
    // and not the widget, so the corners are cut on the picture itself.
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect box(QPoint(0, 0), fitted);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(box), 10, 10);
    painter.setClipPath(clip);
    painter.drawImage(box, image_);
  }

 private:
  QImage image_;
};

}  // namespace license_doc_detail_detail

namespace lddd = license_doc_detail_detail;

// Builds one of two panels for good: without a file just a note in a box, with a file a caption
// above a button that starts load(). Labels and button are made with empty text, and retranslate()
// fills them in, so the wording has one source for the first showing and for later language
// switches.
LicenseFilePreview::LicenseFilePreview(ProviderContainer &container, QString docId, bool hasFile, QWidget *parent)
    : QWidget(parent), container_(container), docId_(std::move(docId)), hasFile_(hasFile) {
  setObjectName(QStringLiteral("license-file-preview"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);
  if (!hasFile) {
    auto *box = new TonePanel(ColorToken::surfaceSunken, ColorToken::border, 10, this);
    box->setObjectName(QStringLiteral("license-file-none"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 14, 16, 14);
    caption_ = lddd::text(QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted, box);
    row->addWidget(caption_);
    column_->addWidget(box);
    retranslate();
    watchLocale(this, [this] { retranslate(); });
    return;
  }
  caption_ = lddd::text(QString(), kitTextTheme().labelLarge, ColorToken::fgMuted, this, QFont::DemiBold);
  column_->addWidget(caption_);
  auto *button = new QPushButton(themedIcon(QStringLiteral("image"), ColorToken::accent, this), QString(), this);
  view_ = button;
  button->setObjectName(QStringLiteral("license-file-load"));
  button->setProperty("variant", QStringLiteral("outlined"));
  button->setMinimumHeight(40);
  button->setCursor(Qt::PointingHandCursor);
  const QPointer<LicenseFilePreview> self(this);
  connect(button, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->load(), QStringLiteral("license-file-load"));
  });
  auto *holder = new QWidget(this);
  auto *row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(button);
  row->addStretch(1);
  showContent(holder);
  retranslate();
  watchLocale(this, [this] { retranslate(); });
}

// What the panel shows, told in the language in force: after a switch the scan it fetched stays.
void LicenseFilePreview::retranslate() {
  const bool bn = isBengaliContext(this);
  if (caption_) {
    caption_->setText(hasFile_ ? trEnBn(bn, QStringLiteral("Attached scan"), QStringLiteral("সংযুক্ত স্ক্যান"))
                               : trEnBn(bn, QStringLiteral("No scan attached"), QStringLiteral("কোনো স্ক্যান সংযুক্ত নেই")));
  }
  if (view_) view_->setText(trEnBn(bn, QStringLiteral("View scan"), QStringLiteral("স্ক্যান দেখুন")));
  // There is a note only after a fetch has ended in the file tile or in a failure; the button, the
  // spinner and a decoded picture have none.
  if (!note_) return;
  // The object name tells which of the two notes is on screen, so it decides the text as well:
  // renaming the label here or in showFailure() alone would turn the failure into the PDF message.
  if (note_->objectName() == QStringLiteral("license-file-error-text")) {
    note_->setText(trEnBn(bn, QStringLiteral("Couldn't load the scan."), QStringLiteral("স্ক্যান লোড করা যায়নি।")));
  } else {
    note_->setText(trEnBn(bn, QStringLiteral("PDF scan attached — fetched for preview."),
                          QStringLiteral("পিডিএফ স্ক্যান সংযুক্ত — ফোনে দেখার জন্য ডাউনলোড করুন।")));
  }
}

// Swaps what stands below the caption. The old content is hidden at once but deleted later,
// because load() runs up to its first wait inside the button's own click: deleting the holder
// there would destroy the button while it is still sending the signal.
void LicenseFilePreview::showContent(QWidget *content) {
  if (content_) {
    column_->removeWidget(content_);
    content_->hide();
    content_->deleteLater();
  }
  content_ = content;
  column_->addWidget(content_);
}

QCoro::Task<void> LicenseFilePreview::load() {
  // Once per panel: the scan is fetched when asked for, and not again.
  if (started_) co_return;
  // Checked before started_ is set, so a click that cannot be asked now leaves the button in place
  // and a later click can still start the fetch.
  if (!canAskLicenseDocs(container_)) co_return;
  started_ = true;
  loading_ = true;
  const QPointer<LicenseFilePreview> self(this);
  auto *waiting = new QWidget(this);
  waiting->setObjectName(QStringLiteral("license-file-loading"));
  auto *row = new QHBoxLayout(waiting);
  row->setContentsMargins(0, 8, 0, 8);
  row->addStretch(1);
  row->addWidget(new ButtonSpinner(22, ColorToken::accent, waiting));
  row->addStretch(1);
  showContent(waiting);
  const std::optional<LicenseDocsResult<LicenseDocFile>> answer = co_await fetchLicenseDocFile(container_, docId_);
  // The panel may have been destroyed during the wait, for instance when the screen closed or
  // another version of the document replaced the page. No member may be touched before this check.
  if (!self) co_return;
  loading_ = false;
  // An absent answer and a returned error look the same to the user: both end in the failure box.
  if (!answer || answer->isErr()) {
    showFailure();
    co_return;
  }
  showFile(answer->value());
}

// The picture is shown only when the file says it is an image, has bytes and decodes; the decoded
// image is then moved into its widget. In the tile branch the label is stored in note_ before
// retranslate(), which writes its text.
void LicenseFilePreview::showFile(const LicenseDocFile &file) {
  if (file.isImage() && !file.bytes.isEmpty()) {
    QImage image;
    // The bytes end here: only the decoded picture stays, and only while the panel shows it.
    if (image.loadFromData(file.bytes) && !image.isNull()) {
      showContent(new lddd::ScanPicture(std::move(image), this));
      return;
    }
  }
  auto *tile = new TonePanel(ColorToken::surfaceSunken, ColorToken::border, 10, this);
  tile->setObjectName(QStringLiteral("license-file-pdf"));
  auto *row = new QHBoxLayout(tile);
  row->setContentsMargins(16, 14, 16, 14);
  row->setSpacing(12);
  auto *icon = new QLabel(tile);
  icon->setPixmap(themedIcon(QStringLiteral("file-earmark-pdf"), ColorToken::danger, tile).pixmap(32, 32));
  row->addWidget(icon, 0, Qt::AlignTop);
  note_ = lddd::text(QString(), kitTextTheme().bodyMedium, ColorToken::fg, tile);
  row->addWidget(note_, 1);
  showContent(tile);
  retranslate();
}

void LicenseFilePreview::showFailure() {
  auto *box = new TonePanel(ColorToken::dangerSubtle, ColorToken::danger, 10, this);
  box->setObjectName(QStringLiteral("license-file-error"));
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(16, 12, 16, 12);
  QLabel *label = lddd::text(QString(), kitTextTheme().bodyMedium, ColorToken::danger, box);
  // The name must be set before retranslate() runs at the end, since that is what selects the
  // failure text for this label.
  label->setObjectName(QStringLiteral("license-file-error-text"));
  bindLabelColor(label, ColorToken::danger);
  row->addWidget(label);
  note_ = label;
  showContent(box);
  retranslate();
}

LicenseDocDetailScreen::LicenseDocDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("license-doc-detail-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  edit_ = new QToolButton(this);
  edit_->setObjectName(QStringLiteral("license-detail-edit"));
  edit_->setIcon(themedIcon(QStringLiteral("pencil"), ColorToken::fg, this));
  edit_->setToolTip(trEnBn(bn, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")));
  edit_->setAutoRaise(true);
  edit_->setCursor(Qt::PointingHandCursor);
  // Hidden until showDoc() has a document; a failure or a wait hides it again, so editing is
  // offered only beside a loaded document.
  edit_->setVisible(false);
  connect(edit_, &QToolButton::clicked, this, [this] {
    // With the id "d7" this opens "/home/compliance/licenses/d7/edit".
    pushLater(router_, QStringLiteral("/home/compliance/licenses/") + id_ + QStringLiteral("/edit"));
  });
  QToolButton *back = licenseBackButton(router, QStringLiteral("/home/compliance/licenses"), QStringLiteral("license-detail-back"), this);
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("License document"), QStringLiteral("লাইসেন্স ডকুমেন্ট")), QString(),
                                        {edit_}, back, this);
  column_->addWidget(header);
  watch(this, container_, licenseDocDetailProvider(id_), [this](const AsyncValue<LicenseDoc> &value) { showDoc(value); });
  // A language switched while the page is open: the document it holds is told again in it, where it was
  // scrolled, with the scan it fetched, nothing asked of the server again.
  watchLocale(this, [this, header] {
    const bool now = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("License document"), QStringLiteral("লাইসেন্স ডকুমেন্ট")));
    edit_->setToolTip(trEnBn(now, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")));
    // Read before the rebuild, because showContent() replaces the scroll area and its position
    // goes with it; the place is put back into the new area at the end.
    const int scrolled = scrollPlaceOf(scrollAreaOf(content_));
    if (shown_) {
      // Set only for this one rebuild: buildBody() then reuses the panel instead of making a new
      // one, which would be back at its button. It is cleared right after, so that a changed
      // document arriving later gets a fresh panel and not the scan of the earlier version.
      keptPreview_ = preview_;
      showContent(buildBody(*shown_));
      keptPreview_ = nullptr;
    } else {
      // Nothing but a spinner or an error is on the page here, so the provider's present value is
      // simply shown again in the new language.
      showDoc(container_.read(licenseDocDetailProvider(id_)));
    }
    restoreScrollPlace(scrollAreaOf(content_), scrolled);
  });
}

// Replaces everything below the header. The new page has to be fully built before this call: a
// kept scan panel has by then been moved into it, and would otherwise be deleted along with the
// old page that was its parent.
void LicenseDocDetailScreen::showContent(QWidget *content) {
  if (content_) {
    column_->removeWidget(content_);
    content_->hide();
    content_->deleteLater();
  }
  content_ = content;
  column_->addWidget(content_, 1);
}

// Picks the page from the value's state. A settled error gives the error block; no value yet, or
// an error being retried, gives the spinner; a value without an error gives the document even
// while it reloads, so a refresh does not blank the page.
void LicenseDocDetailScreen::showDoc(const AsyncValue<LicenseDoc> &value) {
  const bool bn = isBengaliContext(this);
  if (value.hasError() && !value.isLoading()) {
    // Forgetting the document matters when the next value equals the last one: the comparison
    // further down would otherwise return early and leave the error block standing. The spinner
    // branch does the same for the same reason.
    shown_.reset();
    edit_->setVisible(false);
    // The error comes as an exception pointer, so it is thrown again here to learn its type. Only
    // the not-found type changes the text; any other exception is swallowed on purpose and keeps
    // the connection hint. Retry invalidates the provider in both cases.
    bool missing = false;
    try {
      std::rethrow_exception(value.error());
    } catch (const ErrorValue &error) {
      missing = error.typeName() == QLatin1String("LicenseDocsNotFoundError");
    } catch (...) {
    }
    EmptyState *failed = loadFailedBlock(QStringLiteral("license-detail-error"), bn,
                                         {trEnBn(bn, QStringLiteral("Couldn't load document"), QStringLiteral("লোড করা যায়নি")),
                                          missing ? trEnBn(bn, QStringLiteral("Document not found"), QStringLiteral("ডকুমেন্ট পাওয়া যায়নি"))
                                                  : trEnBn(bn, QStringLiteral("Check your connection."), QStringLiteral("সংযোগ পরীক্ষা করুন।")),
                                          [this] { container_.invalidate(licenseDocDetailProvider(id_)); },
                                          trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"))},
                                         this);
    if (QPushButton *retry = failed->actionButton()) retry->setObjectName(QStringLiteral("license-detail-retry"));
    failed->setContentsMargins(16, 48, 16, 16);
    showContent(failed);
    return;
  }
  if (!value.hasValue() || value.hasError()) {
    shown_.reset();
    edit_->setVisible(false);
    auto *waiting = new QWidget(this);
    waiting->setObjectName(QStringLiteral("license-detail-loading"));
    auto *layout = new QVBoxLayout(waiting);
    layout->addStretch(1);
    layout->addWidget(new ButtonSpinner(28, ColorToken::accent, waiting), 0, Qt::AlignCenter);
    layout->addStretch(1);
    showContent(waiting);
    return;
  }
  edit_->setVisible(true);
  // A reload that brings the same document keeps the page as it is, a fetched scan included.
  if (shown_ && *shown_ == value.value()) return;
  shown_ = value.value();
  showContent(buildBody(value.value()));
}

// Builds the whole scrolling page for one document and hands it over unshown; the caller puts it
// in place with showContent(). Besides the returned widget it sets preview_ and delete_, which
// from then on point into the new page.
QWidget *LicenseDocDetailScreen::buildBody(const LicenseDoc &doc) {
  const bool bn = isBengaliContext(this);
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("license-detail-body"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *sheet = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(0, 0, 0, 0);
  auto *fields = new QWidget(sheet);
  auto *column = new QVBoxLayout(fields);
  column->setContentsMargins(16, 16, 16, 24);
  column->setSpacing(16);

  auto *headingRow = new QHBoxLayout;
  headingRow->setSpacing(12);
  QLabel *heading = lddd::text(licenseDocHeading(doc, bn), kitTextTheme().titleLarge, ColorToken::fg, fields, QFont::DemiBold);
  heading->setObjectName(QStringLiteral("license-detail-heading"));
  headingRow->addWidget(heading, 1);
  // A document without an expiry date has no days to count, so it gets no chip, and its "Expires"
  // row shows a dash.
  if (doc.expiresAt) headingRow->addWidget(new DaysLeftChip(doc.daysToExpiry, bn, fields), 0, Qt::AlignVCenter);
  column->addLayout(headingRow);

  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, fields);
  card->setObjectName(QStringLiteral("license-detail-card"));
  auto *rows = new QVBoxLayout(card);
  rows->setContentsMargins(16, 14, 16, 14);
  rows->setSpacing(10);
  // Adds one label and value line to the card. The key only forms the value's object name:
  // "number" gives "license-detail-number". The label column is fixed at 110 so that the values
  // line up, and the value can be selected with the mouse for copying.
  const auto addRow = [&](const char *key, const QString &label, const QString &value, bool mono) {
    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    QLabel *name = lddd::text(label, kitTextTheme().bodySmall, ColorToken::fgMuted, card, QFont::Medium);
    name->setFixedWidth(110);
    QLabel *shown = lddd::text(value, kitTextTheme().bodyMedium, ColorToken::fg, card, QFont::Medium);
    shown->setObjectName(QStringLiteral("license-detail-") + QLatin1String(key));
    if (mono) shown->setFont(lddd::monoFont());
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(name, 0, Qt::AlignTop);
    line->addWidget(shown, 1, Qt::AlignTop);
    rows->addLayout(line);
  };
  const auto dateOrDash = [this](const std::optional<qint64> &seconds) {
    return seconds ? licenseDateLabel(*seconds, this) : QStringLiteral("—");
  };
  // Type, number, issue and expiry rows are present for every document, with a dash for a missing
  // date; the note alone is optional.
  addRow("type", trEnBn(bn, QStringLiteral("Type"), QStringLiteral("ধরন")), licenseDocTypeLabel(doc.docType, bn), false);
  addRow("number", trEnBn(bn, QStringLiteral("Number"), QStringLiteral("নম্বর")), doc.docNumber, true);
  addRow("issued", trEnBn(bn, QStringLiteral("Issued"), QStringLiteral("ইস্যু তারিখ")), dateOrDash(doc.issuedAt), false);
  addRow("expires", trEnBn(bn, QStringLiteral("Expires"), QStringLiteral("মেয়াদ শেষ")), dateOrDash(doc.expiresAt), false);
  // Only an empty note is left out: a note of blanks is what the server holds.
  if (doc.note && !doc.note->isEmpty()) addRow("note", trEnBn(bn, QStringLiteral("Note"), QStringLiteral("নোট")), *doc.note, false);
  column->addWidget(card);

  // A kept panel still belongs to the old page at this point. Adding it to this column takes it
  // out of its old layout and gives it the new parent, which is what saves it, and the scan in it,
  // when the old page is deleted. A new panel uses the document's id, or the screen's own id when
  // the document carries none.
  LicenseFilePreview *preview =
      keptPreview_ ? keptPreview_.data() : new LicenseFilePreview(container_, doc.id.isEmpty() ? id_ : doc.id, doc.hasFile, fields);
  column->addWidget(preview);
  preview_ = preview;

  auto *remove = new QPushButton(themedIcon(QStringLiteral("trash3"), ColorToken::dangerFg, fields),
                                 trEnBn(bn, QStringLiteral("Delete document"), QStringLiteral("ডকুমেন্ট মুছুন")), fields);
  delete_ = remove;
  delete_->setObjectName(QStringLiteral("license-detail-delete"));
  delete_->setFixedHeight(44);
  delete_->setCursor(Qt::PointingHandCursor);
  bindStyleSheet(remove, [](const ViraroziColors &colors) {
    // The danger fill with its own text colour reads in both themes.
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px; padding: 0px 16px;"
                          " font-weight: 600; } QPushButton:disabled { background: %3; color: %4; }")
        .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg), cssColor(colors, ColorToken::surfaceSunken),
             cssColor(colors, ColorToken::fgSubtle));
  });
  const QPointer<LicenseDocDetailScreen> self(this);
  connect(remove, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->confirmDelete(), QStringLiteral("license-detail-delete"));
  });
  column->addWidget(remove);
  column->addStretch(1);
  sheetLayout->addWidget(PageBody::form(fields, sheet));
  scroll->setWidget(sheet);
  return scroll;
}

// Runs in fixed steps: ask for the PIN, check user and workspace, send the removal, then report.
// Each way out before the request leaves the document and the page as they were, and so does a
// refused request, so the user can press the button again; the PIN is not kept and is asked for
// anew.
QCoro::Task<void> LicenseDocDetailScreen::confirmDelete() {
  if (deleting_) co_return;
  const QPointer<LicenseDocDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  ProviderContainer &container = container_;
  ManagerPinOptions options;
  options.actionLabel = trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন"));
  options.destructive = true;
  options.autofocusPin = true;
  options.icon = QStringLiteral("trash3");
  options.pinFieldKey = QStringLiteral("license-delete-pin");
  options.submitKey = QStringLiteral("license-delete-submit");
  QCoro::Task<std::optional<ManagerPinResult>> asking = showManagerPinDialog(
      this, &container, trEnBn(bn, QStringLiteral("Delete document"), QStringLiteral("ডকুমেন্ট মুছুন")), std::move(options));
  const std::optional<ManagerPinResult> pin = co_await std::move(asking);
  // The screen may have been closed while the dialog was open, and a dismissed dialog gives no
  // PIN; both end quietly, without a notice.
  if (!self || !pin) co_return;
  // Read after the dialog and not before, so that the removal carries the user who is signed in
  // when it is sent. The workspace is checked at this point for the same reason.
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  if (!user) {
    showLicenseNotice(this, trEnBn(bn, QStringLiteral("Sign in required to delete."), QStringLiteral("সাইন ইন প্রয়োজন — আবার সাইন ইন করুন।")));
    co_return;
  }
  const auto noWorkspace = [&] {
    showLicenseNotice(this, trEnBn(bn, QStringLiteral("No active workspace."), QStringLiteral("কোনো সক্রিয় ওয়ার্কস্পেস নেই।")));
  };
  if (!canAskLicenseDocs(container)) {
    noWorkspace();
    co_return;
  }
  // From here until the answer the flag turns further calls away and the button is disabled. Both
  // are undone as soon as the answer is in and before it is looked at, so that no error path can
  // leave the button dead.
  deleting_ = true;
  if (delete_) delete_->setEnabled(false);
  const std::optional<LicenseDocsResult<std::monostate>> answer = co_await removeLicenseDoc(container, id_, user->id, pin->pin);
  // The removal has already been answered by now; if the screen is gone, only the notice and the
  // way back are skipped.
  if (!self) co_return;
  deleting_ = false;
  if (delete_) delete_->setEnabled(true);
  // No answer at all is told apart from a server error: it gets the same workspace notice as the
  // check before the request.
  if (!answer) {
    noWorkspace();
    co_return;
  }
  if (answer->isErr()) {
    // A rejected PIN has its own text in both languages; any other error shows the message it came
    // with, as it is.
    const QString text = answer->error().kind() == LicenseDocsErrorKind::pinRejected
                             ? trEnBn(bn, QStringLiteral("Wrong manager PIN"), QStringLiteral("ভুল ম্যানেজার পিন"))
                             : answer->error().message();
    showLicenseNotice(this, text, true);
    co_return;
  }
  // The notice needs this screen as its context, so it is raised before leave() starts the way
  // back.
  showLicenseNotice(this, trEnBn(bn, QStringLiteral("Document deleted"), QStringLiteral("ডকুমেন্ট মুছে ফেলা হয়েছে")));
  leave();
}

void LicenseDocDetailScreen::leave() { popOrGoLater(router_, QStringLiteral("/home/compliance/licenses")); }

}  // namespace tavro
