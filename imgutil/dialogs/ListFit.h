#pragma once
// A file dialog's list and side bar sized to what they show in the dialog's font. Qt's file dialog
// sizes its columns once, for the font it starts with, and keeps them while the dialog grows: in a
// larger font the texts are cut while part of the list stays empty.
class QFileDialog;

namespace GrlImgUt {

// From now on, for the life of dialog: each column of the detail list but the name is as wide as
// its texts and its title, and the name takes the rest of the list's width (at least as much as
// its own texts need); the side bar is as wide as its entries, up to half of the room it shares
// with the list. Where the columns need more than the list's width (a long name), the dialog first
// becomes wider, as far as its screen has room, before a column goes behind the scroll bar; it
// does so when it shows and when what it lists or its font changes, never when the player resizes
// it.
void FitListToTexts(QFileDialog& dialog);

}   // namespace GrlImgUt
