// The audit narrative told from its tables: titles composed from verbs and objects (and in Bengali with the
// object first), the sentence and note, the actor's label, the changes a diff gives, every value rule
// (money, dates, statuses, ids, cuts, lists, objects, secrets at any depth) and the target.
#include "tavrolinde_mobile/src/activity/audit_entry_view.h"
#include "tavrolinde_mobile/src/activity/audit_narrative.h"
#include "tavrolinde_mobile/src/activity/audit_narrative_tables.h"
#include "tavrolinde_shared/src/utils/icu_format.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <optional>

namespace tavro {
namespace {

using Json = nlohmann::ordered_json;

// Gives the expected values in the tables the same optional type as std::nullopt, and reads the
// literal as UTF-8.
std::optional<QString> text(const char *utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// GoogleTest finds this by argument-dependent lookup, which does not look into an unnamed
// namespace. That is why the unnamed namespace closes before it and opens again after it. The hint
// is not printed.
void PrintTo(const AuditChange &change, std::ostream *out) {
  // An absent side prints as none and an empty string as a pair of quotes, so the two can be told
  // apart in a failure.
  const auto side = [](const std::optional<QString> &text) { return text ? "\"" + text->toStdString() + "\"" : std::string("none"); };
  *out << change.label.toStdString() << " {before " << side(change.before) << ", after " << side(change.after) << ", value "
       << side(change.value) << "}";
}

namespace {

TEST(AuditNarrative, TitlesComposeVerbsAndObjectsOrFallBackToTheWords) {
  // Each row pairs an action with its whole English title. In "vehicle_unit.media.removed" the
  // first segment gives the object, the last the verb, and the one left between them stands in
  // brackets: "Removed a vehicle (media)". When no verb or no object is known, the action's own
  // words are shown with a capital first letter, as for "xyz.frobbed".
  const struct {
    const char *action;
    const char *english;
  } cases[] = {
      {"product.created", "Created a product"},
      {"product.batch_updated", "Updated a product in bulk"},
      {"supplier_return.attachment_added", "Added a supplier return (attachment)"},
      {"vehicle_unit.media.removed", "Removed a vehicle (media)"},
      {"sale.voided", "Voided a sale"},
      {"xyz.frobbed", "Xyz frobbed"},
      {"ping", "Ping"},
      {"sale.completed", "Completed a sale"},
      {"customer.mark_paid", "Marked a customer as paid"},          // "{object}" inside the verb
      {"support.user.force_logout", "Signed a staff member out of every device"},  // an override beats the tables
      {"support.ticket.reply", "Replied to a support ticket"},    // a two-segment object prefix
      {"compliance.violation.expired_batch", "Compliance violation expired batch"},  // no verb for "batch"
      {"sale..voided", "Voided a sale"},                          // empty segments dropped
      {"nothing_known.created", "Nothing known created"},         // a verb without an object falls back
  };
  // The last argument is the brand; std::nullopt means none is given. The action is streamed so
  // that a failure names its row.
  for (const auto &row : cases) {
    EXPECT_EQ(auditActionTitle(QString::fromLatin1(row.action), false, std::nullopt), QString::fromUtf8(row.english)) << row.action;
  }
}

TEST(AuditNarrative, BengaliPutsTheObjectBeforeTheVerbUnlessTheVerbPlacesIt) {
  // The object comes first here, "একটি পণ্য" before "তৈরি করেছেন", where the English title has the
  // verb first. A segment without a translation, such as "media", stays in Latin letters inside
  // its brackets.
  EXPECT_EQ(auditActionTitle(QStringLiteral("product.created"), true, std::nullopt), QStringLiteral("একটি পণ্য তৈরি করেছেন"));
  EXPECT_EQ(auditActionTitle(QStringLiteral("product.batch_updated"), true, std::nullopt), QStringLiteral("একটি পণ্য একসাথে হালনাগাদ করেছেন"));
  EXPECT_EQ(auditActionTitle(QStringLiteral("vehicle_unit.media.removed"), true, std::nullopt), QStringLiteral("একটি গাড়ি (media) সরিয়েছেন"));
  // Known words of a fallback are translated, the others kept.
  EXPECT_EQ(auditActionTitle(QStringLiteral("sale.frobbed"), true, std::nullopt), QStringLiteral("বিক্রয় frobbed"));
}

TEST(AuditNarrative, EveryTableHasBothLanguagesAndTheVerbsPlaceTheirObjectAlike) {
  // This array and `sizes` are read with the same index, so a new table needs a row at the same
  // place in both.
  const std::pair<const char *, const AuditWordTable *> tables[] = {
      {"verbs", &auditVerbs()},           {"objects", &auditObjects()},         {"tokens", &auditTokenWords()},
      {"labels", &auditFieldLabels()},    {"hints", &auditFieldHints()},        {"targets", &auditTargetTables()},
      {"statuses", &auditStatusValues()}};
  // The exact counts make any added or dropped entry fail here, so a change to a table has to
  // change its number too.
  const std::pair<const char *, qsizetype> sizes[] = {{"verbs", 131}, {"objects", 108}, {"tokens", 71}, {"labels", 57},
                                                      {"hints", 5},   {"targets", 55},  {"statuses", 21}};
  for (std::size_t i = 0; i < std::size(tables); ++i) {
    EXPECT_EQ(tables[i].second->size(), sizes[i].second) << tables[i].first;
    // Each entry needs text in both languages; the key is streamed to show which one lacks it.
    for (auto it = tables[i].second->begin(); it != tables[i].second->end(); ++it) {
      EXPECT_FALSE(it->en.isEmpty()) << tables[i].first << " " << it.key().toStdString();
      EXPECT_FALSE(it->bn.isEmpty()) << tables[i].first << " " << it.key().toStdString();
    }
  }
  // The overrides are checked here by their count alone.
  EXPECT_EQ(auditActionOverrides().size(), 67);
  for (auto it = auditVerbs().begin(); it != auditVerbs().end(); ++it) {
    // An English verb that places its object needs a Bengali one that does too, or the object is lost.
    if (it->en.contains(QLatin1String("{object}"))) { EXPECT_TRUE(it->bn.contains(QLatin1String("{object}"))) << it.key().toStdString(); }
  }
}

// Every kind of record a counter queues comes back in the shop's activity under its kind: each reads as words
// in both languages, never as the kind's own tokens, and the Bengali title holds no English word.
TEST(AuditNarrative, EveryKindACounterQueuesHasItsWordsInBothLanguages) {
  // The list is kept by hand: a new kind is covered only once it is added here. Some kinds have no
  // dot at all, such as "sales" or "prescription_update", and must still read as words.
  const char *kinds[] = {
      "sales", "sale.create", "sale_lines", "payments", "stock_movements", "sale.refund", "sale.void", "audit_log",
      "cash_drawer.open", "prescription", "prescription_update", "prescription_delete", "product.create", "product.update",
      "product_unit.receive", "product_unit.new_receive", "rapid_receive.finalize", "batch_receipt.create",
      "batch_receipt.cancel", "batch_receipt.finalize", "grn.create", "grn.finalize", "po.create", "po.submit", "po.send",
      "po.approve", "po.reject", "po.cancel", "po.reopen", "supplier.create", "supplier.update", "supplier.archive",
      "invoice.create", "payment.create", "customer.create", "customer.update", "customer.archive", "customer.suspend",
      "branch.create", "branch.update", "branch.archive", "branch.set_default", "user.invite", "user.update",
      "user.archive", "user.suspend", "user.delete", "theme.apply", "stock_take.create", "stock_take.update_count",
      "stock_take.finalize", "stock_take.cancel", "stock_transfer.create", "stock_transfer.send", "stock_transfer.receive",
      "stock_transfer.cancel", "expense.create", "expense.update", "expense.delete", "cash_drop.create", "cash_drop.reverse",
      "vehicle_unit.create", "vehicle_unit.update", "vehicle_unit.set_listed", "vehicle_document.upsert",
      "vehicle_booking.create", "vehicle_booking.release", "vehicle_lead.create", "vehicle_lead.update", "test_drive.create",
      "test_drive.update", "security.login_failed"};
  // One Latin letter anywhere in a Bengali title is enough to match, so a single word left
  // untranslated fails the kind.
  const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
  for (const char *kind : kinds) {
    const QString action = QString::fromLatin1(kind);
    const QString english = auditActionTitle(action, false, std::nullopt);
    const QString bengali = auditActionTitle(action, true, std::nullopt);
    // An underscore would be a raw token showing through, and a bracket would be a segment that
    // neither the verb nor the object took up.
    EXPECT_FALSE(english.contains(u'_') || english.contains(u'(')) << kind << ": " << english.toStdString();
    // The right side is what the bare fallback would give. For "stock_take.update_count" that is
    // "stock take update count", while the title reads "Updated the counts in a stock count". The
    // action is copied first because replace() changes the string it is called on.
    EXPECT_NE(english.toLower(), QString(action).replace(u'.', u' ').replace(u'_', u' ')) << kind << " reads as its own tokens";
    EXPECT_FALSE(bengali.contains(latin)) << kind << ": " << bengali.toStdString();
  }
  // The loop only rules out bad titles; these three pin the exact wording.
  EXPECT_EQ(auditActionTitle(QStringLiteral("stock_take.finalize"), true, std::nullopt), QStringLiteral("একটি স্টক গণনা চূড়ান্ত করেছেন"));
  EXPECT_EQ(auditActionTitle(QStringLiteral("stock_take.update_count"), false, std::nullopt),
            QStringLiteral("Updated the counts in a stock count"));
  EXPECT_EQ(auditActionTitle(QStringLiteral("cash_drop.reverse"), false, std::nullopt), QStringLiteral("Reversed a cash drop"));
}

TEST(AuditNarrative, TheSentenceNamesTheActorAndOverridesCarryTheirNote) {
  // The fields are the action, the actor's id, the target's table, the target's id and the diff,
  // which is left empty here.
  AuditRowLike row{QStringLiteral("sale.voided"), QStringLiteral("usr_1"), QStringLiteral("sales"), QStringLiteral("sal_002"), {}};
  const AuditNarrative voided = describeAuditEntry(row, false, QStringLiteral("Owner"), std::nullopt);
  EXPECT_EQ(voided.title, QStringLiteral("Voided a sale"));
  // The sentence is the actor's label followed by the title with a small first letter.
  EXPECT_EQ(voided.sentence, QStringLiteral("Owner voided a sale"));
  // The assertion stops the test before the next line would dereference an empty optional.
  ASSERT_TRUE(voided.note);
  EXPECT_TRUE(voided.note->contains(QLatin1String("Mushak (NBR) sequence")));
  // The empty diff gives no changes, though the entry still has its title and note.
  EXPECT_TRUE(voided.changes.isEmpty());

  row.action = QStringLiteral("product.created");
  // With no actor's name, the space that would follow it must not be left at the front.
  EXPECT_EQ(describeAuditEntry(row, false, QString(), std::nullopt).sentence, QStringLiteral("created a product")) << "trimmed";
  // The note belongs to the override for "sale.voided"; a title composed from the tables carries
  // none.
  EXPECT_EQ(describeAuditEntry(row, false, QString(), std::nullopt).note, std::nullopt);
}

TEST(AuditNarrative, TheBrandReplacesTheProductNameInOverridesAndTheSystemActor) {
  const QString action = QStringLiteral("support.impersonate.granted");
  // The same action is told twice, with a brand and without one, to show that the brand takes the
  // place of the built-in name and changes nothing else in the title.
  EXPECT_EQ(auditActionTitle(action, false, QStringLiteral("Gadgetory")), QStringLiteral("Allowed Gadgetory support into this account"));
  EXPECT_EQ(auditActionTitle(action, false, std::nullopt), QStringLiteral("Allowed Tavrolinde support into this account"));
  EXPECT_EQ(auditSystemActor(false, QStringLiteral("Gadgetory")), QStringLiteral("Gadgetory (automatic)"));
  EXPECT_EQ(auditSystemActor(true, std::nullopt), QStringLiteral("Tavrolinde (স্বয়ংক্রিয়)"));

  // One entry serves all the actors below; only its name and role change between them.
  AuditLogEntry entry;
  entry.action = QStringLiteral("sale.completed");
  // The rows go down the order of choice. A name is trimmed and wins over the role. A blank name
  // counts as missing, so "store_manager" becomes "Store manager". The role "system", or no role
  // at all, gives the automatic actor under the brand's name.
  const struct {
    std::optional<QString> name;
    std::optional<QString> role;
    const char *label;
  } actors[] = {
      {QStringLiteral("  Rahima Khatun "), QStringLiteral("owner"), "Rahima Khatun"},
      {QStringLiteral("   "), QStringLiteral("store_manager"), "Store manager"},
      {std::nullopt, QStringLiteral("system"), "Gadgetory (automatic)"},
      {std::nullopt, std::nullopt, "Gadgetory (automatic)"},
  };
  for (const auto &actor : actors) {
    entry.actorName = actor.name;
    entry.actorRole = actor.role;
    EXPECT_EQ(auditActorLabel(entry, false, QStringLiteral("Gadgetory")), QString::fromUtf8(actor.label));
  }
  // Runs of dots and underscores become one space, those at the ends are dropped, and only the
  // first letter is raised.
  EXPECT_EQ(humanizeAuditText(QStringLiteral("._store__manager.")), QStringLiteral("Store manager"));
}

// The diff may be JSON text still to be parsed, JSON already parsed, or nothing at all. The
// expected list is compared in order.
struct ChangeCase {
  const char *name;
  AuditDiff diff;
  QList<AuditChange> expected;
};

// A change that shows one value, with neither a before nor an after.
AuditChange single(const char *label, std::optional<QString> value) { return AuditChange{QString::fromUtf8(label), {}, {}, value, {}}; }
// A change from one side to the other; either side may be missing, as when a diff holds only the
// old status.
AuditChange move(const char *label, std::optional<QString> before, std::optional<QString> after) {
  return AuditChange{QString::fromUtf8(label), before, after, {}, {}};
}

TEST(AuditNarrative, ADiffGivesItsChangesInOrder) {
  // Pairing looks from the before key to its after key. With "old_price" first, both join into one
  // Price move, from Tk 10.50 to Tk 12. With "new_price" first, it is told alone as 1,200 before
  // the move is told as well. When both "next_price" and "new_price" are there, "new_price" is
  // taken even though it comes later, and "next_price" stands alone. A nested object counts as a
  // pair only if it holds nothing besides before and after words; otherwise it is shown as compact
  // JSON.
  const ChangeCase cases[] = {
      {"empty", QString(), {}},
      {"blank", QStringLiteral("  \n "), {}},
      {"none", std::monostate{}, {}},
      {"not json", QStringLiteral(" not json "), {single("Details", QStringLiteral("not json"))}},
      {"a number", QStringLiteral("42"), {single("Details", QStringLiteral("42"))}},
      {"null", QStringLiteral("null"), {}},
      {"a list", Json::array({1, 2}), {single("Details", QStringLiteral("2 items"))}},
      {"top-level pair", QStringLiteral(R"({"from": "draft", "to": "validated"})"), {move("Status", QStringLiteral("Draft"), QStringLiteral("Validated"))}},
      {"sibling status", QStringLiteral(R"({"prior_status": "draft", "new_status": "validated"})"),
       {move("Status", QStringLiteral("Draft"), QStringLiteral("Validated"))}},
      {"sibling money", QStringLiteral(R"({"old_price": 1050, "new_price": 1200})"), {move("Price", QStringLiteral("Tk 10.50"), QStringLiteral("Tk 12"))}},
      {"after before before", QStringLiteral(R"({"new_price": 1200, "old_price": 1050})"),
       {single("New price", QStringLiteral("1,200")), move("Price", QStringLiteral("Tk 10.50"), QStringLiteral("Tk 12"))}},
      {"pair in the words' order", QStringLiteral(R"({"to": "paid", "from": "draft"})"), {move("Status", QStringLiteral("Draft"), QStringLiteral("Paid"))}},
      {"sibling of the first after word", QStringLiteral(R"({"old_price": 1050, "next_price": 1300, "new_price": 1200})"),
       {move("Price", QStringLiteral("Tk 10.50"), QStringLiteral("Tk 12")), single("Next price", QStringLiteral("1,300"))}},
      {"nested pair", QStringLiteral(R"({"qty": {"from": 2, "to": 5}})"), {move("Quantity", QStringLiteral("2"), QStringLiteral("5"))}},
      {"nested two befores", QStringLiteral(R"({"qty": {"from": 2, "old": 5}})"), {single("Quantity", QStringLiteral(R"({"from":2,"old":5})"))}},
      {"nested half pair", QStringLiteral(R"({"status": {"old": "paid"}})"), {move("Status", QStringLiteral("Paid"), std::nullopt)}},
      {"nested not a pair", QStringLiteral(R"({"qty": {"from": 2, "to": 5, "by": "x"}})"),
       {single("Quantity", QStringLiteral(R"({"from":2,"to":5,"by":"x"})"))}},
      {"labels", QStringLiteral(R"({"imei_id": "35", "supplier_id": "abc", "cost_minor": 500})"),
       {single("IMEI", QStringLiteral("35")), single("Supplier", QStringLiteral("abc")), single("Cost", QStringLiteral("Tk 5"))}},
      {"a missing value", QStringLiteral(R"({"note": ""})"), {single("Note", std::nullopt)}},
      {"before and after objects", QStringLiteral(R"({"before": {"a": 1}, "after": {"a": 2}})"),
       {move("Status", QStringLiteral(R"({"a":1})"), QStringLiteral(R"({"a":2})"))}},
  };
  for (const ChangeCase &row : cases) EXPECT_EQ(describeAuditChanges(row.diff, false), row.expected) << row.name;

  // The two helpers above leave the hint empty, so a key that carries one is checked apart.
  const QList<AuditChange> hinted = describeAuditChanges(QStringLiteral(R"({"counter": 7})"), false);
  ASSERT_EQ(hinted.size(), 1);
  EXPECT_EQ(hinted[0].label, QStringLiteral("Security counter"));
  EXPECT_TRUE(hinted[0].hint && hinted[0].hint->startsWith(QLatin1String("A number the passkey")));
  // value(0) returns an empty change if the list is empty, so a failure shows as a wrong label and
  // not as a crash.
  EXPECT_EQ(describeAuditChanges(QStringLiteral("not json"), true).value(0).label, QStringLiteral("বিস্তারিত"));
}

TEST(AuditNarrative, SecretLookingKeysNeverShowTheirValue) {
  // Matching ignores case. Some words hide a key wherever they occur in it: "hashtag" contains
  // "hash" and "footprint" contains "otp". By contrast "pin" and "pins" count only as a whole word
  // between underscores, as in "manager_pin" and "pins_left".
  const char *hidden[] = {"pin_hash", "api_key", "PIN", "manager_pin", "pins", "hashtag", "footprint", "Refresh_Token", "pin", "pins_left", "PASSWD"};
  for (const char *key : hidden) {
    // Text and numbers are both tried, since the key alone decides and the type of the value must
    // not matter.
    EXPECT_EQ(formatAuditValue(QString::fromLatin1(key), Json("1234"), false), QStringLiteral("hidden for security")) << key;
    EXPECT_EQ(formatAuditValue(QString::fromLatin1(key), Json(1234), false), QStringLiteral("hidden for security")) << key;
  }
  // These come close to a secret key without being one: "spinner" has "pin" only inside a longer
  // word, and "apikey" lacks the underscore of "api_key".
  for (const char *key : {"spinner", "pinned", "opinion", "pinsx", "apikey"}) {
    EXPECT_EQ(formatAuditValue(QString::fromLatin1(key), Json("shown"), false), QStringLiteral("shown")) << key;
  }
  EXPECT_EQ(formatAuditValue(QStringLiteral("pin_hash"), Json(""), false), std::nullopt) << "an empty secret is not set";
  // The key "user" is harmless, so the masking has to happen inside the object. The whole "tokens"
  // list is replaced without being opened, while the empty password stays empty because it gives
  // nothing away.
  const Json nested = Json::parse(R"({"user": {"pin_hash": "x", "name": "y", "tokens": [{"otp": 1}], "password": ""}})");
  EXPECT_EQ(formatAuditValue(QStringLiteral("user"), nested.at("user"), false),
            QStringLiteral(R"({"pin_hash":"hidden for security","name":"y","tokens":"hidden for security","password":""})"));
  // Here the secret lies under two lists and two objects. The mask follows the language asked for,
  // and dump() writes its Bengali letters unescaped by default.
  EXPECT_EQ(maskSecretValues(Json::parse(R"([{"a": {"b": [{"secret": 5}]}}])"), true).dump(),
            std::string(R"([{"a":{"b":[{"secret":"নিরাপত্তার জন্য লুকানো"}]}}])"));
}

TEST(AuditNarrative, ValuesFollowTheirKeysRules) {
  // The two strings stand on either side of the limit: 160 characters are shown whole, and 161 are
  // cut to 160 with an ellipsis after them.
  const std::string long160(160, 'a');
  const std::string long161(161, 'b');
  // The key picks the rule and the value may still refuse it: "expires" with "soon" stays plain
  // text. An id is shortened when a prefix of at most twelve small letters and an underscore come
  // before it. Hyphens are dropped and eight characters kept, so "sal_ABCD-1234-5678" becomes
  // "sal_ABCD1234". A capital in the prefix, a hyphen right after the underscore or a second
  // underscore leaves the text whole.
  const struct {
    const char *key;
    Json value;
    std::optional<QString> expected;
  } cases[] = {
      {"created_at", Json(1748566800), text("30 May, 07:00")},
      {"created_at", Json(1748566800000LL), text("30 May, 07:00")},
      {"expiry_date", Json("2026-01-31T00:00:00Z"), text("31 Jan, 06:00")},
      {"expires", Json("soon"), text("soon")},
      {"expiry", Json("2026-04-30"), text("30 Apr, 06:00")},
      {"updated_at", Json(1.0e17), text("100,000,000,000,000,000")},  // past any instant: a number
      {"ref", Json("sal_0b3c5d7e-91aa"), text("sal_0b3c5d7e")},
      {"ref", Json("abc"), text("abc")},
      {"ref", Json("x_12345678"), text("x_12345678")},
      {"ref", Json("sal_1234567"), text("sal_1234567")},
      {"ref", Json("sal_ABCD-1234-5678"), text("sal_ABCD1234")},
      {"ref", Json("Sal_123456789"), text("Sal_123456789")},
      {"ref", Json("sal_-123456789"), text("sal_-123456789")},
      {"ref", Json("abcdefghijkl_123456789"), text("abcdefghijkl_12345678")},
      {"ref", Json("abcdefghijklm_123456789"), text("abcdefghijklm_123456789")},
      {"ref", Json("sal_12345678_9"), text("sal_12345678_9")},
      {"ref", Json(long160), QString::fromStdString(long160)},
      {"ref", Json(long161), QString::fromStdString(long161.substr(0, 160)) + QChar(0x2026)},
      {"lines", Json::array(), text("0 items")},
      {"lines", Json::array({1}), text("1 item")},
      {"lines", Json::array({1, 2, 3}), text("3 items")},
      {"status", Json("partial"), text("Partly paid")},
      {"is_active", Json(true), text("Yes")},
      {"total", Json(150050), text("Tk 1,500.50")},
      {"amount_taka", Json(99.6), text("Tk 1")},  // minor units whatever the suffix, rounded
      {"count", Json(1234567), text("1,234,567")},
      {"ratio", Json(2.5), text("2.5")},
      {"note", Json(), std::nullopt},
      {"note", Json(""), std::nullopt},
  };
  // The JSON value is streamed next to the key because many rows share the key "ref".
  for (const auto &row : cases) {
    EXPECT_EQ(formatAuditValue(QString::fromLatin1(row.key), row.value, false), row.expected) << row.key << " " << row.value.dump();
  }
  // Bengali changes the digits as well as the words, and puts its own currency sign before an
  // amount.
  EXPECT_EQ(formatAuditValue(QStringLiteral("lines"), Json::array({1, 2, 3}), true), QStringLiteral("৩টি আইটেম"));
  EXPECT_EQ(formatAuditValue(QStringLiteral("total"), Json(150050), true), QStringLiteral("৳১,৫০০.৫০"));
  // A cut never leaves half a surrogate pair.
  const QString emoji = QString(159, u'x') + QString::fromUtf8("😀") + QStringLiteral("tail");
  // The emoji takes two UTF-16 units, the 160th and the 161st. A plain cut at 160 would keep its
  // first half, so the expected text stops after the 159 letters.
  const std::optional<QString> cut = formatAuditValue(QStringLiteral("ref"), Json(emoji.toStdString()), false);
  ASSERT_TRUE(cut);
  EXPECT_EQ(*cut, QString(159, u'x') + QChar(0x2026));
}

// The Dhaka time is put together from the digits and month names ICU gives; it must read exactly as ICU
// formatting the whole date would, in both languages, and before the Gregorian reform too.
TEST(AuditNarrative, DatesReadAsIcuWritesThemInBothLanguages) {
  // The instants sit on edges of the calendar. 18:00 UTC on 31 December is already midnight on 1
  // January in Dhaka, and 17:59 on 29 February is still the same day at 23:59. The time with 59
  // seconds shows whether they are dropped or rounded up, and the years 1500 and 1600 lie on
  // either side of the reform of 1582.
  const QDateTime instants[] = {
      QDateTime(QDate(2025, 5, 30), QTime(1, 0), QTimeZone::utc()),    QDateTime(QDate(2024, 2, 29), QTime(17, 59), QTimeZone::utc()),
      QDateTime(QDate(2026, 12, 31), QTime(18, 0), QTimeZone::utc()),  QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()),
      QDateTime(QDate(2025, 10, 9), QTime(3, 5, 59), QTimeZone::utc()), QDateTime(QDate(1600, 3, 1), QTime(12, 30), QTimeZone::utc()),
      QDateTime(QDate(1500, 6, 10), QTime(8, 0), QTimeZone::utc()),    QDateTime(QDate(9999, 12, 31), QTime(17, 0), QTimeZone::utc()),
  };
  for (const bool bengali : {false, true}) {
    for (const QDateTime &at : instants) {
      // Adding 21,600 seconds, or six hours, and formatting as UTC gives Dhaka's clock time
      // without looking up its time zone.
      const QString icu = IcuFormat::dateTime(at.addSecs(21'600), QStringLiteral("d MMM, HH:mm"), bengali ? QStringLiteral("bn") : QStringLiteral("en"),
                                              QStringLiteral("UTC"));
      // An empty string from ICU is no reference to compare with, so the test stops here.
      ASSERT_FALSE(icu.isEmpty());
      // Numbers under 10^11 are read as seconds.
      const qint64 ms = at.toMSecsSinceEpoch();
      // Milliseconds below the limit would be taken for seconds and give another date. The
      // instants of 1970, 1600 and 1500 fall below it, the last two being negative, so they are
      // passed in seconds; the later ones go in as milliseconds.
      const Json value = ms >= 100'000'000'000 ? Json(ms) : Json(at.toSecsSinceEpoch());
      EXPECT_EQ(formatAuditValue(QStringLiteral("created_at"), value, bengali), icu) << at.toString(Qt::ISODate).toStdString();
    }
  }
  // A fixed text checks the result without ICU as the judge: 1748566800 is 01:00 UTC on 30 May
  // 2025, which is 07:00 in Dhaka.
  EXPECT_EQ(formatAuditValue(QStringLiteral("created_at"), Json(1748566800), true), QStringLiteral("৩০ মে, ০৭:০০"));
}

TEST(AuditNarrative, TheTargetIsDescribedAndKnowsWhenItIsTheActor) {
  // The actor's id and the target's id are the same here, and that alone marks the target as the
  // actor, although the table is "sales".
  AuditRowLike row{QStringLiteral("user.updated"), QStringLiteral("usr_0b3c5d7e-91aa"), QStringLiteral("sales"),
                   QStringLiteral("usr_0b3c5d7e-91aa"), {}};
  const std::optional<AuditTarget> self = describeAuditEntry(row, false, QStringLiteral("Owner"), std::nullopt).target;
  ASSERT_TRUE(self);
  // The target holds the short id to show as well as the full one. The outer parentheses keep the
  // macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(*self, (AuditTarget{QStringLiteral("Sale"), QStringLiteral("usr_0b3c5d7e"), QStringLiteral("usr_0b3c5d7e-91aa"), true}));
  // A table without an entry of its own falls back to its name in plain words.
  row.targetTable = QStringLiteral("stock_ledger_rows");
  // Without an id the target is still described by its table, and it cannot be the actor.
  row.targetId.reset();
  EXPECT_EQ(describeAuditEntry(row, false, QString(), std::nullopt).target,
            (AuditTarget{QStringLiteral("Stock ledger rows"), std::nullopt, std::nullopt, false}));
  // An empty table name means there is no target at all, not one with an empty label.
  row.targetTable = QString();
  EXPECT_EQ(describeAuditEntry(row, false, QString(), std::nullopt).target, std::nullopt);
}

}  // namespace
}  // namespace tavro
