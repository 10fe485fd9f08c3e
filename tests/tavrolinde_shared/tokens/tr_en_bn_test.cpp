/*
 * Exercises the choice between English and Bengali text, from a widget's own locale up to an
 * application-wide change that reaches existing labels. The early tests set the locale on a single
 * widget or pass a flag, so they leave the application locale alone. The one that calls
 * setAppLocale guards it with TextsLocaleRestore. The last sends key and input method events to a
 * field to see that Bengali text survives entry.
 */
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro {
namespace {

// Puts QLocale's default back after a test that changes the application locale.
class TextsLocaleRestore {
 public:
  ~TextsLocaleRestore() { setAppLocale(saved_); }

 private:
  // A default-constructed QLocale copies the default in force at that moment, so the guard must be
  // created before the first setAppLocale call.
  QLocale saved_;
};

TEST(TextsTrEnBn, PicksByTheLanguageOfTheLocaleInForce) {
  struct Case {
    QLocale locale;
    bool bengali;
  };
  // Language alone decides: the territory makes no difference, and French or the C locale falls to
  // the English text.
  const Case cases[] = {
      {QLocale(QLocale::Bengali, QLocale::Bangladesh), true},
      {QLocale(QLocale::Bengali, QLocale::India), true},
      {QLocale(QLocale::Bengali), true},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), false},
      {QLocale(QLocale::English), false},
      {QLocale(QLocale::French, QLocale::France), false},
      {QLocale::c(), false},
  };
  for (const Case &c : cases) {
    QWidget w;
    w.setLocale(c.locale);
    EXPECT_EQ(trEnBn(&w, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ")),
              c.bengali ? QStringLiteral("সংরক্ষণ") : QStringLiteral("Save"))
        << c.locale.name().toStdString();
    EXPECT_EQ(isBengali(c.locale), c.bengali);
  }
}

TEST(TextsTrEnBn, ReturnsTheChosenTextUnchangedEvenWhenEmpty) {
  QWidget w;
  w.setLocale(QLocale(QLocale::Bengali));
  // An empty translation does not fall back to the other language: Bengali with no Bengali text
  // gives an empty string, not "Save".
  EXPECT_EQ(trEnBn(&w, QStringLiteral("Save"), QString()), QString());
  w.setLocale(QLocale(QLocale::English));
  EXPECT_EQ(trEnBn(&w, QString(), QStringLiteral("সংরক্ষণ")), QString());
  EXPECT_EQ(trEnBn(true, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("b"));
  EXPECT_EQ(trEnBn(false, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a"));
}

TEST(TextsTrEnBn, LanguageCodesAreCanonicalisedBeforeTheTest) {
  struct Case {
    const char *name;
    const char *code;
  };
  // Script, territory and encoding are dropped, case is lowered, and the old codes iw, in and ji
  // become he, id and yi.
  for (const Case c : {Case{"bn_BD", "bn"}, Case{"bn-Beng-BD", "bn"}, Case{"BN", "bn"}, Case{"iw_IL", "he"},
                       Case{"in", "id"}, Case{"ji", "yi"}, Case{"en_US.UTF-8", "en"}, Case{"", ""}}) {
    EXPECT_EQ(canonicalLanguageCode(QString::fromLatin1(c.name)), QString::fromLatin1(c.code)) << c.name;
  }
}

TEST(TextsTrEnBn, AChildFollowsItsWindowAndRetranslatesWhenTheAppLocaleChanges) {
  // Declared first and so destroyed last, after the window and its label are gone.
  TextsLocaleRestore restore;
  setAppLocale(QLocale(QLocale::English));
  QWidget window;
  auto *label = new QLabel(&window);
  auto retranslate = [label] { label->setText(trEnBn(label, QStringLiteral("Search"), QStringLiteral("খুঁজুন"))); };
  retranslate();
  watchLocale(label, retranslate);
  EXPECT_EQ(label->text(), QStringLiteral("Search"));

  setAppLocale(QLocale(QLocale::Bengali, QLocale::Bangladesh));
  // Nothing here calls retranslate or runs an event loop, so the change must have reached the
  // label inside setAppLocale.
  EXPECT_EQ(label->text(), QStringLiteral("খুঁজুন"));
  // A widget made afterwards starts in the new language.
  QLabel later;
  EXPECT_TRUE(isBengaliContext(&later));

  setAppLocale(QLocale(QLocale::English));
  EXPECT_EQ(label->text(), QStringLiteral("Search"));
}

TEST(TextsTrEnBn, BengaliTypedIntoAFieldArrivesIntact) {
  QLineEdit field;
  field.setObjectName(QStringLiteral("texts-bengali-field"));
  field.show();
  field.setFocus();
  const QString word = QStringLiteral("নাপা ৫০০");  // vowel signs and Bengali digits
  // Sends one click per QChar, 8 for this word, so a vowel sign arrives apart from its consonant.
  // The text carries the input, as the key code is unknown.
  for (const QChar c : word) QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QString(c), Qt::NoModifier);
  EXPECT_EQ(field.text(), word);

  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral(" ট্যাবলেট"));  // a conjunct with the virama
  QApplication::sendEvent(&field, &commit);
  EXPECT_EQ(field.text(), word + QStringLiteral(" ট্যাবলেট"));
}

}  // namespace
}  // namespace tavro
