#pragma once
// The printed balance lists AccBalRptCus, AccBalRptSup and AccBalRptCash: one arrangement,
// three titles and name headings; the opening and closing totals are the form's texts.

#include "platform/report/HandOver.h"
#include "platform/report/Layout.h"

#include <QDate>
#include <QString>

namespace reports {

enum class BalanceListKind;

report::Layout balanceListLayout(BalanceListKind kind);

report::HeaderCaptions balanceListCaptions(const QString& bizName, const QString& userName,
                                           const QString& currencySymbol, const QDate& from, const QDate& to,
                                           const QString& openBalance, const QString& closeBalance);

} // namespace reports
