/*
 * Turns the wording of a dosage form, as a drug catalogue prints it, into a fixed code, group,
 * route and label in English or Bengali. Three constant tables feed lists built once, on first
 * use: groups give forms their default route, forms give the index by code, and catalogue texts
 * give the lookup by normalized wording. A text goes through normalizeDosageFormKey and the lookup
 * to a code, then through the index to a form and its label. The tables refer to each other by
 * string, so a misspelt code or group still compiles.
 */
#include "tavrolinde_shared/src/utils/dosage_forms.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QHash>
#include <QRegularExpression>

namespace tavro {

namespace dosage_forms_detail {

// One group as source data. The first four members are copied into the public DosageFormGroup in
// this order; the last stays internal and reaches callers only as the route of a form.
struct GroupRow {
  // Matched exactly, case included, by FormRow::group and by the lookups below: "oral_liquid" is
  // found, "Oral_Liquid" is not.
  const char *key;
  const char *english;
  const char *bengali;
  // Passed on but not acted on here: dosageFormGroups also lists the groups where this is false,
  // so a caller that wants only the offered ones filters them itself.
  bool offered;
  // Used for each form of the group whose own row gives no route, so a change here changes all of
  // those forms at once.
  const char *defaultRoute;  // nullptr: no route
};

// The order here is the order dosageFormGroups returns. "device" is offered and still counts as
// non-drug, so the flag does not replace kNonDrugGroups; a new non-drug group has to be entered
// there as well.
constexpr GroupRow kGroups[] = {
    {"tablet", "Tablet", "ট্যাবলেট", true, "oral"},
    {"capsule", "Capsule", "ক্যাপসুল", true, "oral"},
    {"oral_liquid", "Syrup & oral liquid", "সিরাপ ও তরল ওষুধ", true, "oral"},
    {"oral_powder", "Powder & sachet", "পাউডার ও স্যাশে", true, "oral"},
    {"injection", "Injection", "ইনজেকশন", true, "parenteral"},
    {"infusion", "IV infusion", "শিরায় ইনফিউশন", true, "iv"},
    {"topical", "Cream & ointment", "ক্রিম ও মলম", true, "topical"},
    {"ophthalmic", "Eye", "চোখ", true, "ophthalmic"},
    {"otic", "Ear", "কান", true, "otic"},
    {"nasal", "Nose", "নাক", true, "nasal"},
    {"inhalation", "Inhaler & nebuliser", "ইনহেলার ও নেবুলাইজার", true, "inhalation"},
    {"oral_cavity", "Mouth & dental", "মুখ ও দাঁত", true, "dental"},
    {"rectal", "Rectal", "পায়ুপথ", true, "rectal"},
    {"vaginal", "Vaginal", "যোনিপথ", true, "vaginal"},
    {"gas", "Medicinal gas", "মেডিক্যাল গ্যাস", true, "inhalation"},
    {"device", "Device & consumable", "ডিভাইস ও সামগ্রী", true, nullptr},
    {"other", "Combination pack", "কম্বিপ্যাক", true, "oral"},
    {"raw_material", "Raw material", "কাঁচামাল", false, nullptr},
    {"agrochemical", "Agrochemical", "কৃষি রসায়ন", false, nullptr},
};

// A route of nullptr takes the group's default; "" is no route.
struct FormRow {
  // Has to be unique, since the index by code keeps one position per code. A prefix says nothing
  // about the group: "tablet_vaginal" belongs to "vaginal" and "capsule_inhalation" to
  // "inhalation".
  const char *code;
  // Has to equal a key in kGroups. With another string the form would still be listed, but it
  // would belong to no known group and could get a route only from its own row.
  const char *group;
  const char *english;
  const char *bengali;
  // Rows that end after the Bengali label leave this null and inherit: "cream" gets "topical",
  // while "irrigation_solution" states "irrigation" over its group's "iv".
  const char *route = nullptr;
};

// Keeps the group default away from a form: "drops" sits in "oral_liquid" and would otherwise be
// given "oral", the route that "drops_oral" has.
constexpr const char *kNoRoute = "";

constexpr FormRow kForms[] = {
    // tablet
    {"tablet", "tablet", "Tablet", "ট্যাবলেট"},
    {"tablet_er", "tablet", "Extended Release Tablet", "এক্সটেন্ডেড রিলিজ ট্যাবলেট"},
    {"tablet_sr", "tablet", "Sustained Release Tablet", "সাসটেইন্ড রিলিজ ট্যাবলেট"},
    {"tablet_cr", "tablet", "Controlled Release Tablet", "কন্ট্রোলড রিলিজ ট্যাবলেট"},
    {"tablet_mr", "tablet", "Modified Release Tablet", "মডিফায়েড রিলিজ ট্যাবলেট"},
    {"tablet_pr", "tablet", "Prolonged Release Tablet", "প্রোলংড রিলিজ ট্যাবলেট"},
    {"tablet_dr", "tablet", "Delayed Release Tablet", "ডিলেইড রিলিজ ট্যাবলেট"},
    {"tablet_mups", "tablet", "MUPS Tablet", "এমইউপিএস ট্যাবলেট"},
    {"tablet_chewable", "tablet", "Chewable Tablet", "চুয়েবল ট্যাবলেট"},
    {"tablet_dispersible", "tablet", "Dispersible Tablet", "ডিসপারসিবল ট্যাবলেট"},
    {"tablet_orodispersible", "tablet", "Orodispersible Tablet", "ওরোডিসপারসিবল ট্যাবলেট"},
    {"tablet_effervescent", "tablet", "Effervescent Tablet", "ইফারভেসেন্ট ট্যাবলেট"},
    {"tablet_rapid", "tablet", "Rapid Tablet", "র\u200D্যাপিড ট্যাবলেট"},
    {"tablet_ors", "tablet", "ORS Tablet", "ওআরএস ট্যাবলেট"},
    {"bolus", "tablet", "Bolus", "বোলাস"},
    // capsule
    {"capsule", "capsule", "Capsule", "ক্যাপসুল"},
    {"capsule_softgel", "capsule", "Soft Gelatin Capsule", "সফট জেলাটিন ক্যাপসুল"},
    {"capsule_er", "capsule", "Extended Release Capsule", "এক্সটেন্ডেড রিলিজ ক্যাপসুল"},
    {"capsule_sr", "capsule", "Sustained Release Capsule", "সাসটেইন্ড রিলিজ ক্যাপসুল"},
    {"capsule_cr", "capsule", "Controlled Release Capsule", "কন্ট্রোলড রিলিজ ক্যাপসুল"},
    {"capsule_mr", "capsule", "Modified Release Capsule", "মডিফায়েড রিলিজ ক্যাপসুল"},
    {"capsule_dr", "capsule", "Delayed Release Capsule", "ডিলেইড রিলিজ ক্যাপসুল"},
    {"capsule_sprinkle", "capsule", "Sprinkle Capsule", "স্প্রিংকল ক্যাপসুল"},
    // oral_liquid
    {"syrup", "oral_liquid", "Syrup", "সিরাপ"},
    {"suspension", "oral_liquid", "Suspension", "সাসপেনশন"},
    {"solution", "oral_liquid", "Solution", "সলিউশন", kNoRoute},
    {"solution_oral", "oral_liquid", "Oral Solution", "ওরাল সলিউশন"},
    {"liquid", "oral_liquid", "Liquid", "লিকুইড", kNoRoute},
    {"liquid_oral", "oral_liquid", "Oral Liquid", "ওরাল লিকুইড"},
    {"emulsion", "oral_liquid", "Emulsion", "ইমালশন", kNoRoute},
    {"emulsion_oral", "oral_liquid", "Oral Emulsion", "ওরাল ইমালশন"},
    {"elixir", "oral_liquid", "Elixir", "এলিক্সির"},
    {"linctus", "oral_liquid", "Linctus", "লিংটাস"},
    {"drops", "oral_liquid", "Drops", "ড্রপস", kNoRoute},
    {"drops_oral", "oral_liquid", "Oral Drops", "ওরাল ড্রপস"},
    {"drops_paediatric", "oral_liquid", "Paediatric Drops", "পেডিয়াট্রিক ড্রপস"},
    // oral_powder
    {"pellets", "oral_powder", "Pellets", "পেলেটস"},
    {"granules", "oral_powder", "Granules", "গ্রানিউলস"},
    {"granules_oral", "oral_powder", "Oral Granules", "ওরাল গ্রানিউলস"},
    {"granules_effervescent", "oral_powder", "Effervescent Granules", "ইফারভেসেন্ট গ্রানিউলস"},
    {"powder", "oral_powder", "Powder", "পাউডার", kNoRoute},
    {"powder_oral", "oral_powder", "Oral Powder", "ওরাল পাউডার"},
    {"powder_water_soluble", "oral_powder", "Water Soluble Powder", "ওয়াটার সলিউবল পাউডার", kNoRoute},
    {"sachet", "oral_powder", "Sachet", "স্যাশে"},
    {"oral_saline", "oral_powder", "Oral Saline", "ওরাল স্যালাইন"},
    {"powder_for_suspension", "oral_powder", "Powder for Suspension", "পাউডার ফর সাসপেনশন"},
    {"powder_for_oral_solution", "oral_powder", "Powder for Oral Solution", "পাউডার ফর ওরাল সলিউশন"},
    {"powder_for_solution", "oral_powder", "Powder for Solution", "পাউডার ফর সলিউশন", kNoRoute},
    {"powder_for_paediatric_drops", "oral_powder", "Powder for Paediatric Drops", "পাউডার ফর পেডিয়াট্রিক ড্রপস"},
    {"granules_for_suspension", "oral_powder", "Granules for Suspension", "গ্রানিউলস ফর সাসপেনশন"},
    {"granules_for_suspension_dr", "oral_powder", "Delayed Release Granules for Suspension",
     "ডিলেইড রিলিজ গ্রানিউলস ফর সাসপেনশন"},
    {"pellets_for_suspension", "oral_powder", "Pellets for Suspension", "পেলেটস ফর সাসপেনশন"},
    // injection
    {"injection", "injection", "Injection", "ইনজেকশন"},
    {"injection_iv", "injection", "IV Injection", "আইভি ইনজেকশন", "iv"},
    {"injection_im", "injection", "IM Injection", "আইএম ইনজেকশন", "im"},
    {"injection_iv_im", "injection", "IV/IM Injection", "আইভি/আইএম ইনজেকশন", "iv_im"},
    {"injection_solution", "injection", "Solution for Injection", "সলিউশন ফর ইনজেকশন"},
    {"injection_prefilled_syringe", "injection", "Prefilled Syringe", "প্রিফিলড সিরিঞ্জ"},
    {"water_for_injection", "injection", "Water for Injection", "ওয়াটার ফর ইনজেকশন"},
    {"vaccine", "injection", "Vaccine", "ভ্যাকসিন"},
    {"implant", "injection", "Implant", "ইমপ্লান্ট", kNoRoute},
    // infusion
    {"infusion_iv", "infusion", "IV Infusion", "আইভি ইনফিউশন"},
    {"infusion_solution", "infusion", "Solution for Infusion", "সলিউশন ফর ইনফিউশন"},
    {"dialysis_solution", "infusion", "Dialysis Solution", "ডায়ালাইসিস সলিউশন", kNoRoute},
    {"irrigation_solution", "infusion", "Irrigation Solution", "ইরিগেশন সলিউশন", "irrigation"},
    // topical
    {"cream", "topical", "Cream", "ক্রিম"},
    {"ointment", "topical", "Ointment", "অয়েন্টমেন্ট"},
    {"gel", "topical", "Gel", "জেল"},
    {"emulgel", "topical", "Emulgel", "ইমালজেল"},
    {"lotion", "topical", "Lotion", "লোশন"},
    {"scalp_lotion", "topical", "Scalp Lotion", "স্ক্যাল্প লোশন"},
    {"scalp_ointment", "topical", "Scalp Ointment", "স্ক্যাল্প অয়েন্টমেন্ট"},
    {"shampoo", "topical", "Shampoo", "শ্যাম্পু"},
    {"topical_solution", "topical", "Topical Solution", "টপিক্যাল সলিউশন"},
    {"topical_suspension", "topical", "Topical Suspension", "টপিক্যাল সাসপেনশন"},
    {"spray", "topical", "Spray", "স্প্রে"},
    {"hand_rub", "topical", "Hand Rub", "হ্যান্ড রাব"},
    {"scrub", "topical", "Surgical Scrub", "সার্জিক্যাল স্ক্রাব"},
    {"tincture", "topical", "Tincture", "টিংচার", kNoRoute},
    {"jelly", "topical", "Jelly", "জেলি"},
    {"pour_on", "topical", "Pour On (Solution)", "পোর অন (সলিউশন)"},
    // ophthalmic
    {"eye_drops", "ophthalmic", "Eye Drops", "আই ড্রপস"},
    {"eye_ointment", "ophthalmic", "Eye Ointment", "আই অয়েন্টমেন্ট"},
    {"eye_gel", "ophthalmic", "Eye Gel", "আই জেল"},
    {"eye_solution", "ophthalmic", "Ophthalmic Solution", "অফথালমিক সলিউশন"},
    {"eye_emulsion", "ophthalmic", "Ophthalmic Emulsion", "অফথালমিক ইমালশন"},
    {"eye_cleanser", "ophthalmic", "Eye Cleanser Solution", "আই ক্লিনজার সলিউশন"},
    {"viscoelastic_solution", "ophthalmic", "Viscoelastic Solution", "ভিসকোইলাস্টিক সলিউশন"},
    {"eye_ear_drops", "ophthalmic", "Eye & Ear Drops", "আই ও ইয়ার ড্রপস", kNoRoute},
    {"eye_ear_ointment", "ophthalmic", "Eye & Ear Ointment", "আই ও ইয়ার অয়েন্টমেন্ট", kNoRoute},
    {"eye_nasal_drops", "ophthalmic", "Eye & Nasal Drops", "আই ও নেজাল ড্রপস", kNoRoute},
    {"eye_ear_nasal_drops", "ophthalmic", "Eye, Ear & Nasal Drops", "আই, ইয়ার ও নেজাল ড্রপস", kNoRoute},
    // otic
    {"ear_drops", "otic", "Ear Drops", "ইয়ার ড্রপস"},
    {"ear_spray", "otic", "Ear Spray", "ইয়ার স্প্রে"},
    // nasal
    {"nasal_drops", "nasal", "Nasal Drops", "নেজাল ড্রপস"},
    {"nasal_spray", "nasal", "Nasal Spray", "নেজাল স্প্রে"},
    {"nasal_inhaler", "nasal", "Nasal Inhaler", "নেজাল ইনহেলার"},
    // inhalation
    {"inhaler", "inhalation", "Inhaler", "ইনহেলার"},
    {"inhaler_hfa", "inhalation", "HFA Inhaler", "এইচএফএ ইনহেলার"},
    {"mdi", "inhalation", "Metered Dose Inhaler", "মিটারড ডোজ ইনহেলার"},
    {"dpi", "inhalation", "Dry Powder Inhaler", "ড্রাই পাউডার ইনহেলার"},
    {"capsule_inhalation", "inhalation", "Inhalation Capsule", "ইনহেলেশন ক্যাপসুল"},
    {"inhalation_aerosol", "inhalation", "Inhalation Aerosol", "ইনহেলেশন অ্যারোসল"},
    {"inhalation_solution", "inhalation", "Inhalation Solution", "ইনহেলেশন সলিউশন"},
    {"inhalation_liquid", "inhalation", "Inhalation Liquid", "ইনহেলেশন লিকুইড"},
    {"nebuliser_solution", "inhalation", "Nebuliser Solution", "নেবুলাইজার সলিউশন"},
    {"nebuliser_suspension", "inhalation", "Nebuliser Suspension", "নেবুলাইজার সাসপেনশন"},
    {"respiratory_solution", "inhalation", "Respiratory Solution", "রেসপিরেটরি সলিউশন"},
    {"respirator_suspension", "inhalation", "Respirator Suspension", "রেসপিরেটর সাসপেনশন"},
    // oral_cavity
    {"film_oral", "oral_cavity", "Oral Soluble Film", "ওরাল সলিউবল ফিল্ম", "oral"},
    {"medicated_gum", "oral_cavity", "Medicated Chewing Gum", "মেডিকেটেড চুইং গাম", "oral"},
    {"paste_oral", "oral_cavity", "Oral Paste", "ওরাল পেস্ট", "oral"},
    {"gel_oral", "oral_cavity", "Oral Gel", "ওরাল জেল", "oral"},
    {"mouthwash", "oral_cavity", "Mouth Wash", "মাউথ ওয়াশ"},
    {"mouthwash_antiseptic", "oral_cavity", "Antiseptic Mouth Wash", "অ্যান্টিসেপটিক মাউথ ওয়াশ"},
    {"gargle_mouthwash", "oral_cavity", "Gargle & Mouth Wash", "গার্গল ও মাউথ ওয়াশ"},
    {"gel_dental", "oral_cavity", "Dental Gel", "ডেন্টাল জেল"},
    {"root_canal_agent", "oral_cavity", "Root Canal Agent", "রুট ক্যানাল এজেন্ট"},
    {"root_canal_solution", "oral_cavity", "Root Canal Solution", "রুট ক্যানাল সলিউশন"},
    {"canal_irrigation", "oral_cavity", "Canal Irrigation", "ক্যানাল ইরিগেশন"},
    // rectal
    {"suppository", "rectal", "Suppository", "সাপোজিটরি"},
    {"rectal_ointment", "rectal", "Rectal Ointment", "রেক্টাল অয়েন্টমেন্ট"},
    {"per_rectal", "rectal", "Per Rectal", "পার রেক্টাল"},
    {"enema", "rectal", "Enema", "এনেমা"},
    // vaginal
    {"tablet_vaginal", "vaginal", "Vaginal Tablet", "ভ্যাজাইনাল ট্যাবলেট"},
    {"vaginal_suppository", "vaginal", "Vaginal Suppository", "ভ্যাজাইনাল সাপোজিটরি"},
    {"vaginal_pessary", "vaginal", "Vaginal Pessary", "ভ্যাজাইনাল পেসারি"},
    {"vaginal_cream", "vaginal", "Vaginal Cream", "ভ্যাজাইনাল ক্রিম"},
    {"vaginal_gel", "vaginal", "Vaginal Gel", "ভ্যাজাইনাল জেল"},
    {"cervical_gel", "vaginal", "Cervical Gel", "সার্ভিকাল জেল"},
    // gas
    {"medicinal_gas", "gas", "Medicinal Gas", "মেডিসিনাল গ্যাস"},
    // device
    {"syringe", "device", "Syringe", "সিরিঞ্জ"},
    {"needle", "device", "Needle", "নিডল"},
    {"butterfly_needle", "device", "Butterfly Needle", "বাটারফ্লাই নিডল"},
    {"blood_bag", "device", "Blood Bag", "ব্লাড ব্যাগ"},
    {"blood_tubing_set", "device", "Blood Tubing Set", "ব্লাড টিউবিং সেট"},
    {"pvc_bag", "device", "PVC Bag", "পিভিসি ব্যাগ"},
    {"pen_device", "device", "Pen Device", "পেন ডিভাইস"},
    {"spacer_device", "device", "Spacer Device", "স্পেসার ডিভাইস"},
    {"condom", "device", "Condom", "কনডম"},
    // other
    {"co_packaged_kit", "other", "Co-packaged Kit", "কো-প্যাকেজড কিট"},
    // raw_material
    {"raw_material", "raw_material", "Raw Material", "কাঁচামাল"},
    {"repacking", "raw_material", "Repacking", "রিপ্যাকিং"},
    {"premix", "raw_material", "Premix", "প্রিমিক্স"},
    // agrochemical
    {"seed", "agrochemical", "Seed", "বীজ"},
    {"fertilizer", "agrochemical", "Fertilizer", "সার"},
    {"agro_wettable_powder", "agrochemical", "Wettable Powder (Agro)", "ওয়েটেবল পাউডার (কৃষি)"},
    {"agro_emulsifiable_concentrate", "agrochemical", "Emulsifiable Concentrate (Agro)",
     "ইমালসিফায়েবল কনসেন্ট্রেট (কৃষি)"},
    {"agro_suspension_concentrate", "agrochemical", "Suspension Concentrate (Agro)", "সাসপেনশন কনসেন্ট্রেট (কৃষি)"},
};

// Codes, not groups: these forms sit in "tablet", "oral_powder", "topical" and "raw_material", so
// the flag cannot be taken from the group. "premix" ends up both veterinary and non-drug because
// its group is listed below.
constexpr const char *kVeterinaryForms[] = {"bolus", "powder_water_soluble", "pour_on", "premix"};
// Group keys, so a form added to one of these groups becomes non-drug without a further entry. A
// missing route does not decide it: "implant" has none, yet its group "injection" is not listed.
constexpr const char *kNonDrugGroups[] = {"device", "raw_material", "agrochemical"};

// Several texts may lead to one code, so the printed wording cannot be got back from the code:
// "Retard Tablet" and "OROS Tablet" both become "tablet_er".
struct TextRow {
  // Compared after normalization, so one spelling covers its case and spacing variants. Other
  // differences need a row of their own, as "Nasal Drop" has beside "Nasal Drops".
  const char *text;
  // Has to be a code from kForms. dosageFormCode would return an unknown one all the same, but
  // canonicalDosageForm would then find nothing and dosageFormLabel would show the raw text.
  const char *code;
};

// Exactly as printed in the drug catalogue and on invoices, spelling mistakes included.
constexpr TextRow kCatalogueTexts[] = {
    {"Tablet", "tablet"}, {"Tablet (Immediate Release)", "tablet"}, {"Sublingual Tablet", "tablet"},
    {"Buccal Tablet", "tablet"},
    {"XR Tablet", "tablet_er"}, {"ER Tablet", "tablet_er"}, {"Extended Release Tablet", "tablet_er"},
    {"Tablet (Extended Release)", "tablet_er"}, {"XR Tablet (Wax Matrix)", "tablet_er"},
    {"Long Acting Tablet", "tablet_er"}, {"Retard Tablet", "tablet_er"}, {"OROS Tablet", "tablet_er"},
    {"SR Tablet", "tablet_sr"}, {"Tablet (Sustained Release)", "tablet_sr"},
    {"CR Tablet", "tablet_cr"}, {"Tablet (Controlled Release)", "tablet_cr"},
    {"M R Tablet", "tablet_mr"}, {"Tablet (Modified Release)", "tablet_mr"},
    {"PR Tablet", "tablet_pr"}, {"Tablet (Prolonged Release)", "tablet_pr"},
    {"Dr Tablet", "tablet_dr"}, {"Tablet (Delayed Release)", "tablet_dr"}, {"Tablet (Enteric Coated)", "tablet_dr"},
    {"MUPS Tablet", "tablet_mups"},
    {"Chewable Tablet", "tablet_chewable"},
    {"Dispersible Tablet", "tablet_dispersible"},
    {"Orodispersible Tablet", "tablet_orodispersible"}, {"ODT Tablet", "tablet_orodispersible"},
    {"Mouth Dissolving Tablet", "tablet_orodispersible"}, {"Md Tablet", "tablet_orodispersible"},
    {"Orally Disintegrating Tablet", "tablet_orodispersible"}, {"Flash Tablet", "tablet_orodispersible"},
    {"Effervescent Tablet", "tablet_effervescent"},
    {"Rapid Tablet", "tablet_rapid"},
    {"ORS Tablet", "tablet_ors"},
    {"Vaginal Tablet", "tablet_vaginal"},
    {"Capsule", "capsule"},
    {"Soft Gelatin Capsule", "capsule_softgel"},
    {"ER Capsule", "capsule_er"}, {"Extended Release Capsule", "capsule_er"},
    {"Capsule (Extended Release)", "capsule_er"}, {"Capsule (Timed Release)", "capsule_er"},
    {"SR Capsule", "capsule_sr"}, {"Capsule (Sustained Release)", "capsule_sr"},
    {"CR Capsule", "capsule_cr"}, {"Capsule (Controlled Release)", "capsule_cr"},
    {"M R Capsule", "capsule_mr"}, {"Capsule (Modified Release)", "capsule_mr"},
    {"Delayed Release Capsule", "capsule_dr"}, {"Capsule (Delayed Release)", "capsule_dr"},
    {"Capsule (Enteric Coated)", "capsule_dr"},
    {"Sprinkle Capsule", "capsule_sprinkle"},
    {"Bolus", "bolus"},
    {"Pellets", "pellets"},
    {"Microgranules", "granules"}, {"Granules", "granules"},
    {"Oral Granules", "granules_oral"},
    {"Effervescent Granules", "granules_effervescent"},
    {"Powder", "powder"}, {"Topical Powder", "powder"}, {"Effervescent Powder", "powder"},
    {"Oral Powder", "powder_oral"},
    {"Water Soluble Powder", "powder_water_soluble"},
    {"Sachet", "sachet"}, {"Sached Powder", "sachet"},
    {"Oral Saline", "oral_saline"},
    {"Oral Soluble Film", "film_oral"},
    {"Gum", "medicated_gum"},
    {"Powder For Suspension", "powder_for_suspension"}, {"Powder for Suspension", "powder_for_suspension"},
    {"Powder For Oral Solution", "powder_for_oral_solution"},
    {"Powder For Solution", "powder_for_solution"}, {"Powder for Solution", "powder_for_solution"},
    {"Powder For Pedriatric Drop", "powder_for_paediatric_drops"},
    {"Granules For Suspension", "granules_for_suspension"},
    {"Dr Granules For Suspension", "granules_for_suspension_dr"},
    {"Pellets For Suspension", "pellets_for_suspension"},
    {"Syrup", "syrup"}, {"Cool Syrup", "syrup"},
    {"Extend Release Suspension", "suspension"}, {"Suspension", "suspension"}, {"Oral Suspension", "suspension"},
    {"Solution", "solution"},
    {"Oral Solution", "solution_oral"},
    {"Liquid", "liquid"},
    {"Oral Liquid", "liquid_oral"},
    {"Emulsion", "emulsion"},
    {"Oral Emulsion", "emulsion_oral"},
    {"Elixir", "elixir"},
    {"Linctus", "linctus"},
    {"Drops", "drops"},
    {"Oral Drops", "drops_oral"},
    {"Paediatric Drops", "drops_paediatric"}, {"Pediatric Drops", "drops_paediatric"},
    {"Oral Paste", "paste_oral"},
    {"Oral Gel", "gel_oral"},
    {"Injection", "injection"}, {"SC Injection", "injection"}, {"Intraspinal Injection", "injection"},
    {"Intra-articular Injection", "injection"}, {"Intravitreal Injection", "injection"},
    {"Intracameral Injection", "injection"}, {"Intraocular Injection", "injection"},
    {"Intratracheal Suspension", "injection"}, {"Injectable Solution (Oral & IM)", "injection"},
    {"IV Injection", "injection_iv"}, {"IV Injection or Infusion", "injection_iv"}, {"IV/SC Injection", "injection_iv"},
    {"IM Injection", "injection_im"}, {"IM/SC Injection", "injection_im"}, {"IM/IA Injection", "injection_im"},
    {"IV/IM Injection", "injection_iv_im"}, {"IM/IV Injection", "injection_iv_im"},
    {"Solution For Injection", "injection_solution"}, {"Solution for Injection", "injection_solution"},
    {"Powder for Injection", "injection_solution"},
    {"Prefilled Syringe", "injection_prefilled_syringe"},
    {"Water For Injection", "water_for_injection"},
    {"Vaccine", "vaccine"}, {"Serum", "vaccine"},
    {"Implant", "implant"},
    {"IV Infusion", "infusion_iv"},
    {"Emulsion for infusion", "infusion_solution"}, {"Solution For Infusion", "infusion_solution"},
    {"Dialysis Solution", "dialysis_solution"},
    {"Irrigation Solution", "irrigation_solution"},
    {"Eye Drops", "eye_drops"}, {"Viscous Eye Drop", "eye_drops"},
    {"Eye Ointment", "eye_ointment"}, {"Ophthalmic Ointment", "eye_ointment"},
    {"Eye Gel", "eye_gel"}, {"Ophthalmic Gel", "eye_gel"},
    {"Eye Solution", "eye_solution"}, {"Opthalmic Solution", "eye_solution"}, {"Ophthalmic Solution", "eye_solution"},
    {"Ophthalmic Suspension", "eye_solution"}, {"Ocular Spray", "eye_solution"},
    {"Ophthalmic Emulsion", "eye_emulsion"},
    {"Eye Cleanser Solution", "eye_cleanser"},
    {"Viscoelastic Solution", "viscoelastic_solution"},
    {"Eye And Ear Drops", "eye_ear_drops"}, {"Eye & Ear Drops", "eye_ear_drops"},
    {"Eye And Ear Ointment", "eye_ear_ointment"},
    {"Eye & Nasal Drops", "eye_nasal_drops"},
    {"Eye, Ear & Nasal Drops", "eye_ear_nasal_drops"},
    {"Ear Drops", "ear_drops"}, {"Ear Drop", "ear_drops"},
    {"Ear Spray", "ear_spray"},
    {"Nasal Drops", "nasal_drops"}, {"Nasal Drop", "nasal_drops"},
    {"Nasal Spray", "nasal_spray"},
    {"Nasal Inhaler", "nasal_inhaler"},
    {"Inhaler", "inhaler"},
    {"HFA Inhaler", "inhaler_hfa"},
    {"Metered Dose Inhaler", "mdi"}, {"Metered-Dose Inhaler (MDI)", "mdi"},
    {"Dry Powder Inhaler", "dpi"}, {"Multidose Dry Powder Inhaler (MDPI)", "dpi"},
    {"Inhalation Capsule", "capsule_inhalation"}, {"Dry Powder Inhalation Capsule (DPI)", "capsule_inhalation"},
    {"Cozycap", "capsule_inhalation"},
    {"Aerosol Inhalation", "inhalation_aerosol"}, {"Inhalation Aerosol", "inhalation_aerosol"},
    {"Inhalation Solution", "inhalation_solution"}, {"Solution for Inhalation", "inhalation_solution"},
    {"Inhalation Liquid", "inhalation_liquid"},
    {"Nebuliser Solution", "nebuliser_solution"},
    {"Suspension for Inhalation", "nebuliser_suspension"}, {"Nebuliser Suspension", "nebuliser_suspension"},
    {"Resperitory Solution", "respiratory_solution"},
    {"Respirator Suspension", "respirator_suspension"},
    {"Cream", "cream"},
    {"Semisolid Preparation", "ointment"}, {"Nasal Ointment", "ointment"}, {"Ointment", "ointment"},
    {"Muscle Rub", "ointment"},
    {"Gel", "gel"}, {"Topical Gel", "gel"},
    {"Emulgel", "emulgel"},
    {"Lotion", "lotion"},
    {"Scalp Lotion", "scalp_lotion"},
    {"Scalp Ointment", "scalp_ointment"},
    {"Shampoo", "shampoo"},
    {"Scalp Solution", "topical_solution"}, {"Topical Solution", "topical_solution"},
    {"Nail Lacquer", "topical_solution"}, {"Transdermal Patch", "topical_solution"},
    {"Topical Suspension", "topical_suspension"},
    {"Spray", "spray"}, {"Topical Spray", "spray"},
    {"Hand Rub", "hand_rub"},
    {"Medicated Bar", "scrub"}, {"Liquid Cleanser", "scrub"}, {"Scrub", "scrub"}, {"Surgical Scrub", "scrub"},
    {"Tincture", "tincture"},
    {"Jelly", "jelly"},
    {"Pour On (Solution)", "pour_on"},
    {"Suppository", "suppository"},
    {"Rectal Ointment", "rectal_ointment"},
    {"Per Rectal", "per_rectal"},
    {"Rectal Saline", "enema"}, {"Enema", "enema"},
    {"Vaginal Suppository", "vaginal_suppository"},
    {"Vaginal Pessary", "vaginal_pessary"},
    {"Vaginal Cream", "vaginal_cream"},
    {"Vaginal Gel", "vaginal_gel"},
    {"Cervical Gel", "cervical_gel"},
    {"Mouth Wash", "mouthwash"}, {"Mouthwash", "mouthwash"},
    {"Mouth Wash Antiseptic", "mouthwash_antiseptic"},
    {"Gargle & Mouth Wash", "gargle_mouthwash"},
    {"Oral Dental Gel", "gel_dental"},
    {"Root Canal Agent", "root_canal_agent"},
    {"Solution Fo Root Cannel", "root_canal_solution"},
    {"Canal Irrigation", "canal_irrigation"},
    {"Gas", "medicinal_gas"},
    {"Kit", "co_packaged_kit"}, {"Combipack", "co_packaged_kit"},
    {"Syringe", "syringe"},
    {"Needle For Syringe", "needle"}, {"Lancet Needle", "needle"}, {"Pen Needle", "needle"},
    {"Butterfly", "butterfly_needle"},
    {"Blood Bag", "blood_bag"},
    {"Blood Tubing Set", "blood_tubing_set"}, {"Suture Material", "blood_tubing_set"},
    {"Pvc Bag", "pvc_bag"},
    {"Pen Device", "pen_device"}, {"Insulin Device", "pen_device"}, {"Glucometer", "pen_device"},
    {"BP Monitor Device", "pen_device"},
    {"Spacer Device", "spacer_device"}, {"Test strip", "spacer_device"},
    {"Condom", "condom"},
    {"Raw Materials", "raw_material"}, {"Kg", "raw_material"}, {"Liter", "raw_material"},
    {"Repacking", "repacking"},
    {"Premix", "premix"},
    {"Seed", "seed"},
    {"Fertilizer", "fertilizer"},
    {"Wettable Powder", "agro_wettable_powder"},
    {"Emulsifiable Concentrate", "agro_emulsifiable_concentrate"},
    {"Suspension Concentrate", "agro_suspension_concentrate"},
};

// Scans the constant table and not the public list, so canonicalDosageForms can call it while
// building without starting another cached list. The pointer refers to static data: it stays valid
// and must not be deleted.
const GroupRow *findGroupRow(const QString &key) {
  for (const GroupRow &row : kGroups) {
    if (key == QLatin1String(row.key)) return &row;
  }
  return nullptr;
}

// Maps each code to a position in canonicalDosageForms(), which avoids a second copy of the forms.
// The positions hold because that list is const once built.
const QHash<QString, qsizetype> &formIndexByCode() {
  // A local static is built on the first call, by one thread while others wait. Its initializer
  // may call canonicalDosageForms because that function does not call back here; a cycle between
  // such initializers would be undefined behaviour.
  static const QHash<QString, qsizetype> index = [] {
    QHash<QString, qsizetype> byCode;
    const QList<CanonicalDosageForm> &forms = canonicalDosageForms();
    // insert overwrites, so of two rows with one code the later would win; findGroupRow, by
    // contrast, stops at the first match.
    for (qsizetype i = 0; i < forms.size(); ++i) byCode.insert(forms[i].code, i);
    return byCode;
  }();
  return index;
}

// Normalized catalogue text → form code. Texts that differ only in case or spacing normalize to one key;
// the later one is kept (they name the same form).
const QHash<QString, QString> &lookupByNormalizedText() {
  static const QHash<QString, QString> lookup = [] {
    QHash<QString, QString> byText;
    // Table texts go through the same normalization as the query in dosageFormCode; if only one
    // side did, rows with capitals would stop matching. "Powder For Solution" and "Powder for
    // Solution" meet here in the key "powder for solution".
    for (const auto &[text, code] : dosageFormCatalogueTexts()) byText.insert(normalizeDosageFormKey(text), code);
    return byText;
  }();
  return lookup;
}

}  // namespace dosage_forms_detail

// Converts kGroups to QString once and returns the same list on each call, so a caller may hold
// the reference instead of copying the list.
const QList<DosageFormGroup> &dosageFormGroups() {
  static const QList<DosageFormGroup> groups = [] {
    QList<DosageFormGroup> list;
    for (const auto &row : dosage_forms_detail::kGroups) {
      // Values go in by position and have to follow the order of the fields in DosageFormGroup;
      // swapping the English and Bengali strings would still compile.
      list.append({QString::fromLatin1(row.key), QString::fromUtf8(row.english), QString::fromUtf8(row.bengali),
                   row.offered});
    }
    return list;
  }();
  return groups;
}

// Returns a copy, so the caller may change it without touching the shared list. Groups that are
// not offered are found too; nullopt means that no key matches exactly.
std::optional<DosageFormGroup> dosageFormGroup(const QString &key) {
  for (const DosageFormGroup &group : dosageFormGroups()) {
    if (group.key == key) return group;
  }
  return std::nullopt;
}

// Joins the tables into finished forms: code and labels from the row, the route from the row or
// else its group, and the two flags from the short lists above. All of it is worked out on the
// first call; later calls only return the reference.
const QList<CanonicalDosageForm> &canonicalDosageForms() {
  using namespace dosage_forms_detail;
  static const QList<CanonicalDosageForm> forms = [] {
    QList<CanonicalDosageForm> list;
    for (const FormRow &row : kForms) {
      CanonicalDosageForm form;
      form.code = QString::fromLatin1(row.code);
      form.english = QString::fromUtf8(row.english);
      // Bengali needs UTF-8 decoding; fromLatin1 would turn each byte into a character of its own.
      // Codes and group keys are plain ASCII, where both conversions give the same result.
      form.bengali = QString::fromUtf8(row.bengali);
      form.group = QString::fromLatin1(row.group);
      const GroupRow *group = findGroupRow(form.group);
      // The row wins over the group: "injection_im" gives "im", "vaccine" has no route of its own
      // and gets its group's "parenteral", and "syringe" finds null in both places. An unknown
      // group counts as having no default.
      const char *route = row.route ? row.route : (group ? group->defaultRoute : nullptr);
      // The null test has to come first, as the second test reads the first character. kNoRoute
      // passes the first and fails the second, so "solution" keeps the route a new
      // CanonicalDosageForm starts with, just as "syringe" does.
      if (route && *route) form.route = QString::fromLatin1(route);
      // The old value on the left makes the loop mean "equal to one of them". Without it the last
      // entry alone would decide, and "bolus" would lose its flag at the comparison with "premix".
      for (const char *code : kVeterinaryForms) form.veterinary = form.veterinary || form.code == QLatin1String(code);
      // Tests the group where the loop above tests the code: "needle" matches through "device".
      for (const char *key : kNonDrugGroups) form.nonDrug = form.nonDrug || form.group == QLatin1String(key);
      list.append(std::move(form));
    }
    return list;
  }();
  return forms;
}

// Takes a code exactly as stored, without normalizing: "tablet_sr" is found, while the wording "SR
// Tablet" is not and has to go through canonicalDosageForm.
std::optional<CanonicalDosageForm> canonicalDosageFormByCode(const QString &code) {
  const auto &index = dosage_forms_detail::formIndexByCode();
  auto found = index.constFind(code);
  if (found == index.constEnd()) return std::nullopt;
  return canonicalDosageForms()[*found];
}

// Lists each row in table order, including rows that differ only in case, because normalization
// happens later in the lookup. The order matters there, as a later row replaces an earlier one
// with the same key.
const QList<std::pair<QString, QString>> &dosageFormCatalogueTexts() {
  static const QList<std::pair<QString, QString>> texts = [] {
    QList<std::pair<QString, QString>> list;
    for (const auto &row : dosage_forms_detail::kCatalogueTexts) {
      list.append({QString::fromUtf8(row.text), QString::fromLatin1(row.code)});
    }
    return list;
  }();
  return texts;
}

QString normalizeDosageFormKey(const QString &text) {
  // The "+" makes a whole run one match, so three spaces between "XR" and "Tablet" shrink to one
  // instead of being replaced one by one.
  static const QRegularExpression whiteRuns(QLatin1String(kUnicodeWhiteSpaceClass) + QStringLiteral("+"));
  // The ends are trimmed separately, as the replacement below would shrink a leading run to one
  // space but not remove it.
  QString key = trimText(text);
  key.replace(whiteRuns, QStringLiteral(" "));
  // QString::toLower does not depend on the system locale, so a key is the same on every machine:
  // "XR Tablet" becomes "xr tablet".
  return key.toLower();
}

// Only wordings from the catalogue table resolve, with no partial match: "Chewable Tablet" gives
// "tablet_chewable", but "Chewable Tablets" gives nullopt.
std::optional<QString> dosageFormCode(const QString &text) {
  // A short cut past normalization. Text made of spaces only goes on to the lookup and finds
  // nothing either, as no row is blank.
  if (text.isEmpty()) return std::nullopt;
  const auto &lookup = dosage_forms_detail::lookupByNormalizedText();
  auto found = lookup.constFind(normalizeDosageFormKey(text));
  if (found == lookup.constEnd()) return std::nullopt;
  return *found;
}

// Chains the two lookups: "Combipack" gives "co_packaged_kit", which gives the form with group
// "other" and route "oral". A failure of either step looks the same to the caller.
std::optional<CanonicalDosageForm> canonicalDosageForm(const QString &text) {
  std::optional<QString> code = dosageFormCode(text);
  if (!code) return std::nullopt;
  return canonicalDosageFormByCode(*code);
}

// The text is looked up as catalogue wording, not as a code: "M R Tablet" gives "Modified Release
// Tablet", while the code "tablet_mr" matches no row and comes back as it is. A missing or empty
// text gives a null QString.
QString dosageFormLabel(const std::optional<QString> &text, bool bengali) {
  if (!text || text->isEmpty()) return QString();
  std::optional<CanonicalDosageForm> form = canonicalDosageForm(*text);
  // Returned exactly as passed, with its own case and spacing and whatever the language asked for,
  // so wording outside the table still shows.
  if (!form) return *text;
  return bengali ? form->bengali : form->english;
}

// True for each key in kGroups, offered or not. The comparison is exact, so "Tablet" fails
// although the key "tablet" passes.
bool isDosageFormGroup(const QString &key) {
  return !key.isEmpty() && dosage_forms_detail::findGroupRow(key) != nullptr;
}

}  // namespace tavro
