#include "accounts/AccListPrint.h"

#include "accounts/AccListLayout.h"
#include "accounts/ChartQueries.h"
#include "platform/report/HandOver.h"
#include "platform/report/ShapeSource.h"
#include "shell/Parent.h"

namespace accounts {

namespace {

// The chart's data between its print query and the end of its preview. The main window's
// CARst holds flat rows only; the chart's three levels live here for the same span.
report::DataMember& chartData()
{
    static report::DataMember member;
    return member;
}

} // namespace

bool chartDataOpen()
{
    return chartData().isOpen();
}

void printChart(shell::Parent& parent, int chartIndex, qint64 typeId, qint64 level2Id)
{
    report::HeaderCaptions captions;
    captions.bizName = parent.BizName;
    captions.userName = parent.UName;
    report::printReport(
        chartData(),
        [&] {
            return report::ShapeSource::of(
                db::Shape::open(parent.KLVXconn, chartShapeQuery(chartIndex, typeId, level2Id)));
        },
        accListLayout(), captions, report::Release::CloseMember, &parent);
}

} // namespace accounts
