#pragma once

#include <QIcon>
#include <QPixmap>

namespace kovanor::shell {

// The program's pictures, drawn here with QPainter: nothing is loaded from
// files, so the program has no resources to lose.
enum class Glyph {
    Plate,
    Delete,
    Widths,
    Up,
    Down,
    InsertAbove,
    InsertBelow,
    Open,
    Save,
    NewTable,
    Export,
    About,
    Calculate,
    Exit,
    Anchor,
    Resin,
    Pipe,
    Flange,
    Box,
    ISection,
    Cone,
    Prism,
    Rib,
    Add,
    Close,
};

QIcon glyphIcon(Glyph glyph);

// A steel I-section in perspective on white, for the splash window (227x313).
QPixmap splashPicture();
// The two pictures of the About box.
QPixmap aboutLogo(); // the product mark
QPixmap aboutPicture(); // a framed steel structure

} // namespace kovanor::shell
