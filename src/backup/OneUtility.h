#pragma once
// One Back-Up Utility per program folder. The program starts the utility by file name each
// time the user asks for a back-up; a second start finds the first one open, asks it to come
// to the front and ends, so that two windows never work on one database.

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

namespace backup {

class OneUtility : public QObject {
    Q_OBJECT
public:
    // For the utility working on the database under `programFolder`.
    explicit OneUtility(const QString& programFolder, QObject* parent = nullptr);

    // True when a utility for the same folder is already open: it was asked to come to the
    // front, and this one should end.
    bool handedToOpenOne();

    // Takes the calls of later starts; each brings `window` to the front. False when the
    // call point cannot be made (the utility then runs without it).
    bool serve(QWidget* window);

signals:
    void broughtToFront();

private:
    QString m_name;
    QLocalServer* m_server = nullptr;
};

} // namespace backup
