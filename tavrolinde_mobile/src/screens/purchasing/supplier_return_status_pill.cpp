/*
 * Turns a return's status code into the label, tooltip and colours of a small capsule, and fills
 * the capsule from them. One function holds the mapping; the widget's constructor calls it once
 * and copies the result into the pill's look, text and tooltip. Nothing is worked out again
 * afterwards, so a changed status or language needs a new pill.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_status_pill_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

#include <QTextDocument>

namespace tavro {

SupplierReturnStatusLook supplierReturnStatusLook(const QString &status, bool bn) {
  // Starts from the struct's muted colours, so the draft branch and the fallback set texts only.
  SupplierReturnStatusLook look;
  if (status == QLatin1String("draft")) {
    look.label = trEnBn(bn, QStringLiteral("Draft"), QStringLiteral("খসড়া"));
    look.tooltip = trEnBn(bn, QStringLiteral("Draft — editable; nothing has moved yet"), QStringLiteral("খসড়া — সম্পাদনাযোগ্য; স্টক এখনো সরেনি"));
  } else if (status == QLatin1String("finalized")) {
    look.label = trEnBn(bn, QStringLiteral("Finalized"), QStringLiteral("চূড়ান্ত"));
    look.tooltip = trEnBn(bn, QStringLiteral("Finalized — stock removed, awaiting supplier credit; can reopen or record credit"),
                          QStringLiteral("চূড়ান্ত — স্টক বাদ গেছে, সরবরাহকারীর ক্রেডিটের অপেক্ষায়; পুনরায় খোলা বা ক্রেডিট রেকর্ড করা যায়"));
    look.foreground = ColorToken::info;
    look.background = ColorToken::infoSubtle;
  } else if (status == QLatin1String("credited")) {
    look.label = trEnBn(bn, QStringLiteral("Credited"), QStringLiteral("ক্রেডিটেড"));
    look.tooltip = trEnBn(bn, QStringLiteral("Credited — credit note received; reduces the supplier balance"),
                          QStringLiteral("ক্রেডিটেড — ক্রেডিট নোট পাওয়া গেছে; সরবরাহকারীর পাওনা কমায়"));
    look.foreground = ColorToken::success;
    look.background = ColorToken::successSubtle;
  } else {
    // An unlisted code such as "void" becomes its own label and tooltip in both languages; an
    // empty code leaves both empty.
    look.label = status;
    look.tooltip = status;
  }
  return look;
}

SupplierReturnStatusPill::SupplierReturnStatusPill(const QString &status, bool bn, QWidget *parent) : TokenPill(parent), status_(status) {
  setObjectName(QStringLiteral("supplier-return-status"));
  const SupplierReturnStatusLook look = supplierReturnStatusLook(status, bn);
  Look pill;
  pill.foreground = look.foreground;
  pill.background = look.background;
  setLook(pill);
  setText(look.label);
  // An unknown status from the server is shown as it came, never read as markup.
  setToolTip(Qt::mightBeRichText(look.tooltip) ? QStringLiteral("<p>") + look.tooltip.toHtmlEscaped() + QStringLiteral("</p>") : look.tooltip);
}

}  // namespace tavro
