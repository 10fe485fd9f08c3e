/*
 * Checks the dosage form tables and the lookups over them. A typed text is matched to a catalogue
 * text regardless of case and spacing, which gives a form code; the code leads to a form record,
 * whose group names an entry in the group table. The first two tests sample these steps row by
 * row, the third walks the tables for broken links, and the last compares the groups with the list
 * offered to pharmacies.
 */
#include "tavrolinde_shared/src/utils/dosage_forms.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro {
namespace dosage_forms_test {

TEST(DosageForms, LooksUpCatalogueTextsInAnyCaseAndSpacing) {
  struct Case {
    const char *text;
    std::optional<const char *> code;
    const char *english;  // dosageFormLabel in English
  };
  const std::vector<Case> cases = {
      {"  XR   tablet ", "tablet_er", "Extended Release Tablet"},
      {"Tablet (Enteric Coated)", "tablet_dr", "Delayed Release Tablet"},
      {"Cozycap", "capsule_inhalation", "Inhalation Capsule"},
      {"Kg", "raw_material", "Raw Material"},
      {"powder FOR suspension", "powder_for_suspension", "Powder for Suspension"},
      {"Solution Fo Root Cannel", "root_canal_solution", "Root Canal Solution"},
      {"eye\u00A0drops", "eye_drops", "Eye Drops"},
      {"Eye, Ear & Nasal Drops", "eye_ear_nasal_drops", "Eye, Ear & Nasal Drops"},
      {"Test strip", "spacer_device", "Spacer Device"},
      // Form codes are not catalogue texts; unknown texts come back as typed.
      {"eye_drops", std::nullopt, "eye_drops"},
      {"Lozenge", std::nullopt, "Lozenge"},
      {"XRTablet", std::nullopt, "XRTablet"},
      {"   ", std::nullopt, "   "},
  };
  for (const Case &c : cases) {
    const QString text = QString::fromUtf8(c.text);
    // The table holds C strings while the lookup returns an optional QString, so the code is
    // converted here, and dereferenced only when present.
    const std::optional<QString> expected =
        c.code ? std::optional<QString>(QString::fromLatin1(*c.code)) : std::nullopt;
    EXPECT_EQ(dosageFormCode(text), expected) << c.text;
    EXPECT_EQ(dosageFormLabel(text, false), QString::fromUtf8(c.english)) << c.text;
    EXPECT_EQ(canonicalDosageForm(text).has_value(), c.code.has_value()) << c.text;
  }
  EXPECT_EQ(dosageFormLabel(QStringLiteral("XR Tablet"), true), QStringLiteral("এক্সটেন্ডেড রিলিজ ট্যাবলেট"));
  EXPECT_EQ(dosageFormLabel(QStringLiteral("tablet"), true), QStringLiteral("ট্যাবলেট"));
  EXPECT_EQ(dosageFormLabel(QStringLiteral("Lozenge"), true), QStringLiteral("Lozenge"));
  EXPECT_EQ(dosageFormLabel(QString(), true), QString());
  EXPECT_EQ(dosageFormLabel(std::nullopt, false), QString());
  EXPECT_EQ(dosageFormCode(QString()), std::nullopt);
  // The leading byte order mark is dropped along with the outer spaces, the run of space, tab and
  // newline shrinks to one space, and the letters become lower case.
  EXPECT_EQ(normalizeDosageFormKey(QStringLiteral("\uFEFF Oral \t\n Suspension ")), QStringLiteral("oral suspension"));
}

TEST(DosageForms, RecordsCarryGroupRouteAndFlags) {
  struct Case {
    const char *code;
    const char *group;
    // Empty for forms whose record names no route, such as solution or implant. The group alone
    // does not settle it: injection_iv_im and implant share a group, yet just the first has a
    // route.
    std::optional<const char *> route;
    bool veterinary;
    // Independent of veterinary: bolus sets just the other flag, syringe just this one, premix
    // both.
    bool nonDrug;
  };
  const std::vector<Case> cases = {
      {"tablet", "tablet", "oral", false, false},
      {"bolus", "tablet", "oral", true, false},
      {"solution", "oral_liquid", std::nullopt, false, false},
      {"powder_water_soluble", "oral_powder", std::nullopt, true, false},
      {"injection_iv_im", "injection", "iv_im", false, false},
      {"implant", "injection", std::nullopt, false, false},
      {"irrigation_solution", "infusion", "irrigation", false, false},
      {"pour_on", "topical", "topical", true, false},
      {"eye_ear_drops", "ophthalmic", std::nullopt, false, false},
      {"film_oral", "oral_cavity", "oral", false, false},
      {"mouthwash", "oral_cavity", "dental", false, false},
      {"tablet_vaginal", "vaginal", "vaginal", false, false},
      {"medicinal_gas", "gas", "inhalation", false, false},
      {"syringe", "device", std::nullopt, false, true},
      {"co_packaged_kit", "other", "oral", false, false},
      {"premix", "raw_material", std::nullopt, true, true},
      {"seed", "agrochemical", std::nullopt, false, true},
  };
  for (const Case &c : cases) {
    const std::optional<CanonicalDosageForm> form = canonicalDosageFormByCode(QString::fromLatin1(c.code));
    ASSERT_TRUE(form.has_value()) << c.code;
    EXPECT_EQ(form->group, QString::fromLatin1(c.group)) << c.code;
    EXPECT_EQ(form->route, c.route ? std::optional<QString>(QString::fromLatin1(*c.route)) : std::nullopt) << c.code;
    EXPECT_EQ(form->veterinary, c.veterinary) << c.code;
    EXPECT_EQ(form->nonDrug, c.nonDrug) << c.code;
  }
}

// The tables are data typed by hand: check that they hang together, so that a dropped or misspelt row
// shows here rather than as a blank label at the counter.
TEST(DosageForms, TablesAreCompleteAndConsistent) {
  const QList<CanonicalDosageForm> &forms = canonicalDosageForms();
  // Exact counts: adding or removing a row means changing these numbers as well.
  EXPECT_EQ(forms.size(), 149);
  EXPECT_EQ(dosageFormGroups().size(), 19);
  EXPECT_EQ(dosageFormCatalogueTexts().size(), 245);

  // Bengali block, zero-width joiner, space and a few punctuation marks, anchored at both ends.
  // The + also rejects an empty label, and a Latin letter left in a Bengali name fails the match.
  const QRegularExpression bengaliScript(QStringLiteral("^[\\x{0980}-\\x{09FF}\\x{200D} ,/&()\\-]+$"));
  QSet<QString> codes;
  QSet<QString> veterinary;
  for (const CanonicalDosageForm &form : forms) {
    EXPECT_FALSE(codes.contains(form.code)) << "duplicate " << form.code.toStdString();
    codes.insert(form.code);
    EXPECT_TRUE(isDosageFormGroup(form.group)) << form.code.toStdString();
    EXPECT_FALSE(form.english.isEmpty()) << form.code.toStdString();
    EXPECT_TRUE(bengaliScript.match(form.bengali).hasMatch()) << form.code.toStdString() << " " << form.bengali.toStdString();
    // Checked in both directions: a form in one of these three groups must carry the flag, and a
    // form in another group must not.
    EXPECT_EQ(form.nonDrug, form.group == "device" || form.group == "raw_material" || form.group == "agrochemical");
    if (form.veterinary) veterinary.insert(form.code);
  }
  EXPECT_EQ(veterinary, (QSet<QString>{"bolus", "powder_water_soluble", "pour_on", "premix"}));

  QSet<QString> codesWithText;
  QSet<QString> keys;
  for (const auto &[text, code] : dosageFormCatalogueTexts()) {
    EXPECT_TRUE(codes.contains(code)) << text.toStdString() << " names " << code.toStdString();
    // Goes through the real lookup, so if two texts shared a key but named different codes, at
    // least one of them would fail here.
    EXPECT_EQ(dosageFormCode(text), code) << text.toStdString();
    codesWithText.insert(code);
    // The 245 texts give 242 keys, as three are repeats once case is folded; a further collision
    // would lower the count.
    keys.insert(normalizeDosageFormKey(text));
  }
  EXPECT_EQ(codesWithText, codes);  // every form has a catalogue text
  EXPECT_EQ(keys.size(), 242);      // three pairs differ only in the case of "For"

  for (const DosageFormGroup &group : dosageFormGroups()) {
    EXPECT_TRUE(bengaliScript.match(group.bengali).hasMatch()) << group.key.toStdString();
  }
}

TEST(DosageForms, GroupsAndThePharmacyList) {
  EXPECT_TRUE(isDosageFormGroup(QStringLiteral("tablet")));
  EXPECT_TRUE(isDosageFormGroup(QStringLiteral("agrochemical")));
  // A form code is not a group key, and group keys are matched with their case, unlike catalogue
  // texts.
  EXPECT_FALSE(isDosageFormGroup(QStringLiteral("tablet_er")));
  EXPECT_FALSE(isDosageFormGroup(QStringLiteral("Tablet")));
  EXPECT_FALSE(isDosageFormGroup(QString()));

  ASSERT_EQ(kViraroziDosageFormGroups.size(), 17u);
  QStringList offered;
  for (const DosageFormGroup &group : dosageFormGroups()) {
    if (group.offeredToPharmacies) offered.append(group.key);
  }
  QStringList listed;
  for (QLatin1String key : kViraroziDosageFormGroups) listed.append(QString(key));
  // List equality includes the order, so kViraroziDosageFormGroups must follow the order of the
  // group table as well as its offeredToPharmacies flags. 17 of the 19 groups are offered; the two
  // left out are checked below.
  EXPECT_EQ(listed, offered);
  EXPECT_FALSE(listed.contains(QStringLiteral("raw_material")));
  EXPECT_FALSE(listed.contains(QStringLiteral("agrochemical")));

  const std::optional<DosageFormGroup> oral = dosageFormGroup(QStringLiteral("oral_liquid"));
  ASSERT_TRUE(oral.has_value());
  EXPECT_EQ(oral->english, QStringLiteral("Syrup & oral liquid"));
  EXPECT_EQ(oral->bengali, QStringLiteral("সিরাপ ও তরল ওষুধ"));
  EXPECT_FALSE(dosageFormGroup(QStringLiteral("lozenge")).has_value());
}

}  // namespace dosage_forms_test
}  // namespace tavro
