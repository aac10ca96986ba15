/*
 * Makes one save filled with known values and compares two saves field by field, so a value lost,
 * swapped or changed between writing and reading shows up. KnownSave varies its values by index,
 * and ExpectSameSave walks the same fields, including the lists of trucks and missions. A new save
 * field has to be added to both functions to be covered.
 */
#pragma once

#include <gtest/gtest.h>

#include "game/save/GameDataObject.h"

namespace haulway::testing {

// A save with every field away from its default; the same values as Known() in SaveCheck.cs.
inline DataContainer::GameDataObject KnownSave() {
    DataContainer::GameDataObject g;
    g.userCash = -1234567;
    g.controlType = DataContainer::ControlTypes::GYRO;
    g.lastTruck = 3;
    g.lastPos = {1234.5f, -0.001f, 98765.43f};
    g.lastRot = {0.1f, 0.2f, 0.3f, 0.9273618f};
    g.location = DataContainer::Location::MILAN;
    g.loadGame = true;
    g.tsd.city = false;
    g.tsd.index = 7;
    g.tsd.pos = {10.5f, 0.f, -20.25f};
    g.tsd.rot = {0.f, 0.7071068f, 0.f, 0.7071068f};
    g.tsd.roadInd = 4;
    for (int i = 0; i < 5; ++i) {
        TruckData t;
        // The third truck's name has UTF-8 characters of two and three bytes, so its length in
        // bytes differs from its length in characters.
        t.name = i == 2 ? "L\xC3\xB6we \xE2\x9C\x93 3" : "Truck " + std::to_string(i + 1);
        t.price = i * 1000 + 1;
        t.isUnlocked = i % 2 == 0;
        t.speed = 80.5f + static_cast<float>(i);
        t.health = 100.f + static_cast<float>(i);
        t.accel = 1.25f * static_cast<float>(i + 1);
        // Three different levels per truck, such as 1, 2, 3 for the first, so that swapped
        // upgrades are noticed.
        t.upgData = {i + 1, i + 2, i + 3};
        g.trucksData.push_back(t);
    }
    for (int i = 0; i < 3; ++i) {
        // Neighboring fields differ by one: mission 1 gets 1, 2, 3, 4 for its cities and points,
        // so a mixed-up order cannot pass.
        Mission m;
        m._startCity = i;
        m._startPoint = i + 1;
        m._finishCity = i + 2;
        m._finishPoint = i + 3;
        m.reward = 500 * (i + 1);
        m.distance = 12.75f * static_cast<float>(i + 1);
        m.active = i == 1;
        g.missions.push_back(m);
    }
    // The three missions cover different cargo lists: one not set here, one with two entries and a
    // chosen type, and one explicitly empty.
    g.missions[0].cargoType = "CARS";
    g.missions[1].cargoTypes = {"GOLD", "SAND"};
    g.missions[1].cargoType = "SAND";
    g.missions[2].cargoTypes = {};
    g.missions[2].cargoType = "";
    // Points at the last mission while the active flag is on mission 1, so the two cannot stand in
    // for each other.
    g.currentMission = 2;
    g.day = true;
    g.dayTimer = 42.5f;
    g.fuel = 63.25f;
    g.health = 77.75f;
    return g;
}

// Every field, element by element, with the path of the first differences in the message.
inline void ExpectSameSave(const DataContainer::GameDataObject& e,
                           const DataContainer::GameDataObject& a) {
    EXPECT_EQ(e.userCash, a.userCash);
    EXPECT_EQ(e.controlType, a.controlType);
    EXPECT_EQ(e.lastTruck, a.lastTruck);
    // Floats, here and below, are compared exactly, without tolerance, so a save that rounds them
    // fails.
    EXPECT_EQ(e.lastPos, a.lastPos);
    EXPECT_EQ(e.lastRot, a.lastRot);
    EXPECT_EQ(e.location, a.location);
    EXPECT_EQ(e.loadGame, a.loadGame);
    EXPECT_EQ(e.tsd.city, a.tsd.city);
    EXPECT_EQ(e.tsd.index, a.tsd.index);
    EXPECT_EQ(e.tsd.pos, a.tsd.pos);
    EXPECT_EQ(e.tsd.rot, a.tsd.rot);
    EXPECT_EQ(e.tsd.roadInd, a.tsd.roadInd);
    // The loop reads both lists by the same index, so unequal sizes must stop here. The assertion
    // leaves this function only: the missions and the fields after them are then not compared, and
    // the caller goes on.
    ASSERT_EQ(e.trucksData.size(), a.trucksData.size());
    for (size_t i = 0; i < e.trucksData.size(); ++i) {
        // Adds the element's index to each failure message, since the checks below name only the
        // field.
        SCOPED_TRACE("trucksData[" + std::to_string(i) + "]");
        const TruckData &x = e.trucksData[i], &y = a.trucksData[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.price, y.price);
        EXPECT_EQ(x.isUnlocked, y.isUnlocked);
        EXPECT_EQ(x.speed, y.speed);
        EXPECT_EQ(x.health, y.health);
        EXPECT_EQ(x.accel, y.accel);
        EXPECT_EQ(x.upgData.engine, y.upgData.engine);
        EXPECT_EQ(x.upgData.fuel, y.upgData.fuel);
        EXPECT_EQ(x.upgData.capacity, y.upgData.capacity);
    }
    ASSERT_EQ(e.missions.size(), a.missions.size());
    for (size_t i = 0; i < e.missions.size(); ++i) {
        SCOPED_TRACE("missions[" + std::to_string(i) + "]");
        const Mission &x = e.missions[i], &y = a.missions[i];
        EXPECT_EQ(x._startCity, y._startCity);
        EXPECT_EQ(x._startPoint, y._startPoint);
        EXPECT_EQ(x._finishCity, y._finishCity);
        EXPECT_EQ(x._finishPoint, y._finishPoint);
        EXPECT_EQ(x.reward, y.reward);
        EXPECT_EQ(x.distance, y.distance);
        EXPECT_EQ(x.active, y.active);
        EXPECT_EQ(x.cargoTypes, y.cargoTypes);
        EXPECT_EQ(x.cargoType, y.cargoType);
    }
    EXPECT_EQ(e.currentMission, a.currentMission);
    EXPECT_EQ(e.day, a.day);
    EXPECT_EQ(e.dayTimer, a.dayTimer);
    EXPECT_EQ(e.fuel, a.fuel);
    EXPECT_EQ(e.health, a.health);
}

}  // namespace haulway::testing
