/*
 * Holds a fixed bilingual table of drug classes and turns a code into a class name. The table
 * becomes a list on first use and is not changed afterwards. The label lookup builds its own index
 * over that list, also on first use, then goes from the normalized code to a list position and
 * from there to one of the two labels. As the index stores positions, the list has to stay
 * constant once built.
 */
#include "tavrolinde_mobile/src/util/dgda_classes.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QHash>

namespace tavro {

// Builds the list once, in a static initializer that C++ runs a single time even when several
// threads arrive together. The returned reference stays valid until the program's statics are
// destroyed.
const QList<DgdaClass> &dgdaClasses() {
  static const QList<DgdaClass> classes = [] {
    // Each row is code, English label, Bengali label, and the loop below reads the columns by
    // position. The numbering has gaps, such as 013, 033 and 034, so a row's place can't be
    // computed from its code. A code may appear only once: with a repeat, the index in
    // dgdaClassLabel would keep the later row.
    const char *const table[][3] = {
        {"004", "Anaesthesia (general)", "অ্যানেস্থেসিয়া (জেনারেল)"},
        {"005", "Local anaesthetics", "লোকাল অ্যানেস্থেটিক"},
        {"006", "Analgesics & antipyretics", "ব্যথানাশক ও জ্বরনাশক"},
        {"007", "Antacids & ulcer protectives", "অ্যান্টাসিড ও আলসার প্রতিরোধক"},
        {"008", "Anthelmintics (deworming)", "কৃমিনাশক"},
        {"009", "Antiarrhythmics", "হৃৎস্পন্দনের অনিয়মরোধী"},
        {"010", "Anticancer (oncology)", "ক্যান্সাররোধী (অনকোলজি)"},
        {"011", "Antispasmodics", "খিঁচুনি ও পেটব্যথা উপশমকারী"},
        {"012", "Anticoagulants", "রক্ত জমাট বাঁধা রোধক"},
        {"014", "Antidepressants", "বিষণ্নতারোধী"},
        {"015", "Diabetes (antidiabetics)", "ডায়াবেটিস (ডায়াবেটিসরোধী)"},
        {"016", "Antidiarrhoeals", "ডায়রিয়ারোধী"},
        {"017", "Antidotes", "বিষক্রিয়ার প্রতিষেধক"},
        {"018", "Antiemetics (nausea/vomiting)", "বমিরোধী (বমিভাব/বমি)"},
        {"019", "Antifibrinolytics (bleeding control)", "অ্যান্টিফাইব্রিনোলাইটিক (রক্তপাত নিয়ন্ত্রণ)"},
        {"020", "Antifungals", "ছত্রাকরোধী"},
        {"021", "Antihistamines (allergy)", "অ্যান্টিহিস্টামিন (অ্যালার্জি)"},
        {"022", "Blood pressure (antihypertensives)", "রক্তচাপ (উচ্চ রক্তচাপরোধী)"},
        {"023", "Antibiotics", "অ্যান্টিবায়োটিক"},
        {"024", "Antimalarials", "ম্যালেরিয়ারোধী"},
        {"025", "Parkinson's disease", "পারকিনসন রোগ"},
        {"026", "Antiplatelets (blood thinners)", "অ্যান্টিপ্লেটলেট (রক্ত পাতলাকারী)"},
        {"027", "Antiprotozoals (amoebicides)", "প্রোটোজোয়ারোধী (অ্যামিবানাশক)"},
        {"028", "Antipsychotics", "মনোরোগরোধী (অ্যান্টিসাইকোটিক)"},
        {"029", "Antiseptics & disinfectants", "অ্যান্টিসেপটিক ও জীবাণুনাশক"},
        {"030", "Tuberculosis (anti-TB)", "যক্ষ্মা (যক্ষ্মারোধী)"},
        {"031", "Cough & mucolytics", "কাশি ও কফ তরলকারী"},
        {"032", "Antivirals", "ভাইরাসরোধী"},
        {"035", "Heart failure agents", "হার্ট ফেইলিউরের ওষুধ"},
        {"036", "Cerebral & peripheral vasodilators", "মস্তিষ্ক ও প্রান্তীয় রক্তনালি প্রসারক"},
        {"037", "Dementia & cholinergics", "ডিমেনশিয়া ও কোলিনার্জিক"},
        {"039", "Hormonal contraceptives", "হরমোনাল জন্মনিরোধক"},
        {"040", "Angina (antianginals)", "এনজাইনা (এনজাইনারোধী)"},
        {"041", "Diagnostics & medical supplies", "রোগনির্ণয় ও চিকিৎসা সামগ্রী"},
        {"042", "Diuretics", "মূত্রবর্ধক"},
        {"043", "Erectile dysfunction", "ইরেক্টাইল ডিসফাংশন"},
        {"044", "Asthma & respiratory", "হাঁপানি ও শ্বাসতন্ত্র"},
        {"045", "Anaemia (iron & folic acid)", "রক্তস্বল্পতা (আয়রন ও ফলিক অ্যাসিড)"},
        {"046", "Epilepsy & neuropathic pain", "মৃগী ও স্নায়ুজনিত ব্যথা"},
        {"047", "Migraine", "মাইগ্রেন"},
        {"048", "Bone health (bisphosphonates)", "হাড়ের স্বাস্থ্য (বিসফসফোনেট)"},
        {"049", "Urology & prostate", "মূত্রতন্ত্র ও প্রোস্টেট"},
        {"050", "Nasal preparations", "নাকের ওষুধ"},
        {"051", "Digestive enzymes", "হজমের এনজাইম"},
        {"052", "Eye & ear preparations", "চোখ ও কানের ওষুধ"},
        {"053", "Fertility (ovulation induction)", "প্রজনন (ডিম্বস্ফোটন সহায়ক)"},
        {"055", "Acidity (H2 blockers)", "অ্যাসিডিটি (H2 ব্লকার)"},
        {"056", "Hormone therapy (gynae)", "হরমোন থেরাপি (স্ত্রীরোগ)"},
        {"057", "Sedatives & sleep", "প্রশান্তিদায়ক ও ঘুমের ওষুধ"},
        {"058", "Immunomodulators", "রোগপ্রতিরোধ নিয়ন্ত্রক (ইমিউনোমডুলেটর)"},
        {"059", "Electrolytes & dialysis", "ইলেক্ট্রোলাইট ও ডায়ালাইসিস"},
        {"060", "Laxatives (constipation)", "জোলাপ (কোষ্ঠকাঠিন্য)"},
        {"061", "Cholesterol (statins)", "কোলেস্টেরল (স্ট্যাটিন)"},
        {"062", "Calcium, zinc & minerals", "ক্যালসিয়াম, জিংক ও খনিজ"},
        {"063", "Neuromuscular blockers (surgical)", "নিউরোমাসকুলার ব্লকার (অস্ত্রোপচার)"},
        {"064", "Pain & inflammation (NSAIDs)", "ব্যথা ও প্রদাহ (NSAID)"},
        {"065", "Opioid analgesics", "ওপিওয়েড ব্যথানাশক"},
        {"067", "Gastric acid (PPIs)", "পাকস্থলীর অ্যাসিড (PPI)"},
        {"069", "Vaccines", "টিকা"},
        {"070", "Muscle relaxants", "পেশি শিথিলকারী"},
        {"071", "Skin & topical preparations", "ত্বক ও বাহ্যিক প্রয়োগের ওষুধ"},
        {"072", "Steroids (systemic)", "স্টেরয়েড (সিস্টেমিক)"},
        {"073", "Mouth & oral care", "মুখ ও দাঁতের যত্ন"},
        {"074", "Thyroid", "থাইরয়েড"},
        {"076", "Gout", "গেঁটেবাত (গাউট)"},
        {"077", "Veterinary", "পশুচিকিৎসা"},
        {"078", "Vitamins", "ভিটামিন"},
        {"079", "IV fluids & injections", "আইভি ফ্লুইড (স্যালাইন) ও ইনজেকশন"},
    };
    QList<DgdaClass> out;
    for (const auto &row : table) {
      // The codes are plain ASCII, so Latin-1 reads them exactly. The labels need UTF-8, since
      // Latin-1 would turn each byte of a Bengali letter into a character of its own.
      out.append(DgdaClass{QString::fromLatin1(row[0]), QString::fromUtf8(row[1]), QString::fromUtf8(row[2])});
    }
    return out;
  }();
  return classes;
}

// Normalizes the code, looks up its position and picks the label. For " 23 " the trimmed "23"
// becomes "023", which the index maps to position 18, giving "Antibiotics" or its Bengali name.
std::optional<QString> dgdaClassLabel(QStringView code, QStringView languageCode) {
  // Maps each code to its position in dgdaClasses(), so a lookup doesn't walk the table. Calling
  // dgdaClasses() in here makes sure that the list exists before the index does.
  static const QHash<QString, qsizetype> byCode = [] {
    QHash<QString, qsizetype> out;
    const QList<DgdaClass> &classes = dgdaClasses();
    for (qsizetype i = 0; i < classes.size(); ++i) out.insert(classes[i].code, i);
    return out;
  }();
  const QString trimmed = trimText(code);
  // The length test bounds the input before the padding. Text with letters or signs ends here, and
  // so do Bengali digits, because only ASCII ones are accepted.
  if (trimmed.size() > 4 || !isAllAsciiDigits(trimmed)) return std::nullopt;
  // Pads but never shortens: "4" becomes "004", while a text of three or four digits is left as it
  // is. An empty text would become "000", which is not in the table, so it can't yield a label
  // either.
  const QString padded = trimmed.rightJustified(3, u'0');
  const auto it = byCode.constFind(padded);
  // Well-formed codes that fall in a gap of the table, such as "013", end here.
  if (it == byCode.constEnd()) return std::nullopt;
  const DgdaClass &found = dgdaClasses()[*it];
  // The comparison is exact, so "BN" or "bn-BD" gets the English label.
  return languageCode == u"bn" ? found.labelBn : found.labelEn;
}

}  // namespace tavro
