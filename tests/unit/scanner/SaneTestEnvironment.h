#pragma once

#include "platform/bytes/Bytes.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <dlfcn.h>
#include <initializer_list>

namespace dtk::testing {

// A private SANE configuration for one test process: only the listed backends load, and the
// network is never probed. libsane reads SANE_CONFIG_DIR once per process, at the first
// sane_init, so this must be set up before any scanner unit starts.
class SaneTestEnvironment {
  public:
    explicit SaneTestEnvironment(std::initializer_list<const char*> backends) {
        QByteArray list;
        for (const char* b : backends) {
            list += QByteArray(b) + '\n';
        }
        QFile dll(dir_.filePath(QStringLiteral("dll.conf")));
        ok_ = dir_.isValid() && dll.open(QIODevice::WriteOnly) && dll.write(list) == list.size();
        dll.close();
        // Without Debian's test.conf the test backend delivers 1 x 1 pages.
        QFile::copy(QStringLiteral("/etc/sane.d/test.conf"), dir_.filePath("test.conf"));
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir_.path()));
#ifdef DTK_SANE_BACKEND_DIR
        // Kept mapped after sane_exit so that leak reports can name it.
        dlopen(DTK_SANE_BACKEND_DIR "/libsane-test.so.1", RTLD_NOW | RTLD_NODELETE);
#endif
    }

    bool isValid() const {
        return ok_;
    }
    QString path(const QString& name) const {
        return dir_.filePath(name);
    }

  private:
    QTemporaryDir dir_;
    bool ok_ = false;
};

// Writes a binary PNM (P4 when depth is 1, else P5 for one channel, P6 for three) whose
// pixel rows are exactly `pixels`.
inline bool writePnm(const QString& path, int width, int height, int channels, int depth,
                     const Bytes& pixels) {
    QByteArray head = depth == 1 ? "P4\n" : channels == 1 ? "P5\n" : "P6\n";
    head += QByteArray::number(width) + ' ' + QByteArray::number(height) + '\n';
    if (depth != 1) {
        head += "255\n";
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        return false;
    }
    return f.write(head) == head.size() &&
           f.write(reinterpret_cast<const char*>(pixels.data()),
                   static_cast<qint64>(pixels.size())) == static_cast<qint64>(pixels.size());
}

} // namespace dtk::testing
