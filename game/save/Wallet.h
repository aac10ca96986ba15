#pragma once

#include <string>

namespace hw {
class Engine;
}

namespace haulway {

class DataContainer;

// The player's cash in the game data, and the one place that charges and pays it.
// A price is paid only when the cash covers it (equal cash suffices); a refused
// purchase tells the player "NOT ENOUGH CASH" with the price. Fines and damage are
// charged whatever the balance, so they can take the cash below zero, which loses
// the drive. Everything goes through DataContainer::GetCash.
class Wallet {
  public:
    static constexpr const char* NotEnoughCash = "NOT ENOUGH CASH";

    // The wallet of `engine`'s game data; with none loaded it holds nothing,
    // affords nothing and charges nothing.
    explicit Wallet(const hw::Engine& engine);
    explicit Wallet(DataContainer* data) : dc_(data) {}

    int cash() const;
    bool canAfford(int price) const;
    // Below zero: the career is lost until a new one starts.
    bool inDebt() const { return cash() < 0; }

    // Charges `price` if the cash covers it and returns true; otherwise charges
    // nothing, shows the refusal and returns false.
    bool pay(int price);
    // Charges `amount` without bound (a fine, cargo damage).
    void charge(int amount);
    // Pays `amount` to the player (a delivery's reward).
    void earn(int amount);
    // Tells the player that `price` is more than they have (PurchaseRefused, which the
    // scene's notice shows as NotEnoughCash with the price's label).
    static void Refuse(int price);

    // An amount as a whole number, "900" or "-250": the cash label and the garage's
    // prices, whose screens put the currency sign beside them.
    static std::string Amount(int amount);
    // An amount in running text, notices and the driving screen: "$ 900", "$ -250".
    static std::string Label(int amount);

  private:
    DataContainer* dc_ = nullptr;
};

}  // namespace haulway
