/*
 * Describes each server list of the More section in one table and turns the server's JSON items
 * into row texts. build() fills the table on the first call of moreListSpecs(), findMoreListSpec
 * picks an entry by key, and buildRow runs that entry's row function or falls back to the supplier
 * row. The field readers take absent and null values and give an empty string, zero or a dash, so
 * an incomplete item still makes a row. Amounts stay whole numbers of minor units until moreListTk
 * formats them.
 */
#include "tavrolinde_mobile/src/screens/more/more_list_specs.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/l10n/wire_labels.h"
#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/screens/more/more_list_rows_p.h"
#include "tavrolinde_mobile/src/state/compliance.h"
#include "tavrolinde_mobile/src/state/grn_actions.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/utils/money.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>

#include <cmath>

namespace tavro {

namespace more_list_specs_detail {

const QString kDot = QStringLiteral(" · ");

const Json *field(const Json &item, const char *key) { return findField(item, key); }

// A JSON null counts as absent, so callers need one test for both.
bool present(const Json *value) { return value && !value->is_null(); }

// `a`, else `b` when `a` is absent or null.
const Json *orElse(const Json &item, const char *a, const char *b) {
  // An empty string or a zero in the first field still counts as present and wins. The second
  // field is returned unchecked, so the result may be null or point to a JSON null. For
  // {"payment_status": null, "status": "paid"} it is "paid".
  const Json *first = field(item, a);
  return present(first) ? first : field(item, b);
}

QString str(const Json &item, const char *key) { return moreListStr(field(item, key)); }

QString tr(bool bengali, const char *en, const char *bn) {
  // The literals are UTF-8 bytes; reading them as Latin-1 would garble the Bengali text.
  return bengali ? QString::fromUtf8(bn) : QString::fromUtf8(en);
}

// The option carries no value at all, which keeps it apart from an option whose value is some
// status.
ListStatusOption all() { return {std::nullopt, QStringLiteral("All"), QStringLiteral("সব")}; }
// The key names the field the value belongs to. It is "status" unless the caller gives another, as
// the open and overdue options do.
ListStatusOption option(const char *value, const char *en, const char *bn, const char *key = "status") {
  return {QString::fromLatin1(value), QString::fromUtf8(en), QString::fromUtf8(bn), QString::fromLatin1(key)};
}

QList<ListStatusOption> supplierOptions() {
  return {all(), option("active", "Active", "সক্রিয়"), option("archived", "Archived", "আর্কাইভড")};
}

QList<ListStatusOption> purchaseOrderOptions() {
  // "Open" is not a status of its own: it carries the value "true" under the key "open", while the
  // options after it carry a status under "status".
  return {all(),
          option("true", "Open", "খোলা", "open"),
          option("draft", "Draft", "খসড়া"),
          option("pending_approval", "Awaiting approval", "অনুমোদনের অপেক্ষায়"),
          option("sent", "Sent", "পাঠানো"),
          option("partially_received", "Partial", "আংশিক"),
          option("received", "Received", "গৃহীত"),
          option("rejected", "Rejected", "প্রত্যাখ্যাত"),
          option("cancelled", "Cancelled", "বাতিল")};
}

// A receipt's status as staff read it; a status this program does not know reads as a neutral word.
QString receiptStatusLabel(const QString &status, bool bengali) {
  // The known words are handled here, among them two for receipts still waiting to sync; the rest
  // go to the shared status labels.
  if (status == QLatin1String("draft")) return tr(bengali, "Draft", "খসড়া");
  if (status == QLatin1String("finalized")) return tr(bengali, "Finalized", "চূড়ান্ত");
  if (status == QLatin1String("cancelled")) return tr(bengali, "Cancelled", "বাতিল");
  if (status == QLatin1String("queued")) return tr(bengali, "Queued — waits to sync", "সারিবদ্ধ — সিঙ্কের অপেক্ষায়");
  if (status == QLatin1String("finalizing")) return tr(bengali, "Finalizing (queued)", "চূড়ান্ত হচ্ছে (সারিবদ্ধ)");
  return wireStatusLabel(status, bengali);
}

QList<ListStatusOption> receiptOptions() {
  return {all(), option("draft", "Draft", "খসড়া"), option("finalized", "Finalized", "চূড়ান্ত"),
          option("cancelled", "Cancelled", "বাতিল")};
}

QList<ListStatusOption> invoiceOptions() {
  // "Overdue" works like the open orders: the value "true" under its own key, beside options that
  // go by status.
  return {all(),
          option("unpaid", "Unpaid", "অপরিশোধিত"),
          option("partial", "Partial", "আংশিক"),
          option("paid", "Paid", "পরিশোধিত"),
          option("true", "Overdue", "মেয়াদোত্তীর্ণ", "overdue"),
          option("disputed", "Disputed", "বিতর্কিত")};
}

// An absent amount gives no text, so the row has no trailing label. An amount of 0 is present and
// is shown as zero money.
std::optional<QString> tkWhenPresent(const Json &item, const char *key, bool bengali) {
  const Json *value = field(item, key);
  if (!present(value)) return std::nullopt;
  return moreListTk(moreListInt(value), bengali);
}

// Sets what each list has; filters, routes and the row function stay at their defaults until
// build() fills them in. Titles are read as UTF-8, while key, icon and path are plain ASCII.
MoreListSpec spec(const char *key, const char *en, const char *bn, const char *icon, const char *path) {
  MoreListSpec s;
  s.key = QString::fromLatin1(key);
  s.titleEn = QString::fromUtf8(en);
  s.titleBn = QString::fromUtf8(bn);
  s.icon = QString::fromLatin1(icon);
  s.path = QString::fromLatin1(path);
  return s;
}

// The order of the push_back calls is the order of the table. push_back copies the spec, so a
// setting must be made before that line; a later change to the local variable would not reach the
// table.
std::vector<MoreListSpec> build() {
  using C = MoreListRowContext;
  std::vector<MoreListSpec> specs;

  MoreListSpec sales = spec("sales", "Sales", "বিক্রয়", "receipt", "/api/sales?limit=50");
  sales.row = [](const C &c, const Json &item) {
    return TwoLineRowTexts{QStringLiteral("receipt"), str(item, "sale_no"),
                           wireStatusLabel(moreListStr(orElse(item, "payment_status", "status")), c.bengali) + kDot +
                               moreListDate(orElse(item, "completed_at", "created_at"), c.bengali),
                           moreListTk(moreListInt(field(item, "total_minor")), c.bengali)};
  };
  specs.push_back(sales);

  MoreListSpec customers = spec("customers", "Customers", "গ্রাহক", "people", "/api/customers?limit=50");
  // The balance uses tkWhenPresent, so a customer without that field shows no amount instead of a
  // zero.
  customers.row = [](const C &c, const Json &item) {
    const Json *email = field(item, "email");
    return TwoLineRowTexts{QStringLiteral("person-circle"), str(item, "name"),
                           str(item, "phone") + kDot + (present(email) ? moreListStr(email) : QString()),
                           tkWhenPresent(item, "outstanding_minor", c.bengali)};
  };
  specs.push_back(customers);

  MoreListSpec suppliers = spec("suppliers", "Suppliers", "সরবরাহকারী", "building", "/api/suppliers?limit=50");
  // No row function is set for this list, and that is what makes buildRow use the supplier row
  // with its status chip.
  suppliers.searchable = true;
  suppliers.searchHintEn = QStringLiteral("Search");
  suppliers.searchHintBn = QStringLiteral("খুঁজুন");
  suppliers.createRoute = QStringLiteral("/home/purchasing/suppliers/new");
  suppliers.rowRouteBase = QStringLiteral("/home/purchasing/suppliers");
  suppliers.statusOptions = supplierOptions();
  // This has to equal the value of one of the options above, here the "Active" one.
  suppliers.defaultStatus = QStringLiteral("active");
  specs.push_back(suppliers);

  // A supplier the row does not name reads as unnamed: its id is the server's key, not a name.
  const auto supplierOf = [](const C &c, const Json &item) {
    // Trimming first makes a name of nothing but spaces count as missing too.
    const QString name = str(item, "supplier_name").trimmed();
    return name.isEmpty() ? tr(c.bengali, "Supplier not named", "সরবরাহকারীর নাম নেই") : name;
  };

  MoreListSpec orders = spec("purchase-orders", "Purchase orders", "ক্রয় অর্ডার", "clipboard", "/api/purchase-orders?limit=50");
  orders.createRoute = QStringLiteral("/home/purchasing/orders/new");
  orders.rowRouteBase = QStringLiteral("/home/purchasing/orders");
  orders.statusOptions = purchaseOrderOptions();
  orders.supplierFilter = true;
  // supplierOf is captured by value because the row function lives on in the table after build()
  // has returned; a reference to the local would dangle.
  orders.row = [supplierOf](const C &c, const Json &item) {
    return TwoLineRowTexts{QStringLiteral("clipboard"), str(item, "po_no"),
                           supplierOf(c, item) + kDot + moreListPoStatusLabel(field(item, "status"), c.bengali),
                           moreListTk(moreListInt(field(item, "total_minor")), c.bengali)};
  };
  specs.push_back(orders);

  MoreListSpec receipts = spec("goods-receipts", "Stock received", "স্টক গ্রহণ", "inbox", "/api/goods-receipts?limit=50");
  receipts.createRoute = QStringLiteral("/home/purchasing/receipts/new");
  receipts.rowRouteBase = QStringLiteral("/home/purchasing/receipts");
  receipts.statusOptions = receiptOptions();
  receipts.supplierFilter = true;
  receipts.dateFilter = true;
  receipts.row = [supplierOf](const C &c, const Json &item) {
    const QString number = str(item, "grn_no");
    // A receipt without a number gets a wording in its place, so its title is not blank. The total
    // is left out when the item has none.
    return TwoLineRowTexts{QStringLiteral("inbox"),
                           number.isEmpty() ? tr(c.bengali, "Stock receipt (not synced yet)", "স্টক গ্রহণ (এখনো সিঙ্ক হয়নি)") : number,
                           supplierOf(c, item) + kDot + receiptStatusLabel(str(item, "status"), c.bengali),
                           tkWhenPresent(item, "total_minor", c.bengali)};
  };
  // The server's items are moved into the controller's call and the list it returns takes their
  // place.
  receipts.withQueued = [](ProviderContainer &container, std::vector<Json> serverItems) {
    return container.read(grnActionsControllerProvider)->withQueuedReceipts(std::move(serverItems));
  };
  specs.push_back(receipts);

  MoreListSpec invoices = spec("supplier-invoices", "Supplier invoices", "সরবরাহকারী চালান", "file-earmark-text",
                               "/api/supplier-invoices?limit=50");
  invoices.createRoute = QStringLiteral("/home/purchasing/invoices/new");
  invoices.rowRouteBase = QStringLiteral("/home/purchasing/invoices");
  invoices.statusOptions = invoiceOptions();
  invoices.supplierFilter = true;
  invoices.row = [supplierOf](const C &c, const Json &item) {
    return TwoLineRowTexts{QStringLiteral("file-earmark-text"), str(item, "invoice_no"),
                           supplierOf(c, item) + kDot + wireStatusLabel(str(item, "status"), c.bengali),
                           moreListTk(moreListInt(field(item, "amount_minor")), c.bengali)};
  };
  specs.push_back(invoices);

  MoreListSpec payments = spec("supplier-payments", "Supplier payments", "সরবরাহকারী পেমেন্ট", "cash-stack",
                               "/api/supplier-payments?limit=50");
  payments.createRoute = QStringLiteral("/home/purchasing/payments/new");
  payments.rowRouteBase = QStringLiteral("/home/purchasing/payments");
  payments.supplierFilter = true;
  payments.dateFilter = true;
  payments.row = [](const C &c, const Json &item) {
    const Json *method = field(item, "method");
    return TwoLineRowTexts{QStringLiteral("cash-stack"), str(item, "payment_no"),
                           (present(method) ? wirePaymentMethodLabel(moreListStr(method), c.bengali)
                                            : tr(c.bengali, "Payment", "পেমেন্ট")) + kDot +
                               moreListDate(orElse(item, "paid_at", "created_at"), c.bengali),
                           moreListTk(moreListInt(field(item, "amount_minor")), c.bengali)};
  };
  specs.push_back(payments);

  const auto orDash = [](const Json &item, const char *key) {
    // The dash stands for an absent or null field; an empty string from the server stays empty.
    const Json *value = field(item, key);
    return present(value) ? moreListStr(value) : QStringLiteral("—");
  };

  MoreListSpec devices = spec("devices", "Devices", "ডিভাইস", "phone", "/api/devices?limit=50");
  devices.row = [orDash](const C &c, const Json &item) {
    // The device's id is the second choice for a title. Only when both fields are absent or null
    // does the row say that the device is not named.
    const Json *name = orElse(item, "name", "device_id");
    return TwoLineRowTexts{QStringLiteral("phone"), present(name) ? moreListStr(name) : tr(c.bengali, "Device not named", "ডিভাইসের নাম নেই"),
                           orDash(item, "kind") + kDot + wireStatusLabel(str(item, "status"), c.bengali),
                           moreListDate(field(item, "last_seen_at"), c.bengali)};
  };
  specs.push_back(devices);

  MoreListSpec activity = spec("activity", "Activity", "কার্যকলাপ", "clock-history", "/api/activity?limit=50");
  activity.row = [](const C &c, const Json &item) {
    // The actor is shown by email, else by user id, else as a dash. This list has no trailing
    // text.
    const Json *actor = orElse(item, "actor_email", "actor_user_id");
    return TwoLineRowTexts{QStringLiteral("clock-history"), moreListStr(orElse(item, "action", "event")),
                           (present(actor) ? moreListStr(actor) : QStringLiteral("—")) + kDot +
                               moreListDate(orElse(item, "created_at", "ts"), c.bengali),
                           std::nullopt};
  };
  specs.push_back(activity);

  MoreListSpec ncd = spec("ncd-register", "NCD Register", "এনসিডি রেজিস্টার", "capsule-pill",
                          "/api/compliance/ncd-register?limit=50");
  ncd.row = [](const C &c, const Json &item) {
    // The register's own reading of a dispense: the drug from its brand and generic, the prescriber and
    // the customer as the server names them.
    NcdRegisterEntry entry;
    // The reader may throw on a malformed item. Catching it here costs that row some details
    // instead of breaking the whole list.
    try {
      entry = NcdRegisterEntry::fromJson(item);
    } catch (const std::exception &) {
      // A row the register's reader refuses still shows what it names.
      entry.drug = str(item, "brand_name");
      entry.ncdClass = parseNcdClass(field(item, "ncd_class"));
      entry.qty = moreListInt(field(item, "qty"));
    }
    QString title = entry.drug.isEmpty() ? QStringLiteral("—") : entry.drug;
    if (entry.ncdClass) title += kDot + tr(c.bengali, "Class ", "শ্রেণি ") + ncdClassLetter(*entry.ncdClass);
    // The parts are gathered in a list and joined at the end, so a missing sale or customer leaves
    // no stray separator. With neither, the line is the prescriber part, the dot and the date.
    QStringList subtitle;
    if (const QString sale = str(item, "sale_no"); !sale.isEmpty()) subtitle.append(tr(c.bengali, "Sale ", "বিক্রয় ") + sale);
    const QString prescriber = entry.prescriberName.value_or(QString()).trimmed();
    // The prescriber part is always there, with a dash for a missing name. The registration number
    // is added in brackets when it is not blank, but not without a name.
    subtitle.append(tr(c.bengali, "Rx ", "প্রেসক্রিপশন ") +
                    (prescriber.isEmpty() ? QStringLiteral("—")
                                          : prescriber + (entry.prescriberRegNo && !entry.prescriberRegNo->trimmed().isEmpty()
                                                              ? QStringLiteral(" (") + entry.prescriberRegNo->trimmed() + QLatin1Char(')')
                                                              : QString())));
    if (entry.customerName && !entry.customerName->trimmed().isEmpty()) subtitle.append(entry.customerName->trimmed());
    subtitle.append(moreListDate(field(item, "dispensed_at"), c.bengali));
    return TwoLineRowTexts{QStringLiteral("capsule-pill"), title, subtitle.join(kDot),
                           tr(c.bengali, "Qty ", "পরিমাণ ") + localizedInt(entry.qty, c.bengali)};
  };
  specs.push_back(ncd);

  MoreListSpec reports = spec("reports", "Reports", "প্রতিবেদন", "bar-chart", "/api/reports");
  reports.row = [](const C &, const Json &item) {
    // Name, description and kind are shown as the server sends them, in whatever language that is,
    // so the context is not used.
    return TwoLineRowTexts{QStringLiteral("bar-chart"), str(item, "name"), str(item, "description"), str(item, "kind")};
  };
  specs.push_back(reports);

  MoreListSpec branches = spec("branches", "Branches", "শাখা", "shop", "/api/branches?limit=50");
  branches.row = [orDash](const C &c, const Json &item) {
    QString subtitle = orDash(item, "address");
    // The licence grade is added for a pharmacy only; other businesses see just the address.
    if (c.pharmacy) subtitle += kDot + tr(c.bengali, "Grade ", "গ্রেড ") + orDash(item, "license_grade");
    const Json *active = field(item, "is_active");
    // Only a literal false makes a branch inactive. An absent or null field, or a number such as
    // 0, leaves it shown as active.
    const bool off = active && active->is_boolean() && !active->get<bool>();
    return TwoLineRowTexts{QStringLiteral("shop"), str(item, "name"), subtitle,
                           wireStatusLabel(off ? QStringLiteral("inactive") : QStringLiteral("active"), c.bengali)};
  };
  specs.push_back(branches);

  MoreListSpec staff = spec("staff", "Staff", "কর্মী", "person-badge", "/api/users?limit=50");
  staff.row = [](const C &c, const Json &item) {
    const Json *reach = orElse(item, "email", "phone");
    const Json *active = field(item, "is_active");
    // The same rule as for branches: a staff member is inactive only on a literal false.
    const bool off = active && active->is_boolean() && !active->get<bool>();
    return TwoLineRowTexts{QStringLiteral("person-badge"), str(item, "name"),
                           roleLabel(str(item, "role"), c.bengali, false, c.pharmacy) + kDot + (present(reach) ? moreListStr(reach) : QStringLiteral("—")),
                           wireStatusLabel(off ? QStringLiteral("inactive") : QStringLiteral("active"), c.bengali)};
  };
  specs.push_back(staff);
  return specs;
}

}  // namespace more_list_specs_detail

QString MoreListSpec::title(const AppLocalizations &texts) const { return title(texts.isBengali()); }

// No route comes back in three cases: the list has no row route, the item is a copy still queued
// on this device, or it has no id. Callers must be ready for a row that opens nothing.
std::optional<QString> MoreListSpec::rowRoute(const Json &item) const {
  if (!rowRouteBase) return std::nullopt;
  // A copy of the device's own, which the server has not heard of yet, opens nothing there.
  if (const Json *local = findField(item, "queued_locally"); local && local->is_boolean() && local->get<bool>()) return std::nullopt;
  return moreListIdRoute(*rowRouteBase, item);
}

QWidget *MoreListSpec::buildRow(const MoreListRowContext &context, const Json &item, QWidget *parent) const {
  // An empty row function is the mark of the supplier list; calling it would throw
  // std::bad_function_call.
  if (!row) return new SupplierRow(supplierRowTexts(context, item), context.bengali, parent);
  return new TwoLineRow(row(context, item), parent);
}

const std::vector<MoreListSpec> &moreListSpecs() {
  // Built on first use and kept, unchanged, until the program ends. That is what lets
  // findMoreListSpec hand out plain pointers into the vector.
  static const std::vector<MoreListSpec> specs = more_list_specs_detail::build();
  return specs;
}

// Null for an unknown key, so the result must be tested before use.
const MoreListSpec *findMoreListSpec(const QString &key) {
  for (const MoreListSpec &spec : moreListSpecs()) {
    if (spec.key == key) return &spec;
  }
  return nullptr;
}

QString moreListStr(const Json *value) {
  if (!value || value->is_null()) return QString();
  // A string comes back without its JSON quotes; other values come back as JSON text, so the
  // number 30 gives "30" and true gives "true".
  if (value->is_string()) return qStringFromUtf8(value->get_ref<const std::string &>());
  return dumpJson(*value);
}

// Takes integers, fractions and numeric strings alike. What cannot be read gives 0, so a caller
// that must tell "absent" from zero has to test the field first, as tkWhenPresent does.
qint64 moreListInt(const Json *value) {
  if (!value) return 0;
  if (value->is_number_integer()) {
    // The JSON library calls unsigned numbers integers too. One beyond the signed range is held at
    // the maximum, as a plain conversion would turn it negative.
    if (value->is_number_unsigned()) {
      const auto u = value->get<std::uint64_t>();
      return u > std::uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(u);
    }
    return value->get<qint64>();
  }
  if (value->is_number_float()) {
    // The fraction is dropped towards zero: 12.9 gives 12 and -12.9 gives -12. Infinity and NaN
    // give 0.
    const double d = std::trunc(value->get<double>());
    if (!std::isfinite(d)) return 0;
    // Converting a double outside the range of qint64 is undefined, so the limits are tested
    // before the cast. The bound 9.2e18 lies a little under 2^63, about 9.223e18.
    if (d >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (d <= -9.2e18) return std::numeric_limits<qint64>::min();
    return qint64(d);
  }
  if (value->is_string()) {
    bool ok = false;
    // The whole string must be a decimal integer: "150" gives 150, but "12.5" fails to parse and
    // gives 0.
    const qint64 parsed = qStringFromUtf8(value->get_ref<const std::string &>()).toLongLong(&ok, 10);
    return ok ? parsed : 0;
  }
  return 0;
}

QString moreListDate(const Json *value, bool bengali) {
  const qint64 seconds = moreListInt(value);
  // An absent or unreadable time has become 0 by now, so 0 and negative values show a dash instead
  // of a date around 1970.
  if (seconds < 1) return QStringLiteral("—");
  return formatDhakaDateTime(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC),
                             bengali ? QLocale(QLocale::Bengali) : QLocale(QLocale::English));
}

QString moreListTk(qint64 minor, bool bengali) {
  MoneyFormatOptions options;
  options.locale = bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(minor).format(options);
}

// The id may be a string or a number: 42 under "/x" gives "/x/42". Percent-encoding keeps an id
// such as "a/b" in one path segment, as "a%2Fb". Without an id there is no route.
std::optional<QString> moreListIdRoute(const QString &base, const Json &item) {
  const QString id = moreListStr(findField(item, "id"));
  if (id.isEmpty()) return std::nullopt;
  return base + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString moreListPoStatusLabel(const Json *value, bool bengali) {
  using more_list_specs_detail::tr;
  // An absent status becomes an empty string, matches none of the cases and goes on to the shared
  // label.
  const QString status = moreListStr(value);
  if (status == QLatin1String("draft")) return tr(bengali, "Draft", "খসড়া");
  if (status == QLatin1String("pending_approval")) return tr(bengali, "Awaiting approval", "অনুমোদনের অপেক্ষায়");
  if (status == QLatin1String("rejected")) return tr(bengali, "Rejected", "প্রত্যাখ্যাত");
  if (status == QLatin1String("sent")) return tr(bengali, "Sent", "পাঠানো");
  if (status == QLatin1String("partially_received")) return tr(bengali, "Partial", "আংশিক");
  if (status == QLatin1String("received")) return tr(bengali, "Received", "গৃহীত");
  if (status == QLatin1String("cancelled")) return tr(bengali, "Cancelled", "বাতিল");
  return wireStatusLabel(status, bengali);
}

SupplierRowTexts supplierRowTexts(const MoreListRowContext &context, const Json &item) {
  using namespace more_list_specs_detail;
  const auto orDash = [&item](const char *key) {
    const Json *value = field(item, key);
    return present(value) ? moreListStr(value) : QStringLiteral("—");
  };
  SupplierRowTexts texts;
  texts.title = str(item, "name");
  texts.contactLine = orDash("contact_name") + kDot + orDash("phone");
  const qint64 opening = moreListInt(field(item, "opening_balance_minor"));
  // A missing balance reads as 0, so both give no opening line; a negative balance does get one.
  if (opening != 0) {
    texts.openingLine = tr(context.bengali, "Opening", "প্রারম্ভিক") + QLatin1Char(' ') + moreListTk(opening, context.bengali);
  }
  // Only the exact word "archived" sets the flag. Another status, or none, gives the chip that
  // says "Active".
  texts.archived = str(item, "status") == QLatin1String("archived");
  const Json *terms = field(item, "payment_terms_days");
  // The days are followed by the letter d, so 30 reads "30d". A term of 0 is present and reads
  // "0d"; an absent one leaves the text out.
  if (present(terms)) texts.terms = moreListStr(terms) + QLatin1Char('d');
  return texts;
}

}  // namespace tavro
