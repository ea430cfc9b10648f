#pragma once
// The product's about picture, nothing else.

#include <QDialog>

class QLabel;

namespace shell {

class Parent;

class About : public QDialog {
    Q_OBJECT
public:
    explicit About(Parent& parent, QWidget* owner = nullptr);

    QLabel* Picture1 = nullptr; // the 700 by 500 about picture
};

} // namespace shell
