#pragma once
// Labels that paint their text where it is measured. Some renderers (Wine's
// among them) place a glyph a pixel left or right of the advance that
// GetTextExtentPoint32 and DrawText's line breaking use, so a line painted by
// a static control ends a few pixels away from its measured end: whatever is
// placed after it, or centred by it, drifts, collides or is cut off. These
// labels paint each glyph at its measured advance, so a layout computed from
// measurements holds as painted.
#include <windows.h>

// The size a label needs for its text in its own font: one line for
// SS_LEFTNOWORDWRAP, else wrapped at blanks to fit a label `width` pixels
// wide (a longer word stands alone) with a pixel clear on either side.
SIZE LabelTextSize(HWND label, int width);

// Where (in their parent's client coordinates) the label `after` goes to read
// on from the text of the label `before`: its ink a blank (in `before`'s font)
// clear of the ink of `before`'s last line as both paint them, its top at
// that line's top. Blanks alone leave uneven gaps: glyphs stand differently
// far inside their advances.
POINT PlaceAfterText(HWND before, HWND after);

// Makes a STATIC text label paint its text glyph by glyph at the measured
// advances: wrapped as LabelTextSize says, centred for SS_CENTER, in its own
// font, in the colours and over the brush its parent gives in answer to
// WM_CTLCOLORSTATIC. Prefix characters show as they are.
void PaintAsMeasured(HWND label);
