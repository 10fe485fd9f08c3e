/*
 * Builds the attachments section shown with a paper: a titled head with an add button, and below
 * it a list that holds a spinner, an error box, an empty box or one tile per file. The functions
 * keep no state. The caller owns the set of busy ids, passes it in through the list parts, and
 * lays the list again after a change. A tile's clicks go back through callbacks that carry the
 * whole attachment. Picking and sharing files go through the media dialogs read from the provider
 * container, and problems reach the user through a notify callback.
 */
#include "tavrolinde_mobile/src/screens/purchasing/attachment_tile.h"

#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/icu_format.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>
#include <utility>

namespace tavro {

// Picks the unit by powers of 1024 and formats the digits for the locale, while the unit letters
// stay Latin in both languages. So 1023 gives "1,023 B", 1536 gives "1.5 KB" and 1048576 gives
// "1.0 MB" in English. MB is the largest unit.
QString grnAttachmentSize(qint64 bytes, bool bn) {
  const QString locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_US");
  if (bytes < 1024) return IcuFormat::number(bytes, QStringLiteral("#,##0"), locale, RoundingMode::halfEven) + QStringLiteral(" B");
  if (bytes < 1024 * 1024) {
    // Halves go to the even digit: 1280 bytes is 1.25 and prints "1.2 KB". The unit is chosen
    // before rounding, so 1048575 bytes still prints as "1,024.0 KB".
    return IcuFormat::number(double(bytes) / 1024.0, QStringLiteral("#,##0.0"), locale, RoundingMode::halfEven) + QStringLiteral(" KB");
  }
  return IcuFormat::number(double(bytes) / (1024.0 * 1024.0), QStringLiteral("#,##0.0"), locale, RoundingMode::halfEven) +
         QStringLiteral(" MB");
}

// The returned panel belongs to the parent, but the caller has to put it in a layout. Object names
// join the key prefix, a part name and the attachment id, so they stay distinct between rows as
// long as ids do; the icon's name carries the kind instead of the id.
QWidget *attachmentTile(const AttachmentTileInput &input, bool bn, const QLocale &locale, QWidget *parent) {
  const QString &prefix = input.keyPrefix;
  auto *box = new TonePanel(ColorToken::surface, ColorToken::border, 10, parent);
  box->setObjectName(prefix + input.id);
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 8, 8, 8);
  row->setSpacing(10);
  auto *icon = new QLabel(box);
  icon->setObjectName(prefix + QStringLiteral("icon-") + (input.image ? QStringLiteral("image") : QStringLiteral("pdf")));
  icon->setPixmap(themedIcon(input.image ? QStringLiteral("image") : QStringLiteral("file-earmark-text"), ColorToken::fgMuted, box)
                      .pixmap(22, 22));
  row->addWidget(icon);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  // Created empty because the text is fitted later, once the final font is known.
  QLabel *name = entryText({}, kitTextTheme().bodyMedium, ColorToken::fg, prefix + QStringLiteral("name-") + input.id, box);
  name->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
  name->setWordWrap(false);
  name->setMinimumWidth(40);
  // With the horizontal hint ignored, a long filename can't widen the tile; the label takes
  // whatever the row leaves, down to the 40 pixel minimum.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Measured with the semi-bold font set above, so this must stay after setFont. The tooltip keeps
  // the full filename.
  name->setText(fitText(name->fontMetrics(), input.filename, 420));
  name->setToolTip(input.filename);
  texts->addWidget(name);
  DhakaDateOptions date;
  date.locale = locale;
  // The creation time is in whole seconds since the epoch, not milliseconds, and is read as UTC
  // before being formatted as a Dhaka date.
  texts->addWidget(entryText(grnAttachmentSize(input.sizeBytes, bn) + QStringLiteral(" · ") +
                                 formatDhakaDate(QDateTime::fromSecsSinceEpoch(input.createdAt, Qt::UTC), date),
                             kitTextTheme().bodySmall, ColorToken::fgMuted, prefix + QStringLiteral("meta-") + input.id, box));
  row->addLayout(texts, 1);
  // A busy tile ends here with a spinner in place of both buttons, so the file can't be opened or
  // deleted again from it until the list is laid anew.
  if (input.busy) {
    auto *spinner = new ButtonSpinner(18, ColorToken::accent, box);
    spinner->setObjectName(prefix + QStringLiteral("busy-") + input.id);
    row->addWidget(spinner);
    return box;
  }
  auto *open = new QToolButton(box);
  open->setObjectName(prefix + QStringLiteral("open-") + input.id);
  open->setIcon(themedIcon(QStringLiteral("download"), ColorToken::accent, open));
  open->setToolTip(trEnBn(bn, QStringLiteral("Open / share"), QStringLiteral("খুলুন / শেয়ার")));
  open->setAutoRaise(true);
  // The callback is copied because the input is only a reference and may be gone by the time of a
  // click. Using the box as context drops the connection when the tile is destroyed.
  QObject::connect(open, &QToolButton::clicked, box, [onOpen = input.onOpen] {
    if (onOpen) onOpen();
  });
  row->addWidget(open);
  auto *remove = new QToolButton(box);
  remove->setObjectName(prefix + QStringLiteral("delete-") + input.id);
  remove->setIcon(themedIcon(QStringLiteral("trash"), ColorToken::danger, remove));
  remove->setToolTip(trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন")));
  remove->setAutoRaise(true);
  // Only reports the click: the tile neither asks for confirmation nor removes itself.
  QObject::connect(remove, &QToolButton::clicked, box, [onDelete = input.onDelete] {
    if (onDelete) onDelete();
  });
  row->addWidget(remove);
  return box;
}

QWidget *attachmentEmptyBox(const QString &key, bool bn, QWidget *parent) {
  auto *empty = new TonePanel(ColorToken::surface, ColorToken::border, 10, parent);
  empty->setObjectName(key);
  auto *box = new QVBoxLayout(empty);
  box->setContentsMargins(12, 14, 12, 14);
  box->addWidget(entryText(trEnBn(bn, QStringLiteral("No attachments yet"), QStringLiteral("কোনো সংযুক্তি নেই")), kitTextTheme().bodySmall,
                           ColorToken::fgMuted, {}, empty),
                 0, Qt::AlignHCenter);
  return empty;
}

QWidget *attachmentErrorBox(const QString &message, const QString &sectionKey, bool bn, std::function<void()> onRetry, QWidget *parent) {
  auto *box = new TonePanel(ColorToken::surface, ColorToken::border, 10, parent);
  box->setObjectName(sectionKey + QStringLiteral("-error"));
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 8, 8, 8);
  row->addWidget(entryText(message, kitTextTheme().bodySmall, ColorToken::fgMuted, sectionKey + QStringLiteral("-error-text"), box), 1);
  auto *retry = new QPushButton(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("পুনরায় চেষ্টা")), box);
  retry->setObjectName(sectionKey + QStringLiteral("-retry"));
  retry->setProperty("variant", QStringLiteral("text"));
  // An empty std::function throws when called, so a box made without a retry handler simply
  // ignores the click.
  QObject::connect(retry, &QPushButton::clicked, box, [onRetry = std::move(onRetry)] {
    if (onRetry) onRetry();
  });
  row->addWidget(retry);
  return box;
}

GrnQuestion attachmentDeleteQuestion(const QString &filename, const QString &keyPrefix, bool bn) {
  GrnQuestion question;
  question.icon = QStringLiteral("trash");
  question.title = trEnBn(bn, QStringLiteral("Delete attachment?"), QStringLiteral("সংযুক্তি মুছবেন?"));
  // The translated part starts with its own space, giving for example "bill.pdf" in quotes
  // followed by " will be permanently removed."
  question.text = QLatin1Char('"') + filename + QLatin1Char('"') +
                  trEnBn(bn, QStringLiteral(" will be permanently removed."), QStringLiteral(" স্থায়ীভাবে মুছে যাবে।"));
  question.noLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  question.yesLabel = trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন"));
  question.noKey = keyPrefix + QStringLiteral("delete-cancel");
  question.yesKey = keyPrefix + QStringLiteral("delete-confirm");
  question.yesDanger = true;
  return question;
}

// The lay functions below only append, so the column must be cleared before another state is laid,
// or the old rows would remain above the new ones.
void clearAttachmentRows(QVBoxLayout *column) {
  clearPaperColumn(column);
}

namespace {

// A child created under an already visible parent starts hidden, so each lay function ends by
// showing its rows. Layout items without a widget are skipped.
void showAttachmentRows(QVBoxLayout *column) {
  for (int i = 0; i < column->count(); ++i) {
    if (QWidget *widget = column->itemAt(i)->widget()) widget->show();
  }
}

}  // namespace

void layAttachmentsLoading(const AttachmentListParts &parts) {
  auto *spinner = new ButtonSpinner(24, ColorToken::accent, parts.list);
  spinner->setObjectName(parts.sectionKey + QStringLiteral("-loading"));
  parts.column->addWidget(spinner, 0, Qt::AlignHCenter);
  showAttachmentRows(parts.column);
}

// The fallback wording is used only when there is no message at all; a message that is present but
// empty is shown as it is.
void layAttachmentsFailed(const AttachmentListParts &parts, const std::optional<QString> &message) {
  const bool bn = parts.bengali;
  const QString text = message ? *message : trEnBn(bn, QStringLiteral("Could not load attachments"), QStringLiteral("সংযুক্তি লোড করা যায়নি"));
  parts.column->addWidget(attachmentErrorBox(text, parts.sectionKey, bn, parts.retry, parts.list));
  showAttachmentRows(parts.column);
}

void layAttachmentTiles(const AttachmentListParts &parts, const QList<PaperAttachmentDto> &items) {
  if (items.isEmpty()) parts.column->addWidget(attachmentEmptyBox(parts.sectionKey + QStringLiteral("-empty"), parts.bengali, parts.list));
  for (const PaperAttachmentDto &attachment : items) {
    AttachmentTileInput input;
    input.id = attachment.id;
    input.filename = attachment.filename;
    input.image = attachment.isImage();
    input.sizeBytes = attachment.sizeBytes;
    input.createdAt = attachment.createdAt;
    input.keyPrefix = parts.tileKeyPrefix;
    input.busy = parts.busy.contains(attachment.id);
    // Both lambdas hold their own copies of the handler and the attachment, since the loop
    // variable and the parts are references that won't last until a click. The wrappers are never
    // empty themselves, so the open and remove handlers in the parts need to be set.
    input.onOpen = [open = parts.open, attachment] { open(attachment); };
    input.onDelete = [remove = parts.remove, attachment] { remove(attachment); };
    parts.column->addWidget(attachmentTile(input, parts.bengali, parts.locale, parts.list));
  }
  showAttachmentRows(parts.column);
}

// The button has no text or icon until showAttachmentAdd is called, which must also be repeated
// whenever the uploading state or the language changes. The spinner is the button's child and is
// destroyed with it.
AttachmentAddButton attachmentAddButton(const QString &objectName, QWidget *parent) {
  AttachmentAddButton add;
  add.button = new QPushButton(parent);
  add.button->setObjectName(objectName);
  add.button->setProperty("variant", QStringLiteral("outlined"));
  add.spinner = new ButtonSpinner(16, ColorToken::accent, add.button);
  add.spinner->hide();
  return add;
}

void showAttachmentAdd(const AttachmentAddButton &add, bool uploading, bool bn) {
  add.button->setText(uploading ? trEnBn(bn, QStringLiteral("Uploading…"), QStringLiteral("আপলোড হচ্ছে…"))
                                : trEnBn(bn, QStringLiteral("Add"), QStringLiteral("সংযুক্ত করুন")));
  ButtonSpinner::showInIconPlace(add.button, add.spinner, uploading, themedIcon(QStringLiteral("upload"), ColorToken::accent, add.button));
}

// Failures become a notification and an empty result, so the caller can just stop without a
// message of its own. Reading the dialogs is inside the try and is reported the same way.
std::optional<PickedFile> pickPaperFile(ProviderContainer &container, bool bn, const std::function<void(const QString &)> &notify) {
  try {
    const std::shared_ptr<MediaDialogs> dialogs = container.read(mediaDialogsProvider);
    return pickAttachmentFile(*dialogs);
  } catch (const PickedFileTooLarge &) {
    notify(trEnBn(bn, QStringLiteral("File must be 8 MB or smaller"), QStringLiteral("ফাইল ৮ এমবি-র বেশি হতে পারবে না")));
  } catch (const std::exception &failure) {
    notify(trEnBn(bn, QStringLiteral("Could not pick a file: "), QStringLiteral("ফাইল নেওয়া যায়নি: ")) + QString::fromUtf8(failure.what()));
  }
  return std::nullopt;
}

// Leaves the title blank and the add button unlabelled for the caller to fill. The title takes the
// stretch, which keeps the button at the far end. The returned column is the one to pass to
// addAttachmentListBox.
AttachmentSectionHead attachmentSectionHead(QWidget *section, const QString &titleKey, const QString &addKey) {
  AttachmentSectionHead head;
  head.column = new QVBoxLayout(section);
  head.column->setContentsMargins(0, 0, 0, 0);
  head.column->setSpacing(10);
  auto *row = new QHBoxLayout;
  head.title = entryText(QString(), kitTextTheme().titleSmall, ColorToken::fg, titleKey, section);
  head.title->setFont(kitFont(kitTextTheme().titleSmall, QFont::Bold));
  row->addWidget(head.title, 1);
  head.add = attachmentAddButton(addKey, section);
  row->addWidget(head.add.button);
  head.column->addLayout(row);
  return head;
}

// The rows get a widget and column of their own, so clearing them leaves the section's head in
// place.
AttachmentListBox addAttachmentListBox(QVBoxLayout *sectionColumn, QWidget *section) {
  AttachmentListBox box;
  box.list = new QWidget(section);
  box.column = new QVBoxLayout(box.list);
  box.column->setContentsMargins(0, 0, 0, 0);
  box.column->setSpacing(8);
  sectionColumn->addWidget(box.list);
  return box;
}

// Marking the same id twice or clearing an absent one changes nothing. The tiles read this set
// only while being laid, so the list must be laid again for the change to show.
void markAttachmentBusy(QSet<QString> &busy, const QString &id, bool busyNow) {
  if (busyNow) {
    busy.insert(id);
  } else {
    busy.remove(id);
  }
}

// The bytes, name and notify callback are taken by value so they live in the coroutine while it is
// suspended. Only empty content is notified here; an exception from the share itself passes to
// whoever awaits the task.
QCoro::Task<void> shareAttachmentFile(ProviderContainer &container, QByteArray bytes, QString fileName, bool bn,
                                      std::function<void(const QString &)> notify) {
  if (bytes.isEmpty()) {
    notify(trEnBn(bn, QStringLiteral("File was empty"), QStringLiteral("ফাইল খালি")));
    co_return;
  }
  // Held as a shared pointer in the coroutine so the dialogs outlive the wait below.
  const std::shared_ptr<MediaDialogs> dialogs = container.read(mediaDialogsProvider);
  // The name comes from the server: the share keeps it one file-name segment.
  co_await shareDataFile(*dialogs, bytes, fileName);
}

}  // namespace tavro
