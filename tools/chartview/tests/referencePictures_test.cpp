// The sample chart's views drawn as chartview draws them, compared pixel for
// pixel with the reference pictures of tools/chartview/tests/reference/
// (make-references writes them with chartview from a chosen commit; SOURCE
// names it). Each view is its own test; a view that differs is written for
// review under CHARTVIEW_TEST_PICTURES/reference/, side by side with its
// reference.
#include "ChartPalette.h"
#include "ChartRenderer.h"
#include "ViewRequest.h"
#include "pictureComparison.h"
#include "sampleEngine.h"

#include "gdi/RasterDc.h"
#include "procedures/LineElementTemplates.h"

#include <QImage>
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace chartview;
using chartviewtest::sampleEngine;

struct ReferenceView {
    std::string name;
    ViewRequest request;
};

// The lines of views.txt, read with chartview's own command-line parser.
std::vector<ReferenceView> referenceViews() {
    std::vector<ReferenceView> views;
    std::ifstream in(REFERENCE_DIR "/views.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, level, scale, lat, lon, size, scheme;
        if (!(fields >> name) || name[0] == '#') continue;
        fields >> level >> scale >> lat >> lon >> size >> scheme;
        const ParsedCommandLine parsed = parseCommandLine(
            {"--chart", DATA_DIR "/sample/kv71", "--dict", DATA_DIR "/dict", "--level", level,
             "--scale", scale, "--lat", lat, "--lon", lon, "--size", size, "--scheme", scheme,
             "--out", name + ".png"});
        EXPECT_EQ(parsed.outcome, ParsedCommandLine::Run) << line << ": " << parsed.error;
        if (parsed.outcome == ParsedCommandLine::Run) views.push_back({name, parsed.request});
    }
    return views;
}

void PrintTo(const ReferenceView& v, std::ostream* out) {
    *out << v.name;
}

class ReferencePictures : public testing::TestWithParam<ReferenceView> {};

// chartview draws its view as the first of its process; the templates the
// procedures share are put back to their start so that this one does too.
TEST_P(ReferencePictures, TheViewIsDrawnPixelForPixelAsTheReference) {
    const ReferenceView& v = GetParam();
    const ViewRequest& r = v.request;
    RestoreLineElementTemplates();
    const ChartView view({r.level, r.scale, r.latDeg, r.lonDeg, r.width, r.height});
    QImage picture(r.width, r.height, QImage::Format_RGB32);
    {
        gdi::RasterDc dc(&picture);
        prepareDc(dc, view, makePalette(readPaletteFile(DATA_DIR "/ECPALETT.INI"), r.scheme));
        drawChart(sampleEngine(), view, dc);
        dc.flush();
    }
    const picturetest::PictureDifference d = picturetest::compareWithReference(
        picture, REFERENCE_DIR "/" + v.name + ".png", CHARTVIEW_TEST_PICTURES "/reference",
        v.name);
    EXPECT_FALSE(d.referenceMissing) << v.name << ".png is not in " REFERENCE_DIR;
    EXPECT_FALSE(d.sizeDiffers) << v.name;
    EXPECT_EQ(d.pixels, 0) << v.name << ": pixels differ within (" << d.box.left() << ","
                           << d.box.top() << ")-(" << d.box.right() << "," << d.box.bottom()
                           << "); side by side in " << d.review;
}

std::string testName(const testing::TestParamInfo<ReferenceView>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sample, ReferencePictures, testing::ValuesIn(referenceViews()), testName);

} // namespace
