#pragma once
// Where each control stands as the window opens, in pixels within its
// parent: the window's own layout, which every later layout starts from.
#include <QRect>
#include <QSize>

namespace start_layout {

// Below the menu bar: the window is that much taller.
inline constexpr QSize kWindow{606, 417};
inline constexpr int kMenuBarHeight = 22;

// On the window.
inline constexpr QRect kFileBar{0, 8, 25, 401};
inline constexpr QRect kPages{32, 8, 569, 401};

// On the Editor page.
inline constexpr QRect kVersion{488, 0, 81, 17};
// Long enough for the later tools below the style's button, into the page's
// free corner under it.
inline constexpr QRect kToolStrip{8, 32, 33, 361};
inline constexpr QRect kToolCaption{0, 8, 33, 17};  // on the tool strip
inline constexpr int kToolStripTop = 25;           // the first button, below the caption
inline constexpr int kIcoPickLength = 20;
// The frame, its bars beside it over its last column and row.
inline constexpr QRect kCanvasPane{48, 32, 305, 345};
inline constexpr QRect kPosition{48, 376, 142, 17};
inline constexpr QRect kForm{190, 376, 92, 17};
inline constexpr QRect kZoom{282, 376, 71, 17};
inline constexpr QRect kSlotCaption[2] = {{360, 32, 49, 17}, {408, 32, 65, 17}};
inline constexpr QRect kSlotBox[2] = {{368, 48, 33, 33}, {424, 48, 33, 33}};
inline constexpr QRect kSlotGlyph{0, 8, 33, 17};  // in its box
inline constexpr QRect kSlotCode[2] = {{368, 80, 33, 17}, {424, 80, 33, 17}};
// The brush bar beside the slots: the ramp, the brush's size, the gradient's
// way, each 20 high and 2 apart.
inline constexpr QRect kBrushBar{480, 32, 81, 64};
// The colour bar above the slots, in the free strip right of the page tabs
// and above the page's frame.
inline constexpr QRect kColourBar{360, 1, 120, 22};
inline constexpr QRect kPalette{360, 96, 201, 233};
inline constexpr QRect kPaletteCategory{8, 16, 185, 21};  // in the palette's frame
inline constexpr QRect kPaletteList{8, 40, 185, 184};
inline constexpr QRect kDimensions{360, 328, 201, 65};
inline constexpr QRect kRowsLabel{8, 16, 65, 17};  // in the dimensions' frame
inline constexpr QRect kRowsEdit{80, 16, 57, 19};
inline constexpr QRect kCancelDimensions{144, 16, 49, 17};
inline constexpr QRect kColumnsLabel{8, 40, 65, 17};
inline constexpr QRect kColumnsEdit{80, 40, 57, 19};
inline constexpr QRect kSetDimensions{144, 40, 49, 17};

// On the Source page.
inline constexpr QRect kSourceEdit{8, 32, 553, 361};

// On the About page.
inline constexpr QRect kRoll{32, 40, 497, 337};

}  // namespace start_layout
