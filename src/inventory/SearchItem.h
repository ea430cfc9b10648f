#pragma once
// The dashboard's item search "Search Item": the items whose code, name, category,
// sub-category or brand name contain the dashboard's search text, with their selling price and
// their stock balance of the current year. Read-only; built once when it opens.

#include "platform/db/Recordset.h"

#include <QDialog>

class QTableWidget;

namespace shell {
class Parent;
}

namespace inventory {

class SearchItem : public QDialog {
    Q_OBJECT
public:
    explicit SearchItem(shell::Parent& parent, QWidget* owner = nullptr);
    ~SearchItem() override;

    db::Recordset InvRst;
    QTableWidget* ItemGrid = nullptr;

    // The text searched for (the dashboard's search box when the form loaded).
    QString searchText() const { return m_text; }

private:
    void Form_Load();

    shell::Parent& m_parent;
    QString m_text;
};

} // namespace inventory
