// What the text path of the graphics layer asks a face for again and again,
// kept with the face: the glyph and whole-pixel advance of each byte, each
// glyph's outline, and the pixels an upright glyph covers.
//
// Qt rebuilds an outline (FreeType runs the glyph's hinting program again)
// every time it is asked for one, and filling it means a mask picture and a
// painter per call. An upright glyph is placed on whole device pixels (the
// pen position and the baseline are whole numbers), so the pixels it covers
// are the same wherever it is drawn: they are rasterised once, at the
// glyph's origin, as runs of whole rows, and shifted to each place. A symbol
// glyph's runs are its outline filled; a text glyph's are what Qt's glyph
// renderer draws without antialiasing, grid-fitted by the font's hints.
//
// A cache belongs to its face (GdFace, GraphicsFonts.h) and goes with it:
// at GD_Done and when the Qt application goes. It is used under the same rule
// as the layer's other process-wide state: by one thread at a time (the draw
// lock, or the navigation program's window thread).
#pragma once

#include "gdi/Dc.h"
#include "gdi/GlyphPixels.h"
#include "gdi/ScanConvert.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QTransform>

#include <array>
#include <span>
#include <unordered_map>
#include <vector>

struct GdFace;

// The pixels a path in device pixels (y down) covers when Qt fills it without
// antialiasing, limited to `limit`, appended to out as runs of whole rows.
void gdPathSpans(const QPainterPath& path, const QRect& limit, std::vector<gdi::Dc::Span>& out);

// A path's elements as the path holds them, in a plain array.
std::vector<QPainterPath::Element> gdPathElements(const QPainterPath& path);

// The elements turned (or scaled, sheared, moved: not projected) by t, each
// point as t.map() of their path gives it, into out; returns the bounds of
// all the points, control points included.
QRectF gdTransformElements(std::span<const QPainterPath::Element> elements, const QTransform& t,
                           std::vector<QPainterPath::Element>& out);

// What gdPathSpans does, on one mask picture kept between calls and one
// painter kept open from the first path of a text to finish(): a turned text
// costs one painter instead of a picture and a painter per glyph. One for the
// process, used by one thread at a time (the draw lock, or the navigation
// program's window thread); finish() before the layer returns.
class GdPathRasteriser {
  public:
    static GdPathRasteriser& instance();
    ~GdPathRasteriser();
    void rasterise(const QPainterPath& path, const QRect& limit, std::vector<gdi::Dc::Span>& out);
    // The pixels rasterise() gives the path of `elements` (a path's
    // elements; `winding` its fill rule) moved by (dx, dy), scanned without
    // making the moved path; `hull` is any rectangle holding all the points
    // (the path's bounds, or those of its control points). False, with out
    // untouched, where the painter must fill the moved path: it comes within
    // a pixel of the limit's sides, or cannot be scanned.
    bool scanMoved(std::span<const QPainterPath::Element> elements, bool winding,
                   const QRectF& hull, double dx, double dy, const QRect& limit,
                   std::vector<gdi::Dc::Span>& out);
    void finish();

  private:
    GdPathRasteriser() = default;
    // The n elements at(i) moved by (dx, dy) flattened and scanned as the
    // painter fills their path, for a path that lies within `box` with a
    // pixel to spare; false where it cannot be.
    template <class At>
    bool scan(int n, const At& at, bool winding, double dx, double dy, const QRect& box,
              std::vector<gdi::Dc::Span>& out);
    QImage mask_;
    QPainter painter_;
    gdi::PolygonScan scan_;
    std::vector<gdi::PolygonScan::Fixed> points_;
    std::vector<std::size_t> ends_;
    std::vector<gdi::Dc::Span> runs_;
};

class GdGlyphCache {
  public:
    // Moved, not copied: the byte table points into the coverage map.
    GdGlyphCache() = default;
    GdGlyphCache(GdGlyphCache&&) = default;
    GdGlyphCache& operator=(GdGlyphCache&&) = default;
    GdGlyphCache(const GdGlyphCache&) = delete;
    GdGlyphCache& operator=(const GdGlyphCache&) = delete;

    // A byte's glyph index in the face (0: none) and its advance in whole
    // pixels.
    struct ByteGlyph {
        quint32 glyph = 0;
        int advance = 0;
    };
    const ByteGlyph& byteGlyph(const GdFace& face, unsigned char byte) {
        return known_[byte] ? bytes_[byte] : findByteGlyph(face, byte);
    }

    // A glyph's outline in pixels, origin at the pen position on the
    // baseline, y down, and its elements in a plain array (to be turned
    // point by point without a new path).
    struct Outline {
        QPainterPath path;
        std::vector<QPainterPath::Element> elements;
    };
    const Outline& outlineOf(const GdFace& face, quint32 glyph);
    const QPainterPath& outline(const GdFace& face, quint32 glyph) {
        return outlineOf(face, glyph).path;
    }

    // The pixels the glyph covers drawn upright with its origin at (0, 0):
    // runs whose y is the row relative to the baseline and x0, x1 relative
    // to the pen position.
    const std::vector<gdi::Dc::Span>& coverage(const GdFace& face, quint32 glyph);
    // The same pixels with their bounds and stores, for Dc::fillGlyphs.
    const gdi::GlyphPixels& pixels(const GdFace& face, quint32 glyph);
    // The pixels of a byte's glyph.
    const gdi::GlyphPixels& bytePixels(const GdFace& face, unsigned char byte) {
        const gdi::GlyphPixels* known = bytePixels_[byte];
        return known ? *known : findBytePixels(face, byte);
    }

    // The face's ascent and cell height (ascent plus descent), each rounded
    // to whole pixels.
    int ascent(const GdFace& face) {
        if (!measured_) measure(face);
        return ascent_;
    }
    int cellHeight(const GdFace& face) {
        if (!measured_) measure(face);
        return cellHeight_;
    }

  private:
    const ByteGlyph& findByteGlyph(const GdFace& face, unsigned char byte);
    const gdi::GlyphPixels& findBytePixels(const GdFace& face, unsigned char byte);
    void measure(const GdFace& face);

    std::array<ByteGlyph, 256> bytes_{};
    std::array<bool, 256> known_{};
    std::unordered_map<quint32, Outline> outlines_;
    std::unordered_map<quint32, gdi::GlyphPixels> coverage_;
    std::array<const gdi::GlyphPixels*, 256> bytePixels_{};
    bool measured_ = false;
    int ascent_ = 0;
    int cellHeight_ = 0;
};
