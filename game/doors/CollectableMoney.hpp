// A group of money pieces placed together on the road: it gives every piece the same value when it is made.
#pragma once
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Engine {
class FieldVisitor;
}

namespace OrvaneGame::InGame {

class Money;

class CollectableMoney final : public Engine::Component {
public:
    static void Fields(Engine::FieldVisitor& v);   // valuePerMoney, moneyList

    void Awake() override;
    // Editing aid: the list becomes every money piece among the children.
    void GetAllMoney();

    int valuePerMoney = 1;
    std::vector<Engine::Ref<Money>> moneyList;
};

}  // namespace OrvaneGame::InGame
