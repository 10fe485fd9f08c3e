/*
 * Holds the sales texts of four shop verticals in English and Bengali and hands out the set that
 * fits a given vertical. Phrases used by more than one vertical are defined first, then four
 * constant tables are built from them and from texts of their own. A caller picks a table with
 * marketingCopyFor and turns each bilingual pair into display text with EnBn::in, so the tables
 * themselves hold no language choice. Nothing here changes after start-up.
 */
#include "tavrolinde_mobile/src/screens/marketing/marketing_copy.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

namespace tavro {

// Both texts are decoded on each call and passed with the widget to trEnBn, so the language is not
// decided here. The result is a plain QString: a label filled from it keeps the old text after a
// language switch until the caller asks again. The decoding must stay UTF-8, because a Bengali
// letter takes three bytes; read as Latin-1, each would become three wrong characters. For the
// same reason this source has to be saved as UTF-8.
QString EnBn::in(const QWidget *context) const { return trEnBn(context, QString::fromUtf8(en), QString::fromUtf8(bn)); }

namespace marketing_copy_detail {

// This title appears in all four tables, so an edit here shows in every vertical. The shared
// phrases stand above the tables because those name them in their initializers, and constexpr
// gives them their values before any run-time initialization.
constexpr EnBn kMushakTitle{"Mushak (NBR) receipts", "মুশক (NBR) রসিদ"};
// Shared by the three tables whose steps include a payment; the motors steps take a booking
// instead. Only the title is common, since the gadget table pairs it with a text of its own that
// adds EMI.
constexpr EnBn kTakePayment{"Take payment", "পেমেন্ট নিন"};
// Title and body are both shared here, as the pharmacy and supermarket cards are identical.
constexpr EnBn kAuditTitle{"Audit-ready by design", "নকশাগতভাবে অডিট-প্রস্তুত"};
constexpr EnBn kAuditBody{"Immutable logs; overrides require a PIN and a reason.",
                          "অপরিবর্তনীয় লগ; যেকোনো ওভাররাইডে পিন ও কারণ লাগে।"};
// Only the title is shared, by the pharmacy, gadget and motors tables. The body stays in each
// table because the roles differ: the pharmacy lists a pharmacist where the other two list a
// manager.
constexpr EnBn kRolesTitle{"Multi-branch & roles", "মাল্টি-ব্রাঞ্চ ও রোল"};
// Used with kScanBody as the first step for pharmacy and gadget. The supermarket writes its own
// first step, since loose goods are weighed there.
constexpr EnBn kScanTitle{"Scan the barcode", "বারকোড স্ক্যান করুন"};
constexpr EnBn kScanBody{"The product and price land in the cart instantly.", "পণ্য ও দাম সাথে সাথে কার্টে চলে আসে।"};
// Heading of the steps for pharmacy and supermarket. The gadget table has its own wording because
// its steps end in an invoice, not a receipt.
constexpr EnBn kFromScan{"From scan to receipt in seconds", "স্ক্যান থেকে রসিদ — কয়েক সেকেন্ডে"};

// The values are matched to members by position, and many neighbours have the same two-text shape,
// so two swapped entries would still compile and show in the wrong place. The four tables
// therefore keep one order, with six feature cards and four steps in each. The product name is
// typed three times per table: alone at the top, and inside both languages of the closing
// question. The last entry, the amount, is a single string, so it reads the same in both
// languages.
const MarketingCopy kPharmacy{
    "Tavrolinde",
    {"Live with a pilot pharmacy in Dhaka", "ঢাকার একটি পাইলট ফার্মেসিতে চালু আছে"},
    {"The pharmacy operating system built for Bangladesh", "বাংলাদেশের জন্য তৈরি ফার্মেসি অপারেটিং সিস্টেম"},
    {"Counter POS, inventory, prescriptions and compliance — offline-first, bilingual, and DGDA/NBR-ready. Ring up sales even when the internet drops.",
     "কাউন্টার POS, ইনভেন্টরি, প্রেসক্রিপশন ও কমপ্লায়েন্স — অফলাইন-ফার্স্ট, দ্বিভাষিক এবং DGDA/NBR-প্রস্তুত। ইন্টারনেট চলে গেলেও বিক্রি চালিয়ে যান।"},
    {"Offline-first counter", "অফলাইন-ফার্স্ট কাউন্টার"},
    {"shield-check",
     {"Compliance enforced in code", "কোডে কমপ্লায়েন্স বাধ্যতামূলক"},
     {"Expired, recalled and over-MRP sales are blocked at the counter — not left to memory.",
      "মেয়াদোত্তীর্ণ, প্রত্যাহার করা ও MRP-র বেশি দামের বিক্রি কাউন্টারেই আটকে যায় — মনে রাখার ওপর ছেড়ে দেওয়া হয় না।"}},
    {"Everything a BD pharmacy needs", "একটি বিডি ফার্মেসির যা যা দরকার"},
    {{{"receipt", kMushakTitle, {"Sequential VAT numbering with BIN/TIN on every receipt.", "প্রতিটি রসিদে BIN/TIN সহ ক্রমিক ভ্যাট নম্বর।"}},
      {"capsule", {"Prescriptions & safety gates", "প্রেসক্রিপশন ও সুরক্ষা গেট"},
       {"Rx capture with NCD and antibiotic dispensing controls.", "NCD ও অ্যান্টিবায়োটিক বিতরণ নিয়ন্ত্রণসহ প্রেসক্রিপশন সংরক্ষণ।"}},
      {"globe", {"Bilingual, Dhaka-native", "দ্বিভাষিক, ঢাকা-নেটিভ"},
       {"Bengali & English, Asia/Dhaka time, 58mm & 80mm printers.", "বাংলা ও ইংরেজি, ঢাকার সময়, ৫৮মিমি ও ৮০মিমি প্রিন্টার।"}},
      {"shop-window", {"Customer website", "গ্রাহক ওয়েবসাইট"},
       {"An online shop with Rx upload and delivery.", "প্রেসক্রিপশন আপলোড ও ডেলিভারিসহ অনলাইন দোকান।"}},
      {"people", kRolesTitle,
       {"Owner, admin, pharmacist, cashier and viewer roles.", "মালিক, অ্যাডমিন, ফার্মাসিস্ট, ক্যাশিয়ার ও ভিউয়ার রোল।"}},
      {"clipboard", kAuditTitle, kAuditBody}}},
    {"Ready to run your pharmacy on Tavrolinde?", "Tavrolinde-এ আপনার ফার্মেসি চালাতে প্রস্তুত?"},
    {"Create your pharmacy", "আপনার ফার্মেসি তৈরি করুন"},
    kFromScan,
    {{{"upc-scan", kScanTitle, kScanBody},
      {"layers", {"Pick the batch", "ব্যাচ বেছে নিন"},
       {"Batch and expiry are checked right at the counter.", "ব্যাচ ও মেয়াদ কাউন্টারেই যাচাই হয়।"}},
      {"cash-coin", kTakePayment, {"Cash or split tenders — recorded against the sale.", "নগদ বা ভাগ করা পেমেন্ট — বিক্রির সাথে নথিভুক্ত।"}},
      {"receipt", {"Hand over the Mushak receipt", "মুশক রসিদ দিন"},
       {"Sequential VAT numbering with BIN/TIN — printed on 58mm or 80mm.", "BIN/TIN সহ ক্রমিক ভ্যাট নম্বর — ৫৮মিমি বা ৮০মিমি কাগজে প্রিন্ট।"}}}},
    {"Paracetamol 500mg · strip", "প্যারাসিটামল ৫০০মিগ্রা · স্ট্রিপ"},
    {"Batch B-24 · exp checked", "ব্যাচ B-24 · মেয়াদ যাচাই"},
    "৳ 320"};

// Some sentences here repeat the pharmacy table word for word, such as the split-tender text and
// the VAT numbering on every receipt. They are separate literals, so a change of wording has to be
// made in both tables. Figures are typed by hand in each language as well: 2.5 kg in the sample
// line is ২.৫ in the Bengali text, and nothing keeps the two equal.
const MarketingCopy kSupermarket{
    "Holvastrine",
    {"Built for Bangladesh's supermarkets & grocery stores", "বাংলাদেশের সুপারশপ ও মুদি দোকানের জন্য তৈরি"},
    {"The point-of-sale built for Bangladesh's supermarkets", "বাংলাদেশের সুপারশপের জন্য তৈরি পয়েন্ট-অফ-সেল"},
    {"Scan packaged goods, weigh loose rice and vegetables, and ring up a full basket in seconds — even when the internet drops. PLU quick-keys for produce, barcode for everything packaged.",
     "প্যাকেটজাত পণ্য স্ক্যান করুন, খোলা চাল ও সবজি ওজন করুন, আর কয়েক সেকেন্ডে পুরো ঝুড়ির বিল করুন — ইন্টারনেট চলে গেলেও। কাঁচা পণ্যের জন্য PLU কুইক-কি, প্যাকেটজাত সবকিছুর জন্য বারকোড।"},
    {"Offline-first tills", "অফলাইন-ফার্স্ট কাউন্টার"},
    {"basket",
     {"Made for groceries", "মুদি দোকানের জন্য তৈরি"},
     {"Barcode, PLU quick-keys and sell-by-weight, with perishable-expiry alerts.",
      "বারকোড, PLU কুইক-কি ও ওজনে বিক্রি, সাথে পচনশীল পণ্যের মেয়াদ সতর্কতা।"}},
    {"Everything a BD supermarket needs", "একটি বাংলাদেশি সুপারশপ চালাতে যা যা দরকার"},
    {{{"lightning", {"Lightning-fast checkout", "বিদ্যুৎগতির চেকআউট"},
       {"Barcode, PLU quick-keys, and sell-by-weight on a connected scale.", "বারকোড, PLU কুইক-কি এবং যুক্ত স্কেলে ওজনে বিক্রি।"}},
      {"receipt", kMushakTitle, {"Sequential VAT numbering with BIN/TIN on every receipt.", "প্রতিটি রসিদে BIN/TIN সহ ক্রমিক ভ্যাট নম্বর।"}},
      {"box-seam", {"Built for grocery stock", "মুদি স্টকের জন্য তৈরি"},
       {"Thousands of FMCG & fresh SKUs with perishable-expiry alerts.", "হাজারো FMCG ও তাজা পণ্য, সাথে পচনশীল পণ্যের মেয়াদ সতর্কতা।"}},
      {"shop-window", {"Customer website", "গ্রাহক ওয়েবসাইট"},
       {"An online shop with home-delivery slots and prebuilt themes.", "হোম-ডেলিভারি স্লট ও তৈরি থিমসহ অনলাইন দোকান।"}},
      {"building", {"Branches & central warehouse", "শাখা ও কেন্দ্রীয় গুদাম"},
       {"Distribute stock to every outlet; owner mode sees all sales live.", "প্রতিটি আউটলেটে স্টক পাঠান; মালিক সব বিক্রি সরাসরি দেখেন।"}},
      {"clipboard", kAuditTitle, kAuditBody}}},
    {"Ready to run your supermarket on Holvastrine?", "Holvastrine-এ আপনার সুপারশপ চালাতে প্রস্তুত?"},
    {"Create your supermarket", "আপনার সুপারশপ তৈরি করুন"},
    kFromScan,
    {{{"upc-scan", {"Scan or weigh", "স্ক্যান বা ওজন করুন"},
       {"Barcode for packaged goods, the scale for loose produce.", "প্যাকেটজাত পণ্যে বারকোড, খোলা পণ্যে স্কেল।"}},
      {"basket2", {"Build the basket", "ঝুড়ি সাজান"},
       {"PLU quick-keys keep fresh produce moving fast.", "PLU কুইক-কি দিয়ে তাজা পণ্য দ্রুত বিল হয়।"}},
      {"cash-coin", kTakePayment, {"Cash or split tenders — recorded against the sale.", "নগদ বা ভাগ করা পেমেন্ট — বিক্রির সাথে নথিভুক্ত।"}},
      {"receipt", {"Hand over the Mushak receipt", "মুশক রসিদ দিন"},
       {"Sequential VAT numbering with BIN/TIN on every receipt.", "প্রতিটি রসিদে BIN/TIN সহ ক্রমিক ভ্যাট নম্বর।"}}}},
    {"Rice (loose) · 2.5 kg", "চাল (খোলা) · ২.৫ কেজি"},
    {"Weighed on scale", "স্কেলে ওজন করা"},
    "৳ 1,240"};

// Codes stay in Latin characters in the Bengali texts while quantities take Bengali digits: the
// sample line keeps A128 but turns 128 GB into ১২৮ জিবি. The IMEI below it is a fixed, masked
// sample that is the same in both languages, not a value read from a sale.
const MarketingCopy kGadget{
    "Brindexa",
    {"Built for Bangladesh's electronics & gadget retailers", "বাংলাদেশের ইলেকট্রনিক্স ও গ্যাজেট রিটেইলারদের জন্য তৈরি"},
    {"The point-of-sale built for Bangladesh's gadget shops", "বাংলাদেশের গ্যাজেট শপের জন্য তৈরি পয়েন্ট-অফ-সেল"},
    {"Scan a barcode, capture the serial or IMEI at sale, and hand over a Mushak invoice in seconds — even when the internet drops. Every unit is tracked from receiving to sale to warranty claim.",
     "বারকোড স্ক্যান করুন, বিক্রির সময় সিরিয়াল বা IMEI রাখুন, আর কয়েক সেকেন্ডে মূসক ইনভয়েস দিন — ইন্টারনেট চলে গেলেও। প্রতিটি ইউনিট রিসিভ থেকে বিক্রি হয়ে ওয়ারেন্টি দাবি পর্যন্ত ট্র্যাক হয়।"},
    {"Offline-first counter", "অফলাইন-ফার্স্ট কাউন্টার"},
    {"upc-scan",
     {"Every unit serial-tracked", "প্রতিটি ইউনিট সিরিয়াল-ট্র্যাকড"},
     {"Capture serials and IMEIs at sale — traceable from receiving to warranty claim.",
      "বিক্রির সময় সিরিয়াল ও IMEI রাখুন — রিসিভ থেকে ওয়ারেন্টি দাবি পর্যন্ত খুঁজে পাওয়া যায়।"}},
    {"Everything a BD gadget shop needs", "একটি বাংলাদেশি গ্যাজেট শপ চালাতে যা যা দরকার"},
    {{{"upc-scan", {"Serial & IMEI capture", "সিরিয়াল ও IMEI ক্যাপচার"},
       {"Scan or key the serial / IMEI on every tracked unit at sale.", "বিক্রির সময় প্রতিটি ট্র্যাকড ইউনিটের সিরিয়াল / IMEI স্ক্যান বা টাইপ করুন।"}},
      {"shield-check", {"Warranty & RMA tracking", "ওয়ারেন্টি ও RMA ট্র্যাকিং"},
       {"Per-unit warranty windows and a full RMA workflow to closure.", "ইউনিটভিত্তিক ওয়ারেন্টি মেয়াদ ও শেষ পর্যন্ত পূর্ণ RMA প্রক্রিয়া।"}},
      {"phone", {"Spec-rich catalog", "স্পেক-সমৃদ্ধ ক্যাটালগ"},
       {"Structured specs for phones, laptops, components and accessories.", "ফোন, ল্যাপটপ, কম্পোনেন্ট ও অ্যাক্সেসরির সাজানো স্পেক।"}},
      {"credit-card", {"0% EMI & flexible tenders", "০% EMI ও নমনীয় পেমেন্ট"},
       {"0% and bank EMI on big-ticket items, plus split payment.", "দামি পণ্যে ০% ও ব্যাংক EMI, সাথে ভাগ করা পেমেন্ট।"}},
      {"receipt", kMushakTitle, {"Sequential VAT numbering with BIN/TIN on every invoice.", "প্রতিটি ইনভয়েসে BIN/TIN সহ ক্রমিক ভ্যাট নম্বর।"}},
      {"people", kRolesTitle, {"Owner, admin, manager, cashier and viewer roles.", "মালিক, অ্যাডমিন, ম্যানেজার, ক্যাশিয়ার ও ভিউয়ার রোল।"}}}},
    {"Ready to run your gadget shop on Brindexa?", "Brindexa-এ আপনার গ্যাজেট শপ চালাতে প্রস্তুত?"},
    {"Create your gadget shop", "আপনার গ্যাজেট শপ তৈরি করুন"},
    {"From scan to invoice in seconds", "স্ক্যান থেকে ইনভয়েস — কয়েক সেকেন্ডে"},
    {{{"upc-scan", kScanTitle, kScanBody},
      {"phone", {"Capture serial / IMEI", "সিরিয়াল / IMEI ধরে রাখুন"},
       {"The exact unit is tied to the sale — and to its warranty.", "নির্দিষ্ট ইউনিটটি বিক্রির সাথে — এবং তার ওয়ারেন্টির সাথে — যুক্ত হয়।"}},
      {"cash-coin", kTakePayment, {"Cash, split tenders or EMI on big-ticket items.", "নগদ, ভাগ করা পেমেন্ট বা দামি পণ্যে EMI।"}},
      {"receipt", {"Hand over the Mushak invoice", "মূসক ইনভয়েস দিন"},
       {"Sequential VAT numbering with BIN/TIN — printed or shared.", "BIN/TIN সহ ক্রমিক ভ্যাট নম্বর — প্রিন্ট বা শেয়ার।"}}}},
    {"Smartphone A128 · 128 GB", "স্মার্টফোন A128 · ১২৮ জিবি"},
    {"IMEI captured · 35× ··· ···", "IMEI সংরক্ষিত · 35× ··· ···"},
    "৳ 24,500"};

// Shares only the Mushak and roles titles with the other tables, because its steps follow a single
// vehicle from listing to booking, not a basket through a till. The amount is literal text with
// its grouping already typed in: 1,85,000 is 185000 grouped in the South Asian way, with two
// digits above the last three. The amounts of the other tables are below 100000, where both ways
// of grouping look alike.
const MarketingCopy kMotors{
    "Zephorn",
    {"Built for Bangladesh's car & motorbike dealerships", "বাংলাদেশের গাড়ি ও মোটরসাইকেল ডিলারশিপের জন্য তৈরি"},
    {"The dealer-desk built for Bangladesh's vehicle dealerships", "বাংলাদেশের যানবাহন ডিলারশিপের জন্য তৈরি ডিলার-ডেস্ক"},
    {"Every vehicle its own card — never a quantity. List a unit with photos and papers, take a booking with a deposit, and follow every buyer lead to close, even when the internet drops.",
     "প্রতিটি গাড়ির নিজস্ব কার্ড — কখনো শুধু সংখ্যা নয়। ছবি ও কাগজপত্রসহ ইউনিট তালিকাভুক্ত করুন, জমা নিয়ে বুকিং নিন, আর প্রতিটি ক্রেতা লিড বিক্রি পর্যন্ত অনুসরণ করুন — ইন্টারনেট চলে গেলেও।"},
    {"Unit-first inventory", "ইউনিট-ফার্স্ট ইনভেন্টরি"},
    {"car-front",
     {"Every vehicle its own card", "প্রতিটি গাড়ির নিজস্ব কার্ড"},
     {"Unit-first inventory — never a quantity roll-up. Photos, papers, and price.",
      "ইউনিট-ফার্স্ট ইনভেন্টরি — কখনো সংখ্যার যোগফল নয়। ছবি, কাগজপত্র ও দাম।"}},
    {"Everything a BD vehicle dealership needs", "একটি বাংলাদেশি যানবাহন ডিলারশিপ চালাতে যা যা দরকার"},
    {{{"car-front", {"Unit-first inventory", "ইউনিট-ফার্স্ট ইনভেন্টরি"},
       {"Every vehicle is its own card — VIN, papers, photos, and price.", "প্রতিটি গাড়ির নিজস্ব কার্ড — VIN, কাগজপত্র, ছবি ও দাম।"}},
      {"inbox", {"Buyer leads inbox", "ক্রেতা লিড ইনবক্স"},
       {"Calls, messages, offers and test-drive requests in one pipeline.", "কল, মেসেজ, অফার ও টেস্ট-ড্রাইভ অনুরোধ এক পাইপলাইনে।"}},
      {"calendar-event", {"Bookings with deposit", "জমা সহ বুকিং"},
       {"Hold a unit for a buyer with an agreed price and deposit.", "সম্মত দাম ও জমা নিয়ে ক্রেতার জন্য ইউনিট ধরে রাখুন।"}},
      {"file-earmark-text", {"Papers checklist", "কাগজপত্র চেকলিস্ট"},
       {"Registration, tax token, fitness, and insurance — tracked per unit.", "রেজিস্ট্রেশন, ট্যাক্স টোকেন, ফিটনেস ও বিমা — প্রতিটি ইউনিটে ট্র্যাক।"}},
      {"receipt", kMushakTitle, {"Sequential VAT numbering with BIN/TIN on every invoice.", "প্রতিটি ইনভয়েসে BIN/TIN সহ ক্রমিক ভ্যাট নম্বর।"}},
      {"people", kRolesTitle, {"Owner, admin, manager, cashier and viewer roles.", "মালিক, অ্যাডমিন, ম্যানেজার, ক্যাশিয়ার ও ভিউয়ার রোল।"}}}},
    {"Ready to run your dealership on Zephorn?", "Zephorn-এ আপনার ডিলারশিপ চালাতে প্রস্তুত?"},
    {"Create your dealership", "আপনার ডিলারশিপ তৈরি করুন"},
    {"From listing to booking in minutes", "লিস্টিং থেকে বুকিং — কয়েক মিনিটে"},
    {{{"car-front", {"List the unit", "ইউনিট তালিকাভুক্ত করুন"},
       {"Photos, papers and an asking price on its own card.", "নিজস্ব কার্ডে ছবি, কাগজপত্র ও চাওয়া দাম।"}},
      {"people", {"Work the lead", "লিড অনুসরণ করুন"},
       {"Calls, offers and test-drive requests in one pipeline.", "কল, অফার ও টেস্ট-ড্রাইভ অনুরোধ এক পাইপলাইনে।"}},
      {"calendar-event", {"Take a booking", "বুকিং নিন"},
       {"Hold the unit with an agreed price and deposit.", "সম্মত দাম ও জমা নিয়ে ইউনিট ধরে রাখুন।"}},
      {"receipt", {"Close with a Mushak invoice", "মূসক ইনভয়েসে বিক্রি সম্পন্ন করুন"},
       {"Sequential VAT numbering with BIN/TIN on the sale.", "বিক্রিতে BIN/TIN সহ ক্রমিক ভ্যাট নম্বর।"}}}},
    {"Motorbike · unit U-102", "মোটরবাইক · ইউনিট U-102"},
    {"Papers checklist · 4/4", "কাগজপত্র চেকলিস্ট · ৪/৪"},
    "৳ 1,85,000"};

}  // namespace marketing_copy_detail

// Returns a reference to one of the constant tables, so nothing is copied and the caller may keep
// the reference while the program runs. Two calls with the same vertical give the same object.
const MarketingCopy &marketingCopyFor(BusinessVertical vertical) {
  using namespace marketing_copy_detail;
  // There is no default label, so a compiler with switch warnings on can point out an enumerator
  // that has no case. A new vertical needs its own table and a case here.
  switch (vertical) {
    // The enumerator's name does not say it, but virarozi selects the pharmacy texts.
    case BusinessVertical::virarozi: return kPharmacy;
    case BusinessVertical::supermarket: return kSupermarket;
    case BusinessVertical::gadget: return kGadget;
    case BusinessVertical::motors: return kMotors;
  }
  // Reached when the value matches no case, for example an integer cast to the enum. Such a value
  // gets the pharmacy texts without any error, and the return is needed because running off the
  // end of a function that returns a reference is undefined behaviour.
  return kPharmacy;
}

}  // namespace tavro
