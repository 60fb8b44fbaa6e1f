// The raster backend: a device context that draws pixels into a 32-bit QImage
// with QPainter, antialiasing off.
//
// A window's context draws into an image its owner keeps (the window's picture);
// a memory context draws into the bitmap selected into it. Painting stays open
// between calls for speed (one context per thread at a time; another that begins
// to paint closes it): call `flush` before reading, replacing or resizing the
// target image from outside, and `setTarget` when the owner replaces it. No Qt
// application object is needed for shapes, pixels and transfers.
#pragma once

#include "gdi/Bitmap.h"
#include "gdi/Dc.h"
#include "gdi/ScanConvert.h"

#include <QPainter>
#include <memory>
#include <optional>

namespace gdi {

class RasterDc : public Dc {
  public:
    // A window's context over `target` (not owned; turned into 32-bit colour if it
    // is not). Capabilities default to a 96 pixels-per-inch screen of the image's size.
    explicit RasterDc(QImage* target, std::optional<DeviceCaps> caps = std::nullopt);
    ~RasterDc() override;

    // A memory context with the capabilities of `like` (a 96 pixels-per-inch
    // screen of 1 x 1 when null), holding a 1 x 1 monochrome bitmap until another
    // is selected.
    static std::unique_ptr<RasterDc> createCompatible(const Dc* like);

    // Memory contexts: selects a bitmap and returns the one selected before. Null
    // selects the 1 x 1 monochrome default. On a window's context it does nothing
    // and returns null.
    std::shared_ptr<Bitmap> selectBitmap(std::shared_ptr<Bitmap> bitmap);
    const std::shared_ptr<Bitmap>& bitmap() const { return bitmap_; }

    // A window's context: draws into another image from now on.
    void setTarget(QImage* target);
    // Ends open painting; the target's pixels are then up to date.
    void flush() const;
    // The picture drawn into (flushed).
    const QImage& picture() const;

    DeviceCaps caps() const override { return caps_; }
    XY pictureSize() const override;
    bool isMonochrome() const override { return bitmap_ && bitmap_->isMonochrome(); }

  protected:
    void render(const Shape& shape) override;
    void renderPixel(int x, int y, Colour c) override;
    Colour readPixel(int x, int y) const override;
    bool renderBlit(const BlitArea& area, const Dc& src, BlitOp op) override;
    void renderText(const TextRun& run) override;
    void renderSpans(std::span<const Span> spans, Colour colour, XY offset) override;
    void renderGlyphs(std::span<const PlacedGlyph> glyphs, Colour colour) override;

  private:
    RasterDc() = default;
    QImage* image() const;
    QPainter& painter();
    QPen qpen() const;
    QBrush qbrush(const Brush& b) const;
    // The Qt pen of the context's pen and the Qt brush of a brush, made
    // again only when what they are made of changed: the painter takes a pen
    // or brush it already holds without further work.
    const QPen& cachedPen();
    const QBrush& cachedBrush(const Brush& b);
    void thinPolyline(const std::vector<XY>& points);
    // Fills a solid polygon without outline as runs written into the picture;
    // false where the painter has to fill it.
    bool fillPolygon(const Shape& s);
    // The picture's pixels within the bounds of the clip region (all of them
    // without a clip; empty where the two do not meet).
    Box pictureWithinClip(const QImage& img) const;
    // The picture's pixels to write into directly, between the painter's
    // calls (a 32-bit picture).
    uchar* pictureBits();

    QImage* window_ = nullptr;
    std::shared_ptr<Bitmap> bitmap_;
    DeviceCaps caps_;
    mutable QPainter painter_;
    struct PenKey {
        Pen pen;
        Colour colour;
        bool operator==(const PenKey&) const = default;
    };
    struct BrushKey {
        Brush brush;
        Colour colour, background, text;
        BkMode mode;
        bool operator==(const BrushKey&) const = default;
    };
    std::optional<PenKey> penKey_;
    QPen qpen_;
    std::optional<BrushKey> brushKey_;
    QBrush qbrush_;
    unsigned appliedClip_ = 0; // the clip serial the open painter was given
    PolygonScan polygonScan_;
    std::vector<Span> polygonSpans_;
};

} // namespace gdi
