/*
 * Measures, colours and paints the text of the status bar's gadgets. AddSampleExtent grows a size
 * by a sample text measured in the gadget window's font. GadgetTextColour turns a colour type into
 * a colour. PaintGadgetText draws text over the button face, centred in the gadget's inner
 * rectangle.
 */
#include "gadgets/GadgetPaint.h"

#include "gadgets/ReadoutText.h"
#include "gadgets/GadgetTexts.h"
#include "ui/Screen.h"

void AddSampleExtent(const ui::TGadget& gadget, ui::TSize& size, std::string_view sample) {
    const ui::TGadgetWindow* window = gadget.GetGadgetWindow();
    // A gadget not yet in a window has no font to measure with, so its size stays as it is.
    if (!window) return;
    const gdi::XY extent = window->GetGdiFont()->extent(sample);
    // Two pixels beyond the sample's extent on each axis.
    size.cx += extent.x + 2;
    size.cy += extent.y + 2;
}

ui::TColor GadgetTextColour(int colourType, int illuminationLevel) {
    return colourType == kGadgetTextNormal ? ui::GetSysColor(ui::COLOR_BTNTEXT)
                                           : TextColourByType(colourType, illuminationLevel);
}

void PaintGadgetText(ui::TGadget& gadget, ui::TDC& dc, std::string_view text, ui::TColor colour) {
    gadget.PaintBorder(dc);
    ui::TRect inner;
    gadget.GetInnerRect(inner);
    const gdi::XY extent = dc.textExtent(text);
    int x = inner.left;
    // Centred only when the text fits; wider text starts at the left edge and the clip cuts its
    // right end.
    if (extent.x < inner.Width()) x += (inner.Width() - extent.x) / 2;
    const int y = inner.top + (inner.Height() - extent.y) / 2;
    dc.setTextColour(colour);
    dc.setBkColour(ui::GetSysColor(ui::COLOR_BTNFACE));
    dc.setBkMode(gdi::BkMode::Opaque);
    dc.setTextAlign(gdi::TA_LEFT | gdi::TA_TOP);
    const gdi::TextRect clip{inner.left, inner.top, inner.right, inner.bottom};
    // ETO_OPAQUE fills the whole clip rectangle with the button face, so the previous text is
    // wiped.
    dc.extTextOut(x, y, gdi::ETO_OPAQUE | gdi::ETO_CLIPPED, &clip, text);
}
