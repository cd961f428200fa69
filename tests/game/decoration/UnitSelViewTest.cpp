/*
 * Runs the decoration screen's unit grid inside a test game and checks its layout, its icons and
 * what a tap reports. A test may first swap the units file, and must do so before build(), which
 * loads the configuration, makes the panel and puts it in a running scene. From there, units are
 * found by row and tag, touched at world points, and the names the delegate receives pile up in
 * `chosen` for comparison. The type choice lives in the MakeConfig singleton, so the panel depends
 * on it being set before creation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoration/MakeConfig.h"
#include "decoration/UnitSelView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TableViewCell.h"
#include "tests/game/decoration/CatalogueFiles.h"
#include "tests/support/game/GameFixture.h"

using namespace engine;
using cataloguefiles::Unit;

namespace {

// Plays the decoration screen: holds the panel and records the chosen units.
class Owner : public Layer, public UnitSelViewDelegate {
  public:
    static Owner* create() { return makeAutoreleased<Owner>(); }
    // Copies the name into a std::string, so `chosen` does not depend on the caller's buffer. The
    // removal happens inside the callback, while the panel is still busy reporting the tap.
    void unitSelected(const char* imageName) override {
        chosen.push_back(imageName);
        if (removePanelAtOnce && panel)
            panel->removeFromParent();
    }
    std::vector<std::string> chosen;
    UnitSelView* panel = nullptr;
    bool removePanelAtOnce = false;
};

}  // namespace

class UnitSelViewTest : public testsupport::GameFixture {
  protected:
    // Makes `type` the current type and builds its panel at the screen's centre.
    void build(const std::string& type) {
        MakeConfig* config = MakeConfig::getInstance();
        config->loadTypeSelConfig("MakeTypesConfig.plist");
        // A type outside the shipped list has a negative index, so the call by name below then
        // sets the type instead. That is how "glitter" becomes current.
        config->setTypeName(cataloguefiles::shippedTypeIndex(type));
        if (cataloguefiles::shippedTypeIndex(type) < 0)
            config->setTypeName(String::create(type));
        owner_ = Owner::create();
        panel_ = UnitSelView::create(0);
        // An ASSERT leaves only the function it stands in and needs that function to return void,
        // as build() does.
        ASSERT_NE(panel_, nullptr);
        owner_->panel = panel_;
        panel_->setDelegate(owner_);
        panel_->setPosition(320, 480);
        owner_->addChild(panel_, 100);
        Scene* scene = Scene::create();
        scene->addChild(owner_);
        director()->runWithScene(scene);
        frame();
        table_ = panel_->getUnitSelTableView();
        ASSERT_NE(table_, nullptr);
    }
    // Serves a units file whose "sprinkles" have `units`.
    void useSprinkles(const std::vector<Unit>& units) {
        // Only "sprinkles" gets units here, so a test using this must build that same type.
        cataloguefiles::useCatalogue(dataDir(), "",
                                     cataloguefiles::unitsPlist({{"sprinkles", units}}));
    }
    // The frame of unit `unit` (its row must be in view), or null.
    Node* frameOf(int unit) {
        // Rows hold four units, while tags count on through the whole grid from 215: unit 6 is in
        // row 1 with tag 221. A row without a cell gives null rather than a crash.
        TableViewCell* cell = table_->getCell(unit / 4);
        return cell ? cell->getChildByTag(215 + unit) : nullptr;
    }
    // The world point at `local` of unit `unit`'s frame (default: its centre).
    Vec2 onFrame(int unit, Vec2 local = {60, 60}) {
        Node* frame = frameOf(unit);
        // EXPECT rather than ASSERT, because this function returns a value. A frame that is not
        // there is recorded as a failure and the point falls back to (0, 0).
        EXPECT_NE(frame, nullptr) << unit;
        return frame ? frame->convertToWorldSpace(local) : Vec2();
    }
    void tapUnit(int unit) {
        // The point is worked out afresh for each tap, so it follows the grid after scrolling.
        Vec2 point = onFrame(unit);
        tap(point.x, point.y);
    }
    // The icon view inside unit `unit`'s frame, or null.
    ImageView* iconOf(int unit) {
        Node* frame = frameOf(unit);
        if (!frame || frame->getChildrenCount() == 0)
            return nullptr;
        // The icon is taken to be the frame's first child; a frame without children, as for a unit
        // with no icon name, has already given null above.
        return dynamic_cast<ImageView*>(frame->getChildren()[0]);
    }
    // Frames shown in `row`, by tag.
    std::vector<int> framesInRow(int row) {
        // The row must have a cell, since it is used without a null check. Tags come in child
        // order, so comparisons also check the order of the frames.
        std::vector<int> tags;
        for (Node* child : table_->getCell(row)->getChildren())
            tags.push_back(child->getTag());
        return tags;
    }

    // Plain pointers that own nothing: they are null until build() and usable only while the scene
    // tree holds the nodes.
    Owner* owner_ = nullptr;
    UnitSelView* panel_ = nullptr;
    RETableView* table_ = nullptr;
};

TEST_F(UnitSelViewTest, ShowsTheUnitsOfTheCurrentTypeFourARow) {
    build("frosting");
    ASSERT_GE(panel_->getChildrenCount(), 2u);
    auto* picture = dynamic_cast<Sprite*>(panel_->getChildren()[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPosition(), Vec2(0, 0));
    EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(picture->getContentSize(), Size(540, 560));
    EXPECT_EQ(table_->getParent(), panel_);
    EXPECT_EQ(table_->getLocalZOrder(), 1);
    EXPECT_EQ(table_->getViewSize(), Size(624, 500.8f));
    EXPECT_EQ(table_->getPosition(), Vec2(-247, -242));
    EXPECT_EQ(table_->getDirection(), ScrollView::Direction::Vertical);
    EXPECT_EQ(table_->getDelegate(), static_cast<RETableViewDelegate*>(panel_));
    EXPECT_EQ(table_->getNumberOfCells(), 3);
    // Three rows of 116 make 348, less than the view's 500.8, so the whole grid is in view without
    // scrolling.
    EXPECT_EQ(table_->getContainer()->getContentSize().height, 348);

    // Row 0 at the top of the grid, rows 116 apart.
    Vec2 top = table_->getViewRectInWorld().origin + Vec2(0, 500.8f);
    // y grows upwards, so local y 116 is the top edge of a cell. Content shorter than the view
    // must still hang from the top instead of resting at the bottom.
    EXPECT_FLOAT_EQ(table_->getCell(0)->convertToWorldSpace({0, 116}).y, top.y);
    EXPECT_FLOAT_EQ(onFrame(0, {0, 0}).y - onFrame(4, {0, 0}).y, 116);

    for (int unit = 0; unit < 12; ++unit) {
        auto* frame = dynamic_cast<ImageView*>(frameOf(unit));
        ASSERT_NE(frame, nullptr) << unit;
        EXPECT_EQ(frame->getPictureName(), "start/btn_frame1.png");
        EXPECT_EQ(frame->getAnchorPoint(), Vec2(0, 0));
        // Positions are relative to the row's cell, so only the column counts: unit 6 is in column
        // 2, at x 252.
        EXPECT_EQ(frame->getPosition(), Vec2(126.f * (unit % 4), 0));
        EXPECT_EQ(frame->getLocalZOrder(), 10);
        ImageView* icon = iconOf(unit);
        ASSERT_NE(icon, nullptr) << unit;
        char path[64];
        // File numbers start at 1 and have two digits: unit 0 shows frosting01.png and unit 11
        // shows frosting12.png.
        std::snprintf(path, sizeof path, "decoration/icon_frosting/frosting%02d.png", unit + 1);
        EXPECT_EQ(icon->getPictureName(), path);
        // The name alone does not prove that the picture loaded; an icon that cannot be loaded has
        // size 0 by 0.
        EXPECT_GT(icon->getContentSize().width, 0) << path;
        EXPECT_EQ(icon->getPosition(), Vec2(60, 60));
        EXPECT_EQ(icon->getLocalZOrder(), 10);
    }
}

struct TypeLook {
    std::string type, firstIcon;
    float scale;
    int rows;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter; without it,
// a failure would show the struct's raw bytes.
void PrintTo(const TypeLook& look, std::ostream* out) {
    *out << look.type;
}

class UnitSelViewTypeTest : public UnitSelViewTest,
                            public ::testing::WithParamInterface<TypeLook> {};

TEST_P(UnitSelViewTypeTest, IconsComeFromTheTypesIconFolder) {
    const TypeLook& look = GetParam();
    build(look.type);
    EXPECT_EQ(table_->getNumberOfCells(), look.rows);
    ImageView* icon = iconOf(0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getPictureName(), look.firstIcon);
    EXPECT_GT(icon->getContentSize().width, 0);
    EXPECT_FLOAT_EQ(icon->getScaleX(), look.scale);
    EXPECT_FLOAT_EQ(icon->getScaleY(), look.scale);
}

// The type doubles as the test name's suffix, which GoogleTest requires to be unique and free of
// spaces and punctuation. Specialty differs from the rest in its 0.85 icon scale.
INSTANTIATE_TEST_SUITE_P(
    Shipped, UnitSelViewTypeTest,
    ::testing::Values(TypeLook{"icings", "decoration/icon_icings/icing01.png", 1, 3},
                      TypeLook{"sprinkles", "decoration/icon_sprinkles/sprinkles01.png", 1, 3},
                      TypeLook{"specialty", "decoration/icon_specialty/strawberry.png", 0.85f, 3},
                      TypeLook{"backgrounds", "decoration/icon_backgrounds/bg01.png", 1, 2}),
    [](const auto& info) { return info.param.type; });

// The row count is the units divided by four, rounded up: 13 units need 4 rows, the last holding
// unit 12 alone, with tag 215 + 12 = 227.
struct RowCase {
    int units, rows;
    std::vector<int> lastRow;  // tags of the frames in the last row
};

void PrintTo(const RowCase& rows, std::ostream* out) {
    *out << rows.units << " units";
}

class UnitSelViewRowTest : public UnitSelViewTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(UnitSelViewRowTest, RowsHoldFourUnitsAndTheLastOneTheRest) {
    const RowCase& rows = GetParam();
    useSprinkles(cataloguefiles::sprinkles(rows.units));
    build("sprinkles");
    EXPECT_EQ(table_->getNumberOfCells(), rows.rows);
    // Without units there is no last row to look up and `lastRow` is empty, so the checks below
    // must not run.
    if (rows.rows == 0) {
        EXPECT_EQ(table_->getContainer()->getChildrenCount(), 0u);
        return;
    }
    EXPECT_EQ(framesInRow(rows.rows - 1), rows.lastRow);
    // A partly filled row starts at the left edge; its frames are not centred.
    EXPECT_EQ(table_->getCell(rows.rows - 1)->getChildByTag(rows.lastRow[0])->getPosition(),
              Vec2(0, 0));
}

// The counts sit on both sides of a full row, 4 against 5 and 12 against 13, where a rounding slip
// would show. Even four rows take only 464 of the view's 500.8, so the last row is in view.
INSTANTIATE_TEST_SUITE_P(
    Counts, UnitSelViewRowTest,
    ::testing::Values(RowCase{0, 0, {}}, RowCase{1, 1, {215}}, RowCase{4, 1, {215, 216, 217, 218}},
                      RowCase{5, 2, {219}}, RowCase{12, 3, {223, 224, 225, 226}},
                      RowCase{13, 4, {227}}),
    [](const auto& info) { return std::to_string(info.param.units) + "Units"; });

TEST_F(UnitSelViewTest, ATypeMissingFromTheUnitsFileShowsAnEmptyGrid) {
    build("glitter");
    EXPECT_EQ(MakeConfig::getInstance()->getUnitCount(), 0);
    EXPECT_EQ(table_->getNumberOfCells(), 0);
    // The panel stands at this point, so the tap lands where a filled grid would have frames.
    tap(320, 480);
    EXPECT_TRUE(owner_->chosen.empty());
}

TEST_F(UnitSelViewTest, ATapReportsThePictureNameOfTheUnitUnderIt) {
    useSprinkles(cataloguefiles::sprinkles(12));
    build("sprinkles");
    Vec2 slot2row1 = onFrame(6, {5, 115});  // near a corner of the frame, off the icon
    tap(slot2row1.x, slot2row1.y);
    // Longer than the 0.1 s for which a tap blocks the next one. The misses below need the same
    // wait, because they block too.
    step(0.15f);
    tapUnit(11);
    step(0.15f);
    // Between two frames, and beside the last frame of a row: nothing.
    Vec2 gap = onFrame(1, {123, 60});
    tap(gap.x, gap.y);
    step(0.15f);
    Vec2 beyond = onFrame(3, {125, 60});
    tap(beyond.x, beyond.y);
    step(0.15f);
    tapUnit(0);
    EXPECT_EQ(owner_->chosen, (std::vector<std::string>{"unit6.png", "unit11.png", "unit0.png"}));
}

TEST_F(UnitSelViewTest, TheShippedBackgroundsReportTheirPictureNotTheirIcon) {
    build("backgrounds");
    // Unit 2 is the third background. The reported name ends in .jpg, while the type's icons are
    // .png files, so the two cannot be mixed up unnoticed.
    tapUnit(2);
    EXPECT_EQ(owner_->chosen, (std::vector<std::string>{"bg03.jpg"}));
}

// `gap` is the time in seconds between the two taps. With `firstHits` false the first tap lands
// between two frames.
struct QuickTaps {
    std::string name;
    float gap;
    bool firstHits;
    std::vector<std::string> chosen;
};

void PrintTo(const QuickTaps& taps, std::ostream* out) {
    *out << taps.name;
}

class UnitSelViewQuickTapTest : public UnitSelViewTest,
                                public ::testing::WithParamInterface<QuickTaps> {};

// Every tap, on a frame or beside it, blocks taps for 0.1 s.
TEST_P(UnitSelViewQuickTapTest, OnlyTheFirstOfTwoQuickTapsCounts) {
    const QuickTaps& taps = GetParam();
    useSprinkles(cataloguefiles::sprinkles(8));
    build("sprinkles");
    Vec2 first = taps.firstHits ? onFrame(1) : onFrame(1, {123, 60});
    tap(first.x, first.y);
    // One frame is taken off the gap, so "SecondAtOnce" steps by 0 s and the second tap follows
    // directly.
    step(taps.gap - kFrame);
    tapUnit(5);
    EXPECT_EQ(owner_->chosen, taps.chosen);
}

// The gaps lie clearly on either side of 0.1 s. In "MissThenQuickTap" the first tap hits no frame
// yet still blocks, so unit 5 goes unreported 0.06 s later and the list stays empty.
INSTANTIATE_TEST_SUITE_P(
    Gaps, UnitSelViewQuickTapTest,
    ::testing::Values(
        QuickTaps{"SecondAtOnce", testsupport::HeadlessGame::kFrame, true, {"unit1.png"}},
        QuickTaps{"SecondWithinATenth", 0.06f, true, {"unit1.png"}},
        QuickTaps{"SecondAfterATenth", 0.15f, true, {"unit1.png", "unit5.png"}},
        QuickTaps{"MissThenQuickTap", 0.06f, false, {}},
        QuickTaps{"MissThenLateTap", 0.15f, false, {"unit5.png"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(UnitSelViewTest, ADragAcrossTheGridScrollsAndReportsNothing) {
    useSprinkles(cataloguefiles::sprinkles(24));  // six rows, more than the grid shows
    build("sprinkles");
    float start = table_->getContentOffset().y;
    // Unit 12 is in row 3. With row 0 at the top, its centre is 404 below the view's top, or 96.8
    // above its bottom; 200 higher is still within 500.8.
    Vec2 from = onFrame(12);  // the drag stays inside the grid
    drag(from, from + Vec2(0, 200), 12);
    // Leaves the grid time to come to rest, so the offset is compared and the next tap aimed once
    // it has stopped moving.
    step(1.5f);
    EXPECT_GT(table_->getContentOffset().y, start);
    EXPECT_TRUE(owner_->chosen.empty());
    // Unit 21 is in row 5, the last of the six. Six rows need 696, so that row lies below the view
    // until the grid has scrolled.
    tapUnit(21);  // the scrolled-in rows answer taps
    step(0.15f);
    Vec2 back = onFrame(18);
    // The 30 sideways must not keep a mostly vertical drag from scrolling back.
    drag(back, back - Vec2(30, 150), 12);
    step(1.5f);
    EXPECT_LT(table_->getContentOffset().y, -100);
    EXPECT_EQ(owner_->chosen, (std::vector<std::string>{"unit21.png"}));
}

// A swipe across the grid's direction is no tap: nothing is chosen and the
// grid does not move sideways.
TEST_F(UnitSelViewTest, ASidewaysSwipeChoosesNothing) {
    build("sprinkles");
    Vec2 start = table_->getContentOffset();
    Vec2 from = onFrame(1);
    // Both ends lie on frames of the same row, 126 apart, so judging the touch by its start or its
    // end alone would wrongly report a unit.
    drag(from, onFrame(2), 8);
    step(1.5f);
    EXPECT_TRUE(owner_->chosen.empty());
    EXPECT_EQ(table_->getContentOffset(), start);
}

TEST_F(UnitSelViewTest, UnitsWithMissingNamesOrPictures) {
    useSprinkles({{"sprinkles01.png", "", "a.png"},
                  {"", "", "b.png"},             // no icon name: an empty frame, still choosable
                  {"missing.png", "", "c.png"},  // an icon that cannot be loaded
                  {"sprinkles02.png", "", ""},   // no picture name: nothing to report
                  {"sprinkles03.png", "", "e.png"}});
    build("sprinkles");
    // An incomplete unit keeps its slot, so the units after it do not move up and tags still match
    // their place in the file.
    EXPECT_EQ(framesInRow(0), (std::vector<int>{215, 216, 217, 218}));
    EXPECT_EQ(iconOf(1), nullptr);
    ASSERT_NE(iconOf(2), nullptr);
    EXPECT_EQ(iconOf(2)->getContentSize(), Size(0, 0));
    // Unit 4 comes right after the unit with nothing to report, which shows that the silent one
    // does not stop later taps.
    for (int unit : {1, 2, 3, 4}) {
        tapUnit(unit);
        step(0.15f);
    }
    EXPECT_EQ(owner_->chosen, (std::vector<std::string>{"b.png", "c.png", "e.png"}));
}

// The panel leaves its parent while its own touch handling is still on the call stack. The extra
// frame lets the game run on without it, and only the owner is looked at afterwards, since the
// panel and table may be gone.
TEST_F(UnitSelViewTest, TheOwnerMayRemoveThePanelWhileItIsTold) {
    build("sprinkles");
    owner_->removePanelAtOnce = true;
    tapUnit(3);
    frame();
    EXPECT_EQ(owner_->chosen, (std::vector<std::string>{"sprinkles04.png"}));
    EXPECT_EQ(owner_->getChildrenCount(), 0u);
}
