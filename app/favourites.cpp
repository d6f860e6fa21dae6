// SPDX-License-Identifier: GPL-3.0-or-later
#include "favourites.h"

#include "filestore.h"

namespace zemba {

FavouritesRead readFavourites(const QString& path) {
    FavouritesRead read;
    if (path.isEmpty()) return read;
    read.stamp = fileStamp(path);
    FileBytes file = readRegularFileBytes(path, kPhrasesReadLimit);
    read.status = file.status;
    if (file.status == ReadStatus::Read) read.phrases = takePhraseRun(std::move(file.content));
    return read;
}

PhraseRun FavouritesFile::load(QString& warning) {
    return load(readFavourites(path_), warning);
}

PhraseRun FavouritesFile::load(FavouritesRead&& read, QString& warning) {
    warning.clear();
    if (path_.isEmpty()) return {};
    stamp_ = read.stamp;
    if (read.status == ReadStatus::Missing) return {};
    if (read.status != ReadStatus::Read) {
        kept_ = QStringLiteral("it could not be read at start-up");
        throw FileError(QStringLiteral("Cannot open file ") + shownPath(path_) +
                        whyNotRead(read.status, kPhrasesReadLimit));
    }
    PhraseRun phrases = std::move(read.phrases);
    base_.reset();
    // Lines ended by LF or CR alone grow by a byte each when the list writes them: a file
    // that would then pass the limit is shown, and kept as it is.
    if (phrases.fileSize() > kPhraseFileLimit) {
        kept_ = QStringLiteral("written with CR LF line ends it would be larger than %1 MB")
                    .arg(kPhraseFileLimit >> 20);
        warning = QStringLiteral("The favourites file ") + shownPath(path_) +
                  QStringLiteral(" would be larger than %1 MB once saved with CR LF line ends. "
                                 "The list shows its phrases, and the file is kept as it is.")
                      .arg(kPhraseFileLimit >> 20);
    } else if (phrases.leftOut > 0) {
        // A phrase that long is refused when it is added; the file keeps it.
        kept_ = QStringLiteral("it holds lines longer than the list takes");
        // One pass of arg() each: a path may hold "%1" itself.
        const QString n = QString::number(phrases.leftOut),
                      first = QString::number(phrases.firstLeftOut);
        const QString which = phrases.leftOut == 1
                                  ? QStringLiteral("line %1 of %2 is").arg(first, shownPath(path_))
                                  : QStringLiteral("%1 lines of %2, the first being line %3, are")
                                        .arg(n, shownPath(path_), first);
        warning = QStringLiteral("Unable to insert a line: %1 longer than %2 bytes. The list "
                                 "leaves %3 out, and the file is kept as it is.")
                      .arg(which, QString::number(kPhraseLimit),
                           phrases.leftOut == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    }
    return phrases;
}

void FavouritesFile::mergeWithFile(PhraseRun& list) {
    const FileStamp now = fileStamp(path_);
    if (now == stamp_ || !now.exists) return;
    FileBytes file = readRegularFileBytes(path_, kPhrasesReadLimit);
    if (file.status == ReadStatus::Missing) return;
    const auto refuse = [this](const QString& why) {
        throw FileError(QStringLiteral("Cannot create file ") + shownPath(path_) + why +
                        QStringLiteral("; it was changed since this Zemba read it, and is kept "
                                       "as it is"));
    };
    if (file.status != ReadStatus::Read) refuse(whyNotRead(file.status, kPhrasesReadLimit));
    PhraseRun theirs = takePhraseRun(std::move(file.content));
    if (theirs.leftOut > 0) refuse(QStringLiteral(": it holds lines longer than the list takes"));
    PhraseRun merged = mergePhrases(base_ ? *base_ : list, list, theirs);
    if (merged.fileSize() > kPhraseFileLimit)
        refuse(QStringLiteral(": with the phrases added here it would be larger than %1 MB")
                   .arg(kPhraseFileLimit >> 20));
    // The list holds what the file holds now, and this Zemba's changes since: the file is
    // what the next merge starts from, even if the write below fails.
    list = std::move(merged);
    base_ = std::move(theirs);
    stamp_ = now;
}

void FavouritesFile::save(PhraseRun& list) {
    if (path_.isEmpty()) return; // nowhere to save, as said at start-up
    if (!kept_.isEmpty())
        throw FileError(QStringLiteral("Cannot create file ") + shownPath(path_) +
                        QStringLiteral(": ") + kept_ + QStringLiteral(", so it is kept as it is"));
    const SaveLock lock(path_, "Cannot create file %1");
    mergeWithFile(list);
    const QByteArray written = QByteArray::fromStdString(writePhrases(list));
    if (written.size() > kPhrasesReadLimit)
        throw FileError(QStringLiteral("Cannot create file ") + shownPath(path_) +
                        wouldPassReadLimit(kPhrasesReadLimit));
    saveFile(path_, written, {"Cannot create file %1", "Stream write error"});
    base_.reset(); // the file holds the list
    stamp_ = fileStamp(path_);
}

void FavouritesFile::listChanging(const PhraseRun& list) {
    if (!base_) base_ = list;
}

} // namespace zemba
