#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/base/ISingleton.h"
#include "game/base/RegisteredInstance.h"
#include "game/base/WorldIndex.h"
#include "game/save/TilesSavedData.h"
#include "game/world/City.h"
#include "game/world/Road.h"
#include "game/world/RoadLayout.h"
#include "game/world/Tile.h"

namespace haulway {

// Owns the world's pieces and decides which of them are shown around the truck:
// in a city, the city and the end tiles of its roads; on a road's end tile, the
// whole road and the city at that end; on an inner tile, the road as laid out.
class TilesMaster : public hw::Behaviour, public ISingleton, public WorldIndex {
  public:
    static RegisteredInstance<TilesMaster> instance;

    std::vector<hw::Handle<Tile>> tilesPool;
    std::vector<hw::Handle<City>> citiesPool;
    std::vector<Road> roads;
    bool init = false;
    hw::Handle<City> activeCity;
    hw::Handle<Tile> activeTile;
    hw::Handle<hw::AudioSource> cityBG;
    hw::Handle<hw::AudioSource> highwayBG;

    // How ShowRoad lays out the road of an entered end tile: all of it at once, or
    // the tiles next to the entered one at once and the rest a few per frame (the
    // drive's way: a long road shown in one frame stalls it). Either way the same
    // tiles end up in the same places.
    enum class FarTiles { AtOnce, Spread };
    // Tiles laid out beyond the entered one at once, and then each frame, when spread.
    static constexpr int NearTiles = 2;
    static constexpr int TilesPerFrame = 2;

    void Initialize();
    void LoadTilesData(City& startLocation);
    TilesSavedData SaveTilesData();
    // With FarTiles::Spread (the truck's own entries) the tiles to be hidden are hidden
    // over the next frames, as many a frame as a spread layout shows, those the layout
    // takes first: a long road hidden in one frame stalls it as showing it would.
    void ShowCityNeighbors(City& city, FarTiles far = FarTiles::AtOnce);
    void ShowRoad(Tile& tile, FarTiles far = FarTiles::AtOnce);
    void ResetCities(City* city);
    void ResetTiles(Tile* tile, FarTiles far = FarTiles::AtOnce);
    void singleton() override;

    // The pieces by the indices saved records keep.
    const std::vector<hw::Handle<City>>& cities() const override { return citiesPool; }
    const std::vector<hw::Handle<MissionPoint>>& missionPoints(const City& city) const override {
        return city.missionPoints;
    }

    // Pool positions, -1 when the piece is not in its pool (or is none).
    int cityIndex(const City* city) const;
    int tileIndex(const Tile* tile) const;
    int roadIndex(const Road* road) const;
    // Whether LoadTilesData showed the saved piece of a continued drive; false when
    // the saved piece does not exist and the chosen city was shown instead.
    bool savedPieceShown() const { return savedPieceShown_; }
    // Shows `city` alone where it stands, with the end tiles of its roads, as when a
    // drive starts in it: a jump to the city from wherever the truck is.
    void JumpTo(City& city);
    // Shows `tile` laid out with its whole road, from the road's start city: a jump
    // onto a road that is not laid out.
    void JumpTo(Tile& tile);
    // Whether tiles of a spread layout are still waiting to be shown.
    bool layingOut() const { return layout_.pending(); }
    // Whether tiles are still waiting to be hidden after a spread entry.
    bool hidingTiles() const;
    // Shows those tiles now (a jump across the world cannot wait for them).
    void FinishLayout() { layout_.finish(); }

    static const hw::ExposedType& Exposed();

  protected:
    void Awake() override { singleton(); }
    void Update() override;

  private:
    // The console names pieces by their pool positions; -1 stands for none.
    void ShowCityNeighborsAt(int city);
    void ShowRoadAt(int tile);
    void ResetCitiesAt(int city);
    void ResetTilesAt(int tile);
    void LoadTilesDataAt(int city);

    bool loadSaved();
    void layOutAround(Tile& tile);
    void playBackground();

    // Hides and parks up to `count` tiles still waiting to be hidden.
    void hideWaiting(int count);

    RoadLayout layout_;
    std::vector<hw::Handle<Tile>> hiding_;  // tiles waiting to be hidden, as ResetTiles left them
    // Set when a layout starts, so that the frame that starts it adds no more tiles.
    bool layoutStarted_ = false;
    bool savedPieceShown_ = false;
};

}  // namespace haulway
