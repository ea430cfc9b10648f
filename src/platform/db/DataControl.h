#pragma once
// A recordset with widgets bound to its columns: moving shows the new current row in the
// widgets, update() writes the widgets back into the row (and, in immediate mode, into the
// database). Forms move through the control, not through its recordset, so that the widgets
// follow; after moving the recordset directly, call refresh().

#include "platform/db/Recordset.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace db {

class DataControl : public QObject {
    Q_OBJECT
public:
    // How the text of a line edit or label stands for the column's value.
    enum class Format {
        Text,   // the text as it is
        Number, // a number; an empty box is null
        Money,  // an amount with `decimals` places (column holds ten-thousandths); empty is null
    };
    // Which side of a combo box holds the column's value.
    enum class ComboValue { ItemData, Text };

    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;

    // Takes the recordset over and shows its current row.
    void setRecordset(Recordset recordset);
    Recordset& recordset() { return m_recordset; }
    const Recordset& recordset() const { return m_recordset; }

    void bind(QLineEdit* edit, const QString& column, Format format = Format::Text, int decimals = 2);
    void bind(QLabel* label, const QString& column, Format format = Format::Text, int decimals = 2);
    void bind(QComboBox* combo, const QString& column, ComboValue value = ComboValue::ItemData);
    void bind(QCheckBox* box, const QString& column);
    // A null date shows as the edit's minimum date, and the minimum date is written as null.
    void bind(QDateEdit* edit, const QString& column);
    void bind(QSpinBox* box, const QString& column);
    void bind(QDoubleSpinBox* box, const QString& column);
    void unbind(QWidget* widget);

    // Moves as the recordset's functions of the same name, then shows the row.
    bool first();
    bool last();
    bool next();
    bool previous();
    bool seek(int position);
    bool moveTo(const Bookmark& bookmark);
    bool find(QAnyStringView column, const QVariant& value,
              Recordset::FindFrom from = Recordset::FindFrom::First);
    void requery();
    void requery(const QString& sql, const Params& params = {});

    // Shows the current row in every bound widget; with no current row they are emptied.
    void refresh();
    // Writes every bound widget except labels into the current row, then runs the
    // recordset's update(). A box that cannot be read (an amount that is not a number)
    // throws db::Error before anything is changed.
    void update();

signals:
    void currentRowChanged();

private:
    enum class Kind { LineEdit, Label, Combo, Check, Date, Spin, DoubleSpin };
    struct Binding {
        QPointer<QWidget> widget;
        Kind kind;
        QString column;
        Format format = Format::Text;
        int decimals = 2;
        ComboValue comboValue = ComboValue::ItemData;
    };

    void add(Binding binding);
    void show(const Binding& binding) const;
    void clear(const Binding& binding) const;
    QVariant read(const Binding& binding) const;
    bool moved(bool onRow);

    Recordset m_recordset;
    std::vector<Binding> m_bindings;
};

} // namespace db
