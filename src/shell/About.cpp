/*
 * Shows one picture in a dialog that has exactly the picture's size.
 */
#include "shell/About.h"

#include "platform/ui/TabOrder.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

static void initShellResources()
{
    // The macro must be used outside any namespace, hence this global function; it makes the image
    // available when the resources are linked from a static library.
    Q_INIT_RESOURCE(shell_images);
}

namespace shell {

About::About(Parent&, QWidget* owner)
    : QDialog(owner)
{
    initShellResources();
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("TARVO Accounting for Voridizozova"));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(QPixmap(QStringLiteral(":/shell/about.png")));
    Picture1->setFixedSize(700, 500);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Picture1);
    // The dialog follows its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ui::tabOrderFromScreen(this);
}

} // namespace shell
