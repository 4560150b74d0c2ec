/*
 * Hands valuePerMoney to each listed piece on Awake, skipping empty references; GetAllMoney
 * rebuilds that list from the children.
 */
#include "game/doors/CollectableMoney.hpp"

#include "engine/content/Registration.hpp"
#include "engine/core/GameObject.hpp"
#include "game/doors/Money.hpp"

namespace OrvaneGame::InGame {

ORVANE_REGISTER_COMPONENT(CollectableMoney)

void CollectableMoney::Fields(Engine::FieldVisitor& v) {
    v.Field("valuePerMoney", &CollectableMoney::valuePerMoney);
    v.Field("moneyList", &CollectableMoney::moneyList);
}

void CollectableMoney::Awake() {
    for (const auto& ref : moneyList)
        if (Money* money = ref.Get()) money->Init(valuePerMoney);
}

void CollectableMoney::GetAllMoney() {
    // Cleared first, so a repeated call does not list a piece twice, and entries made by hand are
    // replaced.
    moneyList.clear();
    for (Money* money : gameObject().GetComponentsInChildren<Money>(true)) moneyList.emplace_back(money);
}

}  // namespace OrvaneGame::InGame
