#pragma once
// Whether the program can write in a folder, asked of the system itself.

#include <QString>

namespace db {

// Whether a file can be made in `folder` now, found by making (and removing) one: its
// permission bits do not tell, since root passes every such check, yet a system folder
// (/sys) or a read-only disk still refuses the file.
bool folderTakesFiles(const QString& folder);

} // namespace db
