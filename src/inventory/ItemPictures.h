#pragma once
// Item pictures: one JPEG per item, "Pics/" + the item's code + ".jpg" under the working
// directory (the program folder), so that every window showing an item finds the same file
// by the code documents use. "Pics/NoPic.jpg" stands in for an item without one.
//
// Only a file directly inside Pics/ is ever touched: a code that would name a file elsewhere
// ("../mylogo") has no picture. Each step returns the reason it failed (empty when done), for
// the window to report under "Cannot Remove Picture" and the like.

#include <QString>

namespace inventory {

// True when `itemCode` can name a picture: not empty, no blanks at either end, none of
// / \ : * ? " < > | and no control character.
bool itemCodeNamesAFile(const QString& itemCode);

// "Pics/<itemCode>.jpg", relative to the working directory; empty when the code cannot name
// a file inside Pics/.
QString itemPicturePath(const QString& itemCode);
// "Pics/NoPic.jpg".
QString noPicturePath();
// The file to show for the item: its picture when the file exists, else the placeholder.
QString shownPicturePath(const QString& itemCode);
// Writes our plain placeholder picture to Pics/NoPic.jpg when the folder lacks it. Returns
// the reason it could not; empty when done or already there.
QString installNoPicture();
// The placeholder as built into the program, for a folder where it could not be written.
QString builtInNoPicture();

// Copies `sourceFile` to the item's picture, replacing any earlier one, once it has been read
// as a picture ("The file chosen is not a picture." otherwise, the old one untouched).
QString setItemPicture(const QString& itemCode, const QString& sourceFile);
// Deletes the item's picture file if there is one.
QString removeItemPicture(const QString& itemCode);
// Moves the picture of `oldCode` to `newCode` (an item whose code changed). Nothing happens
// when the old one has no picture.
QString renameItemPicture(const QString& oldCode, const QString& newCode);

// The picture of an item being deleted, moved aside until the delete is known: put back when
// the delete fails, removed for good when it succeeds. An object never taken does nothing.
class PictureAside {
public:
    // Moves the item's picture (if any) aside; the reason it could not.
    QString take(const QString& itemCode);
    // Puts it back under its own name; the reason it could not.
    QString restore();
    // Deletes it; the reason it could not.
    QString discard();

private:
    QString m_original;
    QString m_aside;
};

} // namespace inventory
