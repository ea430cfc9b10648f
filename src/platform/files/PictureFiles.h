#pragma once
// Picture files kept beside the database (the company logo, the item pictures). Every step
// says why it failed, so that a window can report it and show what is really on disk.

#include <QString>

namespace files {

// The message for a chosen file that cannot be read as a picture.
QString notAPictureMessage();
// The titles under which windows report a failed step.
QString cannotSetPictureTitle();    // "Cannot Set Picture"
QString cannotRemovePictureTitle(); // "Cannot Remove Picture"

// True when the file reads whole as a picture.
bool readsAsPicture(const QString& path);

// Copies `source` over `target` once it has been read whole as a picture. The copy is
// written beside the target and renamed over it only when complete, so a failure leaves the
// earlier file whole; a file that is not a picture leaves it untouched. Returns the reason it
// failed ("The file chosen is not a picture." for a non-picture); empty when done.
QString copyPicture(const QString& source, const QString& target);

// Deletes `path`. Returns the reason it failed; empty when done or when there was no file.
QString removeFile(const QString& path);

// Renames `from` to `to`, replacing `to`. Returns the reason it failed; empty when done.
QString moveFile(const QString& from, const QString& to);

// True when `path` names a file directly inside `folder` (no "..", no other folder).
bool insideFolder(const QString& path, const QString& folder);

} // namespace files
