#include "platform/report/HandOver.h"

#include "platform/db/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/Service.h"

#include <QDialog>

#include <exception>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace report {

void initReportHeader(Layout& layout, const HeaderCaptions& c)
{
    if (!c.coNameControl.isEmpty())
        layout.setCaption(c.coNameSection, c.coNameControl, c.bizName);
    for (const Caption& own : c.own)
        layout.setCaption(own.section, own.control, own.text);
    if (!c.printByControl.isEmpty())
        layout.setCaption(c.printBySection, c.printByControl, c.printByPrefix + c.userName);
}

void giveBackMemory()
{
#if defined(__GLIBC__)
    // Only where it is more than a report's next Display or Print takes again: every page given
    // back is faulted in afresh by the next one, which made each Print after the first slower
    // than the first. A long preview's pages and rows are far more.
    constexpr std::size_t Kept = 64 * 1024 * 1024;
    if (mallinfo2().fordblks > Kept)
        malloc_trim(0);
#endif
}

int showPreview(const Layout& layout, const DataSource* data, QWidget* parent)
{
    // Shown as it is laid out, whatever its length; a roll's pages are as long as the longest,
    // known only at the end, so a roll is drawn whole.
    const bool asLaidOut = layout.page.paper != Paper::Roll;
    std::unique_ptr<PreviewDialog> shown;
    if (asLaidOut) {
        try {
            shown = std::make_unique<PreviewDialog>(layout, data, parent);
        } catch (const db::Error& e) { // its first rows could not be read
            ui::messageBox(db::failureText(QStringLiteral("The report could not be read."), e), layout.caption,
                           ui::Icon::Critical);
            return QDialog::Rejected;
        }
    } else {
        Document drawn = render(layout, data);
        drawn.fileName = pdfFileName(layout);
        shown = std::make_unique<PreviewDialog>(std::move(drawn), parent);
    }
    PreviewDialog& preview = *shown;
    const int result = ui::showModal(preview);
    const QStringList undrawn = preview.undrawnCodes();
    if (!undrawn.isEmpty())
        ui::messageBox(QStringLiteral("These codes cannot be printed as bar codes: %1.")
                           .arg(undrawn.join(QStringLiteral(", "))),
                       layout.caption, ui::Icon::Warning);
    return result;
}

int printReport(DataMember& member, const std::function<std::shared_ptr<const DataSource>()>& query,
                Layout layout, const HeaderCaptions& captions, Release release, QWidget* parent)
{
    if (member.isOpen())
        member.close();
    try {
        member.open(query());
    } catch (const std::exception& e) {
        member.close();
        ui::messageBox(db::failureText(QStringLiteral("The report could not be read."), e), layout.caption,
                       ui::Icon::Critical);
        return QDialog::Rejected;
    }

    struct Releaser {
        DataMember& member;
        Release release;
        ~Releaser()
        {
            if (release == Release::CloseMember)
                member.close();
        }
    } releaser{member, release};

    initReportHeader(layout, captions);
    const int result = showPreview(layout, member.data().get(), parent);
    if (release == Release::CloseMember)
        member.close();
    // What the preview and the rows took goes back to the system, not only to the heap.
    giveBackMemory();
    return result;
}

} // namespace report
