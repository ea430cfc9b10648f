#pragma once
// One troubleshooting topic: the heading and the rich text of helpindex row Parent::HelpID.

#include <QDialog>

class QLabel;
class QTextBrowser;

namespace shell {

class Parent;

class HelpForm : public QDialog {
    Q_OBJECT
public:
    explicit HelpForm(Parent& parent, QWidget* owner = nullptr);

    QLabel* HeadingLbl = nullptr;
    QTextBrowser* MatterTxt = nullptr;

public slots:
    void Form_Load();

private:
    Parent& m_parent;
};

} // namespace shell
