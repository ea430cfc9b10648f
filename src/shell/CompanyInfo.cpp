/*
 * Builds and runs the dialog in which the company row and the logo file are edited. The nine
 * boxes, their labels and CompanyDetails share one index order, and both loading and saving copy
 * text by that index. showDetails fills the boxes and tells m_shown which row and version they
 * came from; a save then goes through m_shown, so that it can be refused. The logo takes a
 * separate path: its two buttons change the picture file at once, without waiting for Save, and
 * showLogo then reads the folder again.
 */
#include "shell/CompanyInfo.h"

#include "platform/db/Connection.h"
#include "platform/files/PictureFiles.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/InputIdioms.h"
#include "platform/ui/Service.h"
#include "platform/ui/ShownRecord.h"
#include "platform/ui/TabOrder.h"
#include "shell/AdminRules.h"
#include "shell/Parent.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace shell {

namespace {
// 3060 by 1500 twips at 15 twips a pixel.
constexpr int LogoWidth = 204;
constexpr int LogoHeight = 100;
} // namespace

CompanyInfo::CompanyInfo(Parent& parent, QWidget* owner)
    : QDialog(owner), m_parent(parent)
{
    setObjectName(QStringLiteral("CompanyInfo"));
    setWindowTitle(QStringLiteral("Company Setup"));

    QLabel* heading = ui::headingLabel(QStringLiteral("COMPANY SETUP"), this, 1.4);

    // The position in this list is the index in Info, so the order must follow CompanyDetails:
    // showDetails and SaveBttn_Click pair boxes and values by number alone. The loops run to
    // Info.size(), so a list shorter than the nine boxes would be read past its end.
    static const char* const labels[] = {
        "Business Name", "Address", "Phone(s)", "Fax", "E-Mail", "Website", "N.T.N.", "Currency Name",
        "Currency Symbol",
    };
    auto* fields = new QGridLayout;
    for (int i = 0; i < int(Info.size()); ++i) {
        QLineEdit* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Info%1").arg(i));
        box->setMaxLength(i == CompanyAddress ? 150 : 100);
        Info[std::size_t(i)] = box;
        fields->addWidget(new QLabel(QLatin1String(labels[i]), this), i, 0);
        fields->addWidget(box, i, 1);
        ui::selectAllOnFocus(box);
    }
    fields->setColumnStretch(1, 1);
    Info[0]->setMinimumWidth(300);

    // Both labels get the same fixed size because showLogo shows one and hides the other; the
    // group box then keeps its height whichever is visible.
    LogoImg = new QLabel(this);
    LogoImg->setObjectName(QStringLiteral("LogoImg"));
    LogoImg->setFixedSize(LogoWidth, LogoHeight);
    LogoImg->setAlignment(Qt::AlignCenter);
    LogoImg->setFrameShape(QFrame::Box);
    Lbl = new QLabel(QStringLiteral("No Logo"), this);
    Lbl->setObjectName(QStringLiteral("Lbl"));
    Lbl->setFixedSize(LogoWidth, LogoHeight);
    Lbl->setAlignment(Qt::AlignCenter);
    Lbl->setFrameShape(QFrame::Box);
    NewBttn = new QPushButton(QStringLiteral("Set New Logo"), this);
    NoLogoBttn = new QPushButton(QStringLiteral("Remove Logo"), this);
    SaveBttn = new QPushButton(QStringLiteral("Save"), this);
    CancelBttn = new QPushButton(QStringLiteral("Cancel"), this);
    // Enter in a box saves; Enter on a focused button presses that button.
    for (QPushButton* b : {NewBttn, NoLogoBttn, SaveBttn, CancelBttn})
        b->setAutoDefault(true);
    SaveBttn->setDefault(true);

    auto* logoBox = new QGroupBox(QStringLiteral("Company Logo"), this);
    auto* logoLayout = new QVBoxLayout(logoBox);
    logoLayout->addWidget(LogoImg, 0, Qt::AlignHCenter);
    logoLayout->addWidget(Lbl, 0, Qt::AlignHCenter);
    auto* note = new QLabel(QStringLiteral("Note: Only .jpeg or .gif files can be set as logo."), logoBox);
    note->setWordWrap(true);
    logoLayout->addWidget(note);
    logoLayout->addWidget(NewBttn);
    logoLayout->addWidget(NoLogoBttn);
    logoLayout->addStretch(1);

    auto* middle = new QHBoxLayout;
    middle->addLayout(fields, 1);
    middle->addWidget(logoBox);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SaveBttn);
    buttons->addWidget(CancelBttn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    // Created after the boxes, which are watched just below, and before Form_Load, because
    // showDetails reports to m_shown. The callback lets the record have the row read and shown
    // again.
    m_shown = new ui::ShownRecord(this, parent.KLVXconn, QStringLiteral("businessinfo"), QStringLiteral("ID"),
                                  [this] { return showDetails(); });
    for (int i = 0; i < int(Info.size()); ++i)
        m_shown->watch(Info[std::size_t(i)], QLatin1String(labels[i]));

    connect(SaveBttn, &QPushButton::clicked, this, &CompanyInfo::SaveBttn_Click);
    connect(CancelBttn, &QPushButton::clicked, this, &CompanyInfo::CancelBttn_Click);
    connect(NoLogoBttn, &QPushButton::clicked, this, &CompanyInfo::NoLogoBttn_Click);
    connect(NewBttn, &QPushButton::clicked, this, &CompanyInfo::NewBttn_Click);

    Form_Load();
    ui::tabOrderFromScreen(this);
}

void CompanyInfo::Form_Load()
{
    // Without a screen this is null, and the window is left where it would appear by default.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft());
    showDetails();
    showLogo();
}

std::optional<qint64> CompanyInfo::showDetails()
{
    CompanyRowVersion read;
    read.id = -1;
    const CompanyDetails details = readCompanyDetails(m_parent.KLVXconn, &read);
    for (std::size_t i = 0; i < Info.size(); ++i)
        Info[i]->setText(details[i]);
    // An id still below 0 after the read means there is no company row. m_shown is then told that
    // nothing is shown, instead of being given a version to compare.
    if (read.id < 0) {
        m_shown->none();
        return std::nullopt;
    }
    m_shown->shown(read.id, read.version);
    return read.version;
}

void CompanyInfo::showLogo()
{
    const QString path = logoPath(QDir::currentPath());
    QPixmap logo;
    // A file that exists but cannot be loaded as a picture counts as no logo, just as a missing
    // one does.
    if (QFile::exists(path) && logo.load(path)) {
        // The picture is fitted within 204 by 100 without distortion: one of 408 by 100 is halved
        // to 204 by 50, and a smaller one is enlarged.
        LogoImg->setPixmap(logo.scaled(LogoImg->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        LogoImg->setVisible(true);
        Lbl->setVisible(false);
    } else {
        LogoImg->clear();
        LogoImg->setVisible(false);
        Lbl->setVisible(true);
    }
}

// Closes the dialog only when the details were stored. A refused write or a database error returns
// early and leaves it open.
void CompanyInfo::SaveBttn_Click()
{
    CompanyDetails details;
    for (std::size_t i = 0; i < Info.size(); ++i)
        details[i] = Info[i]->text();
    try {
        // Refused, writing nothing, when the details were saved elsewhere since they were shown.
        if (!m_shown->write(ui::ShownRecord::Action::Save, [&] {
                saveCompanyDetails(m_parent.KLVXconn, details);
                return QVariant();
            }))
            return;
    } catch (const db::Error& e) {
        ui::messageBox(db::failureText(QStringLiteral("The company details could not be saved."), e),
                       QStringLiteral("Cannot Save"), ui::Icon::Warning);
        return;
    }
    // Reached only after a successful write, so a failed save puts no unsaved details into the
    // letterhead of the running program.
    applyLetterhead(m_parent, details);
    accept();
}

void CompanyInfo::CancelBttn_Click()
{
    reject();
}

void CompanyInfo::NoLogoBttn_Click()
{
    const QString why = removeLogo(QDir::currentPath());
    if (!why.isEmpty())
        ui::messageBox(why, files::cannotRemovePictureTitle(), ui::Icon::Warning);
    // The window shows what the folder holds, whatever happened.
    showLogo();
}

void CompanyInfo::NewBttn_Click()
{
    // Taken before the dialog opens, because a file dialog can change the current folder of the
    // process while the user browses.
    const QString programFolder = QDir::currentPath();
    const QString chosen = ui::service().openFileName(this, QStringLiteral("Select Logo (.jpg Pictures Only)"),
                                                      QDir::rootPath(),
                                                      QStringLiteral("Pictures (*.jpg *.gif)"));
    if (chosen.isEmpty())
        return;
    // A failed copy keeps the earlier logo; the window then shows whatever the folder holds.
    const QString why = replaceLogo(programFolder, chosen);
    // showLogo builds its path from the current folder, so the remembered one is put back before
    // it runs.
    QDir::setCurrent(programFolder);
    if (!why.isEmpty())
        ui::messageBox(why, files::cannotSetPictureTitle(), ui::Icon::Warning);
    showLogo();
}

} // namespace shell
