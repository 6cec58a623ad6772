#pragma once
// Camera and mesh effects. The bloom and the radial blur sit on the factory
// camera, switched off; the event bar switches them on for a super
// acceleration. Switched off, an effect costs nothing.
//
// (Placeholder: the effects are being written; the classes exist so that
// the scene and the event bar can name them.)

#include "engine/scene/Component.h"

class BloomEffect : public eng::Component {};
class RadialBlurEffect2 : public eng::Component {};
class RadialBlurEffect : public eng::Component {};
class FastDOFPostEffect : public eng::Component {};
class WaterWave : public eng::Component {};
