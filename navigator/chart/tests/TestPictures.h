// Where the chart window's tests write the pictures a person looks at: the
// build tree's navigator/chart/tests/pictures/; and the comparison of the
// sample chart's pictures with their references
// (tools/chartview/tests/reference/window-<name>-<width>x<height>.png,
// written by make-references from a chosen commit).
#pragma once

#include "pictureComparison.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace charttest {

inline std::string picturePath(const std::string& name) {
    std::filesystem::create_directories(CHART_TEST_PICTURES);
    return std::string(CHART_TEST_PICTURES) + "/" + name + ".png";
}

// The picture is the reference of its name and size, pixel for pixel; a
// picture that differs is written side by side with its reference under
// pictures/reference/.
inline void expectLikeReference(const QImage& picture, const std::string& name) {
    const std::string file = "window-" + name + "-" + std::to_string(picture.width()) + "x" +
                             std::to_string(picture.height());
    const picturetest::PictureDifference d = picturetest::compareWithReference(
        picture, std::string(REFERENCE_DIR) + "/" + file + ".png",
        std::string(CHART_TEST_PICTURES) + "/reference", file);
    EXPECT_FALSE(d.referenceMissing) << file << ".png is not in " << REFERENCE_DIR;
    EXPECT_FALSE(d.sizeDiffers) << file;
    EXPECT_EQ(d.pixels, 0) << file << ": pixels differ within (" << d.box.left() << ","
                           << d.box.top() << ")-(" << d.box.right() << "," << d.box.bottom()
                           << "); side by side in " << d.review;
}

} // namespace charttest
