#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tavro {

namespace tr_detail {

// Deprecated ISO 639 codes and their current ones (the standard replacement table).
QString replaceDeprecatedLanguage(const QString &code) {
  static const QHash<QString, QString> replacements = {
      {QStringLiteral("iw"), QStringLiteral("he")}, {QStringLiteral("in"), QStringLiteral("id")},
      {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
      {QStringLiteral("mo"), QStringLiteral("ro")},
  };
  return replacements.value(code, code);
}

class LocaleWatcher final : public QObject {
 public:
  LocaleWatcher(QWidget *widget, std::function<void()> retranslate)
      : QObject(widget), widget_(widget), retranslate_(std::move(retranslate)) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == widget_ && event->type() == QEvent::LocaleChange) retranslate_();
    return false;
  }

 private:
  QWidget *widget_;
  std::function<void()> retranslate_;
};

}  // namespace tr_detail

QString canonicalLanguageCode(const QString &localeName) {
  // "bn_BD", "bn-BD", "bn-Beng-BD", "en_US.UTF-8": the language is the part before the first separator.
  QString code = localeName;
  const qsizetype cut = code.indexOf(QRegularExpression(QStringLiteral("[-_.@]")));
  if (cut >= 0) code.truncate(cut);
  return tr_detail::replaceDeprecatedLanguage(code.toLower());
}

QString canonicalLanguageCode(const QLocale &locale) {
  if (locale.language() == QLocale::C) return QStringLiteral("en");
  return canonicalLanguageCode(locale.name());
}

bool isBengali(const QLocale &locale) { return canonicalLanguageCode(locale) == QLatin1String("bn"); }

bool isBengaliContext(const QWidget *context) { return isBengali(context ? context->locale() : QLocale()); }

AppLanguage languageOf(const QLocale &locale) { return isBengali(locale) ? AppLanguage::bn : AppLanguage::en; }

QLocale localeOf(AppLanguage language) {
  return language == AppLanguage::bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh)
                                     : QLocale(QLocale::English, QLocale::UnitedStates);
}

QString trEnBn(const QWidget *context, const QString &en, const QString &bn) {
  return isBengaliContext(context) ? bn : en;
}

QString trEnBn(bool bengali, const QString &en, const QString &bn) { return bengali ? bn : en; }

void setAppLocale(const QLocale &locale) {
  QLocale::setDefault(locale);
  if (!qApp) return;
  const auto windows = QApplication::topLevelWidgets();
  for (QWidget *w : windows) w->setLocale(locale);
}

void watchLocale(QWidget *widget, std::function<void()> retranslate) {
  if (!widget || !retranslate) return;
  new tr_detail::LocaleWatcher(widget, std::move(retranslate));
}

}  // namespace tavro
