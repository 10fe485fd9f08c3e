/*
 * Keeps the queue of invoice sheets waiting to be scanned and builds the widgets for the upload,
 * extracting and next-sheet steps and the full-size view. The queue moves a sheet from the tray to
 * the head with takeHead, and then either returnHead puts it back or markConfirmed counts it as
 * done. The step builders are plain functions: they turn an inputs struct into a fresh widget tree
 * and report taps through the callbacks in it, holding no state of their own, so a change of state
 * is shown by building the step again.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_staging.h"

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_sheet_zoom_p.h"

#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// Size is tested before room, so an oversize sheet neither takes a place nor counts as over the
// limit. With one free place, a batch of one oversize sheet and two good ones stages the first
// good one and reports one oversize and one over the limit.
SheetStageDrops InvoiceSheetQueue::stage(const QList<StagedInvoiceSheet> &sheets) {
  SheetStageDrops drops;
  for (const StagedInvoiceSheet &sheet : sheets) {
    // A sheet of exactly the maximum size is still accepted.
    if (sheet.bytes.size() > kInvoiceSheetMaxBytes) {
      ++drops.oversize;
    } else if (sheets_.size() < kInvoiceSheetLimit) {
      sheets_.append(sheet);
    } else {
      ++drops.overLimit;
    }
  }
  return drops;
}

// Moves the first sheet out of the tray and remembers it as the head while it is scanned and
// reviewed. An empty tray gives no value and leaves the head and the note untouched.
std::optional<StagedInvoiceSheet> InvoiceSheetQueue::takeHead() {
  if (sheets_.isEmpty()) return std::nullopt;
  head_ = sheets_.takeFirst();
  // The note speaks of the last staging, which is past once scanning starts.
  note_.reset();
  return head_;
}

// Puts a sheet whose upload failed back in first place. The limit is not applied here, so the
// sheet is kept even if others filled the tray in the meantime.
void InvoiceSheetQueue::returnHead(const StagedInvoiceSheet &sheet) {
  head_.reset();
  sheets_.prepend(sheet);
}

void InvoiceSheetQueue::reorder(const QString &key, int delta) {
  for (int i = 0; i < sheets_.size(); ++i) {
    if (sheets_[i].key != key) continue;
    const int target = i + delta;
    // A move past either end is ignored: the first sheet with a delta of -1 gives target -1 and
    // stays where it is.
    if (target >= 0 && target < sheets_.size()) sheets_.move(i, target);
    // Keys identify a single sheet, so the search ends at the first match, before the moved list
    // is walked any further.
    return;
  }
}

// An unknown key removes nothing, but the note is cleared all the same.
void InvoiceSheetQueue::discard(const QString &key) {
  sheets_.removeIf([&key](const StagedInvoiceSheet &sheet) { return sheet.key == key; });
  note_.reset();
}

// Ends the head's turn: from here the sheet lives on only in the count, which the next-sheet step
// can show.
void InvoiceSheetQueue::markConfirmed() {
  ++confirmedCount_;
  head_.reset();
}

// Two sheets over the limit and one too large give both parts joined by a semicolon, the limit
// first. No drops give no value rather than an empty text, so the tray shows no note panel.
std::optional<QString> sheetStageNote(const SheetStageDrops &drops, bool bengali) {
  QStringList parts;
  if (drops.overLimit > 0) {
    parts << trEnBn(bengali, QStringLiteral("%1 dropped (limit %2 sheets)"), QStringLiteral("%1টি বাদ (সীমা %2 পাতা)"))
                 .arg(localizedInt(drops.overLimit, bengali), localizedInt(kInvoiceSheetLimit, bengali));
  }
  if (drops.oversize > 0) {
    // The 10 MB is fixed wording in both languages and does not follow kInvoiceSheetMaxBytes, so a
    // change to that constant needs a change here too.
    parts << trEnBn(bengali, QStringLiteral("%1 over 10 MB"), QStringLiteral("%1টি ১০ MB-এর বেশি")).arg(localizedInt(drops.oversize, bengali));
  }
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(QStringLiteral("; "));
}

namespace {

// Installs the layout on the box as it creates it, so the box must not have a layout yet. The one
// margin applies to all four sides.
QVBoxLayout *stagingColumn(QWidget *box, int spacing = 12, int margin = 0) {
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(margin, margin, margin, margin);
  column->setSpacing(spacing);
  return column;
}

// The key becomes the object name by which the button can be found. The variant is set as a
// property for the styling and also picks the icon's colour, so that the icon stands out against a
// filled button.
QPushButton *stagingButton(const QString &key, const QString &text, const QString &variant, const QString &icon, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setProperty("variant", variant);
  if (!icon.isEmpty()) button->setIcon(themedIcon(icon, variant == QLatin1String("filled") ? ColorToken::accentFg : ColorToken::accent, button));
  setEntryButtonHeight(button, 48);
  return button;
}

// The button shows just an icon, so the label goes to both the tooltip and the accessible name.
QToolButton *tileAction(const QString &key, const QString &label, const QString &icon, ColorToken tone, bool enabled,
                        std::function<void()> action, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setToolTip(label);
  button->setAccessibleName(label);
  button->setIcon(themedIcon(icon, tone, button));
  button->setAutoRaise(true);
  button->setMinimumSize(44, 44);
  // A missing action disables the button whatever the caller asked for, so a button that would do
  // nothing cannot be pressed.
  button->setEnabled(enabled && action != nullptr);
  if (action) QObject::connect(button, &QToolButton::clicked, button, std::move(action));
  return button;
}

// The tile's callbacks outlive this call, so they hold copies of the sheet, its key and the
// handlers, and not the inputs reference or the index, which a reorder would make stale.
QWidget *sheetTile(const InvoiceScanUploadInputs &inputs, int index, QWidget *parent) {
  const StagedInvoiceSheet &sheet = inputs.sheets[index];
  const bool bn = inputs.bengali;
  const bool last = index == inputs.sheets.size() - 1;
  auto *tile = new TonePanel(ColorToken::surface, ColorToken::border, 10, parent);
  tile->setObjectName(QStringLiteral("invoice-scan-tray-tile-") + sheet.key);
  tile->setFixedWidth(172);
  QVBoxLayout *column = stagingColumn(tile, 4, 6);
  auto *picture = new QToolButton(tile);
  picture->setObjectName(QStringLiteral("invoice-scan-tray-inspect-") + sheet.key);
  picture->setToolTip(trEnBn(bn, QStringLiteral("View full size"), QStringLiteral("পূর্ণ আকারে দেখুন")));
  picture->setFixedSize(160, 200);
  picture->setAutoRaise(true);
  QImage image;
  if (image.loadFromData(sheet.bytes)) {
    // Scaled to cover the 160 by 200 thumbnail and then cropped around the middle, so there are no
    // empty bands. A 1000 by 2000 photo becomes 160 by 320, and 60 pixels are cut at the top and
    // at the bottom.
    const QImage scaled = image.scaled(picture->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect crop((scaled.width() - 160) / 2, (scaled.height() - 200) / 2, 160, 200);
    picture->setIcon(QPixmap::fromImage(scaled.copy(crop)));
    picture->setIconSize(picture->size());
    // Records whether the bytes could be read as an image, so the two cases can be told apart from
    // outside without comparing icons.
    picture->setProperty("decoded", true);
  } else {
    picture->setIcon(themedIcon(QStringLiteral("image"), ColorToken::fgMuted, picture));
    picture->setIconSize(QSize(40, 40));
    picture->setProperty("decoded", false);
  }
  // The tile is still clickable when the image could not be read; the full view then explains what
  // to do. The sheet is captured by value, and its bytes are shared rather than duplicated.
  QObject::connect(picture, &QToolButton::clicked, picture, [picture, sheet, bn] { showSheetFullSize(picture, sheet, bn); });
  auto *badge = new QLabel(localizedInt(index + 1, bn), picture);
  badge->setObjectName(QStringLiteral("invoice-scan-tray-badge-") + sheet.key);
  badge->setFont(kitFont(kitTextTheme().labelMedium));
  badge->setAlignment(Qt::AlignCenter);
  badge->setFixedSize(24, 24);
  // Its colours are re-read on a switch of brightness, so the number stays readable over the picture.
  bindStyleSheet(badge, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; color: %2; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::accent), cssColor(colors, ColorToken::accentFg));
  });
  // The badge is a child of the picture and belongs to no layout, so it is placed by hand in the
  // corner above the thumbnail.
  badge->move(6, 6);
  column->addWidget(picture, 0, Qt::AlignHCenter);
  auto *actions = new QHBoxLayout;
  actions->setSpacing(0);
  const QString key = sheet.key;
  // Gives an empty function when there is no reorder handler, which tileAction turns into a
  // disabled button. The inputs reference is used only while the tile is built; the function
  // handed out has its own copy of the handler.
  const auto reorder = [&inputs, key](int delta) -> std::function<void()> {
    if (!inputs.onReorder) return nullptr;
    return [on = inputs.onReorder, key, delta] { on(key, delta); };
  };
  // The first tile cannot move earlier nor the last one later, which matches the bounds that the
  // queue's reorder enforces.
  actions->addWidget(tileAction(QStringLiteral("invoice-scan-tray-earlier-") + key,
                                trEnBn(bn, QStringLiteral("Move earlier"), QStringLiteral("আগে সরান")), QStringLiteral("arrow-left"),
                                ColorToken::fg, !inputs.busy && index > 0, reorder(-1), tile));
  actions->addWidget(tileAction(QStringLiteral("invoice-scan-tray-later-") + key,
                                trEnBn(bn, QStringLiteral("Move later"), QStringLiteral("পরে সরান")), QStringLiteral("arrow-right"),
                                ColorToken::fg, !inputs.busy && !last, reorder(1), tile));
  actions->addStretch(1);
  // Stays empty without a handler, since wrapping a missing one would give a function that looks
  // callable and throws when called.
  std::function<void()> discard;
  if (inputs.onDiscard) discard = [on = inputs.onDiscard, key] { on(key); };
  actions->addWidget(tileAction(QStringLiteral("invoice-scan-tray-remove-") + key,
                                trEnBn(bn, QStringLiteral("Discard this sheet"), QStringLiteral("এই পাতা বাদ দিন")), QStringLiteral("trash"),
                                ColorToken::danger, !inputs.busy, discard, tile));
  column->addLayout(actions);
  return tile;
}

// Builds the list of staged sheets with its count, an optional note and the scan button. The count
// and the button are there for an empty tray too; then the button is disabled and a hint takes the
// place of the strip.
QWidget *stagingTray(const InvoiceScanUploadInputs &inputs, QWidget *parent) {
  const bool bn = inputs.bengali;
  auto *tray = new QWidget(parent);
  tray->setObjectName(QStringLiteral("invoice-scan-tray"));
  QVBoxLayout *column = stagingColumn(tray, 8);
  auto *heading = new QHBoxLayout;
  auto *title = entryText(trEnBn(bn, QStringLiteral("Sheets to scan"), QStringLiteral("স্ক্যানের পাতা")), kitTextTheme().titleSmall,
                          ColorToken::fg, {}, tray);
  heading->addWidget(title, 1);
  heading->addWidget(entryText(localizedInt(inputs.sheets.size(), bn) + QStringLiteral(" / ") + localizedInt(kInvoiceSheetLimit, bn),
                               kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("invoice-scan-tray-count"), tray));
  column->addLayout(heading);
  if (!inputs.sheets.isEmpty()) {
    column->addWidget(entryText(trEnBn(bn,
                                       QStringLiteral("Check each sheet is readable, put them in page order, then scan. Each sheet becomes "
                                                      "its own draft receipt under the same invoice number."),
                                       QStringLiteral("প্রতিটি পাতা পড়া যায় কি না দেখুন, পাতার ক্রমে সাজান, তারপর স্ক্যান করুন। প্রতিটি পাতা একই "
                                                      "চালান নম্বরে আলাদা খসড়া রসিদ হবে।")),
                                kitTextTheme().bodySmall, ColorToken::fgMuted, {}, tray));
    auto *strip = new QScrollArea(tray);
    strip->setObjectName(QStringLiteral("invoice-scan-tray-strip"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the row widen to fill the strip when there are few tiles, while a longer row keeps its
    // width and scrolls sideways.
    strip->setWidgetResizable(true);
    auto *row = new TonePanel(ColorToken::bg, std::nullopt, 0, strip);
    auto *tiles = new QHBoxLayout(row);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(8);
    for (int i = 0; i < inputs.sheets.size(); ++i) tiles->addWidget(sheetTile(inputs, i, row));
    // Takes up the spare width, so a few tiles stay together at the start of the row.
    tiles->addStretch(1);
    strip->setWidget(row);
    // Measured after the tiles are in, since the height comes from them. The vertical bar is
    // switched off, so the strip must be tall enough for the whole row; the extra 16 pixels leave
    // room below it for the horizontal bar.
    strip->setFixedHeight(row->sizeHint().height() + 16);
    column->addWidget(strip);
  } else {
    auto *empty = new TonePanel(ColorToken::surfaceSunken, ColorToken::border, 10, tray);
    empty->setObjectName(QStringLiteral("invoice-scan-tray-empty"));
    stagingColumn(empty, 0, 16)->addWidget(entryText(
        trEnBn(bn, QStringLiteral("No sheets yet. Take a photo — they stack up here."), QStringLiteral("এখনো কোনো পাতা নেই। ছবি তুলুন — এখানে জমা হবে।")),
        kitTextTheme().bodyMedium, ColorToken::fgMuted, {}, empty));
    column->addWidget(empty);
  }
  if (inputs.note) {
    auto *note = new TonePanel(ColorToken::warningSubtle, ColorToken::warning, 8, tray);
    note->setObjectName(QStringLiteral("invoice-scan-tray-note"));
    stagingColumn(note, 0, 10)->addWidget(entryText(*inputs.note, kitTextTheme().bodySmall, ColorToken::warningStrong,
                                                    QStringLiteral("invoice-scan-tray-note-text"), note));
    column->addWidget(note);
  }
  QPushButton *scan = stagingButton(QStringLiteral("invoice-scan-start"),
                                    trEnBn(bn, QStringLiteral("Scan these (%1)"), QStringLiteral("এগুলো স্ক্যান করুন (%1)"))
                                        .arg(localizedInt(inputs.sheets.size(), bn)),
                                    QStringLiteral("filled"), QStringLiteral("stars"), tray);
  // Scanning needs at least one sheet, no work under way and a handler; the handler is tested
  // again below because connecting an empty one would throw on a click.
  scan->setEnabled(!inputs.sheets.isEmpty() && !inputs.busy && inputs.onScan);
  if (inputs.onScan) QObject::connect(scan, &QPushButton::clicked, scan, inputs.onScan);
  column->addWidget(scan);
  return tray;
}

// Sets a text in the language given now, and again whenever the language in force at `widget` changes: the
// full-size view stays open over a page whose language may be switched meanwhile.
void sayInTwo(QWidget *widget, bool bengali, const QString &en, const QString &bn, const std::function<void(const QString &)> &set) {
  set(trEnBn(bengali, en, bn));
  // The first text uses the language flag passed in, while later ones ask the widget for the
  // language then in force. The texts and the setter are copied into the callback because it runs
  // long after this function has returned.
  watchLocale(widget, [widget, en, bn, set] { set(trEnBn(widget, en, bn)); });
}

}  // namespace

// The caller places the banner; it is made only when there is a message, so an empty text is not
// treated specially here.
QWidget *invoiceScanErrorBanner(const QString &message, QWidget *parent) {
  auto *banner = new TonePanel(ColorToken::dangerSubtle, ColorToken::danger, 8, parent);
  banner->setObjectName(QStringLiteral("invoice-scan-error"));
  auto *row = new QHBoxLayout(banner);
  row->setContentsMargins(12, 10, 12, 10);
  auto *icon = new QLabel(banner);
  icon->setPixmap(themedIcon(QStringLiteral("exclamation-triangle"), ColorToken::dangerStrong, banner).pixmap(18, 18));
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addWidget(entryText(message, kitTextTheme().bodyMedium, ColorToken::dangerStrong, QStringLiteral("invoice-scan-error-text"), banner), 1);
  return banner;
}

// Lays out the upload step from top to bottom: introduction, supplier field, capture button, phone
// panel, tray and error. The two widgets passed in may be null and are then left out; otherwise
// they are moved into this step, which becomes their parent and deletes them with itself unless
// they are moved out first.
QWidget *invoiceScanUploadStep(const InvoiceScanUploadInputs &inputs, QWidget *supplierField, QWidget *handoffPanel, QWidget *parent) {
  const bool bn = inputs.bengali;
  auto *scroll = new QScrollArea(parent);
  scroll->setObjectName(QStringLiteral("invoice-scan-upload"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *body = new QWidget(scroll);
  // Keeps the lines readable on a wide window; the outer row then centres the body. In a view 1000
  // pixels wide, 120 are left free on each side.
  body->setMaximumWidth(760);
  QVBoxLayout *column = stagingColumn(body, 12, 16);
  column->addWidget(entryText(trEnBn(bn,
                                     QStringLiteral("Photograph the supplier’s paper invoice — one photo per sheet if the challan runs to "
                                                    "several. They stack up below; AI only starts reading once you check them and press scan."),
                                     QStringLiteral("সরবরাহকারীর কাগজের চালানের ছবি তুলুন — চালান কয়েক পাতার হলে প্রতি পাতায় একটি ছবি। ছবিগুলো নিচে জমা "
                                                    "হবে; আপনি দেখে স্ক্যান চাপলেই AI পড়া শুরু করবে।")),
                              kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("invoice-scan-intro"), body));
  if (supplierField) {
    supplierField->setParent(body);
    column->addWidget(supplierField);
  }
  // The label depends on whether the tray already holds a sheet, but both texts start the same
  // capture handler.
  QPushButton *capture = stagingButton(
      QStringLiteral("invoice-scan-capture"),
      inputs.sheets.isEmpty() ? trEnBn(bn, QStringLiteral("Choose file"), QStringLiteral("ফাইল বাছুন"))
                              : trEnBn(bn, QStringLiteral("Add sheet"), QStringLiteral("পাতা যোগ করুন")),
      QStringLiteral("outlined"), QStringLiteral("camera"), body);
  // Disabled at the limit as well, so a photo is not taken just to be dropped by the queue.
  capture->setEnabled(!inputs.busy && inputs.sheets.size() < kInvoiceSheetLimit && inputs.onCapture);
  if (inputs.onCapture) QObject::connect(capture, &QPushButton::clicked, capture, inputs.onCapture);
  column->addWidget(capture);
  if (handoffPanel) {
    handoffPanel->setParent(body);
    // Changing a widget's parent hides it, so a panel that was visible in an earlier build of the
    // step has to be shown again.
    handoffPanel->show();
    column->addWidget(handoffPanel);
  }
  column->addWidget(stagingTray(inputs, body));
  if (inputs.error) column->addWidget(invoiceScanErrorBanner(*inputs.error, body));
  // Pushes the content to the top when the window is taller than the step.
  column->addStretch(1);
  // This outer panel paints the background over the full width of the scroll area, which the body
  // with its limited width would leave uncovered at the sides.
  auto *centred = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *centring = new QHBoxLayout(centred);
  centring->setContentsMargins(0, 0, 0, 0);
  centring->addWidget(body, 1);
  scroll->setWidget(centred);
  return scroll;
}

// The spinner and text sit between two equal stretches, which keep them in the middle of whatever
// height is given. There is no button here, so the step is left only when the phase changes.
QWidget *invoiceScanExtractingStep(bool bengali, QWidget *parent) {
  auto *step = new TonePanel(ColorToken::bg, std::nullopt, 0, parent);
  step->setObjectName(QStringLiteral("invoice-scan-extracting"));
  QVBoxLayout *column = stagingColumn(step, 12, 24);
  column->addStretch(1);
  column->addWidget(new ButtonSpinner(32, std::nullopt, step), 0, Qt::AlignHCenter);
  auto *text = entryText(trEnBn(bengali, QStringLiteral("Reading invoice…"), QStringLiteral("চালান পড়া হচ্ছে…")), kitTextTheme().bodyLarge,
                         ColorToken::fg, QStringLiteral("invoice-scan-extracting-text"), step);
  text->setAlignment(Qt::AlignCenter);
  column->addWidget(text);
  column->addStretch(1);
  return step;
}

// Offers what comes after a confirmed sheet: the next scan when the tray holds one, and the draft
// receipt in either case. With 1 confirmed of 3, it says that two are still waiting and offers to
// scan sheet 2.
QWidget *invoiceScanNextSheetStep(const InvoiceScanNextSheetInputs &inputs, QWidget *parent) {
  const bool bn = inputs.bengali;
  // A scrolling list: on a short window the buttons stay within reach below the texts.
  auto *scroll = new QScrollArea(parent);
  scroll->setObjectName(QStringLiteral("invoice-scan-next-sheet"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *step = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  QVBoxLayout *column = stagingColumn(step, 12, 24);
  auto *heading = new QHBoxLayout;
  auto *icon = new QLabel(step);
  icon->setPixmap(themedIcon(QStringLiteral("check-circle-fill"), ColorToken::success, step).pixmap(28, 28));
  heading->addWidget(icon, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->addWidget(entryText(trEnBn(bn, QStringLiteral("Sheet %1 of %2 is a draft receipt."), QStringLiteral("%2টির মধ্যে %1 নম্বর পাতা খসড়া রসিদ হয়েছে।"))
                                 .arg(localizedInt(inputs.confirmed, bn), localizedInt(inputs.total, bn)),
                             kitTextTheme().titleMedium, ColorToken::fg, QStringLiteral("invoice-scan-next-sheet-title"), step));
  // An empty tray is explained by the phone that is still connected, because confirm goes straight
  // to the receipt when the tray is empty and no phone is. The step can thus be shown with nothing
  // to scan yet.
  const QString sub = inputs.staged == 0
                          ? trEnBn(bn, QStringLiteral("The phone is still connected — another sheet will appear here if one arrives."),
                                   QStringLiteral("ফোন এখনো যুক্ত — নতুন পাতা এলে এখানে দেখা যাবে।"))
                          : trEnBn(bn, QStringLiteral("%1 still waiting in the tray."), QStringLiteral("%1টি পাতা এখনো অপেক্ষায়।"))
                                .arg(localizedInt(inputs.total - inputs.confirmed, bn));
  texts->addWidget(entryText(sub, kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("invoice-scan-next-sheet-waiting"), step));
  heading->addLayout(texts, 1);
  column->addLayout(heading);
  const QString openText = trEnBn(bn, QStringLiteral("Open the draft receipt"), QStringLiteral("খসড়া রসিদ খুলুন"));
  // Left out rather than disabled when nothing is staged, so that opening the receipt becomes the
  // main action.
  if (inputs.staged > 0) {
    QPushButton *next = stagingButton(QStringLiteral("invoice-scan-next-sheet-start"),
                                      trEnBn(bn, QStringLiteral("Scan sheet %1"), QStringLiteral("%1 নম্বর পাতা স্ক্যান করুন"))
                                          .arg(localizedInt(inputs.confirmed + 1, bn)),
                                      QStringLiteral("filled"), QStringLiteral("stars"), step);
    next->setEnabled(!inputs.busy && inputs.onScanNext);
    if (inputs.onScanNext) QObject::connect(next, &QPushButton::clicked, next, inputs.onScanNext);
    column->addWidget(next);
  }
  QPushButton *open = stagingButton(QStringLiteral("invoice-scan-next-sheet-open-receipt"), openText,
                                    inputs.staged > 0 ? QStringLiteral("outlined") : QStringLiteral("filled"), {}, step);
  open->setEnabled(!inputs.busy && inputs.onOpenReceipt);
  if (inputs.onOpenReceipt) QObject::connect(open, &QPushButton::clicked, open, inputs.onOpenReceipt);
  column->addWidget(open);
  column->addStretch(1);
  scroll->setWidget(step);
  return scroll;
}

// Builds the view without a window of its own, so the caller decides where it is shown and what
// closing means. The sheet is used only during the call; the decoded image moves into the pane, so
// the view does not depend on the sheet afterwards.
QWidget *invoiceScanSheetFullView(const StagedInvoiceSheet &sheet, bool bengali, std::function<void()> onClose, QWidget *parent) {
  auto *view = new TonePanel(ColorToken::surfaceElevated, std::nullopt, 12, parent);
  view->setObjectName(QStringLiteral("invoice-scan-sheet-full"));
  QVBoxLayout *column = stagingColumn(view, 8, 12);
  auto *actions = new QHBoxLayout;
  QImage image;
  // Decoding decides the whole content: a readable image gets the pane and zoom buttons, and an
  // unreadable one just a message. The row with the close button is added in both cases.
  if (image.loadFromData(sheet.bytes)) {
    auto *pane = new SheetZoomPane(std::move(image), view);
    column->addWidget(pane, 1);
    const auto zoomButton = [&](const QString &key, const QString &en, const QString &bn, const QString &icon, qreal factor) {
      // Created without a label, because sayInTwo sets the tooltip and the accessible name right
      // after and renews them when the language changes.
      QToolButton *button = tileAction(key, {}, icon, ColorToken::fg, true, [pane, factor] { pane->zoomBy(factor); }, view);
      sayInTwo(button, bengali, en, bn, [button](const QString &label) {
        button->setToolTip(label);
        button->setAccessibleName(label);
      });
      actions->addWidget(button);
      return button;
    };
    // The two factors are inverses, so a step in and a step out cancel unless a limit was reached.
    // From 1, the zoom goes through 1.5, 2.25, 3.375 and about 5.06, and a fifth tap stops at 6;
    // one step out from there gives 4.
    QToolButton *out = zoomButton(QStringLiteral("invoice-scan-sheet-full-zoom-out"), QStringLiteral("Zoom out"), QStringLiteral("ছোট করে দেখুন"),
                                  QStringLiteral("zoom-out"), 1 / 1.5);
    QToolButton *in = zoomButton(QStringLiteral("invoice-scan-sheet-full-zoom-in"), QStringLiteral("Zoom in"), QStringLiteral("বড় করে দেখুন"),
                                 QStringLiteral("zoom-in"), 1.5);
    // Disables the button that can go no further. The strict comparisons work because zoomAt
    // clamps to exactly the two limits.
    const auto follow = [pane, out, in] {
      out->setEnabled(pane->zoom() > 1.0);
      in->setEnabled(pane->zoom() < kSheetMaxZoom);
    };
    pane->setOnZoomChanged(follow);
    // Called once by hand, since the pane reports only later zooms; without it the zoom-out button
    // would start enabled at the fitted size.
    follow();
  } else {
    auto *message = entryText({}, kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("invoice-scan-sheet-full-unreadable"), view);
    sayInTwo(message, bengali, QStringLiteral("This image could not be opened — discard it and retake."),
             QStringLiteral("ছবিটি খোলা গেল না — বাদ দিয়ে আবার তুলুন।"), [message](const QString &text) { message->setText(text); });
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message, 1);
  }
  // Keeps the zoom buttons at one end of the row and the close button at the other; without zoom
  // buttons, the close button still stays at its end.
  actions->addStretch(1);
  auto *close = new QPushButton(view);
  sayInTwo(close, bengali, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন"), [close](const QString &text) { close->setText(text); });
  close->setObjectName(QStringLiteral("invoice-scan-sheet-full-close"));
  close->setProperty("variant", QStringLiteral("text"));
  // The callback is moved into the connection, so it must not be used after this. Without one the
  // button is still shown but does nothing.
  if (onClose) QObject::connect(close, &QPushButton::clicked, close, std::move(onClose));
  actions->addWidget(close);
  column->addLayout(actions);
  return view;
}

// Blocks in a nested event loop until the dialog is closed, though the page behind goes on
// handling timers and answers meanwhile. The dialog lives on the stack and owns the view, so the
// close callback may hold it by reference. Without a context widget it opens with no parent
// window.
void showSheetFullSize(QWidget *context, const StagedInvoiceSheet &sheet, bool bengali) {
  QDialog dialog(context ? context->window() : nullptr);
  dialog.setObjectName(QStringLiteral("invoice-scan-sheet-full-dialog"));
  auto *layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(invoiceScanSheetFullView(sheet, bengali, [&dialog] { dialog.accept(); }, &dialog));
  dialog.resize(760, 820);
  dialog.exec();
}

}  // namespace tavro
