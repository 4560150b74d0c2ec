// Moves a camera rig's output from one virtual camera to the next. A switch in the middle of a blend
// starts the new blend from the blend in progress, which keeps running underneath, so the output never
// jumps however often the rig switches. A camera destroyed during a blend stays where it was last seen.
#pragma once
#include <memory>

#include "engine/camera/CameraBlend.hpp"
#include "engine/camera/CameraPose.hpp"

namespace Engine {

class VirtualCamera;

class CameraBlender {
public:
    // Blends nested deeper than this are frozen at their last pose; only a burst of switches within one
    // blend time gets there, and a frozen pose is already where the output was.
    static constexpr int MaxNestedBlends = 4;

    CameraBlender();
    ~CameraBlender();
    CameraBlender(const CameraBlender&) = delete;
    CameraBlender& operator=(const CameraBlender&) = delete;

    // Makes `camera` (may be nullptr: the output then holds its pose) the one the output goes to. A cut
    // lands at the next Update; so does every switch before the first output.
    void Activate(VirtualCamera* camera, const CameraBlendDefinition& blend);

    // Advances every blend by `dt` seconds and evaluates the output from the cameras' current poses.
    void Update(float dt);

    bool HasOutput() const { return _hasOutput; }
    const CameraPose& Output() const { return _output; }
    VirtualCamera* ActiveCamera() const;
    bool IsBlending() const;
    // Eased progress of the newest blend in [0, 1]; 1 when not blending.
    float BlendProgress() const;
    // The newest blend in progress, or nullptr.
    const CameraBlendDefinition* ActiveBlend() const;

private:
    struct Node;
    static void Advance(Node& node, float dt);
    CameraPose Evaluate(Node& node);
    void LimitDepth();

    std::unique_ptr<Node> _root;
    CameraPose _output;
    bool _hasOutput = false;
};

}  // namespace Engine
