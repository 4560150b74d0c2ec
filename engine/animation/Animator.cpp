// Placeholder bodies so the game builds against the animator's interface; the player is filled in next.
#include "engine/animation/Animator.hpp"

namespace Engine {

struct Animator::Impl {};

void Animator::Fields(FieldVisitor&) {}
void Animator::OnValidate(LoadContext&) {}
bool Animator::HasState(std::string_view) const { return false; }
bool Animator::HasParameter(std::string_view) const { return false; }
void Animator::RequireNames(LoadContext&, std::initializer_list<std::string_view>,
                            std::initializer_list<std::string_view>) const {}
void Animator::Play(std::string_view) {}
void Animator::CrossFade(std::string_view, float) {}
void Animator::SetFloat(std::string_view, float) {}
float Animator::GetFloat(std::string_view) const { return 0.0f; }
int Animator::ParameterIndex(std::string_view) const { return -1; }
void Animator::SetFloat(int, float) {}
std::string_view Animator::CurrentStateName() const { return {}; }
bool Animator::IsInTransition() const { return false; }
void Animator::Evaluate(float) {}
void Animator::Awake() {}
void Animator::OnDestroy() {}

}  // namespace Engine
