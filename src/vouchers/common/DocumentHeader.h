#pragma once
// What every printed document layout does as it opens: the letterhead and logo, the
// document's fields, the totals, the "CANCELLED" mark, the own-letterhead mode and the
// "Prepared By: " line. Each document kind passes its own sections, controls and values;
// a step whose control a layout lacks is left out by leaving its name empty.

#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vouchers {

// The format of amounts copied into labels: a negative amount as a blank and parentheses.
inline const QString LabelAmountFormat = QStringLiteral("#,##0.00; (#,##0.00)");

// The company logo, looked up by its bare name in the program's working folder.
inline const QString LogoFile = QStringLiteral("mylogo.jpg");

struct DocumentHeaderParams {
    QString headerSection;                    // letterhead and document fields
    QString totalsSection;                    // totals, amount in words, prepared-by line
    QStringList letterhead;                   // company lines, e.g. CoName, CoAdd, CoTel, CoEMail
    QStringList letterheadTexts;              // what they print, in the same order
    QString logo;                             // image control; empty: none
    QString headLine;                         // the rule under the letterhead
    QString widthReference;                   // label spanning the body: without a logo the
                                              // letterhead is centred across its width; empty:
                                              // the letterhead stays as designed
    QVector<report::Caption> fields;          // step 2: texts copied as they stand
    QVector<report::Caption> totals;          // step 3: box texts, formatted when numeric
    QString wordsControl;                     // step 4
    QString words;
    QString cancelControl;                    // step 5
    int cancelValue = 0;                      // 0 hides the mark, 1 shows it, else as designed;
                                              // a hidden mark on a row of its own gives the
                                              // row up (what is under it moves up)
    QVector<report::Caption> totalCaptions;   // step 6
    int layoutCode = 0;                       // step 7
    QList<int> letterheadCodes;               // codes that print the letterhead
    QList<int> ownLetterheadCodes;            // codes printed on the business's own paper
    int ownLetterheadTopMargin = 0;           // twips
    QString printByControl;                   // step 9
    QString userName;
};

// The header boxes the A4 document layouts print, as the entry form shows them.
struct A4HeaderBoxes {
    QString DocNo;
    QDate TrDate;
    QString Terms, PartyNameTxt, PartyAddress, PartyTel;
    QString D1, D1Dt, D2, D2Dt;
};

// The parameters the A4 document layouts share: their sections, letterhead lines (CoName,
// CoAdd, CoTel, CoEMail with `letterheadTexts`), logo, rule, width reference and document
// fields. Totals, words and the rest are the layout's own.
DocumentHeaderParams a4DocumentHeader(const A4HeaderBoxes& boxes, const QStringList& letterheadTexts);

// Runs the steps on `layout` (the binding to the data is the hand-over's). Throws
// std::invalid_argument for a control the layout lacks, as a layout fault.
void DocumentHeaderInit(report::Layout& layout, const DocumentHeaderParams& params);

} // namespace vouchers
