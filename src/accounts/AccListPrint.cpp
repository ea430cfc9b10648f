/*
 * Gives the report printer the layout, the captions from the main window and a function that opens
 * the chart's data, so that the query is left for printReport to run and is not opened here
 * beforehand.
 */
#include "accounts/AccListPrint.h"

#include "accounts/AccListLayout.h"
#include "accounts/ChartQueries.h"
#include "platform/report/HandOver.h"
#include "platform/report/ShapeSource.h"
#include "shell/Parent.h"

namespace accounts {


void printChart(shell::Parent& parent, int chartIndex, qint64 typeId, qint64 level2Id)
{
    report::HeaderCaptions captions;
    captions.bizName = parent.BizName;
    captions.userName = parent.UName;
    report::printReport(
        parent.CARst,
        [&] {
            return report::ShapeSource::of(
                db::Shape::open(parent.KLVXconn, chartShapeQuery(chartIndex, typeId, level2Id)));
        },
        accListLayout(), captions, report::Release::CloseMember, &parent);
}

} // namespace accounts
