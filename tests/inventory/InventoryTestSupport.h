#pragma once
// Small helpers of the catalogue tests: a working directory for picture files, files written
// and read back.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

namespace inventory {

// Makes `path` the working directory (where "Pics" lives) until the end of the scope.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const QString& path) : m_previous(QDir::currentPath()) { QDir::setCurrent(path); }
    ~ScopedCurrentDir() { QDir::setCurrent(m_previous); }
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

private:
    QString m_previous;
};

inline QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes of a small real JPEG picture; each `shade` gives other bytes.
inline QByteArray pictureBytes(int shade = 0)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(QColor(shade, 120, 60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace inventory
