/*
 * Keeps the edits of a scan review in the secure store so that they can be put back later.
 * invoiceScanDraftRowsFrom turns the review rows into draft rows, save writes them as one JSON
 * entry per scan with a version and a time, load reads and checks that entry, and
 * applyInvoiceScanDraft lays it over freshly built review rows. A draft row belongs to a review
 * row by position and extracted name together. Failures of the store come back as a status or as
 * no draft, not as an exception.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_draft.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_pack_apply.h"
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QHashFunctions>
#include <QTimeZone>

#include <algorithm>
#include <exception>

namespace tavro {

namespace {

using DraftJson = nlohmann::ordered_json;

// An unset value is written as null, which draftInt and draftOptionalTextOf read back as unset.
DraftJson draftOptionalInt(const std::optional<qint64> &value) { return value ? DraftJson(*value) : DraftJson(nullptr); }
DraftJson draftOptionalText(const std::optional<QString> &value) { return value ? DraftJson(value->toStdString()) : DraftJson(nullptr); }

// Forgiving on purpose of the format: a missing key, a null, a text such as "12" or a fraction
// such as 12.5 all read as none, and the caller picks the default.
std::optional<qint64> draftInt(const DraftJson &object, const char *key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<qint64>();
}

bool draftBool(const DraftJson &object, const char *key, bool otherwise) {
  const auto it = object.find(key);
  return it != object.end() && it->is_boolean() ? it->get<bool>() : otherwise;
}

// Stricter than the number and flag readers: a value of another type throws. load catches that, so
// one such field gives up the whole draft, not just its row.
std::optional<QString> draftOptionalTextOf(const DraftJson &object, const char *key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw InvoiceScanDraftFormatError(std::string("\"") + key + "\" is not a text");
  return QString::fromStdString(it->get<std::string>());
}

QString draftText(const DraftJson &object, const char *key) { return draftOptionalTextOf(object, key).value_or(QString()); }

// The expiry as an instant: a day picked here is its midnight in Dhaka, a printed one midnight UTC.
std::optional<qint64> draftExpiryMs(const InvoiceScanReviewRow &row) {
  if (!row.grid.expiry) return std::nullopt;
  return scanRowExpiryInstant(row).toMSecsSinceEpoch();
}

// Undoes draftExpiryMs by looking at the time of day. Midnight UTC means a printed day. A picked
// day was stored as midnight in Dhaka, six hours ahead, so the 15th is held as 18:00 UTC on the
// 14th; shifting by 6 * 3600 seconds gives the 15th back, where the plain UTC date would be a day
// early.
void draftSetExpiry(InvoiceScanReviewRow &row, qint64 epochMs) {
  const QDateTime instant = QDateTime::fromMSecsSinceEpoch(epochMs, Qt::UTC);
  if (instant.time() == QTime(0, 0)) {
    row.grid.expiry = instant.date();
    row.expiryPicked = false;
    return;
  }
  // Any other instant is kept as the Dhaka day it falls on, the way a picked day is held.
  row.grid.expiry = instant.toOffsetFromUtc(6 * 3600).date();
  row.expiryPicked = true;
}

}  // namespace

// save, load and clear all build their key here. Changing the prefix would leave entries already
// stored out of reach.
QString invoiceScanDraftKey(const QString &scanId) { return QStringLiteral("invoice_scan_draft:") + scanId; }

// Quantity, cost and the pack figures are not looked at, so a change to those alone is noticed
// only when save is given a baseline.
bool InvoiceScanDraftRow::isEmpty() const {
  return batchNo.isEmpty() && bonusText.isEmpty() && vatTaka.isEmpty() && discountTaka.isEmpty() && mrpTaka.isEmpty() &&
         !expiryEpochMs && !packAck;
}

// The key names must match those in fromJson letter for letter, since a key that is not found
// there silently becomes a default.
DraftJson InvoiceScanDraftRow::toJson() const {
  DraftJson object = DraftJson::object();
  object["index"] = index;
  object["extractedName"] = extractedName.toStdString();
  object["batchNo"] = batchNo.toStdString();
  object["expiryEpochMs"] = draftOptionalInt(expiryEpochMs);
  object["expiryUnverified"] = expiryUnverified;
  object["qty"] = qty;
  object["unitCostMinor"] = unitCostMinor;
  object["bonusText"] = bonusText.toStdString();
  object["vatTaka"] = vatTaka.toStdString();
  object["discountTaka"] = discountTaka.toStdString();
  object["mrpTaka"] = mrpTaka.toStdString();
  object["packFactor"] = draftOptionalInt(packFactor);
  object["packFromQty"] = draftOptionalInt(packFromQty);
  object["packFromUnitCostMinor"] = draftOptionalInt(packFromUnitCostMinor);
  object["packFromBonusQty"] = draftOptionalInt(packFromBonusQty);
  object["packPrinted"] = draftOptionalText(packPrinted);
  object["packQuestion"] = draftOptionalText(packQuestion);
  object["bonusTyped"] = bonusTyped;
  object["packAck"] = packAck;
  return object;
}

InvoiceScanDraftRow InvoiceScanDraftRow::fromJson(const DraftJson &object) {
  InvoiceScanDraftRow row;
  // A row without a usable index gets -1, which load takes as the sign to leave it out.
  row.index = draftInt(object, "index").value_or(-1);
  row.extractedName = draftText(object, "extractedName");
  row.batchNo = draftText(object, "batchNo");
  row.expiryEpochMs = draftInt(object, "expiryEpochMs");
  // Older entries wrote no flag: a stored expiry was then one taken from the print.
  row.expiryUnverified = draftBool(object, "expiryUnverified", row.expiryEpochMs.has_value());
  row.qty = draftInt(object, "qty").value_or(0);
  row.unitCostMinor = draftInt(object, "unitCostMinor").value_or(0);
  row.bonusText = draftText(object, "bonusText");
  row.vatTaka = draftText(object, "vatTaka");
  row.discountTaka = draftText(object, "discountTaka");
  row.mrpTaka = draftText(object, "mrpTaka");
  row.packFactor = draftInt(object, "packFactor");
  row.packFromQty = draftInt(object, "packFromQty");
  row.packFromUnitCostMinor = draftInt(object, "packFromUnitCostMinor");
  row.packFromBonusQty = draftInt(object, "packFromBonusQty");
  row.packPrinted = draftOptionalTextOf(object, "packPrinted");
  row.packQuestion = draftOptionalTextOf(object, "packQuestion");
  row.bonusTyped = draftBool(object, "bonusTyped", false);
  row.packAck = draftBool(object, "packAck", false);
  return row;
}

// Rows that compare equal must hash equal, so a field may be mixed in here only if the comparison
// looks at it too. The order of the steps matters to the result.
size_t qHash(const InvoiceScanDraftRow &row, size_t seed) {
  QtPrivate::QHashCombine combine;
  // An unset value gets a fixed number and a set one its own altered hash, so that unset and 0, or
  // unset and an empty text, normally hash differently.
  const auto optionalInt = [](const std::optional<qint64> &value) { return value ? ::qHash(*value) ^ 0x9e37U : size_t(0x51ed); };
  const auto optionalText = [](const std::optional<QString> &value) { return value ? ::qHash(*value) ^ 0x9e37U : size_t(0x51ed); };
  seed = combine(seed, row.index);
  seed = combine(seed, row.extractedName);
  seed = combine(seed, row.batchNo);
  seed = combine(seed, optionalInt(row.expiryEpochMs));
  seed = combine(seed, row.expiryUnverified);
  seed = combine(seed, row.qty);
  seed = combine(seed, row.unitCostMinor);
  seed = combine(seed, row.bonusText);
  seed = combine(seed, row.vatTaka);
  seed = combine(seed, row.discountTaka);
  seed = combine(seed, row.mrpTaka);
  seed = combine(seed, optionalInt(row.packFactor));
  seed = combine(seed, optionalInt(row.packFromQty));
  seed = combine(seed, optionalInt(row.packFromUnitCostMinor));
  seed = combine(seed, optionalInt(row.packFromBonusQty));
  seed = combine(seed, optionalText(row.packPrinted));
  seed = combine(seed, optionalText(row.packQuestion));
  seed = combine(seed, row.bonusTyped);
  seed = combine(seed, row.packAck);
  return seed;
}

// The store is shared, but the clock is a plain pointer and must outlive this object.
InvoiceScanDraftStore::InvoiceScanDraftStore(std::shared_ptr<SecureStore> store, Clock *clock) : store_(std::move(store)), clock_(clock) {}

QString InvoiceScanDraftStore::encode(const QList<InvoiceScanDraftRow> &rows) const {
  DraftJson entry = DraftJson::object();
  entry["version"] = kInvoiceScanDraftVersion;
  // load measures the draft's age from this moment, so each save starts the age afresh.
  entry["savedAt"] = clock_->nowMillis();
  DraftJson list = DraftJson::array();
  for (const InvoiceScanDraftRow &row : rows) list.push_back(row.toJson());
  entry["rows"] = std::move(list);
  return QString::fromStdString(entry.dump());
}

// Saving rows that hold no change removes the stored entry instead. Someone who types a batch
// number and deletes it again is back at the baseline, and the earlier draft goes away. The result
// is then the one clear gives, so `cleared` is as much a success as `saved`.
QCoro::Task<InvoiceScanDraftSaveStatus> InvoiceScanDraftStore::save(QString scanId, QList<InvoiceScanDraftRow> rows,
                                                                    std::optional<QList<InvoiceScanDraftRow>> baseline) {
  // Without a scan id there is no entry to address, so the store is not touched.
  if (scanId.isEmpty()) co_return InvoiceScanDraftSaveStatus::cleared;
  // With a baseline all rows are compared with it as a whole; without one, the rows count as
  // unchanged when each of them is empty by isEmpty.
  const bool unchanged = baseline ? rows == *baseline
                                  : std::all_of(rows.begin(), rows.end(), [](const InvoiceScanDraftRow &row) { return row.isEmpty(); });
  if (rows.isEmpty() || unchanged) co_return co_await clear(scanId);
  bool failed = false;
  try {
    // Encoding is inside the try as well, so trouble there also ends as `failed`.
    QString text = encode(rows);
    co_await store_->write(invoiceScanDraftKey(scanId), std::move(text));
  } catch (const std::exception &) {
    failed = true;
  }
  co_return failed ? InvoiceScanDraftSaveStatus::failed : InvoiceScanDraftSaveStatus::saved;
}

QCoro::Task<std::optional<InvoiceScanDraft>> InvoiceScanDraftStore::load(QString scanId) {
  if (scanId.isEmpty()) co_return std::nullopt;
  const QString key = invoiceScanDraftKey(scanId);
  // A broken entry is dropped; one this code cannot read (the store failing, a text that is not JSON, a text
  // field of another type) is left for a later save to overwrite.
  bool drop = false;
  std::optional<InvoiceScanDraft> draft;
  try {
    const std::optional<QString> text = co_await store_->read(key);
    if (!text || text->isEmpty()) co_return std::nullopt;
    const std::optional<DraftJson> parsed = parseJson(*text);
    if (!parsed) co_return std::nullopt;
    const DraftJson &entry = *parsed;
    const auto version = entry.is_object() ? draftInt(entry, "version") : std::nullopt;
    const qint64 savedAt = entry.is_object() ? draftInt(entry, "savedAt").value_or(0) : 0;
    // A missing version is unequal to the expected one, so it is dropped like a wrong version.
    if (!entry.is_object() || version != kInvoiceScanDraftVersion) {
      drop = true;
    } else if (savedAt <= 0 || clock_->nowMillis() - savedAt > kInvoiceScanDraftMaxAgeMs) {
      // A missing time was read as 0 and lands here together with entries that are too old. An
      // entry exactly at the age limit is still used.
      drop = true;
    } else if (const auto rows = entry.find("rows"); rows == entry.end() || !rows->is_array()) {
      drop = true;
    } else {
      InvoiceScanDraft read;
      for (const DraftJson &element : *rows) {
        // An element that is no object, or has no usable index, costs only itself; the other rows
        // are still read.
        if (!element.is_object()) continue;
        InvoiceScanDraftRow row = InvoiceScanDraftRow::fromJson(element);
        if (row.index >= 0) read.rows.append(std::move(row));
      }
      // A draft from which no row survived has nothing to restore, so its entry goes too.
      if (read.rows.isEmpty()) drop = true;
      else draft = std::move(read);
    }
  } catch (const std::exception &) {
    co_return std::nullopt;
  }
  if (drop) {
    // Whether the removal works makes no difference to the caller, who gets no draft either way;
    // clear turns a store failure into a status, so nothing is thrown from here.
    co_await clear(scanId);
    co_return std::nullopt;
  }
  co_return draft;
}

// Reports `cleared` when the removal went through and `failed` when the store threw.
QCoro::Task<InvoiceScanDraftSaveStatus> InvoiceScanDraftStore::clear(QString scanId) {
  if (scanId.isEmpty()) co_return InvoiceScanDraftSaveStatus::cleared;
  bool failed = false;
  try {
    co_await store_->remove(invoiceScanDraftKey(scanId));
  } catch (const std::exception &) {
    failed = true;
  }
  co_return failed ? InvoiceScanDraftSaveStatus::failed : InvoiceScanDraftSaveStatus::cleared;
}

// Writes a draft row for each review row, changed or not, because `index` is the position in this
// list and applyInvoiceScanDraft looks rows up by it.
QList<InvoiceScanDraftRow> invoiceScanDraftRowsFrom(const QList<InvoiceScanReviewRow> &rows) {
  QList<InvoiceScanDraftRow> drafts;
  drafts.reserve(rows.size());
  for (int i = 0; i < rows.size(); ++i) {
    const InvoiceScanReviewRow &row = rows[i];
    const InvoiceScanGridRow &grid = row.grid;
    InvoiceScanDraftRow draft;
    draft.index = i;
    draft.extractedName = grid.extractedName;
    draft.batchNo = grid.batchText;
    draft.expiryEpochMs = draftExpiryMs(row);
    draft.expiryUnverified = grid.expiryUnverified;
    draft.qty = grid.qty;
    draft.unitCostMinor = grid.rateMinor;
    draft.bonusText = row.bonusText;
    draft.vatTaka = row.vatText;
    draft.discountTaka = row.discountText;
    draft.mrpTaka = row.mrpText;
    // Both sides of a conversion are kept: the quantity and cost above are those the grid holds
    // now, and these are the ones before it was applied. Without a conversion all five stay unset.
    if (const std::optional<AppliedPackConversion> &conversion = grid.appliedConversion) {
      draft.packFactor = conversion->factor;
      draft.packFromQty = conversion->qtyBefore;
      draft.packFromUnitCostMinor = conversion->rateBeforeMinor;
      draft.packFromBonusQty = conversion->freeQtyBefore;
      draft.packPrinted = conversion->printedPack;
    }
    // The question is stored beside the answer, so that a later confirmation can be checked
    // against what was actually asked.
    draft.packQuestion = grid.packBasis().question();
    draft.bonusTyped = row.bonusTyped;
    draft.packAck = grid.packConfirmed;
    drafts.append(std::move(draft));
  }
  return drafts;
}

// Returns true when at least one row was matched, even if the draft brought nothing new to it.
// Rows without a match keep what they have.
bool applyInvoiceScanDraft(QList<InvoiceScanReviewRow> &rows, const InvoiceScanDraft &draft) {
  bool any = false;
  for (int i = 0; i < rows.size(); ++i) {
    // Should two draft rows carry the same index, the first one is used.
    const auto found = std::find_if(draft.rows.begin(), draft.rows.end(), [i](const InvoiceScanDraftRow &d) { return d.index == i; });
    if (found == draft.rows.end()) continue;
    const InvoiceScanDraftRow &saved = *found;
    InvoiceScanReviewRow &row = rows[i];
    // If another product name now stands at this position, the saved edits belong to a different
    // line and are not applied.
    if (saved.extractedName != row.grid.extractedName) continue;
    // These texts are copied even when blank, so a field the user had emptied stays empty.
    row.grid.batchText = saved.batchNo;
    row.vatText = saved.vatTaka;
    row.discountText = saved.discountTaka;
    row.mrpText = saved.mrpTaka;
    // Unlike the texts, an unset expiry changes nothing: the row keeps its own date and its own
    // flag.
    if (saved.expiryEpochMs) {
      draftSetExpiry(row, *saved.expiryEpochMs);
      row.grid.expiryUnverified = saved.expiryUnverified;
    }
    // The conversion comes back only at the factor the row offers now.
    std::optional<AppliedPackConversion> rebuilt;
    if (saved.packFactor && saved.packFromQty && saved.packFromUnitCostMinor && saved.packFactor == scanRowPackFactorOffered(row)) {
      AppliedPackConversion conversion;
      conversion.factor = *saved.packFactor;
      conversion.qtyBefore = *saved.packFromQty;
      conversion.rateBeforeMinor = *saved.packFromUnitCostMinor;
      // A missing or negative free quantity becomes 0.
      conversion.freeQtyBefore = std::max<qint64>(0, saved.packFromBonusQty.value_or(0));
      // Without a printed pack text the factor itself stands in: a factor of 10 gives "10".
      conversion.printedPack = saved.packPrinted.value_or(QString::number(*saved.packFactor));
      rebuilt = conversion;
    }
    // Quantity and cost make sense only in the unit they were saved in. They return when neither
    // side has a conversion or when the saved one could be rebuilt. If 60 was saved at a factor of
    // 30 and the row now offers 10, the row keeps its own quantity, cost, bonus and confirmation.
    const bool fits = (!saved.packFactor && !row.grid.appliedConversion) || (rebuilt && rebuilt->factor == *saved.packFactor);
    if (fits) {
      row.grid.appliedConversion = rebuilt;
      // A confirmation counts only for the question it answered. If the question has changed or
      // none was saved, the row has to be confirmed again.
      row.grid.packConfirmed = saved.packQuestion && saved.packQuestion == row.grid.packBasis().question() ? saved.packAck : false;
      row.grid.qty = saved.qty;
      row.grid.rateMinor = saved.unitCostMinor;
      // The fields show the figures before the conversion, the grid holds those after it: with
      // `qtyBefore` 2 and a saved quantity of 60, the field reads 2 while the grid keeps 60.
      const qint64 shownQty = rebuilt ? rebuilt->qtyBefore : saved.qty;
      const qint64 shownCost = rebuilt ? rebuilt->rateBeforeMinor : saved.unitCostMinor;
      // A quantity of 0 is shown as an empty field.
      row.qtyText = shownQty == 0 ? QString() : QString::number(shownQty);
      row.costText = scanCostText(shownCost);
      row.bonusText = saved.bonusText;
      row.bonusTyped = saved.bonusTyped;
    }
    // Reached even when the quantities did not fit, because the batch, VAT, discount and MRP texts
    // were restored all the same.
    any = true;
  }
  return any;
}

}  // namespace tavro
