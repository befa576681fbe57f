// Nine-slice images: the sprite's edges keep their size, the middle stretches.
#include <algorithm>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/SpriteSheet.h"

namespace hf::ui::testing {
namespace {

// Holds one sheet with two sprites of equal size, of which only `framed` has a border, so a test
// can change the border while the size stays the same. The border is given as left, bottom, right,
// top: 8, 4, 8, 12.
class SlicedImageTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        framed = sheet.Add("framed", 32, 32);
        plain = sheet.Add("plain", 32, 32);
        sheet.SetBorder(framed, {8, 4, 8, 12});
        SpriteSheet::SetCurrent(&sheet);
    }
    void TearDown() override {
        // Cleared while the sheet still exists, since fixture members are destroyed only after
        // TearDown.
        SpriteSheet::SetCurrent(nullptr);
        UiFixture::TearDown();
    }

    // The quads `image` drew, lower-left corner first.
    std::vector<UiQuad> Drawn(const Image* image) {
        // Brings the draw list up to date with the properties just set, so these tests need no
        // frame of their own.
        UiSystem::Get().Refresh();
        std::vector<UiQuad> out;
        for (const UiCanvasBatch* b : UiSystem::Get().drawList().batches) {
            for (const UiQuad& q : b->quads) {
                // A batch can hold quads of other images on the same canvas, so they are picked by
                // their source.
                if (q.source == image) out.push_back(q);
            }
        }
        // Orders by row from the bottom and then by column from the left. With nine pieces, index
        // 0 is the lower-left corner, 4 the middle and 8 the upper-right corner. The y values are
        // compared exactly, so the pieces of one row must share the same bottom edge.
        std::sort(out.begin(), out.end(), [](const UiQuad& a, const UiQuad& b) {
            if (a.corners[0].y != b.corners[0].y) return a.corners[0].y < b.corners[0].y;
            return a.corners[0].x < b.corners[0].x;
        });
        return out;
    }

    SpriteSheet sheet{256, 256};
    int framed = -1;
    int plain = -1;
};

TEST_F(SlicedImageTest, ASlicedImageKeepsItsEdgesAndStretchesItsMiddle) {
    Image* image = MakeImage("panel", canvasObject, {0, 0}, {200, 100});
    image->SetSprite(framed);
    image->SetType(ImageType::Sliced);
    const std::vector<UiQuad> quads = Drawn(image);
    ASSERT_EQ(quads.size(), 9u);
    const SpriteRect& s = *sheet.Get(framed);
    // One sprite pixel in texture coordinates: the uv range runs from (x, y) to (z, w) and spans
    // 32 pixels each way.
    const float du = (s.uv.z - s.uv.x) / 32, dv = (s.uv.w - s.uv.y) / 32;
    // Quad corners run from lower left through upper left and upper right to lower right. So
    // corner 3 minus corner 0 gives the width, and corner 1 minus corner 0 the height.
    const UiQuad& lowerLeft = quads[0];
    const UiQuad& middle = quads[4];
    const UiQuad& upperRight = quads[8];
    // Corners at the border's size in canvas units (the canvas scale is 1 at 540 × 960).
    EXPECT_FLOAT_EQ(lowerLeft.corners[3].x - lowerLeft.corners[0].x, 8);
    EXPECT_FLOAT_EQ(lowerLeft.corners[1].y - lowerLeft.corners[0].y, 4);
    EXPECT_FLOAT_EQ(upperRight.corners[3].x - upperRight.corners[0].x, 8);
    EXPECT_FLOAT_EQ(upperRight.corners[1].y - upperRight.corners[0].y, 12);
    // The middle takes what the borders leave: 200 - 8 - 8 = 184 wide and 100 - 4 - 12 = 84 high.
    EXPECT_FLOAT_EQ(middle.corners[3].x - middle.corners[0].x, 200 - 16);
    EXPECT_FLOAT_EQ(middle.corners[1].y - middle.corners[0].y, 100 - 16);
    // And the same cuts in the sprite.
    EXPECT_FLOAT_EQ(lowerLeft.uv.x, s.uv.x);
    EXPECT_FLOAT_EQ(lowerLeft.uv.z, s.uv.x + 8 * du);
    EXPECT_FLOAT_EQ(lowerLeft.uv.w, s.uv.y + 4 * dv);
    EXPECT_FLOAT_EQ(middle.uv.x, s.uv.x + 8 * du);
    EXPECT_FLOAT_EQ(middle.uv.z, s.uv.z - 8 * du);
    EXPECT_FLOAT_EQ(middle.uv.w, s.uv.w - 12 * dv);
    EXPECT_FLOAT_EQ(upperRight.uv.z, s.uv.z);
    EXPECT_FLOAT_EQ(upperRight.uv.w, s.uv.w);
    // The nine cover the rectangle exactly.
    EXPECT_FLOAT_EQ(upperRight.corners[2].x - lowerLeft.corners[0].x, 200);
    EXPECT_FLOAT_EQ(upperRight.corners[2].y - lowerLeft.corners[0].y, 100);
}

TEST_F(SlicedImageTest, EdgesShrinkTogetherOnARectangleSmallerThanThem) {
    Image* image = MakeImage("chip", canvasObject, {0, 0}, {8, 40});
    image->SetSprite(framed);
    image->SetType(ImageType::Sliced);
    const std::vector<UiQuad> quads = Drawn(image);
    // No middle column is left: two columns of three.
    ASSERT_EQ(quads.size(), 6u);
    // The side borders want 8 + 8 = 16 units but the rectangle is 8 wide, so each shrinks by half
    // to 4. The height of 40 has room for 4 + 12, so all three rows remain.
    for (const UiQuad& q : quads) EXPECT_FLOAT_EQ(q.corners[3].x - q.corners[0].x, 4);
}

TEST_F(SlicedImageTest, OneQuadWhenTheImageIsNotSlicedOrTheSpriteHasNoBorder) {
    // Slicing needs both the sliced type and a border. Each row takes away one of the two.
    struct Case {
        const char* what;
        bool useFramed;
        ImageType type;
    };
    for (const Case& c : {Case{"simple type", true, ImageType::Simple},
                          Case{"no border", false, ImageType::Sliced}}) {
        SCOPED_TRACE(c.what);
        Image* image = MakeImage(c.what, canvasObject, {0, 0}, {200, 100});
        image->SetSprite(c.useFramed ? framed : plain);
        image->SetType(c.type);
        EXPECT_EQ(Drawn(image).size(), 1u);
    }
}

TEST_F(SlicedImageTest, BordersAreKeptInsideTheSprite) {
    // Left and right ask for 60 of 32 pixels and come out at 16 each. The negative bottom becomes
    // 0, and the top keeps its 10 because it fits the height.
    sheet.SetBorder(plain, {30, -5, 30, 10});
    const Vec4 b = sheet.Get(plain)->border;
    EXPECT_FLOAT_EQ(b.x + b.z, 32);
    EXPECT_FLOAT_EQ(b.x, 16);
    EXPECT_FLOAT_EQ(b.y, 0);
    EXPECT_FLOAT_EQ(b.w, 10);
    sheet.SetBorder(99, {1, 1, 1, 1});  // no such sprite: ignored
}

}  // namespace
}  // namespace hf::ui::testing
