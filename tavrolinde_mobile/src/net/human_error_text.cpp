/*
 * Turns an error held in an ErrorValue into one sentence for the user in English or Bengali, and
 * decides which action to offer and whether to offer support. humanErrorText branches on the kind
 * of error and tries the most specific source first: a refusal the server wrote itself, a sentence
 * naming the missing role or permission, the wire-code table, the type-name rules, then a fixed
 * text. The helpers on that path return nullopt for "nothing to say", which sends the caller on to
 * the next source. The two tables are built on first use and only read afterwards. errorActionFor
 * and shouldOfferSupport work from the kind and status of the error, not from the text, so
 * changing a sentence never changes the button beside it.
 */
#include "tavrolinde_mobile/src/net/human_error_text.h"

#include <QHash>
#include <array>

#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace human_error_detail {

// One sentence in both languages, kept as pointers to UTF-8 literals so that it can be constexpr.
// Only string literals belong here, since nothing copies or frees the bytes.
struct FixedText {
  const char *en;
  const char *bn;
  // The parameter `bn` hides the member of the same name, so the Bengali text has to be reached
  // through `this->bn`.
  QString in(bool bn) const { return QString::fromUtf8(bn ? this->bn : en); }
};

// The last resort of every branch that finds nothing better, and also the text of the "unexpected"
// wire code.
constexpr FixedText kGeneralText{"Something went wrong. Please try again.", "কিছু একটা সমস্যা হয়েছে। আবার চেষ্টা করুন।"};
constexpr FixedText kConnectionText{"Connection problem — check your internet and try again.",
                                    "সংযোগে সমস্যা হয়েছে — ইন্টারনেট দেখে আবার চেষ্টা করুন।"};
constexpr FixedText kSlowServerText{"The server is taking too long. Please try again.",
                                    "সার্ভার সাড়া দিতে দেরি করছে। আবার চেষ্টা করুন।"};
constexpr FixedText kSessionText{"Your session expired — please sign in again.",
                                 "সেশনের মেয়াদ শেষ — আবার সাইন ইন করুন।"};
constexpr FixedText kServerText{"Server problem — please try again shortly.",
                                "সার্ভারে সমস্যা হয়েছে — একটু পরে আবার চেষ্টা করুন।"};
// Shown for a cancelled transport exchange only; a cancelled auth error reads as a connection
// problem in humanErrorText.
constexpr FixedText kCancelledText{"The request was cancelled.", "অনুরোধটি বাতিল হয়েছে।"};
constexpr FixedText kCheckInputsText{"Please check your inputs and try again.", "তথ্যগুলো যাচাই করে আবার চেষ্টা করুন।"};

// One rule that maps parts of a class name to a text. It serves family errors whose wire code is
// absent or has no text in the table.
struct TypeNameRule {
  std::array<const char *, 4> words;  // unused places stay null
  FixedText text;
};

// Tried in this order; a rule matches when the class name contains one of its words.
const std::array<TypeNameRule, 11> &typeNameRules() {
  // Matching is by substring and case-sensitive, and the first hit wins, so order matters where a
  // name holds two of the words. "NetworkTimeoutError" contains both "Timeout" and "Network" and
  // gets the slow-server text, because that rule stands first. A rule added here needs the array
  // size raised in both places.
  static const std::array<TypeNameRule, 11> rules{{
      {{"Timeout"}, kSlowServerText},
      {{"Network", "Offline"}, kConnectionText},
      {{"Unauthorized", "Unauthenticated"}, kSessionText},
      {{"MissingWorkspace", "NoWorkspace", "MissingActor"},
       {"No active workspace — please sign in again.", "কোনো সক্রিয় ওয়ার্কস্পেস নেই — আবার সাইন ইন করুন।"}},
      {{"MissingPin"}, {"Manager PIN is required.", "ম্যানেজার পিন প্রয়োজন।"}},
      {{"NotFound"}, {"Not found — it may have been removed.", "তথ্যটি পাওয়া যায়নি — এটি সরিয়ে ফেলা হতে পারে।"}},
      // The products client's refusal of a product that is already there (on the server or on this device).
      {{"ProductsDuplicate"}, {"This product already exists.", "এই পণ্যটি ইতিমধ্যে আছে।"}},
      {{"RateLimit"},
       {"Too many attempts. Please try again shortly.", "অনেকবার চেষ্টা করা হয়েছে। কিছুক্ষণ পর আবার চেষ্টা করুন।"}},
      {{"Validation", "InvalidInput", "Incomplete", "NoLines"}, kCheckInputsText},
      {{"Server", "Transient"}, kServerText},
      {{"WriteFailed", "Rejected"}, {"Could not save. Please try again.", "সংরক্ষণ করা যায়নি। আবার চেষ্টা করুন।"}},
  }};
  return rules;
}

// The rows in their written order, plus an index over the exact ones. The index stores positions,
// so rows must not be inserted, removed or reordered once `exact` is filled.
struct WireTable {
  QList<WireCodeTextRow> rows;
  QHash<QString, int> exact;  // code -> row index
};

// Builds a row that matches whole codes. The texts are decoded from UTF-8 here, once, so later
// lookups only hand out the finished QString.
WireCodeTextRow exactRow(QStringList codes, const char *en, const char *bn) {
  return WireCodeTextRow{WireCodeTextRow::Match::exact, std::move(codes), QString::fromUtf8(en), QString::fromUtf8(bn)};
}

// Lists the rows in an order that textForKey depends on: suffix and prefix rows first, exact rows
// after them. A suffix or prefix row placed below the first exact row would never be tried. The
// order among the exact rows is free as long as no code appears twice.
QList<WireCodeTextRow> buildRows() {
  using M = WireCodeTextRow::Match;
  QList<WireCodeTextRow> rows;
  // Catches a whole family of codes: "sale_payload_invalid" ends in this suffix and gets the
  // check-your-inputs text without a row of its own.
  rows.append({M::suffix, {QStringLiteral("_payload_invalid")}, kCheckInputsText.in(false), kCheckInputsText.in(true)});
  // Matches at the start of the code only. "pin_invalid" and "pin_invalid_locked" land here, while
  // "manager_pin_invalid" does not start this way and is served by its own exact row further down.
  rows.append({M::prefix,
               {QStringLiteral("pin_invalid")},
               QStringLiteral("The manager PIN is incorrect. Please try again."),
               QStringLiteral("ম্যানেজার পিন সঠিক নয়। আবার চেষ্টা করুন।")});
  // The first exact row, and so the place where textForKey stops scanning. New suffix or prefix
  // rows go above it.
  rows.append(exactRow({"bad_request", "invalid_body", "bad_json", "invalid_id", "validation_error"},
                       kCheckInputsText.en, kCheckInputsText.bn));
  rows.append(exactRow({"network", "offline", "bad_response"}, kConnectionText.en, kConnectionText.bn));
  rows.append(exactRow({"timeout"}, kSlowServerText.en, kSlowServerText.bn));
  rows.append(exactRow({"server_error", "internal_error", "server_misconfigured"}, kServerText.en, kServerText.bn));
  rows.append(exactRow({"db_unavailable"}, "The service is temporarily unavailable. Please try again shortly.",
                       "সার্ভিসটি সাময়িকভাবে অনুপলব্ধ। একটু পরে আবার চেষ্টা করুন।"));
  rows.append(exactRow({"storage_unavailable"}, "File storage is temporarily unavailable. Please try again shortly.",
                       "ফাইল স্টোরেজ সাময়িকভাবে অনুপলব্ধ। একটু পরে আবার চেষ্টা করুন।"));
  rows.append(exactRow({"tenant_context_missing"}, "Could not identify your workspace — please sign in again.",
                       "আপনার প্রতিষ্ঠান শনাক্ত করা যায়নি — আবার সাইন ইন করুন।"));
  rows.append(exactRow({"tenant_suspended"}, "This account has been suspended — contact support.",
                       "এই অ্যাকাউন্ট স্থগিত করা হয়েছে — সাপোর্টে যোগাযোগ করুন।"));
  rows.append(exactRow({"payment_gateway_error"}, "Payment service problem — please try again shortly.",
                       "পেমেন্ট সার্ভিসে সমস্যা হয়েছে — একটু পরে আবার চেষ্টা করুন।"));
  // These codes ask for a new sign-in, unlike "unauthorized" and "forbidden" in the row below,
  // which tell a signed-in user that a permission is missing.
  rows.append(exactRow({"unauthenticated", "session_expired", "invalid_credentials", "token_revoked"}, kSessionText.en,
                       kSessionText.bn));
  // The plain text for a refused permission. humanErrorText asks forbiddenText first when the code
  // is "forbidden", so for that code this row is the fallback when no role or permission can be
  // named.
  rows.append(exactRow({"unauthorized", "forbidden", "permission_denied"}, "You don't have permission to do this.",
                       "এই কাজের অনুমতি আপনার নেই।"));
  rows.append(exactRow({"rate_limited", "too_many_attempts"}, "Too many attempts. Please try again shortly.",
                       "অনেকবার চেষ্টা করা হয়েছে। কিছুক্ষণ পর আবার চেষ্টা করুন।"));
  // Codes are compared whole, so this row does not cover longer ones. "branch_not_found" has its
  // own row, and a code such as "order_not_found", listed nowhere, gets no text from the table.
  rows.append(
      exactRow({"not_found"}, "Not found — it may have been removed.", "তথ্যটি পাওয়া যায়নি — এটি সরিয়ে ফেলা হতে পারে।"));
  rows.append(exactRow({"coming_soon"}, "This feature is coming soon.", "এই ফিচারটি শীঘ্রই আসছে।"));
  rows.append(exactRow({"email_taken"}, "This email is already in use.", "এই ইমেইলটি ইতিমধ্যে ব্যবহৃত হচ্ছে।"));
  rows.append(exactRow({"phone_taken"}, "This phone number is already in use.", "এই ফোন নম্বরটি ইতিমধ্যে ব্যবহৃত হচ্ছে।"));
  rows.append(exactRow({"slug_taken"}, "This address is already taken.", "এই ঠিকানাটি ইতিমধ্যে নেওয়া হয়েছে।"));
  rows.append(exactRow({"sku_already_exists"}, "A product with this SKU already exists.",
                       "এই SKU দিয়ে একটি পণ্য আগে থেকেই আছে।"));
  // The limit is part of the wording, as 8 in English and ৮ in Bengali, so a different limit means
  // editing both strings.
  rows.append(exactRow({"gallery_full"}, "You can add up to 8 images — remove one before adding another.",
                       "সর্বোচ্চ ৮টি ছবি যোগ করা যায় — আরেকটি যোগ করার আগে একটি সরিয়ে দিন।"));
  rows.append(
      exactRow({"role_name_taken"}, "A role with this name already exists.", "এই নামে একটি রোল আগে থেকেই আছে।"));
  rows.append(exactRow({"branch_not_found"}, "The branch could not be found — it may have been removed.",
                       "শাখাটি পাওয়া যায়নি — এটি সরিয়ে ফেলা হতে পারে।"));
  rows.append(exactRow({"supplier_not_found"}, "The supplier could not be found — it may have been removed.",
                       "সরবরাহকারীকে পাওয়া যায়নি — এটি সরিয়ে ফেলা হতে পারে।"));
  rows.append(exactRow({"product_not_found"}, "The product could not be found — it may have been removed.",
                       "পণ্যটি পাওয়া যায়নি — এটি সরিয়ে ফেলা হতে পারে।"));
  rows.append(exactRow({"unit_not_found"}, "The unit could not be found — it may have been removed.",
                       "ইউনিটটি পাওয়া যায়নি — এটি সরিয়ে ফেলা হতে পারে।"));
  rows.append(exactRow({"batch_not_found"}, "The batch could not be found — it may have been removed.",
                       "ব্যাচটি পাওয়া যায়নি — এটি সরিয়ে ফেলা হতে পারে।"));
  rows.append(exactRow({"intake_not_found"}, "The intake could not be found — it may have been removed.",
                       "গ্রহণের রেকর্ডটি পাওয়া যায়নি — এটি সরিয়ে ফেলা হতে পারে।"));
  rows.append(exactRow({"media_not_found"}, "The file could not be found — it may have been removed.",
                       "ফাইলটি পাওয়া যায়নি — এটি সরিয়ে ফেলা হতে পারে।"));
  rows.append(exactRow({"prescription_required"}, "A prescription is required for this medicine.",
                       "এই ওষুধের জন্য প্রেসক্রিপশন প্রয়োজন।"));
  rows.append(exactRow({"not_purchasable"}, "This item is not purchasable.", "এই পণ্যটি কেনা যাবে না।"));
  rows.append(exactRow({"supplier_inactive"}, "This supplier is inactive — reactivate it first.",
                       "এই সরবরাহকারী নিষ্ক্রিয় — আগে আবার সক্রিয় করুন।"));
  // "manager_pin_invalid" and "override_pin_invalid" need to be spelled out here because the
  // prefix rule above looks only at the start of a code.
  rows.append(exactRow({"invalid_pin", "override_pin_invalid", "manager_pin_invalid"},
                       "The PIN is incorrect. Please try again.", "পিনটি সঠিক নয়। আবার চেষ্টা করুন।"));
  rows.append(exactRow({"barcode_invalid"}, "This barcode is not valid.", "এই বারকোডটি সঠিক নয়।"));
  rows.append(exactRow({"no_lines"}, "Add at least one item first.", "আগে অন্তত একটি পণ্য যোগ করুন।"));
  rows.append(exactRow({"total_too_large"}, "The total amount is too large.", "মোট টাকার পরিমাণ অনেক বেশি।"));
  rows.append(exactRow({"no_open_shift"}, "No open shift — open a shift first.", "কোনো খোলা শিফট নেই — আগে শিফট খুলুন।"));
  rows.append(exactRow({"cash_drift_unattested"},
                       "The counted cash differs from the expected cash — a manager must approve this shift's close.",
                       "গণনা করা নগদ প্রত্যাশিত নগদের সাথে মেলেনি — এই শিফট বন্ধে ম্যানেজারের অনুমোদন লাগবে।"));
  rows.append(exactRow({"shift_already_open"}, "A shift is already open for this branch.",
                       "এই শাখায় একটি শিফট আগে থেকেই খোলা আছে।"));
  rows.append(exactRow({"shift_mismatch"}, "The branch's open shift is another shift — this close was not sent to it.",
                       "শাখার খোলা শিফটটি অন্য একটি শিফট — এই বন্ধ সেখানে পাঠানো হয়নি।"));
  rows.append(exactRow({"open_refused"}, "The server refused this shift's opening, so its close cannot be sent.",
                       "সার্ভার এই শিফট খোলা গ্রহণ করেনি, তাই এর বন্ধ পাঠানো যাবে না।"));
  rows.append(exactRow({"expired_batch"}, "This batch has expired — expired items cannot be sold.",
                       "এই ব্যাচের মেয়াদ শেষ — মেয়াদোত্তীর্ণ পণ্য বিক্রি করা যাবে না।"));
  // Adjacent literals are joined with nothing between them, so the space before each inner closing
  // quote is what separates the words.
  rows.append(exactRow({"expired_expiry_date"},
                       "The expiry date is already past — expired stock cannot be received. Fix the draft's expiry "
                       "or cancel the receipt.",
                       "মেয়াদের তারিখ পেরিয়ে গেছে — মেয়াদোত্তীর্ণ স্টক গ্রহণ করা যাবে না। খসড়ার মেয়াদ ঠিক করুন "
                       "অথবা রশিদটি বাতিল করুন।"));
  rows.append(exactRow({"duplicate_batch_lines"},
                       "The same product + batch number appears on two lines — combine them into one line.",
                       "একই পণ্য ও ব্যাচ নম্বর দুটি লাইনে আছে — লাইন দুটি একটিতে মিলিয়ে দিন।"));
  rows.append(exactRow({"discount_exceeds_total"},
                       "The discount is larger than the receipt total (goods + shipping + VAT) — check the figure.",
                       "ছাড় রশিদের মোটের (পণ্য + শিপিং + ভ্যাট) চেয়ে বেশি — অঙ্কটি যাচাই করুন।"));
  rows.append(exactRow({"lot_recalled"}, "This batch is recalled — stock cannot be received onto a recalled lot.",
                       "এই ব্যাচটি প্রত্যাহার করা হয়েছে — প্রত্যাহার করা লটে স্টক গ্রহণ করা যাবে না।"));
  rows.append(exactRow({"lot_sample"}, "This batch is marked as a sample — sellable stock cannot be received onto it.",
                       "এই ব্যাচটি নমুনা হিসেবে চিহ্নিত — এতে বিক্রয়যোগ্য স্টক গ্রহণ করা যাবে না।"));
  rows.append(exactRow({"lot_expiry_mismatch"},
                       "This batch number already exists in stock with a different expiry — check the date on the "
                       "pack, or use a distinct batch number.",
                       "এই ব্যাচ নম্বরটি ভিন্ন মেয়াদ নিয়ে স্টকে আগে থেকেই আছে — প্যাকের তারিখ দেখুন, অথবা আলাদা "
                       "ব্যাচ নম্বর দিন।"));
  rows.append(exactRow({"batch_already_exists"},
                       "This batch was received concurrently from elsewhere — retrying merges the quantities.",
                       "এই ব্যাচটি একই সময়ে অন্য জায়গা থেকে গ্রহণ করা হয়েছে — আবার চেষ্টা করলে পরিমাণ একসাথে "
                       "যোগ হবে।"));
  rows.append(exactRow({"apply_failed"}, "Could not save the catalog to this device — please try again.",
                       "ক্যাটালগ এই ডিভাইসে সংরক্ষণ করা যায়নি — আবার চেষ্টা করুন।"));
  rows.append(exactRow({"not_a_list", "envelope_not_ok", "non_json_body"},
                       "The server sent an unexpected response — please try again shortly.",
                       "সার্ভার থেকে অপ্রত্যাশিত উত্তর এসেছে — একটু পরে আবার চেষ্টা করুন।"));
  // Has the general text, yet the row still has an effect: a family error with this code stops
  // here instead of going on to the type-name rules, and an auth server error gets this text
  // instead of the server one.
  rows.append(exactRow({"unexpected"}, kGeneralText.en, kGeneralText.bn));
  rows.append(exactRow({"kind_unknown", "schema_missing"},
                       "The server did not recognise this change — the app may need an update.",
                       "এই পরিবর্তনটি সার্ভার চিনতে পারেনি — অ্যাপ আপডেট প্রয়োজন হতে পারে।"));
  rows.append(exactRow({"override_required"}, "This sale needed a manager override — it was not accepted.",
                       "এই বিক্রয়ে ম্যানেজারের অনুমোদন দরকার ছিল — এটি গ্রহণ করা হয়নি।"));
  rows.append(exactRow({"model_not_found"},
                       "The product was not found on the server — it may not have synced yet. Please try again.",
                       "পণ্যটি সার্ভারে পাওয়া যায়নি — হয়তো এখনো সিঙ্ক হয়নি। আবার চেষ্টা করুন।"));
  rows.append(exactRow({"model_not_serialized"}, "This product can't hold serialized (IMEI/serial) units.",
                       "এই পণ্যে সিরিয়ালযুক্ত (IMEI/সিরিয়াল) ইউনিট রাখা যায় না।"));
  rows.append(exactRow({"model_required"}, "Choose a product first.", "আগে একটি পণ্য বেছে নিন।"));
  rows.append(exactRow({"identifier_required"}, "Each unit needs an IMEI or serial number.",
                       "প্রতিটি ইউনিটের একটি IMEI বা সিরিয়াল নম্বর দরকার।"));
  rows.append(exactRow({"unit_already_in_stock", "duplicate_identity"},
                       "A unit with this IMEI/serial is already in stock.",
                       "এই IMEI/সিরিয়ালের একটি ইউনিট আগে থেকেই স্টকে আছে।"));
  rows.append(
      exactRow({"unit_already_sold"}, "This unit has already been sold.", "এই ইউনিটটি ইতিমধ্যে বিক্রি হয়ে গেছে।"));
  rows.append(exactRow({"unit_in_transit"},
                       "This device is in transit on a branch transfer — it cannot be sold at either branch until it is "
                       "received.",
                       "এই ডিভাইসটি শাখা ট্রান্সফারে চলমান — গ্রহণ করার আগে কোনো শাখাতেই বিক্রি করা যাবে না।"));
  rows.append(exactRow({"unit_other_branch"},
                       "This device is at another branch — it sells only at the branch that holds it.",
                       "এই ডিভাইসটি অন্য শাখায় আছে — যে শাখায় আছে শুধু সেখানেই বিক্রি করা যায়।"));
  rows.append(exactRow({"serial_already_sold"},
                       "The scanned IMEI/serial belongs to a unit that is no longer in stock — re-scan the right "
                       "device.",
                       "স্ক্যান করা IMEI/সিরিয়ালের ইউনিটটি আর স্টকে নেই — সঠিক ডিভাইসটি আবার স্ক্যান করুন।"));
  rows.append(exactRow({"unit_is_draft"}, "The unit is held as a draft and not listed for sale — activate it first.",
                       "ইউনিটটি খসড়া হিসেবে রাখা আছে, বিক্রির জন্য তালিকাভুক্ত নয় — আগে এটি সক্রিয় করুন।"));
  rows.append(exactRow({"unit_held_for_order"},
                       "This device is reserved for an online order — cancel that order to free it for sale.",
                       "এই ডিভাইসটি একটি অনলাইন অর্ডারের জন্য সংরক্ষিত — বিক্রির জন্য মুক্ত করতে সেই অর্ডারটি "
                       "বাতিল করুন।"));
  rows.append(
      exactRow({"insufficient_stock"}, "Not enough stock to complete this.", "এটি সম্পন্ন করার মতো যথেষ্ট স্টক নেই।"));
  rows.append(exactRow({"branch_out_of_scope"},
                       "Your account is assigned to a different branch, so this branch's sales cannot be handled "
                       "from here. Sign in at your own branch, or ask an owner or admin to change your branch "
                       "assignment.",
                       "আপনার অ্যাকাউন্ট অন্য একটি শাখায় নিয়োগপ্রাপ্ত — এই শাখার বিক্রয় এখান থেকে করা যাবে না। "
                       "নিজের শাখায় সাইন ইন করুন, অথবা মালিক/অ্যাডমিনকে আপনার শাখা পরিবর্তন করতে বলুন।"));
  rows.append(exactRow({"vertical_not_enabled"}, "This feature is not available for your business type.",
                       "এই ফিচারটি আপনার ব্যবসার ধরনের জন্য উপলব্ধ নয়।"));
  // The wording tells the user that a retry is under way, but nothing here starts one; this table
  // only supplies text.
  rows.append(exactRow({"grn_not_found", "prescription_not_found", "stock_take_not_found"},
                       "A related record has not synced yet — retrying.",
                       "সম্পর্কিত রেকর্ডটি এখনো সিঙ্ক হয়নি — আবার চেষ্টা চলছে।"));
  rows.append(exactRow({"po_receipt_variance"},
                       "The stock receipt takes more than its purchase order covers. Open the receipt to accept the "
                       "difference or correct its lines.",
                       "স্টক রিসিটে পারচেজ অর্ডারের চেয়ে বেশি নেওয়া হয়েছে। রিসিটটি খুলে পার্থক্য মেনে নিন বা লাইন ঠিক করুন।"));
  rows.append(exactRow({"dispatch_persistence_failed"}, "The change could not be saved on the server — retrying.",
                       "পরিবর্তনটি সার্ভারে সংরক্ষণ করা যায়নি — আবার চেষ্টা চলছে।"));
  rows.append(exactRow({"sale_in_progress"}, "The sale is still being applied on the server — retrying.",
                       "বিক্রয়টি এখনো সার্ভারে প্রয়োগ করা হচ্ছে — আবার চেষ্টা চলছে।"));
  rows.append(exactRow({"sale_refused"},
                       "The server refused this sale — it is NOT recorded. Void the printed receipt, or correct the "
                       "stock and re-ring the cart.",
                       "সার্ভার এই বিক্রয় প্রত্যাখ্যান করেছে — এটি হিসাবে ওঠেনি। ছাপা রশিদটি বাতিল করুন, বা স্টক ঠিক "
                       "করে পুনরায় বিক্রয় করুন।"));
  return rows;
}

// Gives access to the one shared table. Both languages are stored in each row, so switching
// language needs no rebuild.
const WireTable &wireTable() {
  // A function-local static is initialised once, on the first call, and the language guarantees
  // this even when several threads arrive together. Being const, it can be read freely after that.
  static const WireTable table = [] {
    WireTable built;
    built.rows = buildRows();
    // Runs after all rows are in place, because the index records their final positions.
    for (int i = 0; i < built.rows.size(); ++i) {
      // Suffix and prefix rows stay out of the hash. If "pin_invalid" were indexed as an exact
      // code, the lookup would treat a pattern as a full code.
      if (built.rows[i].match != WireCodeTextRow::Match::exact) continue;
      // Several codes may point to one row. QHash::insert replaces an existing entry, so if a code
      // were listed in two rows the later row would win without any warning.
      for (const QString &code : built.rows[i].codes) built.exact.insert(code, i);
    }
    return built;
  }();
  return table;
}

// Chooses one sentence from what is known about the refusal, in the order role floor, single
// permission, list of permissions. Returns nullopt when none of them can be named, and the caller
// then falls back to the plain "no permission" text.
std::optional<QString> forbiddenTextOf(bool bn, const ForbiddenInfo &info) {
  // The pharmacist keeps its own name here, and permissions read with their pharmacy labels.
  const auto role = [bn](const QString &key) { return roleLabel(key, bn, /*motors=*/false, /*pharmacy=*/true); };
  // Captures only the language, so that each call below passes just the key and the pharmacy flag
  // cannot differ between them.
  const auto permission = [bn](const QString &key) { return permissionLabel(key, bn, /*pharmacy=*/true); };

  // A role floor is settled entirely in this block: each path returns, so the permission sentences
  // below are never used for it. They would mislead, since they send the user to ask for a
  // permission while the role itself is what stops the action.
  if (info.reason == ForbiddenReason::roleFloor) {
    // Both role sentences name the user's own role, so without it there is nothing specific to
    // say.
    if (!info.actorRole) return std::nullopt;
    const QString actor = role(*info.actorRole);
    QStringList required;
    for (const QString &key : resolveRequiredRoles(info)) required.append(role(key));
    const QString list = required.join(QStringLiteral(", "));
    // With an actor labelled Cashier and required roles labelled Owner and Admin, the English text
    // reads "Your role (Cashier) can't do this even with the permission — it needs Owner, Admin."
    if (!required.isEmpty()) {
      return bn ? QStringLiteral("অনুমতি থাকলেও আপনার রোল (") + actor +
                      QStringLiteral(") দিয়ে এটি করা যাবে না — দরকার ") + list + QStringLiteral("।")
                : QStringLiteral("Your role (") + actor +
                      QStringLiteral(") can't do this even with the permission — it needs ") + list +
                      QStringLiteral(".");
    }
    // No required role is known, so the sentence leaves that part out instead of ending in an
    // empty list.
    return bn ? QStringLiteral("যত অনুমতিই থাকুক, আপনার রোল (") + actor + QStringLiteral(") দিয়ে এটি করা যাবে না।")
              : QStringLiteral("Your role (") + actor +
                    QStringLiteral(") can't do this, whatever permissions it holds.");
  }
  // A single required permission goes before the any-of list: when both are present, only this one
  // is named.
  if (info.requiredPermission) {
    const QString label = permission(*info.requiredPermission);
    return bn ? QStringLiteral("এর জন্য “") + label + QStringLiteral("” দরকার। মালিক বা অ্যাডমিনকে বলুন।")
              : QStringLiteral("This needs “") + label + QStringLiteral("”. Ask an owner or admin.");
  }
  // Any one permission of the list is enough, which the wording "one of" has to keep clear; the
  // labels are joined in the order the keys came in.
  if (!info.requiredAnyOf.isEmpty()) {
    QStringList labels;
    for (const QString &key : info.requiredAnyOf) labels.append(permission(key));
    const QString list = labels.join(QStringLiteral(", "));
    return bn ? QStringLiteral("এর জন্য এগুলোর একটি দরকার: ") + list + QStringLiteral("। মালিক বা অ্যাডমিনকে বলুন।")
              : QStringLiteral("This needs one of: ") + list + QStringLiteral(". Ask an owner or admin.");
  }
  return std::nullopt;
}

// Makes an empty text count as no text, so callers need only one test. Spaces are not removed
// here, which is why writtenRefusalText trims before calling it.
std::optional<QString> nonEmpty(const std::optional<QString> &text) {
  if (!text || text->isEmpty()) return std::nullopt;
  return text;
}

}  // namespace human_error_detail

// --- ErrorValue ------------------------------------------------------------------------------------------

ErrorValue ErrorValue::family(QString typeName, std::optional<QString> code, std::optional<QString> message) {
  // Builds an error from outside the auth client, known by its class name with an optional code
  // and message. The name matters even when a code is present, because it is the fallback for a
  // code without a text.
  ErrorValue value;
  value.kind_ = Kind::family;
  value.typeName_ = std::move(typeName);
  value.code_ = std::move(code);
  value.message_ = std::move(message);
  return value;
}

// Builds a transport error that did get an answer, but with an error status. No transport failure
// is set, and classifyTransportError relies on that to tell it from an exchange that never
// completed.
ErrorValue ErrorValue::errorStatus(int status) {
  ErrorValue value;
  value.kind_ = Kind::transport;
  value.transportStatus_ = status;
  return value;
}

// Gives a name only for the two kinds that have one; the others return an empty string, which
// matches no type-name rule. `auth_` is read under Kind::authApi alone.
QString ErrorValue::typeName() const {
  switch (kind_) {
    case Kind::authApi:
      return auth_->typeName();
    case Kind::family:
      return typeName_;
    // The remaining kinds are listed instead of covered by a default, so a compiler can warn here
    // when a new kind is added.
    case Kind::none:
    case Kind::transport:
    case Kind::text:
      break;
  }
  return {};
}

// --- Tables ----------------------------------------------------------------------------------------------

const QList<WireCodeTextRow> &wireCodeTextRows() { return human_error_detail::wireTable().rows; }

// Looks a wire code up in two steps: the few pattern rows by a short scan, then the exact codes
// through the hash. Matching is case-sensitive. An empty code fits no pattern and has no row, so
// it yields nullopt.
std::optional<QString> textForKey(const QString &code, bool bn) {
  const human_error_detail::WireTable &table = human_error_detail::wireTable();
  for (const WireCodeTextRow &row : table.rows) {
    // Only the first code of a pattern row is tested; further codes in a suffix or prefix row
    // would be ignored.
    if (row.match == WireCodeTextRow::Match::suffix && code.endsWith(row.codes.first())) return bn ? row.bn : row.en;
    if (row.match == WireCodeTextRow::Match::prefix && code.startsWith(row.codes.first())) return bn ? row.bn : row.en;
    // Ends the scan at the first exact row, so a lookup tests a couple of patterns and not the
    // whole table.
    if (row.match == WireCodeTextRow::Match::exact) break;  // the rules come first
  }
  // Reached when no pattern fits. Patterns therefore take precedence: a code that ends in
  // "_payload_invalid" would never reach an exact row of its own.
  const auto found = table.exact.constFind(code);
  if (found == table.exact.constEnd()) return std::nullopt;
  const WireCodeTextRow &row = table.rows[found.value()];
  return bn ? row.bn : row.en;
}

// Walks the rules in order and returns the text of the first one with a word inside the name, or
// nullopt when none fits.
std::optional<QString> textForTypeName(const QString &typeName, bool bn) {
  for (const human_error_detail::TypeNameRule &rule : human_error_detail::typeNameRules()) {
    for (const char *word : rule.words) {
      // The null test is needed for more than the pointer: a QLatin1String made from null is
      // empty, and every string contains the empty string, so the first unused place would match
      // any name.
      if (word && typeName.contains(QLatin1String(word))) return rule.text.in(bn);
    }
  }
  return std::nullopt;
}

// --- Texts -----------------------------------------------------------------------------------------------

std::optional<QString> errorWireCode(const ErrorValue &error) {
  // For auth errors only the validation and server kinds pass a code on; for the others the kind
  // alone decides the text. An auth code is returned as it is held, while an empty family code
  // counts as none.
  switch (error.kind()) {
    case ErrorValue::Kind::authApi: {
      const AuthApiError &auth = *error.authApi();
      if (auth.isValidation() || auth.isServer()) return auth.code();
      return std::nullopt;
    }
    case ErrorValue::Kind::family:
      return human_error_detail::nonEmpty(error.familyCode());
    case ErrorValue::Kind::none:
    case ErrorValue::Kind::transport:
    case ErrorValue::Kind::text:
      break;
  }
  return std::nullopt;
}

// Reads the raw message of whichever kind of error this is, with empty treated as absent. The
// result is input for other steps, such as forbiddenText, and not a finished text for the screen.
std::optional<QString> duckMessage(const ErrorValue &error) {
  switch (error.kind()) {
    case ErrorValue::Kind::authApi:
      return human_error_detail::nonEmpty(error.authApi()->message());
    case ErrorValue::Kind::transport:
      // An error status has no failure object, so there is no message to read; the test also
      // guards the dereference.
      return error.transportFailure() ? human_error_detail::nonEmpty(error.transportFailure()->message) : std::nullopt;
    case ErrorValue::Kind::family:
      return human_error_detail::nonEmpty(error.familyMessage());
    case ErrorValue::Kind::none:
    case ErrorValue::Kind::text:
      break;
  }
  return std::nullopt;
}

std::optional<QString> forbiddenText(bool bn, const std::optional<QString> &message,
                                     const std::optional<Json> &details) {
  // Role or permission lists that are not lists are outside the server's contract: whatever they meant
  // cannot be read, so nothing specific is said rather than a sentence built on lists read as empty.
  if (details) {
    // Both lists are checked before anything is read from them, so one malformed list is enough to
    // drop the specific sentence.
    for (const char *key : {"required_any_permissions", "required_roles"}) {
      const Json *field = findField(*details, key);
      // A field that is missing or null passes, since that only means the server named nothing. A
      // string such as "owner" where a list belongs ends in nullopt.
      if (field && !field->is_null() && !field->is_array()) return std::nullopt;
    }
  }
  return human_error_detail::forbiddenTextOf(bn, describeForbidden(details, message));
}

// Lets the server's own wording through for two codes. Neither has a row in the wire table, so
// when no usable message came with them the validation branch ends in the general text.
std::optional<QString> writtenRefusalText(bool bn, const QString &code, const std::optional<Json> &details,
                                          const std::optional<QString> &message) {
  if (code != QLatin1String("product_not_stock_tracked") && code != QLatin1String("service_switch_blocked")) {
    return std::nullopt;
  }
  // Each language has its own source: Bengali is read from `message_bn` in the details, English
  // from the message. A missing Bengali text is not replaced by the English one, so a Bengali
  // reader is not shown a sentence in the other language.
  if (bn) {
    if (!details) return std::nullopt;
    const std::optional<QString> written = readString(*details, "message_bn");
    return written ? human_error_detail::nonEmpty(trimText(*written)) : std::nullopt;
  }
  // The emptiness test comes after the trimming, so a message that trims down to nothing counts as
  // absent.
  return message ? human_error_detail::nonEmpty(trimText(*message)) : std::nullopt;
}

// Reduces a transport error to the few kinds the texts and buttons distinguish. Anything that is
// not a transport error is `unknown`.
ApiFailureKind classifyTransportError(const ErrorValue &error) {
  if (error.kind() != ErrorValue::Kind::transport) return ApiFailureKind::unknown;
  if (!error.transportFailure()) return ApiFailureKind::server;  // an error status: the bad-response kind
  switch (error.transportFailure()->kind) {
    case HttpFailureKind::timeout:
      return ApiFailureKind::timeout;
    case HttpFailureKind::cancelled:
      return ApiFailureKind::cancelled;
    case HttpFailureKind::tooLarge:  // it came, but not as an answer we take
      return ApiFailureKind::server;
    // These three share one kind although they differ in what reached the origin: after
    // `resetAfterSending` the request may have arrived. The result is therefore no basis for
    // sending a write again; HttpFailure::surelyNotSent answers that.
    case HttpFailureKind::connectionFailed:
    case HttpFailureKind::resetAfterSending:
    case HttpFailureKind::other:
      return ApiFailureKind::offline;
  }
  // Every listed kind has returned by now; this covers a value outside the enumeration and keeps
  // the function returning on all paths.
  return ApiFailureKind::offline;
}

// Always returns a text: each kind works down its own sources and ends in a fixed sentence.
QString humanErrorText(const ErrorValue &error, bool bn) {
  switch (error.kind()) {
    case ErrorValue::Kind::none:
      return human_error_detail::kGeneralText.in(bn);

    case ErrorValue::Kind::authApi: {
      const AuthApiError &auth = *error.authApi();
      switch (auth.kind()) {
        // A cancelled auth request shares the connection text, unlike a cancelled transport
        // exchange, which is told as a cancellation.
        case AuthApiErrorKind::network:
        case AuthApiErrorKind::cancelled:
          return human_error_detail::kConnectionText.in(bn);
        case AuthApiErrorKind::timeout:
          return human_error_detail::kSlowServerText.in(bn);
        case AuthApiErrorKind::unauthorized:
          return human_error_detail::kSessionText.in(bn);
        case AuthApiErrorKind::server:
          // The code gives a closer text when the table knows it: "db_unavailable" says the
          // service is temporarily unavailable, while an unlisted or absent code gives the general
          // server problem.
          if (auth.code()) {
            if (std::optional<QString> text = textForKey(*auth.code(), bn)) return *text;
          }
          return human_error_detail::kServerText.in(bn);
        case AuthApiErrorKind::validation: {
          // A missing code becomes an empty string, which fits none of the steps below, so the
          // error ends in the general text without a separate case.
          const QString code = auth.code().value_or(QString());
          std::optional<QString> message = auth.message();
          if (std::optional<QString> text = writtenRefusalText(bn, code, auth.details(), message)) return *text;
          // Has to come before the table lookup: the table has a plain row for "forbidden", which
          // would otherwise hide the sentence that names the role or permission.
          if (code == QLatin1String("forbidden")) {
            if (std::optional<QString> text = forbiddenText(bn, message, auth.details())) return *text;
          }
          if (std::optional<QString> text = textForKey(code, bn)) return *text;
          return human_error_detail::kGeneralText.in(bn);
        }
      }
      return human_error_detail::kGeneralText.in(bn);
    }

    case ErrorValue::Kind::transport:
      // An error status classifies as `server` whatever its number, so 404 and 503 read the same
      // here. The number itself counts in errorActionFor and shouldOfferSupport.
      switch (classifyTransportError(error)) {
        case ApiFailureKind::timeout:
          return human_error_detail::kSlowServerText.in(bn);
        case ApiFailureKind::offline:
          return human_error_detail::kConnectionText.in(bn);
        case ApiFailureKind::cancelled:
          return human_error_detail::kCancelledText.in(bn);
        case ApiFailureKind::server:
        case ApiFailureKind::unknown:
          return human_error_detail::kServerText.in(bn);
      }
      return human_error_detail::kServerText.in(bn);

    case ErrorValue::Kind::text:
      // The text is treated as a wire code and is never shown as it stands: "timeout" gives the
      // slow-server sentence, while "boom" has no row and gives the general one.
      if (!error.text().isEmpty()) {
        if (std::optional<QString> text = textForKey(error.text(), bn)) return *text;
      }
      return human_error_detail::kGeneralText.in(bn);

    case ErrorValue::Kind::family: {
      const std::optional<QString> code = errorWireCode(error);
      // Comparing an empty optional with a value is simply false, so no separate test for a
      // missing code is needed.
      if (code == QLatin1String("forbidden")) {
        // Only the message is passed on, since a family error is built from a type name, a code
        // and a message. Without a specific sentence, the plain "forbidden" row below applies.
        if (std::optional<QString> text = forbiddenText(bn, duckMessage(error))) return *text;
      }
      if (code) {
        if (std::optional<QString> text = textForKey(*code, bn)) return *text;
      }
      // Reached when the code is absent or unknown to the table. The code goes first because it
      // says more: "sku_already_exists" names the SKU, where the class name might only say that
      // the product exists.
      if (std::optional<QString> text = textForTypeName(error.typeName(), bn)) return *text;
      return human_error_detail::kGeneralText.in(bn);
    }
  }
  return human_error_detail::kGeneralText.in(bn);
}

// --- Classifiers -----------------------------------------------------------------------------------------

ErrorAction errorActionFor(const ErrorValue &error) {
  if (error.kind() == ErrorValue::Kind::authApi) {
    const AuthApiError &auth = *error.authApi();
    switch (auth.kind()) {
      case AuthApiErrorKind::unauthorized:
        return ErrorAction::signIn;
      case AuthApiErrorKind::network:
      case AuthApiErrorKind::cancelled:
      case AuthApiErrorKind::timeout:
        return ErrorAction::retry;
      case AuthApiErrorKind::validation:
        return ErrorAction::none;
      case AuthApiErrorKind::server: {
        const int status = auth.status();
        // A 401 asks for a sign-in even when the auth client reported it as a server error, which
        // keeps it in line with the `unauthorized` kind above.
        if (status == 401) return ErrorAction::signIn;
        // Retry is offered for 0, 409, 429 and anything from 500 up. So 404 gives no action, 429
        // and 503 give retry, and a status of 0 gives retry as well, which is why it must be
        // excluded before the comparison with 500.
        if (status != 0 && status != 409 && status != 429 && status < 500) return ErrorAction::none;
        return ErrorAction::retry;
      }
    }
    return ErrorAction::retry;
  }
  // Only an error status above zero is judged by its number. An exchange that ended in a failure
  // falls through to retry, whether it timed out, was cancelled or was too large.
  if (error.kind() == ErrorValue::Kind::transport && error.transportStatus() > 0) {
    const int status = error.transportStatus();
    if (status == 401) return ErrorAction::signIn;
    // The same split as for auth server errors, except that zero cannot occur here because the
    // condition above has ruled it out.
    if (status == 409 || status == 429 || status >= 500) return ErrorAction::retry;
    return ErrorAction::none;
  }
  // Family errors, plain texts and an empty error end here too; their code and type name are not
  // looked at.
  return ErrorAction::retry;
}

// True for failures that the user's own input does not explain: connection trouble, time-outs and
// server faults. It is narrower than the retry rule, so a 409 or 429 offers a retry but no
// support.
bool shouldOfferSupport(const ErrorValue &error) {
  if (error.kind() == ErrorValue::Kind::authApi) {
    const AuthApiError &auth = *error.authApi();
    switch (auth.kind()) {
      case AuthApiErrorKind::network:
      case AuthApiErrorKind::cancelled:
      case AuthApiErrorKind::timeout:
        return true;
      case AuthApiErrorKind::validation:
      case AuthApiErrorKind::unauthorized:
        return false;
      case AuthApiErrorKind::server:
        // A status of 0 counts like a server fault, while 404 or 429 does not.
        return auth.status() == 0 || auth.status() >= 500;
    }
    return false;
  }
  if (error.kind() == ErrorValue::Kind::transport) {
    // Has to be tested before the classification below, which calls every error status `server`
    // and would lose the difference between 404 and 503.
    if (error.transportStatus() >= 500) return true;
    const ApiFailureKind kind = classifyTransportError(error);
    // The other kinds give false, so a cancelled exchange, an answer that was too large and a
    // status below 500 offer no support.
    return kind == ApiFailureKind::timeout || kind == ApiFailureKind::offline;
  }
  return false;
}

}  // namespace tavro
