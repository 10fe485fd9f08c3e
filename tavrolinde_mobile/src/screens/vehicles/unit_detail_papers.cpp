/*
 * Sorts a vehicle unit's papers into those to show now and those to defer, draws one row per
 * paper, and runs the dialog that edits a paper. vehiclePaperPlan is plain computation over the
 * stored rows, and a VehicleDocumentRow shows one entry of its result. The dialog works on its own
 * copies of the expiry and scan state, and hands back a status and expiry through onClose_; a scan
 * instead goes out as soon as it is picked. Expiries are stored as instants but shown and picked
 * as Dhaka calendar dates, so conversions in both directions share one offset. The dialog's
 * coroutines can outlive it, so they test a QPointer after each wait.
 */
#include "tavrolinde_mobile/src/screens/vehicles/unit_detail_papers_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_unit_card_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/vehicle_media.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

namespace vehicle_unit_papers_detail {

// 21600 seconds. paperDhakaDate adds it and vehiclePaperExpiryOf subtracts it, so a date survives
// the round trip only while both use the same value.
constexpr qint64 kDhakaOffsetSecs = 6 * 3600;

QLocale paperLocale(bool bn) { return QLocale(bn ? QStringLiteral("bn") : QStringLiteral("en_US")); }

QString paperDate(const QDateTime &instant, bool bn) {
  DhakaDateOptions options;
  options.locale = paperLocale(bn);
  return formatDhakaDate(instant, options);
}

// The Dhaka calendar date of an instant (fixed UTC+6, as day keys are).
QDate paperDhakaDate(const QDateTime &instant) { return instant.toUTC().addSecs(kDhakaOffsetSecs).date(); }

// Any one of the three signs is enough: a row still marked "missing" counts as soon as it has an
// expiry. A null key and an empty key both mean that there is no scan.
bool paperHoldsData(const VehicleUnitDocumentRow &paper) {
  return paper.status != QLatin1String("missing") || (paper.r2Key && !paper.r2Key->isEmpty()) || paper.expiresOn.has_value();
}

// An unknown status falls through to the "Missing" label. The edit dialog treats that case
// differently and lists the raw value as an extra choice.
QString paperStatusLabel(const QString &status, bool bn) {
  if (status == QLatin1String("present")) return trEnBn(bn, QStringLiteral("Present"), QStringLiteral("বিদ্যমান"));
  if (status == QLatin1String("expired")) return trEnBn(bn, QStringLiteral("Expired"), QStringLiteral("মেয়াদোত্তীর্ণ"));
  return trEnBn(bn, QStringLiteral("Missing"), QStringLiteral("অনুপস্থিত"));
}

// Tests the same values in the same order as paperStatusLabel, so that a badge's words and colour
// agree; a status added to one belongs in the other too.
ColorToken paperStatusTone(const QString &status) {
  if (status == QLatin1String("present")) return ColorToken::success;
  if (status == QLatin1String("expired")) return ColorToken::danger;
  return ColorToken::fgMuted;
}

}  // namespace vehicle_unit_papers_detail

using namespace vehicle_unit_papers_detail;

// The strings are compared with the docType of stored rows, so they are keys and not display text.
// The plan walks this list, so a stored row whose type is not in it appears in neither half of the
// plan.
QStringList vehiclePaperTypes() {
  return {QStringLiteral("registration"), QStringLiteral("tax_token"),  QStringLiteral("fitness"),        QStringLiteral("insurance"),
          QStringLiteral("auction_sheet"), QStringLiteral("import_doc"), QStringLiteral("transfer_papers")};
}

// Places each type in exactly one of the two lists, keeping the fixed order within both. For
// example, if three types are expected and a fourth, unexpected one has an expiry stored, shownNow
// gets four rows and deferred the other three.
VehiclePaperPlan vehiclePaperPlan(const QString &regStatus, const std::optional<QString> &auctionGrade,
                                  const QList<VehicleUnitDocumentRow> &stored, bool bn, bool motorbike) {
  const QStringList expected = expectedVehicleDocTypes(regStatus, auctionGrade);
  VehiclePaperPlan plan;
  for (const QString &type : vehiclePaperTypes()) {
    VehicleUnitDocumentRow paper;
    paper.docType = type;
    for (const VehicleUnitDocumentRow &row : stored) {
      // The loop does not stop at a match, so when two stored rows share a type the later one in
      // the list wins. With no match the fresh row stays, carrying only its type.
      if (row.docType == type) paper = row;
    }
    // Held data outranks expectation: a paper with a scan stays in view even when the registration
    // status no longer calls for it.
    if (expected.contains(type) || paperHoldsData(paper)) {
      plan.shownNow.append(paper);
    } else {
      plan.deferred.append(paper);
    }
  }
  if (plan.deferred.isEmpty()) return plan;
  // The note follows the registration status alone, not the types that were deferred.
  if (regStatus == QLatin1String("registered")) {
    plan.noteTitle = trEnBn(bn, QStringLiteral("Import papers"), QStringLiteral("আমদানি কাগজপত্র"));
    plan.noteBody = trEnBn(bn, QStringLiteral("Only a reconditioned import has these."), QStringLiteral("এগুলো শুধু রিকন্ডিশন্ড আমদানির জন্য।"));
  } else {
    plan.noteTitle = trEnBn(bn, QStringLiteral("After BRTA registration"), QStringLiteral("বিআরটিএ নিবন্ধনের পরে"));
    if (motorbike) {
      // Any status other than "registered" and "recon_unregistered" gets the brand-new wording,
      // here and in the car branch below.
      plan.noteBody = regStatus == QLatin1String("recon_unregistered")
                          ? trEnBn(bn, QStringLiteral("This motorbike has no Bangladeshi plate yet, so these papers do not exist until the BRTA registers it."),
                                   QStringLiteral("এই মোটরসাইকেলের এখনো বিডি নম্বরপ্লেট নেই — বিআরটিএ নিবন্ধনের আগে এই কাগজগুলো তৈরিই হয় না।"))
                          : trEnBn(bn, QStringLiteral("A brand-new motorbike carries no papers until the BRTA registers it."),
                                   QStringLiteral("একেবারে নতুন মোটরসাইকেলের কাগজপত্র বিআরটিএ নিবন্ধনের পরেই তৈরি হয়।"));
    } else {
      plan.noteBody = regStatus == QLatin1String("recon_unregistered")
                          ? trEnBn(bn, QStringLiteral("This car has no Bangladeshi plate yet, so these papers do not exist until the BRTA registers it."),
                                   QStringLiteral("এই গাড়ির এখনো বিডি নম্বরপ্লেট নেই — বিআরটিএ নিবন্ধনের আগে এই কাগজগুলো তৈরিই হয় না।"))
                          : trEnBn(bn, QStringLiteral("A brand-new car carries no papers until the BRTA registers it."),
                                   QStringLiteral("একেবারে নতুন গাড়ির কাগজপত্র বিআরটিএ নিবন্ধনের পরেই তৈরি হয়।"));
    }
  }
  return plan;
}

// The date is first taken as midnight UTC and then moved back six hours. Picking the 10th gives
// 18:00 UTC on the 9th, which paperDhakaDate turns back into the 10th.
QDateTime vehiclePaperExpiryOf(const QDate &date) { return QDateTime(date, QTime(0, 0), Qt::UTC).addSecs(-kDhakaOffsetSecs); }

// The whole row is one button with its labels laid out inside it. The labels and badge let mouse
// events through, so that a press anywhere on the row reaches the button.
VehicleDocumentRow::VehicleDocumentRow(const VehicleUnitDocumentRow &paper, bool deferred, bool bn, std::function<void()> onEdit,
                                       QWidget *parent)
    : QAbstractButton(parent), paper_(paper) {
  setObjectName(QStringLiteral("vehicle-unit-doc-") + paper.docType);
  setProperty("deferred", deferred);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(16, 8, 16, 8);
  row->setSpacing(12);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel *title = listRowText(vehicleDocTypeLabel(paper.docType, bn), kitTextTheme().bodyMedium, deferred ? ColorToken::fgMuted : ColorToken::fg,
                              QStringLiteral("vehicle-unit-doc-title"), this);
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  texts->addWidget(title);
  if (paper.expiresOn) {
    QLabel *expiry = listRowText(trEnBn(bn, QStringLiteral("Expires: %1"), QStringLiteral("মেয়াদ শেষ: %1")).arg(paperDate(*paper.expiresOn, bn)),
                                 kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("vehicle-unit-doc-expiry"), this);
    expiry->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(expiry);
  }
  row->addLayout(texts, 1);
  // A deferred row ignores the paper's status. For rows from vehiclePaperPlan this hides nothing,
  // since a paper with a status other than "missing" is never deferred.
  const QString badge = deferred ? trEnBn(bn, QStringLiteral("Not needed yet"), QStringLiteral("এখনো দরকার নেই")) : paperStatusLabel(paper.status, bn);
  auto *mark = new VehicleBadge(badge, deferred ? ColorToken::fgMuted : paperStatusTone(paper.status), false, this);
  mark->setObjectName(QStringLiteral("vehicle-unit-doc-badge"));
  mark->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(mark, 0, Qt::AlignVCenter);
  // Read before the callback is moved into the lambda below, after which onEdit can no longer be
  // tested. A disabled row also gets no hover tint.
  setEnabled(static_cast<bool>(onEdit));
  if (onEdit) {
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [onEdit = std::move(onEdit)] { onEdit(); });
  }
  // A repaint is enough here, because paintEvent looks the accent colour up each time.
  ViraroziColors::bind(this, "vehicle-document-row", [this](const ViraroziColors &) { update(); });
}

// Finds the badge by the object name set in the constructor, so the two strings must stay equal.
// Without a badge the result is an empty string.
QString VehicleDocumentRow::badgeText() const {
  auto *badge = findChild<VehicleBadge *>(QStringLiteral("vehicle-unit-doc-badge"));
  return badge ? badge->text() : QString();
}

// The vertical size policy is Fixed, so this hint sets the row's height: a layout 36 high gives
// 48, one 60 high stays 60. The zero width leaves the layout's own width as it is.
QSize VehicleDocumentRow::sizeHint() const { return layout()->sizeHint().expandedTo(QSize(0, 48)); }

// Paints only the faint hover tint; the text and badge are child widgets that draw themselves on
// top.
void VehicleDocumentRow::paintEvent(QPaintEvent *) {
  if (!underMouse() || !isEnabled()) return;
  QPainter painter(this);
  QColor hover = ViraroziColors::of(this).get(ColorToken::accent);
  hover.setAlphaF(0.06);
  painter.fillRect(rect(), hover);
}

// Builds the form and wires its buttons. Nothing is written back into paper_, so Cancel drops a
// changed status or expiry simply by passing on no choice.
VehicleDocumentEditDialog::VehicleDocumentEditDialog(ProviderContainer &container, VehicleUnitDocumentRow paper, QString unitId,
                                                     std::function<void(std::optional<VehicleDocumentChoice>)> onClose, QWidget *parent)
    : QWidget(parent), container_(container), paper_(std::move(paper)), unitId_(std::move(unitId)), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("vehicle-unit-doc-edit"));
  bn_ = isBengaliContext(parent ? parent : this);
  const bool bn = bn_;
  expiry_ = paper_.expiresOn;
  scanAttached_ = paper_.r2Key && !paper_.r2Key->isEmpty();
  // The handlers and coroutines hold this guarded pointer, which turns null when the dialog is
  // destroyed.
  const QPointer<VehicleDocumentEditDialog> self(this);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 16);
  column->setSpacing(12);
  QLabel *title = entryText(vehicleDocTypeLabel(paper_.docType, bn), kitTextTheme().titleLarge, ColorToken::fg,
                            QStringLiteral("vehicle-unit-doc-edit-title"), this);
  title->setFont(kitFont(kitTextTheme().titleLarge, QFont::DemiBold));
  column->addWidget(title);
  status_ = new QComboBox(this);
  status_->setObjectName(QStringLiteral("vehicle-unit-doc-edit-status"));
  // The shown text is translated, while the item data keeps the stored value. Save reads the data,
  // so the language never reaches the saved status.
  for (const char *value : {"present", "missing", "expired"}) status_->addItem(paperStatusLabel(QString::fromLatin1(value), bn), QString::fromLatin1(value));
  int at = status_->findData(paper_.status);
  // A status outside the three is appended as a fourth item, at index 3, and selected. Opening the
  // dialog and saving at once therefore hands back the same status.
  if (at < 0) {
    status_->addItem(paper_.status, paper_.status);
    at = status_->count() - 1;
  }
  status_->setCurrentIndex(at);
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Status"), QStringLiteral("স্ট্যাটাস")), status_, this));
  expiryButton_ = new QPushButton(themedIcon(QStringLiteral("calendar-event"), ColorToken::accent, this), QString(), this);
  expiryButton_->setObjectName(QStringLiteral("vehicle-unit-doc-edit-expiry"));
  expiryButton_->setProperty("variant", QStringLiteral("outlined"));
  expiryButton_->setMinimumHeight(44);
  column->addWidget(expiryButton_);
  auto *scanRow = new QHBoxLayout;
  scanRow->setSpacing(8);
  scanLine_ = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("vehicle-unit-doc-edit-scan-line"), this);
  scanRow->addWidget(scanLine_, 1);
  uploadSpinner_ = new ButtonSpinner(18, ColorToken::accent, this);
  scanRow->addWidget(uploadSpinner_);
  upload_ = new QPushButton(themedIcon(QStringLiteral("image"), ColorToken::accent, this),
                            trEnBn(bn, QStringLiteral("Upload scan"), QStringLiteral("স্ক্যান আপলোড")), this);
  upload_->setObjectName(QStringLiteral("vehicle-unit-doc-edit-scan-gallery"));
  upload_->setProperty("variant", QStringLiteral("outlined"));
  scanRow->addWidget(upload_);
  column->addLayout(scanRow);
  auto *actions = new QHBoxLayout;
  actions->addStretch(1);
  auto *cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), this);
  cancel->setObjectName(QStringLiteral("vehicle-unit-doc-edit-cancel"));
  cancel->setProperty("variant", QStringLiteral("text"));
  auto *save = new QPushButton(trEnBn(bn, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ")), this);
  save->setObjectName(QStringLiteral("vehicle-unit-doc-edit-save"));
  save->setProperty("variant", QStringLiteral("filled"));
  actions->addWidget(cancel);
  actions->addWidget(save);
  column->addLayout(actions);

  connect(expiryButton_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickExpiry(), QStringLiteral("vehicles.paper-expiry"));
  });
  connect(upload_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->attachScan(), QStringLiteral("vehicles.paper-scan"));
  });
  connect(cancel, &QPushButton::clicked, this, [self] {
    if (self && self->onClose_) self->onClose_(std::nullopt);
  });
  connect(save, &QPushButton::clicked, this, [self] {
    // The combo box is read at the moment of the click, while the expiry comes from the member
    // that pickExpiry keeps up to date.
    if (self && self->onClose_) self->onClose_(VehicleDocumentChoice{self->status_->currentData().toString(), self->expiry_});
  });
  // Has to come last: it uses the expiry button, scan line, spinner and upload button without null
  // checks, and it gives the first two their text.
  refresh();
}

// Redraws everything that depends on expiry_, scanAttached_ and uploading_. Call it after changing
// any of them; the status combo box is not touched.
void VehicleDocumentEditDialog::refresh() {
  const bool bn = bn_;
  expiryButton_->setText(expiry_ ? paperDate(*expiry_, bn) : trEnBn(bn, QStringLiteral("Expiry date (optional)"), QStringLiteral("মেয়াদ শেষের তারিখ (ঐচ্ছিক)")));
  scanLine_->setText(scanAttached_ ? QStringLiteral("✓ ") + trEnBn(bn, QStringLiteral("Scan attached"), QStringLiteral("স্ক্যান সংযুক্ত"))
                                   : trEnBn(bn, QStringLiteral("No scan attached"), QStringLiteral("কোনো স্ক্যান নেই")));
  setEntryTone(scanLine_, scanAttached_ ? ColorToken::success : ColorToken::fgMuted);
  // Spinner and upload button take turns, so there is no button to press while an upload runs.
  uploadSpinner_->setVisible(uploading_);
  upload_->setVisible(!uploading_);
}

QCoro::Task<void> VehicleDocumentEditDialog::pickExpiry() {
  // Keeps a second click from opening another calendar over the first.
  if (picking_) co_return;
  picking_ = true;
  const QPointer<VehicleDocumentEditDialog> self(this);
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  // Without an expiry the calendar opens on today in Dhaka, which can be a day ahead of UTC: 20:00
  // UTC on the 9th is already the 10th there.
  const QDate initial = paperDhakaDate(expiry_.value_or(now));
  // The range runs 3650 days, about ten years, to either side of now, so past dates can be picked
  // as well.
  const std::optional<QDate> picked = co_await showDatePickerPanel(this, initial, paperDhakaDate(now.addDays(-kPickRangeDays)),
                                                                   paperDhakaDate(now.addDays(kPickRangeDays)));
  // Must stand before the next member access, since the dialog may have been destroyed while the
  // calendar was open.
  if (!self) co_return;
  picking_ = false;
  // Closing the calendar without a date keeps the expiry as it was.
  if (!picked) co_return;
  expiry_ = vehiclePaperExpiryOf(*picked);
  refresh();
}

QCoro::Task<void> VehicleDocumentEditDialog::attachScan() {
  if (uploading_) co_return;
  const bool bn = bn_;
  const QPointer<VehicleDocumentEditDialog> self(this);
  // Asked before the picker opens, so that nobody chooses a photo that cannot be sent.
  if (!canUploadVehicleUnitScan(container_)) {
    settingsSnack(this, trEnBn(bn, QStringLiteral("A connection is needed to upload a scan."), QStringLiteral("স্ক্যান আপলোড করতে ইন্টারনেট সংযোগ প্রয়োজন।")));
    co_return;
  }
  const std::optional<CapturedPhoto> photo = co_await container_.read(photoSourceProvider)->pick();
  if (!photo || !self) co_return;
  uploading_ = true;
  refresh();
  // Stays false when the upload throws, so an exception, an empty result and a plain false all end
  // in the same failure message.
  bool ok = false;
  // Catching here lets the code go on to clear uploading_; an exception that escaped would leave
  // the spinner showing and block later attempts.
  try {
    ok = (co_await uploadVehicleUnitScan(container_, photo->bytes, photo->contentType, paper_.docType, photo->filename, unitId_)).value_or(false);
  } catch (const std::exception &) {
    // A type no server takes, or a store fault: the scan did not go.
  }
  if (!self) co_return;
  uploading_ = false;
  if (ok) {
    scanAttached_ = true;
    // An attached scan selects "present" over whatever status was chosen. That is only the form's
    // state: the status is handed back when Save is pressed.
    status_->setCurrentIndex(status_->findData(QStringLiteral("present")));
  } else {
    settingsSnack(this, trEnBn(bn, QStringLiteral("Scan upload failed."), QStringLiteral("স্ক্যান আপলোড ব্যর্থ হয়েছে।")));
  }
  refresh();
}

QCoro::Task<std::optional<VehicleDocumentChoice>> showVehicleDocumentEditDialog(QWidget *context, ProviderContainer &container,
                                                                                VehicleUnitDocumentRow paper, QString unitId) {
  // The container is captured by reference and must outlive the sheet. The paper and unit id are
  // owned by the builder, which copies them into the dialog it makes.
  ModalContentBuilder<VehicleDocumentChoice> build = [&container, paper = std::move(paper),
                                                      unitId = std::move(unitId)](ModalRoute<VehicleDocumentChoice> &route) -> QWidget * {
    return new VehicleDocumentEditDialog(
        container, paper, unitId,
        [&route](std::optional<VehicleDocumentChoice> choice) {
          // A choice closes the route with a value, no choice dismisses it. The lambda keeps a
          // reference to the route, so the route has to live as long as the dialog can call back.
          if (choice) {
            route.close(std::move(*choice));
          } else {
            route.dismiss();
          }
        },
        route.context());
  };
  // This function is not a coroutine itself: it moves its arguments into the builder and returns
  // the sheet's task directly.
  return showAppModalSheet<VehicleDocumentChoice>(context, std::move(build));
}

}  // namespace tavro
