// Reading and saving whole files. A save writes a new file beside the old one and then moves
// it into place, so a failed save (a full disk, a crash) leaves the old file whole.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

namespace zemba {

// A file that cannot be read or written; the message is meant for the user.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& message)
        : std::runtime_error(message.toUtf8().toStdString()) {}
};

// The content of the plain file at `path`, or nothing when there is none (a folder of that
// name does not count). A file that is there but cannot be read throws
// FileError(`cannotOpen` with the path).
std::optional<QByteArray> readFileIfPresent(const QString& path, const char* cannotOpen);

struct SaveMessages {
    const char* cannotCreate; // the file cannot be created or replaced ("%1" is the path)
    const char* writeFailed;  // writing it failed part-way
};

// Saves `content` as the file at `path`, creating its folder when missing. Throws FileError.
void saveFile(const QString& path, const QByteArray& content, const SaveMessages& messages);

} // namespace zemba
