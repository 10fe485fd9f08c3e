/*
 * Checks how an error of any supported shape becomes a sentence for the user, a wire code, a
 * failure kind, an advised action and an offer of support. Small fake error families and a
 * transport-failure builder feed the same ErrorValue conversion as the real client errors. Most
 * tests are tables of cases run through one loop, with the expected English and Bengali written
 * out in full. The texts are tried from most to least specific: a refusal's own sentence, the
 * code's table row, the error's class, then the general text. The tests share constants but no
 * changing state, so they can run in any order.
 */
#include "tavrolinde_mobile/src/net/human_error_text.h"

#include "tavrolinde_mobile/src/net/products_client.h"

#include <gtest/gtest.h>

#include <QSet>
#include <stdexcept>
#include <vector>

namespace tavro::human_error_text_test {

// toStdString gives UTF-8, the encoding the Bengali literals below are compared in, and comparing
// a std::string with a char pointer in EXPECT_EQ goes by content, not by address.
std::string textU8(const QString &text) { return text.toStdString(); }
// An absent text becomes a visible marker, so a lookup that finds nothing fails its comparison
// with a readable value instead of dereferencing an empty optional.
std::string textU8(const std::optional<QString> &text) { return text ? text->toStdString() : "<none>"; }

// Taking raw JSON lets a case hold a value of the wrong type, such as a number where a text or a
// list is expected.
Json textJson(const char *text) { return Json::parse(text); }

// These shared texts are written out here rather than read from the table under test. Changing a
// wording there therefore fails these tests until the constant is changed too.
const char *const kGeneralEn = "Something went wrong. Please try again.";
const char *const kGeneralBn = "কিছু একটা সমস্যা হয়েছে। আবার চেষ্টা করুন।";
const char *const kConnectionEn = "Connection problem — check your internet and try again.";
const char *const kConnectionBn = "সংযোগে সমস্যা হয়েছে — ইন্টারনেট দেখে আবার চেষ্টা করুন।";
const char *const kSlowEn = "The server is taking too long. Please try again.";
const char *const kSlowBn = "সার্ভার সাড়া দিতে দেরি করছে। আবার চেষ্টা করুন।";
const char *const kSessionEn = "Your session expired — please sign in again.";
const char *const kSessionBn = "সেশনের মেয়াদ শেষ — আবার সাইন ইন করুন।";
const char *const kServerEn = "Server problem — please try again shortly.";
const char *const kServerBn = "সার্ভারে সমস্যা হয়েছে — একটু পরে আবার চেষ্টা করুন।";
const char *const kNoPermissionEn = "You don't have permission to do this.";
const char *const kCheckInputsEn = "Please check your inputs and try again.";

// An error family of a feature client, as the closed families are written: a class name, and a code and
// message where the family has them.
struct FeatureError {
  QString name;
  // Two states mean "no code": nullopt, and a present but empty QString. Tests below cover both,
  // because an empty code must not hide the class name.
  std::optional<QString> wireCode;
  QString text;
  // An ErrorValue built from a family picks up its class name, code and message through member
  // functions with these names, so renaming one here would change what the cases test.
  QString typeName() const { return name; }
  std::optional<QString> code() const { return wireCode; }
  QString message() const { return text; }
};

// A family with a class name only.
struct CatalogNetworkError {
  // With no code() or message() at all, this type proves that a family may leave those members out
  // and still convert to an ErrorValue.
  QString typeName() const { return QStringLiteral("CatalogNetworkError"); }
};

// A family whose members fail when read.
struct BrokenError {
  // The name holds "NotFound", so once the other two members have thrown, the class name is the
  // one source left for a specific text.
  QString typeName() const { return QStringLiteral("BrokenNotFoundError"); }
  // Returns a plain QString where FeatureError returns an optional, so both signatures have to be
  // accepted. The exception must be swallowed by the code under test: one that escaped would fail
  // the test.
  QString code() const { throw std::runtime_error("no code"); }
  QString message() const { throw std::runtime_error("no message"); }
};

// By default there is no code and an empty message, which leaves the class name to decide the
// text.
FeatureError featureError(const char *name, std::optional<QString> code = std::nullopt, const char *message = "") {
  return FeatureError{QString::fromUtf8(name), std::move(code), QString::fromUtf8(message)};
}

HttpFailure transportFailure(HttpFailureKind kind) {
  HttpFailure failure;
  failure.kind = kind;
  // None of the expected texts contains this sentence, so a mapping that passed the raw transport
  // message on to the user would fail.
  failure.message = QStringLiteral("socket said no");
  return failure;
}

// Runs every case in both languages, so a class mapped correctly in English but not in Bengali is
// caught.
TEST(HumanErrorText, ApiErrorClassesInBothLanguages) {
  struct Case {
    const char *name;
    ErrorValue error;
    const char *en;
    const char *bn;
  };
  // For a server error a known code beats the class text: 503 with "tenant_suspended" gives the
  // suspension text, while 503 with "maintenance" has no row and falls back to the server text.
  // Validation has no class text here, so "flux_capacitor" ends at the general one. Messages such
  // as "boom" and "bad" are not shown.
  const std::vector<Case> cases = {
      {"none", ErrorValue(), kGeneralEn, kGeneralBn},
      {"network", AuthApiError::network(QStringLiteral("refused")), kConnectionEn, kConnectionBn},
      // A cancelled API request reads as a connection problem; the cancelled text is for raw failures.
      {"cancelled", AuthApiError::cancelled(QStringLiteral("stop")), kConnectionEn, kConnectionBn},
      {"timeout", AuthApiError::timeout(QStringLiteral("slow")), kSlowEn, kSlowBn},
      {"unauthorized", AuthApiError::unauthorized(QStringLiteral("401")), kSessionEn, kSessionBn},
      {"server without code", AuthApiError::server(500, std::nullopt, QStringLiteral("boom")), kServerEn, kServerBn},
      {"server with an unknown code", AuthApiError::server(503, QStringLiteral("maintenance"), {}), kServerEn,
       kServerBn},
      {"server with a known code", AuthApiError::server(503, QStringLiteral("tenant_suspended"), {}),
       "This account has been suspended — contact support.", "এই অ্যাকাউন্ট স্থগিত করা হয়েছে — সাপোর্টে যোগাযোগ করুন।"},
      {"validation with a known code", AuthApiError::validation(QStringLiteral("no_open_shift"), {}),
       "No open shift — open a shift first.", "কোনো খোলা শিফট নেই — আগে শিফট খুলুন।"},
      {"validation with an unknown code", AuthApiError::validation(QStringLiteral("flux_capacitor"), {}), kGeneralEn,
       kGeneralBn},
      {"validation with an empty code", AuthApiError::validation(QString(), QStringLiteral("bad")), kGeneralEn,
       kGeneralBn},
  };
  // The second argument of humanErrorText selects Bengali when true. The case name is added to a
  // failure, since the two texts alone would not tell which case broke.
  for (const Case &c : cases) {
    EXPECT_EQ(textU8(humanErrorText(c.error, false)), c.en) << c.name;
    EXPECT_EQ(textU8(humanErrorText(c.error, true)), c.bn) << c.name;
  }
}

// Calls textForKey directly, without the fallbacks of humanErrorText, so a code with no row shows
// up as an absent value instead of the general text.
TEST(HumanErrorText, WireCodeRulesAndExactCodes) {
  struct Case {
    const char *code;
    // A null pointer here means that no row may match the code.
    const char *en;
  };
  // "pin_invalid_for_void" starts with "pin_invalid" and so gets the manager PIN text by prefix.
  // "manager_pin_invalid" only ends with it, so the prefix rule passes it by and it gets the plain
  // PIN text. "_payload_invalid" matches with nothing in front of the suffix, but
  // "payload_invalid" is one character too short.
  const std::vector<Case> cases = {
      {"sale_payload_invalid", kCheckInputsEn},
      {"_payload_invalid", kCheckInputsEn},
      {"payload_invalid", nullptr},  // the suffix includes its underscore
      {"pin_invalid", "The manager PIN is incorrect. Please try again."},
      {"pin_invalid_for_void", "The manager PIN is incorrect. Please try again."},
      {"invalid_pin", "The PIN is incorrect. Please try again."},
      {"manager_pin_invalid", "The PIN is incorrect. Please try again."},
      {"rate_limited", "Too many attempts. Please try again shortly."},
      {"forbidden", kNoPermissionEn},
      {"token_revoked", kSessionEn},
      {"bad_response", kConnectionEn},
      {"unexpected", kGeneralEn},
      {"gallery_full", "You can add up to 8 images — remove one before adding another."},
      {"sale_refused",
       "The server refused this sale — it is NOT recorded. Void the printed receipt, or correct the stock and "
       "re-ring the cart."},
      {"RATE_LIMITED", nullptr},  // codes match exactly
      {"rate_limited ", nullptr},
      {"", nullptr},
  };
  for (const Case &c : cases) {
    const std::optional<QString> text = textForKey(QString::fromUtf8(c.code), false);
    // The pointer must be tested before use: comparing a std::string with a null char pointer is
    // undefined behaviour.
    if (c.en) {
      EXPECT_EQ(textU8(text), c.en) << c.code;
    } else {
      EXPECT_FALSE(text) << c.code;
    }
  }
  // Repeats one suffix match, one prefix match and some exact codes in Bengali, because the loop
  // above asks for English only.
  EXPECT_EQ(textU8(textForKey(QStringLiteral("stock_payload_invalid"), true)), "তথ্যগুলো যাচাই করে আবার চেষ্টা করুন।");
  EXPECT_EQ(textU8(textForKey(QStringLiteral("pin_invalid"), true)), "ম্যানেজার পিন সঠিক নয়। আবার চেষ্টা করুন।");
  EXPECT_EQ(textU8(textForKey(QStringLiteral("invalid_pin"), true)), "পিনটি সঠিক নয়। আবার চেষ্টা করুন।");
  EXPECT_EQ(textU8(textForKey(QStringLiteral("branch_out_of_scope"), true)),
            "আপনার অ্যাকাউন্ট অন্য একটি শাখায় নিয়োগপ্রাপ্ত — এই শাখার বিক্রয় এখান থেকে করা যাবে না। নিজের শাখায় সাইন ইন "
            "করুন, অথবা মালিক/অ্যাডমিনকে আপনার শাখা পরিবর্তন করতে বলুন।");
  // The code's own row says that a related record has not synced yet. That differs from the "may
  // have been removed" text which a class name holding "NotFound" gets.
  EXPECT_EQ(textU8(textForKey(QStringLiteral("grn_not_found"), true)),
            "সম্পর্কিত রেকর্ডটি এখনো সিঙ্ক হয়নি — আবার চেষ্টা চলছে।");
}

// Guards the table as a whole: its size, the place of its pattern rows, texts in both languages,
// and codes that are unique and can be looked up.
TEST(HumanErrorText, WireCodeTableIsCompleteInBothLanguages) {
  const QList<WireCodeTextRow> &rows = wireCodeTextRows();
  // Adding or removing a row means changing this number, and usually the count of exact codes at
  // the end of the test as well.
  EXPECT_EQ(rows.size(), 73);
  // ASSERT ends the test here if the table is too short, whereas the EXPECT above would carry on
  // and let rows[0] and rows[1] read past the end.
  ASSERT_GE(rows.size(), 2);
  EXPECT_EQ(rows[0].match, WireCodeTextRow::Match::suffix);
  EXPECT_EQ(rows[1].match, WireCodeTextRow::Match::prefix);

  // Kept outside the loop so that a code repeated in a different row is caught, as well as one
  // repeated within its own row.
  QSet<QString> codes;
  int exactCodes = 0;
  // This range is the Unicode Bengali block. One such character is enough, so a text that mixes in
  // Latin letters like "SKU" passes, while an English sentence copied into the Bengali column
  // fails.
  const auto isBengaliLetter = [](QChar c) { return c.unicode() >= 0x0980 && c.unicode() <= 0x09FF; };
  for (const WireCodeTextRow &row : rows) {
    // value(0) gives an empty string for a row without codes, where operator[] would be out of
    // range. The result serves only as a label in failures.
    const std::string first = textU8(row.codes.value(0));
    EXPECT_FALSE(row.en.isEmpty()) << first;
    EXPECT_TRUE(std::any_of(row.bn.begin(), row.bn.end(), isBengaliLetter)) << first;
    // Suffix and prefix rows hold patterns rather than whole codes, so the uniqueness check and
    // the lookup below do not apply to them. Their texts have already been checked above.
    if (row.match != WireCodeTextRow::Match::exact) continue;
    for (const QString &code : row.codes) {
      ++exactCodes;
      // The check has to come before the insert, or each code would find itself. A code listed
      // under two rows would leave one of their texts out of reach.
      EXPECT_FALSE(codes.contains(code)) << "twice: " << textU8(code);
      codes.insert(code);
      // Every code of the table finds its own row, in both languages.
      EXPECT_EQ(textForKey(code, false), row.en) << textU8(code);
      EXPECT_EQ(textForKey(code, true), row.bn) << textU8(code);
    }
  }
  // The first two rows are patterns, so at most 71 of the 73 rows are exact. With 93 codes among
  // them, some rows must list several codes that share one text.
  EXPECT_EQ(exactCodes, 93);
}

// For two codes the server's own sentence is shown: the message in English, "message_bn" from the
// details in Bengali.
TEST(HumanErrorText, ValidationRefusalsWrittenByTheServer) {
  // The spaces at both ends are part of the test, since the expected text below has them trimmed
  // off. The English message is padded in the same way.
  const Json details = textJson(R"({"message_bn":"  সেবা পণ্যে বদলানো যাবে না  "})");
  for (const char *code : {"service_switch_blocked", "product_not_stock_tracked"}) {
    const AuthApiError written =
        AuthApiError::validation(QString::fromUtf8(code), QStringLiteral("  Cannot switch to a service.  "), details);
    EXPECT_EQ(textU8(humanErrorText(written, false)), "Cannot switch to a service.") << code;
    EXPECT_EQ(textU8(humanErrorText(written, true)), "সেবা পণ্যে বদলানো যাবে না") << code;
  }

  // Without "message_bn" (missing, blank or not a text) Bengali falls to the table, which has no row: the
  // general text. A blank English message does the same.
  for (const char *bnDetails : {R"({})", R"({"message_bn":"   "})", R"({"message_bn":5})"}) {
    // The English sentence is present in all three cases, yet it must not stand in for the Bengali
    // one: a Bengali reader gets the general text instead. The number 5 must be passed over
    // without an exception.
    const AuthApiError noBengali = AuthApiError::validation(QStringLiteral("service_switch_blocked"),
                                                            QStringLiteral("Cannot switch."), textJson(bnDetails));
    EXPECT_EQ(textU8(humanErrorText(noBengali, true)), kGeneralBn) << bnDetails;
  }
  // Trimming covers the newline as well as the spaces, so this message counts as blank.
  EXPECT_EQ(textU8(humanErrorText(
                AuthApiError::validation(QStringLiteral("service_switch_blocked"), QStringLiteral(" \n ")), false)),
            kGeneralEn);
  // Here there is no details object at all, as opposed to the empty object tried above, and the
  // result must be the same.
  EXPECT_EQ(textU8(humanErrorText(AuthApiError::validation(QStringLiteral("service_switch_blocked"), {}), true)),
            kGeneralBn);

  // Other codes never show the server's own sentence.
  EXPECT_FALSE(writtenRefusalText(false, QStringLiteral("no_lines"), details, QStringLiteral("Raw server text")));
  // The same code through the full path ends at its table row, and "Raw" does not appear.
  EXPECT_EQ(textU8(humanErrorText(AuthApiError::validation(QStringLiteral("no_lines"), QStringLiteral("Raw")), false)),
            "Add at least one item first.");
}

// Covers code "forbidden", whose text is built from facts about the refusal: the permission
// needed, a choice of permissions, or the roles required and the role held.
TEST(HumanErrorText, PermissionRefusals) {
  struct Case {
    const char *name;
    // With nullopt the facts have to be read out of the message text. The cases that do carry
    // details leave the message empty, so each case shows which source was used.
    std::optional<Json> details;
    const char *message;
    const char *en;
    const char *bn;
  };
  // In "Missing any of [sales.view, reports.view]" both names are cut out of the brackets and
  // replaced by their labels, joined with a comma. For "sales.refund" no roles are stated, so the
  // permission's own floor supplies the four listed. Where a role floor names no acting role there
  // is nothing to put in the sentence, and the table's text is used.
  const std::vector<Case> cases = {
      {"missing permission", textJson(R"({"reason":"missing_permission","required_permission":"sales.void"})"), "",
       "This needs “Void (cancel) a sale”. Ask an owner or admin.",
       "এর জন্য “বিক্রয় বাতিল করা” দরকার। মালিক বা অ্যাডমিনকে বলুন।"},
      // Permission labels are the pharmacy's own ("settings.manage" reads as pharmacy settings).
      {"missing permission from the message", std::nullopt, "Missing permission 'settings.manage'",
       "This needs “Change pharmacy settings”. Ask an owner or admin.",
       "এর জন্য “ফার্মেসি সেটিংস পরিবর্তন” দরকার। মালিক বা অ্যাডমিনকে বলুন।"},
      {"any of", std::nullopt, "Missing any of [sales.view, reports.view]",
       "This needs one of: See sales history, See reports & financials. Ask an owner or admin.",
       "এর জন্য এগুলোর একটি দরকার: বিক্রয় ইতিহাস দেখা, রিপোর্ট ও আর্থিক তথ্য দেখা। মালিক বা অ্যাডমিনকে বলুন।"},
      {"role floor with stated roles",
       textJson(R"({"reason":"role_floor","required_roles":["owner","admin"],"actor_role":"cashier"})"), "",
       "Your role (Cashier) can't do this even with the permission — it needs Owner, Admin.",
       "অনুমতি থাকলেও আপনার রোল (ক্যাশিয়ার) দিয়ে এটি করা যাবে না — দরকার মালিক, অ্যাডমিন।"},
      // The required roles come from the permission's floor; the pharmacist keeps its own name.
      {"role floor from the permission's floor",
       textJson(R"({"reason":"role_floor","required_permission":"sales.refund","actor_role":"viewer"})"), "",
       "Your role (Viewer) can't do this even with the permission — it needs Owner, Admin, Pharmacist, Supervisor.",
       "অনুমতি থাকলেও আপনার রোল (ভিউয়ার) দিয়ে এটি করা যাবে না — দরকার মালিক, অ্যাডমিন, ফার্মাসিস্ট, সুপারভাইজার।"},
      {"role floor without required roles", std::nullopt, "Role 'pharmacist' not allowed here",
       "Your role (Pharmacist) can't do this, whatever permissions it holds.",
       "যত অনুমতিই থাকুক, আপনার রোল (ফার্মাসিস্ট) দিয়ে এটি করা যাবে না।"},
      // Nothing specific to say: the table's row for "forbidden".
      {"role floor without an acting role",
       textJson(R"({"reason":"role_floor","required_roles":["owner"],"required_permission":"sales.void"})"), "",
       kNoPermissionEn, "এই কাজের অনুমতি আপনার নেই।"},
      {"no details, a message naming nothing", std::nullopt, "Forbidden", kNoPermissionEn, "এই কাজের অনুমতি আপনার নেই।"},
      // Lists that are not lists are outside the server's contract; the refusal still gets the table's text.
      {"role list that is not a list",
       textJson(R"({"reason":"role_floor","required_roles":"owner","actor_role":"cashier"})"), "", kNoPermissionEn,
       "এই কাজের অনুমতি আপনার নেই।"},
      {"any-of list that is not a list",
       textJson(R"({"required_permission":"sales.void","required_any_permissions":7})"), "", kNoPermissionEn,
       "এই কাজের অনুমতি আপনার নেই।"},
  };
  for (const Case &c : cases) {
    // Goes in as a validation error because that kind can carry details along with the code and
    // the message.
    const AuthApiError refusal =
        AuthApiError::validation(QStringLiteral("forbidden"), QString::fromUtf8(c.message), c.details);
    EXPECT_EQ(textU8(humanErrorText(refusal, false)), c.en) << c.name;
    EXPECT_EQ(textU8(humanErrorText(refusal, true)), c.bn) << c.name;
  }

  // The same refusal through a server error carries no details: only the table speaks.
  EXPECT_EQ(textU8(humanErrorText(AuthApiError::server(403, QStringLiteral("forbidden"), {}), false)), kNoPermissionEn);
  // Called directly, forbiddenText returns no value when neither the details nor the message says
  // anything it knows. That absence is what lets humanErrorText go on to the table.
  EXPECT_FALSE(forbiddenText(false, QStringLiteral("nothing to see"), textJson(R"({"reason":"unknown"})")));
}

// Feature families are known by their members alone, so the table's row for the code comes first,
// then words found in the class name, then the general text.
TEST(HumanErrorText, FeatureErrorFamiliesByCodeThenClassName) {
  struct Case {
    const char *name;
    ErrorValue error;
    const char *en;
  };
  // "DevicesNetworkError" with "slug_taken" gets the address text, not the connection text, while
  // "DevicesNotFound" with the unknown "gizmo" falls through to its name. "SignupValidationError"
  // gets the check-inputs text from its name, unlike an AuthApiError validation with an unknown
  // code, which ends at the general text.
  const std::vector<Case> cases = {
      {"class name only", CatalogNetworkError{}, kConnectionEn},
      {"not found by name", featureError("ProductNotFound"), "Not found — it may have been removed."},
      // Rules are tried in order: a Timeout in the name wins over Server.
      {"timeout before server", featureError("ServerTimeoutError"), kSlowEn},
      {"server by name", featureError("CatalogServerError"), kServerEn},
      {"transient by name", featureError("TransientSyncError"), kServerEn},
      {"missing workspace", featureError("ExpensesMissingWorkspace"), "No active workspace — please sign in again."},
      {"missing pin", featureError("CashDropMissingPin"), "Manager PIN is required."},
      {"rate limit", featureError("OtpRateLimited"), "Too many attempts. Please try again shortly."},
      {"validation", featureError("SignupValidationError"), kCheckInputsEn},
      {"rejected", featureError("OutboxRejected"), "Could not save. Please try again."},
      {"no rule", featureError("SomethingOdd"), kGeneralEn},
      {"lower-case words do not count", featureError("networkish"), kGeneralEn},
      // A code the table knows wins over the class name.
      {"code before name", featureError("DevicesNetworkError", QStringLiteral("slug_taken")),
       "This address is already taken."},
      {"unknown code, then name", featureError("DevicesNotFound", QStringLiteral("gizmo")),
       "Not found — it may have been removed."},
      {"empty code counts as none", featureError("DevicesTimeout", QString()), kSlowEn},
      {"forbidden with a sentence",
       featureError("SessionsError", QStringLiteral("forbidden"), "Missing permission 'devices.manage'"),
       "This needs “Pair & manage devices”. Ask an owner or admin."},
      {"forbidden without one", featureError("SessionsError", QStringLiteral("forbidden"), "nope"), kNoPermissionEn},
      {"members that fail to read", BrokenError{}, "Not found — it may have been removed."},
      {"spelled out", ErrorValue::family(QStringLiteral("PushOfflineError")), kConnectionEn},
  };
  // Loops in English only; the checks after it try Bengali once by class name and once by code.
  for (const Case &c : cases) {
    EXPECT_EQ(textU8(humanErrorText(c.error, false)), c.en) << c.name;
  }
  EXPECT_EQ(textU8(humanErrorText(featureError("PurchaseNotFoundError"), true)),
            "তথ্যটি পাওয়া যায়নি — এটি সরিয়ে ফেলা হতে পারে।");
  // This class name holds none of the words the name rules look for, so the text can only have
  // come from the code.
  EXPECT_EQ(textU8(humanErrorText(featureError("X", QStringLiteral("no_open_shift")), true)),
            "কোনো খোলা শিফট নেই — আগে শিফট খুলুন।");
  // An absent family reads as no error.
  EXPECT_EQ(textU8(humanErrorText(std::optional<FeatureError>(), false)), kGeneralEn);
}

// The products client's family as screens hold it: a duplicate says so, and every other class keeps the
// text its code or class name gives.
TEST(HumanErrorText, ProductsErrorClassesInBothLanguages) {
  struct Case {
    const char *name;
    // Held as the concrete type rather than as an ErrorValue, so the conversion happens in the
    // call to humanErrorText, as it does for a screen that passes its own error.
    ProductsError error;
    const char *en;
    const char *bn;
  };
  // Both duplicates give one text, whether or not the existing product's id and name are known. A
  // validation with the unknown code "flux" still gets the check-inputs text from its class, while
  // "sku_already_exists" has a more precise row of its own.
  const std::vector<Case> cases = {
      {"duplicate by name",
       ProductsError::duplicate(QStringLiteral("A product with the same name already exists in your inventory ('Napa')."),
                                QStringLiteral("name"), QStringLiteral("p-1"), QStringLiteral("Napa")),
       "This product already exists.", "এই পণ্যটি ইতিমধ্যে আছে।"},
      {"duplicate from the server",
       ProductsError::duplicate(QStringLiteral("A matching product already exists"), QStringLiteral("name"), QString(),
                                QString()),
       "This product already exists.", "এই পণ্যটি ইতিমধ্যে আছে।"},
      {"network", ProductsError::network(QStringLiteral("create failed before send: refused"), true), kConnectionEn,
       kConnectionBn},
      {"server", ProductsError::server(QStringLiteral("HTTP 500"), 500), kServerEn, kServerBn},
      {"unauthorized", ProductsError::unauthorized(QStringLiteral("Unauthorized")), kSessionEn, kSessionBn},
      {"missing workspace", ProductsError::missingWorkspace(), "No active workspace — please sign in again.",
       "কোনো সক্রিয় ওয়ার্কস্পেস নেই — আবার সাইন ইন করুন।"},
      {"validation with a known code",
       ProductsError::validation(QStringLiteral("sku_already_exists"), QStringLiteral("SKU taken")),
       "A product with this SKU already exists.", "এই SKU দিয়ে একটি পণ্য আগে থেকেই আছে।"},
      {"validation with an unknown code", ProductsError::validation(QStringLiteral("flux"), QStringLiteral("odd")),
       kCheckInputsEn, "তথ্যগুলো যাচাই করে আবার চেষ্টা করুন।"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(textU8(humanErrorText(c.error, false)), c.en) << c.name;
    EXPECT_EQ(textU8(humanErrorText(c.error, true)), c.bn) << c.name;
  }
}

// A bare text is treated as a possible code and looked up in the table. If it matches nothing it
// is dropped for the general text, so a raw sentence does not reach the user.
TEST(HumanErrorText, BareTextsAndRawTransportFailures) {
  EXPECT_EQ(textU8(humanErrorText("rate_limited", false)), "Too many attempts. Please try again shortly.");
  // A QString is accepted just like the char literal above, and the Bengali flag works for bare
  // codes too.
  EXPECT_EQ(textU8(humanErrorText(QStringLiteral("no_lines"), true)), "আগে অন্তত একটি পণ্য যোগ করুন।");
  EXPECT_EQ(textU8(humanErrorText(QString(), false)), kGeneralEn);
  EXPECT_EQ(textU8(humanErrorText("Some raw sentence from somewhere", false)), kGeneralEn);

  struct Case {
    ErrorValue error;
    const char *en;
    const char *bn;
  };
  // A raw status gives the server text whatever its number: 404 reads the same as 502. The number
  // matters for the action and the support offer, which are tested further down.
  const std::vector<Case> cases = {
      {transportFailure(HttpFailureKind::timeout), kSlowEn, kSlowBn},
      {transportFailure(HttpFailureKind::connectionFailed), kConnectionEn, kConnectionBn},
      {transportFailure(HttpFailureKind::resetAfterSending), kConnectionEn, kConnectionBn},
      {transportFailure(HttpFailureKind::other), kConnectionEn, kConnectionBn},
      {transportFailure(HttpFailureKind::cancelled), "The request was cancelled.", "অনুরোধটি বাতিল হয়েছে।"},
      {ErrorValue::errorStatus(502), kServerEn, kServerBn},
      {ErrorValue::errorStatus(404), kServerEn, kServerBn},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(textU8(humanErrorText(c.error, false)), c.en);
    EXPECT_EQ(textU8(humanErrorText(c.error, true)), c.bn);
  }
}

// errorWireCode reports what the error itself carries, without asking whether the table has a row
// for it.
TEST(ErrorWireCode, ReadsTheCodeEachKindCarries) {
  EXPECT_EQ(errorWireCode(AuthApiError::validation(QStringLiteral("forbidden"), {})), QStringLiteral("forbidden"));
  EXPECT_EQ(errorWireCode(AuthApiError::server(503, QStringLiteral("tenant_suspended"), {})),
            QStringLiteral("tenant_suspended"));
  // A server error may come without a code, and the status is not turned into one.
  EXPECT_FALSE(errorWireCode(AuthApiError::server(500, std::nullopt, {})));
  // The message "x" must not be mistaken for a code.
  EXPECT_FALSE(errorWireCode(AuthApiError::unauthorized(QStringLiteral("x"))));
  EXPECT_FALSE(errorWireCode(AuthApiError::network(QStringLiteral("x"))));
  EXPECT_EQ(errorWireCode(featureError("E", QStringLiteral("slug_taken"))), QStringLiteral("slug_taken"));
  // An empty code is reported as absent, so callers need to test only for a missing value.
  EXPECT_FALSE(errorWireCode(featureError("E", QString())));
  EXPECT_FALSE(errorWireCode(featureError("E")));
  EXPECT_FALSE(errorWireCode(CatalogNetworkError{}));
  // The exception thrown by code() is taken as "no code" and does not reach the caller.
  EXPECT_FALSE(errorWireCode(BrokenError{}));
  EXPECT_FALSE(errorWireCode("forbidden"));  // a bare text has no code member
  EXPECT_FALSE(errorWireCode(ErrorValue()));
}

// Sorts raw transport failures and raw statuses into kinds; the other shapes tried here give
// unknown.
TEST(ClassifyTransportError, ByFailureKind) {
  EXPECT_EQ(classifyTransportError(transportFailure(HttpFailureKind::timeout)), ApiFailureKind::timeout);
  EXPECT_EQ(classifyTransportError(transportFailure(HttpFailureKind::connectionFailed)), ApiFailureKind::offline);
  // A reset after sending and a failed connection both come out as offline. A caller that must
  // tell them apart has to look at the HttpFailure's own kind.
  EXPECT_EQ(classifyTransportError(transportFailure(HttpFailureKind::resetAfterSending)), ApiFailureKind::offline);
  // An unspecified transport failure also counts as offline, not as unknown.
  EXPECT_EQ(classifyTransportError(transportFailure(HttpFailureKind::other)), ApiFailureKind::offline);
  EXPECT_EQ(classifyTransportError(transportFailure(HttpFailureKind::cancelled)), ApiFailureKind::cancelled);
  EXPECT_EQ(classifyTransportError(ErrorValue::errorStatus(500)), ApiFailureKind::server);
  // An error that a client has already classified is not sorted again, so even its timeout comes
  // out as unknown.
  EXPECT_EQ(classifyTransportError(AuthApiError::timeout(QStringLiteral("x"))), ApiFailureKind::unknown);
  // The word in a bare text is not interpreted, although it matches the name of a kind.
  EXPECT_EQ(classifyTransportError("timeout"), ApiFailureKind::unknown);
  EXPECT_EQ(classifyTransportError(ErrorValue()), ApiFailureKind::unknown);
}

// The advised action and the support offer come from two separate functions, and both are checked
// against every case.
TEST(ErrorActionAndSupport, FollowTheClassAndStatus) {
  struct Case {
    const char *name;
    ErrorValue error;
    ErrorAction action;
    bool support;
  };
  // 401 leads to sign-in, 409 and 429 to a retry without support, and the other 4xx cases to no
  // action; 499 and 500 pin the edge where retry with support begins. Status 0 is handled like a
  // 5xx. A cancelled AuthApiError offers support but a raw cancelled failure does not. A feature
  // family, a bare text and no error all get the default, retry without support, even when the
  // class name says "Network".
  const std::vector<Case> cases = {
      {"unauthorized", AuthApiError::unauthorized(QStringLiteral("x")), ErrorAction::signIn, false},
      {"network", AuthApiError::network(QStringLiteral("x")), ErrorAction::retry, true},
      {"cancelled", AuthApiError::cancelled(QStringLiteral("x")), ErrorAction::retry, true},
      {"timeout", AuthApiError::timeout(QStringLiteral("x")), ErrorAction::retry, true},
      {"validation", AuthApiError::validation(QStringLiteral("no_lines"), {}), ErrorAction::none, false},
      {"server 401", AuthApiError::server(401, std::nullopt, {}), ErrorAction::signIn, false},
      {"server 404", AuthApiError::server(404, std::nullopt, {}), ErrorAction::none, false},
      {"server 409", AuthApiError::server(409, std::nullopt, {}), ErrorAction::retry, false},
      {"server 429", AuthApiError::server(429, std::nullopt, {}), ErrorAction::retry, false},
      {"server 499", AuthApiError::server(499, std::nullopt, {}), ErrorAction::none, false},
      {"server 500", AuthApiError::server(500, std::nullopt, {}), ErrorAction::retry, true},
      {"server 503", AuthApiError::server(503, std::nullopt, {}), ErrorAction::retry, true},
      {"server 0", AuthApiError::server(0, std::nullopt, {}), ErrorAction::retry, true},
      {"raw 401", ErrorValue::errorStatus(401), ErrorAction::signIn, false},
      {"raw 404", ErrorValue::errorStatus(404), ErrorAction::none, false},
      {"raw 409", ErrorValue::errorStatus(409), ErrorAction::retry, false},
      {"raw 429", ErrorValue::errorStatus(429), ErrorAction::retry, false},
      {"raw 502", ErrorValue::errorStatus(502), ErrorAction::retry, true},
      {"raw timeout", transportFailure(HttpFailureKind::timeout), ErrorAction::retry, true},
      {"raw connection", transportFailure(HttpFailureKind::connectionFailed), ErrorAction::retry, true},
      {"raw cancelled", transportFailure(HttpFailureKind::cancelled), ErrorAction::retry, false},
      {"feature family", featureError("CatalogNetworkError"), ErrorAction::retry, false},
      {"text", "rate_limited", ErrorAction::retry, false},
      {"none", ErrorValue(), ErrorAction::retry, false},
  };
  // Both results are checked for each case because retry occurs with support and without it, so
  // neither value can be worked out from the other.
  for (const Case &c : cases) {
    EXPECT_EQ(errorActionFor(c.error), c.action) << c.name;
    EXPECT_EQ(shouldOfferSupport(c.error), c.support) << c.name;
  }
}

}  // namespace tavro::human_error_text_test
