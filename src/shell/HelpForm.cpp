/*
 * Shows one help topic in a dialog, read once while the window is being built. The topic number
 * comes from the parent's HelpID, so that must be set before the form is created.
 */
#include "shell/HelpForm.h"

#include "platform/ui/FormWidgets.h"
#include "platform/ui/TabOrder.h"
#include "shell/AdminRules.h"
#include "shell/Parent.h"

#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace shell {

HelpForm::HelpForm(Parent& parent, QWidget* owner)
    : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Troubleshooting"));

    HeadingLbl = ui::headingLabel(QString(), this, 1.3);
    HeadingLbl->setObjectName(QStringLiteral("HeadingLbl"));
    HeadingLbl->setWordWrap(true);

    MatterTxt = new QTextBrowser(this);
    MatterTxt->setObjectName(QStringLiteral("MatterTxt"));
    // A clicked link does not make the browser load another page in place of the topic.
    MatterTxt->setOpenLinks(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HeadingLbl);
    layout->addWidget(MatterTxt, 1);
    resize(520, 360);

    // Fills the two widgets, so it must follow their creation.
    Form_Load();
    ui::tabOrderFromScreen(this);
}

void HelpForm::Form_Load()
{
    const HelpTopic topic = readHelpTopic(m_parent.KLVXconn, m_parent.HelpID);
    HeadingLbl->setText(topic.heading);
    MatterTxt->setHtml(topic.matter);
}

} // namespace shell
