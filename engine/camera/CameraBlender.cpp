#include "engine/camera/CameraBlender.hpp"

#include "engine/core/Ref.hpp"
#include "engine/camera/VirtualCamera.hpp"

namespace Engine {

// One source of the output: a camera, blended in from an older source when `from` is set.
struct CameraBlender::Node {
    Ref<VirtualCamera> camera;
    CameraPose lastCameraPose;   // used once the camera is gone (or for a frozen source, which has none)
    CameraPose lastOutput;       // this node's result at the last evaluation
    std::unique_ptr<Node> from;
    CameraBlendDefinition blend;
    float elapsed = 0.0f;
};

CameraBlender::CameraBlender() = default;
CameraBlender::~CameraBlender() = default;

void CameraBlender::Activate(VirtualCamera* camera, const CameraBlendDefinition& blend) {
    if (!camera && !_hasOutput) {
        // Nothing to show and nothing shown yet: no output rather than a made-up pose at the origin.
        _root.reset();
        return;
    }
    auto node = std::make_unique<Node>();
    node->camera.Reset(camera);
    // Until the first evaluation the camera's transform is the best guess of its pose; without a camera
    // the output stays where it is.
    node->lastCameraPose = camera ? camera->Pose() : _output;
    node->lastOutput = node->lastCameraPose;
    if (_root && _hasOutput && !blend.IsCut()) {
        node->from = std::move(_root);
        node->blend = blend;
    }
    _root = std::move(node);
    LimitDepth();
}

void CameraBlender::LimitDepth() {
    Node* node = _root.get();
    for (int depth = 0; node && node->from; ++depth, node = node->from.get()) {
        if (depth + 1 < MaxNestedBlends) continue;
        auto frozen = std::make_unique<Node>();
        frozen->lastCameraPose = node->from->lastOutput;
        frozen->lastOutput = frozen->lastCameraPose;
        node->from = std::move(frozen);
        return;
    }
}

void CameraBlender::Advance(Node& node, float dt) {
    if (!node.from) return;
    Advance(*node.from, dt);
    node.elapsed += dt;
    if (node.blend.Progress(node.elapsed) >= 1.0f) node.from.reset();
}

CameraPose CameraBlender::Evaluate(Node& node) {
    if (VirtualCamera* cam = node.camera.Get()) {
        CameraPose pose = cam->Pose();
        if (pose.IsFinite()) node.lastCameraPose = pose;
    }
    CameraPose out = node.lastCameraPose;
    if (node.from) out = CameraPose::Lerp(Evaluate(*node.from), node.lastCameraPose, node.blend.Progress(node.elapsed));
    if (out.IsFinite()) node.lastOutput = out;
    return node.lastOutput;
}

void CameraBlender::Update(float dt) {
    if (!_root) return;
    if (!(dt >= 0.0f)) dt = 0.0f;
    Advance(*_root, dt);
    _output = Evaluate(*_root);
    _hasOutput = true;
}

VirtualCamera* CameraBlender::ActiveCamera() const { return _root ? _root->camera.Get() : nullptr; }
bool CameraBlender::IsBlending() const { return _root && _root->from; }
float CameraBlender::BlendProgress() const {
    return IsBlending() ? _root->blend.Progress(_root->elapsed) : 1.0f;
}
const CameraBlendDefinition* CameraBlender::ActiveBlend() const { return IsBlending() ? &_root->blend : nullptr; }

}  // namespace Engine
