// An independent reader and writer of the save file: Mono's BinaryFormatter over
// classes with the game's record names and fields.
//   SaveCheck.exe read <file>    reads a file the game wrote; checks every value against Known()
//   SaveCheck.exe write <file>   writes Known() for the game to read back
//   SaveCheck.exe bench [n]      times the formatter on the same graph, in memory
// Exit code 0: all values as expected; 1: a mismatch or a read failure; 2: bad usage.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

namespace Interop {

[Serializable]
public class TruckData {
    [Serializable]
    public class UpgradesData {
        public int engine = 1;
        public int fuel = 1;
        public int capacity = 1;
    }
    public string name;
    public int price;
    public bool isUnlocked;
    public float speed;
    public float health;
    public float accel;
    public UpgradesData upgData = new UpgradesData();
}

[Serializable]
public class TilesSavedData {
    public bool city = true;
    public int index;
    public float[] pos = new float[3];
    public float[] rot = new float[4];
    public int roadInd;
}

[Serializable]
public class Mission {
    public int _startCity;
    public int _startPoint;
    public int _finishCity;
    public int _finishPoint;
    public int reward;
    public float distance;
    public bool active;
    public string[] cargoTypes = { "PETROL", "ELECTRONICS", "FOOD", "SPARE PARTS", "CARS", "CHEMICALS", "TEXTILE", "COSMETICS" };
    public string cargoType = "PETROL";
}

public class DataContainer {
    public enum Location { LYON, GENEVA, DIJON, BERN, ZURICH, MUNICH, GRENOBLE, TURIN, MILAN, NEWCITY }
    public enum ControlTypes { WHEEL, ARROW, GYRO }

    [Serializable]
    public class GameDataObject {
        public int userCash;
        public ControlTypes controlType;
        public int lastTruck;
        public float[] lastPos = new float[3];
        public float[] lastRot = new float[4];
        public Location location;
        public bool loadGame;
        public TilesSavedData tsd;
        public TruckData[] trucksData;
        public Mission[] missions;
        public int currentMission;
        public bool day;
        public float dayTimer;
        public float fuel;
        public float health;
    }
}

// The game's stream names its own library and types without our namespace.
sealed class GameTypes : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        Type t = typeof(GameTypes).Assembly.GetType(typeName.StartsWith("Interop.") ? typeName : "Interop." + typeName);
        if (t == null) throw new SerializationException("unknown type " + typeName + " in " + assemblyName);
        return t;
    }
}

static class SaveCheck {
    // The same values as tests/interop/KnownSave.h.
    static DataContainer.GameDataObject Known() {
        var g = new DataContainer.GameDataObject();
        g.userCash = -1234567;
        g.controlType = DataContainer.ControlTypes.GYRO;
        g.lastTruck = 3;
        g.lastPos = new float[] { 1234.5f, -0.001f, 98765.43f };
        g.lastRot = new float[] { 0.1f, 0.2f, 0.3f, 0.9273618f };
        g.location = DataContainer.Location.MILAN;
        g.loadGame = true;
        g.tsd = new TilesSavedData { city = false, index = 7, pos = new float[] { 10.5f, 0f, -20.25f },
                                     rot = new float[] { 0f, 0.7071068f, 0f, 0.7071068f }, roadInd = 4 };
        g.trucksData = new TruckData[5];
        for (int i = 0; i < 5; ++i) {
            g.trucksData[i] = new TruckData {
                name = i == 2 ? "Löwe ✓ 3" : "Truck " + (i + 1), price = i * 1000 + 1, isUnlocked = i % 2 == 0,
                speed = 80.5f + i, health = 100f + i, accel = 1.25f * (i + 1),
                upgData = new TruckData.UpgradesData { engine = i + 1, fuel = i + 2, capacity = i + 3 } };
        }
        g.missions = new Mission[3];
        for (int i = 0; i < 3; ++i) {
            g.missions[i] = new Mission { _startCity = i, _startPoint = i + 1, _finishCity = i + 2, _finishPoint = i + 3,
                                          reward = 500 * (i + 1), distance = 12.75f * (i + 1), active = i == 1 };
        }
        g.missions[0].cargoType = "CARS";
        g.missions[1].cargoTypes = new string[] { "GOLD", "SAND" };
        g.missions[1].cargoType = "SAND";
        g.missions[2].cargoTypes = new string[0];
        g.missions[2].cargoType = "";
        g.currentMission = 2;
        g.day = true;
        g.dayTimer = 42.5f;
        g.fuel = 63.25f;
        g.health = 77.75f;
        return g;
    }

    static List<string> errors = new List<string>();

    static void Same<T>(string path, T expected, T actual) {
        if (!EqualityComparer<T>.Default.Equals(expected, actual))
            errors.Add(path + ": expected " + expected + ", read " + actual);
    }

    static void SameArray<T>(string path, T[] expected, T[] actual) {
        if (actual == null) { errors.Add(path + ": null"); return; }
        Same(path + ".Length", expected.Length, actual.Length);
        for (int i = 0; i < Math.Min(expected.Length, actual.Length); ++i)
            Same(path + "[" + i + "]", expected[i], actual[i]);
    }

    static void Compare(DataContainer.GameDataObject e, DataContainer.GameDataObject a) {
        Same("userCash", e.userCash, a.userCash);
        Same("controlType", e.controlType, a.controlType);
        Same("lastTruck", e.lastTruck, a.lastTruck);
        SameArray("lastPos", e.lastPos, a.lastPos);
        SameArray("lastRot", e.lastRot, a.lastRot);
        Same("location", e.location, a.location);
        Same("loadGame", e.loadGame, a.loadGame);
        if (a.tsd == null) errors.Add("tsd: null");
        else {
            Same("tsd.city", e.tsd.city, a.tsd.city);
            Same("tsd.index", e.tsd.index, a.tsd.index);
            SameArray("tsd.pos", e.tsd.pos, a.tsd.pos);
            SameArray("tsd.rot", e.tsd.rot, a.tsd.rot);
            Same("tsd.roadInd", e.tsd.roadInd, a.tsd.roadInd);
        }
        if (a.trucksData == null || a.trucksData.Length != e.trucksData.Length) errors.Add("trucksData: wrong length");
        else for (int i = 0; i < e.trucksData.Length; ++i) {
            TruckData x = e.trucksData[i], y = a.trucksData[i];
            string p = "trucksData[" + i + "].";
            Same(p + "name", x.name, y.name);
            Same(p + "price", x.price, y.price);
            Same(p + "isUnlocked", x.isUnlocked, y.isUnlocked);
            Same(p + "speed", x.speed, y.speed);
            Same(p + "health", x.health, y.health);
            Same(p + "accel", x.accel, y.accel);
            Same(p + "upgData.engine", x.upgData.engine, y.upgData.engine);
            Same(p + "upgData.fuel", x.upgData.fuel, y.upgData.fuel);
            Same(p + "upgData.capacity", x.upgData.capacity, y.upgData.capacity);
        }
        if (a.missions == null || a.missions.Length != e.missions.Length) errors.Add("missions: wrong length");
        else for (int i = 0; i < e.missions.Length; ++i) {
            Mission x = e.missions[i], y = a.missions[i];
            string p = "missions[" + i + "].";
            Same(p + "_startCity", x._startCity, y._startCity);
            Same(p + "_startPoint", x._startPoint, y._startPoint);
            Same(p + "_finishCity", x._finishCity, y._finishCity);
            Same(p + "_finishPoint", x._finishPoint, y._finishPoint);
            Same(p + "reward", x.reward, y.reward);
            Same(p + "distance", x.distance, y.distance);
            Same(p + "active", x.active, y.active);
            SameArray(p + "cargoTypes", x.cargoTypes, y.cargoTypes);
            Same(p + "cargoType", x.cargoType, y.cargoType);
        }
        Same("currentMission", e.currentMission, a.currentMission);
        Same("day", e.day, a.day);
        Same("dayTimer", e.dayTimer, a.dayTimer);
        Same("fuel", e.fuel, a.fuel);
        Same("health", e.health, a.health);
    }

    static int Bench(int n) {
        var formatter = new BinaryFormatter { Binder = new GameTypes() };
        var graph = Known();
        var buffer = new MemoryStream();
        byte[] bytes = null;
        for (int pass = 0; pass < 2; ++pass) {  // the first pass warms up the JIT
            var watch = Stopwatch.StartNew();
            for (int i = 0; i < n; ++i) {
                buffer.SetLength(0);
                formatter.Serialize(buffer, graph);
            }
            double write = watch.Elapsed.TotalMilliseconds * 1e6 / n;
            bytes = buffer.ToArray();
            watch = Stopwatch.StartNew();
            for (int i = 0; i < n; ++i)
                formatter.Deserialize(new MemoryStream(bytes));
            double read = watch.Elapsed.TotalMilliseconds * 1e6 / n;
            if (pass == 1)
                Console.WriteLine("mono BinaryFormatter, 5 trucks 3 missions, {0} bytes: serialize {1:F0} ns, deserialize {2:F0} ns",
                                  bytes.Length, write, read);
        }
        return 0;
    }

    static int Main(string[] args) {
        if (args.Length >= 1 && args[0] == "bench") return Bench(args.Length > 1 ? int.Parse(args[1]) : 2000);
        if (args.Length != 2) { Console.Error.WriteLine("usage: SaveCheck.exe read|write <file> | bench [n]"); return 2; }
        var formatter = new BinaryFormatter { Binder = new GameTypes() };
        if (args[0] == "write") {
            using (var f = File.Create(args[1])) formatter.Serialize(f, Known());
            return 0;
        }
        if (args[0] != "read") { Console.Error.WriteLine("unknown mode " + args[0]); return 2; }
        object root;
        try {
            using (var f = File.OpenRead(args[1])) root = formatter.Deserialize(f);
        } catch (Exception e) {
            Console.Error.WriteLine("cannot read " + args[1] + ": " + e);
            return 1;
        }
        var save = root as DataContainer.GameDataObject;
        if (save == null) { Console.Error.WriteLine("root is " + (root == null ? "null" : root.GetType().FullName)); return 1; }
        Compare(Known(), save);
        foreach (string e in errors) Console.Error.WriteLine(e);
        if (errors.Count == 0) Console.WriteLine("all values as written");
        return errors.Count == 0 ? 0 : 1;
    }
}

}  // namespace Interop
