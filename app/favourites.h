// SPDX-License-Identifier: GPL-3.0-or-later
// The favourites file: the list of phrases as it is read at start-up, and each save of it,
// merged first with what another Zemba saved since, under the file's lock. The window shows
// the list and keeps it; this keeps what the file held when this Zemba last read or wrote it.
#pragma once

#include "core/phrasefile.h"
#include "platform.h"

#include <QString>

#include <optional>
#include <utility>

namespace zemba {

// What a read of the favourites file found, before anything is said of it. It touches nothing
// but the file, so that it may be made on a thread of its own while the window is being made.
struct FavouritesRead {
    FileStamp stamp;
    ReadStatus status = ReadStatus::Missing;
    PhraseRun phrases;
};
FavouritesRead readFavourites(const QString& path);

class FavouritesFile {
public:
    // No file: nothing is read or saved.
    FavouritesFile() = default;
    explicit FavouritesFile(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    // The phrases of the file, read at start-up; none for a missing file. `warning` is set to
    // what the user is to be told of a file that is shown but kept as it is (lines too long for
    // the list, a file too large to write back). Throws FileError for a file that cannot be
    // read; such a file is never written over.
    PhraseRun load(QString& warning);
    // The same, from a read of this file made earlier.
    PhraseRun load(FavouritesRead&& read, QString& warning);

    // Saves `list`, the phrases as this Zemba shows them. Another Zemba may have saved the
    // file since this one last read or wrote it: `list` is first merged with what the file
    // holds (what the other added stays, what this one deleted goes), and holds the merged
    // phrases from then on, also when the write that follows fails. The read, the merge and
    // the write hold the file's lock. Throws FileError, with the file as it was.
    void save(PhraseRun& list);

    // To be called with the list as it stands before each change the user makes to it. The
    // first change since the file was last read or written keeps the list as it was then,
    // which the next save's merge starts from; until then that is the list itself, and no
    // second copy of the phrases is kept.
    void listChanging(const PhraseRun& list);

private:
    // `list` merged with the file as it is now, when another Zemba has saved it since.
    void mergeWithFile(PhraseRun& list);

    QString path_;
    // Why the file is kept as it is; empty while it may be saved. A file that could not be
    // read in full at start-up is never written over.
    QString kept_;
    // The phrases of the file as this Zemba last read or wrote it (or merged with), when the
    // list has changed since; none while the list is still that. The file's stamp then: a
    // file that changed since was saved by another Zemba, and is merged with.
    std::optional<PhraseRun> base_;
    FileStamp stamp_;
};

} // namespace zemba
