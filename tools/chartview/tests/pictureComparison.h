// Pixel-for-pixel comparison of a drawn picture with a reference PNG
// (tools/chartview/tests/reference/, written by make-references from a
// commit). A picture that differs is written for review beside the
// reference: <name>-current.png, <name>-sides.png (reference, current, and
// the differing pixels in red over a grey reference, side by side) and
// <name>-detail.png (the same three around the first difference, 4 times
// larger).
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <filesystem>
#include <string>

namespace picturetest {

struct PictureDifference {
    bool referenceMissing = false;
    bool sizeDiffers = false;
    long pixels = 0; // pixels whose colour differs
    QRect box;       // around them
    QPoint first;    // the first of them, row by row
    std::string review; // the side-by-side picture written, when any

    bool same() const { return !referenceMissing && !sizeDiffers && pixels == 0; }
};

inline PictureDifference compareWithReference(const QImage& current,
                                              const std::string& referencePath,
                                              const std::string& reviewFolder,
                                              const std::string& name) {
    PictureDifference d;
    const QImage reference(QString::fromStdString(referencePath));
    if (reference.isNull()) {
        d.referenceMissing = true;
        return d;
    }
    const QImage a = reference.convertToFormat(QImage::Format_RGB32);
    const QImage b = current.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) {
        d.sizeDiffers = true;
        return d;
    }
    QImage marks(a.size(), QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        auto* rm = reinterpret_cast<QRgb*>(marks.scanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const bool differs = (ra[x] & 0xFFFFFFu) != (rb[x] & 0xFFFFFFu);
            const int grey = qGray(ra[x]) / 2 + 64;
            rm[x] = differs ? qRgb(255, 0, 0) : qRgb(grey, grey, grey);
            if (!differs) continue;
            if (d.pixels == 0) d.first = QPoint(x, y);
            ++d.pixels;
            d.box |= QRect(x, y, 1, 1);
        }
    }
    if (d.pixels == 0) return d;
    std::filesystem::create_directories(reviewFolder);
    const std::string base = reviewFolder + "/" + name;
    b.save(QString::fromStdString(base + "-current.png"), "PNG");
    QImage sides(a.width() * 3, a.height(), QImage::Format_RGB32);
    QPainter p(&sides);
    p.drawImage(0, 0, a);
    p.drawImage(a.width(), 0, b);
    p.drawImage(2 * a.width(), 0, marks);
    p.end();
    d.review = base + "-sides.png";
    sides.save(QString::fromStdString(d.review), "PNG");
    const QRect around =
        QRect(d.first - QPoint(80, 50), QSize(160, 100)).intersected(a.rect());
    QImage detail(around.width() * 12, around.height() * 4, QImage::Format_RGB32);
    QPainter q(&detail);
    int x = 0;
    for (const QImage* i : {&a, &b, static_cast<const QImage*>(&marks)}) {
        q.drawImage(QRect(x, 0, around.width() * 4, around.height() * 4), *i, around);
        x += around.width() * 4;
    }
    q.end();
    detail.save(QString::fromStdString(base + "-detail.png"), "PNG");
    return d;
}

} // namespace picturetest
