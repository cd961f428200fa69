// Frame cost of a scrolling table: a list of N rows (each a cell with one
// sprite) in a full-screen table at 1080 x 1920, moved 37 points every frame so
// rows keep entering and leaving the view (cells are dequeued and reused).
// Reports milliseconds per frame and the cells that exist at the end.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchWindow.h"
#include "engine/app/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableView.h"

using namespace engine;

namespace {

class Rows : public TableViewDataSource {
  public:
    Rows(int count, Texture* picture) : count_(count), picture_(picture) {}
    Size cellSizeAt(TableView*, int) override { return {640, 100}; }
    int numberOfCells(TableView*) override { return count_; }
    TableViewCell* cellAt(TableView* table, int index) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            Sprite* sprite = Sprite::createWithTexture(picture_);
            sprite->setPosition(320, 50);
            cell->addChild(sprite, 0, 1);
        }
        cell->getChildByTag(1)->setRotation(static_cast<float>(index % 360));
        return cell;
    }

  private:
    int count_;
    Texture* picture_;
};

void BM_ScrollingTable(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Size design = bench::useWindow(1080, 1920);
    Director* director = Director::getInstance();
    std::vector<uint8_t> pixels(96 * 96 * 4, 200);
    Texture* picture = Texture::createWithPixels(pixels.data(), 96, 96);
    Rows rows(count, picture);
    Scene* scene = Scene::create();
    TableView* table = TableView::create(&rows, design);
    scene->addChild(table);
    director->runWithScene(scene);
    director->mainLoop(1.f / 60);
    float low = table->minContainerOffset().y;
    float y = low;
    bench::FrameMeter meter;
    for (auto _ : state) {
        y += 37;
        if (y > 0)
            y = low;
        table->setContentOffset({0, y});
        meter.frame();
    }
    meter.report(state);
    state.counters["cells"] = static_cast<double>(table->getContainer()->getChildrenCount());
    director->purge();
}

}  // namespace

BENCHMARK(BM_ScrollingTable)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
