#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "decoration/MakeConfig.h"
#include "decoration/TypeSelView.h"
#include "decoration/TypeSprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableViewCell.h"
#include "tests/game/decoration/CatalogueFiles.h"
#include "tests/support/game/GameFixture.h"

using namespace engine;

namespace {

// Plays the decoration screen: holds the selector and records what it is asked to do.
class Owner : public Layer, public TypeSelViewDelegate {
  public:
    static Owner* create() { return makeAutoreleased<Owner>(); }
    void showUnitView() override {
        String* type = MakeConfig::getInstance()->getTypeName();
        calls.push_back(std::string("show ") + (type ? type->c_str() : "(null)"));
    }
    void removeUnitView() override { calls.push_back("remove"); }
    std::vector<std::string> calls;
};

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

class TypeSelViewTest : public testsupport::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        MakeConfig::getInstance()->setTypeName(nullptr);
    }
    // Builds the selector at the top-left corner of the screen, in a running scene.
    void build() {
        owner_ = Owner::create();
        view_ = TypeSelView::create(0);
        ASSERT_NE(view_, nullptr);
        view_->setDelegate(owner_);
        view_->setPosition(0, 960);
        owner_->addChild(view_, 101);
        Scene* scene = Scene::create();
        scene->addChild(owner_);
        director()->runWithScene(scene);
        frame();
        table_ = view_->getTypeSelTableView();
        ASSERT_NE(table_, nullptr);
    }
    TypeSprite* icon(int index) {
        TableViewCell* cell = table_->getCell(index);
        return cell ? dynamic_cast<TypeSprite*>(cell->getChildByTag(215 + index)) : nullptr;
    }
    // The world point at `local` of icon `index`'s picture (default: its centre).
    Vec2 onIcon(int index, Vec2 local = {75, 65}) {
        TypeSprite* sprite = icon(index);
        EXPECT_NE(sprite, nullptr) << index;
        return sprite ? sprite->convertToWorldSpace(local) : Vec2();
    }
    // Taps icon `index` in the middle of its part inside the strip (the last icon sticks out).
    void tapIcon(int index) {
        Vec2 point = onIcon(index);
        Rect strip = table_->getViewRectInWorld();
        float right = onIcon(index, {150, 65}).x;
        if (right > strip.getMaxX())
            point.x = (onIcon(index, {0, 65}).x + strip.getMaxX()) / 2;
        tap(point.x, point.y);
    }
    // Which icons show their highlighted picture, one a type, as "010000".
    std::string highlights() {
        std::string shown;
        for (int i = 0; i < table_->getNumberOfCells(); ++i) {
            TypeSprite* sprite = icon(i);
            bool lit = sprite && endsWith(sprite->getTexture()->getPath(), "_h.png");
            EXPECT_EQ(lit, sprite && sprite->getSelected()) << i;
            shown += lit ? '1' : '0';
        }
        return shown;
    }
    void settle() { step(0.25f); }  // past the pause after a tap
    std::string typeName() {
        String* type = MakeConfig::getInstance()->getTypeName();
        return type ? type->value() : "(null)";
    }

    Owner* owner_ = nullptr;
    TypeSelView* view_ = nullptr;
    RETableView* table_ = nullptr;
};

TEST_F(TypeSelViewTest, ShowsTheSixTypeIconsInAStripBelowItsOrigin) {
    build();
    EXPECT_EQ(table_->getViewSize(), Size(638.4f, 133));
    EXPECT_EQ(table_->getPosition(), Vec2(0, -146));
    EXPECT_EQ(table_->getDirection(), ScrollView::Direction::Horizontal);
    EXPECT_EQ(table_->getDelegate(), static_cast<RETableViewDelegate*>(view_));
    const std::vector<std::string> types = cataloguefiles::shippedTypeNames();
    const int count = static_cast<int>(types.size());
    EXPECT_EQ(table_->getNumberOfCells(), count);  // a cell for each type
    EXPECT_EQ(table_->getContainer()->getContentSize().width, 152.f * count);
    for (int i = 0; i < count; ++i) {
        if (i >= 5 && !table_->getCell(i))
            break;  // the first five are in view; the others are built when scrolled to
        TypeSprite* sprite = icon(i);
        ASSERT_NE(sprite, nullptr) << i;
        EXPECT_TRUE(
            endsWith(sprite->getTexture()->getPath(), "decoration/type_" + types[i] + ".png"))
            << sprite->getTexture()->getPath();
        EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0, 0));
        EXPECT_EQ(sprite->getPosition(), Vec2(0, 0));
        EXPECT_EQ(sprite->getLocalZOrder(), 10);
        EXPECT_GT(sprite->getContentSize().width, 0);
        EXPECT_EQ(table_->getCell(i)->getPosition(), Vec2(152.f * i, 0));
    }
    EXPECT_EQ(onIcon(0, {0, 130}), Vec2(0, 960 - 13 - 3));  // top of the strip 13 below the origin
    EXPECT_EQ(highlights(), "000000");
    EXPECT_EQ(TypeSelView::getChosenTypeSprite(), nullptr);
}

TEST_F(TypeSelViewTest, ChoosingSwitchingAndUnchoosingTypes) {
    build();
    tapIcon(0);
    EXPECT_EQ(highlights(), "100000");
    EXPECT_EQ(TypeSelView::getChosenTypeSprite(), icon(0));
    EXPECT_EQ(typeName(), "frosting");
    settle();

    tapIcon(3);  // another icon while one is chosen: the highlight moves, the units open again
    EXPECT_EQ(highlights(), "000100");
    EXPECT_EQ(TypeSelView::getChosenTypeSprite(), icon(3));
    EXPECT_EQ(typeName(), "specialty");
    settle();

    tapIcon(3);  // the chosen icon again: nothing chosen, the units close
    EXPECT_EQ(highlights(), "000000");
    EXPECT_EQ(TypeSelView::getChosenTypeSprite(), nullptr);
    EXPECT_EQ(typeName(), "specialty");  // the current type stays until another is chosen
    settle();

    tapIcon(1);
    EXPECT_EQ(owner_->calls, (std::vector<std::string>{"show frosting", "show specialty", "remove",
                                                       "show icings"}));
    EXPECT_EQ(highlights(), "010000");
}

struct TapPair {
    std::string name;
    float gap;       // seconds between the two taps
    bool firstHits;  // whether the first tap lies on an icon
    std::vector<std::string> calls;
};

void PrintTo(const TapPair& pair, std::ostream* out) {
    *out << pair.name;
}

class TypeSelViewTapPairTest : public TypeSelViewTest,
                               public ::testing::WithParamInterface<TapPair> {};

// Every tap, on an icon or beside it, blocks taps for 0.2 s.
TEST_P(TypeSelViewTapPairTest, OnlyTheFirstOfTwoQuickTapsCounts) {
    const TapPair& pair = GetParam();
    build();
    // Beside the icon: the cell is 3 units taller than the picture.
    Vec2 first = pair.firstHits ? onIcon(1) : onIcon(1, {75, 131.5f});
    tap(first.x, first.y);
    step(pair.gap - kFrame);
    tapIcon(2);
    EXPECT_EQ(owner_->calls, pair.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, TypeSelViewTapPairTest,
    ::testing::Values(TapPair{"SecondAfterATenth", 0.1f, true, {"show icings"}},
                      TapPair{"SecondJustBeforeTheEnd", 0.15f, true, {"show icings"}},
                      TapPair{"SecondAfterTheEnd", 0.25f, true, {"show icings", "show sprinkles"}},
                      TapPair{"MissThenQuickTap", 0.1f, false, {}},
                      TapPair{"MissThenLateTap", 0.25f, false, {"show sprinkles"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(TypeSelViewTest, ADragScrollsTheStripAndChoosesNothing) {
    build();
    Vec2 start = onIcon(3);
    drag(start, start - Vec2(300, 0), 12);
    step(1.5f);
    // As far as the drag went, or the strip's end (760 - 638.4 for five types).
    float cells = 152.f * static_cast<float>(cataloguefiles::shippedTypeNames().size());
    EXPECT_FLOAT_EQ(table_->getContentOffset().x, std::max(-300.f, 638.4f - cells));
    Vec2 back = onIcon(3);
    drag(back, back + Vec2(300, 0), 12);
    step(1.5f);
    EXPECT_FLOAT_EQ(table_->getContentOffset().x, 0);
    EXPECT_TRUE(owner_->calls.empty());
    EXPECT_EQ(highlights(), "000000");
    EXPECT_EQ(TypeSelView::getChosenTypeSprite(), nullptr);
}

// An up-down swipe over the strip is no tap: no panel opens.
TEST_F(TypeSelViewTest, AnUpDownSwipeOpensNothing) {
    build();
    drag(onIcon(1, {75, 110}), onIcon(1, {75, 30}), 8);
    step(1.5f);
    EXPECT_TRUE(owner_->calls.empty());
    EXPECT_EQ(highlights(), "000000");
    EXPECT_FLOAT_EQ(table_->getContentOffset().x, 0);
}

TEST_F(TypeSelViewTest, ResetForgetsTheChoiceWithoutTellingTheOwner) {
    build();
    tapIcon(2);
    ASSERT_TRUE(view_->isBusy());
    view_->resetTypeSelView();
    EXPECT_FALSE(view_->isBusy());
    EXPECT_EQ(highlights(), "000000");
    EXPECT_EQ(TypeSelView::getChosenTypeSprite(), nullptr);
    tapIcon(2);  // accepted at once, and chooses again rather than un-choosing
    EXPECT_EQ(owner_->calls, (std::vector<std::string>{"show sprinkles", "show sprinkles"}));
    EXPECT_EQ(highlights(), "001000");
}

TEST_F(TypeSelViewTest, RebuiltCellsShowTheChoiceAndTheHighlightStillMoves) {
    build();
    tapIcon(4);
    settle();
    RefPtr<TableViewCell> before = table_->getCell(4);
    for (int i = 0; i < 3; ++i) {
        table_->reloadData();  // every cell is built anew; the old ones are dropped
        frame();
    }
    EXPECT_NE(table_->getCell(4), before.get());
    EXPECT_EQ(before->getParent(), nullptr);
    EXPECT_EQ(highlights(), "000010");
    EXPECT_EQ(TypeSelView::getChosenTypeSprite(), icon(4));
    tapIcon(4);
    EXPECT_EQ(highlights(), "000000");
    settle();

    tapIcon(0);
    settle();
    table_->reloadData();
    frame();
    tapIcon(1);  // the rebuilt icon of the first choice goes dark
    EXPECT_EQ(highlights(), "010000");
    EXPECT_EQ(owner_->calls, (std::vector<std::string>{"show backgrounds", "remove",
                                                       "show frosting", "show icings"}));
}

TEST_F(TypeSelViewTest, ANewSelectorStartsWithNothingChosen) {
    build();
    tapIcon(1);
    settle();
    RefPtr<Owner> oldOwner = owner_;
    build();  // the next decoration screen
    EXPECT_EQ(TypeSelView::getChosenTypeSprite(), nullptr);
    EXPECT_EQ(highlights(), "000000");
    tapIcon(0);
    EXPECT_EQ(owner_->calls, (std::vector<std::string>{"show frosting"}));
    EXPECT_EQ(oldOwner->calls, (std::vector<std::string>{"show icings"}));
}

TEST_F(TypeSelViewTest, ATypeWithoutAnIconLeavesItsCellEmpty) {
    cataloguefiles::useCatalogue(
        dataDir(),
        cataloguefiles::typesPlist({{"frosting", "decoration/type_frosting.png"},
                                    {"nothing", ""},
                                    {"missing", "decoration/type_missing.png"}}),
        "");
    build();
    EXPECT_NE(icon(0), nullptr);
    EXPECT_EQ(table_->getNumberOfCells(), 3);  // a cell for each type, no more
    for (int i = 1; i < 3; ++i) {              // no icon name, and an unloadable picture
        ASSERT_NE(table_->getCell(i), nullptr) << i;
        EXPECT_EQ(table_->getCell(i)->getChildrenCount(), 0u) << i;
    }
    Vec2 empty = table_->getCell(1)->convertToWorldSpace({75, 65});
    tap(empty.x, empty.y);
    settle();
    tapIcon(0);
    EXPECT_EQ(owner_->calls, (std::vector<std::string>{"show frosting"}));
}

struct HighlightName {
    std::string file, highlighted;
};

class TypeSpriteNameTest : public ::testing::TestWithParam<HighlightName> {};

TEST_P(TypeSpriteNameTest, TheHighlightedPictureReplacesTheExtension) {
    TypeSprite sprite;
    ASSERT_FALSE(sprite.init(""));  // no picture: no icon
    RefPtr<TypeSprite> named = new TypeSprite();
    named->release();
    named->init(GetParam().file.c_str());  // the picture need not exist for the name
    EXPECT_EQ(named->getHighLightedFileName(), GetParam().highlighted);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TypeSpriteNameTest,
    ::testing::Values(
        HighlightName{"decoration/type_frosting.png", "decoration/type_frosting_h.png"},
        HighlightName{"icon.jpg", "icon_h.png"},
        HighlightName{"icon.v2.png", "icon_h.png"},  // a dot in the stem cuts the stem
        HighlightName{"noextension", "noextension_h.png"},
        // At most 20 characters from the dot are replaced.
        HighlightName{"x.abcdefghijklmnopqrstuvwxy", "x_h.pngtuvwxy"}));
