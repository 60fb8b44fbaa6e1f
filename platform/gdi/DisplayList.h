// A device context that draws nothing and keeps every drawing call, mapped to
// device pixels, with the tools and colours it was made with and the box of
// pixels it may touch. Two lists of the same drawing made at two moments tell
// where the picture changed (`differences`); a list drawn again onto a picture
// within a region (`replay`) gives there the pixels drawing it anew would
// give. The chart window draws its overlays (own ship, course vector, track
// piece, the route being placed) this way and repaints only where they moved.
//
// Sizes and capabilities are those of the picture it stands for, so the
// drawing layers above cut and place exactly as on that picture; colours are
// compared as the list's palette resolves them (select the picture's palette).
// A transfer is kept with its source context, which must outlive the list's
// replay; it counts as changed when the source has drawn since.
#pragma once

#include "gdi/Dc.h"

#include <vector>

namespace gdi {

class DisplayList : public Dc {
  public:
    DisplayList(XY pictureSize, DeviceCaps caps);

    DeviceCaps caps() const override { return caps_; }
    XY pictureSize() const override { return size_; }

    std::size_t size() const { return count_; }
    bool operator==(const DisplayList& other) const;

    // Empties the list and puts the context's state back as a new one has
    // it (palette included); the calls' storage is kept for the next
    // drawing, so a list drawn again and again allocates nothing.
    void clear();

    // Appends the boxes of the calls that differ between two lists, call by
    // call in order: each call that is not the same in both (its tools,
    // colours and pixels) adds its box in either list, and the calls past the
    // end of the shorter list add theirs. Outside these boxes the two lists
    // draw the same pixels over the same picture.
    static void differences(const DisplayList& before, const DisplayList& after,
                            std::vector<Box>& out);

    // Draws the kept calls onto target in order within each of the boxes
    // (device pixels, not overlapping: disjointBoxes), one box after the
    // other, each the target's clip region for its time; calls wholly
    // outside a box are left out there. The target's tools, colours, modes
    // and clip region are put back afterwards.
    void replay(Dc& target, std::span<const Box> within) const;

  protected:
    void render(const Shape& shape) override;
    void renderPixel(int x, int y, Colour c) override;
    Colour readPixel(int, int) const override { return kInvalidColour; }
    bool renderBlit(const BlitArea& area, const Dc& src, BlitOp op) override;
    void renderText(const TextRun& run) override;
    void renderSpans(std::span<const Span> spans, Colour colour, XY offset) override;

  private:
    // What a call is drawn with.
    struct Tools {
        Pen pen;
        Brush brush;
        Rop2 rop = Rop2::Copy;
        Colour text = 0, background = 0;
        BkMode mode = BkMode::Opaque;
        FillMode fill = FillMode::Alternate;
        XY brushOrigin;
        // The colours as the palette resolves them now (an animated palette
        // changes them under the same index).
        Colour penColour = 0, brushColour = 0, textColour = 0, backgroundColour = 0;
        bool operator==(const Tools&) const = default;
    };
    struct Call {
        enum Kind { ShapeCall, PixelCall, BlitCall, TextCall, SpansCall } kind = ShapeCall;
        Tools tools;
        Box box;                // every pixel the call may touch
        std::vector<Box> boxes; // the same in smaller pieces (a polyline's)
        Shape shape{};
        XY at;             // a pixel
        Colour colour = 0; // a pixel's, the runs'
        BlitArea area{};
        const Dc* source = nullptr;
        unsigned long sourceDraws = 0;
        BlitOp op = BlitOp::Copy;
        TextRun text;
        std::vector<Span> spans;
        XY offset; // the runs'
        bool operator==(const Call& other) const;
        void boxesInto(std::vector<Box>& out) const;
    };
    Call& add(Call::Kind kind, const Box& box);

    XY size_;
    DeviceCaps caps_;
    std::vector<Call> calls_; // the first count_ are in use
    std::size_t count_ = 0;
};

} // namespace gdi
