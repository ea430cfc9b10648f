#pragma once
// Item pictures: one JPEG per item, "Pics/" + the item's code + ".jpg" under the working
// directory (the program folder), so that every window showing an item finds the same file
// by the code documents use. "Pics/NoPic.jpg" stands in for an item without one.

#include <QString>

namespace inventory {

// "Pics/<itemCode>.jpg", relative to the working directory.
QString itemPicturePath(const QString& itemCode);
// "Pics/NoPic.jpg".
QString noPicturePath();
// The file to show for the item: its picture when the file exists, else the placeholder.
QString shownPicturePath(const QString& itemCode);

// Copies `sourceFile` to the item's picture, replacing any earlier one. The copy is written to
// a temporary file beside the target and renamed over it, so the item never shows half a
// picture. Returns false (and leaves the old picture) when anything fails.
bool setItemPicture(const QString& itemCode, const QString& sourceFile);
// Deletes the item's picture file if there is one. Returns false only when it exists and
// could not be deleted.
bool removeItemPicture(const QString& itemCode);
// Moves the picture of `oldCode` to `newCode` (an item whose code changed). Nothing happens
// when the old one has no picture. Returns false when the move failed.
bool renameItemPicture(const QString& oldCode, const QString& newCode);

} // namespace inventory
