#include "platform/ui/FormWidgets.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

QPushButton* formButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* textBox(const QString& name, int maxLength, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

void maskInput(QLineEdit* box, QChar mask)
{
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: %1;").arg(mask.unicode()));
}

namespace {

// Keeps a number box's text whole: a smaller font where the designed one is too wide.
class NumberFit : public QObject {
public:
    explicit NumberFit(QLineEdit* box) : QObject(box), m_box(box), m_font(box->font())
    {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &NumberFit::fit);
    }

    void fit()
    {
        const int frame = m_box->hasFrame() ? m_box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_box) : 0;
        const QMargins margins = m_box->textMargins();
        // The box keeps 2 px on each side inside its frame.
        const int room = m_box->width() - 2 * frame - 4 - margins.left() - margins.right();
        QFont f = m_font;
        const bool points = f.pointSizeF() > 0;
        qreal size = points ? f.pointSizeF() : f.pixelSize();
        const qreal smallest = points ? 6 : 8;
        while (QFontMetrics(f).horizontalAdvance(m_box->text()) > room && size > smallest) {
            size = std::max(smallest, size - 0.5);
            if (points)
                f.setPointSizeF(size);
            else
                f.setPixelSize(int(size));
        }
        if (f != m_box->font())
            m_box->setFont(f);
        m_box->setCursorPosition(0);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box && event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    QLineEdit* m_box;
    QFont m_font;
};

} // namespace

void showNumbersWhole(QLineEdit* box)
{
    new NumberFit(box);
}

QLineEdit* totalBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    showNumbersWhole(box);
    return box;
}

QLabel* headingLabel(const QString& text, QWidget* parent, qreal scale)
{
    auto* heading = new QLabel(text, parent);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * scale);
    heading->setFont(f);
    return heading;
}

QLabel* centredHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    heading->setFont(f);
    heading->setAlignment(Qt::AlignCenter);
    return heading;
}

} // namespace ui
